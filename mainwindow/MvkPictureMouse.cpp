/*
 * Turns presses, moves and releases over the canvas into selecting, moving and sizing pictures.
 * One TPictureDrag, a child of the form, carries the state between the three handlers: a press
 * fills it, moves update the outlines drawn over the picture, and the release applies the result.
 * Moves and releases are claimed only while Pressed is set, which a left press on a picture or
 * grip does. The drawing itself stays unchanged until the release, so a whole drag makes one undo
 * step.
 */
#include "mainwindow/MvkPictureMouse.h"

#include <QApplication>
#include <QObject>
#include <vector>

#include "core/MvkImage.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkPictureEdits.h"
#include "platform/Canvas.h"

namespace picture_mouse {

constexpr int32_t kPictureMode = 44;
constexpr int32_t kPictureModeLevel = 31;
// The step at which a picture correction waits for its picture: the click
// is the command's.
constexpr int32_t kCorrectionWaits = 11;
constexpr TColor kOutlineColour = 0x808080;

// A press on a picture or a grip until its release.
class TPictureDrag : public QObject {
 public:
  explicit TPictureDrag(QObject* Parent) : QObject(Parent) {}

  bool Pressed = false;
  bool Dragging = false;
  bool OutlineShown = false;
  int Grip = -1;  // -1: the selected pictures move
  QPoint Press;
  // The mouse position the outlines on the screen were drawn for; erasing them depends on it.
  QPoint Moving;
  QRect Frame;  // of the picture being sized, as pressed
  // Not owned; set only while a grip is dragged and cleared at the release.
  TMvkImage* Sized = nullptr;
};

// Null until the first press in picture mode. Moves and releases use this rather than DragOf, so
// they never create the state.
TPictureDrag* FindDrag(TMainForm& Form) {
  for (QObject* Child : Form.children()) {
    if (auto* Drag = dynamic_cast<TPictureDrag*>(Child)) return Drag;
  }
  return nullptr;
}

TPictureDrag& DragOf(TMainForm& Form) {
  TPictureDrag* Drag = FindDrag(Form);
  return Drag != nullptr ? *Drag : *new TPictureDrag(&Form);
}

bool InPictureMode(TMainForm& Form) {
  const TCommandState& S = Form.Command();
  // The paint mode number alone is not enough: the picture menu must be showing too, and a waiting
  // correction keeps its click.
  return S.CmdMode == kPictureMode && S.CmdStep != kCorrectionWaits && Form.MenuP->MenuLevel == kPictureModeLevel;
}

// The front-most shown picture under Pixel.
TMvkImage* PictureUnder(TMvkCanvas& Canvas, QPoint Pixel) {
  TMvkList* Pictures = Canvas.DocLists[lkImages];
  if (Pictures == nullptr) return nullptr;
  TMvkImage* Front = nullptr;
  for (int i = 0; i < Pictures->Count(); ++i) {
    auto* Picture = dynamic_cast<TMvkImage*>(Pictures->Item(i));
    if (Picture == nullptr || !Picture->ControlContains(Pixel)) continue;
    // With equal ZOrder the picture later in the list wins.
    if (Front == nullptr || Picture->Control.ZOrder >= Front->Control.ZOrder) Front = Picture;
  }
  return Front;
}

void SelectOnly(TMvkCanvas& Canvas, TMvkImage& Picture) {
  for (TMvkImage* Other : SelectedPictures(Canvas)) Other->ShowGrips(false);
  Picture.ShowGrips(true);
}

// The form and its command state each hold the touched picture and must be changed together.
void Touched(TMainForm& Form, TMvkImage* Picture) {
  Form.PickedEntity2 = Picture;
  Form.Command().PickedEntity2 = Picture;
}

void Repaint(TMainForm& Form) {
  Form.CanvasP->Invalidate();
  Form.CanvasP->PaintNow();
}

// Works out the outlines from the drag, the selection and the aspect option alone. Erasing repeats
// this calculation, so none of these may change between drawing an outline and drawing it again.
// The offset is the whole way from Press, not the last step.
std::vector<QRect> Outlines(TMainForm& Form, const TPictureDrag& Drag) {
  if (Drag.Grip >= 0) {
    const bool KeepAspect = Form.Command().CmdOption == 0;
    return {ResizedFrame(Drag.Frame, Drag.Grip, Drag.Moving, KeepAspect)};
  }
  std::vector<QRect> Out;
  for (TMvkImage* Picture : SelectedPictures(*Form.CanvasP)) {
    Out.push_back(Picture->Control.Bounds().translated(Drag.Moving - Drag.Press));
  }
  return Out;
}

// Drawn in not-XOR: the same outlines drawn again are gone.
void DrawOutlines(TMainForm& Form, const TPictureDrag& Drag) {
  mvk::TCanvas& C = Form.CanvasP->Canvas;
  // The pen and brush are the canvas's own, so they are kept and put back for whatever draws next.
  const mvk::TPen KeptPen = C.Pen;
  const mvk::TBrush KeptBrush = C.Brush;
  C.Pen.Mode = pmNotXor;
  C.Pen.Color = kOutlineColour;
  C.Pen.Style = psSolid;
  C.Pen.Width = 1;
  C.Brush.Style = bsClear;
  for (const QRect& R : Outlines(Form, Drag)) {
    // A frame squeezed to nothing is still outlined one pixel wide or high.
    C.Rectangle(R.left(), R.top(), R.left() + std::max(R.width(), 1), R.top() + std::max(R.height(), 1));
  }
  C.Pen = KeptPen;
  C.Brush = KeptBrush;
  Form.CanvasP->ScreenChanged();
}

// The grip under Pixel whose centre is nearest: on a small picture the
// grips overlap. -1 when none is.
int NearestGrip(const TMvkImage& Picture, QPoint Pixel) {
  if (Picture.GripAt(Pixel) < 0) return -1;
  int Best = -1;
  int BestDistance = 0;
  for (int i = 0; i < TMvkFramedData::GripCount; ++i) {
    const QRect R = Picture.GripRect(i);
    if (!R.contains(Pixel)) continue;
    const int Distance = (R.center() - Pixel).manhattanLength();
    // Equal distances keep the lower grip number. With grips centred at (10,10) and (14,10), a
    // press at (13,10) is 3 and 1 away, so the second is taken.
    if (Best < 0 || Distance < BestDistance) {
      Best = i;
      BestDistance = Distance;
    }
  }
  return Best;
}

bool StartGripDrag(TMainForm& Form, TPictureDrag& Drag, QPoint Pixel) {
  for (TMvkImage* Picture : SelectedPictures(*Form.CanvasP)) {
    const int Grip = NearestGrip(*Picture, Pixel);
    if (Grip < 0) continue;
    Touched(Form, Picture);
    Drag.Grip = Grip;
    Drag.Sized = Picture;
    // The size is worked out from the frame as it was at the press, so errors do not add up over
    // the moves.
    Drag.Frame = Picture->Control.Bounds();
    return true;
  }
  return false;
}

}  // namespace picture_mouse

using namespace picture_mouse;

bool PictureMouseDown(TMainForm& Form, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!InPictureMode(Form) || Button == mbMiddle) return false;
  TPictureDrag& Drag = DragOf(Form);
  const QPoint Pixel(X, Y);
  // Cleared at each press, so a drag whose release never arrived leaves nothing behind.
  Drag.Pressed = Drag.Dragging = Drag.OutlineShown = false;
  Drag.Grip = -1;
  Drag.Sized = nullptr;
  Drag.Press = Drag.Moving = Pixel;
  TMvkCanvas& Canvas = *Form.CanvasP;
  // Frames and grips are placed by painting the drawing; an undo or redo
  // draws a picture only as its placeholder, which no press may find.
  Repaint(Form);
  // Grips are tried before pictures, so a grip lying over another picture sizes its own picture
  // instead of selecting the other.
  if (Button == mbLeft && StartGripDrag(Form, Drag, Pixel)) {
    Drag.Pressed = true;
    return true;
  }
  TMvkImage* Picture = PictureUnder(Canvas, Pixel);
  if (Picture == nullptr) return false;
  Touched(Form, Picture);
  if (Button == mbRight) {
    // The menu acts on the selected pictures: the one under the mouse is
    // among them.
    if (Picture->State != stSelected) SelectOnly(Canvas, *Picture);
    Repaint(Form);
    // Cleared here because Pressed is still false after a right press, so PictureMouseUp returns
    // before it would clear the flag.
    Form.Command().MouseDownFlag = false;
    RunPicturePopup(Form, Canvas.GlobalPointOf(Pixel));
    return true;
  }
  // Ctrl only adds and never deselects. A plain press drops the other pictures even when this one
  // was already selected, so a drag of several begins with Ctrl held.
  if (Shift & ssCtrl) {
    Picture->ShowGrips(true);
  } else {
    SelectOnly(Canvas, *Picture);
  }
  Picture->BringGripsToFront();
  Drag.Pressed = true;
  Repaint(Form);
  return true;
}

bool PictureMouseMove(TMainForm& Form, int X, int Y) {
  TPictureDrag* Drag = FindDrag(Form);
  if (Drag == nullptr || !Drag->Pressed) return false;
  const QPoint Pixel(X, Y);
  const int DragStart = Form.CanvasP->ScaledPixels(QApplication::startDragDistance());
  // Small movements are claimed but do nothing, so a slightly shaky click does not move a picture.
  // Once Dragging is set, coming back near the press does not end the drag.
  if (!Drag->Dragging && (Pixel - Drag->Press).manhattanLength() < DragStart) return true;
  Drag->Dragging = true;
  // The old outline must be erased before Moving changes; afterwards it would be drawn somewhere
  // else and the old one would stay.
  if (Drag->OutlineShown) DrawOutlines(Form, *Drag);
  Drag->Moving = Pixel;
  DrawOutlines(Form, *Drag);
  Drag->OutlineShown = true;
  return true;
}

bool PictureMouseUp(TMainForm& Form, int X, int Y) {
  TPictureDrag* Drag = FindDrag(Form);
  if (Drag == nullptr || !Drag->Pressed) return false;
  Drag->Pressed = false;
  Form.Command().MouseDownFlag = false;
  // Erased while Moving and the pictures' frames are still those it was drawn with.
  if (Drag->OutlineShown) DrawOutlines(Form, *Drag);
  Drag->OutlineShown = false;
  // Without a drag the press has only changed the selection, and no undo step is made.
  if (Drag->Dragging) {
    Drag->Dragging = false;
    // The release point counts, even when no move event reported it.
    Drag->Moving = QPoint(X, Y);
    TMvkCanvas& Canvas = *Form.CanvasP;
    if (Drag->Grip >= 0) {
      const QRect Frame = ResizedFrame(Drag->Frame, Drag->Grip, Drag->Moving, Form.Command().CmdOption == 0);
      if (Drag->Sized != nullptr && ResizePicture(Canvas, *Drag->Sized, Frame)) {
        Form.CommitUndo(QStringLiteral("画像サイズ変更"));
      }
    } else if (MoveSelectedPictures(Canvas, Drag->Moving - Drag->Press)) {
      Form.CommitUndo(QStringLiteral("画像移動"));
    }
  }
  Drag->Sized = nullptr;
  Repaint(Form);
  return true;
}
