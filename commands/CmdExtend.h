#pragma once
// Category 11 ("├──"), the extend and trim command. A picked line's nearer
// end goes to a clicked position along the line, to a typed added or total
// length, or freely to a new point; the line can be broken at a new point;
// a picked arc's nearer end follows the click round its circle; an arrow's
// head length follows the click; a dimension's extension line is moved as a
// line (not broken). The batch mode "一括伸縮" extends or trims
// every line a fence crosses, or single lines, to a reference line or
// circle. A right click at the top menu cuts the entity in two.
//
// Menu levels: 0 the pick, 1 the position, 2 the typed length, 15 the free
// end move, 16 the break point, 3 the reference, 31 the fence start or a
// single line, 311 the fence end.

#include "commands/CommandHandler.h"
#include <QPoint>

#include "core/MvkTypes.h"

class TMvkData;

class TCmdExtend : public TCommandHandler {
 public:
  static constexpr int Category = 11;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;

  uint8_t ExtendLengthMode = 0;  // 0 the typed length is added, 1 it is the total
  Extended ExtendLength = 0;     // real millimetres

 private:
  // Levels 0, 1, 2, 15 and 16 (CmdExtend.cpp).
  void Pick(TCommandContext& Context);
  void ShowPositionMenu(TCommandContext& Context);
  void ShowLengthMenu(TCommandContext& Context);
  void Position(TCommandContext& Context, bool Read);
  void TypedLength(TCommandContext& Context, const TItemClick& Click);
  void EndMove(TCommandContext& Context, bool Read);
  void BreakAt(TCommandContext& Context, bool Read);
  void LetGo(TCommandContext& Context);
  // After a change: the top menu with "[ESC]" or the interrupted command.
  void Changed(TCommandContext& Context, const QString& Label, int CountKind);
  // The moving end of the held line set to P (after the line was logged).
  void MoveEnd(TCommandContext& Context, TFPoint P);
  bool StepLevels(TCommandContext& Context, const TItemClick& Click);

  // Levels 3, 31 and 311 (CmdExtendBatch.cpp).
  bool BatchStep(TCommandContext& Context, const TItemClick& Click);
  void StartBatch(TCommandContext& Context);
  void PickReference(TCommandContext& Context);
  void StartFence(TCommandContext& Context);
  void EndFence(TCommandContext& Context);
  void SingleLine(TCommandContext& Context);
  void EndBatch(TCommandContext& Context);
  void ShowReferenceMenu(TCommandContext& Context);
  void ShowSingleMenu(TCommandContext& Context, bool WithEnd);

  // The entity shown held and logged: the dimension of a held extension
  // line, else the held entity itself.
  TMvkData& Shown() const { return HeldOwner != nullptr ? *HeldOwner : *Held; }
  // Erases the held line from the screen and logs its owner as modified.
  void LogHeldLine(TCommandContext& Context);
  bool PickExtensionLine(TCommandContext& Context, QPoint Pixel);

  TMvkData* Held = nullptr;
  TMvkData* HeldOwner = nullptr;  // the dimension whose extension line is Held
  int HeldKind = -1;
  TFPoint HeldFirst, HeldSecond;   // a line's ends when picked
  bool ArcMovesStart = false;      // the pick lies nearer the arc's start
  bool PointMoveWasLeft = false;   // item 6 reads "任意点移動" after Esc from 15 or 16
  TMvkData* Reference = nullptr;
};
