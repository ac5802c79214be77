// The canvas's paint handler: the whole current document drawn straight
// onto the screen in the one order of every drawing's paint
// (core/MvkDocumentPaint.h), with the guide grid and the paper frame under
// the entities, and last the running command's overlay.
//
// Painting only draws. It never changes the drawing or asks the user
// anything: a parcel that names a missing survey point is dealt with when
// the drawing is read, and here it is simply not drawn.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <utility>

#include "core/MvkDocumentPaint.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/PointMarkerOverlay.h"

namespace {

constexpr int kHintMaxWidth = 100;

}  // namespace

bool TMainForm::LayerDrawnNormally(int Group, int Layer) const {
  return CurrentValue.GroupPickable(Group) && CurrentValue.LayerSearchable[Group][Layer] == 1;
}

// Shown but not drawn normally: a shown layer of a group that is only shown,
// or a shown layer that is not pickable.
bool TMainForm::LayerDrawnGrey(int Group, int Layer) const {
  if (CurrentValue.LayerVisible[Group][Layer] != 1) return false;
  if (CurrentValue.GroupPickable(Group)) return CurrentValue.LayerSearchable[Group][Layer] == 0;
  return CurrentValue.GroupShown(Group);
}

// What the paint shows of each bucket: a layer of a pickable group full
// when it is pickable, grey when only shown; every shown layer of a group
// only shown grey; paints while the paint switch is on.
TDocumentPaintView TMainForm::PaintView() {
  TDocumentPaintView V;
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      V.Full[g][l] = V.FullDims[g][l] = LayerDrawnNormally(g, l);
      V.Grey[g][l] = V.GreyDims[g][l] = LayerDrawnGrey(g, l);
      V.Framed[g][l] = V.Full[g][l]   ? int8_t{dmNormal}
                       : V.Grey[g][l] ? int8_t{dmPlaceholder}
                                      : TDocumentPaintView::kHidden;
      V.PaintsShown[g][l] = CurrentValue.GroupShown(g) && CurrentValue.LayerVisible[g][l] == 1;
    }
  }
  V.Paints = PaintSwitchOn;
  const uint8_t SurveyGroup = CurrentValue.SurveyGroup;
  V.SurveyShown = SurveyGroup == 0 || CurrentValue.GroupShown(SurveyGroup - 1);
  V.ParcelOutlines = CommandValue.ParcelOutlines;
  V.LiveOle = CommandValue.CmdMode == 45;
  V.UnderEntities = [this] {
    DrawGuideGridWithHint();
    for (auto& Line : PaperFrameLines) {
      if (Line) CanvasP->DrawData(*Line, dmXorPreview);
    }
  };
  return V;
}

void TMainForm::CanvasPMvkPaint(bool) {
  if (!PaintEnabled || CurrentValue.CurrentDoc == nullptr) return;
  // A repair only mends what drawing outside a paint left on the screen:
  // the message (whatever the band writes) and the marker of a point just
  // read stay as they were.
  const bool Repair = CanvasP->Repairing();
  const QString Message = StatusPanelText(1);
  if (!Repair) {
    // A redo the running command holds back says so again.
    SetStatusPanel(1, RedoHeldHint());
    // A painted screen shows no marker of a point read before.
    CommandValue.SnapMarkShown = false;
    TPointMarkerOverlay::Of(*CanvasP).Clear();
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A band drawn in XOR with the pen it finds is taken off later with the
  // pen it finds then: the paint hands the band the pen it was given, not
  // the last entity's.
  const auto BandPen = CanvasP->Canvas.Pen;
  if (!PaintDocument(*CanvasP, PaintView())) SetStatusPanel(1, QStringLiteral("画像表示可能倍率オーバー"));
  DrawCommandOverlay();
  QApplication::restoreOverrideCursor();
  CanvasP->Canvas.Pen = BandPen;
  // A band lifted for a repaint of boxes goes on again whole after them.
  if (CanvasP->PaintingBox() == nullptr || !BandLifted) {
    CommandValue.RubberMode = 1;
    ServicesValue.Operations->DrawRubberBand(CommandValue, CanvasP->ScreenToWorld(CommandValue.MousePixel), 2);
  }
  if (Repair) SetStatusPanel(1, Message);
  if (OnPainted) OnPainted();
}

// A repair keeps the message the band's readout would write over.
bool TMainForm::LiftCanvasBand(bool Lift) {
  using TBandLift = TOperationService::TBandLift;
  const QString Message = StatusPanelText(1);
  if (Lift) {
    // The band is drawn again with the pen a paint hands it.
    LiftPen = CanvasP->Canvas.Pen;
    const TBandLift How = ServicesValue.Operations->LiftBand(CommandValue);
    SetStatusPanel(1, Message);
    BandLifted = How == TBandLift::Lifted;
    return How != TBandLift::Whole;
  }
  if (!std::exchange(BandLifted, false)) return true;
  CanvasP->Canvas.Pen = LiftPen;
  CommandValue.RubberMode = 1;
  ServicesValue.Operations->DrawRubberBand(CommandValue, CanvasP->ScreenToWorld(CommandValue.MousePixel), 2);
  SetStatusPanel(1, Message);
  return true;
}

void TMainForm::DrawGuideGridWithHint() {
  if (CanvasP->DrawGuideGrid()) {
    HintWindow->hide();
    return;
  }
  if (QApplication::applicationState() != Qt::ApplicationActive) return;
  const QString Hint = QStringLiteral("グリッド非表示倍率");
  HintWindow->setText(Hint);
  // As a hint measures its text: a line longer than the widest hint breaks
  // onto the next, so the whole text shows.
  const int Frame = 2 * (HintWindow->frameWidth() + HintWindow->margin()) + 2;
  const int W = std::min(kHintMaxWidth, HintWindow->fontMetrics().horizontalAdvance(Hint) + Frame);
  const QPoint BarTop = VSBar->mapTo(this, QPoint(0, 0));
  HintWindow->setGeometry(BarTop.x() - W, BarTop.y(), W, HintWindow->heightForWidth(W));
  HintWindow->show();
  HintWindow->raise();
}

void TMainForm::DrawCommandOverlay() {
  const int32_t Mode = CommandValue.CmdMode;
  // The collected items of a command another one interrupted stay on the
  // screen under the interrupt (the measured path under its pasted table);
  // in picture mode they are the marks of a picture correction.
  const auto KeepsCollected = [](int32_t M) { return M == 21 || M == 31 || M == 44 || M == 46 || M == 47; };
  if (KeepsCollected(Mode) || (CommandValue.InterruptMode != -1 && KeepsCollected(CommandValue.SavedCmdMode))) {
    for (int i = 0; i < CollectedPoints->Count(); ++i) {
      if (TMvkData* Data = CollectedPoints->Item(i)) CanvasP->DrawData(*Data, dmXorPreview);
    }
  }
  ServicesValue.Operations->DrawCommandOverlay(CommandValue);
  ServicesValue.Shadow->DrawOverlay();
  if (Mode == 1 || Mode == 2) {
    ServicesValue.Printing->DrawPrintFrame(CurrentValue.CurrentDoc->PrintFrameOrigin, 0);
  }
}
