// The text renderer on the screen: spreading between the two points,
// vertical writing, Japanese faces, the box and the style flags.
#include <QFontMetrics>
#include <memory>

#include "RenderFixture.h"
#include "core/MvkTextLayout.h"

namespace {

using mvk::Utf8ToCp932;

constexpr float Down = 4.712389f;  // 3 pi / 2: vertical texts run downwards

std::unique_ptr<TMvkText> MakeText(TFPoint P1, TFPoint P2, uint8_t Kind, const std::string& Bytes,
                                   float Angle = 0) {
  auto T = std::make_unique<TMvkText>(P1, 0, Kind, Bytes, Angle, P2, stNormal, 0, 0);
  T->Color = 3;
  return T;
}

// Runs of rows (or columns) inked across the whole glyph: 日 standing has
// three bars across and two sides down; lying on its side, two and three.
int FullRuns(const QImage& A, bool Rows) {
  const int Lines = Rows ? A.height() : A.width();
  const int Span = Rows ? A.width() : A.height();
  int Runs = 0;
  bool InRun = false;
  for (int i = 0; i < Lines; ++i) {
    int N = 0;
    for (int j = 0; j < Span; ++j) {
      const QRgb P = Rows ? A.pixel(j, i) : A.pixel(i, j);
      N += (P & 0xFFFFFF) != 0;
    }
    const bool Full = N == Span;
    if (Full && !InRun) ++Runs;
    InRun = Full;
  }
  return Runs;
}

}  // namespace

using RenderText = RenderCanvas;

TEST_F(RenderText, KindElevenIsThirtyTwoPixelsHighAtThisZoom) {
  // The other tests rely on these sizes: cells of 16 px, characters 32 px.
  EXPECT_EQ(C.CharSets[11].PixelHeight, 32);
  EXPECT_EQ(C.CharSets[11].PixelHalfWidth, 16);
}

TEST_F(RenderText, FirstCharacterStartsAtTheFirstPointAndLastEndsAtTheSecond) {
  // "─" fills its cell from edge to edge, so its ink shows where cells lie.
  struct Case {
    const char* Text;
    TFPoint P1, P2;
  };
  const Case Cases[] = {
      {"──", {5, 20}, {45, 20}},      // spread wide
      {"────", {5, 20}, {21, 20}},    // exactly the natural width
      {"───", {5, 20}, {15, 20}},     // squeezed: the characters overlap
      {"─", {5, 20}, {9, 20}},        // one character
      {"──・・", {5, 20}, {30, 20}},  // trailing fillers neither draw nor count
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Text);
    Clear();
    auto T = MakeText(K.P1, K.P2, 11, Utf8ToCp932(K.Text));
    C.DrawData(*T, dmNormal);
    const QRect R = Ink();
    ASSERT_TRUE(R.isValid());
    EXPECT_NEAR(R.left(), Px(K.P1.X, 0).x(), 1);
    EXPECT_NEAR(R.right() + 1, Px(K.P2.X, 0).x(), 1);
  }
  // Along a turned baseline (upwards) the same holds on the other axis.
  Clear();
  auto Up = MakeText({20, 2}, {20, 34}, 11, Utf8ToCp932("──"), 1.5707964f);
  C.DrawData(*Up, dmNormal);
  const QRect R = Ink();
  EXPECT_NEAR(R.bottom() + 1, Px(0, 2).y(), 1);
  EXPECT_NEAR(R.top(), Px(0, 34).y(), 1);
}

TEST_F(RenderText, VerticalTextStandsUpright) {
  // One character written vertically shows the glyph as written
  // horizontally (strokes may round to another width along the turned
  // baseline): the glyph is turned back against the baseline's turn.
  const auto InkOf = [&](uint8_t Kind, float Angle, TFPoint P1, TFPoint P2) {
    Clear();
    auto T = MakeText(P1, P2, Kind, Utf8ToCp932("日"), Angle);
    C.DrawData(*T, dmNormal);
    return C.Screen.copy(Ink());
  };
  const QImage Horizontal = InkOf(11, 0, {10, 20}, {14, 20});
  const QImage Vertical = InkOf(111, Down, {25, 30}, {25, 26});
  ASSERT_FALSE(Horizontal.isNull());
  ASSERT_GT(Horizontal.height(), Horizontal.width() + 2);  // 日 is tall
  EXPECT_GT(Vertical.height(), Vertical.width() + 2);      // and stays so
  EXPECT_NEAR(Vertical.width(), Horizontal.width(), 1);
  EXPECT_NEAR(Vertical.height(), Horizontal.height(), 1);
  for (const QImage* G : {&Horizontal, &Vertical}) {
    EXPECT_EQ(FullRuns(*G, true), 3);
    EXPECT_EQ(FullRuns(*G, false), 2);
  }

  // Characters follow one another downwards, each upright.
  Clear();
  auto Two = MakeText({25, 30}, {25, 22}, 111, Utf8ToCp932("日日"), Down);
  C.DrawData(*Two, dmNormal);
  const QRect Both = Ink();
  EXPECT_NEAR(Both.width(), Horizontal.width(), 1);
  EXPECT_NEAR(Both.top(), Px(0, 30).y(), 8);
  EXPECT_NEAR(Both.bottom(), Px(0, 22).y(), 8);
  // A gap between the two characters: each is a glyph of its own.
  const int MidRow = (Both.top() + Both.bottom()) / 2;
  EXPECT_EQ(Count(clLime, QRect(Both.left(), MidRow, Both.width(), 1)), 0);
}

TEST_F(RenderText, JapaneseTextUsesAJapaneseFontNotEmptyBoxes) {
  const mvk::TFont Font = TextKindFont(C.CharSets[11], 0, 0, false);
  const QFont Qt = mvk::TResolvedFont::Resolve(Font).Font;
  for (const char* Ch : {"日", "本", "ア", "図", "㎡"}) {
    EXPECT_TRUE(QFontMetrics(Qt).inFont(QString::fromUtf8(Ch).at(0))) << Ch;
  }
  const auto Shot = [&](const std::string& Bytes) {
    Clear();
    auto T = MakeText({10, 20}, {14, 20}, 11, Bytes);
    C.DrawData(*T, dmNormal);
    return C.Screen.copy();
  };
  // A user-defined character no font holds shows as the missing-glyph box.
  const QImage Missing = Shot(std::string("\xF0\x40"));
  const QImage Nichi = Shot(Utf8ToCp932("日"));
  const QImage Hon = Shot(Utf8ToCp932("本"));
  EXPECT_TRUE(Ink(Nichi).isValid());
  EXPECT_FALSE(Nichi == Missing);
  EXPECT_FALSE(Hon == Missing);
  EXPECT_FALSE(Nichi == Hon);
}

TEST_F(RenderText, SmallKindsAndOutlineModeDrawTheBoxOnly) {
  // Kind 3 (2.4 mm): 4 px high at zoom 1.7 is drawn as its box, 5 px at 2.0
  // character by character.
  auto T = MakeText({10, 20}, {40, 20}, 3, "AB");
  const auto Shot = [&](Extended Zoom, uint8_t Detail) {
    SetView(Zoom, {0, 0});
    C.DetailText = Detail;
    Clear();
    C.DrawData(*T, dmNormal);
    return C.Screen.copy();
  };
  EXPECT_TRUE(Shot(1.7L, 1) == Shot(1.7L, 0));
  EXPECT_EQ(C.CharSets[3].PixelHeight, 4);
  const QImage Glyphs = Shot(2.0L, 1);
  EXPECT_EQ(C.CharSets[3].PixelHeight, 5);
  EXPECT_FALSE(Glyphs == Shot(2.0L, 0));
  // The box runs along the baseline and 2.4 mm across it.
  SetView(Zoom, {0, 0});
  C.DetailText = 0;
  Clear();
  C.DrawData(*T, dmNormal);
  const QRect Box = Ink();
  EXPECT_EQ(Box, QRect(Px(10, 22.4f), Px(40, 20)));
}

TEST_F(RenderText, UnderlineFrameAndBackgroundFill) {
  const QPoint A = Px(5, 20), B = Px(45, 20);
  auto T = MakeText({5, 20}, {45, 20}, 11, "AB");
  T->FontStyle = tfUnderline;
  Clear();
  C.DrawData(*T, dmNormal);
  EXPECT_GE(Count(clLime, QRect(A.x(), A.y(), B.x() - A.x(), 1)), B.x() - A.x() - 1);

  // A framed text outlines its box; a filled one clears it first.
  T->FontStyle = tfFramed;
  Clear();
  C.DrawData(*T, dmNormal);
  EXPECT_GT(Count(clLime, QRect(A.x(), Px(0, 24).y(), B.x() - A.x(), 1)), 300);
  T->FontStyle = 0;
  T->FillBack = 1;
  C.Screen.fill(Qt::white);
  C.DrawData(*T, dmNormal);
  const QRect Inside(A.x() + 1, Px(0, 24).y() + 1, B.x() - A.x() - 2, A.y() - Px(0, 24).y() - 2);
  EXPECT_EQ(Count(clWhite, Inside), 0);
  EXPECT_GT(Count(clBlack, Inside), 0);
  EXPECT_GT(Count(clLime, Inside), 0);
}

TEST_F(RenderText, DateFieldsShowTheClock) {
  // At 9:05 "$N" shows "前", drawn exactly as the character itself.
  const auto Shot = [&](const char* Utf8) {
    Clear();
    auto T = MakeText({10, 20}, {14, 20}, 11, Utf8ToCp932(Utf8));
    C.DrawData(*T, dmNormal);
    return C.Screen.copy();
  };
  EXPECT_TRUE(Shot("$N") == Shot("前"));
  EXPECT_TRUE(Shot("%M") == Shot("05"));
  C.TextClock = [] { return QDateTime(QDate(2007, 3, 4), QTime(15, 0)); };
  EXPECT_TRUE(Shot("$N") == Shot("後"));
}

TEST_F(RenderText, OwnStyleTextsFillTheSpareKind) {
  auto T = MakeText({5, 20}, {45, 20}, 0, "AB");
  T->CharHeight = 30;
  T->CharWidth = 20;
  T->CharSpacing = 5;
  T->FontName = Utf8ToCp932("ＭＳ 明朝");
  T->Color = 4;
  C.DrawData(*T, dmNormal);
  const TCharSet& Own = C.CharSets[TMvkCanvasRender::OwnStyleKind];
  EXPECT_EQ(Own.Height, 30);
  EXPECT_EQ(Own.Width, 20);
  EXPECT_EQ(Own.Spacing, 5);
  EXPECT_EQ(Own.Color, 4);
  EXPECT_EQ(Own.FontName, Utf8ToCp932("ＭＳ 明朝"));
  EXPECT_EQ(Own.PixelHeight, 24);
  EXPECT_EQ(Own.PixelHalfWidth, 8);
  EXPECT_GT(Count(clYellow), 0);
}

TEST_F(RenderText, KindsFollowTheZoomAndCountTheirTexts) {
  SetView(Zoom * 2, {0, 0});
  EXPECT_EQ(C.CharSets[11].PixelHeight, 64);
  EXPECT_EQ(C.CharSets[1].PixelHeight, 32);
  TMvkList& Texts = *C.DocLists[lkTexts];
  for (uint8_t Kind : {1, 1, 2, 102, 0}) {
    Texts.InsertData(MakeText({1, 1}, {2, 1}, Kind, "a"));
  }
  C.CountCharSetUse();
  EXPECT_EQ(C.CharSets[1].UseCount, 2);
  EXPECT_EQ(C.CharSets[2].UseCount, 2);
  EXPECT_EQ(C.CharSets[3].UseCount, 0);
}
