// The line work on the printer: lines, polylines, arcs, points, arrows and
// dimensions, with the broken line types stepped pixel by pixel.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkSize.h"
#include "printing/PrintRenderer.h"

// A line type of 1 is drawn in one piece, types 2..8 are stepped by DashLine, and other types
// print nothing because they have no thresholds.
void TPrintRenderer::PrintLine(const TMvkLine& Line) {
  if (!IsInPrintWindow(Line)) return;
  SetPrintPenColor(Line.Color, Line.LayerGroup);
  SetPrintPenWidth(Line.Color, Line.GetPenStyle());
  QPoint P1 = PrinterPoint(Line.GetPos());
  QPoint P2 = PrinterPoint(Line.GetEndPos());
  // Restarting the count makes each line begin with a full dash, whatever was printed before it.
  DashCounter = 0;
  if (Line.LineType == 1) {
    if (!ClipToPageReach(P1, P2)) return;
    Canvas.Pen.Style = psSolid;
    const QPoint Points[3] = {P1, P2, QPoint(P2.x() + 1, P2.y())};
    Canvas.Polyline(Points);
    return;
  }
  const std::span<const int> T = Thresholds(Line.LineType);
  if (!T.empty()) DashLine(P1, P2, T);
}

// Both points are changed in place when the segment is cut, so callers that need the original end
// must keep it. A single point can be tested by passing it twice: outside the area the parallel
// case in Edge rejects it.
bool TPrintRenderer::ClipToPageReach(QPoint& A, QPoint& B) const {
  const long double W = std::max(PageWidth, 1), H = std::max(Job.PageHeight, 1);
  const long double X0 = -W, X1 = 2 * W, Y0 = -H, Y1 = 2 * H;
  auto Inside = [&](QPoint P) { return P.x() >= X0 && P.x() <= X1 && P.y() >= Y0 && P.y() <= Y1; };
  if (Inside(A) && Inside(B)) return true;
  // Liang-Barsky on the segment's parameter.
  const long double Dx = B.x() - static_cast<long double>(A.x()), Dy = B.y() - static_cast<long double>(A.y());
  long double T0 = 0, T1 = 1;
  // A negative P means the segment enters across this edge and raises T0; a positive P means it
  // leaves and lowers T1. With a page 1000 wide, a segment from x = -3000 to 1000 enters at T0 =
  // 2000 / 4000 = 0.5, so A moves to -1000.
  auto Edge = [&](long double P, long double Q) {
    if (P == 0) return Q >= 0;
    const long double R = Q / P;
    if (P < 0) {
      if (R > T1) return false;
      T0 = std::max(T0, R);
    } else {
      if (R < T0) return false;
      T1 = std::min(T1, R);
    }
    return true;
  };
  if (!Edge(-Dx, A.x() - X0) || !Edge(Dx, X1 - A.x()) || !Edge(-Dy, A.y() - Y0) || !Edge(Dy, Y1 - A.y()))
    return false;
  // B is also computed from the old A, which the next line overwrites.
  const QPoint A0 = A;
  A = QPoint(SaturatedRound(A0.x() + T0 * Dx), SaturatedRound(A0.y() + T0 * Dy));
  B = QPoint(SaturatedRound(A0.x() + T1 * Dx), SaturatedRound(A0.y() + T1 * Dy));
  return true;
}

// Called once per pixel, after the counter has been raised. Thresholds at even places end a drawn
// part and draw up to P; those at odd places end a gap and move the pen without drawing. With 30,
// 40, 45, 55 it draws at 30 and 45, moves at 40 and 55, and starts again from 0 at 55.
void TPrintRenderer::PatternEvent(QPoint P, std::span<const int> T, bool Separate) {
  const int C = DashCounter;
  if (T.size() == 2) {
    const bool Drew = C == T[0];
    if (Drew) Canvas.LineTo(P.x(), P.y());
    // Separate matters for a gap of zero pixels, where both thresholds are equal: with it set, the
    // same count ends one dash and begins the next.
    if ((Separate || !Drew) && C == T[1]) {
      Canvas.MoveTo(P.x(), P.y());
      DashCounter = 0;
    }
    return;
  }
  const std::size_t N = T.size();
  for (std::size_t i = 0; i + 1 < N; i += 2) {
    if (C == T[i]) {
      Canvas.LineTo(P.x(), P.y());
      return;
    }
  }
  for (std::size_t i = 1; i + 1 < N; i += 2) {
    if (C == T[i]) {
      Canvas.MoveTo(P.x(), P.y());
      return;
    }
  }
  if (C == T[N - 1]) {
    Canvas.MoveTo(P.x(), P.y());
    DashCounter = 0;
  }
}

// Tells whether a dash or dot has been begun but not yet drawn. With 30, 40, 45, 55 that holds for
// counts below 30 and for 41 to 44; on a threshold itself PatternEvent has already acted.
bool TPrintRenderer::InDrawnPart(std::span<const int> T) const {
  const int C = DashCounter;
  if (C < T[0]) return true;
  for (std::size_t i = 1; i + 1 < T.size(); i += 2) {
    if (T[i] < C && C < T[i + 1]) return true;
  }
  return false;
}

void TPrintRenderer::DashLine(QPoint P1, QPoint P2, std::span<const int> T) {
  Canvas.Pen.Style = psSolid;
  const QPoint End = P2;
  if (!ClipToPageReach(P1, P2)) return;
  const int Dx = std::abs(P2.x() - P1.x()), Dy = std::abs(P2.y() - P1.y());
  // The direction of the minor axis while the major one increases: -1 when X and Y run opposite
  // ways. For a level or upright line it is not used, because the error term never goes below
  // zero.
  const int S = (P1.x() < P2.x()) != (P1.y() < P2.y()) ? -1 : 1;
  if (Dy < Dx) {
    // Stepping starts from the left end, or below from the upper end, so a line's dashes fall in
    // the same places whichever way it was drawn.
    const QPoint Start = P2.x() < P1.x() ? P2 : P1;
    int X = Start.x(), Y = Start.y(), E = Dx / 2;
    Canvas.MoveTo(X, Y);
    // The starting pixel counts as the first of the dash. With thresholds 30 and 40 and a start at
    // 0, the first dash is drawn to 29 and the next one begins at 39.
    ++DashCounter;
    for (int i = 0; i < Dx; ++i) {
      ++X;
      E -= Dy;
      // The error term starts at half the length. For Dx = 4 and Dy = 2 it runs 2, 0, -2, so the
      // minor step comes at the second pixel and again at the fourth.
      if (E < 0) Y += S, E += Dx;
      ++DashCounter;
      PatternEvent(QPoint(X, Y), T, true);
    }
    // Drawn wherever the pattern stands, so the line visibly reaches its end even if that falls in
    // a gap.
    Canvas.LineTo(Start.x() + Dx, Y);
  } else {
    const QPoint Start = P2.y() < P1.y() ? P2 : P1;
    int X = Start.x(), Y = Start.y(), E = Dy / 2;
    Canvas.MoveTo(X, Y);
    ++DashCounter;
    for (int i = 0; i < Dy; ++i) {
      ++Y;
      E -= Dx;
      if (E < 0) X += S, E += Dy;
      ++DashCounter;
      PatternEvent(QPoint(X, Y), T, true);
    }
    Canvas.LineTo(X, Start.y() + Dy);
  }
  Canvas.MoveTo(End.x(), End.y());
}

// Unlike DashLine it follows the direction of travel and carries DashCounter over from the
// previous segment, so the pattern runs on around corners. A segment wholly out of reach moves the
// pen but adds nothing to the count.
void TPrintRenderer::StepSegment(QPoint S, QPoint T, std::span<const int> Thr) {
  QPoint A = S, B = T;
  if (!ClipToPageReach(A, B)) {
    Canvas.MoveTo(T.x(), T.y());
    return;
  }
  if (A != S) Canvas.MoveTo(A.x(), A.y());
  const int Dx = std::abs(B.x() - A.x()), Dy = std::abs(B.y() - A.y());
  const int StepX = B.x() < A.x() ? -1 : 1, StepY = B.y() < A.y() ? -1 : 1;
  int X = A.x(), Y = A.y();
  if (Dy < Dx) {
    int E = Dx / 2;
    for (int i = 0; i < Dx; ++i) {
      X += StepX;
      E -= Dy;
      if (E < 0) Y += StepY, E += Dx;
      ++DashCounter;
      PatternEvent(QPoint(X, Y), Thr, false);
    }
  } else {
    int E = Dy / 2;
    for (int i = 0; i < Dy; ++i) {
      Y += StepY;
      E -= Dx;
      if (E < 0) X += StepX, E += Dy;
      ++DashCounter;
      PatternEvent(QPoint(X, Y), Thr, false);
    }
  }
  // A dash still open at the corner has to be drawn now, because the move that follows would lose
  // the part before the corner.
  if (InDrawnPart(Thr)) Canvas.LineTo(B.x(), B.y());
  // The pen goes to the uncut end, since PrintPolyline takes the next segment's start from the pen
  // position.
  Canvas.MoveTo(T.x(), T.y());
}

// Points within reach go out as one polyline, which keeps the corners joined. One far point makes
// the whole line print as separate cut segments.
void TPrintRenderer::DrawClippedPolyline(std::span<const QPoint> Points) {
  bool AllNear = true;
  for (QPoint P : Points) {
    QPoint A = P, B = P;
    if (!ClipToPageReach(A, B) || A != P) AllNear = false;
  }
  if (AllNear) {
    Canvas.Polyline(Points);
    return;
  }
  for (std::size_t i = 1; i < Points.size(); ++i) {
    QPoint A = Points[i - 1], B = Points[i];
    if (!ClipToPageReach(A, B)) continue;
    const QPoint Piece[2] = {A, B};
    Canvas.Polyline(Piece);
  }
}

void TPrintRenderer::PrintPolyline(std::span<const QPoint> Points, int LineType) {
  if (Points.empty()) return;
  DashCounter = 0;
  Canvas.Pen.Style = psSolid;
  Canvas.MoveTo(Points[0].x(), Points[0].y());
  if (LineType == 1) {
    DrawClippedPolyline(Points);
    return;
  }
  const std::span<const int> T = Thresholds(LineType);
  if (T.empty()) return;
  for (std::size_t i = 1; i < Points.size(); ++i) StepSegment(Canvas.PenPos(), Points[i], T);
}

// Collects consecutive points inside the window into Run and prints it when the curve leaves, ends
// or fills the buffer. Entering, passing and leaving gives the entry crossing, the start of each
// inner segment, then the start and exit crossing of the last one.
void TPrintRenderer::PrintCurve(const TMvkCurve& Curve) {
  SetPrintPenWidth(Curve.Color, Curve.GetPenStyle());
  SetPrintPenColor(Curve.Color, Curve.LayerGroup);
  std::vector<QPoint> Run;
  Run.reserve(CurveRunPoints);
  bool Open = false;
  auto Store = [&](TFPoint P) {
    Run.push_back(PrinterPoint(P));
    if (static_cast<int>(Run.size()) == CurveRunPoints) {
      PrintPolyline(Run, Curve.LineType);
      const QPoint Last = Run.back();
      // The last point is kept as the first of the next run so that the two pieces meet. The dash
      // pattern begins anew there, as PrintPolyline resets the counter.
      Run.assign(1, Last);
    }
  };
  auto Crossings = [&](const TMvkLine& Seg, int Wanted, TFPoint* Found) {
    int N = 0;
    // Edges are tried in the order left, bottom, right, top. Stopping at Wanted keeps the writes
    // inside the caller's array of two.
    for (int e = 0; e < 4 && N < Wanted; ++e) {
      TFPoint X;
      if (LineIntersection(X, Seg.GetPos(), Seg.GetEndPos(), ClipPolygon[e], ClipPolygon[e + 1]) == 0)
        Found[N++] = X;
    }
    return N;
  };
  const TMvkLine* LastSeg = nullptr;
  for (int i = 0; i < Curve.Count(); ++i) {
    const TMvkLine& Seg = *Curve.GetItem(i);
    LastSeg = &Seg;
    TFPoint X[2];
    switch (Seg.PolygonRelation(ClipPolygon)) {
      case prInside:
        if (!Open) Run.clear(), Open = true;
        Store(Seg.GetPos());
        break;
      case prFirstInside:
        if (Open) {
          Store(Seg.GetPos());
          if (Crossings(Seg, 1, X) == 1) Run.push_back(PrinterPoint(X[0]));
          PrintPolyline(Run, Curve.LineType);
          Run.clear();
          Open = false;
        } else if (Crossings(Seg, 1, X) == 1) {
          const QPoint Piece[2] = {PrinterPoint(Seg.GetPos()), PrinterPoint(X[0])};
          PrintPolyline(Piece, Curve.LineType);
        }
        break;
      case prSecondInside:
        if (!Open && Crossings(Seg, 1, X) == 1) {
          Run.assign(1, PrinterPoint(X[0]));
          Open = true;
        }
        break;
      case prCrossing:
        if (Crossings(Seg, 2, X) == 2) {
          // Both ends are outside, so the stretch between the two crossings is printed on its own.
          const QPoint Piece[2] = {PrinterPoint(X[0]), PrinterPoint(X[1])};
          PrintPolyline(Piece, Curve.LineType);
        }
        Run.clear();
        break;
      default:
        break;
    }
  }
  if (Open && LastSeg) {
    // Runs hold segment starts, so a curve ending inside the window still needs its final end
    // point.
    Run.push_back(PrinterPoint(LastSeg->GetEndPos()));
    PrintPolyline(Run, Curve.LineType);
  }
}

void TPrintRenderer::PrintArc(const TMvkArc& Arc) {
  SetPrintPenWidth(Arc.Color, Arc.GetPenStyle());
  SetPrintPenColor(Arc.Color, Arc.LayerGroup);
  const long double R = Arc.GetRadius();
  const long double Rpx = R * Zoom * Job.PixelsPerMmX;
  if (!(R * Zoom != 0) || !std::isfinite(Rpx)) return;
  const TFPoint C = Arc.GetPos();
  if (C.X + R < MinX || C.X - R > MaxX || C.Y + R < MinY || C.Y - R > MaxY) return;
  long double A = Arc.StartAngle, B = Arc.EndAngle;
  // Limiting the span to two turns bounds the number of points the loop below can create.
  if (!std::isfinite(A) || !std::isfinite(B) || std::fabs(B - A) > 2 * TwoPi) return;
  if (B <= A) B += TwoPi;
  // The step in degrees is 1000 divided by the pixel radius, held between 0.2 and 10. A radius of
  // 500 pixels gives 2 degrees, or chords of about 17 pixels; at 50 pixels the result of 20 is cut
  // to 10.
  const long double Step = std::clamp(1000.0L / std::fabs(Rpx), 0.2L, 10.0L) * TwoPi / 360.0L;
  std::vector<QPoint> Points;
  // The min makes the last step land exactly on B, which ends the loop after that point has been
  // stored.
  for (long double T = A;; T = std::min(T + Step, B)) {
    TFPoint P;
    EllipsePoint(C, P, T, R, Arc.Tilt, Arc.Flatness);
    Points.push_back(PrinterPoint(P));
    if (T >= B) break;
  }
  PrintPolyline(Points, Arc.LineType);
}

void TPrintRenderer::PrintPoint(const TMvkData& Data) {
  const TFPoint P = Data.GetPos();
  // Written as a positive test so that a coordinate that is not a number fails it and nothing is
  // drawn.
  if (!(MinX <= P.X && P.X <= MaxX && MinY <= P.Y && P.Y <= MaxY)) return;
  SetPrintPenColor(Data.Color, Data.LayerGroup);
  const QPoint Q = PrinterPoint(P);
  if (Data.LineType == 10) {
    const auto* Arrow = dynamic_cast<const TMvkArrow*>(&Data);
    if (!Arrow) return;
    SetPrintPenWidth(Data.Color, psSolid);
    for (int Side : {1, 2}) {
      TFPoint H;
      Arrow->GetHeadPoint(Side, H);
      const QPoint Head = PrinterPoint(H);
      // Each stroke runs from a head point to the tip at the arrow's own position.
      Canvas.MoveTo(Head.x(), Head.y());
      Canvas.LineTo(Q.x(), Q.y());
    }
    return;
  }
  // The radius is taken directly in device pixels and does not follow the print scale.
  const int R = PrintDotSize(Data.Color);
  const mvk::TBrush Kept = Canvas.Brush;
  Canvas.Brush = mvk::TBrush{Canvas.Pen.Color, bsSolid};
  Canvas.Ellipse(Q.x() - R, Q.y() - R, Q.x() + R, Q.y() + R);
  Canvas.Brush = Kept;
}

// Each part prints through its own method with its own window test, so a dimension partly off the
// page still shows the rest. Absent parts are skipped, and a dimension line may be straight or an
// arc.
void TPrintRenderer::PrintDimension(const TMvkSize& Size) {
  if (Size.ExtLine1) PrintLine(*Size.ExtLine1);
  if (Size.ExtLine2) PrintLine(*Size.ExtLine2);
  for (const TMvkData* Part : {Size.DimLine1.get(), Size.DimLine2.get()}) {
    if (!Part) continue;
    if (const auto* Line = dynamic_cast<const TMvkLine*>(Part)) {
      PrintLine(*Line);
    } else if (const auto* Arc = dynamic_cast<const TMvkArc*>(Part)) {
      PrintArc(*Arc);
    }
  }
  if (Size.Mark1) PrintPoint(*Size.Mark1);
  if (Size.Mark2) PrintPoint(*Size.Mark2);
  Canvas.Brush.Style = bsClear;
  if (Size.Label) PrintText(*Size.Label);
}

