#pragma once
// The undo log of one document. Commands log every change to the document's
// entity lists as it happens (an entity added, taken out, or about to be
// modified); the main window then closes the changes into a labelled step.
// Undo takes back the newest done step, redo repeats the oldest undone one,
// and a new change discards the undone steps. At most MaxSteps steps are
// held: closing one more first drops the oldest, whose deletions become final.
//
// Ownership follows the entity: while an entity is out of its document list
// because of a logged change (deleted by a done step, added by an undone one)
// the log owns it; otherwise its list does. The log always owns its
// snapshots. Discarding a step therefore frees exactly what the log holds.
//
// The log lives in the model so that it links without the widgets; the
// canvas hands it the document's ten lists and draws for it through
// OnDrawData, and forwards its own undo methods here unchanged.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkData.h"
#include "core/MvkServey.h"
#include "core/MvkUndoImages.h"

class TMvkList;

// Change kinds of an undo record.
enum : uint8_t {
  ckAdded = 0,
  ckDeleted = 1,
  ckModified = 2,
};

// One undo record: what happened to an entity and the kind of the document
// list it belongs to.
class TMvkLog {
 public:
  TMvkLog(uint8_t Kind, uint8_t ListKind) : ChangeKind(Kind), LogListKind(ListKind) {}

  uint8_t ChangeKind = ckAdded;
  uint8_t LogListKind = 0;
};

// A document's ten entity lists, slot i of list kind i.
using TDocLists = std::array<TMvkList*, 10>;
// A document's survey points, indexed by point number (empty slots for
// numbers without a point), and its parcels.
using TSurveySlots = std::vector<std::unique_ptr<TMvkServey>>;
using TParcelSlots = std::vector<std::unique_ptr<TMvkKakuti>>;

class TMvkUndoLog {
 public:
  // Closing a step while more than MaxSteps - 1 are held drops the oldest.
  static constexpr int MaxSteps = 51;

  explicit TMvkUndoLog(const TDocLists& Lists);
  ~TMvkUndoLog();

  TMvkUndoLog(const TMvkUndoLog&) = delete;
  TMvkUndoLog& operator=(const TMvkUndoLog&) = delete;

  // Draws an entity on the document's canvas: Mode 0 normally, 4 erased (in
  // the background colour). Undo and redo keep the screen in step through it.
  std::function<void(TMvkData& Data, int Mode)> OnDrawData;

  // Logs a change of an entity of document list ListKind (0..9):
  // Kind 0 after Data was inserted into that list; Kind 2 before Data is
  // changed (a snapshot of every field is kept); Kind 1 for an entity still
  // in the list, which the log then takes out and keeps. A null Data, a
  // ListKind outside 0..9, another Kind, or a Kind 1 entity that is not in
  // its list logs nothing.
  void LogChange(TMvkData* Data, uint8_t Kind, uint8_t ListKind);
  // Logs the deletion of an entity already taken out of document list
  // ListKind; the log keeps it. Kind is 1 (an entity handed over is always a
  // deletion). With a ListKind outside 0..9 there is no list to put it back
  // into, so the deletion is final and the entity is freed at once.
  void LogChange(std::unique_ptr<TMvkData> Data, uint8_t Kind, uint8_t ListKind);

  // Survey points and parcels are logged alongside the entities, into the
  // same steps. The lists named must belong to the log's document (they
  // outlive the log). Kinds as above: ckAdded after slot Number was filled;
  // ckDeleted takes the point out of its slot (the slot stays, empty) and
  // keeps it; ckModified before the point is changed in place, so that the
  // same object comes back with its old fields and labels. An empty or
  // missing slot logs nothing.
  void LogSurveyChange(TSurveySlots& Points, int Number, uint8_t Kind);
  // Before the number of slots changes (or after it, naming the count it
  // had as CountBefore): undo and redo give each side its count back, but
  // never drop a slot that holds a point.
  void LogSurveyCount(TSurveySlots& Points, int CountBefore = -1);
  // Parcels by identity: ckAdded after Parcel went into Parcels, ckDeleted
  // takes it out and keeps it (undo puts it back at its place), ckModified
  // before it is changed. A parcel not in Parcels logs nothing.
  void LogParcelChange(TParcelSlots& Parcels, TMvkKakuti* Parcel, uint8_t Kind);
  // A change of a value the document keeps outside its lists (its text
  // kinds), after it was made: Swap exchanges the value in use with the
  // one it keeps, so undo brings the old value back and redo the new one,
  // in step with the entities the change touched. Nothing without Swap.
  void LogValueSwap(std::function<void()> Swap);

  // Forgets the pending changes of Data when the first of them is its
  // addition and no closed step names it: a command takes back an entity it
  // inserted before closing the step, and the caller then frees it. False
  // (nothing changes) otherwise.
  bool WithdrawPendingAddition(const TMvkData* Data);

  // Closes the changes logged since the last step into a step with Label;
  // false (nothing changes) when none were logged, unless EvenEmpty asks
  // for the step anyway (a command whose run is one step whatever it found).
  bool CloseUndoStep(const std::string& Label, bool EvenEmpty = false);

  // Takes back the newest done step. Counts receives per list kind the net
  // number of entities put back (negative for removals), Caption the label
  // of the step that is now the newest done one (empty when none is left).
  // With Deselect, entities put back or restored come back unselected.
  // Changes still pending are first closed into an unlabelled step, so that
  // they are what is taken back. False (nothing changes) when there is
  // nothing to undo.
  bool Undo(int (&Counts)[10], std::string& Caption, bool Deselect);
  // Repeats the oldest undone step; Caption receives its label. True while
  // further undone steps remain; false (only Counts cleared) when none was.
  bool Redo(int (&Counts)[10], std::string& Caption);

  // LastStep: the entities added at the end of the newest done step become
  // remembered (state 3), walking back from its last change to the first
  // change that is no addition. Otherwise, in document lists 1..8, selected
  // entities become remembered and those in states 6, 7 and 8 normal.
  // Every entity changed is drawn again.
  void RememberSelection(bool LastStep);
  // The command whose selection and marks the undone steps would bring back
  // has let them go: a redo then brings each entity back as the command's
  // end leaves those in the lists (RememberSelection (false)): selected
  // ones remembered, ones marked for a step normal. Nothing is drawn.
  void ReleaseUndoneMarks();
  // Whether an undo may have taken marks into the undone steps since they
  // were last let go: the log owns what the undone steps hold, so nothing
  // else can mark it, and a command at rest need not look again.
  bool HoldsUndoneMarks() const { return CanRedo() && UndoneMarksHeld; }
  // Deselects everything in document lists 1..8, then selects the entities
  // that RememberSelection (true) would remember; each change is drawn.
  void SelectLastStep();

  // Discards every step, done and undone, and the pending changes.
  void Clear();

  // Index of the newest done step among the held ones, -1 when none: the
  // step the next undo takes back. Undone steps follow it.
  int32_t UndoTop() const { return Top; }
  // Closed steps held, done and undone.
  int32_t UndoSteps() const { return static_cast<int32_t>(Steps.size()); }
  // Changes logged since the last closed step.
  int32_t UndoPending() const { return PendingCount; }
  bool CanRedo() const { return Top + 1 < UndoSteps(); }
  // A number naming the newest done step for as long as the log holds it (0
  // when there is none): a command that closed a step compares it before it
  // takes "its" step back, so it never undoes a step that is not its own.
  // No two steps of any logs of the program share a number.
  uint64_t TopStepId() const;
  // The number of the step the next redo repeats, 0 when none.
  uint64_t RedoStepId() const;
  // Label of held step Index (0 the oldest); empty outside the held steps.
  std::string StepLabel(int Index) const;
  // Number of changes in held step Index; 0 outside the held steps.
  int StepSize(int Index) const;
  // The last undo or redo changed what the log does not draw (parcels, a
  // value of the document such as its text kinds, which every text of a
  // kind shows): the screen needs a whole paint.
  bool ReplayedUndrawn() const { return Undrawn; }

 private:
  // What a change is about: an entity of a document list, a survey point's
  // slot, the survey list's count, or a parcel.
  // Images: a run of modifications whose entities' fields the step keeps
  // packed (TMvkUndoImages), RunLength of them, following the runs before
  // it in the step's images.
  enum class TTarget : uint8_t { Entity, SurveySlot, SurveyCount, Parcel, Images, Value };
  // Where a survey or parcel change applies. Entity changes, nearly all of
  // them, need none of it, so it lives apart and an entity change stays
  // small: a step that changes every entity of a large drawing holds one
  // change per entity.
  struct TSideTarget {
    // Survey changes: the list and the point number (SurveyCount: the count
    // to put back next). Parcel changes: the list, the parcel and where it
    // stood when it was last taken out.
    TSurveySlots* Points = nullptr;
    TParcelSlots* Parcels = nullptr;
    int Slot = 0;
    TMvkKakuti* Parcel = nullptr;
    std::unique_ptr<TMvkKakuti> HeldParcel;
    std::unique_ptr<TMvkKakuti> StoredParcel;
    // Value changes: the exchange of the value in use and the one kept.
    std::function<void()> Swap;
  };
  struct TChange {
    explicit TChange(TMvkLog Record) : Log(Record) {}
    TMvkLog Log;
    TTarget Target = TTarget::Entity;
    // The bucket the entity is expected in when the change is next taken
    // back or repeated; looked at first, before the whole list.
    uint8_t Group = 0;
    uint8_t Layer = 0;
    // Set once the entity was found neither in its list nor in the log's
    // hands (another owner took it): the change is skipped from then on,
    // so nothing is put back twice or freed by the wrong owner.
    bool Detached = false;
    // Images: the length of the run. Entity changes: where the entity
    // stood in its bucket when the log last took it out (see NotePlace).
    uint16_t RunLength = 0;
    TMvkData* Entity = nullptr;
    // The entity itself while the log owns it.
    std::unique_ptr<TMvkData> Held;
    // Modified: the state to put back next (before the change while the
    // step is done, after it while undone).
    std::unique_ptr<TMvkData> Stored;
    // Survey and parcel changes only.
    std::unique_ptr<TSideTarget> Side;
  };
  // Changes are kept in blocks rather than one array: a step of a million
  // changes then grows without copying itself into an array twice its size.
  using TChanges = std::deque<TChange>;
  struct TStep {
    TChanges Changes;
    TMvkUndoImages Images;
    std::string Label;
    uint64_t Id = 0;
    int32_t Count = 0;  // changes logged, each run counting its length
  };

  TDocLists Lists;
  std::deque<TStep> Steps;
  TChanges Pending;
  TMvkUndoImages PendingImages;
  int32_t PendingCount = 0;
  int32_t Top = -1;
  // Set by an undo, cleared once the undone steps' marks are let go.
  bool UndoneMarksHeld = false;
  bool Undrawn = false;

  static TChange NewChange(uint8_t Kind, uint8_t ListKind, TMvkData& Data);
  void DiscardUndone();
  TMvkList* ListOf(uint8_t ListKind) const;
  // Index of Entity in list ListKind, looked for next to Near, then in
  // bucket (Group, Layer), then in the whole list; -1 when not there.
  int Find(uint8_t ListKind, int Group, int Layer, const TMvkData* Entity, int Near = -1) const;
  int IndexIn(const TChange& C) const;
  bool HoldsEntity(const TMvkData* Data) const;
  void Draw(TMvkData& Data, int Mode) const;

  // The entity of C, at Index of its list, is taken out: where it stood in
  // its bucket is kept, so that it is put back there and undo and redo
  // keep the list's order.
  void NotePlace(TChange& C, int Index) const;
  static int PlaceOf(const TChange& C);
  void TakeBack(TChange& C, int (&Counts)[10], bool Deselect);
  void Repeat(TChange& C, int (&Counts)[10]);
  void PutBack(TChange& C, int (&Counts)[10], bool Deselect);
  void TakeOut(TChange& C, int (&Counts)[10]);
  void SwapStoredState(TChange& C, bool Deselect);
  void LogImage(TMvkData& Data, uint8_t ListKind);
  // Undo (Back) or redo of a step's changes, in the order each needs.
  void ReplayStep(TStep& Step, bool Back, int (&Counts)[10], bool Deselect);
  // Exchanges entry Index of Images with its entity's fields; Near holds
  // per list kind the index of the entity exchanged last, where the next
  // one is most likely found.
  void SwapImage(TMvkUndoImages& Images, std::size_t Index, bool Deselect,
                 std::array<int, 10>& Near);
  void ForLastStepAdditions(const std::function<void(TMvkData&)>& Action) const;

  void Push(TChange C);
  // Survey and parcel changes taken back (Undo) or repeated.
  void Replay(TChange& C, bool Back, bool Deselect);
  int SlotOf(const TChange& C) const;
  void TakeOutPoint(TChange& C);
  void PutBackPoint(TChange& C, bool Deselect);
  void SwapPointState(TChange& C, bool Deselect);
  void SwapSurveyCount(TChange& C);
  int ParcelIndex(const TChange& C) const;
  void TakeOutParcel(TChange& C);
  void PutBackParcel(TChange& C);
  void SwapParcelState(TChange& C);
};

// A copy of every field of Data, or null for a class that makes no copy.
std::unique_ptr<TMvkData> SnapshotOf(const TMvkData& Data);
