#pragma once
// The placement of single texts for the text commands: the preview of the
// text being typed or moved (a teal XOR outline drawn by the canvas's text
// tool) and its creation, and the taking up of a picked text for a move.
//
// The text placed is State.PendingText at State.StartPoint, in text kind
// State.CurrentTextKind (0: the one-point font of kind entry 0) plus
// State.CmdOption (100: vertical writing), at the given base point and
// offset. Its angle follows one of two rules:
//  A (TextRubberBand): the axis angle, taken as 0 while a leader or a text
//    change runs (modes 20, 24, 25), plus -90 degrees with the rotated flag,
//    else State.TextAngle with the fixed-angle flag, else State.TextOwnAngle;
//  B (TextPlacementPreview): -90 degrees with the rotated flag (no axis
//    angle), State.TextAngle plus the axis angle with the fixed-angle flag,
//    else State.TextOwnAngle alone.

#include <array>
#include <cstdint>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

class TMvkText;
struct TCommandState;

// TCommandState::InputOptionFlags bits of the text commands.
inline constexpr uint8_t kTextFixedAngle = 0x02;  // texts placed at TextAngle
inline constexpr uint8_t kTextRotated = 0x08;     // texts placed turned by -90 degrees

// TCommandState::CmdMode values of the text commands.
inline constexpr int32_t kTextLeaderStartMode = 20;
inline constexpr int32_t kTextEntryMode = 22;      // the text is typed; the preview follows the typing
inline constexpr int32_t kTextMoveMode = 23;       // a text follows the pointer
inline constexpr int32_t kTextChangeMode = 24;
inline constexpr int32_t kTextLeaderTextMode = 25;

// Writing offset added to the kind of a vertical text.
inline constexpr int32_t kVerticalWriting = 100;

// Outline modes of the previews (the canvas text tool's frame modes).
enum TTextOutlineMode : uint8_t {
  toMeasure = 1,     // only the baseline is computed
  toDrawNew = 2,     // the new outline is drawn, the old one left
  toEraseOld = 14,   // the old outline is taken off, no new one drawn
  toRedraw = 15,     // the old outline off, the new one on
};

// The baseline length of the picked text in mm, kept in the placement
// record (a text kind chosen during a move sets it to -1: the string's own
// length).
float& PickedTextLength(TCommandState& State);

// A typed text angle (degrees) brought into -180 .. 180 by whole turns:
// 720 is 0, 99999 is -81; 180 and -180 stay.
Extended FoldTypedTextAngle(Extended Degrees);

// The angle of a text placed now, radians, by rule A and rule B.
Extended TextAngleRuleA(const TCommandState& State, Extended AxisAngle);
Extended TextAngleRuleB(const TCommandState& State, Extended AxisAngle);

// The offset (0.1 mm along, across) of base point Anchor from the drawing's
// six base-point offsets: X by column (1, 7, 8 left; 2, 6, 9 centre;
// 3, 4, 5 right) from Offsets[0..2], Y by row (1, 2, 3 bottom; 4, 8, 9
// middle; 5, 6, 7 top) from Offsets[3..5].
std::array<int32_t, 2> TextAnchorOffsetOf(int Anchor, const std::array<int16_t, 6>& Offsets);

// PendingText placed at StartPoint by rule A at its own length. Mode is a
// TTextOutlineMode (4 also redraws); with Commit the text is created,
// inserted into the current group and layer and logged (the undo step is
// the caller's), and returned. Baseline receives the baseline's ends.
TMvkText* TextRubberBand(TMvkCanvasModel& Canvas, TCommandState& State, int Anchor,
                         std::array<int32_t, 2> Offset, uint8_t Mode, bool Commit, bool KeepOutline,
                         std::array<TFPoint, 2>& Baseline);

// As TextRubberBand, at the picked text's length (PickedTextLength, -1 the
// string's own) by rule B.
TMvkText* TextPlacementPreview(TMvkCanvasModel& Canvas, TCommandState& State, int Anchor,
                               std::array<int32_t, 2> Offset, uint8_t Mode, bool Commit, bool KeepOutline,
                               std::array<TFPoint, 2>& Baseline);

// The height of Text in 0.1 mm: its own for kind 0, else its kind's.
int TextHeightOf(const TMvkCanvasModel& Canvas, const TMvkText& Text);

// State.TextAnchorPoints 1..9 from Text: its first point (1), the middle
// of its baseline (2), its end (3), and those moved up across the baseline
// by half its height (8, 9, 4) and by its height (7, 6, 5).
void PrepareTextDrag(const TMvkCanvasModel& Canvas, TCommandState& State, const TMvkText& Text);

// Takes State.PickedText up for moving or changing: it is erased and
// hidden, the pointer goes to its first point (State.MousePixel), its base
// points, angle, length, string and kind are remembered (a kind-0 text's
// own sizes go into kind entry 0), unless KeepAngle State.TextOwnAngle
// becomes its angle, and the command mode becomes Mode.
void StartTextMove(TMvkCanvasModel& Canvas, TCommandState& State, int32_t Mode, bool KeepAngle);

// The text entry's preview (mode 22) as the band dispatcher calls it: it
// stays at StartPoint, so a mouse move (Marker 15) redraws it only when
// the typed text changed since it was last drawn; after a repaint (Marker
// 2) it is drawn afresh.
void TextEntryBand(TMvkCanvasModel& Canvas, TCommandState& State, uint8_t Marker);
// The text entry's preview taken off the screen (the category switch).
void EndTextEntryBand(TMvkCanvasModel& Canvas, TCommandState& State);

// The outline of the text being moved or copied (mode 23) at P, taking off
// the one shown before (State.RubberMode 1: none is shown); a repaint
// (Marker 2) left none. The outline's base point is on P.
void TextMoveBand(TMvkCanvasModel& Canvas, TCommandState& State, TFPoint P, uint8_t Marker);
// That outline taken off the screen when one is shown.
void EraseTextMoveBand(TMvkCanvasModel& Canvas, TCommandState& State);
// The outline of the text whose string is changed (mode 24), at StartPoint
// with base point State.TextAnchor: at the string's own length while
// PickedTextLength is 0, else at that length. The text keeps its own
// angle, whatever angle the placement flags fix. Baseline receives its ends.
void TextChangePreview(TMvkCanvasModel& Canvas, TCommandState& State, uint8_t Mode,
                       std::array<TFPoint, 2>& Baseline);
// The end of modes 23 and 24 from outside the command (the category
// switch): the outline goes and the text held (hidden while it moved, or
// selected as a copy's source) is shown normal again where it was.
void EndTextEditMode(TMvkCanvasModel& Canvas, TCommandState& State);
