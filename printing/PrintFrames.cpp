/*
 * Works out where the printer's sheet and its printable area lie on the drawing, with Y growing
 * upwards. PaperOf turns device pixels into millimetres, PlacePrintFrames scales, turns and
 * anchors the two rectangles, and ApplyPrintFrames copies them into the line pair the caller
 * passes. RestingPrintFrames is the same placement with a checked origin and a fixed base point.
 * No state is kept between calls.
 */
#include "printing/PrintFrames.h"

#include <algorithm>
#include <cmath>

#include "core/MvkNumbers.h"
#include "core/MvkShapeCheck.h"

TPrinterPaper PaperOf(const TPrintMetrics& M) {
  TPrinterPaper P;
  // A resolution of zero or less counts as one pixel per millimetre, which keeps the divisions
  // below defined.
  const double Kx = M.PixelsPerMmX > 0 ? M.PixelsPerMmX : 1.0;
  const double Ky = M.PixelsPerMmY > 0 ? M.PixelsPerMmY : 1.0;
  P.PaperWidth = static_cast<float>(M.PhysicalWidth / Kx);
  P.PaperHeight = static_cast<float>(M.PhysicalHeight / Ky);
  P.PageWidth = static_cast<float>(M.PageWidth / Kx);
  P.PageHeight = static_cast<float>(M.PageHeight / Ky);
  P.OffsetX = static_cast<float>(M.PhysicalOffsetX / Kx);
  P.OffsetY = static_cast<float>(M.PhysicalOffsetY / Ky);
  P.Landscape = M.Landscape;
  return P;
}

float EffectivePrintScale(float Scale) {
  // NaN and infinity are caught here because clamp would let NaN through; a negative scale is
  // raised to 1.
  if (!std::isfinite(Scale) || Scale == 0) return 100.0f;
  return std::clamp(Scale, 1.0f, 100000.0f);
}

TPrintFrames PlacePrintFrames(const TPrinterPaper& Paper, TFPoint Origin, int Anchor, float Scale,
                              int Rotation) {
  const long double K = EffectivePrintScale(Scale) / 100.0L;
  // Lengths are divided by the scale: at 50 per cent a 210 mm side covers 420 mm of the drawing.
  auto R = [K](float V) { return static_cast<float>(RoundHalfAway(V / K)); };
  float W = R(Paper.PaperWidth), H = R(Paper.PaperHeight);
  if (Rotation == 90) std::swap(W, H);
  float A, B, E, G;  // offsets down and across, extents down and across
  if (Rotation == 90) {
    A = R(Paper.OffsetX), B = R(Paper.OffsetY), E = R(Paper.PageWidth), G = R(Paper.PageHeight);
  } else if (Rotation == 180) {
    // Turned by 180 degrees, the margins come from the opposite edges: a 297 mm sheet with a 287
    // mm area and an offset of 4 gives 297 - 287 - 4 = 6.
    A = R(Paper.PaperHeight - Paper.PageHeight - Paper.OffsetY);
    B = R(Paper.PaperWidth - Paper.PageWidth - Paper.OffsetX);
    E = R(Paper.PageHeight), G = R(Paper.PageWidth);
  } else {
    A = R(Paper.OffsetY), B = R(Paper.OffsetX), E = R(Paper.PageHeight), G = R(Paper.PageWidth);
  }
  const float Ox = Origin.X, Oy = Origin.Y;
  // X0 and Y0 are the paper's lower-left corner. The centre is set first, so an anchor outside 1
  // to 8 keeps it.
  float X0 = Ox - W / 2, Y0 = Oy - H / 2;
  switch (Anchor) {
    case 1: X0 = Ox, Y0 = Oy; break;
    case 2: X0 = Ox - W / 2, Y0 = Oy; break;
    case 3: X0 = Ox - W, Y0 = Oy; break;
    case 4: X0 = Ox - W, Y0 = Oy - H / 2; break;
    case 5: X0 = Ox - W, Y0 = Oy - H; break;
    case 6: X0 = Ox - W / 2, Y0 = Oy - H; break;
    case 7: X0 = Ox, Y0 = Oy - H; break;
    case 8: X0 = Ox, Y0 = Oy - H / 2; break;
    default: break;
  }
  TPrintFrames F;
  F.PaperTopLeft = TFPoint{X0, Y0 + H};
  F.PaperBottomRight = TFPoint{X0 + W, Y0};
  const float AreaX = F.PaperTopLeft.X + B;
  const float AreaY = Paper.Landscape ? F.PaperBottomRight.Y + A + E : F.PaperTopLeft.Y - A;
  F.AreaTopLeft = TFPoint{AreaX, AreaY};
  F.AreaBottomRight = TFPoint{AreaX + G, AreaY - E};
  return F;
}

TFPoint LowerLeftOf(const TPrintFrames& Frames) {
  return TFPoint{Frames.PaperTopLeft.X, Frames.PaperBottomRight.Y};
}

TFPoint UsablePrintOrigin(TFPoint Origin) {
  // One bad coordinate discards both, so a half-valid origin is not used.
  const auto Usable = [](float V) { return std::isfinite(V) && std::fabs(V) <= kPaperReach; };
  return Usable(Origin.X) && Usable(Origin.Y) ? Origin : TFPoint{};
}

TPrintFrames RestingPrintFrames(const TPrinterPaper& Paper, TFPoint Origin, const TPrintPlacement& Placement) {
  // Base point 1 puts the lower-left corner exactly at the origin, so a corner taken by
  // LowerLeftOf can be stored and passed back here without the frame shifting.
  return PlacePrintFrames(Paper, UsablePrintOrigin(Origin), 1, static_cast<float>(Placement.Scale),
                          Placement.Rotation);
}

void ApplyPrintFrames(const TPrintFrames& Frames, TMvkLine& PaperFrame, TMvkLine& AreaFrame) {
  PaperFrame.Pos = Frames.PaperTopLeft;
  PaperFrame.EndPos = Frames.PaperBottomRight;
  AreaFrame.Pos = Frames.AreaTopLeft;
  AreaFrame.EndPos = Frames.AreaBottomRight;
}
