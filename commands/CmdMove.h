#pragma once
// Categories 0 ("移　動") and 1 ("複　写"): one body of steps, the command
// pad's selection deciding between moving and copying. A range window (lines,
// lines and texts, or texts only), the write layer or the previous range
// selects; single entities are added or removed; an origin fills the
// floating copy, which is then placed by the mouse, by a typed offset, after
// a scale or a rotation, or mirrored about a picked line. The copy category
// places copies again and again ("連続"); the cut copy's window clips the
// lines crossing its border.
//
// Menu levels: 0 the range start, 1 the range end, 4 the write layer, 6 /
// 61 the polygon range's first and further corners, 11 adding and
// removing, 113 the origin, 1131 placing (and done), 1133 the typed
// offset, 1134 / 11341 the scale origin and factors, 1135 the mirror line,
// 1136 / 11361 / 113611 the rotation origin, angle and direction point,
// 11314 the rotation angle of the placement; 8 / 81 the corners of the
// screen rectangle copied to the clipboard as a bitmap.
//
// Split: CmdMove.cpp (the range steps), CmdMovePolygon.cpp (the polygon
// range), CmdMoveOrigin.cpp (the origin and its operations),
// CmdMovePlace.cpp (placing and its Esc), CmdMoveMenus.cpp (the recurring
// menus), CmdMoveCopyFile.cpp (the copy data file: paste and copy to it),
// CmdMoveBitmap.cpp (the screen rectangle to the clipboard).

#include <array>

#include "commands/CommandHandler.h"
#include "core/MvkList.h"
#include "core/MvkTypes.h"

class TCmdMove : public TCommandHandler {
 public:
  static constexpr int MoveCategory = 0;
  static constexpr int CopyCategory = 1;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  // ---- range (CmdMove.cpp) ----
  bool RangeStep(TCommandContext& Context, const TItemClick& Click);
  void RangeStart(TCommandContext& Context, bool Right);
  void RangeEnd(TCommandContext& Context, bool Right);
  void WriteLayer(TCommandContext& Context, int Tag);
  void PreviousRange(TCommandContext& Context);
  void Toggle(TCommandContext& Context, bool Texts);
  void EscapeSelection(TCommandContext& Context);
  void SelectionTaken(TCommandContext& Context);
  // The category's own cursor again (the drawn cross-hair).
  void RestoreCursor(TCommandContext& Context);

  // ---- the polygon range (CmdMovePolygon.cpp) ----
  bool PolygonStep(TCommandContext& Context, const TItemClick& Click);
  // Level 6 (the first corner) or 61 (further corners; Items: the three
  // ways to select, once a side is drawn).
  void ShowPolygonMenu(TCommandContext& Context, int32_t Level, bool Items);
  void StartPolygon(TCommandContext& Context);
  void AddPolygonCorner(TCommandContext& Context);
  void TakeBackCorner(TCommandContext& Context);
  // Kind 1 lines and texts, 2 lines, 3 texts inside the closed outline.
  void SelectInOutline(TCommandContext& Context, int Kind);
  // The host's outline list, or this command's own where the host has none.
  TMvkList& OutlineOf(TCommandContext& Context);

  // ---- origin (CmdMoveOrigin.cpp) ----
  bool OriginStep(TCommandContext& Context, const TItemClick& Click);
  void TakeOrigin(TCommandContext& Context, bool Right);
  void TypedOffset(TCommandContext& Context, Extended X, Extended Y);
  void ScaleOrigin(TCommandContext& Context, bool Right);
  void ApplyScale(TCommandContext& Context, Extended X, Extended Y);
  void Mirror(TCommandContext& Context);
  void RotationOrigin(TCommandContext& Context, bool Right);
  void RotateAndPlace(TCommandContext& Context, Extended Degrees);
  void RotationDirection(TCommandContext& Context, bool Right);
  void LayerMove(TCommandContext& Context);

  // ---- placing (CmdMovePlace.cpp) ----
  bool PlaceStep(TCommandContext& Context, const TItemClick& Click);
  void Place(TCommandContext& Context, bool Right);
  void PlaceAgain(TCommandContext& Context);
  void SelectCopied(TCommandContext& Context);
  void OtherShape(TCommandContext& Context);
  void SetPlacementAngle(TCommandContext& Context, Extended Degrees, bool Set);
  void EscapePlace(TCommandContext& Context);
  // Copies placed: counted and the step closed as the command's own (Esc
  // takes back only that step; the window's undo counts the copies off).
  void CountCopies(TCommandContext& Context, const int (&Counts)[10], const QString& Label);
  // Turns the floating copy to Degrees from where it was at the origin.
  void TurnTo(TCommandContext& Context, Extended Degrees);

  // ---- the copy data file (CmdMoveCopyFile.cpp) ----
  // "貼付け": the copy data file becomes the floating copy, placed once.
  void Paste(TCommandContext& Context);
  // "ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ": the floating copy is written to the copy data file.
  void CopyToFile(TCommandContext& Context);

  // ---- the screen rectangle to the clipboard (CmdMoveBitmap.cpp) ----
  bool BitmapStep(TCommandContext& Context, const TItemClick& Click);
  void BitmapFirstCorner(TCommandContext& Context);
  void CopyBitmap(TCommandContext& Context);
  // Back to the first corner's prompt, the band taken off.
  void BackToBitmapStart(TCommandContext& Context);

  // ---- menus (CmdMoveMenus.cpp) ----
  void ShowTop(TCommandContext& Context);
  void ShowRangeEndMenu(TCommandContext& Context);
  void ShowAddMenu(TCommandContext& Context);
  void ShowRestriction(TCommandContext& Context, bool Shown);
  void ShowOriginPrompt(TCommandContext& Context);
  void ShowPositionPrompt(TCommandContext& Context, int32_t Mode, int32_t Step);
  // The done form of level 1131: "◆移動完了◆" / "◆複写完了◆" (Finished),
  // else the paste prompt; Items 2 shows only items 3 and 4.
  void ShowDoneMenu(TCommandContext& Context, bool Finished, bool OnlyTwo);
  // Level 1131 after a copy went into another drawing: items 4 and 6 only.
  void ShowCopiedElsewhereMenu(TCommandContext& Context);
  // The floating copy came from the current drawing (or from none).
  bool FromCurrentDocument(const TCommandContext& Context) const;
  void ShowNumberMenu(TCommandContext& Context, int32_t Level, const QString& Prompt,
                      const std::vector<Extended>& Values, const std::vector<QString>& Items = {});
  void ShowRotationAngleMenu(TCommandContext& Context, bool FromOrigin);
  bool Copying(const TCommandContext& Context) const { return Context.Selection == CopyCategory; }
  bool CutMode(const TCommandContext& Context) const;
  QString Name(const TCommandContext& Context) const;

  // The last typed values, offered again (real units and degrees).
  std::array<Extended, 2> OffsetInput{0, 0};
  std::array<Extended, 2> ScaleInput{1, 1};
  Extended RotationInput = 45;
  // Level 11361 reached from the rotation origin (a click gives the
  // direction) rather than by stepping back (a click turns back to 0).
  bool RotationFromOrigin = true;
  TMvkList OwnOutline{11};
};
