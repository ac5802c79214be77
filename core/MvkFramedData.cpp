#include "core/MvkFramedData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/MvkGeometry.h"

int CommonDragCursor = 7;

namespace {

// Stamps for the stacking order of frames: bringing to the front takes the
// next higher stamp, sending to the back the next lower one.
int FrontStamp = 0;
int BackStamp = 0;

Extended Mid(float A, float B) { return (static_cast<Extended>(A) + B) / 2; }

}  // namespace

int RoundHalfEven(Extended X) {
  if (!std::isfinite(X)) return 0;
  const Extended R = std::nearbyint(X);
  constexpr Extended Lo = std::numeric_limits<int>::min();
  constexpr Extended Hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(R, Lo, Hi));
}

TMvkFramedData::TMvkFramedData(TFPoint P, uint8_t State, uint8_t Layer, uint8_t Group)
    : TMvkData(P, State, Layer, Group) {}

TMvkFramedData::~TMvkFramedData() = default;

void TMvkFramedData::SetCorners(TFPoint P1, TFPoint P2) {
  Pos = P1;
  EndPos = P2;
}

void TMvkFramedData::SetEndCoord(int Axis, float Value) {
  if (Axis == 1) {
    EndPos.X = Value;
  } else {
    EndPos.Y = Value;
  }
}

void TMvkFramedData::GetEndPos(TFPoint& P) const {
  P = TFPoint{EndPos.X * ScaleFactor, EndPos.Y * ScaleFactor};
}

void TMvkFramedData::ControlMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                                      int Y) {
  if (OnMouseDown) {
    // The handler may free this entity (a popup menu's delete item): hold a
    // copy of the handler while it runs and touch nothing once freed.
    const std::weak_ptr<int> Alive = LifeToken;
    const TMouseDownEvent Handler = OnMouseDown;
    Handler(this, Button, Shift, X, Y);
    if (Alive.expired()) return;
  }
  ShowGrips(true);
}

void TMvkFramedData::GripDragStarted(int GripIndex) {
  if (GripIndex < 0 || GripIndex >= GripCount || !OnGripDrag) return;
  const TGripDragEvent Handler = OnGripDrag;
  Handler(this, GripIndex);
}

QRect TMvkFramedData::GripRect(int Index) const {
  const int Side = Control.GripSize;
  const int A = Control.Left - Side / 2;
  const int B = Control.Top - Side / 2;
  const int W = Control.Width;
  const int H = Control.Height;
  const int HalfW = RoundHalfEven(W / 2.0L);
  const int HalfH = RoundHalfEven(H / 2.0L);
  static constexpr int Columns[GripCount] = {0, 1, 2, 2, 2, 1, 0, 0};  // 0 left, 1 middle, 2 right
  static constexpr int Rows[GripCount] = {2, 2, 2, 1, 0, 0, 0, 1};     // 0 top, 1 middle, 2 bottom
  if (Index < 0 || Index >= GripCount) return QRect();
  const int Dx[3] = {0, HalfW, W};
  const int Dy[3] = {0, HalfH, H};
  return QRect(A + Dx[Columns[Index]], B + Dy[Rows[Index]], Side, Side);
}

Qt::CursorShape TMvkFramedData::GripCursor(int Index) {
  switch (((Index % 4) + 4) % 4) {
    case 0: return Qt::SizeBDiagCursor;  // lower left, upper right
    case 1: return Qt::SizeVerCursor;    // lower and upper middle
    case 2: return Qt::SizeFDiagCursor;  // lower right, upper left
    default: return Qt::SizeHorCursor;   // right and left middle
  }
}

int TMvkFramedData::GripAt(QPoint Pixel) const {
  if (!Control.GripsVisible) return -1;
  for (int i = 0; i < GripCount; ++i) {
    if (GripRect(i).contains(Pixel)) return i;
  }
  return -1;
}

bool TMvkFramedData::ControlContains(QPoint Pixel) const {
  return Control.Created && Control.Visible && Control.Bounds().contains(Pixel);
}

void TMvkFramedData::BringToFront() { Control.ZOrder = ++FrontStamp; }

void TMvkFramedData::SendToBack() { Control.ZOrder = --BackStamp; }

void TMvkFramedData::BringGripsToFront() { Control.GripZOrder = ++FrontStamp; }

// Both corners scale, and the first stays the upper left one even when a
// factor is negative, so the rectangle keeps its meaning.
void TMvkFramedData::Scale(Extended SX, Extended SY) {
  Pos.X = static_cast<float>(Pos.X * SX);
  Pos.Y = static_cast<float>(Pos.Y * SY);
  EndPos.X = static_cast<float>(EndPos.X * SX);
  EndPos.Y = static_cast<float>(EndPos.Y * SY);
  if (SX < 0) std::swap(Pos.X, EndPos.X);
  if (SY < 0) std::swap(Pos.Y, EndPos.Y);
}

void TMvkFramedData::Move(TFPoint D) {
  Pos.X += D.X;
  Pos.Y += D.Y;
  EndPos.X += D.X;
  EndPos.Y += D.Y;
}

// The content cannot be shown turned or reversed by a transform of the
// drawing, so the rectangle keeps its size and upright sides and only its
// centre follows the transform. For a mirror line parallel to an axis that
// is exactly where both mirrored corners lie.
void TMvkFramedData::Mirror(TFPoint A, TFPoint B) {
  TFPoint P1 = GetPos();
  TFPoint P2;
  GetEndPos(P2);
  TFPoint C{static_cast<float>(Mid(P1.X, P2.X)), static_cast<float>(Mid(P1.Y, P2.Y))};
  if (!MirrorPoint(C, A, B)) return;
  MoveCentreTo(C);
}

void TMvkFramedData::Rotate(Extended Angle) {
  TFPoint P1 = GetPos();
  TFPoint P2;
  GetEndPos(P2);
  const TFPoint C{static_cast<float>(Mid(P1.X, P2.X)), static_cast<float>(Mid(P1.Y, P2.Y))};
  MoveCentreTo(RotatePoint(C, Angle));
}

void TMvkFramedData::MoveCentreTo(TFPoint C) {
  TFPoint P1 = GetPos();
  TFPoint P2;
  GetEndPos(P2);
  const Extended Dx = C.X - Mid(P1.X, P2.X);
  const Extended Dy = C.Y - Mid(P1.Y, P2.Y);
  Pos = TFPoint{static_cast<float>(P1.X + Dx), static_cast<float>(P1.Y + Dy)};
  EndPos = TFPoint{static_cast<float>(P2.X + Dx), static_cast<float>(P2.Y + Dy)};
}

bool TMvkFramedData::InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const {
  TFPoint P1 = GetPos();
  TFPoint P2;
  GetEndPos(P2);
  const Extended X1 = static_cast<Extended>(P1.X) + Offset.X;
  const Extended Y1 = static_cast<Extended>(P1.Y) + Offset.Y;
  const Extended X2 = static_cast<Extended>(P2.X) + Offset.X;
  const Extended Y2 = static_cast<Extended>(P2.Y) + Offset.Y;
  if (Mode == 0) {
    const float L = std::min(C1.X, C2.X), R = std::max(C1.X, C2.X);
    const float Bt = std::min(C1.Y, C2.Y), T = std::max(C1.Y, C2.Y);
    auto Inside = [&](Extended X, Extended Y) { return X > L && X < R && Y > Bt && Y < T; };
    return Inside(X1, Y1) && Inside(X2, Y2);
  }
  // Two opposite corners of an upright rectangle miss the window only when
  // both lie beyond the same side of it.
  const bool Beyond = (X1 < C1.X && X2 < C1.X) || (Y1 < C1.Y && Y2 < C1.Y) ||
                      (X1 > C2.X && X2 > C2.X) || (Y1 > C2.Y && Y2 > C2.Y);
  return !Beyond;
}

uint8_t TMvkFramedData::PolygonRelation(std::span<const TFPoint> Points) const {
  TFPoint P2;
  GetEndPos(P2);
  const bool In1 = PointInPolygon(GetPos(), Points);
  const bool In2 = PointInPolygon(P2, Points);
  if (In1 && In2) return prInside;
  if (!In1 && !In2) return prOutside;
  return prCrossing;
}

void TMvkFramedData::GetExtent(TFRect& R) const {
  const TFPoint P1 = GetPos();
  TFPoint P2;
  GetEndPos(P2);
  R = TFRect{std::min(P1.X, P2.X), std::min(P1.Y, P2.Y), std::max(P1.X, P2.X),
             std::max(P1.Y, P2.Y)};
}

void TMvkFramedData::SetBounds(int Left, int Top, int Width, int Height) {
  Control.Left = Left;
  Control.Top = Top;
  Control.Width = Width;
  Control.Height = Height;
}

void TMvkFramedData::ShowGrips(bool Show) {
  Control.DragAutomatic = Show;
  Control.Cursor = Show ? CommonDragCursor : DefaultCursorNumber;
  Control.GripsVisible = Show;
  State = Show ? stSelected : stNormal;
}

// Copies what describes the entity; the frame on the screen and the event
// handlers belong to the target and stay.
void TMvkFramedData::Assign(const TMvkData& Source) {
  // Read before the base resets the factor, which matters when assigning to itself.
  TFPoint End = EndPos;
  if (const auto* S = dynamic_cast<const TMvkFramedData*>(&Source)) S->GetEndPos(End);
  TMvkData::Assign(Source);
  EndPos = End;
}

void TMvkFramedData::CopyFrameTo(TMvkFramedData& Copy) const {
  Copy.Control = Control;
  Copy.Control.Visible = false;
  Copy.Control.GripsVisible = false;
  Copy.Control.DragAutomatic = false;
  Copy.Control.Cursor = DefaultCursorNumber;
}
