#include "commands/CmdText.h"

#include <QString>

#include "commands/CmdTextEdit.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/MemoBlock.h"
#include "operations/TextTools.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kEntryLevel = 1;
constexpr int32_t kTurnedLevel = 3;
constexpr int32_t kAngleLevel = 4;
constexpr int32_t kMemoLevel = 5;
constexpr int32_t kMemoPlacedStep = 14;   // Esc takes the block back
constexpr int32_t kBlockAnchorStep = 7;   // a block's base point is being cycled
constexpr int32_t kHandedOverStep = 17;   // the text went to the text edit command's move
constexpr int32_t kLeaderHandedStep = 2;  // the text went to the text edit command's leader
constexpr int32_t kMoveGesture = 17;      // the second gesture code while a text can be moved
constexpr int kBasePointPage = 3;
constexpr int kFixedValueLine = 1;  // the counter panel's line of "角度 ="
constexpr int kFontLine = 0;        // the counter panel's line of the one-point font

QString WritingCaption(int32_t CmdOption) {
  return CmdOption >= kVerticalWriting ? QStringLiteral("縦横切替【縦字】") : QStringLiteral("縦横切替【横字】");
}

QString OnePointCaption(int32_t Kind) {
  return Kind == 0 ? QStringLiteral("ﾜﾝﾎﾟｲﾝﾄﾌｫﾝﾄ解除") : QStringLiteral("ﾜﾝﾎﾟｲﾝﾄﾌｫﾝﾄ");
}

QString HalfWidthCaption(uint8_t HalfWidth) {
  return QStringLiteral("入力ﾓｰﾄﾞ") + (HalfWidth != 0 ? QStringLiteral("【半角】") : QStringLiteral("【全角】"));
}

QString AutoCompleteCaption(bool On) {
  return QStringLiteral("ｵｰﾄｺﾝﾌﾟﾘｰﾄ") + (On ? QStringLiteral("【on】") : QStringLiteral("【off】"));
}

// The snap popup's text items and the entry levels they keep.
constexpr int32_t kFreeTextItem = 999;    // 任意位置文字
constexpr int32_t kLeaderTextItem = 997;  // 引出文字

// An input of a popup entry level as the same input of the entry's own
// level: Enter, the clicks and items 10 to 14, Esc -1.
int32_t EntryCode(int32_t Index) {
  for (const int32_t Level : {kFreeTextItem, kLeaderTextItem}) {
    if (Index == -Level) return -1;
    if (Index >= Level * 10 && Index <= Level * 10 + 4) return Index - Level * 10 + 10;
  }
  return Index;
}

}  // namespace

TCmdText::TCmdText(std::unique_ptr<TTextCommandHost> Host) : TextHost(std::move(Host)) {}

// The next texts take the box's kind, and the background fill chosen for
// the one-point font does not reach them.
void TCmdText::EndOnePointFont(TCommandContext& Context) {
  Context.Host->SetCounterMessage(kFontLine, QString());
  Context.State.CurrentTextKind = Context.Host->ToolTextKind();
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.SetTextOptions(Canvas.TextStyleFlag, 0);
}

void TCmdText::CategoryChosen(TCommandContext& Context, bool /*Again*/) {
  // The switch forgets the picks; the text picked or made is one of them.
  Context.State.PickedText = nullptr;
  Context.State.TextOwnAngle = 0;
}

void TCmdText::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  if (!EntryStep(Context, Click) && !AngleStep(Context, Click) && !MemoStep(Context, Click) &&
      !TableStep(Context, Click)) {
    PlacementStep(Context, Click);
  }
}

void TCmdText::ShowLevel0(TCommandContext& Context, bool WithEsc) {
  const TCommandState& S = Context.State;
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("垂直"), QStringLiteral("角度設定"),
                         QStringLiteral("ﾒﾓ帳ﾓｰﾄﾞ"), WritingCaption(S.CmdOption), QStringLiteral("基点変更"),
                         OnePointCaption(S.CurrentTextKind), QStringLiteral("表作成")},
                        WithEsc, QStringLiteral("◆文字位置ﾏｳｽ指示◆　水平(L,R)"), NoInputValues, 0);
}

void TCmdText::ShowTurnedLevel(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), WritingCaption(Context.State.CmdOption)}, true,
                        QStringLiteral("◆文字位置ﾏｳｽ指示◆　垂直(L,R)"), NoInputValues, kTurnedLevel);
}

void TCmdText::ShowEntry(TCommandContext& Context) {
  TMenuPanel& M = Context.MenuP;
  M.SetMenu({QString(), QStringLiteral("文字ﾘｽﾄ(R)"), HalfWidthCaption(Context.State.TextInputHalfWidth),
             AutoCompleteCaption(M.GetComboAutoComplete())},
            true, QStringLiteral("文字取込(L) 文字列 ="), {0, 0, TMenuPanel::kComboMarker}, EntryLevel);
  M.SetComboImeOpen(Context.State.TextInputHalfWidth == 0);
}

void TCmdText::ShowAngleLevel(TCommandContext& Context) {
  Context.State.KeyPreview = false;
  Context.MenuP.NoNegative = false;
  Context.MenuP.AllowZero = true;
  Context.MenuP.SetMenu({QStringLiteral("任意角度(L)"), QStringLiteral("ﾏｳｽ角度(R)")}, true,
                        QStringLiteral("　　指定角度 ="), {Context.State.TextAngle}, kAngleLevel);
  OfferCalculator(Context, 1);
}

void TCmdText::ShowFixedAngle(TCommandContext& Context) {
  const TCommandState& S = Context.State;
  Context.Host->SetCounterMessage(
      kFixedValueLine, S.InputOptionFlags & kTextFixedAngle
                           ? QStringLiteral("角度 =") + QString::asprintf("%7.4f", static_cast<double>(S.TextAngle))
                           : QString());
}

void TCmdText::ToggleWriting(TCommandContext& Context, int Item) {
  int32_t& Option = Context.State.CmdOption;
  Option += kVerticalWriting;
  if (Option >= 2 * kVerticalWriting) Option = 0;
  Context.MenuP.SetItemCaption(Item, WritingCaption(Option));
}

void TCmdText::StartEntry(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint P;
  if (!ReadPickedEntity(Context, Click.Index % 2 == 0, false, P)) return;
  S.StartPoint = P;
  S.CurrentPoint = P;
  S.TextOwnAngle = 0;
  S.KeyPreview = false;
  TextHost->EnableTextEntryBoxes(false);
  if (Click.Index < 30) S.InputOptionFlags &= static_cast<uint8_t>(~kTextRotated);
  S.PendingText.clear();
  if (S.CurrentTextKind != 0) S.CurrentTextKind = Context.Host->ToolTextKind();
  const int Anchor = TextHost->TextAnchor();
  S.TextAnchor = static_cast<uint8_t>(Anchor >= 1 && Anchor <= 9 ? Anchor : 1);
  S.TextAnchorOffset = TextAnchorOffsetOf(S.TextAnchor, TextHost->TextAnchorOffsets());
  // The popup's entries keep their item's number as the level, so that
  // their Enter places the text for the command that was running.
  EntryLevel = Click.Index == kFreeTextItem || Click.Index == kLeaderTextItem ? Click.Index : kEntryLevel;
  ShowEntry(Context);
  // Nothing of an earlier entry is on the screen: the anchor mark starts
  // the preview afresh.
  Canvas.TextFrameShown = 0;
  std::array<TFPoint, 2> Baseline{};
  TextRubberBand(Canvas, S, S.TextAnchor, S.TextAnchorOffset, toDrawNew, false, false, Baseline);
  Canvas.ScreenChanged();
  S.TextPreviewText.clear();
  S.CmdMode = kTextEntryMode;
  S.CommandMadeCount = 0;
}

void TCmdText::PlaceText(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  if (Click.ValueS.empty()) {
    // No text to place: the entry stays for one.
    mvk::Beep();
    ShowEntry(Context);
    return;
  }
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  S.InterruptMode = -1;
  S.KeyPreview = true;
  TextHost->EnableTextEntryBoxes(true);
  S.PendingText = mvk::Cp932Truncate(Click.ValueS, TMvkText::MaxTextBytes);
  std::array<TFPoint, 2> Baseline{};
  S.PickedText = TextRubberBand(Canvas, S, S.TextAnchor, S.TextAnchorOffset, toEraseOld, true, false, Baseline);
  Canvas.ScreenChanged();
  if (CloseCommandStep(Context, QStringLiteral("文字書込"))) Context.Host->UpdateCounters(1, lkTexts);
  if (EntryLevel == kFreeTextItem && S.PickedText != nullptr) {
    // "任意位置文字": the text goes on to be moved freely; the move gives
    // back the command the popup interrupted (saved by the popup item).
    S.InterruptMode = TCmdTextEdit::Category;
    S.PickedEntity2 = nullptr;
    TakeUpTextForMove(Context, *S.PickedText, TextHost->TextAnchorOffsets());
    return;
  }
  if (EntryLevel == kLeaderTextItem && S.PickedText != nullptr) {
    // "引出文字": the text goes on to get a leader; placing the leader gives
    // back the command the popup interrupted (saved by the popup item).
    S.InterruptMode = TCmdTextEdit::Category;
    S.PickedEntity2 = nullptr;
    TakeUpTextForLeader(Context, *S.PickedText);
    return;
  }
  if (EntryLevel != kEntryLevel) {
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  S.CmdMode = 0;
  S.CmdStep = 0;
  Context.MenuP.AddComboHistory(S.PendingText);
  ShowLevel0(Context, true);
}

void TCmdText::LeaveEntry(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EndTextEntryBand(Context.Host->Canvas(), S);
  TextHost->ShowPhraseList(false);
  // The digit keys press the items of the top menu again.
  S.KeyPreview = true;
  TextHost->EnableTextEntryBoxes(true);
  S.CmdMode = 0;
  Context.MenuP.SetCommandMenu(Category);
  Context.MenuP.SetItemCaption(6, WritingCaption(S.CmdOption));
  Context.MenuP.SetItemCaption(8, OnePointCaption(S.CurrentTextKind));
}

bool TCmdText::EntryStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMenuPanel& M = Context.MenuP;
  switch (EntryCode(Click.Index)) {
    case 10:
      PlaceText(Context, Click);
      return true;
    case 11: {
      int Part = 0;
      const int Found = OperationsOf(Context).PickInLayers(S.MousePixel, lkTexts, false, Part);
      const TMvkList& Texts = *Context.Host->Canvas().DocLists[lkTexts];
      const auto* Text = Found >= 0 ? dynamic_cast<const TMvkText*>(Texts.Item(Found)) : nullptr;
      if (Text == nullptr) {
        mvk::Beep();
        mvk::SetStatusText(1, QStringLiteral("読取可能データ無し"));
        return true;
      }
      M.SetComboText(Text->Text);
      return true;
    }
    case 12:
      TextHost->ShowPhraseList(true);
      return true;
    case 13:
      S.TextInputHalfWidth ^= 1;
      M.SetItemCaption(3, HalfWidthCaption(S.TextInputHalfWidth));
      M.SetComboImeOpen(S.TextInputHalfWidth == 0);
      return true;
    case 14:
      M.SetComboAutoComplete(!M.GetComboAutoComplete());
      M.SetItemCaption(4, AutoCompleteCaption(M.GetComboAutoComplete()));
      return true;
    case -1:
      LeaveEntry(Context);
      return true;
    default:
      return false;
  }
}

bool TCmdText::AngleStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 4:
      S.CmdMode = 0;
      ShowAngleLevel(Context);
      return true;
    case 40:
      S.InputOptionFlags |= kTextFixedAngle;
      S.TextAngle = FoldTypedTextAngle(Click.Value1);
      break;
    case 41:
      S.InputOptionFlags &= static_cast<uint8_t>(~kTextFixedAngle);
      break;
    case 42:
      if (S.CmdStep == 4) S.CmdMode = 0;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    case 1000:
      S.TextAngle = AngleInputResult();
      S.InputOptionFlags |= kTextFixedAngle;
      S.StartPoint = S.AnglePoint;
      S.RubberMode = 1;
      break;
    case -1000:
      S.RubberMode = 1;
      ShowAngleLevel(Context);
      return true;
    case -4:
      break;
    default:
      return false;
  }
  // The number field is left: the digit keys press the items again.
  S.KeyPreview = true;
  ShowFixedAngle(Context);
  ShowLevel0(Context, false);
  return true;
}

bool TCmdText::PlacementStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1: case 2: case 31: case 32: case kFreeTextItem: case kLeaderTextItem:
      StartEntry(Context, Click);
      return true;
    case 3:
      S.InputOptionFlags |= kTextRotated;
      ShowTurnedLevel(Context);
      return true;
    case 33:
      ToggleWriting(Context, 3);
      return true;
    case -3:
      S.InputOptionFlags &= static_cast<uint8_t>(~kTextRotated);
      ShowLevel0(Context, false);
      return true;
    case 6:
      ToggleWriting(Context, 6);
      return true;
    case 7:
      TextHost->EnvironmentSettings(kBasePointPage);
      return true;
    case 8:
      if (S.CurrentTextKind != 0) {
        // A cancelled dialog, or one left as it was, keeps the kind.
        if (!TextHost->RunOnePointFont(Context.Host->ToolTextKind())) return true;
        Context.Host->SetCounterMessage(kFontLine, QStringLiteral("ワンポイントフォント"));
        S.CurrentTextKind = 0;
        Context.MenuP.SetItemCaption(8, OnePointCaption(S.CurrentTextKind));
        return true;
      }
      EndOnePointFont(Context);
      Context.MenuP.SetItemCaption(8, OnePointCaption(S.CurrentTextKind));
      return true;
    case 0:
      if (S.CmdStep == kMemoPlacedStep) {
        S.CmdStep = kBlockAnchorStep;  // no text of its own to move
        // Only the block's own step, and only while nothing came after it.
        if (TakeBackCommittedStep(Context)) {
          // A one-point font ended with the block: the frame takes the
          // kind the block is now placed in.
          MeasureMemoLines(Context);
          OfferMemoBlock(Context);
          return true;
        }
      }
      // After "引出文字" the leader comes off and the text is placed again,
      // as an interrupt that gives this command back.
      if (S.CmdStep == kLeaderHandedStep && RetakeLastLeader(Context)) {
        S.InterruptMode = TCmdTextEdit::Category;
        return true;
      }
      // The undo button right after a text is placed takes that text out,
      // as its hint names it; Esc takes it up for moving.
      if (S.UndoButtonPress && S.CmdStep == 0 && PlacedText(Context) != nullptr && TakeBackCommittedStep(Context)) {
        S.PickedText = nullptr;
        ShowLevel0(Context, false);
        return true;
      }
      // After a text is placed it is taken up for moving.
      if (S.CmdStep == 0 || S.CmdStep == kHandedOverStep) {
        if (TMvkText* Text = PlacedText(Context)) {
          HandToMove(Context, *Text);
          return true;
        }
      }
      S.CmdStep = 0;
      ShowLevel0(Context, false);
      return true;
    default:
      return false;
  }
}

void TCmdText::MeasureMemoLines(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CurrentTextKind != 0) S.CurrentTextKind = Context.Host->ToolTextKind();
  TMemoBlock& Memo = MemoBlock();
  Memo.Block.MeasureLines(Context.Host->Canvas(), Memo.Lines, S.CurrentTextKind, S.MemoLinePitch);
}

void TCmdText::OfferMemoBlock(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMenuPanel& M = Context.MenuP;
  S.CmdMode = MemoBlockMode;
  M.NoNegative = true;
  M.AllowZero = true;
  // The field is not focused: the mouse places the block, and a click into
  // the field types another gap.
  const bool Focus = M.AutoFocusEdit;
  M.AutoFocusEdit = false;
  M.SetMenu({QString(), QString(), QStringLiteral("基点変更")}, true,
            QStringLiteral("◆文章位置ﾏｳｽ指示◆水平(L,R)　行間="), {S.MemoLinePitch}, kMemoLevel);
  M.AutoFocusEdit = Focus;
  M.DrawBasePointMark(S.MemoAnchor, true);
  S.RubberMode = 1;
}

bool TCmdText::RunMemoPad(TCommandContext& Context) {
  if (!TextHost->RunMemoPad()) return false;
  MemoBlock().Lines = TextHost->MemoLines();
  MeasureMemoLines(Context);
  OfferMemoBlock(Context);
  // The pad covered the drawing; the repaint leaves no frame behind.
  MemoBlock().Block.FrameShown = false;
  Context.Host->Canvas().Invalidate();
  return true;
}

TMvkText* TCmdText::PlacedText(TCommandContext& Context) const {
  TMvkText* Text = Context.State.PickedText;
  const TMvkList* Texts = Context.Host->Canvas().DocLists[lkTexts];
  if (Text == nullptr || Texts == nullptr) return nullptr;
  // An undo or another command may have taken it out since.
  for (int i = 0; i < Texts->Count(); ++i) {
    if (Texts->Item(i) == Text) return Text;
  }
  return nullptr;
}

void TCmdText::HandToMove(TCommandContext& Context, TMvkText& Text) {
  TCommandState& S = Context.State;
  if (S.CmdStep != kHandedOverStep) SaveCommandState(Context.MenuP, S);
  S.CmdStep = S.SavedCmdStep = kHandedOverStep;
  S.InterruptMode = TCmdTextEdit::Category;
  S.PickedEntity2 = nullptr;
  S.GestureCodes[1] = kMoveGesture;
  S.RubberMode = 1;
  TakeUpTextForMove(Context, Text, TextHost->TextAnchorOffsets());
}

TTextBlockStyle TCmdText::BlockStyle(const TCommandState& S) const {
  TTextBlockStyle Style;
  Style.Kind = S.CurrentTextKind;
  Style.VerticalAdd = S.CmdOption;
  Style.AnchorOffsets = TextHost->TextAnchorOffsets();
  const int Anchor = TextHost->TextAnchor();
  Style.AnchorOffset = TextAnchorOffsetOf(static_cast<uint8_t>(Anchor >= 1 && Anchor <= 9 ? Anchor : 1),
                                          Style.AnchorOffsets);
  return Style;
}

void TCmdText::CycleBlockAnchor(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdStep != kBlockAnchorStep) {
    MemoBlock().Block.EraseFrame(Context.Host->Canvas());
    S.CmdStep = kBlockAnchorStep;
  }
  S.RubberMode = 1;
  S.MemoAnchor = static_cast<uint8_t>(S.MemoAnchor >= 9 ? 1 : S.MemoAnchor + 1);
  Context.MenuP.DrawBasePointMark(S.MemoAnchor, true);
}

void TCmdText::PlaceMemoBlock(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint P;
  if (!GetInputPoint(Context, Click.Index % 2 == 0, true, P)) return;
  TMemoBlock& Memo = MemoBlock();
  int Removed = 0;
  const int Made = Memo.Block.PlaceLines(Canvas, P, S.MemoAnchor, Memo.Lines, S.MemoLinePitch,
                                         TextHost->MemoAlignment(), BlockStyle(S), true, Removed);
  Canvas.ScreenChanged();
  if (CloseCommandStep(Context, QStringLiteral("文章貼付"))) Context.Host->UpdateCounters(Made, lkTexts);
  // A one-point font serves one block: the next texts take the box's kind.
  EndOnePointFont(Context);
  S.RubberMode = 1;
  S.CmdMode = 0;
  S.CmdStep = kMemoPlacedStep;
  ShowLevel0(Context, true);
  Context.MenuP.DrawBasePointMark(NoBasePointMark, true);
}

bool TCmdText::MemoStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TTextBlock& Block = MemoBlock().Block;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  switch (Click.Index) {
    case 5:
      RunMemoPad(Context);
      return true;
    case 50:
      if (Click.Value1 < 0) return true;  // the field refuses a negative gap
      Block.EraseFrame(Canvas);
      S.MemoLinePitch = static_cast<float>(Click.Value1);
      OfferMemoBlock(Context);
      MeasureMemoLines(Context);
      S.KeyPreview = true;
      Context.Host->NudgeCursor();
      return true;
    case 51: case 52:
      PlaceMemoBlock(Context, Click);
      return true;
    case 53:
      CycleBlockAnchor(Context);
      return true;
    case -5:
      Block.EraseFrame(Canvas);
      S.RubberMode = 1;
      if (RunMemoPad(Context)) return true;
      Context.MenuP.DrawBasePointMark(NoBasePointMark, true);
      S.CmdMode = 0;
      S.CmdStep = 0;
      ShowLevel0(Context, false);
      return true;
    default:
      return false;
  }
}

std::vector<TCommandMenu> TCmdText::Menus() const {
  return {
      {kEntryLevel, {"", "文字ﾘｽﾄ(R)", "入力ﾓｰﾄﾞ【全角】", "ｵｰﾄｺﾝﾌﾟﾘｰﾄ【off】"}, true, "文字取込(L) 文字列 =",
       {0, 0, TMenuPanel::kComboMarker}},
      {kTurnedLevel, {"", "", "縦横切替【横字】"}, true, "◆文字位置ﾏｳｽ指示◆　垂直(L,R)", NoInputValues},
      {kAngleLevel, {"任意角度(L)", "ﾏｳｽ角度(R)"}, true, "　　指定角度 =", {0}},
      {kMemoLevel, {"", "", "基点変更"}, true, "◆文章位置ﾏｳｽ指示◆水平(L,R)　行間=", {0}},
  };
}
