/*
 * Turns lines and arcs of the drawing into the ordered boundary of a paint region, working on
 * copies. For picked entities, OutlinePartOf makes the copy, JoinOutlineParts trims two neighbours
 * to their corner and CloseOnFirstPart fits the first part to the last corner; the shared
 * TPaintOutline holds this work for DrawPaintOutline and EndPaintOutline. ChainOutline instead
 * finds the boundary itself, letting a TChain walk from end to touching end. InsertOutlineRegion
 * hands a region over to the document.
 */
#include "operations/PaintOutline.h"

#include <algorithm>
#include <array>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"
#include "operations/CornerJoin.h"

namespace {

// Ends closer than this touch.
constexpr Extended kTouching = 0.001L;
constexpr uint8_t kAuxiliaryLineType = 9;
constexpr uint8_t kHollowBrush = 1;

void MarkAsPart(TMvkData& Part, uint8_t LineType) {
  Part.LayerGroup = 0;
  Part.Layer = 0;
  Part.State = stSelected;
  Part.Color = 1;
  Part.LineType = LineType;
}

TFPoint ArcStart(const TMvkArc& Arc) {
  TFPoint P;
  Arc.GetStartPoint(P);
  return P;
}

TFPoint ArcEnd(const TMvkArc& Arc) {
  TFPoint P;
  Arc.GetEndPoint(P);
  return P;
}

// The end of Line farther from X.
TFPoint FartherEnd(const TMvkLine& Line, TFPoint X) {
  const TFPoint A = Line.GetPos(), B = Line.GetEndPos();
  return FPointDistance(A, X) >= FPointDistance(B, X) ? A : B;
}

// The two ends of a part as drawn: a line's points, an arc's start and end.
std::array<TFPoint, 2> EndsOf(const TMvkData& Part) {
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(&Part)) return {ArcStart(*Arc), ArcEnd(*Arc)};
  TFPoint End = Part.GetPos();
  Part.GetEndPos(End);
  return {Part.GetPos(), End};
}

// How far P lies from the nearer end of Part.
Extended FromEnds(const TMvkData& Part, TFPoint P) {
  const std::array<TFPoint, 2> Ends = EndsOf(Part);
  return std::min(FPointDistance(P, Ends[0]), FPointDistance(P, Ends[1]));
}

// The end of Line at its corner with Other.
TFPoint EndNearer(const TMvkLine& Line, const TMvkData& Other) {
  const TFPoint A = Line.GetPos(), B = Line.GetEndPos();
  return FromEnds(Other, A) <= FromEnds(Other, B) ? A : B;
}

// An auxiliary line passes whatever its colour. With a Start of type 1 and colour 2, a type 1 line
// of colour 3 is refused, but a type 9 line of colour 3 is taken.
bool Matches(const TMvkData& Candidate, const TMvkData& Start) {
  if (Candidate.State == stDeleted) return false;
  if (Candidate.LineType == kAuxiliaryLineType) return true;
  return Candidate.LineType == Start.LineType && Candidate.Color == Start.Color;
}

// The state of one walk: End is the loose end that the next part must touch, and it moves on with
// each part taken. Start is barred until another part has been taken; taking Start then closes the
// chain.
struct TChain {
  const TMvkData& Start;
  TMvkPaint& Region;
  std::vector<TMvkData*>& Used;
  TFPoint End;
  bool Started = false;
  bool Closed = false;
  const TMvkData* LastLine = nullptr;
  const TMvkData* LastArc = nullptr;

  bool Skip(const TMvkData& D, const TMvkData* Last) const {
    if (&D == Last) return true;
    // Start is settled before the Used and Matches tests, as it has to be accepted a second time
    // in order to close the loop.
    if (&D == &Start) return !Started;
    return std::find(Used.begin(), Used.end(), &D) != Used.end() || !Matches(D, Start);
  }

  // Part is the copy that goes into Region, while D, the drawing's own entity, is what Used
  // remembers and what is compared with Start.
  void Take(TMvkData& D, std::unique_ptr<TMvkData> Part, TFPoint NewEnd) {
    MarkAsPart(*Part, 2);
    Region.AppendBoundary(std::move(Part));
    Used.push_back(&D);
    End = NewEnd;
    Started = true;
    Closed = &D == &Start;
  }

  // The copy is turned to run away from End. With End at (0, 0), a line from (10, 0) to (0, 0)
  // touches with its second point, so its part runs from (0, 0) to (10, 0) and End becomes (10,
  // 0).
  bool TryLine(TMvkData& D) {
    auto* Line = dynamic_cast<TMvkLine*>(&D);
    if (Line == nullptr || Skip(D, LastLine)) return false;
    const TFPoint A = Line->GetPos(), B = Line->GetEndPos();
    bool Forward = FPointDistance(A, End) < kTouching;
    if (!Forward && !(FPointDistance(B, End) < kTouching)) return false;
    auto Part = OutlinePartOf(D, false);
    Part->SetPos(Forward ? A : B);
    Part->SetEndPos(Forward ? B : A);
    Take(D, std::move(Part), Forward ? B : A);
    LastLine = &D;
    return true;
  }

  bool TryArc(TMvkData& D) {
    auto* Arc = dynamic_cast<TMvkArc*>(&D);
    if (Arc == nullptr || Skip(D, LastArc)) return false;
    const TFPoint A = ArcStart(*Arc), B = ArcEnd(*Arc);
    bool Forward = FPointDistance(A, End) < kTouching;
    if (!Forward && !(FPointDistance(B, End) < kTouching)) return false;
    auto Part = OutlinePartOf(D, false);
    // An arc's ends are not swapped as a line's are; the flag records that the outline runs
    // through it from its end to its start.
    static_cast<TMvkArc&>(*Part).Reversed = Forward ? 0 : 1;
    Take(D, std::move(Part), Forward ? B : A);
    LastArc = &D;
    return true;
  }

  // One pass over the bucket; true when a part was found.
  bool Pass(const TMvkList* List, bool Lines) {
    if (List == nullptr) return false;
    bool Found = false;
    const int From = List->LayerStart(Start.LayerGroup, Start.Layer);
    const int To = From + List->LayerCount(Start.LayerGroup, Start.Layer);
    // End moves during the loop, so entities stored in chain order are all taken in one pass,
    // while those stored the other way round need further passes.
    for (int i = From; i < To && !Closed; ++i) {
      TMvkData* D = List->Item(i);
      if (D != nullptr && (Lines ? TryLine(*D) : TryArc(*D))) Found = true;
    }
    return Found;
  }
};

}  // namespace

void TPaintOutline::Clear() {
  Region.reset();
  Part.reset();
  Picks.clear();
  LastPick = nullptr;
  Clicks.clear();
}

// Created at the first call and shared by all callers, so a change made through the reference is
// seen by the drawing and ending functions too.
TPaintOutline& PaintOutline() {
  static TPaintOutline Outline;
  return Outline;
}

std::unique_ptr<TMvkPaint> NewOutlineRegion(const TMvkCanvasModel& Canvas) {
  return std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{0, 0}, Canvas.CurBrushStyle, Canvas.CurPaintColor, 0,
                                     Canvas.CurLayer, Canvas.CurGroup);
}

std::unique_ptr<TMvkData> OutlinePartOf(const TMvkData& Entity, bool FirstPart) {
  if (const auto* Line = dynamic_cast<const TMvkLine*>(&Entity)) {
    // The points are read from the entity before the copy's scale becomes 1 and written back after
    // it, so the copy holds the shown coordinates at the new scale. The arc below does the same
    // with its centre and radius.
    const TFPoint A = Line->GetPos(), B = Line->GetEndPos();
    auto Part = Line->Clone();
    Part->ScaleFactor = 1;
    Part->SetPos(A);
    Part->SetEndPos(B);
    Part->SubKind = 0;
    MarkAsPart(*Part, FirstPart ? 1 : 2);
    return Part;
  }
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(&Entity)) {
    const TFPoint Centre = Arc->GetPos();
    const float Radius = Arc->GetRadius();
    auto Part = Arc->Clone();
    Part->ScaleFactor = 1;
    Part->SetPos(Centre);
    auto& Copy = static_cast<TMvkArc&>(*Part);
    Copy.SetField(1, Radius);
    Copy.Reversed = 0;
    Part->SubKind = 0;
    MarkAsPart(*Part, FirstPart ? 1 : 2);
    return Part;
  }
  return nullptr;
}

// For example, with no Before, First (0, 0)-(8+2, 0) is best read as (0, 0)-(10, 0): crossing
// Second (8, -1)-(8, 5) at (8, 0), First becomes (0, 0)-(8, 0) and Second (8, 0)-(8, 5), each
// keeping its end farther from the crossing.
bool JoinOutlineParts(TMvkCanvasModel& Canvas, TMvkData& First, TFPoint FirstClick, TMvkData& Second,
                      TFPoint SecondClick, const TMvkData* Before) {
  auto* A = dynamic_cast<TMvkLine*>(&First);
  auto* B = dynamic_cast<TMvkLine*>(&Second);
  if (A == nullptr || B == nullptr) return CornerJoin(Canvas, FirstClick, SecondClick, First, Second, false, false).Done;
  TFPoint X;
  // The crossing is checked before either line is changed, so two lines refused here keep their
  // points.
  if (LineIntersection(X, A->GetPos(), A->GetEndPos(), B->GetPos(), B->GetEndPos()) >= 4 || !IsFinitePoint(X) ||
      !IsStorableCoordinate(X.X) || !IsStorableCoordinate(X.Y)) {
    return false;
  }
  A->SetPos(Before == nullptr ? FartherEnd(*A, X) : EndNearer(*A, *Before));
  A->SetEndPos(X);
  // The end is read before SetPos overwrites the start, since the farther end may be that very
  // start.
  const TFPoint BEnd = FartherEnd(*B, X);
  B->SetPos(X);
  B->SetEndPos(BEnd);
  return true;
}

// With First (0, 0)-(8, 0), Next starting at (8, 0) and Corner (2, 0), the end at (8, 0) is kept
// and First becomes (2, 0)-(8, 0). An arc is left as it is.
void CloseOnFirstPart(TMvkData& First, const TMvkData& Next, TFPoint Corner) {
  auto* Line = dynamic_cast<TMvkLine*>(&First);
  if (Line == nullptr) return;
  const TFPoint Kept = EndNearer(*Line, Next);
  Line->SetPos(Corner);
  Line->SetEndPos(Kept);
}

void DrawPaintOutline(TMvkCanvasModel& Canvas) {
  TPaintOutline& O = PaintOutline();
  if (O.Region) {
    for (const auto& Part : O.Region->Boundary) Canvas.DrawData(*Part, dmNormal);
  }
  // The latest pick's part is not yet in Region's boundary and has to be drawn on its own.
  if (O.Part) Canvas.DrawData(*O.Part, dmNormal);
  Canvas.ScreenChanged();
}

void EndPaintOutline(TMvkCanvasModel& Canvas) {
  TPaintOutline& O = PaintOutline();
  // Read before Clear, which empties both pointers and would hide that a repaint is due.
  const bool Shown = O.Region || O.Part;
  O.Clear();
  O.Kept.reset();
  if (Shown) Canvas.Invalidate();
}

// Returns null when the document has no paint list or Region is null; a region passed in is then
// freed, as this function owns it.
TMvkPaint* InsertOutlineRegion(TMvkCanvasModel& Canvas, std::unique_ptr<TMvkPaint> Region, bool Hollow) {
  TMvkList* Paints = Canvas.DocLists[lkPaints];
  if (Paints == nullptr || !Region) return nullptr;
  TMvkPaint* Raw = Region.get();
  // Colour, brush, group and layer are taken from the canvas now, replacing those the region was
  // created with, so a change made in between counts.
  Raw->FillColor = Canvas.CurPaintColor;
  Raw->BrushStyle = Hollow ? kHollowBrush : Canvas.CurBrushStyle;
  // The mask keeps the number within 0..15, and both numbers must be set before InsertInLayer,
  // which is given them to choose the bucket.
  Raw->LayerGroup = static_cast<uint8_t>(Canvas.CurGroup & 15);
  Raw->Layer = static_cast<uint8_t>(Canvas.CurLayer & 15);
  Raw->State = stNormal;
  // The parts were shown selected while picked; the drawing keeps them as
  // its file does.
  for (const auto& Part : Raw->Boundary) Part->State = stNormal;
  Paints->InsertInLayer(Raw->LayerGroup, Raw->Layer, std::move(Region));
  Canvas.LogChange(Raw, ckAdded, lkPaints);
  return Raw;
}

// Start's own part is appended last, when the walk returns to it. For a square whose Start runs
// (0, 0)-(10, 0), the boundary begins with the side at (10, 0) and ends with Start. On false,
// Region and Used keep the parts taken before the dead end.
bool ChainOutline(const TMvkList* Lines, const TMvkList* Arcs, const TMvkData& Start, TMvkPaint& Region,
                  std::vector<TMvkData*>& Used) {
  TFPoint End;
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(&Start)) {
    End = ArcEnd(*Arc);
  } else if (dynamic_cast<const TMvkLine*>(&Start) != nullptr) {
    End = static_cast<const TMvkLine&>(Start).GetEndPos();
  } else {
    return false;
  }
  TChain Chain{Start, Region, Used, End};
  while (!Chain.Closed) {
    const bool Found = Chain.Pass(Lines, true);
    if (Chain.Closed) break;
    // The arc pass stands first in the condition so that it runs even when a line was found. A
    // round that takes nothing ends the walk; any other adds to Used, so the loop cannot go on for
    // ever.
    if (!(Chain.Pass(Arcs, false) || Found)) return false;
  }
  return true;
}
