#pragma once
// The part of a page that the canvas knows: the current document's lists,
// survey points and parcels, the text kinds, the survey display and the
// paper. Only the document lists are taken; the copy lists (a shape or an
// automation collection waiting to be placed) are left alone.

#include "printing/PrintJob.h"

class TMvkCanvasBase;

TPrintJob CanvasPrintJob(const TMvkCanvasBase& Canvas);
