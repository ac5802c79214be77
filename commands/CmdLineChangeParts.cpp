// The line change command's point change and polyline explode.
#include <QString>

#include "commands/CmdLineChange.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/LineChangeExplode.h"
#include "operations/MvkOperations.h"
#include "operations/WindowSelect.h"
#include "platform/UiServices.h"

namespace {

// The auxiliary point colour: a real point may not become an auxiliary one.
constexpr uint8_t kAuxiliaryDotColor = 9;
// The same mode value as kLineChangeHeldMode in CmdLineChange.cpp, where RangeEnd sets it for
// lines and points; the two must stay equal.
constexpr int32_t kExplodeHeldMode = 36;

}  // namespace

// Takes the codes of levels 3, 31 and 311 and returns false for others, so that ItemClick can
// offer them to ExplodeClick.
bool TCmdLineChange::PointClick(TCommandContext& Context, int Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 31: RangeStart(Context, 31); return true;
    case 32: ChangeOneDot(Context); return true;
    case -3: ShowTop(Context, false); return true;
    case 311: case 312:
      RangeEnd(Context, true);
      S.RangeKind = rkNone;
      // The right click changes the points in the window at once; the left click first allows
      // single points to be added or removed.
      if (Index == 312) {
        ApplyDots(Context);
      } else {
        ShowMenu(Context, 311);
      }
      return true;
    // Esc at the second corner leads to the top menu, whereas the explode's -41 goes back only to
    // its own level 4.
    case -31:
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      ShowTop(Context, false);
      return true;
    case 3111: case 3112: ToggleDot(Context); return true;
    case 3113: ApplyDots(Context); return true;
    case -311: KeepRange(Context, 31); return true;
    default: return false;
  }
}

void TCmdLineChange::DotsRefused() {
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("実点を仮点に変更することはできません。書込み点種を実点にしてください。"));
}

// The pen colour is tested before the pick, so a refusal leaves the drawing and the undo log
// untouched. After a change level 3 stays on, and the next right click can change another point.
void TCmdLineChange::ChangeOneDot(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (Canvas.CurDotColor == kAuxiliaryDotColor) {
    DotsRefused();
    return;
  }
  const TPicked P = PickAt(Context, Context.State.MousePixel, lkDots);
  if (!P) {
    ReportNothingRead();
    return;
  }
  TMvkData& Dot = *P.Data;
  // Logged before the colour and the layer change, so that undo has the old point;
  // CloseCommandStep then puts both changes into one step.
  Canvas.LogChange(&Dot, ckModified, lkDots);
  DrawEntity(Context, Dot, 4);
  Dot.Color = Canvas.CurDotColor;
  const bool Moved = MoveToCurrentLayer(Context, Dot, lkDots, P.Index);
  DrawEntity(Context, Dot, 0);
  CloseCommandStep(Context, QStringLiteral("点変更"));
  if (Moved) {
    Context.Host->RefreshGroupMarks();
    Context.Host->RefreshLayerGrid();
  }
  EndInterruptAfterChange(Context);
}

void TCmdLineChange::ToggleDot(TCommandContext& Context) {
  const TPicked P = PickAt(Context, Context.State.MousePixel, lkDots);
  if (!P) {
    ReportNothingRead();
    return;
  }
  ShowHeld(Context, *P.Data, P.Data->State != stSelected);
}

void TCmdLineChange::ApplyDots(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (Canvas.CurDotColor == kAuxiliaryDotColor) {
    DotsRefused();
    // After a right click at level 31 the range-end menu is still up although the selection is
    // already held. Showing level 311 keeps that selection, so the user can choose another point
    // colour and confirm again.
    ShowMenu(Context, 311);
    return;
  }
  Canvas.ApplyCurrentAttrs(4, Context.State.CmdOption == 1);
  CloseCommandStep(Context, QStringLiteral("線変更"));
  // FinishRange skips ShowTop when an interrupted command takes over, so the step is reset here.
  Context.State.CmdStep = 0;
  FinishRange(Context);
}

bool TCmdLineChange::ExplodeClick(TCommandContext& Context, int Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case -4: ShowTop(Context, false); return true;
    case 41: RangeStart(Context, 41); return true;
    case 42: PickPolyline(Context); return true;
    case 411: case 412: {
      TMvkCanvasModel& Canvas = Context.Host->Canvas();
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
      S.RangeEnd = Canvas.ScreenToWorld(S.MousePixel);
      // As in RangeEnd, the selection is emptied only for a plain window, and RangeKind is reset
      // after the search has used it.
      if (S.RangeKind == rkNone) Canvas.ClearSelection();
      SelectPolylinesInWindow(Canvas, S.RangeStart, S.RangeEnd, S.RangeKind, Searchable(Context));
      S.RangeKind = rkNone;
      S.CmdMode = kExplodeHeldMode;
      ShowMenu(Context, 411);
      return true;
    }
    case -41:
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      S.CmdMode = 0;
      ShowMenu(Context, 4);
      return true;
    case 4111: case 4113: ExplodeSelection(Context); return true;
    case 4112: TogglePolyline(Context); return true;
    case -411: KeepRange(Context, 41); return true;
    case 421: EndPolylinePick(Context, true); return true;
    // The right click and Esc both let the polyline go unchanged.
    case 422: case -42: EndPolylinePick(Context, false); return true;
    default: return false;
  }
}

void TCmdLineChange::TogglePolyline(TCommandContext& Context) {
  int Part = 0;
  const int Index = OperationsOf(Context).PickInLayers(Context.State.MousePixel, lkCurves, true, Part);
  TMvkList* List = DocListOf(Context, lkCurves);
  // A miss is passed over without a message, and the index is checked against the list before it
  // is used.
  if (Index < 0 || List == nullptr || Index >= List->Count()) return;
  TMvkData& Polyline = *List->Item(Index);
  ShowHeld(Context, Polyline, Polyline.State != stSelected);
}

void TCmdLineChange::ExplodeSelection(TCommandContext& Context) {
  int Polylines = 0;
  const int Lines = ExplodeSelectedPolylines(Context.Host->Canvas(), Polylines);
  ExplodeDone(Context, Polylines, Lines);
}

// Holds one polyline until it is confirmed at level 42. Both its pointer and its index are kept:
// ExplodePolyline needs the index, and the pointer shows later whether that index still means the
// same polyline.
void TCmdLineChange::PickPolyline(TCommandContext& Context) {
  TCommandState& S = Context.State;
  int Part = 0;
  const int Index = OperationsOf(Context).PickInLayers(S.MousePixel, lkCurves, true, Part);
  TMvkList* List = DocListOf(Context, lkCurves);
  if (Index < 0 || List == nullptr || Index >= List->Count()) return;
  HeldPolyline = List->Item(Index);
  ShowHeld(Context, *HeldPolyline, true);
  // Here PickedListKind holds the index in the polyline list, not a kind.
  S.PickedListKind = Index;
  S.CmdMode = kPickedMode;
  ShowMenu(Context, 42);
}

void TCmdLineChange::EndPolylinePick(TCommandContext& Context, bool Explode) {
  TCommandState& S = Context.State;
  TMvkList* List = DocListOf(Context, lkCurves);
  // The index is trusted only while it still names the held polyline.
  const bool Held = HeldPolyline != nullptr && List != nullptr && S.PickedListKind >= 0 &&
                    S.PickedListKind < List->Count() && List->Item(S.PickedListKind) == HeldPolyline;
  // -1 stands for "not exploded", whether by cancelling, by a lost polyline or by a failed
  // explode. In those cases ExplodeDone gets 0 and 0 and makes no step; an explode into 5 lines
  // passes 1 and 5.
  int Lines = -1;
  if (Held && Explode) Lines = ExplodePolyline(Context.Host->Canvas(), S.PickedListKind);
  // Only a polyline that was not exploded is shown as released; after a successful explode the
  // pointer is not used again.
  if (Held && Lines < 0) ShowHeld(Context, *HeldPolyline, false);
  HeldPolyline = nullptr;
  S.PickedListKind = -1;
  ExplodeDone(Context, Lines >= 0 ? 1 : 0, Lines >= 0 ? Lines : 0);
}

void TCmdLineChange::ExplodeDone(TCommandContext& Context, int Polylines, int Lines) {
  // The counters move only when a step was really closed. Two polylines exploded into 7 lines give
  // -2 polylines and +7 lines.
  if (Polylines > 0 && CloseCommandStep(Context, QStringLiteral("集合線分解"))) {
    Context.Host->UpdateCounters(-Polylines, lkCurves);
    Context.Host->UpdateCounters(Lines, lkLines);
  }
  Context.Host->Canvas().Invalidate();
  Context.State.CmdMode = 0;
  if (EndInterruptAfterChange(Context)) return;
  // Returns to level 4 rather than the top menu, so that further polylines can be exploded.
  ShowMenu(Context, 4);
}
