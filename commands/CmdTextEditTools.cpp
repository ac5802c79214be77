// The text edit command's items that change texts in place: the kind or
// the look of one text or of the texts of a window (4), texts erased (6)
// and even spacing (7); and the menus of items 4 to 9.

#include <QString>
#include <algorithm>

#include "commands/CmdTextEdit.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/TextEditBands.h"
#include "operations/TextTools.h"
#include "operations/WindowSelect.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

// Changes texts already in the drawing: their kind or font, their removal, and their spacing out
// to a given point or back to their own length. The step methods route a click by its index, which
// is the menu level's number with the item's digit appended, or the negated level for Esc. A text
// is logged before it is altered, and the command step is closed afterwards; where an interrupt is
// pending, the interrupted command then gets its state back. What must last from one click to the
// next lives in the command state (CmdMode, range corners, picked text) and, for even spacing, in
// the shared text bands.
constexpr int32_t kEditWindowMode = 35;
constexpr int32_t kEditWindowChosenMode = 36;

// Built on the first call and handed out by reference from then on. The row numbers are tied to
// the click indexes: item 3 of level 4 arrives as 43 and opens row 43, whose item 1 arrives as 431
// and opens row 431. Renumbering a row therefore means changing the cases of the step methods too.
const std::vector<TCommandMenu>& TextEditMenuTable() {
  static const std::vector<TCommandMenu> Menus = {
      {4, {"", "", "範囲変更"}, true, "◆変更文字ﾏｳｽ指示◆ 書込文字種に変更(L) / 詳細変更(R)", NoInputValues},
      {43, {}, true, "◆フォント変更範囲始点ﾏｳｽ指示◆", NoInputValues},
      {431, {}, true, "◆フォント変更範囲終点ﾏｳｽ指示◆", NoInputValues},
      {4311, {"", "", "フォントのみ変更"}, true, "◆フォント変更◆　範囲確定(L) / 追加・除外(R)", NoInputValues},
      {5, {"", ""}, true, "◆取り込み範囲始点ﾏｳｽ指示◆", NoInputValues},
      {51, {}, true, "◆取り込み範囲終点ﾏｳｽ指示◆", NoInputValues},
      {511, {"", ""}, true, "◆取り込み範囲確定◆　範囲確定(L) / 追加・除外(R)", NoInputValues},
      {5111, {"", "", "基点変更"}, true, "◆文章位置ﾏｳｽ指示◆水平(L,R)　行間=", {0}},
      {6, {"", ""}, true, "◆消去文字ﾏｳｽ指示◆ 消去(L) / 前メニュー(R)", NoInputValues},
      {61, {"", ""}, true, "◆消去文字ﾏｳｽ指示◆ 消去(L) / 前メニュー(R)", NoInputValues},
      {7, {"", ""}, true, "◆均等割付文字ﾏｳｽ指示◆ 割付(L) ／ 解除(R)", NoInputValues},
      {71, {"", ""}, true, "◆割付位置ﾏｳｽ指示◆　任意(L) / 読取(R)", NoInputValues},
      {8, {"", "", "端処理【矢印】", "設定変更", "ステップ角【無し】"}, true, "◆引き出し文字ﾏｳｽ指示◆", NoInputValues},
      {81, {"", "", "端処理【矢印】", "設定変更", "ステップ角【無し】"}, true, "◆文字引出始点ﾏｳｽ指示◆",
       NoInputValues},
      {811, {"", "", "端処理【矢印】", "設定変更", "ステップ角【無し】"}, true, "◆文字引出終点ﾏｳｽ指示◆",
       NoInputValues},
      {8111, {"", "", "端処理【矢印】", "設定変更", "ステップ角【無し】"}, true,
       "◆文字貼付位置ﾏｳｽ指示◆　任意角(L) / 水平(R)", NoInputValues},
      {9, {"", ""}, true, "◆寸法値修正◆　対象寸法線ﾏｳｽ指示", NoInputValues},
      {91, {"", ""}, true, "◆寸法値修正◆　対象寸法文字ﾏｳｽ指示", NoInputValues},
  };
  return Menus;
}

// Without an operation host the filter is empty. Otherwise it holds a bare pointer to the host, so
// it must not be kept longer than the host lives; EndWindow makes a new one for each window.
TLayerFilter TextEditPickable(TCommandContext& Context) {
  TOperationHost* Host = OperationHostOf(Context);
  if (Host == nullptr) return {};
  return [Host](int G, int L) { return Host->LayerPickable(G, L); };
}

// ToggleText needs this because FindText itself is silent when nothing is hit.
void TextEditMissed() {
  mvk::Beep();
  mvk::SetStatusText(1, QStringLiteral("読取可能データ無し"));
}

// Takes the text off the screen and logs it as modified, before a change.
void BeginTextEditChange(TMvkCanvasModel& Canvas, TMvkText& Text) {
  // The selected state is dropped first, so both the drawing and the log entry see the text in its
  // normal state.
  Text.SetState(stNormal);
  Canvas.DrawData(Text, 4);
  Canvas.LogChange(&Text, ckModified, lkTexts);
}

// Counterpart of BeginTextEditChange. ChangeFont also calls it after a cancelled dialog, where no
// change was begun, just to remove the highlight.
void EndTextEditChange(TMvkCanvasModel& Canvas, TMvkText& Text) {
  Text.SetState(stNormal);
  Canvas.DrawData(Text, 0);
  Canvas.ScreenChanged();
}

}  // namespace

std::vector<TCommandMenu> TextEditToolMenus() { return TextEditMenuTable(); }

void TCmdTextEdit::ShowToolLevel(TCommandContext& Context, int32_t Level) {
  ShowCommandMenu(Context.MenuP, TextEditMenuTable(), Level);
}

// Returns null when nothing lies under the mouse (a negative index), when there is no text list,
// and when the entry is not a text. The index counts in the document's text list, so it is used at
// once, before that list can change. A miss gives no message; that is left to the caller.
TMvkText* TCmdTextEdit::FindText(TCommandContext& Context) {
  int Part = 0;
  const int Found = OperationsOf(Context).PickInLayers(Context.State.MousePixel, lkTexts, false, Part);
  TMvkList* Texts = Context.Host->Canvas().DocLists[lkTexts];
  return Found >= 0 && Texts != nullptr ? dynamic_cast<TMvkText*>(Texts->Item(Found)) : nullptr;
}

// ---- kind and look (4) ----

bool TCmdTextEdit::KindStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Items 1 and 2 work on one text at once; item 3 opens the window's levels 43, 431 and 4311. Esc
  // goes back one level at a time, except from 4311, where it clears the selection and returns to
  // 43 for a new first corner. False tells the caller that the click is not one of this item's.
  switch (Click.Index) {
    case 41: ChangeKind(Context); return true;
    case 42: ChangeFont(Context); return true;
    case 43: ShowToolLevel(Context, 43); return true;
    case -4: EndStep(Context, false); return true;
    case 431: StartWindow(Context, 431); return true;
    case -43: ShowToolLevel(Context, 4); return true;
    case -431:
      // The band is erased while CmdMode still holds the window mode; only then is the mode reset.
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
      S.CmdMode = 0;
      ShowToolLevel(Context, 43);
      return true;
    // Both mouse buttons end the window in the same way; they differ only on the next level.
    case 4311: case 4312:
      EndWindow(Context);
      ShowToolLevel(Context, 4311);
      return true;
    case 43111: ChangeFontOfSelection(Context, false); return true;
    case 43113: ChangeFontOfSelection(Context, true); return true;
    case 43112: ToggleText(Context); return true;
    case -4311:
      Canvas.ClearSelection();
      Canvas.ScreenChanged();
      S.CmdMode = 0;
      ShowToolLevel(Context, 43);
      return true;
    default: return false;
  }
}

// Gives the clicked text the kind now set in the tools. A text that already has that kind is left
// alone, with nothing logged and no step closed, though CurrentTextKind has taken the tool's kind
// by then.
void TCmdTextEdit::ChangeKind(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkText* Text = FindText(Context);
  if (Text == nullptr) return;
  S.CurrentTextKind = Context.Host->ToolTextKind();
  if (Text->GetTextKind() == S.CurrentTextKind) return;
  BeginTextEditChange(Canvas, *Text);
  // The base point has to be read before the kind changes: RefitTextAt puts the text with its new
  // measures back on this point, so that it stays in place.
  S.StartPoint = TextBasePointOf(Canvas, *Text);
  S.PendingText = Text->Text;
  // The text holds its angle in radians and the command state takes degrees: π/2 becomes 90.
  S.TextAngle = Text->Angle / RadiansPerDegree;
  S.InputOptionFlags |= kTextFixedAngle;
  Text->SetTextKind(static_cast<uint8_t>(S.CurrentTextKind));
  RefitTextAt(Canvas, *Text, S.StartPoint);
  EndTextEditChange(Canvas, *Text);
  const bool Closed = CloseCommandStep(Context, QStringLiteral("文字種変更"));
  // The return matters here: the lines below would overwrite the step and the menu just restored
  // for the interrupted command.
  if (S.InterruptMode != -1) {
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  // Esc at the top takes back only a change this click really made.
  S.CmdStep = Closed ? ChangedStep : 0;
  ShowLevel0(Context, true);
}

void TCmdTextEdit::ChangeFont(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkText* Text = PickText(Context, false);
  if (Text == nullptr) return;
  // Highlights the text while the dialog is open, so the user sees which one the choice is for.
  Text->SetState(stSelected);
  Canvas.DrawData(*Text, 0);
  Canvas.ScreenChanged();
  TTextFontChoice Choice = FontChoiceOf(Canvas, *Text);
  // Cancelling skips the whole block, so nothing is logged and no step is closed.
  if (TextHost->ChooseTextFont(*Text, false, Choice)) {
    BeginTextEditChange(Canvas, *Text);
    const TFPoint Base = TextBasePointOf(Canvas, *Text);
    ApplyFontChoice(*Text, Choice, Canvas, false);
    RefitTextAt(Canvas, *Text, Base);
    S.StartPoint = Base;
    S.PendingText = Text->Text;
    S.TextAngle = Text->Angle / RadiansPerDegree;
    S.InputOptionFlags |= kTextFixedAngle;
    S.CurrentTextKind = Text->GetTextKind();
    CloseCommandStep(Context, QStringLiteral("フォント変更"));
  }
  EndTextEditChange(Canvas, *Text);
  if (S.InterruptMode != -1) RestoreCommandState(Context.MenuP, S);
}

void TCmdTextEdit::ChangeFontOfSelection(TCommandContext& Context, bool FontOnly) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkList* Texts = Canvas.DocLists[lkTexts];
  // All the texts are gathered before any is changed: the first one supplies the dialog's starting
  // values, their writing directions are compared with each other, and BeginTextEditChange resets
  // the very state that marks them as chosen.
  std::vector<TMvkText*> Selected;
  for (int i = 0; Texts != nullptr && i < Texts->Count(); ++i) {
    auto* Text = dynamic_cast<TMvkText*>(Texts->Item(i));
    if (Text != nullptr && Text->State == stSelected) Selected.push_back(Text);
  }
  TTextFontChoice Choice;
  if (!Selected.empty()) Choice = FontChoiceOf(Canvas, *Selected.front());
  // No text, or the dialog cancelled: the window's texts stay chosen.
  if (Selected.empty() || !TextHost->ChooseTextFont(*Selected.front(), FontOnly, Choice)) {
    ShowToolLevel(Context, 4311);
    return;
  }
  // The dialog's writing counts only where all the texts write alike.
  const bool Alike = std::all_of(Selected.begin(), Selected.end(), [&](const TMvkText* T) {
    return T->IsVertical() == Selected.front()->IsVertical();
  });
  for (TMvkText* Text : Selected) {
    BeginTextEditChange(Canvas, *Text);
    const TFPoint Base = TextBasePointOf(Canvas, *Text);
    // Each text gets its own copy of the choice, so one text's direction cannot carry over to the
    // next. With two horizontal texts and a vertical one, Alike is false and each keeps its
    // direction; with three horizontal ones, the dialog's direction goes to all three.
    TTextFontChoice Own = Choice;
    if (!Alike) Own.Vertical = Text->IsVertical();
    ApplyFontChoice(*Text, Own, Canvas, FontOnly);
    RefitTextAt(Canvas, *Text, Base);
    EndTextEditChange(Canvas, *Text);
  }
  // Closed once, after the loop, so the changes to all the texts belong to one step.
  CloseCommandStep(Context, QStringLiteral("フォント変更"));
  S.CmdMode = 0;
  EndStep(Context, false);
}

// ---- the window of levels 43 and 51 ----

void TCmdTextEdit::StartWindow(TCommandContext& Context, int32_t Level) {
  TCommandState& S = Context.State;
  S.RangeStart = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  // The moving corner starts on the fixed one, so the band begins without any size.
  S.CurrentPoint = S.RangeStart;
  S.RubberMode = 1;
  S.CmdMode = kEditWindowMode;
  ShowToolLevel(Context, Level);
}

void TCmdTextEdit::EndWindow(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.RangeEnd = Canvas.ScreenToWorld(S.MousePixel);
  // With rkNone the window replaces the earlier selection; with another kind that selection is
  // kept for the window to work on. The kind is reset below, so it holds for one window only.
  if (S.RangeKind == rkNone) Canvas.ClearSelection();
  // Only texts are worked on: nothing else of the window is selected.
  SelectInWindow(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, {false, false, true}, S.RangeKind,
                 TextEditPickable(Context));
  Canvas.ScreenChanged();
  S.RangeKind = rkNone;
  S.CmdMode = kEditWindowChosenMode;
}

void TCmdTextEdit::ToggleText(TCommandContext& Context) {
  TMvkText* Text = FindText(Context);
  if (Text == nullptr) {
    TextEditMissed();
    return;
  }
  // The choice is recorded nowhere but in the text's state, which ChangeFontOfSelection reads
  // later.
  Text->SetState(Text->State == stSelected ? stNormal : stSelected);
  Context.Host->Canvas().DrawData(*Text, 0);
  Context.Host->Canvas().ScreenChanged();
}

// ---- erase (6) ----

bool TCmdTextEdit::EraseStep(TCommandContext& Context, const TItemClick& Click) {
  switch (Click.Index) {
    // Level 6 is shown before the first erasure and level 61 after one. Both erase alike, but only
    // Esc from 61 has an erasure to take back.
    case 61: case 611: EraseText(Context); return true;
    case -61:
      // Only the last erasure, and only while nothing came after it.
      TakeBackCommittedStep(Context, true);
      ShowToolLevel(Context, 6);
      return true;
    case 62: case 612: case -6: EndStep(Context, false); return true;
    default: return false;
  }
}

void TCmdTextEdit::EraseText(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkText* Text = PickText(Context, false);
  if (Text == nullptr) return;
  Canvas.DrawData(*Text, 4);
  Canvas.LogChange(Text, ckDeleted, lkTexts);
  Canvas.ScreenChanged();
  // The text count drops only if the step was really closed. The text itself is not touched again
  // once it has been logged as deleted.
  if (CloseCommandStep(Context, QStringLiteral("文字消去"))) Context.Host->UpdateCounters(-1, lkTexts);
  if (S.InterruptMode != -1) {
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  ShowToolLevel(Context, 61);
}

// ---- even spacing (7) ----

bool TCmdTextEdit::JustifyStep(TCommandContext& Context, const TItemClick& Click) {
  // The left button starts a spacing that needs a second click, the right one undoes a spacing at
  // once. StartJustify must come before Justify and CancelJustify, since it sets the picked text
  // and the band's measures.
  switch (Click.Index) {
    case 71: StartJustify(Context); return true;
    case 72: UndoJustify(Context); return true;
    case -7: EndStep(Context, false); return true;
    case 711: case 712: Justify(Context, Click); return true;
    case -71: CancelJustify(Context); return true;
    default: return false;
  }
}

void TCmdTextEdit::StartJustify(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkText* Text = PickText(Context, false);
  if (Text == nullptr) return;
  // Kept for the second click; Justify and CancelJustify both clear it when they finish.
  S.PickedText = Text;
  S.StartPoint = Text->GetPos();
  // The frame follows the mouse through the band dispatcher, which reads
  // the text's measures there.
  TTextEditBands& Bands = TextEditBands();
  Text->GetEndPos(Bands.JustifyEnd);
  S.CurrentPoint = Bands.JustifyEnd;
  Bands.Justify = JustifyFrameOf(Canvas, *Text);
  // The mouse position is set to the text's present end, so the frame starts out at the text's
  // current length.
  S.MousePixel = Canvas.WorldToScreen(Bands.JustifyEnd);
  Context.Host->NudgeCursor();
  S.CmdMode = kTextJustifyMode;
  S.RubberMode = 1;
  ShowToolLevel(Context, 71);
  mvk::SetStatusText(1, mvk::Cp932ToQString(Text->Text));
}

void TCmdTextEdit::Justify(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkText* Text = S.PickedText;
  if (Text == nullptr) return;
  TFPoint P;
  // An even index is the right button: 712 reads a point of the drawing, 711 takes a free one. If
  // no point results, neither the band nor the text has been touched and the user can click again.
  if (!GetInputPoint(Context, Click.Index % 2 == 0, false, P)) return;
  EraseTextEditBand(Canvas, S);
  S.CmdMode = 0;
  // Logged before JustifyTextBand alters the text, so the log meets it with its old spacing.
  Canvas.LogChange(Text, ckModified, lkTexts);
  const TTextEditBands& Bands = TextEditBands();
  S.CurrentPoint = JustifyTextBand(Canvas, Text, S.StartPoint, Bands.JustifyEnd, Bands.Justify, P, false, pmNop);
  EndTextEditChange(Canvas, *Text);
  CloseCommandStep(Context, QStringLiteral("均等割付"));
  S.PickedText = nullptr;
  if (S.InterruptMode != -1) {
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  ShowToolLevel(Context, 7);
}

void TCmdTextEdit::CancelJustify(TCommandContext& Context) {
  // Nothing has been logged by this stage, so dropping the band and the picked text is all there
  // is to cancel.
  EraseTextEditBand(Context.Host->Canvas(), Context.State);
  Context.State.CmdMode = 0;
  Context.State.PickedText = nullptr;
  ShowToolLevel(Context, 7);
}

void TCmdTextEdit::UndoJustify(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkText* Text = PickText(Context, false);
  if (Text == nullptr) return;
  BeginTextEditChange(Canvas, *Text);
  S.PendingText = Text->Text;
  S.StartPoint = Text->GetPos();
  S.TextOwnAngle = Text->Angle / RadiansPerDegree;
  S.CurrentTextKind = Text->GetTextKind();
  // Back to the string's own length from its first point.
  const uint8_t Anchor = Text->Anchor;
  // StartPoint is the text's first point, so the refit must measure from there. With another
  // anchor in force the text would be set off from that point; its own anchor is put back right
  // after.
  Text->Anchor = 1;
  RefitTextAt(Canvas, *Text, S.StartPoint);
  Text->Anchor = Anchor;
  EndTextEditChange(Canvas, *Text);
  CloseCommandStep(Context, QStringLiteral("均等割付解除"));
}
