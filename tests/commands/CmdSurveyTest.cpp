// The survey command in a real main window started offscreen with the
// command engine installed as the program installs it: the category's items
// open the survey point table and, after the instrument point and the back
// sight are picked, the radial traverse sheet. The window's survey service
// is a recorder here (the dialogs themselves are tested in tests/survey).

#include <QLabel>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "commands/CmdSurvey.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

struct TDialogCall {
  int Mode, Station, BackSight;
  // The traverse points' state and work mark while the sheet is open.
  uint8_t StationState = 0, StationMark = 0, BackSightMark = 0;
};

class TRecordingSurveyService : public TSurveyService {
 public:
  explicit TRecordingSurveyService(TMainForm& Form) : Form(Form) {}
  void SurveyListDialog(int Mode, int Station, int BackSight) override {
    TDialogCall Call{Mode, Station, BackSight};
    auto& Points = *Form.CanvasP->SurveyPoints;
    if (Station > 0) Call.StationState = Points[Station]->State, Call.StationMark = Points[Station]->Mark;
    if (BackSight > 0) Call.BackSightMark = Points[BackSight]->Mark;
    Calls.push_back(Call);
  }
  TMainForm& Form;
  std::vector<TDialogCall> Calls;
};

class CmdSurveyWindow : public EngineWindowTest {
 protected:
  TMainForm& StartWithEngine() {
    return EngineWindowTest::StartWithEngine([this](TMainForm& F) {
      auto Service = std::make_unique<TRecordingSurveyService>(F);
      Survey = Service.get();
      F.Services().Survey = std::move(Service);
    });
  }
  void ChooseCategory(int Category) {
    Form->MenuBtns->SetSelection(Category);
    Form->MenuBtnsBtnClick();
  }
  // The n-th shown item, as digit key n presses it.
  void Choose(int Item) { Form->MenuP->ClickItem(Item); }
  // A click of Button (1 left, 2 right) with the mouse on world point P.
  void ClickAt(TFPoint P, int Button) {
    Form->Command().MousePixel = Form->CanvasP->WorldToScreen(P);
    Form->MenuPItemClick(Form->MenuP, Form->MenuP->MenuLevel * 10 + Button, 0, 0, 0, std::string());
  }
  QString Caption(int Tag) const { return Form->MenuP->ItemLabels(Tag)->text().mid(1); }
  // Survey points 1 and 2 (index 0 is never a point), far apart.
  void AddPoints() {
    TSurveyPointList& Points = *Form->CanvasP->SurveyPoints;
    Points.clear();
    Points.push_back(nullptr);
    for (const auto& [P, Name] : {std::pair{A, "A"}, std::pair{B, "B"}}) {
      auto Point = std::make_unique<TMvkServey>(P, "", 5, 10, 3, 0.0f, P.X, P.Y, 0, 0, 0);
      Point->Labels[1] = std::make_unique<TMvkText>(P, 0, 1, Name, 0.0f, P, 0, 0, 0);
      Points.push_back(std::move(Point));
    }
    Form->CanvasP->SurveyKindShown.fill(1);
  }
  TMvkServey& Point(int Number) { return *(*Form->CanvasP->SurveyPoints)[static_cast<std::size_t>(Number)]; }

  const TFPoint A{60, 60}, B{300, 220};
  TRecordingSurveyService* Survey = nullptr;
};

TEST_F(CmdSurveyWindow, PointInputItemOpensTheSurveyPointTable) {
  StartWithEngine();
  ChooseCategory(TCmdSurvey::Category);
  const char* Top[] = {"座標系設定", "座標入力", "測点属性", "トラバース計算", "逆トラバース計算", "画地関係", "測点→ﾃﾞｰﾀ作成"};
  for (int Tag = 1; Tag <= 7; ++Tag) EXPECT_EQ(Caption(Tag), QString::fromUtf8(Top[Tag - 1])) << Tag;

  Choose(2);
  EXPECT_EQ(Form->MenuP->MenuLevel, 2);
  EXPECT_EQ(Form->MenuP->Prompt(), QStringLiteral("◆測点入力◆"));
  EXPECT_EQ(Caption(2), QStringLiteral("一覧表(R)"));
  Choose(2);
  ASSERT_EQ(Survey->Calls.size(), 1u);
  EXPECT_EQ(Survey->Calls[0].Mode, 0);
  EXPECT_EQ(Form->MenuP->MenuLevel, 2) << "the point input menu stays";
  // A right click on the canvas is the same item.
  ClickAt(A, 2);
  EXPECT_EQ(Survey->Calls.size(), 2u);
  Form->MenuPItemClick(Form->MenuP, -2, 0, 0, 0, std::string());
  EXPECT_EQ(Form->MenuP->MenuLevel, 0);
  EXPECT_EQ(Caption(1), QStringLiteral("座標系設定"));
}

TEST_F(CmdSurveyWindow, RadialTraverseOpensTheSheetForThePickedPoints) {
  StartWithEngine();
  AddPoints();
  ChooseCategory(TCmdSurvey::Category);
  Choose(4);
  EXPECT_EQ(Form->MenuP->Prompt(), QStringLiteral("◆放射トラバース計算◆　器械点ﾏｳｽ指示"));
  // A click on no survey point is not taken.
  ClickAt(TFPoint{200, 20}, 1);
  EXPECT_EQ(Form->MenuP->MenuLevel, 4);
  EXPECT_EQ(Ui.BeepCount(), 1);

  ClickAt(A, 1);
  EXPECT_EQ(Form->MenuP->MenuLevel, 41);
  EXPECT_EQ(Form->MenuP->Prompt(), QStringLiteral("◆放射トラバース計算◆　後視点ﾏｳｽ指示"));
  EXPECT_EQ(Form->CounterMessages[0], QStringLiteral("器械点＝A"));
  EXPECT_EQ(Point(1).State, 1);
  // The station cannot be its own back sight.
  ClickAt(A, 2);
  EXPECT_TRUE(Survey->Calls.empty());
  EXPECT_EQ(Form->MenuP->MenuLevel, 41);

  ClickAt(B, 2);
  ASSERT_EQ(Survey->Calls.size(), 1u);
  const TDialogCall& Call = Survey->Calls[0];
  EXPECT_EQ(Call.Mode, 1);
  EXPECT_EQ(Call.Station, 1);
  EXPECT_EQ(Call.BackSight, 2);
  EXPECT_EQ(Call.StationState, 1);
  EXPECT_EQ(Call.StationMark, 1);
  EXPECT_EQ(Call.BackSightMark, 2);
  // After the sheet both points look as before and the next station is asked for.
  for (int N : {1, 2}) {
    EXPECT_EQ(Point(N).State, 0) << N;
    EXPECT_EQ(Point(N).Mark, 0) << N;
  }
  EXPECT_EQ(Form->MenuP->MenuLevel, 4);
  EXPECT_EQ(Form->CounterMessages[0], QString());
  EXPECT_EQ(Form->Command().CmdMode, 0);
}

TEST_F(CmdSurveyWindow, EscapeFromTheBackSightReleasesTheStation) {
  StartWithEngine();
  AddPoints();
  ChooseCategory(TCmdSurvey::Category);
  Choose(4);
  ClickAt(B, 2);
  ASSERT_EQ(Point(2).State, 1);
  Form->MenuPItemClick(Form->MenuP, -41, 0, 0, 0, std::string());
  EXPECT_EQ(Form->MenuP->MenuLevel, 4);
  EXPECT_EQ(Point(2).State, 0);
  EXPECT_EQ(Point(2).Mark, 0);
  // A hidden kind is never picked.
  Form->CanvasP->SurveyKindShown[5] = 0;
  ClickAt(B, 1);
  EXPECT_EQ(Form->MenuP->MenuLevel, 4);
  // The radial traverse's new points are asked from the station on.
  Form->CanvasP->SurveyKindShown[5] = 1;
  Form->MenuPItemClick(Form->MenuP, 43, 0, 0, 0, std::string());
  EXPECT_EQ(Form->MenuP->MenuLevel, 43);
  EXPECT_EQ(Form->MenuP->Prompt(), QStringLiteral("◆放射トラバース計算 器械点◆　新点ﾏｳｽ指示　任意(L) / 読取(R)"));
  EXPECT_TRUE(Survey->Calls.empty());
}

}  // namespace
