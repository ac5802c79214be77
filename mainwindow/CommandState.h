#pragma once
// The running command's state, owned by the main window: the mouse handlers,
// the command engine and the drawing operations read and write it between
// the events of one command. One interrupt can run inside a command; it is
// started and ended only through StartInterrupt and RestoreCommandState, so
// the interrupted command always gets its mode, step, points and menu back.

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/MvkTypes.h"

class TMenuPanel;
class TMvkData;
class TMvkText;

// Range kinds of the move and copy commands' range gestures.
enum : uint8_t { rkNone = 0, rkAdd = 1, rkExclude = 2 };

struct TCommandState {
  int32_t CmdMode = 0;         // which rubber band the mouse draws; 0 idle
  int32_t CmdStep = 0;
  uint8_t RubberMode = 1;      // 1: no band on the screen
  int32_t InterruptMode = -1;  // the category running as an interrupt, -1 none
  int32_t CmdOption = 0;
  uint8_t OverlayMode = 0;
  uint8_t InputOptionFlags = 0;
  TFPoint StartPoint;
  TFPoint SecondPoint;
  TFPoint SecondEndPoint;
  TFPoint CurrentPoint;
  TFPoint AnglePoint;
  TFPoint DimPoint1;
  TFPoint DimPoint2;
  // The angle dimension being placed: point B (later the start of the
  // second extension line) and the directions of rays A and B from the
  // vertex, radians in (-pi, pi].
  TFPoint AngleDimPointB;
  Extended AngleDimStartAngle = 0;
  Extended AngleDimEndAngle = 0;
  QPoint MousePixel;           // the last mouse position on the canvas
  QPoint MouseDownPixel;       // where the last press on the canvas was
  bool MouseDownFlag = false;  // a press on the canvas not yet released there
  bool SnapMarkShown = false;  // the snap marker is on the screen at SnapMarkPixel
  QPoint SnapMarkPixel;
  bool ViewChanged = false;    // set before a zoom; the dispatcher clears it
  // The [ESC] item being pressed is the undo button's press: a command whose
  // Esc does something else than take its last step back (the text
  // command's moves the text just placed) takes the step back then, as the
  // button's hint says.
  bool UndoButtonPress = false;
  // The form previews the keys (digits press items, letters choose
  // categories); off while a number field takes them.
  bool KeyPreview = true;
  bool AutoSavePending = false;
  uint8_t AngleInputState = 5;  // 5: normal input
  uint8_t LineModeState = 0;
  int32_t MeasurePanelMode = 0;

  // The interrupted command (one slot; interrupts do not nest).
  int32_t SavedCmdMode = 0;
  int32_t SavedCmdStep = 0;
  TFPoint SavedStartPoint;
  TFPoint SavedSecondPoint;  // restored only for the measuring band (mode 31)

  // Angles of the point input and the bands.
  Extended CurrentAngle = 0;
  Extended PerpendicularAngle = 0;
  Extended TextAngle = 0;
  Extended AngleStepBase = 0;
  Extended StepAngle = 1.5707963267948966;  // 90 degrees

  // The free two-point dimension's line and text distances.
  std::array<Extended, 2> DimOffsets{};

  // Canvas cursors 10..18 that the right-drag gestures of the category show
  // (left, up, right, down; 0 none).
  std::array<int32_t, 4> GestureCodes{};

  // Range gestures of the move and copy commands.
  TFPoint RangeStart;
  TFPoint RangeEnd;
  TFPoint MoveOrigin;  // the base point of the floating copy
  // The first corner (canvas pixels) of the screen rectangle that the copy
  // command puts on the clipboard as a bitmap; the click that ends the
  // rectangle is the mouse pixel when the copy is made.
  QPoint BitmapCopyCorner;
  uint8_t RangeKind = rkNone;
  bool RangeConfirmed = false;
  QString RangePrompt;
  int32_t TextPromptCount = 0;

  // Entities the running command picked: held, never owned. The category
  // switch forgets them.
  TMvkData* PickedEntity = nullptr;
  TMvkData* PickedEntity2 = nullptr;
  TMvkData* PickedArc = nullptr;
  int32_t PickedIndex = -1;
  int32_t PickedListKind = -1;

  // Entities or steps the running command made since it started; the line
  // commands take the last one back on Esc at their first level.
  int32_t CommandMadeCount = 0;
  // The undo step the running command closed last (TMvkUndoLog::TopStepId),
  // 0 when none: Esc takes back only this step, and only while it is the
  // newest one.
  uint64_t CommittedStepId = 0;
  // The undo steps the running command took back itself (its Esc, or the
  // undo button stepping it back). The command then stands before them: a
  // redo of one would put the drawing forward and leave the command behind,
  // to make the step a second time. Such a redo waits until the command
  // ends (the category switch).
  std::vector<uint64_t> TakenBackSteps;

  // The survey command's parcel menu shows every parcel's outline while
  // picking; only the category switch takes them off again.
  bool ParcelOutlines = false;

  // Category-switch memory.
  int32_t PreviousCategory = -1;
  uint8_t CopyLayerMode = 0;
  uint8_t CutCopyMode = 0;
  uint8_t CutEraseMode = 0;
  int32_t CurrentTextKind = 1;
  // The text command's placement record; a text kind chosen while a text
  // is placed sets its second value to -1.
  std::array<float, 2> TextPlacementRecord{};
  // 1: the text being placed takes the colour of its text kind.
  uint8_t TextKindColourFlag = 0;
  std::string PendingText;  // the running text command's text, CP932
  // The text commands' placement: the base point (1..9) of the text being
  // placed and its offset from the clicked point (0.1 mm along and across
  // the baseline), and the angle a text keeps of its own (degrees) when no
  // angle is fixed.
  uint8_t TextAnchor = 1;
  std::array<int32_t, 2> TextAnchorOffset{};
  Extended TextOwnAngle = 0;
  // 1: texts are typed half-width (the combo's input method closed).
  uint8_t TextInputHalfWidth = 0;
  // The direction a text is moved or copied in: 0 any, 1 along the X axis,
  // 2 along the Y axis; kept from one move to the next.
  uint8_t TextMoveDirection = 0;
  // The memo block's base point (1..9, numbered as TextAnchor) and the gap
  // between its lines (mm, never negative); both kept from one block to the
  // next.
  uint8_t MemoAnchor = 1;
  float MemoLinePitch = 1.0f;
  // The text being moved or changed, or the one just made: held, never
  // owned. What was remembered of it when it was taken up: its nine base
  // points (index 1..9) and its angle (radians); its baseline length is the
  // placement record's second value.
  TMvkText* PickedText = nullptr;
  std::array<TFPoint, 10> TextAnchorPoints{};
  Extended PickedTextAngle = 0;
  // The text whose entry preview was drawn last (the preview stays put, so
  // only a change of the text redraws it).
  std::string TextPreviewText;
  Extended ParallelDistance = 910;  // the parallel commands' distance
  uint8_t LimiterPanelState = 0;    // 0 the restriction panel is used, 1 not
  // The document in which the move or copy range was taken, or none.
  const void* CopySourceDoc = nullptr;
};

// The text category's item that places the table a result window kept (the
// measurement panel's "一覧表" sends it after starting the interrupt).
constexpr int32_t kTextPlaceKeptTable = 95;

// Starts category Category as an interrupt of the running command: the menu
// and the command's mode, step, start and second point are saved first.
void StartInterrupt(TMenuPanel& MenuP, TCommandState& State, int32_t Category);
// Saves the menu and the command state without starting an interrupt (the
// text popup items save before the text category takes over).
void SaveCommandState(TMenuPanel& MenuP, TCommandState& State);
// Ends the running interrupt: the saved mode, step, start point (and the
// second point of the measuring band) and menu come back; after a text
// interrupt (saved steps 17 and 2) the "[ESC]" item shows again.
void RestoreCommandState(TMenuPanel& MenuP, TCommandState& State);
