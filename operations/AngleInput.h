#pragma once
// The angle input sub-mode: a command hands it the events of its category
// (AngleInputState not 5) and gets an angle back by the mouse, from the X
// axis (an origin, then a point; measured from the axis angle) or between
// two rays (a vertex, point A, point B; positive counter-clockwise from A).
// It ends by raising the index 1000 (AngleInputResult and the event's
// Value1 hold the degrees, State.AnglePoint the caller's start point,
// State.StartPoint the origin) or -1000 (cancelled) through the menu
// panel, as a menu event would.
//
// The caller's start point is saved once, when the sub-mode starts (Index
// 1 or 13), so that a second origin after Esc cannot lose it.
//
// Menu levels: 1 the origin (X axis, with "２点間"), 11 the angle point,
// 13 the vertex, 131 point A, 1311 point B. The band is command mode 32.
//
// The dimension command uses the same steps for angle dimensions (CmdStep
// 8 before it starts with 13): after point B come the leader start (level
// 2) and the arc position (level 21); the dimension is made, one undo step
// "角度寸法作成", and level 13 waits for the next one (mode 38, in which
// Esc takes that dimension back while its step, which
// State.CommittedStepId remembers, is still the newest one). Esc at level
// 13 otherwise hands back to the dimension command's angle menu. In the
// measurement command (29) Esc at levels 11 and 13 hands back to its angle
// menu.

#include <cstdint>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "mainwindow/MvkServices.h"

class TMenuPanel;

// The accepted angle in degrees.
Extended& AngleInputResult();

// One step of the sub-mode; Ops reads the snapped points.
void AngleInputStep(TOperationService& Ops, TMvkCanvasModel& Canvas, TCommandContext& Context, int32_t Index);

// The band of mode 32 in XOR: the legs from the reference point and to
// the mouse about the origin, and the arc between them.
void AngleRubberBand(TMvkCanvasModel& Canvas, const TCommandState& State);

// The dimension command's angle menu (level 4), with the prompt of the
// top menu's item or that of a return to it.
void ShowDimensionAngleMenu(TMenuPanel& MenuP, bool FromTopMenu);
// The measurement command's angle menu (level 3).
void ShowMeasureAngleMenu(TMenuPanel& MenuP);
