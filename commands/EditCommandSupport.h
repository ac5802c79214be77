#pragma once
// Pieces shared by the editing commands (erase, extend and trim, corner,
// chamfer): picks of one entity under the pointer without a beep, the
// document lists, the messages of a missed pick, the selected look of a
// held entity and the top menu shown with its "[ESC]" item.

#include <QPoint>
#include <QString>
#include <initializer_list>

#include "core/MvkData.h"
#include "mainwindow/MvkServices.h"

class TMvkData;
class TMvkList;
class TOperationHost;

// The real operations' host (pickable layers, the line-nearest pick), or
// null where the operations are stand-ins.
TOperationHost* OperationHostOf(TCommandContext& Context);
// The current document's list of kind Kind; null without a host.
TMvkList* DocListOf(TCommandContext& Context, int Kind);

struct TPicked {
  TMvkData* Data = nullptr;
  int Kind = -1;
  int Index = -1;
  int Part = 0;  // a polyline's segment
  explicit operator bool() const { return Data != nullptr; }
};
// The first entity under Pixel in list Kind of the pickable layers, silent.
TPicked PickAt(TCommandContext& Context, QPoint Pixel, int Kind);
// The first hit among Kinds, in their order.
TPicked PickFirst(TCommandContext& Context, QPoint Pixel, std::initializer_list<int> Kinds);
// The line-like entity of Kind nearest to the pointer (the first point
// found for points), silent; falls back to PickAt where the operations
// have no host.
TPicked PickNearest(TCommandContext& Context, QPoint Pixel, int Kind);

// A beep and Text in the status bar's message panel.
void Refuse(const QString& Text);
// A beep and "読取可能データ無し".
void ReportNothingRead();

// Shows Data held (state 1) or let go (state 0) and draws it.
void ShowHeld(TCommandContext& Context, TMvkData& Data, bool Held);
// A click that adds to or takes from a selection: the text (Texts) or the
// other entity under the pointer held or let go. A miss beeps "読取可能
// データ無し"; a right click on no text offers the step menu instead where
// StepMenuOnMiss.
void ToggleAtPointer(TCommandContext& Context, bool Texts, bool StepMenuOnMiss = true);
// The held entity Data (null: none) is let go: shown normal again, the
// picked entity forgotten, no band mode left. The caller forgets Data.
void LetGoHeld(TCommandContext& Context, TMvkData* Data);
// The point an end is moved to (the free point or, with Read, one read
// from the drawing): the band comes off and SecondEndPoint takes it. False
// when none was given, or (after a beep and "同一点です") when it is the
// end's own point StartPoint.
bool ReadEndMoveTarget(TCommandContext& Context, bool Read, TFPoint& Q);
// Draws Data in Mode (0 normal, 4 erased).
void DrawEntity(TCommandContext& Context, TMvkData& Data, int Mode);

// The category's top menu, with the "[ESC]" item when WithEsc.
void ShowTopMenu(TCommandContext& Context, int Category, bool WithEsc);
// After a change: the interrupted command back when an interrupt runs
// (true), else nothing (false).
bool EndInterruptAfterChange(TCommandContext& Context);

// The right click "線切断" of the extend and corner commands: the first
// line, polyline or arc under the pointer is cut in two at the click, one
// undo step "線切断" that Esc can take back. False (after a beep, and
// "読取可能データ無し" when nothing was under the pointer) when nothing
// was cut.
bool CutEntityAtClick(TCommandContext& Context);

// A held entity that the current document no longer holds (taken back by
// an undo, or another drawing made current) is forgotten: Data becomes
// null, so no step acts on an entity it does not own.
void ForgetIfGone(TCommandContext& Context, TMvkData*& Data);

// The second point of a line, polyline or arc, as a value.
inline TFPoint EndPosOf(const TMvkData& Data) {
  TFPoint P;
  Data.GetEndPos(P);
  return P;
}
