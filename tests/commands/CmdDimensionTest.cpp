// The dimension command: angle dimensions from a vertex and two points
// through the angle input and between two lines (their parts, value texts
// and the Esc steps that take them back), the levels of the other items,
// the start from the dimension panel's presets, and Esc at placements.
#include <cmath>
#include <string>
#include <utility>

#include "commands/CmdDimension.h"
#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "operations/AngleInput.h"
#include "operations/MvkOperations.h"
#include "tests/commands/EngineFixture.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// The real operations over the fake window's canvas.
class TSharedCanvasHost : public TFakeOperationHost {
 public:
  explicit TSharedCanvasHost(TMvkCanvasModel& Shared) : Shared(Shared) {}
  TMvkCanvasModel& Canvas() override { return Shared; }
  TMvkCanvasModel& Shared;
};

class CmdDimensionTest : public EngineTest {
 protected:
  CmdDimensionTest() : RealOps(std::make_unique<TSharedCanvasHost>(Host.Model)) {
    Host.RealOps = &RealOps;
    Dispatcher.AddHandler(std::make_unique<TCmdDimension>(), {TCmdDimension::Category});
    Choose(TCmdDimension::Category);
  }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  void Esc() { Send(-MenuP.MenuLevel); }
  int Dimensions() { return Host.Doc(lkSizes).Count(); }
  TMvkSize& Dim(int i = 0) { return *static_cast<TMvkSize*>(Host.Doc(lkSizes).Item(i)); }
  const TMvkArc& ArcOf(const TMvkSize& D) { return *dynamic_cast<const TMvkArc*>(D.DimLine1.get()); }
  // The middle of the label's baseline: with the bottom-centre anchor, the
  // point the text was placed at.
  TFPoint LabelPoint(const TMvkSize& D) {
    const TFPoint A = D.Label->GetPos();
    TFPoint B;
    D.Label->GetEndPos(B);
    return TFPoint{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
  }
  // Vertex (10, 10), A on +X, B given, leader start 5 mm out, the arc 12 mm out.
  void VertexAndTwoPoints(TFPoint B, TFPoint ArcPoint) {
    Send(4);
    ClickAt(10, 10, 2);  // 原点+２点指示
    ClickAt(10, 10);
    ClickAt(20, 10);
    ClickAt(B.X, B.Y);
    ClickAt(15, 10);
    ClickAt(ArcPoint.X, ArcPoint.Y);
  }

  TMvkOperations RealOps;
};

TEST_F(CmdDimensionTest, VertexAndTwoPointsMakeTheDimensionAndEscTakesItBackThenLeaves) {
  Host.Dimensions.ExtensionOver = 2;
  Send(4);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆角度寸法◆ ２線間(L) / 原点+２点指示(R)"));
  ClickAt(10, 10, 2);
  EXPECT_EQ(MenuP.MenuLevel, 13);
  EXPECT_EQ(State.AngleInputState, 3);
  ClickAt(10, 10);
  ClickAt(20, 10);
  ClickAt(10, 30);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆角度寸法◆　引出線開始位置マウス指示"));
  ClickAt(15, 10);
  EXPECT_EQ(MenuP.MenuLevel, 21);
  EXPECT_EQ(State.AngleDimPointB, (TFPoint{10, 15}));
  ClickAt(10, 22);

  ASSERT_EQ(Dimensions(), 1);
  const TMvkSize& D = Dim();
  EXPECT_EQ(D.DimKind, 6);
  EXPECT_EQ(D.Color, 7);
  EXPECT_EQ(D.GetPos(), (TFPoint{10, 10}));
  const TMvkArc& Arc = ArcOf(D);
  EXPECT_NEAR(Arc.GetRadius(), 12, 1e-4);
  EXPECT_NEAR(Arc.StartAngle, 0, 1e-6);
  EXPECT_NEAR(Arc.EndAngle, PiExt / 2, 1e-6);
  // Each extension line runs from its leader start past the arc by the overshoot.
  ASSERT_TRUE(D.ExtLine1 && D.ExtLine2);
  EXPECT_EQ(D.ExtLine1->GetPos(), (TFPoint{15, 10}));
  EXPECT_NEAR(D.ExtLine1->GetEndPos().X, 24, 1e-4);
  EXPECT_NEAR(D.ExtLine2->GetEndPos().Y, 24, 1e-4);
  // Dots by default, at the arc's ends.
  ASSERT_TRUE(D.Mark1 && D.Mark2);
  EXPECT_EQ(dynamic_cast<const TMvkArrow*>(D.Mark1.get()), nullptr);
  EXPECT_NEAR(D.Mark2->GetPos().Y, 22, 1e-4);
  EXPECT_EQ(D.Label->Text, std::string("90\xDF" "00'00\""));
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("角度寸法作成")}));
  EXPECT_EQ(Host.Counters[lkSizes], 1);
  // The next dimension starts at its vertex.
  EXPECT_EQ(MenuP.MenuLevel, 13);
  EXPECT_EQ(State.CmdMode, 38);

  Esc();
  EXPECT_EQ(Dimensions(), 0);
  EXPECT_EQ(MenuP.MenuLevel, 13);
  Esc();
  EXPECT_EQ(Dimensions(), 0);
  EXPECT_EQ(State.AngleInputState, 5);
  EXPECT_EQ(MenuP.MenuLevel, 4);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆角度寸法◆ ２線間(L)  /  原点+２点指示(R)"));
}

TEST_F(CmdDimensionTest, ArrowsRunAlongTheArcAndFullWidthDigitsAreUsed) {
  Host.Dimensions.EndMark = 1;
  Host.Dimensions.ArrowLength = 3;
  Host.Dimensions.ArrowAngle = 15;
  Host.Dimensions.FullWidthDigits = 1;
  VertexAndTwoPoints({10, 30}, {22, 10});
  ASSERT_EQ(Dimensions(), 1);
  const auto* First = dynamic_cast<const TMvkArrow*>(Dim().Mark1.get());
  const auto* Second = dynamic_cast<const TMvkArrow*>(Dim().Mark2.get());
  ASSERT_TRUE(First && Second);
  // Bearings: from the start on +X the shaft leaves northwards, from the
  // end on +Y eastwards, each along the arc.
  EXPECT_NEAR(First->Direction, 0, 1e-5);
  EXPECT_NEAR(Second->Direction, PiExt / 2, 1e-5);
  EXPECT_NEAR(First->HeadSpread, 15 * PiExt / 180, 1e-6);
  EXPECT_EQ(Dim().Label->Text, std::string("\x82\x58\x82\x4F\x81\x8B\x82\x4F\x82\x4F\x81\x66\x82\x4F\x82\x4F\x81\x68"));
}

TEST_F(CmdDimensionTest, RaysAcrossTheNegativeXAxisPutTheTextOnTheShortArc) {
  // A just above the negative X axis, B just below: the arc sweeps the
  // few degrees through 180.
  Send(4);
  ClickAt(20, 20, 2);
  ClickAt(20, 20);
  ClickAt(10, 21);
  ClickAt(10, 19);
  ClickAt(10, 20);
  ClickAt(8, 20);
  ASSERT_EQ(Dimensions(), 1);
  EXPECT_NEAR(static_cast<double>(AngleInputResult()), 2 * std::atan(0.1) * 180 / PiExt, 1e-4);
  const TFPoint Text = LabelPoint(Dim());
  EXPECT_NEAR(Text.X, 8, 1e-3);
  EXPECT_NEAR(Text.Y, 20, 1e-3);
}

TEST_F(CmdDimensionTest, ClockwiseRaysGiveTheCounterClockwiseComplement) {
  VertexAndTwoPoints({10, 0}, {10, 22});  // B below A: -90 degrees
  ASSERT_EQ(Dimensions(), 1);
  EXPECT_NEAR(static_cast<double>(AngleInputResult()), 270, 1e-6);
  EXPECT_EQ(Dim().Label->Text, std::string("270\xDF" "00'00\""));
}

TEST_F(CmdDimensionTest, TwoLinesMeetAtTheirCrossingAndEscTakesTheDimensionBack) {
  Host.PutLine({5, 0}, {20, 0});
  Host.PutLine({0, 5}, {0, 20});
  Send(4);
  ClickAt(0, 0);  // ２線間
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆角度寸法 ２線間◆ 第１線マウス指示"));
  ClickAt(10, 0);
  ASSERT_EQ(MenuP.MenuLevel, 411);
  EXPECT_EQ(Host.Doc(lkLines).Item(1)->State, 1);
  ClickAt(10, 0);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一線です"));
  EXPECT_EQ(MenuP.MenuLevel, 411);
  ClickAt(0, 10);
  ASSERT_EQ(MenuP.MenuLevel, 4111);
  EXPECT_EQ(State.StartPoint, (TFPoint{0, 0}));
  EXPECT_EQ(Host.Doc(lkLines).Item(1)->State, 0);
  ClickAt(10, 10);

  ASSERT_EQ(Dimensions(), 1);
  EXPECT_FALSE(Dim().ExtLine1 || Dim().ExtLine2);
  EXPECT_NEAR(ArcOf(Dim()).GetRadius(), std::sqrt(200.0), 1e-4);
  EXPECT_EQ(Dim().Label->Text, std::string("90\xDF" "00'00\""));
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("角度寸法")}));
  EXPECT_EQ(MenuP.MenuLevel, 41);
  Esc();
  EXPECT_EQ(Dimensions(), 0);
  EXPECT_EQ(MenuP.MenuLevel, 41);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 4);
}

TEST_F(CmdDimensionTest, MissesAndParallelLinesAreRefusedAndTheStepStays) {
  Host.PutLine({0, 0}, {20, 0});
  Host.PutLine({0, 5}, {20, 5});
  Send(4);
  ClickAt(0, 0);
  ClickAt(10, 30);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読取可能データ無し"));
  EXPECT_EQ(MenuP.MenuLevel, 41);
  ClickAt(10, 0);
  ClickAt(10, 5);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("計算不能"));
  EXPECT_EQ(MenuP.MenuLevel, 411);
  // Esc lets the first line go.
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 41);
  EXPECT_EQ(Host.Doc(lkLines).Item(0)->State, 0);
  EXPECT_EQ(Host.Doc(lkLines).Item(1)->State, 0);
}

TEST_F(CmdDimensionTest, EveryItemOfTheTopMenuShowsItsLevel) {
  const std::pair<int32_t, const char*> Items[] = {
      {3, "◆円寸法◆ 計測円ﾏｳｽ指示　円径(L) / 円周(R)"},
      {5, "◆寸法値始点指示◆"},
      {6, "◆寸法線移動◆　寸法線ﾏｳｽ指示"},
      {7, "◆定義点変更◆　寸法の引出線ﾏｳｽ指示"},
      {8, "◆寸法要素分解◆ 範囲指定(L)／単一寸法指示(R)"},
      {9, "◆消去寸法ﾏｳｽ指示◆ 消去(L) / 前メニュー(R)"},
  };
  for (const auto& [Item, Prompt] : Items) {
    Send(Item);
    EXPECT_EQ(MenuP.MenuLevel, Item);
    EXPECT_EQ(MenuP.Prompt(), QString::fromUtf8(Prompt)) << Item;
    Esc();
    EXPECT_EQ(MenuP.MenuLevel, 0) << Item;
  }
}

// A window whose dimension panel has just started the command.
class TPresetWindow : public TDimensionWindow {
 public:
  bool TakePresetStart() override { return std::exchange(Pending, false); }
  bool Pending = true;
};

TEST_F(CmdDimensionTest, APresetButtonStartsFromAMeasuredPointAndEscLeaves) {
  static_cast<TCmdDimension*>(Dispatcher.HandlerOf(TCmdDimension::Category))
      ->SetWindow(std::make_unique<TPresetWindow>());
  Choose(TCmdDimension::Category);
  EXPECT_EQ(MenuP.MenuLevel, 10);
  EXPECT_EQ(State.CmdStep, 16);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆寸法作成◆　開始測定点ﾏｳｽ指示(L)　／　離れ基準点指示(R)"));
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 0);
  // The next start of the category is an ordinary one.
  Choose(TCmdDimension::Category);
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

// The [ESC] shown while a circle dimension is placed steps back to the
// choice of a circle, the picked one let go; an ellipse is never picked.
TEST_F(CmdDimensionTest, EscStepsBackToTheChoiceOfACircleAndAnEllipseIsNotPicked) {
  auto Owned = std::make_unique<TMvkArc>(TFPoint{50, 50}, 0, 0.0f, 0.0f, 0.0f, 1.0f, 10.0f, 1, 1, 0, 0, 0);
  const TMvkArc* Circle = Owned.get();
  Host.Doc(lkArcs).InsertInLayer(0, 0, std::move(Owned));
  auto Ellipse = std::make_unique<TMvkArc>(TFPoint{150, 50}, 0, 0.0f, 6.2831855f, 0.0f, 0.5f, 20.0f, 1, 1, 0, 0, 0);
  Host.Doc(lkArcs).InsertInLayer(0, 0, std::move(Ellipse));
  Send(3);
  ClickAt(170, 50);
  EXPECT_EQ(MenuP.MenuLevel, 3);
  ClickAt(60, 50);
  ASSERT_EQ(MenuP.MenuLevel, 31);
  ASSERT_TRUE(MenuP.IsEscVisible());
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 3);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_NE(Circle->State, stSelected);
  ClickAt(60, 50);
  EXPECT_EQ(MenuP.MenuLevel, 31);
  EXPECT_EQ(State.CmdMode, kCircleDimMode);
}

}  // namespace
