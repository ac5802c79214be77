#pragma once
// The right-drag strip's trash: the entity under the pointer leaves the
// drawing for the drawing's trash list, and the newest one thrown there comes
// back at the start of its own group and layer.
//
// The trash list is its own way back, so neither direction writes an undo
// step: the log already leaves an entity that went to the trash to the trash
// (one owner each), and logging the throw as a deletion would give the entity
// a second owner. The drawing changes either way, so both mark it modified.

class TMainForm;
struct TCommandContext;

// The entity at Context.State.MousePixel (dots, lines, curves, arcs, texts,
// dimensions, the first list with a hit) into the trash. A selected one is
// refused with a box; nothing under the pointer gives a beep and the status
// "読取可能データ無し".
void TrashEntityAt(TMainForm& Form, TCommandContext& Context);
// The newest trashed entity back into its list; with an empty trash a box.
void RestoreTrashedEntity(TMainForm& Form);
