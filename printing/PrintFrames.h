#pragma once
// The two print frames on the drawing: the paper as the printer sees it and
// its printable area, sized by the print scale and turned by the rotation,
// placed by one of the paper frame's nine base points.

#include "core/MvkLine.h"
#include "core/MvkTypes.h"
#include "core/MvkWorkData.h"
#include "printing/PrintTarget.h"

// The printer's sheet in paper millimetres.
struct TPrinterPaper {
  float PaperWidth = 0, PaperHeight = 0;  // the whole sheet
  float PageWidth = 0, PageHeight = 0;    // the printable area
  float OffsetX = 0, OffsetY = 0;         // the printable area's top-left on the sheet
  bool Landscape = false;
};
TPrinterPaper PaperOf(const TPrintMetrics& Metrics);

// Each frame: first point top-left, second point bottom-right (mm).
struct TPrintFrames {
  TFPoint PaperTopLeft, PaperBottomRight;
  TFPoint AreaTopLeft, AreaBottomRight;
};

// Scale in per cent (0 counts as 100; kept within 1 .. 100000 so that a
// frame always fits the drawing's numbers); Rotation 0, 90 or 180; Anchor
// 1..9 as the text base points (1 lower left, 5 upper right, other values
// the centre).
TPrintFrames PlacePrintFrames(const TPrinterPaper& Paper, TFPoint Origin, int Anchor, float Scale,
                              int Rotation);

// The paper frame's lower-left corner: what a drawing keeps as the frame's
// place (PrintFrameOrigin), whatever base point placed it.
TFPoint LowerLeftOf(const TPrintFrames& Frames);

// The frame's place as a drawing holds it, with a damaged or unreachable
// one (from a file) taken as the sheet's corner.
TFPoint UsablePrintOrigin(TFPoint Origin);

// The frames at rest: the paper frame's lower-left corner at Origin, sized
// by the placement's scale and turned by its rotation. The window shows
// these, and every print of a drawing places its page by them.
TPrintFrames RestingPrintFrames(const TPrinterPaper& Paper, TFPoint Origin, const TPrintPlacement& Placement);

void ApplyPrintFrames(const TPrintFrames& Frames, TMvkLine& PaperFrame, TMvkLine& AreaFrame);

// The print scale as the frames and the renderer use it.
float EffectivePrintScale(float Scale);
