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
#include "core/MvkPixelClip.h"
#include "platform/CanvasRounding.h"
#include "platform/PixelLine.h"
#include "platform/UiServices.h"

namespace {

constexpr int CurveRunPoints = 500;
// Chords per turn of the smallest arcs; larger ones take more (ArcStepsFor).
constexpr int MinArcSteps = 8;
// How far a chord may stray from the curve, in pixels.
constexpr double ArcChordError = 0.25;

// The canvas's own midpoint walks from A to B (dots, patterns): one pixel a
// step along the longer axis, y where both are as long, the error term
// starting at half of it.
struct TWalkAxes {
  TWalkAxes(QPoint A, QPoint B) {
    const int64_t DX = int64_t(B.x()) - A.x();
    const int64_t DY = int64_t(B.y()) - A.y();
    XMajor = std::llabs(DX) > std::llabs(DY);
    Major = XMajor ? std::llabs(DX) : std::llabs(DY);
    Minor = XMajor ? std::llabs(DY) : std::llabs(DX);
    SX = DX < 0 ? -1 : 1;
    SY = DY < 0 ? -1 : 1;
  }
  // The pixel K steps along the major axis and M across it from A.
  QPoint At(QPoint A, int64_t K, int64_t M) const {
    return QPoint(static_cast<int>(A.x() + SX * (XMajor ? K : M)),
                  static_cast<int>(A.y() + SY * (XMajor ? M : K)));
  }
  bool XMajor;
  int64_t Major, Minor;
  int SX, SY;
};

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
    Map.Biased = Biasable();
  }
  // Moves on through the next Count points as NextPixel does and writes
  // their pixels to Out, Exact(point) giving those it leaves open.
  template <class F>
  void FillPixels(QPoint* Out, int Count, F&& Exact) {
    if (!Map.Biased) {
      for (int j = 0; j < Count; ++j) {
        if (!NextPixel(Out[j])) Out[j] = Exact(Last());
      }
      return;
    }
    // Each coordinate V is rounded as floor(V + 1/2), taken on V + 2^30
    // so that the floor is a truncation: that is V rounded half away from
    // zero wherever no half lies within the error, which leaves no tie.
    // The offset adds a rounding of 2^-23 to each of the three additions,
    // and every coordinate lies within 2^29 of zero, so within an int once
    // offset. Across and up take one lane each of the same instructions.
    using TPair = double __attribute__((vector_size(16)));
    using TMask = int64_t __attribute__((vector_size(16)));
    using TInts = int32_t __attribute__((vector_size(8)));
    const TPair Base{Map.X + (PixelBias + 0.5), Map.Y + (PixelBias + 0.5)};
    const TPair ByCos{Map.XC, Map.YC}, BySin{Map.XS, Map.YS};
    const TPair Limit{0.5 - (Map.ErrX + 0x1p-20), 0.5 - (Map.ErrY + 0x1p-20)};
    const TPair Half{0.5, 0.5};
    const TMask NoSign{INT64_MAX, INT64_MAX};
    const int Down = Map.Height + static_cast<int>(PixelBias);
    // The walk's state in locals, which the stores to Out cannot touch;
    // the points left open (rare) are noted with their direction and
    // settled after the loop, which so calls nothing.
    struct TOpen {
      int Index;
      double Cos, Sin;
    };
    union TOpenPoints {
      TOpenPoints() {}
      TOpen At[ArcChordsPerTurn];
    } Open;
    const int Walked = std::min(Count, ArcChordsPerTurn);
    int Opened = 0;
    double Cos = C, Sin = S;
    for (int j = 0; j < Walked; ++j) {
      const double Next = Cos * StepC - Sin * StepS;
      Sin = Sin * StepC + Cos * StepS;
      Cos = Next;
      const TPair V = Base + ByCos * TPair{Cos, Cos} + BySin * TPair{Sin, Sin};
      const TInts Whole = __builtin_convertvector(V, TInts);
      const TPair Fraction = V - __builtin_convertvector(Whole, TPair);
      const TPair Off = reinterpret_cast<TPair>(reinterpret_cast<TMask>(Fraction - Half) & NoSign);
      const TMask Clear = Off < Limit;
      Out[j] = QPoint(Whole[0] - static_cast<int>(PixelBias), Down - Whole[1]);
      // One branch for both.
      if ((Clear[0] & Clear[1]) == 0) Open.At[Opened++] = {j, Cos, Sin};
    }
    const int First = I;
    for (int k = 0; k < Opened; ++k) {
      const TOpen& P = Open.At[k];
      C = P.Cos, S = P.Sin, I = First + P.Index + 1;
      Out[P.Index] = Exact(Last());
    }
    C = Cos, S = Sin, I = First + Walked;
    // Beyond a turn of points (never, as the walk is cut) the plain way.
    for (int j = Walked; j < Count; ++j) {
      if (!NextPixel(Out[j])) Out[j] = Exact(Last());
    }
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
  // As At, for the point after the last one moved on to: where T lies a
  // hair from its parameter (a full turn), turned on once more, with room
  // for the hair.
  TFPoint AtNext(Extended T) const {
    const Extended Gap = T - (Start + I * Step);
    if (!(std::fabs(Gap) < 0x1p-40L)) return At(T);
    return PointOf(C * StepC - S * StepS, S * StepC + C * StepS, T, I + 1,
                   Spread * (std::fabs(static_cast<double>(Gap)) + 0x1p-56));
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
    bool Biased = false;  // FillPixels may offset the coordinates
  } Map;
  static constexpr double PixelBias = 0x1p30;

  // Every coordinate stays within 2^29 of zero, however the rotation
  // drifts, the control's height too, and the error leaves room to decide.
  bool Biasable() const {
    const double Limit = 0x1p29;
    return std::fabs(Map.X) + std::fabs(Map.XC) + std::fabs(Map.XS) < Limit &&
           std::fabs(Map.Y) + std::fabs(Map.YC) + std::fabs(Map.YS) < Limit &&
           std::fabs(double(Map.Height)) < Limit && Map.ErrX < 0.25 && Map.ErrY < 0.25;
  }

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

  TFPoint PointOf(double Cos, double Sin, Extended T, int Turns, double Extra = 0) const {
    const double X = CX + R * Cos * CT - F * R * Sin * ST;
    const double Y = CY + F * R * Sin * CT + R * Cos * ST;
    // Each rotation adds a few units in the last place of double.
    const double Bound = Spread * (4.0 * Turns + 16) * 0x1p-48 + Extra;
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
    // The edges LineIntersection is asked about run round the rectangle
    // and are long enough for it to take them as exactly upright and level.
    Ring = Valid && Edges.size() >= 5 && Edges[4] == Edges[0] && R - L >= 1e-3 && T - B >= 1e-3;
  }
  // The segment's PolygonRelation with the view, or NoAnswer when only the
  // segment can tell.
  uint8_t Relation(TFPoint P, TFPoint Q) const {
    if (!Valid) return NoAnswer;
    const int SP = Side(P), SQ = Side(Q);
    if (SP == Inside && SQ == Inside) return prInside;
    if (SP != Unclear && SP != Inside && SP == SQ) return prOutside;
    // One end clearly in, the other clearly out: PointInPolygon tells
    // them apart, and PolygonRelation asks nothing more.
    if (SP == Inside && SQ != Unclear) return prFirstInside;
    if (SQ == Inside && SP != Unclear) return prSecondInside;
    return NoAnswer;
  }
  static constexpr uint8_t NoAnswer = 0xFF;

  // Whether every point of the box MinX..MaxX, MinY..MaxY lies clearly
  // inside (Side): no point's distance from an edge exceeds the view's
  // larger side, so clearing the edges by that side's billionth clears
  // them for every point.
  bool Holds(double MinX, double MinY, double MaxX, double MaxY) const {
    const double Clear = std::max(R - L, T - B) * 1e-9;
    return Valid && MinX - L > Clear && R - MaxX > Clear && MinY - B > Clear && T - MaxY > Clear;
  }

  // Whether LineIntersection of the segment P-Q with edge E (0 left,
  // 1 bottom, 2 right, 3 top, as the view's points run) surely finds no
  // crossing on both: the two ends lie on one side of the edge's line, so
  // far that the point it works out lies beyond the segment's nearer end
  // by more than the single it is rounded to, or the segments count as
  // parallel there. The absolute part covers LineIntersection taking a
  // segment under 1e-5 across as upright or level.
  bool Misses(TFPoint P, TFPoint Q, int E) const {
    if (!Ring) return false;
    const double Margin = 1e-4 + 1e-5 * (std::fabs(P.X) + std::fabs(P.Y) + std::fabs(Q.X) +
                                         std::fabs(Q.Y) + std::fabs(L) + std::fabs(B) +
                                         std::fabs(R) + std::fabs(T));
    const bool Upright = E == 0 || E == 2;
    const double Line = E == 0 ? L : E == 1 ? B : E == 2 ? R : T;
    const double A = (Upright ? P.X : P.Y) - Line, Z = (Upright ? Q.X : Q.Y) - Line;
    return (A > Margin && Z > Margin) || (A < -Margin && Z < -Margin);
  }

 private:
  enum { Unclear = 0, Inside = 1, Left = 2, Right = 3, Below = 4, Above = 5 };
  double L = 0, B = 0, R = 0, T = 0;
  bool Valid = false;
  bool Ring = false;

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

// A polyline's segments as DrawCurve reads them: whether all are of the line
// class itself (their ends then read in place, not through the virtual
// reader), and the box over all their ends with whether they are finite.
struct TCurveSegments {
  bool Plain = true;
  bool Finite = true;
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

  static bool Itself(const TMvkLine& S) { return typeid(S).name() == typeid(TMvkLine).name(); }
  // GetPos, for every class; GetEndPos of the line class.
  static TFPoint Start(const TMvkLine& S) {
    return TFPoint{S.Pos.X * S.ScaleFactor, S.Pos.Y * S.ScaleFactor};
  }
  static TFPoint End(const TMvkLine& S) {
    return TFPoint{S.EndPos.X * S.ScaleFactor, S.EndPos.Y * S.ScaleFactor};
  }

  // The points of the run through every segment's start and the last
  // end, kept for polylines of up to Kept segments (Count 0 beyond).
  static constexpr std::size_t Kept = 64;
  float Xs[Kept + 1], Ys[Kept + 1];
  std::size_t Count = 0;

  explicit TCurveSegments(const std::vector<std::unique_ptr<TMvkLine>>& Segments) {
    if (Segments.empty()) return;
    const TFPoint First = Start(*Segments.front());
    MinX = MaxX = First.X;
    MinY = MaxY = First.Y;
    const std::size_t N = Segments.size();
    for (std::size_t i = 0; i < N; ++i) {
      const TMvkLine& Segment = *Segments[i];
      Plain = Plain && Itself(Segment);
      if (!Plain) return;
      const TFPoint P = Start(Segment), Q = End(Segment);
      Take(P);
      Take(Q);
      if (i < Kept) Xs[i] = P.X, Ys[i] = P.Y;
      if (i == N - 1 && i < Kept) Xs[i + 1] = Q.X, Ys[i + 1] = Q.Y, Count = N + 1;
    }
  }

 private:
  void Take(TFPoint P) {
    // NaN is passed over by min and max: it is caught here.
    Finite = Finite && std::isfinite(P.X) && std::isfinite(P.Y);
    MinX = std::min<double>(MinX, P.X);
    MaxX = std::max<double>(MaxX, P.X);
    MinY = std::min<double>(MinY, P.Y);
    MaxY = std::max<double>(MaxY, P.Y);
  }
};

// WorldToScreenChecked with the view read once: in double where that
// settles the pixel, as WorldToScreenChecked works it out first itself,
// else by WorldToScreenChecked.
class TWorldPixels {
 public:
  explicit TWorldPixels(const TMvkCanvasBase& C)
      : Canvas(C), Drag(C.DragOffset), Origin(C.View.Origin), Zoom(static_cast<double>(C.View.Zoom)),
        Height(C.Height()), HeightFits(Height >= 0 && Height <= 1000000000) {}
  bool operator()(TFPoint P, QPoint& Pixel) const {
    int X, Y;
    if (HeightFits && mvk::PixelCoordIfClear(P.X, Drag.X, Origin.X, Zoom, X) &&
        mvk::PixelCoordIfClear(P.Y, Drag.Y, Origin.Y, Zoom, Y)) {
      Pixel = QPoint(X, Height - Y);
      return true;
    }
    return Canvas.WorldToScreenChecked(P, Pixel);
  }
  // The pixels of Count points (X, Y) into Out, as the call above gives
  // them; Reach bounds every coordinate's size. One error bound serves all:
  // twice the largest PixelCoordIfClear allows any of them, so that where
  // it is clear, so is each point's own. False when a point has none.
  bool Map(const float* Xs, const float* Ys, std::size_t Count, double Reach,
           QPoint* Out) const {
    const double Error = (Reach + std::max(std::fabs(Drag.X), std::fabs(Drag.Y)) +
                          std::max(std::fabs(Origin.X), std::fabs(Origin.Y))) *
                         std::fabs(Zoom) * 0x1p-46;
    for (std::size_t i = 0; i < Count; ++i) {
      const double VX = (static_cast<double>(Xs[i]) + Drag.X - Origin.X) * Zoom;
      const double VY = (static_cast<double>(Ys[i]) + Drag.Y - Origin.Y) * Zoom;
      int X, Y;
      if (HeightFits && mvk::RoundHalfAwayIfClear(VX, Error, X) &&
          mvk::RoundHalfAwayIfClear(VY, Error, Y)) {
        Out[i] = QPoint(X, Height - Y);
      } else if (!Canvas.WorldToScreenChecked(TFPoint{Xs[i], Ys[i]}, Out[i])) {
        return false;
      }
    }
    return true;
  }

 private:
  const TMvkCanvasBase& Canvas;
  TFPoint Drag, Origin;
  double Zoom;
  int Height;
  bool HeightFits;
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
    // The dots of the walk from A at steps 0, 2, 5, 8, ..., set with the
    // pen as PlotPixel sets them; the canvas keeps them as one run.
    TSolidPen Solid(Canvas);
    Canvas.PlotDottedLine(A, B);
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
  // The count rises by one a pixel of the walk, so the walk jumps from
  // threshold to threshold: its pixel at step K lies K along the major axis
  // and M(K) across it, worked out in closed form.
  const TWalkAxes Walk(A, B);
  const int64_t Major = Walk.Major;
  int64_t K = 0;
  for (int64_t Next = NextThreshold(); Next != INT64_MAX; Next = NextThreshold()) {
    if (Next - Count > Major - K) break;
    K += Next - Count;
    Count = Next;
    int64_t M, Err;
    mvk::detail::WalkStateAt(K, Major, Walk.Minor, M, Err);
    const QPoint P = Walk.At(A, K, M);
    const int X = P.x(), Y = P.y();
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
  }
  Count += Major - K;  // the pixels after the last threshold met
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

namespace {

// The dots of DrawSparseDots: a pixel of the midpoint walk from A to B
// (both ends; along y where both axes are as long) becomes a dot when it lies more than two pixels from the last dot along either
// axis. Each step of one segment's walk moves one pixel along its major
// axis and at most one along the other, so once the segment has a dot the
// next lies exactly three steps on: only the steps up to its first dot
// are measured, and the walk goes on three steps at a time.
class TSparseWalk {
 public:
  explicit TSparseWalk(TDotBatch& Dots) : Dots(Dots) {}

  // Whether the pixel became a dot.
  bool Pixel(int X, int Y) {
    if (std::abs(X - Last.x()) <= 2 && std::abs(Y - Last.y()) <= 2) return false;
    Dots.Add(X, Y);
    Last = QPoint(X, Y);
    return true;
  }

  void Segment(QPoint A, QPoint B) {
    const TWalkAxes Walk(A, B);
    const int64_t Major = Walk.Major, Minor = Walk.Minor;
    int64_t K = 0, M = 0;  // steps along the major axis and across it
    int64_t Err = Major / 2;
    for (;; ++K) {
      const QPoint P = Walk.At(A, K, M);
      if (Pixel(P.x(), P.y())) break;
      if (K == Major) return;
      Err -= Minor;
      if (Err < 0) {
        Err += Major;
        ++M;
      }
    }
    // Three steps at once: the error stays in [0, Major) after each, so
    // the minor steps among them are the wraps that bring it back there.
    for (; Major - K >= 3; K += 3) {
      const int64_t E = Err - 3 * Minor;
      const int64_t Wraps = int64_t(E < 0) + int64_t(E + Major < 0) + int64_t(E + 2 * Major < 0);
      Err = E + Wraps * Major;
      M += Wraps;
      Last = Walk.At(A, K + 3, M);
      Dots.Add(Last.x(), Last.y());
    }
  }

 private:
  TDotBatch& Dots;
  QPoint Last{0, 0};
};

}  // namespace

void TMvkCanvasBase::DrawSparseDots(std::span<const QPoint> Points) {
  if (Points.empty()) return;
  TScreenNote Note(*this);
  Note.Points(Points);
  TSolidPen Solid(Canvas);
  {
    TDotBatch Dots(Canvas);
    TSparseWalk Walk(Dots);
    if (Points.size() == 1) Walk.Pixel(Points[0].x(), Points[0].y());
    for (size_t i = 1; i < Points.size(); ++i) {
      QPoint A = Points[i - 1];
      QPoint B = Points[i];
      if (ClipToScreen(A, B)) Walk.Segment(A, B);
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

bool TMvkCanvasBase::ScreenSegment(TFPoint P1, TFPoint P2, QPoint& A, QPoint& B) const {
  pixelclip::TXPoint XA, XB;
  WorldToScreenExact(P1, XA.X, XA.Y);
  WorldToScreenExact(P2, XB.X, XB.Y);
  const auto Near = [](const pixelclip::TXPoint& P) {
    return std::fabs(P.X) < SafePixelReach && std::fabs(P.Y) < SafePixelReach;
  };
  if (Near(XA) && Near(XB)) {
    A = WorldToScreen(P1);
    B = WorldToScreen(P2);
    return true;
  }
  // Cut to a box around the control wide enough that the cut ends never
  // show, before anything becomes an int.
  const auto Held = [](const pixelclip::TXPoint& P) {
    const auto Hold = [](Extended V) {
      return std::isfinite(V) ? RoundHalfAway(std::clamp<Extended>(V, -SafePixelReach, SafePixelReach))
                              : 0;
    };
    return QPoint(Hold(P.X), Hold(P.Y));
  };
  B = Held(XB);
  if (!pixelclip::Finite(XA) || !pixelclip::Finite(XB)) return false;
  const Extended M = 64;
  const pixelclip::TXBox Box{-M, -M, Width() + M, Height() + M};
  if (!pixelclip::ClipToBox(XA, XB, Box)) return false;
  A = pixelclip::Rounded(XA);
  B = pixelclip::Rounded(XB);
  return true;
}

void TMvkCanvasBase::DrawSegment(TFPoint P1, TFPoint P2, int Mode) {
  Canvas.Brush.Style = bsClear;
  Canvas.Pen.Mode = Mode == 1 ? pmNotXor : pmCopy;
  QPoint A, B;
  if (!ScreenSegment(P1, P2, A, B) || !ClipToScreen(A, B)) {
    Canvas.MoveTo(B.x(), B.y());
    if (CurLineType != 9) DashCount = 0;
    return;
  }
  // What stays on the screen ends on its last pixel, as a repaint draws the
  // entity; a preview drawn twice in XOR leaves it off, as the platform's
  // line does, so that a band's joints cancel nowhere.
  DrawTypedSegment(A, B, CurLineType, Mode != 1);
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
  // Segments of the line class itself (nearly all) take the shortcuts
  // below; the others, and polylines holding any, the general steps.
  const TCurveSegments Segments(Curve.Segments);
  const bool Plain = Segments.Plain;
  const TWorldPixels ToPixel(*this);
  auto Pixel = [&](TFPoint P, QPoint& Out) {
    return Plain ? ToPixel(P, Out) : WorldToScreenChecked(P, Out);
  };
  TPointRun<CurveRunPoints> Run;
  auto Flush = [&] {
    Draw(Run.View());
    Run.Clear();
  };
  bool Open = false;
  // A point beyond any pixel coordinate (a cut the view's edges did not
  // give) cannot be drawn to: the run so far is drawn and the next starts
  // after it.
  auto Add = [&](TFPoint P) {
    QPoint At;
    if (!Pixel(P, At)) {
      Flush();
      return;
    }
    Run.Add(At);
    if (Run.Full()) {
      const QPoint Last = Run.Back();
      Flush();
      Run.Add(Last);
    }
  };
  auto DrawAlone = [&](TFPoint P, TFPoint Q) {
    QPoint Piece[2];
    if (Pixel(P, Piece[0]) && Pixel(Q, Piece[1])) Draw(Piece);
  };
  // Where the segment P-Q crosses the view's edges, in the order left,
  // bottom, right, top.
  struct THits {
    std::array<TFPoint, 4> At;
    int Count = 0;
  };
  const TViewBox Box(Edges);
  auto Crossings = [&](TFPoint P, TFPoint Q) {
    THits Hits;
    for (int e = 0; e < 4; ++e) {
      if (Plain && Box.Misses(P, Q, e)) continue;
      TFPoint X;
      if (LineIntersection(X, P, Q, Edges[e], Edges[e + 1]) == 0) Hits.At[Hits.Count++] = X;
    }
    return Hits;
  };
  auto RelationOf = [&](const TMvkLine& Segment, TFPoint P, TFPoint Q) {
    if (TCurveSegments::Itself(Segment)) {
      const uint8_t Known = Box.Relation(P, Q);
      if (Known != TViewBox::NoAnswer) return Known;
    }
    return Segment.PolygonRelation(Edges);
  };
  if (Curve.Segments.empty()) return;
  if (Plain && Segments.Finite &&
      Box.Holds(Segments.MinX, Segments.MinY, Segments.MaxX, Segments.MaxY)) {
    // Every segment inside: the run through their starts and the last end,
    // shorter than a batch.
    QPoint Pixels[TCurveSegments::Kept + 1];
    const double Reach = std::max({std::fabs(Segments.MinX), std::fabs(Segments.MaxX),
                                   std::fabs(Segments.MinY), std::fabs(Segments.MaxY)});
    if (Segments.Count > 0 && ToPixel.Map(Segments.Xs, Segments.Ys, Segments.Count, Reach, Pixels)) {
      Draw(std::span<const QPoint>(Pixels, Segments.Count));
      return;
    }
    for (const auto& Segment : Curve.Segments) Add(TCurveSegments::Start(*Segment));
    Add(TCurveSegments::End(*Curve.Segments.back()));
    Flush();
    return;
  }
  for (const auto& Segment : Curve.Segments) {
    const TFPoint P = Segment->GetPos();
    const TFPoint Q = Plain ? TCurveSegments::End(*Segment) : Segment->GetEndPos();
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
  if (Open) {
    Add(Curve.Segments.back()->GetEndPos());
    Flush();
  }
}

namespace {

// GetPos and GetRadius, read where they are used: a renderer that culls
// most of the arcs it is handed spends more on the calls than on the rest.
TFPoint CentreOf(const TMvkArc& Arc) {
  return TFPoint{Arc.Pos.X * Arc.ScaleFactor, Arc.Pos.Y * Arc.ScaleFactor};
}
float RadiusOf(const TMvkArc& Arc) { return Arc.Radius * Arc.ScaleFactor; }

// Where an arc's whole outline lies on the screen, worked out in double
// from its centre and larger semi-axis, with room for every rounding on the
// way to its pixels.
struct TArcFootprint {
  double X = 0, Y = 0;  // centre, pixels
  double Reach = 0;     // larger semi-axis, pixels
  double Margin = 0;    // pixels

  TArcFootprint(const TMvkArc& Arc, TFPoint Drag, TFPoint Origin, Extended ZoomExt, int Height) {
    const TFPoint C = CentreOf(Arc);
    const auto Zoom = static_cast<double>(ZoomExt);
    const double World =
        std::fabs(double(RadiusOf(Arc))) * std::max(1.0, std::fabs(double(Arc.Flatness)));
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
      : Control(0, 0, Width + 1, Height + 1), Inside(OutlineInside),
        Box(Width >= 0 && Height >= 0), W(static_cast<unsigned>(Width)),
        H(static_cast<unsigned>(Height)) {}
  bool operator()(QPoint A, QPoint B) const {
    // So it is for any chord with both ends within the control.
    if (Inside || (In(A) && In(B))) return B.x() != A.x() - 1 || B.y() != A.y() - 1;
    return ChordMeets(A, B, Control);
  }
  // The outline lies within the control: the test is the inside one alone.
  bool KeepsAllInside() const { return Inside; }
  bool Any(std::span<const QPoint> Points) const {
    for (std::size_t i = 1; i < Points.size(); ++i) {
      if ((*this)(Points[i - 1], Points[i])) return true;
    }
    return false;
  }

 private:
  QRect Control;
  bool Inside;
  bool Box;  // the control's size is whole: In applies
  unsigned W, H;

  // P within 0..W, 0..H.
  bool In(QPoint P) const {
    return Box && static_cast<unsigned>(P.x()) <= W && static_cast<unsigned>(P.y()) <= H;
  }
};

// InRect's first test, which decides it for most arcs on the screen: the
// start point, offset, strictly inside the view.
bool StartsInView(TFPoint Start, TFPoint Low, TFPoint High, TFPoint Offset) {
  const TFPoint P{Start.X + Offset.X, Start.Y + Offset.Y};
  return std::min(Low.X, High.X) < P.X && P.X < std::max(Low.X, High.X) &&
         std::min(Low.Y, High.Y) < P.Y && P.Y < std::max(Low.Y, High.Y);
}

// Whether the sample InRect's touch walk takes nearest to the outline
// point deepest in the control lies strictly inside the view: then InRect
// holds, as that walk stops at the first sample inside. Points i < last
// lie at Start + i Step, the last at End.
bool DeepSampleInView(const TMvkArc& Arc, std::span<const QPoint> Points, Extended Step,
                      Extended End, QSize Control, TFPoint Low, TFPoint High, TFPoint Offset) {
  std::size_t Deepest = 0;
  int64_t Depth = 0;
  for (std::size_t i = 0; i < Points.size(); ++i) {
    const QPoint P = Points[i];
    const int64_t X = P.x(), Y = P.y();
    const int64_t D = std::min({X, Control.width() - X, Y, Control.height() - Y});
    if (D > Depth) Depth = D, Deepest = i;
  }
  if (Depth == 0) return false;
  const Extended T = Deepest + 1 == Points.size() ? End : Arc.StartAngle + Deepest * Step;
  Extended Sample;
  return Arc.TouchSampleNear(T, Sample) && StartsInView(Arc.PointAt(Sample), Low, High, Offset);
}

// The pixels of an arc's outline points, a turn of chords and one on the
// stack, left unset until written: the renderer writes every one.
class TOutlinePixels {
 public:
  explicit TOutlinePixels(std::size_t Count) : Size(Count) {
    if (Count > Fixed) Heap.resize(Count);
  }
  TOutlinePixels(const TOutlinePixels&) = delete;
  TOutlinePixels& operator=(const TOutlinePixels&) = delete;
  QPoint* Data() { return Size > Fixed ? Heap.data() : Storage.Points; }
  std::span<const QPoint> View() const {
    return {Size > Fixed ? Heap.data() : Storage.Points, Size};
  }

 private:
  static constexpr std::size_t Fixed = ArcChordsPerTurn + 1;
  union TStorage {
    TStorage() {}
    QPoint Points[Fixed];
  } Storage;
  std::size_t Size;
  std::vector<QPoint> Heap;
};

}  // namespace

void TMvkCanvasBase::DrawArc(TMvkArc& Arc) {
  const TPenStyle Style = Arc.GetPenStyle();
  const TArcFootprint Footprint(Arc, DragOffset, View.Origin, View.Zoom, Height());
  // An outline wholly off the control keeps no chord: nothing is drawn, and
  // with the pen style already the arc's nothing else changes either.
  const bool StyleKept = Canvas.Pen.Style == Style;
  if (StyleKept && Footprint.Outside(Width(), Height())) return;
  const Extended Start = Arc.StartAngle;
  TOutlineWalk Outline(CentreOf(Arc), RadiusOf(Arc), Arc.Tilt, Arc.Flatness, Start,
                       ArcStepsFor(Footprint.Reach));
  // The first outline point is the arc's start point, as GetStartPoint gives it.
  const TFPoint First = Outline.Next();
  Extended End = Arc.EndAngle;
  if (End <= Start) End += TwoPi;
  End = std::min(End, Start + TwoPi);
  // Point i lies at Start + i Step; the last one exactly at End. The span is
  // at most a turn, so at most a turn's steps, unless angles far beyond a
  // turn have lost it to rounding (or are not numbers): then one chord.
  const Extended Span = std::ceil((End - Start) / Outline.StepSize() - 1e-9L);
  const int Steps = Span >= 1 ? static_cast<int>(std::min<Extended>(Span, ArcChordsPerTurn)) : 1;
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
  TOutlinePixels Pixels(static_cast<std::size_t>(Steps) + 1);
  QPoint* const Out = Pixels.Data();
  Out[0] = ToPixel(First);
  Outline.FillPixels(Out + 1, Steps - 1, ToPixel);
  Out[Steps] = ToPixel(Outline.AtNext(End));
  const std::span<const QPoint> Points = Pixels.View();
  const TChordFilter Kept(Width(), Height(), Footprint.Inside(Width(), Height()));
  if (!StartsInView(First, View.Origin, ViewTopRight, DragOffset)) {
    // An arc that keeps no chord draws nothing whatever InRect says, which
    // costs dozens of extended sines to say it; one whose outline reaches
    // well into the view mostly has the sample InRect takes there inside,
    // which says it in one.
    if (StyleKept && !Kept.Any(Points)) return;
    if (!DeepSampleInView(Arc, Points, Outline.StepSize(), End, QSize(Width(), Height()),
                          View.Origin, ViewTopRight, DragOffset) &&
        !Arc.InRect(View.Origin, ViewTopRight, 3, DragOffset)) {
      return;
    }
  }
  Canvas.Pen.Style = Style;
  const bool Sparse = Arc.LineType == 9 || Arc.State == stPartlyInside;
  // Each run of kept chords is one polyline.
  const auto DrawRuns = [&](auto&& Keeps) {
    std::size_t RunStart = 0;
    for (std::size_t i = 1; i <= Points.size(); ++i) {
      if (i < Points.size() && Keeps(Points[i - 1], Points[i])) continue;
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
  };
  if (Kept.KeepsAllInside()) {
    DrawRuns([](QPoint A, QPoint B) { return B.x() != A.x() - 1 || B.y() != A.y() - 1; });
  } else {
    DrawRuns(Kept);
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
