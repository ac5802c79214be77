// Mouse input of the canvas: the two-button gestures (fit, back, window zoom,
// pan) with their XOR marks, and the full-control crosshair.

#include <cmath>
#include <optional>
#include <utility>

#include "core/MvkCanvasBase.h"

namespace {

constexpr TColor BandColor = 0x800080;  // purple
constexpr TColor FitMarkColor = 0x800000;  // navy

bool BothButtons(TShiftState Shift) { return (Shift & ssLeft) && (Shift & ssRight); }

// A press or release of one of the two main buttons while the other is held.
bool TwinButton(TMouseButton Button, TShiftState Shift) {
  return (Button == mbLeft && (Shift & ssRight)) || (Button == mbRight && (Shift & ssLeft));
}

// The part of the line through C along D inside the box [X0, X1] x [Y0, Y1],
// as parameters of C + t D; nothing when the line misses the box.
std::optional<std::pair<long double, long double>> ClipLineToBox(long double CX, long double CY,
                                                                 long double DX, long double DY,
                                                                 long double X0, long double X1,
                                                                 long double Y0, long double Y1) {
  long double TMin = -INFINITY;
  long double TMax = INFINITY;
  auto Slab = [&](long double C, long double D, long double Lo, long double Hi) {
    if (std::fabs(D) < 1e-15L) return Lo <= C && C <= Hi;
    long double A = (Lo - C) / D;
    long double B = (Hi - C) / D;
    if (A > B) std::swap(A, B);
    TMin = std::max(TMin, A);
    TMax = std::min(TMax, B);
    return TMin <= TMax;
  };
  if (!Slab(CX, DX, X0, X1) || !Slab(CY, DY, Y0, Y1)) return std::nullopt;
  return std::make_pair(TMin, TMax);
}

}  // namespace

// ---- crosshair ----

void TMvkCanvasBase::DrawCrosshair(QPoint Pixel) {
  // Each line runs through the pixel along its direction and is cut at the
  // control's edges (one pixel beyond, so the last pixel inside is drawn):
  // a steep or vertical angle never asks for a slope.
  const mvk::TPen OldPen = Canvas.Pen;
  const QPoint OldPos = Canvas.PenPos();
  Canvas.Pen = mvk::TPen{clBlack, 1, psSolid, pmNotXor};
  const long double A = CrossAngle;
  const long double Dirs[2][2] = {{std::cos(A), -std::sin(A)}, {std::sin(A), std::cos(A)}};
  for (const auto& D : Dirs) {
    const auto Span = ClipLineToBox(Pixel.x(), Pixel.y(), D[0], D[1], -1, Width(), -1, Height());
    if (!Span) continue;
    const auto At = [&](long double T) {
      return QPoint(static_cast<int>(std::nearbyint(Pixel.x() + T * D[0])),
                    static_cast<int>(std::nearbyint(Pixel.y() + T * D[1])));
    };
    const QPoint From = At(Span->first);
    const QPoint To = At(Span->second);
    TScreenNote Note(*this);
    Note.Segment(From, To);
    Canvas.MoveTo(From.x(), From.y());
    Canvas.LineTo(To.x(), To.y());
  }
  Canvas.Pen = OldPen;
  Canvas.SetPenPos(OldPos);
}

void TMvkCanvasBase::HideCrosshair() {
  if (CursorMode == CrosshairCursorMode && CrossHidden == 0) DrawCrosshair(CrossPixel);
  CrossHidden = 1;
}

void TMvkCanvasBase::SetCrosshairAngle(double Angle) {
  if (CursorMode != CrosshairCursorMode) {
    CrossAngle = Angle;
    return;
  }
  // Only a cross on the screen is drawn over; drawing a hidden one would
  // leave it behind.
  if (CrossHidden == 0) DrawCrosshair(CrossPixel);
  CrossAngle = Angle;
  DrawCrosshair(CrossPixel);
  CrossHidden = 0;
  ScreenChanged();
}

// ---- gesture marks ----

void TMvkCanvasBase::DrawWindowBand(QPoint D, QPoint G) {
  const mvk::TPen OldPen = Canvas.Pen;
  Canvas.Pen = mvk::TPen{BandColor, 1, psSolid, pmNotXor};
  const QPoint Corners[5] = {D, QPoint(G.x(), D.y()), G, QPoint(D.x(), G.y()), D};
  Canvas.Polyline(Corners);
  Canvas.Pen.Color = OldPen.Color;
  Canvas.Pen.Style = OldPen.Style;
}

void TMvkCanvasBase::DrawBackMark(QPoint D) {
  const int Side = ScaledPixels(20);
  DrawWindowBand(QPoint(D.x() - Side, D.y() - Side), D);
}

void TMvkCanvasBase::DrawFitMark(QPoint D) {
  const mvk::TPen OldPen = Canvas.Pen;
  Canvas.Pen = mvk::TPen{FitMarkColor, 1, psSolid, pmNotXor};
  const int S = ScaledPixels(30);
  int X = D.x();
  int Y = D.y();
  Canvas.MoveTo(X, Y);
  const int Zig[5][2] = {{-S, -S}, {0, S}, {S, -S}, {0, S}, {-S, 0}};
  for (const auto& Step : Zig) {
    X += Step[0];
    Y += Step[1];
    Canvas.LineTo(X, Y);
  }
  Canvas.MoveTo(X, Y - S);
  Canvas.LineTo(X + S, Y - S);
  Canvas.Pen.Color = OldPen.Color;
  Canvas.Pen.Style = OldPen.Style;
}

void TMvkCanvasBase::EraseGestureMark() {
  switch (GestureState) {
    case gsFit: DrawFitMark(DownPixel); break;
    case gsBack: DrawBackMark(DownPixel); break;
    case gsWindow: DrawWindowBand(DownPixel, GesturePixel); break;
    default: break;
  }
}

// ---- mouse ----

void TMvkCanvasBase::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  DownPixel = QPoint(X, Y);
  GestureState = gsNone;
  if (TwinButton(Button, Shift)) {
    ResetScreenCursor();
    return;
  }
  if (OnMouseDown) OnMouseDown(Button, Shift, X, Y);
}

void TMvkCanvasBase::MouseMove(TShiftState Shift, int X, int Y) {
  if (SkipMove != 0) {
    SkipMove = 0;
    return;
  }
  if (BothButtons(Shift) || (InputFlags & (1u << ifGesture))) {
    InputFlags |= 1u << ifGesture;
    const QPoint D = DownPixel;
    const int Zone = ScaledPixels(GestureZone);
    if (X < D.x() - Zone) {
      if (GestureState != gsBack) {
        EraseGestureMark();  // a mark left by a jump across the zones
        DrawBackMark(D);
        GestureState = gsBack;
      }
    } else if (X > D.x() + Zone && Y < D.y() - Zone) {
      if (GestureState != gsFit) {
        EraseGestureMark();
        DrawFitMark(D);
        GestureState = gsFit;
      }
    } else if (X > D.x() + Zone && Y > D.y() + Zone) {
      EraseGestureMark();
      GesturePixel = QPoint(X, Y);
      DrawWindowBand(D, GesturePixel);
      GestureState = gsWindow;
    } else {
      EraseGestureMark();
      GestureState = gsNone;
    }
    ScreenChanged();
    return;
  }
  if (CursorMode == CrosshairCursorMode) {
    if (CrossHidden != 0) {
      CrossHidden = 0;
    } else {
      DrawCrosshair(CrossPixel);
    }
    CrossPixel = QPoint(X, Y);
    DrawCrosshair(CrossPixel);
    ScreenChanged();
  } else {
    CrossHidden = 1;
  }
  if (OnMouseMove) OnMouseMove(Shift, X, Y);
}

void TMvkCanvasBase::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (InputFlags & (1u << ifGesture)) {
    const bool StillHeld = (Shift & (ssLeft | ssRight | ssMiddle)) != 0;
    const bool Inside = 0 <= X && X <= Width() && 0 <= Y && Y <= Height();
    if (StillHeld && Inside) return;  // the gesture ends on the last release
    EndGesture(X, Y);
    return;
  }
  if (TwinButton(Button, Shift)) {
    GestureState = gsTwinClick;
    return;
  }
  if (GestureState == gsTwinClick) {
    PanTo(X, Y);
    GestureState = gsNone;
    return;
  }
  if (OnMouseUp) OnMouseUp(Button, Shift, X, Y);
}

void TMvkCanvasBase::EndGesture(int X, int Y) {
  HideCrosshair();
  switch (GestureState) {
    case gsFit:
      EraseGestureMark();
      if (FitCheckView.Zoom != View.Zoom || FitCheckView.Origin != View.Origin) {
        if (OnBeforeZoom) OnBeforeZoom();
        BackView = View;
        ResetView(X, Y);
        FitCheckView = View;
      }
      break;
    case gsBack:
      EraseGestureMark();
      if (OnBeforeZoom) OnBeforeZoom();
      SwapView = View;
      if (!BackView.IsEmpty()) View = BackView;
      BackView = SwapView;
      UpdateViewCorners();
      UpdateCharSets();
      RecomputeDotRadius();
      if (OnZoomOut) OnZoomOut(X, Y);
      break;
    case gsWindow:
      EraseGestureMark();
      if (OnBeforeZoom) OnBeforeZoom();
      BackView = View;
      ZoomToRect(X, Y, false);
      UpdateCharSets();
      RecomputeDotRadius();
      if (OnZoomIn) OnZoomIn(X, Y);
      break;
    default:
      PanTo(X, Y);
      break;
  }
  GestureState = gsNone;
  Canvas.Pen.Mode = pmCopy;
  InputFlags &= static_cast<uint8_t>(~(1u << ifGesture));
  SkipMove = 1;
  CrossPixel = QPoint(X, Y);
  ScreenChanged();
}
