// The shape registration: a range window (lines, or lines and texts),
// single entities added or removed, an origin, and the selection written as
// a shape file through the save dialog and the utility dialog's question.

#include <QFileInfo>
#include <QString>
#include <cstdlib>

#include "commands/CmdShape.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/FloatingCopy.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/WindowSelect.h"
#include "platform/UiServices.h"

namespace {

// CmdMode while the range window is stretched, then once its contents are selected.
constexpr int32_t kRangeMode = 35;
constexpr int32_t kSelectedMode = 36;
constexpr int32_t kShapeUtility = 2;

// Without an operation host the filter is empty. The returned filter holds a plain pointer to the
// host, so it should not be kept beyond the selection call.
TLayerFilter PickableOf(TCommandContext& Context) {
  TOperationHost* Host = OperationHostOf(Context);
  if (Host == nullptr) return {};
  return [Host](int G, int L) { return Host->LayerPickable(G, L); };
}

}  // namespace

// Indexes are the menu level times ten plus the item: 112 is the right click of level 11, 1113
// item 3 of level 111, and 11132 the right click of level 1113. False passes the click on to the
// placing steps.
bool TCmdShape::RegisterStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1: ShowRegisterStart(Context); return true;
    case -1: ShowTopMenu(Context, Category, false); return true;
    case 11: case 12: RangeStart(Context, Click.Index == 12); return true;
    case -11:
      // The band is erased while CmdMode still tells which one is drawn.
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      S.CmdMode = 0;
      ShowRegisterStart(Context);
      return true;
    case 111: case 112: RangeEnd(Context, Click.Index == 112); return true;
    case 1111: case 1112: ToggleEntity(Context, Click.Index == 1112); return true;
    case 1113:
      OperationsOf(Context).ShowRestrictionPanel(false);
      ShowOriginMenu(Context);
      return true;
    case 1114:
      // Flips between 0 (panel in use) and 1. ShowAddMenu follows because its caption is read from
      // the new state.
      S.LimiterPanelState = static_cast<uint8_t>(1 - S.LimiterPanelState);
      OperationsOf(Context).ShowRestrictionPanel(S.LimiterPanelState == 0);
      ShowAddMenu(Context);
      return true;
    // Esc at the origin prompt also goes back to the range end, not to the additions.
    case -111: case -1113: EscapeSelection(Context); return true;
    case 11131: case 11132: Register(Context, Click.Index == 11132); return true;
    default: return false;
  }
}

void TCmdShape::ShowRegisterStart(TCommandContext& Context) {
  Context.Host->SetCategoryCursor(Category);
  Context.MenuP.SetMenu({}, true, QStringLiteral("◆図形登録範囲　始点ﾏｳｽ指示◆　(L)線類 /(R)線類＋文字"),
                        NoInputValues, 1);
}

// CmdStep records what the window takes: 1 lines, 2 lines and texts. A CmdStep of 3 is left alone
// together with its prompt, whichever button was used.
void TCmdShape::RangeStart(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  S.RangeConfirmed = false;
  S.CurrentAngle = 0;
  S.CmdMode = kRangeMode;
  S.RangeStart = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  S.CurrentPoint = S.RangeStart;
  S.RubberMode = 1;
  if (S.CmdStep != 3) {
    S.CmdStep = Right ? 2 : 1;
    S.RangePrompt = Right ? QStringLiteral("◆線類＋文字◆　終点指示(L) / 範囲確定(R)")
                          : QStringLiteral("◆線類◆　終点指示(L) / 範囲確定(R)");
  }
  Context.MenuP.SetMenu({QString(), QString()}, true, S.RangePrompt, NoInputValues, 11);
}

// The left button goes on to the additions, the right one straight to the origin.
void TCmdShape::RangeEnd(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.RangeEnd = Canvas.ScreenToWorld(S.MousePixel);
  // A RangeKind set beforehand works on the existing selection, so that is cleared only for
  // rkNone. The kind is reset after use and holds for one window.
  if (S.RangeKind == rkNone) Canvas.ClearSelection();
  // Step 1 selects the line kinds, step 2 those and the texts, step 3 the texts alone.
  const bool Shapes = S.CmdStep <= 2;
  SelectInWindow(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, TWindowLists{Shapes, Shapes, S.CmdStep >= 2},
                 S.RangeKind, PickableOf(Context));
  S.RangeKind = rkNone;
  S.CmdMode = kSelectedMode;
  Context.Host->SetPenCursor();
  if (Right) {
    ShowOriginMenu(Context);
  } else {
    OperationsOf(Context).ShowRestrictionPanel(S.LimiterPanelState == 0);
    ShowAddMenu(Context);
  }
}

void TCmdShape::ShowAddMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("範囲確定"),
                         Context.State.LimiterPanelState == 0 ? QStringLiteral("限定パネル【使用する】")
                                                              : QStringLiteral("限定パネル【使用しない】")},
                        true, QStringLiteral("◆移動　追加・除外データ指示◆ 線類(L) / 文字(R)"), NoInputValues, 111);
}

void TCmdShape::ShowOriginMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("◆図形登録◆　登録原点指示◆ 任意(L) / 読取(R)"),
                        NoInputValues, 1113);
}

void TCmdShape::ToggleEntity(TCommandContext& Context, bool Texts) { ToggleAtPointer(Context, Texts); }

// Returns to stretching the window from the old start point: RangeStart and RangePrompt are kept,
// so only the end is given again.
void TCmdShape::EscapeSelection(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  OperationsOf(Context).ShowRestrictionPanel(false);
  int Counts[10];
  Canvas.ApplyToSelected(S.StartPoint, TMvkCanvasModel::opRememberRange, Counts, 0);
  Canvas.ScreenChanged();
  S.CmdMode = kRangeMode;
  S.RubberMode = 1;
  Context.MenuP.SetMenu({QString(), QString()}, true, S.RangePrompt, NoInputValues, 11);
}

// The selection is copied relative to the origin into the copy lists before the file is asked for.
// Clearing those lists first lets a second try, after a failed write, start with no leftovers. A
// cancelled file dialog writes nothing but still ends the registration, whereas a failed write
// stays at the origin prompt.
void TCmdShape::Register(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint Origin;
  if (!GetInputPoint(Context, Right, false, Origin)) return;
  S.MoveOrigin = Origin;
  Canvas.ClearCopyLists(lkDots);
  FillFloatingCopy(Canvas, Origin);
  // Clears the two lowest bits and keeps the others: 0x07 becomes 0x04.
  S.InputOptionFlags = static_cast<uint8_t>(S.InputOptionFlags & ~0x03u);
  const QString FileName = Context.Host->ChooseShapeFile(ShapeFolder);
  if (!FileName.isEmpty()) {
    // A file the utility dialog did not write leaves the origin to be
    // given again.
    if (!Context.Host->RunUtilityDialog(kShapeUtility)) return;
    // Remembered only after a successful write, so a failed one does not change the folder the
    // next dialog is given.
    ShapeFolder = QFileInfo(FileName).absolutePath();
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("登録完了→") + FileName);
  }
  S.RubberMode = 1;
  S.CurrentAngle = 0;
  Context.Host->SetCounterMessage(0, QString());
  Context.Host->SetCounterMessage(1, QString());
  int Counts[10];
  Canvas.ApplyToSelected(S.StartPoint, TMvkCanvasModel::opRememberRange, Counts, 1);
  S.CmdMode = 0;
  ShowRegisterStart(Context);
}
