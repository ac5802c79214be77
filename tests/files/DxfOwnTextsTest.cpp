// Texts and text kinds through this program's own DXF files: every field
// of a text comes back, its sizes signed as the drawing holds them (a
// spacing below 0 draws the characters closer), an elevation label with
// its point; and the whole table of text kinds comes back, used or not,
// into a drawing whose kinds were others.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "files/MvkDxfWriter.h"
#include "platform/Cp932.h"
#include "tools/mvkdump/MvkDump.h"

namespace {

// The document's texts as the dump describes them, sorted.
std::vector<std::string> OwnTextDump(const TMvkWorkData& Doc) {
  std::vector<std::string> Out;
  const TMvkList& Texts = *Doc.Lists[lkTexts];
  for (int i = 0; i < Texts.Count(); ++i) Out.push_back(DescribeEntity(*Texts.Item(i)));
  std::sort(Out.begin(), Out.end());
  return Out;
}

// Kinds 1..11 all set apart from DxfTestDoc's, some sizes below 0.
void OwnKinds(TMvkWorkData& Doc) {
  const char* const Fonts[] = {"ＭＳ 明朝", "ＭＳ ゴシック", "Arial", ""};
  for (std::size_t k = 1; k <= 11; ++k) {
    TCharSet& C = Doc.CharSets[k];
    C.Color = static_cast<uint8_t>(k % 10);
    C.Height = static_cast<int16_t>(20 + 7 * k);
    C.Width = static_cast<int16_t>(k == 4 ? -15 : 18 + 5 * k);
    C.Spacing = static_cast<int16_t>(k % 3 == 0 ? -static_cast<int>(k) : static_cast<int>(k) - 1);
    C.FontName = mvk::Utf8ToCp932(Fonts[k % 4]);
  }
  Doc.CharSets[7].Spacing = INT16_MIN;
  Doc.CharSets[8].Height = INT16_MAX;
}

std::unique_ptr<TMvkWorkData> OwnReadBack(const TMvkWorkData& Doc) {
  auto Back = DxfTestDoc(100);
  TDxfReadContext Ctx;
  Ctx.Quiet = true;
  EXPECT_EQ(ReadDxfText(DxfDrawingText(Doc, {}), *Back, Ctx), drOk);
  EXPECT_TRUE(Ctx.Message.isEmpty()) << Ctx.Message.toStdString();
  return Back;
}

// Every field of texts of every kind and look, with their sizes below 0,
// at 0 and at the ends of their 16 bits, elevation labels among them,
// comes back trip after trip.
TEST(DxfOwnTexts, EveryFieldOfATextComesBackWithItsSignedSizes) {
  auto Doc = DxfTestDoc(100);
  OwnKinds(*Doc);
  struct TCase {
    uint8_t Kind;
    int Height, Width, Spacing;  // a one-point text's own (kind 0)
    bool Vertical, Label;
  };
  const std::vector<TCase> Cases = {
      {0, 35, 30, -5, false, false},          {0, 40, -20, 3, false, false},
      {0, INT16_MAX, INT16_MIN, INT16_MIN, false, false}, {0, -25, 25, 0, false, false},
      {0, 30, 30, -12, true, false},          {0, 35, 35, -8, false, true},
      {3, 0, 0, 0, false, false},             {3, 0, 0, 0, false, true},
      {7, 0, 0, 0, true, false},              {11, 0, 0, 0, false, false},
  };
  float Y = 10;
  for (const TCase& C : Cases) {
    Y += 12;
    const TFPoint At{20, Y};
    std::unique_ptr<TMvkText> T;
    if (C.Label) {
      auto H = std::make_unique<TMvkHeight>(At, C.Kind, "12.500", 0.5f, At, 0, 3, 0);
      H->InsertPos = {25.5f, Y - 3};
      T = std::move(H);
    } else {
      T = std::make_unique<TMvkText>(At, 0, C.Kind, mvk::Utf8ToCp932("文字ABC"), 0.25f, At, 0, 2, 0);
    }
    if (C.Kind == 0) {
      T->SetAttr(2, C.Height);
      T->SetAttr(3, C.Width);
      T->SetAttr(4, C.Spacing);
      T->SetFontName(mvk::Utf8ToCp932("ＭＳ 明朝"));
    }
    T->SetVertical(C.Vertical);
    T->Color = static_cast<uint8_t>(C.Kind % 10 + 1);
    T->SetFontStyle(static_cast<uint8_t>(C.Kind % 16));
    T->FillBack = C.Label ? 1 : 0;
    T->SetSubKind(static_cast<uint8_t>(C.Label ? 4 : 2));
    const TCharSet& Look = Doc->CharSets[C.Kind];
    const int Width = C.Kind == 0 ? C.Width : Look.Width, Spacing = C.Kind == 0 ? C.Spacing : Look.Spacing;
    T->FitToString(Width, Spacing);
    T->SetAnchor(static_cast<uint8_t>(1 + C.Kind % 9), Width, Spacing, C.Kind == 0 ? C.Height : Look.Height);
    const uint8_t Layer = T->Layer;
    Doc->Lists[lkTexts]->AppendInLayer(0, Layer, std::move(T));
  }
  const std::vector<std::string> Want = OwnTextDump(*Doc);
  auto Once = OwnReadBack(*Doc);
  EXPECT_EQ(OwnTextDump(*Once), Want);
  auto Twice = OwnReadBack(*Once);
  EXPECT_EQ(OwnTextDump(*Twice), Want);
}

// The table of text kinds comes back whole, kinds no text uses and the
// kinds' colours and fonts among it, into a drawing whose kinds were
// others; a kind's style that holds what the drawing cannot leaves that
// kind as it was.
TEST(DxfOwnTexts, TheTableOfTextKindsComesBackUsedOrNot) {
  auto Doc = DxfTestDoc(100);
  OwnKinds(*Doc);
  Doc->Lists[lkTexts]->AppendInLayer(
      0, 0, std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 2, "used", 0.0f, TFPoint{20, 10}, 0, 0, 0));
  auto Back = OwnReadBack(*Doc);
  for (std::size_t k = 1; k <= 11; ++k) {
    SCOPED_TRACE(k);
    const TCharSet &A = Doc->CharSets[k], &B = Back->CharSets[k];
    EXPECT_EQ(B.Color, A.Color);
    EXPECT_EQ(B.Height, A.Height);
    EXPECT_EQ(B.Width, A.Width);
    EXPECT_EQ(B.Spacing, A.Spacing);
    EXPECT_EQ(B.FontName, A.FontName);
  }
  // A hostile file of this program's form: values beyond what a kind holds.
  std::string Text = DxfDrawingText(*Doc, {});
  const std::size_t Style5 = Text.find(DxfTextKindStyleName(5) + "\r\n");
  ASSERT_NE(Style5, std::string::npos);
  const std::string Pen5 = "1070\r\n5\r\n1070\r\n5\r\n";  // the kind's number, then its pen
  const std::size_t Pen = Text.find(Pen5, Style5);
  ASSERT_NE(Pen, std::string::npos);
  Text.replace(Pen, Pen5.size(), "1070\r\n5\r\n1070\r\n99\r\n");  // no pen of the drawing
  auto Hostile = DxfTestDoc(100);
  const TCharSet Before = Hostile->CharSets[5];
  TDxfReadContext Ctx;
  Ctx.Quiet = true;
  ASSERT_EQ(ReadDxfText(Text, *Hostile, Ctx), drOk);
  EXPECT_EQ(Hostile->CharSets[5].Color, Before.Color);
  EXPECT_EQ(Hostile->CharSets[5].FontName, Before.FontName);
  EXPECT_EQ(Hostile->CharSets[6].Color, Doc->CharSets[6].Color) << "the other kinds are taken";
}

}  // namespace
