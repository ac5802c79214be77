// Pictures and OLE objects. Neither has a window of its own here: a picture
// draws its pixels into its rectangle on the screen at any magnification,
// an OLE object (which no server can show on this platform) the content
// its compound file caches, else a framed placeholder; the printer shows
// both alike. Their frame state (TControlFrame) is kept up to date, because
// hit tests and grip drags read it.

#include <algorithm>
#include <cmath>

#include "core/MvkCanvasRender.h"
#include "core/MvkNumbers.h"
#include "core/PictureStretch.h"

QRect TMvkCanvasRender::FrameRectOf(const TMvkFramedData& Data, bool& Cut) const {
  TFPoint P2;
  Data.GetEndPos(P2);
  Extended AX, AY, BX, BY;
  WorldToScreenExact(Data.GetPos(), AX, AY);
  WorldToScreenExact(P2, BX, BY);
  Cut = false;
  if (!std::isfinite(AX) || !std::isfinite(AY) || !std::isfinite(BX) || !std::isfinite(BY)) {
    return QRect();
  }
  const Extended Left = std::min(AX, BX), Right = std::max(AX, BX);
  const Extended Top = std::min(AY, BY), Bottom = std::max(AY, BY);
  // Beyond this margin around the control no edge, grip or diagonal end
  // of the frame shows.
  const Extended Margin = 64;
  if (Right < -Margin || Bottom < -Margin || Left > Width() + Margin ||
      Top > Height() + Margin) {
    return QRect();
  }
  const Extended Reach = SafePixelReach;
  if (Left < -Reach || Top < -Reach || Right > Reach || Bottom > Reach) {
    // A frame this large is cut to the control and its margin: the edges
    // cut away lie off the screen, the picture itself cannot be shown at
    // such a magnification.
    Cut = true;
    const auto Clamp = [](Extended V, Extended Low, Extended High) {
      return RoundHalfAway(std::clamp(V, Low, High));
    };
    return QRect(QPoint(Clamp(Left, -Margin, Width() + Margin), Clamp(Top, -Margin, Height() + Margin)),
                 QPoint(Clamp(Right, -Margin, Width() + Margin) - 1,
                        Clamp(Bottom, -Margin, Height() + Margin) - 1));
  }
  const QPoint A(RoundHalfAway(AX), RoundHalfAway(AY)), B(RoundHalfAway(BX), RoundHalfAway(BY));
  return QRect(QPoint(std::min(A.x(), B.x()), std::min(A.y(), B.y())),
               QPoint(std::max(A.x(), B.x()) - 1, std::max(A.y(), B.y()) - 1));
}

bool TMvkCanvasRender::FrameInView(const TMvkFramedData& Data) const {
  return Data.InRect(View.Origin, ViewTopRight, 3, DragOffset);
}

void TMvkCanvasRender::DrawFramePlaceholder(const QRect& R, TColor Color, bool Cross) {
  const mvk::TPen KeptPen = Canvas.Pen;
  const mvk::TBrush KeptBrush = Canvas.Brush;
  Canvas.Pen.Color = Color;
  Canvas.Pen.Style = psSolid;
  Canvas.Pen.Width = 1;
  Canvas.Brush.Style = bsClear;
  const int Right = R.left() + std::max(R.width(), 1);
  const int Bottom = R.top() + std::max(R.height(), 1);
  Canvas.Rectangle(R.left(), R.top(), Right, Bottom);
  if (Cross && R.width() > 2 && R.height() > 2) {
    // The diagonals inside the frame, as one figure so that an XOR preview
    // meets the crossing pixel once.
    const QPoint D1[2] = {QPoint(R.left() + 1, R.top() + 1), QPoint(Right - 2, Bottom - 2)};
    const QPoint D2[2] = {QPoint(R.left() + 1, Bottom - 2), QPoint(Right - 2, R.top() + 1)};
    Canvas.Polyline(D1);
    Canvas.Polyline(D2);
  }
  Canvas.Pen = KeptPen;
  Canvas.Brush = KeptBrush;
}

void TMvkCanvasRender::DrawGrips(const TMvkFramedData& Data) {
  const mvk::TBrush Kept = Canvas.Brush;
  // Colour 9 is the complement of the background, so grips show on any.
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Colors[9];
  for (int i = 0; i < TMvkFramedData::GripCount; ++i) {
    const QRect G = Data.GripRect(i);
    Canvas.FillRect(G.left(), G.top(), G.left() + G.width(), G.top() + G.height());
  }
  Canvas.Brush = Kept;
}

namespace {

TStretchRect StretchRectOf(const QRect& R) {
  return TStretchRect{static_cast<Extended>(R.left()), static_cast<Extended>(R.top()),
                      static_cast<Extended>(R.left()) + R.width(), static_cast<Extended>(R.top()) + R.height()};
}

// Fills R (and the grips around it) with the background: what a picture or
// an object drew there is gone.
void EraseFrame(mvk::TCanvas& Canvas, const QRect& R, int GripSize, TColor Background) {
  const mvk::TBrush Kept = Canvas.Brush;
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Background;
  const int M = GripSize / 2 + 1;
  Canvas.FillRect(R.left() - M, R.top() - M, R.left() + R.width() + M, R.top() + R.height() + M);
  Canvas.Brush = Kept;
}

}  // namespace

bool TMvkCanvasRender::DrawImage(TMvkImage& Image, int Mode) {
  bool Cut = false;
  const QRect R = FrameInView(Image) ? FrameRectOf(Image, Cut) : QRect();
  if (R.isNull()) {
    Image.Control.Visible = false;
    return true;
  }
  Canvas.Pen.Mode = Mode == dmXorPreview ? pmNotXor : pmCopy;
  if (Mode == dmErase) {
    Image.Control.Visible = false;
    EraseFrame(Canvas, R, ScaledPixels(TMvkFramedData::GripSize), Colors[0]);
    return true;
  }
  if (Mode == dmXorPreview) {
    DrawFramePlaceholder(R, Canvas.Pen.Color, false);
    return true;
  }
  // Without pixels (not loaded, a metafile, an unreadable file) the picture
  // is its grey frame; so is a frame too large to be placed on the screen.
  const bool TooLarge = Image.HasPicture() && Cut;
  if (!Image.HasPicture() || TooLarge || Mode == dmPlaceholder) {
    Image.Control.Visible = false;
    DrawFramePlaceholder(R, Colors[8], false);
    return !(TooLarge && Mode == dmNormal);
  }
  Image.SetBounds(R.left(), R.top(), R.width(), R.height());
  Image.Control.GripSize = ScaledPixels(TMvkFramedData::GripSize);
  Image.Control.Visible = true;
  Image.Control.GripsVisible = Image.State == stSelected;
  StretchPictureOver(Canvas, StretchRectOf(R), QRect(0, 0, Width(), Height()), Image.Picture());
  if (Image.Control.GripsVisible) DrawGrips(Image);
  return true;
}

bool TMvkCanvasRender::DrawOleObject(TMvkObj& Obj, int Mode, bool Live) {
  bool Cut = false;
  const QRect R = FrameInView(Obj) ? FrameRectOf(Obj, Cut) : QRect();
  if (R.isNull()) {
    Obj.Control.Visible = false;
    return true;
  }
  Canvas.Pen.Mode = Mode == dmXorPreview ? pmNotXor : pmCopy;
  if (Mode == dmErase) {
    Obj.Control.Visible = false;
    EraseFrame(Canvas, R, ScaledPixels(TMvkFramedData::GripSize), Colors[0]);
    return true;
  }
  if (Mode == dmXorPreview) {
    DrawFramePlaceholder(R, Canvas.Pen.Color, !Cut);
    return true;
  }
  if (Mode == dmPlaceholder) {
    Obj.Control.Visible = false;
    DrawFramePlaceholder(R, Colors[8], false);
    return true;
  }
  const TColor Color = Obj.State == stSelected ? clRed
                       : Obj.State == stGrey   ? Colors[8]
                                               : Colors[7];
  const QImage& Content = Obj.Preview();
  if (Content.isNull() || Cut) {
    DrawFramePlaceholder(R, Color, !Cut);
  } else {
    StretchPictureOver(Canvas, StretchRectOf(R), QRect(0, 0, Width(), Height()), Content);
    // A chosen object shows its frame around its content.
    if (Obj.State == stSelected) DrawFramePlaceholder(R, Color, false);
  }
  if (Live) {
    Obj.SetBounds(R.left(), R.top(), R.width(), R.height());
    Obj.Control.GripSize = ScaledPixels(TMvkFramedData::GripSize);
    Obj.Control.Visible = true;
    Obj.Control.GripsVisible = Obj.State == stSelected;
    if (Obj.Control.GripsVisible) DrawGrips(Obj);
  } else {
    Obj.Control.Visible = false;
  }
  return true;
}
