// The canvas's paint handler: the whole current document drawn straight
// onto the screen in a fixed order, so that what lies on top is always the
// same: pictures and OLE objects, paints, the guide grid, the paper frame,
// the grey buckets, the normal buckets, survey points and parcels, and last
// the running command's overlay.
//
// Painting only draws. It never changes the drawing or asks the user
// anything: a parcel that names a missing survey point is dealt with when
// the drawing is read, and here it is simply not drawn.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <utility>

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

void TMainForm::CanvasPMvkPaint(bool) {
  if (!PaintEnabled || CurrentValue.CurrentDoc == nullptr) return;
  // A repair only mends what drawing outside a paint left on the screen:
  // the message (whatever the band writes) and the marker of a point just
  // read stay as they were.
  const bool Repair = CanvasP->Repairing();
  const QString Message = StatusPanelText(1);
  if (!Repair) {
    SetStatusPanel(1, QString());
    // A painted screen shows no marker of a point read before.
    CommandValue.SnapMarkShown = false;
    TPointMarkerOverlay::Of(*CanvasP).Clear();
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A band drawn in XOR with the pen it finds is taken off later with the
  // pen it finds then: the paint hands the band the pen it was given, not
  // the last entity's.
  const auto BandPen = CanvasP->Canvas.Pen;
  DrawPictures();
  DrawPaints();
  DrawGuideGridWithHint();
  for (auto& Line : PaperFrameLines) {
    if (Line) CanvasP->DrawData(*Line, dmXorPreview);
  }
  DrawGreyBuckets();
  DrawNormalBuckets();
  DrawSurveyAndParcels();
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

// Pictures and OLE objects of a pickable layer in full, of a layer only
// shown as grey frames; those of hidden layers are not drawn.
void TMainForm::DrawPictures() {
  const auto ModeOf = [this](const TMvkData& Data) {
    const int G = Data.LayerGroup & 15;
    const int L = Data.Layer & 15;
    if (LayerDrawnNormally(G, L)) return static_cast<int>(dmNormal);
    return LayerDrawnGrey(G, L) ? static_cast<int>(dmPlaceholder) : -1;
  };
  if (TMvkList* Images = CurrentValue.CurLists[lkImages]) {
    for (int i = 0; i < Images->Count(); ++i) {
      auto* Image = dynamic_cast<TMvkImage*>(Images->Item(i));
      const int Mode = Image ? ModeOf(*Image) : -1;
      if (Mode < 0) continue;
      if (!CanvasP->DrawImage(*Image, Mode) && Mode == dmNormal) {
        SetStatusPanel(1, QStringLiteral("画像表示可能倍率オーバー"));
      }
    }
  }
  if (TMvkList* Objects = CurrentValue.CurLists[lkObjects]) {
    const bool Live = CommandValue.CmdMode == 45;
    for (int i = 0; i < Objects->Count(); ++i) {
      auto* Obj = dynamic_cast<TMvkObj*>(Objects->Item(i));
      const int Mode = Obj ? ModeOf(*Obj) : -1;
      if (Mode < 0) continue;
      if (!CanvasP->DrawOleObject(*Obj, Mode, Live) && Mode == dmNormal) {
        SetStatusPanel(1, QStringLiteral("画像表示可能倍率オーバー"));
      }
    }
  }
}

// Paints of every shown layer, never grey; the background fills go over
// the others in a second pass.
void TMainForm::DrawPaints() {
  if (!PaintSwitchOn) return;
  for (const bool BackFills : {false, true}) {
    for (int g = 0; g < 16; ++g) {
      if (!CurrentValue.GroupShown(g)) continue;
      for (int l = 0; l < 16; ++l) {
        if (CurrentValue.LayerVisible[g][l] != 1) continue;
        if (BackFills) {
          CanvasP->DrawBackPaintLayer(g, l, dmNormal);
        } else {
          CanvasP->DrawPaintLayer(g, l, dmNormal);
        }
      }
    }
  }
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

void TMainForm::DrawGreyBuckets() {
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (LayerDrawnGrey(g, l)) CanvasP->DrawLayerLinework(g, l, true);
    }
  }
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (LayerDrawnGrey(g, l)) CanvasP->DrawLayerGrey(g, l, dmNormal, lkTexts);
    }
  }
  RedrawChangedLayers(0);
}

void TMainForm::DrawNormalBuckets() {
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (LayerDrawnNormally(g, l)) CanvasP->DrawLayerLinework(g, l, false);
    }
  }
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (LayerDrawnNormally(g, l)) CanvasP->DrawLayer(g, l, false, dmNormal, lkTexts);
    }
  }
  RedrawChangedLayers(1);
}

// The dimension buckets: 0 the grey part, 1 the normal part, 2 both.
void TMainForm::RedrawChangedLayers(uint8_t Which) {
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (Which != 1 && LayerDrawnGrey(g, l)) CanvasP->DrawLayerGrey(g, l, dmNormal, lkSizes);
      if (Which != 0 && LayerDrawnNormally(g, l)) CanvasP->DrawLayer(g, l, false, dmNormal, lkSizes);
    }
  }
}

void TMainForm::DrawSurveyAndParcels() {
  const uint8_t SurveyGroup = CurrentValue.SurveyGroup;
  if (SurveyGroup == 0 || CurrentValue.GroupShown(SurveyGroup - 1)) CanvasP->DrawSurveyPoints();
  if (CanvasP->Parcels == nullptr) return;
  for (auto& Parcel : *CanvasP->Parcels) {
    if (Parcel) CanvasP->DrawParcel(*Parcel, CommandValue.ParcelOutlines, dmNormal);
  }
}

void TMainForm::DrawCommandOverlay() {
  const int32_t Mode = CommandValue.CmdMode;
  // The collected items of a command another one interrupted stay on the
  // screen under the interrupt (the measured path under its pasted table).
  const auto KeepsCollected = [](int32_t M) { return M == 21 || M == 31 || M == 46 || M == 47; };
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
