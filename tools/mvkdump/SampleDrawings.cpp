/*
 * Builds the sample documents in code. Each builder adds one family of entities to the document it
 * is given, through Put for those kept in lists and directly into SurveyPoints and Parcels for the
 * survey. Builders pairs names with these functions, and both public functions go through it and
 * Build, so a drawing asked for by name is built just as in the full set. Every call makes new
 * documents, which belong to the caller.
 */
#include "tools/mvkdump/SampleDrawings.h"

#include <functional>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "platform/Cp932.h"

namespace {

using TBuilder = std::function<void(TMvkWorkData&)>;

void Put(TMvkWorkData& D, int Kind, std::unique_ptr<TMvkData> E) {
  // Group and layer are read through Raw because C++ leaves the order of argument evaluation open:
  // a move into a by-value parameter could empty E before its fields are read.
  TMvkData* Raw = E.get();
  D.Lists[static_cast<std::size_t>(Kind)]->AppendInLayer(Raw->LayerGroup, Raw->Layer, std::move(E));
}

std::unique_ptr<TMvkLine> MakeLine(TFPoint A, TFPoint B, uint8_t Colour = 1, uint8_t Group = 0,
                                   uint8_t Layer = 0, uint8_t Type = 1) {
  // The constructor takes the layer before the group, the reverse of this helper, and as both are
  // uint8_t a swap would compile. MakeLine({0, 0}, {0, 50}, 2, 1, 3, 2) is colour 2, group 1,
  // layer 3, line type 2.
  return std::make_unique<TMvkLine>(A, 0, B, Type, Colour, stNormal, Layer, Group);
}

std::unique_ptr<TMvkText> MakeText(const char* Utf8, TFPoint P, uint8_t Kind = 2, uint8_t Group = 0,
                                   uint8_t Layer = 0) {
  // The end point lies a fixed 10 units to the right, whatever the length of the text.
  return std::make_unique<TMvkText>(P, 0, Kind, mvk::Utf8ToCp932(Utf8), 0.0f,
                                    TFPoint{P.X + 10, P.Y}, stNormal, Layer, Group);
}

std::unique_ptr<TMvkArc> MakeArc(TFPoint C, float R, float Flat, float Start, float End, float Tilt,
                                 uint8_t Group = 0) {
  // Tilt, end, start, flatness and radius go in the reverse of this helper's order; all are
  // floats, so a mix-up would compile.
  return std::make_unique<TMvkArc>(C, 0, Tilt, End, Start, Flat, R, 1, 2, stNormal, 0, Group);
}

void Settings(TMvkWorkData& D) {
  D.PaperSizeIndex = 2;
  D.CurColorNo = 1;
  D.CurLineType = 1;
  D.DrawingMemo = mvk::Utf8ToCp932("見本図面");
  for (int g = 0; g < 16; ++g) {
    D.GroupStates[g] = 2;
    D.GroupScales[g] = 10000;
    for (int l = 0; l < 16; ++l) D.LayerStates[g][l] = 2;
  }
  // Has to follow the loop, which would set these states back to 2.
  D.GroupStates[0] = 3;
  D.LayerStates[0][0] = 3;
  D.GroupNames[0] = mvk::Utf8ToCp932("平面図");
  D.GroupScales[1] = 20000;
  D.LayerNames[0][1] = mvk::Utf8ToCp932("壁芯");
  for (int k = 1; k <= 11; ++k) {
    D.CharSets[k] = TCharSet{};
    // k = 1 to 5 gives 2 to 6, k = 6 gives 1 and k = 11 gives 6 again, so the colour stays within
    // 1 to 6. The sizes below run from 25 to 75, different for each kind.
    D.CharSets[k].Color = static_cast<uint8_t>(k % 6 + 1);
    D.CharSets[k].Height = static_cast<int16_t>(20 + 5 * k);
    D.CharSets[k].Width = static_cast<int16_t>(20 + 5 * k);
    D.CharSets[k].FontName = mvk::Utf8ToCp932("ＭＳ ゴシック");
  }
  D.ShadowLatitude = 35.5;
  D.ShadowDeclination = -23.45;
}

void Points(TMvkWorkData& D) {
  Put(D, lkAuxPoints, std::make_unique<TMvkDot>(TFPoint{5, 5}, 0, 9, stNormal, 0, 0));
  Put(D, lkDots, std::make_unique<TMvkDot>(TFPoint{10, 10}, 0, 3, stNormal, 1, 0));
  Put(D, lkDots, std::make_unique<TMvkArrow>(TFPoint{20, 10}, 0.5f, 0.3f, 3.0f, 2, stNormal, 0, 1));
}

void Lines(TMvkWorkData& D) {
  Put(D, lkLines, MakeLine({0, 0}, {100, 0}));
  Put(D, lkLines, MakeLine({0, 0}, {0, 50}, 2, 1, 3, 2));
  auto Sun = std::make_unique<TMvkHLine>(TFPoint{10, 10}, TFPoint{30, 10}, 1, 4, stNormal, 2, 0);
  Put(D, lkLines, std::move(Sun));
}

void Curves(TMvkWorkData& D) {
  auto C = std::make_unique<TMvkCurve>(TFPoint{0, 20}, 0, 3, 2, stNormal, 0, 0);
  // The segments join at (10,25), and the first starts at the curve's own position.
  C->Add(MakeLine({0, 20}, {10, 25}, 2, 0, 0, 3));
  C->Add(MakeLine({10, 25}, {20, 20}, 2, 0, 0, 3));
  Put(D, lkCurves, std::move(C));
}

void Arcs(TMvkWorkData& D) {
  Put(D, lkArcs, MakeArc({50, 50}, 10, 1, 0, 0, 0));
  Put(D, lkArcs, MakeArc({80, 50}, 5, 1, 0.5f, 2.5f, 0));
  Put(D, lkArcs, MakeArc({110, 50}, 8, 0.5f, 0, 0, 0.25f, 1));
}

void Paints(TMvkWorkData& D) {
  auto P = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{10, 10}, 0, 0x0000FF00u, stNormal, 0, 0);
  P->AppendBoundary(MakeLine({0, 0}, {10, 0}));
  P->AppendBoundary(MakeLine({10, 0}, {10, 10}));
  P->AppendBoundary(MakeLine({10, 10}, {0, 0}));
  Put(D, lkPaints, std::move(P));
  auto Q = std::make_unique<TMvkPaint>(TFPoint{40, 40}, 0, TFPoint{60, 60}, 2, 0x000000FFu, stNormal, 0, 0);
  // Centre (50,50) and radius 10 reach from 40 to 60 on both axes, the same extent as the corners
  // given to Q.
  auto Round = MakeArc({50, 50}, 10, 1, 0, 0, 0);
  Q->AppendBoundary(std::move(Round));
  Put(D, lkPaints, std::move(Q));
}

void Pictures(TMvkWorkData& D) {
  // An absolute link that exists nowhere: the drawing reads the same on
  // every machine, and readers meet a missing picture.
  auto I = std::make_unique<TMvkImage>(TFPoint{10, 80}, 90.0f, "/nonexistent/morvek/site.png",
                                       stNormal, 0, 0);
  I->SetEndPos({40, 60});
  Put(D, lkImages, std::move(I));
}

void Texts(TMvkWorkData& D) {
  Put(D, lkTexts, MakeText("平面図 1/100", {10, 150}));
  auto Own = std::make_unique<TMvkText>(TFPoint{10, 170}, 0, 0, "Own style", 0.5f, TFPoint{40, 185},
                                        stNormal, 1, 0);
  Own->SetAttr(2, 35);
  Own->SetAttr(3, 30);
  Own->SetAttr(4, 2);
  Own->SetFontName(mvk::Utf8ToCp932("ＭＳ 明朝"));
  Own->SetFontStyle(1);
  Own->Anchor = 5;
  Put(D, lkTexts, std::move(Own));
  // The circled digit is in CP932 but not in JIS X 0208, so this text needs a true CP932
  // conversion.
  auto Vertical = MakeText("縦書き①", {100, 150}, 3);
  Vertical->SetVertical(true);
  Put(D, lkTexts, std::move(Vertical));
}

void Sizes(TMvkWorkData& D) {
  auto S = std::make_unique<TMvkSize>(TFPoint{0, 0}, 0, 1, 2, TFPoint{100, 0}, 7, stNormal, 0, 0);
  // The extension lines stand at x = 0 and x = 100, and the dimension line joins them at y = 8
  // with marks of opposite direction at its ends.
  S->ExtLine1 = MakeLine({0, 0}, {0, 10}, 7);
  S->ExtLine2 = MakeLine({100, 0}, {100, 10}, 7);
  S->DimLine1 = MakeLine({0, 8}, {100, 8}, 7);
  S->Mark1 = std::make_unique<TMvkArrow>(TFPoint{0, 8}, 1.5708f, 0.26f, 2.5f, 7, stNormal, 0, 0);
  S->Mark2 = std::make_unique<TMvkArrow>(TFPoint{100, 8}, -1.5708f, 0.26f, 2.5f, 7, stNormal, 0, 0);
  S->Label = MakeText("1,000", {45, 9});
  Put(D, lkSizes, std::move(S));
}

std::unique_ptr<TMvkServey> SurveyPoint(int Number, double X, double Y) {
  // The place on the drawing comes from the number alone, (20,5) for point 2, and is independent
  // of the survey coordinates, which the constructor takes as Y, then X.
  const TFPoint P{static_cast<float>(Number * 10), 5.0f};
  auto S = std::make_unique<TMvkServey>(P, "K" + std::to_string(Number), 1, 30, 2, 0.0f, Y, X,
                                        stNormal, 0, 0);
  S->Labels[0] = MakeText(std::to_string(Number).c_str(), P);
  S->Labels[1] = MakeText(S->Name.c_str(), P);
  S->Labels[2] = MakeText(" ", P);
  S->Labels[3] = MakeText("境界杭", P);
  return S;
}

void Survey(TMvkWorkData& D) {
  // Slot 0 stays empty so that the index equals the point number, which the parcel's Points use.
  D.SurveyPoints.resize(4);
  D.SurveyPoints[1] = SurveyPoint(1, 100.0, 200.0);
  D.SurveyPoints[2] = SurveyPoint(2, 110.5, 200.0);
  D.SurveyPoints[3] = SurveyPoint(3, 110.5, 212.25);
  auto K = std::make_unique<TMvkKakuti>();
  K->Points = {1, 2, 3};
  // The right triangle of points 1 to 3: 10.5 * 12.25 / 2 = 64.3125. A changed coordinate has to
  // be carried over here and to the area label.
  K->Area = 64.3125;
  K->NameLabel = MakeText("1-2", {10, 10});
  K->CategoryLabel = MakeText("宅地", {10, 15});
  K->OwnerLabel = MakeText("", {10, 20});
  K->AreaLabel = MakeText("64.31", {10, 25});
  D.Parcels.push_back(std::move(K));
}

void Objects(TMvkWorkData& D) {
  auto O = std::make_unique<TMvkObj>(TFPoint{150, 150}, stNormal, 0, 0);
  O->SetEndPos({190, 120});
  O->SetObject(1, {1, 2, 3, 4, 5, 6, 7, 8});
  Put(D, lkObjects, std::move(O));
}

void Everything(TMvkWorkData& D) {
  Settings(D);
  // A new family needs an entry here as well as in Builders, or "all" will lack it.
  for (const TBuilder& B : {TBuilder(Points), TBuilder(Lines), TBuilder(Curves), TBuilder(Arcs), TBuilder(Paints),
                            TBuilder(Pictures), TBuilder(Texts), TBuilder(Sizes), TBuilder(Survey),
                            TBuilder(Objects)}) {
    B(D);
  }
}

const std::vector<std::pair<std::string, TBuilder>>& Builders() {
  // Made on the first call and kept, so the returned reference stays valid. Only "all" and
  // "all-a3" run Settings; the others keep what the TMvkWorkData constructor sets.
  static const std::vector<std::pair<std::string, TBuilder>> List = {
      {"empty", [](TMvkWorkData&) {}},
      {"points", Points},
      {"lines", Lines},
      {"curves", Curves},
      {"arcs", Arcs},
      {"paints", Paints},
      {"pictures", Pictures},
      {"texts", Texts},
      {"sizes", Sizes},
      {"survey", Survey},
      {"objects", Objects},
      {"all", Everything},
      // The same on the sheet most exchanged drawings use.
      {"all-a3",
       [](TMvkWorkData& D) {
         // Comes first because Settings, called inside it, writes paper size 2 and would undo the
         // next line.
         Everything(D);
         D.PaperSizeIndex = 3;
       }},
  };
  return List;
}

std::unique_ptr<TMvkWorkData> Build(const std::string& Name, const TBuilder& B) {
  auto D = std::make_unique<TMvkWorkData>(Name + ".mvk", Name + ".mvk");
  B(*D);
  return D;
}

}  // namespace

std::vector<std::pair<std::string, std::unique_ptr<TMvkWorkData>>> SampleDrawings() {
  std::vector<std::pair<std::string, std::unique_ptr<TMvkWorkData>>> Result;
  for (const auto& [Name, B] : Builders()) Result.emplace_back(Name, Build(Name, B));
  return Result;
}

std::unique_ptr<TMvkWorkData> SampleDrawing(const std::string& Name) {
  for (const auto& [N, B] : Builders()) {
    if (N == Name) return Build(N, B);
  }
  return nullptr;
}
