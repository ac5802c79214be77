// The survey service in a real main window started offscreen: the survey
// command's dialogs open over the current drawing's survey points.

#include <gtest/gtest.h>

#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "survey/MvkSurveyService.h"
#include "survey/ServeyListDlg.h"
#include "tests/mainwindow/MainFormFixture.h"

using namespace survey;

namespace {

class SurveyServiceWindow : public MainFormTest {
 protected:
  TMainForm& StartWithService() {
    TMainForm& F = Started();
    F.Services().Survey = std::make_unique<TMvkSurveyService>(F);
    TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
    Points.clear();
    Points.push_back(nullptr);
    Points.push_back(Named(TFPoint{10, 10}, "K1"));
    Points.push_back(nullptr);  // a deleted number
    Points.push_back(Named(TFPoint{30, 10}, "B3"));
    return F;
  }
  static std::unique_ptr<TMvkServey> Named(TFPoint P, const char* Name) {
    auto Point = std::make_unique<TMvkServey>(P, "", 5, 10, 3, 0.0f, 100.0, P.X, 0, 0, 0);
    Point->Labels[1] = std::make_unique<TMvkText>(P, 0, 1, Name, 0.0f, P, 0, 0, 0);
    return Point;
  }
};

TEST_F(SurveyServiceWindow, TableShowsTheDrawingsPointsByNumber) {
  TMainForm& F = StartWithService();
  bool Shown = false;
  Ui.AnswerModalAs<TServeyListDlg>(mvk::mrCancel, [&Shown](TServeyListDlg& D) {
    Shown = true;
    EXPECT_EQ(D.windowTitle(), QStringLiteral("測点一覧表"));
    EXPECT_EQ(D.Mode(), TTableMode::List);
    const TSurveyTable& T = D.ShownTable();
    EXPECT_EQ(T.Cell(ColName, 1), "K1");
    EXPECT_FALSE(T.HasName(2));
    EXPECT_EQ(T.Cell(ColName, 3), "B3");
  });
  F.Services().Survey->SurveyListDialog(0, -1, -1);
  EXPECT_TRUE(Shown);
  EXPECT_EQ(Ui.StatusText(1), QString()) << "a cancelled table says nothing";

  // Confirmed rows are not yet turned into survey points: the user is told.
  Ui.AnswerModalAs<TServeyListDlg>(mvk::mrOk, [](TServeyListDlg&) {});
  F.Services().Survey->SurveyListDialog(0, -1, -1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("測点の図面への反映はまだ使用できません"));
  EXPECT_EQ(F.CanvasP->SurveyPoints->size(), 4u);
}

TEST_F(SurveyServiceWindow, TraverseSheetOpensForTheStationAndBackSight) {
  TMainForm& F = StartWithService();
  bool Shown = false;
  Ui.AnswerModalAs<TServeyListDlg>(mvk::mrCancel, [&Shown](TServeyListDlg& D) {
    Shown = true;
    EXPECT_EQ(D.windowTitle(), QStringLiteral("放射トラバース計算"));
    EXPECT_EQ(D.Mode(), TTableMode::Traverse);
    EXPECT_EQ(D.FirstNumberText().trimmed(), QStringLiteral("4")) << "the next free number";
  });
  F.Services().Survey->SurveyListDialog(1, 1, 3);
  EXPECT_TRUE(Shown);
  // No station: nothing opens.
  F.Services().Survey->SurveyListDialog(1, 2, 3);
}

}  // namespace
