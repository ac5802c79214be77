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
// Items 4 to 9 work on texts already placed: the kind or the look of a
// text or of the texts in a window (4), the texts of a window edited in
// the memo pad and placed again as one block (5), texts erased (6), a text
// spread evenly to a new end point (7), a leader drawn to a text (8) and a
// line's length written into a text (9).
//
// The change and the move also take the value text of a dimension, and the
// move the shown labels of survey points and lots; such a text is logged
// with the dimension or survey point that owns it. Item 9 takes the length
// of a line.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "commands/CommandHandler.h"
#include "operations/TextEditTools.h"
#include "operations/TextLeader.h"

class TMvkKakuti;
class TMvkServey;
class TMvkSize;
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
  // The one-point font dialog set up with the look of Text (placed at its
  // first point): true with the new look in Choice when it ended with OK
  // and a change. The dialog works on its own copy of the kinds, so a
  // cancelled one changes nothing.
  // With FontOnly only the face and style can be changed.
  virtual bool ChooseTextFont(const TMvkText& /*Text*/, bool /*FontOnly*/, TTextFontChoice& /*Choice*/) {
    return false;
  }
  // The memo pad: emptied, given the lines, shown modally (true: ended with
  // "図面に書き込んで終了"), its lines and its alignment (1 left, 2 centre,
  // 3 right).
  virtual void ClearMemoPad() {}
  virtual void AddMemoLines(const std::vector<std::string>& /*Lines*/) {}
  virtual bool RunMemoPad() { return false; }
  virtual std::vector<std::string> MemoLines() const { return {}; }
  virtual int MemoAlignment() const { return 1; }
  // The drawing's leader settings (the arrow's spread is the command's),
  // and the toggles of its end mark (arrow, point) and of its 30 degree step.
  virtual TLeaderSettings LeaderSettings() const { return {}; }
  virtual void ToggleLeaderType() {}
  virtual void ToggleLeaderAngleStep() {}
};

// Text, just placed by the text command, taken up by the move of this
// category: the outline follows the mouse from the base point the text was
// placed with (the drawing's base-point Offsets) and the move's level is
// shown. The caller sets the interrupt; the move gives its command back.
void TakeUpTextForMove(TCommandContext& Context, TMvkText& Text, const std::array<int16_t, 6>& Offsets);
// The move's (2) or the copy's (31) placement menu with the base-point mark
// and the text in the status bar.
void ShowTextPlacementLevel(TCommandContext& Context, int32_t Level);

// Text, just placed by the text command with its popup item "引出文字",
// taken up for a leader: the leader's start is asked next (level 81). The
// caller has saved its command state and set the interrupt (InterruptMode
// 24, SavedCmdStep 2); placing the leader gives the command back, and Esc
// at level 81 takes the placed text back and reopens the text entry.
void TakeUpTextForLeader(TCommandContext& Context, TMvkText& Text);
// The leader placed last taken back, its line kept: the text follows the
// mouse again at level 8111. False (nothing changed) when the leader is no
// longer the last step.
bool RetakeLastLeader(TCommandContext& Context);
// The leader's menu at Level (8, 81, 811 or 8111).
void ShowLeaderLevel(TCommandContext& Context, int32_t Level);

// The menus of items 4 to 9.
std::vector<TCommandMenu> TextEditToolMenus();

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
  void ReportNoText(TCommandContext& Context, bool ShowEscOnMiss);
  // The text a change (a text, else a dimension's value text) or a move (a
  // text, a survey point's or a lot's label, a dimension's value text)
  // works on; a miss is reported.
  TMvkText* PickChangeText(TCommandContext& Context);
  TMvkText* PickMoveText(TCommandContext& Context);
  // The value text of the dimension under the mouse (held in
  // PickedDimension), or null.
  TMvkText* PickDimensionText(TCommandContext& Context);
  // The survey point whose label is held, or null.
  TMvkServey* HeldSurveyPoint(TCommandContext& Context) const;
  // The dimension whose value text was worked on is let go (also as the
  // state's PickedEntity2).
  void ForgetDimension(TCommandState& S);
  // The dimension whose value text is held, or null.
  TMvkSize* HeldDimension(TCommandContext& Context) const;
  // The lot whose label is the held text, or none.
  TMvkKakuti* HeldLot(TCommandContext& Context) const;
  // The dimension or survey point owning the held text drawn again
  // (Release: set normal first).
  void DrawHeldOwner(TCommandContext& Context, bool Release);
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
  // The moved text logged as modified with its owner; the step's label.
  QString LogMovedText(TCommandContext& Context, TMvkText& Text);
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

  // Items 4 to 9; each returns false for an index that is not its own.
  bool KindStep(TCommandContext& Context, const TItemClick& Click);
  void ChangeKind(TCommandContext& Context);
  void ChangeFont(TCommandContext& Context);
  void ChangeFontOfSelection(TCommandContext& Context, bool FontOnly);
  bool MemoStep(TCommandContext& Context, const TItemClick& Click);
  bool MemoRangeStep(TCommandContext& Context, const TItemClick& Click);
  void RunMemoPad(TCommandContext& Context);
  void OfferMemoBlock(TCommandContext& Context);
  void PlaceMemoBlock(TCommandContext& Context, const TItemClick& Click);
  void MemoPadAgain(TCommandContext& Context);
  void CycleMemoAnchor(TCommandContext& Context);
  bool EraseStep(TCommandContext& Context, const TItemClick& Click);
  void EraseText(TCommandContext& Context);
  bool JustifyStep(TCommandContext& Context, const TItemClick& Click);
  void StartJustify(TCommandContext& Context);
  void Justify(TCommandContext& Context, const TItemClick& Click);
  void CancelJustify(TCommandContext& Context);
  void UndoJustify(TCommandContext& Context);
  bool LeaderStep(TCommandContext& Context, const TItemClick& Click);
  bool LeaderOption(TCommandContext& Context, const TItemClick& Click);
  void StartLeader(TCommandContext& Context);
  void LeaderEnd(TCommandContext& Context, const TItemClick& Click);
  void PlaceLeader(TCommandContext& Context, bool Horizontal);
  void CancelLeaderText(TCommandContext& Context);
  void LeaderAgain(TCommandContext& Context);
  bool DimValueStep(TCommandContext& Context, const TItemClick& Click);
  void ReplaceByDimValue(TCommandContext& Context);
  // The window of levels 43 and 51: its start, its end (the texts in it
  // selected), Esc while it follows the mouse; a right click toggling one text.
  void StartWindow(TCommandContext& Context, int32_t Level);
  void EndWindow(TCommandContext& Context);
  void ToggleText(TCommandContext& Context);
  // The menus of items 4 to 9.
  void ShowToolLevel(TCommandContext& Context, int32_t Level);
  // The text under the mouse, or null (nothing shown).
  TMvkText* FindText(TCommandContext& Context);

  // Levels and the steps that decide what Index 0 does at level 0.
  static constexpr int32_t ChangeLevel = 1;
  static constexpr int32_t MoveLevel = 2;
  static constexpr int32_t CopyLevel = 3;
  static constexpr int32_t CopyPlaceLevel = 31;
  static constexpr int32_t ChangedStep = 5;
  static constexpr int32_t MovedStep = 7;
  static constexpr int32_t CopiedStep = 15;
  static constexpr int32_t MemoPlacedStep = 14;
  static constexpr int32_t MemoAnchorStep = 7;

  std::unique_ptr<TTextEditHost> TextHost;
  // The dimension whose value text is changed or moved; null for other
  // texts.
  TMvkSize* PickedDimension = nullptr;
  // The base-point offset of the last placement (the lock drops the
  // offset across the locked axis).
  std::array<int32_t, 2> MoveOffset{};
  // The angle level (24 or 314) that the mouse-angle sub-mode returns to.
  int32_t AngleLevel = 0;
};
