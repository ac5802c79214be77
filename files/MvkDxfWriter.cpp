#include "files/MvkDxfWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfOut.h"
#include "files/MvkDxfReadState.h"
#include "files/MvkDxfReader.h"
#include "files/MvkDxfText.h"
#include "files/MvkFieldLosses.h"
#include "files/MvkFieldText.h"
#include "platform/Cp932.h"

namespace {

constexpr long double RadToDeg = 180.0L / PiExt;
constexpr int32_t WriteProgressStep = 1024;
constexpr uint8_t AuxLineType = 9;
// An ellipse is written as a polyline whose chords stray at most this far
// (paper mm) from it.
constexpr double EllipseTolerance = 0.01;
constexpr int MinEllipseSegments = 16, MaxEllipseSegments = 1440;
constexpr std::string_view VerticalStyle = "VERTICAL";

struct TLineTypeDef {
  const char* Name;
  int Count;
  const char* Length;
  std::array<const char*, 6> Elements;
};

constexpr std::array<TLineTypeDef, 6> LineTypeDefs{{
    {"CONTINUOUS", 0, "0.0", {}},
    {"DASHED1", 2, "2.5", {"1.250", "-1.25"}},
    {"DASHED2", 2, "5.0", {"3.750", "-1.25"}},
    {"CENTER", 4, "10.0", {"6.250", "-1.25", "1.25", "-1.25"}},
    {"PHANTOM", 6, "10.0", {"3.250", "-1.25", "1.25", "-1.25", "1.25", "-1.25"}},
    {"DOT", 2, "2.5", {"0.625", "-1.875"}},
}};

// DXF line type of line types 1..9; the others (0, the arrows' 10) are drawn solid.
std::string_view LineTypeName(uint8_t LineType) {
  static constexpr std::array<std::string_view, 10> Names{
      "CONTINUOUS", "CONTINUOUS", "DASHED1", "DASHED2", "DASHED2",
      "CENTER",     "CENTER",     "PHANTOM", "PHANTOM", "DOT"};
  return LineType < Names.size() ? Names[LineType] : Names[0];
}

// "LAY" group "_" layer, with the layer's own name after it: this
// program's reader takes back group, layer and name from it.
T16x16<std::string> MakeLayerNames(const TMvkWorkData& Doc) {
  T16x16<std::string> Names;
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      Names[g][l] = OwnDxfLayerName(g, l, FieldValue(TTextField::DxfValue, Doc.LayerNames[g][l], LayerNameFieldBytes));
    }
  }
  return Names;
}

// The DXF colour of a pen: 0 means BYBLOCK in a DXF file, so the
// drawing's colour 0 goes out as 7 (white on black, black on white).
int DxfColourNumber(uint8_t Colour) { return Colour == 0 ? 7 : Colour; }

constexpr uint8_t UnderlineStyle = 4;  // TMvkText::FontStyle: a line along the baseline

// A string of extended data as the door makes it, at most MaxBytes of the
// drawing's bytes (the field this program's reader keeps it in).
std::string XDataString(const std::string& S, std::size_t MaxBytes) {
  return FieldText(TTextField::DxfValue, S, MaxBytes).Written;
}

// Every (group, layer) that gets an entry in the LAYER table: those that
// hold a written entity (with the dimensions and their parts), so that no
// entity names a layer the file does not define; those with a name, so
// that it comes back; one layer of each group without data but with a
// name or a scale of its own, which carries them; and the write layer to
// carry the states and the drawing's memo when nothing else does.
T16x16<bool> UsedLayers(const TMvkWorkData& Doc) {
  const int Active = Doc.ActiveGroup();
  T16x16<bool> Used{};
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) Used[g][l] = Doc.LayerHasData(g, l) || !Doc.LayerNames[g][l].empty();
  }
  const TMvkList& Sizes = *Doc.Lists[lkSizes];
  for (int i = 0; i < Sizes.Count(); ++i) {
    const auto* S = dynamic_cast<const TMvkSize*>(Sizes.Item(i));
    if (!S) continue;
    Used[std::min<int>(S->LayerGroup, 15)][std::min<int>(S->Layer, 15)] = true;
    for (const TMvkData* Part : S->Parts()) {
      if (Part) Used[std::min<int>(Part->LayerGroup, 15)][std::min<int>(Part->Layer, 15)] = true;
    }
  }
  for (int g = 0; g < 16; ++g) {
    const bool Own = !Doc.GroupNames[g].empty() || Doc.GroupScales[g] != Doc.GroupScales[Active];
    if (Own && std::none_of(Used[g].begin(), Used[g].end(), [](bool U) { return U; })) Used[g][0] = true;
  }
  const bool AnyUsed = std::any_of(Used.begin(), Used.end(), [](const auto& Layers) {
    return std::any_of(Layers.begin(), Layers.end(), [](bool U) { return U; });
  });
  if (!AnyUsed) Used[Active][Doc.WriteLayer(Active)] = true;
  return Used;
}

class TDxfWriter {
 public:
  TDxfWriter(const TMvkWorkData& D, const TDxfWriteOptions& O, TDxfOut::TSink Sink)
      : Doc(D),
        Options(O),
        Scale(D.ActiveGroupScale() > 0 ? D.ActiveGroupScale() : 1.0L),
        ActiveGroup(D.ActiveGroup()),
        Origin{D.DxfOriginX, D.DxfOriginY},
        Out(std::move(Sink)) {}

  bool Write();

 private:
  const TMvkWorkData& Doc;
  const TDxfWriteOptions& Options;
  const Extended Scale;
  const int ActiveGroup;
  // The drawing-unit point at the sheet's (0, 0): where a DXF read put it.
  const std::array<double, 2> Origin;
  T16x16<std::string> LayerNames = MakeLayerNames(Doc);
  T16x16<bool> Used = UsedLayers(Doc);
  TDxfOut Out;
  int32_t Handled = 0;
  int32_t Reported = 0;

  void Group(int Code, std::string_view Value) { Out.Group(Code, Value); }
  void Length(int Code, float MM);  // paper mm, written times the scale
  // A coordinate (Axis 0 X, 1 Y): paper mm times the scale plus the origin.
  void Coordinate(int Code, float MM, int Axis);
  // A drawing-unit value with the origin of Axis added; exact as a double.
  void Unrounded(int Code, double Units, int Axis);
  // Radians + Offset in degrees, as short as a reader taking off Offset
  // again gets Radians back.
  void Degrees(int Code, float Radians, Extended Offset = 0);
  void Point(TFPoint P, int XCode = 10);
  void Integer(int Code, long long Value) { Out.Integer(Code, Value); }

  void Header();
  void Tables();
  void LineTypes();
  void Styles();
  void Layers();
  void LayerPatterns();
  void Applications();
  void Entities();

  void Count();
  bool Written(const TMvkData& D) const { return DxfWritesEntity(Doc, D, Options); }
  void Entity(const TMvkData& D);
  void Dot(const TMvkDot& D);
  void Arrow(const TMvkArrow& A);
  void Line(const TMvkLine& L);
  void Curve(const TMvkCurve& C);
  void Arc(const TMvkArc& A);
  void EllipsePolyline(const TMvkArc& A);
  void Polyline(const TMvkData& D, const std::vector<TFPoint>& Points,
                const TMvkArc* Ellipse = nullptr);
  void Text(const TMvkText& T);
  // The justification of a text whose anchor is not the bottom left.
  void Alignment(const TMvkText& T, double Height);
  void Start(std::string_view Type, const TMvkData& D);
  // This program's own values of the entity (read back only by it): the
  // tag, then integers (1070, 1071), reals kept exactly (1040), a string.
  void Own(std::string_view Tag);
  void OwnReal(float V) { Out.Number(1040, V, V, [](double X) { return X; }); }
  // Line type and sub-kind where the DXF line type name does not give
  // them back.
  void OwnLineType(const TMvkData& D);
};

void TDxfWriter::Length(int Code, float MM) {
  const long double S = Scale;
  Out.Number(Code, static_cast<double>(MM * S), MM,
             [S](double V) { return static_cast<long double>(V) / S; });
}

void TDxfWriter::Degrees(int Code, float Radians, Extended Offset) {
  // Written in [0, 360), the range every reader takes; the shift that
  // folding adds is taken off again when checking the value reads back.
  Extended Folded = std::fmod(Radians + Offset, TwoPi);
  if (Folded < 0) Folded += TwoPi;
  // Just below a whole turn is written as 0 rather than as a rounded 360.
  if (static_cast<float>(Folded * RadToDeg) >= 360.0f) Folded = 0;
  const Extended Shift = Folded - Radians;
  Out.Number(Code, static_cast<double>(Folded * RadToDeg), Radians,
             [Shift](double V) { return static_cast<long double>(V) / RadToDeg - Shift; });
}

void TDxfWriter::Coordinate(int Code, float MM, int Axis) {
  const long double S = Scale;
  const long double O = Origin[static_cast<std::size_t>(Axis)];
  Out.Number(Code, static_cast<double>(MM * S + O), MM,
             [S, O](double V) { return (static_cast<long double>(V) - O) / S; });
}

void TDxfWriter::Unrounded(int Code, double Units, int Axis) {
  Out.Exact(Code, Units + Origin[static_cast<std::size_t>(Axis)]);
}

void TDxfWriter::Point(TFPoint P, int XCode) {
  Coordinate(XCode, P.X, 0);
  Coordinate(XCode + 10, P.Y, 1);
}

bool TDxfWriter::Write() {
  Header();
  Tables();
  Entities();
  Group(0, "EOF");
  return Out.Flush();
}

void TDxfWriter::Header() {
  const int Long = DxfPaperLongSide(Doc.PaperSizeIndex);
  const long Short = std::lround(Long / std::sqrt(2.0));
  // A comment every reader passes over, by which this program's reader
  // knows its own colours and line types.
  Group(999, DxfOwnComment);
  Group(0, "SECTION");
  Group(2, "HEADER");
  Group(9, "$ACADVER");
  Group(1, "AC1009");
  Group(9, "$DWGCODEPAGE");
  Group(3, "ANSI_932");
  // The write layer, when the table has it.
  const int WriteLayer = Doc.WriteLayer(ActiveGroup);
  if (Used[ActiveGroup][WriteLayer]) {
    Group(9, "$CLAYER");
    Group(8, LayerNames[ActiveGroup][WriteLayer]);
  }
  // A drawing read from a DXF file goes back to the place it came from:
  // its sheet starts at the origin the read took off.
  const bool Placed = Origin[0] != 0 || Origin[1] != 0;
  Group(9, "$EXTMIN");
  Unrounded(10, 0, 0);
  Unrounded(20, 0, 1);
  Group(9, "$EXTMAX");
  if (Placed) {
    Unrounded(10, static_cast<double>(Long * Scale), 0);
    Unrounded(20, static_cast<double>(Short * Scale), 1);
  } else {
    Integer(10, std::llround(Long * Scale));
    Integer(20, std::llround(Short * Scale));
  }
  // The limits repeat the sheet, and the dimension scale is the drawing's:
  // a reader that finds the extents equal to the limits knows the sheet and
  // scale the drawing was made on (the sheets of the A sizes are alike, so
  // the scale tells A2 at 1/50 from A4 at 1/100).
  Group(9, "$DIMSCALE");
  Out.Number(40, static_cast<double>(Scale), static_cast<float>(Scale), [](double X) { return X; });
  Group(9, "$LIMMIN");
  Unrounded(10, 0, 0);
  Unrounded(20, 0, 1);
  // Unrounded, so that the scale comes back exactly.
  Group(9, "$LIMMAX");
  Unrounded(10, static_cast<double>(Long * Scale), 0);
  Unrounded(20, static_cast<double>(Short * Scale), 1);
  Group(0, "ENDSEC");
}

void TDxfWriter::Tables() {
  Group(0, "SECTION");
  Group(2, "TABLES");
  LineTypes();
  Styles();
  Layers();
  Applications();
  Group(0, "ENDSEC");
}

void TDxfWriter::LineTypes() {
  Group(0, "TABLE");
  Group(2, "LTYPE");
  Group(70, "     6");
  char Buf[16];
  for (const TLineTypeDef& T : LineTypeDefs) {
    Group(0, "LTYPE");
    Group(2, T.Name);
    Group(70, "    64");
    Group(3, T.Name);
    Group(72, "    65");
    std::snprintf(Buf, sizeof Buf, "%6d", T.Count);
    Group(73, Buf);
    Group(40, T.Length);
    for (int i = 0; i < T.Count; ++i) Group(49, T.Elements[static_cast<std::size_t>(i)]);
  }
  Group(0, "ENDTAB");
}

void TDxfWriter::Styles() {
  // STANDARD for horizontal texts, a vertical twin of it so that vertical
  // texts keep their direction, and a style of each text kind, which
  // carries the kind's pen, sizes and font for this program (other
  // programs see styles no text uses).
  Group(0, "TABLE");
  Group(2, "STYLE");
  Integer(70, 2 + DxfTextKindStyles);
  const auto Style = [this](std::string_view Name, const char* Flags) {
    Group(0, "STYLE");
    Group(2, Name);
    Group(70, Flags);
    Group(40, "0.0");
    Group(41, "1.0");
    Group(42, "0.0");
    Group(50, "0.0");
    Group(71, "     0");
    Group(3, "TXT");
    Group(4, "BIGFONT");
  };
  Style("STANDARD", "    64");
  Style(VerticalStyle, "    68");
  for (int k = 1; k <= DxfTextKindStyles; ++k) {
    Style(DxfTextKindStyleName(k), "     0");
    const TCharSet& Kind = Doc.CharSets[static_cast<std::size_t>(k)];
    Own(DxfOwnKindTag);
    Integer(1070, k);
    Integer(1070, Kind.Color);
    for (int V : {int{Kind.Height}, int{Kind.Width}, int{Kind.Spacing}}) Integer(1071, V);
    Group(1000, XDataString(Kind.FontName, DxfFontNameBytes));
  }
  Group(0, "ENDTAB");
}

void TDxfWriter::Layers() {
  Group(0, "TABLE");
  Group(2, "LAYER");
  Group(70, "   256");
  bool First = true;
  for (int l = 0; l < 16; ++l) {
    for (int g = 0; g < 16; ++g) {
      if (!Used[g][l]) continue;
      Group(0, "LAYER");
      Group(2, LayerNames[g][l]);
      Group(70, "   64");
      // A hidden group or layer goes out as a layer switched off.
      const bool Hidden = Doc.GroupStates[g] == 0 || Doc.LayerStates[g][l] == 0;
      Group(62, Hidden ? "   -7" : "    7");
      Group(6, "CONTINUOUS");
      // The group's name and scale, which a DXF layer cannot hold; the
      // first layer also carries the states of every group and layer and
      // the drawing's memo.
      Own(DxfOwnGroupTag);
      Group(1000, XDataString(Doc.GroupNames[g], GroupNameFieldBytes));
      Integer(1071, Doc.GroupScales[g]);
      if (First) {
        for (const std::string& States : DxfStateStrings(Doc)) Group(1000, States);
        if (!Doc.DrawingMemo.empty()) Group(1000, XDataString(Doc.DrawingMemo, MemoFieldBytes));
        LayerPatterns();
      }
      First = false;
    }
  }
  Group(0, "ENDTAB");
}

// The registered layer-state patterns, each its caption and the strings
// of its states, between braces after the memo.
void TDxfWriter::LayerPatterns() {
  if (RegisteredLayerPatterns(Doc) == 0) return;
  Group(1002, "{");
  for (const TLayerPattern& P : Doc.LayerPatterns) {
    if (P.Caption.empty()) continue;
    Group(1000, XDataString(P.Caption, DxfCaptionBytes));
    for (const std::string& States : DxfStateStrings(P.GroupStates, P.LayerStates)) Group(1000, States);
  }
  Group(1002, "}");
}

void TDxfWriter::Applications() {
  // Extended data names its application, which the table registers.
  Group(0, "TABLE");
  Group(2, "APPID");
  Group(70, "     2");
  for (const char* Name : {"ACAD", DxfOwnApp}) {
    Group(0, "APPID");
    Group(2, Name);
    Group(70, "     0");
  }
  Group(0, "ENDTAB");
}

void TDxfWriter::Count() {
  ++Handled;
  if (Options.OnGaugeProgress && Handled - Reported >= WriteProgressStep) {
    Reported = Handled;
    Options.OnGaugeProgress(Handled);
  }
}


void TDxfWriter::Entities() {
  Group(0, "SECTION");
  Group(2, "ENTITIES");
  int32_t Total = 0;
  for (uint8_t K : {lkDots, lkLines, lkCurves, lkArcs, lkTexts}) Total += Doc.Lists[K]->Count();
  if (Options.OnGaugeMaxValKnow) Options.OnGaugeMaxValKnow(Total);
  for (uint8_t K : {lkDots, lkLines, lkCurves, lkArcs, lkTexts}) {
    const TMvkList& List = *Doc.Lists[K];
    for (int i = List.Count() - 1; i >= 0; --i) {
      Count();
      if (const TMvkData* D = List.Item(i); D && Written(*D)) Entity(*D);
    }
  }
  const TMvkList& Sizes = *Doc.Lists[lkSizes];
  for (int i = 0; i < Sizes.Count(); ++i) {
    const auto* S = dynamic_cast<const TMvkSize*>(Sizes.Item(i));
    if (!S) continue;
    for (const TMvkData* Part : S->Parts()) {
      if (!Part) continue;
      Count();
      if (Written(*Part)) Entity(*Part);
    }
  }
  if (Options.OnGaugeProgress) Options.OnGaugeProgress(Handled);
  Group(0, "ENDSEC");
}

void TDxfWriter::Entity(const TMvkData& D) {
  if (const auto* A = dynamic_cast<const TMvkArrow*>(&D)) return Arrow(*A);
  if (const auto* P = dynamic_cast<const TMvkDot*>(&D)) return Dot(*P);
  if (const auto* T = dynamic_cast<const TMvkText*>(&D)) return Text(*T);
  if (const auto* L = dynamic_cast<const TMvkLine*>(&D)) return Line(*L);
  if (const auto* C = dynamic_cast<const TMvkCurve*>(&D)) return Curve(*C);
  if (const auto* A = dynamic_cast<const TMvkArc*>(&D)) return Arc(*A);
}

void TDxfWriter::Start(std::string_view Type, const TMvkData& D) {
  Group(0, Type);
  Group(8, LayerNames[std::min<int>(D.LayerGroup, 15)][std::min<int>(D.Layer, 15)]);
}

void TDxfWriter::Own(std::string_view Tag) {
  Group(1001, DxfOwnApp);
  Group(1000, Tag);
}

void TDxfWriter::OwnLineType(const TMvkData& D) {
  // The names DASHED2, CENTER and PHANTOM stand for two line types each.
  static constexpr std::array<bool, 10> NamedBack{false, true, true, true, false,
                                                  true,  false, true, false, true};
  if (D.SubKind == 0 && D.LineType < NamedBack.size() && NamedBack[D.LineType]) return;
  Own(DxfOwnLineTag);
  Integer(1070, D.LineType);
  Integer(1070, D.SubKind);
}

void TDxfWriter::Dot(const TMvkDot& D) {
  Start("POINT", D);
  Integer(62, DxfColourNumber(D.Color));
  Point(D.GetPos());
  // A point has no DXF line type: its own values go out when it has any.
  if (D.SubKind != 0 || D.LineType != 0) {
    Own(DxfOwnLineTag);
    Integer(1070, D.LineType);
    Integer(1070, D.SubKind);
  }
}

void TDxfWriter::Arrow(const TMvkArrow& A) {
  for (int Side : {1, 2}) {
    TFPoint Head;
    A.GetHeadPoint(Side, Head);
    Start("LINE", A);
    Group(6, "CONTINUOUS");
    Integer(62, DxfColourNumber(A.Color));
    Point(A.GetPos());
    Point(Head, 11);
    // The arrow itself rides on its first line; the second is its twin.
    Own(Side == 1 ? DxfOwnArrowTag : DxfOwnArrowTwinTag);
    if (Side == 1) {
      for (float V : {A.GetPos().X, A.GetPos().Y, A.Direction, A.HeadSpread, A.HeadLength}) OwnReal(V);
      Integer(1070, A.SubKind);
    }
  }
}

void TDxfWriter::Line(const TMvkLine& L) {
  Start("LINE", L);
  Group(6, LineTypeName(L.LineType));
  Integer(62, DxfColourNumber(L.Color));
  Point(L.GetPos());
  Point(L.GetEndPos(), 11);
  if (const auto* H = dynamic_cast<const TMvkHLine*>(&L)) {
    Own(DxfOwnSunLineTag);
    Integer(1070, H->LineType);
    Integer(1070, H->SubKind);
    OwnReal(H->StartHeight);
    OwnReal(H->EndHeight);
    return;
  }
  OwnLineType(L);
}

void TDxfWriter::Polyline(const TMvkData& D, const std::vector<TFPoint>& Points,
                          const TMvkArc* Ellipse) {
  Start("POLYLINE", D);
  Group(6, LineTypeName(D.LineType));
  Integer(62, DxfColourNumber(D.Color));
  Group(66, "  1");
  Group(10, "0");
  Group(20, "0");
  Group(30, "0");
  if (Ellipse) {
    // The ellipse itself, which this program reads instead of the vertices.
    Own(DxfOwnEllipseTag);
    const TMvkArc& E = *Ellipse;
    for (float V : {E.GetPos().X, E.GetPos().Y, E.Tilt, E.EndAngle, E.StartAngle, E.Flatness,
                    E.Radius * E.ScaleFactor}) {
      OwnReal(V);
    }
    Integer(1070, E.LineType);
    Integer(1070, E.SubKind);
  } else {
    OwnLineType(D);
  }
  for (TFPoint P : Points) {
    Start("VERTEX", D);
    Point(P);
    Group(30, "0");
  }
  Start("SEQEND", D);
}

void TDxfWriter::Curve(const TMvkCurve& C) {
  // A polyline without segments has no vertices to write.
  if (C.Count() == 0) return;
  std::vector<TFPoint> Points;
  Points.reserve(static_cast<std::size_t>(C.Count()) + 1);
  for (const auto& S : C.Segments) Points.push_back(S->GetPos());
  Points.push_back(C.Segments.back()->GetEndPos());
  Polyline(C, Points);
}

void TDxfWriter::Arc(const TMvkArc& A) {
  if (A.Flatness != 1.0f) return EllipsePolyline(A);
  const bool Open = A.IsOpenArc();
  Start(Open ? "ARC" : "CIRCLE", A);
  Group(6, LineTypeName(A.LineType));
  Integer(62, DxfColourNumber(A.Color));
  Point(A.GetPos());
  Group(30, "0");
  Length(40, A.Radius * A.ScaleFactor);
  if (Open) {
    // A circle's angles are taken from its tilt, which is normally 0.
    Degrees(50, FoldAngle(A.StartAngle + A.Tilt));
    // An arc that ends at a full turn is written as ending at 360 degrees,
    // so that it reads back so rather than ending at 0.
    if (static_cast<float>(A.EndAngle + A.Tilt) == static_cast<float>(TwoPi)) {
      Group(51, "360.0");
    } else {
      Degrees(51, FoldAngle(A.EndAngle + A.Tilt));
    }
  }
  OwnLineType(A);
}

void TDxfWriter::EllipsePolyline(const TMvkArc& A) {
  // DXF R12 has no ellipse: its outline as a polyline keeps its flatness
  // and tilt, which a circle or arc would lose.
  const Extended Sweep = A.Sweep();
  const double R = std::fabs(A.GetRadius());
  const double Step = R > EllipseTolerance ? 2 * std::acos(1 - EllipseTolerance / R) : TwoPi;
  const int Wanted = static_cast<int>(std::ceil(static_cast<double>(Sweep) / Step));
  const int N = std::clamp(Wanted, MinEllipseSegments, MaxEllipseSegments);
  std::vector<TFPoint> Points;
  Points.reserve(static_cast<std::size_t>(N) + 1);
  for (int i = 0; i < N; ++i) Points.push_back(A.PointAt(A.StartAngle + Sweep * i / N));
  // The last point is the first again for a whole ellipse, the end of an arc.
  Points.push_back(A.IsOpenArc() ? A.PointAt(A.StartAngle + Sweep) : Points.front());
  Polyline(A, Points, &A);
}

void TDxfWriter::Text(const TMvkText& T) {
  const uint8_t Kind = T.GetTextKind();
  // A text of kind 0 carries its own height; the others take their kind's.
  const bool OwnLook = Kind == 0 || Kind >= Doc.CharSets.size();
  const int Tenths = OwnLook ? T.CharHeight : Doc.CharSets[Kind].Height;
  const int Width = OwnLook ? T.CharWidth : Doc.CharSets[Kind].Width;
  Start("TEXT", T);
  Integer(62, DxfColourNumber(T.Color));
  // "%%u" underlines the text in every DXF reader.
  Group(1, ((T.FontStyle & UnderlineStyle) ? "%%u" : "") + FieldText(TTextField::DxfText, T.Text).Written);
  Point(T.GetPos());
  Length(40, static_cast<float>(Tenths / 10.0));
  // The width factor: the character width over the height.
  const float WidthFactor =
      Tenths > 0 && Width > 0 ? static_cast<float>(static_cast<double>(Width) / Tenths) : 1.0f;
  Out.Number(41, WidthFactor, WidthFactor, [](double V) { return V; });
  if (T.IsVertical()) {
    // A vertical DXF text runs down its column at angle 0.
    Degrees(50, T.Angle, HalfPi);
    Group(7, VerticalStyle);
  } else {
    Degrees(50, T.Angle);
    Alignment(T, Tenths / 10.0);
  }
  // What a DXF text cannot hold, and the exact baseline, for this program.
  Own(DxfOwnTextTag);
  for (int V : {int{T.Kind}, int{T.Color}, int{T.Anchor}, int{T.FillBack}, int{T.FontStyle}})
    Integer(1070, V);
  // The look of its kind (its own for kind 0), which the reader gives the kind.
  const int32_t Spacing = OwnLook ? T.CharSpacing : Doc.CharSets[Kind].Spacing;
  for (int32_t V : {Tenths, Width, Spacing}) Integer(1071, V);
  Group(1000, XDataString(T.FontName, DxfFontNameBytes));
  TFPoint End;
  T.GetEndPos(End);
  for (float V : {T.Angle, End.X, End.Y}) OwnReal(V);
  Integer(1070, T.SubKind);
  Integer(1070, T.LineType);
  // The point an elevation label shows the elevation of.
  if (const auto* H = dynamic_cast<const TMvkHeight*>(&T)) {
    OwnReal(H->InsertPos.X * H->ScaleFactor);
    OwnReal(H->InsertPos.Y * H->ScaleFactor);
  }
}

void TDxfWriter::Alignment(const TMvkText& T, double Height) {
  // The text's anchor (TMvkText::SetAnchor numbers them) as the DXF
  // justification: 72 across (left, centre, right), 73 up (baseline,
  // bottom, middle, top), and where along and across the box it lies.
  struct TJustify {
    int H, V;
    double Along, Across;
  };
  static constexpr std::array<TJustify, 10> Justify{{{0, 0, 0, 0},
                                                     {0, 0, 0, 0},
                                                     {1, 0, 0.5, 0},
                                                     {2, 0, 1, 0},
                                                     {2, 2, 1, 0.5},
                                                     {2, 3, 1, 1},
                                                     {1, 3, 0.5, 1},
                                                     {0, 3, 0, 1},
                                                     {0, 2, 0, 0.5},
                                                     {1, 2, 0.5, 0.5}}};
  if (T.Anchor <= 1 || T.Anchor >= Justify.size()) return;
  const TJustify& J = Justify[T.Anchor];
  const TFPoint P = T.GetPos();
  TFPoint E;
  T.GetEndPos(E);
  const double Up = static_cast<double>(T.Angle) + HalfPi;
  const double X = P.X + J.Along * (E.X - P.X) + J.Across * Height * std::cos(Up);
  const double Y = P.Y + J.Along * (E.Y - P.Y) + J.Across * Height * std::sin(Up);
  Integer(72, J.H);
  Point({static_cast<float>(X), static_cast<float>(Y)}, 11);
  Integer(73, J.V);
}

}  // namespace

bool DxfWritesBucket(const TMvkWorkData& Doc, int Group, int Layer, const TDxfWriteOptions& Options) {
  switch (Options.Range) {
    case dwActiveGroup:
      return Group == Doc.ActiveGroup();
    case dwShownData:
      return Doc.GroupStates[Group & 15] != 0 && Doc.LayerStates[Group & 15][Layer & 15] != 0;
    default:
      return true;
  }
}

bool DxfWritesEntity(const TMvkWorkData& Doc, const TMvkData& D, const TDxfWriteOptions& Options) {
  if (!DxfWritesBucket(Doc, std::min<int>(D.LayerGroup, 15), std::min<int>(D.Layer, 15), Options)) return false;
  // Points and texts are written whatever their line type.
  const bool Figure = !dynamic_cast<const TMvkDot*>(&D) && !dynamic_cast<const TMvkText*>(&D);
  return !(Figure && !Options.AuxLines && D.LineType == AuxLineType);
}

std::string DxfDrawingText(const TMvkWorkData& Doc, const TDxfWriteOptions& Options) {
  std::string Text;
  TDxfWriter(Doc, Options, [&Text](const char* Data, std::size_t Size) {
    Text.append(Data, Size);
    return true;
  }).Write();
  return Text;
}

bool WriteDxfDrawing(QIODevice& Out, const TMvkWorkData& Doc, const TDxfWriteOptions& Options) {
  return TDxfWriter(Doc, Options, [&Out](const char* Data, std::size_t Size) {
           const auto N = static_cast<qint64>(Size);
           return Out.write(Data, N) == N;
         }).Write();
}
