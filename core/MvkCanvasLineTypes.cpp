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
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <span>
#include <typeinfo>
#include <vector>

#include "core/MvkCanvasBase.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "platform/CanvasRounding.h"
#include "platform/UiServices.h"

namespace {

constexpr int CurveRunPoints = 500;
// Chords per turn of the smallest arcs; larger ones take more (ArcStepsFor).
constexpr int MinArcSteps = 8;
// How far a chord may stray from the curve, in pixels.
constexpr double ArcChordError = 0.25;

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

// A run of pixel points kept on the stack up to N points, on the heap
// beyond: the renderers build runs for every polyline and arc, and a heap
// buffer for each would cost more than drawing a short one.
template <std::size_t N>
class TPointRun {
 public:
  TPointRun() {}
  TPointRun(const TPointRun&) = delete;
  TPointRun& operator=(const TPointRun&) = delete;
  void Add(QPoint P) {
    if (Size < N) {
      std::construct_at(&Storage.Points[Size], P);
    } else {
      if (Size == N) Spilled.assign(Storage.Points, Storage.Points + N);
      Spilled.push_back(P);
    }
    ++Size;
  }
  bool Empty() const { return Size == 0; }
  bool Full() const { return Size >= N; }
  QPoint Back() const { return View().back(); }
  void Clear() {
    Size = 0;
    Spilled.clear();
  }
  std::span<const QPoint> View() const {
    if (Size > N) return Spilled;
    return {Storage.Points, Size};
  }

 private:
  // Left unset until added: clearing the whole buffer for every entity
  // would cost more than the few points most of them add.
  union TStorage {
    TStorage() {}
    QPoint Points[N];
  } Storage;
  std::size_t Size = 0;
  std::vector<QPoint> Spilled;
};

// Chords per turn for an outline reaching Reach pixels from its centre: a
// chord over a parameter span D strays at most Reach D^2 / 8 from the curve,
// kept within ArcChordError. Never more than ArcChordsPerTurn, so the largest
// outlines keep the points they always had.
int ArcStepsFor(double Reach) {
  if (!(Reach < 1e6)) return ArcChordsPerTurn;  // also NaN
  const double N = std::ceil(std::numbers::pi * std::sqrt(Reach / (2 * ArcChordError)));
  return std::clamp(static_cast<int>(N), MinArcSteps, ArcChordsPerTurn);
}

// Whether V rounds to the same single as every value within Bound of it,
// the single given in Out.
bool SingleRoundsAlike(double V, double Bound, float& Out) {
  const float F = static_cast<float>(V);
  const uint32_t Bits = std::bit_cast<uint32_t>(F);
  const uint32_t Exponent = (Bits >> 23) & 0xFFu;
  if (Exponent == 0 || Exponent == 0xFFu) return false;  // zero, tiny or not finite
  // Spacing of singles just above |F|, and just below it (half as much at a
  // power of two).
  const double Up = std::bit_cast<double>(static_cast<uint64_t>(Exponent + 1023 - 150) << 52);
  const double Down = (Bits & 0x7FFFFFu) == 0 ? Up / 2 : Up;
  const double Beyond = std::fabs(V) - std::fabs(static_cast<double>(F));
  const double Room = Beyond >= 0 ? Up / 2 - Beyond : Down / 2 + Beyond;
  Out = F;
  return Room > Bound;
}

// The outline points of DrawArc in turn: parameter Start + i Step for point
// i, as EllipsePoint gives them. The direction is turned on by a fixed
// rotation in double instead of four extended sines and cosines a point;
// the error that adds is far below a single's precision, so a coordinate
// comes out the same unless it lies within that error of a rounding edge of
// single, and there EllipsePoint computes the point.
class TOutlineWalk {
 public:
  // Steps points to the turn (MinArcSteps..ArcChordsPerTurn).
  TOutlineWalk(TFPoint Centre, Extended Radius, float Tilt, float Flatness, Extended Start,
               int Steps)
      : Centre(Centre), Radius(Radius), Tilt(Tilt), Flatness(Flatness), Start(Start),
        Step(TwoPi / Steps), CX(Centre.X), CY(Centre.Y), R(static_cast<double>(Radius)),
        F(Flatness), CT(CosOf(Tilt)), ST(SinOf(Tilt)), C(CosOf(Start)), S(SinOf(Start)),
        StepC(TurnOf(Steps).Cos), StepS(TurnOf(Steps).Sin),
        Spread(std::max(std::fabs(CX), std::fabs(CY)) + std::fabs(R) * (1 + std::fabs(F))) {}

  // The parameter span between points.
  Extended StepSize() const { return Step; }

  // Point I, for I = 0, 1, 2, ... in order.
  TFPoint Next() {
    Turn();
    const TFPoint P = PointOf(C, S, Start + I * Step, I);
    ++I;
    return P;
  }
  // The pixels of the points as WorldToScreen gives them with this view,
  // for NextPixel.
  void MapTo(TFPoint Drag, TFPoint Origin, Extended ZoomExt, int ControlHeight) {
    const auto Zoom = static_cast<double>(ZoomExt);
    Map = {(CX + (double(Drag.X) - Origin.X)) * Zoom,
           (CY + (double(Drag.Y) - Origin.Y)) * Zoom,
           R * CT * Zoom,
           -F * R * ST * Zoom,
           R * ST * Zoom,
           F * R * CT * Zoom,
           PixelError(Drag.X, Origin.X, Zoom),
           PixelError(Drag.Y, Origin.Y, Zoom),
           ControlHeight};
  }
  // Moves on to point I as Next does and gives the pixel of that point,
  // worked out in pixels in double, where that settles it: false, and no
  // pixel, when a rounding edge lies within its error; Last then gives the
  // point.
  bool NextPixel(QPoint& Pixel) {
    Turn();
    ++I;
    int X, Y;
    if (!mvk::RoundHalfAwayIfClear(Map.X + Map.XC * C + Map.XS * S, Map.ErrX, X) ||
        !mvk::RoundHalfAwayIfClear(Map.Y + Map.YC * C + Map.YS * S, Map.ErrY, Y)) {
      return false;
    }
    Pixel = QPoint(X, Map.Height - Y);
    return true;
  }
  // The point NextPixel last moved on to.
  TFPoint Last() const { return PointOf(C, S, Start + (I - 1) * Step, I - 1); }
  // The point of parameter T, computed afresh.
  TFPoint At(Extended T) const {
    const auto D = static_cast<double>(T);
    return PointOf(std::cos(D), std::sin(D), T, I + 1);
  }

 private:
  TFPoint Centre;
  Extended Radius;
  float Tilt, Flatness;
  Extended Start, Step;
  double CX, CY, R, F, CT, ST;
  double C, S;  // direction of point I
  double StepC, StepS;
  double Spread;  // bounds every term of a coordinate
  int I = 0;
  // The outline in pixels before rounding: X + XC cos + XS sin across,
  // Y + YC cos + YS sin up.
  struct TPixelMap {
    double X = 0, Y = 0, XC = 0, XS = 0, YC = 0, YS = 0;
    double ErrX = 0, ErrY = 0;
    int Height = 0;
  } Map;

  // How far the pixel coordinate worked out that way may lie from the one
  // WorldToScreen makes of the single nearest to the point: the single
  // lies within a 2^-24th of Spread of the exact point, the double point
  // far closer than that, and working in double adds a few units in the
  // last place of the terms.
  double PixelError(float Drag, float Origin, double Zoom) const {
    return (Spread * 0x1p-22 + (std::fabs(Drag) + std::fabs(Origin)) * 0x1p-48 + 0x1p-140) *
           std::fabs(Zoom);
  }

  // Cosine and sine as std::cos and std::sin give them; zero (either sign)
  // has them exactly.
  static double CosOf(Extended A) { return A == 0 ? 1.0 : std::cos(static_cast<double>(A)); }
  static double SinOf(Extended A) {
    const auto D = static_cast<double>(A);
    return D == 0 ? D : std::sin(D);
  }
  struct TTurn {
    double Cos = 1, Sin = 0;
  };
  // The rotation by a Steps-th of a turn, worked out once for each count.
  static TTurn TurnOf(int Steps) {
    static const auto Table = [] {
      std::array<TTurn, ArcChordsPerTurn + 1> T{};
      for (int N = 1; N <= ArcChordsPerTurn; ++N) T[N] = {CosOf(TwoPi / N), SinOf(TwoPi / N)};
      return T;
    }();
    if (Steps < 1 || Steps > ArcChordsPerTurn) return {CosOf(TwoPi / Steps), SinOf(TwoPi / Steps)};
    return Table[static_cast<std::size_t>(Steps)];
  }

  void Turn() {
    if (I > 0) {
      const double C2 = C * StepC - S * StepS;
      S = S * StepC + C * StepS;
      C = C2;
    }
  }

  TFPoint PointOf(double Cos, double Sin, Extended T, int Turns) const {
    const double X = CX + R * Cos * CT - F * R * Sin * ST;
    const double Y = CY + F * R * Sin * CT + R * Cos * ST;
    // Each rotation adds a few units in the last place of double.
    const double Bound = Spread * (4.0 * Turns + 16) * 0x1p-48;
    TFPoint P;
    if (SingleRoundsAlike(X, Bound, P.X) && SingleRoundsAlike(Y, Bound, P.Y)) return P;
    EllipsePoint(Centre, P, T, Radius, Tilt, Flatness);
    return P;
  }
};

// Dots set with the pen, gathered and set in order a batch at a time, as
// PlotPixel would set them one by one.
class TDotBatch {
 public:
  explicit TDotBatch(mvk::TCanvas& C) : Canvas(C) {}
  ~TDotBatch() { Flush(); }
  TDotBatch(const TDotBatch&) = delete;
  TDotBatch& operator=(const TDotBatch&) = delete;
  void Add(int X, int Y) {
    Dots.Add(QPoint(X, Y));
    if (Dots.Full()) Flush();
  }

 private:
  mvk::TCanvas& Canvas;
  TPointRun<256> Dots;

  void Flush() {
    Canvas.PlotPixels(Dots.View());
    Dots.Clear();
  }
};

// The view's rectangle as ViewPolygon holds it (upper-left, lower-left,
// lower-right, upper-right), where it does. It answers PolygonRelation for
// the segments of a polyline that lie clearly inside it or clearly beyond
// one of its edges; PointInPolygon measures angles, which is costly, and
// near the edges only it can say.
class TViewBox {
 public:
  explicit TViewBox(std::span<const TFPoint> Edges) {
    if (Edges.size() < 4) return;
    L = Edges[1].X;
    B = Edges[1].Y;
    R = Edges[3].X;
    T = Edges[3].Y;
    Valid = Edges[0].X == Edges[1].X && Edges[2].X == Edges[3].X && Edges[1].Y == Edges[2].Y &&
            Edges[0].Y == Edges[3].Y && L < R && B < T;
  }
  // The segment's PolygonRelation with the view, or NoAnswer when only the
  // segment can tell.
  uint8_t Relation(TFPoint P, TFPoint Q) const {
    if (!Valid) return NoAnswer;
    const int SP = Side(P), SQ = Side(Q);
    if (SP == Inside && SQ == Inside) return prInside;
    if (SP != Unclear && SP != Inside && SP == SQ) return prOutside;
    return NoAnswer;
  }
  static constexpr uint8_t NoAnswer = 0xFF;

 private:
  enum { Unclear = 0, Inside = 1, Left = 2, Right = 3, Below = 4, Above = 5 };
  double L = 0, B = 0, R = 0, T = 0;
  bool Valid = false;

  // Clearly means by more than a billionth of the point's largest distance
  // from an edge: the angles PointInPolygon measures then lie that far from
  // its limits, far beyond their rounding.
  int Side(TFPoint P) const {
    const double DL = P.X - L, DR = R - P.X, DB = P.Y - B, DT = T - P.Y;
    const double Clear =
        std::max({std::fabs(DL), std::fabs(DR), std::fabs(DB), std::fabs(DT)}) * 1e-9;
    if (DL > Clear && DR > Clear && DB > Clear && DT > Clear) return Inside;
    if (DL < -Clear) return Left;
    if (DR < -Clear) return Right;
    if (DB < -Clear) return Below;
    if (DT < -Clear) return Above;
    return Unclear;
  }
};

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
  // Points within this distance of the centre along both axes are within
  // ClipTrigger of it: most points of a drawing, spared the distance.
  constexpr double Near = 23000;
  auto Far = [&](QPoint P) {
    const TFPoint Q = AsF(P);
    if (std::fabs(double(Q.X) - Centre.X) <= Near && std::fabs(double(Q.Y) - Centre.Y) <= Near) {
      return false;
    }
    return FPointDistance(Q, Centre) > ClipTrigger;
  };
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
    TDotBatch Dots(Canvas);
    int Counter = 1;
    WalkPixels(A, B, [&](int X, int Y, int64_t K) {
      if (K == 0) {
        Dots.Add(X, Y);
      } else if (Counter == 2) {
        Dots.Add(X, Y);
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
  // Between thresholds a pixel only counts: the count of the next one met
  // (the smallest above the count, as the count rises by one a pixel) is
  // worked out at each threshold instead of comparing every pixel with
  // them all.
  const TPatternSpan Span = PatternOf(LineType);
  int64_t Count = DashCount;
  const auto NextThreshold = [&] {
    int64_t Next = INT64_MAX;
    for (int i = 0; i < Span.Count; ++i) {
      const int64_t T = DashPattern[Span.First + i];
      if (T > Count && T < Next) Next = T;
    }
    return Next;
  };
  int64_t Next = NextThreshold();
  WalkPixels(A, B, [&](int X, int Y, int64_t K) {
    if (K == 0 || ++Count != Next) return;
    for (int i = 0; i < Span.Count; ++i) {
      if (Count != DashPattern[Span.First + i]) continue;
      if (i % 2 == 0) {
        Canvas.LineTo(X, Y);
      } else {
        Canvas.MoveTo(X, Y);
        if (i == Span.Count - 1) Count = 0;
      }
      break;
    }
    Next = NextThreshold();
  });
  DashCount = static_cast<int32_t>(Count);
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
  TScreenNote Note(*this);
  Note.Points(Points);
  TSolidPen Solid(Canvas);
  {
    TDotBatch Dots(Canvas);
    QPoint Last(0, 0);
    auto Dot = [&](int X, int Y, int64_t) {
      if (std::abs(X - Last.x()) > 2 || std::abs(Y - Last.y()) > 2) {
        Dots.Add(X, Y);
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
  }
  Canvas.MoveTo(Points.back().x(), Points.back().y());
}

void TMvkCanvasBase::DrawPatternPolyline(std::span<const QPoint> Points, uint8_t LineType) {
  TScreenNote Note(*this);
  Note.Points(Points);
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
  TScreenNote Note(*this);
  Note.Segment(A, B);
  if (LineType == 9) {
    DrawDottedSegment(A, B);
  } else if (IsPatternLineType(LineType)) {
    DrawPatternSegment(A, B, LineType);
  } else if (IsPlatformLineType(LineType)) {
    Canvas.MoveTo(A.x(), A.y());
    if (IncludeEnd) {
      Canvas.LineThrough(B.x(), B.y());
    } else {
      Canvas.LineTo(B.x(), B.y());
    }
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

namespace {

bool IsPlainLine(const TMvkLine& Line) { return typeid(Line).name() == typeid(TMvkLine).name(); }

}  // namespace

void TMvkCanvasBase::DrawLine(TMvkLine& Line) {
  // The ends read once. The line class's InRect is decided by its cheapest
  // case, an end strictly inside the view (both ends offset as it offsets
  // them); classes derived from the line may cull in their own way and are
  // always asked.
  const TFPoint P = Line.GetPos();
  const TFPoint Q = Line.GetEndPos();
  const bool SurelyIn = IsPlainLine(Line) &&
                        (StrictlyInsideRect(FPointPlus(P, DragOffset), View.Origin, ViewTopRight) ||
                         StrictlyInsideRect(FPointPlus(Q, DragOffset), View.Origin, ViewTopRight));
  if (!SurelyIn && !Line.InRect(View.Origin, ViewTopRight, 3, DragOffset)) return;
  // While one end is dragged only that end follows the drag offset. Where
  // double rounds a coordinate exactly it decides, as in WorldToScreenChecked.
  const auto Zoom = static_cast<double>(View.Zoom);
  const bool HeightFits = Height() >= 0 && Height() <= 1000000000;
  const auto Map = [&](TFPoint W, bool WithDrag, QPoint& Pixel) {
    const TFPoint Drag = WithDrag ? DragOffset : TFPoint{};
    int X, Y;
    if (HeightFits && mvk::PixelCoordIfClear(W.X, Drag.X, View.Origin.X, Zoom, X) &&
        mvk::PixelCoordIfClear(W.Y, Drag.Y, View.Origin.Y, Zoom, Y)) {
      Pixel = QPoint(X, Height() - Y);
      return true;
    }
    return WorldToScreenChecked(W, Pixel, WithDrag);
  };
  QPoint A;
  QPoint B;
  const bool Ok = Map(P, Line.State != stDragEnd, A) && Map(Q, Line.State != stDragStart, B);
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

void TMvkCanvasBase::DrawCurve(TMvkCurve& Curve) {
  const bool Sparse = Curve.State == stPartlyInside;
  const uint8_t Type = Curve.LineType;
  const std::span<const TFPoint> Edges(ViewPolygon);
  auto Draw = [&](std::span<const QPoint> Points) {
    if (Points.size() < 2) return;
    if (Sparse) {
      DrawSparseDots(Points);
    } else {
      DrawPatternPolyline(Points, Type);
    }
  };
  TPointRun<CurveRunPoints> Run;
  auto Flush = [&] {
    Draw(Run.View());
    Run.Clear();
  };
  bool Open = false;
  auto Add = [&](TFPoint P) {
    Run.Add(WorldToScreen(P));
    if (Run.Full()) {
      const QPoint Last = Run.Back();
      Flush();
      Run.Add(Last);
    }
  };
  auto DrawAlone = [&](TFPoint P, TFPoint Q) {
    const QPoint Piece[2] = {WorldToScreen(P), WorldToScreen(Q)};
    Draw(Piece);
  };
  // Where the segment P-Q crosses the view's edges, in the order left,
  // bottom, right, top.
  struct THits {
    std::array<TFPoint, 4> At;
    int Count = 0;
  };
  auto Crossings = [&](TFPoint P, TFPoint Q) {
    THits Hits;
    for (int e = 0; e < 4; ++e) {
      TFPoint X;
      if (LineIntersection(X, P, Q, Edges[e], Edges[e + 1]) == 0) Hits.At[Hits.Count++] = X;
    }
    return Hits;
  };
  const TViewBox Box(Edges);
  auto RelationOf = [&](const TMvkLine& Segment, TFPoint P, TFPoint Q) {
    if (typeid(Segment).name() == typeid(TMvkLine).name()) {
      const uint8_t Known = Box.Relation(P, Q);
      if (Known != TViewBox::NoAnswer) return Known;
    }
    return Segment.PolygonRelation(Edges);
  };
  for (const auto& Segment : Curve.Segments) {
    const TFPoint P = Segment->GetPos();
    const TFPoint Q = Segment->GetEndPos();
    switch (RelationOf(*Segment, P, Q)) {
      case prInside:
        Open = true;
        Add(P);
        break;
      case prFirstInside: {
        const THits Hits = Crossings(P, Q);
        const TFPoint Cut = Hits.Count == 0 ? Q : Hits.At[0];
        if (Open) {
          Add(P);
          Add(Cut);
          Flush();
          Open = false;
        } else {
          DrawAlone(P, Cut);
        }
        break;
      }
      case prSecondInside:
        if (!Open) {
          const THits Hits = Crossings(P, Q);
          Open = true;
          Add(Hits.Count == 0 ? P : Hits.At[0]);
        }
        break;
      case prCrossing: {
        if (Open) {
          Flush();
          Open = false;
        }
        THits Hits = Crossings(P, Q);
        if (Hits.Count >= 2) {
          // Drawn from the end nearer the segment's start, as the segment runs.
          if (FPointDistance(P, Hits.At[1]) < FPointDistance(P, Hits.At[0])) {
            std::swap(Hits.At[0], Hits.At[1]);
          }
          DrawAlone(Hits.At[0], Hits.At[1]);
        }
        break;
      }
      default:
        break;
    }
  }
  if (Open && !Curve.Segments.empty()) {
    Add(Curve.Segments.back()->GetEndPos());
    Flush();
  }
}

namespace {

// Where an arc's whole outline lies on the screen, worked out in double
// from its centre and larger semi-axis, with room for every rounding on the
// way to its pixels.
struct TArcFootprint {
  double X = 0, Y = 0;  // centre, pixels
  double Reach = 0;     // larger semi-axis, pixels
  double Margin = 0;    // pixels

  TArcFootprint(const TMvkArc& Arc, TFPoint Drag, TFPoint Origin, Extended ZoomExt, int Height) {
    const TFPoint C = Arc.GetPos();
    const auto Zoom = static_cast<double>(ZoomExt);
    const double World =
        std::fabs(double(Arc.GetRadius())) * std::max(1.0, std::fabs(double(Arc.Flatness)));
    X = (double(C.X) + Drag.X - Origin.X) * Zoom;
    Y = Height - (double(C.Y) + Drag.Y - Origin.Y) * Zoom;
    Reach = World * std::fabs(Zoom);
    // Half a pixel for rounding each point to a pixel, and the rounding of
    // each point to single, scaled to pixels, many times over.
    const double Scale = std::fabs(C.X) + std::fabs(C.Y) + World + std::fabs(Drag.X) +
                         std::fabs(Drag.Y) + std::fabs(Origin.X) + std::fabs(Origin.Y);
    Margin = 2 + Scale * std::fabs(Zoom) * 0x1p-20;
  }
  // No point of the outline can come within the box of pixels 0..W, 0..H.
  bool Outside(int W, int H) const {
    const double Out = Reach + Margin;
    return X + Out < 0 || X - Out > W || Y + Out < 0 || Y - Out > H;
  }
  // Every point of the outline lies within that box.
  bool Inside(int W, int H) const {
    const double Out = Reach + Margin;
    return X - Out >= 0 && X + Out <= W && Y - Out >= 0 && Y + Out <= H;
  }
};

// QRect(A, B).normalized().intersects(Control), worked out inline for a
// control of whole size: an arc asks it for each chord.
bool ChordMeets(QPoint A, QPoint B, const QRect& Control) {
  if (Control.left() != 0 || Control.top() != 0 || Control.right() < 0 || Control.bottom() < 0) {
    return QRect(A, B).normalized().intersects(Control);
  }
  // The box of corners A and B; normalized turns a reversed side so that it
  // leaves out the pixel it started from.
  int X1 = A.x(), X2 = B.x(), Y1 = A.y(), Y2 = B.y();
  if (X2 < X1) std::swap(X1, X2), ++X1, --X2;
  if (Y2 < Y1) std::swap(Y1, Y2), ++Y1, --Y2;
  if (X2 == X1 - 1 && Y2 == Y1 - 1) return false;  // a null box meets nothing
  return X1 <= Control.right() && X2 >= 0 && Y1 <= Control.bottom() && Y2 >= 0;
}

// Which chords of an arc's outline the renderer keeps: those whose box
// meets the control (ChordMeets). Within the control that is every chord
// but one a pixel up and to the left, whose normalized box is empty.
class TChordFilter {
 public:
  TChordFilter(int Width, int Height, bool OutlineInside)
      : Control(0, 0, Width + 1, Height + 1), Inside(OutlineInside) {}
  bool operator()(QPoint A, QPoint B) const {
    if (Inside) return B.x() != A.x() - 1 || B.y() != A.y() - 1;
    return ChordMeets(A, B, Control);
  }
  bool Any(std::span<const QPoint> Points) const {
    for (std::size_t i = 1; i < Points.size(); ++i) {
      if ((*this)(Points[i - 1], Points[i])) return true;
    }
    return false;
  }

 private:
  QRect Control;
  bool Inside;
};

// InRect's first test, which decides it for most arcs on the screen: the
// start point, offset, strictly inside the view.
bool StartsInView(TFPoint Start, TFPoint Low, TFPoint High, TFPoint Offset) {
  const TFPoint P{Start.X + Offset.X, Start.Y + Offset.Y};
  return std::min(Low.X, High.X) < P.X && P.X < std::max(Low.X, High.X) &&
         std::min(Low.Y, High.Y) < P.Y && P.Y < std::max(Low.Y, High.Y);
}

}  // namespace

void TMvkCanvasBase::DrawArc(TMvkArc& Arc) {
  const TPenStyle Style = Arc.GetPenStyle();
  const TArcFootprint Footprint(Arc, DragOffset, View.Origin, View.Zoom, Height());
  // An outline wholly off the control keeps no chord: nothing is drawn, and
  // with the pen style already the arc's nothing else changes either.
  const bool StyleKept = Canvas.Pen.Style == Style;
  if (StyleKept && Footprint.Outside(Width(), Height())) return;
  const Extended Start = Arc.StartAngle;
  TOutlineWalk Outline(Arc.GetPos(), Arc.GetRadius(), Arc.Tilt, Arc.Flatness, Start,
                       ArcStepsFor(Footprint.Reach));
  // The first outline point is the arc's start point, as GetStartPoint gives it.
  const TFPoint First = Outline.Next();
  Extended End = Arc.EndAngle;
  if (End <= Start) End += TwoPi;
  End = std::min(End, Start + TwoPi);
  // Point i lies at Start + i Step; the last one exactly at End.
  const int Steps =
      std::max(1, static_cast<int>(std::ceil((End - Start) / Outline.StepSize() - 1e-9L)));
  // WorldToScreen with the view's values read once for the whole outline.
  const auto Zoom = static_cast<double>(View.Zoom);
  const auto ToPixel = [&](TFPoint P) {
    int X, Y;
    if (mvk::PixelCoordIfClear(P.X, DragOffset.X, View.Origin.X, Zoom, X) &&
        mvk::PixelCoordIfClear(P.Y, DragOffset.Y, View.Origin.Y, Zoom, Y)) {
      return QPoint(X, Height() - Y);
    }
    return WorldToScreen(P);
  };
  Outline.MapTo(DragOffset, View.Origin, View.Zoom, Height());
  TPointRun<ArcChordsPerTurn + 1> Pixels;
  Pixels.Add(ToPixel(First));
  for (int i = 1; i <= Steps; ++i) {
    QPoint Pixel;
    if (i == Steps) {
      Pixel = ToPixel(Outline.At(End));
    } else if (!Outline.NextPixel(Pixel)) {
      Pixel = ToPixel(Outline.Last());
    }
    Pixels.Add(Pixel);
  }
  const std::span<const QPoint> Points = Pixels.View();
  const TChordFilter Kept(Width(), Height(), Footprint.Inside(Width(), Height()));
  if (!StartsInView(First, View.Origin, ViewTopRight, DragOffset)) {
    // An arc that keeps no chord draws nothing whatever InRect says, which
    // costs dozens of extended sines to say it.
    if (StyleKept && !Kept.Any(Points)) return;
    if (!Arc.InRect(View.Origin, ViewTopRight, 3, DragOffset)) return;
  }
  Canvas.Pen.Style = Style;
  const bool Sparse = Arc.LineType == 9 || Arc.State == stPartlyInside;
  // Each run of kept chords is one polyline.
  std::size_t RunStart = 0;
  for (std::size_t i = 1; i <= Points.size(); ++i) {
    if (i < Points.size() && Kept(Points[i - 1], Points[i])) continue;
    if (i - 1 > RunStart) {
      const std::span<const QPoint> Run = Points.subspan(RunStart, i - RunStart);
      if (Sparse) {
        DrawSparseDots(Run);
      } else {
        DrawPatternPolyline(Run, Arc.LineType);
      }
    }
    RunStart = i;
  }
}

void TMvkCanvasBase::DrawArrow(TMvkArrow& Arrow, int Mode) {
  const uint8_t Kept = CurLineType;
  const TPenStyle KeptStyle = Canvas.Pen.Style;
  // Solid whatever the entity drawn before left in the pen.
  CurLineType = 1;
  Canvas.Pen.Style = psSolid;
  const TFPoint P = Arrow.GetPos();
  for (int Side = 1; Side <= 2; ++Side) {
    TFPoint Head;
    Arrow.GetHeadPoint(Side, Head);
    DrawSegment(P, Head, Mode);
  }
  CurLineType = Kept;
  Canvas.Pen.Style = KeptStyle;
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
