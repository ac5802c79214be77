// The shared behaviour of every entity: construction, scaled reading and
// unscaled writing, the point transforms, and copying.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/MvkData.h"
#include "core/MvkDot.h"
#include "tests/core/CoreTestShapes.h"

namespace {

using std::numbers::pi;


// An entity that replaces nothing, to see the base behaviour itself.
class TBareEntity : public TMvkData {
 public:
  using TMvkData::TMvkData;
};

// Layer and group are clamped separately, so 200 and 7 give 15 and 7. The value is cut down to 15,
// not wrapped: taken modulo 16, a layer of 200 would come out as 8 and 16 as 0. State passes
// through as given, and the fields with no constructor argument start at 0, except the scale
// factor, which starts at 1.
TEST(EntityBase, ConstructorClampsGroupAndLayerAndSetsDefaults) {
  struct Case {
    uint8_t Layer, Group, ExpectedLayer, ExpectedGroup;
  };
  const std::vector<Case> Cases = {
      {0, 0, 0, 0}, {15, 15, 15, 15}, {16, 16, 15, 15}, {3, 255, 3, 15}, {200, 7, 15, 7}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "layer " << int(C.Layer) << " group " << int(C.Group));
    TBareEntity E(TFPoint{1.5f, -2.0f}, 3, C.Layer, C.Group);
    EXPECT_EQ(E.Layer, C.ExpectedLayer);
    EXPECT_EQ(E.LayerGroup, C.ExpectedGroup);
    EXPECT_EQ(E.Pos, (TFPoint{1.5f, -2.0f}));
    EXPECT_EQ(E.State, 3);
    EXPECT_EQ(E.Color, 0);
    EXPECT_EQ(E.LineType, 0);
    EXPECT_EQ(E.SubKind, 0);
    EXPECT_EQ(E.Mark, 0);
    EXPECT_EQ(E.DataTag, 0);
    EXPECT_EQ(E.ScaleFactor, 1.0f);
  }
}

// Pos holds the unscaled point and the factor is applied on reading: 3 * 2.5 = 7.5 and 4 * 2.5 =
// 10. These products are exact in single precision, so the checks can ask for equality.
TEST(EntityBase, ReadersScaleAndWritersStoreUnscaled) {
  TBareEntity E(TFPoint{3.0f, 4.0f}, 0, 0, 0);
  E.SetScaleFactor(2.5f);
  EXPECT_EQ(E.GetCoord(1), 7.5f);
  // Reading treats every axis number here other than 1 as Y, while SetCoord below ignores axis 3.
  for (int Axis : {2, 0, 3, -1}) EXPECT_EQ(E.GetCoord(Axis), 10.0f) << "axis " << Axis;
  TFPoint P;
  E.GetPos(P);
  EXPECT_EQ(P, (TFPoint{7.5f, 10.0f}));

  E.SetCoord(1, 6.0f);
  E.SetCoord(2, 8.0f);
  E.SetCoord(3, 99.0f);  // no such axis: nothing changes
  // The factor is still 2.5, yet 6 and 8 are stored as given. Writing back a value that was read
  // therefore scales it once more on the next read.
  EXPECT_EQ(E.Pos, (TFPoint{6.0f, 8.0f}));
  E.SetPos(TFPoint{1.0f, 2.0f});
  EXPECT_EQ(E.Pos, (TFPoint{1.0f, 2.0f}));
  EXPECT_EQ(E.GetPos(), (TFPoint{2.5f, 5.0f}));
}

TEST(EntityBase, SetScaleFactorIgnoresZeroAndNegatives) {
  struct Case {
    float Value, Expected;
  };
  // The factor is 3 before each value is tried, so a refused value shows up as 3. Negative zero
  // compares equal to zero and has to be refused too.
  const std::vector<Case> Cases = {
      {2.0f, 2.0f}, {0.5f, 0.5f}, {0.0f, 3.0f}, {-1.0f, 3.0f}, {-0.0f, 3.0f}};
  for (const Case& C : Cases) {
    TBareEntity E(TFPoint{}, 0, 0, 0);
    E.SetScaleFactor(3.0f);
    E.SetScaleFactor(C.Value);
    EXPECT_EQ(E.ScaleFactor, C.Expected) << "value " << C.Value;
  }
}

TEST(EntityBase, BaseOperationsDoNothingOrAnswerNo) {
  TBareEntity E(TFPoint{5.0f, 5.0f}, 0, 0, 0);
  // The odd starting values show that GetEndPos leaves its argument alone; GetEndCoord has no
  // argument to leave alone and answers 0.
  TFPoint End{-1.0f, -2.0f};
  E.SetEndPos(TFPoint{9.0f, 9.0f});
  E.GetEndPos(End);
  EXPECT_EQ(End, (TFPoint{-1.0f, -2.0f}));
  EXPECT_EQ(E.GetEndCoord(1), 0.0f);
  // The entity sits at (5, 5), in the middle of the rectangle, so the answer no comes from the
  // base class and not from the position.
  EXPECT_FALSE(E.InRect(TFPoint{0, 0}, TFPoint{10, 10}, 0, TFPoint{}));
  EXPECT_FALSE(E.InRect(TFPoint{0, 0}, TFPoint{10, 10}, 1, TFPoint{}));
  const TFPoint Quad[] = {{0, 10}, {0, 0}, {10, 0}, {10, 10}};
  EXPECT_EQ(E.PolygonRelation(Quad), prOutside);
  TFRect R{1, 2, 3, 4};
  E.GetExtent(R);
  EXPECT_EQ(R, (TFRect{1, 2, 3, 4}));
  EXPECT_EQ(E.Clone(), nullptr);
  EXPECT_EQ(E.GetLeft(), 0);
  EXPECT_EQ(E.GetTop(), 0);
  EXPECT_EQ(E.GetWidth(), 0);
  EXPECT_EQ(E.GetHeight(), 0);
}

TEST(EntityBase, ScaleAndMoveWorkOnStoredValues) {
  TBareEntity E(TFPoint{2.0f, 3.0f}, 0, 0, 0);
  // A factor of 10 would show at once if Scale or Move used it: the stored (2, 3) becomes (4,
  // -1.5) and then (5, 0), with no trace of the factor.
  E.SetScaleFactor(10.0f);
  E.Scale(2.0L, -0.5L);
  EXPECT_EQ(E.Pos, (TFPoint{4.0f, -1.5f}));
  E.Move(TFPoint{1.0f, 1.5f});
  EXPECT_EQ(E.Pos, (TFPoint{5.0f, 0.0f}));
}

TEST(EntityBase, MirrorReflectsAboutTheLineThroughAB) {
  struct Case {
    const char* Name;
    TFPoint P, A, B, Expected;
  };
  const std::vector<Case> Cases = {
      {"x axis", {3, 4}, {0, 0}, {10, 0}, {3, -4}},
      {"x axis, reversed direction", {3, 4}, {10, 0}, {0, 0}, {3, -4}},
      {"y axis", {3, 4}, {0, 0}, {0, 1}, {-3, 4}},
      {"vertical line x = 2", {5, 2}, {2, -5}, {2, 5}, {-1, 2}},
      {"diagonal", {1, 0}, {0, 0}, {1, 1}, {0, 1}},
      {"anti-diagonal, far from A", {0, 0}, {10, 0}, {0, 10}, {10, 10}},
      {"point behind A", {-6, 1}, {0, 0}, {2, 0}, {-6, -1}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBareEntity E(C.P, 0, 0, 0);
    E.Mirror(C.A, C.B);
    ExpectPointNear(E.Pos, C.Expected, 1e-5f);
  }
}

// Equality is asked for here, not nearness. Coordinates such as 17.3 have no exact binary form, so
// computing a reflection could shift them by a rounding step, and repeated mirroring would make
// the point drift.
TEST(EntityBase, MirrorLeavesPointsOnTheAxisExactlyAlone) {
  struct Case {
    const char* Name;
    TFPoint P, A, B;
  };
  const std::vector<Case> Cases = {
      {"beyond B", {17.3f, 0}, {0, 0}, {10, 0}},
      {"between A and B", {3.1f, 0}, {0, 0}, {10, 0}},
      {"behind A", {-7.7f, 0}, {0, 0}, {10, 0}},
      {"on A", {1.25f, 2.5f}, {1.25f, 2.5f}, {4, 9}},
      {"vertical axis", {4.3f, -123.4f}, {4.3f, 0}, {4.3f, 1}},
      {"diagonal axis", {2.7f, 2.7f}, {-1, -1}, {1, 1}},
      {"diagonal axis, behind A", {-3.3f, -3.3f}, {0, 0}, {5, 5}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBareEntity E(C.P, 0, 0, 0);
    E.Mirror(C.A, C.B);
    EXPECT_EQ(E.Pos, C.P);
  }
}

TEST(EntityBase, RotateTurnsCounterClockwiseAboutTheOrigin) {
  struct Case {
    TFPoint P;
    double Angle;
    TFPoint Expected;
  };
  const std::vector<Case> Cases = {
      {{10, 0}, pi / 2, {0, 10}}, {{0, 10}, pi / 2, {-10, 0}},
      {{3, 4}, pi, {-3, -4}},     {{1, 1}, -pi / 2, {1, -1}},
      {{5, 0}, 2 * pi, {5, 0}},   {{2, 0}, pi / 4, {std::sqrt(2.0f), std::sqrt(2.0f)}},
      {{0, 0}, 1.0, {0, 0}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "(" << C.P.X << ", " << C.P.Y << ") by " << C.Angle);
    TBareEntity E(C.P, 0, 0, 0);
    E.Rotate(C.Angle);
    ExpectPointNear(E.Pos, C.Expected, 1e-5f);
  }
}

TEST(EntityBase, AssignCopiesSharedFieldsWithScaledPointAndFactorOne) {
  // The arguments after the point arrive as DataTag -7, Color 9, State 3, Layer 4 and LayerGroup
  // 5, as the checks on the copy show.
  TMvkDot Source(TFPoint{1.0f, -2.0f}, -7, 9, 3, 4, 5);
  Source.LineType = 2;
  Source.SubKind = skSymbol;
  Source.Mark = 9;
  Source.SetScaleFactor(2.0f);

  TBareEntity Copy(TFPoint{50, 50}, 0, 0, 0);
  Copy.Assign(Source);
  // The copy stores the scaled point, (1, -2) * 2 = (2, -4), and takes factor 1. Had it kept
  // factor 2 as well, GetPos would scale twice and give (4, -8).
  EXPECT_EQ(Copy.Pos, (TFPoint{2.0f, -4.0f}));
  EXPECT_EQ(Copy.GetPos(), (TFPoint{2.0f, -4.0f}));
  EXPECT_EQ(Copy.ScaleFactor, 1.0f);
  EXPECT_EQ(Copy.Color, 9);
  EXPECT_EQ(Copy.LineType, 2);
  EXPECT_EQ(Copy.State, 3);
  EXPECT_EQ(Copy.Layer, 4);
  EXPECT_EQ(Copy.LayerGroup, 5);
  EXPECT_EQ(Copy.SubKind, skSymbol);
  EXPECT_EQ(Copy.Mark, 9);
  EXPECT_EQ(Copy.DataTag, -7);
}

TEST(EntityBase, PointHelpersMatchTheEntityTransforms) {
  // Classes with more points than the first reuse these; they must agree.
  TFPoint P{3, 4};
  // MirrorPoint changes its argument in place and returns whether it moved; RotatePoint returns
  // the turned point instead.
  EXPECT_TRUE(TMvkData::MirrorPoint(P, TFPoint{0, 0}, TFPoint{1, 0}));
  ExpectPointNear(P, TFPoint{3, -4}, 1e-5f);
  TFPoint OnAxis{8, 0};
  EXPECT_FALSE(TMvkData::MirrorPoint(OnAxis, TFPoint{0, 0}, TFPoint{1, 0}));
  EXPECT_EQ(OnAxis, (TFPoint{8, 0}));
  ExpectPointNear(TMvkData::RotatePoint(TFPoint{10, 0}, pi / 2), TFPoint{0, 10}, 1e-5f);
}

}  // namespace

// Whether anything is held is answered from the states as they are written,
// so every way a state is written must keep the answer: the constructor, an
// assignment, SetState, Assign from another entity, and the entity's end.
TEST(EntityBase, NoneHeldFollowsEveryWayAStateIsWritten) {
  // The answer is shared by all entities, so one left over from elsewhere would spoil each check
  // below; the assertion stops the test at once.
  ASSERT_TRUE(TEntityState::NoneHeld()) << "an entity of an earlier test is still held";
  for (int S = stNormal; S <= stJustInserted; ++S) {
    const auto State = static_cast<uint8_t>(S);
    SCOPED_TRACE(testing::Message() << "state " << S);
    const bool Held = IsHeldState(State);
    {
      // The inner block ends the lives of E and Source before the last check of the loop, which
      // thereby tests the destructor.
      TBareEntity E(TFPoint{}, State, 0, 0);
      EXPECT_EQ(TEntityState::NoneHeld(), !Held);
      E.SetState(stNormal);
      EXPECT_TRUE(TEntityState::NoneHeld());
      E.State = State;
      EXPECT_EQ(TEntityState::NoneHeld(), !Held);
      // For a held state, counting this second write would leave one too many after the single
      // SetState that follows, and NoneHeld would stay false.
      E.State = State;  // written twice, counted once
      E.SetState(stRemembered);
      EXPECT_TRUE(TEntityState::NoneHeld());
      TBareEntity Source(TFPoint{}, State, 0, 0);
      E.Assign(Source);
      // Source is released after the copy, so a held answer can now come only from the state that
      // E took over. E then goes out of scope still in that state.
      Source.SetState(stNormal);
      EXPECT_EQ(TEntityState::NoneHeld(), !Held);
    }
    EXPECT_TRUE(TEntityState::NoneHeld());
  }
}
