/*
 * Lets the user work on existing texts: change their string, move, copy or erase them, and reach
 * further tool levels. An input goes to one step method after another until one claims it. A click
 * at the top level puts the text it finds into the shared PickedText, and the change and move
 * steps then work on that pointer. For a dimension's value text, PickedDimension and PickedEntity2
 * also remember the owner. A finished step leaves its mark in CmdStep, which tells a later Esc
 * what to take back or take up again. When the command runs as an interrupt (InterruptMode not
 * -1), finishing or cancelling a change restores the interrupted command instead of the top menu.
 */
#include "commands/CmdTextEdit.h"

#include <QString>
#include <cmath>

#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkGeometry.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/TextTools.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kTextEditMoveGesture = 17;  // the second gesture code while a text can be moved

QString EditHalfWidthCaption(uint8_t HalfWidth) {
  return QStringLiteral("入力モード(L)") + (HalfWidth != 0 ? QStringLiteral("【半角】") : QStringLiteral("【全角】"));
}

}  // namespace

TCmdTextEdit::TCmdTextEdit(std::unique_ptr<TTextEditHost> Host) : TextHost(std::move(Host)) {}

void TCmdTextEdit::CategoryChosen(TCommandContext& Context, bool /*Again*/) {
  // The switch forgets the picks; the text worked on is one of them.
  Context.State.PickedText = nullptr;
  // This pick lives in the handler, not in the command state, so it has to be dropped together
  // with PickedText. HeldDimension dereferences it and must not meet a dimension from before the
  // switch.
  PickedDimension = nullptr;
}

void TCmdTextEdit::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  // The || chain stops at the first step that returns true, so the order decides who gets an input
  // that two steps could claim. TopStep comes last and its result is ignored: an index nobody
  // knows does nothing.
  if (KindStep(Context, Click) || MemoStep(Context, Click) || EraseStep(Context, Click) ||
      JustifyStep(Context, Click) || LeaderStep(Context, Click) || DimValueStep(Context, Click)) {
    return;
  }
  if (!ChangeStep(Context, Click) && !MoveStep(Context, Click) && !CopyStep(Context, Click) &&
      !PlacementOption(Context, Click) && !AngleStep(Context, Click)) {
    TopStep(Context, Click);
  }
}

void TCmdTextEdit::ShowLevel0(TCommandContext& Context, bool WithEsc) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("複写"),
                         WithEsc ? QStringLiteral("フォント変更") : QStringLiteral("ﾌｫﾝﾄ変更"),
                         QStringLiteral("ﾒﾓ帳ﾓｰﾄﾞ"), QStringLiteral("文字消去"), QStringLiteral("均等割付"),
                         QStringLiteral("引出"), QStringLiteral("寸法値割当")},
                        WithEsc, QStringLiteral("◆文字ﾏｳｽ指示◆　変更(L) / 移動(R)"), NoInputValues, 0);
}

// Common end of a step. With an interrupt pending, the saved menu and state come back and the top
// menu must not be drawn over them; -1 means this command was running on its own.
void TCmdTextEdit::EndStep(TCommandContext& Context, bool WithEsc) {
  if (Context.State.InterruptMode != -1) {
    RestoreCommandState(Context.MenuP, Context.State);
    return;
  }
  ShowLevel0(Context, WithEsc);
}

TMvkText* TCmdTextEdit::PickText(TCommandContext& Context, bool ShowEscOnMiss) {
  if (TMvkText* Text = FindText(Context)) return Text;
  ReportNoText(Context, ShowEscOnMiss);
  return nullptr;
}

void TCmdTextEdit::ReportNoText(TCommandContext& Context, bool ShowEscOnMiss) {
  mvk::Beep();
  // After a miss [ESC] is shown although no step is pending; AfterStep handles that Esc by drawing
  // the plain top menu.
  if (ShowEscOnMiss) Context.MenuP.ShowPrompt(true, QString(), true);
  mvk::SetStatusText(1, QStringLiteral("読取可能データ無し"));
}

// PickedEntity2 may also hold a survey point, so it is cleared only when it is this dimension. The
// comparison has to come before PickedDimension is set to null.
void TCmdTextEdit::ForgetDimension(TCommandState& S) {
  if (PickedDimension != nullptr && S.PickedEntity2 == PickedDimension) S.PickedEntity2 = nullptr;
  PickedDimension = nullptr;
}

TMvkText* TCmdTextEdit::PickDimensionText(TCommandContext& Context) {
  int Index = 0;
  int Part = 0;
  PickedDimension = OperationsOf(Context).PickDimensionPart(Context.State.MousePixel, false, 3, Index, Part);
  // A dimension without a value text counts as a miss, so the callers can rely on a non-null
  // PickedDimension having a Label.
  if (PickedDimension == nullptr || !PickedDimension->Label) {
    ForgetDimension(Context.State);
    return nullptr;
  }
  // Shown as picked while its value text is worked on; the end of the
  // mode (a category switch) shows it normal again through PickedEntity2.
  Context.State.PickedEntity2 = PickedDimension;
  Context.Host->Canvas().DrawData(*PickedDimension, 0);
  Context.Host->Canvas().ScreenChanged();
  // The dimension keeps ownership of the returned text. It is not an entry of the text list, which
  // is why ApplyChange logs the dimension in its place.
  return PickedDimension->Label.get();
}

// A free text under the mouse wins over a dimension's value text. The old dimension is forgotten
// first, so that a free text is never held along with the owner of an earlier pick.
TMvkText* TCmdTextEdit::PickChangeText(TCommandContext& Context) {
  ForgetDimension(Context.State);
  if (TMvkText* Text = FindText(Context)) return Text;
  if (TMvkText* Text = PickDimensionText(Context)) return Text;
  ReportNoText(Context, true);
  return nullptr;
}

// Tries a free text, a survey point's label, a lot's label and a dimension's value text, in that
// order, and reports a miss only when all four fail. The move gesture code is set for a free text
// alone.
TMvkText* TCmdTextEdit::PickMoveText(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.PickedEntity2 = nullptr;
  ForgetDimension(Context.State);
  if (TMvkText* Text = FindText(Context)) {
    S.GestureCodes[1] = kTextEditMoveGesture;
    return Text;
  }
  TMvkServey* Point = nullptr;
  if (TMvkText* Label = OperationsOf(Context).PickSurveyLabel(S.MousePixel, Point); Label && Point) {
    // The point is shown picked while its label follows the mouse.
    S.PickedEntity2 = Point;
    // The qualified call runs the base class version, so the state is set on the point itself
    // without going through an override.
    Point->TMvkData::SetState(stSelected);
    Context.Host->Canvas().DrawData(*Point, 0);
    Context.Host->Canvas().ScreenChanged();
    return Label;
  }
  // The lot is not recorded here; HeldLot finds it again from the label pointer when it is needed.
  if (TMvkText* Label = OperationsOf(Context).PickLotLabel(S.MousePixel)) return Label;
  if (TMvkText* Text = PickDimensionText(Context)) return Text;
  ReportNoText(Context, true);
  return nullptr;
}

// Only the owner of the held text counts: a text handed over by another
// command comes with that command's picks.
TMvkServey* TCmdTextEdit::HeldSurveyPoint(TCommandContext& Context) const {
  // The cast gives null both for an empty PickedEntity2 and for one that holds something else,
  // such as a dimension.
  auto* Survey = dynamic_cast<TMvkServey*>(Context.State.PickedEntity2);
  if (Survey == nullptr || Context.State.PickedText == nullptr) return nullptr;
  for (const auto& Label : Survey->Labels) {
    if (Label.get() == Context.State.PickedText) return Survey;
  }
  return nullptr;
}

// Finds the owner by comparing pointers with the four labels of every lot. Text is known to be
// non-null by then, so a label the lot does not have cannot match.
TMvkKakuti* TCmdTextEdit::HeldLot(TCommandContext& Context) const {
  const TMvkText* Text = Context.State.PickedText;
  const TParcelList* Lots = Context.Host->Canvas().Parcels;
  if (Text == nullptr || Lots == nullptr) return nullptr;
  for (const auto& Lot : *Lots) {
    if (!Lot) continue;
    for (const TMvkText* Label : {Lot->NameLabel.get(), Lot->CategoryLabel.get(), Lot->OwnerLabel.get(),
                                  Lot->AreaLabel.get()}) {
      if (Label == Text) return Lot.get();
    }
  }
  return nullptr;
}

// Answers only while PickedText is still that dimension's own value text. Once ForgetDimension has
// run the result is null, so callers fetch the owner before that.
TMvkSize* TCmdTextEdit::HeldDimension(TCommandContext& Context) const {
  const TMvkText* Text = Context.State.PickedText;
  return PickedDimension != nullptr && Text != nullptr && PickedDimension->Label.get() == Text ? PickedDimension
                                                                                                : nullptr;
}

// Redraws the dimension or survey point whose label is held, and with Release also takes away its
// selected state. For a free text or a lot label there is no such owner and nothing is drawn.
void TCmdTextEdit::DrawHeldOwner(TCommandContext& Context, bool Release) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkData* Owner = HeldDimension(Context);
  if (Owner == nullptr) Owner = HeldSurveyPoint(Context);
  if (Owner == nullptr) return;
  if (Release) Owner->TMvkData::SetState(stNormal);
  Canvas.DrawData(*Owner, 0);
  Canvas.ScreenChanged();
}

bool TCmdTextEdit::TopStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1:
      // A miss stores null in PickedText, which also makes ChangeStep refuse its inputs.
      if ((S.PickedText = PickChangeText(Context)) != nullptr) StartChange(Context);
      return true;
    case 2:
      if ((S.PickedText = PickMoveText(Context)) == nullptr) return true;
      StartMove(Context, *S.PickedText);
      return true;
    case 3:
      StartCopy(Context);
      return true;
    case 4: case 5: case 6: case 7: case 9:
      // Entering a tool gives up the pending Esc action: with CmdStep at 0, AfterStep no longer
      // takes back an earlier change or block.
      S.CmdStep = 0;
      ShowToolLevel(Context, Click.Index);
      return true;
    case 8:
      // The captions follow the drawing's leader settings.
      S.CmdStep = 0;
      ShowLeaderLevel(Context, 8);
      return true;
    case 0:
      AfterStep(Context);
      return true;
    default:
      return false;
  }
}

// CmdStep says which step finished last. It is reset before the action, so a second Esc does not
// repeat it. A break leads to the menu redraw at the end.
void TCmdTextEdit::AfterStep(TCommandContext& Context) {
  TCommandState& S = Context.State;
  switch (S.CmdStep) {
    case ChangedStep:
      S.CmdStep = 0;
      // Only the change's own step, and only while nothing came after it.
      TakeBackCommittedStep(Context);
      ShowLevel0(Context, false);
      return;
    case MovedStep:
      // The text just moved is taken up again for another move.
      if (S.PickedText == nullptr) break;
      S.CmdStep = 0;
      S.GestureCodes[1] = kTextEditMoveGesture;
      StartMove(Context, *S.PickedText);
      return;
    case MemoPlacedStep:
      // The block comes off (its source texts back, selected) and is offered again.
      S.CmdStep = 0;
      // When the block's step can't be taken back, nothing is offered again and only the menu is
      // refreshed.
      if (!TakeBackCommittedStep(Context, false)) break;
      OfferMemoBlock(Context);
      return;
    default:
      // A copy stays at level 3; nothing else is pending at level 0.
      break;
  }
  // Nothing to take back (a click that found no text shows [ESC] too): the
  // menu as the pad shows it, so that a shown [ESC] always does something.
  if (Context.MenuP.IsEscVisible()) ShowLevel0(Context, false);
}

// ---- change the string ----

void TCmdTextEdit::StartChange(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkText& Text = *S.PickedText;
  StartTextMove(Canvas, S, kTextChangeMode, false);
  S.TextAnchor = static_cast<uint8_t>(Text.Anchor >= 1 && Text.Anchor <= 9 ? Text.Anchor : 1);
  // The outline at the string's own length from the text's first point:
  // a text of that length is refitted to its new string, a stretched one
  // keeps its baseline.
  std::array<TFPoint, 2> Natural{};
  // Length 0 stands for "fit to the string". The natural length is measured with anchor 1 and
  // length 0, then compared with the stored one. Stored 12.5 against natural 12.5 leaves 0, and
  // ApplyChange will set a new baseline; stored 20 against natural 12.5 puts 20 back, and the
  // baseline stays.
  const float Stored = PickedTextLength(S);
  const uint8_t Anchor = S.TextAnchor;
  S.TextAnchor = 1;
  PickedTextLength(S) = 0;
  TextChangePreview(Context.Host->Canvas(), S, toMeasure, Natural);
  // The real anchor must be back before the preview is drawn below; 1 was for measuring only.
  S.TextAnchor = Anchor;
  if (std::abs(FPointDistance(Natural[0], Natural[1]) - Stored) >= 0.001) PickedTextLength(S) = Stored;
  Canvas.DrawTextFrame(Text, 0, S.StartPoint);
  std::array<TFPoint, 2> Baseline{};
  TextChangePreview(Context.Host->Canvas(), S, toDrawNew, Baseline);
  // While the string is typed, digit keys belong to the field and must not press menu items.
  // ApplyChange and CancelChange both switch this back on.
  S.KeyPreview = false;
  TMenuPanel& M = Context.MenuP;
  M.SetMenu({EditHalfWidthCaption(S.TextInputHalfWidth)}, true, QStringLiteral("文字列 ="),
            {0, 0, TMenuPanel::kComboMarker}, ChangeLevel);
  M.SetComboText(Text.Text);
  M.SetComboImeOpen(S.TextInputHalfWidth == 0);
}

void TCmdTextEdit::ApplyChange(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkText& Text = *S.PickedText;
  S.KeyPreview = true;
  S.PendingText = mvk::Cp932Truncate(Click.ValueS, TMvkText::MaxTextBytes);
  std::array<TFPoint, 2> Baseline{};
  // Besides erasing the outline, this call supplies the Baseline that the text receives below if
  // its length is 0.
  TextChangePreview(Context.Host->Canvas(), S, toEraseOld, Baseline);
  Text.SetState(stNormal);
  // A value text belongs to its dimension, which the undo log keeps whole.
  TMvkSize* Dimension = HeldDimension(Context);
  // The change is logged before SetText, while the object still has its old string; logging
  // afterwards would leave undo without it.
  if (Dimension != nullptr) {
    Dimension->SetState(stNormal);
    Canvas.LogChange(Dimension, ckModified, lkSizes);
  } else {
    Canvas.LogChange(&Text, ckModified, lkTexts);
  }
  Text.SetText(S.PendingText);
  if (PickedTextLength(S) == 0) Text.SetBaseline(Baseline);
  Canvas.DrawData(Dimension != nullptr ? static_cast<TMvkData&>(*Dimension) : Text, 0);
  Canvas.ScreenChanged();
  ForgetDimension(Context.State);
  // The undo of a dimension replaces its value text: it is not held on.
  if (Dimension != nullptr) S.PickedText = nullptr;
  S.CmdMode = 0;
  S.RubberMode = 1;
  Context.MenuP.AddComboHistory(S.PendingText);
  const bool Closed =
      CloseCommandStep(Context, Dimension != nullptr ? QStringLiteral("寸法文字変更") : QStringLiteral("文字変更"));
  // The step is closed before the interrupted command returns. CmdStep is left alone on this path,
  // because it belongs to the restored state.
  if (S.InterruptMode != -1) {
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  // Esc takes back only a step this change really closed.
  S.CmdStep = Closed ? ChangedStep : 0;
  ShowLevel0(Context, true);
}

void TCmdTextEdit::CancelChange(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.KeyPreview = true;
  std::array<TFPoint, 2> Baseline{};
  TextChangePreview(Context.Host->Canvas(), S, toEraseOld, Baseline);
  S.CmdMode = 0;
  S.RubberMode = 1;
  ShowHeldText(Context);
  // Must run before ForgetDimension, since the owner is found through PickedDimension and would
  // otherwise stay drawn as selected.
  DrawHeldOwner(Context, true);
  ForgetDimension(Context.State);
  EndStep(Context, false);
}

bool TCmdTextEdit::ChangeStep(TCommandContext& Context, const TItemClick& Click) {
  // Without a held text every input is passed on, so the code below may dereference PickedText.
  if (Context.State.PickedText == nullptr) return false;
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 10:
      ApplyChange(Context, Click);
      return true;
    case 11:
      S.TextInputHalfWidth ^= 1;
      Context.MenuP.SetItemCaption(1, EditHalfWidthCaption(S.TextInputHalfWidth));
      Context.MenuP.SetComboImeOpen(S.TextInputHalfWidth == 0);
      return true;
    case -1:
      CancelChange(Context);
      return true;
    default:
      return false;
  }
}

void TCmdTextEdit::ShowHeldText(TCommandContext& Context) {
  TMvkText* Text = Context.State.PickedText;
  if (Text == nullptr) return;
  Text->SetState(stNormal);
  Context.Host->Canvas().DrawData(*Text, 0);
  Context.Host->Canvas().ScreenChanged();
}

std::vector<TCommandMenu> TCmdTextEdit::Menus() const {
  // The tool levels come first and this command's own levels are appended. The captions are
  // starting values; StartChange, for example, shows the current input mode instead of the fixed
  // one here.
  std::vector<TCommandMenu> All = TextEditToolMenus();
  const std::vector<TCommandMenu> Own = {
      {ChangeLevel, {"入力モード(L)【全角】"}, true, "文字列 =", {0, 0, TMenuPanel::kComboMarker}},
      {MoveLevel, {"", "", "【任意】方向", "角度", "基点変更", "基点→"}, true,
       "◆文字位置ﾏｳｽ指示◆　任意(L) / 読取(R)", NoInputValues},
      {24, {"任意角度(L)", "ﾏｳｽ角度(R)"}, true, "　　指定角度 =", {0}},
      {CopyLevel, {"", "", "前メニュー"}, true, "◆複写文字ﾏｳｽ指示◆", NoInputValues},
      {31, {"", "", "【任意】方向", "角度", "基点変更", "基点→"}, true,
       "◆文字位置ﾏｳｽ指示◆　任意(L) / 読取(R)", NoInputValues},
      {314, {"任意角度(L)", "ﾏｳｽ角度(R)"}, true, "　　指定角度 =", {0}},
  };
  All.insert(All.end(), Own.begin(), Own.end());
  return All;
}
