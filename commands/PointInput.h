#pragma once
// The point input of every command step. GetInputPoint turns the last mouse
// position into a free point (left button) or a point read from the drawing
// (right button), shifted by the offset dialog while the offset switch is
// on. ReadPickedEntity, the read handler, first honours a pending snap mode
// of the menu panel (線上点, 中間点, 円中心, 円周, 線切断), then the
// right-drag gesture the user made (the canvas cursor it left), and
// otherwise asks GetInputPoint. Both deliver a point (true) or change a mode
// and return false, after which the step stays where it was.

#include "core/MvkTypes.h"
#include "mainwindow/MvkServices.h"

bool GetInputPoint(TCommandContext& Context, bool Read, bool ShowPopup, TFPoint& P);
bool ReadPickedEntity(TCommandContext& Context, bool Read, bool Align, TFPoint& P);

// The offsets last confirmed in the offset dialog (real millimetres).
struct TLastOffset {
  float X = 0;
  float Y = 0;
};
TLastOffset& LastOffset();
