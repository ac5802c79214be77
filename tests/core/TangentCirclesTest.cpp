#include "core/MvkTangentCircles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkConstructions.h"
#include "core/MvkGeometry.h"

namespace {

// Touching within this (mm) is touching on a drawing.
constexpr double kTouchTol = 1e-4;

using TE = TTangentElement;

double TangentLineDistance(TFPoint P, TFPoint A, TFPoint B) {
  const double dx = double(B.X) - A.X, dy = double(B.Y) - A.Y;
  return std::fabs(dx * (double(P.Y) - A.Y) - dy * (double(P.X) - A.X)) / std::hypot(dx, dy);
}

double TangentPointDistance(TFPoint P, TFPoint Q) { return std::hypot(double(P.X) - Q.X, double(P.Y) - Q.Y); }

TMvkArc TangentTestCircle(float X, float Y, float R) {
  return TMvkArc({X, Y}, 0, 0.0f, 6.2831855f, 0.0f, 1.0f, R, 0, 1, 0, 0, 0);
}

// Whether the circle (C, r) touches E: passes through a point, lies r from a
// line, or touches a circle from outside or inside.
bool TouchesElement(TFPoint C, double R, const TE& E, std::string& Why) {
  double Off = 0;
  switch (E.Kind) {
    case TE::tePoint: Off = TangentPointDistance(C, E.P) - R; break;
    case TE::teLine: Off = TangentLineDistance(C, E.P, E.Q) - R; break;
    case TE::teCircle: {
      const double D = TangentPointDistance(C, E.P);
      Off = std::min(std::fabs(D - (double(E.Radius) + R)), std::fabs(D - std::fabs(double(E.Radius) - R)));
      break;
    }
  }
  Why = "off by " + std::to_string(Off);
  return std::fabs(Off) < kTouchTol;
}

}  // namespace

// The common outer tangent of two circles, at drawing coordinates away from
// the origin, lies its circle's radius from each centre.
TEST(TangentLines, OuterTangentTouchesBothCircles) {
  const struct {
    float x1, y1, r1, x2, y2, r2;
  } Pairs[] = {{120.5f, 80.25f, 10, 160.75f, 95.5f, 4}, {30, 250, 2.5f, 31, 300, 25},
               {400, 10, 0.75f, 12.5f, 60, 33.3f}, {50, 50, 10, 90, 50, 10}};
  for (const auto& P : Pairs) {
    for (const float Side : {1.0f, -1.0f}) {
      const TMvkArc A = TangentTestCircle(P.x1, P.y1, P.r1);
      const TMvkArc B = TangentTestCircle(P.x2, P.y2, P.r2);
      // Both picks on one side of the centre line: the outer tangent.
      const float Nx = -(P.y2 - P.y1) * Side, Ny = (P.x2 - P.x1) * Side;
      TFPoint T1{P.x1 + Nx * 0.1f, P.y1 + Ny * 0.1f};
      TFPoint T2{P.x2 + Nx * 0.1f, P.y2 + Ny * 0.1f};
      ASSERT_TRUE(CircleTangentPoints(A, &B, T1, T2));
      EXPECT_NEAR(TangentLineDistance(A.GetPos(), T1, T2), P.r1, kTouchTol);
      EXPECT_NEAR(TangentLineDistance(B.GetPos(), T1, T2), P.r2, kTouchTol);
      EXPECT_NEAR(TangentPointDistance(A.GetPos(), T1), P.r1, kTouchTol);
      EXPECT_NEAR(TangentPointDistance(B.GetPos(), T2), P.r2, kTouchTol);
      // Both circles lie on one side of an outer tangent.
      EXPECT_EQ(LineSide(T1, T2, A.GetPos()) > 0, LineSide(T1, T2, B.GetPos()) > 0);
    }
  }
}

// Every valid slot of every pair holds a circle that touches both elements.
TEST(FilletCentres, EveryValidSlotTouchesBothElements) {
  const struct {
    const char* Name;
    TE First, Second;
    double R;
    int Valid;  // how many slots must be valid
  } Cases[] = {
      {"two points", TE::Point({10, 10}), TE::Point({16, 12}), 5, 2},
      {"line and point", TE::Line({0, 0}, {100, 0}), TE::Point({30, 4}), 5, 2},
      {"point and slanted line", TE::Point({30, 40}), TE::Line({0, 0}, {70, 50}), 8, 2},
      {"circle and outside point", TE::Circle({50, 50}, 10), TE::Point({70, 55}), 6, 2},
      {"inside point and circle", TE::Point({52, 49}), TE::Circle({50, 50}, 10), 4, 2},
      {"point read on the circle", TE::Point({60, 50}), TE::Circle({50, 50}, 10), 3, 2},
      {"perpendicular lines", TE::Line({0, 0}, {100, 0}), TE::Line({40, -50}, {40, 50}), 5, 4},
      {"crossing slanted lines", TE::Line({0, 0}, {100, 30}), TE::Line({10, 80}, {60, -20}), 7, 4},
      {"line cutting a circle", TE::Line({0, 48}, {100, 52}), TE::Circle({50, 50}, 10), 3, 8},
      {"circle beside a line", TE::Circle({50, 70}, 10), TE::Line({100, 52}, {0, 48}), 6, 2},
      {"separate circles", TE::Circle({20, 20}, 5), TE::Circle({40, 25}, 8), 6, 2},
      {"overlapping circles", TE::Circle({20, 20}, 10), TE::Circle({30, 20}, 8), 3, 8},
      {"nested circles", TE::Circle({20, 20}, 30), TE::Circle({25, 20}, 10), 8, 2},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TTangentSlots Slots;
    Extended Bound = -1;
    const TFPoint F = FilletReferencePoint(C.First, C.Second);
    ASSERT_EQ(FilletCentres(C.First, C.Second, F, C.R, Slots, Bound), TFilletResult::Found);
    int Count = 0;
    for (int i = 0; i < kTangentSlotCount; ++i) {
      if (!Slots.Valid[i]) continue;
      ++Count;
      std::string Why;
      EXPECT_TRUE(TouchesElement(Slots.Centres[i], C.R, C.First, Why)) << "slot " << i << " first " << Why;
      EXPECT_TRUE(TouchesElement(Slots.Centres[i], C.R, C.Second, Why)) << "slot " << i << " second " << Why;
    }
    EXPECT_EQ(Count, C.Valid);
  }
}

// A fillet of radius 5 between perpendicular lines: one candidate in each
// quadrant, chosen by the quadrant of the mouse, tangent to both lines.
TEST(FilletCentres, PerpendicularLinesGiveOneCircleInEachQuadrant) {
  const TE Horizontal = TE::Line({0, 0}, {100, 0});
  const TE Vertical = TE::Line({0, -100}, {0, 100});
  TTangentSlots Slots;
  Extended Bound = 0;
  ASSERT_EQ(FilletCentres(Horizontal, Vertical, {}, 5, Slots, Bound), TFilletResult::Found);
  const struct {
    TFPoint Mouse, Centre;
  } Quadrants[] = {{{20, -20}, {5, -5}}, {{-20, -20}, {-5, -5}}, {{20, 20}, {5, 5}}, {{-20, 20}, {-5, 5}}};
  for (const auto& Q : Quadrants) {
    const int Slot = FilletSlotAt(Horizontal, Vertical, {}, Slots, Q.Mouse);
    ASSERT_GE(Slot, 0);
    EXPECT_NEAR(Slots.Centres[Slot].X, Q.Centre.X, 1e-5);
    EXPECT_NEAR(Slots.Centres[Slot].Y, Q.Centre.Y, 1e-5);
  }
}

// Pairs that have no circle of the radius: the smallest radius that has one,
// or no construction at all, and never a valid slot left from before.
TEST(FilletCentres, NoCircleGivesTheBoundOrNothing) {
  const struct {
    const char* Name;
    TE First, Second;
    double R;
    TFilletResult Want;
    double Bound;
  } Cases[] = {
      {"points 2r apart only touch", TE::Point({0, 0}), TE::Point({20, 0}), 10, TFilletResult::TooSmall, 10},
      {"points far apart", TE::Point({0, 0}), TE::Point({30, 0}), 10, TFilletResult::TooSmall, 15},
      {"point far from a line", TE::Line({0, 0}, {10, 0}), TE::Point({5, 30}), 10, TFilletResult::TooSmall, 15},
      {"point far outside a circle", TE::Circle({0, 0}, 10), TE::Point({40, 0}), 5, TFilletResult::TooSmall, 15},
      {"point deep inside a circle", TE::Point({1, 0}), TE::Circle({0, 0}, 10), 2, TFilletResult::TooSmall, 4.5},
      {"line far from a circle", TE::Line({0, 30}, {10, 30}), TE::Circle({0, 0}, 10), 5, TFilletResult::TooSmall, 10},
      {"circles far apart", TE::Circle({0, 0}, 5), TE::Circle({30, 0}, 5), 5, TFilletResult::TooSmall, 10},
      {"circle deep inside another", TE::Circle({0, 0}, 30), TE::Circle({2, 0}, 10), 3, TFilletResult::TooSmall, 9},
      {"parallel lines", TE::Line({0, 0}, {10, 0}), TE::Line({0, 10}, {10, 10}), 5, TFilletResult::Undefined, 0},
      {"one line twice", TE::Line({0, 0}, {10, 0}), TE::Line({10, 0}, {0, 0}), 5, TFilletResult::Undefined, 0},
      {"concentric circles", TE::Circle({0, 0}, 10), TE::Circle({0, 0}, 20), 5, TFilletResult::Undefined, 0},
      {"point at the centre", TE::Point({0, 0}), TE::Circle({0, 0}, 10), 5, TFilletResult::Undefined, 0},
      {"one point twice", TE::Point({3, 3}), TE::Point({3, 3}), 5, TFilletResult::Undefined, 0},
      {"line without length", TE::Line({3, 3}, {3, 3}), TE::Point({0, 0}), 5, TFilletResult::Undefined, 0},
      {"radius past the inside bound", TE::Point({1, 0}), TE::Circle({0, 0}, 10), 6, TFilletResult::Undefined, 0},
      {"no radius", TE::Point({0, 0}), TE::Point({5, 0}), 0, TFilletResult::Undefined, 0},
      {"radius not a number", TE::Point({0, 0}), TE::Point({5, 0}), NAN, TFilletResult::Undefined, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TTangentSlots Slots;
    Extended Bound = -1;
    // Slots of an earlier construction must not survive this one.
    ASSERT_EQ(FilletCentres(TE::Point({0, 0}), TE::Point({1, 0}), {}, 1, Slots, Bound), TFilletResult::Found);
    Bound = -1;
    const TFPoint F = FilletReferencePoint(C.First, C.Second);
    EXPECT_EQ(FilletCentres(C.First, C.Second, F, C.R, Slots, Bound), C.Want);
    EXPECT_FALSE(Slots.Any());
    if (C.Want == TFilletResult::TooSmall) {
      EXPECT_NEAR(double(Bound), C.Bound, 1e-6);
    }
    for (const TFPoint Mouse : {TFPoint{5, 5}, TFPoint{-5, -5}}) {
      EXPECT_EQ(FilletSlotAt(C.First, C.Second, F, Slots, Mouse), -1);
    }
  }
}

// A point exactly 2r from a line: both slots hold the one centre between.
TEST(FilletCentres, PointTwoRadiiFromALineGivesOneCentreTwice) {
  const TE Line = TE::Line({0, 0}, {10, 0});
  const TE Point = TE::Point({5, 20});
  TTangentSlots Slots;
  Extended Bound = 0;
  ASSERT_EQ(FilletCentres(Line, Point, FilletReferencePoint(Line, Point), 10, Slots, Bound), TFilletResult::Found);
  ASSERT_TRUE(Slots.Valid[0] && Slots.Valid[1]);
  EXPECT_NEAR(Slots.Centres[0].X, 5, 1e-5);
  EXPECT_NEAR(Slots.Centres[0].Y, 10, 1e-5);
  EXPECT_EQ(Slots.Centres[0], Slots.Centres[1]);
}

// A line with a circle, the mouse where no candidate of its own exists:
// inside a circle the fillet's radius reaches (no inside candidates) it
// shows the outside one of its sides; below a line whose lower offset
// misses the circle (M, R + r) it shows the one above, on the same side of
// the ray from the centre down to F.
TEST(FilletCentres, AMouseWithoutItsOwnCandidateShowsTheNearestOneThatExists) {
  struct TCase {
    const char* Name;
    TFPoint Centre;
    float Radius, Fillet;
    TFPoint Mouse, Stands;  // the mouse, and where the shown candidate's own mouse lies
    bool LeftOfCentre;
  } const Cases[] = {
      {"inside the circle", {50, 5}, 4, 6, {49, 6}, {40, 20}, true},
      {"below, right of the ray", {50, 10}, 3, 5, {40, -20}, {40, 20}, true},
      {"below, left of the ray", {50, 10}, 3, 5, {60, -20}, {60, 20}, false},
  };
  const TE Line = TE::Line({0, 0}, {100, 0});
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TE Circle = TE::Circle(C.Centre, C.Radius);
    const TFPoint F = FilletReferencePoint(Line, Circle);
    TTangentSlots Slots;
    Extended Bound = 0;
    ASSERT_EQ(FilletCentres(Line, Circle, F, C.Fillet, Slots, Bound), TFilletResult::Found);
    for (int i = 4; i < kTangentSlotCount; ++i) EXPECT_FALSE(Slots.Valid[i]);
    const int Shown = FilletSlotAt(Line, Circle, F, Slots, C.Mouse);
    ASSERT_GE(Shown, 0);
    EXPECT_EQ(Shown, FilletSlotAt(Line, Circle, F, Slots, C.Stands));
    EXPECT_EQ(Slots.Centres[Shown].X < C.Centre.X, C.LeftOfCentre);
    EXPECT_NEAR(Slots.Centres[Shown].Y, C.Fillet, 1e-5);
  }
}

// Two circles of equal radius: the second is the smaller one, so the slot
// pairs run from the second centre to the first.
TEST(FilletCentres, EqualCirclesOrderSlotsFromTheSecond) {
  const TE A = TE::Circle({0, 0}, 5);
  const TE B = TE::Circle({20, 0}, 5);
  TTangentSlots Slots;
  Extended Bound = 0;
  ASSERT_EQ(FilletCentres(A, B, {}, 10, Slots, Bound), TFilletResult::Found);
  // Left of B->A (towards -X) is below.
  EXPECT_LT(Slots.Centres[0].Y, 0);
  EXPECT_GT(Slots.Centres[1].Y, 0);
  EXPECT_EQ(FilletSlotAt(A, B, {}, Slots, {10, -30}), 0);
  EXPECT_EQ(FilletSlotAt(A, B, {}, Slots, {10, 30}), 1);
}
