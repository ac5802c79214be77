#pragma once
// The canvas control's model: everything TMvkCanvas knows and does apart from
// being a widget.
//
// The control is built in layers so that the drawing code links without Qt
// Widgets, tests can drive it without a window, and several people can work
// on it at once:
//  - TMvkCanvasBase (this file): the state that every command shares (current
//    group, layer, line type, colours, text kinds, the attached document's
//    lists, the copy lists), the screen (a QImage sized to the control that
//    is drawn on directly, so XOR rubber bands and erasing in the background
//    colour behave as on a device context) with an mvk::TCanvas on it, the
//    paper sizes and the world <-> pixel mapping, the zoom steps, fit, window
//    zoom and the two-button gestures, the crosshair, the pen widths and the
//    print colour tables, and the line-type rasterizers
//    (MvkCanvasLineTypes.cpp). Mouse input arrives here already translated
//    into buttons, shift state and pixels.
//  - TMvkCanvasRender (MvkCanvasRender.h): the entity renderers and text kinds.
//  - further non-widget layers (tools, selection) stack on top; the alias
//    TMvkCanvasModel (MvkCanvasModel.h) names the topmost one.
//  - TMvkCanvas (core/canvas/MvkCanvas.h, library mvk_canvas): the QWidget.
//    It copies the screen image to the window, turns Qt events into the calls
//    below and maps cursor numbers to Qt cursors.
// Hooks that a widget or a later layer fills in are virtual: Invalidate,
// ScreenChanged, ApplyCursor, ResetScreenCursor, UpdateCharSets, DrawData,
// ShownChanged.
//
// Units: world points are TFPoint in paper millimetres (Y up); pixels are
// relative to the control (Y down), the mapping counting from the control's
// bottom edge even when a caption bar takes the top rows.

#include <QImage>
#include <QPoint>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCharSet.h"
#include "core/MvkCurve.h"
#include "core/MvkData.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"

// Chords per full turn of an arc drawn on the screen: the curve renderers and
// the line-type rasterizers share it so that both strokes of an arc meet.
inline constexpr int ArcChordsPerTurn = 199;
#include "core/MvkTypes.h"
#include "core/MvkUndoLog.h"
#include "core/MvkViewState.h"
#include "platform/Canvas.h"
#include "platform/CanvasTypes.h"

class TMvkWorkData;

// Paper sizes; the canvas keeps only the long side (PaperLength).
enum TPaperSize : uint8_t { A0, A1, A2, A3, A4, A2A, A3A, A4A, A5A, Zukei };
inline constexpr int PaperSizeCount = 10;
// Long side in mm of each TPaperSize.
int PaperLongSide(TPaperSize Size);
// The short side in mm of the sheet whose long side is PaperLength: the
// A-series sheets at their standard sizes (A3 297, 3A 1682, 5A 3364), as
// printers and PDF pages have them; any other long side over the square
// root of two. The printed page and the paper frames take it alike.
double PaperShortSide(int PaperLength);

// Text alignment of the canvas (set on its mvk::TCanvas).
enum THTextAlign : uint8_t { taLeft, taRight, taHCenter };
enum TVTextAlign : uint8_t { taBottom, taTop };

// Mouse input as the control receives it. The shift state holds the keys and
// the buttons held after the event (a press includes its button, a release
// no longer holds it).
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
using TShiftState = uint8_t;
inline constexpr TShiftState ssShift = 0x01;
inline constexpr TShiftState ssAlt = 0x02;
inline constexpr TShiftState ssCtrl = 0x04;
inline constexpr TShiftState ssLeft = 0x08;
inline constexpr TShiftState ssRight = 0x10;
inline constexpr TShiftState ssMiddle = 0x20;
inline constexpr TShiftState ssDouble = 0x40;

// Cursor numbers as the control's cursor property takes them; positive
// numbers are the program's own cursors (loaded by the main window).
using TCursor = int32_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
// The cursor mode in which the canvas draws its own full-control crosshair.
inline constexpr int32_t CrosshairCursorMode = 99;

// Gesture states.
enum : int32_t {
  gsNone = 0,
  gsFit = 1,
  gsBack = 2,
  gsWindow = 3,
  gsTwinClick = 5,
};

// Bits of InputFlags.
enum : uint8_t {
  ifGesture = 0,
  ifCopyPending = 1,
  ifHorizontalLock = 2,
  ifVerticalLock = 3,
  ifAngleLock = 4,
};

// One print setting as the print-colour mode takes it: pen widths and the
// colour table. Colours 1..6 of group g sit at colour + g x 6 (1..96);
// colours 0 and 7..10, which belong to no group, have slots of their own
// (PrintColorSlot).
struct TPrintColorTable {
  std::array<uint8_t, 12> Widths{};
  std::array<TColor, 106> Colors{};
};
// Index in a print colour table of colour number ColorNo of group Group.
int PrintColorSlot(int ColorNo, int Group);

using TMvkPaintEvent = std::function<void(bool ReZoom)>;
using TZoomEvent = std::function<void(int X, int Y)>;
using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TShiftState Shift, int X, int Y)>;

using TSurveyPointList = std::vector<std::unique_ptr<TMvkServey>>;
using TParcelList = std::vector<std::unique_ptr<TMvkKakuti>>;
using TErasedList = std::vector<std::unique_ptr<TMvkData>>;

class TMvkCanvasBase {
 public:
  static constexpr int CaptionBarHeight = 17;  // rows the caption bar takes from the drawable area
  static constexpr Extended DefaultDispK = 3.27L;
  static constexpr Extended MaxRelativeScale = 10000.0L;
  static constexpr int GestureZone = 15;  // pixels a gesture must leave before it counts
  static constexpr int ClipTrigger = 32768;  // pixels from the centre before ClipToScreen clips
  static constexpr int ClipRadius = 10000;   // radius it clips to

  TMvkCanvasBase();
  virtual ~TMvkCanvasBase();
  TMvkCanvasBase(const TMvkCanvasBase&) = delete;
  TMvkCanvasBase& operator=(const TMvkCanvasBase&) = delete;

  // ---- fields, in the order of the control's record ----
  int32_t RefSize = 518;
  TViewState FitCheckView;
  Extended PaintedZoom = 0.0L;
  // Paints begun so far: what the drawing passes remember for one paint.
  uint64_t PaintCount = 0;
  Extended FitZoom = 0.0L;
  int32_t PaperLength = 420;
  Extended DispK = DefaultDispK;
  Extended FitRelScale = 0.0L;
  QPoint DownPixel;
  QPoint GesturePixel;
  QPoint CrossPixel;
  int32_t GestureState = gsNone;
  uint8_t InputFlags = 0;
  bool FrameRect = false;
  TColor FrameColor = clBlack;
  int32_t DotRadius = 2;
  TFPoint ViewTopRight;
  uint8_t ShowAuxiliary = 1;
  QString Caption;
  TColor CaptionColor = clWhite;
  TColor CaptionBkColor = clGray;
  Extended DrawScale = 1.0L;
  TVTextAlign VTextAlign = taBottom;
  THTextAlign HTextAlign = taLeft;
  uint8_t CurGroup = 0;
  uint8_t CurLayer = 0;
  uint8_t CurLineType = 1;
  uint8_t CurColor = 1;
  uint8_t CurDotColor = 9;
  int32_t DrawHeight = 0;
  TFPoint DragOffset;
  TFPoint CopyBase;
  bool FixView = false;
  uint8_t TextFrameShown = 0;
  bool Transparent = false;
  TFPoint LockBase;
  Extended LockAngle = 0.0L;

  // Events; each is called only when set.
  TNotifyEvent OnCreate;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseEvent OnTwinMouseUp;  // offered to the owner; the canvas never raises it
  TMvkPaintEvent OnMvkPaint;
  TNotifyEvent OnBeforeZoom;
  TZoomEvent OnZoomIn;
  TZoomEvent OnZoomOut;
  TZoomEvent OnNonZoom;
  TNotifyEvent OnResize;

  uint8_t SkipMove = 0;
  float ScrollLength = 0.0f;
  int32_t ReservedCommandState = 0;
  uint8_t CurBrushStyle = 0;
  TColor CurPaintColor = 0x808000;
  std::array<QPoint, 5> TextFramePixels{};
  // Whether the text tool's outline at TextFramePixels is on the screen: an
  // outline taken off twice, or after a repaint wiped it, would be drawn
  // again in XOR over the drawing.
  bool TextFrameOnScreen = false;
  uint8_t DetailText = 1;
  uint8_t TextStyleFlag = 0;
  uint8_t TextFillBack = 0;
  int32_t CursorMode = 0;
  uint8_t CrossHidden = 1;
  std::unique_ptr<TMvkArc> ScratchArc;
  TColor GridColor = 0x000080;
  uint8_t GridStyle = 0;
  uint8_t SurveyMarkColor = 1;
  int32_t DashCount = 0;
  std::array<int32_t, 12> DashPattern{3, 12, 12, 14, 16, 18, 12, 14, 16, 18, 20, 22};
  double CrossAngle = 0.0;
  std::array<uint8_t, 12> PrintWidths{};
  std::array<TColor, 106> PrintColors{};
  uint8_t PrintColorMode = 0;
  TCursor DefaultCursor = crDefault;
  std::array<TFPoint, 5> ViewPolygon{};
  uint8_t SurveyPlainLabels = 0;
  std::array<uint8_t, 7> PenWidths{1, 1, 1, 1, 1, 1, 1};
  uint8_t PrintWidthDivisor = 1;
  TViewState View;
  TViewState BackView;
  TViewState SwapView;
  TViewState FixedView;
  std::array<TCharSet, 13> CharSets{};
  // The attached document's lists (the canvas's own while none is attached).
  TDocLists DocLists{};
  std::array<std::unique_ptr<TMvkList>, 9> CopyLists;
  TSurveyPointList* SurveyPoints = nullptr;
  TParcelList* Parcels = nullptr;
  TMvkList GuideGrid{lkAuxPoints};
  TErasedList* ErasedList = nullptr;
  TMvkUndoLog* UndoList = nullptr;
  std::array<TColor, 11> Colors{clBlack,  clAqua,    clWhite, clLime, clYellow, clFuchsia,
                                clBlue,   clWhite,   clGray,  clWhite, clOlive};
  std::array<uint8_t, 10> SurveyKindShown{1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<uint8_t, 4> SurveyLabelShown{0, 1, 0, 0};
  std::array<uint8_t, 4> SurveyLabelKind{1, 1, 1, 1};
  uint8_t SurveyLabelFill = 0;
  std::array<uint8_t, 4> ParcelLabelShown{};
  std::array<uint8_t, 4> ParcelLabelKind{1, 1, 1, 1};
  std::array<TFPoint, 2> SelWindow{};
  std::unique_ptr<TMvkText> ToolText;

  // The control's own colour (the background of the drawable area).
  TColor Color = clBlack;
  // The control's cursor as last set (TCursor numbers).
  TCursor ControlCursor = crDefault;

  // ---- the screen and the device context ----
  // The screen image (Format_RGB32, the control's size) and the canvas that
  // draws on it, or on a printer page while UsePainter is in force.
  QImage Screen;
  mvk::TCanvas Canvas;
  int Width() const { return ControlWidth; }
  int Height() const { return ControlHeight; }
  // Resizes the control (and its screen image), refits the paper and raises
  // OnResize; a widget calls it from its resize event.
  void SetSize(int W, int H);
  // Draws on PAINTER (a printer page of W x H pixels) instead of the screen
  // until UseScreen; the size stands in for the control's.
  void UsePainter(QPainter* Painter, int W, int H);
  void UseScreen();

  // ---- screen density ----
  // Pixels of the screen image to one pixel of the widget that shows it:
  // 1 but for a widget on a high-density screen (core/canvas). The
  // control's pixels are the image's: the view, the mouse input and every
  // drawing count in them, so that lines and texts are as sharp as the
  // screen and an XOR mark drawn twice takes itself off pixel for pixel.
  // Sizes stated in pixels of the screen (marks, zones, the caption bar,
  // the print colours' pen widths, a pick's reach) are widget pixels:
  // ScaledPixels gives them in the control's, rounded the same way
  // wherever they are drawn or taken off.
  double PixelRatio() const { return Ratio; }
  int ScaledPixels(int WidgetPixels) const;
  // DispK in the control's pixels: the text kinds' pixel sizes and the
  // relative scale count with it, so that a sheet at actual size is as
  // large on every screen.
  Extended ScreenDispK() const { return DispK * Ratio; }
  // Rows the caption bar takes from the drawable area.
  int CaptionRows() const { return ScaledPixels(CaptionBarHeight); }
  // Sets PixelRatio (the widget does, or whoever draws for a screen of that
  // density); SetSize then gives the control its size in the image's
  // pixels.
  void SetPixelRatio(double Value);

  // ---- attaching a document ----
  // Points DocLists, SurveyPoints, Parcels, ErasedList and UndoList at the
  // document's (which keeps owning them) and routes the undo log's drawing
  // through DrawData.
  void AttachDocument(TMvkWorkData& Doc);
  // Points them back at the canvas's own lists.
  void DetachDocument();

  // ---- properties ----
  TPaperSize GetPaperSize() const;
  void SetPaperSize(TPaperSize Value);
  void SetRefSize(int32_t Value);
  Extended GetZoom() const { return View.Zoom; }
  Extended GetRelativeScale() const;
  void SetVTextAlign(TVTextAlign Value);
  void SetHTextAlign(THTextAlign Value);
  void SetFrameRect(bool Value);
  void SetFrameColor(TColor Value);
  void SetCaption(const QString& Value);
  void SetCaptionColor(TColor Value);
  void SetCaptionBkColor(TColor Value);
  void SetCaptionBar(const QString& NewCaption, TColor NewColor, TColor NewBkColor);
  void SetShowAuxiliary(uint8_t Value);
  void SetCurLineType(uint8_t Value);
  void SetDrawingScale(bool ScaleCopies, TFPoint& P, Extended Scale);
  void SetFixView(bool Value);
  void SetCrosshairAngle(double Angle);
  void SetToolCursor(int32_t Value);
  void SetCursorOrDefault(TCursor Cursor);
  // Print-colour mode: see PrintColorOf. Divisor is kept within 1..10.
  void SetPrintColorMode(bool On, const TPrintColorTable& Settings, uint8_t Divisor);
  // The print colour of colour number ColorNo in group Group.
  TColor PrintColorOf(int ColorNo, int Group) const;
  void ResetCommandState() { ReservedCommandState = 0; }

  // ---- mapping ----
  void WorldToScreen(TFPoint P, QPoint& Pixel) const;
  QPoint WorldToScreen(TFPoint P) const;
  int WorldToScreenX(float X) const;
  int WorldToScreenY(float Y) const;
  // False when a coordinate is not finite or does not fit a pixel
  // coordinate (the renderers treat such an entity as damaged).
  bool WorldToScreenChecked(TFPoint P, QPoint& Pixel, bool WithDrag = true) const;
  // The pixel coordinates of P before rounding, in extended precision
  // (Y down from the top), for culls and cuts made before anything becomes
  // an int; not finite only for a zoom or origin that is not.
  void WorldToScreenExact(TFPoint P, Extended& X, Extended& Y, bool WithDrag = true) const;
  // Pixel coordinates within this distance of the control's origin leave
  // room for every sum and difference a drawer makes of a few of them.
  static constexpr int SafePixelReach = 1 << 28;
  // The segment P1-P2 in pixels: as WorldToScreen maps the ends where both
  // lie within SafePixelReach, else its part near the control, cut in
  // extended precision; false when none of it is near (B then the second
  // end held within SafePixelReach, for the pen to end at).
  bool ScreenSegment(TFPoint P1, TFPoint P2, QPoint& A, QPoint& B) const;
  void ScreenToWorld(QPoint Pixel, TFPoint& P) const;
  TFPoint ScreenToWorld(QPoint Pixel) const;
  void GetDragDelta(TFPoint& P) const;
  void GetPaperOffsetFull(QPoint& Offset) const;
  void GetPaperOffset(QPoint& Offset) const;
  int GetScrollPos(int Axis) const;
  void SetViewOrigin(Extended X, Extended Y, int FromPixels);
  void UpdateViewCorners();

  // ---- view changes ----
  void FitPaper();
  void ZoomToRect(int X, int Y, bool Whole);
  void ZoomInStep(bool Apply);
  void ZoomOutStep(bool Apply);
  void ResetView(int X, int Y);
  // Zoom pixels per millimetre with world point Origin at the left and
  // bottom edge: a whole zoom and an origin on a pixel put world points on
  // exact pixels (the script tool's view).
  void SetPixelView(Extended Zoom, TFPoint Origin);
  void PanToPoint(QPoint Pixel, QPoint& Centre);

  // ---- painting and input (the control's overrides) ----
  // Draws the caption bar and the drawable area, recomputes the pen widths,
  // raises OnMvkPaint and puts the crosshair back.
  virtual void Paint();
  // Paints again only inside BOXES (pixels of the control), each clipped
  // to itself, in the order a paint draws: what they show becomes what a
  // paint of the whole control shows there, and the screen around them
  // stays as it is. What lies over the whole screen and follows the
  // pointer (the crosshair, the owner's band through OnLiftBands) comes off
  // before and goes back on whole after. False when the whole control was
  // painted instead: the owner could not lift its band, or the text tool's
  // outline is on the screen.
  bool PaintBoxes(std::span<const QRect> Boxes);
  // The box holding all PaintBoxes paints now; null during a paint of the
  // whole control and between paints.
  const QRect* PaintingBox() const { return BoxPainted ? &*BoxPainted : nullptr; }
  // The boxes PaintBoxes paints now, cut to the control; empty otherwise.
  std::span<const QRect> PaintingBoxes() const { return BoxesPainted; }
  // Asked by PaintBoxes before it paints (Lift true): the owner takes off
  // the screen what it drew over it that a box would cut (a command's
  // band), or answers false to have the whole control painted instead;
  // after the boxes (Lift false) it puts that back on whole.
  std::function<bool(bool Lift)> OnLiftBands;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Draws the crosshair at Pixel in XOR: a second call removes it.
  void DrawCrosshair(QPoint Pixel);
  // Removes the crosshair if it is on the screen.
  void HideCrosshair();

  // ---- hooks for the widget and later layers ----
  // Asks for a repaint; without a widget the paint runs at once.
  virtual void Invalidate();
  // The screen image was drawn on outside Paint; a widget shows it.
  virtual void ScreenChanged() {}
  // The part of the screen image changed since the last call, forgotten
  // with it: the boxes the line, polyline and crosshair drawers noted, so
  // that a band step shows only what it touched, or the whole screen when
  // anything else drew on it (a paint, a text, a fill), which the image's
  // cache key gives away.
  QRegion TakeScreenChanges();
  // The control's cursor (ControlCursor) changed.
  virtual void ApplyCursor() {}
  // Puts the screen cursor back to the default (a second button pressed).
  virtual void ResetScreenCursor() {}
  // The text kinds' pixel sizes for the current zoom (the render layer).
  virtual void UpdateCharSets() {}
  // Draws one entity in Mode (the render layer).
  virtual void DrawData(TMvkData& Data, int Mode);
  // What the screen shows of Data may no longer be what a paint shows (it
  // was made, taken out or changed, and maybe drawn on top of what a paint
  // draws over it): a widget paints its box again. Called while Data is in
  // its list, before it is taken out or changed, after it was put in.
  virtual void ShownChanged(const TMvkData& /*Data*/) {}

  // ---- undo (the attached document's log) ----
  void LogChange(TMvkData* Data, uint8_t Kind, uint8_t ListKind);
  int32_t UndoTop() const;
  int32_t UndoSteps() const;
  int32_t UndoPending() const;

  // ---- line types: pen-position primitives and renderers ----
  void MoveToPoint(TFPoint P);
  void LineToPoint(TFPoint P, int Mode);
  void DrawSegment(TFPoint P1, TFPoint P2, int Mode);
  void DrawLine(TMvkLine& Line);
  void DrawCurve(TMvkCurve& Curve);
  void DrawArc(TMvkArc& Arc);
  void DrawArrow(TMvkArrow& Arrow, int Mode);
  void DrawLineBox(TMvkLine& Line, TPenMode PenMode);
  void DrawArcBox(const float (&Box)[8], TPenMode PenMode);
  // The outlines of Boxes (two opposite corners each, in mm) as DrawLineBox
  // draws one, but each screen pixel once however many outlines pass
  // through it, in colour number ColorNo (red in print-colour mode) and
  // PenMode: in an XOR mode drawn twice they are gone, and boxes that share
  // a side never take each other off, as two XOR boxes in one place would.
  void DrawBoxOutlines(std::span<const TFRect> Boxes, int ColorNo, TPenMode PenMode);
  // Clips A and B to the circle of ClipRadius pixels about the centre when
  // either lies more than ClipTrigger pixels from it. False when the segment
  // misses that circle (nothing of it can be on the screen; A and B stay).
  bool ClipToScreen(QPoint& A, QPoint& B) const;
  // The rasterizers, on pixel points with the current pen colour and mode.
  // A and B are the segment's ends; the pen position ends at B.
  void DrawDottedSegment(QPoint A, QPoint B);
  void DrawPatternSegment(QPoint A, QPoint B, uint8_t LineType);
  void DrawPatternPolyline(std::span<const QPoint> Points, uint8_t LineType);
  void DrawSparseDots(std::span<const QPoint> Points);

  // The number of the line types drawn by the canvas's own rasterizers.
  static bool IsPatternLineType(uint8_t LineType) {
    return LineType == 4 || LineType == 5 || LineType == 7;
  }

 protected:
  int ControlWidth = 0;
  int ControlHeight = 0;

  // The gesture marks (XOR, so each call toggles them).
  void DrawBackMark(QPoint D);
  void DrawFitMark(QPoint D);
  void DrawWindowBand(QPoint D, QPoint G);
  void EraseGestureMark();
  void RecomputePenWidths();
  void RecomputeDotRadius();
  void PanTo(int X, int Y);
  void EndGesture(int X, int Y);
  void DrawCaptionBar();
  // The caption bar, the drawable area, the pens and OnMvkPaint: the part
  // of a paint that a box paint repeats within its clip.
  void PaintDrawable();

  // Notes that a drawer drew on the screen only inside Area (pixels, the
  // pen's width included): made before the drawer draws, so that drawing
  // done before it by others is told apart.
  class TScreenNote {
   public:
    explicit TScreenNote(TMvkCanvasBase& C)
        : Canvas(C), Clean(C.Screen.cacheKey() == C.NotedKey), Needed(Clean && !C.AllChanged) {}
    ~TScreenNote() {
      Canvas.NoteDrawn(std::span<const QRect>(Areas.data(), Count), Clean);
    }
    TScreenNote(const TScreenNote&) = delete;
    TScreenNote& operator=(const TScreenNote&) = delete;
    // The box of the points, widened by the pen.
    void Points(std::span<const QPoint> Points);
    // A straight line from A to B as a few boxes along it: a long slanted
    // line touches far less than its box.
    void Segment(QPoint A, QPoint B);

   private:
    TMvkCanvasBase& Canvas;
    bool Clean;
    bool Needed;  // false: the whole screen counts as changed already (a paint)
    std::array<QRect, 8> Areas;
    std::size_t Count = 0;
  };
  // The box of the points widened by the pen.
  QRect PenBox(std::span<const QPoint> Points) const;
  // Whether the whole screen counts as changed already (a paint is under
  // way): drawers need not note what they touch.
  bool WholeScreenChanged() const { return AllChanged; }

 private:
  // The boxes noted since TakeScreenChanges; past NotedMax they become one.
  static constexpr std::size_t NotedMax = 64;
  std::vector<QRect> Noted;
  bool AllChanged = true;
  std::optional<QRect> BoxPainted;
  std::vector<QRect> BoxesPainted;
  qint64 NotedKey = 0;
  void NoteDrawn(std::span<const QRect> Areas, bool Clean);

  // The canvas's own lists, used while no document is attached.
  std::array<std::unique_ptr<TMvkList>, 10> OwnLists;
  TSurveyPointList OwnSurveyPoints;
  TParcelList OwnParcels;
  TErasedList OwnErasedList;
  std::unique_ptr<TMvkUndoLog> OwnUndoList;
  double Ratio = 1.0;
  QPainter* PrinterPainter = nullptr;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  TColor KeptBackground = clBlack;

  void PointAtOwnLists();
  // Pattern stepping shared by the segment and polyline forms.
  void WalkPattern(QPoint A, QPoint B, uint8_t LineType);
  // Whether DashCount lies in a drawn part of the line type's pattern.
  bool InDrawnPart(uint8_t LineType) const;
  // One segment in a line type; IncludeEnd sets the platform line's last pixel.
  void DrawTypedSegment(QPoint A, QPoint B, uint8_t LineType, bool IncludeEnd);
};
