// The profile of the rectangle category on the engine with a fake window:
// the route's clicked distances fill the profile table, Esc takes the last
// point back, and the typed heights become the ground line through the
// stations, placed like the coordinate polygon's lines.
#include <QTableWidget>

#include "commands/CmdCoordPolygon.h"
#include "core/MvkLine.h"
#include "operations/CoordTableDlg.h"
#include "tests/commands/EngineFixture.h"

namespace {

class CmdMeasureProfileTest : public EngineTest {
 protected:
  CmdMeasureProfileTest() {
    auto Handler = std::make_unique<TCmdCoordPolygon>();
    Profile = Handler.get();
    Dispatcher.AddHandler(std::move(Handler), {7});
    Host.Inv = 0.01L;
    Choose(7);
    Send(8);
  }

  void ClickAt(float X, float Y, int Button = 1) {
    State.MousePixel = Host.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + Button);
  }
  QString Cell(int Row, int Col) { return Profile->Dialog().XYGrid->item(Row, Col)->text(); }
  void SetHeight(int Row, const char* Height) {
    Profile->Dialog().XYGrid->item(Row, 2)->setText(QString::fromUtf8(Height));
  }

  TCmdCoordPolygon* Profile = nullptr;
};

TEST_F(CmdMeasureProfileTest, RouteFillsTheTableAndEscTakesThePointBack) {
  ASSERT_TRUE(Profile->HasDialog());
  EXPECT_EQ(MenuP.MenuLevel, 8);
  EXPECT_EQ(Caption(4), QStringLiteral("標高【絶対値】"));
  ClickAt(0, 0);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("0.000"));
  EXPECT_EQ(Caption(3), QString());
  ClickAt(10, 0);
  ClickAt(30, 0);
  EXPECT_EQ(Cell(1, 1), QStringLiteral("1.000"));
  EXPECT_EQ(Cell(2, 1), QStringLiteral("3.000"));
  EXPECT_EQ(Caption(3), QStringLiteral("作図実行"));
  EXPECT_EQ(Host.Collected.Count(), 2);
  Send(-81);
  EXPECT_EQ(Cell(2, 1), QString());
  EXPECT_EQ(State.StartPoint, (TFPoint{10, 0}));
  EXPECT_EQ(Host.Collected.Count(), 1);
  Send(814);
  EXPECT_EQ(Caption(4), QStringLiteral("高低【相対値】"));
  EXPECT_EQ(Profile->Dialog().XYGrid->horizontalHeaderItem(2)->text(), QStringLiteral("高低差"));
  Send(-81);
  Send(-81);
  EXPECT_EQ(MenuP.MenuLevel, 8);
  Send(-8);
  EXPECT_FALSE(Profile->HasDialog());
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

TEST_F(CmdMeasureProfileTest, HeightsDrawTheGroundLineThroughTheStations) {
  ClickAt(0, 0);
  ClickAt(10, 0);
  ClickAt(20, 0);
  SetHeight(0, "10");
  SetHeight(1, "11");
  Ui.AnswerMessage(mvk::mrOk);
  Send(813);
  // A missing height keeps the table open.
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("高さが抜けているか、不正な値が検出されました。")});
  EXPECT_EQ(MenuP.MenuLevel, 81);
  SetHeight(2, "9");
  Send(813);
  EXPECT_FALSE(Profile->HasDialog());
  EXPECT_EQ(MenuP.MenuLevel, 7);
  EXPECT_EQ(State.CmdMode, 34);
  EXPECT_EQ(Host.Collected.Count(), 0);
  ClickAt(5, 5);
  EXPECT_EQ(Host.Labels.back(), QStringLiteral("座標多角形"));
  TMvkList& Lines = Host.Doc(lkLines);
  ASSERT_EQ(Lines.Count(), 2);
  std::vector<std::pair<TFPoint, TFPoint>> Got;
  for (int i = 0; i < Lines.Count(); ++i) {
    const auto* L = dynamic_cast<const TMvkLine*>(Lines.Item(i));
    ASSERT_NE(L, nullptr);
    Got.emplace_back(L->GetPos(), L->GetEndPos());
  }
  std::sort(Got.begin(), Got.end(), [](const auto& A, const auto& B) { return A.first.X < B.first.X; });
  // Stations 0, 1000 and 2000 real mm along, heights 0, +1000 and -1000
  // from the first: 10 mm a step at 1:100.
  EXPECT_EQ(Got[0].first, (TFPoint{5, 5}));
  EXPECT_EQ(Got[0].second, (TFPoint{15, 15}));
  EXPECT_EQ(Got[1].first, (TFPoint{15, 15}));
  EXPECT_EQ(Got[1].second, (TFPoint{25, -5}));
  EXPECT_EQ(MenuP.MenuLevel, 71);
}

TEST_F(CmdMeasureProfileTest, EndingTheCommandClosesTheTable) {
  ClickAt(0, 0);
  ClickAt(10, 0);
  ASSERT_TRUE(ProfileTableCloser());
  // What the category switch does when it ends the running command.
  std::exchange(ProfileTableCloser(), nullptr)();
  EXPECT_FALSE(Profile->HasDialog());
  EXPECT_FALSE(ProfileTableCloser());
}

}  // namespace
