#pragma once
// The canvas control as a widget. All drawing, the view and the gestures live
// in the model layers (core/MvkCanvasBase.h and above); the widget shows the
// model's screen image, turns Qt's mouse events into the model's calls and
// maps cursor numbers to Qt cursors.
//
// The screen image is the control's only picture: Paint (run when a repaint
// was asked for with Invalidate) draws the caption bar and the drawable area
// on it and lets the owner draw the drawing through OnMvkPaint; everything
// else (rubber bands in XOR, erasing in the background colour, the
// crosshair) is drawn straight onto it, and the paint event only copies it
// to the window.
//
// On a high-density screen (a device pixel ratio above 1) a canvas that
// follows the screen's density (FollowScreenDensity) has a screen image of
// the screen's own pixels: the model's pixels are device pixels, mouse
// positions are turned into them where they come in, and the image is set
// on the window pixel for pixel. XOR drawings on it (bands, the crosshair,
// grips) are drawn and taken off at the same device pixels. Other canvases
// (previews, thumbnails) keep one image pixel to a widget pixel.
//
// An entity drawn outside a paint (picked, let go, made, erased in the
// background colour) lands on top of whatever is there: it covers entities
// a paint draws over it, erasing takes pixels of its neighbours, and it
// overwrites the XOR crosshair and bands. Each such drawing, and each
// entity made, taken out or changed (ShownChanged), asks for a repair: a
// repaint of the entity's boxes (ScreenBoxesOf: a slanted line in pieces
// along it) in the order a paint draws,
// which shows the drawing there as a paint does, but leaves the status
// text and the marker of a point just read alone. The boxes of one turn of
// the event loop are painted together; where they cover much of the
// control, the whole control is painted instead.

#include <QCursor>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <QWidget>
#include <map>
#include <vector>

#include "core/MvkCanvasModel.h"

class TMvkCanvas : public QWidget, public TMvkCanvasModel {
 public:
  explicit TMvkCanvas(QWidget* Parent = nullptr);
  ~TMvkCanvas() override;

  // Resizes the widget (W x H widget pixels) and the model at once (a
  // hidden widget gets its resize event only when shown).
  void SetSize(int W, int H);

  // Whether the screen image has the screen's device pixels (see above);
  // off at creation.
  void FollowScreenDensity(bool On);
  // The model's pixel under a position in the widget or the window (the
  // scene position of a mouse event), and back: the widget position of a
  // pixel's corner; the global position of a pixel (popups, the pointer).
  QPoint PixelAt(QPointF WidgetPos) const;
  QPoint PixelAtScene(QPointF ScenePos) const;
  QPointF WidgetPointOf(QPoint Pixel) const;
  QPoint GlobalPointOf(QPoint Pixel) const;
  QPoint PixelAtGlobal(QPoint Global) const;
  // The widget rectangle holding every device pixel of BOX (pixels of the
  // model): what must be repainted for them, on a fractional ratio a
  // widget pixel more each way for Qt's own rounding of the region.
  QRect WidgetRectOf(const QRect& Box) const;
  QRegion WidgetRegionOf(const QRegion& Pixels) const;
  // The world transform of a painter on this widget, or on a child lying
  // at its origin, under which a unit is a pixel of the screen image, set
  // on whole device pixels.
  QTransform ImagePixelTransform(const QPainter& Painter) const;
  // Device pixels of the window at which the model's pixel (0, 0) is set.
  QPoint ImageOrigin() const;
  // Runs a repaint that was asked for, without waiting for the event loop.
  void PaintNow();
  bool PaintPending() const { return Pending; }
  // Paints the whole control into the screen image without asking the
  // window to show it, and forgets what was drawn before: the image a
  // check compares the screen with, leaving the window to show only what
  // the program gave it.
  void RepaintUntold();
  // Whether the paint under way only repairs what drawings outside a paint
  // left (see above), rather than one the view or the drawing asked for.
  bool Repairing() const { return RepairingNow; }
  // The boxes the pending repair paints; empty when none is pending or it
  // paints the whole control.
  const std::vector<QRect>& RepairBoxes() const { return Boxes; }
  // Beyond this many boxes, the two whose union adds least become one.
  static constexpr std::size_t MaxRepairBoxes = 64;

  // The Qt cursor shown for one of the program's own cursor numbers.
  void RegisterCursor(TCursor Number, const QCursor& Cursor);
  // The Qt cursor that a cursor number shows.
  QCursor CursorFor(TCursor Number) const;

  void Invalidate() override;
  void Paint() override;
  void DrawData(TMvkData& Data, int Mode) override;
  void ShownChanged(const TMvkData& Data) override;
  void ScreenChanged() override;
  void ApplyCursor() override;
  void ResetScreenCursor() override;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  bool Pending = false;
  bool RepairOnly = false;
  // The pending paint covers the whole control (an asked paint, or a repair
  // whose boxes grew too large); otherwise it paints Boxes.
  bool Whole = false;
  std::vector<QRect> Boxes;
  bool RepairingNow = false;
  bool Painting = false;
  bool InPaintEvent = false;
  std::map<TCursor, QCursor> Cursors;
  bool FollowsDensity = false;

  // Adds BOX to the pending repair.
  void AskRepair(const QRect& Box);
  // The ratio the model should have, and the model brought to it and to
  // the widget's size (true when anything changed).
  double WantedRatio() const;
  bool MatchScreen(QSize WidgetSize);
  QPoint MousePixel(const QMouseEvent& Event) const;
};

// Shift state of a Qt mouse event: the keys and the buttons held after it.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
// The button of a press or release; false for buttons the canvas ignores.
bool MouseButtonOf(Qt::MouseButton Button, TMouseButton& Result);
