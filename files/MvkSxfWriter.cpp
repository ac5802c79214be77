#include "files/MvkSxfWriter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasBase.h"
#include "core/MvkCurve.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "core/MvkGeometry.h"
#include "files/MvkSxfColours.h"
#include "files/MvkSxfLineTypes.h"
#include "files/MvkSxfReadState.h"
#include "files/MvkSxfWriteState.h"
#include "files/sxf/SxfNames.h"
#include "platform/Cp932.h"

namespace {

// The entity lists written, in their order.
constexpr int WrittenLists[] = {lkDots, lkLines, lkCurves, lkArcs, lkTexts, lkSizes};
// The SXF colours this writer names among the predefined ones.
constexpr int32_t Black = 1, White = 8, LightGray = 15;
// The last SXF colour number.
constexpr int32_t LastColour = 255;

// A point in the drawing's own millimetres as the shortest decimals.
sxf::TPoint2 Pt(TFPoint P) { return {SxfShortest(P.X, 1), SxfShortest(P.Y, 1)}; }

sxf::TUserColour Rgb(TColor C) {
  return {static_cast<int32_t>(C & 0xFF), static_cast<int32_t>((C >> 8) & 0xFF),
          static_cast<int32_t>((C >> 16) & 0xFF)};
}

bool HasData(const TMvkWorkData& Doc, int g, int l) {
  for (int List : {lkDots, lkLines, lkCurves, lkArcs, lkTexts, lkSizes, lkPaints}) {
    if (Doc.Lists[List]->LayerCount(g, l) > 0) return true;
  }
  return false;
}

class TWriter {
 public:
  TWriter(const TMvkWorkData& Doc, const TSxfWriteOptions& O) : S{Doc, O} {}

  sxf::TDrawing Build() {
    int32_t Total = 0;
    for (int List : WrittenLists) Total += S.Doc.Lists[List]->Count();
    if (S.Options.OnGaugeMaxValKnow) S.Options.OnGaugeMaxValKnow(Total);
    Layers();
    Colours();
    LineTypes();
    PaintCurves();
    Fills();
    Groups();
    Survey();
    Sheet();
    return std::move(D);
  }

 private:
  TSxfWriteState S;
  sxf::TDrawing D;
  std::vector<int32_t> PaintColours;  // SXF colour of each paint of list 5
  int32_t SurveyLayer = 0;
  bool WroteFills = false, WroteSurvey = false;
  std::array<bool, 16> Used{};

  void Layers() {
    auto& L = D.Tables.Layers;
    for (int g = 0; g < 16; ++g) {
      for (int l = 0; l < 16; ++l) {
        if (!SxfWritesLayer(S.Doc, g, l)) continue;
        Used[g] = true;
        S.LayerNumbers[g][l] = static_cast<int32_t>(L.size() + 1);
        const bool Shown = S.Doc.GroupStates[g] >= 1 && S.Doc.LayerStates[g][l] > 0;
        // The name as it is, blanks too: it comes back unchanged.
        L.push_back({OwnSxfLayerName(g, l, S.Name(S.Doc.LayerNames[g][l], LayerNameFieldBytes)), Shown ? 1 : 0});
      }
    }
    SurveyLayerEntry(L);
  }

  // The survey layer follows the drawing's layers in every file, points or
  // none. The survey points' figures go on it (SxfSurveyLayer), named so
  // that it reads back as that layer, never as one of the drawing's; with
  // no points it is the bare name, which names no layer on reading.
  void SurveyLayerEntry(std::vector<sxf::TLayer>& L) {
    const std::string Name = mvk::Utf8ToCp932("測点");
    const TSxfSurveyLayer At = SxfWrittenSurveyPoints(S.Doc) > 0 ? SxfSurveyLayer(S.Doc) : TSxfSurveyLayer{};
    L.push_back({At.Group >= 0 ? OwnSxfLayerName(At.Group, At.Layer, Name) : Name, 1});
    SurveyLayer = static_cast<int32_t>(L.size());
  }

  void Colours() {
    auto& T = D.Tables;
    T.PredefinedColours = {"black", "white", "lightgray"};
    if (S.Options.ColourMode == 0) {
      // Every colour an entity may carry (pens 1..6 and the mark,
      // grey, complement and dimension colours) has its user colour; a pen
      // shown in a predefined colour is written as that colour.
      for (int c = 1; c <= 10; ++c) T.UserColours.push_back(Rgb(S.Options.Colors[c]));
      for (uint8_t Pen = 1; Pen <= 6; ++Pen) {
        if (const int32_t P = S.PenPredefinedColour(Pen)) {
          T.PredefinedColours.push_back(sxf::PredefinedColourName(P));
        }
      }
    } else {
      const auto& Print = S.Doc.PrintSetting.LColor;
      std::vector<TColor> Written;
      for (std::size_t j = 0; j < Print.size(); ++j) {
        if (Print[j] == 0) continue;
        auto It = std::find(Written.begin(), Written.end(), Print[j]);
        if (It == Written.end() && Written.size() < LastColour - 16) {
          Written.push_back(Print[j]);
          T.UserColours.push_back(Rgb(Print[j]));
          It = Written.end() - 1;
        }
        if (It != Written.end()) S.PrintMap[j] = static_cast<uint8_t>(It - Written.begin() + 1);
      }
    }
    const auto UserCount = static_cast<int32_t>(T.UserColours.size());
    std::vector<TColor> Fills;
    const TMvkList& Paints = *S.Doc.Lists[lkPaints];
    for (int i = 0; i < Paints.Count(); ++i) {
      const TColor C = static_cast<const TMvkPaint*>(Paints.Item(i))->FillColor;
      const auto It = std::find(Fills.begin(), Fills.end(), C);
      if (It != Fills.end()) {
        PaintColours.push_back(17 + UserCount + static_cast<int32_t>(It - Fills.begin()));
        continue;
      }
      const int32_t N = 17 + UserCount + static_cast<int32_t>(Fills.size());
      if (N > LastColour) {
        PaintColours.push_back(LastColour);
        continue;
      }
      Fills.push_back(C);
      T.UserColours.push_back(Rgb(C));
      PaintColours.push_back(N);
    }
  }

  void LineTypes() {
    auto& T = D.Tables;
    for (int32_t N : WrittenSxfLineTypes()) T.PredefinedLineTypes.push_back(sxf::PredefinedLineTypeName(N));
    if (S.Options.AuxLines && S.Options.ColourMode == 0) {
      T.UserLineTypes.push_back(AuxiliaryLineType());
      S.AuxLineType = 16;
    }
    T.Widths = {0.13};
    T.TextFonts = {mvk::Utf8ToCp932("ＭＳ ゴシック")};
  }

  // One invisible composite curve per paint, in list order, so that the
  // n-th curve is the n-th paint's outline.
  void PaintCurves() {
    const TMvkList& Paints = *S.Doc.Lists[lkPaints];
    for (int i = 0; i < Paints.Count(); ++i) {
      const auto& P = static_cast<const TMvkPaint&>(*Paints.Item(i));
      sxf::TCompositeCurve C{static_cast<int32_t>(i + 1), 1, 1, 1, 0, {}};
      std::vector<sxf::TFeature> Parts;
      for (const auto& Part : P.Boundary) OutlinePart(*Part, Parts);
      if (!Closed(P)) std::reverse(Parts.begin(), Parts.end());
      C.Features = std::move(Parts);
      D.Curves.push_back(std::move(C));
    }
  }

  static TFPoint PartStart(const TMvkData& Part) {
    TFPoint P = Part.GetPos();
    if (const auto* A = dynamic_cast<const TMvkArc*>(&Part)) {
      A->Reversed == 1 ? A->GetEndPoint(P) : A->GetStartPoint(P);
    }
    return P;
  }
  static TFPoint PartEnd(const TMvkData& Part) {
    TFPoint P = Part.GetPos();
    if (const auto* A = dynamic_cast<const TMvkArc*>(&Part)) {
      A->Reversed == 1 ? A->GetStartPoint(P) : A->GetEndPoint(P);
    } else {
      Part.GetEndPos(P);
    }
    return P;
  }
  static bool Closed(const TMvkPaint& P) {
    if (P.Boundary.empty()) return true;
    return FPointDistance(PartStart(*P.Boundary.front()), PartEnd(*P.Boundary.back())) < 0.00001;
  }

  void OutlinePart(const TMvkData& Part, std::vector<sxf::TFeature>& Out) {
    const sxf::TLineStyle St{0, 1, 1, 1};
    if (const auto* C = dynamic_cast<const TMvkCurve*>(&Part)) {
      if (C->Count() == 0) return;
      sxf::TPolyline P{St, {}};
      for (const auto& Seg : C->Segments) P.Points.push_back(Pt(Seg->GetPos()));
      const TFPoint E = C->Segments.back()->GetEndPos();
      P.Points.push_back(Pt(E));
      Out.push_back(std::move(P));
    } else if (const auto* A = dynamic_cast<const TMvkArc*>(&Part)) {
      const sxf::TPoint2 C = Pt(A->GetPos());
      const double R = SxfShortest(A->GetRadius(), 1);
      const double Start = NormalisedDegrees(A->StartAngle), End = NormalisedDegrees(A->EndAngle);
      if (A->Flatness == 1.0f) {
        Out.push_back(SxfCircularArc(St, C.X, C.Y, R, *A));
      } else {
        Out.push_back(sxf::TEllipseArc{St, C.X, C.Y, R, SxfShortest(A->GetRadius() * A->Flatness, 1),
                                       0, NormalisedDegrees(A->Tilt), Start, End});
      }
    } else {
      TFPoint E;
      Part.GetEndPos(E);
      Out.push_back(sxf::TPolyline{St, {Pt(Part.GetPos()), Pt(E)}});
    }
  }

  void Fills() {
    const TMvkList& Paints = *S.Doc.Lists[lkPaints];
    if (Paints.Count() == 0) return;
    sxf::TCompositeFigure Solid{"solid", 1, {}};
    for (bool White : {false, true}) {
      for (int i = 0; i < Paints.Count(); ++i) {
        const auto& P = static_cast<const TMvkPaint&>(*Paints.Item(i));
        if (P.State == stDeleted || (P.BrushStyle == 1) != White) continue;
        Solid.Features.push_back(sxf::TColourFill{S.LayerNumbers[P.LayerGroup][P.Layer],
                                                  White ? ::White : PaintColours[i], i + 1, {}});
        S.Tick();
      }
    }
    WroteFills = !Solid.Features.empty();
    D.Figures.push_back(std::move(Solid));
  }

  static double GroupFactor(int32_t Scale) { return Scale > 0 ? Scale / 100.0 : 1.0; }
  std::string FigureName(int g) const { return OwnSxfFigureName(g, S.Name(S.Doc.GroupNames[g], GroupNameFieldBytes)); }

  // A group that holds nothing is placed too when its scale is not 1:1 or
  // it has a name, so that they come back (a reader takes 1:1 for the
  // others). A
  // scale of 0 or below is never written: such a group is drawn at 1:1.
  void Groups() {
    for (int g = 0; g < 16; ++g) {
      Used[g] = Used[g] || (S.Doc.GroupScales[g] > 0 && S.Doc.GroupScales[g] != 100) || !S.Doc.GroupNames[g].empty();
    }
    for (int g = 0; g < 16; ++g) {
      if (!Used[g]) continue;
      S.Factor = GroupFactor(S.Doc.GroupScales[g]);
      sxf::TCompositeFigure F{FigureName(g), 1, {}};
      for (int List : WrittenLists) {
        const TMvkList& L = *S.Doc.Lists[List];
        for (int i = 0; i < L.Count(); ++i) {
          const TMvkData& E = *L.Item(i);
          if (E.LayerGroup != g) continue;
          S.Tick();
          if (E.State != stDeleted) WriteSxfEntity(S, List, E, g, E.Layer, F.Features);
        }
      }
      D.Figures.push_back(std::move(F));
    }
    S.Factor = 1;
  }

  void Survey();
  void Sheet();
};

// Marker codes of each survey point symbol (0 and 13 up: a point).
struct TSymbolMarks {
  int32_t First, Second;
  double SecondScale;
};
constexpr TSymbolMarks SymbolMarks[13] = {{3, 0, 0},   {4, 0, 0},   {7, 0, 0},   {2, 0, 0},
                                          {2, 0, 0},   {2, 0, 0},   {2, 4, 0.5}, {2, 2, 0.7},
                                          {6, 0, 0},   {6, 0, 0},   {5, 0, 0},   {5, 4, 0.5},
                                          {5, 7, 0.5}};

// Survey points are written when their group is shown, those of the kinds
// shown.
bool SurveyShown(const TMvkWorkData& Doc) {
  const int Group = Doc.SurveyGroup - 1;
  return Doc.SurveyGroup == 0 || (Group <= 15 && Doc.GroupStates[Group] >= 1);
}
bool SurveyPointWritten(const TMvkWorkData& Doc, const TMvkServey* P) {
  return P && P->PointKind < Doc.SurveyKindShown.size() && Doc.SurveyKindShown[P->PointKind];
}

void TWriter::Survey() {
  const TMvkWorkData& Doc = S.Doc;
  if (!SurveyShown(Doc)) return;
  sxf::TCompositeFigure F{"servey", 1, {}};
  for (const auto& P : Doc.SurveyPoints) {
    if (!SurveyPointWritten(Doc, P.get())) continue;
    const sxf::TPoint2 At = Pt(P->GetPos());
    F.Features.push_back(sxf::TPointMarker{SurveyLayer, Black, At.X, At.Y, 3, 0, 1});
    const TSymbolMarks M = P->Symbol < 13 ? SymbolMarks[P->Symbol] : SymbolMarks[0];
    const double Angle = P->Symbol == 9 ? 180 : 0;
    F.Features.push_back(sxf::TPointMarker{SurveyLayer, Black, At.X, At.Y, M.First, Angle, 0.5});
    if (M.Second) {
      F.Features.push_back(
          sxf::TPointMarker{SurveyLayer, Black, At.X, At.Y, M.Second, 0, M.SecondScale});
    }
    for (std::size_t i = 0; i < P->Labels.size(); ++i) {
      if (!P->Labels[i] || !Doc.SurveyLabelShown[i]) continue;
      sxf::TText T{SurveyLayer, Black, 1, {}};
      if (SxfTextPartOf(S, *P->Labels[i], T.Part)) F.Features.push_back(std::move(T));
    }
  }
  WroteSurvey = !F.Features.empty();
  if (WroteSurvey) D.Figures.push_back(std::move(F));
}

void TWriter::Sheet() {
  static const char* const PaperNames[] = {"A0", "A1", "A2", "A3", "A4", "2A", "3A", "4A", "5A"};
  const uint8_t Paper = S.Doc.PaperSizeIndex;
  const int32_t Long = PaperLongSide(static_cast<TPaperSize>(std::min<int>(Paper, Zukei)));
  sxf::TSheet Sheet{Paper <= A5A ? PaperNames[Paper] : "Zukei", Paper <= A4 ? Paper : 9, 1, Long,
                    static_cast<int32_t>(std::nearbyint(Long / std::sqrt(2.0))), {}};
  auto Locate = [&](const std::string& Name, double Ratio) {
    Sheet.Features.push_back(sxf::TLocate{0, Name, 0, 0, 0, Ratio, Ratio});
  };
  if (WroteFills) Locate("solid", 1);
  for (int g = 0; g < 16; ++g) {
    if (Used[g]) Locate(FigureName(g), 1 / GroupFactor(S.Doc.GroupScales[g]));
  }
  if (WroteSurvey) Locate("servey", 1);
  D.Sheets.push_back(std::move(Sheet));
}

}  // namespace

int32_t TSxfWriteState::Colour(uint8_t C, int Group) const {
  if (Options.ColourMode == 0) {
    if (const int32_t P = PenPredefinedColour(C)) return P;
    return C == 0 ? LightGray : (C <= 10 ? 16 + C : LightGray);
  }
  // Print colours exist for the pens 1..6 only; other colours print black.
  if (C < 1 || C > 6) return Black;
  const uint8_t M = PrintMap[(Group & 15) * 6 + C - 1];
  return M == 0 ? Black : 16 + M;
}

std::string TSxfWriteState::Name(const std::string& Text, std::size_t MaxBytes) const {
  return FieldValue(SxfStringField(Options.Form), Text, MaxBytes);
}

int32_t TSxfWriteState::LineType(uint8_t L) const { return LineTypeToSxf(L, AuxLineType); }

bool TSxfWriteState::SkipsLineType(uint8_t L) const {
  return L == 9 && !(Options.AuxLines && Options.ColourMode == 0);
}

int32_t TSxfWriteState::PenPredefinedColour(uint8_t Pen) const {
  const int32_t P = SxfPredefinedColourOfPen(Pen);
  if (P == 0 || Options.ColourMode != 0) return 0;
  return Options.Colors[Pen] == SxfPredefinedColour(P) ? P : 0;
}

void TSxfWriteState::Tick() {
  if (++Progress % 30 == 0 && Options.OnGaugeProgress) Options.OnGaugeProgress(Progress);
}

// An empty layer named by the user (or by the file it came from) keeps its
// name, one of blanks too.
bool SxfWritesLayer(const TMvkWorkData& Doc, int g, int l) {
  return HasData(Doc, g, l) || !Doc.LayerNames[g][l].empty();
}

TSxfSurveyLayer SxfSurveyLayer(const TMvkWorkData& Doc) {
  const int Home = Doc.SurveyGroup >= 1 && Doc.SurveyGroup <= 16 ? Doc.SurveyGroup - 1 : 0;
  // The survey group first, then the groups at its scale, so that the
  // points stay at the scale they were drawn at while any such group has
  // room; then any group.
  std::vector<int> Order{Home};
  for (const bool SameScale : {true, false}) {
    for (int i = 1; i < 16; ++i) {
      const int g = (Home + i) % 16;
      if ((Doc.GroupScales[g] == Doc.GroupScales[Home]) == SameScale) Order.push_back(g);
    }
  }
  for (int g : Order) {
    for (int l = 0; l < 16; ++l) {
      if (!SxfWritesLayer(Doc, g, l)) return {g, l};
    }
  }
  return {};
}

int SxfWrittenSurveyPoints(const TMvkWorkData& Doc) {
  if (!SurveyShown(Doc)) return 0;
  int N = 0;
  for (const auto& P : Doc.SurveyPoints) N += SurveyPointWritten(Doc, P.get()) ? 1 : 0;
  return N;
}

TSxfForm SxfFormOf(const QString& FileName) {
  return FileName.endsWith(QStringLiteral(".sfc"), Qt::CaseInsensitive) ? TSxfForm::FeatureComment : TSxfForm::Step21;
}

TTextField SxfStringField(TSxfForm Form) {
  return Form == TSxfForm::FeatureComment ? TTextField::SfcString : TTextField::StepString;
}

sxf::TDrawing BuildSxfDrawing(const TMvkWorkData& Doc, const TSxfWriteOptions& Options) {
  return TWriter(Doc, Options).Build();
}
