// Where an entity draws on the screen: the box a repair paints again when
// the entity was drawn, erased, made or changed outside a paint.

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>
#include <vector>

#include "core/MvkCanvasRender.h"
#include "core/MvkFramedData.h"
#include "core/MvkPixelClip.h"

namespace {

// Pixels a mark or a pen's rounding may reach past what it is drawn about.
constexpr int kRoundingSlack = 2;
// A slanted line's box holds far more than the line: it is told in pieces
// of about this many pixels along it, at most kMaxLinePieces.
constexpr Extended kLinePiece = 32;
constexpr int kMaxLinePieces = 48;

}  // namespace

int TMvkCanvasRender::PenReach() const {
  int Widest = 1;
  for (const uint8_t W : PenWidths) Widest = std::max<int>(Widest, W);
  // A wide pen spreads half its width each way, rounded outwards.
  return Widest / 2 + 1 + kRoundingSlack;
}

int TMvkCanvasRender::TextReach(const TMvkText& Text) const {
  const int Kind = Text.GetTextKind();
  const bool Own = Kind == 0 || Kind >= static_cast<int>(CharSets.size());
  const Extended Height = Own ? Text.CharHeight : CharSets[static_cast<std::size_t>(Kind)].Height;
  const Extended Width = Own ? Text.CharWidth : CharSets[static_cast<std::size_t>(Kind)].Width;
  return CellReach(std::max(std::abs(Height), std::abs(Width)) / 10);
}

int TMvkCanvasRender::CellReach(Extended Cell) const {
  // The characters stand on the baseline up to their height, hang below it
  // by less, and the first and last of them may reach a cell past its ends
  // (turned, upright, half-size and raised characters within the same).
  const Extended Reach = 2 * Cell * View.Zoom + 2 * kRoundingSlack;
  constexpr Extended Far = SafePixelReach;
  return static_cast<int>(std::ceil(std::min(std::isfinite(static_cast<double>(Reach)) ? Reach : Far, Far)));
}

QRect TMvkCanvasRender::ScreenBoxOfExtent(const TMvkData& Data, int Reach) const {
  constexpr float Unset = std::numeric_limits<float>::quiet_NaN();
  TFRect R{Unset, Unset, Unset, Unset};
  Data.GetExtent(R);
  return ScreenBoxOfRect(R, Reach);
}

QRect TMvkCanvasRender::ScreenBoxOfRect(const TFRect& R, int Reach) const {
  const QRect Control(0, 0, Width(), Height());
  if (!std::isfinite(R.x1) || !std::isfinite(R.y1) || !std::isfinite(R.x2) || !std::isfinite(R.y2)) {
    return Control;
  }
  Extended Left = std::numeric_limits<Extended>::infinity(), Right = -Left;
  Extended Top = Left, Bottom = -Left;
  const TFPoint Corners[2] = {{std::min(R.x1, R.x2), std::min(R.y1, R.y2)},
                              {std::max(R.x1, R.x2), std::max(R.y1, R.y2)}};
  // A dragged entity is drawn at the drag offset, one dragged end without it.
  const bool Dragged = DragOffset.X != 0.0f || DragOffset.Y != 0.0f;
  for (const bool WithDrag : {false, true}) {
    if (WithDrag && !Dragged) continue;
    for (const TFPoint& C : Corners) {
      Extended X = 0, Y = 0;
      WorldToScreenExact(C, X, Y, WithDrag);
      if (!std::isfinite(static_cast<double>(X)) || !std::isfinite(static_cast<double>(Y))) return Control;
      Left = std::min(Left, X);
      Right = std::max(Right, X);
      Top = std::min(Top, Y);
      Bottom = std::max(Bottom, Y);
    }
  }
  // Beyond the control the box is cut to it; rounding decides no pixel there.
  const Extended Lo = -Extended(Reach) - 1, HiX = Width() + Extended(Reach) + 1,
                 HiY = Height() + Extended(Reach) + 1;
  if (Right < Lo || Bottom < Lo || Left > HiX || Top > HiY) return {};
  const auto Cut = [](Extended V, Extended A, Extended B) { return std::clamp(V, A, B); };
  const int X1 = static_cast<int>(std::floor(Cut(Left, Lo, HiX))) - Reach;
  const int X2 = static_cast<int>(std::ceil(Cut(Right, Lo, HiX))) + Reach;
  const int Y1 = static_cast<int>(std::floor(Cut(Top, Lo, HiY))) - Reach;
  const int Y2 = static_cast<int>(std::ceil(Cut(Bottom, Lo, HiY))) + Reach;
  return QRect(QPoint(X1, Y1), QPoint(X2, Y2)) & Control;
}

QRect TMvkCanvasRender::ScreenBoxOf(const TMvkData& Data) const {
  // A survey point's labels stand where its commands put them, in fonts of
  // their own: its box is not told apart from the screen.
  if (dynamic_cast<const TMvkServey*>(&Data) != nullptr) return QRect(0, 0, Width(), Height());
  const int Pen = PenReach();
  if (const auto* Dim = dynamic_cast<const TMvkSize*>(&Data)) {
    // The parts, and the dots of definition points being dragged.
    QRect Box;
    for (const TMvkData* Part : Dim->Parts()) {
      if (Part != nullptr) Box |= ScreenBoxOf(*Part);
    }
    const int Dot = DotRadius + Pen;
    for (const TFPoint P : {Dim->GetPos(), Dim->GetEndPos()}) Box |= ScreenBoxOfRect({P.X, P.Y, P.X, P.Y}, Dot);
    return Box;
  }
  if (const auto* Text = dynamic_cast<const TMvkText*>(&Data)) {
    return ScreenBoxOfExtent(Data, TextReach(*Text) + Pen);
  }
  if (dynamic_cast<const TMvkDot*>(&Data) != nullptr) {
    // A filled dot of DotRadius, or the open circle of an auxiliary point;
    // an arrow's extent holds its heads.
    return ScreenBoxOfExtent(Data, std::max(DotRadius, ScaledPixels(3)) + Pen);
  }
  if (dynamic_cast<const TMvkFramedData*>(&Data) != nullptr) {
    return ScreenBoxOfExtent(Data, ScaledPixels(TMvkFramedData::GripSize) + Pen);
  }
  return ScreenBoxOfExtent(Data, Pen);
}

void TMvkCanvasRender::LineBoxes(TFPoint P1, TFPoint P2, int Reach, std::vector<QRect>& Boxes) const {
  using pixelclip::TXPoint;
  TXPoint A, B;
  WorldToScreenExact(P1, A.X, A.Y);
  WorldToScreenExact(P2, B.X, B.Y);
  const QRect Control(0, 0, Width(), Height());
  if (!pixelclip::Finite(A) || !pixelclip::Finite(B)) {
    Boxes.push_back(Control);
    return;
  }
  const pixelclip::TXBox Near{-Extended(Reach) - 1, -Extended(Reach) - 1, Width() + Extended(Reach) + 1,
                              Height() + Extended(Reach) + 1};
  if (!pixelclip::ClipToBox(A, B, Near)) return;
  const Extended Long = std::max(std::abs(B.X - A.X), std::abs(B.Y - A.Y));
  const int Pieces = static_cast<int>(std::clamp<Extended>(std::ceil(Long / kLinePiece), 1, kMaxLinePieces));
  const auto At = [&](int i) {
    const Extended T = Extended(i) / Pieces;
    return TXPoint{A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y)};
  };
  for (int i = 0; i < Pieces; ++i) {
    const TXPoint U = At(i), V = At(i + 1);
    const QRect Piece(QPoint(static_cast<int>(std::floor(std::min(U.X, V.X))) - Reach,
                             static_cast<int>(std::floor(std::min(U.Y, V.Y))) - Reach),
                      QPoint(static_cast<int>(std::ceil(std::max(U.X, V.X))) + Reach,
                             static_cast<int>(std::ceil(std::max(U.Y, V.Y))) + Reach));
    if (const QRect In = Piece & Control; !In.isEmpty()) Boxes.push_back(In);
  }
}

void TMvkCanvasRender::ScreenBoxesOf(const TMvkData& Data, std::vector<QRect>& Boxes) const {
  // Lines drawn at a drag offset (one end of a dragged line without it) are
  // told by their whole box.
  const bool Dragged = DragOffset.X != 0.0f || DragOffset.Y != 0.0f;
  if (!Dragged && typeid(Data) == typeid(TMvkLine)) {
    const auto& Line = static_cast<const TMvkLine&>(Data);
    LineBoxes(Line.GetPos(), Line.GetEndPos(), PenReach(), Boxes);
    return;
  }
  if (!Dragged && typeid(Data) == typeid(TMvkCurve)) {
    for (const auto& Segment : static_cast<const TMvkCurve&>(Data).Segments) {
      if (Segment) LineBoxes(Segment->GetPos(), Segment->GetEndPos(), PenReach(), Boxes);
    }
    return;
  }
  if (const QRect Box = ScreenBoxOf(Data); !Box.isEmpty()) Boxes.push_back(Box);
}
