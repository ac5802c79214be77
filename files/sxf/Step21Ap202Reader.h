#pragma once
// The reader of the STEP AP202 form (Step21Ap202.h) inside the SXF layer:
// one read's lookup tables (colours, line types, widths, layers, curves by
// their instances) and the functions that map the instances back onto the
// model, defined by concern: tables and assemblies (Step21Ap202.cpp),
// curves (Step21Ap202Geometry.cpp), texts, symbols and callouts
// (Step21Ap202Annotations.cpp), fill areas (Step21Ap202Fills.cpp).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "files/sxf/Step21.h"
#include "files/sxf/SxfModel.h"

namespace sxf::ap202 {

using step::TEntity;
using step::TInstance;
using step::TValue;
using TScope = step::TInstanceTable::TScope;

inline constexpr double RadToDeg = 180.0 / 3.14159265358979323846;

inline const TValue* Param(const TEntity* E, std::size_t i) {
  return E && i < E->Params.size() ? &E->Params[i] : nullptr;
}
inline int64_t RefOf(const TValue* V) { return V && V->Kind == TValue::Ref ? V->Id : 0; }
inline double NumberOf(const TValue* V, double Default = 0) {
  if (!V) return Default;
  if (V->IsNumber()) return V->Number;
  // A typed value such as POSITIVE_LENGTH_MEASURE(0.13).
  if (V->Kind == TValue::Typed && !V->Items.empty() && V->Items[0].IsNumber()) {
    return V->Items[0].Number;
  }
  return Default;
}
inline const std::vector<TValue>* ListOf(const TValue* V) {
  return V && V->Kind == TValue::List ? &V->Items : nullptr;
}

class TAp202Reader {
 public:
  TAp202Reader(const step::TInstanceTable& T, TDrawing& D) : Table(T), Out(D) {}

  void Read() {
    Tables();
    Layers();
    Curves();
    Figures();
    Sheets();
  }

 private:
  const step::TInstanceTable& Table;
  TDrawing& Out;
  std::unordered_map<int64_t, int32_t> Colours, LineTypes, Widths, LayerOf, CurveIds;
  std::unordered_set<int64_t> Invisible;
  // Set by a reading function that found its construct damaged (as
  // against one this form does not map): the feature is counted as bad.
  mutable bool Damaged = false;
  // The PLANAR_BOX ids of each sheet's PRESENTATION_SIZE (SheetSize).
  std::unordered_map<int64_t, std::vector<int64_t>> SheetBoxes;
  bool SheetBoxesRead = false;

  const TEntity* Simple(int64_t Id, std::string_view Name) const { return Table.Entity(Id, Name); }

  // Whether instance Index is an entry of a table (colours, line types,
  // widths, fonts, invisibility).
  bool IsTableEntry(std::size_t Index) const;
  void Tables();

  // Dash and gap lengths of a user line type's patterns.
  std::vector<double> Pitches(const TValue* Patterns) const;

  void Layers();

  // ---- occurrences: a styled item naming its style and its geometry
  struct TStyled {
    const TInstance* Occurrence = nullptr;
    int64_t Item = 0;   // the geometry or text
    int64_t Style = 0;  // the style (CURVE_STYLE, TEXT_STYLE, ...)
  };
  TStyled Styled(int64_t Id) const;
  // The entity name of a feature passed over, in lower case.
  std::string PassedOverName(const TStyled& S) const;

  TLineStyle CurveStyle(int64_t OccurrenceId, int64_t StyleId) const;
  static int32_t Lookup(const std::unordered_map<int64_t, int32_t>& M, int64_t Id, int32_t D);

  bool Point(int64_t Id, TPoint2& P) const;
  // Origin and direction (radians) of an AXIS2_PLACEMENT_2D.
  bool Placement(int64_t Id, TPoint2& At, double& Angle) const;
  // A trim value: a point, or a parameter (radians on a circle).
  static bool TrimParameter(const TValue* V, double& T);
  bool TrimPoint(const TValue* V, TPoint2& P) const;

  // The feature of a curve geometry item.
  bool Curve(int64_t Id, const TLineStyle& St, std::vector<TFeature>& Into) const;

  bool Conic(const TEntity& C, const TLineStyle& St, const TEntity* Trim,
             std::vector<TFeature>& Into) const;

  bool Text(const TStyled& S, std::vector<TFeature>& Into) const;

  void TextStyle(int64_t StyleId, TText& T) const;

  bool Locate(const TStyled& S, std::vector<TFeature>& Into) const;

  // A point marker: a predefined marker symbol at a target point.
  bool PointMarker(const TStyled& S, std::vector<TFeature>& Into) const;

  // A terminator (DEFINED_SYMBOL): its kind, point and size.
  // Angle, when given, gets the direction the mark points (radians).
  TTerminator Terminator(const TStyled& S, double* Angle = nullptr) const;

  // The occurrences a callout is made of, with their own names.
  std::vector<TStyled> CalloutParts(const TInstance& Callout) const;
  static std::string ItemName(const TInstance& I);
  // The text of a callout into Label (its flag 0 and font -1 without one).
  bool CalloutText(const TStyled& S, TDimensionText& Label, int32_t& Colour) const;

  // The parts every dimension callout is made of.
  struct TDimParts {
    TLineStyle Style;
    std::optional<TFeature> Curve;  // the dimension line (a line) or arc
    TExtensionLine Ext1, Ext2;
    TTerminator Arrow1, Arrow2;
    bool HasArrow1 = false, HasArrow2 = false;
    double Angle1 = 0, Angle2 = 0;  // the directions the marks point
    TDimensionText Label{0, -1, {}};
  };

  bool DimensionParts(const TInstance& Callout, TDimParts& D) const;

  // Linear, radius, diameter and angular dimensions.
  bool Dimension(const TInstance& Callout, std::vector<TFeature>& Into) const;

  // A leader callout: a label, or a balloon when a circle stands among its
  // parts.
  bool Label(const TInstance& Callout, std::vector<TFeature>& Into) const;

  // Hatching and colour fills of a fill area bounded by composite curves.
  bool FillArea(const TStyled& S, std::vector<TFeature>& Into) const;

  // Length and direction (degrees) of a VECTOR.
  bool VectorOf(int64_t Id, double& Length, double& AngleDeg) const;

  // Tiles: an externally defined pattern symbol at its start point, angle
  // and scales, repeated along two vectors.
  bool ReadTiles(const TEntity& T, TTiles& Out) const;

  static std::string FigureName(const std::string& Stored, int32_t* Kind);

  // The features of the occurrences in Items.
  void Features(const std::vector<TValue>& Items, std::vector<TFeature>& Into, bool Sheet);

  void Curves();

  void Figures();

  void Sheets();

  // "A1_horizontal" and the sheet's PRESENTATION_SIZE box.
  void SheetSize(int64_t SheetId, TSheet& S);
};

}  // namespace sxf::ap202
