#pragma once
// What the main window does to the pictures of the current drawing with the
// mouse and the picture popup menu: moving, sizing, deleting, aligning and
// quarter turns. Each function logs every picture it changes on the
// canvas's undo log before changing it; the caller closes the undo step.
// "Selected" pictures are those in state 1 (showing their grips).

#include <QPoint>
#include <QRect>
#include <vector>

class TMvkCanvasBase;
class TMvkImage;

// The selected pictures of the current drawing in list order.
std::vector<TMvkImage*> SelectedPictures(TMvkCanvasBase& Canvas);

// The pixel rectangle a picture of frame Frame takes when grip Grip (0
// lower left, counter-clockwise round to 7 left middle) is dropped at
// Mouse. Side grips move one side only; with KeepAspect a corner grip keeps
// the frame's proportions (the mouse is taken onto the diagonal through the
// fixed corner). Empty for a bad grip.
QRect ResizedFrame(const QRect& Frame, int Grip, QPoint Mouse, bool KeepAspect);
// The corner that stays where it is while grip Grip is dragged.
QPoint ResizeAnchor(const QRect& Frame, int Grip);

// Every selected picture moves by Delta pixels. False when nothing moved.
bool MoveSelectedPictures(TMvkCanvasBase& Canvas, QPoint Delta);
// Picture takes the pixel rectangle Frame (at least one pixel each way).
bool ResizePicture(TMvkCanvasBase& Canvas, TMvkImage& Picture, const QRect& Frame);
// Takes every selected picture out of the drawing (the undo log keeps
// them); how many went.
int DeleteSelectedPictures(TMvkCanvasBase& Canvas);
// Horizontal: Tag 0 top edges to the highest top, 1 centred between the
// highest top and the lowest bottom, 2 bottom edges to the lowest bottom.
// Otherwise the same with left edges, centres and right edges. Sizes stay.
bool AlignSelectedPictures(TMvkCanvasBase& Canvas, bool Horizontal, int Tag);
// The first selected picture turns by Kind (1 a quarter turn clockwise, 2 a
// half turn, 3 counter-clockwise).
bool TurnFirstSelectedPicture(TMvkCanvasBase& Canvas, int Kind);
