#pragma once
// Whole-list operations of the canvas: the bucket passes that draw one
// (group, layer) bucket of a list, emptying the document and copy lists,
// the selection (states held in the entities), the selection filter, the
// operations on the selected entities, placing the copies held in the copy
// lists with their XOR preview and direction locks, and the guide grid.
//
// Every change to the document goes through the undo log: deletions,
// moves, mirrors, attribute changes and placed copies can be taken back by
// the step the caller closes. Copies being placed belong to the canvas's
// copy lists; the document owns what CommitCopies inserts.
//
// Split by concern: MvkCanvasSelect.cpp (bucket passes, lists, flags and
// locks), MvkCanvasSelectOps.cpp (selection, filter, operations on the
// selection), MvkCanvasSelectCopies.cpp (placing copies),
// MvkCanvasSelectGrid.cpp (guide grid).

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/MvkCanvasTools.h"

class TMvkCanvasSelect : public TMvkCanvasTools {
 public:
  // Grid lines closer than this many pixels are not drawn at all.
  static constexpr int GuideGridMinPixels = 15;
  // Parallels on each side of a grid family's first line, at most.
  static constexpr int MaxGuideLinesPerSide = 10000;
  // Operations of ApplyToSelected.
  enum : int {
    opCopy = 0,
    opDelete = 2,
    opRemember = 4,
    opMove = 5,
    opRememberRange = 6,
    opMirror = 7
  };

  TMvkCanvasSelect();
  ~TMvkCanvasSelect() override;

  // The bucket passes over the document's lists hand the renderers only
  // the entities whose extent comes near the screen (TMvkList::IndicesNear),
  // before any layout or glyph work; off, every entity of a bucket goes to
  // the renderers, which cull it themselves. The picture is the same.
  bool CullByIndex = true;

  // ---- bucket passes ----
  // Every entity of bucket (Group, Layer) of copy list (FromCopy) or
  // document list ListKind, in list order, except deleted ones; auxiliary
  // points and auxiliary lines only while ShowAuxiliary is set.
  void DrawLayer(int Group, int Layer, bool FromCopy, int Mode, int ListKind);
  // The same with every entity drawn as selected (its state kept).
  void DrawLayerSelected(int Group, int Layer, bool FromCopies, int Mode, int ListKind);
  // Document lists only, every entity drawn grey.
  void DrawLayerGrey(int Group, int Layer, int Mode, int ListKind);
  // List kinds 0 to 4 of the bucket, normal or grey.
  void DrawLayerLinework(int Group, int Layer, bool Grey);
  // Texts ahead of the linework. A paint that makes records of large
  // characters (at a new zoom close in) makes them at its text passes, after
  // all the linework: laid out first, the texts of the buckets near the
  // screen hand their records to the band workers, which draw them while
  // the linework is drawn. Whole paints only, and only until a run of texts
  // comes that needs no record. Begin says whether to walk the buckets.
  bool BeginPreparingTexts();
  void PrepareTextLayer(int Group, int Layer);
  void EndPreparingTexts();
  // The bucket's paints from the last to the first (the first ends on top):
  // all but background fills (brush style 1), or only those.
  void DrawPaintLayer(int Group, int Layer, int Mode);
  void DrawBackPaintLayer(int Group, int Layer, int Mode);

  // ---- lists ----
  // Frees every entity of document lists FromKind..9. The undo log is
  // emptied as well when anything was freed: its steps would name freed
  // entities.
  void ClearDocLists(int FromKind);
  // Frees copy lists FromKind..8 and clears the copy-pending flag.
  void ClearCopyLists(int FromKind);
  void ClearSurveyPoints();
  // The entity last put into document list ListKind by InsertInLayer.
  TMvkData* GetLastInserted(int ListKind) const;
  // The document list kind of an entity's class (0 for none of them).
  static uint8_t ListKindOf(const TMvkData& Data);

  // ---- input flags and the direction lock ----
  // Sets or clears bit Bit (0..7) of InputFlags; other bits change nothing.
  void SetInputFlag(int Bit, bool Value);
  // Mode 4 locks copies horizontally, 5 vertically, 6 along Base->Through;
  // any other Mode releases the lock and turns the copies back. LockBase
  // becomes Base in every case.
  void SetDirectionLock(TFPoint Base, TFPoint Through, int Mode);

  // ---- selection ----
  void ClearSelection();
  // The marks a command sets on the entities it works on while it runs
  // (ends to be dragged, entities partly inside a window, dimensions whose
  // definition point is being changed) go back to normal and are redrawn;
  // the selection stays. Once the command is left, nothing may act on them.
  void ClearWorkingMarks();
  void ReselectRemembered();
  // Narrows the selection of lists 1 to 8. Scope 0 every entity, 1 those in
  // the current group and layer, 2 those outside it. Filter 0 keeps all but
  // what Exclude names (sub-kinds 1, 2, 3, then points, paints,
  // dimensions); 1..3 keep only that sub-kind; 4, 5, 6 only points, paints
  // or dimensions. Colours (colour numbers 1..10) must hold an entity's
  // colour in lists 1 to 4, LineTypes (line types 1..9) its line type in
  // lists 2 to 4; colour number 0 and line type 0 are not judged by them.
  // A selected entity that fails is dropped (state 2), a dropped one that
  // passes is selected again; each is redrawn.
  void FilterSelection(int Scope, int Filter, const std::array<bool, 6>& Exclude,
                       const std::array<bool, 10>& Colours, const std::array<bool, 9>& LineTypes);
  // Applies Op to every entity of lists 1 to 8 in state 1, 6, 7 or 8:
  // 0 copies it into the copy lists relative to the base point P; 2 deletes
  // it (logged: the undo log takes it out and keeps it); 4 and 6 remember it
  // (state 3); 5 moves it by P turned by CrossAngle; 7 mirrors it about the
  // infinite line through Axis (logged as modified). Without Axis, op 7
  // takes the line of document list 2 at index RoundHalfAway (P.X) when
  // there is one. With Redraw 0 each entity is erased and drawn again, else
  // the canvas repaints once at the end. A move or mirror is done for every
  // selected entity or for none: when it would leave any of them making no
  // shape (past the paper's reach), nothing changes and LeftOutShapes tells
  // how many would have. Counts receives the entities treated per list
  // kind. False (nothing done) for another Op, a mirror without an axis, or
  // a move or mirror refused so.
  bool ApplyToSelected(TFPoint P, int Op, int (&Counts)[10], int Redraw,
                       const TMvkLine* Axis = nullptr);
  // Moves the selected entities to the current group and layer: each is
  // logged as deleted (the log keeps it) and a copy in state 1 logged as
  // added.
  void MoveSelectedToCurrentLayer();
  // Which 0 colour, 1 colour and line type, 2 line type of the selected
  // lines, polylines and arcs; 3 and above the point colour of the selected
  // points. The changed entities become remembered (state 3). Returns how
  // many changed.
  int ApplyCurrentAttrs(int Which, bool ToCurrentLayer);

  // ---- copies ----
  // Inserts the copies of copy lists 1 to 8 into the document, each logged
  // as added: Mode 1 at the offset P keeping their states (they are drawn
  // first at the offset), 8 at P in state 0, 4 at P or (under a horizontal
  // or vertical lock) at LockBase, 5 at P turned by CrossAngle, other modes
  // at LockBase. Each goes to CurGroup / CurLayer, or its own group
  // (KeepGroup) and layer (KeepLayer). Mode 7 instead puts a mirrored copy
  // of every selected document entity into the current group and layer,
  // mirrored about Axis (or, without it, the line of list 2 at index
  // RoundHalfAway (P.X)). Counts receives the entities added per list kind.
  // The copies go in all together or not at all: when any would no longer
  // make a shape once moved, turned, scaled or mirrored (MakesShape: beyond
  // the paper's reach, shrunk to nothing), nothing is inserted and
  // LeftOutShapes tells how many would have failed. False (nothing done)
  // for mode 7 without an axis and for such a refusal.
  bool CommitCopies(TFPoint P, int Mode, int (&Counts)[10], bool KeepLayer, bool KeepGroup,
                    const TMvkLine* Axis = nullptr);
  // The copies or entities the last CommitCopies or ApplyToSelected found
  // making no shape, and so refused.
  int LeftOutShapes() const { return LeftOut; }
  // How many of the copies CommitCopies at P in Mode (1, 4, 5 or 8, with
  // the locks as they stand) would carry out of shape. A move, which takes
  // the originals up before it places their copies, asks first, so that a
  // refused move loses nothing.
  int CopiesLeavingShape(TFPoint P, int Mode = 1) const;
  // How many selected entities a move by P (turned by CrossAngle, as
  // ApplyToSelected moves) would leave where they are: on the paper's
  // singles a displacement too small for a far entity moves it nowhere.
  int SelectedStayingPut(TFPoint P) const;
  // How many of the copies CommitCopies at P in Mode would put exactly
  // where the same copy at Origin lies: placed, each would lie on top of
  // its original.
  int CopiesStayingPut(TFPoint P, int Mode, TFPoint Origin) const;
  // Whether a turn of the copies by Radians about their origin moves any of
  // them once placed at At: a turn of nothing (0, whole turns, an angle
  // below the singles' reach) would place every copy where it lies.
  bool TurnMovesCopies(Extended Radians, TFPoint At) const;
  // How many copies, placed at At, a turn by Radians about their origin
  // would leave where they lie although a turn can move them: an angle too
  // small for the singles at their reach from the origin. Each copy is
  // judged on its own, as a typed offset is (SelectedStayingPut), so that
  // a turn that moves the near copies cannot lay a far one on its original.
  int CopiesStayingTurned(Extended Radians, TFPoint At) const;
  // The same for a scale by (SX, SY) along the axis angle, as ShiftLayers
  // scales: copies a factor of the typed axes can change but this one
  // leaves as they are.
  int CopiesStayingScaled(Extended SX, Extended SY, TFPoint At) const;
  // How many of the copies scaling by (SX, SY) as ShiftLayers does and then
  // placing at P (mode 1) would carry out of shape: a factor is judged by
  // what it would make before the copies are scaled.
  int CopiesLeavingShapeScaled(Extended SX, Extended SY, TFPoint P) const;
  // The XOR preview of the copies. Erase draws it at the offset it was last
  // drawn at, which takes it off the screen; otherwise it is drawn at P (or
  // at LockBase, turned towards P, under a lock) and that offset kept. The
  // result is the turn of the direction lock in degrees, else 0.
  Extended DragSelection(TFPoint P, bool Erase);
  // Scales every group of copy lists 1 to 8 by (SX, SY) along axes turned
  // by CrossAngle.
  void ShiftLayers(Extended SX, Extended SY);

  // ---- guide grid ----
  // Rebuilds the grid of auxiliary lines: Kind 1 none, Kind 0 a grid of
  // PitchY by PitchX (full scale) through Origin, other kinds a cross
  // through Origin; at CrossAngle. False, nothing changed, for a grid whose
  // pitch is not above 0 (or a drawing scale that is not); each family
  // holds at most MaxGuideLinesPerSide lines on either side of the first.
  bool BuildGuideGrid(TFPoint Origin, uint8_t Style, int Kind, TColor Colour, float PitchY,
                      float PitchX);
  // Draws the grid; false (nothing drawn) when its lines would lie closer
  // than GuideGridMinPixels.
  bool DrawGuideGrid();

 protected:
  // Copy list (FromCopy) or document list ListKind; null when there is none.
  TMvkList* PassList(bool FromCopy, int ListKind) const;

 private:
  // Copies the last CommitCopies left out, and those per list kind.
  int LeftOut = 0;
  std::array<int, 10> LeftOutByKind{};

  bool PreparingTexts = false;
  int TextsNeedingNone = 0;  // in a row, while preparing

  // The bucket drawn with every entity in ForcedState (-1: its own).
  void DrawBucket(bool FromCopy, int Group, int Layer, int Mode, int ListKind, int ForcedState);
  void DrawPassEntity(TMvkData& Data, int Mode, int ListKind);
  void DrawPaintsBackwards(int Group, int Layer, int Mode, bool Background);

  // One list's answer to "what lies near the screen", kept while the list,
  // the view and the text kinds stay as they were, so that the 256 buckets
  // of a paint ask once. A walk answer is kept for one paint only: the
  // list's grid is remade at the second question after a change.
  struct TNearAnswer {
    const TMvkList* List = nullptr;
    uint64_t Stamp = 0;
    uint64_t Paint = 0;  // PaintCount when a walk was the answer
    TFPoint Low{}, High{};
    bool Walk = true;
    bool ForBoxes = false;  // the answer of a box paint, for its boxes
    std::vector<int32_t> Indices;
    // Kind-0 texts carry their own height: the tallest of the list's, kept
    // for the stamp it was measured at.
    uint64_t RiseStamp = 0;
    float OwnRise = 0.0f;
    // The larger of their own character heights and widths, in mm, and
    // the text kinds the others are in (bit k for kind k).
    float OwnCell = 0.0f;
    uint32_t Kinds = 0;
  };
  std::array<TNearAnswer, 10> NearAnswers;
  // The list's answer with its kind-0 texts measured for its stamp.
  TNearAnswer& MeasureTexts(const TMvkList& List, int ListKind);
  // The largest character cell of the texts of List in mm: the larger of
  // height and width, of the text kinds they are in and of their own.
  float TextCell(const TMvkList& List);
  // The world boxes of one box paint an entity of a list must reach into.
  struct TBoxCull {
    const TMvkList* List = nullptr;
    uint64_t Paint = 0;
    bool Valid = false;
    // By their left sides; the widest's width; their areas on the screen's
    // part alone, summed.
    std::vector<TMvkBox> Near;
    double Widest = 0;
    Extended Area = 0;
  };
  std::array<TBoxCull, 10> BoxCulls;
  // The boxes of the box paint going on for List (ListKind below the size
  // of BoxCulls); not Valid when the view gives none.
  const TBoxCull& RepairBoxes(const TMvkList& List, int ListKind);
  // The indices of the document list ListKind near the screen, ascending,
  // or null when its buckets are to be walked whole.
  const std::vector<int32_t>* NearScreen(const TMvkList& List, int ListKind);
  // How far past its extent an entity of the list may draw, in mm.
  float ReachPastExtent(const TMvkList& List, int ListKind);
  // The world box an entity of the list must reach into to show: the
  // control (Box null), or Box of a box paint, widened by what draws past an
  // extent and by the drag offset; false when the view gives none. Area
  // receives the area of the control's or the box's part alone.
  bool NearBox(const TMvkList& List, int ListKind, const QRect* Box, TFPoint& Low, TFPoint& High,
               Extended* Area = nullptr);
  // NearScreen during a box paint: what comes near any of its boxes.
  const std::vector<int32_t>* NearBoxes(const TMvkList& List, int ListKind);
  // The sheet's area, past a quarter of which a walk costs less than asking.
  Extended SheetArea() const;
  // During a box paint, whether an entity of the list may reach any of its
  // boxes (a walk's cull, and a grid answer's, which is by cells); null
  // otherwise.
  std::function<bool(const TMvkData&)> BoxCull(const TMvkList& List, int ListKind);
  // The ends of a mirror axis; false when there is none.
  bool MirrorAxis(TFPoint P, const TMvkLine* Axis, TFPoint& A, TFPoint& B) const;
  void ApplyOne(TMvkData& Data, uint8_t ListKind, int Op, int Redraw, TFPoint P, TFPoint D, TFPoint A,
                TFPoint B, const std::array<TFPoint, 5>& Window);
  // Whether Data, moved by D (opMove) or mirrored about A-B, still makes a
  // shape.
  static bool StaysShape(const TMvkData& Data, int Op, TFPoint D, TFPoint A, TFPoint B);
  // The displacement ApplyToSelected moves by for P: P turned by CrossAngle.
  TFPoint TurnedOffset(TFPoint P) const;
  // How many selected entities a move by D or a mirror about A-B would
  // leave making no shape.
  int SelectedLeavingShape(int Op, TFPoint D, TFPoint A, TFPoint B) const;
  // How many selected entities a mirrored copy about A-B would leave
  // making no shape.
  int MirroredCopiesLeavingShape(TFPoint A, TFPoint B) const;
  // The offset CommitCopies places the copies at for P in Mode.
  TFPoint PlacementBase(TFPoint P, int Mode) const;
  bool FilterPasses(const TMvkData& Data, uint8_t ListKind, int Scope, int Filter,
                    const std::array<bool, 6>& Exclude, const std::array<bool, 10>& Colours,
                    const std::array<bool, 9>& LineTypes) const;
  void MirrorCopySelection(TFPoint A, TFPoint B);
  void PlaceCopies(TFPoint P, int Mode, bool KeepLayer, bool KeepGroup);
  // Whether the copy just put at Index of document list Kind makes a
  // shape; if not it is taken out again and counted in LeftOut. The
  // placement judged every copy first: this is its last guard.
  bool KeepPlacedCopy(uint8_t Kind, int Index);
  // Every bucket of copy lists From..8 at the offset O, in Mode.
  void DrawCopiesAt(TFPoint O, int From, int Mode);
  void TurnCopies(Extended Angle);
  Extended LockTurn(TFPoint P) const;
  void AddGridFamily(TFPoint O, Extended Angle, Extended Pitch, bool Parallels,
                     const std::array<TFPoint, 4>& Area);
};
