// Offset copies: the move and copy commands fill the copy lists with them
// and the paste commits them back into the document. A copy is built afresh
// from the source's scaled values (its factor is 1) with tag 0.

#include <algorithm>
#include <memory>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"

namespace {


// Where, how and in which state a copy is made.
struct TCopyTarget {
  uint8_t State;
  uint8_t Layer;
  uint8_t Group;
  TFPoint Offset;

  // Only the state differs; offset, layer and group carry over. CopyDimensionPart uses this to
  // give a part its own state while it still moves with the whole.
  TCopyTarget WithState(uint8_t S) const { return TCopyTarget{S, Layer, Group, Offset}; }
};

// The arrow is tested first because it is itself a TMvkDot: without the test it would come out as
// a plain dot, losing its direction and head sizes.
std::unique_ptr<TMvkDot> CopyPoint(const TMvkDot& S, const TCopyTarget& T) {
  const TFPoint P = FPointPlus(S.GetPos(), T.Offset);
  if (const auto* A = dynamic_cast<const TMvkArrow*>(&S)) {
    return std::make_unique<TMvkArrow>(P, A->Direction, A->HeadSpread, A->HeadLength, A->Color,
                                       T.State, T.Layer, T.Group);
  }
  return std::make_unique<TMvkDot>(P, 0, S.Color, T.State, T.Layer, T.Group);
}

// With HonourDrag, an end that is not being dragged stays behind, so copying
// a line whose other end is dragged stretches it.
std::unique_ptr<TMvkLine> CopyLine(const TMvkLine& S, const TCopyTarget& T, bool HonourDrag) {
  TFPoint P1 = S.GetPos();
  TFPoint P2 = S.GetEndPos();
  // Each test names the opposite end's state: while the end point is dragged it is P1 that stays.
  // A line from (0,0) to (10,0) in state stDragEnd with offset (5,0) becomes (0,0) to (15,0). In a
  // state other than the two drag states both ends move.
  if (!HonourDrag || S.State != stDragEnd) P1 = FPointPlus(P1, T.Offset);
  if (!HonourDrag || S.State != stDragStart) P2 = FPointPlus(P2, T.Offset);
  return std::make_unique<TMvkLine>(P1, 0, P2, S.LineType, S.Color, T.State, T.Layer, T.Group);
}

// Every segment moves by the full offset whatever its own drag state, so neighbours that met still
// meet. Segments take the target's state, layer and group, not their own.
std::unique_ptr<TMvkCurve> CopyCurve(const TMvkCurve& S, const TCopyTarget& T) {
  auto C = std::make_unique<TMvkCurve>(FPointPlus(S.GetPos(), T.Offset), 0, S.LineType, S.Color, T.State,
                                       T.Layer, T.Group);
  C->SetCapacity(S.Count());
  for (const auto& Segment : S.Segments) C->Add(CopyLine(*Segment, T, false));
  return C;
}

std::unique_ptr<TMvkArc> CopyArc(const TMvkArc& S, const TCopyTarget& T, bool KeepReversed) {
  // The constructor takes the end angle before the start angle; swapping the two would turn the
  // sweep into a different one.
  auto A = std::make_unique<TMvkArc>(FPointPlus(S.GetPos(), T.Offset), 0, S.Tilt, S.EndAngle,
                                     S.StartAngle, S.Flatness, S.GetRadius(), S.LineType, S.Color,
                                     T.State, T.Layer, T.Group);
  if (KeepReversed) A->Reversed = S.Reversed;
  return A;
}

// Carries over what CopyText does not pass to the constructors, so that one routine serves plain
// texts and elevation labels alike.
void CopyTextLook(const TMvkText& S, TMvkText& C) {
  C.Color = S.Color;
  C.CharHeight = S.CharHeight;
  C.CharWidth = S.CharWidth;
  C.CharSpacing = S.CharSpacing;
  C.FontName = S.FontName;
  C.FontStyle = S.FontStyle;
  C.FillBack = S.FillBack;
  C.Anchor = S.Anchor;
  C.SetVertical(S.IsVertical());
}

// An elevation label stays one, its insertion point moved with it.
std::unique_ptr<TMvkText> CopyText(const TMvkText& S, const TCopyTarget& T) {
  const TFPoint P1 = FPointPlus(S.GetPos(), T.Offset);
  TFPoint P2;
  S.GetEndPos(P2);
  P2 = FPointPlus(P2, T.Offset);
  std::unique_ptr<TMvkText> C;
  if (const auto* H = dynamic_cast<const TMvkHeight*>(&S)) {
    // InsertPos is held unscaled, and the copy's factor is 1, so the factor is multiplied in here.
    // With InsertPos (3,4), factor 2 and offset (10,0) the copy's insertion point is (16,8).
    const TFPoint Insert{H->InsertPos.X * H->ScaleFactor, H->InsertPos.Y * H->ScaleFactor};
    auto Label = std::make_unique<TMvkHeight>(FPointPlus(Insert, T.Offset), S.GetTextKind(), S.Text,
                                              S.Angle, P2, T.State, T.Layer, T.Group);
    // The constructor was given the insertion point, so the label's own first point has to be set
    // separately.
    Label->SetPos(P1);
    C = std::move(Label);
  } else {
    C = std::make_unique<TMvkText>(P1, 0, S.GetTextKind(), S.Text, S.Angle, P2, T.State, T.Layer,
                                   T.Group);
  }
  CopyTextLook(S, *C);
  return C;
}

// A boundary part keeps its class; arcs keep the direction the fill walks them.
std::unique_ptr<TMvkData> CopyBoundaryPart(const TMvkData& S, const TCopyTarget& T) {
  // Drag states are ignored here too: a boundary line that left one end behind would no longer
  // meet its neighbours.
  if (const auto* L = dynamic_cast<const TMvkLine*>(&S)) return CopyLine(*L, T, false);
  if (const auto* C = dynamic_cast<const TMvkCurve*>(&S)) return CopyCurve(*C, T);
  if (const auto* A = dynamic_cast<const TMvkArc*>(&S)) return CopyArc(*A, T, true);
  return nullptr;
}

// Boundary parts are appended in the source's order and take the target's state, unlike the parts
// of a dimension.
std::unique_ptr<TMvkPaint> CopyPaint(const TMvkPaint& S, const TCopyTarget& T) {
  auto P = std::make_unique<TMvkPaint>(FPointPlus(S.GetPos(), T.Offset), 0, FPointPlus(S.GetEndPos(), T.Offset),
                                       S.BrushStyle, S.FillColor, T.State, T.Layer, T.Group);
  for (const auto& Part : S.Boundary) P->AppendBoundary(CopyBoundaryPart(*Part, T));
  return P;
}

// A dimension part of a given slot type, copied by its class; each part
// keeps its own state.
std::unique_ptr<TMvkData> CopyDimensionPart(const TMvkData* S, const TCopyTarget& T) {
  // An empty slot stays empty in the copy.
  if (S == nullptr) return nullptr;
  const TCopyTarget Own = T.WithState(S->State);
  if (const auto* L = dynamic_cast<const TMvkLine*>(S)) return CopyLine(*L, Own, false);
  if (const auto* A = dynamic_cast<const TMvkArc*>(S)) return CopyArc(*A, Own, false);
  // Arrows arrive here as dots and elevation labels as texts on the next line; CopyPoint and
  // CopyText sort out the exact class.
  if (const auto* D = dynamic_cast<const TMvkDot*>(S)) return CopyPoint(*D, Own);
  if (const auto* X = dynamic_cast<const TMvkText*>(S)) return CopyText(*X, Own);
  return nullptr;
}

// Copies a part into a slot of the same type. The class is checked before ownership is released: a
// copy that does not fit is still owned by Copy and is destroyed on return, leaving the slot
// empty. A null part takes the same way out.
template <class Slot>
std::unique_ptr<Slot> CopyInto(const std::unique_ptr<Slot>& Part, const TCopyTarget& T) {
  std::unique_ptr<TMvkData> Copy = CopyDimensionPart(Part.get(), T);
  if (dynamic_cast<Slot*>(Copy.get()) == nullptr) return nullptr;
  return std::unique_ptr<Slot>(static_cast<Slot*>(Copy.release()));
}

// Both points and all seven parts move by the one offset, so the dimension keeps its form.
std::unique_ptr<TMvkSize> CopySize(const TMvkSize& S, const TCopyTarget& T) {
  auto D =
      std::make_unique<TMvkSize>(FPointPlus(S.GetPos(), T.Offset), 0, S.DimOption, S.DimKind,
                                 FPointPlus(S.GetEndPos(), T.Offset), S.Color, T.State, T.Layer, T.Group);
  D->ExtLine1 = CopyInto(S.ExtLine1, T);
  D->ExtLine2 = CopyInto(S.ExtLine2, T);
  D->DimLine1 = CopyInto(S.DimLine1, T);
  D->DimLine2 = CopyInto(S.DimLine2, T);
  D->Mark1 = CopyInto(S.Mark1, T);
  D->Mark2 = CopyInto(S.Mark2, T);
  D->Label = CopyInto(S.Label, T);
  return D;
}

// A picture copy is a real one: the same file and pixels in a rectangle
// moved by the offset.
std::unique_ptr<TMvkData> CopyImage(const TMvkData& S, const TCopyTarget& T) {
  const auto* Picture = dynamic_cast<const TMvkImage*>(&S);
  if (Picture == nullptr) return nullptr;
  std::unique_ptr<TMvkData> C = Picture->Clone();
  auto* Copy = dynamic_cast<TMvkImage*>(C.get());
  if (Copy == nullptr) return nullptr;
  TFPoint End;
  Picture->GetEndPos(End);
  // The corners are worked out from the source picture, and the lines after this overwrite the
  // clone's state, layer, group, tag and mark, so none of the source's values remain in them.
  Copy->SetCorners(FPointPlus(Picture->GetPos(), T.Offset), FPointPlus(End, T.Offset));
  Copy->SetState(T.State);
  Copy->Layer = T.Layer;
  Copy->LayerGroup = T.Group;
  Copy->DataTag = 0;
  Copy->Mark = 0;
  return C;
}

// Null when the item is of another class, which BuildCopy turns into "no copy".
template <class T>
const T* As(const TMvkData& D) {
  return dynamic_cast<const T*>(&D);
}

// The list's kind picks the routine, not the item's class; an item that does not fit the kind, or
// an unhandled kind, gives null.
std::unique_ptr<TMvkData> BuildCopy(uint8_t ListKind, const TMvkData& S, const TCopyTarget& T) {
  switch (ListKind) {
    case lkDots:
      if (const auto* D = As<TMvkDot>(S)) return CopyPoint(*D, T);
      break;
    case lkLines:
      // Only here are drag states honoured, for lines that stand on their own.
      if (const auto* L = As<TMvkLine>(S)) return CopyLine(*L, T, true);
      break;
    case lkCurves:
      if (const auto* C = As<TMvkCurve>(S)) return CopyCurve(*C, T);
      break;
    case lkArcs:
      if (const auto* A = As<TMvkArc>(S)) return CopyArc(*A, T, false);
      break;
    case lkPaints:
      if (const auto* P = As<TMvkPaint>(S)) return CopyPaint(*P, T);
      break;
    case lkImages:
      return CopyImage(S, T);
    case lkTexts:
      if (const auto* X = As<TMvkText>(S)) return CopyText(*X, T);
      break;
    case lkSizes:
      if (const auto* Z = As<TMvkSize>(S)) return CopySize(*Z, T);
      break;
    default:
      break;
  }
  return nullptr;
}

}  // namespace

// The trial copy belongs to this call and is destroyed on return; it never enters the list. No
// copy counts as no shape.
bool TMvkList::CopyMakesShape(TFPoint Offset, const TMvkData& Source) const {
  const std::unique_ptr<TMvkData> Copy = CopyOf(Offset, Source);
  return Copy && MakesShape(*Copy);
}

// The copy keeps the source's state, layer and group and is handed to the caller without being
// added to the list.
std::unique_ptr<TMvkData> TMvkList::CopyOf(TFPoint Offset, const TMvkData& Source) const {
  const TCopyTarget Target{Source.State, Source.Layer, Source.LayerGroup, Offset};
  return BuildCopy(ListKind, Source, Target);
}

int TMvkList::CopyOffset(int Group, int Layer, bool KeepOwnLayer, uint8_t State, TFPoint Offset,
                         const TMvkData& Source) {
  if (KeepOwnLayer) {
    Group = Source.LayerGroup;
    Layer = Source.Layer;
  }
  // Clamped before narrowing to a byte: -1 becomes 0, where the cast alone would make it 255. The
  // copy's own fields and the bucket it is added to use the same clamped values, so they agree.
  Group = std::clamp(Group, 0, BucketCount - 1);
  Layer = std::clamp(Layer, 0, BucketCount - 1);
  const TCopyTarget Target{State, static_cast<uint8_t>(Layer), static_cast<uint8_t>(Group), Offset};
  std::unique_ptr<TMvkData> Copy = BuildCopy(ListKind, Source, Target);
  // -1 means nothing was added; otherwise the result is what AddCopy returns.
  if (!Copy) return -1;
  Copy->SetSubKind(Source.SubKind);
  return AddCopy(Group, Layer, std::move(Copy));
}
