#pragma once
// The data clean-up ("データ整理") of category 26: a left click at its level 1
// opens the layer clean-up ("レイヤ整理"), a right click the duplicate-line
// clean-up ("重複線整理"); each run of either dialog is one undo step. The
// category's handler is TCmdOptions; the clean-up keeps its old name for the
// registration.

#include "commands/CmdOptions.h"

using TCmdCleanUp = TCmdOptions;
