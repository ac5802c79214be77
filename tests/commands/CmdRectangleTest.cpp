// The rectangle command (category 7): rectangles by two corners, fixed
// sizes placed click after click, typed angles, regular polygons by side
// count, and the line command's rectangle placement.
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <set>

#include "tests/commands/ShapeCommandFixture.h"

namespace {

const QString kCornerPrompt = QStringLiteral("◆□始点位置ﾏｳｽ指示◆ 任意(L) / 読取(R)");
const QString kPlacePrompt = QStringLiteral("◆□位置指示◆ 任意(L) / 読取(R)");
const QString kCentrePrompt = QStringLiteral("◆正多角形の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)");

class CmdRectangleTest : public ShapeCommandTest {
 protected:
  CmdRectangleTest() : ShapeCommandTest(TCmdRectangle::Category) {}
  std::set<std::pair<float, float>> Starts() {
    std::set<std::pair<float, float>> Points;
    for (int i = 0; i < Lines(); ++i) Points.insert({H.Doc(lkLines).Item(i)->GetPos().X, H.Doc(lkLines).Item(i)->GetPos().Y});
    return Points;
  }
};

TEST_F(CmdRectangleTest, TwoCornersMakeFourLinesAndRememberTheSize) {
  H.Inv = 0.01L;
  ClickAt(10, 10);
  EXPECT_EQ(Prompt(), kCornerPrompt);
  EXPECT_EQ(State.CmdMode, 10);
  ClickAt(10, 10);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("同一点です"));
  // Corners on one line make no rectangle.
  ClickAt(30, 10);
  EXPECT_EQ(Lines(), 0);
  ClickAt(30, 20);
  ASSERT_EQ(Lines(), 4);
  EXPECT_EQ(Starts(), (std::set<std::pair<float, float>>{{10, 10}, {30, 10}, {30, 20}, {10, 20}}));
  EXPECT_EQ(H.Labels, (std::vector<QString>{QStringLiteral("□作成")}));
  EXPECT_EQ(H.Counters[lkLines], 4);
  EXPECT_EQ(ShapeToolState().RectangleSize, (TFPoint{2000, 1000}));
  EXPECT_EQ(Prompt(), kCornerPrompt);
  EXPECT_TRUE(MenuP.IsEscVisible());
  EXPECT_EQ(State.CmdStep, 0);
  // Esc takes it back and asks for the second corner again.
  Send(0);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(State.CmdStep, 4);
  EXPECT_EQ(State.StartPoint, (TFPoint{10, 10}));
}

TEST_F(CmdRectangleTest, FixedSizePlacedTwiceThenTakenBackAndEnded) {
  H.Inv = 0.01L;
  Item(3);
  EXPECT_EQ(Prompt(), QStringLiteral("　　指定寸法(X ,Y) ="));
  Enter(1000, 500, 2);
  EXPECT_EQ(Prompt(), kPlacePrompt);
  EXPECT_EQ(ShapeToolState().RectangleBasePosition, 9);
  EXPECT_EQ(H.Messages[0], QStringLiteral("寸法 =1000.000,500.000"));
  ClickAt(50, 50);
  ClickAt(80, 50);
  ASSERT_EQ(Lines(), 8);
  EXPECT_EQ(H.Labels.size(), 2u);
  const std::set<std::pair<float, float>> All = Starts();
  EXPECT_TRUE(All.count({75, 47.5f}) && All.count({85, 52.5f}));
  MoveTo(60, 60);
  Esc();
  EXPECT_EQ(Lines(), 4);
  Esc();
  EXPECT_EQ(Lines(), 4);
  EXPECT_EQ(State.InputOptionFlags & 0x01, 0);
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

TEST_F(CmdRectangleTest, SizeMenuFollowsTheLengthKind) {
  Item(3);
  struct TCase {
    const char* Caption;
    double Shown;
  };
  const TCase Cases[] = {{"入力種別【ｍ】", 1.0}, {"入力種別【尺.寸】", 3.3}, {"入力種別【間】", 1000.0 / 1820}, {"入力種別【mm】", 1000}};
  for (const TCase& C : Cases) {
    Item(3);
    EXPECT_EQ(Caption(3), QString::fromUtf8(C.Caption));
    EXPECT_NEAR(MenuP.Edit()->text().section(',', 0, 0).toDouble(), C.Shown, 1e-3);
  }
}

TEST_F(CmdRectangleTest, TypedAngleIsFoldedAndBadAnglesRefused) {
  Item(4);
  Enter(190);
  EXPECT_FLOAT_EQ(static_cast<float>(LineToolState().SpecifiedAngle), -170);
  EXPECT_EQ(State.InputOptionFlags & 0x82, 0x02);
  EXPECT_EQ(H.Messages[1], QStringLiteral("角度 =-170.0000"));
  Item(4);
  Enter(400);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("不正な角度値です"));
  EXPECT_EQ(MenuP.MenuLevel, 4);
}

TEST_F(CmdRectangleTest, PolygonSidesAreRoundedBoundedAndChecked) {
  struct TCase {
    Extended Typed;
    int Sides;            // 0: refused
    const char* Message;  // the box shown when refused
  };
  const TCase Cases[] = {
      {3.5L, 4, nullptr},
      {3.4L, 3, nullptr},
      {2.9L, 0, "正多角形の角数は３以上でなければなりません。"},
      {1e12L, 0, "許容範囲外の数値です"},
  };
  for (const TCase& C : Cases) {
    Choose(TCmdRectangle::Category);
    ShapeToolState().PolygonSides = 5;
    Item(6);
    if (C.Message != nullptr) Ui.AnswerMessage(mvk::mrOk);
    Enter(C.Typed);
    if (C.Sides == 0) {
      EXPECT_EQ(Ui.Messages().back(), QString::fromUtf8(C.Message));
      EXPECT_EQ(MenuP.MenuLevel, 6);
      EXPECT_EQ(ShapeToolState().PolygonSides, 5);
    } else {
      EXPECT_EQ(ShapeToolState().PolygonSides, C.Sides);
      EXPECT_EQ(Prompt(), kCentrePrompt);
    }
  }
}

TEST_F(CmdRectangleTest, PolygonByTheMouseAndEscTakesItBack) {
  Item(6);
  Enter(4);
  ClickAt(50, 50);
  EXPECT_EQ(Prompt(), QStringLiteral("◆正多角形位置ﾏｳｽ指示◆ 任意(L) / 読取(R)"));
  EXPECT_EQ(Caption(7), QStringLiteral("基点【頂点】"));
  ClickAt(50, 50);
  EXPECT_EQ(Lines(), 0);
  ClickAt(60, 50);
  ASSERT_EQ(Lines(), 4);
  EXPECT_EQ(H.Labels.back(), QStringLiteral("多角形作成"));
  EXPECT_EQ(H.Counters[lkLines], 4);
  EXPECT_EQ(Prompt(), kCentrePrompt);
  Esc();
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(State.CmdStep, 0);
  Esc();
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

// Every base point the position menu offers, with the size fixed and by
// the mouse: the click gives the point the base point names, and the prompt
// asks for the position while the click places (the centre prompt is the
// one of the click that starts the next placement).
TEST_F(CmdRectangleTest, EveryPolygonBasePointIsWhereTheClickPlacesIt) {
  H.Inv = 0.01L;
  const QString PositionPrompt = QStringLiteral("◆正多角形位置ﾏｳｽ指示◆ 任意(L) / 読取(R)");
  constexpr int Sides = 6;
  constexpr float Side = 10;  // 1000 mm side length at 1:100
  const TFPoint Click{100, 50};
  const TFPoint Centre{100, 70};  // by the mouse, the first click
  const auto Near = [](TFPoint A, TFPoint B) { return std::hypot(A.X - B.X, A.Y - B.Y) < 1e-3; };
  const auto Mid = [](TFPoint A, TFPoint B) { return TFPoint{(A.X + B.X) / 2, (A.Y + B.Y) / 2}; };
  for (const bool Fixed : {true, false}) {
    std::set<QString> Offered;
    for (std::size_t Option = 0; Option < TCmdRectangle::PolygonBaseCaptions.size(); ++Option) {
      const QString Base = QString::fromUtf8(TCmdRectangle::PolygonBaseCaptions[Option]);
      const std::string Name = Base.toStdString() + (Fixed ? " fixed" : " by the mouse");
      Choose(TCmdRectangle::Category);
      Item(6);
      Enter(Sides);
      if (Fixed) {
        Item(3);
        Item(2);
        Item(2);  // 寸法種別【１辺長】
        Enter(1000);
      } else {
        ClickAt(Centre.X, Centre.Y);
      }
      ASSERT_EQ(Prompt(), PositionPrompt) << Name;
      for (int Press = 0; Press < 4 && Caption(7) != Base; ++Press) Item(7);
      Offered.insert(Caption(7));
      if (Caption(7) != Base) continue;
      ClickAt(Click.X, Click.Y);
      ASSERT_EQ(Lines(), Sides) << Name;
      EXPECT_EQ(Prompt(), kCentrePrompt) << Name;
      // Each vertex starts one side.
      std::vector<TFPoint> From(Sides), To(Sides);
      for (int i = 0; i < Sides; ++i) {
        From[i] = H.Doc(lkLines).Item(i)->GetPos();
        H.Doc(lkLines).Item(i)->GetEndPos(To[i]);
      }
      TFPoint Mean{0, 0};
      for (const TFPoint& V : From) Mean = TFPoint{Mean.X + V.X / Sides, Mean.Y + V.Y / Sides};
      bool AtVertex = false, AtMiddle = false, BottomAtClick = false;
      for (int i = 0; i < Sides; ++i) {
        AtVertex = AtVertex || Near(From[i], Click);
        AtMiddle = AtMiddle || Near(Mid(From[i], To[i]), Click);
        EXPECT_NEAR(std::hypot(To[i].X - From[i].X, To[i].Y - From[i].Y), std::hypot(To[0].X - From[0].X, To[0].Y - From[0].Y), 1e-3)
            << Name;
        // The fixed polygon stands on a level bottom side of the given length.
        if (Fixed && std::abs(From[i].Y - To[i].Y) < 1e-3 && From[i].Y < Mean.Y) {
          const TFPoint Left = From[i].X < To[i].X ? From[i] : To[i];
          EXPECT_NEAR(std::abs(To[i].X - From[i].X), Side, 1e-3) << Name;
          BottomAtClick = Option == 1 ? Near(Left, Click) : Option == 2 ? Near(Mid(From[i], To[i]), Click) : false;
        }
      }
      switch (Option) {
        case 0: EXPECT_TRUE(Near(Mean, Click)) << Name; break;
        case 1: EXPECT_TRUE(Fixed ? BottomAtClick : AtVertex) << Name; break;
        case 2: EXPECT_TRUE(Fixed ? BottomAtClick : AtMiddle) << Name; break;
        default: ADD_FAILURE() << Name << ": no expected point";
      }
      if (!Fixed) EXPECT_TRUE(Near(Mean, Centre)) << Name;
      Esc();
      EXPECT_EQ(Lines(), 0) << Name;
    }
    // The centre is offered only with a fixed size.
    EXPECT_EQ(Offered.count(QString::fromUtf8(TCmdRectangle::PolygonBaseCaptions[0])), Fixed ? 1u : 0u) << Fixed;
    EXPECT_EQ(Offered.size(), TCmdRectangle::PolygonBaseCaptions.size() - (Fixed ? 0 : 1)) << Fixed;
  }
}

TEST_F(CmdRectangleTest, TheLineCommandsRectanglePlacementReturnsToTheLineCommand) {
  Choose(TCmdLine::Category);
  MenuP.SetMessageMode(true);
  // A right click on a blank place (nothing read) starts the placement.
  ClickAt(100, 100, 2);
  ASSERT_EQ(State.InterruptMode, TCmdRectangle::Category);
  ClickAt(100, 100);
  EXPECT_EQ(Lines(), 4);
  EXPECT_EQ(State.InterruptMode, -1);
  EXPECT_EQ(Prompt(), QStringLiteral("◆始点指示◆ 任意(L) / 読取(R)"));
}

TEST_F(CmdRectangleTest, EveryNumberFieldOffersTheCalculator) {
  // Item codes from the top menu, then from the polygon's centre menu.
  struct TCase {
    int Index;
    int Level;
    int Numbers;  // two for the rectangle's width and height
  };
  const TCase Cases[] = {{3, 3, 2}, {4, 4, 1}, {6, 6, 1}, {603, 603, 1}, {604, 604, 1}};
  for (const TCase& C : Cases) {
    Choose(TCmdRectangle::Category);
    if (C.Index > 100) {
      Item(6);
      Enter(5);
    }
    H.Calculators.clear();
    Send(C.Index);
    EXPECT_EQ(MenuP.MenuLevel, C.Level);
    EXPECT_EQ(H.Calculators, (std::vector<int>{C.Numbers})) << C.Index;
  }
}

}  // namespace
