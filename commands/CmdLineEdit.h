#pragma once
// The line-drawing mode's edits of the line command: a left click on a line
// (or a circle or circular arc) takes it for editing - a partial erase
// between two points, the whole erase by a blank right click, a corner
// with another line by a left click on it, a stretch to another line or
// circle by a right click on it - and a right click on a line that reads
// no point starts its parallel (command mode 12). While an edit runs every
// event of the line command comes here.
//
// The edited entity is held as itself, never by its place in the list, so
// entities inserted meanwhile cannot make the edit act on another one.

#include <cstdint>
#include <functional>

#include "core/MvkTypes.h"
#include "mainwindow/MvkServices.h"

class TMvkArc;
class TMvkData;
class TMvkLine;

class TCmdLineEdit {
 public:
  // ShowLineMenu shows the line command's top menu when an edit ends.
  explicit TCmdLineEdit(std::function<void(TCommandContext&)> ShowLineMenu)
      : ShowLineMenu(std::move(ShowLineMenu)) {}

  // Whether an edit runs (the line-drawing mode is on and a line or circle
  // is being edited).
  static bool Running(const TCommandContext& Context);
  // The left click with no start point: the line nearest the pointer, else
  // a circle or circular arc under it, is taken for editing; false when
  // there is none.
  bool Pick(TCommandContext& Context);
  // A right click that read no point: the parallel of the line under the
  // pointer follows the mouse; false when there is no line.
  bool StartParallel(TCommandContext& Context);
  // Every event while an edit runs.
  void Event(TCommandContext& Context, const TItemClick& Click);
  // The category switch ended the edit: nothing is held any more.
  void Forget() { Edited = nullptr; }

 private:
  void LeftOnEdited(TCommandContext& Context);
  void RightOnEdited(TCommandContext& Context);
  void ShowCutMenu(TCommandContext& Context);
  void Cut(TCommandContext& Context, bool Read);
  void Join(TCommandContext& Context, TMvkData& Other, int OtherKind);
  bool StretchToLine(TCommandContext& Context, const TMvkLine& Other);
  bool StretchToCircle(TCommandContext& Context, const TMvkArc& Circle);
  void EraseWhole(TCommandContext& Context);
  void ParallelStep(TCommandContext& Context, const TItemClick& Click);
  // Lets the edited entity go (drawn normal) and ends the edit.
  void Release(TCommandContext& Context);
  void End(TCommandContext& Context);

  std::function<void(TCommandContext&)> ShowLineMenu;
  TMvkData* Edited = nullptr;
  int EditedKind = -1;
  TFPoint FirstPick;          // where the edited entity was picked
  uint8_t KeptFixedLength = 0;  // the line's fixed-length bit, lent to the parallel
};
