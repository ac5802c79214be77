#include "core/MvkShapeCheck.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkText.h"

namespace {

float AsStoredSingle(Extended V) { return ToStoredSingle(V); }

bool IsFiniteAsSingle(Extended V) { return std::isfinite(AsStoredSingle(V)); }

bool JudgeShape(const TMvkData& Data, bool EmptyTextKept);

// Text sizes are kept in tenths of a millimetre.
constexpr Extended kCharSizeUnit = 0.1L;

bool EntityPointsStorable(const TMvkData& Data) {
  TFPoint End;
  Data.GetEndPos(End);
  return IsStorablePoint(Data.Pos) && IsStorablePoint(End);
}

bool CurveMakesShape(const TMvkCurve& Curve) {
  if (Curve.Segments.empty()) return false;
  for (const auto& Segment : Curve.Segments) {
    if (!EntityPointsStorable(*Segment)) return false;
  }
  return true;
}

bool PaintMakesShape(const TMvkPaint& Paint) {
  if (Paint.Boundary.empty()) return false;
  for (const auto& Part : Paint.Boundary) {
    if (Part == nullptr || !MakesShape(*Part)) return false;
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

bool IsStorableCoordinate(Extended V) {
  const float F = AsStoredSingle(V);
  return std::isfinite(F) && std::fabs(F) <= kPaperReach;
}

bool IsStorablePoint(Extended X, Extended Y) { return IsStorableCoordinate(X) && IsStorableCoordinate(Y); }

bool IsStorablePoint(TFPoint P) { return IsStorablePoint(P.X, P.Y); }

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

bool MakesLine(TFPoint A, TFPoint B) {
  if (!IsStorablePoint(A) || !IsStorablePoint(B) || A == B) return false;
  const Extended DX = static_cast<Extended>(B.X) - A.X;
  const Extended DY = static_cast<Extended>(B.Y) - A.Y;
  return std::sqrt(DX * DX + DY * DY) >= FLT_MIN;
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

bool JudgeShape(const TMvkData& Data, bool EmptyTextKept) {
  if (!IsShapeSize(Data.ScaleFactor)) return false;
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(&Data)) {
    return MakesArc(Arc->Pos.X, Arc->Pos.Y, Arc->Radius, Arc->Flatness, Arc->StartAngle, Arc->EndAngle,
                    Arc->Tilt);
  }
  if (const auto* Line = dynamic_cast<const TMvkLine*>(&Data)) return MakesLine(Line->Pos, Line->EndPos);
  if (const auto* Text = dynamic_cast<const TMvkText*>(&Data)) return TextMakesShape(*Text, EmptyTextKept);
  if (const auto* Curve = dynamic_cast<const TMvkCurve*>(&Data)) return CurveMakesShape(*Curve);
  if (const auto* Paint = dynamic_cast<const TMvkPaint*>(&Data)) return PaintMakesShape(*Paint);
  if (dynamic_cast<const TMvkDot*>(&Data) != nullptr) return IsStorablePoint(Data.Pos);
  return BoxMakesShape(Data);
}

int DropFailing(TMvkList& List, bool (*Judge)(const TMvkData&)) {
  int Dropped = 0;
  for (int i = List.Count() - 1; i >= 0; --i) {
    if (Judge(*List.Item(i))) continue;
    List.DeleteAt(i);
    ++Dropped;
  }
  return Dropped;
}

}  // namespace

int DropShapeless(TMvkList& List) { return DropFailing(List, MakesShape); }

int DropUnkept(TMvkList& List) { return DropFailing(List, KeepsShape); }

int DropShapeless(std::vector<std::unique_ptr<TMvkData>>& Items) {
  const auto Before = Items.size();
  std::erase_if(Items, [](const std::unique_ptr<TMvkData>& Data) { return Data == nullptr || !MakesShape(*Data); });
  return static_cast<int>(Before - Items.size());
}
