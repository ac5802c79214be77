#pragma once
// The line symbol's preview (command mode 4): the symbol that the line
// transform macro is about to place, drawn in XOR at the mouse (drawn again
// at the same point it takes itself off). The macro interpreter sits above
// this layer, so the command that holds the symbol hands its drawing in.

#include <functional>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

struct TCommandState;

inline constexpr int32_t kMacroPreviewMode = 4;
// The symbol's scale is being typed: no band, the picked line stays held.
inline constexpr int32_t kMacroScaleMode = 5;

struct TMacroPreview {
  // Who installed Draw: only it may take it away again.
  const void* Owner = nullptr;
  std::function<void(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P)> Draw;
  // A select-only symbol shows what its select does to the held line (in
  // mode 5, at the state's CurrentPoint): a repaint draws it again.
  bool SelectShown = false;
};
TMacroPreview& MacroPreview();

// Draws the installed preview at P; nothing when none is installed.
void MacroPreviewBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P);
