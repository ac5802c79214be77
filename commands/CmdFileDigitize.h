#pragma once
// Category 28's digitizer item ("デジタイズ"): level 4 asks for the drawing
// position of the reading origin, the window's digitizer sets the device up,
// level 40 waits for the calibration and level 41 (put up by the digitizer)
// offers "１点戻る" and "結線ﾍﾟﾝｱｯﾌﾟ" while points are read.

#include <vector>

#include "commands/CommandMenu.h"
#include "mainwindow/MvkServices.h"

const std::vector<TCommandMenu>& DigitizeMenus();
// True when Index was one of the digitizer's codes.
bool DigitizeStep(TCommandContext& Context, int32_t Index);
