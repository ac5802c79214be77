/*
 * Calculates the outlines of the shadows on the plane for a sun position, and from a series of
 * them how long a point lies in shadow. ShadowOutlines takes the buildings not marked low, unites
 * each footprint with one quadrilateral per wall and draws the outer boundaries from the union.
 * MinuteOutlines repeats this for every minute of the regulation window, and ShadowTimeAt counts
 * over that result. The states set by MarkLowBuildings must be in place beforehand, since they
 * decide which buildings and lines take part.
 */
#include "shadow/ShadowEngine.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "shadow/ShadowOutlineJoin.h"
#include "shadow/ShadowSun.h"

namespace {

QPointF Q(TFPoint P) { return QPointF(P.X, P.Y); }

// Closed loops of a building's outline lines, each a list of corners.
std::vector<QPolygonF> FootprintLoops(const std::vector<const TShadowLine*>& Lines) {
  // Starts at each unused line and adds the line touching the open end until the start is reached.
  // A chain that never closes is dropped, and so is a loop of fewer than three corners. Each pass
  // uses up a line, so the search ends.
  std::vector<QPolygonF> Loops;
  std::vector<bool> Used(Lines.size(), false);
  for (std::size_t s = 0; s < Lines.size(); ++s) {
    if (Used[s]) continue;
    Used[s] = true;
    QPolygonF Loop{Q(Lines[s]->P1)};
    const TFPoint Start = Lines[s]->P1;
    TFPoint End = Lines[s]->P2;
    bool Closed = SamePoint(End, Start);
    while (!Closed) {
      std::size_t Next = Lines.size();
      bool Reverse = false;
      for (std::size_t k = 0; k < Lines.size() && Next == Lines.size(); ++k) {
        if (Used[k]) continue;
        // Lines may have been drawn in either direction; one met at its second point is followed
        // backwards.
        if (SamePoint(Lines[k]->P1, End)) {
          Next = k;
        } else if (SamePoint(Lines[k]->P2, End)) {
          Next = k;
          Reverse = true;
        }
      }
      if (Next == Lines.size()) break;
      Used[Next] = true;
      // The corner is added before the end moves on, so the start is not repeated: PQ, QR, RP give
      // P, Q, R, and the return to P only closes the loop.
      Loop << Q(End);
      End = Reverse ? Lines[Next]->P1 : Lines[Next]->P2;
      Closed = SamePoint(End, Start);
    }
    if (Closed && Loop.size() >= 3) Loops.push_back(Loop);
  }
  return Loops;
}

void Unite(QPainterPath& Into, QPolygonF Piece) {
  const double Area = SignedArea(Piece);
  // Pieces without area add nothing to the region. A wall running along the shadow direction gives
  // one, as its four points lie on one line.
  if (std::fabs(Area) < 1e-9) return;
  // Every piece turns the same way, so overlaps never cancel.
  if (Area < 0) std::reverse(Piece.begin(), Piece.end());
  QPainterPath P;
  P.addPolygon(Piece);
  P.closeSubpath();
  // The first piece has nothing to be united with and is only simplified.
  Into = Into.isEmpty() ? P.simplified() : Into.united(P);
}

// The polygon without its closing vertex, repeated or collinear corners;
// counter-clockwise, starting at its lowest (then leftmost) corner.
QPolygonF Cleaned(const QPolygonF& Raw) {
  QPolygonF P;
  for (const QPointF& V : Raw) {
    if (P.isEmpty() || QLineF(P.last(), V).length() > 1e-7) P << V;
  }
  while (P.size() > 1 && QLineF(P.first(), P.last()).length() <= 1e-7) P.removeLast();
  // Removing a corner gives its neighbours a new angle, so the search begins again after each
  // removal until a full pass finds nothing.
  bool Changed = true;
  while (Changed && P.size() >= 3) {
    Changed = false;
    for (qsizetype i = 0; i < P.size() && P.size() >= 3; ++i) {
      const QPointF& a = P[(i + P.size() - 1) % P.size()];
      const QPointF& b = P[i];
      const QPointF& c = P[(i + 1) % P.size()];
      const double Cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
      const double Scale = QLineF(a, b).length() * QLineF(b, c).length();
      // Cross divided by Scale is the sine of the turn at b, so the limit holds for short and long
      // sides alike. A side that doubles straight back has sine 0 too, and its tip is removed.
      if (std::fabs(Cross) <= 1e-9 * Scale) {
        P.remove(i);
        Changed = true;
        break;
      }
    }
  }
  // An empty polygon tells the callers that no area was left.
  if (P.size() < 3) return {};
  if (SignedArea(P) < 0) std::reverse(P.begin(), P.end());
  qsizetype Low = 0;
  for (qsizetype i = 1; i < P.size(); ++i) {
    if (P[i].y() < P[Low].y() || (P[i].y() == P[Low].y() && P[i].x() < P[Low].x())) Low = i;
  }
  std::rotate(P.begin(), P.begin() + Low, P.end());
  return P;
}

// The outer boundaries of a joined region: the subpaths inside no other.
std::vector<QPolygonF> OuterBoundaries(const QPainterPath& Region) {
  const QList<QPolygonF> Parts = Region.toSubpathPolygons();
  std::vector<QPolygonF> Result;
  for (qsizetype i = 0; i < Parts.size(); ++i) {
    if (Parts[i].isEmpty()) continue;
    // Counts the subpaths around this one by its first point: 0 is an outer boundary, 1 a hole, 2
    // an island within the hole. Odd counts are holes and are dropped, so a lit courtyard does not
    // appear in the result.
    int Around = 0;
    for (qsizetype j = 0; j < Parts.size(); ++j) {
      if (j != i && Parts[j].containsPoint(Parts[i].first(), Qt::OddEvenFill)) ++Around;
    }
    if (Around % 2 != 0) continue;
    QPolygonF P = Cleaned(Parts[i]);
    if (!P.isEmpty()) Result.push_back(P);
  }
  // One region is one outline, also where the union left it in two.
  std::vector<QPolygonF> Joined;
  for (const QPolygonF& P : JoinTouchingOutlines(std::move(Result))) {
    // Cleaned once more, since the result must not carry repeated or collinear corners, and an
    // outline reduced to nothing is left out.
    QPolygonF Clean = Cleaned(P);
    if (!Clean.isEmpty()) Joined.push_back(std::move(Clean));
  }
  return Joined;
}

// The outline starts where the shadow begins farthest to one side (the
// smallest position across the shadow direction, the nearest to the sun
// on ties) and runs away from the sun first, so that its second side lies
// on the shadow's far edge, where its time label goes.
void StartAcrossShadow(QPolygonF& P, Extended Bearing) {
  if (P.size() < 3) return;
  // The shadow runs along (sin, cos) of the bearing, so bearing 0 points to +y; Across measures at
  // right angles to it.
  const double SinB = static_cast<double>(std::sin(Bearing)), CosB = static_cast<double>(std::cos(Bearing));
  auto Across = [&](const QPointF& V) { return V.x() * CosB - V.y() * SinB; };
  auto Along = [&](const QPointF& V) { return V.x() * SinB + V.y() * CosB; };
  qsizetype Start = 0;
  for (qsizetype i = 1; i < P.size(); ++i) {
    const double d = Across(P[i]) - Across(P[Start]);
    // Positions across within 1e-6 count as equal, so rounding does not decide between two corners
    // of a side parallel to the shadow.
    if (d < -1e-6 || (std::fabs(d) <= 1e-6 && Along(P[i]) < Along(P[Start]))) Start = i;
  }
  std::rotate(P.begin(), P.begin() + Start, P.end());
  // For corners (0,0), (10,0), (10,20), (0,20) and bearing 0 the start is (0,0). The last corner
  // lies farther along than the second, so the rest is turned round to (0,20), (10,20), (10,0),
  // and the second side is the far edge. The result may therefore run clockwise.
  if (Along(P.last()) > Along(P[1])) std::reverse(P.begin() + 1, P.end());
}

// Buildings by (group, layer), in the order of their first label; those
// below the plane are left out.
std::vector<std::pair<uint8_t, uint8_t>> StandingBuildings(const TShadowData& Data) {
  std::vector<std::pair<uint8_t, uint8_t>> Buildings;
  for (const TShadowLabel& H : Data.Labels) {
    // The states of labels and lines are set together for a whole building, so this test and the
    // one in LinesOf agree.
    if (H.State == 2) continue;
    const std::pair<uint8_t, uint8_t> Key{H.Group, H.Layer};
    if (std::find(Buildings.begin(), Buildings.end(), Key) == Buildings.end()) Buildings.push_back(Key);
  }
  return Buildings;
}

// The pointers lead into Data.Lines and hold only while that vector is neither changed nor freed.
std::vector<const TShadowLine*> LinesOf(const TShadowData& Data, uint8_t Group, uint8_t Layer) {
  std::vector<const TShadowLine*> Lines;
  for (const TShadowLine& L : Data.Lines) {
    if (L.State != 2 && L.Group == Group && L.Layer == Layer) Lines.push_back(&L);
  }
  return Lines;
}

}  // namespace

// Half the sum of the cross products of neighbouring corners, with the last joined to the first.
// Positive means counter-clockwise with y upwards; an empty polygon gives 0.
double SignedArea(const QPolygonF& P) {
  double A = 0;
  for (qsizetype i = 0; i < P.size(); ++i) {
    const QPointF& a = P[i];
    const QPointF& b = P[(i + 1) % P.size()];
    A += a.x() * b.y() - b.x() * a.y();
  }
  return A / 2;
}

std::vector<QPolygonF> ShadowOutlines(const TShadowData& Data, const TShadowParams& Params, double HourAngle) {
  const TSunPosition Sun = SunPosition(Params.Latitude * RadiansPerDegree, Params.Declination * RadiansPerDegree,
                                       HourAngle * RadiansPerDegree);
  const TShadowCast Cast = ShadowCastFor(Sun, Params.TrueNorth, Params.PlaneHeight, Params.InvScale);
  // Without a usable cast there is no outline; MinuteOutlines still stores the empty entry, so its
  // index remains the minute.
  if (!Cast.Valid) return {};
  QPainterPath All;
  All.setFillRule(Qt::WindingFill);
  for (const auto& [Group, Layer] : StandingBuildings(Data)) {
    const std::vector<const TShadowLine*> Lines = LinesOf(Data, Group, Layer);
    // Footprint and wall pieces are enough where a building has one height: the way back from a
    // roof point's shadow either begins inside the footprint or crosses a wall.
    for (const QPolygonF& Loop : FootprintLoops(Lines)) Unite(All, Loop);
    for (const TShadowLine* L : Lines) {
      // Each end is cast with its own height, so the far side of the piece follows a sloping top.
      const TFPoint S1 = ShadowPoint(Cast, L->P1, L->H1);
      const TFPoint S2 = ShadowPoint(Cast, L->P2, L->H2);
      Unite(All, QPolygonF{Q(L->P1), Q(L->P2), Q(S2), Q(S1)});
    }
  }
  std::vector<QPolygonF> Outlines = OuterBoundaries(All);
  for (QPolygonF& P : Outlines) StartAcrossShadow(P, Cast.Bearing);
  return Outlines;
}

std::vector<std::vector<QPolygonF>> MinuteOutlines(const TShadowData& Data, const TShadowParams& Params,
                                                   const std::function<void(int Step)>& Done) {
  // Both ends are included, hence one step more than minutes: -45 + 0.25 * 360 = 45 and -60 + 0.25
  // * 480 = 60.
  const double Start = Params.Hokkaido != 0 ? -45.0 : -60.0;
  const int Steps = Params.Hokkaido != 0 ? 361 : 481;
  std::vector<std::vector<QPolygonF>> Result;
  Result.reserve(static_cast<std::size_t>(Steps));
  for (int k = 0; k < Steps; ++k) {
    Result.push_back(ShadowOutlines(Data, Params, Start + 0.25 * k));
    if (Done) Done(k);
  }
  return Result;
}

// Total counts the minutes in shadow, while Intervals holds the first minute in and the first one
// out again: shadow at 3, 4 and 5 gives Total 3 and the interval 3 to 6. Cap limits only Total,
// which could otherwise reach 481 for a point never in the sun.
TShadowTime ShadowTimeAt(const std::vector<std::vector<QPolygonF>>& Minutes, TFPoint P, int Cap) {
  TShadowTime T;
  const QPointF X = Q(P);
  bool Inside = false;
  int Start = 0;
  for (int k = 0; k < static_cast<int>(Minutes.size()); ++k) {
    bool In = false;
    for (const QPolygonF& Outline : Minutes[static_cast<std::size_t>(k)]) In = In || Outline.containsPoint(X, Qt::OddEvenFill);
    if (In) ++T.Total;
    if (In && !Inside) Start = k;
    if (!In && Inside) T.Intervals.emplace_back(Start, k);
    Inside = In;
  }
  // A shadow that lasts to the end has no minute out, so its interval ends at the last index.
  if (Inside) T.Intervals.emplace_back(Start, static_cast<int>(Minutes.size()) - 1);
  T.Total = std::min(T.Total, Cap);
  return T;
}

// Returns the loops building by building, low ones left out as in ShadowOutlines; a building with
// several closed outlines gives several polygons.
std::vector<QPolygonF> BuildingFootprints(const TShadowData& Data) {
  std::vector<QPolygonF> Footprints;
  for (const auto& [Group, Layer] : StandingBuildings(Data)) {
    for (QPolygonF& Loop : FootprintLoops(LinesOf(Data, Group, Layer))) Footprints.push_back(std::move(Loop));
  }
  return Footprints;
}
