#pragma once
// Category 24 ("文編集"), the text edit command on one text: a left click
// on a text changes its string (level 1, the string in the text combo), a
// right click takes it up to move it (level 2: a click places it) and item
// 3 ("複写") copies texts (level 3 picks the source, level 31 places each
// copy). At the move and copy levels the direction lock (any, X, Y), a
// fixed angle (levels 24 and 314), the drawing's base-point settings and
// the base point apply to the text that follows the mouse.
//
// The text being moved is hidden while its outline follows the mouse; Esc
// and the category switch show it again where it was, so no drawing keeps
// an invisible text.
//
// Category 25 hands a just placed text to the move as the interrupt 24:
// the move then places it and gives the text command back, and Esc there
// takes the placed texts back and reopens the text entry with the string.
//
// Only plain texts are worked on: dimension value texts and the labels of
// survey points and lots are not picked in this build. Items 4 to 9 of the
// top menu are not in this build either: they say so on the status bar.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "commands/CommandHandler.h"

class TMvkText;

// What the text edit command needs of the window besides TCommandHost.
class TTextEditHost {
 public:
  virtual ~TTextEditHost() = default;
  // The drawing's base point of single texts (1..9) and its six base-point
  // offsets (0.1 mm: X left, centre, right; Y bottom, middle, top).
  virtual int TextAnchor() const = 0;
  virtual std::array<int16_t, 6> TextAnchorOffsets() const = 0;
  // The drawing settings dialog at page Page (3: the text base point).
  virtual void EnvironmentSettings(int Page) = 0;
};

// Text, just placed by the text command, taken up by the move of this
// category: the outline follows the mouse from the base point the text was
// placed with (the drawing's base-point Offsets) and the move's level is
// shown. The caller sets the interrupt; the move gives its command back.
void TakeUpTextForMove(TCommandContext& Context, TMvkText& Text, const std::array<int16_t, 6>& Offsets);
// The move's (2) or the copy's (31) placement menu with the base-point mark
// and the text in the status bar.
void ShowTextPlacementLevel(TCommandContext& Context, int32_t Level);

class TCmdTextEdit : public TCommandHandler {
 public:
  static constexpr int Category = 24;

  // The host gives the drawing's base-point settings and their dialog.
  explicit TCmdTextEdit(std::unique_ptr<TTextEditHost> TextHost);

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;


 private:
  // Level 0: the picks and Index 0.
  bool TopStep(TCommandContext& Context, const TItemClick& Click);
  void ShowLevel0(TCommandContext& Context, bool WithEsc);
  // The text under the mouse in the current document, or null (a beep and
  // "読取可能データ無し").
  TMvkText* PickText(TCommandContext& Context, bool ShowEscOnMiss);
  // Index 0 at level 0 after a change, a move or a copy.
  void AfterStep(TCommandContext& Context);
  // The end of a step: the top menu, or the interrupted command back.
  void EndStep(TCommandContext& Context, bool WithEsc);

  // Change the string (level 1).
  void StartChange(TCommandContext& Context);
  bool ChangeStep(TCommandContext& Context, const TItemClick& Click);
  void ApplyChange(TCommandContext& Context, const TItemClick& Click);
  void CancelChange(TCommandContext& Context);

  // Move (level 2) and copy (levels 3 and 31).
  void StartMove(TCommandContext& Context, TMvkText& Text);
  bool MoveStep(TCommandContext& Context, const TItemClick& Click);
  void PlaceMovedText(TCommandContext& Context, const TItemClick& Click);
  void CancelMove(TCommandContext& Context);
  // Esc of a move that category 25 started after a placement: the texts
  // it placed go and its entry comes back with the string.
  void ReopenTextEntry(TCommandContext& Context);
  bool CopyStep(TCommandContext& Context, const TItemClick& Click);
  void StartCopy(TCommandContext& Context);
  void PlaceCopy(TCommandContext& Context, const TItemClick& Click);
  void CancelCopyPlacement(TCommandContext& Context);
  // Items 3 to 6 of the move and copy levels and their angle levels.
  bool PlacementOption(TCommandContext& Context, const TItemClick& Click);
  bool AngleStep(TCommandContext& Context, const TItemClick& Click);
  void ShowAngleLevel(TCommandContext& Context, int32_t Level);
  void ShowFixedAngle(TCommandContext& Context);
  // The point of a placement click locked by the direction; the offset of
  // the base point that goes with it.
  TFPoint LockedPoint(TCommandContext& Context, TFPoint P);
  // The outline following the mouse taken off the screen.
  void EraseMovePreview(TCommandContext& Context);
  // The held text shown again, normal and drawn.
  void ShowHeldText(TCommandContext& Context);

  // Levels and the steps that decide what Index 0 does at level 0.
  static constexpr int32_t ChangeLevel = 1;
  static constexpr int32_t MoveLevel = 2;
  static constexpr int32_t CopyLevel = 3;
  static constexpr int32_t CopyPlaceLevel = 31;
  static constexpr int32_t ChangedStep = 5;
  static constexpr int32_t MovedStep = 7;
  static constexpr int32_t CopiedStep = 15;

  std::unique_ptr<TTextEditHost> TextHost;
  // The base-point offset of the last placement (the lock drops the
  // offset across the locked axis).
  std::array<int32_t, 2> MoveOffset{};
  // The angle level (24 or 314) that the mouse-angle sub-mode returns to.
  int32_t AngleLevel = 0;
};
