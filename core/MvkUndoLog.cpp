#include "core/MvkUndoLog.h"

#include <algorithm>
#include <utility>

#include "core/MvkList.h"
#include "core/MvkNumbers.h"

namespace {

constexpr int DrawNormal = 0;
constexpr int DrawErase = 4;

// Document lists 1..8 take part in selection; auxiliary points and OLE
// objects never do.
constexpr uint8_t FirstSelectableList = 1;
constexpr uint8_t LastSelectableList = 8;

}  // namespace

// Some classes' Clone leaves out fields such as the sub-kind or the work
// mark; assigning the entity onto its clone brings every field across, so
// that restoring a snapshot restores the whole entity.
std::unique_ptr<TMvkData> SnapshotOf(const TMvkData& Data) {
  std::unique_ptr<TMvkData> Copy = Data.Clone();
  if (Copy) Copy->Assign(Data);
  return Copy;
}

TMvkUndoLog::TMvkUndoLog(const TDocLists& DocLists) : Lists(DocLists) {}

// Members go in reverse order; the changes free only what the log holds.
TMvkUndoLog::~TMvkUndoLog() = default;

TMvkList* TMvkUndoLog::ListOf(uint8_t ListKind) const {
  return ListKind < Lists.size() ? Lists[ListKind] : nullptr;
}

// Compares addresses only: an entity that left the list may no longer exist,
// so it is never read before it is found. The expected bucket is searched
// first; the whole list only when something else moved the entity.
int TMvkUndoLog::IndexIn(const TChange& C) const {
  const TMvkList* List = ListOf(C.Log.LogListKind);
  if (!List) return -1;
  const int Start = List->LayerStart(C.Group, C.Layer);
  const int End = Start + List->LayerCount(C.Group, C.Layer);
  for (int i = Start; i < End; ++i) {
    if (List->Item(i) == C.Entity) return i;
  }
  for (int i = 0; i < List->Count(); ++i) {
    if (List->Item(i) == C.Entity) return i;
  }
  return -1;
}

bool TMvkUndoLog::HoldsEntity(const TMvkData* Data) const {
  auto Holds = [Data](const TChanges& Changes) {
    for (const TChange& C : Changes) {
      if (C.Held.get() == Data) return true;
    }
    return false;
  };
  for (const TStep& S : Steps) {
    if (Holds(S.Changes)) return true;
  }
  return Holds(Pending);
}

void TMvkUndoLog::Draw(TMvkData& Data, int Mode) const {
  if (OnDrawData) OnDrawData(Data, Mode);
}

std::string TMvkUndoLog::StepLabel(int Index) const {
  if (Index < 0 || Index >= UndoSteps()) return {};
  return Steps[static_cast<std::size_t>(Index)].Label;
}

int TMvkUndoLog::StepSize(int Index) const {
  if (Index < 0 || Index >= UndoSteps()) return 0;
  return static_cast<int>(Steps[static_cast<std::size_t>(Index)].Changes.size());
}

// Dropping an undone step frees the entities it had added (the log holds
// them) and its snapshots; the entities it had deleted are back in their
// lists and stay there.
void TMvkUndoLog::DiscardUndone() { Steps.resize(static_cast<std::size_t>(Top + 1)); }

TMvkUndoLog::TChange TMvkUndoLog::NewChange(uint8_t Kind, uint8_t ListKind, TMvkData& Data) {
  static_assert(sizeof(TChange) <= 40, "a change is held once per entity of a step");
  TChange C(TMvkLog(Kind, ListKind));
  C.Entity = &Data;
  C.Group = Data.LayerGroup;
  C.Layer = Data.Layer;
  return C;
}

void TMvkUndoLog::LogChange(TMvkData* Data, uint8_t Kind, uint8_t ListKind) {
  if (!Data || !ListOf(ListKind)) return;
  TChange C = NewChange(Kind, ListKind, *Data);
  switch (Kind) {
    case ckAdded:
      break;
    case ckModified:
      C.Stored = SnapshotOf(*Data);
      // The entity changes in place next: the list's grid of extents reads
      // it afresh from now on.
      ListOf(ListKind)->TouchItem(Data);
      break;
    case ckDeleted: {
      const int Index = IndexIn(C);
      if (Index < 0) return;
      C.Held = ListOf(ListKind)->Extract(Index);
      break;
    }
    default:
      return;
  }
  DiscardUndone();
  Pending.push_back(std::move(C));
}

void TMvkUndoLog::LogChange(std::unique_ptr<TMvkData> Data, uint8_t /*Kind*/, uint8_t ListKind) {
  if (!Data || !ListOf(ListKind)) return;
  DiscardUndone();
  TChange C = NewChange(ckDeleted, ListKind, *Data);
  C.Held = std::move(Data);
  Pending.push_back(std::move(C));
}

bool TMvkUndoLog::WithdrawPendingAddition(const TMvkData* Data) {
  auto Names = [Data](const TChange& C) { return C.Entity == Data; };
  const auto First = std::find_if(Pending.begin(), Pending.end(), Names);
  if (First == Pending.end() || First->Log.ChangeKind != ckAdded) return false;
  for (const TStep& S : Steps) {
    if (std::any_of(S.Changes.begin(), S.Changes.end(), Names)) return false;
  }
  std::erase_if(Pending, Names);
  return true;
}

// Dropping the oldest done step makes its deletions final (the log frees the
// entities it holds) and frees its snapshots; its additions stay in their
// lists.
bool TMvkUndoLog::CloseUndoStep(const std::string& Label) {
  if (Pending.empty()) return false;
  if (UndoSteps() >= MaxSteps) {
    Steps.erase(Steps.begin());
    --Top;
  }
  Steps.push_back(TStep{std::move(Pending), Label, ++LastStepId});
  Pending.clear();
  Top = UndoSteps() - 1;
  return true;
}

bool TMvkUndoLog::Undo(int (&Counts)[10], std::string& Caption, bool Deselect) {
  if (!Pending.empty()) CloseUndoStep(std::string());
  if (Top < 0) return false;
  ClearKindCounts(Counts);
  TChanges& Changes = Steps[static_cast<std::size_t>(Top)].Changes;
  for (auto It = Changes.rbegin(); It != Changes.rend(); ++It) TakeBack(*It, Counts, Deselect);
  --Top;
  Caption = StepLabel(Top);
  return true;
}

// Changes are repeated in the order they were logged, so that a step that
// changed one entity twice, or added and then deleted it, ends as it did the
// first time.
bool TMvkUndoLog::Redo(int (&Counts)[10], std::string& Caption) {
  ClearKindCounts(Counts);
  if (!CanRedo()) return false;
  ++Top;
  TStep& Step = Steps[static_cast<std::size_t>(Top)];
  Caption = Step.Label;
  for (TChange& C : Step.Changes) Repeat(C, Counts);
  return CanRedo();
}

void TMvkUndoLog::TakeBack(TChange& C, int (&Counts)[10], bool Deselect) {
  if (C.Detached) return;
  if (C.Target != TTarget::Entity) return Replay(C, true, Deselect);
  switch (C.Log.ChangeKind) {
    case ckAdded: TakeOut(C, Counts); break;
    case ckDeleted: PutBack(C, Counts, Deselect); break;
    default: SwapStoredState(C, Deselect); break;
  }
}

void TMvkUndoLog::Repeat(TChange& C, int (&Counts)[10]) {
  if (C.Detached) return;
  if (C.Target != TTarget::Entity) return Replay(C, false, false);
  switch (C.Log.ChangeKind) {
    case ckAdded:
      // A held entity in state 4 was thrown away meanwhile: it stays out.
      if (C.Held && C.Held->State == stDeleted) return;
      PutBack(C, Counts, false);
      break;
    case ckDeleted: TakeOut(C, Counts); break;
    default: SwapStoredState(C, false); break;
  }
}

// Takes the entity out of its list into the log's hands. When it is not in
// its list the log either holds it already or another owner took it.
void TMvkUndoLog::TakeOut(TChange& C, int (&Counts)[10]) {
  const uint8_t Kind = C.Log.LogListKind;
  const int Index = IndexIn(C);
  if (Index < 0) {
    if (!C.Held) C.Detached = true;
    return;
  }
  Draw(*C.Entity, DrawErase);
  C.Held = ListOf(Kind)->Extract(Index);
  --Counts[Kind];
}

void TMvkUndoLog::PutBack(TChange& C, int (&Counts)[10], bool Deselect) {
  if (!C.Held) {
    C.Detached = true;
    return;
  }
  const uint8_t Kind = C.Log.LogListKind;
  TMvkData& E = *C.Held;
  if (Deselect) E.SetState(stNormal);
  Draw(E, DrawNormal);
  C.Group = E.LayerGroup;
  C.Layer = E.Layer;
  ListOf(Kind)->InsertInLayer(E.LayerGroup, E.Layer, std::move(C.Held));
  ++Counts[Kind];
}

// Exchanges the entity's fields with the stored state, keeping the present
// state for the way back. Restoring may change the entity's group or layer,
// so it is moved to the bucket its fields now name.
void TMvkUndoLog::SwapStoredState(TChange& C, bool Deselect) {
  if (!C.Stored) return;
  const int Index = IndexIn(C);
  if (Index < 0 && !HoldsEntity(C.Entity)) {
    C.Detached = true;
    return;
  }
  TMvkData& E = *C.Entity;
  Draw(E, DrawErase);
  std::unique_ptr<TMvkData> Present = SnapshotOf(E);
  if (Index >= 0) ListOf(C.Log.LogListKind)->TouchAt(Index);
  E.Assign(*C.Stored);
  C.Stored = std::move(Present);
  if (Deselect) E.SetState(stNormal);
  if (Index >= 0) ListOf(C.Log.LogListKind)->MoveToLayer(Index, E.LayerGroup, E.Layer);
  C.Group = E.LayerGroup;
  C.Layer = E.Layer;
  Draw(E, DrawNormal);
}

void TMvkUndoLog::ForLastStepAdditions(const std::function<void(TMvkData&)>& Action) const {
  if (Top < 0) return;
  const TChanges& Changes = Steps[static_cast<std::size_t>(Top)].Changes;
  for (auto It = Changes.rbegin(); It != Changes.rend(); ++It) {
    if (It->Log.ChangeKind != ckAdded) break;
    // Survey points and parcels are not remembered or selected with the step.
    if (It->Target != TTarget::Entity) continue;
    // Only entities still in their lists are on the screen to mark.
    if (It->Detached || It->Held) continue;
    Action(*It->Entity);
  }
}

void TMvkUndoLog::RememberSelection(bool LastStep) {
  if (LastStep) {
    ForLastStepAdditions([this](TMvkData& E) {
      E.SetState(stRemembered);
      Draw(E, DrawNormal);
    });
    return;
  }
  for (uint8_t Kind = FirstSelectableList; Kind <= LastSelectableList; ++Kind) {
    TMvkList* List = ListOf(Kind);
    if (!List) continue;
    for (int i = 0; i < List->Count(); ++i) {
      TMvkData& E = *List->Item(i);
      if (E.State == stSelected) {
        E.SetState(stRemembered);
      } else if (E.State == stDragStart || E.State == stDragEnd || E.State == stPartlyInside) {
        E.SetState(stNormal);
      } else {
        continue;
      }
      Draw(E, DrawNormal);
    }
  }
}

void TMvkUndoLog::SelectLastStep() {
  for (uint8_t Kind = FirstSelectableList; Kind <= LastSelectableList; ++Kind) {
    TMvkList* List = ListOf(Kind);
    if (!List) continue;
    for (int i = 0; i < List->Count(); ++i) {
      TMvkData& E = *List->Item(i);
      if (E.State == stSelected || E.State == stDragStart || E.State == stDragEnd ||
          E.State == stPartlyInside) {
        E.SetState(stNormal);
        Draw(E, DrawNormal);
      }
    }
  }
  ForLastStepAdditions([this](TMvkData& E) {
    E.SetState(stSelected);
    Draw(E, DrawNormal);
  });
}

void TMvkUndoLog::Clear() {
  Steps.clear();
  Pending.clear();
  Top = -1;
}

uint64_t TMvkUndoLog::TopStepId() const {
  return Top >= 0 && Top < UndoSteps() ? Steps[static_cast<std::size_t>(Top)].Id : 0;
}

// ---- survey points and parcels ----

void TMvkUndoLog::Push(TChange C) {
  DiscardUndone();
  Pending.push_back(std::move(C));
}

void TMvkUndoLog::LogSurveyChange(TSurveySlots& Points, int Number, uint8_t Kind) {
  if (Number < 0 || Number >= static_cast<int>(Points.size())) return;
  std::unique_ptr<TMvkServey>& Slot = Points[static_cast<std::size_t>(Number)];
  if (!Slot || Kind > ckModified) return;
  TChange C = NewChange(Kind, 0, *Slot);
  C.Target = TTarget::SurveySlot;
  C.Side = std::make_unique<TSideTarget>();
  C.Side->Points = &Points;
  C.Side->Slot = Number;
  if (Kind == ckModified) C.Stored = SnapshotOf(*Slot);
  if (Kind == ckDeleted) C.Held = std::move(Slot);
  Push(std::move(C));
}

void TMvkUndoLog::LogSurveyCount(TSurveySlots& Points, int CountBefore) {
  TChange C{TMvkLog(ckModified, 0)};
  C.Target = TTarget::SurveyCount;
  C.Side = std::make_unique<TSideTarget>();
  C.Side->Points = &Points;
  C.Side->Slot = CountBefore >= 0 ? CountBefore : static_cast<int>(Points.size());
  Push(std::move(C));
}

void TMvkUndoLog::LogParcelChange(TParcelSlots& Parcels, TMvkKakuti* Parcel, uint8_t Kind) {
  const auto It = std::find_if(Parcels.begin(), Parcels.end(),
                               [Parcel](const auto& P) { return P && P.get() == Parcel; });
  if (Parcel == nullptr || It == Parcels.end() || Kind > ckModified) return;
  TChange C{TMvkLog(Kind, 0)};
  C.Target = TTarget::Parcel;
  C.Side = std::make_unique<TSideTarget>();
  C.Side->Parcels = &Parcels;
  C.Side->Parcel = Parcel;
  C.Side->Slot = static_cast<int>(It - Parcels.begin());
  if (Kind == ckModified) C.Side->StoredParcel = Parcel->Clone();
  if (Kind == ckDeleted) {
    C.Side->HeldParcel = std::move(*It);
    Parcels.erase(It);
  }
  Push(std::move(C));
}

// Undo takes an addition out and puts a deletion back; redo the reverse. A
// modification swaps the kept state either way.
void TMvkUndoLog::Replay(TChange& C, bool Back, bool Deselect) {
  const bool Added = C.Log.ChangeKind == ckAdded;
  const bool Deleted = C.Log.ChangeKind == ckDeleted;
  switch (C.Target) {
    case TTarget::SurveySlot:
      if ((Added && Back) || (Deleted && !Back)) {
        TakeOutPoint(C);
      } else if (Added || Deleted) {
        PutBackPoint(C, Deselect);
      } else {
        SwapPointState(C, Deselect);
      }
      break;
    case TTarget::SurveyCount: SwapSurveyCount(C); break;
    case TTarget::Parcel:
      if ((Added && Back) || (Deleted && !Back)) {
        TakeOutParcel(C);
      } else if (Added || Deleted) {
        PutBackParcel(C);
      } else {
        SwapParcelState(C);
      }
      break;
    case TTarget::Entity: break;
  }
}

// The point's slot: its number first, then anywhere in the list (compared by
// address only); -1 when the list no longer holds it.
int TMvkUndoLog::SlotOf(const TChange& C) const {
  const TSurveySlots& Points = *C.Side->Points;
  const auto Holds = [&C](const std::unique_ptr<TMvkServey>& P) { return P.get() == C.Entity; };
  const int Slot = C.Side->Slot;
  if (Slot < static_cast<int>(Points.size()) && Holds(Points[static_cast<std::size_t>(Slot)])) return Slot;
  const auto It = std::find_if(Points.begin(), Points.end(), Holds);
  return It == Points.end() ? -1 : static_cast<int>(It - Points.begin());
}

void TMvkUndoLog::TakeOutPoint(TChange& C) {
  const int Slot = SlotOf(C);
  if (Slot < 0) {
    if (!C.Held) C.Detached = true;
    return;
  }
  std::unique_ptr<TMvkServey>& Where = (*C.Side->Points)[static_cast<std::size_t>(Slot)];
  Draw(*Where, DrawErase);
  C.Side->Slot = Slot;
  C.Held = std::move(Where);
}

// A slot taken meanwhile by another point is not overwritten: the change
// is dropped and the log keeps (and frees) what it holds.
void TMvkUndoLog::PutBackPoint(TChange& C, bool Deselect) {
  TSurveySlots& Points = *C.Side->Points;
  const auto Slot = static_cast<std::size_t>(C.Side->Slot);
  if (!C.Held || (Slot < Points.size() && Points[Slot])) {
    C.Detached = true;
    return;
  }
  if (Slot >= Points.size()) Points.resize(Slot + 1);
  auto* Point = static_cast<TMvkServey*>(C.Held.release());
  Points[Slot].reset(Point);
  if (Deselect) Point->SetState(stNormal);
  Draw(*Point, DrawNormal);
}

void TMvkUndoLog::SwapPointState(TChange& C, bool Deselect) {
  if (!C.Stored) return;
  if (SlotOf(C) < 0 && !HoldsEntity(C.Entity)) {
    C.Detached = true;
    return;
  }
  auto& Point = static_cast<TMvkServey&>(*C.Entity);
  Draw(Point, DrawErase);
  std::unique_ptr<TMvkData> Present = SnapshotOf(Point);
  Point.Assign(*C.Stored);
  C.Stored = std::move(Present);
  if (Deselect) Point.SetState(stNormal);
  Draw(Point, DrawNormal);
}

void TMvkUndoLog::SwapSurveyCount(TChange& C) {
  TSurveySlots& Points = *C.Side->Points;
  const int Present = static_cast<int>(Points.size());
  int Count = std::max(C.Side->Slot, 0);
  for (int i = Present - 1; i >= Count; --i) {
    if (Points[static_cast<std::size_t>(i)]) {
      Count = i + 1;
      break;
    }
  }
  Points.resize(static_cast<std::size_t>(Count));
  C.Side->Slot = Present;
}

int TMvkUndoLog::ParcelIndex(const TChange& C) const {
  const TParcelSlots& Parcels = *C.Side->Parcels;
  const auto It = std::find_if(Parcels.begin(), Parcels.end(),
                               [&C](const auto& P) { return P.get() == C.Side->Parcel; });
  return It == Parcels.end() ? -1 : static_cast<int>(It - Parcels.begin());
}

void TMvkUndoLog::TakeOutParcel(TChange& C) {
  const int Index = ParcelIndex(C);
  if (Index < 0) {
    if (!C.Side->HeldParcel) C.Detached = true;
    return;
  }
  TParcelSlots& Parcels = *C.Side->Parcels;
  C.Side->Slot = Index;
  C.Side->HeldParcel = std::move(Parcels[static_cast<std::size_t>(Index)]);
  Parcels.erase(Parcels.begin() + Index);
}

void TMvkUndoLog::PutBackParcel(TChange& C) {
  if (!C.Side->HeldParcel) {
    C.Detached = true;
    return;
  }
  TParcelSlots& Parcels = *C.Side->Parcels;
  const auto Index = std::min(static_cast<std::size_t>(std::max(C.Side->Slot, 0)), Parcels.size());
  Parcels.insert(Parcels.begin() + static_cast<std::ptrdiff_t>(Index), std::move(C.Side->HeldParcel));
}

void TMvkUndoLog::SwapParcelState(TChange& C) {
  if (!C.Side->StoredParcel) return;
  const bool Held = [&] {
    for (const TStep& S : Steps)
      for (const TChange& O : S.Changes)
        if (O.Side && O.Side->HeldParcel.get() == C.Side->Parcel) return true;
    return false;
  }();
  if (ParcelIndex(C) < 0 && !Held) {
    C.Detached = true;
    return;
  }
  std::unique_ptr<TMvkKakuti> Present = C.Side->Parcel->Clone();
  C.Side->Parcel->Assign(*C.Side->StoredParcel);
  C.Side->StoredParcel = std::move(Present);
}
