// The move and copy commands' dispatch and their range steps: the range
// window, the write layer, the previous range and single entities added or
// removed.

#include "commands/CmdMove.h"

#include <QString>
#include <cstdlib>

#include "commands/CmdMoveSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/WindowSelect.h"

namespace {

using namespace movecmd;

// An item or a typed value, not a click on the drawing (the first two
// tags of a level) nor an Esc.
bool IsMenuChoice(int32_t Index) { return Index > 0 && Index % 10 != 1 && Index % 10 != 2; }

// Without an operation host the filter is empty. Otherwise it holds a bare pointer to the host, so
// it is made for each selection and not stored.
TLayerFilter PickableOf(TCommandContext& Context) {
  TOperationHost* Host = OperationHostOf(Context);
  if (Host == nullptr) return {};
  return [Host](int G, int L) { return Host->LayerPickable(G, L); };
}

}  // namespace

// The neutral start of the number fields: no shift, factor 1 in both directions, and 45 degrees.
void TCmdMove::ResetRememberedValues() {
  OffsetInput = {0, 0};
  ScaleInput = {1, 1};
  RotationInput = 45;
}

// Tag 113 counts as a menu choice and takes the band off first; 111, 112 and -11 do not, and their
// own steps deal with it. The step groups are then asked in turn and the first to return true ends
// the search, leaving the rest to PlaceStep.
void TCmdMove::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  // The band or floating copy drawn in XOR comes off before an item acts:
  // an item may change what the band draws (the direction constraint, the
  // copy turned), and a band drawn one way and taken off the other would
  // stay on the screen. The next move draws it as the item left it.
  if (IsMenuChoice(Click.Index)) EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
  if (RangeStep(Context, Click) || PolygonStep(Context, Click) || BitmapStep(Context, Click) ||
      OriginStep(Context, Click)) {
    return;
  }
  PlaceStep(Context, Click);
}

// False passes the tag on to the next group. In cut mode the texts-only, write layer, previous
// range and paste items do nothing but still return true, so that no later group acts on them.
bool TCmdMove::RangeStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1: case 2: RangeStart(Context, Click.Index == 2); return true;
    case 0:
      // Esc of the texts-only prompt.
      if (S.CmdStep == kTextsOnlyStep) ShowTop(Context);
      return true;
    case 3:
      if (CutMode(Context)) return true;
      // The level stays 0, so the next click still arrives as 1 or 2; RangeStart sees this step
      // and keeps it and its prompt.
      S.CmdStep = kTextsOnlyStep;
      S.RangePrompt = QStringLiteral("◆文字◆　終点指示(L) / 範囲確定(R)");
      Context.MenuP.SetMenu({QString()}, true,
                            QStringLiteral("◆") + Name(Context) + QStringLiteral("範囲（文字のみ）始点ﾏｳｽ指示◆"),
                            NoInputValues, 0);
      return true;
    case 4:
      if (CutMode(Context)) return true;
      Context.Host->SetPenCursor();
      Context.MenuP.SetMenu({QStringLiteral("線類(L)"), QStringLiteral("全部(R)"), QStringLiteral("文字")}, true,
                            QStringLiteral("◆書込レイヤのデータ選択◆"), NoInputValues, 4);
      return true;
    case 41: case 42: case 43: WriteLayer(Context, Click.Index - 40); return true;
    case -4: ShowTop(Context); return true;
    case 5:
      if (!CutMode(Context)) PreviousRange(Context);
      return true;
    case 7:
      if (Copying(Context) && !CutMode(Context)) Paste(Context);
      return true;
    case 11: case 12: RangeEnd(Context, Click.Index == 12); return true;
    case -1:
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      ShowTop(Context);
      RestoreCursor(Context);
      return true;
    case 111: case 112: Toggle(Context, Click.Index == 112); return true;
    // Ends the selecting in the same way as a right click at the range end.
    case 113:
      ShowRestriction(Context, false);
      Context.Host->Canvas().InputFlags = 0;
      ShowOriginPrompt(Context);
      return true;
    case 114:
      // Flips between 0 and 1.
      S.LimiterPanelState = static_cast<uint8_t>(1 - S.LimiterPanelState);
      ShowRestriction(Context, true);
      ShowAddMenu(Context);
      return true;
    case -11: case -113: EscapeSelection(Context); return true;
    default: return false;
  }
}

// The button picks the step: left gives 1 for lines, right gives 2 for lines and texts. Cut mode
// takes its corner from a picked entity and uses 2 whichever button was pressed; if the pick
// fails, only the confirmed flag and angle have changed.
void TCmdMove::RangeStart(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  S.RangeConfirmed = false;
  S.CurrentAngle = 0;
  if (CutMode(Context)) {
    TFPoint P;
    if (!ReadPickedEntity(Context, Right, false, P)) return;
    S.RangeStart = P;
    S.CmdStep = 2;
  } else {
    S.RangeStart = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
    if (S.CmdStep != kTextsOnlyStep) {
      S.CmdStep = Right ? 2 : 1;
      S.RangePrompt = Right ? QStringLiteral("◆線類＋文字◆　終点指示(L) / 範囲確定(R)")
                            : QStringLiteral("◆線類◆　終点指示(L) / 範囲確定(R)");
    }
  }
  // RangeEnd compares the pointer with this pixel to tell a click from a drag.
  S.SnapMarkPixel = S.MousePixel;
  S.CurrentPoint = S.RangeStart;
  S.RubberMode = 1;
  S.CmdMode = kRangeBandMode;
  ShowRangeEndMenu(Context);
}

// Turns the second corner into a selection. In cut mode the point is read before the band is
// erased, so a failed pick leaves the band on the screen and the range open.
void TCmdMove::RangeEnd(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const bool Cut = CutMode(Context);
  TFPoint End;
  if (Cut && !ReadPickedEntity(Context, Right, false, End)) return;
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  Context.Host->SetPenCursor();
  if (Cut) {
    S.RangeEnd = End;
  } else {
    // A click without a drag gives no window: a polygon range starts there.
    const int Still = Canvas.ScaledPixels(3);
    // Both distances must be below the limit. If the scaled limit is 3, a shift of 2 by 2 pixels
    // is still a click, while 3 in one direction makes a window.
    if (std::abs(S.MousePixel.x() - S.SnapMarkPixel.x()) < Still &&
        std::abs(S.MousePixel.y() - S.SnapMarkPixel.y()) < Still) {
      StartPolygon(Context);
      return;
    }
    S.RangeEnd = Canvas.ScreenToWorld(S.MousePixel);
  }
  // Copies of entities crossing the window are clipped to it.
  Canvas.SelWindow = {S.RangeStart, S.RangeEnd};
  // Another range kind works on the entities already selected, so they are kept.
  if (S.RangeKind == rkNone) Canvas.ClearSelection();
  // EscapeSelection restores this step when it goes back to the range end.
  S.SavedCmdStep = S.CmdStep;
  const bool Shapes = S.CmdStep <= 2;
  // Step 1 gives lines without texts and step 2 gives both. The texts-only step has to be above 2
  // to leave the first two flags off.
  const TWindowLists Lists{Shapes, Shapes, S.CmdStep >= 2};
  if (Cut) {
    SelectForCut(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, Lists, S.RangeKind, PickableOf(Context));
  } else {
    SelectInWindow(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, Lists, S.RangeKind, PickableOf(Context));
  }
  S.CmdMode = kSelectedMode;
  // A right click confirms the range and goes straight to the origin; a left click, or either
  // button in cut mode, opens adding and removing first.
  if (Right && !Cut) {
    Canvas.InputFlags = 0;
    ShowOriginPrompt(Context);
  } else {
    if (S.RangeKind == rkNone) ShowRestriction(Context, true);
    ShowAddMenu(Context);
  }
  // Cleared after the test above has used it, so that the next window starts a new selection.
  S.RangeKind = rkNone;
}

// Common end of selections made without a window. The step set here tells EscapeSelection that
// there is no range end to return to.
void TCmdMove::SelectionTaken(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CurrentAngle = 0;
  S.CmdMode = kSelectedMode;
  S.CmdStep = kNoWindowStep;
  ShowRestriction(Context, true);
  ShowAddMenu(Context);
}

// Tag 1 selects lines, 3 texts, and 2 both, since it passes each of the two tests.
void TCmdMove::WriteLayer(TCommandContext& Context, int Tag) {
  SelectWriteLayer(Context.Host->Canvas(), Tag != 3, Tag != 1);
  SelectionTaken(Context);
}

void TCmdMove::PreviousRange(TCommandContext& Context) {
  Context.Host->SetPenCursor();
  Context.Host->Canvas().ReselectRemembered();
  Context.Host->Canvas().ScreenChanged();
  SelectionTaken(Context);
}

void TCmdMove::Toggle(TCommandContext& Context, bool Texts) { ToggleAtPointer(Context, Texts, false); }

// After a window, Esc goes back one level: RangeStart is untouched, so just the second corner is
// asked again, with the step saved by RangeEnd. A selection without a window has no such level and
// returns to the top.
void TCmdMove::EscapeSelection(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  S.RangeConfirmed = false;
  RestoreCursor(Context);
  ShowRestriction(Context, false);
  // Needed by the call as its output; the numbers are not used here.
  int Counts[10];
  Canvas.ApplyToSelected(S.StartPoint, TMvkCanvasModel::opRememberRange, Counts, 0);
  Canvas.ScreenChanged();
  if (S.CmdStep == kNoWindowStep) {
    ShowTop(Context);
    return;
  }
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.CmdMode = kRangeBandMode;
  S.CmdStep = S.SavedCmdStep;
  ShowRangeEndMenu(Context);
}

void TCmdMove::RestoreCursor(TCommandContext& Context) { Context.Host->SetCategoryCursor(Context.Selection); }
