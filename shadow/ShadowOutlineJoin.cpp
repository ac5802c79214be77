#include "shadow/ShadowOutlineJoin.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "shadow/ShadowEngine.h"

namespace {

// Points nearer than this (paper millimetres) are one point: far below the
// outlines' point tolerance of 0.001 mm, far above a double's noise.
constexpr double kTolerance = 1e-6;

struct TEdge {
  QPointF From, To;
};

bool Same(QPointF A, QPointF B) { return QLineF(A, B).length() <= kTolerance; }

std::vector<TEdge> EdgesOf(const QPolygonF& P) {
  std::vector<TEdge> Edges;
  for (qsizetype i = 0; i < P.size(); ++i) Edges.push_back({P[i], P[(i + 1) % P.size()]});
  return Edges;
}

// Where along E (0 at its start, 1 at its end) P lies, when P lies on E
// away from both ends; otherwise a negative number.
double InsideAlong(QPointF P, const TEdge& E) {
  const QPointF D = E.To - E.From;
  const double Length = std::hypot(D.x(), D.y());
  if (Length <= kTolerance) return -1;
  const double T = QPointF::dotProduct(P - E.From, D) / (Length * Length);
  if (T * Length <= kTolerance || (1 - T) * Length <= kTolerance) return -1;
  return QLineF(P, E.From + T * D).length() <= kTolerance ? T : -1;
}

// The edges cut at every vertex of Other that lies inside one of them.
std::vector<TEdge> CutAt(const std::vector<TEdge>& Edges, const QPolygonF& Other) {
  std::vector<TEdge> Cut;
  for (const TEdge& E : Edges) {
    std::vector<std::pair<double, QPointF>> At;
    for (const QPointF& V : Other) {
      const double T = InsideAlong(V, E);
      if (T > 0) At.emplace_back(T, V);
    }
    std::sort(At.begin(), At.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    QPointF From = E.From;
    for (const auto& [T, V] : At) {
      if (Same(From, V)) continue;
      Cut.push_back({From, V});
      From = V;
    }
    Cut.push_back({From, E.To});
  }
  return Cut;
}

// Both outlines' edges with every stretch they share taken out of both;
// Shared tells whether there was any.
std::vector<TEdge> UnsharedEdges(const QPolygonF& A, const QPolygonF& B, bool& Shared) {
  std::vector<TEdge> EA = CutAt(EdgesOf(A), B);
  std::vector<TEdge> EB = CutAt(EdgesOf(B), A);
  std::vector<bool> GoneA(EA.size(), false), GoneB(EB.size(), false);
  Shared = false;
  for (std::size_t i = 0; i < EA.size(); ++i) {
    for (std::size_t j = 0; j < EB.size() && !GoneA[i]; ++j) {
      if (GoneB[j] || !Same(EA[i].From, EB[j].To) || !Same(EA[i].To, EB[j].From)) continue;
      GoneA[i] = GoneB[j] = true;
      Shared = true;
    }
  }
  std::vector<TEdge> Left;
  for (std::size_t i = 0; i < EA.size(); ++i) {
    if (!GoneA[i]) Left.push_back(EA[i]);
  }
  for (std::size_t j = 0; j < EB.size(); ++j) {
    if (!GoneB[j]) Left.push_back(EB[j]);
  }
  return Left;
}

// The closed loops the edges form, each followed from an unused edge to the
// edge that starts where it ends; empty when an edge leads nowhere.
std::vector<QPolygonF> Loops(const std::vector<TEdge>& Edges) {
  std::vector<QPolygonF> Result;
  std::vector<bool> Used(Edges.size(), false);
  for (std::size_t s = 0; s < Edges.size(); ++s) {
    if (Used[s]) continue;
    Used[s] = true;
    QPolygonF Loop{Edges[s].From};
    QPointF End = Edges[s].To;
    while (!Same(End, Edges[s].From)) {
      std::size_t Next = Edges.size();
      for (std::size_t k = 0; k < Edges.size() && Next == Edges.size(); ++k) {
        if (!Used[k] && Same(Edges[k].From, End)) Next = k;
      }
      if (Next == Edges.size()) return {};
      Used[Next] = true;
      Loop << End;
      End = Edges[Next].To;
    }
    Result.push_back(Loop);
  }
  return Result;
}

// A and B joined into one outline, when they share boundary and what is
// left of both runs round one region; empty otherwise.
std::vector<QPolygonF> Joined(const QPolygonF& A, const QPolygonF& B) {
  bool Shared = false;
  const std::vector<TEdge> Left = UnsharedEdges(A, B, Shared);
  if (!Shared) return {};
  std::vector<QPolygonF> Outer;
  for (QPolygonF& Loop : Loops(Left)) {
    // Loops turning the other way are holes the join closed.
    if (SignedArea(Loop) > 0) Outer.push_back(std::move(Loop));
  }
  if (Outer.size() != 1) return {};
  return Outer;
}

}  // namespace

std::vector<QPolygonF> JoinTouchingOutlines(std::vector<QPolygonF> Outlines) {
  bool Again = true;
  while (Again) {
    Again = false;
    for (std::size_t i = 0; i < Outlines.size() && !Again; ++i) {
      for (std::size_t j = i + 1; j < Outlines.size() && !Again; ++j) {
        std::vector<QPolygonF> One = Joined(Outlines[i], Outlines[j]);
        if (One.empty()) continue;
        Outlines[i] = std::move(One.front());
        Outlines.erase(Outlines.begin() + static_cast<std::ptrdiff_t>(j));
        Again = true;
      }
    }
  }
  return Outlines;
}
