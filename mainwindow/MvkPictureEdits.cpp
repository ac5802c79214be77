/*
 * Turns pixel movements and menu choices into changes of the pictures' world corners.
 * SelectedPictures gathers what the move, delete, align and turn functions work on, while
 * ResizePicture is given its picture. ResizedFrame is pure pixel geometry and touches no drawing,
 * so the same call can serve an outline during a drag and the final size. The functions that
 * report false have logged nothing, which lets the caller skip closing an undo step.
 */
#include "mainwindow/MvkPictureEdits.h"

#include <algorithm>
#include <cmath>

#include "core/MvkCanvasBase.h"
#include "core/MvkImage.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"

namespace picture_edits {

// The frame's corners as the picture's corners are taken from: the first at
// its upper left pixel, the second just past its lower right one.
QPoint FarCorner(const QRect& Frame) { return Frame.topLeft() + QPoint(Frame.width(), Frame.height()); }

// Takes the corners in any order, so a grip dragged across its anchor still gives a positive size.
// It passes a width and height because QRect's two-point constructor counts both corners as
// inside: (10,10) and (30,25) give 20 x 15 here, not 21 x 16.
QRect Spanned(QPoint A, QPoint B) {
  return QRect(std::min(A.x(), B.x()), std::min(A.y(), B.y()), std::abs(A.x() - B.x()), std::abs(A.y() - B.y()));
}

// Drops P at a right angle onto the line through From; T is the distance along Direction, 1 being
// its full length. From (0,0) with Direction (40,20) and P (30,10), T is 1400 / 2000 = 0.7, giving
// (28,14). A zero Direction would divide by zero, so it gives From.
QPoint OntoLine(QPoint From, QPoint Direction, QPoint P) {
  const double DX = Direction.x(), DY = Direction.y();
  const double Length2 = DX * DX + DY * DY;
  if (Length2 == 0) return From;
  const double T = ((P.x() - From.x()) * DX + (P.y() - From.y()) * DY) / Length2;
  return From + QPoint(static_cast<int>(std::lround(T * DX)), static_cast<int>(std::lround(T * DY)));
}

TFPoint Plus(TFPoint P, TFPoint D) { return {P.X + D.X, P.Y + D.Y}; }

// Moves Picture by D (world), logged.
void Shift(TMvkCanvasBase& Canvas, TMvkImage& Picture, TFPoint D) {
  Canvas.LogChange(&Picture, ckModified, lkImages);
  TFPoint P2;
  Picture.GetEndPos(P2);
  Picture.SetCorners(Plus(Picture.GetPos(), D), Plus(P2, D));
}

}  // namespace picture_edits

using namespace picture_edits;

std::vector<TMvkImage*> SelectedPictures(TMvkCanvasBase& Canvas) {
  std::vector<TMvkImage*> Out;
  TMvkList* Pictures = Canvas.DocLists[lkImages];
  if (Pictures == nullptr) return Out;
  for (int i = 0; i < Pictures->Count(); ++i) {
    auto* Picture = dynamic_cast<TMvkImage*>(Pictures->Item(i));
    if (Picture != nullptr && Picture->State == stSelected) Out.push_back(Picture);
  }
  return Out;
}

// Each side grip shares the anchor of the corner grip numbered just before it. The default covers
// 6 and 7, and also any number out of range, which ResizedFrame turns away beforehand.
QPoint ResizeAnchor(const QRect& Frame, int Grip) {
  const QPoint Far = FarCorner(Frame);
  switch (Grip) {
    case 0: case 1: return {Far.x(), Frame.top()};
    case 2: case 3: return Frame.topLeft();
    case 4: case 5: return {Frame.left(), Far.y()};
    default: return Far;
  }
}

QRect ResizedFrame(const QRect& Frame, int Grip, QPoint Mouse, bool KeepAspect) {
  if (Grip < 0 || Grip > 7) return QRect();
  const QPoint A = ResizeAnchor(Frame, Grip);
  const QPoint Far = FarCorner(Frame);
  QPoint M = Mouse;
  // A side grip takes one coordinate from the mouse and the other from the frame's edge opposite
  // the anchor. A 100 x 50 frame at (10,10) with grip 3 dropped at (150,40) has A (10,10) and M
  // (150,60), so it becomes 140 x 50.
  switch (Grip) {
    case 1: M = {Frame.left(), Mouse.y()}; break;
    case 3: M = {Mouse.x(), Far.y()}; break;
    case 5: M = {Far.x(), Mouse.y()}; break;
    case 7: M = {Mouse.x(), Frame.top()}; break;
    default:
      if (KeepAspect) {
        // Grips 2 and 6 lie on the diagonal that falls to the right, 0 and 4 on the rising one;
        // pixel Y grows downwards, hence the minus.
        const bool Falling = Grip == 2 || Grip == 6;
        M = OntoLine(A, QPoint(Frame.width(), Falling ? Frame.height() : -Frame.height()), Mouse);
      }
      break;
  }
  return Spanned(A, M);
}

bool MoveSelectedPictures(TMvkCanvasBase& Canvas, QPoint Delta) {
  const std::vector<TMvkImage*> Pictures = SelectedPictures(Canvas);
  if (Delta.isNull() || Pictures.empty()) return false;
  for (TMvkImage* Picture : Pictures) {
    const QPoint From = Canvas.WorldToScreen(Picture->GetPos());
    const TFPoint To = Canvas.ScreenToWorld(From + Delta);
    // The start is converted back from its pixel as well, so that rounding the position to a pixel
    // does not become part of the shift.
    const TFPoint Was = Canvas.ScreenToWorld(From);
    Shift(Canvas, *Picture, {To.X - Was.X, To.Y - Was.Y});
  }
  return true;
}

bool ResizePicture(TMvkCanvasBase& Canvas, TMvkImage& Picture, const QRect& Frame) {
  // A grip dropped level with its anchor gives a zero width or height, and a bad grip an empty
  // rectangle; neither reaches the log.
  if (Frame.width() < 1 || Frame.height() < 1) return false;
  Canvas.LogChange(&Picture, ckModified, lkImages);
  Picture.SetCorners(Canvas.ScreenToWorld(Frame.topLeft()), Canvas.ScreenToWorld(FarCorner(Frame)));
  return true;
}

int DeleteSelectedPictures(TMvkCanvasBase& Canvas) {
  const std::vector<TMvkImage*> Pictures = SelectedPictures(Canvas);
  // The loop runs over a list gathered beforehand, so pictures leaving the document's list cannot
  // disturb it.
  for (TMvkImage* Picture : Pictures) {
    Picture->ShowGrips(false);
    Canvas.LogChange(Picture, ckDeleted, lkImages);
  }
  return static_cast<int>(Pictures.size());
}

bool AlignSelectedPictures(TMvkCanvasBase& Canvas, bool Horizontal, int Tag) {
  const std::vector<TMvkImage*> Pictures = SelectedPictures(Canvas);
  if (Pictures.empty() || Tag < 0 || Tag > 2) return false;
  // Per picture: the edge tag 0 lines up and the one tag 2 does (Y points
  // up: top and bottom, or left and right).
  const auto Edges = [Horizontal](const TMvkImage& P) {
    TFPoint P2;
    P.GetEndPos(P2);
    const TFPoint P1 = P.GetPos();
    return Horizontal ? std::pair<float, float>{P1.Y, P2.Y} : std::pair<float, float>{P1.X, P2.X};
  };
  // The highest top and lowest bottom, or the leftmost left and rightmost right.
  auto [First, Second] = Edges(*Pictures.front());
  for (const TMvkImage* P : Pictures) {
    const auto [A, B] = Edges(*P);
    First = Horizontal ? std::max(First, A) : std::min(First, A);
    Second = Horizontal ? std::min(Second, B) : std::max(Second, B);
  }
  bool Changed = false;
  for (TMvkImage* P : Pictures) {
    const auto [A, B] = Edges(*P);
    // With tops 100 and 80 and bottoms 60 and 20, First is 100 and Second 20. Tag 1 then aims at
    // centre 60, moving the first picture by -20 and the second by +10.
    const float By = Tag == 0 ? First - A : Tag == 2 ? Second - B : (First + Second) / 2 - (A + B) / 2;
    // A picture already in place is not logged; when all are, the result is false.
    if (By == 0) continue;
    Shift(Canvas, *P, Horizontal ? TFPoint{0, By} : TFPoint{By, 0});
    Changed = true;
  }
  return Changed;
}

bool TurnFirstSelectedPicture(TMvkCanvasBase& Canvas, int Kind) {
  const std::vector<TMvkImage*> Pictures = SelectedPictures(Canvas);
  if (Pictures.empty() || Kind < 1 || Kind > 3) return false;
  Canvas.LogChange(Pictures.front(), ckModified, lkImages);
  Pictures.front()->RotateQuarter(Kind, false);
  return true;
}
