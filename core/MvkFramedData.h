#pragma once
// What pictures and OLE objects share: an upright rectangle given by two
// corners (the first upper left, the second lower right, Y upwards) whose
// content sits in a frame on the canvas, with eight grip squares around it
// while the entity is selected. The frame is plain state, not a widget: the
// canvas places it, draws the content and the grips into it, hit-tests it and
// reports presses and grip drags back through ControlMouseDown and
// GripDragStarted, which raise the entity's events.

#include <QPoint>
#include <QRect>
#include <Qt>
#include <functional>
#include <memory>

#include "core/MvkData.h"

// Cursor number a frame shows while it can be dragged (the cursor table's
// numbering); the main window may change it when it loads its cursors.
extern int CommonDragCursor;
inline constexpr int DefaultCursorNumber = 0;

// Rounds halves to even, as the pixel sizes of frames and grips are rounded.
int RoundHalfEven(Extended X);

// The side of a frame's grip in widget pixels.
inline constexpr int FrameGripSize = 8;

// The on-screen frame of a picture or OLE object, in canvas pixels.
struct TControlFrame {
  bool Created = false;       // set by the entity's CreateControl
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = false;
  bool Enabled = true;        // false while the main window drags objects
  bool Stretch = false;       // content stretched to the frame
  bool DragAutomatic = false; // a press starts a drag of the frame
  int Cursor = DefaultCursorNumber;
  bool GripsVisible = false;
  int GripSize = FrameGripSize;  // canvas pixels, square (the canvas sets it for its screen)
  int ZOrder = 0;             // larger values lie in front
  int GripZOrder = 0;

  QRect Bounds() const { return QRect(Left, Top, Width, Height); }
};

class TMvkFramedData : public TMvkData {
 public:
  using TMouseDownEvent = std::function<void(TMvkData* Sender, Qt::MouseButton Button,
                                             Qt::KeyboardModifiers Shift, int X, int Y)>;
  using TGripDragEvent = std::function<void(TMvkData* Sender, int GripIndex)>;

  static constexpr int GripCount = 8;
  static constexpr int GripSize = FrameGripSize;

  TMvkFramedData(TFPoint P, uint8_t State, uint8_t Layer, uint8_t Group);
  ~TMvkFramedData() override;

  TFPoint EndPos;         // second corner, unscaled
  TControlFrame Control;  // for an OLE object this is its container
  TMouseDownEvent OnMouseDown;
  TGripDragEvent OnGripDrag;

  void SetCorners(TFPoint P1, TFPoint P2);
  void SetEndCoord(int Axis, float Value);  // 1: X, any other: Y; unscaled

  // Input the canvas found on the frame. A press raises OnMouseDown and then
  // selects the entity (shows its grips) unless the handler freed it.
  void ControlMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void GripDragStarted(int GripIndex);

  // Grip i (0 lower left, counter-clockwise round to 7 left middle) as a
  // square of Control.GripSize pixels; its resize cursor; the grip under a pixel
  // (-1 when the grips are hidden or none is hit).
  QRect GripRect(int Index) const;
  static Qt::CursorShape GripCursor(int Index);
  int GripAt(QPoint Pixel) const;
  bool ControlContains(QPoint Pixel) const;
  void BringToFront();
  void SendToBack();
  void BringGripsToFront();

  void SetEndPos(TFPoint P) override { EndPos = P; }
  void GetEndPos(TFPoint& P) const override;
  void Scale(Extended SX, Extended SY) override;
  void Move(TFPoint D) override;
  void Mirror(TFPoint A, TFPoint B) override;
  void Rotate(Extended Angle) override;
  bool InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const override;
  uint8_t PolygonRelation(std::span<const TFPoint> Points) const override;
  void GetExtent(TFRect& R) const override;
  int GetLeft() const override { return Control.Left; }
  int GetTop() const override { return Control.Top; }
  int GetWidth() const override { return Control.Width; }
  int GetHeight() const override { return Control.Height; }
  void SetBounds(int Left, int Top, int Width, int Height) override;
  void ShowGrips(bool Show) override;
  void Assign(const TMvkData& Source) override;

 protected:
  // A copy gets the same frame, hidden and without grips, and no handlers.
  void CopyFrameTo(TMvkFramedData& Copy) const;
  // Puts the rectangle's centre at C, keeping each corner's offset from it.
  void MoveCentreTo(TFPoint C);

 private:
  // Expires when the entity is freed, so that an event handler may free it.
  std::shared_ptr<int> LifeToken = std::make_shared<int>(0);
};
