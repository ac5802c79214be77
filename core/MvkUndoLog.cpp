#include "core/MvkUndoLog.h"

#include <algorithm>
#include <atomic>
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

bool Selectable(uint8_t ListKind) { return ListKind >= FirstSelectableList && ListKind <= LastSelectableList; }

// What the end of a command leaves of a state it gave an entity: a
// selection no step uses any more is kept as the previous range, a step's
// working marks go.
uint8_t LetGoState(uint8_t State) {
  if (State == stSelected) return stRemembered;
  if (State == stDragStart || State == stDragEnd || State == stPartlyInside) return stNormal;
  return State;
}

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
// so it is never read before it is found. The neighbours of Near come first
// (a step's modifications are mostly of neighbours in a list, taken back and
// repeated in their order), then the expected bucket; the whole list only
// when something else moved the entity.
int TMvkUndoLog::Find(uint8_t ListKind, int Group, int Layer, const TMvkData* Entity,
                      int Near) const {
  const TMvkList* List = ListOf(ListKind);
  if (!List) return -1;
  if (Near >= 0) {
    for (int i : {Near - 1, Near + 1, Near}) {
      if (List->Item(i) == Entity) return i;
    }
  }
  const int Start = List->LayerStart(Group, Layer);
  const int End = Start + List->LayerCount(Group, Layer);
  for (int i = Start; i < End; ++i) {
    if (List->Item(i) == Entity) return i;
  }
  for (int i = 0; i < List->Count(); ++i) {
    if (List->Item(i) == Entity) return i;
  }
  return -1;
}

int TMvkUndoLog::IndexIn(const TChange& C) const {
  return Find(C.Log.LogListKind, C.Group, C.Layer, C.Entity);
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
  return Steps[static_cast<std::size_t>(Index)].Count;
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
      // The entity changes in place next: the list's grid of extents reads
      // it afresh from now on.
      ListOf(ListKind)->TouchItem(Data);
      if (TMvkUndoImages::Takes(*Data)) return LogImage(*Data, ListKind);
      C.Stored = SnapshotOf(*Data);
      break;
    case ckDeleted: {
      const int Index = IndexIn(C);
      if (Index < 0) return;
      NotePlace(C, Index);
      C.Held = ListOf(ListKind)->Extract(Index);
      break;
    }
    default:
      return;
  }
  Push(std::move(C));
}

void TMvkUndoLog::LogChange(std::unique_ptr<TMvkData> Data, uint8_t /*Kind*/, uint8_t ListKind) {
  if (!Data || !ListOf(ListKind)) return;
  TChange C = NewChange(ckDeleted, ListKind, *Data);
  C.Held = std::move(Data);
  Push(std::move(C));
}

// Modifications in a row share one run change; a run is cut at the length
// its counter holds.
void TMvkUndoLog::LogImage(TMvkData& Data, uint8_t ListKind) {
  DiscardUndone();
  if (Pending.empty() || Pending.back().Target != TTarget::Images ||
      Pending.back().RunLength == UINT16_MAX) {
    TChange Run{TMvkLog(ckModified, ListKind)};
    Run.Target = TTarget::Images;
    Pending.push_back(std::move(Run));
  }
  ++Pending.back().RunLength;
  PendingImages.Add(Data, ListKind);
  ++PendingCount;
}

bool TMvkUndoLog::WithdrawPendingAddition(const TMvkData* Data) {
  auto Names = [Data](const TChange& C) { return C.Target != TTarget::Images && C.Entity == Data; };
  // The first pending change naming Data must be its addition.
  std::size_t RunStart = 0;
  bool Added = false;
  for (const TChange& C : Pending) {
    if (C.Target == TTarget::Images) {
      if (PendingImages.Names(Data, RunStart, C.RunLength, false)) return false;
      RunStart += C.RunLength;
    } else if (C.Entity == Data) {
      if (C.Log.ChangeKind != ckAdded) return false;
      Added = true;
      break;
    }
  }
  if (!Added) return false;
  for (const TStep& S : Steps) {
    if (std::any_of(S.Changes.begin(), S.Changes.end(), Names)) return false;
    if (S.Images.Names(Data, 0, S.Images.Size(), true)) return false;
  }
  const std::size_t Before = Pending.size();
  std::erase_if(Pending, Names);
  PendingCount -= static_cast<int32_t>(Before - Pending.size());
  PendingCount -= PendingImages.Detach(Data, 0, PendingImages.Size());
  // Runs left with detached entries only are nothing to close.
  if (PendingCount == 0) {
    Pending.clear();
    PendingImages = TMvkUndoImages();
  }
  return true;
}

// Dropping the oldest done step makes its deletions final (the log frees the
// entities it holds) and frees its snapshots; its additions stay in their
// lists.
namespace {

// Step numbers run through every log of the program, so that a number
// remembered in one drawing never names a step of another.
uint64_t NewStepId() {
  static std::atomic<uint64_t> Last{0};
  return ++Last;
}

}  // namespace

bool TMvkUndoLog::CloseUndoStep(const std::string& Label, bool EvenEmpty) {
  if (Pending.empty() && !EvenEmpty) return false;
  if (UndoSteps() >= MaxSteps) {
    Steps.erase(Steps.begin());
    --Top;
  }
  Steps.push_back(
      TStep{std::move(Pending), std::move(PendingImages), Label, NewStepId(), PendingCount});
  Pending.clear();
  PendingImages = TMvkUndoImages();
  PendingCount = 0;
  Top = UndoSteps() - 1;
  return true;
}

bool TMvkUndoLog::Undo(int (&Counts)[10], std::string& Caption, bool Deselect) {
  if (!Pending.empty()) CloseUndoStep(std::string());
  if (Top < 0) return false;
  ClearKindCounts(Counts);
  Undrawn = false;
  ReplayStep(Steps[static_cast<std::size_t>(Top)], true, Counts, Deselect);
  --Top;
  UndoneMarksHeld = true;
  Caption = StepLabel(Top);
  return true;
}

// Changes are repeated in the order they were logged, so that a step that
// changed one entity twice, or added and then deleted it, ends as it did the
// first time.
bool TMvkUndoLog::Redo(int (&Counts)[10], std::string& Caption) {
  ClearKindCounts(Counts);
  Undrawn = false;
  if (!CanRedo()) return false;
  ++Top;
  TStep& Step = Steps[static_cast<std::size_t>(Top)];
  Caption = Step.Label;
  ReplayStep(Step, false, Counts, false);
  return CanRedo();
}

// Undo goes from the last change back, redo from the first on; a run of
// images is gone through in the same direction.
void TMvkUndoLog::ReplayStep(TStep& Step, bool Back, int (&Counts)[10], bool Deselect) {
  std::array<int, 10> Near;
  Near.fill(-1);
  if (Back) {
    std::size_t RunEnd = Step.Images.Size();
    for (auto It = Step.Changes.rbegin(); It != Step.Changes.rend(); ++It) {
      if (It->Target != TTarget::Images) {
        TakeBack(*It, Counts, Deselect);
        continue;
      }
      RunEnd -= It->RunLength;
      for (std::size_t k = It->RunLength; k-- > 0;) {
        SwapImage(Step.Images, RunEnd + k, Deselect, Near);
      }
    }
    return;
  }
  std::size_t RunStart = 0;
  for (TChange& C : Step.Changes) {
    if (C.Target != TTarget::Images) {
      Repeat(C, Counts);
      continue;
    }
    for (std::size_t k = 0; k < C.RunLength; ++k) SwapImage(Step.Images, RunStart + k, false, Near);
    RunStart += C.RunLength;
  }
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
  NotePlace(C, Index);
  C.Held = ListOf(Kind)->Extract(Index);
  // Hidden while a command held it taken up (a text being moved): the
  // command lets go of what the log takes, and the entity comes back shown.
  // State 4 on a held entity then means only that it was thrown away later.
  if (C.Held->State == stDeleted) C.Held->SetState(stNormal);
  --Counts[Kind];
}

// The place is kept one above in the change's 16 bits (0: none known, the
// entity goes first as a new one does); a place beyond them in the side
// target, which entity changes have no other use for.
namespace {
constexpr uint16_t kFarPlace = UINT16_MAX;
}

void TMvkUndoLog::NotePlace(TChange& C, int Index) const {
  const TMvkData& E = *C.Entity;
  const int Offset = Index - ListOf(C.Log.LogListKind)->LayerStart(E.LayerGroup, E.Layer);
  if (Offset < 0) {
    C.RunLength = 0;
  } else if (Offset + 1 < kFarPlace) {
    C.RunLength = static_cast<uint16_t>(Offset + 1);
  } else {
    if (!C.Side) C.Side = std::make_unique<TSideTarget>();
    C.Side->Slot = Offset;
    C.RunLength = kFarPlace;
  }
}

int TMvkUndoLog::PlaceOf(const TChange& C) {
  if (C.RunLength == kFarPlace) return C.Side ? C.Side->Slot : 0;
  return C.RunLength == 0 ? 0 : C.RunLength - 1;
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
  ListOf(Kind)->InsertInLayerAt(E.LayerGroup, E.Layer, PlaceOf(C), std::move(C.Held));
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

// As SwapStoredState, with the fields kept in the step's images.
void TMvkUndoLog::SwapImage(TMvkUndoImages& Images, std::size_t Index, bool Deselect,
                            std::array<int, 10>& Near) {
  TMvkUndoImages::TEntry& Entry = Images.At(Index);
  if (Entry.Detached) return;
  const auto Kind = static_cast<uint8_t>(Entry.ListKind);
  const int Found = Find(Kind, static_cast<int>(Entry.Group), static_cast<int>(Entry.Layer),
                         Entry.Entity, Near[Kind]);
  if ((Found < 0 && !HoldsEntity(Entry.Entity)) || !Images.Fits(Index)) {
    Entry.Detached = 1;
    return;
  }
  TMvkData& E = *Entry.Entity;
  Draw(E, DrawErase);
  TMvkList* List = ListOf(Kind);
  if (Found >= 0) List->TouchAt(Found);
  Images.Swap(Index);
  if (Deselect) E.SetState(stNormal);
  if (Found >= 0) {
    const int Moved = List->MoveToLayer(Found, E.LayerGroup, E.Layer);
    Near[Kind] = Moved >= 0 ? Moved : Found;
  }
  Entry.Group = std::min<uint8_t>(E.LayerGroup, 15);
  Entry.Layer = std::min<uint8_t>(E.Layer, 15);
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
      const uint8_t Left = LetGoState(E.State);
      if (Left == E.State) continue;
      E.SetState(Left);
      Draw(E, DrawNormal);
    }
  }
}

// Only the redo side needs it: an undone step keeps, for each entity it
// would bring back or change, the state the entity had when the step was
// taken back, which the command of that time gave it.
void TMvkUndoLog::ReleaseUndoneMarks() {
  for (int32_t i = Top + 1; i < UndoSteps(); ++i) {
    TStep& Step = Steps[static_cast<std::size_t>(i)];
    std::size_t RunStart = 0;
    for (TChange& C : Step.Changes) {
      if (C.Target == TTarget::Images) {
        for (std::size_t k = RunStart; k < RunStart + C.RunLength; ++k) {
          if (Step.Images.At(k).Detached || !Selectable(static_cast<uint8_t>(Step.Images.At(k).ListKind))) continue;
          Step.Images.SetKeptState(k, LetGoState(Step.Images.KeptState(k)));
        }
        RunStart += C.RunLength;
        continue;
      }
      if (C.Target != TTarget::Entity || C.Detached || !Selectable(C.Log.LogListKind)) continue;
      if (C.Held) C.Held->SetState(LetGoState(C.Held->State));
      if (C.Stored) C.Stored->SetState(LetGoState(C.Stored->State));
    }
  }
  UndoneMarksHeld = false;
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
  PendingImages = TMvkUndoImages();
  PendingCount = 0;
  Top = -1;
}

uint64_t TMvkUndoLog::TopStepId() const {
  return Top >= 0 && Top < UndoSteps() ? Steps[static_cast<std::size_t>(Top)].Id : 0;
}

uint64_t TMvkUndoLog::RedoStepId() const {
  return CanRedo() ? Steps[static_cast<std::size_t>(Top + 1)].Id : 0;
}

// ---- survey points and parcels ----

void TMvkUndoLog::Push(TChange C) {
  DiscardUndone();
  Pending.push_back(std::move(C));
  ++PendingCount;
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

void TMvkUndoLog::LogValueSwap(std::function<void()> Swap) {
  if (!Swap) return;
  TChange C{TMvkLog(ckModified, 0)};
  C.Target = TTarget::Value;
  C.Side = std::make_unique<TSideTarget>();
  C.Side->Swap = std::move(Swap);
  Push(std::move(C));
}

// Undo takes an addition out and puts a deletion back; redo the reverse. A
// modification swaps the kept state either way.
void TMvkUndoLog::Replay(TChange& C, bool Back, bool Deselect) {
  const bool Added = C.Log.ChangeKind == ckAdded;
  const bool Deleted = C.Log.ChangeKind == ckDeleted;
  // Survey points are drawn (and a changed point's box is the whole
  // screen, which its parcels lie on); parcels and values are not.
  if (C.Target == TTarget::Parcel || C.Target == TTarget::Value) Undrawn = true;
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
    case TTarget::Value: C.Side->Swap(); break;
    case TTarget::Entity:
    case TTarget::Images: break;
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
