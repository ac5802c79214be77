/*
 * Erases parts of the drawing chosen by a window, by the write layer or, for paints, by a click.
 * RangeStart keeps the first corner, RangeEnd selects what the window takes, Toggle corrects that
 * selection, and Erase removes it, commits the undo step and lowers the counters. CutMode is asked
 * again at most steps: in that mode Erase works from the window's corners instead of the
 * selection. CmdStep tells what the window takes: 1 shapes, 2 shapes and texts, 3 texts.
 */
#include "commands/CmdRangeErase.h"

#include <QString>

#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/CutErase.h"
#include "operations/EraseOps.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/PaintPick.h"
#include "operations/WindowSelect.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kRangeSelectedMode = 36;
// Marks a selection made by WriteLayer, which has no window behind it; Esc from level 11 goes by
// it.
constexpr int32_t kWriteLayerStep = 12;
constexpr int32_t kPaintEraseMode = 3;
const char* const kCutStart = "◆切取消去（線類・文字）◆　範囲始点ﾏｳｽ指示　";
const char* const kCutEnd = "◆切取消去（線類・文字）◆　範囲終点ﾏｳｽ指示　";
const char* const kReadSuffix = "任意(L) / 読取(R)";

// The filter keeps the bare Host pointer, so it must not outlive the host. Without a host it is
// empty, which Erase tests for.
TLayerFilter SearchableOf(TCommandContext& Context) {
  TOperationHost* Host = OperationHostOf(Context);
  if (Host == nullptr) return {};
  return [Host](int G, int L) { return Host->LayerPickable(G, L); };
}

// The counter panel loses what was erased.
void SubtractCounts(TCommandContext& Context, const int (&Counts)[10]) {
  // The place in Counts is the entity kind UpdateCounters expects: Counts[2] == 3 takes 3 off kind
  // 2.
  for (int Kind = 0; Kind < 10; ++Kind) {
    if (Counts[Kind] != 0) Context.Host->UpdateCounters(-Counts[Kind], Kind);
  }
}

}  // namespace

// These texts are repeated in RangeStart, ShowAddMenu, ShowEraseMenu and ShowPaintMenu, so a
// change of wording has to be made in both places.
std::vector<TCommandMenu> TCmdRangeErase::Menus() const {
  return {
      {1, {"", ""}, true, "◆線類◆　終点指示(L) / 範囲確定(R)", NoInputValues},
      {11, {"", "", "範囲確定", "限定パネル【使用する】"}, true, "◆消去　追加・除外データ指示◆ 線類(L) / 文字(R)",
       NoInputValues},
      {113, {"選択データを消去(L)(R)", "", "選択データ以外を消去"}, true, "◆消去実行◆", NoInputValues},
      {7, {""}, true, "◆消去するペイントﾏｳｽ指示◆　消去(L)", NoInputValues},
  };
}

bool TCmdRangeErase::CutMode(const TCommandContext& Context) const { return Context.State.CutEraseMode == 1; }

// Clearing CmdStep also ends the texts-only choice, which would otherwise hold for the next
// window. The cut-erase menu is shown at level 0 too, so its clicks arrive as 1 and 2 like those
// of the top menu.
void TCmdRangeErase::ShowTop(TCommandContext& Context) {
  Context.State.CmdMode = 0;
  Context.State.CmdStep = 0;
  if (CutMode(Context)) {
    Context.MenuP.SetMenu({QString(), QString()}, false, QString::fromUtf8(kCutStart) + QString::fromUtf8(kReadSuffix),
                          NoInputValues, 0);
  } else {
    ShowTopMenu(Context, Category, false);
  }
}

// A state of 0 means the panel is in use. Asking to show it while it is switched off hides it, and
// asking to hide it works in either state.
void TCmdRangeErase::ShowRestriction(TCommandContext& Context, bool Shown) {
  OperationsOf(Context).ShowRestrictionPanel(Shown && Context.State.LimiterPanelState == 0);
}

void TCmdRangeErase::ShowRangeEndMenu(TCommandContext& Context) {
  const QString Prompt = CutMode(Context) ? QString::fromUtf8(kCutEnd) + QString::fromUtf8(kReadSuffix)
                                          : Context.State.RangePrompt;
  Context.MenuP.SetMenu({QString(), QString()}, true, Prompt, NoInputValues, 1);
}

void TCmdRangeErase::ShowAddMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("範囲確定"),
                         Context.State.LimiterPanelState == 0 ? QStringLiteral("限定パネル【使用する】")
                                                              : QStringLiteral("限定パネル【使用しない】")},
                        true, QStringLiteral("◆消去　追加・除外データ指示◆ 線類(L) / 文字(R)"), NoInputValues, 11);
}

void TCmdRangeErase::ShowEraseMenu(TCommandContext& Context) {
  if (CutMode(Context)) {
    Context.MenuP.SetMenu({QStringLiteral("選択データを消去(L)"), QString()}, true, QStringLiteral("◆消去実行◆"),
                          NoInputValues, 113);
  } else {
    Context.MenuP.SetMenu({QStringLiteral("選択データを消去(L)(R)"), QString(), QStringLiteral("選択データ以外を消去")},
                          true, QStringLiteral("◆消去実行◆"), NoInputValues, 113);
  }
}

void TCmdRangeErase::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1: case 2: RangeStart(Context, Click.Index == 2); return;
    case 3:
      // The menu goes up at level 0, so the click for the first corner arrives as 1, and
      // RangeStart finds the 3 left here and keeps it.
      S.CmdStep = 3;
      S.RangePrompt = QStringLiteral("◆文字◆　終点指示(L) / 範囲確定(R)");
      Context.MenuP.SetMenu({QString()}, true, QStringLiteral("◆消去範囲（文字のみ）始点ﾏｳｽ指示◆"), NoInputValues, 0);
      return;
    case 4: case 5: case 6: WriteLayer(Context, Click.Index); return;
    case 7:
      if (CutMode(Context)) return;
      S.CmdMode = kPaintEraseMode;
      S.CmdStep = 0;
      Context.Host->SetPenCursor();
      ShowPaintMenu(Context);
      // Paints are drawn from now on, so that there is something to click.
      Context.Host->ShowPaints();
      Context.Host->Canvas().Invalidate();
      return;
    case 71: ErasePaint(Context); return;
    case -7:
      // The first Esc after an erased paint brings it back and stays at this level; the next one
      // leaves for the top.
      if (S.CmdStep == kJustCreatedStep) {
        TakeBackCommittedStep(Context);
        S.CmdStep = 0;
        ShowPaintMenu(Context);
      } else {
        Context.Host->SetCategoryCursor(Category);
        ShowTop(Context);
      }
      return;
    case 0:
      // Esc at the texts-only start: the [ESC] shown leads back to the top.
      if (S.CmdStep == 3) ShowTop(Context);
      return;
    case 11: case 12: RangeEnd(Context, Click.Index == 12); return;
    case -1:
      // The band is wiped while the state still describes it; ShowTop resets the mode.
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      Context.Host->SetCategoryCursor(Category);
      ShowTop(Context);
      return;
    case 111: case 112: Toggle(Context, Click.Index == 112); return;
    case 113:
      ShowRestriction(Context, false);
      ShowEraseMenu(Context);
      return;
    case 114:
      S.LimiterPanelState = static_cast<uint8_t>(1 - S.LimiterPanelState);
      // Passing true serves both directions: after the switch to 1, ShowRestriction hides the
      // panel.
      ShowRestriction(Context, true);
      ShowAddMenu(Context);
      return;
    case -11: {
      int Counts[10];
      Context.Host->Canvas().ApplyToSelected(S.StartPoint, 6, Counts, 0);
      ShowRestriction(Context, false);
      // A selection by write layer has no first corner to go back to, so Esc leads to the top.
      // After a window the first corner still stands, and the band is taken up again for a new
      // second corner.
      if (S.CmdStep == kWriteLayerStep) {
        Context.Host->SetCategoryCursor(Category);
        ShowTop(Context);
      } else {
        S.RubberMode = 1;
        S.CmdMode = kRangeBandMode;
        ShowRangeEndMenu(Context);
      }
      return;
    }
    case 1131: case 1132: Erase(Context, false, Click.Index == 1132); return;
    case 1133:
      if (!CutMode(Context)) Erase(Context, true, false);
      return;
    case -113:
      ShowRestriction(Context, true);
      ShowAddMenu(Context);
      return;
    default: return;
  }
}

void TCmdRangeErase::RangeStart(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  if (CutMode(Context)) {
    TFPoint P;
    if (!ReadPickedEntity(Context, Right, false, P)) return;
    S.RangeStart = P;
    S.SnapMarkPixel = S.MousePixel;
    S.CmdStep = 2;
  } else {
    S.RangeStart = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
    // Step 3, texts only, must survive the click together with the prompt set for it. Otherwise
    // the button decides: left gives 1, right gives 2.
    if (S.CmdStep != 3) {
      S.CmdStep = Right ? 2 : 1;
      S.RangePrompt = Right ? QStringLiteral("◆線類＋文字◆　終点指示(L) / 範囲確定(R)")
                            : QStringLiteral("◆線類◆　終点指示(L) / 範囲確定(R)");
    }
  }
  S.CurrentAngle = 0;
  // The band starts with no extent, both ends on the first corner.
  S.CurrentPoint = S.RangeStart;
  S.RubberMode = 1;
  S.CmdMode = kRangeBandMode;
  ShowRangeEndMenu(Context);
}

void TCmdRangeErase::RangeEnd(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  if (CutMode(Context)) {
    TFPoint P;
    if (!ReadPickedEntity(Context, Right, false, P)) return;
    S.RangeEnd = P;
    Canvas.SelWindow = {S.RangeStart, S.RangeEnd};
    Context.Host->SetPenCursor();
    SelectForCut(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, {true, true, true}, S.RangeKind,
                 SearchableOf(Context));
    S.CmdMode = kRangeSelectedMode;
    ShowEraseMenu(Context);
    return;
  }
  S.RangeEnd = Canvas.ScreenToWorld(S.MousePixel);
  // With another RangeKind the earlier selection stays and the window works on it. RangeKind goes
  // back to rkNone below, so it holds for a single window.
  if (S.RangeKind == rkNone) Canvas.ClearSelection();
  const bool Shapes = S.CmdStep <= 2;
  // The three flags by CmdStep: 1 gives {true, true, false}, 2 gives {true, true, true} and 3
  // gives {false, false, true}.
  SelectInWindow(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, {Shapes, Shapes, S.CmdStep >= 2}, S.RangeKind,
                 SearchableOf(Context));
  S.CmdMode = kRangeSelectedMode;
  // A right click confirms the range at once and skips the level where single entities are added
  // or taken out.
  if (Right) {
    ShowEraseMenu(Context);
  } else {
    if (S.RangeKind == rkNone) ShowRestriction(Context, true);
    ShowAddMenu(Context);
  }
  S.RangeKind = rkNone;
}

void TCmdRangeErase::WriteLayer(TCommandContext& Context, int Tag) {
  TCommandState& S = Context.State;
  if (CutMode(Context)) return;
  // Item 4 passes (true, false), item 5 (true, true) and item 6 (false, true).
  SelectWriteLayer(Context.Host->Canvas(), Tag != 6, Tag != 4);
  S.CmdMode = kRangeSelectedMode;
  S.CmdStep = kWriteLayerStep;
  ShowRestriction(Context, true);
  ShowAddMenu(Context);
}

void TCmdRangeErase::Toggle(TCommandContext& Context, bool Texts) { ToggleAtPointer(Context, Texts); }

void TCmdRangeErase::Erase(TCommandContext& Context, bool Inverse, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Not initialised here: CutErase or EraseSelection must fill all ten entries before
  // SubtractCounts reads them.
  int Counts[10];
  if (CutMode(Context)) {
    // The right click does nothing in the cut-erase mode.
    if (Right) return;
    // The area is built again from the stored corners and the current CrossAngle; the selection
    // made in RangeEnd is not passed on.
    CutErase(Canvas, WindowPolygon(S.RangeStart, S.RangeEnd, Canvas.CrossAngle), Counts);
    Context.Host->CommitUndo(QStringLiteral("切取消去"));
  } else {
    const TLayerFilter Searchable = SearchableOf(Context);
    // Inverse comes from item 1133 and erases what is not selected. An empty filter goes on as an
    // empty TLayerTest instead of being wrapped in one.
    EraseSelection(Canvas, Inverse, Searchable ? TLayerTest(Searchable) : TLayerTest{}, Counts);
    Context.Host->CommitUndo(QStringLiteral("消去"));
    Canvas.Invalidate();
  }
  SubtractCounts(Context, Counts);
  ShowRestriction(Context, false);
  ShowTop(Context);
}

// [ESC] from the first: before any erase it leads back to the top menu, and
// no level of the command keeps the user without a way back.
void TCmdRangeErase::ShowPaintMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString()}, true, QStringLiteral("◆消去するペイントﾏｳｽ指示◆　消去(L)"), NoInputValues, 7);
}

void TCmdRangeErase::ErasePaint(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TLayerFilter Pickable = SearchableOf(Context);
  const int Index = PickPaint(Canvas, S.MousePixel, Pickable, true);
  TMvkData* Paint = Index >= 0 ? Canvas.DocLists[lkPaints]->Item(Index) : nullptr;
  // A click that hits no paint, or one that cannot be erased, ends here with the menu, the
  // counters and the undo steps as they were.
  if (Paint == nullptr || !EraseEntity(Canvas, *Paint, lkPaints)) return;
  // The counter drops only when a step was really closed, so that it stays in line with the undo
  // steps.
  if (CommitCommandStep(Context, QStringLiteral("ペイント消去"))) Context.Host->UpdateCounters(-1, lkPaints);
  Canvas.Invalidate();
  S.CmdStep = kJustCreatedStep;
  ShowPaintMenu(Context);
}
