#pragma once
// The pictures of the current drawing under the mouse while the paint
// category's picture mode shows its menu. A press on a picture selects it
// (with Ctrl it joins the selected ones), a drag moves the selected
// pictures, a drag of a grip sizes its picture (keeping the proportions at
// a corner while the aspect option is fixed), and the right button opens
// the picture popup menu. Each move or size is one undo step.
//
// The canvas's mouse handlers call these first; true means the event was
// the picture mode's and goes no further.

#include <QPoint>

#include "core/MvkCanvasBase.h"

class TMainForm;

bool PictureMouseDown(TMainForm& Form, TMouseButton Button, TShiftState Shift, int X, int Y);
bool PictureMouseMove(TMainForm& Form, int X, int Y);
bool PictureMouseUp(TMainForm& Form, int X, int Y);

// The picture popup menu at GlobalPos, for the selected pictures and the
// one last touched (PickedEntity2).
void RunPicturePopup(TMainForm& Form, QPoint GlobalPos);
