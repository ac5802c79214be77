// The divide command on the engine with a fake window.
#include <cmath>
#include <random>

#include "commands/CmdDivide.h"
#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "operations/Divide.h"
#include "tests/commands/EngineFixture.h"

namespace {

class CmdDivideTest : public EngineTest {
 protected:
  CmdDivideTest() {
    auto Handler = std::make_unique<TCmdDivide>();
    Divide = Handler.get();
    Dispatcher.AddHandler(std::move(Handler), {TCmdDivide::Category});
    Choose(TCmdDivide::Category);
    Host.Model.CurDotColor = 1;
  }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  void Enter(Extended V) {
    TItemClick Click;
    Click.Index = MenuP.MenuLevel * 10;
    Click.Count = 1;
    Click.Value1 = V;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  void Esc() { Send(-MenuP.MenuLevel); }
  // The two-point division from (0, 0) to (40, 0) up to its value level.
  void TwoPoints() {
    Send(1);
    ClickAt(0, 0);
    ClickAt(40, 0);
  }
  TMvkArc* PutArc(TFPoint Centre, float Radius, float Flatness = 1, float Start = 0, float End = 6.2831855f) {
    auto Arc = std::make_unique<TMvkArc>(Centre, 0, 0.0f, End, Start, Flatness, Radius, 1, 1, 0, 0, 0);
    TMvkArc* Raw = Arc.get();
    Host.Doc(lkArcs).InsertInLayer(0, 0, std::move(Arc));
    return Raw;
  }
  // The arc division of the only arc from the direction of From to that of To.
  void ArcFromTo(TFPoint From, TFPoint To) {
    Host.Ops.Picks[lkArcs] = 0;
    Send(2);
    ClickAt(0, 0);
    ClickAt(From.X, From.Y);
    ClickAt(To.X, To.Y);
  }
  std::vector<TFPoint> Dots(int Kind = lkDots) {
    std::vector<TFPoint> Points;
    TMvkList& List = Host.Doc(Kind);
    for (int i = List.Count() - 1; i >= 0; --i) Points.push_back(List.Item(i)->GetPos());
    return Points;
  }
  static void ExpectNear(const std::vector<TFPoint>& Got, const std::vector<TFPoint>& Want) {
    ASSERT_EQ(Got.size(), Want.size());
    for (std::size_t i = 0; i < Got.size(); ++i) {
      EXPECT_NEAR(Got[i].X, Want[i].X, 1e-3) << i;
      EXPECT_NEAR(Got[i].Y, Want[i].Y, 1e-3) << i;
    }
  }

  TCmdDivide* Divide = nullptr;
};

TEST_F(CmdDivideTest, CountOfFourBetweenTwoPointsAndEscTakesItBackOnce) {
  TwoPoints();
  EXPECT_EQ(MenuP.MenuLevel, 111);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆分割条件指定◆　分割数＝"));
  EXPECT_EQ(Caption(1), QStringLiteral("間隔指定に切替"));
  EXPECT_TRUE(MenuP.NoNegative);
  EXPECT_FALSE(State.KeyPreview);
  Enter(4.7);
  EXPECT_EQ(Dots(), (std::vector<TFPoint>{{10, 0}, {20, 0}, {30, 0}}));
  EXPECT_EQ(Divide->DivideCount, 4);
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("分割点書込")}));
  EXPECT_EQ(Host.Counters[lkDots], 3);
  EXPECT_TRUE(State.KeyPreview);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  Esc();
  EXPECT_TRUE(Dots().empty());
  EXPECT_EQ(Host.Counters[lkDots], 0);
  EXPECT_EQ(MenuP.MenuLevel, 1);
  Esc();
  EXPECT_EQ(Host.Undos, 1);
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

TEST_F(CmdDivideTest, SpacingGivesThePointsThatFitAndTheFormToggles) {
  Host.Inv = 0.01;  // 1:100
  TwoPoints();
  Send(1111);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆分割条件指定◆　分割距離＝"));
  EXPECT_EQ(Caption(1), QStringLiteral("分割数指定に切替"));
  Enter(1500);
  EXPECT_EQ(Dots(), (std::vector<TFPoint>{{15, 0}, {30, 0}}));
  EXPECT_TRUE(Divide->DivideByDistance);
  EXPECT_EQ(Divide->DivideDistance, 1500);
}

TEST_F(CmdDivideTest, CountsThatCannotDivideAreRefusedWithABeep) {
  for (const Extended Bad : {0.5, 0.0, -3.0, 1001.0}) {
    TwoPoints();
    Enter(Bad);
    EXPECT_EQ(MenuP.MenuLevel, 111) << Bad;
    Esc();
    Esc();
    Esc();
  }
  EXPECT_EQ(Ui.BeepCount(), 4);
  EXPECT_TRUE(Dots().empty());
  EXPECT_EQ(Divide->DivideCount, 2);
  // A spacing so small that it would fill the drawing.
  Divide->DivideByDistance = true;
  TwoPoints();
  Enter(0.001);
  EXPECT_EQ(Ui.BeepCount(), 5);
  EXPECT_TRUE(Host.Labels.empty());
}

// A single part, or a spacing longer than the span, places no point: the
// user is told so with a beep, and the step made before is left alone.
TEST_F(CmdDivideTest, DivisionsThatMakeNothingLeaveTheUsersStepAlone) {
  Host.UserStep(QStringLiteral("線引き"));
  struct TCase {
    bool ByDistance;
    Extended Value;
  };
  for (const TCase C : {TCase{false, 1}, TCase{true, 50}}) {
    Divide->DivideByDistance = C.ByDistance;
    TwoPoints();
    Enter(C.Value);
    EXPECT_EQ(MenuP.MenuLevel, 1);
    EXPECT_NE(State.CmdStep, 5);
    Esc();
    EXPECT_EQ(MenuP.MenuLevel, 0);
  }
  EXPECT_EQ(Host.Undos, 0);
  EXPECT_EQ(Ui.BeepCount(), 2);
}

TEST_F(CmdDivideTest, AuxiliaryPointColourMakesUncountedAuxiliaryPoints) {
  Host.Model.CurDotColor = 9;
  TwoPoints();
  Enter(2);
  EXPECT_EQ(Dots(lkAuxPoints), (std::vector<TFPoint>{{20, 0}}));
  EXPECT_EQ(Host.Counters[lkDots], 0);
}

TEST_F(CmdDivideTest, OneDirectionSweepsNothingAndPutsThePointsOnTheStart) {
  PutArc({20, 20}, 10);
  ArcFromTo({35, 20}, {30, 20});
  EXPECT_EQ(MenuP.MenuLevel, 2111);
  EXPECT_EQ(Host.Doc(lkArcs).Item(0)->State, stSelected);
  Enter(6);
  ExpectNear(Dots(), std::vector<TFPoint>(5, TFPoint{30, 20}));
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("円分割点書込"));
  EXPECT_EQ(Host.Doc(lkArcs).Item(0)->State, stNormal);
  EXPECT_EQ(MenuP.MenuLevel, 2);
}

TEST_F(CmdDivideTest, ArcDivisionRunsCounterClockwiseFromStartToEnd) {
  struct TCase {
    float Flatness;
    TFPoint From, To;
    Extended Count;
    std::vector<TFPoint> Want;
  };
  const TCase Cases[] = {
      // A quarter of a circle in three parts.
      {1, {30, 20}, {20, 30}, 3, {{28.660254f, 25}, {25, 28.660254f}}},
      // The other way round: three quarters.
      {1, {20, 30}, {30, 20}, 3, {{10, 20}, {20, 10}}},
      // An ellipse from one direction to the same: nothing swept.
      {0.5f, {40, 20}, {40, 20}, 4, {{40, 20}, {40, 20}, {40, 20}}},
  };
  for (const TCase& C : Cases) {
    Host.Doc(lkArcs).FreeAll();
    Host.Doc(lkDots).FreeAll();
    PutArc({20, 20}, C.Flatness == 1 ? 10 : 20, C.Flatness);
    ArcFromTo(C.From, C.To);
    Enter(C.Count);
    ExpectNear(Dots(), C.Want);
    Esc();
    Esc();
  }
}

TEST_F(CmdDivideTest, OpenArcWithEqualDirectionsPutsThePointsOnTheStart) {
  PutArc({20, 20}, 10, 1, 0, 1.5707964f);
  ArcFromTo({30, 20}, {30, 20});
  Enter(4);
  EXPECT_EQ(Ui.BeepCount(), 0);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  ExpectNear(Dots(), std::vector<TFPoint>(3, TFPoint{30, 20}));
}

TEST_F(CmdDivideTest, LinesBetweenPairTheNearerEndsAndNextPointDivisionUsesSpacing) {
  Host.PutLine({40, 10}, {0, 10});  // index 1: drawn the other way
  Host.PutLine({0, 0}, {40, 0});
  Send(3);
  Host.Ops.Picks[lkLines] = 0;
  ClickAt(5, 0);
  EXPECT_EQ(MenuP.MenuLevel, 31);
  ClickAt(5, 0);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一線です"));
  Host.Ops.Picks[lkLines] = 1;
  ClickAt(5, 10);
  EXPECT_EQ(MenuP.MenuLevel, 311);
  EXPECT_EQ(Caption(1), QString());
  Enter(2);
  ASSERT_EQ(Host.Doc(lkLines).Count(), 3);
  auto& Middle = *static_cast<TMvkLine*>(Host.Doc(lkLines).Item(0));
  EXPECT_EQ(Middle.GetPos(), (TFPoint{0, 5}));
  EXPECT_EQ(Middle.GetEndPos(), (TFPoint{40, 5}));
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("分割線書込")}));
  EXPECT_EQ(Host.Counters[lkLines], 1);
  EXPECT_EQ(Host.Doc(lkLines).Item(1)->State, stNormal);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  Esc();
  EXPECT_EQ(Host.Doc(lkLines).Count(), 2);
  Esc();
  TwoPoints();
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆分割条件指定◆　分割距離＝"));
}

TEST_F(CmdDivideTest, EscStepsBackThroughTheLevels) {
  PutArc({20, 20}, 10);
  ArcFromTo({30, 20}, {20, 30});
  const int Expected[] = {211, 21, 2, 0};
  for (const int Level : Expected) {
    Esc();
    EXPECT_EQ(MenuP.MenuLevel, Level);
  }
  EXPECT_EQ(Host.Doc(lkArcs).Item(0)->State, stNormal);
  TwoPoints();
  for (const int Level : {11, 1, 0}) {
    Esc();
    EXPECT_EQ(MenuP.MenuLevel, Level);
  }
}

TEST_F(CmdDivideTest, ThePenPanelOffersPointColoursWhilePointsAreDivided) {
  const std::pair<int32_t, bool> Steps[] = {{1, true}, {-1, false}, {2, true}, {-2, false}, {3, false}};
  for (const auto& [Index, Points] : Steps) {
    Send(Index);
    EXPECT_EQ(Host.PointPen, Points) << Index;
  }
}

// A spacing that fits a span a whole number of times gives that many
// points, though neither the span between two singles nor the typed
// spacing is exact in binary: at 1:100 a span of S paper millimetres at a
// spacing of S / 10 real millimetres is 1000 points, the most a division
// makes, wherever the span lies; one point more is refused.
TEST(DivideSpacing, ASpacingThatFitsTheSpanWholeTimesGivesThatManyPoints) {
  std::mt19937 Random(88);
  std::uniform_int_distribution<int> Hundredths(100, 99999);
  std::uniform_int_distribution<int> Offset(-1000, 1000);
  struct TSpan {
    Extended Span;  // as typed, in paper millimetres
    TFPoint From;
  };
  std::vector<TSpan> Spans;
  for (const Extended S : {100.0L, 50.0L, 200.0L, 1.0L, 7.0L, 40.0L, 30.0L}) Spans.push_back({S, {0, 0}});
  for (int i = 0; i < 300; ++i) {
    const TFPoint From = i % 2 == 0 ? TFPoint{0, 0}
                                    : TFPoint{static_cast<float>(Offset(Random)), static_cast<float>(Offset(Random))};
    Spans.push_back({Hundredths(Random) / 100.0L, From});
  }
  for (const TSpan& C : Spans) {
    const TFPoint To{static_cast<float>(C.From.X + C.Span), C.From.Y};
    std::vector<TFPoint> Points;
    const Extended Spacing = C.Span / 10;  // real millimetres at 1:100
    EXPECT_EQ(DivideSegment(C.From, To, TDivideRule{true, Spacing, 0.01L}, Points), TDivideOutcome::Divided)
        << static_cast<double>(C.Span) << " from " << C.From.X << "," << C.From.Y;
    EXPECT_EQ(Points.size(), 1000u) << static_cast<double>(C.Span);
    const TDivideRule Closer{true, C.Span / 10 * 1000 / 1001, 0.01L};
    EXPECT_EQ(DivideSegment(C.From, To, Closer, Points), TDivideOutcome::TooManyParts) << static_cast<double>(C.Span);
    // The same spacing over a tenth of the span: 100 points.
    const TFPoint Tenth{static_cast<float>(C.From.X + C.Span / 10), C.From.Y};
    if (C.From.X == 0 && C.Span >= 1) {
      EXPECT_EQ(DivideSegment(C.From, Tenth, TDivideRule{true, Spacing, 0.01L}, Points), TDivideOutcome::Divided);
      EXPECT_EQ(Points.size(), 100u) << static_cast<double>(C.Span);
    }
  }
}

}  // namespace
