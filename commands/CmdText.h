#pragma once
// Category 25 ("文　字"), the text command: a click gives the position, the
// text is typed in the menu panel's text combo (the preview outline follows
// the typing) and Enter places it in the current text kind, writing
// direction, base point and angle. Level 3 places texts turned by -90
// degrees ("垂直"), level 4 fixes the angle of the next texts ("角度設定"),
// item 6 switches between horizontal and vertical writing, item 7 opens
// the drawing's base-point settings and item 8 ends a one-point font.
//
// Menu levels: 0 the position, 1 the text entry, 3 the position of a turned
// text, 4 the angle, 5 the position of a memo block.
//
// Item 5 ("ﾒﾓ帳ﾓｰﾄﾞ") opens the memo pad; its lines, ended with
// "図面に書き込んで終了", follow the mouse as a framed block (level 5, command
// mode 26) with the line gap in the number field, and a click places them a
// text a line. Esc after the block takes it back and offers it again.
//
// Item 2 of the entry and its right click open the phrase list, which
// closes when the entry is left. Item 9 ("表作成") opens the simple table
// window; its table, ended with "図面に書込み", follows the mouse as a frame
// (level 9, command mode 27) and a click pastes it as rules and texts. Esc
// there shows the window again, Esc after the paste takes it back. Item 8
// sets a one-point font (kind 0) for the next texts through the special
// font dialog, or ends it.
//
// Esc after a text is placed hands it to the text edit command's move (the
// interrupt 24), which places it and gives this command back.
//
// The snap popup's "任意位置文字" (999) and "引出文字" (997) start the entry
// at the free point of the click that opened the popup; Enter places the
// text and hands it to the text edit command's move or leader, which gives
// the interrupted command back.
//
// An empty text places nothing: Enter beeps and the entry stays.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandHandler.h"
#include "operations/TextBlocks.h"

class TMvkText;

// What the text command needs of the window besides TCommandHost.
class TTextCommandHost {
 public:
  virtual ~TTextCommandHost() = default;
  // The drawing's base point of single texts (1..9) and its six base-point
  // offsets (0.1 mm: X left, centre, right; Y bottom, middle, top).
  virtual int TextAnchor() const = 0;
  virtual std::array<int16_t, 6> TextAnchorOffsets() const = 0;
  // The text-kind, paper-size and scale boxes; disabled while a text is
  // typed.
  virtual void EnableTextEntryBoxes(bool Enabled) = 0;
  // The drawing settings dialog at page Page (3: the text base point).
  virtual void EnvironmentSettings(int Page) = 0;
  // The phrase list beside the entry, or closed. A phrase the user clicks
  // there arrives as the entry's own Enter (or only fills the combo).
  virtual void ShowPhraseList(bool Show) = 0;
  // The memo pad, shown modally with the text it kept from the last time;
  // true when the user ended it with "図面に書き込んで終了". Its lines (CP932,
  // top line first) and their alignment: 1 left, 2 centre, 3 right.
  virtual bool RunMemoPad() = 0;
  virtual std::vector<std::string> MemoLines() const = 0;
  virtual int MemoAlignment() const = 0;
  // The simple table window, set up empty (5 columns and 4 rows at first)
  // and shown modally; ShowTableAgain shows the kept window as it is. Both
  // are true when the user ended it with "図面に書込み": the window is then
  // kept, and TableToPaste reads its grid (an invalid table when none is
  // kept). FreeTable lets it go.
  virtual bool RunSimpleTable() = 0;
  virtual bool ShowTableAgain() = 0;
  virtual TGridTable TableToPaste() const = 0;
  virtual void FreeTable() = 0;
  // The special font dialog in its one-point layout, its colour taken from
  // text kind Kind; true when it ended with OK and a change, which is then
  // the canvas's text kind 0 and its text options.
  virtual bool RunOnePointFont(int Kind) = 0;
};

class TCmdText : public TCommandHandler {
 public:
  static constexpr int Category = 25;

  explicit TCmdText(std::unique_ptr<TTextCommandHost> TextHost);

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  bool PlacementStep(TCommandContext& Context, const TItemClick& Click);
  bool EntryStep(TCommandContext& Context, const TItemClick& Click);
  bool AngleStep(TCommandContext& Context, const TItemClick& Click);
  bool MemoStep(TCommandContext& Context, const TItemClick& Click);
  bool TableStep(TCommandContext& Context, const TItemClick& Click);
  // The kept table window's grid measured and offered at level 9; false,
  // nothing offered, when it has no table.
  bool OfferTable(TCommandContext& Context);
  void PasteTable(TCommandContext& Context, const TItemClick& Click);
  // Esc at level 9: the window again; its OK offers the table anew.
  void ReviseTable(TCommandContext& Context);
  // The memo pad's lines measured as a block that follows the mouse (level
  // 5); false, nothing changed, when the pad was not ended with its write.
  bool RunMemoPad(TCommandContext& Context);
  void OfferMemoBlock(TCommandContext& Context);
  void MeasureMemoLines(TCommandContext& Context);
  void PlaceMemoBlock(TCommandContext& Context, const TItemClick& Click);
  // "基点変更" of a block following the mouse: its base point moves on
  // (1 to 9, round) and the frame comes back with the next mouse move.
  void CycleBlockAnchor(TCommandContext& Context);
  // How the texts of a memo block or table are made now.
  TTextBlockStyle BlockStyle(const TCommandState& S) const;
  // The text placed last, while it is still in the drawing; null otherwise.
  TMvkText* PlacedText(TCommandContext& Context) const;
  // Text taken up by the text edit command's move as its interrupt, which
  // gives this command back at step 17.
  void HandToMove(TCommandContext& Context, TMvkText& Text);
  // A position click (1, 2, 31, 32): the entry begins there.
  void StartEntry(TCommandContext& Context, const TItemClick& Click);
  void PlaceText(TCommandContext& Context, const TItemClick& Click);
  void LeaveEntry(TCommandContext& Context);
  void ShowLevel0(TCommandContext& Context, bool WithEsc);
  void ShowTurnedLevel(TCommandContext& Context);
  void ShowEntry(TCommandContext& Context);
  void ShowAngleLevel(TCommandContext& Context);
  void ToggleWriting(TCommandContext& Context, int Item);
  void EndOnePointFont(TCommandContext& Context);
  void ShowFixedAngle(TCommandContext& Context);

  // The base-point mark's value that shows no mark.
  static constexpr int NoBasePointMark = 10;
  // The level of the running entry: 1, or the snap popup item's number.
  int32_t EntryLevel = 1;

  std::unique_ptr<TTextCommandHost> TextHost;
};
