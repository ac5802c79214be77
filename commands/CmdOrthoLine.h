#pragma once
// Category 3 ("　┼　"), the orthogonal and chain line command: lines whose
// direction snaps to steps of StepAngle counted from the axis angle (a step
// of 0 leaves it free), with an optional fixed length; and the chain line,
// a run of connected segments each turning from the previous one by a
// multiple of the step, optionally rounded at each bend.
//
// Menu levels: 0 the start and end menus, 3 the length (34 the ken
// module), 5 the chain's start, 51 its next points, 6 the arrows (63 and
// 631 the arrow adjustment).
//
// Esc takes back only segments this command made, newest first, each with
// its corner arc, and only while each is still the newest undo step.

#include <QString>
#include <vector>

#include "commands/ArrowSteps.h"
#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TCmdOrthoLine : public TCommandHandler {
 public:
  static constexpr int Category = 3;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  // A chain segment made: its undo step and where the chain stood before.
  struct TMadeSegment {
    uint64_t StepId = 0;
    TFPoint SegmentStart;  // the first point of the segment's line
    TFPoint Bend;          // the bend as it was given before the segment was made
  };

  // The orthogonal line (level 0) and its length (3, 34).
  bool LineStep(TCommandContext& Context, const TItemClick& Click);
  void LineClick(TCommandContext& Context, bool Read);
  void LineEscape(TCommandContext& Context);
  bool LengthStep(TCommandContext& Context, const TItemClick& Click);
  // The step item: 0, 15, 30, 45, 60, 90 degrees and round again.
  void NextStepAngle(TCommandContext& Context, int Tag);
  // The chain (levels 5 and 51).
  bool ChainStep(TCommandContext& Context, const TItemClick& Click);
  void ChainStart(TCommandContext& Context, bool Read);
  void ChainClick(TCommandContext& Context, bool Read);
  void ChainFinish(TCommandContext& Context);
  void ChainEscape(TCommandContext& Context);
  // Back to the first segment of the chain from its start point.
  void ChainFirstSegment(TCommandContext& Context);

  void ShowStartMenu(TCommandContext& Context, bool WithEsc);
  void ShowEndMenu(TCommandContext& Context);
  void ShowLevel0(TCommandContext& Context);
  void ShowLengthMenu(TCommandContext& Context);
  void ShowTopMenu(TCommandContext& Context);
  void ShowChainStart(TCommandContext& Context);
  void ShowChainNext(TCommandContext& Context, bool WithFinish);
  static QString StepCaption(const TCommandState& State);

  std::vector<TMadeSegment> Made;
  TArrowSteps Arrows{6, [this](TCommandContext& Context) { ShowTopMenu(Context); }};
};
