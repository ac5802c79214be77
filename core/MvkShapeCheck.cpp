#include "core/MvkShapeCheck.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "core/ExactClass.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"

namespace {

float AsStoredSingle(Extended V) { return ToStoredSingle(V); }

// Whether Data is exactly of class T: a read or save judges each entity of
// the drawing, most of them lines and texts.
template <class T>
bool IsExactly(const TMvkData& Data) {
  return mvk::ExactlyOf<T>(Data) != nullptr;
}
// Lines, texts, arcs and points have no parts.
bool HasNoParts(const TMvkData& Data) {
  return IsExactly<TMvkLine>(Data) || IsExactly<TMvkText>(Data) || IsExactly<TMvkArc>(Data) ||
         IsExactly<TMvkDot>(Data);
}

bool IsFiniteAsSingle(Extended V) { return std::isfinite(AsStoredSingle(V)); }

// A coordinate as stored: finite and within the paper's reach. A point
// already of singles is stored as it is, and judged without a conversion.
bool IsStorableSingle(float F) { return std::isfinite(F) && std::fabs(F) <= kPaperReach; }

bool JudgeShape(const TMvkData& Data, bool EmptyTextKept);

// Text sizes are kept in tenths of a millimetre.
constexpr Extended kCharSizeUnit = 0.1L;

bool EntityPointsStorable(const TMvkData& Data) {
  TFPoint End;
  Data.GetEndPos(End);
  return IsStorablePoint(Data.Pos) && IsStorablePoint(End);
}

bool CurveMakesShape(const TMvkCurve& Curve, bool EmptyTextKept) {
  if (Curve.Segments.empty()) return false;
  for (const auto& Segment : Curve.Segments) {
    if (!JudgeShape(*Segment, EmptyTextKept)) return false;
  }
  return true;
}

bool PaintMakesShape(const TMvkPaint& Paint, bool EmptyTextKept) {
  if (Paint.Boundary.empty()) return false;
  for (const auto& Part : Paint.Boundary) {
    if (Part == nullptr || !JudgeShape(*Part, EmptyTextKept)) return false;
  }
  return true;
}

bool BoxMakesShape(const TMvkData& Data);
bool UnkeptLinePart(const TMvkData* Part);

// A dimension a door makes: its definition points and every part it has,
// its value judged as read values are (an empty one is a dimension still).
// One read from a file: its box within reach, as every dimension has been
// read, and no line the file does not keep.
bool DimensionMakesShape(const TMvkSize& Dim, bool Read) {
  if (Read) {
    const auto Parts = Dim.Parts();
    return BoxMakesShape(Dim) &&
           std::none_of(Parts.begin(), Parts.end(), [](const TMvkData* P) { return UnkeptLinePart(P); });
  }
  if (!EntityPointsStorable(Dim)) return false;
  for (const TMvkData* Part : Dim.Parts()) {
    if (Part != nullptr && !JudgeShape(*Part, true)) return false;
  }
  return true;
}

// EmptyKept: a text without characters is judged as if it had one.
bool TextMakesShape(const TMvkText& Text, bool EmptyKept) {
  if (!IsStorablePoint(Text.EndPos)) return false;
  const std::string& Characters = EmptyKept && Text.Text.empty() ? std::string(" ") : Text.Text;
  if (Text.GetTextKind() != 0) {
    return MakesText(Text.Pos.X, Text.Pos.Y, Text.Angle, 1, 1, Characters);
  }
  return MakesText(Text.Pos.X, Text.Pos.Y, Text.Angle, Text.CharHeight * kCharSizeUnit, Text.CharWidth * kCharSizeUnit,
                   Characters);
}

// Classes without a rule of their own: a box within reach. The box's
// corners come from min and max, which pass NaN over, so the first point
// is judged on its own as well.
bool BoxMakesShape(const TMvkData& Data) {
  TFRect Box;
  Data.GetExtent(Box);
  return IsStorablePoint(Data.Pos) && IsStorablePoint(Box.x1, Box.y1) && IsStorablePoint(Box.x2, Box.y2);
}

}  // namespace

float ToStoredSingle(Extended V) {
  if (std::isnan(V)) return NAN;
  if (V > FLT_MAX) return INFINITY;
  if (V < -FLT_MAX) return -INFINITY;
  return static_cast<float>(V);
}

bool IsStorableCoordinate(Extended V) { return IsStorableSingle(AsStoredSingle(V)); }

bool IsStorablePoint(Extended X, Extended Y) { return IsStorableCoordinate(X) && IsStorableCoordinate(Y); }

bool IsStorablePoint(TFPoint P) { return IsStorableSingle(P.X) && IsStorableSingle(P.Y); }

bool IsShapeSize(Extended V) {
  const float F = AsStoredSingle(V);
  return F >= FLT_MIN && F <= kPaperReach;
}

bool IsTypedDisplacement(Extended X, Extended Y) {
  return IsStorablePoint(X, Y) && (AsStoredSingle(X) != 0 || AsStoredSingle(Y) != 0);
}

bool IsTypedScale(Extended V) {
  return std::isfinite(V) && V >= 1 / static_cast<Extended>(kMaxTypedScale) && V <= kMaxTypedScale;
}

bool KeepsLineSize(TFPoint A, TFPoint B) {
  // In singles, as the reader sums them: a line just above the size as
  // extended numbers may be at it as singles.
  const float Size = std::fabs(A.X - B.X) + std::fabs(A.Y - B.Y);
  return Size > kKeptLineSize;
}

bool MakesLine(TFPoint A, TFPoint B) {
  return IsStorablePoint(A) && IsStorablePoint(B) && KeepsLineSize(A, B);
}

bool MakesLine(Extended X1, Extended Y1, Extended X2, Extended Y2) {
  if (!IsStorablePoint(X1, Y1) || !IsStorablePoint(X2, Y2)) return false;
  return MakesLine(TFPoint{AsStoredSingle(X1), AsStoredSingle(Y1)}, TFPoint{AsStoredSingle(X2), AsStoredSingle(Y2)});
}

bool MakesArc(Extended CX, Extended CY, Extended Radius, Extended Flatness, Extended StartAngle,
              Extended EndAngle, Extended Tilt) {
  if (!IsStorablePoint(CX, CY) || !IsShapeSize(Radius)) return false;
  const float F = AsStoredSingle(Flatness);
  if (!(F > 0) || !std::isfinite(F)) return false;
  const Extended Other = static_cast<Extended>(AsStoredSingle(Radius)) * F;
  if (!IsShapeSize(Other)) return false;
  const Extended Minor = std::min<Extended>(AsStoredSingle(Radius), Other);
  // On the paper the curve has a width: its smaller semi-axis, added to the
  // centre, moves off it (a radius below the singles' spacing there draws
  // the centre alone).
  const float X = AsStoredSingle(CX), Y = AsStoredSingle(CY);
  if (AsStoredSingle(X + Minor) == X && AsStoredSingle(Y + Minor) == Y) return false;
  return IsFiniteAsSingle(StartAngle) && IsFiniteAsSingle(EndAngle) && IsFiniteAsSingle(Tilt);
}

bool MakesText(Extended X, Extended Y, Extended Angle, Extended Height, Extended Width,
               const std::string& Text) {
  return IsStorablePoint(X, Y) && IsFiniteAsSingle(Angle) && IsShapeSize(Height) && IsShapeSize(Width) &&
         !Text.empty();
}

bool MakesPoint(Extended X, Extended Y) { return IsStorablePoint(X, Y); }

bool MakesShape(const TMvkData& Data) { return JudgeShape(Data, false); }

bool LiesAt(const TMvkData& A, const TMvkData& B) {
  TFPoint EndA, EndB;
  A.GetEndPos(EndA);
  B.GetEndPos(EndB);
  TFRect BoxA, BoxB;
  A.GetExtent(BoxA);
  B.GetExtent(BoxB);
  return A.Pos == B.Pos && EndA == EndB && BoxA == BoxB;
}

bool KeepsShape(const TMvkData& Data) { return JudgeShape(Data, true); }

namespace {

// EmptyTextKept: judged as a drawing read from a file keeps it.
bool JudgeShape(const TMvkData& Data, bool EmptyTextKept) {
  if (!IsShapeSize(Data.ScaleFactor)) return false;
  if (IsExactly<TMvkLine>(Data)) {
    const auto& Line = static_cast<const TMvkLine&>(Data);
    return MakesLine(Line.Pos, Line.EndPos);
  }
  if (IsExactly<TMvkText>(Data)) return TextMakesShape(static_cast<const TMvkText&>(Data), EmptyTextKept);
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(&Data)) {
    return MakesArc(Arc->Pos.X, Arc->Pos.Y, Arc->Radius, Arc->Flatness, Arc->StartAngle, Arc->EndAngle,
                    Arc->Tilt);
  }
  if (const auto* Line = dynamic_cast<const TMvkLine*>(&Data)) return MakesLine(Line->Pos, Line->EndPos);
  if (const auto* Text = dynamic_cast<const TMvkText*>(&Data)) return TextMakesShape(*Text, EmptyTextKept);
  if (const auto* Curve = dynamic_cast<const TMvkCurve*>(&Data)) return CurveMakesShape(*Curve, EmptyTextKept);
  if (const auto* Paint = dynamic_cast<const TMvkPaint*>(&Data)) return PaintMakesShape(*Paint, EmptyTextKept);
  if (const auto* Dim = dynamic_cast<const TMvkSize*>(&Data)) return DimensionMakesShape(*Dim, EmptyTextKept);
  if (dynamic_cast<const TMvkDot*>(&Data) != nullptr) return IsStorablePoint(Data.Pos);
  return BoxMakesShape(Data);
}

// A line part the file's reader leaves out, judged on its stored ends, as
// MakesLine judges a line (a drawing's entities are at scale 1, so these
// are the singles the file holds).
bool UnkeptLinePart(const TMvkData* Part) {
  const auto* Line = dynamic_cast<const TMvkLine*>(Part);
  return Line != nullptr && !KeepsLineSize(Line->Pos, Line->EndPos);
}

int UnkeptSegments(const TMvkCurve& Curve) {
  return static_cast<int>(std::count_if(Curve.Segments.begin(), Curve.Segments.end(),
                                        [](const auto& S) { return UnkeptLinePart(S.get()); }));
}

int TrimSegments(TMvkCurve& Curve) {
  return static_cast<int>(std::erase_if(Curve.Segments, [](const auto& S) { return UnkeptLinePart(S.get()); }));
}

template <class TSlot>
int TrimLinePart(TSlot& Slot) {
  if (!UnkeptLinePart(Slot.get())) return 0;
  Slot.reset();
  return 1;
}

// Takes out of every entity of List the parts the file does not keep, then
// frees those that fail Judge.
int DropFailing(TMvkList& List, bool (*Judge)(const TMvkData&)) {
  int Dropped = 0;
  for (int i = List.Count() - 1; i >= 0; --i) {
    TMvkData& Data = *List.Item(i);
    int Parts = UnkeptParts(Data);
    if (Parts > 0) {
      List.TouchAt(i);
      TrimUnkeptParts(Data);
    }
    if (Judge(Data)) {
      Dropped += Parts;
      continue;
    }
    List.DeleteAt(i);
    ++Dropped;
  }
  return Dropped;
}

}  // namespace

int UnkeptParts(const TMvkData& Data) {
  if (HasNoParts(Data)) return 0;
  if (const auto* Curve = dynamic_cast<const TMvkCurve*>(&Data)) return UnkeptSegments(*Curve);
  int N = 0;
  if (const auto* Paint = dynamic_cast<const TMvkPaint*>(&Data)) {
    for (const auto& Part : Paint->Boundary) {
      const auto* Inner = dynamic_cast<const TMvkCurve*>(Part.get());
      N += Inner != nullptr ? UnkeptSegments(*Inner) : UnkeptLinePart(Part.get());
    }
  } else if (const auto* Dim = dynamic_cast<const TMvkSize*>(&Data)) {
    N += UnkeptLinePart(Dim->ExtLine1.get()) + UnkeptLinePart(Dim->ExtLine2.get());
    N += UnkeptLinePart(Dim->DimLine1.get()) + UnkeptLinePart(Dim->DimLine2.get());
  }
  return N;
}

int TrimUnkeptParts(TMvkData& Data) {
  if (HasNoParts(Data)) return 0;
  if (auto* Curve = dynamic_cast<TMvkCurve*>(&Data)) return TrimSegments(*Curve);
  int N = 0;
  if (auto* Paint = dynamic_cast<TMvkPaint*>(&Data)) {
    // A polyline of the outline that loses every segment goes with them.
    std::erase_if(Paint->Boundary, [&N](std::unique_ptr<TMvkData>& Part) {
      auto* Inner = dynamic_cast<TMvkCurve*>(Part.get());
      const int Trimmed = UnkeptLinePart(Part.get()) ? 1 : Inner != nullptr ? TrimSegments(*Inner) : 0;
      N += Trimmed;
      return Inner != nullptr ? Trimmed > 0 && Inner->Segments.empty() : Trimmed > 0;
    });
    return N;
  }
  if (auto* Dim = dynamic_cast<TMvkSize*>(&Data)) {
    N += TrimLinePart(Dim->ExtLine1) + TrimLinePart(Dim->ExtLine2);
    N += TrimLinePart(Dim->DimLine1) + TrimLinePart(Dim->DimLine2);
  }
  return N;
}

int DropShapeless(TMvkList& List) { return DropFailing(List, MakesShape); }

int DropUnkept(TMvkList& List) { return DropFailing(List, KeepsShape); }

int DropShapeless(std::vector<std::unique_ptr<TMvkData>>& Items) {
  int Dropped = 0;
  std::erase_if(Items, [&Dropped](std::unique_ptr<TMvkData>& Data) {
    const int Parts = Data != nullptr ? TrimUnkeptParts(*Data) : 0;
    const bool Goes = Data == nullptr || !MakesShape(*Data);
    Dropped += Goes ? 1 : Parts;
    return Goes;
  });
  return Dropped;
}

int CountUnkept(const TMvkList& List) {
  int N = 0;
  for (int i = 0; i < List.Count(); ++i) {
    const TMvkData& Data = *List.Item(i);
    if (UnkeptParts(Data) == 0) {
      N += KeepsShape(Data) ? 0 : 1;
      continue;
    }
    // Judged as the read would leave it.
    const std::unique_ptr<TMvkData> Trimmed = Data.Clone();
    const int Parts = Trimmed ? TrimUnkeptParts(*Trimmed) : 0;
    N += Trimmed && KeepsShape(*Trimmed) ? Parts : 1;
  }
  return N;
}
