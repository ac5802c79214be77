/*
 * Gives lines, polylines and arcs the current colour and line type, one at a time or as a window's
 * selection, and can move them into the current group and layer as well. ItemClick sends the codes
 * of levels 0 and 2 to TopClick and offers the others to the line, point and explode handlers
 * until one takes them. A window runs through RangeStart, RangeEnd, an optional toggling of single
 * entities and ApplyLines, which ends in FinishRange. The steps share Context.State, where
 * RangeKind may be reset only after RangeEnd has read it and CmdOption carries the layer switch.
 */
#include "commands/CmdLineChange.h"

#include <QString>

#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/LineTypeColorDlg.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/WindowSelect.h"

namespace {

constexpr int32_t kLineChangeHeldMode = 36;  // a window's selection is held
const char* const kLineChangeTopPrompt = "◆線変更◆ 範囲指定(L) / 一本線変更(R)";
const char* const kLineChangeLayerOff = "ﾚｲﾔ変更【無】";
const char* const kLineChangeLayerOn = "ﾚｲﾔ変更【有】";
const char* const kLineChangeRestrictionUsed = "限定パネル【使用する】";
const char* const kLineChangeRestrictionUnused = "限定パネル【使用しない】";

QString LineChangeLayerCaption(const TCommandContext& Context) {
  return QString::fromUtf8(Context.State.CmdOption == 1 ? kLineChangeLayerOn : kLineChangeLayerOff);
}

}  // namespace

// Without an operation host the result is an empty function, which leaves the search unlimited by
// layer.
std::function<bool(int, int)> TCmdLineChange::Searchable(TCommandContext& Context) {
  TOperationHost* Host = OperationHostOf(Context);
  if (Host == nullptr) return {};
  return [Host](int G, int L) { return Host->LayerPickable(G, L); };
}

void TCmdLineChange::CategoryChosen(TCommandContext&, bool) {
  HeldPolyline = nullptr;
  FourItems = false;
}

// A click's code is the level followed by the item's place: the third item of level 11 arrives as
// 113, the first item of level 113 as 1131. Esc arrives as the negative level. Moving an item or
// renumbering a level therefore means changing the case labels of the handlers too.
std::vector<TCommandMenu> TCmdLineChange::Menus() const {
  return {
      {2, {"", "", "点変更", "集合線分解", kLineChangeLayerOff}, true, kLineChangeTopPrompt, NoInputValues},
      {1, {"", ""}, true, "◆線変更　範囲指定◆", NoInputValues},
      {11, {"", "", "範囲確定", kLineChangeRestrictionUsed}, true, "◆線変更　範囲指定◆ 追加・除外線指示", NoInputValues},
      {113, {"線色変更（Ｌ）", "線色＋線種変更（Ｒ）", "線種変更", "線種線色限定"}, true,
       "◆線変更◆ 書込み線色線種に変更", NoInputValues},
      // [ESC] leads back to the top menu, as from the explode's level 4.
      {3, {"", ""}, true, "◆点変更◆ 範囲指定(L) / 一点変更(R)", NoInputValues},
      {31, {"", ""}, true, "◆線変更　範囲指定◆", NoInputValues},
      {311, {"", "", "範囲確定"}, true, "◆点変更　範囲指定◆ 追加点指示", NoInputValues},
      {4, {"", ""}, true, "◆集合線分解◆ 範囲指定(L)／分解線指示(R)", NoInputValues},
      {41, {"", ""}, true, "◆集合線分解　範囲指定◆", NoInputValues},
      {411, {"", ""}, true, "◆集合線分解　範囲指定◆ 範囲確定(L)／追加・除外(R)", NoInputValues},
      {42, {"", ""}, true, "◆集合線分解◆ 分解確認　分解実行(L)／キャンセル(R)", NoInputValues},
  };
}

// Looks the level up in Menus() and then adapts the captions that depend on state. The positions
// used here are zero-based, so Items[4] is the panel's item 5. A level that is not in the table
// leaves the menu as it was.
void TCmdLineChange::ShowMenu(TCommandContext& Context, int Level) {
  for (const TCommandMenu& Menu : Menus()) {
    if (Menu.Level != Level) continue;
    std::vector<QString> Items;
    for (const char* Item : Menu.Items) Items.push_back(QString::fromUtf8(Item));
    if (Level == 2) Items[4] = LineChangeLayerCaption(Context);
    if (Level == 11 && Context.State.LimiterPanelState != 0) Items[3] = QString::fromUtf8(kLineChangeRestrictionUnused);
    if (Level == 113 && !FourItems) Items.pop_back();
    Context.MenuP.SetMenu(Items, Menu.ShowEsc, QString::fromUtf8(Menu.Prompt), Menu.Values, Level);
    return;
  }
}

// After a single change level 2 is shown, whose Esc (-2) takes the change back. Otherwise the
// command returns to level 0, which also hides the point pen that the point change brought up.
void TCmdLineChange::ShowTop(TCommandContext& Context, bool AfterChange) {
  TCommandState& S = Context.State;
  S.CmdMode = 0;
  if (AfterChange) {
    ShowMenu(Context, 2);
    return;
  }
  S.CmdStep = 0;
  Context.Host->ShowPointPen(false);
  Context.MenuP.SetCommandMenu(Category);
  // The switch outlasts the menu, so its "on" caption is put back after the standard menu is set.
  if (S.CmdOption == 1) Context.MenuP.SetItemCaption(5, LineChangeLayerCaption(Context));
}

// LimiterPanelState 0 means the panel is in use; with 1 it stays hidden even when a step asks for
// it.
void TCmdLineChange::ShowRestriction(TCommandContext& Context, bool Shown) {
  OperationsOf(Context).ShowRestrictionPanel(Shown && Context.State.LimiterPanelState == 0);
}

void TCmdLineChange::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  ForgetIfGone(Context, HeldPolyline);
  const int Index = Click.Index;
  // Levels 0 and 2 offer the same items, so 4 and 24 both reach TopClick as 4.
  if ((Index >= 1 && Index <= 5) || (Index >= 21 && Index <= 25)) {
    TopClick(Context, Index % 10);
    return;
  }
  if (Index == -2) {
    TakeBackCommittedStep(Context);
    ShowTop(Context, false);
    return;
  }
  // The three handlers take separate sets of codes, so their order does not matter; a new code
  // must stay unique among them.
  if (LineClick(Context, Index)) return;
  if (PointClick(Context, Index)) return;
  ExplodeClick(Context, Index);
}

void TCmdLineChange::TopClick(TCommandContext& Context, int Tag) {
  switch (Tag) {
    case 1: RangeStart(Context, 1); return;
    case 2: ChangeOne(Context); return;
    case 3:
      // The points take the point colour the pen panel now offers.
      Context.State.CmdMode = 0;
      Context.Host->ShowPointPen(true);
      ShowMenu(Context, 3);
      return;
    case 4:
      Context.State.CmdMode = 0;
      ShowMenu(Context, 4);
      return;
    case 5: SwitchLayer(Context); return;
    default: return;
  }
}

void TCmdLineChange::SwitchLayer(TCommandContext& Context) {
  Context.State.CmdOption = 1 - Context.State.CmdOption;
  Context.MenuP.SetItemCaption(5, LineChangeLayerCaption(Context));
}

bool TCmdLineChange::LineClick(TCommandContext& Context, int Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 11: case 12:
      // The left click goes on to adding and removing single entities, the right click straight to
      // the choice of change, where the fourth item can still narrow the selection.
      RangeEnd(Context, false);
      if (Index == 12) {
        FourItems = true;
        ShowMenu(Context, 113);
      } else {
        if (S.RangeKind == rkNone) ShowRestriction(Context, true);
        ShowMenu(Context, 11);
      }
      // Reset last, because both RangeEnd and the test for the restriction panel above still need
      // the old value.
      S.RangeKind = rkNone;
      return true;
    case -1:
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      ShowTop(Context, false);
      return true;
    case 111: ToggleLine(Context); return true;
    case 112: Context.Host->ShowStepMenu(S.MousePixel); return true;
    case 113:
      ShowRestriction(Context, false);
      FourItems = false;
      ShowMenu(Context, 113);
      return true;
    case 114:
      // From 0 the state becomes 1, so ShowRestriction(true) now hides the panel; a second click
      // shows it again. The menu is set anew for the changed caption.
      S.LimiterPanelState = static_cast<uint8_t>(1 - S.LimiterPanelState);
      ShowRestriction(Context, true);
      ShowMenu(Context, 11);
      return true;
    case -11:
      ShowRestriction(Context, false);
      KeepRange(Context, 1);
      return true;
    // Codes 1131, 1132 and 1133 become 0, 1 and 2: colour, colour with line type, and line type
    // alone.
    case 1131: case 1132: case 1133: ApplyLines(Context, Index - 1131); return true;
    case 1134:
      // The selection kept to the pen colours and line types ticked; the
      // change itself is chosen next.
      NarrowSelectionByLineTypeAndColour(Context.Host->Canvas());
      return true;
    case -113:
      ShowRestriction(Context, true);
      ShowMenu(Context, 11);
      return true;
    default: return false;
  }
}

// Shared by the line, point and polyline windows. Level also decides which handler gets the second
// corner: 1 leads to codes 11 and 12, 31 to 311 and 312, 41 to 411 and 412.
void TCmdLineChange::RangeStart(TCommandContext& Context, int Level) {
  TCommandState& S = Context.State;
  S.CommittedStepId = 0;
  S.RangeConfirmed = false;
  S.RangeStart = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  // The band starts with no extent, its moving corner on the fixed one.
  S.CurrentPoint = S.RangeStart;
  S.CurrentAngle = 0;
  S.CmdStep = 1;
  S.RubberMode = 1;
  S.CmdMode = kRangeBandMode;
  ShowMenu(Context, Level);
}

void TCmdLineChange::RangeEnd(TCommandContext& Context, bool Dots) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.RangeEnd = Canvas.ScreenToWorld(S.MousePixel);
  // Only a plain window starts from an empty selection; with another RangeKind the selection
  // already held is built on.
  if (S.RangeKind == rkNone) Canvas.ClearSelection();
  SelectInWindow(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, {Dots, !Dots, false}, S.RangeKind,
                 Searchable(Context));
  S.CmdMode = kLineChangeHeldMode;
}

// RangeStart is left alone, so the band runs again from the first corner of the window before, and
// only the second corner is asked for. Counts is there because the call needs it; its values are
// not used.
void TCmdLineChange::KeepRange(TCommandContext& Context, int Level) {
  TCommandState& S = Context.State;
  int Counts[10];
  Context.Host->Canvas().ApplyToSelected(S.StartPoint, TMvkCanvasModel::opRememberRange, Counts, 0);
  S.RubberMode = 1;
  S.CmdMode = kRangeBandMode;
  ShowMenu(Context, Level);
}

void TCmdLineChange::FinishRange(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CmdMode = 0;
  // Entities can have changed layer only with the switch on, so the group and layer displays are
  // refreshed only then.
  if (S.CmdOption == 1) {
    Context.Host->RefreshGroupMarks();
    Context.Host->RefreshLayerGrid();
  }
  Context.Host->Canvas().Invalidate();
  // When this command ran as an interrupt, the interrupted command has control again and its menu
  // must not be replaced by the top menu.
  if (EndInterruptAfterChange(Context)) return;
  ShowTop(Context, false);
}

// Index must be the entity's place in the list of Kind. The result is false with the switch off,
// for an entity already in the current group and layer, and when the list reports a negative
// result.
bool TCmdLineChange::MoveToCurrentLayer(TCommandContext& Context, TMvkData& Data, int Kind, int Index) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (Context.State.CmdOption != 1) return false;
  if (Data.LayerGroup == Canvas.CurGroup && Data.Layer == Canvas.CurLayer) return false;
  TMvkList* List = DocListOf(Context, Kind);
  return List != nullptr && List->MoveToLayer(Index, Canvas.CurGroup, Canvas.CurLayer) >= 0;
}

// Changes the entity under the pointer and makes one undo step of it. The entity is logged before
// its colour and type are written, since the log must hold the old values.
void TCmdLineChange::ChangeOne(TCommandContext& Context) {
  TCommandState& S = Context.State;
  const TPicked P = PickFirst(Context, S.MousePixel, {lkLines, lkCurves, lkArcs});
  if (!P) {
    ReportNothingRead();
    return;
  }
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkData& E = *P.Data;
  DrawEntity(Context, E, 4);
  // Logged even when nothing differs: the user asked for a change, and Esc
  // then has a step of this command to take back.
  Canvas.LogChange(&E, ckModified, static_cast<uint8_t>(P.Kind));
  E.Color = Canvas.CurColor;
  E.LineType = Canvas.CurLineType;
  // The move comes before the commit, so one Esc takes back the attributes and the move together.
  const bool Moved = MoveToCurrentLayer(Context, E, P.Kind, P.Index);
  CommitCommandStep(Context, QStringLiteral("線変更"));
  DrawEntity(Context, E, 0);
  if (Moved) {
    Context.Host->RefreshGroupMarks();
    Context.Host->RefreshLayerGrid();
  }
  if (EndInterruptAfterChange(Context)) return;
  ShowTop(Context, true);
}

void TCmdLineChange::ToggleLine(TCommandContext& Context) {
  const TPicked P = PickFirst(Context, Context.State.MousePixel, {lkLines, lkCurves, lkArcs});
  if (!P) {
    ReportNothingRead();
    return;
  }
  // Picking a selected entity releases it and picking another adds it; only the selection changes,
  // so nothing is logged.
  ShowHeld(Context, *P.Data, P.Data->State != stSelected);
}

void TCmdLineChange::ApplyLines(TCommandContext& Context, int Which) {
  Context.Host->Canvas().ApplyCurrentAttrs(Which, Context.State.CmdOption == 1);
  // Closes nothing when the selection held no line: no step to take back.
  CloseCommandStep(Context, QStringLiteral("線変更"));
  // Set here because FinishRange leaves before ShowTop, which would reset it, when an interrupted
  // command takes over.
  Context.State.CmdStep = 0;
  FinishRange(Context);
}
