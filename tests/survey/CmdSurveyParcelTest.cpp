// The survey command's parcel steps in a real window over the real survey
// service: a parcel picked by a click inside it, a point taken out of it and
// one added on a side (the area recomputed, each change one undo step), and
// a parcel deleted after the question and brought back by undo.

#include <gtest/gtest.h>

#include "commands/CmdSurvey.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "operations/ParallelTools.h"
#include "survey/MvkSurveyService.h"
#include "tests/commands/EngineWindowFixture.h"
#include "tests/survey/SurveyTestSupport.h"

namespace {

class CmdSurveyParcels : public EngineWindowTest {
 protected:
  TMainForm& Start() {
    TMainForm& F = StartWithEngine([](TMainForm& W) { W.Services().Survey = std::make_unique<TMvkSurveyService>(W); });
    TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
    Points.clear();
    Points.push_back(nullptr);
    // A square of 10 m sides (survey coordinates) and a fifth point outside.
    const TFPoint Corners[] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}, {250, 100}};
    for (const TFPoint P : Corners) {
      auto Point = std::make_unique<TMvkServey>(P, "", 5, 10, 3, 0.0f, P.X / 10, P.Y / 10, 0, 0, 0);
      Point->Labels[1] = std::make_unique<TMvkText>(P, 0, 1, "P", 0.0f, P, 0, 0, 0);
      Points.push_back(std::move(Point));
    }
    F.CanvasP->SurveyKindShown.fill(1);
    auto Parcel = std::make_unique<TMvkKakuti>();
    Parcel->Points = {1, 2, 3, 4};
    Parcel->Area = 100;
    Parcel->AreaLabel = std::make_unique<TMvkText>(TFPoint{100, 100}, 0, 1, "100.00", 0.0f, TFPoint{110, 100}, 0, 0, 0);
    F.CanvasP->Parcels->push_back(std::move(Parcel));
    F.MenuBtns->SetSelection(TCmdSurvey::Category);
    F.MenuBtnsBtnClick();
    return F;
  }
  void Click(TFPoint P, int32_t Index) {
    Form->Command().MousePixel = Form->CanvasP->WorldToScreen(P);
    Form->MenuPItemClick(Form->MenuP, Index, 0, 0, 0, std::string());
  }
  TMvkKakuti& Parcel() { return *Form->CanvasP->Parcels->front(); }
};

TEST_F(CmdSurveyParcels, PointsTakenOutAndAddedOnASideAsUndoSteps) {
  TMainForm& F = Start();
  Click({}, 6);
  Click({100, 100}, 62);
  ASSERT_EQ(F.MenuP->MenuLevel, 62);
  EXPECT_EQ(Parcel().State, 1);
  // Point 5 is no corner of the parcel.
  Click({250, 100}, 622);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("画地構成点ではありません"));
  Click({150, 150}, 622);
  EXPECT_EQ(Parcel().Points, (std::vector<int32_t>{1, 2, 4}));
  EXPECT_DOUBLE_EQ(Parcel().Area, 50);
  EXPECT_EQ(Parcel().AreaLabel->Text, U("50.00㎡"));
  EXPECT_EQ(F.CanvasP->UndoList->StepLabel(0), U("画地変形"));

  // A click on the closing side (4 back to 1) and then on point 3: it goes to the end.
  Click({50, 100}, 621);
  ASSERT_EQ(F.MenuP->MenuLevel, 621);
  EXPECT_EQ(F.MenuP->Prompt(), QStringLiteral("◆画地構成点追加◆ 測点ﾏｳｽ指示"));
  Click({50, 50}, 6211);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("画地構成点に含まれています"));
  Click({150, 150}, 6211);
  EXPECT_EQ(Parcel().Points, (std::vector<int32_t>{1, 2, 4, 3}));
  EXPECT_EQ(F.MenuP->MenuLevel, 62);
  F.UndoStep(true);
  EXPECT_EQ(Parcel().Points, (std::vector<int32_t>{1, 2, 4}));
  F.UndoStep(true);
  EXPECT_EQ(Parcel().Points, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Parcel().AreaLabel->Text, "100.00");
}

TEST_F(CmdSurveyParcels, ADeletedParcelComesBackWithUndo) {
  TMainForm& F = Start();
  Click({}, 6);
  Click({}, 63);
  ASSERT_EQ(F.MenuP->MenuLevel, 63);
  Click({300, 250}, 631);
  EXPECT_EQ(F.CanvasP->Parcels->size(), 1u) << "a click outside every parcel picks none";
  Ui.AnswerMessage(mvk::mrNo);
  Click({100, 100}, 631);
  EXPECT_EQ(F.CanvasP->Parcels->size(), 1u);
  EXPECT_EQ(Parcel().State, 0);
  Ui.AnswerMessage(mvk::mrYes);
  Click({100, 100}, 631);
  EXPECT_TRUE(F.CanvasP->Parcels->empty());
  EXPECT_TRUE(F.Current().Modified);
  F.UndoStep(true);
  ASSERT_EQ(F.CanvasP->Parcels->size(), 1u);
  EXPECT_EQ(Parcel().Points.size(), 4u);
}

}  // namespace

namespace {

// The parcel menu shows the parcels' outlines until another category is
// chosen; registration draws its dotted outline (band 46) and takes it off
// at the end; changing a point runs the two-side band (53) from its
// neighbours, adding one from the side's ends.
TEST_F(CmdSurveyParcels, OutlinesAndBandsWhileParcelsArePicked) {
  TMainForm& F = Start();
  EXPECT_FALSE(F.Command().ParcelOutlines);
  Click({}, 6);
  EXPECT_TRUE(F.Command().ParcelOutlines);

  Click({}, 61);
  Click({50, 50}, 611);
  EXPECT_EQ(F.Command().CmdMode, 46);
  EXPECT_EQ(F.Command().SecondPoint, (TFPoint{50, 50}));
  Click({150, 50}, 6111);
  Click({150, 150}, 6111);
  EXPECT_EQ(F.CollectedPoints->Count(), 3);  // two edges and the closing line
  EXPECT_EQ(F.Command().StartPoint, (TFPoint{150, 150}));
  Click({}, -611);
  EXPECT_EQ(F.CollectedPoints->Count(), 1);
  EXPECT_EQ(F.Command().StartPoint, (TFPoint{150, 50}));
  Ui.AnswerModal(mvk::mrCancel);
  Click({}, 6113);
  EXPECT_EQ(F.Command().CmdMode, 0);
  EXPECT_EQ(F.CollectedPoints->Count(), 0);
  Click({}, -61);

  Click({100, 100}, 62);
  Click({150, 150}, 621);
  EXPECT_EQ(F.Command().CmdMode, 53);
  EXPECT_EQ(DoubleLineState().TwoSideBase, (std::array<TFPoint, 2>{TFPoint{150, 50}, TFPoint{50, 150}}));
  Click({}, -621);
  EXPECT_EQ(F.Command().CmdMode, 0);
  Click({100, 50}, 621);
  EXPECT_EQ(F.Command().CmdMode, 53);
  EXPECT_EQ(DoubleLineState().TwoSideBase, (std::array<TFPoint, 2>{TFPoint{50, 50}, TFPoint{150, 50}}));
  Click({}, -621);
  Click({}, -62);

  F.MenuBtns->SetSelection(1);
  F.MenuBtnsBtnClick();
  EXPECT_FALSE(F.Command().ParcelOutlines);
}

}  // namespace
