/*
 * Drives the outline of a text while it is typed, moved or changed. The previews go through
 * TextRubberBand or TextPlacementPreview, which hand the command state to the canvas's text tool
 * and differ in angle rule and length. StartTextMove hides the picked text and loads the state,
 * TextMoveBand then follows the mouse, and EndTextEditMode takes the outline off and shows a
 * hidden text again. For a moved text State.RubberMode carries the drawing state between calls: 1
 * means no outline is on the screen, 0 that one is.
 */
#include "operations/TextTools.h"

#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkText.h"
#include "mainwindow/CommandState.h"
#include "platform/Cp932.h"

namespace {

// D and U are unit vectors along the baseline and at right angles to it, so Along and Across are
// plain distances in drawing units.
TFPoint TextPointAt(TFPoint P, Extended Along, TFPoint D, Extended Across, TFPoint U) {
  return TFPoint{static_cast<float>(P.X + Along * D.X + Across * U.X),
                 static_cast<float>(P.Y + Along * D.Y + Across * U.Y)};
}

// What a text can hold: the preview and the baseline are measured on the
// string that will be stored, never on bytes the text would drop.
std::string StorableText(const std::string& S) { return mvk::Cp932Truncate(S, TMvkText::MaxTextBytes); }

bool AngleFromAxisIgnored(int32_t CmdMode) {
  return CmdMode == kTextLeaderStartMode || CmdMode == kTextChangeMode || CmdMode == kTextLeaderTextMode;
}

}  // namespace

// Handed out by reference because StartTextMove also writes it. TextPlacementPreview passes it on
// as the text's length, and TextChangePreview takes 0 to mean that no length is set.
float& PickedTextLength(TCommandState& State) { return State.TextPlacementRecord[1]; }

// Rotation wins over a typed angle, and that over the text's own. The axis angle, in radians, is
// added to whichever is chosen unless the mode ignores it: an own angle of 30 degrees on an axis
// of 10 gives 40, a rotated text -80.
Extended TextAngleRuleA(const TCommandState& State, Extended AxisAngle) {
  const Extended Base = AngleFromAxisIgnored(State.CmdMode) ? 0 : AxisAngle;
  Extended Degrees = State.TextOwnAngle;
  if (State.InputOptionFlags & kTextRotated) {
    Degrees = -90;
  } else if (State.InputOptionFlags & kTextFixedAngle) {
    Degrees = State.TextAngle;
  }
  return Degrees * RadiansPerDegree + Base;
}

// The result lies from -180 to 180, both ends included: 270 becomes -90 and -200 becomes 160. fmod
// leaves less than one turn of either sign, so a single correction is enough. Infinity and NaN
// give 0.
Extended FoldTypedTextAngle(Extended Degrees) {
  if (!std::isfinite(Degrees)) return 0;
  Extended D = std::fmod(Degrees, 360.0L);
  if (D > 180) D -= 360;
  if (D < -180) D += 360;
  return D;
}

// Unlike rule A, the axis angle counts here for a typed angle alone. With an axis of 10 degrees an
// own angle of 30 stays 30, since StartTextMove takes it from the placed text as it lies; a typed
// 30 gives 40 and a rotated text stays at -90.
Extended TextAngleRuleB(const TCommandState& State, Extended AxisAngle) {
  if (State.InputOptionFlags & kTextRotated) return -90 * RadiansPerDegree;
  if (State.InputOptionFlags & kTextFixedAngle) return State.TextAngle * RadiansPerDegree + AxisAngle;
  return State.TextOwnAngle * RadiansPerDegree;
}

// The first three offsets are X for the left, middle and right anchors, the last three Y for the
// bottom, half height and top. Anchor 6, top middle, gives Offsets[1] and Offsets[5]; a number
// outside 1 to 9 is treated like 3, the bottom right.
std::array<int32_t, 2> TextAnchorOffsetOf(int Anchor, const std::array<int16_t, 6>& Offsets) {
  int32_t X = Offsets[2];
  if (Anchor == 1 || Anchor == 7 || Anchor == 8) X = Offsets[0];
  if (Anchor == 2 || Anchor == 6 || Anchor == 9) X = Offsets[1];
  int32_t Y = Offsets[3];
  if (Anchor == 4 || Anchor == 8 || Anchor == 9) Y = Offsets[4];
  if (Anchor == 5 || Anchor == 6 || Anchor == 7) Y = Offsets[5];
  return {X, Y};
}

// The length of -1 leaves the text at its natural length.
TMvkText* TextRubberBand(TMvkCanvasModel& Canvas, TCommandState& State, int Anchor,
                         std::array<int32_t, 2> Offset, uint8_t Mode, bool Commit, bool KeepOutline,
                         std::array<TFPoint, 2>& Baseline) {
  const auto Angle = static_cast<float>(TextAngleRuleA(State, Canvas.CrossAngle));
  return Canvas.TextTool(State.StartPoint, StorableText(State.PendingText), State.CurrentTextKind,
                         State.CmdOption, Anchor, {Offset[0], Offset[1]}, -1.0f, Angle, Mode, Commit ? 1 : 0,
                         KeepOutline, Baseline);
}

// Passes the picked text's length on, so a text stretched by even spacing keeps its width while it
// moves.
TMvkText* TextPlacementPreview(TMvkCanvasModel& Canvas, TCommandState& State, int Anchor,
                               std::array<int32_t, 2> Offset, uint8_t Mode, bool Commit, bool KeepOutline,
                               std::array<TFPoint, 2>& Baseline) {
  const auto Angle = static_cast<float>(TextAngleRuleB(State, Canvas.CrossAngle));
  return Canvas.TextTool(State.StartPoint, StorableText(State.PendingText), State.CurrentTextKind,
                         State.CmdOption, Anchor, {Offset[0], Offset[1]}, PickedTextLength(State), Angle, Mode,
                         Commit ? 1 : 0, KeepOutline, Baseline);
}

int TextHeightOf(const TMvkCanvasModel& Canvas, const TMvkText& Text) {
  const int Kind = Text.GetTextKind();
  if (Kind == 0) return Text.CharHeight;
  return Canvas.CharSets[static_cast<std::size_t>(std::clamp(Kind, 0, 12))].Height;
}

// Fills the nine anchor points: 1 to 3 along the baseline, 4 and 5 up the end side, 6 and 7 back
// along the top, 8 at half height on the start side, 9 in the centre. A level text at (0, 0), 40
// mm long with height 35, gets 3 at (40, 0), 5 at (40, 3.5) and 9 at (20, 1.75).
void PrepareTextDrag(const TMvkCanvasModel& Canvas, TCommandState& State, const TMvkText& Text) {
  const TFPoint P1 = Text.GetPos();
  TFPoint P2;
  Text.GetEndPos(P2);
  const Extended Length = FPointDistance(P1, P2);
  const Extended L = Length / 2;
  const Extended H = TextHeightOf(Canvas, Text) / 10.0L;
  // A baseline of no length has no direction of its own: the text's angle.
  const Extended Along = Length > 0 ? std::atan2(static_cast<Extended>(P2.Y) - P1.Y, static_cast<Extended>(P2.X) - P1.X)
                                    : static_cast<Extended>(Text.Angle);
  const TFPoint D{static_cast<float>(std::cos(Along)), static_cast<float>(std::sin(Along))};
  const TFPoint U{static_cast<float>(std::cos(Along + HalfPi)), static_cast<float>(std::sin(Along + HalfPi))};
  auto& A = State.TextAnchorPoints;
  A[1] = P1;
  A[2] = TextPointAt(P1, L, D, 0, U);
  A[3] = P2;
  A[4] = TextPointAt(P2, 0, D, H / 2, U);
  A[5] = TextPointAt(P2, 0, D, H, U);
  A[7] = TextPointAt(P1, 0, D, H, U);
  A[8] = TextPointAt(P1, 0, D, H / 2, U);
  // 6 and 9 are built from 7 and 8, so those must be set first.
  A[6] = TextPointAt(A[7], L, D, 0, U);
  A[9] = TextPointAt(A[8], L, D, 0, U);
}

// State.PickedText must be set. Its baseline and string are left as they are; what the drag needs
// is copied into State.
void StartTextMove(TMvkCanvasModel& Canvas, TCommandState& State, int32_t Mode, bool KeepAngle) {
  TMvkText& Text = *State.PickedText;
  // The text is taken off the screen before it is marked deleted, which keeps it hidden while its
  // outline is dragged.
  Canvas.DrawData(Text, dmErase);
  Text.SetState(stDeleted);
  Canvas.ScreenChanged();
  const TFPoint P1 = Text.GetPos();
  TFPoint P2;
  Text.GetEndPos(P2);
  State.MousePixel = Canvas.WorldToScreen(P1);
  PrepareTextDrag(Canvas, State, Text);
  State.PickedTextAngle = Text.Angle;
  State.PendingText = Text.Text;
  State.CurrentTextKind = Text.GetTextKind();
  State.StartPoint = P1;
  State.TextKindColourFlag = 0;
  PickedTextLength(State) = static_cast<float>(FPointDistance(P1, P2));
  // TextOwnAngle is in degrees, Text.Angle in radians. With KeepAngle the angle already in State
  // stays in force.
  if (!KeepAngle) State.TextOwnAngle = Text.Angle / RadiansPerDegree;
  if (State.CurrentTextKind == 0) {
    TCharSet& Own = Canvas.CharSets[0];
    Own.Height = static_cast<int16_t>(Text.CharHeight);
    Own.Width = static_cast<int16_t>(Text.CharWidth);
    Own.Spacing = static_cast<int16_t>(Text.CharSpacing);
  }
  State.CmdMode = Mode;
  // No outline exists yet, so the first TextMoveBand must draw one without trying to take one off.
  State.RubberMode = 1;
}

void TextEntryBand(TMvkCanvasModel& Canvas, TCommandState& State, uint8_t Marker) {
  std::array<TFPoint, 2> Baseline{};
  const int Anchor = State.TextAnchor;
  if (Marker == 2) {
    // The repaint took every outline off the screen.
    Canvas.TextFrameShown = 0;
    TextRubberBand(Canvas, State, Anchor, State.TextAnchorOffset, toDrawNew, false, false, Baseline);
  } else if (Marker == 14) {
    TextRubberBand(Canvas, State, Anchor, State.TextAnchorOffset, toEraseOld, false, false, Baseline);
  } else if (State.PendingText != State.TextPreviewText) {
    // With neither marker the outline is redrawn just when the string differs from the one last
    // previewed; a mere mouse move leaves it alone.
    TextRubberBand(Canvas, State, Anchor, State.TextAnchorOffset, toRedraw, false, false, Baseline);
  } else {
    return;
  }
  State.TextPreviewText = State.PendingText;
  Canvas.ScreenChanged();
}

void EndTextEntryBand(TMvkCanvasModel& Canvas, TCommandState& State) {
  std::array<TFPoint, 2> Baseline{};
  TextRubberBand(Canvas, State, State.TextAnchor, State.TextAnchorOffset, toEraseOld, false, false, Baseline);
  Canvas.ScreenChanged();
}

void TextMoveBand(TMvkCanvasModel& Canvas, TCommandState& State, TFPoint P, uint8_t Marker) {
  std::array<TFPoint, 2> Baseline{};
  if (Marker == 14) {
    // Before the view moves: the outline shown comes off.
    TextPlacementPreview(Canvas, State, State.TextAnchor, State.TextAnchorOffset, toEraseOld, false, false,
                         Baseline);
    // Makes the next call draw a fresh outline instead of replacing one that is already gone.
    State.RubberMode = 1;
    Canvas.ScreenChanged();
    return;
  }
  // The repaint took every outline off the screen.
  if (Marker == 2) State.RubberMode = 1;
  State.StartPoint = P;
  State.CurrentPoint = P;
  TextPlacementPreview(Canvas, State, State.TextAnchor, State.TextAnchorOffset,
                       State.RubberMode == 1 ? toDrawNew : toRedraw, false, false, Baseline);
  State.RubberMode = 0;
  Canvas.ScreenChanged();
}

// Can be called again without harm: once RubberMode is 1 nothing is drawn, where a second XOR pass
// could bring the outline back.
void EraseTextMoveBand(TMvkCanvasModel& Canvas, TCommandState& State) {
  if (State.RubberMode != 1) {
    std::array<TFPoint, 2> Baseline{};
    TextPlacementPreview(Canvas, State, State.TextAnchor, State.TextAnchorOffset, toEraseOld, false, false,
                         Baseline);
    Canvas.ScreenChanged();
  }
  State.RubberMode = 1;
}

void TextChangePreview(TMvkCanvasModel& Canvas, TCommandState& State, uint8_t Mode,
                       std::array<TFPoint, 2>& Baseline) {
  const uint8_t Flags = State.InputOptionFlags;
  // With both flags off the two angle rules fall back to TextOwnAngle, and in kTextChangeMode
  // neither adds the axis angle, so the outline lies the same way whichever branch draws it. The
  // flags are put back after the drawing.
  State.InputOptionFlags &= static_cast<uint8_t>(~(kTextFixedAngle | kTextRotated));
  if (PickedTextLength(State) == 0) {
    TextRubberBand(Canvas, State, State.TextAnchor, {0, 0}, Mode, false, false, Baseline);
  } else {
    TextPlacementPreview(Canvas, State, State.TextAnchor, {0, 0}, Mode, false, false, Baseline);
  }
  State.InputOptionFlags = Flags;
  // Measuring fills Baseline and leaves the screen as it was.
  if (Mode != toMeasure) Canvas.ScreenChanged();
}

// The outline comes off before the text is shown again, and by CmdMode, so this must run while
// State still holds the mode being ended.
void EndTextEditMode(TMvkCanvasModel& Canvas, TCommandState& State) {
  if (State.CmdMode == kTextMoveMode) {
    EraseTextMoveBand(Canvas, State);
  } else if (State.CmdMode == kTextChangeMode) {
    std::array<TFPoint, 2> Baseline{};
    TextChangePreview(Canvas, State, toEraseOld, Baseline);
  }
  State.RubberMode = 1;
  // A hidden text would be saved invisible, a selected source stay selected.
  if (TMvkText* Text = State.PickedText; Text != nullptr && (Text->State == stSelected || Text->State == stDeleted)) {
    Text->SetState(stNormal);
    Canvas.DrawData(*Text, 0);
    Canvas.ScreenChanged();
  }
}
