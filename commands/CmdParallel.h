#pragma once
// Category 9 ("複　線"), the parallel command: a picked line or arc gets one
// parallel at the fixed distance on the pointer's side, as many parallels at
// that spacing as fit up to the pointer (lines only), or one parallel
// through a chosen point. The distance is typed, taken from the six presets
// or measured in the drawing; "端点指定" limits the parallel of a line to
// the stretch between two points. With the grid read mode "複線・２線対象"
// a guide-grid line is a base too, tried after the drawing's lines and arcs.
// A distance of 0 or less is refused with a beep (a parallel over the base
// is no parallel); one right click makes at most 1000 parallels (the line
// band's cap), however small the spacing.
//
// Menu levels: 0 and 11 the base pick (11 after a parallel was made, Esc
// takes it back), 1 the fixed-distance band, 2 the band through the pointer,
// 14 and 141 the distance taking, 15 and 151 the stretch's ends.

#include <array>
#include <memory>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TMvkArc;

// The six distance presets the parallel command pushes a replaced distance
// into. The stand-in keeps its own; the window's are its settings and the
// preset panel.
class TDistancePresets {
 public:
  virtual ~TDistancePresets() = default;
  virtual std::array<Extended, 6>& Values() { return Own; }
  // The preset panel shows Values again.
  virtual void Show() {}

 private:
  std::array<Extended, 6> Own{910, 1820, 2730, 3640, 4550, 5460};
};

class TCmdParallel : public TCommandHandler {
 public:
  static constexpr int Category = 9;

  explicit TCmdParallel(std::unique_ptr<TDistancePresets> Presets = nullptr);
  ~TCmdParallel() override;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

  TDistancePresets& Presets() { return *PresetsValue; }
  // The command's own copy of the picked arc (null for a line base).
  const TMvkArc* ArcCopy() const { return Arc.get(); }

 private:
  void PickBase(TCommandContext& Context, bool Right);
  void ShowLevel(TCommandContext& Context, int32_t Level);
  void TypedDistance(TCommandContext& Context, const TItemClick& Click);
  void CommitAt(TCommandContext& Context, TFPoint P);
  void CommitMany(TCommandContext& Context);
  void RightClickAtBand(TCommandContext& Context);
  void AfterCommit(TCommandContext& Context);
  void ThroughPoint(TCommandContext& Context, bool Read);
  void TakeDistanceLine(TCommandContext& Context);
  void TakeDistancePoint(TCommandContext& Context, bool Read);
  void StretchStart(TCommandContext& Context, TFPoint P);
  void StretchEnd(TCommandContext& Context, bool Read);
  void BackToBand(TCommandContext& Context);
  void LetGo(TCommandContext& Context);
  void DropArc(TCommandContext& Context);

  std::unique_ptr<TDistancePresets> PresetsValue;
  // A line base (a drawn line or a guide-grid line) and its ends as picked.
  bool LineBase = false;
  std::array<TFPoint, 2> BaseEnds{};
  std::unique_ptr<TMvkArc> Arc;
  int32_t SavedMode = 0;
};
