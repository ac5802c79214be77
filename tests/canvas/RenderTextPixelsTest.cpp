// Texts drawn in a paint (glyphs set from the canvas's records, by the band
// workers where there are any) leave the pixels that Qt's own drawing of
// each glyph leaves: a table of faces, sizes from the smallest drawn to
// glyphs Qt fills as outlines, turns and vertical writing, each text its own
// string. Those outlines FreeType fills for the records, a few units of
// coverage off Qt's along their edges (tests/platform/QtGlyphPixels.h).
// Along the screen's left and top edges Qt rounds the points of an outline
// at negative coordinates otherwise, so that its own drawing of a large
// character there is off by a unit of coverage or so more; the records,
// made whole, are not (a character looks the same wherever the view moves
// it).
#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "core/MvkTextLayout.h"
#include "platform/CanvasCounters.h"
#include "platform/CanvasRecordMemory.h"
#include "tests/platform/QtGlyphPixels.h"

namespace {

using mvk::Utf8ToCp932;
using mvk::test::SameGlyphPixels;

struct TTextCase {
  const char* Face;
  int Height;  // 0.1 mm; at 8 px per mm 10 tenths are 8 pixels
  float Angle;
  bool Vertical;
  uint8_t Style;  // bold and italic
};

constexpr float Quarter = 1.5707964f;

// Every text its own string: numbers, names, half-size and raised digits.
std::string TextOf(int N) {
  static const char* const Words[] = {"No.", "号室", "山田太郎", "KT-", "洋室", "佐々木",
                                      "㎡", "^u2", "W=", "北側斜線"};
  return Utf8ToCp932(std::string(Words[N % 10]) + std::to_string(1000 + 37 * N));
}

std::unique_ptr<TMvkText> OwnStyleText(const TTextCase& K, int N, TFPoint P1) {
  auto T = std::make_unique<TMvkText>(P1, 0, static_cast<uint8_t>(K.Vertical ? 100 : 0),
                                      TextOf(N), K.Angle, P1, stNormal, 0, 0);
  T->Color = static_cast<uint8_t>(1 + N % 6);
  T->CharHeight = K.Height;
  T->CharWidth = K.Height * 3 / 4;
  T->FontName = Utf8ToCp932(K.Face);
  T->FontStyle = K.Style;
  T->FitToString(T->CharWidth, 0);
  return T;
}

}  // namespace

class RenderTextPixels : public RenderCanvas {
 protected:
  std::vector<std::unique_ptr<TMvkText>> Texts;

  // The texts as a paint of the window draws them; AGAIN: then once more in
  // that paint under a clipping of the whole screen, where the canvas sets
  // each record at once instead of keeping it for the band workers.
  QImage Painted(bool Again = false) {
    C.OnMvkPaint = [&](bool) {
      for (auto& T : Texts) C.DrawData(*T, dmNormal);
      if (!Again) return;
      C.Canvas.SetClipRect(0, 0, C.Screen.width(), C.Screen.height());
      for (auto& T : Texts) C.DrawData(*T, dmNormal);
      C.Canvas.SetClipRegion(nullptr);
    };
    C.Paint();
    C.OnMvkPaint = nullptr;
    return C.Screen.copy();
  }

  // The same glyphs, each drawn by Qt on its own (TIMES times over): by a
  // canvas on a painter, which keeps no records.
  QImage DrawnByQt(int Times = 1) {
    C.Paint();
    QImage Drawn = C.Screen.copy();
    {
      QPainter P(&Drawn);
      mvk::TCanvas ByQt(&P);
      ByQt.Brush.Style = bsClear;
      ByQt.Pen.Mode = pmCopy;
      ByQt.TextAlignH = TTextHAlign::Left;
      ByQt.TextAlignV = TTextVAlign::Bottom;
      for (int Time = 0; Time < Times; ++Time) DrawEachByQt(ByQt);
    }
    return Drawn;
  }

  void DrawEachByQt(mvk::TCanvas& ByQt) {
    for (auto& T : Texts) {
      TCharSet& Kind = C.CharSets[TMvkCanvasRender::OwnStyleKind];
      Kind.Height = static_cast<int16_t>(T->CharHeight);
      Kind.Width = static_cast<int16_t>(T->CharWidth);
      Kind.Spacing = 0;
      Kind.FontName = T->FontName;
      C.UpdateCharSet(TMvkCanvasRender::OwnStyleKind);
      TFPoint End;
      T->GetEndPos(End);
      const TTextLine Line{C.WorldToScreen(T->GetPos()), C.WorldToScreen(End), T->Angle,
                           Kind.PixelHeight, Kind.PixelHalfWidth};
      mvk::TFont Font = TextKindFont(Kind, T->Angle, T->FontStyle, T->IsVertical());
      Font.Color = C.Colors[T->Color];
      const mvk::TFont Half = HalfSizeFont(Font);
      for (const TTextGlyph& G : LayoutText(T->Text, Line, QDateTime())) {
        ByQt.Font = G.HalfSize ? Half : Font;
        ByQt.TextOut(G.Pixel.x(), G.Pixel.y(), G.Text);
      }
    }
  }
};

TEST_F(RenderTextPixels, PaintSetsTheGlyphsQtDraws) {
  // Each face and size level, turned by right angles and by another angle,
  // and written vertically: one font's glyphs in every placing.
  const TTextCase Looks[] = {
      {"ＭＳ ゴシック", 7, 0, false, 0},  {"ＭＳ 明朝", 20, 0, false, 2},
      {"IPAGothic", 30, 0, false, 1},     {"ＭＳ ゴシック", 90, 0, false, 0},
      {"ＭＳ 明朝", 120, 0, false, 0},
  };
  const std::pair<float, bool> Placings[] = {{0, false},           {Quarter, false},
                                             {2 * Quarter, false}, {3 * Quarter, false},
                                             {0.5236f, false},     {3 * Quarter, true}};
  int N = 0;
  for (const TTextCase& Look : Looks) {
    for (const auto& [Angle, Vertical] : Placings) {
      TTextCase K = Look;
      K.Angle = Angle;
      K.Vertical = Vertical;
      // Two of each, one of them across the screen's edge.
      for (const TFPoint P : {TFPoint{4.0f + N % 5 * 8.0f, 4.0f + N % 7 * 5.0f},
                              TFPoint{46.0f - N % 2 * 46.0f, 2.0f + N % 9 * 4.0f}}) {
        Texts.push_back(OwnStyleText(K, N++, P));
      }
    }
  }
  // Twice: the second paint sets the glyphs from what the first recorded.
  Painted();
  ASSERT_TRUE(SameGlyphPixels(Painted(), DrawnByQt()));

  // The view scrolled by whole and by part pixels: the texts set again from
  // what the paints before kept, where they still apply.
  for (const TFPoint Origin : {TFPoint{1.375f, -0.625f}, TFPoint{-2.0f, 3.0f}}) {
    SetView(Zoom, Origin);
    Painted();
    ASSERT_TRUE(SameGlyphPixels(Painted(), DrawnByQt())) << Origin.X << ", " << Origin.Y;
  }

  // Zoom steps in and out, as the zoom keys take them: every paint at a new
  // size lays the texts out afresh over the records of their glyphs, and a
  // size seen before takes the records it made.
  for (const Extended Step : {1.25L, 1.0L, 1.25L * 1.25L, 1.25L, 1.1L}) {
    SetView(Zoom * Step, TFPoint{-2.0f, 3.0f});
    ASSERT_TRUE(SameGlyphPixels(Painted(), DrawnByQt())) << static_cast<double>(Step);
  }
  SetView(Zoom, TFPoint{-2.0f, 3.0f});

  // Other strings where the texts stood, and many more fonts asked for
  // between the paints than the canvas keeps resolved.
  for (std::size_t i = 0; i < Texts.size(); i += 2) {
    Texts[i]->Text = TextOf(static_cast<int>(i) + 500);
    Texts[i]->FitToString(Texts[i]->CharWidth, 0);
  }
  Painted();
  for (int Height = 5; Height < 90; ++Height) {
    C.Canvas.Font.Height = Height;
    C.Canvas.TextOut(0, 0, QStringLiteral("x"));
  }
  ASSERT_TRUE(SameGlyphPixels(Painted(), DrawnByQt()));
}

TEST_F(RenderTextPixels, LargeTextsPannedAcrossTheEdges) {
  // Characters larger than Qt's glyph cache holds, filled as outlines: a
  // text's run serves it wherever it stands, and a text the view has moved
  // across the screen's edge shows the pixels of its whole characters, cut.
  // Upright and turned by right angles the canvas keeps records of, in two
  // faces.
  const TTextCase Looks[] = {{"ＭＳ 明朝", 140, 0, false, 0},
                             {"IPAGothic", 120, Quarter, false, 0},
                             {"ＭＳ ゴシック", 150, 3 * Quarter, false, 1}};
  // Each a little inside the top edge, and a little inside the left one.
  const float Top = 300 / 8.0f;
  int N = 0;
  for (const TTextCase& Look : Looks) {
    const float Height = Look.Height / 10.0f;
    const int AtTop = N++;
    Texts.push_back(OwnStyleText(Look, AtTop, TFPoint{4.0f + 15.0f * AtTop, Top - Height - 1.5f}));
    const int AtLeft = N++;
    Texts.push_back(OwnStyleText(Look, AtLeft, TFPoint{1.5f, 2.0f + 8.0f * AtLeft}));
  }
  // Paints at the view first, then pans by three pixels at a time that
  // move the texts across the top and the left edges and back.
  std::vector<TFPoint> Origins{TFPoint{0, 0}};
  for (int Step = 1; Step <= 16; ++Step) Origins.push_back(TFPoint{0, -0.375f * Step});
  for (int Step = 1; Step <= 16; ++Step) Origins.push_back(TFPoint{0.375f * Step, 0});
  Origins.push_back(TFPoint{0, 0});
  mvk::TCanvasCounters& Counters = mvk::CanvasCounters();
  Counters.Reset();
  for (const TFPoint Origin : Origins) {
    SetView(Zoom, Origin);
    ASSERT_TRUE(SameGlyphPixels(Painted(), DrawnByQt())) << Origin.X << ", " << Origin.Y;
  }
  // Each character once, at its size: panning made no record of its own.
  // Their widths are not the faces' own, and FreeType filled them all, from
  // the outlines kept for their faces.
  const uint64_t Records = Counters.Records.load();
  EXPECT_GT(Records, 0u);
  EXPECT_EQ(Counters.FreeTypeRecords.load(), Records);
  EXPECT_EQ(Counters.KeptOutlineRecords.load(), Records);
  // A character shows the same pixels wherever the view moves it: each pan
  // is the first view moved by whole pixels, where both hold it.
  SetView(Zoom, Origins[0]);
  const QImage First = Painted();
  const TFPoint Anchor{20.0f, 20.0f};
  const QPoint From = C.WorldToScreen(Anchor);
  for (const TFPoint Origin : Origins) {
    SetView(Zoom, Origin);
    const QImage Moved = Painted();
    const QPoint Shift = C.WorldToScreen(Anchor) - From;
    int Differ = 0;
    for (int y = std::max(0, Shift.y()); y < std::min(Moved.height(), Moved.height() + Shift.y());
         ++y) {
      for (int x = std::max(0, Shift.x()); x < std::min(Moved.width(), Moved.width() + Shift.x());
           ++x) {
        Differ += Moved.pixel(x, y) != First.pixel(x - Shift.x(), y - Shift.y());
      }
    }
    EXPECT_EQ(Differ, 0) << Origin.X << ", " << Origin.Y;
  }
  EXPECT_EQ(Counters.Records.load(), Records);
}

TEST_F(RenderTextPixels, LargeTextsAcrossTheRightAndBottomEdgesTakeOneRecord) {
  // Characters Qt fills as outlines, moved across the right and the bottom
  // edges: those edges only cut pixels off, so every place is set from the
  // one record of the character at its size, each pixel as Qt leaves it,
  // and no place needs a record of its own. Upright and turned, in two
  // faces, bold too.
  const TTextCase Looks[] = {{"ＭＳ 明朝", 140, 0, false, 0},
                             {"IPAGothic", 120, 3 * Quarter, false, 0},
                             {"ＭＳ ゴシック", 150, 0, false, 1}};
  const TFPoint Places[] = {{44.0f, 12.0f}, {6.0f, 1.5f}, {20.0f, 14.0f}};
  for (int N = 0; N < 3; ++N) Texts.push_back(OwnStyleText(Looks[N], N, Places[N]));
  // Pans by three pixels at a time to the right, back, then down: twice,
  // the second time over the records the first made.
  std::vector<TFPoint> Origins{TFPoint{0, 0}};
  for (int Step = 1; Step <= 16; ++Step) Origins.push_back(TFPoint{-0.375f * Step, 0});
  for (int Step = 1; Step <= 16; ++Step) Origins.push_back(TFPoint{0, 0.375f * Step});
  mvk::TCanvasCounters& Counters = mvk::CanvasCounters();
  Counters.Reset();
  std::vector<uint64_t> Records;
  for (int Round = 0; Round < 2; ++Round) {
    for (const TFPoint Origin : Origins) {
      SetView(Zoom, Origin);
      ASSERT_TRUE(SameGlyphPixels(Painted(), DrawnByQt())) << Round << ": " << Origin.X << ", " << Origin.Y;
    }
    Records.push_back(Counters.Records.load());
  }
  EXPECT_GT(Records[0], 0u);
  EXPECT_EQ(Records[1], Records[0]);
}

TEST_F(RenderTextPixels, LargeTextsCutByTheTopOrLeftEdgeTakeNoRecordOfTheirOwn) {
  // Characters Qt fills as outlines, cut by the top edge and moved along
  // it, and cut by the left edge and moved up and down: each is set from
  // the one record of the character at its size, which the first paint
  // made, its pixels those of the whole character. Upright and turned, in
  // two faces, bold too.
  const TTextCase Looks[] = {{"ＭＳ 明朝", 140, 0, false, 0},
                             {"IPAGothic", 120, 3 * Quarter, false, 0},
                             {"ＭＳ ゴシック", 150, 0, false, 1}};
  struct TEdgeCase {
    const char* Edge;
    TFPoint Places[3];
    TFPoint Cut;   // the view's origin that cuts the texts
    TFPoint Step;  // a pan along the edge
  };
  const float Top = 300 / 8.0f;
  const TEdgeCase Edges[] = {
      {"top", {{6.0f, Top - 10.0f}, {21.0f, Top}, {33.0f, Top - 8.0f}}, {0, -3.0f}, {-0.375f, 0}},
      {"left", {{-2.0f, 6.0f}, {0.5f, 24.0f}, {-3.0f, 14.0f}}, {0, 0}, {0, 0.375f}}};
  // Short texts, whose characters all stand in the view at every pan: each
  // is recorded in the first paint.
  const char* const Words[] = {"山田", "号室", "KT"};
  for (const TEdgeCase& Edge : Edges) {
    Texts.clear();
    for (int N = 0; N < 3; ++N) {
      Texts.push_back(OwnStyleText(Looks[N], N, Edge.Places[N]));
      Texts.back()->Text = Utf8ToCp932(Words[N]);
      Texts.back()->FitToString(Texts.back()->CharWidth, 0);
    }
    mvk::TCanvasCounters& Counters = mvk::CanvasCounters();
    SetView(Zoom, Edge.Cut);
    Painted();
    const uint64_t Records = Counters.Records.load();
    for (int Step = -8; Step <= 8; ++Step) {
      const TFPoint Origin{Edge.Cut.X + Edge.Step.X * Step, Edge.Cut.Y + Edge.Step.Y * Step};
      SetView(Zoom, Origin);
      ASSERT_TRUE(SameGlyphPixels(Painted(), DrawnByQt())) << Edge.Edge << ": " << Origin.X << ", " << Origin.Y;
    }
    EXPECT_EQ(Counters.Records.load(), Records) << Edge.Edge;
  }
}

TEST_F(RenderTextPixels, LargeTextsSetAgainAtOnceInThePaintThatRecordedThem) {
  // Characters Qt fills as outlines, at a size not drawn before: their
  // records are handed out at once and their pixels drawn beside the bands.
  // Set again in the same paint where the canvas sets records at once (a
  // clipping), each record has its pixels by then: every glyph twice over,
  // as Qt leaves it. Inside the screen and across its edges, in two faces.
  const TTextCase Looks[] = {{"ＭＳ 明朝", 140, 0, false, 0},
                             {"IPAGothic", 120, 3 * Quarter, false, 0},
                             {"ＭＳ ゴシック", 150, 0, false, 1}};
  const TFPoint Places[] = {{10.0f, 12.0f}, {-2.0f, 20.0f}, {20.0f, 36.0f}, {44.0f, 30.0f}};
  for (int N = 0; N < 4; ++N) Texts.push_back(OwnStyleText(Looks[N % 3], N, Places[N]));
  for (const Extended Step : {1.0L, 1.1L, 1.25L}) {
    SetView(Zoom * Step, TFPoint{0, 0});
    // Each edge mixed twice over.
    ASSERT_TRUE(SameGlyphPixels(Painted(true), DrawnByQt(2), 2)) << static_cast<double>(Step);
  }
}

TEST_F(RenderTextPixels, RecordsOfLargeTextsGoBackWithTheDrawing) {
  // Characters Qt fills as outlines keep their records in blocks the canvas
  // maps; once the canvas lets go of its drawing (the drawing closed),
  // every block is back with the system, not held for characters no one
  // draws any more.
  Texts.push_back(OwnStyleText({"ＭＳ 明朝", 140, 0, false, 0}, 0, {20.0f, 14.0f}));
  Texts.push_back(OwnStyleText({"IPAGothic", 120, 0, false, 1}, 1, {6.0f, 4.0f}));
  SetView(Zoom, TFPoint{0, 0});
  Painted();
  ASSERT_GT(mvk::RecordMemoryBlocks(), 0u);
  C.DetachDocument();
  EXPECT_EQ(mvk::RecordMemoryBlocks(), 0u);
  // The next drawing's characters are recorded afresh, as Qt draws them.
  EXPECT_TRUE(SameGlyphPixels(Painted(), DrawnByQt()));
}
