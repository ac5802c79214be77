// Dimensions: one TMvkSize with its parts (extension lines, dimension line
// or arc, end marks, value label) in the dimension colour.

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkSxfDimensionForms.h"
#include "files/MvkSxfHandlers.h"

namespace {

constexpr uint8_t DimColour = 7;

struct TDimBuilder {
  TSxfReadState& S;
  uint8_t Layer;
  std::unique_ptr<TMvkSize> Dim;

  TDimBuilder(TSxfReadState& State, int32_t SxfLayer, uint8_t Kind, TFPoint P1, TFPoint P2)
      : S(State), Layer(State.MapLayer(SxfLayer)) {
    Dim = std::make_unique<TMvkSize>(P1, 0, 0, Kind, P2, DimColour, stNormal, Layer, S.G);
  }

  std::unique_ptr<TMvkLine> Placed(double X1, double Y1, double X2, double Y2) {
    return SxfPlacedLine(S, X1, Y1, X2, Y2, 1, DimColour, Layer);
  }
  std::unique_ptr<TMvkLine> Ext(const sxf::TExtensionLine& E) {
    // Flag 0: the dimension has no extension line there (the STEP form of
    // the same drawing leaves it out; the values may still be filled).
    if (E.Flag == 0) return nullptr;
    return Placed(E.X1, E.Y1, E.X2, E.Y2);
  }
  std::unique_ptr<TMvkLine> Straight(TFPoint A, TFPoint B) {
    return std::make_unique<TMvkLine>(A, 0, B, 1, DimColour, stNormal, Layer, S.G);
  }
  // An arrow for codes 1, 6, 9 and 11 pointing along Direction (a
  // bearing), a point for the others; this program writes code 0 for a
  // dimension without that mark.
  std::unique_ptr<TMvkDot> Mark(const sxf::TTerminator& T, double Direction) {
    if (T.Code == 0 && S.OwnFile()) return nullptr;
    const TFPoint P = S.DimensionPoint(T.X, T.Y);
    if (T.Code == 1 || T.Code == 6 || T.Code == 9 || T.Code == 11) {
      return std::make_unique<TMvkArrow>(P, FoldAngle(Direction), SxfArrowSpread,
                                         static_cast<float>(SxfArrowLengthPerSize * T.Size), DimColour,
                                         stNormal, Layer, S.G);
    }
    return std::make_unique<TMvkDot>(P, 0, DimColour, stNormal, Layer, S.G);
  }
  double BearingTo(const sxf::TTerminator& T, TFPoint Q) {
    return static_cast<double>(FPointAngle(S.DimensionPoint(T.X, T.Y), Q, 1));
  }
  // The value text in colour 1 of the file; this program writes the value
  // text's colour as the dimension's.
  void Finish(const sxf::TDimensionText& L, int32_t Colour) {
    Dim->Label = SxfText(S, L.Part, S.OwnFile() ? Colour : 1, L.Part.Angle * SxfDegToRad, Layer);
    if (!Dim->Label) {
      const TFPoint At = S.FigurePoint(L.Part.X, L.Part.Y);
      Dim->Label = std::make_unique<TMvkText>(At, 0, 0, std::string(), 0.0f, At, stNormal, Layer, S.G);
      S.Place(*Dim->Label);
    }
    S.Insert(lkSizes, std::move(Dim));
  }
  const TMvkLine& DimLine() const { return static_cast<const TMvkLine&>(*Dim->DimLine1); }
};

}  // namespace

// The point a side of a linear dimension measures: its extension line's
// definition point, or the dimension line's end where the file gives none
// (the STEP form holds no definition point without an extension line).
static sxf::TPoint2 LinearDefinitionPoint(const sxf::TExtensionLine& E, double X, double Y) {
  if (E.Flag == 0 && E.X0 == 0 && E.Y0 == 0) return {X, Y};
  return {E.X0, E.Y0};
}

// A dimension line of this program's writer with both marks outside: the
// line runs from the first part's start to the second part's end and
// splits at the marks into its two parts.
static bool SplitAtMarks(const TSxfReadState& S, const sxf::TTerminator& A1, const sxf::TTerminator& A2) {
  return S.OwnFile() && A1.Flag == 2 && A2.Flag == 2;
}

void ReadSxfLinearDimension(TSxfReadState& S, const sxf::TLinearDim& F) {
  const bool Split = SplitAtMarks(S, F.Arrow1, F.Arrow2);
  const sxf::TPoint2 D1 = LinearDefinitionPoint(F.Ext1, Split ? F.Arrow1.X : F.X1, Split ? F.Arrow1.Y : F.Y1);
  const sxf::TPoint2 D2 = LinearDefinitionPoint(F.Ext2, Split ? F.Arrow2.X : F.X2, Split ? F.Arrow2.Y : F.Y2);
  TDimBuilder B(S, F.Style.Layer, sdkAligned, S.DimensionPoint(D1.X, D1.Y),
                S.DimensionPoint(D2.X, D2.Y));
  B.Dim->ExtLine1 = B.Ext(F.Ext1);
  B.Dim->ExtLine2 = B.Ext(F.Ext2);
  if (Split) {
    B.Dim->DimLine1 = B.Placed(F.X1, F.Y1, F.Arrow1.X, F.Arrow1.Y);
    B.Dim->DimLine2 = B.Placed(F.Arrow2.X, F.Arrow2.Y, F.X2, F.Y2);
    const auto& Second = static_cast<const TMvkLine&>(*B.Dim->DimLine2);
    B.Dim->Mark1 = B.Mark(F.Arrow1, B.BearingTo(F.Arrow1, B.DimLine().GetPos()));
    B.Dim->Mark2 = B.Mark(F.Arrow2, B.BearingTo(F.Arrow2, Second.GetEndPos()));
  } else {
    B.Dim->DimLine1 = B.Placed(F.X1, F.Y1, F.X2, F.Y2);
    B.Dim->Mark1 = B.Mark(F.Arrow1, B.BearingTo(F.Arrow1, B.DimLine().GetEndPos()));
    B.Dim->Mark2 = B.Mark(F.Arrow2, B.BearingTo(F.Arrow2, B.DimLine().GetPos()));
  }
  // The file has one kind of linear dimension: this program's horizontal
  // and vertical ones are those whose line runs so while the measured
  // points do not.
  if (S.OwnFile()) {
    B.Dim->DimKind = SxfLinearKind(S.DimensionPoint(F.X1, F.Y1), S.DimensionPoint(F.X2, F.Y2),
                                   B.Dim->GetPos(), B.Dim->GetEndPos());
    B.Dim->DimOption = Split ? sdoOutside : sdoAbove;
  }
  B.Finish(F.Label, F.Style.Colour);
}

void ReadSxfAngularDimension(TSxfReadState& S, const sxf::TAngularDim& F) {
  const TFPoint Centre = S.DimensionPoint(F.X, F.Y);
  // This program keeps the dimension's second point in the second
  // extension line's definition point.
  const bool Second = S.OwnFile() && (F.Ext2.Flag != 0 || F.Ext2.X0 != 0 || F.Ext2.Y0 != 0);
  TDimBuilder B(S, F.Style.Layer, sdkAngle, Centre, Second ? S.DimensionPoint(F.Ext2.X0, F.Ext2.Y0) : Centre);
  const double R = F.Radius * S.Scale();
  B.Dim->DimLine1 = std::make_unique<TMvkArc>(
      Centre, 0, 0.0f, FoldAngle(F.End * SxfDegToRad + S.Theta),
      FoldAngle(F.Start * SxfDegToRad + S.Theta), 1.0f,
      static_cast<float>(std::isfinite(R) ? R : 0), 1, DimColour, stNormal, B.Layer, S.G);
  B.Dim->ExtLine1 = B.Ext(F.Ext1);
  B.Dim->ExtLine2 = B.Ext(F.Ext2);
  // The arrows lie along the arc: across the radius to their point.
  B.Dim->Mark1 = B.Mark(F.Arrow1, B.BearingTo(F.Arrow1, Centre) + SxfPi / 2);
  B.Dim->Mark2 = B.Mark(F.Arrow2, B.BearingTo(F.Arrow2, Centre) - SxfPi / 2);
  B.Finish(F.Label, F.Style.Colour);
}

void ReadSxfRadiusDimension(TSxfReadState& S, const sxf::TRadiusDim& F) {
  const TFPoint P1 = S.DimensionPoint(F.X1, F.Y1), P2 = S.DimensionPoint(F.X2, F.Y2);
  const TFPoint M = S.DimensionPoint(F.Arrow.X, F.Arrow.Y);
  // This program writes a value placed beyond the circle with the line from
  // the centre and its mark on the circle, where the drawn line starts.
  if (S.OwnFile() && F.Arrow.Code != 0 &&
      (std::fabs(M.X - P2.X) >= 1e-3f || std::fabs(M.Y - P2.Y) >= 1e-3f)) {
    TDimBuilder B(S, F.Style.Layer, sdkRadius, P1, M);
    B.Dim->DimOption = sdoAtPoint;
    B.Dim->DimLine1 = B.Straight(M, P2);
    B.Dim->Mark2 = B.Mark(F.Arrow, B.BearingTo(F.Arrow, P2));
    B.Finish(F.Label, F.Style.Colour);
    return;
  }
  TDimBuilder B(S, F.Style.Layer, sdkRadius, P1, P2);
  B.Dim->DimLine1 = B.Straight(P1, P2);
  B.Dim->Mark1 = std::make_unique<TMvkDot>(P1, 0, DimColour, stNormal, B.Layer, S.G);
  B.Dim->Mark2 = B.Mark(F.Arrow, B.BearingTo(F.Arrow, P1));
  B.Finish(F.Label, F.Style.Colour);
}

void ReadSxfDiameterDimension(TSxfReadState& S, const sxf::TDiameterDim& F) {
  const TFPoint P1 = S.DimensionPoint(F.X1, F.Y1), P2 = S.DimensionPoint(F.X2, F.Y2);
  if (SplitAtMarks(S, F.Arrow1, F.Arrow2)) {
    const TFPoint M1 = S.DimensionPoint(F.Arrow1.X, F.Arrow1.Y), M2 = S.DimensionPoint(F.Arrow2.X, F.Arrow2.Y);
    TDimBuilder B(S, F.Style.Layer, sdkDiameter, M1, M2);
    B.Dim->DimOption = sdoAtPoint;
    B.Dim->DimLine1 = B.Straight(P1, M1);
    B.Dim->DimLine2 = B.Straight(M2, P2);
    B.Dim->Mark1 = B.Mark(F.Arrow1, B.BearingTo(F.Arrow1, P1));
    B.Dim->Mark2 = B.Mark(F.Arrow2, B.BearingTo(F.Arrow2, P2));
    B.Finish(F.Label, F.Style.Colour);
    return;
  }
  TDimBuilder B(S, F.Style.Layer, sdkDiameter, P1, P2);
  B.Dim->DimLine1 = B.Straight(P1, P2);
  B.Dim->Mark1 = B.Mark(F.Arrow1, B.BearingTo(F.Arrow1, P2));
  B.Dim->Mark2 = B.Mark(F.Arrow2, B.BearingTo(F.Arrow2, P1));
  B.Finish(F.Label, F.Style.Colour);
}
