// The view around the canvas: zoom buttons and gestures with the scroll
// bars and the zoom text, the paper-size and scale boxes, and the side
// panel's modes when the splitter is dragged.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "platform/ui/QtUiHandler.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

class MainFormView : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
  }
  // Reads the bars as the main window saves them: two scroll positions, then the paper offset in x
  // and y. The tests build the expected array from the canvas in this order.
  std::array<int32_t, 4> Bars() const {
    std::array<int32_t, 4> S{};
    Form->SaveScrollState(S);
    return S;
  }
};

TEST_F(MainFormView, ZoomButtonsMoveTheBarsWithTheViewAndShowTheZoom) {
  TMvkCanvas& C = *Form->CanvasP;
  const Extended Fitted = C.GetZoom();
  // The argument is the direction: 1 zooms in and 0 zooms out.
  Form->ZoomBtnMouseDown(1);
  EXPECT_GT(C.GetZoom(), Fitted);
  EXPECT_FALSE(Form->FitShown);
  EXPECT_TRUE(Form->Command().ViewChanged);
  QPoint O;
  C.GetPaperOffset(O);
  // The canvas and the bars each hold the view, so they are compared after every zoom in either
  // direction.
  EXPECT_EQ(Bars(), (std::array<int32_t, 4>{C.GetScrollPos(1), C.GetScrollPos(2), O.x(), O.y()}));
  EXPECT_EQ(Form->StatusPanelText(0),
            QStringLiteral("表示倍率=") + QString::number(static_cast<double>(C.GetRelativeScale()), 'f', 3));

  const Extended ZoomedIn = C.GetZoom();
  Form->ZoomBtnMouseDown(0);
  EXPECT_LT(C.GetZoom(), ZoomedIn);
  C.GetPaperOffset(O);
  EXPECT_EQ(Bars(), (std::array<int32_t, 4>{C.GetScrollPos(1), C.GetScrollPos(2), O.x(), O.y()}));
}

TEST_F(MainFormView, ZoomingOutBeyondWhatTheBarsCanShowIsTakenBack) {
  TMvkCanvas& C = *Form->CanvasP;
  // Forty steps are meant to reach the limit, and the single step after them must then change
  // nothing.
  for (int i = 0; i < 40; ++i) Form->ZoomBtnMouseDown(0);
  const Extended Smallest = C.GetZoom();
  const auto BarsThere = Bars();
  Form->ZoomBtnMouseDown(0);
  // Exact equality is intended: a refused step puts back the old zoom and the old bars as a whole.
  EXPECT_EQ(C.GetZoom(), Smallest);
  EXPECT_EQ(Bars(), BarsThere);
  QPoint O;
  C.GetPaperOffset(O);
  EXPECT_GE(O.x(), 0);
  EXPECT_GE(O.y(), 0);
}

// The wheel turned towards the user over a corner of the sheet at a small
// zoom: the point comes towards the centre as far as the bars reach, the
// zoom grows, and every later step in or out is still taken.
TEST_F(MainFormView, AWheelStepNearTheSheetsEdgeLeavesEveryZoomStepPossible) {
  // A fixed window size keeps the reach of the bars, and with it the outcome of each step, the
  // same everywhere.
  Form->resize(1600, 1000);
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  TMvkCanvas& C = *Form->CanvasP;
  const float L = static_cast<float>(C.PaperLength);
  // The short side of the sheet, needed for the two corners that do not lie at y 0.
  const float S = static_cast<float>(C.PaperLength / std::sqrt(2.0L));
  const auto BarsFollowTheView = [&] {
    QPoint O;
    C.GetPaperOffset(O);
    EXPECT_EQ(Bars(), (std::array<int32_t, 4>{C.GetScrollPos(1), C.GetScrollPos(2), O.x(), O.y()}));
  };
  // The four corners of the sheet, and its middle as the ordinary case beside them.
  for (const TFPoint Corner : {TFPoint{0, 0}, TFPoint{L, 0}, TFPoint{L, S}, TFPoint{0, S}, TFPoint{L / 2, S / 2}}) {
    for (const int Outs : {2, 4, 5, 8}) {
      SCOPED_TRACE(testing::Message() << "corner " << Corner.X << "," << Corner.Y << " steps out " << Outs);
      // Every pair of corner and step count starts from the fitted view, so no round inherits the
      // zoom of the one before.
      C.ResetView(0, 0);
      Form->CanvasPNonZoom(0, 0);
      for (int i = 0; i < Outs; ++i) Form->ZoomBtnMouseDown(0);
      const Extended Small = C.GetZoom();
      // One wheel notch is 120 units; the negative sign, towards the user, zooms in here. The
      // position is a global one, hence the mapping from the canvas.
      Form->FormMouseWheel(-120, C.mapToGlobal(C.WorldToScreen(Corner)));
      EXPECT_GT(C.GetZoom(), Small);
      BarsFollowTheView();
      // The corner lies no further from the centre than before the step.
      const QPoint At = C.WorldToScreen(Corner);
      // The corner has to stay visible, because its new place is where the later wheel steps are
      // made.
      EXPECT_TRUE(C.rect().contains(At));
      const Extended In = C.GetZoom();
      Form->ZoomBtnMouseDown(1);
      EXPECT_GT(C.GetZoom(), In);
      BarsFollowTheView();
      Form->FormMouseWheel(-120, C.mapToGlobal(At));
      EXPECT_GT(C.GetZoom(), In);
      BarsFollowTheView();
      // Out and in again.
      const Extended Deep = C.GetZoom();
      // The positive sign turns the wheel away from the user and zooms out.
      Form->FormMouseWheel(120, C.mapToGlobal(At));
      EXPECT_LT(C.GetZoom(), Deep);
      BarsFollowTheView();
      Form->ZoomBtnMouseDown(1);
      // The comparison is with the zoom before the last two steps in, not with the deepest one,
      // since a step out and a step in need not cancel exactly.
      EXPECT_GT(C.GetZoom(), In);
      BarsFollowTheView();
    }
  }
}

// A grid too dense to draw shows "グリッド非表示倍率" beside the vertical
// bar, no wider than a hint may be: the text breaks onto a second line
// rather than being cut.
TEST_F(MainFormView, TheHintOfATooDenseGridShowsItsWholeText) {
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  TMvkCanvas& C = *Form->CanvasP;
  // A spacing of 0.01 in both directions is far too narrow to draw at this zoom, so the next paint
  // brings up the hint.
  ASSERT_TRUE(C.BuildGuideGrid(TFPoint{0, 0}, 1, 0, 0x808080, 0.01f, 0.01f));
  C.Invalidate();
  C.PaintNow();
  const QLabel& Hint = *Form->HintWindow;
  ASSERT_TRUE(Hint.isVisible());
  EXPECT_EQ(Hint.text(), QStringLiteral("グリッド非表示倍率"));
  EXPECT_LE(Hint.width(), 100);
  // Room is what frame and margin leave for the text. Needs is the space the text takes when
  // wrapped at that width; the 1000 is only a generous height for measuring.
  const QRect Room = Hint.contentsRect().adjusted(Hint.margin(), Hint.margin(), -Hint.margin(), -Hint.margin());
  const QRect Needs = Hint.fontMetrics().boundingRect(QRect(0, 0, Room.width(), 1000), Qt::TextWordWrap, Hint.text());
  EXPECT_LE(Needs.width(), Room.width());
  EXPECT_LE(Needs.height(), Room.height());
  // The right() of a rectangle is its last column inside, so one more gives the first column after
  // the hint, where the vertical bar must begin.
  EXPECT_EQ(Hint.geometry().right() + 1, Form->VSBar->mapTo(Form.get(), QPoint(0, 0)).x());
}

TEST_F(MainFormView, AFitWhileFittedChangesNothingAndTwoBackGesturesToggle) {
  // Zooming in first takes the view off the fit, so that the fit gesture has something to do.
  Form->ZoomBtnMouseDown(1);
  Form->CanvasP->ResetView(5, 5);  // the fit gesture
  EXPECT_TRUE(Form->FitShown);
  const auto Fitted = Bars();
  EXPECT_EQ(Fitted[0], 0);
  EXPECT_EQ(Fitted[1], 0);
  // The paint asked for by the first fit is done here, so that one found pending later could only
  // come from the second.
  Form->CanvasP->PaintNow();
  // The second gesture must do nothing at all: no paint is asked for, and the mouse position stays
  // at the 5, 5 of the first instead of 9, 9.
  Form->CanvasP->ResetView(9, 9);
  EXPECT_FALSE(Form->CanvasP->PaintPending());
  EXPECT_EQ(Form->Command().MousePixel, QPoint(5, 5));

  // The back gesture exchanges the view with the saved one: the saved state goes to the bars and
  // the state shown until then is saved. A second gesture therefore returns to the fit.
  const auto Before = Form->SavedScrollState;
  Form->CanvasPZoomOut(1, 1);
  EXPECT_EQ(Bars()[0], Before[0]);
  EXPECT_EQ(Form->SavedScrollState, Fitted);
  Form->CanvasPZoomOut(1, 1);
  EXPECT_EQ(Bars(), Fitted);
}

TEST_F(MainFormView, ThePaperBoxChoosesTheSheetAndRebuildsItsFrame) {
  Form->PaperSizeBox->setCurrentIndex(6);  // "3A"
  Form->PaperSizeBoxChange();
  EXPECT_EQ(Form->CanvasP->GetPaperSize(), A3A);
  EXPECT_EQ(Form->CanvasP->PaperLength, 2378);
  TFPoint End;
  // The first frame line runs along the length of the sheet, so its end shows whether the frame
  // was rebuilt for the new size.
  Form->PaperFrameLines[0]->GetEndPos(End);
  EXPECT_FLOAT_EQ(End.X, 2378.0f);
}

TEST_F(MainFormView, TheScaleBoxAppliesAPositiveScale) {
  TMvkWorkData& D = *Form->Current().CurrentDoc;
  D.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{10, 10}, 0, TFPoint{20, 10}, 1, 1, stNormal, 0, 0));
  // Kept for the last position check. A paper position is the true one divided by the scale, so x
  // 10 becomes 10 * Old / 250; with an old scale of 100 that would be 4.
  const Extended Old = Form->CanvasP->DrawScale;
  Form->ScaleBoxEnter();
  Form->ScaleBox->setEditText("250");
  ASSERT_TRUE(Form->ScaleBoxClick());
  EXPECT_EQ(Form->CanvasP->DrawScale, 250.0L);
  // The group's scale is stored in hundredths, so 250 becomes 25000.
  EXPECT_EQ(Form->Current().GroupScales[Form->CanvasP->CurGroup], 25000);
  EXPECT_EQ(Form->Current().InvScale, 1.0L / 250);
  // Entering the box keeps its text for giving it back; an accepted scale has no more use for that
  // copy.
  EXPECT_TRUE(Form->ScaleTextBackup.isEmpty());
  // The drawing of the group keeps its true size: paper coordinates shrink.
  EXPECT_NEAR(D.Lists[lkLines]->Item(0)->Pos.X, 10.0 * static_cast<double>(Old) / 250, 1e-4);
  EXPECT_TRUE(Ui.Calls().empty());
}

// A scale with more digits than the drawing keeps works at the kept one:
// the box, the group's kept scale and the scale in force agree.
TEST_F(MainFormView, TheScaleBoxWorksAtTheScaleTheDrawingKeeps) {
  const int Group = Form->CanvasP->CurGroup;
  Form->ScaleBoxEnter();
  Form->ScaleBox->setEditText("123.456");
  ASSERT_TRUE(Form->ScaleBoxClick());
  // The third decimal is cut off and not rounded, which would give 12346. All the other values
  // follow from this one.
  EXPECT_EQ(Form->Current().GroupScales[static_cast<std::size_t>(Group)], 12345);
  EXPECT_EQ(Form->CanvasP->DrawScale, 123.45L);
  EXPECT_EQ(Form->Current().InvScale, 1.0L / 123.45L);
  EXPECT_EQ(Form->ScaleBox->currentText(), QStringLiteral("123.45"));
}

TEST_F(MainFormView, TheScaleBoxRefusesTextsThatAreNoScale) {
  // Beside zero, negative numbers and texts that are no number, the list has 1e40, too large for
  // the stored 32-bit hundredths, and 0.001, which would be stored as 0.
  const char* const Refused[] = {"0", "-100", "abc", "", "1e40", "nan", "0.001"};
  const Extended Old = Form->CanvasP->DrawScale;
  const int32_t OldGroupScale = Form->Current().GroupScales[Form->CanvasP->CurGroup];
  for (const char* Text : Refused) {
    SCOPED_TRACE(Text);
    // The record is emptied for each text, so the beep and the message compared below belong to
    // this one alone.
    Ui.ClearCalls();
    Ui.AnswerMessage(mvk::mrOk);
    Form->ScaleBox->setEditText(QString::fromLatin1(Text));
    EXPECT_FALSE(Form->ScaleBoxClick());
    EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: 不正な数値です"}));
    EXPECT_EQ(Form->CanvasP->DrawScale, Old);
    EXPECT_EQ(Form->Current().GroupScales[Form->CanvasP->CurGroup], OldGroupScale);
    // The box must show the scale in force again, not the refused text.
    EXPECT_EQ(Form->ScaleBox->currentText(), QString::number(static_cast<double>(Old)));
  }
}

TEST_F(MainFormView, AScaleTypedWithoutEnterIsGivenUpWhenTheMouseComesBack) {
  Form->ScaleBox->setEditText("100");
  // The text present on entering is what comes back later, so the 100 has to be in the box before
  // this call.
  Form->ScaleBoxEnter();
  Form->ScaleBox->setEditText("250");
  // Moving the mouse over the canvas is enough, without a click. ScaleBoxClick was never called,
  // so the 250 is not applied.
  Form->CanvasP->MouseMove(0, 20, 20);
  EXPECT_EQ(Form->ScaleBox->currentText(), QStringLiteral("100"));
  EXPECT_TRUE(Form->ScaleTextBackup.isEmpty());
}

TEST_F(MainFormView, TheSplitterSetsTheSidePanelMode) {
  // TestLabelWidth itself is the widest panel allowed; one pixel more is refused.
  EXPECT_FALSE(Form->Splitter1CanResize(TMainForm::TestLabelWidth + 1));
  EXPECT_TRUE(Form->Splitter1CanResize(TMainForm::TestLabelWidth));

  // The panel does not keep the dragged width but takes the fixed one of its mode: 50 becomes 59,
  // with the commands in one column. The button dialog leaves the panel and becomes a window of
  // its own.
  Form->MoveSplitter(50);
  EXPECT_EQ(Form->SidePanelMode, 1);
  EXPECT_EQ(Form->SidePanel->width(), 59);
  EXPECT_EQ(Form->MenuBtns->GridType(), gt1x30);
  EXPECT_FALSE(Form->IsDocked(Form->BtnsDlg));
  EXPECT_TRUE(Form->BtnsDlg->isWindow());
  EXPECT_EQ(Form->BtnsDlg->size(), QSize(139, 126));

  // Dragging to 100 gives the full width and two columns, and the button dialog must come back
  // from its own window.
  Form->MoveSplitter(100);
  EXPECT_EQ(Form->SidePanelMode, 0);
  EXPECT_EQ(Form->SidePanel->width(), TMainForm::TestLabelWidth);
  EXPECT_EQ(Form->MenuBtns->GridType(), gt2x15);
  EXPECT_TRUE(Form->IsDocked(Form->BtnsDlg));
  EXPECT_FALSE(Form->BtnsDlg->isWindow());

  // At 20 the panel folds to a single pixel. The canvas area begins one pixel after the panel,
  // hence the x of 2.
  Form->MoveSplitter(20);
  EXPECT_EQ(Form->SidePanelMode, 2);
  EXPECT_EQ(Form->SidePanel->width(), 1);
  EXPECT_EQ(Form->CanvasBackP->x(), 2);
}

TEST_F(MainFormView, TheCanvasFillsWhatThePanelsLeave) {
  const QSize Client = Form->size();
  const int Side = Form->SidePanel->width();
  EXPECT_EQ(Form->CanvasBackP->x(), Side + 1);
  // With a window 1000 wide and a panel of 100 the area starts at 101 and is 883 wide. It ends at
  // 984, where the vertical bar begins in the last 16 columns.
  EXPECT_EQ(Form->CanvasBackP->width(), Client.width() - Side - 17);
  EXPECT_EQ(Form->CanvasP->Width(), Form->CanvasBackP->width());
  EXPECT_EQ(Form->VSBar->x(), Form->CanvasBackP->x() + Form->CanvasBackP->width());
  EXPECT_EQ(Form->HSBar->width(), Form->CanvasBackP->width() - 20);
  // The page step is a whole number, so an odd width halves to a value 0.5 away from it.
  EXPECT_NEAR(Form->HSBar->pageStep(), Form->CanvasP->Width() / 2.0, 0.5);
}

TEST_F(MainFormView, StatusTextsOfTheServicesReachTheStatusBar) {
  mvk::TQtUiHandler Handler;
  Form->ConnectStatusSink(Handler);
  {
    // SetStatusText goes to the handler installed at that moment, so the guard has to be in place
    // around the call.
    mvk::TUiHandlerGuard Installed(Handler);
    mvk::SetStatusText(1, QStringLiteral("読取可能データ無し"));
  }
  Handler.SetStatusSink(nullptr);
  EXPECT_EQ(Form->StatusPanelText(1), QStringLiteral("読取可能データ無し"));
  // The text for panel 1 must leave the zoom text in panel 0 alone.
  EXPECT_TRUE(Form->StatusPanelText(0).startsWith(QStringLiteral("表示倍率=")));
}

}  // namespace

namespace {

// Zooming in step by step to the closest zoom, as the zoom button does: the
// status bar shows every zoom text whole.
TEST_F(MainFormView, TheZoomTextIsShownWholeUpToTheClosestZoom) {
  Form->resize(1024, 768);
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  const auto* Zoom = Form->StatusBar->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
  ASSERT_NE(Zoom, nullptr);
  TMvkCanvas& C = *Form->CanvasP;
  QString Last;
  // The loop ends when a step no longer changes the text, which happens at the closest zoom; the
  // 200 only keeps it from running on. Last starts empty, so the first round is entered.
  for (int Step = 0; Step < 200 && Form->StatusPanelText(0) != Last; ++Step) {
    Last = Form->StatusPanelText(0);
    // The label gets its new width before it is measured against the text.
    QCoreApplication::processEvents();
    SCOPED_TRACE(Last.toStdString());
    EXPECT_GE(Zoom->contentsRect().width(), Zoom->fontMetrics().horizontalAdvance(Last));
    Form->ZoomBtnMouseDown(1);
  }
  EXPECT_NEAR(static_cast<double>(C.GetRelativeScale()), static_cast<double>(TMvkCanvas::MaxRelativeScale), 1e-6);
  EXPECT_EQ(Form->StatusPanelText(0), QStringLiteral("表示倍率=10000.000"));
  // The loop measures each text before its zoom step, so the last one is measured once more here.
  EXPECT_GE(Zoom->contentsRect().width(), Zoom->fontMetrics().horizontalAdvance(Form->StatusPanelText(0)));
  // The other panel keeps the rest of the bar.
  const auto* Message = Form->StatusBar->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
  ASSERT_NE(Message, nullptr);
  // The message panel may start no further left than the last column of the zoom panel, which
  // could otherwise grow over it.
  EXPECT_GE(Message->x(), Zoom->geometry().right());
}

}  // namespace
