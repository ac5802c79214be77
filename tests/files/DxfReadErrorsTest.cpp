// Files the DXF reader refuses or stops in: one message each, and the
// document as it was.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "tests/support/ScriptedUi.h"

namespace {

const std::string Good = DxfLines({{0, "SECTION"},
                                   {2, "ENTITIES"},
                                   {0, "LINE"},
                                   {8, "0"},
                                   {10, "1"},
                                   {20, "1"},
                                   {11, "2"},
                                   {21, "2"}});

// Each line stands alone, with no value line after it, so a reader cannot get past this text by
// skipping it pair by pair.
std::string Garbage(int Lines) {
  std::string Out;
  for (int i = 0; i < Lines; ++i) Out += "not a group code\n";
  return Out;
}

struct TErrorCase {
  const char* Name;
  // Holds NUL bytes in some cases; those literals are built with an explicit length, since a plain
  // literal would end at its first NUL.
  std::string Data;
  int Result;
  QString Message;
  // Counted from 1 over code and value lines alike; 0 where no line is expected to be reported.
  int32_t Line;  // of the fault
};

TEST(DxfReadErrors, StopAtTheFirstFaultWithOneMessageAndLeaveTheDocument) {
  // The text has a place for the line number, which each case fills with arg().
  const QString BadNumber = QString::fromUtf8(DxfBadNumberText);
  const std::vector<TErrorCase> Cases = {
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x00\x02", drNotAsciiDxf,
       QString::fromUtf8(DxfBinaryText), 0},
      {"bytes with NUL", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), drNotAsciiDxf,
       QString::fromUtf8(DxfNotDxfText), 0},
      {"a text file", "Dear reader,\nthis is no drawing.\n", drNotAsciiDxf,
       QString::fromUtf8(DxfNotDxfText), 1},
      {"a first line of no code before a section", "0\nLINE\nnot a code\n", drNotAsciiDxf,
       QString::fromUtf8(DxfNotDxfText), 0},
      {"a coordinate that is no number",
       Good + DxfLines({{0, "LINE"}, {8, "0"}, {10, "1,5"}, {20, "2"}}), drSyntaxError,
       BadNumber.arg(22), 22},
      {"a colour that is no number", Good + DxfLines({{0, "POINT"}, {8, "0"}, {62, "red"}}),
       drSyntaxError, BadNumber.arg(22), 22},
      {"an infinite radius", Good + DxfLines({{0, "CIRCLE"}, {8, "0"}, {40, "1e999"}}),
       drSyntaxError, BadNumber.arg(22), 22},
      {"a bad number in a block, met when inserted",
       DxfFile(
           {}, {{0, "INSERT"}, {8, "0"}, {2, "B"}}, {},
           {{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {10, "x"}, {0, "ENDBLK"}}),
       drSyntaxError, BadNumber.arg(16), 16},
      {"a bad style flag",
       DxfFile({}, {},
               {{0, "TABLE"}, {2, "STYLE"}, {0, "STYLE"}, {2, "S"}, {70, "?"}, {0, "ENDTAB"}}),
       drSyntaxError, BadNumber.arg(14), 14},
  };
  for (const TErrorCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(100);
    // A mark that a failed read must not overwrite; it is checked again after the read.
    Doc->LayerNames[0][0] = "keep";
    mvk::TScopedScriptedUi Ui;
    // The answer has to be queued before the read, because the message box comes up during it.
    Ui.AnswerMessage(mvk::mrOk);
    TDxfReadContext Ctx;
    EXPECT_EQ(ReadDxfText(C.Data, *Doc, Ctx), C.Result);
    EXPECT_EQ(Ui.Messages().size(), 1);
    // Joining the messages shows all of them in the failure output if there is more than one.
    EXPECT_EQ(Ui.Messages().join('|').toStdString(), C.Message.toStdString());
    EXPECT_EQ(Ctx.Message.toStdString(), C.Message.toStdString());
    EXPECT_EQ(Ctx.SyntaxLine, C.Line);
    // The cases built on Good have a complete LINE before the fault, so a total of 0 shows that
    // entities already read are dropped too.
    EXPECT_EQ(DxfEntityTotal(*Doc), 0) << "nothing of a failed read reaches the document";
    EXPECT_EQ(Doc->LayerNames[0][0], "keep");
    EXPECT_EQ(Doc->GroupScales[0], 10000);
  }
}

// Unlike the failures above, this result keeps what was read. The header's extents, 84000 wide,
// move the group scale from 10000 to 30000, and the layer table names the first layer.
TEST(DxfReadErrors, AFileWithoutEntitiesIsReadAndSaidSo) {
  const std::string Text = DxfLines({{0, "SECTION"},
                                     {2, "HEADER"},
                                     {9, "$EXTMIN"},
                                     {10, "0"},
                                     {20, "0"},
                                     {9, "$EXTMAX"},
                                     {10, "84000"},
                                     {20, "10"},
                                     {0, "ENDSEC"},
                                     {0, "SECTION"},
                                     {2, "TABLES"},
                                     {0, "TABLE"},
                                     {2, "LAYER"},
                                     {0, "LAYER"},
                                     {2, "WALL"},
                                     {0, "ENDTAB"},
                                     {0, "ENDSEC"},
                                     {0, "EOF"}});
  auto Doc = DxfTestDoc(100);
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TDxfReadContext Ctx;
  EXPECT_EQ(ReadDxfText(Text, *Doc, Ctx), drNoEntities);
  EXPECT_EQ(Ui.Messages().join('|').toStdString(), DxfNoEntitiesText);
  EXPECT_EQ(Doc->GroupScales[0], 30000) << "what was read stays";
  EXPECT_EQ(Doc->LayerNames[0][0], "WALL");
}

// Quiet mode suppresses the box only: the message text is still left in the context for the
// caller. Both a refusal at the start and a fault midway are tried, with the same document and
// context.
TEST(DxfReadErrors, AQuietReadShowsNothing) {
  auto Doc = DxfTestDoc(100);
  mvk::TScopedScriptedUi Ui;  // any message box would fail the test
  TDxfReadContext Ctx;
  Ctx.Quiet = true;
  // There is no NUL in this input, so the opening words alone must be enough to recognise the
  // binary form.
  EXPECT_EQ(ReadDxfText("AutoCAD Binary DXF\r\n", *Doc, Ctx), drNotAsciiDxf);
  EXPECT_EQ(Ctx.Message.toStdString(), DxfBinaryText);
  EXPECT_EQ(ReadDxfText(Good + DxfLines({{0, "POINT"}, {8, "0"}, {62, "red"}}), *Doc, Ctx), drSyntaxError);
  EXPECT_TRUE(Ui.Calls().empty());
}

// Lines where a group code belongs that are no code: the file is read
// whole, the first such line named once.
TEST(DxfReadErrors, LinesOfNoCodeAreReadOnAndNamedOnce) {
  const QString Named = QString::fromUtf8(DxfSalvagedLineText);
  // A whole entity placed after the damage; it is counted only if the reader has found its way
  // back to the code and value rhythm.
  const std::string Second = DxfLines({{0, "LINE"}, {8, "0"}, {10, "5"}, {20, "5"}, {11, "6"}, {21, "6"}});
  struct TCase {
    const char* Name;
    std::string Data;
    int Lines;
    // A null string means no message is expected. An empty one means the message is expected and
    // names a blank line.
    QString Line;
  };
  // Some damaged codes stand alone and some still have their value after them, so the reader
  // cannot drop a fixed number of lines. In "1O", "0", "20", "1" the first holds a letter O;
  // dropping just that line would make "0" a code and "20" its value, and shift every pair after
  // it. In the case with two damaged lines the blank one comes first, so it is the one named and
  // "1O" is not.
  const std::vector<TCase> Cases = {
      {"thousands of broken lines", Good + Garbage(5000) + Second, 2, "not a group code"},
      {"a blank code line", Good + "\n" + Second, 2, ""},
      {"a mistyped code", DxfLines({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}, {10, "1"}}) +
                              "2O\n1.5\n" + DxfLines({{11, "2"}, {21, "2"}}) + Second,
       2, "2O"},
      {"a mistyped code before a value that looks like a code",
       DxfLines({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}}) + "1O\n0\n" +
           DxfLines({{20, "1"}, {11, "2"}, {21, "2"}}) + Second,
       2, "1O"},
      {"a blank code line before the layer, a second damaged line close by",
       DxfLines({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}}) + "\n0\n" +
           DxfLines({{10, "1"}, {20, "1"}, {11, "2"}, {21, "2"}, {0, "LINE"}, {8, "0"}}) + "1O\n10\n" +
           DxfLines({{20, "3"}, {11, "4"}, {21, "4"}}) + Second,
       3, ""},
      {"lines ended by CR alone", [&Second] {
         // The same two entities with a proper end and no damage, so both must be read without any
         // message.
         std::string S = Good + Second + "0\nENDSEC\n0\nEOF\n";
         for (char& C : S)
           if (C == '\n') C = '\r';
         return S;
       }(), 2, QString()},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(100);
    // Tests isNull() and not isEmpty(), because the blank line cases hold "" and still expect a
    // message.
    const QString Expected = C.Line.isNull() ? QString() : Named.arg(C.Line);
    mvk::TScopedScriptedUi Ui;
    if (!Expected.isEmpty()) Ui.AnswerMessage(mvk::mrOk);
    TDxfReadContext Ctx;
    EXPECT_EQ(ReadDxfText(C.Data, *Doc, Ctx), drOk);
    EXPECT_EQ(Doc->Lists[lkLines]->Count(), C.Lines);
    EXPECT_EQ(Ctx.Message.toStdString(), Expected.toStdString());
    EXPECT_EQ(Ui.Messages().size(), Expected.isEmpty() ? 0 : 1);
  }
}

TEST(DxfReadErrors, AMissingFileCannotBeOpened) {
  auto Doc = DxfTestDoc(100);
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TDxfReadContext Ctx;
  EXPECT_EQ(ReadDxfFile("/nonexistent/folder/plan.dxf", *Doc, Ctx), drCannotOpen);
  // The message, then the system's reason.
  ASSERT_EQ(Ui.Messages().size(), 1);
  // Only the start is compared, up to the line break, as the reason after it depends on the
  // system.
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QString::fromUtf8(DxfCannotOpenText) + QLatin1Char('\n')))
      << Ui.Messages()[0].toStdString();
}

TEST(DxfReadErrors, ACutFileGivesWhatCameBeforeTheCut) {
  // Two complete lines, which gives the upper bound of 2 checked for every cut.
  const std::string Full = DxfFile({}, {{0, "LINE"},
                                        {8, "0"},
                                        {10, "1"},
                                        {20, "1"},
                                        {11, "2"},
                                        {21, "2"},
                                        {0, "LINE"},
                                        {8, "0"},
                                        {10, "3"},
                                        {20, "3"},
                                        {11, "4"},
                                        {21, "4"}});
  // Cut anywhere: never a crash, never a message box beyond the one for a
  // fault, and never more than the file holds.
  for (std::size_t Cut = 0; Cut <= Full.size(); ++Cut) {
    // Cut runs from 0, an empty file, to the full size, so both ends are covered and a failure
    // names its byte count.
    SCOPED_TRACE(Cut);
    auto Doc = DxfTestDoc(1);
    TDxfReadContext Ctx;
    // No scripted answers are set up here, so the read must not ask for a message box.
    Ctx.Quiet = true;
    const int R = ReadDxfText(Full.substr(0, Cut), *Doc, Ctx);
    // Which result comes depends on where the cut falls, so any of these four is accepted.
    EXPECT_TRUE(R == drOk || R == drNoEntities || R == drSyntaxError || R == drNotAsciiDxf) << R;
    EXPECT_LE(Doc->Lists[lkLines]->Count(), 2);
  }
}

}  // namespace
