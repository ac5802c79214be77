/*
 * Compares the ends of a dimension's lines, its marks and its measured points to decide which form
 * it takes in an SXF file and what comes back. SxfSplitsAtMarks and SxfRadiusOutside recognise the
 * two special layouts, and the other decisions build on them. SxfKindReadBack expects a dimension
 * that SxfWritesDimensionFeature accepts, because it uses the first line without testing it for
 * null.
 */
#include "files/MvkSxfDimensionForms.h"

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"

namespace {

// Points closer than this (mm) are one point.
constexpr float Near = 1e-3f;

// Tested per axis and strictly, so a gap of 0.001 in X alone already makes two points.
bool Same(TFPoint A, TFPoint B) { return std::fabs(A.X - B.X) < Near && std::fabs(A.Y - B.Y) < Near; }

bool MarkAt(const TMvkDot* Mark, TFPoint P) { return Mark && Same(Mark->GetPos(), P); }

// Null both for an absent part and for one that is not a line, such as the arc of an angle.
const TMvkLine* LineOf(const std::unique_ptr<TMvkData>& Part) {
  return dynamic_cast<const TMvkLine*>(Part.get());
}

}  // namespace

bool SxfSplitsAtMarks(const TMvkSize& D) {
  const TMvkLine* First = LineOf(D.DimLine1);
  const TMvkLine* Second = LineOf(D.DimLine2);
  // Kinds 0 to 3 can split; radius and angle never do.
  return First && Second && D.DimKind <= sdkDiameter && MarkAt(D.Mark1.get(), First->GetEndPos()) &&
         MarkAt(D.Mark2.get(), Second->GetPos());
}

bool SxfRadiusOutside(const TMvkSize& D) {
  const TMvkLine* Line = LineOf(D.DimLine1);
  return D.DimKind == sdkRadius && Line && !Same(Line->GetPos(), D.GetPos()) && !D.Mark1 &&
         MarkAt(D.Mark2.get(), Line->GetPos());
}

bool SxfWritesDimensionFeature(const TMvkSize& D) {
  if (!D.DimLine1 || !D.Label) return false;
  // A second line that does not meet the marks cannot be told as one line, so such a dimension
  // goes out in parts.
  if (D.DimLine2 && !SxfSplitsAtMarks(D)) return false;
  switch (D.DimKind) {
    case sdkAligned:
    case sdkHorizontal:
    case sdkVertical:
    case sdkDiameter:
      return LineOf(D.DimLine1) != nullptr;
    case sdkRadius: {
      const TMvkLine* Line = LineOf(D.DimLine1);
      return Line && (Same(Line->GetPos(), D.GetPos()) || SxfRadiusOutside(D));
    }
    case sdkAngle:
      return dynamic_cast<const TMvkArc*>(D.DimLine1.get()) != nullptr;
    default:
      return false;
  }
}

uint8_t SxfLinearKind(TFPoint A, TFPoint B, TFPoint D1, TFPoint D2) {
  // A line from (0,0) to (50,0) measuring (0,10) and (50,30) is horizontal; measuring (0,10) and
  // (50,10) it is aligned.
  if (std::fabs(A.Y - B.Y) < Near && std::fabs(D1.Y - D2.Y) >= Near) return sdkHorizontal;
  if (std::fabs(A.X - B.X) < Near && std::fabs(D1.X - D2.X) >= Near) return sdkVertical;
  return sdkAligned;
}

uint8_t SxfKindReadBack(const TMvkSize& D) {
  if (D.DimKind > sdkVertical) return D.DimKind;
  const TMvkLine* First = LineOf(D.DimLine1);
  TFPoint End = First->GetEndPos();
  // A split line ends where its second part ends, not at the first mark.
  if (SxfSplitsAtMarks(D)) End = LineOf(D.DimLine2)->GetEndPos();
  return SxfLinearKind(First->GetPos(), End, D.GetPos(), D.GetEndPos());
}

uint8_t SxfOptionReadBack(const TMvkSize& D) {
  if (D.DimKind <= sdkVertical) return SxfSplitsAtMarks(D) ? sdoOutside : sdoAbove;
  if (D.DimKind == sdkDiameter) return SxfSplitsAtMarks(D) ? sdoAtPoint : sdoAbove;
  if (D.DimKind == sdkRadius) return SxfRadiusOutside(D) ? sdoAtPoint : sdoAbove;
  return sdoAbove;
}

bool SxfLosesDefinitionPoints(const TMvkSize& D) {
  if (D.DimKind > sdkVertical || !SxfWritesDimensionFeature(D)) return false;
  const TMvkLine* First = LineOf(D.DimLine1);
  const bool Split = SxfSplitsAtMarks(D);
  // Where a reader puts each point: the line's ends, or the marks of a
  // line split at them.
  const TFPoint End1 = Split ? D.Mark1->GetPos() : First->GetPos();
  const TFPoint End2 = Split ? D.Mark2->GetPos() : First->GetEndPos();
  return (!D.ExtLine1 && !Same(D.GetPos(), End1)) || (!D.ExtLine2 && !Same(D.GetEndPos(), End2));
}
