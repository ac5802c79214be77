// Splines, balloons, tiles and terminators in the STEP AP202 form: what
// this program writes reads back as the feature-comment form gives it, and
// the forms other programs write (tests/fixtures/sxf/foreign-*.p21) read,
// their damaged variants refused or counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "SxfTestSupport.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "files/MvkSxfReader.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

std::string FixtureBytes(const char* Name) {
  const QByteArray B = SxfFixture(Name);
  return std::string(B.constData(), static_cast<std::size_t>(B.size()));
}

sxf::TDrawing ReadP21(const std::string& Text) {
  sxf::TDrawing D;
  QString Error;
  EXPECT_TRUE(sxf::ReadAp202File(Text, D, Error)) << Error.toStdString();
  return D;
}

// What the AP202 form does not hold, set alike in both: the styles of a
// composite curve's parts (its segments carry none; the curve has one)
// and an arc's direction (every arc is written counter-clockwise from its
// start, as the drawing reader draws it).
void LeaveOutWhatTheFormsHoldDifferently(sxf::TDrawing& D) {
  for (auto& C : D.Curves) {
    for (auto& F : C.Features) {
      sxf::VisitFeature([](auto& R) {
        if constexpr (requires { R.Style; }) R.Style = {0, 0, 0, 0};
      }, F);
    }
  }
  auto Arcs = [](std::vector<sxf::TFeature>& List) {
    for (auto& F : List) {
      if (auto* A = std::get_if<sxf::TArc>(&F)) A->Direction = 0;
      if (auto* E = std::get_if<sxf::TEllipseArc>(&F)) E->Direction = 0;
    }
  };
  for (auto& F : D.Figures) Arcs(F.Features);
  for (auto& S : D.Sheets) Arcs(S.Features);
}

void ExpectSameFeatures(sxf::TDrawing A, sxf::TDrawing B) {
  LeaveOutWhatTheFormsHoldDifferently(A);
  LeaveOutWhatTheFormsHoldDifferently(B);
  const auto X = SxfFeatureDump(A), Y = SxfFeatureDump(B);
  ASSERT_EQ(X.size(), Y.size());
  for (std::size_t i = 0; i < X.size(); ++i) EXPECT_EQ(X[i], Y[i]);
}

// Every entity of the document as one line (class, points to 1e-3 mm,
// attributes, text), sorted: two reads that made the same drawing give
// the same lines.
std::vector<std::string> EntityDump(const TMvkWorkData& D) {
  auto Num = [](double V) { return std::fabs(V) < 5e-4 ? 0.0 : V; };
  std::vector<std::string> Out;
  for (int k = 0; k < 10; ++k) {
    for (int i = 0; i < D.Lists[k]->Count(); ++i) {
      const TMvkData* E = D.Lists[k]->Item(i);
      TFPoint End;
      E->GetEndPos(End);
      char B[256];
      std::snprintf(B, sizeof B, "%d %s %.3f %.3f %.3f %.3f c%d t%d l%d g%d", k, typeid(*E).name(),
                    Num(E->GetPos().X), Num(E->GetPos().Y), Num(End.X), Num(End.Y), E->Color,
                    E->LineType, E->Layer, E->LayerGroup);
      std::string Line = B;
      if (const auto* T = dynamic_cast<const TMvkText*>(E)) Line += " " + mvk::Cp932ToUtf8(T->Text);
      Out.push_back(Line);
    }
  }
  std::sort(Out.begin(), Out.end());
  return Out;
}

std::vector<std::string> DrawnFrom(const sxf::TDrawing& D) {
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  return EntityDump(*Doc);
}

TEST(SxfAp202Features, EveryKindWrittenAsP21ReadsBackAsTheSfcRoundTripDoes) {
  const sxf::TDrawing S = ParseSfc(FixtureBytes("every-kind.sfc"));
  int32_t Dropped = -1;
  const std::string Text = sxf::WriteAp202File(S, "every.p21", "now", &Dropped);
  EXPECT_EQ(Dropped, 0);
  // The real file's header and layout; what it never holds is written in
  // the entities of AP202 the other program's files use.
  const std::string Real = FixtureBytes("D0LS004Z.P21");
  EXPECT_EQ(Text.substr(0, Text.find("FILE_NAME")), Real.substr(0, Real.find("FILE_NAME")));
  for (const char* Entity : {"B_SPLINE_CURVE_WITH_KNOTS(", "FILL_AREA_STYLE_TILES(",
                             "TWO_DIRECTION_REPEAT_FACTOR(", "EXTERNALLY_DEFINED_SYMBOL(",
                             "PRE_DEFINED_TERMINATOR_SYMBOL('integral symbol')"}) {
    EXPECT_NE(Text.find(Entity), std::string::npos) << Entity;
  }
  const sxf::TDrawing P = ReadP21(Text);
  EXPECT_EQ(P.UnknownFeatures + P.BadSheetFeatures + P.BadOtherFeatures, 0);
  EXPECT_EQ(SxfFeatureKindCounts(P), SxfFeatureKindCounts(S));
  ExpectSameFeatures(S, P);
  ASSERT_EQ(P.Tables.UserLineTypes.size(), 1u);
  EXPECT_EQ(P.Tables.UserLineTypes[0].Pitches, S.Tables.UserLineTypes[0].Pitches);
  EXPECT_EQ(P.Tables.Widths, S.Tables.Widths);
  // The drawing made from it is the one the .sfc round trip makes.
  const sxf::TDrawing Back = ParseSfc(sxf::WriteFeatureCommentFile(S, "every.sfc", "now"));
  const auto FromSfc = DrawnFrom(Back), FromP21 = DrawnFrom(P);
  EXPECT_GT(FromSfc.size(), 200u);
  ASSERT_EQ(FromP21.size(), FromSfc.size());
  for (std::size_t i = 0; i < FromSfc.size(); ++i) EXPECT_EQ(FromP21[i], FromSfc[i]);
}

TEST(SxfAp202Features, EveryTerminatorCodeComesBack) {
  sxf::TDrawing D;
  D.Tables.Layers.push_back({"L", 1});
  sxf::TSheet Sheet;
  for (int32_t Code = 0; Code <= 11; ++Code) {
    sxf::TLabel L;
    L.Points = {{0, double(Code)}, {10, double(Code)}};
    L.ArrowCode = Code;
    L.ArrowSize = 0.5;
    Sheet.Features.push_back(L);
  }
  D.Sheets.push_back(Sheet);
  const sxf::TDrawing P = ReadP21(sxf::WriteAp202File(D, "t.p21", "now"));
  ASSERT_EQ(P.Sheets.size(), 1u);
  ASSERT_EQ(P.Sheets[0].Features.size(), 12u);
  for (int32_t Code = 0; Code <= 11; ++Code) {
    const auto& L = sxf::FeatureAs<sxf::TLabel>(P.Sheets[0].Features[static_cast<std::size_t>(Code)]);
    EXPECT_EQ(L.ArrowCode, Code);
    EXPECT_EQ(L.ArrowSize, Code == 0 ? 0 : 0.5);
  }
}

TEST(SxfAp202Features, ForeignBSplinesReadAsSplines) {
  const sxf::TDrawing D = ReadP21(FixtureBytes("foreign-spline.p21"));
  EXPECT_EQ(D.UnknownFeatures + D.BadSheetFeatures, 0);
  ASSERT_EQ(D.Sheets.size(), 1u);
  ASSERT_EQ(D.Sheets[0].Features.size(), 3u);
  EXPECT_EQ(D.Tables.Widths, std::vector<double>{0.25});
  struct TCase {
    std::vector<sxf::TPoint2> Points;
    int32_t OpenClose;
  };
  const TCase Cases[] = {
      {{{0, 0}, {10, 20}, {20, 0}, {30, 20}, {40, 0}}, 1},  // with knots
      {{{50, 0}, {60, 10}, {70, 0}, {60, -10}}, 0},         // complex, rational, closed
      {{{80, 0}, {90, 15}, {100, 0}}, 1},                   // Bezier
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const auto* S = std::get_if<sxf::TSpline>(&D.Sheets[0].Features[i]);
    ASSERT_TRUE(S) << i;
    EXPECT_EQ(S->Points, Cases[i].Points) << i;
    EXPECT_EQ(S->OpenClose, Cases[i].OpenClose) << i;
    EXPECT_EQ(S->Style.Layer, 1);
    EXPECT_EQ(S->Style.Colour, 2);  // red
    EXPECT_EQ(S->Style.Width, 1);
  }
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  EXPECT_EQ(Doc->Lists[lkCurves]->Count(), 3);
}

TEST(SxfAp202Features, ForeignBalloonReadsAsABalloon) {
  const sxf::TDrawing D = ReadP21(FixtureBytes("foreign-balloon.p21"));
  EXPECT_EQ(D.UnknownFeatures + D.BadSheetFeatures, 0);
  ASSERT_EQ(D.Sheets[0].Features.size(), 1u);
  const auto* B = sxf::FeatureIf<sxf::TBalloon>(&D.Sheets[0].Features[0]);
  ASSERT_TRUE(B);
  EXPECT_EQ(B->Points, (std::vector<sxf::TPoint2>{{10, 10}, {30, 30}, {40, 30}}));
  EXPECT_EQ(B->X, 45);
  EXPECT_EQ(B->Y, 30);
  EXPECT_EQ(B->Radius, 5);
  EXPECT_EQ(B->ArrowCode, 7);  // filled dot
  EXPECT_EQ(B->ArrowSize, 1);
  EXPECT_EQ(B->Style.Layer, 1);
  EXPECT_EQ(mvk::Cp932ToUtf8(B->Label.Part.Text), "番1");
  EXPECT_EQ(B->Label.Part.BasePoint, 5);
  EXPECT_NEAR(B->Label.Part.X, 45, 1e-9);
  EXPECT_NEAR(B->Label.Part.Y, 30, 1e-9);
  EXPECT_EQ(B->Label.Part.Height, 3.5);
  // A callout with a curve of another kind beside its leader is a label.
  std::string Other = FixtureBytes("foreign-balloon.p21");
  const std::string Circle = "CIRCLE(' ',#160,5.000000)";
  Other.replace(Other.find(Circle), Circle.size(), "POLYLINE(' ',(#150,#100))");
  const sxf::TDrawing L = ReadP21(Other);
  ASSERT_EQ(L.Sheets[0].Features.size(), 1u);
  EXPECT_TRUE(sxf::IsFeature<sxf::TLabel>(L.Sheets[0].Features[0]));
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  // The circle and the dot's circle; the text.
  EXPECT_EQ(Doc->Lists[lkArcs]->Count(), 2);
  ASSERT_EQ(Doc->Lists[lkTexts]->Count(), 1);
  EXPECT_EQ(mvk::Cp932ToUtf8(static_cast<const TMvkText*>(Doc->Lists[lkTexts]->Item(0))->Text), "番1");
}

TEST(SxfAp202Features, ForeignTilesReadAsTiles) {
  const sxf::TDrawing D = ReadP21(FixtureBytes("foreign-tiles.p21"));
  EXPECT_EQ(D.UnknownFeatures + D.BadSheetFeatures + D.BadOtherFeatures, 0);
  ASSERT_EQ(D.Curves.size(), 1u);
  EXPECT_EQ(D.Curves[0].Visible, 0);
  ASSERT_EQ(D.Sheets[0].Features.size(), 1u);
  const auto* T = sxf::FeatureIf<sxf::TTiles>(&D.Sheets[0].Features[0]);
  ASSERT_TRUE(T);
  EXPECT_EQ(T->Pattern, "sxf_hatch_style_7_symbol");
  EXPECT_EQ(T->Colour, 2);
  EXPECT_EQ(T->Layer, 1);
  EXPECT_EQ(T->OuterId, 1);
  EXPECT_EQ(T->X, 5);
  EXPECT_EQ(T->Y, 5);
  EXPECT_NEAR(T->Angle, 30, 1e-9);
  EXPECT_EQ(T->ScaleX, 0.02);
  EXPECT_EQ(T->ScaleY, 0.03);
  EXPECT_EQ(T->Vector1, 4);
  EXPECT_NEAR(T->Vector1Angle, 30, 1e-9);
  EXPECT_EQ(T->Vector2, 2);
  EXPECT_NEAR(T->Vector2Angle, 120, 1e-9);
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  // The bricks; the boundary is invisible.
  EXPECT_GT(Doc->Lists[lkLines]->Count(), 20);
}

// A fixture with one text replaced: Bad says the read goes on with that
// feature counted as bad; otherwise the read is refused with an error
// containing Error.
struct TDamage {
  const char* Fixture;
  const char* From;
  const char* To;
  bool Bad;
  const char* Error;
};

TEST(SxfAp202Features, DamagedConstructsAreCountedOrRefused) {
  const TDamage Cases[] = {
      // a degree above what the points carry
      {"foreign-spline.p21", "WITH_KNOTS(' ',3,", "WITH_KNOTS(' ',7,", true, ""},
      // multiplicities that do not add up, knots that run back
      {"foreign-spline.p21", "(4,1,4)", "(4,2,4)", true, ""},
      {"foreign-spline.p21", "(0.000000,0.500000,1.000000)", "(0.000000,1.000000,0.500000)", true, ""},
      // weights that do not fit the points
      {"foreign-spline.p21", "RATIONAL_B_SPLINE_CURVE((1.000000,0.500000,1.000000,0.500000))",
       "RATIONAL_B_SPLINE_CURVE((1.000000))", true, ""},
      // a control point that is a colour
      {"foreign-spline.p21", "(#300,#310,#320)", "(#300,#310,#20)", true, ""},
      // a control point that is not there
      {"foreign-spline.p21", "#140),.UNSPECIFIED.", "#999),.UNSPECIFIED.", false, "#999"},
      // a balloon whose circle has no placement, or that has no leader
      {"foreign-balloon.p21", "CIRCLE(' ',#160,5.000000)", "CIRCLE(' ',#150,5.000000)", true, ""},
      {"foreign-balloon.p21", "DRAUGHTING_CALLOUT((#140,", "DRAUGHTING_CALLOUT((", true, ""},
      // tiles repeated along a point, of a pattern without an identifier,
      // with no tile
      {"foreign-tiles.p21", "FACTOR(' ',#320,#340)", "FACTOR(' ',#320,#200)", true, ""},
      {"foreign-tiles.p21", "IDENTIFIER('sxf_hatch_style_7_symbol')", "'sxf_hatch_style_7_symbol'", true, ""},
      {"foreign-tiles.p21", "(#300),1.000000", "(),1.000000", true, ""},
      {"foreign-tiles.p21", "VECTOR(' ',#310,4.000000)", "VECTOR(' ',#310,4.0.0)", false, "数値"},
  };
  for (const TDamage& C : Cases) {
    SCOPED_TRACE(std::string(C.Fixture) + ": " + C.To);
    std::string Text = FixtureBytes(C.Fixture);
    const std::size_t At = Text.find(C.From);
    ASSERT_NE(At, std::string::npos);
    Text.replace(At, std::string_view(C.From).size(), C.To);
    sxf::TDrawing D;
    QString Error;
    const bool Read = sxf::ReadAp202File(Text, D, Error);
    if (!C.Bad) {
      EXPECT_FALSE(Read);
      EXPECT_TRUE(Error.contains(QString::fromUtf8(C.Error))) << Error.toStdString();
      continue;
    }
    ASSERT_TRUE(Read) << Error.toStdString();
    EXPECT_EQ(D.BadSheetFeatures, 1);
    EXPECT_EQ(D.UnknownFeatures, 0);
    // The rest is read; the drawing reader says "Error_Feature" once.
    auto Doc = SxfTestDoc();
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    TSxfReadContext Ctx;
    ReadSxfDrawing(D, *Doc, Ctx);
    EXPECT_EQ(Ui.Messages(), QStringList({"Error_Feature"}));
  }
}

TEST(SxfAp202Features, TruncatedForeignFilesAreRefused) {
  for (const char* Name : {"foreign-spline.p21", "foreign-balloon.p21", "foreign-tiles.p21"}) {
    const std::string Whole = FixtureBytes(Name);
    for (std::size_t Cut : {Whole.size() / 3, Whole.size() / 2, Whole.size() - 30}) {
      sxf::TDrawing D;
      QString Error;
      EXPECT_FALSE(sxf::ReadAp202File(Whole.substr(0, Cut), D, Error)) << Name << " " << Cut;
      EXPECT_FALSE(Error.isEmpty());
    }
  }
}

}  // namespace

namespace {

// The other program lists a hatching's line sets last first; they read in
// the order of the feature-comment twin.
TEST(SxfAp202Features, RealFileHatchLineSetsComeInTheTwinsOrder) {
  auto Hatching = [](const sxf::TDrawing& D) {
    for (const auto& F : D.Figures) {
      for (const auto& Feature : F.Features) {
        if (const auto* H = std::get_if<sxf::THatching>(&Feature)) return *H;
      }
    }
    for (const auto& Feature : D.Sheets.at(0).Features) {
      if (const auto* H = std::get_if<sxf::THatching>(&Feature)) return *H;
    }
    ADD_FAILURE() << "no hatching";
    return sxf::THatching{};
  };
  const sxf::THatching P = Hatching(ReadP21(FixtureBytes("D0LS004Z.P21")));
  const sxf::THatching S = Hatching(ParseSfc(FixtureBytes("D0LS004Z.SFC")));
  ASSERT_EQ(P.Sets.size(), 3u);
  ASSERT_EQ(S.Sets.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(P.Sets[i].X, S.Sets[i].X, 1e-6) << i;
    EXPECT_NEAR(P.Sets[i].Y, S.Sets[i].Y, 1e-6) << i;
    EXPECT_NEAR(P.Sets[i].Angle, S.Sets[i].Angle, 1e-6) << i;
  }
}

}  // namespace
