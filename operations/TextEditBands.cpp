#include "operations/TextEditBands.h"

#include <cmath>

#include "core/MvkCanvasRender.h"
#include "core/MvkGeometry.h"
#include "core/MvkText.h"
#include "mainwindow/CommandState.h"
#include "operations/LineBand.h"
#include "operations/TextLeader.h"
#include "operations/TextTools.h"

namespace {

constexpr uint8_t kEditBandAfterPaint = 2;
constexpr uint8_t kEditBandBeforeZoom = 14;

// The leader text's outline at the text end State.StartPoint, turned
// towards P as the placed text will be: a text reaching back over the
// leader ends at the text end.
void LeaderPlacementOutline(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P, uint8_t Mode) {
  const TFPoint End = S.StartPoint;
  Extended A = P == End ? 0 : std::atan2(static_cast<Extended>(P.Y) - End.Y, static_cast<Extended>(P.X) - End.X);
  const bool Behind = std::abs(A) > HalfPi + 1e-9;
  if (Behind) A -= A > 0 ? PiExt : -PiExt;
  if (S.InputOptionFlags & kTextRotated) A = -HalfPi;
  const auto& Offset = TextEditBands().LeaderOffset;
  std::array<TFPoint, 2> Baseline{};
  Canvas.TextTool(End, S.PendingText, S.CurrentTextKind, S.CmdOption, Behind ? 3 : 1,
                  {Behind ? -Offset[0] : Offset[0], Offset[1]}, -1.0f, static_cast<float>(A), Mode, 0, false,
                  Baseline);
}

// The outline of the leader text (modes 20 and 25) at State.StartPoint.
void LeaderTextOutline(TMvkCanvasModel& Canvas, TCommandState& S, std::array<int32_t, 2> Offset, uint8_t Mode) {
  std::array<TFPoint, 2> Baseline{};
  TextRubberBand(Canvas, S, 1, Offset, Mode, false, false, Baseline);
}

// The leader in the band colour: in XOR, a pen left from whatever was drawn
// before would take it off in another colour than it was put on.
void LeaderLine(TMvkCanvasModel& Canvas, TFPoint A, TFPoint B) {
  Canvas.Canvas.Pen.Color = kBandColour;
  Canvas.LineTool(A, B, 0, dmXorPreview);
}

void EditBandLeaderLine(TMvkCanvasModel& Canvas, const TCommandState& S) {
  LeaderLine(Canvas, S.SecondPoint, S.StartPoint);
}

// The fixed leader where it was shown, drawn again in XOR (on or off).
void DrawFixedLeader(TMvkCanvasModel& Canvas) {
  TTextEditBands& B = TextEditBands();
  LeaderLine(Canvas, B.LeaderLineEnds[0], B.LeaderLineEnds[1]);
  B.LeaderLinePaint = Canvas.PaintCount;
}

TFPoint JustifyFrameAt(TMvkCanvasModel& Canvas, const TCommandState& S, TFPoint P) {
  const TTextEditBands& B = TextEditBands();
  return JustifyTextBand(Canvas, nullptr, S.StartPoint, B.JustifyEnd, B.Justify, P, true, pmXor);
}

// Draws the preview of the running mode at P; the text outlines remember
// where they were drawn, the lines are drawn from the state.
void DrawTextEditBand(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P) {
  switch (S.CmdMode) {
    case kTextJustifyMode:
      S.CurrentPoint = P;
      JustifyFrameAt(Canvas, S, P);
      break;
    case kTextLeaderStartMode:
      S.CurrentPoint = P;
      S.StartPoint = TextEditBands().LeaderStep30 ? SnapLeaderEnd(S.SecondPoint, P, Canvas.CrossAngle) : P;
      LeaderTextOutline(Canvas, S, {0, 0}, toDrawNew);
      EditBandLeaderLine(Canvas, S);
      break;
    case kTextLeaderPlaceMode:
      S.CurrentPoint = P;
      LeaderPlacementOutline(Canvas, S, P, toDrawNew);
      break;
    case kTextLeaderTextMode:
      LeaderTextOutline(Canvas, S, TextEditBands().LeaderOffset, toDrawNew);
      break;
    default:
      return;
  }
  S.RubberMode = 0;
}

// Takes the preview shown off without telling the screen; false when none
// was shown.
bool TakeOffTextEditBand(TMvkCanvasModel& Canvas, TCommandState& S) {
  if (S.RubberMode == 1 || !IsTextEditBandMode(S.CmdMode)) {
    S.RubberMode = 1;
    return false;
  }
  std::array<TFPoint, 2> Baseline{};
  if (S.CmdMode == kTextJustifyMode) {
    JustifyFrameAt(Canvas, S, S.CurrentPoint);
  } else {
    if (S.CmdMode == kTextLeaderStartMode) EditBandLeaderLine(Canvas, S);
    // The text tool takes off the outline it drew last.
    Canvas.TextTool(S.StartPoint, S.PendingText, S.CurrentTextKind, 0, 1, {0, 0}, -1.0f, 0.0f, toEraseOld, 0,
                    false, Baseline);
  }
  S.RubberMode = 1;
  return true;
}

}  // namespace

TTextEditBands& TextEditBands() {
  static TTextEditBands Bands;
  return Bands;
}

bool IsTextEditBandMode(int32_t CmdMode) {
  return CmdMode == kTextJustifyMode || CmdMode == kTextLeaderStartMode || CmdMode == kTextLeaderPlaceMode ||
         CmdMode == kTextLeaderTextMode;
}

void EraseTextEditBand(TMvkCanvasModel& Canvas, TCommandState& S) {
  if (TakeOffTextEditBand(Canvas, S)) Canvas.ScreenChanged();
}

void TextEditBand(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P, uint8_t Marker) {
  if (Marker == kEditBandBeforeZoom) {
    EraseTextEditBand(Canvas, S);
    return;
  }
  if (Marker == kEditBandAfterPaint) {
    // The paint wiped the screen: drawing the old preview again would put
    // it back instead of taking it off.
    S.RubberMode = 1;
    if (S.CmdMode == kTextLeaderPlaceMode && TextEditBands().LeaderLineShown) DrawFixedLeader(Canvas);
  }
  // The leader text waits at its place: the mouse does not move it.
  if (S.CmdMode == kTextLeaderTextMode && Marker != kEditBandAfterPaint) return;
  // A gesture cursor is showing: the preview waits until it is gone.
  if (Canvas.ControlCursor >= 10) return;
  TakeOffTextEditBand(Canvas, S);
  DrawTextEditBand(Canvas, S, P);
  Canvas.ScreenChanged();
}

void ShowLeaderTextPreview(TMvkCanvasModel& Canvas, TCommandState& S) {
  if (S.RubberMode != 1) return;
  DrawTextEditBand(Canvas, S, S.StartPoint);
  Canvas.ScreenChanged();
}

void ShowFixedLeader(TMvkCanvasModel& Canvas, const TCommandState& S, bool Shown) {
  TTextEditBands& B = TextEditBands();
  if (B.LeaderLinePaint != Canvas.PaintCount) B.LeaderLineShown = false;
  if (B.LeaderLineShown == Shown) return;
  if (Shown) B.LeaderLineEnds = {S.SecondPoint, S.StartPoint};
  DrawFixedLeader(Canvas);
  B.LeaderLineShown = Shown;
  Canvas.ScreenChanged();
}

void EndTextEditBand(TMvkCanvasModel& Canvas, TCommandState& S) {
  EraseTextEditBand(Canvas, S);
  if (S.CmdMode == kTextLeaderPlaceMode) ShowFixedLeader(Canvas, S, false);
}
