// The measurement command on the engine with a fake window: the records it
// leaves for the panel along distance chains, arcs, areas and slopes, and
// Esc taking them back one by one.
#include <cmath>

#include "commands/CmdMeasure.h"
#include "core/MvkArc.h"
#include "operations/AngleInput.h"
#include "tests/commands/EngineFixture.h"

namespace {

// Drives the measurement command through the dispatcher with menu events and simulated clicks,
// then checks the records it leaves. The fixture owns the measurement state and the fake host
// hands the command a reference to it, so a test can seed values before an event and read the
// results straight afterwards. The fake also keeps the clear action the command registers, which
// lets a test fire it as the panel would. Events depend on the current menu level, so the order of
// sends and clicks within a test matters.
class TFakeMeasureHost : public TMeasureCommandHost {
 public:
  explicit TFakeMeasureHost(TMeasureState& State) : State(State) {}
  TMeasureState& Measure() override { return State; }
  void SetPanelMode(TCommandState& Command, int Mode) override { Command.MeasurePanelMode = Mode; }
  void RefreshPanel() override { ++Refreshes; }
  void SetPanelClear(std::function<void(TCommandContext&)> Action) override { Clear = std::move(Action); }
  TMeasureState& State;
  std::function<void(TCommandContext&)> Clear;
  int Refreshes = 0;
};

class CmdMeasureTest : public EngineTest {
 protected:
  CmdMeasureTest() {
    // This local hides the fixture's own Host until the constructor ends. The raw pointers are
    // taken before each move because ownership passes on: the command takes the fake panel and the
    // dispatcher takes the command.
    auto Host = std::make_unique<TFakeMeasureHost>(Measured);
    Panel = Host.get();
    auto Handler = std::make_unique<TCmdMeasure>(std::move(Host));
    Measure = Handler.get();
    Dispatcher.AddHandler(std::move(Handler), {TCmdMeasure::Category});
    Choose(TCmdMeasure::Category);
  }

  // The event number is the current menu level followed by the button digit, so button 2 at level
  // 13 sends 132. The level has to be right before the click.
  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  void Esc() { Send(-MenuP.MenuLevel); }
  const TSurveyValue& Last() const { return Measured.MeasureValues.back(); }
  // Adds a full circle, its sweep being 2π, and makes index 0 the answer to the next arc pick.
  // That suits a list with no other arcs in it.
  void PutCircle(TFPoint Centre, float Radius) {
    Host.Doc(lkArcs).InsertInLayer(
        0, 0, std::make_unique<TMvkArc>(Centre, 0, 0.0f, 6.2831855f, 0.0f, 1.0f, Radius, 1, 1, 0, 0, 0));
    Host.Ops.Picks[lkArcs] = 0;
  }

  TMeasureState Measured;
  TCmdMeasure* Measure = nullptr;
  TFakeMeasureHost* Panel = nullptr;
};

TEST_F(CmdMeasureTest, ThePanelsClearStartsTheMeasurementAfresh) {
  Send(6);
  ClickAt(0, 0);
  ClickAt(50, 0);
  ASSERT_TRUE(Panel->Clear);
  Panel->Clear(Context);
  // One record remains after a clear, so Last() still has an element to return.
  EXPECT_EQ(Measured.MeasureValues.size(), 1u);
  EXPECT_EQ(Measured.MeasureTotal, 0);
  EXPECT_EQ(Host.Collected.Count(), 0);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(MenuP.MenuLevel, 6);
}

TEST_F(CmdMeasureTest, DistanceChainAndEscTakesTheLastSegmentBack) {
  ClickAt(0, 0);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  EXPECT_EQ(State.CmdMode, 31);
  // From (0,0) to (3,4) the length is 5 at atan2(4, 3) = 53.13 degrees. The next segment starts at
  // (3,4), runs 4 straight down at -90 degrees and brings the total to 9.
  ClickAt(3, 4);
  EXPECT_NEAR(static_cast<double>(Last().Value1), 5, 1e-6);
  EXPECT_NEAR(static_cast<double>(Last().Value2), 53.1301, 1e-4);
  EXPECT_NEAR(static_cast<double>(Measured.MeasureTotal), 5, 1e-6);
  ClickAt(3, 0);
  EXPECT_NEAR(static_cast<double>(Last().Value1), 4, 1e-6);
  EXPECT_NEAR(static_cast<double>(Last().Value2), -90, 1e-6);
  EXPECT_NEAR(static_cast<double>(Measured.MeasureTotal), 9, 1e-6);
  EXPECT_EQ(Host.Collected.Count(), 2);

  // Esc also moves the start point back to (3,4), so a further click would measure from there.
  Esc();
  EXPECT_NEAR(static_cast<double>(Measured.MeasureTotal), 5, 1e-6);
  EXPECT_EQ(State.StartPoint, (TFPoint{3, 4}));
  EXPECT_EQ(Host.Collected.Count(), 1);
  EXPECT_NEAR(static_cast<double>(Measured.MeasureResult.Value1), 5, 1e-6);
  // The last segment goes too, then the measurement starts afresh.
  Esc();
  EXPECT_EQ(Measured.MeasureTotal, 0);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(Measured.MeasureValues.size(), 1u);
}

TEST_F(CmdMeasureTest, ArcLengthFollowsTheButtonThatPickedTheArc) {
  struct TCase {
    int PickButton;
    double Length;
    TFPoint RecordPoint;
  };
  // The clicks span a quarter of a radius 10 circle: button 1 expects 10 * π/2 = 5π, button 2 the
  // other three quarters, 15π. The record point is where that arc begins going counterclockwise.
  for (const TCase& C : {TCase{1, 5 * M_PI, {10, 0}}, TCase{2, 15 * M_PI, {0, 10}}}) {
    SCOPED_TRACE(C.PickButton);
    Choose(TCmdMeasure::Category);
    // Empties the arc list so that index 0 means this round's circle.
    const TMvkItems Old = Host.Doc(lkArcs).Reset();
    PutCircle({0, 0}, 10);
    ClickAt(10, 0);
    Send(13);
    ClickAt(7.0710678f, 7.0710678f, C.PickButton);
    ASSERT_EQ(MenuP.MenuLevel, 13);
    ClickAt(0, 10);
    EXPECT_NEAR(static_cast<double>(Last().Value1), C.Length, 1e-4);
    EXPECT_NEAR(static_cast<double>(Measured.MeasureTotal), C.Length, 1e-4);
    EXPECT_NEAR(Last().Point.X, C.RecordPoint.X, 1e-4);
    EXPECT_NEAR(Last().Point.Y, C.RecordPoint.Y, 1e-4);
    EXPECT_EQ(MenuP.MenuLevel, 1);
    EXPECT_EQ(Host.Doc(lkArcs).Item(0)->State, 0);
  }
}

TEST_F(CmdMeasureTest, AreaVerticesAreOffsetsFromTheFirst) {
  Send(4);
  EXPECT_EQ(State.MeasurePanelMode, 1);
  EXPECT_FALSE(State.KeyPreview);
  ClickAt(0, 0);
  ClickAt(10, 5);
  // Value1 is the Y offset and Value2 the X offset. The total here repeats the X offset instead of
  // adding up lengths.
  EXPECT_NEAR(static_cast<double>(Last().Value1), 5, 1e-6);
  EXPECT_NEAR(static_cast<double>(Last().Value2), 10, 1e-6);
  EXPECT_NEAR(static_cast<double>(Measured.MeasureTotal), 10, 1e-6);
  EXPECT_EQ(Caption(3), QStringLiteral("円弧測定"));
  Esc();
  EXPECT_EQ(Measured.MeasureValues.size(), 1u);
  EXPECT_EQ(Measured.MeasureTotal, 0);
  // Nothing left to take back: the area starts afresh, then Esc leaves it.
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 4);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.MeasurePanelMode, 0);
  EXPECT_TRUE(State.KeyPreview);
}

TEST_F(CmdMeasureTest, AreaArcSideKeepsItsBulgeAndTakesItBackWithTheVertex) {
  PutCircle({0, 0}, 10);
  Send(4);
  ClickAt(10, 0);
  Send(413);
  ClickAt(7.0710678f, 7.0710678f);
  ASSERT_EQ(MenuP.MenuLevel, 413);
  ClickAt(0, 10);
  // The side's entry holds 10 and π/2, matching the circle's radius and the quarter turn between
  // the two vertices.
  ASSERT_EQ(Measured.ScratchList.size(), 1u);
  EXPECT_NEAR(static_cast<double>(Measured.ScratchList[0].Value1), 10, 1e-6);
  EXPECT_NEAR(static_cast<double>(Measured.ScratchList[0].Value2), M_PI / 2, 1e-6);
  EXPECT_EQ(Last().Name, QStringLiteral("A"));
  EXPECT_NEAR(static_cast<double>(Last().Value2), -10, 1e-4);
  Esc();
  EXPECT_TRUE(Measured.ScratchList.empty());
}

TEST_F(CmdMeasureTest, SlopeHeightsAreCumulative) {
  Measured.MeasureSlope = 10;
  Send(6);
  EXPECT_EQ(State.MeasurePanelMode, 4);
  ClickAt(0, 0);
  ClickAt(50, 0);
  // At slope 10 a run of 50 gives 0.5, and 30 more adds 0.3 to make 0.8. The total counts the run
  // itself, so Esc returns it from 80 to 50.
  EXPECT_NEAR(static_cast<double>(Last().Value2), 0.5, 1e-9);
  ClickAt(50, 30);
  EXPECT_NEAR(static_cast<double>(Last().Value2), 0.8, 1e-6);
  Esc();
  EXPECT_NEAR(static_cast<double>(Measured.MeasureTotal), 50, 1e-6);
}

TEST_F(CmdMeasureTest, CoordinatesFromTheOriginAndTypedOriginValues) {
  Send(5);
  TItemClick Enter;
  Enter.Index = 50;
  Enter.Count = 2;
  Enter.Value1 = 100;
  Enter.Value2 = -20;
  Dispatcher.MenuPItemClick(Context, Enter);
  EXPECT_EQ(Measured.MeasureOffsetX, 100);
  EXPECT_EQ(Measured.MeasureOffsetY, -20);
  ClickAt(1, 1);
  ClickAt(4, 6);
  // The differences from the first click are Y 6 - 1 = 5 and X 4 - 1 = 3; the typed 100 and -20 do
  // not enter them.
  EXPECT_NEAR(static_cast<double>(Last().Value1), 5, 1e-6);
  EXPECT_NEAR(static_cast<double>(Measured.MeasureTotal), 3, 1e-6);
  EXPECT_EQ(MenuP.MenuLevel, 51);
}

TEST_F(CmdMeasureTest, AngleKindCaptionCyclesAndTheAngleGoesIntoTheLastRecord) {
  Send(3);
  EXPECT_EQ(Caption(3), QStringLiteral("角種別【数学系】"));
  Send(33);
  EXPECT_EQ(Caption(3), QStringLiteral("角種別【測量系】"));
  Send(33);
  EXPECT_EQ(Caption(3), QStringLiteral("角種別【数学系】"));
  Send(34);
  EXPECT_EQ(Host.Ops.AngleInputs, std::vector<int32_t>{13});
  // Stands in for a finished angle entry: the result and state are set first because the event
  // that follows makes the command read them.
  AngleInputResult() = 30;
  State.AngleInputState = 5;
  Send(1000);
  EXPECT_NEAR(static_cast<double>(Measured.MeasureResult.Value2), 30, 1e-9);
  EXPECT_EQ(MenuP.MenuLevel, 3);
}

}  // namespace
