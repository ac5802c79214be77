// The survey command's registration, label change, area table and labels
// to texts in a real window over the real survey service.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "commands/CmdSurvey.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "dialoglib/MvkStringGrid.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "survey/KakutiDlg.h"
#include "survey/KyuSekiHyoDlg.h"
#include "survey/MvkSurveyService.h"
#include "survey/SurveyGridDlg.h"
#include "tests/commands/EngineWindowFixture.h"
#include "tests/survey/SurveyTestSupport.h"
#include "tests/survey/TwoDecimalRectangles.h"

namespace {

class CmdSurveyRegister : public EngineWindowTest {
 protected:
  // Five points; the first four a 20 m x 15 m rectangle in survey
  // coordinates (X northing, Y easting), each with a number and a name label.
  TMainForm& Start() {
    TMainForm& F = StartWithEngine([](TMainForm& W) { W.Services().Survey = std::make_unique<TMvkSurveyService>(W); });
    TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
    Points.clear();
    Points.push_back(nullptr);
    const TFPoint Corners[] = {{50, 50}, {150, 50}, {150, 125}, {50, 125}, {250, 100}};
    int N = 1;
    for (const TFPoint P : Corners) {
      auto Point = std::make_unique<TMvkServey>(P, "", 5, 10, 3, 0.0f, (P.X - 50) / 5, (P.Y - 50) / 5, 0, 0, 0);
      Point->Labels[0] = std::make_unique<TMvkText>(TFPoint{P.X - 3, P.Y + 1}, 0, 1, std::to_string(N), 0.0f,
                                                    TFPoint{P.X - 1, P.Y + 1}, 0, 0, 0);
      Point->Labels[1] = std::make_unique<TMvkText>(TFPoint{P.X + 1, P.Y + 1}, 0, 1, "P" + std::to_string(N), 0.0f,
                                                    TFPoint{P.X + 4, P.Y + 1}, 0, 0, 0);
      Points.push_back(std::move(Point));
      ++N;
    }
    F.CanvasP->SurveyKindShown.fill(1);
    F.MenuBtns->SetSelection(TCmdSurvey::Category);
    F.MenuBtnsBtnClick();
    return F;
  }
  void Click(TFPoint P, int32_t Index) {
    Form->Command().MousePixel = Form->CanvasP->WorldToScreen(P);
    Form->MenuPItemClick(Form->MenuP, Index, 0, 0, 0, std::string());
  }
  // Collects the four corners (the second one twice) and ends.
  void RegisterRectangle() {
    Click({}, 6);
    Click({}, 61);
    Click({50, 50}, 611);
    Click({150, 50}, 6111);
    Click({150, 50}, 6111);
    Click({150, 125}, 6111);
    Click({50, 125}, 6111);
    Click({}, 6113);
  }
  TParcelList& Parcels() { return *Form->CanvasP->Parcels; }
};

TEST_F(CmdSurveyRegister, ARegisteredParcelIsOneUndoStep) {
  TMainForm& F = Start();
  QString AreaShown;
  Ui.AnswerModalAs<survey::TKakutiDlg>(mvk::mrOk, [&AreaShown](survey::TKakutiDlg& D) {
    AreaShown = D.MensekiST->text();
    D.KNameEd->setText(QStringLiteral("590"));
    D.TimokuCB->setCurrentText(QStringLiteral("自由な地目"));
  });
  RegisterRectangle();
  EXPECT_EQ(Ui.BeepCount(), 1);
  ASSERT_EQ(Parcels().size(), 1u);
  const TMvkKakuti& P = *Parcels().front();
  EXPECT_EQ(AreaShown, QStringLiteral(" 300.000000"));
  EXPECT_EQ(P.Points, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_DOUBLE_EQ(P.Area, 300);
  EXPECT_EQ(P.AreaLabel->Text, U("300.00㎡"));
  EXPECT_EQ(P.NameLabel->Text, "590");
  EXPECT_EQ(P.CategoryLabel->Text, U("自由な地目"));
  // The labels stand one under the other, centred on the points' box.
  EXPECT_FLOAT_EQ((P.NameLabel->GetPos().X + P.NameLabel->EndPos.X) / 2, 100);
  EXPECT_GT(P.NameLabel->GetPos().Y, P.CategoryLabel->GetPos().Y);
  EXPECT_GT(P.OwnerLabel->GetPos().Y, P.AreaLabel->GetPos().Y);
  EXPECT_EQ((*F.CanvasP->SurveyPoints)[1]->State, 0);
  EXPECT_TRUE(F.Current().Modified);
  EXPECT_EQ(F.CanvasP->UndoList->StepLabel(0), U("画地登録"));
  F.UndoStep(true);
  EXPECT_TRUE(Parcels().empty());
}

// The area the dialog shows and the label a registration writes are the
// exact two-decimal areas, whichever side of them the double falls.
TEST_F(CmdSurveyRegister, TwoDecimalAreasAreLabelledExactly) {
  TMainForm& F = Start();
  TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
  for (const TTwoDecimalRectangle& R : TwoDecimalRectangles(60)) {
    const double Corners[4][2] = {{0, 0}, {R.Side1(), 0}, {R.Side1(), R.Side2()}, {0, R.Side2()}};
    for (int i = 0; i < 4; ++i) {
      Points[static_cast<std::size_t>(i) + 1]->SurveyX = Corners[i][0];
      Points[static_cast<std::size_t>(i) + 1]->SurveyY = Corners[i][1];
    }
    Ui.AnswerModal(mvk::mrOk);
    RegisterRectangle();
    ASSERT_FALSE(Parcels().empty());
    EXPECT_EQ(mvk::Cp932ToQString(Parcels().back()->AreaLabel->Text),
              HundredthsText(R.AreaHundredths()) + QStringLiteral("㎡"))
        << R.Metres << " x " << R.Hundredths;
  }
  EXPECT_EQ(Parcels().size(), 60u);
}

// While corners are collected the dotted outline shows its edges and,
// from the second edge on, the closing line from the newest corner back to
// the first; Esc takes an edge back and moves the closing line with it.
TEST_F(CmdSurveyRegister, TheOutlineClosesBackToTheFirstCorner) {
  TMainForm& F = Start();
  const auto Outline = [&F] {
    std::vector<std::pair<TFPoint, TFPoint>> Lines;
    for (int i = 0; i < F.CollectedPoints->Count(); ++i) {
      const auto* Line = static_cast<const TMvkLine*>(F.CollectedPoints->Item(i));
      Lines.emplace_back(Line->Pos, Line->EndPos);
    }
    return Lines;
  };
  const auto Is = [](const std::pair<TFPoint, TFPoint>& L, TFPoint A, TFPoint B) {
    return L.first.X == A.X && L.first.Y == A.Y && L.second.X == B.X && L.second.Y == B.Y;
  };
  Click({}, 6);
  Click({}, 61);
  Click({50, 50}, 611);
  EXPECT_TRUE(Outline().empty());
  Click({150, 50}, 6111);
  ASSERT_EQ(Outline().size(), 1u);  // the closing line would lie on the edge
  Click({150, 125}, 6111);
  auto Lines = Outline();
  ASSERT_EQ(Lines.size(), 3u);
  EXPECT_TRUE(Is(Lines[0], {150, 50}, {150, 125}));
  EXPECT_TRUE(Is(Lines[1], {50, 50}, {150, 50}));
  EXPECT_TRUE(Is(Lines[2], {150, 125}, {50, 50}));
  Click({50, 125}, 6111);
  Lines = Outline();
  ASSERT_EQ(Lines.size(), 4u);
  EXPECT_TRUE(Is(Lines[3], {50, 125}, {50, 50}));
  // A repaint draws the closing line with the edges.
  EXPECT_EQ(F.Command().CmdMode, 46);
  Click({}, -611);
  Lines = Outline();
  ASSERT_EQ(Lines.size(), 3u);
  EXPECT_TRUE(Is(Lines[2], {150, 125}, {50, 50}));
  Click({}, -611);
  EXPECT_EQ(Outline().size(), 1u);
  Ui.AnswerModal(mvk::mrCancel);
  Click({}, 6113);
  EXPECT_TRUE(Outline().empty());
}

TEST_F(CmdSurveyRegister, CancelLeavesNoParcelAndTheLabelsChangeWithUndo) {
  TMainForm& F = Start();
  Ui.AnswerModal(mvk::mrCancel);
  RegisterRectangle();
  EXPECT_TRUE(Parcels().empty());
  EXPECT_EQ((*F.CanvasP->SurveyPoints)[1]->State, stSelected);

  Ui.AnswerModal(mvk::mrOk);
  RegisterRectangle();
  ASSERT_EQ(Parcels().size(), 1u);
  // Esc takes back the last collected point; with none left the level is 61.
  Click({}, 61);
  Click({50, 50}, 611);
  EXPECT_EQ(F.MenuP->MenuLevel, 611);
  Click({}, -611);
  EXPECT_EQ(F.MenuP->MenuLevel, 61);
  Click({}, -61);

  Click({100, 90}, 62);
  ASSERT_EQ(F.MenuP->MenuLevel, 62);
  Ui.AnswerModalAs<survey::TKakutiDlg>(mvk::mrOk, [](survey::TKakutiDlg& D) {
    EXPECT_EQ(D.MensekiST->text(), QStringLiteral(" 300.000000"));
    D.ShoyuEd->setText(QStringLiteral("山田"));
  });
  Click({}, 623);
  EXPECT_EQ(Parcels().front()->OwnerLabel->Text, U("山田"));
  F.UndoStep(true);
  EXPECT_EQ(Parcels().front()->OwnerLabel->Text, "");
}

TEST_F(CmdSurveyRegister, TheAreaTableAsksForItsPatternOnce) {
  TMainForm& F = Start();
  Ui.AnswerModal(mvk::mrOk);
  RegisterRectangle();
  Click({}, -61);
  Click({}, 64);
  ASSERT_EQ(F.MenuP->MenuLevel, 64);
  Ui.AnswerModalAs<survey::TKyuSekiHyoDlg>(mvk::mrOk, [](survey::TKyuSekiHyoDlg& D) { D.TuboCB->setChecked(true); });
  QString Tsubo;
  Ui.AnswerModalAs<survey::TSurveyGridDlg>(mvk::mrCancel, [&Tsubo](survey::TSurveyGridDlg& D) {
    EXPECT_EQ(D.Tag, 7);
    Tsubo = D.SurveyGrid->Cell(3, D.SurveyGrid->rowCount() - 1);
  });
  Click({100, 90}, 641);
  EXPECT_EQ(Tsubo, QStringLiteral("     90.75坪"));
  // The pattern stays: the next table shows the window only.
  Ui.AnswerModalAs<survey::TSurveyGridDlg>(mvk::mrCancel, [](survey::TSurveyGridDlg&) {});
  Click({100, 90}, 641);
  EXPECT_EQ(Ui.PendingAnswers(), 0u);
}

TEST_F(CmdSurveyRegister, ShownLabelsBecomeTextsInOneStep) {
  TMainForm& F = Start();
  F.CanvasP->SurveyLabelShown = {1, 1, 0, 0};
  F.CanvasP->SurveyKindShown[5] = 1;
  (*F.CanvasP->SurveyPoints)[5]->PointKind = 1;
  F.CanvasP->SurveyKindShown[1] = 0;  // point 5 is of a hidden kind
  F.CanvasP->CurLayer = 3;
  const int Before = F.CanvasP->DocLists[lkTexts]->Count();
  Click({}, 7);
  Click({}, 72);
  EXPECT_EQ(F.CanvasP->DocLists[lkTexts]->Count(), Before + 8);
  EXPECT_EQ(F.CanvasP->UndoList->StepLabel(0), U("測点→文字"));
  F.UndoStep(true);
  EXPECT_EQ(F.CanvasP->DocLists[lkTexts]->Count(), Before);
}

}  // namespace
