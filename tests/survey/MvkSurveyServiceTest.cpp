// The survey service in a real main window started offscreen: the survey
// command's dialogs open over the current drawing's survey points.

#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/SurveyOrigin.h"
#include "platform/Cp932.h"
#include "survey/MvkSurveyService.h"
#include "survey/ServeyListDlg.h"
#include "survey/SurveyText.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/mainwindow/WindowShows.h"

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

  EXPECT_EQ(F.CanvasP->UndoList->UndoSteps(), 0);

  // Confirmed rows become the survey points again, as one undo step that
  // marks the drawing modified.
  Ui.AnswerModalAs<TServeyListDlg>(mvk::mrOk, [](TServeyListDlg& D) { D.Table().SetCell(ColName, 3, "B4"); });
  F.Services().Survey->SurveyListDialog(0, -1, -1);
  TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
  ASSERT_EQ(Points.size(), 4u);
  ASSERT_TRUE(Points[3]);
  EXPECT_EQ(Points[3]->Labels[1]->Text, "B4");
  EXPECT_EQ(Points[1]->Labels[0]->Text, "1");
  EXPECT_FALSE(Points[2]);
  EXPECT_EQ(F.CanvasP->UndoList->UndoSteps(), 1);
  EXPECT_EQ(F.CanvasP->UndoList->StepLabel(0), mvk::QStringToCp932(QStringLiteral("測点一覧表")));
  EXPECT_TRUE(F.Current().Modified);
}

// A point deleted in the table takes the parcels through it along, in the
// table's undo step; a parcel whose points all stay is kept.
TEST_F(SurveyServiceWindow, APointDeletedInTheTableRemovesItsParcels) {
  TMainForm& F = StartWithService();
  TParcelList& Parcels = *F.CanvasP->Parcels;
  Parcels.clear();
  for (const std::vector<int32_t>& Numbers : {std::vector<int32_t>{1, 3}, std::vector<int32_t>{3}}) {
    auto Parcel = std::make_unique<TMvkKakuti>();
    for (const int32_t N : Numbers) Parcel->AddPoint(N);
    Parcels.push_back(std::move(Parcel));
  }
  Ui.AnswerModalAs<TServeyListDlg>(mvk::mrOk, [](TServeyListDlg& D) { D.Table().SetCell(ColName, 1, ""); });
  F.Services().Survey->SurveyListDialog(0, -1, -1);
  EXPECT_FALSE((*F.CanvasP->SurveyPoints)[1]);
  ASSERT_EQ(Parcels.size(), 1u);
  EXPECT_EQ(Parcels.front()->Points, (std::vector<int32_t>{3}));
  F.UndoStep(true);
  EXPECT_TRUE((*F.CanvasP->SurveyPoints)[1]);
  EXPECT_EQ(Parcels.size(), 2u);
}

// "削除" gives the later points the numbers one lower: the parcels follow
// their points to the new numbers, a parcel through the deleted point
// goes, and one undo step gives everything back. Nine points 5 m apart
// (number n at X 5 * ((n - 1) / 3), Y 5 * ((n - 1) % 3)) carry three
// parcels of 25 m2.
TEST_F(SurveyServiceWindow, DeletedRowsRenumberTheParcelsPoints) {
  TMainForm& F = StartWithService();
  TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
  Points.resize(1);
  for (int N = 1; N <= 9; ++N) {
    auto Point = Named(TFPoint{static_cast<float>(N), 0}, ("P" + std::to_string(N)).c_str());
    Point->SurveyX = 5.0 * ((N - 1) / 3);
    Point->SurveyY = 5.0 * ((N - 1) % 3);
    Points.push_back(std::move(Point));
  }
  TParcelList& Parcels = *F.CanvasP->Parcels;
  Parcels.clear();
  for (const std::vector<int32_t>& Numbers :
       {std::vector<int32_t>{1, 2, 5, 4}, std::vector<int32_t>{5, 6, 9, 8}, std::vector<int32_t>{2, 3, 6, 5}}) {
    auto Parcel = std::make_unique<TMvkKakuti>();
    for (const int32_t N : Numbers) Parcel->AddPoint(N);
    Parcels.push_back(std::move(Parcel));
  }
  const auto Corners = [&Points](const TMvkKakuti& Parcel) {
    std::vector<std::pair<double, double>> XY;
    for (const int32_t N : Parcel.Points) XY.emplace_back(Points[static_cast<std::size_t>(N)]->SurveyX,
                                                          Points[static_cast<std::size_t>(N)]->SurveyY);
    return XY;
  };
  const auto BCorners = Corners(*Parcels[1]);
  const auto CCorners = Corners(*Parcels[2]);
  Ui.AnswerModalAs<TServeyListDlg>(mvk::mrOk, [](TServeyListDlg& D) {
    D.Table().ToggleMark(4);
    D.DeleteMarked();
  });
  F.Services().Survey->SurveyListDialog(0, -1, -1);
  ASSERT_EQ(Points.size(), 10u);
  EXPECT_FALSE(Points[9]);
  ASSERT_EQ(Parcels.size(), 2u);
  EXPECT_EQ(Parcels[0]->Points, (std::vector<int32_t>{4, 5, 8, 7}));
  EXPECT_EQ(Parcels[1]->Points, (std::vector<int32_t>{2, 3, 5, 4}));
  EXPECT_EQ(Corners(*Parcels[0]), BCorners);
  EXPECT_EQ(Corners(*Parcels[1]), CCorners);
  EXPECT_EQ(F.CanvasP->UndoList->UndoSteps(), 1);
  F.UndoStep(true);
  ASSERT_EQ(Parcels.size(), 3u);
  EXPECT_EQ(Parcels[0]->Points, (std::vector<int32_t>{1, 2, 5, 4}));
  EXPECT_EQ(Parcels[1]->Points, (std::vector<int32_t>{5, 6, 9, 8}));
  EXPECT_EQ(Parcels[2]->Points, (std::vector<int32_t>{2, 3, 6, 5}));
  EXPECT_EQ(Points[4]->SurveyX, 5.0);
  EXPECT_EQ(Points[4]->SurveyY, 0.0);
}

// The table's step taken back and done again with the undo and redo
// buttons: what the window shows after each is what a whole repaint shows
// (the points renumbered by "削除" and the parcels' labels), with no stale
// marks left until the next repaint.
TEST_F(SurveyServiceWindow, UndoAndRedoOfTheTableShowWhatTheyChanged) {
  TMainForm& F = StartWithService();
  F.resize(1024, 768);
  F.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F));
  TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
  Points.resize(1);
  for (int N = 1; N <= 9; ++N) {
    auto Point = Named(TFPoint{static_cast<float>(20 * N), 40}, ("P" + std::to_string(N)).c_str());
    Point->SurveyX = 5.0 * ((N - 1) / 3);
    Point->SurveyY = 5.0 * ((N - 1) % 3);
    Points.push_back(std::move(Point));
  }
  TParcelList& Parcels = *F.CanvasP->Parcels;
  Parcels.clear();
  for (const std::vector<int32_t>& Numbers : {std::vector<int32_t>{1, 2, 5, 4}, std::vector<int32_t>{5, 6, 9, 8}}) {
    auto Parcel = std::make_unique<TMvkKakuti>();
    for (const int32_t N : Numbers) Parcel->AddPoint(N);
    Parcels.push_back(std::move(Parcel));
  }
  Ui.AnswerModalAs<TServeyListDlg>(mvk::mrOk, [](TServeyListDlg& D) {
    D.Table().ToggleMark(4);
    D.DeleteMarked();
  });
  F.Services().Survey->SurveyListDialog(0, -1, -1);
  TMvkCanvas& Canvas = *F.CanvasP;
  const auto WholeRepaint = [&Canvas] {
    Canvas.Invalidate();
    QCoreApplication::processEvents();
    return Canvas.Screen.copy();
  };
  const struct {
    const char* Button;
    std::function<void()> Press;
  } Steps[] = {{"undo", [&F] { F.UndoBtnClick(); }}, {"redo", [&F] { F.RedoBtnClick(); }},
               {"undo again", [&F] { F.UndoBtnClick(); }}};
  for (const auto& Step : Steps) {
    SCOPED_TRACE(Step.Button);
    const testwindow::TWindowShows Shows = testwindow::WindowAfter(Canvas, Step.Press);
    const QImage Whole = WholeRepaint();
    EXPECT_NE(Whole, Shows.Before) << "the step changes what the canvas shows";
    EXPECT_EQ(Shows.Window, Whole);
  }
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

// The traverse's results become points: an existing number is replaced only
// when the user says so, and undo takes the new points away in one step.
TEST_F(SurveyServiceWindow, TraverseResultsBecomePointsAndUndoTakesThemBack) {
  TMainForm& F = StartWithService();
  Ui.AnswerModalAs<TServeyListDlg>(mvk::mrOk, [](TServeyListDlg& D) {
    // Registered from number 3, the back sight's.
    D.SetTraverseValues(QStringLiteral("  0.0000"), QStringLiteral("0.000"), QStringLiteral("  3"));
    TSurveyTable& In = D.Table();
    for (int Row = 1; Row <= 3; ++Row) {
      In.SetCell(ColNumber, Row, FormatInt("%4lld", Row));
      In.SetCell(ColName, Row, "N" + std::to_string(Row));
      In.SetCell(ColX, Row, Format("%9.4f", 30.0 * Row));
      In.SetCell(ColY, Row, " 10.000");
      In.SetCell(ColHeight, Row, "  90.0000");
      In.SetCell(ColMemo, Row, "0.000");
    }
    D.ToggleResults();
    ASSERT_TRUE(D.ShowingResults());
  });
  Ui.AnswerMessage(mvk::mrNo);  // point 3 (B3) exists: kept
  F.Services().Survey->SurveyListDialog(1, 1, 3);
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages().first().startsWith(QStringLiteral("測点3（B3）は既に存在します")));
  TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
  ASSERT_EQ(Points.size(), 6u);
  EXPECT_EQ(Points[3]->Labels[1]->Text, "B3");
  EXPECT_EQ(Points[5]->Labels[1]->Text, "N3");
  EXPECT_TRUE(F.Current().Modified);
  F.UndoBtnClick();
  EXPECT_EQ(Points.size(), 4u);
  EXPECT_EQ(Points[3]->Labels[1]->Text, "B3");
}

// The measurement put back to its start: entry 0 alone is kept, the total
// is 0, and with the panel the first step of its mode is prompted (the
// inverse traverse letting go of every survey point); without the panel
// the values are cleared and nothing else changes.
TEST_F(SurveyServiceWindow, StartSurveyMeasureEmptiesTheMeasurement) {
  TMainForm& F = StartWithService();
  const auto Fill = [&F] {
    F.Measure.MeasureValues.assign(3, TSurveyValue{TFPoint{5, 5}, QString(), 1, 2});
    F.Measure.MeasureTotal = 12;
  };
  Fill();
  F.Command().CmdMode = 31;
  F.Services().Survey->StartSurveyMeasure();
  ASSERT_EQ(F.Measure.MeasureValues.size(), 1u);
  EXPECT_EQ(F.Measure.MeasureValues[0].Point.X, 0.0f);
  EXPECT_EQ(F.Measure.MeasureTotal, 0);
  EXPECT_EQ(F.Command().CmdMode, 31) << "without the panel the mode stays";

  F.ShowInfoPanel(true);
  F.InfoP->SetMode(3);
  (*F.CanvasP->SurveyPoints)[1]->SetState(stSelected);
  (*F.CanvasP->SurveyPoints)[1]->Mark = 2;
  Fill();
  for (int Twice = 0; Twice < 2; ++Twice) {
    F.Services().Survey->StartSurveyMeasure();
    EXPECT_EQ(F.Measure.MeasureValues.size(), 1u);
    EXPECT_EQ(F.Command().CmdMode, 0);
    EXPECT_EQ(F.MenuP->Prompt(), QStringLiteral("◆逆トラバース計算◆　後視点ﾏｳｽ指示"));
    EXPECT_EQ(F.MenuP->MenuLevel, 5);
    EXPECT_EQ((*F.CanvasP->SurveyPoints)[1]->State, stNormal);
    EXPECT_EQ((*F.CanvasP->SurveyPoints)[1]->Mark, 0);
  }
}

// A survey coordinate system is set whole or not at all: one that would
// put a survey point off the paper (or holds no number the paper can
// take) stores nothing, moves no point and logs no undo step; one that
// fits moves every point as one step. The base-point dialog and
// automation both ask SurveyOriginRefusal.
TEST_F(SurveyServiceWindow, ASurveyOriginIsSetWholeOrNotAtAll) {
  TMainForm& F = StartWithService();
  TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double X, Y;
    float Angle;
    int Off;  // points off the paper; -1: no number the paper takes
  } Cases[] = {
      {1.0e10, 0, 0, -1}, {0, -1.0e10, 0, -1}, {NaN, 0, 0, -1}, {0, 2.0e9, 0, -1},
      // 1:100: a metre is ten millimetres of paper.
      {9.0e8, 0, 0, 2}, {5.0e8, 5.0e8, 45, 2},
      {100.0, 10.0, 0, 0}, {-50.5, 20.25, 30, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.X) + " " + std::to_string(C.Y) + " " + std::to_string(C.Angle));
    const TSurveyOrigin Before = CurrentSurveyOrigin(F);
    const TFPoint Was1 = Points[1]->GetPos();
    const TFPoint Was3 = Points[3]->GetPos();
    const int Steps = F.CanvasP->UndoList->UndoSteps();
    F.Current().Modified = false;
    const TSurveyOrigin Typed{TFPoint{50, 40}, C.X, C.Y, C.Angle};
    if (C.Off >= 0) {
      EXPECT_EQ(F.Services().Survey->SurveyPointsOffPaper(Typed.Point, C.X, C.Y, C.Angle), C.Off);
    }
    const QString Why = SetSurveyOrigin(F, Typed);
    const TSurveyOrigin After = CurrentSurveyOrigin(F);
    if (C.Off != 0) {
      EXPECT_EQ(Why, C.Off < 0 ? QStringLiteral("許容範囲外の数値です")
                               : QStringLiteral("この基点座標では測点2点が用紙の範囲外になるため、設定できません。"));
      EXPECT_EQ(After.X, Before.X);
      EXPECT_EQ(After.Y, Before.Y);
      EXPECT_EQ(After.Point.X, Before.Point.X);
      EXPECT_EQ(After.AxisAngle, Before.AxisAngle);
      EXPECT_EQ(Points[1]->GetPos().X, Was1.X);
      EXPECT_EQ(Points[3]->GetPos().Y, Was3.Y);
      EXPECT_EQ(F.CanvasP->UndoList->UndoSteps(), Steps);
      EXPECT_FALSE(F.Current().Modified);
    } else {
      EXPECT_EQ(Why, QString());
      EXPECT_EQ(After.X, C.X);
      EXPECT_EQ(After.Y, C.Y);
      EXPECT_EQ(After.AxisAngle, C.Angle);
      EXPECT_EQ(F.CanvasP->UndoList->UndoSteps(), Steps + 1);
      EXPECT_TRUE(F.Current().Modified);
    }
  }
}

}  // namespace
