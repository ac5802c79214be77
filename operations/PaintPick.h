#pragma once
// The paint pick: the first paint of a pickable group and layer whose
// outline, as the screen shows it, holds the pixel (any state).

#include <QPoint>
#include <functional>

#include "core/MvkCanvasModel.h"

// Index in the paint list, or -1; a miss with ReportMiss beeps and says
// "読み取り可能データ無し". Pickable null: every layer.
int PickPaint(TMvkCanvasModel& Canvas, QPoint Pixel, const std::function<bool(int, int)>& Pickable, bool ReportMiss);
