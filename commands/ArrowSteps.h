#pragma once
// The arrow steps the line commands share (the line command's "矢印" and
// the orthogonal line's): an arrow put on the nearer end of a picked line,
// and an existing arrow moved onto the end of another line. Each command
// shows them at its own menu level L; the adjustment runs at L*10+3 and
// its reference line at (L*10+3)*10+1, so the codes follow from L.

#include <cstdint>
#include <functional>
#include <vector>

#include "commands/CommandMenu.h"
#include "mainwindow/MvkServices.h"

// The arrow size of both commands, in tenths of a millimetre: the user's
// setting (read at start-up, written at shut-down) where the host keeps
// one, else a value kept while the program runs.
int32_t& FreeArrowSize(TCommandContext& Context);
// The value used without a host setting (tests' hosts).
int32_t& FreeArrowSize();
inline constexpr int32_t kDefaultFreeArrowSize = 20;

class TArrowSteps {
 public:
  // ShowTop: the command's own top menu, shown on leaving the arrows.
  TArrowSteps(int32_t Level, std::function<void(TCommandContext&)> ShowTop);

  // The "矢印" item: the size field (minus allowed, zero refused) and the
  // arrow menu; nothing made yet.
  void Begin(TCommandContext& Context);
  // One event of the arrow levels; false when Click is not one of theirs.
  bool ItemClick(TCommandContext& Context, const TItemClick& Click);
  std::vector<TCommandMenu> Menus() const;

 private:
  void ShowMenu(TCommandContext& Context, bool Adjust);
  void MakeArrow(TCommandContext& Context);
  void PickArrow(TCommandContext& Context);
  void AdjustArrow(TCommandContext& Context);
  void LetGoArrow(TCommandContext& Context);

  int32_t Level;        // the arrow menu
  int32_t AdjustLevel;  // the adjustment: an arrow picked
  int32_t RefLevel;     // the adjustment: its reference line
  std::function<void(TCommandContext&)> ShowTop;
};

class TMvkData;
// The entity of list Kind under the pointer in the pickable layers (the
// operations report a miss when ReportMiss); null when none.
TMvkData* PickUnderPointer(TCommandContext& Context, int Kind, bool ReportMiss);
