// A paint lays its texts out ahead of the line work (PrepareTexts), so that
// the band workers draw the records of large characters while the line work
// is drawn. The screen must be pixel for pixel what the same paint leaves
// laying them out only in their passes: texts of every look (kinds and own
// styles, turned, vertical, filled and framed boxes, underlined, bold and
// italic, a date field, grey and full buckets) among crossing lines, at
// zooms from glyphs of Qt's cache to characters hundreds of pixels high.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <random>
#include <string>

#include "core/MvkDocumentPaint.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "core/MvkTextLayout.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "platform/BandWorkers.h"

namespace {

constexpr int kW = 420, kH = 300;

// Buckets (g, l) with g, l < 4: group 3 grey, the others full.
bool Grey(int g, int l) { return g == 3 && l < 4; }
bool Full(int g, int l) { return g < 3 && l < 4; }

// The passes of PaintDocument for such a view, without laying out ahead.
void Passes(TMvkCanvas& C) {
  for (int g = 0; g < 4; ++g) {
    for (int l = 0; l < 4; ++l) {
      if (Grey(g, l)) C.DrawLayerLinework(g, l, true);
    }
  }
  for (int g = 0; g < 4; ++g) {
    for (int l = 0; l < 4; ++l) {
      if (Grey(g, l)) C.DrawLayerGrey(g, l, dmNormal, lkTexts);
    }
  }
  for (int g = 0; g < 4; ++g) {
    for (int l = 0; l < 4; ++l) {
      if (Full(g, l)) C.DrawLayerLinework(g, l, false);
    }
  }
  for (int g = 0; g < 4; ++g) {
    for (int l = 0; l < 4; ++l) {
      if (Full(g, l)) C.DrawLayer(g, l, false, dmNormal, lkTexts);
    }
  }
}

class TextsAhead : public ::testing::Test {
 protected:
  TMvkWorkData Doc{"ahead.mvk", "/tmp/ahead.mvk"};
  TMvkCanvas Ahead, InPasses;
  std::mt19937 Random{1998};
  uint64_t HandedOutAhead = 0, HandedOutInAll = 0;

  void SetUp() override {
    Fill();
    for (TMvkCanvas* C : {&Ahead, &InPasses}) {
      C->SetSize(kW, kH);
      C->AttachDocument(Doc);
    }
    Ahead.OnMvkPaint = [this](bool) {
      const uint64_t Before = Ahead.Canvas.RecordsHandedOut();
      PrepareTexts(Ahead, [](int g, int l) { return Grey(g, l) || Full(g, l); });
      HandedOutAhead = Ahead.Canvas.RecordsHandedOut() - Before;
      Passes(Ahead);
      HandedOutInAll = Ahead.Canvas.RecordsHandedOut() - Before;
    };
    InPasses.OnMvkPaint = [this](bool) { Passes(InPasses); };
  }

  int Pick(int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); }
  float Unit() { return static_cast<float>(Random() % 100000) / 100000.0f; }
  uint8_t Bucket() { return static_cast<uint8_t>(Pick(4)); }
  // Points of a sheet part 50 x 36 mm.
  TFPoint Point() { return {50 * Unit(), 36 * Unit()}; }

  std::unique_ptr<TMvkText> NewText(int N) {
    const bool Own = Pick(2) == 0;
    const auto Kind = static_cast<uint8_t>((Own ? 0 : 1 + Pick(10)) +
                                           (Pick(6) == 0 ? TMvkText::VerticalFlag : 0));
    const float Angle = Pick(3) == 0 ? 1.5707964f : Pick(4) == 0 ? 0.6f : 0.0f;
    // Every text its own string; now and then a date field.
    const std::string S = (N % 13 == 5 ? std::string("%y") : std::string("No.")) +
                          std::to_string(100 + N) + (N % 3 == 0 ? "号室" : "A");
    const TFPoint P = Point();
    // Picked one by one: the order a call's arguments are worked out in is
    // the compiler's.
    const uint8_t Group = Bucket(), Layer = Bucket();
    auto T = std::make_unique<TMvkText>(P, 0, Kind, mvk::Utf8ToCp932(S), Angle, P, stNormal,
                                        Layer, Group);
    T->Color = static_cast<uint8_t>(1 + Pick(6));
    T->FillBack = static_cast<uint8_t>(Pick(6) == 0);
    T->FontStyle = static_cast<uint8_t>(Pick(3) == 0 ? (1 << Pick(4)) : 0);  // bold .. framed
    if (Own) {
      T->CharHeight = 20 + Pick(50);
      T->CharWidth = T->CharHeight * (Pick(2) == 0 ? 1 : 3) / 4;
      T->FontName = mvk::Utf8ToCp932(Pick(2) == 0 ? "ＭＳ ゴシック" : "ＭＳ 明朝");
    }
    T->FitToString(Own ? T->CharWidth : 25, 0);
    return T;
  }

  void Fill() {
    TMvkItems Lines, Texts;
    for (int i = 0; i < 300; ++i) {
      const TFPoint P = Point(), Q = i % 6 == 0 ? Point() : TFPoint{P.X + 4 * Unit(), P.Y + 4 * Unit()};
      const uint8_t Group = Bucket(), Layer = Bucket();
      const auto Colour = static_cast<uint8_t>(1 + Pick(6));
      const auto LineType = static_cast<uint8_t>(1 + Pick(9));
      Lines.push_back(std::make_unique<TMvkLine>(P, 0, Q, LineType, Colour, stNormal, Layer, Group));
    }
    for (int i = 0; i < 160; ++i) Texts.push_back(NewText(i));
    Doc.Lists[lkLines]->AppendAll(std::move(Lines));
    Doc.Lists[lkTexts]->AppendAll(std::move(Texts));
  }

  QImage Painted(TMvkCanvas& C, Extended Zoom, TFPoint Origin) {
    C.SetPixelView(Zoom, Origin);
    C.Invalidate();
    C.PaintNow();
    return C.Screen.copy();
  }
};

TEST_F(TextsAhead, LeaveThePixelsOfAPaintThatLaysThemOutInTheirPasses) {
  // From the whole part (glyphs of Qt's cache) to a corner of it with
  // characters far larger than the band workers' bands, each zoom new to
  // both canvases, then back to one they have records of.
  struct TView {
    Extended Zoom;
    TFPoint Origin;
  };
  const TView Views[] = {{8, {0, 0}},     {20, {5, 4}},        {33, {10, 6}},
                         {47, {12, 9}},   {60, {20, 14}},      {61, {20.3f, 14}},
                         {33, {10.2f, 6}}, {8, {0, 0}}};
  int ViewsWithRecords = 0;
  for (const TView& V : Views) {
    const QImage Reference = Painted(InPasses, V.Zoom, V.Origin);
    ASSERT_EQ(Painted(Ahead, V.Zoom, V.Origin), Reference)
        << "zoom " << static_cast<double>(V.Zoom);
    // The records are handed out by the texts laid out ahead.
    if (HandedOutInAll > 0) {
      EXPECT_GT(HandedOutAhead, 0u) << "zoom " << static_cast<double>(V.Zoom);
      ++ViewsWithRecords;
    }
  }
  if (mvk::TBandWorkers::Shared().Helpers() > 0) {
    EXPECT_GT(ViewsWithRecords, 0);
  }
}

}  // namespace
