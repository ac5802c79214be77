// The selection: clearing and reselecting, the selection filter, and the
// operations on the selected entities, each change logged for undo.

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/MvkCanvasSelect.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "core/MvkShapeCheck.h"
#include "core/SelectionWindow.h"

namespace {

// Carries out selection commands by walking the document lists from lkDots to lkSizes and picking
// entities by their State, so the selection is nothing but marks on the entities themselves. The
// filter shifts entities between stSelected and stFiltered, and the operations then pass over the
// filtered ones. ApplyToSelected makes all its checks first, trying moves and mirrors on clones,
// and only then hands each entity to ApplyOne. Geometry and attributes are changed after the
// entity has been logged. No method here closes the undo step.
constexpr uint8_t FirstSelectable = lkDots;
constexpr uint8_t LastSelectable = lkSizes;

// The states an operation acts on: besides plain selection, the marks ClearWorkingMarks takes off.
// Filtered and remembered entities do not count.
bool IsTreatedState(uint8_t State) {
  return State == stSelected || State == stDragStart || State == stDragEnd ||
         State == stPartlyInside;
}

}  // namespace

// Entities in the drag and partly inside states keep them; those are left to ClearWorkingMarks.
void TMvkCanvasSelect::ClearSelection() {
  for (uint8_t Kind = FirstSelectable; Kind <= LastSelectable; ++Kind) {
    TMvkList* List = DocLists[Kind];
    for (int i = 0; i < List->Count(); ++i) {
      TMvkData& E = *List->Item(i);
      if (E.State == stSelected || E.State == stFiltered) {
        E.SetState(stNormal);
        DrawData(E, dmNormal);
      } else if (E.State == stRemembered) {
        E.SetState(stNormal);
      }
    }
  }
}

void TMvkCanvasSelect::ClearWorkingMarks() {
  for (uint8_t Kind = FirstSelectable; Kind <= LastSelectable; ++Kind) {
    TMvkList* List = DocLists[Kind];
    // A null list is passed over here, whereas the other walks need every list in the range to
    // exist.
    for (int i = 0; List != nullptr && i < List->Count(); ++i) {
      TMvkData& E = *List->Item(i);
      if (E.State != stDragStart && E.State != stDragEnd && E.State != stPartlyInside) continue;
      E.SetState(stNormal);
      DrawData(E, dmNormal);
    }
  }
}

// Brings back what opRemember, opRememberRange or ApplyCurrentAttrs marked, so it must run before
// ClearSelection, which drops those marks.
void TMvkCanvasSelect::ReselectRemembered() {
  for (uint8_t Kind = FirstSelectable; Kind <= LastSelectable; ++Kind) {
    TMvkList* List = DocLists[Kind];
    for (int i = 0; i < List->Count(); ++i) {
      TMvkData& E = *List->Item(i);
      if (E.State != stRemembered) continue;
      E.SetState(stSelected);
      DrawData(E, dmNormal);
    }
  }
}

// ---- the filter ----

bool TMvkCanvasSelect::FilterPasses(const TMvkData& E, uint8_t Kind, int Scope, int Filter,
                                    const std::array<bool, 6>& Exclude,
                                    const std::array<bool, 10>& Colours,
                                    const std::array<bool, 9>& LineTypes) const {
  // Group and layer must both match: the same layer number in another group is outside. Scope 1
  // keeps the current bucket, 2 everything else, other values both.
  const bool InCurrentBucket = E.LayerGroup == CurGroup && E.Layer == CurLayer;
  if ((Scope == 1 && !InCurrentBucket) || (Scope == 2 && InCurrentBucket)) return false;
  switch (Filter) {
    case 0:
      // Exclude is indexed by sub-kind less one here, while its entries 3, 4 and 5 stand for dots,
      // paints and sizes.
      if (E.SubKind >= skHatching && E.SubKind <= skSymbol && Exclude[E.SubKind - 1u]) return false;
      if ((Kind == lkDots && Exclude[3]) || (Kind == lkPaints && Exclude[4]) ||
          (Kind == lkSizes && Exclude[5])) {
        return false;
      }
      break;
    case 1:
    case 2:
    case 3:
      if (E.SubKind != Filter) return false;
      break;
    case 4:
      if (Kind != lkDots) return false;
      break;
    case 5:
      if (Kind != lkPaints) return false;
      break;
    // FilterSelection lets through only 0 to 6, so from there this is Filter 6.
    default:
      if (Kind != lkSizes) return false;
      break;
  }
  // Colour numbers start at 1: colour 3 is looked up in Colours[2]. Numbers outside the table,
  // such as 0 or 11, pass unjudged; line types below work alike.
  if (Kind <= lkArcs && E.Color >= 1 && E.Color <= Colours.size() && !Colours[E.Color - 1u]) {
    return false;
  }
  if (Kind >= lkLines && Kind <= lkArcs && E.LineType >= 1 && E.LineType <= LineTypes.size() &&
      !LineTypes[E.LineType - 1u]) {
    return false;
  }
  return true;
}

void TMvkCanvasSelect::FilterSelection(int Scope, int Filter, const std::array<bool, 6>& Exclude,
                                       const std::array<bool, 10>& Colours,
                                       const std::array<bool, 9>& LineTypes) {
  if (Filter < 0 || Filter > 6) return;
  for (uint8_t Kind = FirstSelectable; Kind <= LastSelectable; ++Kind) {
    TMvkList* List = DocLists[Kind];
    for (int i = 0; i < List->Count(); ++i) {
      TMvkData& E = *List->Item(i);
      // Filtered entities are judged again too, so a looser filter gives back what a stricter one
      // took away.
      if (E.State != stSelected && E.State != stFiltered) continue;
      const bool Passes = FilterPasses(E, Kind, Scope, Filter, Exclude, Colours, LineTypes);
      const uint8_t NewState = Passes ? stSelected : stFiltered;
      if (NewState == E.State) continue;
      E.SetState(NewState);
      DrawData(E, dmNormal);
    }
  }
}

// ---- operations on the selection ----

bool TMvkCanvasSelect::MirrorAxis(TFPoint P, const TMvkLine* Axis, TFPoint& A, TFPoint& B) const {
  const TMvkLine* Line = Axis;
  if (Line == nullptr && std::fabs(P.X) < 1e9f) {
    Line = dynamic_cast<const TMvkLine*>(DocLists[lkLines]->Item(RoundHalfAway(P.X)));
  }
  if (Line == nullptr) return false;
  // Read once: the axis line may itself be among the entities mirrored.
  A = Line->GetPos();
  B = Line->GetEndPos();
  // Two equal ends give no direction to mirror about. A and B have been written even then.
  return !(A == B);
}

// Tries the operation on a clone, leaving E untouched. An entity that cannot be cloned counts as
// failing, which stops the whole operation.
bool TMvkCanvasSelect::StaysShape(const TMvkData& E, int Op, TFPoint D, TFPoint A, TFPoint B) {
  const std::unique_ptr<TMvkData> Trial = E.Clone();
  if (!Trial) return false;
  if (Op == opMove) {
    Trial->Move(D);
  } else {
    Trial->Mirror(A, B);
  }
  return MakesShape(*Trial);
}

// Turns an offset given along the crosshair into world axes: at a CrossAngle of pi/2, (10, 0)
// becomes (0, 10).
TFPoint TMvkCanvasSelect::TurnedOffset(TFPoint P) const {
  const double C = std::cos(CrossAngle);
  const double S = std::sin(CrossAngle);
  return TFPoint{static_cast<float>(C * P.X - S * P.Y), static_cast<float>(S * P.X + C * P.Y)};
}

// Counts the entities a move by P would leave where they are, comparing each moved clone with its
// original. Nothing is changed, and what cannot be cloned is not counted.
int TMvkCanvasSelect::SelectedStayingPut(TFPoint P) const {
  const TFPoint D = TurnedOffset(P);
  int N = 0;
  for (uint8_t Kind = FirstSelectable; Kind <= LastSelectable; ++Kind) {
    const TMvkList& List = *DocLists[Kind];
    for (int i = 0; i < List.Count(); ++i) {
      const TMvkData& E = *List.Item(i);
      if (!IsTreatedState(E.State)) continue;
      const std::unique_ptr<TMvkData> Trial = E.Clone();
      if (!Trial) continue;
      Trial->Move(D);
      N += LiesAt(*Trial, E);
    }
  }
  return N;
}

int TMvkCanvasSelect::SelectedLeavingShape(int Op, TFPoint D, TFPoint A, TFPoint B) const {
  int N = 0;
  for (uint8_t Kind = FirstSelectable; Kind <= LastSelectable; ++Kind) {
    const TMvkList& List = *DocLists[Kind];
    for (int i = 0; i < List.Count(); ++i) {
      const TMvkData& E = *List.Item(i);
      if (IsTreatedState(E.State) && !StaysShape(E, Op, D, A, B)) ++N;
    }
  }
  return N;
}

// Redraw 0 draws every change at once and 1 draws none. With other values a move or mirror still
// draws, but deleting and remembering do not. Copying never draws.
void TMvkCanvasSelect::ApplyOne(TMvkData& E, uint8_t Kind, int Op, int Redraw, TFPoint P, TFPoint D,
                                TFPoint A, TFPoint B, const std::array<TFPoint, 5>& Window) {
  switch (Op) {
    case opCopy: {
      TMvkList& Copies = *CopyLists[Kind];
      // P is negated as given, not turned by CrossAngle as D is: (30, 20) gives (-30, -20).
      const TFPoint Back{-P.X, -P.Y};
      // Only lines to arcs are clipped at the window; a partly inside entity of another kind is
      // copied whole.
      if (E.State == stPartlyInside && Kind >= lkLines && Kind <= lkArcs) {
        Copies.ClipCopy(E.LayerGroup, E.Layer, true, E.State, Back, E, Window);
      } else {
        Copies.CopyOffset(E.LayerGroup, E.Layer, true, E.State, Back, E);
      }
      break;
    }
    case opDelete:
      // The erase must come before the log takes E out of its list.
      if (Redraw == 0) DrawData(E, dmErase);
      // The log takes the entity out of its list and keeps it, so that the
      // step brings it back as it was.
      LogChange(&E, ckDeleted, Kind);
      break;
    case opRemember:
    case opRememberRange:
      E.SetState(stRemembered);
      if (Redraw == 0) DrawData(E, dmNormal);
      break;
    default:  // move, mirror (every result judged before the first change)
      if (Redraw != 1) DrawData(E, dmErase);
      // Logged while E still has its old geometry; after the change the log would meet only the
      // new one.
      LogChange(&E, ckModified, Kind);
      if (Op == opMove) {
        E.Move(D);
      } else {
        E.Mirror(A, B);
      }
      if (Redraw != 1) DrawData(E, dmNormal);
      break;
  }
}

// False means the document is untouched and Counts is all zero; LeftOut above zero tells that a
// move or mirror was refused for its results. True is returned even when nothing was selected.
bool TMvkCanvasSelect::ApplyToSelected(TFPoint P, int Op, int (&Counts)[10], int Redraw,
                                       const TMvkLine* Axis) {
  ClearKindCounts(Counts);
  LeftOut = 0;
  if (Op != opCopy && Op != opDelete && Op != opRemember && Op != opMove && Op != opRememberRange &&
      Op != opMirror) {
    return false;
  }
  TFPoint A;
  TFPoint B;
  if (Op == opMirror && !MirrorAxis(P, Axis, A, B)) return false;
  const TFPoint D = TurnedOffset(P);
  // A move or mirror that would leave any entity making no shape moves
  // none: half a drawing moved is not what was asked for.
  if (Op == opMove || Op == opMirror) {
    LeftOut = SelectedLeavingShape(Op, D, A, B);
    if (LeftOut > 0) return false;
  }
  std::array<TFPoint, 5> Window{};
  if (Op == opCopy) {
    // The window the selection was made with, in the turning sense the
    // clip copies' inside tests take.
    Window = SelectionWindowPolygon(SelWindow[0], SelWindow[1], CrossAngle);
    ClearCopyLists(lkDots);
  }
  for (uint8_t Kind = FirstSelectable; Kind <= LastSelectable; ++Kind) {
    TMvkList* List = DocLists[Kind];
    // From the first entity on, so that copies keep the list's order; a
    // deletion takes the entity out of the list, so it walks backwards.
    const int N = List->Count();
    for (int k = 0; k < N; ++k) {
      // With three entities a deletion visits 2, 1, 0, so each removal leaves the indices still to
      // come valid.
      const int i = Op == opDelete ? N - 1 - k : k;
      TMvkData& E = *List->Item(i);
      if (!IsTreatedState(E.State)) continue;
      ApplyOne(E, Kind, Op, Redraw, P, D, A, B, Window);
      // After a deletion E belongs to the log, so only Kind is used from here on.
      IncKindCount(Kind, Counts);
    }
  }
  if (Op == opDelete) DetailText = 1;
  if (Redraw != 0) Invalidate();
  return true;
}

// Each move is logged as a deletion of the original and an addition of a copy, for every
// selectable kind.
void TMvkCanvasSelect::MoveSelectedToCurrentLayer() {
  // Taken out first, so that copies put into the current bucket are not
  // met again by the walk.
  std::vector<std::pair<TMvkData*, uint8_t>> Taken;
  for (uint8_t Kind = FirstSelectable; Kind <= LastSelectable; ++Kind) {
    TMvkList* List = DocLists[Kind];
    for (int i = List->Count() - 1; i >= 0; --i) {
      if (List->Item(i)->State != stSelected) continue;
      std::unique_ptr<TMvkData> Entity = List->Extract(i);
      // The address is noted before ownership passes to the log, which has to keep the entity
      // alive until the second loop has copied it.
      Taken.emplace_back(Entity.get(), Kind);
      UndoList->LogChange(std::move(Entity), ckDeleted, Kind);
    }
  }
  // Put back in the order they were taken, each first in the bucket, so
  // that they keep their order among themselves.
  for (const auto& [Entity, Kind] : Taken) {
    std::unique_ptr<TMvkData> Copy = SnapshotOf(*Entity);
    if (!Copy) continue;
    // ApplyCurrentAttrs looks for stSelected right after this, so the copies must carry it.
    Copy->SetState(stSelected);
    TMvkData* Raw = Copy.get();
    // Entities A, B, C are taken as C, B, A; each goes in front of the last, which gives A, B, C
    // again.
    DocLists[Kind]->InsertInLayer(CurGroup, CurLayer, std::move(Copy));
    LogChange(Raw, ckAdded, Kind);
  }
}

// Which 0 sets the colour, 1 colour and line type, 2 the line type, all on lines to arcs; 3 and
// above set the dot colour. A layer move covers all selected kinds, yet the result counts only
// entities given attributes.
int TMvkCanvasSelect::ApplyCurrentAttrs(int Which, bool ToCurrentLayer) {
  if (ToCurrentLayer) MoveSelectedToCurrentLayer();
  int Changed = 0;
  const uint8_t First = Which < 3 ? lkLines : lkDots;
  const uint8_t Last = Which < 3 ? lkArcs : lkDots;
  for (uint8_t Kind = First; Kind <= Last; ++Kind) {
    TMvkList* List = DocLists[Kind];
    for (int i = 0; i < List->Count(); ++i) {
      TMvkData& E = *List->Item(i);
      if (E.State != stSelected) continue;
      // Takes the entity out of the selection but leaves it marked for ReselectRemembered.
      // Selected entities of kinds outside First to Last stay selected.
      E.SetState(stRemembered);
      DrawData(E, dmErase);
      LogChange(&E, ckModified, Kind);
      if (Which >= 3) {
        E.Color = CurDotColor;
      } else {
        if (Which <= 1) E.Color = CurColor;
        if (Which >= 1) E.LineType = CurLineType;
      }
      DrawData(E, dmNormal);
      ++Changed;
    }
  }
  return Changed;
}
