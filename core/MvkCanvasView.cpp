// The world <-> pixel mapping of the canvas and every change of its view:
// fit, window zoom, zoom steps, reset and pan.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/MvkCanvasBase.h"
#include "core/MvkNumbers.h"
#include "platform/CanvasRounding.h"

namespace {

constexpr Extended Sqrt2 = 1.4142135623730950488016887242097L;

// A pixel coordinate computed in extended precision, or nothing when it is
// not finite or does not fit an int.
bool FitsPixel(Extended V) {
  return std::isfinite(V) && std::fabs(V) < static_cast<Extended>(std::numeric_limits<int>::max());
}

// The pixel coordinate (X + Drag - Origin) x Zoom, computed in extended
// precision and rounded half away from zero: the mapping's definition.
Extended ExtendedCoord(float X, float Drag, float Origin, Extended Zoom) {
  return (Extended(X) + Drag - Origin) * Zoom;
}

// The coordinate rounded: worked out in double where that gives the same
// whole pixel, which is nearly always and several times faster.
int RoundedCoord(float X, float Drag, float Origin, Extended Zoom, double ZoomD) {
  int Pixel;
  if (mvk::PixelCoordIfClear(X, Drag, Origin, ZoomD, Pixel)) return Pixel;
  return RoundHalfAway(ExtendedCoord(X, Drag, Origin, Zoom));
}

// Height - Y, held at the int range: a pixel coordinate beyond it is
// already held at its end, and the flip must not overflow on top.
int Flipped(int Height, int Y) {
  const int64_t V = int64_t{Height} - Y;
  return static_cast<int>(std::clamp<int64_t>(V, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

}  // namespace

Extended TMvkCanvasBase::GetRelativeScale() const {
  if (FitZoom == 0) return 0;
  return View.Zoom / FitZoom * FitRelScale;
}

// ---- mapping ----

int TMvkCanvasBase::WorldToScreenX(float X) const {
  const Extended Zoom = View.Zoom;
  return RoundedCoord(X, DragOffset.X, View.Origin.X, Zoom, static_cast<double>(Zoom));
}

int TMvkCanvasBase::WorldToScreenY(float Y) const {
  const Extended Zoom = View.Zoom;
  return Flipped(Height(), RoundedCoord(Y, DragOffset.Y, View.Origin.Y, Zoom, static_cast<double>(Zoom)));
}

void TMvkCanvasBase::WorldToScreen(TFPoint P, QPoint& Pixel) const {
  const Extended Zoom = View.Zoom;
  const auto ZoomD = static_cast<double>(Zoom);
  Pixel = QPoint(RoundedCoord(P.X, DragOffset.X, View.Origin.X, Zoom, ZoomD),
                 Flipped(Height(), RoundedCoord(P.Y, DragOffset.Y, View.Origin.Y, Zoom, ZoomD)));
}

QPoint TMvkCanvasBase::WorldToScreen(TFPoint P) const {
  QPoint Pixel;
  WorldToScreen(P, Pixel);
  return Pixel;
}

bool TMvkCanvasBase::WorldToScreenChecked(TFPoint P, QPoint& Pixel, bool WithDrag) const {
  const TFPoint Drag = WithDrag ? DragOffset : TFPoint{};
  // Within 1e9 pixels both fit an int, and so does the flip for any control
  // height up to that.
  int FX, FY;
  const auto ZoomD = static_cast<double>(View.Zoom);
  if (Height() >= 0 && Height() <= 1000000000 &&
      mvk::PixelCoordIfClear(P.X, Drag.X, View.Origin.X, ZoomD, FX) &&
      mvk::PixelCoordIfClear(P.Y, Drag.Y, View.Origin.Y, ZoomD, FY)) {
    Pixel = QPoint(FX, Height() - FY);
    return true;
  }
  const Extended X = ExtendedCoord(P.X, Drag.X, View.Origin.X, View.Zoom);
  const Extended Y = ExtendedCoord(P.Y, Drag.Y, View.Origin.Y, View.Zoom);
  if (!FitsPixel(X) || !FitsPixel(Y) || !FitsPixel(Height() - Y)) return false;
  Pixel = QPoint(RoundHalfAway(X), Height() - RoundHalfAway(Y));
  return true;
}

void TMvkCanvasBase::WorldToScreenExact(TFPoint P, Extended& X, Extended& Y, bool WithDrag) const {
  const TFPoint Drag = WithDrag ? DragOffset : TFPoint{};
  X = ExtendedCoord(P.X, Drag.X, View.Origin.X, View.Zoom);
  Y = Height() - ExtendedCoord(P.Y, Drag.Y, View.Origin.Y, View.Zoom);
}

void TMvkCanvasBase::ScreenToWorld(QPoint Pixel, TFPoint& P) const {
  if (View.Zoom == 0) {
    P = View.Origin;
    return;
  }
  P.X = static_cast<float>(Pixel.x() / View.Zoom + View.Origin.X);
  P.Y = static_cast<float>((Height() - Pixel.y()) / View.Zoom + View.Origin.Y);
}

TFPoint TMvkCanvasBase::ScreenToWorld(QPoint Pixel) const {
  TFPoint P;
  ScreenToWorld(Pixel, P);
  return P;
}

void TMvkCanvasBase::GetDragDelta(TFPoint& P) const {
  P.X = DragOffset.X - View.Origin.X;
  P.Y = DragOffset.Y - View.Origin.Y;
}

void TMvkCanvasBase::GetPaperOffsetFull(QPoint& Offset) const {
  Offset.setX(RoundHalfAway((View.Zoom * PaperLength - Width()) / 2));
  Offset.setY(RoundHalfAway((PaperLength / Sqrt2 * View.Zoom - DrawHeight) / 2));
}

void TMvkCanvasBase::GetPaperOffset(QPoint& Offset) const {
  Offset.setX(RoundHalfAway((View.Zoom * ScrollLength - Width()) / 2));
  Offset.setY(RoundHalfAway((ScrollLength / Sqrt2 * View.Zoom - DrawHeight) / 2));
}

int TMvkCanvasBase::GetScrollPos(int Axis) const {
  QPoint O;
  GetPaperOffsetFull(O);
  if (Axis == 1) return RoundHalfAway(View.Zoom * View.Origin.X - O.x());
  return RoundHalfAway(O.y() - View.Zoom * View.Origin.Y);
}

void TMvkCanvasBase::SetViewOrigin(Extended X, Extended Y, int FromPixels) {
  if (FromPixels == 1) {
    if (View.Zoom == 0) return;
    QPoint O;
    GetPaperOffsetFull(O);
    View.Origin.X = static_cast<float>((X + O.x()) / View.Zoom);
    View.Origin.Y = static_cast<float>(-(Y - O.y()) / View.Zoom);
  } else {
    View.Origin.X = static_cast<float>(X);
    View.Origin.Y = static_cast<float>(Y);
  }
  UpdateViewCorners();
  if (FromPixels == 1) Invalidate();
}

void TMvkCanvasBase::UpdateViewCorners() {
  if (View.Zoom == 0) return;  // an empty view has no extent yet
  const TFPoint O = View.Origin;
  ViewTopRight.X = static_cast<float>(O.X + Width() / View.Zoom);
  ViewTopRight.Y = static_cast<float>(O.Y + DrawHeight / View.Zoom);
  const TFPoint TopLeft{O.X, ViewTopRight.Y};
  const TFPoint BottomLeft = O;
  const TFPoint BottomRight{ViewTopRight.X, O.Y};
  ViewPolygon = {TopLeft, BottomLeft, BottomRight, ViewTopRight, TopLeft};
}

// ---- view changes ----

void TMvkCanvasBase::FitPaper() {
  DrawHeight = Caption.isEmpty() ? Height() : Height() - CaptionRows();
  if (Width() <= 0 || PaperLength <= 0) return;  // no extent to fit into yet
  View.Zoom = static_cast<Extended>(Width()) / PaperLength;
  View.LastFactor = 1.0L;
  View.Origin.X = 0.0f;
  View.Origin.Y = static_cast<float>(-RoundHalfAway((DrawHeight / View.Zoom - PaperLength / Sqrt2) / 2));
  GetPaperOffsetFull(View.PaperOffset);
  FitZoom = View.Zoom;
  FitRelScale = View.Zoom / ScreenDispK();
  UpdateViewCorners();
}

void TMvkCanvasBase::ZoomToRect(int X, int Y, bool Whole) {
  const int DX = X - DownPixel.x();
  const int DY = Y - DownPixel.y();
  const bool ByWidth = Whole || DX > DY;
  // A window without extent along the side that sets the factor has no
  // zoom to offer.
  if ((ByWidth ? DX : DY) <= 0 || View.Zoom == 0) return;
  View.Origin = ScreenToWorld(QPoint(DownPixel.x(), Y));
  const Extended F = ByWidth ? static_cast<Extended>(Width()) / DX
                             : static_cast<Extended>(DrawHeight) / DY;
  const Extended OldZoom = View.Zoom;
  if (OldZoom * F / FitZoom * FitRelScale >= MaxRelativeScale) {
    const Extended NewZoom = MaxRelativeScale / FitRelScale * FitZoom;
    View.LastFactor = NewZoom / OldZoom;
    View.Zoom = NewZoom;
  } else {
    View.LastFactor = F;
    View.Zoom = OldZoom * F;
  }
  GetPaperOffsetFull(View.PaperOffset);
  UpdateViewCorners();
}

void TMvkCanvasBase::ZoomInStep(bool Apply) {
  if (Apply) {
    BackView = View;
    DownPixel.setX(RoundHalfAway(Width() * 0.1L));
    ZoomToRect(RoundHalfAway(Width() * 0.9L), RoundHalfAway(DrawHeight * 0.9L), true);
    // The cap already holds the zoom at the limit; only a view that was
    // beyond it before the step can still be past it.
    if (GetRelativeScale() > MaxRelativeScale * (1 + 1e-12L)) View = BackView;
  } else {
    View = BackView;
  }
  UpdateViewCorners();
  UpdateCharSets();
}

void TMvkCanvasBase::ZoomOutStep(bool Apply) {
  if (Apply) {
    BackView = View;
    DownPixel.setX(-RoundHalfAway(Width() * 0.1L));
    ZoomToRect(RoundHalfAway(Width() * 1.1L), RoundHalfAway(DrawHeight * 1.1L), true);
  } else {
    View = BackView;
  }
  UpdateViewCorners();
  UpdateCharSets();
}

void TMvkCanvasBase::ResetView(int X, int Y) {
  if (FixView) {
    View = FixedView;
    UpdateViewCorners();
  } else {
    FitPaper();
  }
  UpdateCharSets();
  RecomputeDotRadius();
  if (OnNonZoom) OnNonZoom(X, Y);
}

void TMvkCanvasBase::SetPixelView(Extended Zoom, TFPoint Origin) {
  if (Zoom <= 0) return;
  View.Zoom = Zoom;
  View.LastFactor = 1.0L;
  View.Origin = Origin;
  GetPaperOffsetFull(View.PaperOffset);
  UpdateViewCorners();
  UpdateCharSets();
  RecomputeDotRadius();
}

void TMvkCanvasBase::PanToPoint(QPoint Pixel, QPoint& Centre) {
  DownPixel = QPoint(Pixel.x() - Width() / 2, Pixel.y() + DrawHeight / 2);
  View.Origin = ScreenToWorld(DownPixel);
  UpdateViewCorners();
  Centre = QPoint(Width() / 2, DrawHeight / 2);
}

void TMvkCanvasBase::PanTo(int X, int Y) {
  QPoint Centre;
  PanToPoint(QPoint(X, Y), Centre);
  if (OnZoomIn) OnZoomIn(X + Width() / 2, Y + DrawHeight / 2);
}
