// Circular arcs that carry a tilt, and ellipses of equal radii from other
// programs: a circle's angles are directions, so the tilt turns them. Such
// an arc keeps its place through both SXF forms, and one read from another
// program's file is drawn where that file draws it.
#include <gtest/gtest.h>

#include <cmath>

#include "SxfTestSupport.h"
#include "TripDice.h"
#include "core/MvkArc.h"
#include "core/MvkList.h"
#include "files/MvkSxfReader.h"
#include "files/MvkSxfWriter.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"
#include "tests/support/ScriptedUi.h"

namespace {
namespace sxf_tilted_arcs {

constexpr double Pi = 3.14159265358979323846;

std::unique_ptr<TMvkWorkData> Read(const sxf::TDrawing& D) {
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  Ctx.Quiet = true;
  ReadSxfDrawing(D, *Doc, Ctx);
  return Doc;
}

std::unique_ptr<TMvkWorkData> Trip(const TMvkWorkData& Doc, bool Step) {
  const sxf::TDrawing D = BuildSxfDrawing(Doc, {});
  const std::string Text = Step ? sxf::WriteAp202File(D, "t.p21", "now") : sxf::WriteFeatureCommentFile(D, "t.sfc", "now");
  sxf::TDrawing Back;
  QString Error;
  EXPECT_TRUE(Step ? sxf::ReadAp202File(Text, Back, Error) : sxf::ReadFeatureCommentFile(Text, Back, Error))
      << Error.toStdString();
  return Read(Back);
}

void ExpectNear(TFPoint A, TFPoint B, const char* What) {
  EXPECT_NEAR(A.X, B.X, 2e-3) << What;
  EXPECT_NEAR(A.Y, B.Y, 2e-3) << What;
}

// The arc's ends and middle, where it is drawn.
void ExpectSameArc(const TMvkArc& A, const TMvkArc& B) {
  TFPoint P, Q;
  A.GetStartPoint(P);
  B.GetStartPoint(Q);
  ExpectNear(P, Q, "start");
  A.GetEndPoint(P);
  B.GetEndPoint(Q);
  ExpectNear(P, Q, "end");
  EXPECT_NEAR(A.GetLength(), B.GetLength(), 2e-3);
}

// Open circular arcs of many tilts, starts and sweeps, a whole turn of
// tilt included: each comes back as the same arc without a tilt.
TEST(SxfTiltedArcs, TiltedCircularArcsKeepTheirPlaceInBothForms) {
  TTripDice R(7);
  for (int Case = 0; Case < 40; ++Case) {
    const float Tilt = Case == 0 ? 0.7f : R.Coord(-7, 7);
    const float Start = Case == 0 ? 0.0f : R.Coord(0, 6.28f);
    const float End = Case == 0 ? static_cast<float>(Pi / 2) : R.Coord(0, 6.28f);
    if (std::fabs(End - Start) < 0.01f) continue;
    auto Doc = SxfTestDoc();
    Doc->Lists[lkArcs]->InsertData(std::make_unique<TMvkArc>(TFPoint{100, 80}, 0, Tilt, End, Start, 1.0f, 20.0f, 1, 1, 0, 0, 0));
    const auto& Original = static_cast<const TMvkArc&>(*Doc->Lists[lkArcs]->Item(0));
    for (bool Step : {false, true}) {
      SCOPED_TRACE(std::string(Step ? "p21" : "sfc") + " tilt " + std::to_string(Tilt) + " from " +
                   std::to_string(Start) + " to " + std::to_string(End));
      const auto Back = Trip(*Doc, Step);
      ASSERT_EQ(Back->Lists[lkArcs]->Count(), 1);
      const auto& Arc = static_cast<const TMvkArc&>(*Back->Lists[lkArcs]->Item(0));
      EXPECT_EQ(Arc.Tilt, 0.0f);
      ExpectSameArc(Original, Arc);
    }
  }
}

// Another program's ellipse of equal radii turned by 40 degrees: its arc
// from 0 to 90 degrees is drawn from 40 to 130, and read so; written again
// it stays there. Its whole ellipse is a whole circle.
TEST(SxfTiltedArcs, EllipsesOfEqualRadiiFromOtherProgramsAreCirclesWhereTheFileDrawsThem) {
  mvk::TScopedScriptedUi Ui;
  const std::string Sheet = "#900 = drawing_sheet_feature(\\'S\\','3','1','420','297')";
  const auto Doc = Read(ParseSfc(SfcFile({"#10 = ellipse_arc_feature('1','1','1','1','50','50','10','10','0','40','0','90')",
                                          "#20 = ellipse_feature('1','1','1','1','80','50','10','10','25')", Sheet})));
  const TMvkList& Arcs = *Doc->Lists[lkArcs];
  ASSERT_EQ(Arcs.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const auto& A = static_cast<const TMvkArc&>(*Arcs.Item(i));
    EXPECT_EQ(A.Flatness, 1.0f);
    EXPECT_EQ(A.Tilt, 0.0f);
    if (A.IsOpenArc()) {
      EXPECT_NEAR(A.StartAngle, 40 * Pi / 180, 1e-5);
      EXPECT_NEAR(A.EndAngle, 130 * Pi / 180, 1e-5);
    } else {
      EXPECT_EQ(A.StartAngle, 0.0f);
    }
  }
  for (bool Step : {false, true}) {
    const auto Back = Trip(*Doc, Step);
    ASSERT_EQ(Back->Lists[lkArcs]->Count(), 2);
    for (int i = 0; i < 2; ++i) {
      const auto& A = static_cast<const TMvkArc&>(*Back->Lists[lkArcs]->Item(i));
      if (A.IsOpenArc()) {
        EXPECT_NEAR(A.StartAngle, 40 * Pi / 180, 1e-5) << Step;
      }
    }
  }
}

}  // namespace sxf_tilted_arcs
}  // namespace
