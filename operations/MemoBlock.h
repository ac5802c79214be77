#pragma once
// The block being placed: the memo pad's lines, measured as a block whose
// frame follows the mouse (command mode MemoBlockMode) until a click places
// them, or a table from the result-table window (TablePasteMode). The text
// command fills it; the band dispatcher draws its frame. One block is
// placed at a time, so one is kept for the program.

#include <cstdint>
#include <string>
#include <vector>

#include "operations/TextBlocks.h"

// The command mode of a memo block following the mouse.
inline constexpr int32_t MemoBlockMode = 26;

struct TMemoBlock {
  TTextBlock Block;
  std::vector<std::string> Lines;  // CP932, top line first
  TGridTable Table;
};

TMemoBlock& MemoBlock();

// A block's frame follows the mouse in these command modes.
inline bool FollowsBlockFrame(int32_t CmdMode) { return CmdMode == MemoBlockMode || CmdMode == TablePasteMode; }

// The frame with the block's base point State.MemoAnchor at P (the frame
// shown before taken off first); P becomes State.CurrentPoint. Marker 2
// (the canvas was just painted: no frame is left on the screen) and 14
// (the view is about to move: the frame only comes off) as the band
// dispatcher passes them.
void MemoBlockBand(TMvkCanvasModel& Canvas, TCommandState& State, TFPoint P, uint8_t Marker);
