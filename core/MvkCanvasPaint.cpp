// The canvas's paint: the caption bar, the drawable area, the pen widths of
// the zoom, then the owner draws the drawing through OnMvkPaint. And what
// of the screen changed since the window last showed it.

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/MvkCanvasBase.h"
#include "platform/Region.h"

void TMvkCanvasBase::DrawCaptionBar() {
  mvk::TCanvas& C = Canvas;
  const mvk::TPen OldPen = C.Pen;
  const mvk::TBrush OldBrush = C.Brush;
  const mvk::TFont OldFont = C.Font;
  const auto OldH = C.TextAlignH;
  const auto OldV = C.TextAlignV;
  C.Pen = mvk::TPen{FrameColor, 1, psSolid, pmCopy};
  C.Brush = mvk::TBrush{CaptionBkColor, bsSolid};
  C.Rectangle(0, 0, Width(), CaptionRows() + 1);
  C.Font.Height = -ScaledPixels(12);
  C.Font.Color = CaptionColor;
  C.Brush.Style = bsClear;
  C.TextAlignH = TTextHAlign::Left;
  C.TextAlignV = TTextVAlign::Top;
  const int Left = ScaledPixels(4);
  const int Top = ScaledPixels(3);
  C.TextRect(Left, Top, Width(), ScaledPixels(16), Left, Top, Caption);
  C.Pen = OldPen;
  C.Brush = OldBrush;
  C.Font = OldFont;
  C.TextAlignH = OldH;
  C.TextAlignV = OldV;
}

QRect TMvkCanvasBase::PenBox(std::span<const QPoint> Points) const {
  if (Points.empty()) return {};
  int X1 = Points[0].x(), Y1 = Points[0].y(), X2 = X1, Y2 = Y1;
  for (const QPoint& P : Points) {
    X1 = std::min(X1, P.x());
    Y1 = std::min(Y1, P.y());
    X2 = std::max(X2, P.x());
    Y2 = std::max(Y2, P.y());
  }
  // A wide pen spreads half its width each way; one pixel more for its
  // rounding. Points far off the screen are cut to it first.
  const int Spread = std::max(1, Canvas.Pen.Width) + 1;
  const QRect Screen(-Spread, -Spread, Width() + 2 * Spread, Height() + 2 * Spread);
  const auto Clamp = [](int V, int Lo, int Hi) { return std::clamp(V, Lo, Hi); };
  X1 = Clamp(X1, Screen.left(), Screen.right());
  X2 = Clamp(X2, Screen.left(), Screen.right());
  Y1 = Clamp(Y1, Screen.top(), Screen.bottom());
  Y2 = Clamp(Y2, Screen.top(), Screen.bottom());
  return QRect(QPoint(X1 - Spread, Y1 - Spread), QPoint(X2 + Spread, Y2 + Spread));
}

void TMvkCanvasBase::TScreenNote::Points(std::span<const QPoint> Points) {
  if (!Needed) return;
  Areas[0] = Canvas.PenBox(Points);
  Count = 1;
}

void TMvkCanvasBase::TScreenNote::Segment(QPoint A, QPoint B) {
  if (!Needed) return;
  // Pieces of at least 64 pixels; every pixel of the line lies within half
  // a pixel of it, inside the widened box of its piece.
  const int Long = std::max(std::abs(B.x() - A.x()), std::abs(B.y() - A.y()));
  const auto Pieces = static_cast<std::size_t>(std::clamp(Long / 64, 1, static_cast<int>(Areas.size())));
  const auto At = [&](std::size_t i) {
    const double T = static_cast<double>(i) / static_cast<double>(Pieces);
    return QPoint(static_cast<int>(std::lround(A.x() + T * (B.x() - A.x()))),
                  static_cast<int>(std::lround(A.y() + T * (B.y() - A.y()))));
  };
  Count = 0;
  for (std::size_t i = 0; i < Pieces; ++i) {
    const QPoint Ends[2] = {At(i), At(i + 1)};
    Areas[Count++] = Canvas.PenBox(Ends);
  }
}

void TMvkCanvasBase::NoteDrawn(std::span<const QRect> Areas, bool Clean) {
  NotedKey = Screen.cacheKey();
  if (!Clean) AllChanged = true;
  if (AllChanged) return;
  const QRect Control(0, 0, Width(), Height());
  for (const QRect& Area : Areas) {
    const QRect R = Area.intersected(Control);
    if (!R.isEmpty()) Noted.push_back(R);
  }
  if (Noted.size() <= NotedMax) return;
  QRect All;
  for (const QRect& R : Noted) All |= R;
  Noted.assign(1, All);
}

QRegion TMvkCanvasBase::TakeScreenChanges() {
  QRegion Changed;
  if (AllChanged || Screen.cacheKey() != NotedKey) {
    Changed = QRegion(0, 0, Width(), Height());
  } else {
    for (const QRect& R : Noted) Changed += R;
  }
  Noted.clear();
  AllChanged = false;
  NotedKey = Screen.cacheKey();
  return Changed;
}

void TMvkCanvasBase::Paint() {
  ++PaintCount;
  AllChanged = true;
  // The screen is wiped: no outline or mark of the text tool is on it
  // (until the owner's paint draws one again).
  TextFrameOnScreen = false;
  TextFrameShown = 0;
  PaintDrawable();
  if (CursorMode == CrosshairCursorMode) {
    DrawCrosshair(CrossPixel);
    CrossHidden = 0;
  }
  ScreenChanged();
}

void TMvkCanvasBase::PaintDrawable() {
  RecomputeDotRadius();
  Canvas.Pen.Style = psSolid;
  Canvas.Brush.Style = bsSolid;
  if (!Caption.isEmpty()) {
    DrawHeight = Height() - CaptionRows();
    DrawCaptionBar();
  } else {
    DrawHeight = Height();
  }
  Canvas.Brush.Color = Color;
  Canvas.Brush.Style = Transparent ? bsClear : bsSolid;
  Canvas.Pen.Color = FrameRect ? FrameColor : Color;
  Canvas.Pen.Mode = pmCopy;
  Canvas.Rectangle(0, Height() - DrawHeight, Width(), Height());
  UpdateViewCorners();
  RecomputePenWidths();
  const bool ReZoom = View.Zoom != PaintedZoom;
  if (OnMvkPaint) OnMvkPaint(ReZoom);
  PaintedZoom = View.Zoom;
}

// XOR drawings commute: what lies over the whole screen may come off before
// the boxes are painted and go on again after, wherever it stands, and the
// screen ends as a paint of the whole control leaves it. Only the text
// tool's outline, which a paint takes off for good, cannot be kept so.
bool TMvkCanvasBase::PaintBoxes(std::span<const QRect> Boxes) {
  if (Boxes.empty()) return true;
  if (TextFrameOnScreen || TextFrameShown != 0) {
    Paint();
    return false;
  }
  HideCrosshair();
  if (OnLiftBands && !OnLiftBands(true)) {
    Paint();
    return false;
  }
  // The boxes are noted whole at the end; the drawers inside note nothing.
  const bool WasAllChanged = AllChanged;
  AllChanged = true;
  // One pass for all the boxes, clipped to them together: the paint
  // handler and the bucket walks run once, the lists' answers for the
  // boxes are merged, and each entity is read against the boxes.
  const QRect Control(0, 0, Width(), Height());
  mvk::TRegion Clip;
  QRect Bounding;
  for (const QRect& Box : Boxes) {
    const QRect Clipped = Box & Control;
    if (Clipped.isEmpty()) continue;
    BoxesPainted.push_back(Clipped);
    Bounding |= Clipped;
    Clip.Union(mvk::TRegion(Clipped.left(), Clipped.top(), Clipped.right() + 1, Clipped.bottom() + 1));
  }
  if (!BoxesPainted.empty()) {
    ++PaintCount;
    BoxPainted = Bounding;
    Canvas.SetClipRegion(&Clip);
    // Lines and characters kept and set by the band workers under the
    // clipping, as in a paint of the whole control.
    Canvas.DeferLines(true);
    PaintDrawable();
    Canvas.DeferLines(false);
  }
  Canvas.SetClipRegion(nullptr);
  BoxPainted.reset();
  BoxesPainted.clear();
  AllChanged = WasAllChanged;
  NotedKey = Screen.cacheKey();
  NoteDrawn(Boxes, true);
  if (OnLiftBands) OnLiftBands(false);
  if (CursorMode == CrosshairCursorMode) {
    DrawCrosshair(CrossPixel);
    CrossHidden = 0;
  }
  ScreenChanged();
  return true;
}
