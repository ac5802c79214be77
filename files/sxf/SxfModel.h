#pragma once
// The SXF drawing as plain typed data: the tables (layers, colours, line
// types, widths, text fonts), the composite curves, composite figures and
// sheets, each with its features. The file forms (.sfc feature comments,
// SxfFeatureComment.h; .p21 STEP AP202, Step21Ap202.h) read and write it; the drawing reader and writer of
// the file component (MvkSxfReader.h, MvkSxfWriter.h) work only on it.
//
// Numbers are SXF's own: layers count from 1 in table order, colours 1..16
// are the predefined colours and 17 upward the user colours in table order,
// line types 1..15 the predefined types and 16 upward the user types.
// Angles are degrees, lengths millimetres. Strings are CP932 bytes.

#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <string>
#include <variant>
#include <vector>

namespace sxf {

struct TPoint2 {
  double X = 0, Y = 0;
  friend bool operator==(const TPoint2&, const TPoint2&) = default;
};

// ---- tables
struct TLayer {
  std::string Name;
  int32_t Shown = 1;  // 1 shown
};
struct TUserColour {
  int32_t R = 0, G = 0, B = 0;
};
struct TUserLineType {
  std::string Name;
  std::vector<double> Pitches;  // dash, gap, dash, ... mm
};

struct TTables {
  std::vector<TLayer> Layers;
  std::vector<std::string> PredefinedColours;
  std::vector<TUserColour> UserColours;
  std::vector<std::string> PredefinedLineTypes;
  std::vector<TUserLineType> UserLineTypes;
  std::vector<double> Widths;
  std::vector<std::string> TextFonts;
};

// ---- features
// Layer, colour, line type and width of every feature drawn with a line.
struct TLineStyle {
  int32_t Layer = 1, Colour = 1, LineType = 1, Width = 1;
};

struct TPointMarker {
  int32_t Layer = 1, Colour = 1;
  double X = 0, Y = 0;
  int32_t Code = 1;
  double Angle = 0, Scale = 1;
};
struct TLine {
  TLineStyle Style;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
struct TPolyline {
  TLineStyle Style;
  std::vector<TPoint2> Points;
};
struct TCircle {
  TLineStyle Style;
  double X = 0, Y = 0, Radius = 0;
};
struct TArc {
  TLineStyle Style;
  double X = 0, Y = 0, Radius = 0;
  int32_t Direction = 0;
  double Start = 0, End = 0;
};
struct TEllipse {
  TLineStyle Style;
  double X = 0, Y = 0, RadiusX = 0, RadiusY = 0, Rotation = 0;
};
struct TEllipseArc {
  TLineStyle Style;
  double X = 0, Y = 0, RadiusX = 0, RadiusY = 0;
  int32_t Direction = 0;
  double Rotation = 0, Start = 0, End = 0;
};
// A text's placement and look, shared by texts and the labels of
// dimensions, leaders and balloons.
struct TTextPart {
  std::string Text;
  double X = 0, Y = 0, Height = 0, Width = 0, Spacing = 0, Angle = 0, Slant = 0;
  int32_t BasePoint = 1;  // 1..9, bottom-left to top-right
  int32_t Direction = 1;  // 1 horizontal, 2 vertical
};
struct TText {
  int32_t Layer = 1, Colour = 1, Font = 1;
  TTextPart Part;
};
struct TSpline {
  TLineStyle Style;
  int32_t OpenClose = 0;
  std::vector<TPoint2> Points;
};
struct TExtensionLine {
  int32_t Flag = 0;
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
struct TTerminator {
  int32_t Code = 0, Flag = 0;
  double X = 0, Y = 0, Size = 0;
};
// The dimension value: the flag says whether it is shown.
struct TDimensionText {
  int32_t Flag = 1, Font = 1;
  TTextPart Part;
};
struct TLinearDim {
  TLineStyle Style;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  TExtensionLine Ext1, Ext2;
  TTerminator Arrow1, Arrow2;
  TDimensionText Label;
};
struct TAngularDim {
  TLineStyle Style;
  double X = 0, Y = 0, Radius = 0, Start = 0, End = 0;
  TExtensionLine Ext1, Ext2;
  TTerminator Arrow1, Arrow2;
  TDimensionText Label;
};
struct TRadiusDim {
  TLineStyle Style;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  TTerminator Arrow;
  TDimensionText Label;
};
struct TDiameterDim {
  TLineStyle Style;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  TTerminator Arrow1, Arrow2;
  TDimensionText Label;
};
struct TLabel {
  TLineStyle Style;
  std::vector<TPoint2> Points;
  int32_t ArrowCode = 0;
  double ArrowSize = 0;
  TDimensionText Label;
};
struct TBalloon {
  TLineStyle Style;
  std::vector<TPoint2> Points;
  double X = 0, Y = 0, Radius = 0;
  int32_t ArrowCode = 0;
  double ArrowSize = 0;
  TDimensionText Label;
};
struct TColourFill {
  int32_t Layer = 1, Colour = 1;
  int32_t OuterId = 0;
  std::vector<int32_t> InnerIds;
};
struct THatchSet {
  int32_t Colour = 1, LineType = 1, Width = 1;
  double X = 0, Y = 0, Spacing = 0, Angle = 0;
};
struct THatching {
  int32_t Layer = 1;
  std::vector<THatchSet> Sets;  // up to 4
  int32_t OuterId = 0;
  std::vector<int32_t> InnerIds;
};
struct TTiles {
  int32_t Layer = 1;
  std::string Pattern;
  int32_t Colour = 1;
  double X = 0, Y = 0;
  double Vector1 = 0, Vector1Angle = 0, Vector2 = 0, Vector2Angle = 0;
  double ScaleX = 1, ScaleY = 1, Angle = 0;
  int32_t OuterId = 0;
  std::vector<int32_t> InnerIds;
};
// A placement of a composite figure.
struct TLocate {
  int32_t Layer = 1;
  std::string Name;
  double X = 0, Y = 0, Angle = 0, RatioX = 1, RatioY = 1;
};

// A large feature held apart: a feature list holds many small features
// (lines, arcs, texts) and each of them takes the room of the largest kind
// the list can hold, so the few large kinds (dimensions, labels, tiles) are
// kept on their own and the list holds only their address.
template <class T>
class TBoxed {
 public:
  TBoxed() : P(std::make_unique<T>()) {}
  TBoxed(T Value) : P(std::make_unique<T>(std::move(Value))) {}  // NOLINT: a feature converts
  TBoxed(const TBoxed& O) : P(O.P ? std::make_unique<T>(*O.P) : nullptr) {}
  TBoxed(TBoxed&&) noexcept = default;
  TBoxed& operator=(const TBoxed& O) {
    if (this != &O) P = O.P ? std::make_unique<T>(*O.P) : nullptr;
    return *this;
  }
  TBoxed& operator=(TBoxed&&) noexcept = default;
  T& operator*() { return *P; }
  const T& operator*() const { return *P; }

 private:
  std::unique_ptr<T> P;
};

using TFeature =
    std::variant<TPointMarker, TLine, TPolyline, TCircle, TArc, TEllipse, TEllipseArc, TText,
                 TSpline, TBoxed<TLinearDim>, TBoxed<TAngularDim>, TBoxed<TRadiusDim>,
                 TBoxed<TDiameterDim>, TBoxed<TLabel>, TBoxed<TBalloon>, TColourFill, THatching,
                 TBoxed<TTiles>, TLocate>;

template <class T>
struct TIsBoxed : std::false_type {};
template <class T>
struct TIsBoxed<TBoxed<T>> : std::true_type {};

// The alternative of TFeature that holds a T.
template <class T>
using TFeatureSlot = std::conditional_t<std::is_constructible_v<TFeature, std::in_place_type_t<T>>, T, TBoxed<T>>;

// std::visit over a feature, handing the visitor the feature itself
// whether it is held in place or apart.
template <class TFn, class TF>
decltype(auto) VisitFeature(TFn&& Fn, TF&& Feature) {
  return std::visit(
      [&Fn](auto&& Held) -> decltype(auto) {
        if constexpr (TIsBoxed<std::decay_t<decltype(Held)>>::value) {
          return Fn(*Held);
        } else {
          return Fn(Held);
        }
      },
      std::forward<TF>(Feature));
}

// std::get_if, std::get and std::holds_alternative by the feature's kind.
template <class T>
T* FeatureIf(TFeature* F) {
  auto* Held = std::get_if<TFeatureSlot<T>>(F);
  if constexpr (TIsBoxed<TFeatureSlot<T>>::value) {
    return Held ? &**Held : nullptr;
  } else {
    return Held;
  }
}
template <class T>
const T* FeatureIf(const TFeature* F) {
  return FeatureIf<T>(const_cast<TFeature*>(F));
}
template <class T>
const T& FeatureAs(const TFeature& F) {
  const T* P = FeatureIf<T>(&F);
  if (!P) throw std::bad_variant_access();
  return *P;
}
template <class T>
bool IsFeature(const TFeature& F) {
  return std::holds_alternative<TFeatureSlot<T>>(F);
}

// The feature's SXF type name ("LINE", "SFIG_LOCATE", ...).
const char* FeatureTypeName(const TFeature& Feature);

// ---- assemblies
struct TCompositeCurve {
  int32_t Id = 0;  // 1.. in file order: what fill areas refer to
  int32_t Colour = 1, LineType = 1, Width = 1;
  int32_t Visible = 0;  // 1: drawn as well as used as a boundary
  std::vector<TFeature> Features;
};
struct TCompositeFigure {
  std::string Name;
  int32_t Kind = 1;
  std::vector<TFeature> Features;
};
struct TSheet {
  std::string Name;
  int32_t SizeType = 3;     // 0..4 A0..A4, 9 free size
  int32_t Orientation = 1;  // 1 landscape, 0 portrait
  int32_t Width = 420, Height = 297;
  std::vector<TFeature> Features;
};

struct TDrawing {
  TTables Tables;
  std::vector<TCompositeCurve> Curves;
  std::vector<TCompositeFigure> Figures;
  std::vector<TSheet> Sheets;
  // The program that wrote the file, from its header.
  std::string OriginatingSystem;
  // What the file reader passed over: features of kinds this model does not
  // hold, and features that could not be read (with their assembly's kind:
  // 1 sheet, 2 composite figure, 3 composite curve).
  int32_t UnknownFeatures = 0;
  // The passed-over features by their name in the file (lower case).
  std::map<std::string, int32_t> UnknownFeatureNames;
  int32_t BadSheetFeatures = 0;
  int32_t BadOtherFeatures = 0;
  // Of the STEP form: the first line of a damaged string escape (read up
  // to the damage), 0 none; the characters CP932 lacks, read as "?".
  int BadStringEscapeLine = 0;
  std::vector<char32_t> MissingCharacters;
};

}  // namespace sxf
