// The text edit command's memo pad mode (5): the texts of a window are
// taken into the memo pad, edited there and placed again as one block that
// replaces them in one undo step.

#include <QString>

#include "commands/CmdTextEdit.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MemoBlock.h"
#include "operations/MvkOperations.h"
#include "operations/TextTools.h"

namespace {

constexpr int32_t kEditMemoLevel = 5111;
constexpr int kEditMemoNoMark = 10;      // the base-point mark's value that shows none
constexpr int kEditMemoFontLine = 0;     // the counter panel's line of the one-point font

}  // namespace

bool TCmdTextEdit::MemoRangeStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  switch (Click.Index) {
    case 51: StartWindow(Context, 51); return true;
    case -5:
      // Back to the top, as Esc at the first level of every other tool of
      // the command: the memo mode's first level shown again would keep
      // an [ESC] that never leads back.
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
      S.CmdMode = 0;
      EndStep(Context, false);
      return true;
    case 511: case 512:
      EndWindow(Context);
      ShowToolLevel(Context, 511);
      return true;
    case -51:
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
      S.CmdMode = 0;
      ShowToolLevel(Context, 5);
      return true;
    case 5112: ToggleText(Context); return true;
    case 5111: case 5113:
      TextHost->ClearMemoPad();
      TextHost->AddMemoLines(SelectedTextsInReadingOrder(Canvas));
      RunMemoPad(Context);
      return true;
    case -511:
      // The window follows the mouse again from the same start.
      Canvas.ClearSelection();
      Canvas.ScreenChanged();
      S.CurrentPoint = S.RangeStart;
      S.RubberMode = 1;
      S.CmdMode = 35;
      ShowToolLevel(Context, 51);
      return true;
    default: return false;
  }
}

bool TCmdTextEdit::MemoStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 51110:
      if (Click.Value1 < 0) return true;  // the field refuses a negative gap
      MemoBlock().Block.EraseFrame(Context.Host->Canvas());
      S.MemoLinePitch = static_cast<float>(Click.Value1);
      OfferMemoBlock(Context);
      S.KeyPreview = true;
      Context.Host->NudgeCursor();
      return true;
    case 51111: case 51112: PlaceMemoBlock(Context, Click); return true;
    case 51113: CycleMemoAnchor(Context); return true;
    case -5111: MemoPadAgain(Context); return true;
    default: return MemoRangeStep(Context, Click);
  }
}

void TCmdTextEdit::RunMemoPad(TCommandContext& Context) {
  if (!TextHost->RunMemoPad()) {
    TextHost->ClearMemoPad();
    ShowToolLevel(Context, 511);
    return;
  }
  OfferMemoBlock(Context);
  // The pad covered the drawing; the repaint leaves no frame behind.
  MemoBlock().Block.FrameShown = false;
  Context.Host->Canvas().Invalidate();
}

void TCmdTextEdit::OfferMemoBlock(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMemoBlock& Memo = MemoBlock();
  Memo.Lines = TextHost->MemoLines();
  S.CurrentTextKind = Context.Host->ToolTextKind();
  Memo.Block.MeasureLines(Context.Host->Canvas(), Memo.Lines, S.CurrentTextKind, S.MemoLinePitch);
  S.CmdMode = MemoBlockMode;
  TMenuPanel& M = Context.MenuP;
  M.NoNegative = true;
  M.AllowZero = true;
  // The field is not focused: the mouse places the block.
  const bool Focus = M.AutoFocusEdit;
  M.AutoFocusEdit = false;
  M.SetMenu({QString(), QString(), QStringLiteral("基点変更")}, true,
            QStringLiteral("◆文章位置ﾏｳｽ指示◆水平(L,R)　行間="), {S.MemoLinePitch}, kEditMemoLevel);
  M.AutoFocusEdit = Focus;
  M.DrawBasePointMark(S.MemoAnchor, true);
  S.RubberMode = 1;
}

void TCmdTextEdit::PlaceMemoBlock(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint P;
  if (!GetInputPoint(Context, Click.Index % 2 == 0, true, P)) return;
  TTextBlockStyle Style;
  Style.Kind = S.CurrentTextKind;
  Style.AnchorOffsets = TextHost->TextAnchorOffsets();
  const int Anchor = TextHost->TextAnchor();
  Style.AnchorOffset = TextAnchorOffsetOf(Anchor >= 1 && Anchor <= 9 ? Anchor : 1, Style.AnchorOffsets);
  TMemoBlock& Memo = MemoBlock();
  int Removed = 0;
  const int Made = Memo.Block.PlaceLines(Canvas, P, S.MemoAnchor, Memo.Lines, S.MemoLinePitch,
                                         TextHost->MemoAlignment(), Style, false, Removed);
  Canvas.ScreenChanged();
  // The counter follows both the texts placed and the ones they replace.
  const bool Closed = CloseCommandStep(Context, QStringLiteral("メモ帳ﾓｰﾄﾞ"));
  if (Closed) Context.Host->UpdateCounters(Made - Removed, lkTexts);
  Context.Host->SetCounterMessage(kEditMemoFontLine, QString());
  S.CurrentTextKind = Context.Host->ToolTextKind();
  Context.MenuP.DrawBasePointMark(kEditMemoNoMark, true);
  S.CmdMode = 0;
  S.CmdStep = Closed ? MemoPlacedStep : 0;
  S.RubberMode = 1;
  EndStep(Context, true);
}

void TCmdTextEdit::MemoPadAgain(TCommandContext& Context) {
  TCommandState& S = Context.State;
  MemoBlock().Block.EraseFrame(Context.Host->Canvas());
  S.RubberMode = 1;
  if (TextHost->RunMemoPad()) {
    OfferMemoBlock(Context);
    MemoBlock().Block.FrameShown = false;
    Context.Host->Canvas().Invalidate();
    return;
  }
  Context.MenuP.DrawBasePointMark(kEditMemoNoMark, true);
  S.CmdMode = 0;
  S.CmdStep = 0;
  TextHost->ClearMemoPad();
  ShowToolLevel(Context, 511);
}

void TCmdTextEdit::CycleMemoAnchor(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdStep != MemoAnchorStep) {
    MemoBlock().Block.EraseFrame(Context.Host->Canvas());
    S.CmdStep = MemoAnchorStep;
  }
  S.RubberMode = 1;
  S.MemoAnchor = static_cast<uint8_t>(S.MemoAnchor >= 9 ? 1 : S.MemoAnchor + 1);
  Context.MenuP.DrawBasePointMark(S.MemoAnchor, true);
}
