// The view plumbing around the canvas: its zoom events and the side zoom
// buttons keep the scroll bars and the zoom text of the status bar in step,
// and the scroll bars move the view.

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/MvkNumbers.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"

namespace {

// A sheet's short side is its long side divided by the square root of two.

}  // namespace

void TMainForm::CanvasPBeforeZoom() {
  CommandValue.ViewChanged = true;
  CommandValue.RubberMode = 1;
  // Drawing the band once more takes it off the screen before the view moves.
  ServicesValue.Operations->DrawRubberBand(CommandValue, CanvasP->ScreenToWorld(CommandValue.MousePixel), 14);
  const int32_t Mode = CommandValue.CmdMode;
  if (Mode == 12 || Mode == 22 || Mode == 24 || Mode == 48) MenuP->FocusInput();
}

// The scroll range of each axis: -O .. O, O the paper offset on that axis.
QPoint TMainForm::ScrollRange() const {
  QPoint O;
  CanvasP->GetPaperOffset(O);
  return O;
}

// Positions and ranges set by the program move no view.
void TMainForm::SetScrollBars(int H, int V, QPoint Range) {
  SettingBars = true;
  HSBar->setRange(-std::abs(Range.x()), std::abs(Range.x()));
  VSBar->setRange(-std::abs(Range.y()), std::abs(Range.y()));
  HSBar->setValue(H);
  VSBar->setValue(V);
  SettingBars = false;
}

void TMainForm::ResetScrollStepSizes() {
  HSBar->setPageStep(std::max(1, RoundHalfAway(CanvasP->Width() / 2.0L)));
  VSBar->setPageStep(std::max(1, RoundHalfAway(CanvasP->Height() / 2.0L)));
}

void TMainForm::SaveScrollState(std::array<int32_t, 4>& S) const {
  S = {HSBar->value(), VSBar->value(), HSBar->maximum(), VSBar->maximum()};
}

void TMainForm::CanvasPNonZoom(int X, int Y) {
  // The view is already the fitted one: the bars stay, and nothing is redrawn.
  if (FitShown) return;
  SaveScrollState(SavedScrollState);
  SetScrollBars(0, 0, ScrollRange());
  CommandValue.MousePixel = QPoint(X, Y);
  CanvasP->Invalidate();
  ShowZoomText();
  FitShown = true;
}

void TMainForm::CanvasPZoomIn(int X, int Y) {
  SaveScrollState(SavedScrollState);
  SetScrollBars(CanvasP->GetScrollPos(1), CanvasP->GetScrollPos(2), ScrollRange());
  CommandValue.MousePixel = QPoint(X, Y);
  CanvasP->Invalidate();
  ShowZoomText();
  FitShown = false;
}

// Two back gestures in a row toggle between the last two views, bars and all.
void TMainForm::CanvasPZoomOut(int X, int Y) {
  CommandValue.RubberMode = 1;
  std::array<int32_t, 4> Current{};
  SaveScrollState(Current);
  const auto& S = SavedScrollState;
  SetScrollBars(S[0], S[1], QPoint(S[2], S[3]));
  CommandValue.MousePixel = QPoint(X, Y);
  CanvasP->Invalidate();
  ShowZoomText();
  FitShown = false;
  SavedScrollState = Current;
}

void TMainForm::ZoomBtnMouseDown(int Tag) { ZoomStep(Tag == 1, false); }

// One zoom step about the centre. A view the bars cannot show (the scroll
// area no longer covers the canvas, or the view lies outside it) is not
// taken; with KeepInBars a view beyond the scroll area moves back to its
// edge instead, so that a step after a pan towards a far point (the wheel)
// is kept and the view stays one the bars can reach.
bool TMainForm::ZoomStep(bool In, bool KeepInBars) {
  CanvasPBeforeZoom();
  SaveScrollState(SavedScrollState);
  FitShown = false;
  if (In) {
    CanvasP->ZoomInStep(true);
  } else {
    CanvasP->ZoomOutStep(true);
  }
  const QPoint Range = ScrollRange();
  const bool Covered = Range.x() >= 0 && Range.y() >= 0;
  int H = CanvasP->GetScrollPos(1);
  int V = CanvasP->GetScrollPos(2);
  if (Covered && KeepInBars && (std::abs(H) > Range.x() || std::abs(V) > Range.y())) {
    CanvasP->SetViewOrigin(std::clamp(H, -Range.x(), Range.x()), std::clamp(V, -Range.y(), Range.y()), 1);
    H = CanvasP->GetScrollPos(1);
    V = CanvasP->GetScrollPos(2);
  }
  const bool Taken = Covered && std::abs(H) <= Range.x() && std::abs(V) <= Range.y();
  if (Taken) {
    SetScrollBars(H, V, Range);
  } else {
    if (In) {
      CanvasP->ZoomInStep(false);
    } else {
      CanvasP->ZoomOutStep(false);
    }
    const auto& S = SavedScrollState;
    SetScrollBars(S[0], S[1], QPoint(S[2], S[3]));
  }
  CanvasP->Invalidate();
  ShowZoomText();
  return Taken;
}

void TMainForm::SBarScroll() {
  if (SettingBars) return;
  FitShown = false;
  CanvasP->SetViewOrigin(HSBar->value(), VSBar->value(), 1);
}

// The four sides of the sheet, drawn by the paint handler in XOR.
void TMainForm::MakePaperFrame(bool Rebuild) {
  const float L = static_cast<float>(CanvasP->PaperLength);
  const float S = static_cast<float>(PaperShortSide(CanvasP->PaperLength));
  const std::array<TFPoint, 4> Corners{TFPoint{0, 0}, TFPoint{L, 0}, TFPoint{L, S}, TFPoint{0, S}};
  for (std::size_t i = 0; i < 4; ++i) {
    const TFPoint A = Corners[i];
    const TFPoint B = Corners[(i + 1) % 4];
    if (Rebuild || !PaperFrameLines[i]) {
      PaperFrameLines[i] = std::make_unique<TMvkLine>(A, 0, B, 1, 9, stNormal, 0, 0);
    } else {
      PaperFrameLines[i]->SetPos(A);
      PaperFrameLines[i]->SetEndPos(B);
    }
  }
}
