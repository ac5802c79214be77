// Decomposition of dimensions into plain lines, marks and texts, and the
// deletion of dimensions, in category 27.

#include <array>

#include "commands/CmdDimension.h"
#include "commands/CmdDimensionSupport.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/WindowSelect.h"
#include "platform/UiServices.h"

using namespace dimension_steps;

namespace {

const char* const kEdDecomposePrompt = "◆寸法要素分解◆ 範囲指定(L)／単一寸法指示(R)";
const char* const kEdWindowPrompt = "◆寸法要素分解　範囲指定◆";
const char* const kEdWindowDonePrompt = "◆寸法要素分解　範囲指定◆ 範囲確定(L)／追加・除外(R)";
const char* const kEdDeletePrompt = "◆消去寸法ﾏｳｽ指示◆ 消去(L) / 前メニュー(R)";
// CmdMode holds this value while the window is being stretched, and the next one once the window
// is closed and picks may still change the selection.
constexpr int32_t kEdWindowMode = 35;
constexpr int32_t kEdWindowDoneMode = 36;

// Gives the window selection a test by layer. The returned function keeps the bare host pointer,
// so it must not be stored beyond the host's life. With no operation host the result is an empty
// function.
TLayerFilter EdPickableLayers(TCommandContext& Context) {
  TOperationHost* Host = OperationHostOf(Context);
  if (Host == nullptr) return {};
  return [Host](int G, int L) { return Host->LayerPickable(G, L); };
}

// The cast relies on the pick being limited to lkSizes. With ReportMiss false a miss stays silent,
// so that the caller can give its own message, as DeleteDimension does.
TMvkSize* EdPickDimension(TCommandContext& Context, bool ReportMiss) {
  const TPicked Picked = PickAt(Context, Context.State.MousePixel, lkSizes);
  if (!Picked) {
    if (ReportMiss) ReportNothingRead();
    return nullptr;
  }
  return static_cast<TMvkSize*>(Picked.Data);
}

}  // namespace

// A positive index is the current level with one digit added for the button or menu item: at level
// 811, a right click arrives as 8112. A negative index is Esc at that level. False means that the
// index belongs to none of these steps.
bool TCmdDimension::EditStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 8: ShowDimLevel(Context, 8, kEdDecomposePrompt); return true;
    case 81:
      S.RangeConfirmed = false;
      // Both corners start at the same point, so the window begins with no extent.
      S.RangeStart = PointerPoint(Context);
      S.CurrentPoint = S.RangeStart;
      S.CurrentAngle = 0;
      S.RubberMode = 1;
      S.CmdMode = kEdWindowMode;
      ShowDimLevel(Context, 81, kEdWindowPrompt);
      return true;
    case 811: case 812: DecomposeWindowEnd(Context); return true;
    case 8111: case 8113: DecomposeSelected(Context, false); return true;
    case 8112: ToggleDecomposePick(Context); return true;
    case 82: DecomposeSelected(Context, true); return true;
    case -81:
      TakeOffBand(Context);
      S.CmdMode = 0;
      ShowDimLevel(Context, 8, kEdDecomposePrompt);
      return true;
    // RangeStart is left alone, so the window is stretched again from the corner given before.
    case -811:
      TakeOffBand(Context);
      Context.Host->Canvas().RememberSelection(false);
      S.RubberMode = 1;
      S.CmdMode = kEdWindowMode;
      ShowDimLevel(Context, 81, kEdWindowPrompt);
      return true;
    case -8:
      S.CmdMode = 0;
      ShowTopMenu(Context, kCategory, false);
      return true;
    case 9: ShowDimLevel(Context, 9, kEdDeletePrompt); return true;
    case 91: case 911: DeleteDimension(Context); return true;
    case 92: case 912: ShowTopMenu(Context, kCategory, false); return true;
    case -91:
      TakeBackCommittedStep(Context);
      ShowDimLevel(Context, 9, kEdDeletePrompt);
      return true;
    case -9: ShowTopMenu(Context, kCategory, false); return true;
    default: return false;
  }
}

void TCmdDimension::DecomposeWindowEnd(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TakeOffBand(Context);
  S.RangeEnd = PointerPoint(Context);
  // A plain window replaces the earlier selection, while an adding or excluding one works on what
  // is already selected. RangeKind turns into mode 0, 1 (add) or 2 (exclude), and must be read
  // before it is reset below, which makes the next window a plain one again.
  if (S.RangeKind == rkNone) Canvas.ClearSelection();
  const int Mode = S.RangeKind == rkExclude ? 2 : S.RangeKind == rkAdd ? 1 : 0;
  SelectDimensionsInWindow(Canvas, S.RangeStart, S.RangeEnd, Mode, EdPickableLayers(Context));
  Canvas.ScreenChanged();
  S.RangeKind = rkNone;
  S.CmdMode = kEdWindowDoneMode;
  ShowDimLevel(Context, 811, kEdWindowDonePrompt);
}

// Only the State flag changes here. DecomposeSelected later reads the same flag, so a second click
// on a dimension leaves it out.
void TCmdDimension::ToggleDecomposePick(TCommandContext& Context) {
  TMvkSize* Dim = EdPickDimension(Context, true);
  if (Dim == nullptr) return;
  Dim->State = Dim->State == stSelected ? stNormal : stSelected;
  DrawEntity(Context, *Dim, dmNormal);
}

// Works either on the one dimension under the pointer or on those in state stSelected. The picked
// one is shown as held while the dialog is open. Cancelling returns before anything is changed or
// logged, and the window selection stays for another try.
void TCmdDimension::DecomposeSelected(TCommandContext& Context, bool PickedOnly) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkList& List = *Canvas.DocLists[lkSizes];
  TMvkSize* One = nullptr;
  if (PickedOnly) {
    One = EdPickDimension(Context, true);
    if (One == nullptr) return;
    ShowHeld(Context, *One, true);
  }
  TDecomposeColours Colours{1, 1, 1};
  if (!Window->AskDecomposeColours(Colours)) {
    if (One != nullptr) ShowHeld(Context, *One, false);
    return;
  }
  std::array<int, 10> Counts{};
  if (One != nullptr) {
    DecomposeDimension(Canvas, *One, Colours, Counts);
  } else {
    // Running from the end keeps the indexes still to come valid if decomposing takes the current
    // dimension out of the list.
    for (int i = List.Count() - 1; i >= 0; --i) {
      auto* Dim = dynamic_cast<TMvkSize*>(List.Item(i));
      if (Dim == nullptr || Dim->State != stSelected) continue;
      DecomposeDimension(Canvas, *Dim, Colours, Counts);
    }
  }
  Canvas.ScreenChanged();
  // A window that held no dimension still ends in a step and the report:
  // the user sees that the command ran and found nothing to change.
  CloseCommandStep(Context, QStringLiteral("寸法要素分解"), true);
  mvk::Beep();
  mvk::SetStatusText(1, QStringLiteral("分解しました"));
  // Counts was summed over the whole run, so a counter is updated once per kind and not once per
  // dimension. The index is the list kind. The test is for not zero, so a negative change would be
  // passed on too.
  for (int Kind = 0; Kind < 10; ++Kind) {
    if (Counts[static_cast<std::size_t>(Kind)] != 0) Context.Host->UpdateCounters(Counts[static_cast<std::size_t>(Kind)], Kind);
  }
}

void TCmdDimension::DeleteDimension(TCommandContext& Context) {
  TMvkSize* Dim = EdPickDimension(Context, false);
  if (Dim == nullptr) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("読取可能データ無し"));
    return;
  }
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The picture is erased while the dimension is still in the document, before the log takes it
  // out.
  Canvas.DrawData(*Dim, dmErase);
  // The undo log takes the dimension out of the list and keeps it.
  Canvas.LogChange(Dim, ckDeleted, lkSizes);
  Canvas.ScreenChanged();
  // The counter drops only if the step was really committed. Level 91 then lets the next left
  // click, 911, delete another dimension.
  if (CommitCommandStep(Context, QStringLiteral("寸法消去"))) Context.Host->UpdateCounters(-1, lkSizes);
  ShowDimLevel(Context, 91, kEdDeletePrompt);
}
