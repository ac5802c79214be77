#pragma once
// Drawing one (group, layer) bucket of the current document's lists, as the
// paint handler asks for it, and the guide grid. These passes only draw:
// an entity shown grey keeps its own state, deleted entities are never
// drawn, and nothing is added to or taken from a list.

#include <cstdint>

#include "core/MvkCanvasModel.h"

// Every entity of the bucket of document list ListKind, in list order,
// except deleted ones: auxiliary points only while the canvas shows them,
// paints as paints, and lines of the auxiliary type skipped while
// auxiliary points are hidden. Grey draws each in the grey state.
void DrawBucket(TMvkCanvasModel& Canvas, int Group, int Layer, uint8_t ListKind, int Mode, bool Grey);
// The line work of the bucket: list kinds 0 to 4 in the normal mode.
void DrawBucketLinework(TMvkCanvasModel& Canvas, int Group, int Layer, bool Grey);
// The paints of the bucket from the last to the first: the background fills
// (brush style 1) when BackFills, every other paint otherwise.
void DrawPaintBucket(TMvkCanvasModel& Canvas, int Group, int Layer, int Mode, bool BackFills);
// The guide grid's lines in the grid colour and style; false (nothing
// drawn) when its lines would be closer than 15 pixels.
bool DrawGuideLines(TMvkCanvasModel& Canvas);
