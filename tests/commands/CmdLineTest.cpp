// The line command (category 5) on the engine with a fake window.
#include <array>
#include <cmath>
#include <limits>

#include "commands/CmdLine.h"
#include "commands/LineAndShapeCommands.h"
#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkText.h"
#include "mainwindow/panels/LineOptPanel.h"
#include "operations/LineBand.h"
#include "operations/ShapeBand.h"
#include "tests/commands/EngineFixture.h"

namespace {

// The fake window, also keeping the counter panel's message lines.
class TCounterHost : public TFakeCommandHost {
 public:
  void SetCounterMessage(int Line, const QString& Text) override { Messages[static_cast<std::size_t>(Line)] = Text; }
  TLineOptions* LineOptions() override { return &Options; }
  Extended DimensionArrowAngle() const override { return ArrowAngle; }
  void ShowLineOptions() override { ++OptionsShown; }
  std::array<QString, 3> Messages;
  TLineOptions Options;
  int OptionsShown = 0;
  Extended ArrowAngle = 15;
};

class CmdLineTest : public EngineTest {
 protected:
  CmdLineTest() {
    Context.Host = &H;
    LineToolState() = TLineToolState{};
    FreeArrowSize() = kDefaultFreeArrowSize;
    AddLineAndShapeCommands(Dispatcher);
    ShapeToolState() = TShapeToolState{};
    Choose(TCmdLine::Category);
  }
  ~CmdLineTest() override {
    LineToolState() = TLineToolState{};
    ShapeToolState() = TShapeToolState{};
  }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = H.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  void Enter(Extended Value) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Value1 = Value;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  void Esc() { Send(-MenuP.MenuLevel); }
  int Lines() { return H.Doc(lkLines).Count(); }
  // Lines are put first in their bucket: the newest is item 0.
  TMvkLine& Newest() { return *static_cast<TMvkLine*>(H.Doc(lkLines).Item(0)); }
  QString Prompt() const { return MenuP.Prompt(); }

  TCounterHost H;
};

const QString kLineStartPrompt = QStringLiteral("◆始点指示◆ 任意(L) / 読取(R)");
const QString kLineEndPrompt = QStringLiteral("◆終点指示◆ 任意(L) / 読取(R)");

TEST_F(CmdLineTest, TwoClicksMakeOneLineAndEscTakesItBack) {
  H.Model.CurGroup = 1;
  H.Model.CurLayer = 4;
  H.Model.CurColor = 2;
  ClickAt(10, 10);
  EXPECT_EQ(Prompt(), kLineEndPrompt);
  EXPECT_EQ(Caption(8), QStringLiteral("線引終"));
  EXPECT_EQ(Caption(9), QStringLiteral(" ┼ "));
  EXPECT_EQ(State.CmdMode, 8);
  ClickAt(30, 10);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(Newest().GetPos(), (TFPoint{10, 10}));
  EXPECT_EQ(Newest().GetEndPos(), (TFPoint{30, 10}));
  EXPECT_EQ(Newest().LayerGroup, 1);
  EXPECT_EQ(Newest().Layer, 4);
  EXPECT_EQ(Newest().Color, 2);
  EXPECT_EQ(H.Labels, (std::vector<QString>{QStringLiteral("線引き")}));
  EXPECT_EQ(H.Counters[lkLines], 1);
  EXPECT_EQ(Prompt(), kLineStartPrompt);
  EXPECT_TRUE(MenuP.IsEscVisible());
  EXPECT_EQ(State.CmdStep, 0);

  Esc();
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(H.Undos, 1);
  // The end of the taken-back line is asked again.
  EXPECT_EQ(State.CmdStep, 4);
  EXPECT_EQ(State.StartPoint, (TFPoint{10, 10}));
  EXPECT_EQ(Prompt(), kLineEndPrompt);
  Esc();
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_EQ(Prompt(), kLineStartPrompt);
  EXPECT_FALSE(MenuP.IsEscVisible());
}

TEST_F(CmdLineTest, AClickOnTheStartPointPlacesACircleInsteadOfAZeroLine) {
  ClickAt(10, 10);
  ClickAt(10, 10);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(State.InterruptMode, 21);
  EXPECT_EQ(State.CmdMode, 17);
  EXPECT_EQ(State.LineModeState, 6);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(Prompt(), QStringLiteral("◆円位置指示◆ 任意(L) / 読取(R)"));
  // One circle through the next click, then the line command's top menu.
  ClickAt(13, 14);
  ASSERT_EQ(H.Doc(lkArcs).Count(), 1);
  const auto& Circle = *static_cast<TMvkArc*>(H.Doc(lkArcs).Item(0));
  EXPECT_EQ(Circle.GetPos(), (TFPoint{10, 10}));
  EXPECT_FLOAT_EQ(Circle.GetRadius(), 5.0f);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("円作成"));
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(State.LineModeState, 0);
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_EQ(Prompt(), kLineStartPrompt);
}

TEST_F(CmdLineTest, EscEndsTheCircleInterruptWithoutACircle) {
  ClickAt(10, 10);
  ClickAt(10, 10);
  Esc();
  EXPECT_EQ(H.Doc(lkArcs).Count(), 0);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(State.LineModeState, 0);
  EXPECT_EQ(Prompt(), kLineStartPrompt);
}

TEST_F(CmdLineTest, BlankRightClickInTheDrawingModePlacesOneRectangle) {
  MenuP.SetMessageMode(true);
  ClickAt(20, 20, 2);  // nothing to read there
  EXPECT_EQ(State.InterruptMode, 7);
  EXPECT_EQ(State.LineModeState, 5);
  EXPECT_EQ(State.CmdMode, 10);
  EXPECT_EQ(Prompt(), QStringLiteral("◆□位置指示◆ 任意(L) / 読取(R)"));
  ClickAt(20, 20);
  ASSERT_EQ(Lines(), 4);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("□作成"));
  EXPECT_EQ(H.Counters[lkLines], 4);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(State.LineModeState, 0);
  EXPECT_FALSE(State.InputOptionFlags & 0x01);
  EXPECT_EQ(Prompt(), kLineStartPrompt);
  EXPECT_EQ(Caption(7), QStringLiteral("【一本線】"));
  // Outside the drawing mode a blank right click reads nothing and waits.
  MenuP.SetMessageMode(false);
  ClickAt(20, 20, 2);
  EXPECT_EQ(State.InterruptMode, -1);
}

TEST_F(CmdLineTest, ContinuousLineEscTakesBackOneSegmentAtATime) {
  Send(7);
  EXPECT_EQ(Caption(7), QStringLiteral("【連続線】"));
  ClickAt(10, 10);
  ClickAt(30, 10);
  ClickAt(30, 20);
  ClickAt(10, 20);
  ASSERT_EQ(Lines(), 3);
  EXPECT_EQ(State.CommandMadeCount, 3);
  EXPECT_EQ(State.StartPoint, (TFPoint{10, 20}));
  EXPECT_EQ(Newest().GetPos(), (TFPoint{30, 20}));
  const TFPoint Starts[] = {{30, 20}, {30, 10}, {10, 10}};
  for (const TFPoint& Start : Starts) {
    Esc();
    EXPECT_EQ(State.StartPoint, Start);
    EXPECT_EQ(State.CmdStep, 4);
  }
  EXPECT_EQ(Lines(), 0);
  Esc();
  EXPECT_EQ(State.CmdStep, 0);
  EXPECT_EQ(Prompt(), kLineStartPrompt);
  Send(7);  // back to single lines for the other tests' sake
}

TEST_F(CmdLineTest, EscNeverTakesBackAStepMadeAfterTheLine) {
  ClickAt(10, 10);
  ClickAt(30, 10);
  H.UserStep(QStringLiteral("他の操作"));
  Esc();
  EXPECT_EQ(H.Undos, 0);
  EXPECT_EQ(Lines(), 2);
  EXPECT_EQ(State.CmdStep, 0);
}

TEST_F(CmdLineTest, FinishingAContinuousLineLetsEscTakeBackItsLastSegment) {
  Send(7);
  ClickAt(10, 10);
  ClickAt(30, 10);
  ClickAt(30, 20);
  Send(8);  // 線引終
  EXPECT_EQ(State.CmdStep, 5);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_TRUE(MenuP.IsEscVisible());
  Esc();
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(State.StartPoint, (TFPoint{30, 10}));
  EXPECT_EQ(State.CmdStep, 4);
  EXPECT_EQ(State.CmdMode, 8);
  Send(7);
}

// The length and angle fields offer the calculator; answering a field
// takes back what was offered before the step runs.
TEST_F(CmdLineTest, NumberFieldsOfferTheCalculatorAndTheAnswerWithdrawsIt) {
  Send(3);
  EXPECT_EQ(H.Calculators, (std::vector<int>{1}));
  Enter(25);
  EXPECT_EQ(H.Calculators, (std::vector<int>{1, 0}));
  Send(4);
  EXPECT_EQ(H.Calculators.back(), 1);
  ClickAt(10, 10);  // a click is no answer to the field: nothing withdrawn yet
  Enter(30);
  EXPECT_EQ(H.Calculators.back(), 0);
}

TEST_F(CmdLineTest, TypedAnglesAreFoldedAndCheckedAndTypedLengthsConverted) {
  const std::pair<Extended, Extended> Angles[] = {{200, -160}, {-190, 170}, {45, 45}};
  for (const auto& [Typed, Kept] : Angles) {
    Send(4);
    ASSERT_EQ(MenuP.MenuLevel, 4);
    Enter(Typed);
    EXPECT_DOUBLE_EQ(static_cast<double>(LineToolState().SpecifiedAngle), static_cast<double>(Kept));
    EXPECT_TRUE(State.InputOptionFlags & 0x02);
    EXPECT_EQ(MenuP.MenuLevel, 0);
  }
  EXPECT_EQ(H.Messages[1], QStringLiteral("角度 =") + QStringLiteral("45.0000").rightJustified(7));
  // Degrees, minutes and seconds: 30 degrees 70 minutes is refused.
  Send(4);
  Send(43);
  Send(43);
  EXPECT_EQ(Caption(3), QStringLiteral("入力種別【度．分秒】"));
  Enter(30.7L);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("不正な角度値です"));
  EXPECT_EQ(MenuP.MenuLevel, 4);
  Enter(30.3030L);
  EXPECT_NEAR(static_cast<double>(LineToolState().SpecifiedAngle), 30.5083333, 1e-6);
  Send(4);
  Send(41);  // free angle again
  EXPECT_FALSE(State.InputOptionFlags & 0x02);
  EXPECT_EQ(H.Messages[1], QString());

  // Lengths in ken: times the module; a new module shows level 3 again.
  Send(3);
  Send(33);
  Send(33);
  Send(33);
  EXPECT_EQ(Caption(3), QStringLiteral("入力種別【間】"));
  EXPECT_EQ(Caption(4), QStringLiteral("1間=1820"));
  Enter(2);
  EXPECT_DOUBLE_EQ(static_cast<double>(LineToolState().SpecifiedLength), 3640);
  EXPECT_TRUE(State.InputOptionFlags & 0x01);
  EXPECT_EQ(H.Messages[0], QStringLiteral("寸法 =3640.000"));
  Send(3);
  Send(34);
  EXPECT_EQ(MenuP.MenuLevel, 34);
  Enter(910);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  EXPECT_EQ(Caption(4), QStringLiteral("1間=910"));
  Send(31);
  EXPECT_FALSE(State.InputOptionFlags & 0x01);
}

TEST_F(CmdLineTest, FixedLengthAndAngleDrawExactly) {
  H.Inv = 0.01L;  // 1:100
  Send(3);
  Enter(2000);
  Send(4);
  Enter(90);
  ClickAt(10, 10);
  ClickAt(35, 40);
  ASSERT_EQ(Lines(), 1);
  EXPECT_NEAR(Newest().GetEndPos().X, 10, 1e-5);
  EXPECT_NEAR(Newest().GetEndPos().Y, 30, 1e-5);
  // The direction is fixed both ways: a click below gives the line down.
  ClickAt(10, 10);
  ClickAt(35, 3);
  EXPECT_NEAR(Newest().GetEndPos().Y, -10, 1e-5);
  // An end that the constraint puts on the start makes no line.
  Send(3);
  Send(31);
  ClickAt(10, 10);
  ClickAt(20, 10);
  EXPECT_EQ(Lines(), 2);
  EXPECT_EQ(State.CmdStep, 4);
}

TEST_F(CmdLineTest, ReferenceLineByTheRightButtonMovesTheFixedStartOntoIt) {
  H.PutLine({0, 0}, {40, 0});
  H.Ops.Picks[lkLines] = 0;
  ClickAt(10, 10);
  Send(5);
  EXPECT_EQ(MenuP.MenuLevel, 5);
  EXPECT_EQ(State.CmdMode, 33);
  ClickAt(20, 0, 2);
  EXPECT_EQ(State.InputOptionFlags & 0x86, 0x86);
  EXPECT_EQ(State.StartPoint, (TFPoint{10, 0}));
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdMode, 8);
  // Perpendicular: the line's angle plus 90.
  Send(6);
  ClickAt(20, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(LineToolState().SpecifiedAngle), 90);
  Send(6);
  Send(63);
  EXPECT_FALSE(State.InputOptionFlags & 0x06);
}

// The arrow size is the user's setting: arrows take it, and a typed size
// goes back into it for the next start.
TEST_F(CmdLineTest, ArrowsTakeAndChangeTheUsersArrowSizeSetting) {
  H.ArrowSetting = 25;
  H.PutLine({0, 0}, {40, 0});
  H.Ops.Picks[lkLines] = 0;
  Send(8);
  EXPECT_EQ(MenuP.Values().at(0), 2.5L);
  ClickAt(38, 1);
  ASSERT_EQ(H.Doc(lkDots).Count(), 1);
  EXPECT_FLOAT_EQ(static_cast<TMvkArrow*>(H.Doc(lkDots).Item(0))->HeadLength, 2.5f);
  Send(8);
  Enter(4);
  EXPECT_EQ(*H.ArrowSetting, 40);
}

TEST_F(CmdLineTest, ArrowAtTheNearerEndPointsAlongTheLineAndEscTakesItBack) {
  H.PutLine({0, 0}, {40, 0});
  H.Ops.Picks[lkLines] = 0;
  Send(8);
  ASSERT_EQ(MenuP.MenuLevel, 8);
  ClickAt(38, 1);
  ASSERT_EQ(H.Doc(lkDots).Count(), 1);
  auto* Arrow = dynamic_cast<TMvkArrow*>(H.Doc(lkDots).Item(0));
  ASSERT_NE(Arrow, nullptr);
  EXPECT_EQ(Arrow->GetPos(), (TFPoint{40, 0}));
  EXPECT_NEAR(Arrow->Direction, static_cast<double>(3 * PiExt / 2), 1e-5);  // bearing toward (0, 0)
  EXPECT_FLOAT_EQ(Arrow->HeadLength, 2.0f);  // the default setting, 20 tenths
  EXPECT_NEAR(Arrow->HeadSpread, static_cast<double>(PiExt / 12), 1e-6);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("矢印"));
  EXPECT_EQ(State.CmdStep, 5);
  Esc();
  EXPECT_EQ(H.Doc(lkDots).Count(), 0);
  EXPECT_EQ(State.CmdStep, 0);
  Send(82);
  EXPECT_EQ(Prompt(), kLineStartPrompt);
}

TEST_F(CmdLineTest, LineOptionsPutMarksOnTheNextLineAndOneTimeOptionsAreUsedUp) {
  H.Inv = 0.01L;  // 1:100
  // Arrows at both ends and the length, for one line only; the arrows take
  // the dimension settings' arrow angle.
  H.ArrowAngle = 20;
  H.Options = TLineOptions{1, 3, 2, 1};
  ClickAt(10, 10);
  ClickAt(50, 10);
  ASSERT_EQ(Lines(), 1);
  ASSERT_EQ(H.Doc(lkDots).Count(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* Arrow = dynamic_cast<TMvkArrow*>(H.Doc(lkDots).Item(i));
    ASSERT_NE(Arrow, nullptr);
    // Each tip on its end, pointing along the line toward the other end.
    const bool AtStart = Arrow->GetPos() == TFPoint{10, 10};
    EXPECT_TRUE(AtStart || Arrow->GetPos() == (TFPoint{50, 10}));
    EXPECT_NEAR(Arrow->Direction, static_cast<double>(AtStart ? PiExt / 2 : 3 * PiExt / 2), 1e-5);
    EXPECT_NEAR(Arrow->HeadSpread, static_cast<double>(20 * PiExt / 180), 1e-6);
  }
  ASSERT_EQ(H.Doc(lkTexts).Count(), 1);
  EXPECT_EQ(static_cast<TMvkText*>(H.Doc(lkTexts).Item(0))->Text, "4000");
  EXPECT_EQ(Newest().Mark, 12);
  EXPECT_EQ(H.Counters[lkDots], 2);
  EXPECT_EQ(H.Counters[lkTexts], 1);
  EXPECT_EQ(H.Options, TLineOptions{});
  EXPECT_EQ(H.OptionsShown, 1);
  // One undo step holds the line and its marks.
  EXPECT_EQ(H.Labels, (std::vector<QString>{QStringLiteral("線引き")}));
  Esc();
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(H.Doc(lkDots).Count(), 0);
  EXPECT_EQ(H.Doc(lkTexts).Count(), 0);
  Esc();

  // Points at the end, kept for every line; marks "無" make nothing.
  H.Options = TLineOptions{0, 2, 1, 2};
  for (int i = 0; i < 2; ++i) {
    ClickAt(10, 20.0f + i);
    ClickAt(30, 20.0f + i);
  }
  ASSERT_EQ(H.Doc(lkDots).Count(), 2);
  EXPECT_EQ(H.Doc(lkDots).Item(0)->GetPos(), (TFPoint{30, 21}));
  EXPECT_EQ(dynamic_cast<TMvkArrow*>(H.Doc(lkDots).Item(0)), nullptr);
  EXPECT_EQ(H.Options.Mode, 2);
  H.Options = TLineOptions{0, 0, 2, 2};
  ClickAt(10, 30);
  ClickAt(30, 30);
  EXPECT_EQ(H.Doc(lkDots).Count(), 2);
  EXPECT_EQ(Newest().Mark, 0);
  // The end kind "無" with a position chosen still puts arrows; an arrow
  // angle no arrow can have gives the usual one.
  H.ArrowAngle = std::numeric_limits<Extended>::quiet_NaN();
  H.Options = TLineOptions{0, 1, 0, 2};
  ClickAt(10, 40);
  ClickAt(30, 40);
  ASSERT_EQ(H.Doc(lkDots).Count(), 3);
  EXPECT_NE(dynamic_cast<TMvkArrow*>(H.Doc(lkDots).Item(0)), nullptr);
  EXPECT_EQ(H.Doc(lkDots).Item(0)->GetPos(), (TFPoint{10, 40}));
  EXPECT_NEAR(static_cast<TMvkArrow*>(H.Doc(lkDots).Item(0))->HeadSpread, static_cast<double>(PiExt / 12), 1e-6);
}

// The line-drawing mode's edits, with the picks scripted.
class CmdLineEditTest : public CmdLineTest {
 protected:
  CmdLineEditTest() { MenuP.SetMessageMode(true); }
  // Picks the line at list index Index for editing by a left click at P.
  void Take(int Index, TFPoint P) {
    H.Ops.Picks = {{lkLines, Index}};
    ClickAt(P.X, P.Y);
    ASSERT_EQ(State.LineModeState, 1);
  }
  TMvkLine& LineAt(int i) { return *static_cast<TMvkLine*>(H.Doc(lkLines).Item(i)); }
  void ExpectEnded() {
    EXPECT_EQ(State.LineModeState, 0);
    EXPECT_EQ(State.PickedEntity2, nullptr);
    EXPECT_EQ(Prompt(), kLineStartPrompt);
    EXPECT_TRUE(MenuP.MessageMode());
  }
};

TEST_F(CmdLineEditTest, PartialEraseBetweenTwoClicksSplitsTheLine) {
  TMvkLine* Edited = H.PutLine({0, 0}, {40, 0});
  Take(0, {5, 0});
  EXPECT_EQ(Edited->State, 1);
  EXPECT_EQ(State.CmdMode, 28);
  EXPECT_EQ(Prompt(), QStringLiteral("◆線作図モード　線編集◆　部分線消：(L/R)　┃　線消：空白位置(R)　┃　＜：他線(L)　┃　├─：他線(R)"));
  ClickAt(10, 0.5f);
  EXPECT_EQ(Prompt(), QStringLiteral("◆部分線消　終点指示◆ 任意(L) / 読取(R)"));
  // Off the line: refused, the step stays.
  ClickAt(20, 5);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("線上を指示してください"));
  EXPECT_EQ(MenuP.MenuLevel, 1);
  ClickAt(10, 0.5f);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一点です"));
  ClickAt(30, 0);
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(Edited->GetPos(), (TFPoint{0, 0}));
  EXPECT_EQ(Edited->GetEndPos(), (TFPoint{10, 0}));
  EXPECT_EQ(Edited->State, 0);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("部分線消し"));
  EXPECT_EQ(H.Counters[lkLines], 1);
  ExpectEnded();
}

TEST_F(CmdLineEditTest, ABlankRightClickErasesTheEditedLineEvenAfterInsertsMovedIt) {
  TMvkLine* Edited = H.PutLine({0, 0}, {40, 0});
  Take(0, {5, 0});
  // Lines put before it in its bucket move its list index.
  TMvkLine* Other = H.PutLine({0, 20}, {40, 20});
  H.PutLine({0, 30}, {40, 30});
  H.Ops.Picks.clear();
  ClickAt(60, 60, 2);
  ASSERT_EQ(Lines(), 2);
  for (int i = 0; i < Lines(); ++i) EXPECT_NE(&LineAt(i), Edited);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("線消し"));
  EXPECT_EQ(H.Counters[lkLines], -1);
  ExpectEnded();
  H.UndoStep(true);
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(Other->GetPos(), (TFPoint{0, 20}));
}

TEST_F(CmdLineEditTest, CornerWithAnotherLineAndStretchToALine) {
  TMvkLine* Edited = H.PutLine({0, 0}, {10, 0});
  TMvkLine* Upright = H.PutLine({20, -5}, {20, 5});  // index 0, the edited one 1
  Take(1, {5, 0});
  H.Ops.Picks = {{lkLines, 0}};
  ClickAt(20, 3);  // on the upright, above the crossing
  EXPECT_EQ(H.Labels.back(), QStringLiteral("コーナー連結"));
  EXPECT_EQ(Edited->GetPos(), (TFPoint{20, 0}));
  EXPECT_EQ(Edited->GetEndPos(), (TFPoint{0, 0}));
  EXPECT_EQ(Upright->GetPos(), (TFPoint{20, 0}));
  EXPECT_EQ(Upright->GetEndPos(), (TFPoint{20, 5}));
  ExpectEnded();

  // Stretch: a right click on a line reads no point and moves the nearer end.
  TMvkLine* Short = H.PutLine({0, 10}, {5, 10});
  TMvkLine* Wall = H.PutLine({30, 0}, {30, 20});  // index 0, the short one 1
  Take(1, {2, 10});
  H.Ops.Picks = {{lkLines, 0}};
  ClickAt(30, 15, 2);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("線伸縮"));
  EXPECT_EQ(Short->GetPos(), (TFPoint{0, 10}));
  EXPECT_EQ(Short->GetEndPos(), (TFPoint{30, 10}));
  EXPECT_EQ(Wall->GetEndPos(), (TFPoint{30, 20}));
  ExpectEnded();
}

TEST_F(CmdLineEditTest, RightClickOnALineStartsItsParallelAndKeepsTheFixedLength) {
  H.Inv = 0.1L;  // 1:10
  Send(3);
  Enter(500);  // a fixed line length the parallel must not lose
  H.PutLine({0, 0}, {40, 0});
  H.Ops.Picks = {{lkLines, 0}};
  ClickAt(20, 5, 2);
  EXPECT_EQ(State.CmdMode, 12);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(Prompt(), QStringLiteral("◆線作図モード◆　複線位置指示 １本線(L) / 終端指示(R)　線間隔＝"));
  Enter(20);  // 2 paper mm
  EXPECT_EQ(State.ParallelDistance, 20);
  ClickAt(20, 5);
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(Newest().GetPos(), (TFPoint{0, 2}));
  EXPECT_EQ(Newest().GetEndPos(), (TFPoint{40, 2}));
  EXPECT_EQ(H.Labels.back(), QStringLiteral("複線作成"));
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_TRUE(State.InputOptionFlags & 0x01);
  ExpectEnded();
  // The end-point variant: as many as fit up to the pointer, below.
  H.Ops.Picks = {{lkLines, 1}};
  ClickAt(20, -5, 2);
  ClickAt(20, -5, 2);
  EXPECT_EQ(Lines(), 4);
  EXPECT_EQ(H.Counters[lkLines], 3);
  ExpectEnded();
}

TEST_F(CmdLineEditTest, CirclesAreCutCounterClockwiseAndLinesStretchToThem) {
  auto Put = [this](TFPoint C, float R) {
    auto Arc = std::make_unique<TMvkArc>(C, 0, 0.0f, static_cast<float>(2 * PiExt), 0.0f, 1.0f, R, 1, 1, 0, 0, 0);
    TMvkArc* Raw = Arc.get();
    H.Doc(lkArcs).InsertInLayer(0, 0, std::move(Arc));
    return Raw;
  };
  TMvkArc* Circle = Put({20, 20}, 10);
  H.Ops.Picks = {{lkArcs, 0}};
  ClickAt(30, 20);
  ASSERT_EQ(State.LineModeState, 2);
  ClickAt(20, 30);
  EXPECT_EQ(Prompt(), QStringLiteral("◆円部分線消　左回り 終点指示◆ 任意(L) / 読取(R)"));
  ClickAt(10, 20);
  // The quarter from 90 to 180 degrees is gone.
  EXPECT_NEAR(Circle->StartAngle, static_cast<double>(PiExt), 1e-5);
  EXPECT_NEAR(Circle->EndAngle, static_cast<double>(PiExt / 2), 1e-5);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("部分線消し"));
  ExpectEnded();

  // A right click on a circle: the line's nearer end reaches the crossing
  // nearer to the pointer.
  Put({60, 20}, 5);  // arc index 0
  TMvkLine* Line = H.PutLine({40, 20}, {50, 20});
  Take(0, {45, 20});
  H.Ops.Picks = {{lkArcs, 0}};
  ClickAt(58, 24, 2);
  EXPECT_EQ(Line->GetPos(), (TFPoint{40, 20}));
  EXPECT_NEAR(Line->GetEndPos().X, 55, 1e-5);
  EXPECT_NEAR(Line->GetEndPos().Y, 20, 1e-5);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("線伸縮"));
  ExpectEnded();
}

}  // namespace
