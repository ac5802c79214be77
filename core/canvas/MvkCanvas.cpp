// The canvas widget: Qt events in, the model's screen image out.

#include "core/canvas/MvkCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState S = 0;
  if (Modifiers & Qt::ShiftModifier) S |= ssShift;
  if (Modifiers & Qt::AltModifier) S |= ssAlt;
  if (Modifiers & Qt::ControlModifier) S |= ssCtrl;
  if (Buttons & Qt::LeftButton) S |= ssLeft;
  if (Buttons & Qt::RightButton) S |= ssRight;
  if (Buttons & Qt::MiddleButton) S |= ssMiddle;
  return S;
}

bool MouseButtonOf(Qt::MouseButton Button, TMouseButton& Result) {
  switch (Button) {
    case Qt::LeftButton: Result = mbLeft; return true;
    case Qt::RightButton: Result = mbRight; return true;
    case Qt::MiddleButton: Result = mbMiddle; return true;
    default: return false;
  }
}

TMvkCanvas::TMvkCanvas(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The crosshair follows the mouse without a button held.
  setMouseTracking(true);
  QWidget::resize(Width(), Height());
}

TMvkCanvas::~TMvkCanvas() = default;

void TMvkCanvas::SetSize(int W, int H) {
  QWidget::resize(W, H);
  MatchScreen(QSize(W, H));
}

// ---- screen density ----

void TMvkCanvas::FollowScreenDensity(bool On) {
  FollowsDensity = On;
  if (MatchScreen(size())) Invalidate();
}

double TMvkCanvas::WantedRatio() const {
  const double R = devicePixelRatioF();
  return FollowsDensity && std::isfinite(R) && R > 0 ? R : 1.0;
}

bool TMvkCanvas::MatchScreen(QSize WidgetSize) {
  const double R = WantedRatio();
  const bool NewRatio = R != PixelRatio();
  if (NewRatio) SetPixelRatio(R);
  // Every device pixel the widget covers, wherever it lies: on a
  // fractional ratio its device width is one of two whole numbers.
  const auto Device = [R](int Side) { return static_cast<int>(std::ceil(Side * R - 1e-9)); };
  const int W = Device(WidgetSize.width());
  const int H = Device(WidgetSize.height());
  if (!NewRatio && W == Width() && H == Height()) return false;
  TMvkCanvasModel::SetSize(W, H);
  return true;
}

QPoint TMvkCanvas::ImageOrigin() const {
  // Qt sets a widget's painter at its place in the window times the ratio,
  // which need not be whole: the image is set on the whole pixel Qt
  // rounds that to (ImagePixelTransform), and positions count from it.
  const double R = PixelRatio();
  const QPoint At = mapTo(window(), QPoint(0, 0));
  return QPoint(qRound(At.x() * R), qRound(At.y() * R));
}

QPoint TMvkCanvas::PixelAtScene(QPointF ScenePos) const {
  const double R = PixelRatio();
  const QPoint O = ImageOrigin();
  return QPoint(static_cast<int>(std::lround(ScenePos.x() * R)) - O.x(),
                static_cast<int>(std::lround(ScenePos.y() * R)) - O.y());
}

QPoint TMvkCanvas::PixelAt(QPointF WidgetPos) const {
  if (PixelRatio() == 1.0) return WidgetPos.toPoint();
  return PixelAtScene(WidgetPos + QPointF(mapTo(window(), QPoint(0, 0))));
}

QPoint TMvkCanvas::MousePixel(const QMouseEvent& Event) const {
  if (PixelRatio() == 1.0) return Event.position().toPoint();
  return PixelAtScene(Event.scenePosition());
}

QPointF TMvkCanvas::WidgetPointOf(QPoint Pixel) const {
  const double R = PixelRatio();
  if (R == 1.0) return QPointF(Pixel);
  const QPointF Scene = QPointF(Pixel + ImageOrigin()) / R;
  return Scene - QPointF(mapTo(window(), QPoint(0, 0)));
}

QPoint TMvkCanvas::GlobalPointOf(QPoint Pixel) const { return mapToGlobal(WidgetPointOf(Pixel)).toPoint(); }

QPoint TMvkCanvas::PixelAtGlobal(QPoint Global) const { return PixelAt(mapFromGlobal(QPointF(Global))); }

QRect TMvkCanvas::WidgetRectOf(const QRect& Box) const {
  const double R = PixelRatio();
  if (R == 1.0 || Box.isEmpty()) return Box;
  const QPointF TopLeft = WidgetPointOf(Box.topLeft());
  const QPointF BottomRight = WidgetPointOf(Box.bottomRight() + QPoint(1, 1));
  const int Margin = R == std::floor(R) ? 0 : 1;
  return QRect(QPoint(static_cast<int>(std::floor(TopLeft.x())) - Margin,
                      static_cast<int>(std::floor(TopLeft.y())) - Margin),
               QPoint(static_cast<int>(std::ceil(BottomRight.x())) - 1 + Margin,
                      static_cast<int>(std::ceil(BottomRight.y())) - 1 + Margin));
}

QRegion TMvkCanvas::WidgetRegionOf(const QRegion& Pixels) const {
  if (PixelRatio() == 1.0) return Pixels;
  QRegion Widget;
  for (const QRect& Box : Pixels) Widget += WidgetRectOf(Box);
  return Widget;
}

QTransform TMvkCanvas::ImagePixelTransform(const QPainter& Painter) const {
  const double R = PixelRatio();
  const QTransform Device = Painter.deviceTransform();
  const double Dx = Device.dx();
  const double Dy = Device.dy();
  return QTransform(1 / R, 0, 0, 1 / R, (qRound(Dx) - Dx) / R, (qRound(Dy) - Dy) / R);
}

void TMvkCanvas::PaintNow() {
  if (!Pending) return;
  Pending = false;
  RepairingNow = std::exchange(RepairOnly, false);
  const std::vector<QRect> Painted = std::exchange(Boxes, {});
  if (std::exchange(Whole, false)) {
    Paint();
  } else {
    Painting = true;
    PaintBoxes(Painted);
    Painting = false;
  }
  RepairingNow = false;
}

void TMvkCanvas::RepaintUntold() {
  // ScreenChanged stays silent as within a paint event.
  const bool Within = std::exchange(InPaintEvent, true);
  Paint();
  InPaintEvent = Within;
  TakeScreenChanges();
}

void TMvkCanvas::Paint() {
  Painting = true;
  TMvkCanvasModel::Paint();
  Painting = false;
}

void TMvkCanvas::DrawData(TMvkData& Data, int Mode) {
  TMvkCanvasModel::DrawData(Data, Mode);
  // XOR drawings take themselves back; a paint is what the others are
  // repaired to.
  if (Painting || Mode == dmXorPreview) return;
  ShownChanged(Data);
}

void TMvkCanvas::ShownChanged(const TMvkData& Data) {
  if (Painting) return;
  // A repair of everything is asked for already: no box to work out.
  if (Pending && Whole) return;
  std::vector<QRect> Pieces;
  ScreenBoxesOf(Data, Pieces);
  for (const QRect& Piece : Pieces) AskRepair(Piece);
}

namespace {

// Boxes this close are painted as one where that paints little more than
// the two: each box paint walks the buckets, but the pieces of a slanted
// line joined would hold all that lies beside it.
constexpr int kJoinGap = 16;
constexpr qint64 kJoinWasteDivisor = 4;
// Boxes that cover more of the control than this share are painted as the
// whole control: a box paint sets its pixels on the paint's thread alone.
constexpr int kWholeShareDivisor = 3;

qint64 AreaOf(const QRect& R) { return qint64(R.width()) * R.height(); }

// Whether A and B painted as one box cost about what they cost apart.
bool WorthJoining(const QRect& A, const QRect& B) {
  if (!A.adjusted(-kJoinGap, -kJoinGap, kJoinGap, kJoinGap).intersects(B)) return false;
  const qint64 Apart = AreaOf(A) + AreaOf(B);
  return AreaOf(A | B) <= Apart + Apart / kJoinWasteDivisor;
}

// The two boxes whose union grows least past them.
std::pair<std::size_t, std::size_t> CheapestPair(const std::vector<QRect>& Boxes) {
  std::pair<std::size_t, std::size_t> Best{0, 1};
  qint64 Least = std::numeric_limits<qint64>::max();
  for (std::size_t i = 0; i < Boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < Boxes.size(); ++j) {
      const qint64 Waste = AreaOf(Boxes[i] | Boxes[j]) - AreaOf(Boxes[i]) - AreaOf(Boxes[j]);
      if (Waste < Least) {
        Least = Waste;
        Best = {i, j};
      }
    }
  }
  return Best;
}

}  // namespace

void TMvkCanvas::AskRepair(const QRect& Box) {
  if (Box.isEmpty()) return;
  if (!Pending) {
    RepairOnly = true;
    Whole = false;
    Boxes.clear();
  }
  Pending = true;
  if (Whole) {
    update();
    return;
  }
  update(WidgetRectOf(Box));
  QRect Joined = Box;
  for (bool Grew = true; Grew;) {
    Grew = false;
    for (auto It = Boxes.begin(); It != Boxes.end(); ++It) {
      if (!WorthJoining(*It, Joined)) continue;
      Joined |= *It;
      Boxes.erase(It);
      Grew = true;
      break;
    }
  }
  Boxes.push_back(Joined);
  if (Boxes.size() > MaxRepairBoxes) {
    const auto [First, Second] = CheapestPair(Boxes);
    const QRect Pair = Boxes[First] | Boxes[Second];
    Boxes.erase(Boxes.begin() + static_cast<std::ptrdiff_t>(Second));
    Boxes.erase(Boxes.begin() + static_cast<std::ptrdiff_t>(First));
    Boxes.push_back(Pair);
  }
  qint64 Area = 0;
  for (const QRect& B : Boxes) Area += AreaOf(B);
  if (Area * kWholeShareDivisor > qint64(Width()) * Height()) {
    Whole = true;
    Boxes.clear();
    update();
  }
}

void TMvkCanvas::RegisterCursor(TCursor Number, const QCursor& Cursor) {
  Cursors[Number] = Cursor;
  if (ControlCursor == Number) ApplyCursor();
}

QCursor TMvkCanvas::CursorFor(TCursor Number) const {
  if (const auto It = Cursors.find(Number); It != Cursors.end()) return It->second;
  switch (Number) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

void TMvkCanvas::Invalidate() {
  Pending = true;
  RepairOnly = false;
  Whole = true;
  Boxes.clear();
  update();
}

// Only what the drawers touched goes to the window: a band step on a large
// control costs what it costs on a small one.
void TMvkCanvas::ScreenChanged() {
  if (InPaintEvent) return;
  const QRegion Changed = TakeScreenChanges();
  if (!Changed.isEmpty()) update(WidgetRegionOf(Changed));
}

void TMvkCanvas::ApplyCursor() { setCursor(CursorFor(ControlCursor)); }

void TMvkCanvas::ResetScreenCursor() { setCursor(CursorFor(crDefault)); }

void TMvkCanvas::paintEvent(QPaintEvent* Event) {
  InPaintEvent = true;
  // The window went to a screen of another density.
  if (MatchScreen(size())) Invalidate();
  PaintNow();
  QPainter Window(this);
  // The pixels of the image this event sets whole.
  QRegion Shown;
  if (PixelRatio() == 1.0) {
    Shown = Event->region();
    for (const QRect& R : Shown) Window.drawImage(R, Screen, R);
  } else {
    Window.setWorldTransform(ImagePixelTransform(Window));
    // On a fractional ratio a pixel at a rectangle's edge may lie partly
    // outside it: one more is set, and one fewer counts as shown.
    const int M = PixelRatio() == std::floor(PixelRatio()) ? 0 : 1;
    for (const QRect& R : Event->region()) {
      const QPoint From = PixelAt(QPointF(R.topLeft()));
      const QPoint To = PixelAt(QPointF(R.bottomRight() + QPoint(1, 1)));
      const QRect Pixels = QRect(From - QPoint(M, M), To + QPoint(M - 1, M - 1)) & Screen.rect();
      Window.drawImage(Pixels.topLeft(), Screen, Pixels);
      Shown += QRect(From + QPoint(M, M), To - QPoint(M + 1, M + 1));
    }
  }
  // Changes this event does not show (drawn since the last ScreenChanged)
  // are asked for again.
  const QRegion Left = TakeScreenChanges() - Shown;
  Window.end();
  InPaintEvent = false;
  if (!Left.isEmpty()) update(WidgetRegionOf(Left));
}

void TMvkCanvas::resizeEvent(QResizeEvent* Event) {
  if (MatchScreen(Event->size())) Invalidate();
  QWidget::resizeEvent(Event);
}

void TMvkCanvas::mousePressEvent(QMouseEvent* Event) {
  TMouseButton Button;
  if (!MouseButtonOf(Event->button(), Button)) return;
  const QPoint P = MousePixel(*Event);
  MouseDown(Button, ShiftStateOf(Event->modifiers(), Event->buttons()), P.x(), P.y());
}

void TMvkCanvas::mouseDoubleClickEvent(QMouseEvent* Event) {
  TMouseButton Button;
  if (!MouseButtonOf(Event->button(), Button)) return;
  const QPoint P = MousePixel(*Event);
  MouseDown(Button, ShiftStateOf(Event->modifiers(), Event->buttons()) | ssDouble, P.x(), P.y());
}

void TMvkCanvas::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint P = MousePixel(*Event);
  MouseMove(ShiftStateOf(Event->modifiers(), Event->buttons()), P.x(), P.y());
}

void TMvkCanvas::mouseReleaseEvent(QMouseEvent* Event) {
  TMouseButton Button;
  if (!MouseButtonOf(Event->button(), Button)) return;
  const QPoint P = MousePixel(*Event);
  MouseUp(Button, ShiftStateOf(Event->modifiers(), Event->buttons()), P.x(), P.y());
  // Whatever the handlers drew goes to the window.
  ScreenChanged();
}
