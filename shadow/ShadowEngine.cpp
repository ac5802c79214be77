#include "shadow/ShadowEngine.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>

#include "shadow/ShadowSun.h"

namespace {

QPointF Q(TFPoint P) { return QPointF(P.X, P.Y); }

double SignedArea(const QPolygonF& P) {
  double A = 0;
  for (qsizetype i = 0; i < P.size(); ++i) {
    const QPointF& a = P[i];
    const QPointF& b = P[(i + 1) % P.size()];
    A += a.x() * b.y() - b.x() * a.y();
  }
  return A / 2;
}

// Closed loops of a building's outline lines, each a list of corners.
std::vector<QPolygonF> FootprintLoops(const std::vector<const TShadowLine*>& Lines) {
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
        if (SamePoint(Lines[k]->P1, End)) {
          Next = k;
        } else if (SamePoint(Lines[k]->P2, End)) {
          Next = k;
          Reverse = true;
        }
      }
      if (Next == Lines.size()) break;
      Used[Next] = true;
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
  if (std::fabs(Area) < 1e-9) return;
  // Every piece turns the same way, so overlaps never cancel.
  if (Area < 0) std::reverse(Piece.begin(), Piece.end());
  QPainterPath P;
  P.addPolygon(Piece);
  P.closeSubpath();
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
  bool Changed = true;
  while (Changed && P.size() >= 3) {
    Changed = false;
    for (qsizetype i = 0; i < P.size() && P.size() >= 3; ++i) {
      const QPointF& a = P[(i + P.size() - 1) % P.size()];
      const QPointF& b = P[i];
      const QPointF& c = P[(i + 1) % P.size()];
      const double Cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
      const double Scale = QLineF(a, b).length() * QLineF(b, c).length();
      if (std::fabs(Cross) <= 1e-9 * Scale) {
        P.remove(i);
        Changed = true;
        break;
      }
    }
  }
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
    int Around = 0;
    for (qsizetype j = 0; j < Parts.size(); ++j) {
      if (j != i && Parts[j].containsPoint(Parts[i].first(), Qt::OddEvenFill)) ++Around;
    }
    if (Around % 2 != 0) continue;
    QPolygonF P = Cleaned(Parts[i]);
    if (!P.isEmpty()) Result.push_back(P);
  }
  return Result;
}

// The outline starts where the shadow begins farthest to one side (the
// smallest position across the shadow direction, the nearest to the sun
// on ties) and runs away from the sun first, so that its second side lies
// on the shadow's far edge, where its time label goes.
void StartAcrossShadow(QPolygonF& P, Extended Bearing) {
  if (P.size() < 3) return;
  const double SinB = static_cast<double>(std::sin(Bearing)), CosB = static_cast<double>(std::cos(Bearing));
  auto Across = [&](const QPointF& V) { return V.x() * CosB - V.y() * SinB; };
  auto Along = [&](const QPointF& V) { return V.x() * SinB + V.y() * CosB; };
  qsizetype Start = 0;
  for (qsizetype i = 1; i < P.size(); ++i) {
    const double d = Across(P[i]) - Across(P[Start]);
    if (d < -1e-6 || (std::fabs(d) <= 1e-6 && Along(P[i]) < Along(P[Start]))) Start = i;
  }
  std::rotate(P.begin(), P.begin() + Start, P.end());
  if (Along(P.last()) > Along(P[1])) std::reverse(P.begin() + 1, P.end());
}

}  // namespace

std::vector<QPolygonF> ShadowOutlines(const TShadowData& Data, const TShadowParams& Params, double HourAngle) {
  const TSunPosition Sun = SunPosition(Params.Latitude * RadiansPerDegree, Params.Declination * RadiansPerDegree,
                                       HourAngle * RadiansPerDegree);
  const TShadowCast Cast = ShadowCastFor(Sun, Params.TrueNorth, Params.PlaneHeight, Params.InvScale);
  if (!Cast.Valid) return {};
  // Buildings by (group, layer), in the order of their first label.
  std::vector<std::pair<uint8_t, uint8_t>> Buildings;
  for (const TShadowLabel& H : Data.Labels) {
    if (H.State == 2) continue;
    const std::pair<uint8_t, uint8_t> Key{H.Group, H.Layer};
    if (std::find(Buildings.begin(), Buildings.end(), Key) == Buildings.end()) Buildings.push_back(Key);
  }
  QPainterPath All;
  All.setFillRule(Qt::WindingFill);
  for (const auto& [Group, Layer] : Buildings) {
    std::vector<const TShadowLine*> Lines;
    for (const TShadowLine& L : Data.Lines) {
      if (L.State != 2 && L.Group == Group && L.Layer == Layer) Lines.push_back(&L);
    }
    for (const QPolygonF& Loop : FootprintLoops(Lines)) Unite(All, Loop);
    for (const TShadowLine* L : Lines) {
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
  if (Inside) T.Intervals.emplace_back(Start, static_cast<int>(Minutes.size()) - 1);
  T.Total = std::min(T.Total, Cap);
  return T;
}

namespace {

// Counts per grid sample of the outlines covering it.
struct TCoverGrid {
  double X0 = 0, Y0 = 0, Cell = 0.1;
  int Cols = 0, Rows = 0;
  std::vector<int> Count;
  int At(int c, int r) const {
    if (c < 0 || r < 0 || c >= Cols || r >= Rows) return 0;
    return Count[static_cast<std::size_t>(r) * Cols + c];
  }
  QPointF Point(double c, double r) const { return QPointF(X0 + c * Cell, Y0 + r * Cell); }
};

TCoverGrid CoverGrid(const std::vector<std::vector<QPolygonF>>& Minutes) {
  TCoverGrid G;
  QRectF Box;
  for (const auto& Step : Minutes) {
    for (const QPolygonF& P : Step) Box = Box.isNull() ? P.boundingRect() : Box.united(P.boundingRect());
  }
  if (Box.isNull()) return G;
  constexpr double kMaxCells = 4.0e6;
  G.Cell = std::max(0.1, std::sqrt((Box.width() + 1) * (Box.height() + 1) / kMaxCells));
  // One empty sample all round, so that every boundary closes.
  G.X0 = Box.left() - G.Cell;
  G.Y0 = Box.top() - G.Cell;
  G.Cols = static_cast<int>(std::ceil(Box.width() / G.Cell)) + 3;
  G.Rows = static_cast<int>(std::ceil(Box.height() / G.Cell)) + 3;
  G.Count.assign(static_cast<std::size_t>(G.Cols) * G.Rows, 0);
  std::vector<int> Diff(static_cast<std::size_t>(G.Cols) + 1);
  std::vector<double> Cross;
  for (int r = 0; r < G.Rows; ++r) {
    const double Y = G.Y0 + r * G.Cell;
    std::fill(Diff.begin(), Diff.end(), 0);
    for (const auto& Step : Minutes) {
      // A sample shaded by two outlines of one minute counts once.
      std::vector<std::pair<int, int>> Spans;
      for (const QPolygonF& P : Step) {
        Cross.clear();
        for (qsizetype i = 0; i < P.size(); ++i) {
          const QPointF& a = P[i];
          const QPointF& b = P[(i + 1) % P.size()];
          if ((a.y() <= Y) == (b.y() <= Y)) continue;
          Cross.push_back(a.x() + (Y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
        }
        std::sort(Cross.begin(), Cross.end());
        for (std::size_t i = 0; i + 1 < Cross.size(); i += 2) {
          const int c0 = std::max(0, static_cast<int>(std::ceil((Cross[i] - G.X0) / G.Cell)));
          const int c1 = std::min(G.Cols - 1, static_cast<int>(std::floor((Cross[i + 1] - G.X0) / G.Cell)));
          if (c0 <= c1) Spans.emplace_back(c0, c1);
        }
      }
      std::sort(Spans.begin(), Spans.end());
      int Open = -1, Close = -2;
      for (const auto& [c0, c1] : Spans) {
        if (c0 > Close + 1) {
          if (Open >= 0) {
            ++Diff[static_cast<std::size_t>(Open)];
            --Diff[static_cast<std::size_t>(Close) + 1];
          }
          Open = c0;
          Close = c1;
        } else {
          Close = std::max(Close, c1);
        }
      }
      if (Open >= 0) {
        ++Diff[static_cast<std::size_t>(Open)];
        --Diff[static_cast<std::size_t>(Close) + 1];
      }
    }
    int Run = 0;
    for (int c = 0; c < G.Cols; ++c) {
      Run += Diff[static_cast<std::size_t>(c)];
      G.Count[static_cast<std::size_t>(r) * G.Cols + c] = Run;
    }
  }
  return G;
}

// Marching squares over the samples shaded more than Limit: segments
// between the middles of cell sides, joined into closed polygons.
std::vector<QPolygonF> TraceBoundaries(const TCoverGrid& G, int Limit) {
  // A cell side: 2 * (r * (Cols + 1) + c) for the bottom side of cell
  // (c, r), + 1 for its left side.
  auto Bottom = [&](int c, int r) { return 2LL * (static_cast<long long>(r) * (G.Cols + 1) + c); };
  auto Left = [&](int c, int r) { return Bottom(c, r) + 1; };
  auto Middle = [&](long long Side) {
    const long long Cell = Side / 2;
    const int r = static_cast<int>(Cell / (G.Cols + 1));
    const int c = static_cast<int>(Cell % (G.Cols + 1));
    return Side % 2 == 0 ? G.Point(c + 0.5, r) : G.Point(c, r + 0.5);
  };
  std::multimap<long long, long long> Links;
  auto Link = [&](long long a, long long b) {
    Links.emplace(a, b);
    Links.emplace(b, a);
  };
  for (int r = 0; r + 1 < G.Rows; ++r) {
    for (int c = 0; c + 1 < G.Cols; ++c) {
      const bool A = G.At(c, r) > Limit, B = G.At(c + 1, r) > Limit;
      const bool C = G.At(c + 1, r + 1) > Limit, D = G.At(c, r + 1) > Limit;
      const int Case = (A ? 1 : 0) | (B ? 2 : 0) | (C ? 4 : 0) | (D ? 8 : 0);
      const long long S = Bottom(c, r), E = Left(c + 1, r), N = Bottom(c, r + 1), W = Left(c, r);
      switch (Case) {
        case 1: case 14: Link(W, S); break;
        case 2: case 13: Link(S, E); break;
        case 3: case 12: Link(W, E); break;
        case 4: case 11: Link(E, N); break;
        case 6: case 9: Link(S, N); break;
        case 7: case 8: Link(W, N); break;
        case 5: Link(W, N); Link(S, E); break;
        case 10: Link(W, S); Link(E, N); break;
        default: break;
      }
    }
  }
  std::vector<QPolygonF> Result;
  while (!Links.empty()) {
    const long long Start = Links.begin()->first;
    long long Here = Start;
    QPolygonF P;
    for (;;) {
      P << Middle(Here);
      auto It = Links.find(Here);
      if (It == Links.end()) break;
      const long long Next = It->second;
      Links.erase(It);
      auto Back = Links.equal_range(Next);
      for (auto B = Back.first; B != Back.second; ++B) {
        if (B->second == Here) {
          Links.erase(B);
          break;
        }
      }
      Here = Next;
      if (Here == Start) break;
    }
    QPolygonF C = Cleaned(P);
    // A loop round one or two samples is the grid's own noise where an
    // outline edge runs along a row of samples, not a line of the diagram.
    if (!C.isEmpty() && std::fabs(SignedArea(C)) > 4 * G.Cell * G.Cell) Result.push_back(C);
  }
  return Result;
}

}  // namespace

std::vector<QPolygonF> EqualTimeLines(const std::vector<std::vector<QPolygonF>>& Minutes, int MinutesShaded) {
  const TCoverGrid G = CoverGrid(Minutes);
  if (G.Count.empty()) return {};
  return TraceBoundaries(G, MinutesShaded);
}
