/*
 * Turns the fixed-size line, arc, text and point records of Jw_cad into plain values and back, and
 * makes line and arc entities of those values. Each read function and its write function go
 * through the fields in the same order, so a change on one side needs the same change on the
 * other. LocateJwcStrings fills in the strings once all text records are read. Lines made from
 * records can pass through TJwcPolylineGrouper, which keeps state from one call to the next and
 * needs Finish after the last line.
 */
#include "files/MvkJwcRecords.h"

#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkJwcText.h"

namespace {

TFPoint ReadPoint(TMvkBinaryReader& In) {
  const float X = In.F32();
  const float Y = In.F32();
  return {X, Y};
}

void WritePoint(TMvkBinaryWriter& Out, TFPoint P) {
  Out.F32(P.X);
  Out.F32(P.Y);
}

// The six bytes that end line and arc records: line type, colour, group and
// layer, a spare byte, the flags and another spare byte.
template <class TRecord>
void ReadAttributes(TMvkBinaryReader& In, TRecord& R) {
  // The byte is kept whole, high attribute bits included, so a record written back loses nothing.
  // MakeJwcLine and MakeJwcArc mask it later.
  R.LineType = In.U8();
  R.Color = In.U8();
  R.GroupLayer = In.U8();
  In.Skip(1);
  R.Flags = In.U8();
  In.Skip(1);
}

template <class TRecord>
void WriteAttributes(TMvkBinaryWriter& Out, const TRecord& R) {
  Out.U8(R.LineType);
  Out.U8(R.Color);
  Out.U8(R.GroupLayer);
  Out.U8(0);
  Out.U8(R.Flags);
  Out.U8(0);
}

constexpr Extended DegreesPerRadian = 180.0L / PiExt;

}  // namespace

TJwcLineRecord ReadJwcLine(TMvkBinaryReader& In) {
  TJwcLineRecord R;
  R.P1 = ReadPoint(In);
  R.P2 = ReadPoint(In);
  ReadAttributes(In, R);
  return R;
}

// An arc takes 32 bytes: centre 8, radius 4, flatness 2, three angles 12 and the six attribute
// bytes.
TJwcArcRecord ReadJwcArc(TMvkBinaryReader& In) {
  TJwcArcRecord R;
  R.Centre = ReadPoint(In);
  R.Radius = In.F32();
  R.Flatness = In.I16();
  R.StartAngle = In.I32();
  R.EndAngle = In.I32();
  R.Tilt = In.I32();
  ReadAttributes(In, R);
  return R;
}

TJwcTextRecord ReadJwcText(TMvkBinaryReader& In) {
  TJwcTextRecord R;
  R.P1 = ReadPoint(In);
  R.P2 = ReadPoint(In);
  R.Pointer = In.U32();
  R.Kind = In.U8();
  R.GroupLayer = In.U8();
  R.Vertical = In.U8();
  In.Skip(1);
  return R;
}

TJwcPointRecord ReadJwcPoint(TMvkBinaryReader& In) {
  TJwcPointRecord R;
  R.P = ReadPoint(In);
  R.GroupLayer = In.U8();
  R.Color = In.U8();
  In.Skip(2);
  return R;
}

void WriteJwcLine(TMvkBinaryWriter& Out, const TJwcLineRecord& R) {
  WritePoint(Out, R.P1);
  WritePoint(Out, R.P2);
  WriteAttributes(Out, R);
}

void WriteJwcArc(TMvkBinaryWriter& Out, const TJwcArcRecord& R) {
  WritePoint(Out, R.Centre);
  Out.F32(R.Radius);
  Out.I16(R.Flatness);
  Out.I32(R.StartAngle);
  Out.I32(R.EndAngle);
  Out.I32(R.Tilt);
  WriteAttributes(Out, R);
}

void WriteJwcText(TMvkBinaryWriter& Out, const TJwcTextRecord& R) {
  WritePoint(Out, R.P1);
  WritePoint(Out, R.P2);
  Out.U32(R.Pointer);
  Out.U8(R.Kind);
  Out.U8(R.GroupLayer);
  Out.U8(R.Vertical);
  Out.U8(0);
}

void WriteJwcPoint(TMvkBinaryWriter& Out, const TJwcPointRecord& R) {
  WritePoint(Out, R.P);
  Out.U8(R.GroupLayer);
  Out.U8(R.Color);
  Out.U8(0);
  Out.U8(0);
}

bool LocateJwcStrings(std::vector<TJwcTextRecord>& Texts, std::span<const uint8_t> Area,
                      int64_t AreaStart) {
  const int64_t Size = static_cast<int64_t>(Area.size());
  std::vector<int64_t> Starts;
  Starts.reserve(Texts.size());
  for (const TJwcTextRecord& T : Texts) {
    // The subtraction is signed and 64 bits wide, so a pointer before the area gives a negative
    // offset and is refused instead of wrapping round. Every pointer is checked before the first
    // Text is filled.
    const int64_t At = JwcLinearPointer(T.Pointer) - AreaStart;
    if (At < 0 || At >= Size) return false;
    Starts.push_back(At);
  }
  // A string never runs into the next one, even when its zero byte is lost.
  std::vector<int64_t> Sorted = Starts;
  std::sort(Sorted.begin(), Sorted.end());
  for (std::size_t i = 0; i < Texts.size(); ++i) {
    const int64_t At = Starts[i];
    // upper_bound finds a start strictly beyond this one, so texts that share a pointer each get
    // the whole string. In a 20-byte area with starts 0, 5 and 5, the first string ends by 5 and
    // the other two by 20.
    const auto Next = std::upper_bound(Sorted.begin(), Sorted.end(), At);
    const int64_t Limit = Next == Sorted.end() ? Size : *Next;
    int64_t End = At;
    while (End < Limit && Area[static_cast<std::size_t>(End)] != 0) ++End;
    Texts[i].Text.assign(reinterpret_cast<const char*>(Area.data()) + At,
                         static_cast<std::size_t>(End - At));
  }
  return true;
}

namespace {


TFPoint Times(TFPoint P, Extended K) {
  return {static_cast<float>(P.X * K), static_cast<float>(P.Y * K)};
}

}  // namespace

std::unique_ptr<TMvkLine> MakeJwcLine(const TJwcLineRecord& R, Extended K, uint8_t Layer,
                                      uint8_t Group) {
  const TFPoint P1 = Times(R.P1, K);
  const TFPoint P2 = Times(R.P2, K);
  if (!IsFinitePoint(P1) || !IsFinitePoint(P2)) return nullptr;
  return std::make_unique<TMvkLine>(P1, 0, P2, JwcLineTypeOf(R.LineType), R.Color, 0, Layer, Group);
}

std::unique_ptr<TMvkArc> MakeJwcArc(const TJwcArcRecord& R, Extended K, bool FoldCircleTilt,
                                    uint8_t Layer, uint8_t Group) {
  const TFPoint C = Times(R.Centre, K);
  const auto Radius = static_cast<float>(R.Radius * K);
  const auto Flatness = static_cast<float>(R.Flatness / 10000.0);
  // Checked after scaling, since K can push a large radius beyond a float. A zero radius passes; a
  // flatness of zero or less does not.
  if (!IsFinitePoint(C) || !std::isfinite(Radius) || Radius < 0.0f || Flatness <= 0.0f) return nullptr;
  float Start = JwcAngleToRadians(R.StartAngle);
  float End = JwcAngleToRadians(R.EndAngle);
  float Tilt = JwcAngleToRadians(R.Tilt);
  // A whole circle or ellipse is written from 0 to 0: it runs all round.
  if (R.StartAngle == 0 && R.EndAngle == 0) End = static_cast<float>(TwoPi);
  // A circle has no tilt of its own: its turn belongs to its ends.
  if (FoldCircleTilt && R.Flatness == 10000 && R.Tilt != 0) {
    Start += Tilt;
    End += Tilt;
    const auto Turn = static_cast<float>(TwoPi);
    // A turn comes off only when both ends lie beyond it, so End keeps its lead over Start. Ends
    // of 90 and 180 degrees with a tilt of 300 become 390 and 480, then 30 and 120; ends of 30 and
    // 120 become 330 and 420 and stay so.
    if (Start > Turn && End > Turn) {
      Start -= Turn;
      End -= Turn;
    }
    Tilt = 0.0f;
  }
  auto Arc = std::make_unique<TMvkArc>(C, 0, Tilt, End, Start, Flatness, Radius,
                                       JwcLineTypeOf(R.LineType), R.Color, 0, Layer, Group);
  if (R.Flags == 32 || R.Flags == 48) Arc->SetSubKind(skHatching);
  return Arc;
}

// The field ends at 32767, a flatness of 3.2767; a flatness of 4 would need 40000.
bool JwcArcTakesOtherAxis(const TMvkArc& A) { return A.Flatness * 10000.0L > 32767.0L; }

TJwcArcShape JwcArcShapeOf(const TMvkArc& A) {
  TJwcArcShape S{A.GetRadius(), A.Flatness, A.StartAngle, A.EndAngle, A.Tilt};
  // Flatness is stored x 10000 in 16 bits: a flatter ellipse is written
  // about its other axis, which draws the same outline.
  if (JwcArcTakesOtherAxis(A)) {
    // Radius must change first, as it needs the old Flatness. Radius 10 with flatness 4 becomes
    // radius 40 with flatness 0.25.
    S.Radius *= S.Flatness;
    S.Flatness = 1.0L / S.Flatness;
    S.Tilt += HalfPi;
    S.Start -= HalfPi;
    S.End -= HalfPi;
  }
  if (S.Start == 0.0L && std::fabs(static_cast<double>(S.End - TwoPi)) <= JwcFullTurnTolerance) S.End = 0;
  return S;
}

// Catches arcs so short that both ends round to 0: an end at 0.000005 degrees is 0.33 units,
// stored as 0, and MakeJwcArc would make a full turn of it. The last test leaves out arcs that
// really are a full turn.
bool JwcArcReadsAsFullTurn(const TMvkArc& A) {
  const TJwcArcShape S = JwcArcShapeOf(A);
  return RadiansToJwcAngle(S.Start) == 0 && RadiansToJwcAngle(S.End) == 0 &&
         std::fabs(static_cast<double>(A.EndAngle - A.StartAngle - TwoPi)) > JwcFullTurnTolerance;
}

float JwcAngleToRadians(int32_t Value) {
  return static_cast<float>(static_cast<Extended>(Value) / 65536.0L / DegreesPerRadian);
}

int32_t RadiansToJwcAngle(Extended Radians) {
  // Clamped before the cast, because casting a value beyond int32_t is undefined. 90 degrees gives
  // 5898240.
  const Extended V = std::round(Radians * DegreesPerRadian * 65536.0L);
  return static_cast<int32_t>(std::clamp<Extended>(V, INT32_MIN, INT32_MAX));
}

TJwcPolylineGrouper::TJwcPolylineGrouper(TLineSink LineSink, TCurveSink CurveSink)
    : OnLine(std::move(LineSink)), OnCurve(std::move(CurveSink)) {}

// Line must not be null. With flags 64, 128, 128 and 64, the first opens a polyline and sets Mark
// to 127, the next two join and leave Mark at 128, and the last is below it, so the polyline is
// closed and another one opened.
void TJwcPolylineGrouper::Add(std::unique_ptr<TMvkLine> Line, uint8_t Flags, uint8_t Colour) {
  if (Flags < Mark) Close();
  if (Flags > JwcFlagPolylineAbove) {
    if (Open) {
      Mark = Flags;
    } else {
      Open = std::make_unique<TMvkCurve>(Line->Pos, 0, Line->LineType, Colour, 0, Line->Layer,
                                         Line->LayerGroup);
      Mark = 127;
    }
    Open->Add(std::move(Line));
    return;
  }
  if (Flags >= 32) Line->SetSubKind(1);
  OnLine(std::move(Line));
}

void TJwcPolylineGrouper::Finish() { Close(); }

void TJwcPolylineGrouper::Close() {
  Mark = 0;
  if (!Open) return;
  // Open is emptied before a sink is called, so the grouper is already ready for the next polyline
  // by then.
  std::unique_ptr<TMvkCurve> Curve = std::move(Open);
  if (Curve->Count() == 1) {
    OnLine(Curve->Extract(0));
  } else {
    OnCurve(std::move(Curve));
  }
}
