// The line-type rasterizers and the renderers of lines, polylines and arcs.
//
// Line types 4, 5, 7 (dashed, dash-dot, dash-dot-dot) and 9 (dotted) are
// stepped pixel by pixel here rather than drawn with the platform's pen
// styles, so that their patterns keep the same pixel lengths at every zoom
// and run on across the vertices of polylines and arcs. Pixels are set with
// PlotPixel (pen colour and mode), so a pattern drawn as an XOR preview
// erases itself when drawn again.

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/MvkCanvasBase.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "platform/UiServices.h"

namespace {

constexpr int CurveRunPoints = 500;
constexpr int ArcSteps = 199;

// Calls Step(x, y) for every pixel of the midpoint walk from A to B, both
// ends included, A first.
template <class F>
void WalkPixels(QPoint A, QPoint B, F&& Step) {
  const int64_t DX = int64_t(B.x()) - A.x();
  const int64_t DY = int64_t(B.y()) - A.y();
  const bool XMajor = std::llabs(DX) > std::llabs(DY);
  const int64_t Major = XMajor ? std::llabs(DX) : std::llabs(DY);
  const int64_t Minor = XMajor ? std::llabs(DY) : std::llabs(DX);
  const int SMajor = (XMajor ? DX : DY) < 0 ? -1 : 1;
  const int SMinor = (XMajor ? DY : DX) < 0 ? -1 : 1;
  int64_t X = A.x();
  int64_t Y = A.y();
  int64_t Err = Major / 2;
  Step(static_cast<int>(X), static_cast<int>(Y), 0);
  for (int64_t K = 1; K <= Major; ++K) {
    if (XMajor) X += SMajor; else Y += SMajor;
    Err -= Minor;
    if (Err < 0) {
      Err += Major;
      if (XMajor) Y += SMinor; else X += SMinor;
    }
    Step(static_cast<int>(X), static_cast<int>(Y), K);
  }
}

// The pattern thresholds of a line type: the first of DashPattern's entries
// and how many belong to it.
struct TPatternSpan {
  int First = 0;
  int Count = 0;
};

TPatternSpan PatternOf(uint8_t LineType) {
  switch (LineType) {
    case 4: return {0, 2};
    case 5: return {2, 4};
    case 7: return {6, 6};
    default: return {};
  }
}

bool IsPlatformLineType(uint8_t LineType) {
  return LineType == 1 || LineType == 2 || LineType == 3 || LineType == 6 || LineType == 8;
}

// A pixel point as the geometry helpers take it.
TFPoint AsF(QPoint P) { return TFPoint{static_cast<float>(P.x()), static_cast<float>(P.y())}; }

// Pen style solid while a rasterizer runs, the caller's style afterwards.
class TSolidPen {
 public:
  explicit TSolidPen(mvk::TCanvas& C) : Canvas(C), Old(C.Pen.Style) { C.Pen.Style = psSolid; }
  ~TSolidPen() { Canvas.Pen.Style = Old; }
  TSolidPen(const TSolidPen&) = delete;
  TSolidPen& operator=(const TSolidPen&) = delete;

 private:
  mvk::TCanvas& Canvas;
  TPenStyle Old;
};

}  // namespace

// ---- clipping ----

bool TMvkCanvasBase::ClipToScreen(QPoint& A, QPoint& B) const {
  const TFPoint Centre{static_cast<float>(Width() / 2.0), static_cast<float>(DrawHeight / 2.0)};
  auto Far = [&](QPoint P) { return FPointDistance(AsF(P), Centre) > ClipTrigger; };
  if (!Far(A) && !Far(B)) return true;
  TFPoint P1 = AsF(A);
  TFPoint P2 = AsF(B);
  if (ClipSegmentToCircle(P1, P2, Centre, ClipRadius) == 0) return false;
  A = QPoint(RoundHalfAway(P1.X), RoundHalfAway(P1.Y));
  B = QPoint(RoundHalfAway(P2.X), RoundHalfAway(P2.Y));
  return true;
}

// ---- rasterizers ----

void TMvkCanvasBase::DrawDottedSegment(QPoint A, QPoint B) {
  const QPoint End = B;
  if (ClipToScreen(A, B)) {
    TSolidPen Solid(Canvas);
    int Counter = 1;
    WalkPixels(A, B, [&](int X, int Y, int64_t K) {
      if (K == 0) {
        Canvas.PlotPixel(X, Y);
      } else if (Counter == 2) {
        Canvas.PlotPixel(X, Y);
        Counter = 0;
      } else {
        ++Counter;
      }
    });
  }
  Canvas.MoveTo(End.x(), End.y());
}

void TMvkCanvasBase::WalkPattern(QPoint A, QPoint B, uint8_t LineType) {
  // Thresholds alternate: reaching an even one ends a drawn part (a line to
  // the pixel), an odd one ends a gap (a move); the last one also starts
  // the period again.
  const TPatternSpan Span = PatternOf(LineType);
  WalkPixels(A, B, [&](int X, int Y, int64_t K) {
    if (K == 0) return;
    ++DashCount;
    for (int i = 0; i < Span.Count; ++i) {
      if (DashCount != DashPattern[Span.First + i]) continue;
      if (i % 2 == 0) {
        Canvas.LineTo(X, Y);
      } else {
        Canvas.MoveTo(X, Y);
        if (i == Span.Count - 1) DashCount = 0;
      }
      break;
    }
  });
}

void TMvkCanvasBase::DrawPatternSegment(QPoint A, QPoint B, uint8_t LineType) {
  const QPoint End = B;
  if (ClipToScreen(A, B)) {
    TSolidPen Solid(Canvas);
    // Walked from the end with the smaller major coordinate, so a segment
    // looks the same whichever way round it was given.
    const bool XMajor = std::abs(B.x() - A.x()) > std::abs(B.y() - A.y());
    if ((XMajor ? B.x() < A.x() : B.y() < A.y())) std::swap(A, B);
    Canvas.MoveTo(A.x(), A.y());
    ++DashCount;
    WalkPattern(A, B, LineType);
    Canvas.LineTo(B.x(), B.y());
  }
  Canvas.MoveTo(End.x(), End.y());
}

void TMvkCanvasBase::DrawSparseDots(std::span<const QPoint> Points) {
  if (Points.empty()) return;
  TSolidPen Solid(Canvas);
  QPoint Last(0, 0);
  auto Dot = [&](int X, int Y, int64_t) {
    if (std::abs(X - Last.x()) > 2 || std::abs(Y - Last.y()) > 2) {
      Canvas.PlotPixel(X, Y);
      Last = QPoint(X, Y);
    }
  };
  if (Points.size() == 1) {
    Dot(Points[0].x(), Points[0].y(), 0);
  }
  for (size_t i = 1; i < Points.size(); ++i) {
    QPoint A = Points[i - 1];
    QPoint B = Points[i];
    if (ClipToScreen(A, B)) WalkPixels(A, B, Dot);
  }
  Canvas.MoveTo(Points.back().x(), Points.back().y());
}

void TMvkCanvasBase::DrawPatternPolyline(std::span<const QPoint> Points, uint8_t LineType) {
  DashCount = 0;
  if (Points.empty()) return;
  if (LineType == 9) {
    DrawSparseDots(Points);
    return;
  }
  if (IsPlatformLineType(LineType)) {
    Canvas.Polyline(Points);
    Canvas.MoveTo(Points.back().x(), Points.back().y());
    return;
  }
  if (!IsPatternLineType(LineType)) return;
  TSolidPen Solid(Canvas);
  Canvas.MoveTo(Points[0].x(), Points[0].y());
  for (size_t i = 1; i < Points.size(); ++i) {
    QPoint A = Points[i - 1];
    QPoint B = Points[i];
    if (ClipToScreen(A, B)) {
      if (A != Points[i - 1]) Canvas.MoveTo(A.x(), A.y());
      WalkPattern(A, B, LineType);
    }
    const QPoint End = Points[i];
    if (InDrawnPart(LineType)) {
      Canvas.LineTo(End.x(), End.y());
    } else {
      Canvas.MoveTo(End.x(), End.y());
    }
  }
  // The next line starts its own pattern, not the rest of this one.
  DashCount = 0;
}

bool TMvkCanvasBase::InDrawnPart(uint8_t LineType) const {
  const int C = DashCount;
  switch (LineType) {
    case 4: return C < DashPattern[0];
    case 5: return C < DashPattern[2] || (DashPattern[3] < C && C < DashPattern[4]);
    case 7:
      return C < DashPattern[6] || (DashPattern[7] < C && C < DashPattern[8]) ||
             (DashPattern[9] < C && C < DashPattern[10]);
    default: return false;
  }
}

// ---- pen-position primitives ----

void TMvkCanvasBase::MoveToPoint(TFPoint P) {
  const QPoint Pixel = WorldToScreen(P);
  Canvas.MoveTo(Pixel.x(), Pixel.y());
}

void TMvkCanvasBase::DrawTypedSegment(QPoint A, QPoint B, uint8_t LineType, bool IncludeEnd) {
  if (LineType == 9) {
    DrawDottedSegment(A, B);
  } else if (IsPatternLineType(LineType)) {
    DrawPatternSegment(A, B, LineType);
  } else if (IsPlatformLineType(LineType)) {
    Canvas.MoveTo(A.x(), A.y());
    Canvas.LineTo(B.x(), B.y());
    if (IncludeEnd) Canvas.PlotPixel(B.x(), B.y());
  } else {
    Canvas.MoveTo(B.x(), B.y());
  }
  if (LineType != 9) DashCount = 0;
}

void TMvkCanvasBase::LineToPoint(TFPoint P, int Mode) {
  Canvas.Brush.Style = bsClear;
  Canvas.Pen.Mode = Mode == 1 ? pmNotXor : pmCopy;
  DrawTypedSegment(Canvas.PenPos(), WorldToScreen(P), CurLineType, false);
}

void TMvkCanvasBase::DrawSegment(TFPoint P1, TFPoint P2, int Mode) {
  Canvas.Brush.Style = bsClear;
  Canvas.Pen.Mode = Mode == 1 ? pmNotXor : pmCopy;
  QPoint A = WorldToScreen(P1);
  QPoint B = WorldToScreen(P2);
  if (!ClipToScreen(A, B)) {
    Canvas.MoveTo(B.x(), B.y());
    if (CurLineType != 9) DashCount = 0;
    return;
  }
  DrawTypedSegment(A, B, CurLineType, false);
}

// ---- renderers ----

void TMvkCanvasBase::DrawLine(TMvkLine& Line) {
  if (!Line.InRect(View.Origin, ViewTopRight, 3, DragOffset)) return;
  // While one end is dragged only that end follows the drag offset.
  QPoint A;
  QPoint B;
  const bool Ok = WorldToScreenChecked(Line.GetPos(), A, Line.State != stDragEnd) &&
                  WorldToScreenChecked(Line.GetEndPos(), B, Line.State != stDragStart);
  // Painting never changes the drawing nor opens a box: a line whose ends
  // cannot be mapped to pixels is skipped here and its data kept (the
  // renderer layer draws the visible part of such lines).
  if (!Ok) return;
  if (!ClipToScreen(A, B)) return;
  const bool Dotted = Line.LineType == 9 || Line.State == stDragStart ||
                      Line.State == stDragEnd || Line.State == stPartlyInside;
  DrawTypedSegment(A, B, Dotted ? 9 : Line.LineType, true);
  DashCount = 0;
}

void TMvkCanvasBase::DrawClippedRun(std::vector<QPoint>& Run, uint8_t LineType, bool Sparse) {
  if (Run.size() >= 2) {
    if (Sparse) {
      DrawSparseDots(Run);
    } else {
      DrawPatternPolyline(Run, LineType);
    }
  }
  Run.clear();
}

void TMvkCanvasBase::DrawCurve(TMvkCurve& Curve) {
  const bool Sparse = Curve.State == stPartlyInside;
  const uint8_t Type = Curve.LineType;
  const std::span<const TFPoint> Edges(ViewPolygon);
  std::vector<QPoint> Run;
  Run.reserve(CurveRunPoints);
  bool Open = false;
  auto Add = [&](TFPoint P) {
    Run.push_back(WorldToScreen(P));
    if (static_cast<int>(Run.size()) >= CurveRunPoints) {
      const QPoint Last = Run.back();
      DrawClippedRun(Run, Type, Sparse);
      Run.push_back(Last);
    }
  };
  auto DrawAlone = [&](TFPoint P, TFPoint Q) {
    std::vector<QPoint> Piece{WorldToScreen(P), WorldToScreen(Q)};
    DrawClippedRun(Piece, Type, Sparse);
  };
  // Where the segment P-Q crosses the view's edges, in the order left,
  // bottom, right, top.
  auto Crossings = [&](TFPoint P, TFPoint Q) {
    std::vector<TFPoint> Hits;
    for (int e = 0; e < 4; ++e) {
      TFPoint X;
      if (LineIntersection(X, P, Q, Edges[e], Edges[e + 1]) == 0) Hits.push_back(X);
    }
    return Hits;
  };
  for (const auto& Segment : Curve.Segments) {
    const TFPoint P = Segment->GetPos();
    const TFPoint Q = Segment->GetEndPos();
    switch (Segment->PolygonRelation(Edges)) {
      case prInside:
        Open = true;
        Add(P);
        break;
      case prFirstInside: {
        const auto Hits = Crossings(P, Q);
        const TFPoint Cut = Hits.empty() ? Q : Hits.front();
        if (Open) {
          Add(P);
          Add(Cut);
          DrawClippedRun(Run, Type, Sparse);
          Open = false;
        } else {
          DrawAlone(P, Cut);
        }
        break;
      }
      case prSecondInside:
        if (!Open) {
          const auto Hits = Crossings(P, Q);
          Open = true;
          Add(Hits.empty() ? P : Hits.front());
        }
        break;
      case prCrossing: {
        if (Open) {
          DrawClippedRun(Run, Type, Sparse);
          Open = false;
        }
        auto Hits = Crossings(P, Q);
        if (Hits.size() >= 2) {
          // Drawn from the end nearer the segment's start, as the segment runs.
          if (FPointDistance(P, Hits[1]) < FPointDistance(P, Hits[0])) std::swap(Hits[0], Hits[1]);
          DrawAlone(Hits[0], Hits[1]);
        }
        break;
      }
      default:
        break;
    }
  }
  if (Open && !Curve.Segments.empty()) {
    Add(Curve.Segments.back()->GetEndPos());
    DrawClippedRun(Run, Type, Sparse);
  }
}

void TMvkCanvasBase::DrawArc(TMvkArc& Arc) {
  if (!Arc.InRect(View.Origin, ViewTopRight, 3, DragOffset)) return;
  Canvas.Pen.Style = Arc.GetPenStyle();
  const Extended Start = Arc.StartAngle;
  Extended End = Arc.EndAngle;
  if (End <= Start) End += TwoPi;
  End = std::min(End, Start + TwoPi);
  const Extended Step = TwoPi / ArcSteps;
  const TFPoint Centre = Arc.GetPos();
  const Extended Radius = Arc.GetRadius();
  const bool Sparse = Arc.LineType == 9 || Arc.State == stPartlyInside;
  // Point i lies at Start + i Step; the last one exactly at End.
  const int Steps = std::max(1, static_cast<int>(std::ceil((End - Start) / Step - 1e-9L)));
  const QRect Control(0, 0, Width() + 1, Height() + 1);
  std::vector<QPoint> Run;
  Run.reserve(ArcSteps + 1);
  QPoint Previous;
  for (int i = 0; i <= Steps; ++i) {
    const Extended T = i == Steps ? End : Start + i * Step;
    TFPoint P;
    EllipsePoint(Centre, P, T, Radius, Arc.Tilt, Arc.Flatness);
    const QPoint Pixel = WorldToScreen(P);
    if (i > 0) {
      // A chord is kept when its box meets the control.
      const QRect Box = QRect(Previous, Pixel).normalized();
      if (Box.intersects(Control)) {
        if (Run.empty()) Run.push_back(Previous);
        Run.push_back(Pixel);
      } else {
        DrawClippedRun(Run, Arc.LineType, Sparse);
      }
    }
    Previous = Pixel;
  }
  DrawClippedRun(Run, Arc.LineType, Sparse);
}

void TMvkCanvasBase::DrawArrow(TMvkArrow& Arrow, int Mode) {
  const uint8_t Kept = CurLineType;
  CurLineType = 1;
  const TFPoint P = Arrow.GetPos();
  for (int Side = 1; Side <= 2; ++Side) {
    TFPoint Head;
    Arrow.GetHeadPoint(Side, Head);
    DrawSegment(P, Head, Mode);
  }
  CurLineType = Kept;
}

void TMvkCanvasBase::DrawLineBox(TMvkLine& Line, TPenMode PenMode) {
  Canvas.Pen.Color = PrintColorMode != 0 ? clRed : Colors[std::min<int>(Line.Color, 10)];
  Canvas.Pen.Mode = PenMode;
  Canvas.Pen.Width = 1;
  const TFPoint P1 = Line.Pos;
  const TFPoint P2 = Line.EndPos;
  // Bottom, right, top, left.
  const TFPoint Sides[4][2] = {{P1, {P2.X, P1.Y}},
                               {{P2.X, P1.Y}, P2},
                               {P2, {P1.X, P2.Y}},
                               {{P1.X, P2.Y}, P1}};
  for (const auto& Side : Sides) {
    Line.Pos = Side[0];
    Line.EndPos = Side[1];
    DrawLine(Line);
  }
  Line.Pos = P1;
  Line.EndPos = P2;
}

void TMvkCanvasBase::DrawArcBox(const float (&Box)[8], TPenMode PenMode) {
  QPoint Pixels[4];
  for (int i = 0; i < 4; ++i) Pixels[i] = WorldToScreen(TFPoint{Box[2 * i], Box[2 * i + 1]});
  const TPenMode Old = Canvas.Pen.Mode;
  Canvas.Pen.Mode = PenMode;
  Canvas.Arc(Pixels[0].x(), Pixels[0].y(), Pixels[1].x(), Pixels[1].y(), Pixels[2].x(),
             Pixels[2].y(), Pixels[3].x(), Pixels[3].y());
  Canvas.Pen.Mode = Old;
}
