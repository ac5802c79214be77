// Drawing never changes the drawing and never talks to the user; what
// cannot be drawn whole is drawn as far as it can be.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "RenderFixture.h"
#include "tests/support/ScriptedUi.h"

namespace {

// A closed polyline of N segments round a circle.
std::unique_ptr<TMvkCurve> Ring(TFPoint Centre, float Radius, int N) {
  auto Curve = std::make_unique<TMvkCurve>(Centre, 0, 1, 3, stNormal, 0, 0);
  const auto At = [&](int i) {
    const double T = 2 * M_PI * i / N;
    return TFPoint{Centre.X + Radius * float(std::cos(T)), Centre.Y + Radius * float(std::sin(T))};
  };
  for (int i = 0; i < N; ++i) Curve->Add(Line(At(i), At(i + 1)));
  return Curve;
}

}  // namespace

class RenderMends : public RenderCanvas {
 protected:
  // Any message, beep or dialog fails the test: none is answered.
  mvk::TScopedScriptedUi Ui;
};

TEST_F(RenderMends, LinesBeyondAnyPixelKeepTheirDataAndShowTheirVisiblePart) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* Name;
    TFPoint A, B;
    int Row;  // screen row the visible part runs along, or -1 for nothing
  };
  const Case Cases[] = {
      {"not a number", {NaN, 10}, {20, 10}, -1},
      {"infinite", {-INFINITY, 20}, {20, 20}, -1},
      {"far both ways", {-1e30f, 20}, {1e30f, 20}, Px(0, 20).y()},
      {"far one way", {10, 20}, {3e20f, 20}, Px(0, 20).y()},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    for (const uint8_t State : {stNormal, stDragStart}) {
      auto L = Line(K.A, K.B);
      L->State = State;
      Clear();
      C.DrawData(*L, dmNormal);
      EXPECT_EQ(L->State, State);
      EXPECT_TRUE(std::memcmp(&L->Pos, &K.A, sizeof K.A) == 0);
      EXPECT_TRUE(std::memcmp(&L->EndPos, &K.B, sizeof K.B) == 0);
      if (K.Row < 0) {
        EXPECT_FALSE(Ink().isValid());
      } else if (State == stNormal) {
        const int FromX = K.A.X < 0 ? 0 : Px(K.A.X, 0).x();
        EXPECT_GE(Count(clLime, QRect(0, K.Row, W, 1)), W - FromX - 1);
        EXPECT_EQ(Ink().height(), 1);
      } else {
        EXPECT_GT(Count(clRed), 0);  // a dragged end: dotted, red
      }
    }
  }
  // Inside a dimension as well.
  auto D = std::make_unique<TMvkSize>(TFPoint{5, 5}, 0, 0, 0, TFPoint{40, 5}, 3, stNormal, 0, 0);
  D->DimLine1 = Line({-1e30f, 18}, {1e30f, 18});
  Clear();
  C.DrawData(*D, dmNormal);
  EXPECT_GE(Count(clOlive, QRect(0, Px(0, 18).y(), W, 1)), W - 1);
  EXPECT_EQ(D->DimLine1->GetPos().X, -1e30f);
  EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(RenderMends, PaintsOfTenThousandPointsAndMoreAreFilledAndKept) {
  auto P =
      std::make_unique<TMvkPaint>(TFPoint{25, 18}, 0, TFPoint{}, bsSolid, clLime, stNormal, 0, 0);
  P->AppendBoundary(Ring({25, 18}, 15, 12000));
  std::vector<QPoint> Points;
  EXPECT_EQ(C.PaintScreenPoints(*P, Points, TMvkCanvasRender::MaxOutlinePoints),
            TMvkCanvasRender::MaxOutlinePoints);  // too many for the outline buffer
  C.DrawData(*P, dmNormal);
  // Radius 120 px: about 45,000 pixels.
  const double Disc = M_PI * 120 * 120;
  EXPECT_NEAR(Count(clLime), Disc, Disc * 0.03);
  EXPECT_EQ(P->State, stNormal);
  EXPECT_EQ(P->Count(), 1);
  EXPECT_EQ(static_cast<TMvkCurve*>(P->GetItem(0))->Count(), 12000);
  C.DrawData(*P, dmErase);
  EXPECT_FALSE(Ink().isValid());
  EXPECT_TRUE(Ui.Calls().empty());
}

// The distance in pixels of screen pixel (x, y) from the circle about the
// world origin with radius R, at the canvas's view.
double PixelDistanceFromCircle(const TMvkCanvasRender& C, int X, int Y, double R) {
  const double Z = static_cast<double>(C.View.Zoom);
  const double WX = X / Z + C.View.Origin.X;
  const double WY = (C.Height() - Y) / Z + C.View.Origin.Y;
  return std::fabs(std::hypot(WX, WY) - R) * Z;
}

TEST_F(RenderMends, ALargeCircleCrossingTheViewAtHighZoomStillDraws) {
  struct Case {
    const char* Name;
    double Radius;  // mm
    double Angle;   // where on the circle the view is centred
    Extended Zoom;
  };
  const Case Cases[] = {
      // Half way between two of the 199 fixed chord ends, where a chord
      // would run 400 px inside the curve.
      {"between chord ends", 100, M_PI / 199, 10000 * 3.27L},
      {"a dashed ring", 100, 1.0, 10000 * 3.27L},
      // Beyond any pixel coordinate: 3e9 px radius.
      {"beyond pixels", 100000, 0.3, 10000 * 3.27L},
      {"moderate zoom", 60, 2.0, 300},
      // Small enough for the fixed chords.
      {"within the fixed chords", 10, 2.0, 300},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    const TFPoint OnCircle{float(K.Radius * std::cos(K.Angle)),
                           float(K.Radius * std::sin(K.Angle))};
    SetView(K.Zoom, {OnCircle.X - float(W / 2 / K.Zoom), OnCircle.Y - float(H / 2 / K.Zoom)});
    const uint8_t Type = std::string(K.Name) == "a dashed ring" ? 4 : 1;
    TMvkArc Circle(TFPoint{0, 0}, 0, 0, 0, 0, 1, float(K.Radius), Type, 3, stNormal, 0, 0);
    Clear();
    C.DrawData(Circle, dmNormal);
    int Drawn = 0;
    double Worst = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        if ((C.Screen.pixel(x, y) & 0xFFFFFF) == 0) continue;
        ++Drawn;
        Worst = std::max(Worst, PixelDistanceFromCircle(C, x, y, K.Radius));
      }
    }
    EXPECT_GT(Drawn, Type == 4 ? 50 : 250);
    EXPECT_LT(Worst, 1.5);
    EXPECT_EQ(Circle.Radius, float(K.Radius));
    // The preview of it takes itself back.
    FillPattern();
    const QImage Before = C.Screen.copy();
    C.DrawData(Circle, dmXorPreview);
    EXPECT_FALSE(C.Screen == Before);
    C.DrawData(Circle, dmXorPreview);
    EXPECT_TRUE(C.Screen == Before);
  }
  EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(RenderMends, LabelsShownInAnotherKindKeepTheirOwn) {
  TMvkServey Point(TFPoint{25, 18}, "P1", 0, 40, 10, 0.0f, 0.0, 0.0, stNormal, 0, 0);
  Point.Labels[1] = std::make_unique<TMvkText>(TFPoint{27, 19}, 0, 1, "P1", 0.0f, TFPoint{29, 19},
                                               stNormal, 0, 0);
  Point.Labels[1]->Color = 1;
  C.SurveyLabelKind[1] = 5;
  C.CharSets[5].Color = 4;
  C.SurveyLabelFill = 1;
  C.DrawSurveyPoint(Point, dmNormal);
  EXPECT_GT(Count(clYellow), 0);  // drawn in kind 5's colour
  const TMvkText& Label = *Point.Labels[1];
  EXPECT_EQ(Label.Kind, 1);
  EXPECT_EQ(Label.Color, 1);
  EXPECT_EQ(Label.FillBack, 0);
  EXPECT_EQ(Label.EndPos, (TFPoint{29, 19}));
  EXPECT_TRUE(Ui.Calls().empty());
}
