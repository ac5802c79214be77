/*
 * Keeps a text as a baseline, from Pos to EndPos, plus a string and a look, and works out its
 * placement, bounding box and hit tests from these. EndPos is stored unscaled and GetEndPos
 * multiplies it by ScaleFactor, so geometry read through the getters is in scaled units. Angle is
 * held apart from the two points, and an operation that turns the baseline has to bring it up to
 * date. The elevation label adds one more point and carries it through copying and assignment.
 */
#include "core/MvkText.h"

#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "platform/Cp932.h"

namespace {

TFPoint Along(TFPoint P, Extended Length, Extended Angle) {
  return {static_cast<float>(P.X + Length * std::cos(Angle)),
          static_cast<float>(P.Y + Length * std::sin(Angle))};
}

// The direction across a text of ANGLE, as cosine and sine in extended
// precision. A repair measures thousands of texts, which mostly share an
// angle, and the two cost more than the rest of an extent: the last
// angle's are kept.
struct TAcross {
  float Angle = 0.0f;
  Extended Cos = 0, Sin = 0;
  bool Set = false;
};

const TAcross& AcrossOf(float Angle) {
  // One cache per thread, handed out by reference: a call with another angle overwrites it, so the
  // result must be used before the next call.
  thread_local TAcross Last;
  // Set marks the cache as filled. Without it a first text at angle 0 would match the initial
  // Angle and get a cosine and sine of 0.
  if (!Last.Set || Last.Angle != Angle) {
    const Extended Across = static_cast<Extended>(Angle) + HalfPi;
    Last = {Angle, std::cos(Across), std::sin(Across), true};
  }
  return Last;
}

}  // namespace

TMvkText::TMvkText(TFPoint P1, int16_t Tag, uint8_t Kind, const std::string& Text, float Angle,
                   TFPoint P2, uint8_t State, uint8_t Layer, uint8_t Group)
    : TMvkData(P1, State, Layer, Group),
      EndPos(P2),
      Angle(Angle),
      Text(mvk::Cp932Truncate(Text, MaxTextBytes)),
      Kind(Kind) {
  DataTag = Tag;
}

void TMvkText::SetText(const std::string& S) { Text = mvk::Cp932Truncate(S, MaxTextBytes); }

void TMvkText::SetEndCoord(int Axis, float Value) {
  if (Axis == 1) {
    EndPos.X = Value;
  } else {
    EndPos.Y = Value;
  }
}

float TMvkText::GetEndCoord(int Axis) const {
  return (Axis == 1 ? EndPos.X : EndPos.Y) * ScaleFactor;
}

// A vertical text of kind 103 given 5 becomes 105, while a horizontal one given 103 turns
// vertical.
void TMvkText::SetTextKind(uint8_t NewKind) {
  // A kind that already carries the vertical flag is taken as it is.
  if (NewKind < VerticalFlag && IsVertical()) NewKind += VerticalFlag;
  Kind = NewKind;
}

uint8_t TMvkText::GetTextKind() const { return IsVertical() ? Kind - VerticalFlag : Kind; }

bool TMvkText::SetVertical(bool Flag) {
  const bool was = IsVertical();
  // The flag is added only when absent and taken off only when present, so repeated calls cannot
  // shift the kind: 3 becomes 103 and stays there.
  if (Flag && !was) Kind += VerticalFlag;
  if (!Flag && was) Kind -= VerticalFlag;
  return was;
}

void TMvkText::SetAttr(int Which, int32_t Value) {
  switch (Which) {
    case 1: Color = static_cast<uint8_t>(Value); break;
    case 2: CharHeight = Value; break;
    case 3: CharWidth = Value; break;
    case 4: CharSpacing = Value; break;
    default: break;
  }
}

// Angle keeps its old value, so a baseline in a new direction needs SetAngle as well.
void TMvkText::SetBaseline(const std::array<TFPoint, 2>& Line) {
  SetPos(Line[0]);
  SetEndPos(Line[1]);
}

// With a ScaleFactor of 2 and a text length of 30, EndPos lies 15 from Pos, which GetEndPos turns
// back into 30.
void TMvkText::FitToString(int Width, int Spacing) {
  // EndPos is stored unscaled, so the length is brought back by the factor.
  const Extended length = static_cast<Extended>(TextLength(Text, Width, Spacing)) / ScaleFactor;
  EndPos = Along(Pos, length, Angle);
}

void TMvkText::SetAnchor(uint8_t NewAnchor, int Width, int Spacing, int Height) {
  // Fractions of the length along the baseline and of the height across it
  // by which anchor point 0..9 lies from the bottom-left corner.
  static constexpr Extended alongPart[10] = {0, 0, 0.5L, 1, 1, 1, 0.5L, 0, 0, 0.5L};
  static constexpr Extended acrossPart[10] = {0, 0, 0, 0, 0.5L, 1, 1, 1, 0.5L, 0.5L};
  Anchor = NewAnchor;
  const Extended length = TextLength(Text, Width, Spacing);
  // The direction a quarter turn counter-clockwise from the baseline, brought back below a full
  // turn.
  const Extended across = Angle < 3 * HalfPi ? Angle + HalfPi : Angle - 3 * HalfPi;
  const Extended h = Height / 10.0L;
  TFPoint p = GetPos();
  // Keeps the table reads in range; a higher anchor number leaves the first point where it is. For
  // anchor 9 at angle 0, length 20 and Height 50, the start moves 10 left and 2.5 down.
  if (NewAnchor <= 9) {
    p = Along(p, -alongPart[NewAnchor] * length, Angle);
    p = Along(p, -acrossPart[NewAnchor] * h, across);
  }
  Pos = p;
  EndPos = Along(p, length, Angle);
}

void TMvkText::GetBoxExtent(TFRect& R, int Height) const {
  TFPoint p1, p2;
  GetPos(p1);
  GetEndPos(p2);
  const Extended h = Height / 10.0L;
  const TAcross& across = AcrossOf(Angle);
  const auto up = [&](TFPoint p) {
    return TFPoint{static_cast<float>(p.X + h * across.Cos), static_cast<float>(p.Y + h * across.Sin)};
  };
  // On a slanted text each of the four corners can be the outermost one, so all of them widen the
  // box.
  const TFPoint corners[4] = {p1, p2, up(p1), up(p2)};
  R = {p1.X, p1.Y, p1.X, p1.Y};
  for (const TFPoint& c : corners) WidenRect(R, c);
}

void TMvkText::GetEndPos(TFPoint& P) const { P = {EndPos.X * ScaleFactor, EndPos.Y * ScaleFactor}; }

void TMvkText::Scale(Extended SX, Extended SY) {
  // The text keeps its size: only its place follows the scaling.
  const TFPoint before = Pos;
  TMvkData::Scale(SX, SY);
  // The end follows by the same step as the start: if Pos.X goes from 10 to 20, an EndPos.X of 40
  // becomes 50 and the length stays 30.
  EndPos.X += Pos.X - before.X;
  EndPos.Y += Pos.Y - before.Y;
}

void TMvkText::Move(TFPoint D) {
  Pos = {Pos.X + D.X, Pos.Y + D.Y};
  EndPos = {EndPos.X + D.X, EndPos.Y + D.Y};
}

void TMvkText::Mirror(TFPoint A, TFPoint B) {
  // The ends change places so that the mirrored text still reads forward.
  TFPoint p1, p2;
  GetPos(p1);
  GetEndPos(p2);
  MirrorPoint(p1, A, B);
  MirrorPoint(p2, A, B);
  SetPos(p2);
  SetEndPos(p1);
  GetPos(p1);
  GetEndPos(p2);
  // Taken from the ends after their exchange. A text from (0,0) to (10,0) mirrored in the Y axis
  // runs from (-10,0) to (0,0) and keeps angle 0.
  Angle = static_cast<float>(FPointAngle(p1, p2, 2));
}

void TMvkText::Rotate(Extended Turn) {
  TFPoint end;
  GetEndPos(end);
  TMvkData::Rotate(Turn);
  SetEndPos(RotatePoint(end, Turn));
  Extended a = Angle + Turn;
  // One subtraction is enough while both angles are below a full turn: 270 degrees turned by 180
  // gives 90.
  if (a >= TwoPi) a -= TwoPi;
  Angle = static_cast<float>(a);
}

bool TMvkText::InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const {
  TFPoint p1, p2;
  GetPos(p1);
  GetEndPos(p2);
  p1 = {p1.X + Offset.X, p1.Y + Offset.Y};
  p2 = {p2.X + Offset.X, p2.Y + Offset.Y};
  // Mode 0 wants both ends strictly inside and takes the corners in any order.
  if (Mode == 0) {
    const float minX = std::min(C1.X, C2.X), maxX = std::max(C1.X, C2.X);
    const float minY = std::min(C1.Y, C2.Y), maxY = std::max(C1.Y, C2.Y);
    auto inside = [&](TFPoint P) { return minX < P.X && P.X < maxX && minY < P.Y && P.Y < maxY; };
    return inside(p1) && inside(p2);
  }
  // The other modes need the smaller coordinates in C1. Only a baseline with both ends beyond the
  // same side is rejected, so a slanted one that passes just outside a corner still counts.
  const bool beyond = (p1.X < C1.X && p2.X < C1.X) || (p1.Y < C1.Y && p2.Y < C1.Y) ||
                      (p1.X > C2.X && p2.X > C2.X) || (p1.Y > C2.Y && p2.Y > C2.Y);
  return !beyond;
}

// Only the ends are tested: a baseline that crosses the polygon with both ends outside it gives
// prOutside.
uint8_t TMvkText::PolygonRelation(std::span<const TFPoint> Points) const {
  if (Points.size() < 4) return prOutside;
  TFPoint p1, p2;
  GetPos(p1);
  GetEndPos(p2);
  const bool in1 = PointInPolygon(p1, Points);
  const bool in2 = PointInPolygon(p2, Points);
  if (in1 && in2) return prInside;
  if (!in1 && !in2) return prOutside;
  return prCrossing;
}

bool TMvkText::InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                        TFPoint Offset) const {
  TFPoint p1, p2;
  GetPos(p1);
  GetEndPos(p2);
  return PointInRegion(Region, p1, Height, Zoom, Offset) &&
         PointInRegion(Region, p2, Height, Zoom, Offset);
}

// GetTextKind takes the vertical flag off, so kind 100 uses its own height too.
void TMvkText::GetExtent(TFRect& R) const {
  // Only a kind-0 text knows its own height; the other kinds' heights live in
  // the canvas's text kinds, so their box is that of the baseline.
  GetBoxExtent(R, GetTextKind() == 0 ? CharHeight : 0);
}

// A new look field has to be added here for Clone and in Assign as well.
void TMvkText::CopyLookTo(TMvkText& Copy) const {
  Copy.Color = Color;
  Copy.CharHeight = CharHeight;
  Copy.CharWidth = CharWidth;
  Copy.CharSpacing = CharSpacing;
  Copy.FontName = FontName;
  Copy.FontStyle = FontStyle;
  Copy.FillBack = FillBack;
  Copy.Anchor = Anchor;
}

std::unique_ptr<TMvkData> TMvkText::Clone() const {
  TFPoint end;
  GetEndPos(end);
  auto copy =
      std::make_unique<TMvkText>(GetPos(), 0, Kind, Text, Angle, end, State, Layer, LayerGroup);
  CopyLookTo(*copy);
  return copy;
}

void TMvkText::Assign(const TMvkData& Source) {
  TMvkData::Assign(Source);
  const auto* text = dynamic_cast<const TMvkText*>(&Source);
  // A source that is not a text passes on only what the base class takes.
  if (text == nullptr) return;
  text->GetEndPos(EndPos);
  Angle = text->Angle;
  Text = text->Text;
  Kind = text->Kind;
  CharHeight = text->CharHeight;
  CharWidth = text->CharWidth;
  CharSpacing = text->CharSpacing;
  FontName = text->FontName;
  FontStyle = text->FontStyle;
  FillBack = text->FillBack;
  Anchor = text->Anchor;
}

TMvkHeight::TMvkHeight(TFPoint P, uint8_t Kind, const std::string& Text, float Angle, TFPoint P2,
                       uint8_t State, uint8_t Layer, uint8_t Group)
    : TMvkText(P, 0, Kind, Text, Angle, P2, State, Layer, Group), InsertPos(P) {}

std::unique_ptr<TMvkData> TMvkHeight::Clone() const {
  TFPoint end;
  GetEndPos(end);
  auto copy =
      std::make_unique<TMvkHeight>(GetPos(), Kind, Text, Angle, end, State, Layer, LayerGroup);
  // The constructor has set InsertPos to the label's start, so the real point must be put in
  // afterwards.
  copy->InsertPos = {InsertPos.X * ScaleFactor, InsertPos.Y * ScaleFactor};
  CopyLookTo(*copy);
  return copy;
}

void TMvkHeight::Assign(const TMvkData& Source) {
  TMvkText::Assign(Source);
  if (const auto* height = dynamic_cast<const TMvkHeight*>(&Source)) {
    InsertPos = {height->InsertPos.X * height->ScaleFactor,
                 height->InsertPos.Y * height->ScaleFactor};
  }
}
