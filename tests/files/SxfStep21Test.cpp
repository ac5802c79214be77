// The ISO 10303-21 instance table: the real AP202 file, escapes, complex
// instances, and damaged files.
#include <gtest/gtest.h>

#include "SxfTestSupport.h"
#include "files/sxf/Step21.h"
#include "platform/Cp932.h"

namespace {

std::string File(const std::string& Data) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('x'),'2;1');\nENDSEC;\nDATA;\n" + Data +
         "ENDSEC;\nEND-ISO-10303-21;\n";
}

TEST(SxfStep21, RealAp202FileReadsWhole) {
  const QByteArray Bytes = SxfFixture("D0LS004Z.P21");
  step::TInstanceTable T;
  QString Error;
  // The view passed to Parse points into Bytes, which is declared before the table and so outlives
  // it.
  ASSERT_TRUE(T.Parse(std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())), Error))
      << Error.toStdString();
  EXPECT_EQ(T.Header().size(), 3u);
  const step::TEntity* Text = T.Entity(56610, "TEXT_LITERAL_WITH_EXTENT");
  ASSERT_TRUE(Text);
  // The table holds strings in CP932, so the text is turned into UTF-8 before it is compared with
  // this source's literal.
  EXPECT_EQ(mvk::Cp932ToUtf8(Text->Params[1].Text), "(σck=160kg/cm )");
  EXPECT_EQ(Text->Params[2].Kind, step::TValue::Ref);
  EXPECT_EQ(Text->Params[4].Text, "RIGHT");
  const step::TInstance* Occurrence = T.Find(230);
  ASSERT_TRUE(Occurrence);
  // Instance #230 is a complex one: six parts share the one id, and each part is reached by its
  // type name.
  EXPECT_EQ(Occurrence->Parts.size(), 6u);
  ASSERT_TRUE(Occurrence->Part("STYLED_ITEM"));
  EXPECT_EQ(Occurrence->Part("STYLED_ITEM")->Params[1].Id, 200);
}

TEST(SxfStep21, ValuesOfEveryKind) {
  const std::string Text = File(
      "#1=A($,*,-12,1.5E2,2.,'it''s \\\\ \\X2\\5BF86CD5\\X0\\',.T.,#2,(1,(2)),"
      "B(3),\"0F\");\n#2=(C() D('x'));\n");
  step::TInstanceTable T;
  QString Error;
  ASSERT_TRUE(T.Parse(Text, Error)) << Error.toStdString();
  const auto& P = T.Entity(1, "A")->Params;
  ASSERT_EQ(P.size(), 11u);
  EXPECT_EQ(P[0].Kind, step::TValue::Null);
  EXPECT_EQ(P[1].Kind, step::TValue::Derived);
  EXPECT_EQ(P[2].Kind, step::TValue::Integer);
  EXPECT_EQ(P[2].Number, -12);
  EXPECT_EQ(P[3].Number, 150);
  // A point with no digits after it still makes the number a Real.
  EXPECT_EQ(P[4].Kind, step::TValue::Real);
  EXPECT_EQ(P[5].Text, mvk::Utf8ToCp932("it's \\ 寸法"));
  EXPECT_EQ(P[6].Text, "T");
  // Lists nest through Items: in (1,(2)) item 1 is the inner list, whose item 0 is 2.
  EXPECT_EQ(P[8].Items[1].Items[0].Number, 2);
  // A typed value such as B(3) keeps its type name in Text.
  EXPECT_EQ(P[9].Text, "B");
  EXPECT_EQ(P[10].Kind, step::TValue::Binary);
  EXPECT_TRUE(T.Find(2)->Part("D"));
  EXPECT_EQ(mvk::Cp932ToUtf8(std::string(step::EncodeString(mvk::Utf8ToCp932("a'寸法\\")))),
            "'a''\\X2\\5BF86CD5\\X0\\\\\\'");
}

// A damaged escape inside a string costs only the damaged run, and its
// line is named; characters CP932 lacks are named; Shift-JIS written raw,
// as some writers do, reads as written.
TEST(SxfStep21, DamagedStringsReadUpToTheDamageAndAreNamed) {
  struct TCase {
    const char* Name;
    std::string String;  // as the file writes it
    std::string Text;    // UTF-8, as read
    // Line of the file, counted from 1, that holds the damaged escape; 0 when there is none.
    // Damaged cases expect 6, the first line after the five that File puts in front.
    int BadLine;
    std::vector<char32_t> Missing;
  };
  const std::vector<TCase> Cases = {
      {"whole", "'\\X2\\5BF8\\X0\\'", "寸", 0, {}},
      {"a character no digit", "'a\\X2\\12G4\\X0\\b'", "ab", 6, {}},
      {"a digit short", "'\\X2\\5BF86CD\\X0\\c'", "寸c", 6, {}},
      {"no end of the run", "'\\X2\\5BF8'", "寸", 6, {}},
      {"another escape before the end", "'\\X2\\5BF8\\X4\\00006CD5\\X0\\'", "寸法", 6, {}},
      {"outside CP932", "'x\\X4\\0001F600\\X0\\'", "x?", 0, {U'\U0001F600'}},
      {"raw Shift-JIS", "'" + mvk::Utf8ToCp932("図面") + "'", "図面", 0, {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    step::TInstanceTable T;
    QString Error;
    const std::string Text = File("#1=A(" + C.String + ");\n");
    // Parse has to succeed even for the damaged strings: they are reported through StringNotes,
    // not as an error.
    ASSERT_TRUE(T.Parse(Text, Error)) << Error.toStdString();
    EXPECT_EQ(mvk::Cp932ToUtf8(T.Entity(1, "A")->Params[0].Text), C.Text);
    EXPECT_EQ(T.StringNotes().BadEscapeLine, C.BadLine);
    EXPECT_EQ(T.StringNotes().Missing, C.Missing);
  }
}

TEST(SxfStep21, DamagedFilesGiveAClearError) {
  const std::string Good = File("#1=A(1,'x');\n#2=B(#1);\n");
  // Half of Good ends inside the header's ENDSEC, so no DATA section is reached; the next case
  // lacks just the closing END-ISO line. Further down come an open string, an open list, a
  // repeated id, an escape outside a string and lists nested 200 deep. In the last group #0 hides
  // in an inner list, #4 falls between ids that exist, and the repeated #2 has #1 between its two
  // uses.
  const std::string Cases[] = {
      "",
      "HEADER;",
      Good.substr(0, Good.size() / 2),
      Good.substr(0, Good.find("END-ISO")),
      File("#1=A(1,'x);\n"),
      File("#1=A(1;\n"),
      File("#1=A(1);\n#1=B(2);\n"),
      File("#1=A(\\X2\\12);\n"),
      File("#1=A(" + std::string(200, '(') + std::string(200, ')') + ");\n"),
      // References to instances the file does not hold, before and after
      // them, and ids out of order.
      File("#1=A(#3);\n#2=B(#1);\n"),
      File("#1=A(1);\n#2=B((1,(#1,#0)));\n"),
      File("#5=A(1);\n#2=B(#4);\n#1=C(#5);\n"),
      File("#2=A(1);\n#1=B(2);\n#2=C(3);\n"),
  };
  for (const std::string& C : Cases) {
    step::TInstanceTable T;
    QString Error;
    EXPECT_FALSE(T.Parse(C, Error)) << C;
    EXPECT_FALSE(Error.isEmpty());
  }
}

// The table keeps where each instance stands and parses it when asked:
// ids out of order and references forward resolve, names compare without
// regard to case, and an instance let go with its scope reads back the same.
TEST(SxfStep21, InstancesAreParsedWhenAskedFor) {
  const std::string Text = File("#7=cartesian_point('p',(1.5,-2.));\n#3=(C() D(#7));\n#5=E(#9,#3);\n#9=F('x');\n");
  step::TInstanceTable T;
  QString Error;
  ASSERT_TRUE(T.Parse(Text, Error)) << Error.toStdString();
  ASSERT_EQ(T.Count(), 4u);
  // Positions follow the order in the file, not the ids: position 0 is #7 and position 1 is #3.
  EXPECT_EQ(T.IdAt(1), 3);
  EXPECT_TRUE(T.IsSimple(0, "CARTESIAN_POINT"));
  EXPECT_FALSE(T.IsSimple(1, "C"));
  EXPECT_TRUE(T.IsComplex(1));
  EXPECT_FALSE(T.IsComplex(2));
  // The scope of the first round ends before the second begins, so the second round has to parse
  // the same instances again.
  for (int Round = 0; Round < 2; ++Round) {
    const step::TInstanceTable::TScope Scope(T);
    const step::TEntity* P = T.Entity(7, "CARTESIAN_POINT");
    ASSERT_TRUE(P);
    EXPECT_EQ(P->Params[1].Items[1].Number, -2);
    EXPECT_EQ(T.Find(3)->Part("D")->Params[0].Id, 7);
    EXPECT_EQ(T.Entity(5, "E")->Params[0].Id, 9);
    EXPECT_EQ(T.Entity(9, "F")->Params[0].Text, "x");
  }
  // An id that is absent but lies between existing ones, here 3 and 5, gives null.
  EXPECT_FALSE(T.Find(4));
}

}  // namespace

#include <algorithm>
#include <functional>
#include <map>

#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"
#include "files/sxf/SxfFields.h"
#include "files/sxf/SxfNames.h"

namespace {


// Picks the reader by the file's ending, compared with regard to case: ".SFC" is read as feature
// comments, anything else as AP202. A refused file is reported as a failure, but the drawing is
// still returned as far as it was filled.
sxf::TDrawing Twin(const char* Name) {
  const QByteArray Bytes = SxfFixture(Name);
  const std::string_view Data(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  sxf::TDrawing D;
  QString Error;
  const bool Ok = std::string_view(Name).ends_with(".SFC") ? sxf::ReadFeatureCommentFile(Data, D, Error)
                                                           : sxf::ReadAp202File(Data, D, Error);
  EXPECT_TRUE(Ok) << Error.toStdString();
  return D;
}

std::vector<std::string> Dump(const sxf::TDrawing& D) { return SxfFeatureDump(D); }

TEST(SxfAp202, TwinFilesGiveTheSameFeatures) {
  const sxf::TDrawing S = Twin("D0LS004Z.SFC"), P = Twin("D0LS004Z.P21");
  EXPECT_EQ(SxfFeatureKindCounts(P), SxfFeatureKindCounts(S));
  const std::vector<std::string> A = Dump(S), B = Dump(P);
  // The dumps are compared line by line under one index, so their sizes must agree first.
  ASSERT_EQ(A.size(), B.size());
  int Shown = 0;
  for (std::size_t i = 0; i < A.size(); ++i) {
    // Shown goes up only for lines that differ, and goes on past ten. With 12 differences ten are
    // printed, and the check after the loop reports 12.
    if (A[i] != B[i] && Shown++ < 10) ADD_FAILURE() << "sfc: " << A[i] << "\np21: " << B[i];
  }
  EXPECT_EQ(Shown, 0);
  EXPECT_EQ(P.Tables.Layers.size(), S.Tables.Layers.size());
  for (std::size_t i = 0; i < P.Tables.Layers.size(); ++i) {
    EXPECT_EQ(P.Tables.Layers[i].Name, S.Tables.Layers[i].Name);
  }
  EXPECT_EQ(P.Sheets[0].SizeType, S.Sheets[0].SizeType);
  EXPECT_EQ(P.Sheets[0].Width, S.Sheets[0].Width);
}

}  // namespace

namespace {

TEST(SxfAp202, WrittenFileIsValidAndReadsBackTheSame) {
  const sxf::TDrawing S = Twin("D0LS004Z.SFC");
  // Starts at -1, so the check for 0 also proves that the writer set it.
  int32_t Dropped = -1;
  const std::string Text = sxf::WriteAp202File(S, "t.p21", "now", &Dropped);
  EXPECT_EQ(Dropped, 0);
  // Valid ISO 10303-21: it parses, the schema is named as the real file
  // names it, and every reference resolves.
  step::TInstanceTable T;
  QString Error;
  ASSERT_TRUE(T.Parse(Text, Error)) << Error.toStdString();
  EXPECT_NE(Text.find("FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));"), std::string::npos);
  // A std::function, because the lambda calls itself by name to go down into nested lists.
  std::function<void(const step::TValue&)> Check = [&](const step::TValue& V) {
    if (V.Kind == step::TValue::Ref) {
      EXPECT_TRUE(T.Find(V.Id)) << V.Id;
    }
    for (const auto& I : V.Items) Check(I);
  };
  for (std::size_t i = 0; i < T.Count(); ++i) {
    // One scope per instance: what At and the Find calls in Check parse is let go before the next
    // turn.
    const step::TInstanceTable::TScope Scope(T);
    for (const auto& P : T.At(i).Parts) {
      for (const auto& V : P.Params) Check(V);
    }
  }
  sxf::TDrawing P;
  ASSERT_TRUE(sxf::ReadAp202File(Text, P, Error)) << Error.toStdString();
  // The written file names this program as its origin, whatever system the source drawing came
  // from.
  EXPECT_EQ(P.OriginatingSystem, sxf::OwnSystemName);
  const std::vector<std::string> A = Dump(S), B = Dump(P);
  ASSERT_EQ(A.size(), B.size());
  int Shown = 0;
  for (std::size_t i = 0; i < A.size(); ++i) {
    if (A[i] != B[i] && Shown++ < 10) ADD_FAILURE() << "sfc: " << A[i] << "\np21: " << B[i];
  }
  ASSERT_EQ(P.Tables.Layers.size(), S.Tables.Layers.size());
  EXPECT_EQ(P.Tables.Layers[3].Name, S.Tables.Layers[3].Name);
  EXPECT_EQ(P.Curves[0].Visible, S.Curves[0].Visible);
  EXPECT_EQ(P.Sheets[0].Width, S.Sheets[0].Width);
}

}  // namespace
