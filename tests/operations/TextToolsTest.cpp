// The text placement operations: the two angle rules, the base-point
// offsets, the base points of a picked text, the taking up of a text for a
// move, the previews and the creation of a text.

#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "operations/TextTools.h"
#include "platform/Cp932.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// The tables and expectations below are written in degrees while the code works in radians, so
// inputs are multiplied by this and results divided by it.
constexpr Extended kDeg = RadiansPerDegree;

class TextToolsTest : public OperationsTest {
 protected:
  // Each kind gets a size of its own, 20 for kind 0, 30 for kind 1, 40 for kind 2, so a lookup in
  // the wrong set shows up as a wrong length or height. Zero spacing keeps the expected lengths
  // down to the character width alone.
  TextToolsTest() {
    for (std::size_t Kind = 0; Kind < Host.Model.CharSets.size(); ++Kind) {
      TCharSet& C = Host.Model.CharSets[Kind];
      C.Height = static_cast<int16_t>(20 + 10 * Kind);
      C.Width = static_cast<int16_t>(20 + 10 * Kind);
      C.Spacing = 0;
      C.Color = static_cast<uint8_t>(Kind % 7);
    }
  }
  // P2 is stored as the baseline's end without being measured from "ABC", so a test can choose any
  // length. The raw pointer is taken before the move because Text is empty afterwards; from then
  // on the layer owns the object.
  TMvkText* PutText(TFPoint P1, TFPoint P2, uint8_t Kind, float Angle) {
    auto Text = std::make_unique<TMvkText>(P1, 0, Kind, "ABC", Angle, P2, 0, 0, 0);
    TMvkText* Raw = Text.get();
    Doc(lkTexts).InsertInLayer(0, 0, std::move(Text));
    return Raw;
  }
  // Returns a reference, so what a test sets here is the same state the operations read and
  // change.
  TCommandState& S() { return Host.CommandState; }
};

void ExpectNear(TFPoint P, float X, float Y) {
  EXPECT_NEAR(P.X, X, 1e-4) << "x";
  EXPECT_NEAR(P.Y, Y, 1e-4) << "y";
}

}  // namespace

// Rule A adds the axis angle to the own angle in mode 22 (15 + 10 = 25) but not in mode 20 (15),
// while rule B leaves it out in both. With the fixed flag, rule B still adds it in mode 24 (30 +
// 10 = 40) and rule A does not.
TEST(TextAngleRules, RotatedFixedAndOwnAnglesWithTheAxisAngle) {
  struct TCase {
    uint8_t Flags;
    int32_t Mode;
    Extended Axis;  // degrees
    Extended RuleA;
    Extended RuleB;
  };
  const TCase Cases[] = {
      {0, 22, 0, 15, 15},                             // own angle
      {0, 22, 10, 25, 15},                            // B leaves the axis angle out of the own angle
      {kTextFixedAngle, 22, 10, 40, 40},              // fixed 30 plus the axis angle in both
      {kTextRotated, 22, 10, -80, -90},               // B: -90 alone
      {kTextRotated | kTextFixedAngle, 22, 0, -90, -90},  // the rotated flag wins
      {kTextFixedAngle, 24, 10, 30, 40},              // a text change takes no axis angle in A
      {0, 20, 10, 15, 15},
      {kTextRotated, 25, 10, -90, -90},
  };
  for (const TCase& C : Cases) {
    TCommandState State;
    State.InputOptionFlags = C.Flags;
    State.CmdMode = C.Mode;
    // The fixed angle is 30 and the own angle 15, both in degrees unlike the axis argument, so a
    // result tells which of the two a rule took.
    State.TextAngle = 30;
    State.TextOwnAngle = 15;
    EXPECT_NEAR(static_cast<double>(TextAngleRuleA(State, C.Axis * kDeg) / kDeg), static_cast<double>(C.RuleA), 1e-9)
        << "flags " << int{C.Flags} << " mode " << C.Mode;
    EXPECT_NEAR(static_cast<double>(TextAngleRuleB(State, C.Axis * kDeg) / kDeg), static_cast<double>(C.RuleB), 1e-9)
        << "flags " << int{C.Flags} << " mode " << C.Mode;
  }
}

// The first three offsets are columns and the last three are rows. Base points 1 to 3 run along
// the first row, 4 to 7 go up the last column and back along the top row, 8 is the middle of the
// first column and 9 the centre. Point 5, for example, gives column 3 and row 60.
TEST(TextAnchorOffsets, ColumnAndRowOfEachBasePoint) {
  const std::array<int16_t, 6> Offsets{1, 2, 3, 40, 50, 60};
  // Entry 0 is only padding, so that a base point's number can index the table directly; the loop
  // starts at 1.
  const std::array<std::array<int32_t, 2>, 10> Expected{{{0, 0},
                                                         {1, 40},
                                                         {2, 40},
                                                         {3, 40},
                                                         {3, 50},
                                                         {3, 60},
                                                         {2, 60},
                                                         {1, 60},
                                                         {1, 50},
                                                         {2, 50}}};
  for (int Anchor = 1; Anchor <= 9; ++Anchor) {
    EXPECT_EQ(TextAnchorOffsetOf(Anchor, Offsets), Expected[static_cast<std::size_t>(Anchor)]) << Anchor;
  }
}

TEST_F(TextToolsTest, BasePointsOfAPickedTextAlongItsBaseline) {
  // Sizes are in tenths of a drawing unit: 50 makes the text 5 high, which puts the middle row at
  // 2.5.
  Host.Model.CharSets[2].Height = 50;
  TMvkText* Flat = PutText({0, 0}, {20, 0}, 2, 0);
  PrepareTextDrag(Host.Model, S(), *Flat);
  // Bound by reference, so after the second PrepareTextDrag the same name shows the turned text's
  // points.
  const auto& A = S().TextAnchorPoints;
  ExpectNear(A[1], 0, 0);
  ExpectNear(A[2], 10, 0);
  ExpectNear(A[3], 20, 0);
  ExpectNear(A[4], 20, 2.5f);
  ExpectNear(A[5], 20, 5);
  ExpectNear(A[6], 10, 5);
  ExpectNear(A[7], 0, 5);
  ExpectNear(A[8], 0, 2.5f);
  ExpectNear(A[9], 10, 2.5f);

  // Turned a quarter: "up" points to -X.
  TMvkText* Turned = PutText({5, 5}, {5, 25}, 2 + TMvkText::VerticalFlag, static_cast<float>(HalfPi));
  PrepareTextDrag(Host.Model, S(), *Turned);
  ExpectNear(A[3], 5, 25);
  ExpectNear(A[5], 0, 25);
  ExpectNear(A[9], 2.5f, 15);
}

TEST_F(TextToolsTest, ATextOfItsOwnStyleTakesItsOwnHeightNotTheOnePointFonts) {
  Host.Model.CharSets[0].Height = 100;  // the one-point font of the next texts
  TMvkText* Own = PutText({0, 0}, {20, 0}, 0, 0);
  // 40 gives a height of 4; taking the 100 from set 0 would put point 5 at 10 instead.
  Own->CharHeight = 40;
  PrepareTextDrag(Host.Model, S(), *Own);
  ExpectNear(S().TextAnchorPoints[5], 20, 4);
  ExpectNear(S().TextAnchorPoints[8], 0, 2);
  ExpectNear(S().TextAnchorPoints[9], 10, 2);
}

TEST_F(TextToolsTest, StartTextMoveHidesTheTextAndRemembersIt) {
  TMvkText* Text = PutText({4, 6}, {34, 6}, 0, static_cast<float>(30 * kDeg));
  Text->CharHeight = 35;
  Text->CharWidth = 30;
  Text->CharSpacing = 5;
  S().PickedText = Text;
  S().TextOwnAngle = 7;
  // The last argument keeps the own angle already in the state; with false, as further down, the
  // picked text's angle replaces it.
  StartTextMove(Host.Model, S(), kTextMoveMode, true);
  EXPECT_EQ(Text->State, stDeleted);
  EXPECT_EQ(S().CmdMode, kTextMoveMode);
  EXPECT_EQ(S().RubberMode, 1);
  EXPECT_EQ(S().PendingText, "ABC");
  EXPECT_EQ(S().CurrentTextKind, 0);
  ExpectNear(S().StartPoint, 4, 6);
  // The length comes from the stored end points, 34 - 4 = 30, not from measuring "ABC".
  EXPECT_FLOAT_EQ(PickedTextLength(S()), 30.0f);
  EXPECT_EQ(S().MousePixel, Pixel(4, 6));
  EXPECT_NEAR(static_cast<double>(S().TextOwnAngle), 7.0, 1e-9) << "the angle was kept";
  // Set 0 held 20, 20 and 0 from the fixture; picking up a text of kind 0 overwrites it with that
  // text's own sizes.
  EXPECT_EQ(Host.Model.CharSets[0].Height, 35);
  EXPECT_EQ(Host.Model.CharSets[0].Width, 30);
  EXPECT_EQ(Host.Model.CharSets[0].Spacing, 5);

  // The first call left the text marked as deleted, so it is made normal again before being picked
  // up a second time.
  Text->SetState(stNormal);
  StartTextMove(Host.Model, S(), kTextChangeMode, false);
  EXPECT_NEAR(static_cast<double>(S().TextOwnAngle), 30.0, 1e-4);
}

TEST_F(TextToolsTest, CommittedTextSitsWithItsBasePointOnTheClickInTheWritingKind) {
  S().StartPoint = {20, 20};
  S().PendingText = "ABC";
  S().CurrentTextKind = 1;
  S().CmdOption = kVerticalWriting;
  S().InputOptionFlags = kTextRotated;
  std::array<TFPoint, 2> Baseline{};
  // The click is the state's StartPoint, not the {0, 0} passed here. The first flag asks for the
  // text to be created; the measuring and preview calls below pass false and add nothing to the
  // document.
  TMvkText* Made = TextRubberBand(Host.Model, S(), 3, {0, 0}, toEraseOld, true, false, Baseline);
  ASSERT_NE(Made, nullptr);
  ASSERT_EQ(Doc(lkTexts).Count(), 1);
  // Kind 1 with vertical writing is stored as 101.
  EXPECT_EQ(Made->Kind, 101);
  EXPECT_EQ(Made->Anchor, 3);
  EXPECT_NEAR(Made->Angle, -HalfPi, 1e-6);
  // Base point 3 (bottom right) on the click: the baseline ends there.
  ExpectNear(Made->EndPos, 20, 20);
  // At -90 degrees the baseline runs down in Y, so a text that ends at (20, 20) starts one text
  // length above it.
  const float Length = TextLength("ABC", 30, 0);
  ExpectNear(Made->GetPos(), 20, 20 + Length);
  ExpectNear(Baseline[1], 20, 20);
}

TEST_F(TextToolsTest, ATooLongTextIsMeasuredAsItIsStoredCutAtACharacterBoundary) {
  // 150 two-byte characters: 300 bytes, of which a text keeps 127 whole
  // characters (254 bytes) rather than 255 bytes ending in half a character.
  std::string Long;
  for (int i = 0; i < 150; ++i) Long += mvk::QStringToCp932(QStringLiteral("字"));
  // Guards the premise of two bytes a character; without it the 254 below would prove nothing
  // about character boundaries.
  ASSERT_EQ(Long.size(), 300u);
  S().StartPoint = {0, 0};
  S().PendingText = Long;
  S().CurrentTextKind = 1;
  std::array<TFPoint, 2> Baseline{};
  TMvkText* Made = TextRubberBand(Host.Model, S(), 1, {0, 0}, toEraseOld, true, false, Baseline);
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Made->Text.size(), 254u);
  EXPECT_EQ(Made->Text, Long.substr(0, 254));
  // The baseline must match the 127 characters kept. Measured from all 150 it would be longer than
  // the text that is stored.
  EXPECT_NEAR(FPointDistance(Made->GetPos(), Made->EndPos), TextLength(Long.substr(0, 254), 30, 0), 1e-3);
}

TEST_F(TextToolsTest, PlacementPreviewKeepsAStretchedLengthWhileTheRubberBandShowsTheNaturalOne) {
  S().StartPoint = {10, 10};
  S().PendingText = "ABC";
  S().CurrentTextKind = 1;
  // PickedTextLength returns a reference, so this sets the stretched length that the placement
  // preview reads and the rubber band ignores.
  PickedTextLength(S()) = 50;
  std::array<TFPoint, 2> Natural{}, Stretched{};
  TextRubberBand(Host.Model, S(), 1, {0, 0}, toMeasure, false, false, Natural);
  TextPlacementPreview(Host.Model, S(), 1, {0, 0}, toMeasure, false, false, Stretched);
  EXPECT_NEAR(FPointDistance(Natural[0], Natural[1]), TextLength("ABC", 30, 0), 1e-4);
  EXPECT_NEAR(FPointDistance(Stretched[0], Stretched[1]), 50, 1e-4);
  EXPECT_EQ(Doc(lkTexts).Count(), 0) << "measuring creates nothing";
}

TEST_F(TextToolsTest, TheEntryPreviewStaysPutUnderTheMouseAndFollowsTheTyping) {
  S().CmdMode = kTextEntryMode;
  S().StartPoint = {20, 20};
  S().CurrentTextKind = 1;
  S().TextAnchor = 1;
  const QImage Empty = Host.Model.Screen.copy();
  std::array<TFPoint, 2> Baseline{};
  Host.Model.TextFrameShown = 0;
  TextRubberBand(Host.Model, S(), 1, {0, 0}, toDrawNew, false, false, Baseline);  // the anchor mark
  const QImage Marked = Host.Model.Screen.copy();
  // If nothing had been drawn, the later comparisons with Marked would pass on a blank screen.
  ASSERT_NE(Marked, Empty);

  // Mouse moves leave the mark as it is.
  Ops.DrawRubberBand(S(), {50, 30}, 15);
  Ops.DrawRubberBand(S(), {60, 10}, 15);
  EXPECT_EQ(Host.Model.Screen, Marked);

  // Typing draws the outline; taking the letters back shows the mark again.
  S().PendingText = "AB";
  // The point is the current one, so the redraw comes from the changed text and not from a mouse
  // move.
  Ops.DrawRubberBand(S(), S().CurrentPoint, 15);
  const QImage Outlined = Host.Model.Screen.copy();
  EXPECT_NE(Outlined, Marked);
  Ops.DrawRubberBand(S(), {70, 40}, 15);
  EXPECT_EQ(Host.Model.Screen, Outlined);
  S().PendingText.clear();
  Ops.DrawRubberBand(S(), S().CurrentPoint, 15);
  // Equality of the whole image shows both that the outline is gone without a trace and that the
  // mark is back.
  EXPECT_EQ(Host.Model.Screen, Marked);

  // The category switch takes the preview off.
  Ops.EndCommandMode(S());
  EXPECT_EQ(Host.Model.Screen, Empty);
  EXPECT_EQ(Doc(lkTexts).Count(), 0);
}
