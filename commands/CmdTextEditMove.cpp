// The text edit command's move (level 2) and copy (levels 3 and 31) of one
// text.

#include <QString>
#include <cmath>

#include "commands/CmdTextEdit.h"

#include <algorithm>
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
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

constexpr int32_t kTextEditPlacedStep = 17;  // the text command's step that handed its text over
constexpr int32_t kTextEditMeasuringMode = 31;   // an interrupted measuring band
constexpr int32_t kTextEditPasteGesture = 11;
constexpr int kTextEditNoMark = 10;  // the base-point mark's value that shows none
constexpr int32_t kTextEditEntryLevel = 999;


// A base point outside 1 to 9 counts as 1, so 0 or 12 gives 1 while 7 stays 7. The result
// therefore always suits the anchor handling used for the move and the copy.
uint8_t TextEditOwnAnchor(const TMvkText& Text) {
  return static_cast<uint8_t>(Text.Anchor >= 1 && Text.Anchor <= 9 ? Text.Anchor : 1);
}


}  // namespace

// Serves both the move's level 2 and the copy's placement level. The two blank entries leave 1 and
// 2 to the mouse clicks, and the four captions become 3 to 6. PlacementOption splits such a click
// into level and tag, so the angle entry arrives as 24 from level 2 and as 314 from level 31.
void ShowTextPlacementLevel(TCommandContext& Context, int32_t Level) {
  const TCommandState& S = Context.State;
  Context.MenuP.SetMenu({QString(), QString(), DirectionCaption(S.TextMoveDirection), QStringLiteral("角度"),
                         QStringLiteral("基点変更"), QStringLiteral("基点→")},
                        true, QStringLiteral("◆文字位置ﾏｳｽ指示◆　任意(L) / 読取(R)"), NoInputValues, Level);
  Context.MenuP.DrawBasePointMark(S.TextAnchor, true);
  mvk::SetStatusText(1, mvk::Cp932ToQString(S.PendingText) + QStringLiteral("【f･") +
                            QString::number(S.CurrentTextKind) + QStringLiteral("】"));
}

void TakeUpTextForMove(TCommandContext& Context, TMvkText& Text, const std::array<int16_t, 6>& Offsets) {
  TCommandState& S = Context.State;
  // StartTextMove is handed no text of its own, so the picked text has to be in the state before
  // it is called.
  S.PickedText = &Text;
  StartTextMove(Context.Host->Canvas(), S, kTextMoveMode, (S.InputOptionFlags & kTextFixedAngle) != 0);
  // The text moves by the base point it was placed with.
  S.TextAnchor = TextEditOwnAnchor(Text);
  S.TextAnchorOffset = TextAnchorOffsetOf(S.TextAnchor, Offsets);
  ShowTextPlacementLevel(Context, 2);
}

void TCmdTextEdit::EraseMovePreview(TCommandContext& Context) {
  EraseTextMoveBand(Context.Host->Canvas(), Context.State);
}

// Besides returning the point, this sets MoveOffset to the part of the anchor offset that the lock
// leaves in force. Both placements pass MoveOffset to TextPlacementPreview, so they must call this
// first. With the base at (10, 20), an axis of 0 and the mouse at (35, 50), direction 1 gives (35,
// 20), direction 2 gives (10, 50) and direction 0 keeps (35, 50).
TFPoint TCmdTextEdit::LockedPoint(TCommandContext& Context, TFPoint P) {
  const TCommandState& S = Context.State;
  const TFPoint Base = S.TextAnchorPoints[S.TextAnchor];
  const Extended Axis = Context.Host->Canvas().CrossAngle;
  switch (S.TextMoveDirection) {
    case 1:
      MoveOffset = {S.TextAnchorOffset[0], 0};
      return Axis == 0 ? TFPoint{P.X, Base.Y} : FootOnLine(Base, P, Axis);
    case 2:
      MoveOffset = {0, S.TextAnchorOffset[1]};
      // The quarter turn makes the lock run square to the cross axis, where direction 1 runs along
      // it.
      return Axis == 0 ? TFPoint{Base.X, P.Y} : FootOnLine(Base, P, Axis + HalfPi);
    default:
      MoveOffset = S.TextAnchorOffset;
      return P;
  }
}

// ---- move ----

QString TCmdTextEdit::LogMovedText(TCommandContext& Context, TMvkText& Text) {
  // Must run while the text still has its old baseline, angle and kind, because the log entry is
  // what undo goes back to. A held survey point, lot or dimension is tried before the text itself.
  // The returned label names the undo step, and PlaceMovedText also compares it to recognise a
  // dimension's text.
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // A label is logged with the entity that owns it, which the undo log
  // restores whole.
  // Survey points and lots are logged whole; the undo gives back the same
  // point or lot with its labels where they were.
  if (TMvkServey* Survey = HeldSurveyPoint(Context)) {
    // The qualified call picks the base class's SetState for the point itself, whatever TMvkServey
    // declares under that name.
    Survey->TMvkData::SetState(stNormal);
    if (Canvas.UndoList && Canvas.SurveyPoints) {
      TSurveyPointList& Points = *Canvas.SurveyPoints;
      // The log wants the point's position in the list, while only its address is held, so the
      // list is searched for that address. A match in the third slot is logged as index 2.
      const auto Slot = std::find_if(Points.begin(), Points.end(), [Survey](const auto& P) { return P.get() == Survey; });
      if (Slot != Points.end()) {
        Canvas.UndoList->LogSurveyChange(Points, static_cast<int>(Slot - Points.begin()), ckModified);
      }
    }
    return QStringLiteral("測点文字移動");
  }
  if (TMvkKakuti* Lot = HeldLot(Context)) {
    if (Canvas.UndoList && Canvas.Parcels) Canvas.UndoList->LogParcelChange(*Canvas.Parcels, Lot, ckModified);
    return QStringLiteral("文字移動");
  }
  if (TMvkSize* Dimension = HeldDimension(Context)) {
    Dimension->SetState(stNormal);
    Canvas.LogChange(Dimension, ckModified, lkSizes);
    return QStringLiteral("寸法文字移動");
  }
  Canvas.LogChange(&Text, ckModified, lkTexts);
  return QStringLiteral("文字移動");
}

void TCmdTextEdit::StartMove(TCommandContext& Context, TMvkText& Text) {
  TakeUpTextForMove(Context, Text, TextHost->TextAnchorOffsets());
}

// Commits the move: the preview goes, the old state is logged, the new geometry is written, and
// the step is closed under the label from the log. What follows depends on whether the move was
// begun inside another command.
void TCmdTextEdit::PlaceMovedText(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint P;
  // Click 21 reads a free point and 22, being even, an existing one. When no point comes back the
  // text stays held and the placement goes on.
  if (!ReadPickedEntity(Context, Click.Index % 2 == 0, false, P)) return;
  // The outline has to go while the state still holds the values it was drawn with; StartPoint
  // changes a few lines below.
  EraseMovePreview(Context);
  TMvkText& Text = *S.PickedText;
  // The hidden state used during the move is dropped before logging, so that it does not end up in
  // the undo entry.
  Text.SetState(stNormal);
  const QString Label = LogMovedText(Context, Text);
  S.StartPoint = LockedPoint(Context, P);
  std::array<TFPoint, 2> Baseline{};
  TextPlacementPreview(Canvas, S, S.TextAnchor, MoveOffset, toMeasure, false, false, Baseline);
  Text.SetBaseline(Baseline);
  Text.SetAngle(static_cast<float>(TextAngleRuleB(S, Canvas.CrossAngle)));
  Text.SetTextKind(static_cast<uint8_t>(S.CurrentTextKind));
  // Storing the base point lets the next move or copy of this text start from the same one.
  Text.Anchor = S.TextAnchor;
  // The kind's colour is looked up through the text, so its new kind must already be set.
  if (S.TextKindColourFlag != 0) Text.Color = Canvas.CharSets[static_cast<std::size_t>(Text.GetTextKind())].Color;
  Canvas.DrawData(Text, 0);
  DrawHeldOwner(Context, true);
  Canvas.ScreenChanged();
  // The owner is needed for the logging and the redraw above, so it is let go only now.
  ForgetDimension(Context.State);
  Context.MenuP.DrawBasePointMark(kTextEditNoMark, true);
  S.GestureCodes[1] = 0;
  CloseCommandStep(Context, Label);
  S.CmdMode = 0;
  S.RubberMode = 1;
  // A mode other than -1 means another command was interrupted for this move. Its saved mode and
  // step are checked first, then its state is restored, and the move's own Esc step is not set up.
  if (S.InterruptMode != -1) {
    if (S.SavedCmdMode == kTextEditMeasuringMode) {
      S.GestureCodes[1] = kTextEditPasteGesture;
    } else if (S.SavedCmdStep == kTextEditPlacedStep) {
      Context.MenuP.AddComboHistory(S.PendingText);
    }
    RestoreCommandState(Context.MenuP, S);
    Context.Host->RaiseAutoDrawEnd();
    return;
  }
  // Esc now takes the text up again; it never undoes anything. A value
  // text is not held: the undo of its dimension replaces it.
  if (Label == QStringLiteral("寸法文字移動")) S.PickedText = nullptr;
  S.CmdStep = MovedStep;
  ShowLevel0(Context, true);
}

// Esc during a move has two outcomes. A text just handed over by the text entry goes back to that
// entry for editing; any other text returns to its place, with nothing logged.
void TCmdTextEdit::CancelMove(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.GestureCodes[1] = 0;
  Context.MenuP.DrawBasePointMark(kTextEditNoMark, true);
  if (S.InterruptMode == TCmdTextEdit::Category && S.SavedCmdStep == kTextEditPlacedStep) {
    ReopenTextEntry(Context);
    return;
  }
  EraseMovePreview(Context);
  S.CmdMode = 0;
  TMvkText& Text = *S.PickedText;
  // Anchor points 1 and 3 are the two ends of the baseline as it was when the text was taken up.
  Text.SetBaseline({S.TextAnchorPoints[1], S.TextAnchorPoints[3]});
  Text.SetAngle(static_cast<float>(S.PickedTextAngle));
  ShowHeldText(Context);
  DrawHeldOwner(Context, true);
  ForgetDimension(Context.State);
  EndStep(Context, false);
}

void TCmdTextEdit::ReopenTextEntry(TCommandContext& Context) {
  TCommandState& S = Context.State;
  const TMvkText& Text = *S.PickedText;
  // String, angle and kind are copied out first, because the undo below removes the text they come
  // from. The angle changes from radians to degrees on the way, so pi/6 becomes 30.
  const std::string String = Text.Text;
  const Extended Angle = Text.Angle / RadiansPerDegree;
  const int Kind = Text.GetTextKind();
  EraseMovePreview(Context);
  // The texts the entry placed go: the one moved is among them.
  for (int32_t i = 0; i < S.CommandMadeCount; ++i) Context.Host->UndoStep(true);
  // The pointer would refer to a text that the undo has just taken away.
  S.PickedText = nullptr;
  S.CommandMadeCount = 0;
  S.CommittedStepId = 0;
  // The move no longer counts as an interruption, so the entry carries on as the current command
  // instead of being restored later.
  S.InterruptMode = -1;
  S.PendingText = String;
  S.TextAngle = Angle;
  // Keeps the text's angle for the next placement instead of leaving it to be worked out anew.
  S.InputOptionFlags |= kTextFixedAngle;
  S.CurrentTextKind = Kind;
  S.StartPoint = S.SavedStartPoint;
  S.TextAnchor = static_cast<uint8_t>(TextHost->TextAnchor() >= 1 && TextHost->TextAnchor() <= 9 ? TextHost->TextAnchor() : 1);
  S.TextAnchorOffset = TextAnchorOffsetOf(S.TextAnchor, TextHost->TextAnchorOffsets());
  S.KeyPreview = false;
  S.CmdMode = kTextEntryMode;
  TMenuPanel& M = Context.MenuP;
  M.SetMenu({QString(), QStringLiteral("文字ﾘｽﾄ(R)"),
             QStringLiteral("入力ﾓｰﾄﾞ") + (S.TextInputHalfWidth != 0 ? QStringLiteral("【半角】") : QStringLiteral("【全角】"))},
            true, QStringLiteral("文字取込(L) 文字列 ="), {0, 0, TMenuPanel::kComboMarker}, kTextEditEntryLevel);
  // The field is filled after SetMenu has set up the combo entry, so the user can go on editing
  // the same string.
  M.SetComboText(String);
}

bool TCmdTextEdit::MoveStep(TCommandContext& Context, const TItemClick& Click) {
  // Without a held text the click is reported as not handled, which also protects the dereferences
  // in both branches.
  if (Context.State.PickedText == nullptr) return false;
  switch (Click.Index) {
    case 21: case 22:
      PlaceMovedText(Context, Click);
      return true;
    case -2:
      CancelMove(Context);
      return true;
    default:
      return false;
  }
}

// ---- copy ----

void TCmdTextEdit::StartCopy(TCommandContext& Context) {
  // The third entry comes back as click 33, which CopyStep treats as leaving the copy.
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("前メニュー")}, true,
                        QStringLiteral("◆複写文字ﾏｳｽ指示◆"), NoInputValues, CopyLevel);
}

// Works like PlaceMovedText, but the source keeps its geometry and a new text is made at the
// point. Afterwards the copy level asks for the next source.
void TCmdTextEdit::PlaceCopy(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint P;
  if (!ReadPickedEntity(Context, Click.Index % 2 == 0, false, P)) return;
  EraseMovePreview(Context);
  TMvkText& Source = *S.PickedText;
  S.StartPoint = LockedPoint(Context, P);
  // The copy writes as its source does, whatever the text command writes.
  const int32_t Writing = S.CmdOption;
  // The preview call takes the writing direction from CmdOption, so the source's direction is lent
  // to it for that one call and the former value put back straight after.
  S.CmdOption = Source.IsVertical() ? TMvkText::VerticalFlag : 0;
  std::array<TFPoint, 2> Baseline{};
  TMvkText* Copy = TextPlacementPreview(Canvas, S, S.TextAnchor, MoveOffset, toMeasure, true, false, Baseline);
  S.CmdOption = Writing;
  if (Copy != nullptr) {
    // With the colour flag set the copy takes its kind's colour; otherwise it keeps the source's,
    // even where that differs from the kind.
    Copy->Color = S.TextKindColourFlag != 0 ? Canvas.CharSets[static_cast<std::size_t>(Copy->GetTextKind())].Color
                                            : Source.Color;
    Copy->FontStyle = Source.FontStyle;
    Copy->FillBack = Source.FillBack;
    Canvas.DrawData(*Copy, 0);
  }
  // The source has been shown selected since it was picked. It is redrawn before PickedText is
  // cleared, since this call finds the text through the state.
  ShowHeldText(Context);
  Context.MenuP.DrawBasePointMark(kTextEditNoMark, true);
  const bool Closed = CloseCommandStep(Context, QStringLiteral("文字複写"));
  if (Closed) Context.Host->UpdateCounters(1, lkTexts);
  S.CmdMode = 0;
  S.RubberMode = 1;
  S.PickedText = nullptr;
  if (S.InterruptMode != -1) {
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  // Esc takes back only a copy this step really made.
  S.CmdStep = Closed ? CopiedStep : 0;
  StartCopy(Context);
}

// Nothing has been logged at this point, so going back means erasing the outline, showing the
// source normally and asking for a source again.
void TCmdTextEdit::CancelCopyPlacement(TCommandContext& Context) {
  EraseMovePreview(Context);
  Context.State.CmdMode = 0;
  ShowHeldText(Context);
  Context.State.PickedText = nullptr;
  Context.MenuP.DrawBasePointMark(kTextEditNoMark, true);
  StartCopy(Context);
}

bool TCmdTextEdit::CopyStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 31: case 32: {
      TMvkText* Text = PickText(Context, false);
      // A click that hits no text is still consumed, and the level keeps waiting for one.
      if (Text == nullptr) return true;
      TMvkCanvasModel& Canvas = Context.Host->Canvas();
      S.PickedText = Text;
      S.PickedEntity2 = nullptr;
      // Taken up as a move takes it, but left where it is, selected.
      StartTextMove(Canvas, S, kTextMoveMode, (S.InputOptionFlags & kTextFixedAngle) != 0);
      Text->SetState(stSelected);
      Canvas.DrawData(*Text, 0);
      Canvas.ScreenChanged();
      S.TextAnchor = TextEditOwnAnchor(*Text);
      S.TextAnchorOffset = TextAnchorOffsetOf(S.TextAnchor, TextHost->TextAnchorOffsets());
      // Forgets an earlier copy. If this placement is then cancelled, the next Esc ends the step
      // instead of taking that earlier copy back.
      S.CmdStep = 0;
      ShowTextPlacementLevel(Context, CopyPlaceLevel);
      return true;
    }
    case 311: case 312:
      if (S.PickedText != nullptr) PlaceCopy(Context, Click);
      return true;
    case -31:
      if (S.PickedText != nullptr) CancelCopyPlacement(Context);
      return true;
    case 33:
      S.CmdStep = 0;
      EndStep(Context, false);
      return true;
    case -3:
      if (S.CmdStep == CopiedStep) {
        // Only the last copy, and only while nothing came after it.
        S.CmdStep = 0;
        TakeBackCommittedStep(Context);
        return true;
      }
      EndStep(Context, false);
      return true;
    default:
      return false;
  }
}

