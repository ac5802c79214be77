#include "shadow/EqualTimeTrace.h"

#include <QLineF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "shadow/ShadowEngine.h"

namespace {

constexpr double kRowStep = 0.1;        // mm on the paper: the lines' resolution
constexpr double kOnWall = 1e-3;         // mm: a point this near a wall lies on it
constexpr int kBuilding = 1 << 20;       // a building's ground counts as shaded all the time
constexpr double kSimplify = 0.02;       // mm a dropped vertex may lie off its line
constexpr double kShortestLine = 0.3;    // mm; shorter pieces are the rows' own noise
constexpr double kSmallestRing = 0.05;   // mm²

// One polygon side crossing rows, by its lower end and its slope.
struct TSide {
  double YMin = 0, YMax = 0, XAtYMin = 0, DxDy = 0;
  int Owner = 0;  // index of its polygon
};

// A run of a row shaded longer than the limit; its ends are nodes.
struct TRun {
  double L = 0, R = 0;
};

struct TOwner {
  int Minute = 0;  // -1: a building
};

class TRowScanner {
 public:
  TRowScanner(const std::vector<std::vector<QPolygonF>>& Minutes, const std::vector<QPolygonF>& Footprints) {
    for (std::size_t m = 0; m < Minutes.size(); ++m) {
      for (const QPolygonF& P : Minutes[m]) Add(P, static_cast<int>(m));
    }
    for (const QPolygonF& P : Footprints) Add(P, -1);
    std::sort(Sides.begin(), Sides.end(), [](const TSide& a, const TSide& b) { return a.YMin < b.YMin; });
  }

  bool Empty() const { return Sides.empty(); }
  double Bottom() const { return MinY; }
  double Top() const { return MaxY; }

  // The runs of row Y shaded more than Limit minutes; rows must come in
  // rising order.
  std::vector<TRun> Row(double Y, int Limit) {
    while (Next < Sides.size() && Sides[Next].YMin <= Y) Active.push_back(Sides[Next++]);
    std::erase_if(Active, [Y](const TSide& S) { return S.YMax <= Y; });
    Crossings.clear();
    for (const TSide& S : Active) Crossings.emplace_back(S.Owner, S.XAtYMin + (Y - S.YMin) * S.DxDy);
    std::sort(Crossings.begin(), Crossings.end());
    // Each polygon's crossings pair into its spans; one minute's spans are
    // joined first, so that a point counts once per minute.
    Spans.clear();
    for (std::size_t i = 0; i + 1 < Crossings.size(); i += 2) {
      if (Crossings[i].first != Crossings[i + 1].first) {
        --i;  // an odd count (a touching vertex): resynchronise on the owner
        continue;
      }
      const int Minute = Owners[static_cast<std::size_t>(Crossings[i].first)].Minute;
      Spans.push_back({Minute, Crossings[i].second, Crossings[i + 1].second});
    }
    return RunsAbove(Limit);
  }

 private:
  struct TSpan {
    int Minute;
    double L, R;
    bool operator<(const TSpan& o) const { return Minute != o.Minute ? Minute < o.Minute : L < o.L; }
  };

  void Add(const QPolygonF& P, int Minute) {
    const int Owner = static_cast<int>(Owners.size());
    Owners.push_back({Minute});
    for (qsizetype i = 0; i < P.size(); ++i) {
      QPointF a = P[i], b = P[(i + 1) % P.size()];
      if (a.y() == b.y()) continue;
      if (a.y() > b.y()) std::swap(a, b);
      Sides.push_back({a.y(), b.y(), a.x(), (b.x() - a.x()) / (b.y() - a.y()), Owner});
      MinY = std::min(MinY, a.y());
      MaxY = std::max(MaxY, b.y());
    }
  }

  std::vector<TRun> RunsAbove(int Limit) {
    std::sort(Spans.begin(), Spans.end());
    Events.clear();
    for (std::size_t i = 0; i < Spans.size();) {
      TSpan Joined = Spans[i++];
      while (Joined.Minute >= 0 && i < Spans.size() && Spans[i].Minute == Joined.Minute && Spans[i].L <= Joined.R) {
        Joined.R = std::max(Joined.R, Spans[i++].R);
      }
      const int Weight = Joined.Minute < 0 ? kBuilding : 1;
      Events.emplace_back(Joined.L, Weight);
      Events.emplace_back(Joined.R, -Weight);
    }
    std::sort(Events.begin(), Events.end());
    std::vector<TRun> Runs;
    int Count = 0;
    for (std::size_t i = 0; i < Events.size();) {
      const double X = Events[i].first;
      const bool Was = Count > Limit;
      for (; i < Events.size() && Events[i].first == X; ++i) Count += Events[i].second;
      const bool Is = Count > Limit;
      if (!Was && Is) Runs.push_back({X, X});
      if (Was && !Is) Runs.back().R = X;
    }
    return Runs;
  }

  std::vector<TOwner> Owners;
  std::vector<TSide> Sides;
  std::vector<TSide> Active;
  std::size_t Next = 0;
  double MinY = 1e300, MaxY = -1e300;
  std::vector<std::pair<int, double>> Crossings;
  std::vector<TSpan> Spans;
  std::vector<std::pair<double, int>> Events;
};

// The runs' ends joined across each gap between two rows. Every end gets
// one link towards the row above and one towards the row below, so the
// links close into rings.
class TRunLinker {
 public:
  void AddRow(std::vector<TRun> Runs, double Y) {
    const int Base = static_cast<int>(Nodes.size());
    for (const TRun& R : Runs) {
      Nodes.push_back({QPointF(R.L, Y)});
      Nodes.push_back({QPointF(R.R, Y)});
    }
    Links.resize(Nodes.size(), {-1, -1});
    Rows.push_back({Base, std::move(Runs)});
    if (Rows.size() >= 2) LinkGap(Rows[Rows.size() - 2], Rows.back());
    if (Rows.size() > 2) Rows.erase(Rows.begin());
  }

  struct TNode {
    QPointF At;
  };
  std::vector<TNode> Nodes;
  std::vector<std::array<int, 2>> Ends;        // per link, its two nodes
  std::vector<std::array<int, 2>> Links;       // per node, its two links

 private:
  struct TRow {
    int Base = 0;
    std::vector<TRun> Runs;
  };

  static int Left(const TRow& R, std::size_t k) { return R.Base + 2 * static_cast<int>(k); }
  static int Right(const TRow& R, std::size_t k) { return R.Base + 2 * static_cast<int>(k) + 1; }

  void Link(int a, int b) {
    const int Id = static_cast<int>(Ends.size());
    Ends.push_back({a, b});
    for (const int n : {a, b}) {
      auto& Slot = Links[static_cast<std::size_t>(n)];
      (Slot[0] < 0 ? Slot[0] : Slot[1]) = Id;
    }
  }

  // Runs of the two rows that overlap form groups; a group's outer ends
  // join across the gap, the ends facing each other within one row join
  // along it, and a run overlapping nothing is closed on itself.
  void LinkGap(const TRow& A, const TRow& B) {
    const std::size_t nA = A.Runs.size(), nB = B.Runs.size();
    std::vector<std::size_t> Group(nA + nB);
    std::iota(Group.begin(), Group.end(), 0);
    const auto Find = [&Group](std::size_t i) {
      while (Group[i] != i) i = Group[i] = Group[Group[i]];
      return i;
    };
    for (std::size_t i = 0, j = 0; i < nA && j < nB;) {
      if (A.Runs[i].L < B.Runs[j].R && B.Runs[j].L < A.Runs[i].R) Group[Find(nA + j)] = Find(i);
      if (A.Runs[i].R < B.Runs[j].R) {
        ++i;
      } else {
        ++j;
      }
    }
    // Groups are contiguous in both rows: walk them in order.
    std::size_t i = 0, j = 0;
    while (i < nA || j < nB) {
      const bool FromA = j >= nB || (i < nA && A.Runs[i].L <= B.Runs[j].L);
      const std::size_t Root = Find(FromA ? i : nA + j);
      const std::size_t i0 = i, j0 = j;
      while (i < nA && Find(i) == Root) ++i;
      while (j < nB && Find(nA + j) == Root) ++j;
      if (j == j0) {
        Link(Left(A, i0), Right(A, i0));
        continue;
      }
      if (i == i0) {
        Link(Left(B, j0), Right(B, j0));
        continue;
      }
      Link(Left(A, i0), Left(B, j0));
      Link(Right(A, i - 1), Right(B, j - 1));
      for (std::size_t k = i0; k + 1 < i; ++k) Link(Right(A, k), Left(A, k + 1));
      for (std::size_t k = j0; k + 1 < j; ++k) Link(Right(B, k), Left(B, k + 1));
    }
  }

  std::vector<TRow> Rows;  // the last two rows
};

// Douglas-Peucker within kSimplify of the polyline.
QPolygonF Simplified(const QPolygonF& P) {
  if (P.size() < 3) return P;
  std::vector<bool> Keep(static_cast<std::size_t>(P.size()), false);
  Keep.front() = Keep.back() = true;
  std::vector<std::pair<qsizetype, qsizetype>> Todo{{0, P.size() - 1}};
  while (!Todo.empty()) {
    const auto [a, b] = Todo.back();
    Todo.pop_back();
    const QLineF Chord(P[a], P[b]);
    const double Length = Chord.length();
    double Far = -1;
    qsizetype At = -1;
    for (qsizetype k = a + 1; k < b; ++k) {
      const QPointF d = P[k] - P[a];
      const double Off = Length > 0 ? std::fabs(d.x() * Chord.dy() - d.y() * Chord.dx()) / Length : QLineF(P[a], P[k]).length();
      if (Off > Far) {
        Far = Off;
        At = k;
      }
    }
    if (At >= 0 && Far > kSimplify) {
      Keep[static_cast<std::size_t>(At)] = true;
      Todo.emplace_back(a, At);
      Todo.emplace_back(At, b);
    }
  }
  QPolygonF R;
  for (qsizetype k = 0; k < P.size(); ++k) {
    if (Keep[static_cast<std::size_t>(k)]) R << P[k];
  }
  return R;
}

double Length(const QPolygonF& P) {
  double L = 0;
  for (qsizetype i = 1; i < P.size(); ++i) L += QLineF(P[i - 1], P[i]).length();
  return L;
}

bool NearFootprint(const QPointF& X, const std::vector<QPolygonF>& Footprints) {
  for (const QPolygonF& F : Footprints) {
    if (F.containsPoint(X, Qt::OddEvenFill)) return true;
    for (qsizetype i = 0; i < F.size(); ++i) {
      const QPointF a = F[i], b = F[(i + 1) % F.size()];
      const QLineF Side(a, b);
      const double L2 = Side.dx() * Side.dx() + Side.dy() * Side.dy();
      const double t = L2 > 0 ? std::clamp(((X.x() - a.x()) * Side.dx() + (X.y() - a.y()) * Side.dy()) / L2, 0.0, 1.0) : 0.0;
      if (QLineF(X, a + t * (b - a)).length() < kOnWall) return true;
    }
  }
  return false;
}

// The parts of the link A-B off the buildings, as parameter spans along
// it: the link is cut where it meets a wall, and a piece inside a building
// or along a wall goes.
std::vector<std::pair<double, double>> OffBuildings(QPointF A, QPointF B, const std::vector<QPolygonF>& Footprints) {
  std::vector<double> Cuts{0, 1};
  const QLineF Link(A, B);
  for (const QPolygonF& F : Footprints) {
    for (qsizetype i = 0; i < F.size(); ++i) {
      QPointF X;
      if (Link.intersects(QLineF(F[i], F[(i + 1) % F.size()]), &X) != QLineF::BoundedIntersection) continue;
      const double L2 = Link.dx() * Link.dx() + Link.dy() * Link.dy();
      if (L2 > 0) Cuts.push_back(std::clamp(QPointF::dotProduct(X - A, B - A) / L2, 0.0, 1.0));
    }
  }
  std::sort(Cuts.begin(), Cuts.end());
  std::vector<std::pair<double, double>> Spans;
  for (std::size_t k = 0; k + 1 < Cuts.size(); ++k) {
    const double t0 = Cuts[k], t1 = Cuts[k + 1];
    if (t1 <= t0) continue;
    if (NearFootprint(A + (t0 + t1) / 2 * (B - A), Footprints)) continue;
    if (!Spans.empty() && Spans.back().second == t0) {
      Spans.back().second = t1;
    } else {
      Spans.emplace_back(t0, t1);
    }
  }
  return Spans;
}

// The rings of links, cut where they meet a building.
std::vector<TEqualTimeLine> RingsOf(const TRunLinker& G, const std::vector<QPolygonF>& Footprints) {
  const std::size_t nLinks = G.Ends.size();
  std::vector<bool> Done(nLinks, false);
  std::vector<TEqualTimeLine> Lines;
  for (std::size_t Start = 0; Start < nLinks; ++Start) {
    if (Done[Start]) continue;
    QPolygonF Ring;
    std::size_t e = Start;
    int Here = G.Ends[Start][0];
    do {
      Done[e] = true;
      Ring << G.Nodes[static_cast<std::size_t>(Here)].At;
      Here = G.Ends[e][0] == Here ? G.Ends[e][1] : G.Ends[e][0];
      const auto& Slot = G.Links[static_cast<std::size_t>(Here)];
      e = static_cast<std::size_t>(Slot[0] == static_cast<int>(e) ? Slot[1] : Slot[0]);
    } while (e != Start && !Done[e]);
    const qsizetype m = Ring.size();
    // Link k runs from Ring[k] to Ring[k + 1]. The parts off the buildings
    // become pieces; the piece running over the ring's start joins the
    // first one, and a ring no building touches stays whole.
    std::vector<QPolygonF> Pieces;
    QPolygonF Piece;
    bool Broken = false, FirstAtStart = false;
    const auto Break = [&] {
      if (!Broken) FirstAtStart = !Piece.isEmpty();
      Broken = true;
      if (!Piece.isEmpty()) Pieces.push_back(Piece);
      Piece.clear();
    };
    const auto Extend = [&Piece](QPointF P) {
      if (Piece.isEmpty() || Piece.last() != P) Piece << P;
    };
    for (qsizetype k = 0; k < m; ++k) {
      const QPointF A = Ring[k], B = Ring[(k + 1) % m];
      const auto Spans = OffBuildings(A, B, Footprints);
      if (Spans.empty()) Break();
      for (const auto& [t0, t1] : Spans) {
        if (t0 > 0) Break();
        Extend(A + t0 * (B - A));
        Extend(A + t1 * (B - A));
        if (t1 < 1) Break();
      }
    }
    if (!Broken) {
      QPolygonF Kept = Simplified(Piece);  // ends where it began
      Kept.removeLast();
      if (std::fabs(SignedArea(Kept)) >= kSmallestRing) Lines.push_back({Kept, true});
      continue;
    }
    if (!Piece.isEmpty()) {
      if (FirstAtStart && !Pieces.empty()) {
        Piece.removeLast();  // the ring's start, which the first piece begins with
        Pieces.front() = Piece + Pieces.front();
      } else {
        Pieces.push_back(Piece);
      }
    }
    for (const QPolygonF& P : Pieces) {
      if (P.size() >= 2 && Length(P) >= kShortestLine) Lines.push_back({Simplified(P), false});
    }
  }
  return Lines;
}

}  // namespace

std::vector<TEqualTimeLine> TraceEqualTimeLines(const std::vector<std::vector<QPolygonF>>& Minutes,
                                                const std::vector<QPolygonF>& Footprints, int MinutesShaded) {
  TRowScanner Scanner(Minutes, Footprints);
  if (Scanner.Empty()) return {};
  // Rows halfway between the multiples of the step, below and above every
  // outline, so that every ring closes and few rows meet a vertex.
  const double First = (std::floor(Scanner.Bottom() / kRowStep) - 0.5) * kRowStep;
  const long Rows = std::lround(std::ceil((Scanner.Top() - First) / kRowStep)) + 2;
  TRunLinker Linker;
  for (long r = 0; r < Rows; ++r) {
    const double Y = First + static_cast<double>(r) * kRowStep;
    Linker.AddRow(Scanner.Row(Y, MinutesShaded), Y);
  }
  return RingsOf(Linker, Footprints);
}
