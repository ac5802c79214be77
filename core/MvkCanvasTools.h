#pragma once
// The drawing tools of the canvas: the operations through which commands,
// editing operations, the digitizer, macros and automation create entities
// step by step.
//
// Every tool takes world points and sizes and draws in a drawing mode:
//  1  XOR preview (pmNotXor) in the caller's pen colour: a rubber band is
//     drawn, drawn again at the old place to take it off, and so on;
//  3  commit: the entity is made with the canvas's current line type,
//     colour, group and layer (tag 0, state 0), put first in its bucket of
//     the current document's list, logged once as added through the undo log
//     and drawn in Colors[CurColor] (points in their own colour);
//  4  erase: drawn in the background colour;
//  6  (rectangle only) a teal, solid XOR preview;
//  any other value draws in copy mode in the caller's pen colour without
//  creating anything.
// The tools never close an undo step: the caller does, with a label.
//
// This layer also gives the canvas its undo methods (forwarded to the
// attached document's log) and RemoveLast, which takes back the entity a
// tool inserted last.
//
// Split by tool family: MvkCanvasTools.cpp (undo, points, arrows, lines,
// RemoveLast), MvkCanvasToolsShapes.cpp (rectangles, regular polygons),
// MvkCanvasToolsArcs.cpp (circles, arcs, ellipses), MvkCanvasToolsText.cpp.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/MvkCanvasRender.h"

class TMvkCanvasTools : public TMvkCanvasRender {
 public:
  // RemoveLast's list kind for the last survey point.
  static constexpr int SurveyPointListKind = 12;
  // The teal of the rectangle's auxiliary preview and the text tool's frame.
  static constexpr TColor ToolTeal = 0x808000;

  TMvkCanvasTools();
  ~TMvkCanvasTools() override;

  // ---- undo (the attached document's log) ----
  bool CloseUndoStep(const std::string& Label, bool EvenEmpty = false);
  bool Undo(int (&Counts)[10], std::string& Caption, bool Deselect);
  bool Redo(int (&Counts)[10], std::string& Caption);
  void RememberSelection(bool LastStep);
  void SelectLastStep();

  // Takes back the entity last put into document list ListKind by
  // InsertInLayer (12: the last survey point): erases it from the screen
  // (paints, pictures and OLE objects by invalidating instead), takes it out
  // and frees it. Its pending undo changes go with it; when its addition was
  // already closed into a step, the removal is logged as a deletion instead
  // and the log keeps the entity, so that no step is left pointing at a
  // freed entity. Nothing happens for an empty list or another kind.
  void RemoveLast(int ListKind);

  // A point at P of colour number Colour (9: an auxiliary point, kept in
  // list 0; others in list 1) and sub-kind SubKind.
  void PointTool(TFPoint P, uint8_t Colour, uint8_t SubKind, int Mode);
  // Only Mode 3 does anything: the new arrow (drawn, inserted into list 1,
  // logged); null for any other Mode.
  TMvkArrow* ArrowTool(TFPoint P, int Mode, float Direction, float Spread, float Length);
  // The segment P1-P2 in CurLineType; in Mode 3 also a new line of sub-kind
  // SubKind, which is returned (null otherwise).
  TMvkLine* LineTool(TFPoint P1, TFPoint P2, uint8_t SubKind, int Mode);
  // A rectangle with a corner at P1 and the opposite corner at P2, sides at
  // Angle and Angle + pi/2. With Fixed the sides are H along Angle and W
  // across it, whatever P2. Size receives (side along Angle, side across),
  // with Fixed (H, W). Mode 3 commits four lines.
  void RectangleTool(TFPoint P1, TFPoint P2, TFPoint& Size, int Mode, bool Fixed, float W, float H,
                     Extended Angle);
  // A regular polygon of Count sides. Type 0 by two points: P1 the centre,
  // P2 a vertex (Kind 2: the middle of a side); with Fixed the first vertex
  // direction follows Angle. Types 1, 2, 3 by P2 and Size, the circumradius,
  // inradius or side length; Kind 0 puts the centre at P2, 1 a vertex, 2
  // the middle of a side. Mode 3 commits one line per side. False (nothing
  // drawn or made) for fewer than 3 sides, a Type beyond 3 or a size that
  // gives no finite radius.
  bool PolygonTool(TFPoint P1, TFPoint P2, int Mode, float Size, Extended Angle, bool Fixed,
                   int Type, int Kind, int Count);
  // A full circle; Mode 3 commits it (returned), other modes preview it in
  // ScratchArc (null returned).
  TMvkArc* CircleTool(TFPoint Centre, int Mode, float Radius);
  // An arc about Centre from the direction of P1 to that of P2 (Flatness 1),
  // or half an ellipse tilted along P2->P1 (other flatness). The preview is
  // ScratchArc; Mode 3 commits the arc, stored turned when Flatness > 1 so
  // that its flatness is at most 1, and returns it.
  TMvkArc* ArcPointsTool(TFPoint Centre, TFPoint P1, int Mode, TFPoint P2, float Flatness,
                         float Radius);
  // An arc by angles from Start to End (End raised by a turn when not
  // greater than Start, so equal angles give a full turn).
  TMvkArc* ArcAnglesTool(TFPoint Centre, int Mode, Extended End, Extended Start, float Flatness,
                         float Radius);
  // A full ellipse.
  TMvkArc* EllipseTool(TFPoint Centre, int Mode, float Tilt, float Flatness, float Radius);

  // The text tool: places the box of Text (CP932) of text kind Kind (0..11)
  // so that its anchor point Anchor (0..9) lies at P plus Offset (tenths of
  // a mm along and across the baseline), draws its frame in XOR (or, for an
  // empty text, the anchor mark) taking off what the previous call showed,
  // and with Commit creates the text: Commit 1 inserts it into list 7 and
  // logs it, any other non-zero value leaves it in ToolText for the caller.
  // Length is the baseline length in mm, or -1 for the text's own length.
  // FrameMode 1 only computes Box; 2 does not take off the previous frame;
  // 14 draws no new frame. Box receives the baseline's start and end.
  // Returns the created text, or null.
  TMvkText* TextTool(TFPoint P, const std::string& Text, int Kind, int VerticalAdd, int Anchor,
                     const std::array<int, 2>& Offset, float Length, float Angle, int FrameMode,
                     int Commit, bool KeepOld, std::array<TFPoint, 2>& Box);
  // The anchor point of an existing text: the point of its box that its
  // anchor names, for a box Height tenths of a mm high (0: its kind's height).
  void DrawTextFrame(const TMvkText& Text, int Height, TFPoint& P);
  // Fill byte and kind-0 font style of the texts the text tool creates.
  void SetTextOptions(uint8_t Flag, uint8_t FillBack);

  // How many entities the tools have refused so far because they made no
  // shape (see InsertNew): the command engine compares it around a step,
  // so that a step whose numbers vanished on the paper never ends in
  // silence.
  uint64_t RefusedNewCount() const { return RefusedNew; }
  // Whether a new entity may go into document list ListKind (MakesShape);
  // a refusal is counted. InsertNew asks it, and so does every door that
  // builds an entity whole before putting it in (a dimension).
  bool AdmitNew(const TMvkData& Data, uint8_t ListKind);

 protected:
  // Pen mode by Mode, style by CurLineType, colour by Mode (commit: the
  // current colour, erase: the background, else the caller's); brush clear.
  void SetToolPen(int Mode);
  // Puts a new entity first in bucket (CurGroup, CurLayer) of document list
  // ListKind and logs it as added; the entity stays where it went. The last
  // guard of every door: an entity that makes no shape (MakesShape) is
  // freed, nothing is inserted or logged, and null is returned; a debug
  // build also prints a warning, as the caller should have checked first.
  template <class T>
  T* InsertNew(std::unique_ptr<T> Entity, uint8_t ListKind) {
    if (!AdmitNew(*Entity, ListKind)) return nullptr;
    T* Raw = Entity.get();
    Raw->SetState(stNormal);
    Raw->DataTag = 0;
    DocLists[ListKind]->InsertInLayer(CurGroup, CurLayer, std::move(Entity));
    LogChange(Raw, ckAdded, ListKind);
    return Raw;
  }
  // Index of Data in List, looked for in its bucket first; -1 when absent.
  static int IndexOf(const TMvkList& List, const TMvkData* Data);

 private:
  uint64_t RefusedNew = 0;

  // The closed figure through Corners (the first repeated last) drawn in
  // Mode, side by side.
  template <class TCorners>
  void DrawSides(const TCorners& Corners, int Mode);

  // Arc tool parts. ScratchArc takes the given values in the current line
  // type and colour.
  void SetScratchArc(TFPoint Centre, Extended Tilt, Extended End, Extended Start, Extended Flatness,
                     Extended Radius);
  // Creates, inserts and logs an arc with its angles folded into [0, 2pi);
  // with Turn an arc of flatness above 1 is first turned a quarter so that
  // its flatness becomes the inverse (the same outline).
  TMvkArc* CommitArc(TFPoint Centre, Extended Tilt, Extended End, Extended Start, Extended Flatness,
                     Extended Radius, bool Turn);
  void DrawToolArc(TMvkArc& Arc);
  // Whether the circle's pixel box is small enough for the platform's arc.
  bool FitsPlatformArc(TFPoint Centre, Extended Radius) const;
  void EraseForRemoval(TMvkData& Data, int ListKind);
  void RemoveLastSurveyPoint();
  // Text tool parts.
  void DrawFramePixels(const std::array<QPoint, 5>& Frame);
  // Takes the outline drawn last off the screen when it is still on it.
  void EraseTextFrame();
  void DrawAnchorMark(TFPoint X, int Anchor, float H, float Blank, TFPoint D, TFPoint U);
};
