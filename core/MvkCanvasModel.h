#pragma once
// The topmost non-widget layer of the canvas control: what the widget
// TMvkCanvas derives from, and what code that draws or edits without a
// window (tests, printing, previews) instantiates. Each layer added on top
// moves this alias to itself.

#include "core/MvkCanvasSelect.h"

using TMvkCanvasModel = TMvkCanvasSelect;
