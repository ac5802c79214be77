#pragma once
// The writer of the STEP AP202 form (Step21Ap202.h) inside the SXF layer:
// one write's instance text and the ids of what its features refer to, and
// the functions that turn the model into instances, defined by concern:
// tables, assemblies and layers (Step21Ap202Writer.cpp), curves
// (Step21Ap202WriteGeometry.cpp), texts, symbols and callouts
// (Step21Ap202WriteAnnotations.cpp), fill areas (Step21Ap202WriteFills.cpp).

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "files/sxf/Step21.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfArgs.h"
#include "files/sxf/SxfModel.h"

namespace sxf::ap202 {

inline constexpr double DegToRad = 3.14159265358979323846 / 180.0;

inline std::string R(double V) { return FormatReal(V); }
inline std::string Ref(int64_t Id) {
  std::string Out = "#";
  return Out += std::to_string(Id);
}
inline std::string S(std::string_view Cp932) { return step::EncodeString(Cp932); }

inline std::string RefList(const std::vector<int64_t>& Ids) {
  std::string Out = "(";
  for (std::size_t i = 0; i < Ids.size(); ++i) {
    if (i) Out += ',';
    Out += Ref(Ids[i]);
  }
  return Out + ")";
}

// The occurrence parts every styled annotation shares, with the kind's own
// parts sorted in among them as the standard orders a complex instance.
inline std::string Occurrence(std::vector<std::string> Parts, int64_t Style, int64_t Item,
                              const std::string& Name = "' '") {
  Parts.push_back("ANNOTATION_OCCURRENCE()");
  Parts.push_back("DRAUGHTING_ANNOTATION_OCCURRENCE()");
  Parts.push_back("GEOMETRIC_REPRESENTATION_ITEM()");
  Parts.push_back("REPRESENTATION_ITEM(" + Name + ")");
  Parts.push_back("STYLED_ITEM((" + Ref(Style) + ")," + Ref(Item) + ")");
  std::sort(Parts.begin(), Parts.end());
  std::string Out = "(\r\n";
  for (const std::string& P : Parts) Out += P + "\r\n";
  return Out + ")";
}

class TAp202Writer {
 public:
  // Without a sink the whole text stays in Data; with one, Data is handed
  // to it whenever it has grown past a piece, so that a large drawing is
  // never held whole as text.
  explicit TAp202Writer(const TDrawing& D, const TTextSink* Sink = nullptr) : In(D), Sink(Sink) {}

  std::string Data;
  int32_t Dropped = 0;
  bool SinkFailed = false;  // the sink refused a piece: the rest is not written

  void Write();
  // Hands what Data holds to the sink.
  void Spill();

 private:
  static constexpr std::size_t kSpillBytes = std::size_t{1} << 20;

  const TDrawing& In;
  const TTextSink* Sink;
  int64_t Next = 0;
  int64_t Length = 0, Context = 0, Font = 0, Origin = 0, Source = 0;
  std::map<int32_t, int64_t> Colours, LineTypes;
  std::vector<int64_t> Widths;
  std::map<int32_t, std::vector<int64_t>> LayerItems;  // 0: the placements' own layer
  std::vector<int64_t> Invisible;
  std::map<int32_t, int64_t> CurveOf;  // composite curve id -> its COMPOSITE_CURVE
  std::map<std::string, int64_t> FigureMap;  // name -> SYMBOL_REPRESENTATION_MAP
  int64_t SheetId = 0;

  int64_t Reserve() { return Next += 10; }
  int64_t AddAt(int64_t Id, const std::string& Body) {
    Data += '#';
    Data += std::to_string(Id);
    Data += '=';
    Data += Body;
    Data += ";\r\n";
    if (Sink && Data.size() >= kSpillBytes) Spill();
    return Id;
  }
  int64_t Add(const std::string& Body) { return AddAt(Reserve(), Body); }
  int64_t Point(double X, double Y) { return Add("CARTESIAN_POINT(' ',(" + R(X) + "," + R(Y) + "))"); }
  int64_t Axis(double X, double Y, double AngleRad, bool WithDirection = true);

  void Units();

  void Tables();

  static int32_t NumberOfColour(const std::string& Name);
  int64_t Colour(int32_t N);
  int64_t LineType(int32_t N);
  int64_t Width(int32_t N);
  int64_t CurveStyle(const TLineStyle& St);
  void OnLayer(int32_t Layer, int64_t Item);

  // ---- geometry: the item id of a curve feature, 0 for other kinds
  int64_t LineItem(double X1, double Y1, double X2, double Y2);
  int64_t PolylineItem(const std::vector<TPoint2>& P);
  int64_t ConicItem(double X, double Y, double R1, double R2, double RotationDeg, bool Ellipse,
                    bool Trimmed, double StartDeg, double EndDeg);
  // An SXF spline: its points are the control points of a clamped uniform
  // B-spline; its flag 0 is a closed curve.
  int64_t SplineItem(const TSpline& Sp);
  int64_t CurveItem(const TFeature& F);
  static const TLineStyle* StyleOf(const TFeature& F);

  // A text's occurrence; Name is the occurrence's own name.
  int64_t TextOccurrence(const TTextPart& T, int32_t ColourNumber, const std::string& Name = "' '");

  int64_t TerminatorOccurrence(const TTerminator& T, double DirX, double DirY, int32_t ColourNumber,
                               const std::vector<std::string>& Parts, const std::string& Name);

  int64_t PointMarker(const TPointMarker& M);

  int64_t Callout(const std::vector<std::string>& Kinds, const std::vector<int64_t>& Parts);

  struct TArrowOut {
    const TTerminator* T;
    double DX, DY;  // the direction it points
    const char* Name;
    const char* End;  // ORIGIN or TARGET
  };

  // A dimension callout of kind Kind: its curve, extension lines, arrows
  // and value.
  int64_t DimensionCallout(const char* Kind, const TLineStyle& St, int64_t Item,
                           const std::vector<const TExtensionLine*>& Exts,
                           const std::vector<TArrowOut>& Arrows, const TDimensionText& Label);

  int64_t LinearDimension(const TLinearDim& D);
  int64_t RadiusDimension(const TRadiusDim& D);
  int64_t DiameterDimension(const TDiameterDim& D);
  int64_t AngularDimension(const TAngularDim& D);

  // A leader callout: the leader, the text, the balloon's circle when
  // there is one, the terminator at the leader's first point.
  int64_t Leader(const TLineStyle& St, const std::vector<TPoint2>& Points, int32_t ArrowCode,
                 double ArrowSize, const TDimensionText& Label, const TCircle* Circle);
  int64_t Label(const TLabel& L);
  int64_t Balloon(const TBalloon& B);

  // The fill's occurrence; At is the point it names (the first hatch
  // line's start, the tiles' start), 0 for the origin.
  int64_t FillArea(int32_t Layer, int32_t Outer, const std::vector<int32_t>& Inner,
                   const std::vector<int64_t>& Styles, int64_t At = 0);

  int64_t Hatching(const THatching& H);

  int64_t VectorAt(double Length, double AngleDeg);

  // Tiles: the pattern as an externally defined symbol at the start point,
  // with its angle, scales and colour, repeated along the two vectors.
  int64_t Tiles(const TTiles& T);

  int64_t Locate(const TLocate& L);

  // The occurrence of one feature of a figure or sheet; 0 when this form
  // has no mapping for it.
  int64_t Feature(const TFeature& F);

  std::vector<int64_t> Features(const std::vector<TFeature>& List);

  void Curves();

  // First: the first figure of its name, whose map placements refer to.
  void Figure(const TCompositeFigure& F, bool First);

  void Sheet(const TSheet& Sh);

  void Layers();
};

}  // namespace sxf::ap202
