// Dimensions as the dimension command builds them, written as DXF and SXF
// and read back: DXF keeps their parts as plain lines and texts, SXF keeps
// them as dimension features.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "SxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkDxfWriter.h"
#include "files/MvkSxfReader.h"
#include "files/MvkSxfWriter.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"

namespace {
// Named, so that the helpers meet no namesakes of the unity build.
namespace dimension_round_trip {

constexpr uint8_t kColour = 7;

std::unique_ptr<TMvkLine> Line(TFPoint A, TFPoint B) {
  return std::make_unique<TMvkLine>(A, 0, B, 1, kColour, 0, 0, 0);
}
// Bearings are in radians: 1.5707964, a quarter turn, is east and 4.712389, three quarters, is
// west. The result has the type of a dot, so arrows and dots fit the same mark members.
std::unique_ptr<TMvkDot> Arrow(TFPoint At, float Bearing) {
  return std::make_unique<TMvkArrow>(At, Bearing, 0.2617994f, 2.5f, kColour, 0, 0, 0);
}
std::unique_ptr<TMvkText> Label(TFPoint A, TFPoint B, const std::string& Text, float Angle = 0) {
  auto T = std::make_unique<TMvkText>(A, 0, 11, Text, Angle, B, 0, 0, 0);
  T->Color = kColour;
  return T;
}

// A horizontal dimension of 40 mm at 1:100 ("4,000") with arrows, a radius
// placed outside its circle ("ｒ10", one arrow) and a diameter inside
// ("φ20", dots).
void PutDimensions(TMvkWorkData& D) {
  // The fourth argument is the kind: 1 for this horizontal dimension, 4 for the radius and 3 for
  // the diameter below. The tests find the dimensions again by these numbers.
  auto H = std::make_unique<TMvkSize>(TFPoint{10, 100}, 0, 0, 1, TFPoint{50, 100}, kColour, 0, 0, 0);
  // Both extension lines run to 117, two past the dimension line at 115, so their far ends cannot
  // be mistaken for its ends.
  H->ExtLine1 = Line({10, 100}, {10, 117});
  H->ExtLine2 = Line({50, 100}, {50, 117});
  H->DimLine1 = Line({10, 115}, {50, 115});
  H->Mark1 = Arrow({10, 115}, 1.5707964f);
  H->Mark2 = Arrow({50, 115}, 4.712389f);
  H->Label = Label({26, 116}, {34, 116}, "4,000");
  D.Lists[lkSizes]->InsertData(std::move(H));

  auto R = std::make_unique<TMvkSize>(TFPoint{100, 50}, 0, 2, 4, TFPoint{110, 50}, kColour, 0, 0, 0);
  R->DimLine1 = Line({110, 50}, {130, 50});
  // Mark1 stays empty: a radius has an arrow only where its line meets the circle.
  R->Mark2 = Arrow({110, 50}, 1.5707964f);
  // The literal is split because a hex escape takes in every hex digit that follows; unsplit, the
  // digits of "10" would become part of \x92.
  R->Label = Label({130, 49}, {138, 49}, "\x82\x92" "10");
  D.Lists[lkSizes]->InsertData(std::move(R));

  auto Dia = std::make_unique<TMvkSize>(TFPoint{0, 0}, 0, 0, 3, TFPoint{0, 0}, kColour, 0, 0, 0);
  Dia->DimLine1 = Line({140, 50}, {160, 50});
  Dia->Mark1 = std::make_unique<TMvkDot>(TFPoint{140, 50}, 0, kColour, 0, 0, 0);
  Dia->Mark2 = std::make_unique<TMvkDot>(TFPoint{160, 50}, 0, kColour, 0, 0, 0);
  Dia->Label = Label({146, 51}, {154, 51}, "\x83\xD3" "20");
  D.Lists[lkSizes]->InsertData(std::move(Dia));
}

// Picks the items of type T from one list and keeps their order. The pointers are borrowed from D,
// so they hold only as long as D and its items do.
template <class T>
std::vector<const T*> All(const TMvkWorkData& D, int Kind) {
  std::vector<const T*> Out;
  for (int i = 0; i < D.Lists[Kind]->Count(); ++i) {
    if (const auto* E = dynamic_cast<const T*>(D.Lists[Kind]->Item(i))) Out.push_back(E);
  }
  return Out;
}

// Each axis may differ by just under 0.001, since coordinates that went through a text file need
// not come back bit for bit.
bool Same(TFPoint A, TFPoint B) { return std::fabs(A.X - B.X) < 1e-3 && std::fabs(A.Y - B.Y) < 1e-3; }

// A line counts in either direction, as a file may give its ends the other way round.
bool HasLine(const std::vector<const TMvkLine*>& Lines, TFPoint A, TFPoint B) {
  return std::any_of(Lines.begin(), Lines.end(), [&](const TMvkLine* L) {
    return (Same(L->GetPos(), A) && Same(L->GetEndPos(), B)) || (Same(L->GetPos(), B) && Same(L->GetEndPos(), A));
  });
}

TEST(DimensionRoundTrip, DxfKeepsThePartsAsLinesAndTexts) {
  auto Doc = DxfTestDoc(100);
  PutDimensions(*Doc);
  const std::string Text = DxfDrawingText(*Doc, {});
  // The same scale as the source document, so the coordinates can be compared directly.
  auto Back = DxfTestDoc(100);
  TDxfReadContext Ctx;
  ASSERT_EQ(ReadDxfText(Text, *Back, Ctx), drOk);
  const auto Lines = All<TMvkLine>(*Back, lkLines);
  // Two extension lines and three dimension lines. Other lines in the result do no harm, as each
  // of these is only searched for.
  for (const auto& [A, B] : std::vector<std::pair<TFPoint, TFPoint>>{{{10, 100}, {10, 117}},
                                                                      {{50, 100}, {50, 117}},
                                                                      {{10, 115}, {50, 115}},
                                                                      {{110, 50}, {130, 50}},
                                                                      {{140, 50}, {160, 50}}}) {
    EXPECT_TRUE(HasLine(Lines, A, B)) << A.X << "," << A.Y << " - " << B.X << "," << B.Y;
  }
  std::vector<std::string> Texts;
  for (const TMvkText* T : All<TMvkText>(*Back, lkTexts)) Texts.push_back(T->Text);
  // Both sides are sorted, so the order of the texts does not matter, while a missing, extra or
  // doubled text still fails.
  std::sort(Texts.begin(), Texts.end());
  std::vector<std::string> Want{"4,000", "\x82\x92" "10", "\x83\xD3" "20"};
  std::sort(Want.begin(), Want.end());
  EXPECT_EQ(Texts, Want);
}

TEST(DimensionRoundTrip, SxfKeepsEachDimensionWithItsValueAndParts) {
  auto Doc = SxfTestDoc();
  PutDimensions(*Doc);
  TSxfWriteOptions O;
  const std::string Text = sxf::WriteFeatureCommentFile(BuildSxfDrawing(*Doc, O), "t.sfc", "now");
  auto Back = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(ParseSfc(Text), *Back, Ctx);
  const auto Dims = All<TMvkSize>(*Back, lkSizes);
  ASSERT_EQ(Dims.size(), 3u);
  std::map<int, const TMvkSize*> ByKind;
  for (const TMvkSize* D : Dims) ByKind[D->DimKind] = D;
  // Three dimensions under three keys means no two came back with the same kind; a shared kind
  // would have overwritten an entry.
  ASSERT_EQ(ByKind.size(), 3u);
  // SXF has one linear dimension: the horizontal one comes back aligned.
  const TMvkSize* Linear = ByKind[0];
  // Looking up a kind that is not in the map inserts a null pointer, so the pointer is tested
  // first, before its parts.
  ASSERT_TRUE(Linear && Linear->Label && Linear->ExtLine1 && Linear->ExtLine2);
  EXPECT_EQ(Linear->Label->Text, "4,000");
  EXPECT_TRUE(Same(Linear->ExtLine1->GetPos(), {10, 100}));
  EXPECT_TRUE(Same(Linear->ExtLine2->GetEndPos(), {50, 117}));
  EXPECT_TRUE(Same(Linear->DimLine1->GetPos(), {10, 115}));
  // A dot in this place would also be a valid mark, so the cast makes sure the arrow is still an
  // arrow.
  EXPECT_TRUE(dynamic_cast<const TMvkArrow*>(Linear->Mark1.get()));
  ASSERT_TRUE(ByKind[4] && ByKind[4]->Label);
  EXPECT_EQ(ByKind[4]->Label->Text, "\x82\x92" "10");
  ASSERT_TRUE(ByKind[3] && ByKind[3]->Label && ByKind[3]->DimLine1);
  EXPECT_EQ(ByKind[3]->Label->Text, "\x83\xD3" "20");
  EXPECT_TRUE(Same(ByKind[3]->DimLine1->GetPos(), {140, 50}));
}

// Dimensions whose marks stand outside carry their dimension line in two
// parts: both parts come back from both SXF forms, with the marks where
// they were; a dimension whose second part its marks do not meet goes out
// as its parts, lines and a text.
TEST(DimensionRoundTrip, SxfKeepsBothPartsOfADimensionLine) {
  auto Doc = SxfTestDoc();
  // The measured gap runs from 10 to 14. The line's parts lie outside it, from 5 to 10 and from 14
  // to 20, with a mark at each inner end.
  auto Linear = std::make_unique<TMvkSize>(TFPoint{10, 100}, 0, 2, 0, TFPoint{14, 100}, kColour, 0, 0, 0);
  Linear->ExtLine1 = Line({10, 100}, {10, 112});
  Linear->ExtLine2 = Line({14, 100}, {14, 112});
  Linear->DimLine1 = Line({5, 110}, {10, 110});
  Linear->DimLine2 = Line({14, 110}, {20, 110});
  Linear->Mark1 = Arrow({10, 110}, 4.712389f);
  Linear->Mark2 = Arrow({14, 110}, 1.5707964f);
  Linear->Label = Label({20, 111}, {26, 111}, "400");
  Doc->Lists[lkSizes]->InsertData(std::move(Linear));
  auto Dia = std::make_unique<TMvkSize>(TFPoint{140, 50}, 0, 2, 3, TFPoint{160, 50}, kColour, 0, 0, 0);
  // The same arrangement for a diameter of 20: nothing is drawn between 140 and 160, and the
  // longer part leads to the label at 175.
  Dia->DimLine1 = Line({135, 50}, {140, 50});
  Dia->DimLine2 = Line({160, 50}, {175, 50});
  Dia->Mark1 = Arrow({140, 50}, 4.712389f);
  Dia->Mark2 = Arrow({160, 50}, 1.5707964f);
  Dia->Label = Label({175, 49}, {183, 49}, "\x83\xD3" "20");
  Doc->Lists[lkSizes]->InsertData(std::move(Dia));
  // Marks away from the parts' ends: the second part goes out on its own.
  auto Odd = std::make_unique<TMvkSize>(TFPoint{60, 0}, 0, 0, 0, TFPoint{80, 0}, kColour, 0, 0, 0);
  Odd->DimLine1 = Line({60, 20}, {70, 20});
  Odd->DimLine2 = Line({72, 25}, {80, 25});
  Odd->Label = Label({66, 21}, {70, 21}, "200");
  Doc->Lists[lkSizes]->InsertData(std::move(Odd));

  // Built once and written in both forms, so a difference between the two passes comes from the
  // writing or reading of that form.
  const sxf::TDrawing D = BuildSxfDrawing(*Doc, TSxfWriteOptions{});
  for (const bool Step : {false, true}) {
    sxf::TDrawing Parsed;
    if (Step) {
      QString Error;
      ASSERT_TRUE(sxf::ReadAp202File(sxf::WriteAp202File(D, "t.p21", "now"), Parsed, Error));
    } else {
      Parsed = ParseSfc(sxf::WriteFeatureCommentFile(D, "t.sfc", "now"));
    }
    auto Back = SxfTestDoc();
    TSxfReadContext Ctx;
    ReadSxfDrawing(Parsed, *Back, Ctx);
    const auto Dims = All<TMvkSize>(*Back, lkSizes);
    // Two of the three: the dimension labelled "200" went out as its parts and is looked for among
    // the lines and texts below.
    ASSERT_EQ(Dims.size(), 2u) << Step;
    std::map<std::string, const TMvkSize*> ByLabel;
    // A dimension without a label goes under the empty string, so it cannot be taken for one of
    // the two wanted labels.
    for (const TMvkSize* S : Dims) ByLabel[S->Label ? S->Label->Text : ""] = S;
    struct Want {
      std::string Label;
      TFPoint A1, B1, A2, B2;  // the two parts
    };
    for (const Want& W : {Want{"400", {5, 110}, {10, 110}, {14, 110}, {20, 110}},
                          Want{"\x83\xD3" "20", {135, 50}, {140, 50}, {160, 50}, {175, 50}}}) {
      const TMvkSize* S = ByLabel[W.Label];
      ASSERT_TRUE(S && S->DimLine1 && S->DimLine2) << W.Label << " " << Step;
      const auto& P1 = static_cast<const TMvkLine&>(*S->DimLine1);
      const auto& P2 = static_cast<const TMvkLine&>(*S->DimLine2);
      EXPECT_TRUE(Same(P1.GetPos(), W.A1) && Same(P1.GetEndPos(), W.B1)) << W.Label << " " << Step;
      EXPECT_TRUE(Same(P2.GetPos(), W.A2) && Same(P2.GetEndPos(), W.B2)) << W.Label << " " << Step;
      ASSERT_TRUE(S->Mark1 && S->Mark2);
      // The marks belong at the inner ends, where the first part stops and the second starts: 10
      // and 14 for the linear dimension, 140 and 160 for the diameter.
      EXPECT_TRUE(Same(S->Mark1->GetPos(), W.B1) && Same(S->Mark2->GetPos(), W.A2)) << W.Label;
      // The arrows still point outwards (bearings: west and east).
      EXPECT_NEAR(static_cast<const TMvkArrow&>(*S->Mark1).Direction, 4.712389f, 1e-4) << W.Label << " " << Step;
      EXPECT_NEAR(static_cast<const TMvkArrow&>(*S->Mark2).Direction, 1.5707964f, 1e-4) << W.Label << " " << Step;
    }
    // The diameter's own base point has to survive as well, not just the parts drawn from it.
    EXPECT_TRUE(Same(ByLabel["\x83\xD3" "20"]->GetPos(), {140, 50}));
    EXPECT_TRUE(HasLine(All<TMvkLine>(*Back, lkLines), {72, 25}, {80, 25})) << Step;
    EXPECT_TRUE(HasLine(All<TMvkLine>(*Back, lkLines), {60, 20}, {70, 20})) << Step;
    const auto Texts = All<TMvkText>(*Back, lkTexts);
    // Exactly one text: the labels "400" and "φ20" stay inside their dimensions and must not
    // appear a second time as loose texts.
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_EQ(Texts[0]->Text, "200");
  }
}

}  // namespace dimension_round_trip
}  // namespace
