// Writing an SXF drawing in the STEP AP202 form: every table, assembly and
// feature as the presentation entities the reader (Step21Ap202.cpp) maps
// back, in the layout of the files other programs write.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "files/sxf/Step21.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/Step21Ap202WriterParts.h"
#include "files/sxf/SxfNames.h"

namespace sxf {

namespace ap202 {

// The order matters. Units and Tables set the ids and widths that styles refer to, and Curves
// fills CurveOf before the features of figures and sheets are written. Layers comes last because
// it lists the items that OnLayer has gathered and needs the sheet's id.
void TAp202Writer::Write() {
  Units();
  Tables();
  Curves();
  // A figure may place one written after it: the maps that placements
  // refer to get their ids first, and are written with their figures.
  for (const TCompositeFigure& F : In.Figures) {
    // Figures that share a name share one reserved id, so the reservation is made only once.
    if (!FigureMap.count(F.Name)) FigureMap[F.Name] = Reserve();
  }
  std::set<std::string> Mapped;
  // The insert succeeds only for the first figure of a name. That figure writes the reserved id,
  // so no id is defined twice.
  for (const TCompositeFigure& F : In.Figures) Figure(F, Mapped.insert(F.Name).second);
  for (const TSheet& Sh : In.Sheets) Sheet(Sh);
  Layers();
}

// Reserve counts in tens from 10, so a fresh writer gives the length unit #10, the angle unit #20,
// the context #30, the origin's point #40 and its placement #50.
void TAp202Writer::Units() {
  Length = Add("(\r\nLENGTH_UNIT()\r\nNAMED_UNIT(*)\r\nSI_UNIT(.MILLI.,.METRE.)\r\n)");
  const int64_t Angle = Add("(\r\nNAMED_UNIT(*)\r\nPLANE_ANGLE_UNIT()\r\nSI_UNIT($,.RADIAN.)\r\n)");
  Context = Add("(\r\nGEOMETRIC_REPRESENTATION_CONTEXT(2)\r\nGLOBAL_UNIT_ASSIGNED_CONTEXT((" +
                Ref(Angle) + "," + Ref(Length) + "))\r\nREPRESENTATION_CONTEXT('ID1','2D')\r\n)");
  Origin = Axis(0, 0, 0, false);
}

void TAp202Writer::Tables() {
  const TTables& T = In.Tables;
  // Called for its effect: the colour is written now and its id kept in Colours for later use.
  for (const std::string& N : T.PredefinedColours) Colour(NumberOfColour(N));
  for (std::size_t i = 0; i < T.UserColours.size(); ++i) {
    const TUserColour& C = T.UserColours[i];
    // User colours are keyed from 17 upwards in table order. Channels of 0 to 255 are scaled to 0
    // to 1, so 51 is written as 0.2.
    Colours[static_cast<int32_t>(17 + i)] =
        Add("COLOUR_RGB(' '," + R(C.R / 255.0) + "," + R(C.G / 255.0) + "," + R(C.B / 255.0) + ")");
  }
  for (const std::string& N : T.PredefinedLineTypes) LineType(PredefinedLineTypeNumber(N));
  for (std::size_t i = 0; i < T.UserLineTypes.size(); ++i) {
    const TUserLineType& U = T.UserLineTypes[i];
    std::vector<int64_t> Patterns;
    // Pitches are taken in pairs, one pattern for each. An odd one at the end is passed over: five
    // pitches give two patterns. Testing k + 1 also keeps an empty list from wrapping below zero.
    for (std::size_t k = 0; k + 1 < U.Pitches.size(); k += 2) {
      Patterns.push_back(Add("CURVE_STYLE_FONT_PATTERN(" + R(U.Pitches[k]) + "," + R(U.Pitches[k + 1]) + ")"));
    }
    // User line types are keyed from 16 upwards, where LineType finds them.
    LineTypes[static_cast<int32_t>(16 + i)] = Add("CURVE_STYLE_FONT(" + S(U.Name) + "," + RefList(Patterns) + ")");
  }
  // Width needs at least one entry to choose from, so an empty table is replaced by the single
  // width 0.13.
  for (double W : T.Widths.empty() ? std::vector<double>{0.13} : T.Widths) {
    Widths.push_back(Add("LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(" + R(W) + ")," + Ref(Length) + ")"));
  }
  Source = Add("EXTERNAL_SOURCE(IDENTIFIER('scadec'))");
  // Only the first font of the table is written, or an empty name when there is none; Font is one
  // id for the whole file.
  const std::string FontName = T.TextFonts.empty() ? std::string() : T.TextFonts[0];
  Font = Add("EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER(" + S(FontName) + ")," + Ref(Source) + ")");
}

int32_t TAp202Writer::NumberOfColour(const std::string& Name) {
  for (int32_t N = 1; N <= PredefinedColourCount; ++N) {
    if (Name == PredefinedColourName(N)) return N;
  }
  // A name that matches no predefined colour counts as colour 1.
  return 1;
}

// Each colour is written at its first use and shared from then on. The map is searched before the
// range check, so user colours are found there. A number that is neither known nor predefined,
// such as 0, falls back to colour 1.
int64_t TAp202Writer::Colour(int32_t N) {
  if (auto It = Colours.find(N); It != Colours.end()) return It->second;
  if (N < 1 || N > PredefinedColourCount) return Colour(1);
  return Colours[N] = Add("DRAUGHTING_PRE_DEFINED_COLOUR(" + S(PredefinedColourName(N)) + ")");
}

// Works as Colour does: user types come from the map, predefined ones are written once, and other
// numbers become line type 1.
int64_t TAp202Writer::LineType(int32_t N) {
  if (auto It = LineTypes.find(N); It != LineTypes.end()) return It->second;
  if (N < 1 || N > PredefinedLineTypeCount) return LineType(1);
  return LineTypes[N] = Add("DRAUGHTING_PRE_DEFINED_CURVE_FONT(" + S(PredefinedLineTypeName(N)) + ")");
}

int64_t TAp202Writer::Width(int32_t N) {
  // Numbers count from 1 and are held to the table: with three widths, 0 gives the first and 9 the
  // third. Widths must not be empty, or the clamp's bounds would cross; Tables sees to that.
  return Widths[static_cast<std::size_t>(std::clamp<int64_t>(N, 1, static_cast<int64_t>(Widths.size())) - 1)];
}

// Every call writes a new style pair; only the line type, width and colour it refers to are
// shared. The layer in St is not used.
int64_t TAp202Writer::CurveStyle(const TLineStyle& St) {
  const int64_t C = Add("CURVE_STYLE(' '," + Ref(LineType(St.LineType)) + "," + Ref(Width(St.Width)) + "," +
                        Ref(Colour(St.Colour)) + ")");
  return Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(C) + "))");
}

void TAp202Writer::OnLayer(int32_t Layer, int64_t Item) {
  // Layers count from 1. With three layers in the table, an item on layer 0 or 4 goes to list 0,
  // which Layers writes as a layer of its own.
  const bool Known = Layer >= 1 && static_cast<std::size_t>(Layer) <= In.Tables.Layers.size();
  LayerItems[Known ? Layer : 0].push_back(Item);
}

int64_t TAp202Writer::Locate(const TLocate& L) {
  const auto It = FigureMap.find(L.Name);
  // An unknown figure is given up before anything is written, and Features counts it as dropped. A
  // known one may have only its reserved id so far, which is enough, since Part 21 allows
  // references to later instances.
  if (It == FigureMap.end()) return 0;
  const int64_t A = Axis(L.X, L.Y, L.Angle * DegToRad);
  const int64_t Target = Add("SYMBOL_TARGET(' '," + Ref(A) + "," + R(L.RatioX) + "," + R(L.RatioY) + ")");
  const int64_t Symbol = Add("(\r\nANNOTATION_SYMBOL()\r\nGEOMETRIC_REPRESENTATION_ITEM()\r\nMAPPED_ITEM(" +
                             Ref(It->second) + "," + Ref(Target) + ")\r\nREPRESENTATION_ITEM(' ')\r\n)");
  const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((NULL_STYLE(.NULL.)))");
  const int64_t O = Add(Occurrence({"ANNOTATION_SUBFIGURE_OCCURRENCE()", "ANNOTATION_SYMBOL_OCCURRENCE()"}, Psa,
                                   Symbol, S("$$SXF_FM_" + L.Name)));
  OnLayer(L.Layer, O);
  return O;
}

int64_t TAp202Writer::Feature(const TFeature& F) {
  if (const int64_t Item = CurveItem(F)) {
    const TLineStyle& St = *StyleOf(F);
    const int64_t O = Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()"}, CurveStyle(St), Item));
    OnLayer(St.Layer, O);
    return O;
  }
  if (const auto* T = std::get_if<TText>(&F)) {
    const int64_t O = TextOccurrence(T->Part, T->Colour);
    OnLayer(T->Layer, O);
    return O;
  }
  if (const auto* M = std::get_if<TPointMarker>(&F)) return PointMarker(*M);
  if (const auto* D = FeatureIf<TLinearDim>(&F)) return LinearDimension(*D);
  if (const auto* D = FeatureIf<TRadiusDim>(&F)) return RadiusDimension(*D);
  if (const auto* D = FeatureIf<TDiameterDim>(&F)) return DiameterDimension(*D);
  if (const auto* D = FeatureIf<TAngularDim>(&F)) return AngularDimension(*D);
  if (const auto* L = FeatureIf<TLabel>(&F)) return Label(*L);
  if (const auto* B = FeatureIf<TBalloon>(&F)) return Balloon(*B);
  if (const auto* T = FeatureIf<TTiles>(&F)) return Tiles(*T);
  if (const auto* H = std::get_if<THatching>(&F)) return Hatching(*H);
  if (const auto* C = std::get_if<TColourFill>(&F)) {
    const int64_t Style = Add("FILL_AREA_STYLE_COLOUR(' '," + Ref(Colour(C->Colour)) + ")");
    return FillArea(C->Layer, C->OuterId, C->InnerIds, {Style});
  }
  if (const auto* L = std::get_if<TLocate>(&F)) return Locate(*L);
  return 0;
}

std::vector<int64_t> TAp202Writer::Features(const std::vector<TFeature>& List) {
  std::vector<int64_t> Items;
  for (const TFeature& F : List) {
    // A 0 must stay out of the list, because RefList would write it as #0, an instance that does
    // not exist.
    if (const int64_t O = Feature(F)) {
      Items.push_back(O);
    } else {
      ++Dropped;
    }
  }
  return Items;
}

void TAp202Writer::Curves() {
  for (const TCompositeCurve& C : In.Curves) {
    std::vector<int64_t> Segments;
    for (const TFeature& F : C.Features) {
      // Only the geometry of a member goes into the composite curve. Its own style is left aside,
      // and the curve's colour, line type and width are used for the whole.
      if (const int64_t Item = CurveItem(F)) {
        Segments.push_back(Add("COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.," + Ref(Item) + ")"));
      } else {
        ++Dropped;
      }
    }
    const int64_t Curve = Add("COMPOSITE_CURVE(' '," + RefList(Segments) + ",.T.)");
    CurveOf[C.Id] = Curve;
    // This occurrence is put on no layer, so a curve that is not visible is hidden by its own id,
    // through the list that Layers writes out.
    const int64_t O = Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()"},
                                     CurveStyle({0, C.Colour, C.LineType, C.Width}), Curve));
    if (C.Visible != 1) Invisible.push_back(O);
  }
}

void TAp202Writer::Figure(const TCompositeFigure& F, bool First) {
  std::vector<int64_t> Items = Features(F.Features);
  // The figure's own origin is both one of its items and the mapping origin of its map, so it is
  // written before either of them.
  const int64_t Place = Axis(0, 0, 0, false);
  Items.push_back(Place);
  const std::string Prefix = F.Kind == 3 ? "$$SXF_G_" : "$$SXF_FM_";
  const int64_t Rep = Add("DRAUGHTING_SUBFIGURE_REPRESENTATION(" + S(Prefix + F.Name) + "," + RefList(Items) +
                          "," + Ref(Context) + ")");
  const std::string Map = "SYMBOL_REPRESENTATION_MAP(" + Ref(Place) + "," + Ref(Rep) + ")";
  // A later figure of the same name is still written, with a map under a new id, but placements
  // keep referring to the first.
  if (First) {
    AddAt(FigureMap.at(F.Name), Map);
  } else {
    Add(Map);
  }
}

void TAp202Writer::Sheet(const TSheet& Sh) {
  const std::vector<int64_t> Items = Features(Sh.Features);
  // Size types 0 to 4 become A0 to A4 and others FREE: type 3 with orientation 1 gives
  // A3_horizontal.
  std::string Name = Sh.SizeType >= 0 && Sh.SizeType <= 4 ? "A" + std::to_string(Sh.SizeType) : "FREE";
  Name += Sh.Orientation == 0 ? "_vertical" : "_horizontal";
  SheetId = Add("DRAWING_SHEET_REVISION(" + S(Name) + "," + RefList(Items) + "," + Ref(Context) + ",'01')");
  const int64_t Box = Add("PLANAR_BOX(' '," + R(Sh.Width) + "," + R(Sh.Height) + "," + Ref(Origin) + ")");
  Add("PRESENTATION_SIZE(" + Ref(SheetId) + "," + Ref(Box) + ")");
}

void TAp202Writer::Layers() {
  std::vector<int64_t> Hidden;
  // The count runs from 0 to the table's size inclusive, so layer N is table entry N - 1. Layer 0
  // is written only when it holds something, the others even when empty.
  for (std::size_t i = 0; i <= In.Tables.Layers.size(); ++i) {
    const auto N = static_cast<int32_t>(i);
    const std::string Name = N == 0 ? "$$SXF_dummy_layer_for_subfigure" : In.Tables.Layers[i - 1].Name;
    if (N == 0 && LayerItems[0].empty()) continue;
    const int64_t A = Add("PRESENTATION_LAYER_ASSIGNMENT(" + S(Name) + ",' '," + RefList(LayerItems[N]) + ")");
    if (SheetId) Add("PRESENTATION_LAYER_USAGE(" + Ref(A) + "," + Ref(SheetId) + ")");
    if (N > 0 && In.Tables.Layers[i - 1].Shown != 1) Hidden.push_back(A);
  }
  // Hidden layers and invisible curves share one INVISIBILITY, which is left out when there are
  // none.
  Hidden.insert(Hidden.end(), Invisible.begin(), Invisible.end());
  if (!Hidden.empty()) Add("INVISIBILITY(" + RefList(Hidden) + ")");
}

}  // namespace ap202


namespace {

std::string Ap202Header(std::string_view FileName, std::string_view TimeStamp) {
  std::string Out = "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('SCADEC level2 AP202_mode'),\r\n\t\t'2;1');\r\n";
  Out += "FILE_NAME(" + step::EncodeString(FileName) + ",\r\n\t\t" + step::EncodeString(TimeStamp) +
         ",\r\n\t\t(''),\r\n\t\t(''),\r\n\t\t'MORVEK$$3.0',\r\n\t\t'MORVEK',\r\n\t\t'');\r\n";
  // The header ends by opening the DATA section, so instances can follow at once; the trailer
  // closes it.
  return Out + "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n";
}

constexpr std::string_view kAp202Trailer = "ENDSEC;\r\nEND-ISO-10303-21;\r\n";

}  // namespace

namespace ap202 {

void TAp202Writer::Spill() {
  // After a refusal the sink is not called again, but Data is still emptied, so the writer can run
  // to its end without piling up text. Only a writer with a sink may be spilled, as the pointer is
  // not tested here.
  if (!SinkFailed && !Data.empty()) SinkFailed = !(*Sink)(Data);
  Data.clear();
}

}  // namespace ap202

bool WriteAp202File(const TDrawing& Drawing, std::string_view FileName, std::string_view TimeStamp,
                    const TTextSink& Out, int32_t* Dropped) {
  if (!Out(Ap202Header(FileName, TimeStamp))) return false;
  ap202::TAp202Writer W(Drawing, &Out);
  W.Write();
  // AddAt spills only at 1 MiB or more, so the last piece is still in Data. It must go out before
  // SinkFailed is read, because this call can set it.
  W.Spill();
  // Set even when a piece was refused, but left untouched when the header was.
  if (Dropped) *Dropped = W.Dropped;
  return !W.SinkFailed && Out(kAp202Trailer);
}

std::string WriteAp202File(const TDrawing& Drawing, std::string_view FileName, std::string_view TimeStamp,
                           int32_t* Dropped) {
  std::string Text;
  // The result needs no test, since this sink accepts every piece.
  WriteAp202File(
      Drawing, FileName, TimeStamp,
      [&Text](std::string_view Piece) {
        Text += Piece;
        return true;
      },
      Dropped);
  return Text;
}

}  // namespace sxf
