// The text command's table: the simple table window's grid pasted into the
// drawing as a frame of rules with one text per filled cell.

#include "commands/CmdText.h"
#include "commands/CommandSteps.h"
#include "commands/PointInput.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MemoBlock.h"

namespace {

constexpr int32_t kTableLevel = 9;
constexpr int32_t kTablePastedStep = 19;  // Esc takes the table back

}  // namespace

bool TCmdText::OfferTable(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMemoBlock& Memo = MemoBlock();
  Memo.Table = TextHost->TableToPaste();
  if (S.CurrentTextKind != 0) S.CurrentTextKind = Context.Host->ToolTextKind();
  // The window's grid has its size from the window itself; only a window
  // that went away leaves nothing to measure.
  if (!Memo.Table.Valid()) return false;
  StartTablePaste(Context.MenuP, S, Memo.Block, Context.Host->Canvas(), Memo.Table, S.CurrentTextKind, S.MemoAnchor,
                  -1, kTableLevel);
  // The window covered the drawing; the repaint leaves no frame behind.
  Memo.Block.FrameShown = false;
  Context.Host->Canvas().Invalidate();
  return true;
}

void TCmdText::PasteTable(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint P;
  if (!GetInputPoint(Context, Click.Index % 2 == 0, true, P)) return;
  TMemoBlock& Memo = MemoBlock();
  const TTablePasteCounts Made = Memo.Block.PasteTable(Canvas, P, S.MemoAnchor, Memo.Table, BlockStyle(S));
  Canvas.ScreenChanged();
  if (CloseCommandStep(Context, QStringLiteral("表貼付"))) {
    Context.Host->UpdateCounters(Made.Lines, lkLines);
    Context.Host->UpdateCounters(Made.Texts, lkTexts);
  }
  Context.MenuP.DrawBasePointMark(NoBasePointMark, true);
  S.RubberMode = 1;
  if (S.InterruptMode != -1) {
    S.SavedSecondPoint = S.SecondPoint;
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  S.CmdMode = 0;
  S.CmdStep = kTablePastedStep;
  ShowLevel0(Context, true);
}

void TCmdText::ReviseTable(TCommandContext& Context) {
  TCommandState& S = Context.State;
  MemoBlock().Block.EraseFrame(Context.Host->Canvas());
  S.RubberMode = 1;
  if (TextHost->ShowTableAgain() && OfferTable(Context)) return;
  TextHost->FreeTable();
  Context.MenuP.DrawBasePointMark(NoBasePointMark, true);
  if (S.InterruptMode != -1) {
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  S.CmdMode = 0;
  S.CmdStep = 0;
  ShowLevel0(Context, true);
}

bool TCmdText::TableStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 9:
      if (TextHost->RunSimpleTable() && OfferTable(Context)) return true;
      TextHost->FreeTable();
      return true;
    case 91: case 92:
      PasteTable(Context, Click);
      return true;
    case 93:
      CycleBlockAnchor(Context);
      return true;
    case -9:
      ReviseTable(Context);
      return true;
    case kTextPlaceKeptTable:
      // The measurement panel's table, kept by its window: placed at once,
      // as an interrupt that gives the measurement back after the paste.
      if (OfferTable(Context)) return true;
      TextHost->FreeTable();
      if (S.InterruptMode != -1) RestoreCommandState(Context.MenuP, S);
      return true;
    case 0:
      // Only the table's own step, and only while nothing came after it.
      if (S.CmdStep != kTablePastedStep) return false;
      S.CmdStep = 0;
      if (!TakeBackCommittedStep(Context)) return false;
      OfferTable(Context);
      return true;
    default:
      return false;
  }
}
