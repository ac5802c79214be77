// The characters a paint draws small are checked for their kept outlines
// after it, once each, so that the paint of a zoom in that fills them as
// outlines makes no check of its own. The characters here are met by no
// other test of this program, in italic faces no other test asks for: the
// store of kept outlines is the process's.

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <chrono>
#include <thread>

#include "platform/Canvas.h"
#include "platform/CanvasCounters.h"
#include "platform/CanvasKeptOutlines.h"
#include "platform/CanvasOutlineCheckAhead.h"

using namespace mvk;

namespace {

long long Checked() { return KeptOutlineCounts().Checked; }

QFont Italic(const char* family, int pixels) {
  QFont f;
  f.setFamilies(QStringList{QString::fromUtf8(family)});
  f.setPixelSize(pixels);
  f.setItalic(true);
  return f;
}

TFont CanvasFont(int height, int width) {
  TFont f;
  f.Name = QStringLiteral("IPAPMincho");
  f.Italic = true;
  f.Height = height;
  f.Width = width;
  return f;
}

// TEXT drawn on C in FONT character by character, as a drawing's texts
// are, in a paint (between the two DeferLines calls) or outside one.
void DrawText(TCanvas& C, const TFont& font, const QString& text, bool painting) {
  C.Font = font;
  C.Brush.Style = bsClear;
  if (painting) C.DeferLines(true);
  for (qsizetype k = 0; k < text.size(); ++k) C.TextOut(10 + 130 * int(k), 20, text.mid(k, 1));
  if (painting) C.DeferLines(false);
  C.SettleOutlineChecks();
}

}  // namespace

TEST(OutlineCheckAhead, ChecksEachCharacterNotedOnceForEverySize) {
  const bool was = UseKeptOutlines(true);
  const long long before = Checked();
  {
    TOutlineCheckAhead ahead;
    // A space, a repeat and the same font at another size are not checked
    // again.
    ahead.Note(Italic("IPAMincho", 12), QStringLiteral("鬯鬲 鬯"));
    ahead.Note(Italic("IPAMincho", 9), QStringLiteral("鬲鬼"));
    ahead.HandOver();
    ahead.Wait();
    EXPECT_EQ(Checked() - before, 3);
    ahead.Note(Italic("IPAMincho", 30), QStringLiteral("鬼"));
    ahead.HandOver();
    ahead.Wait();
    EXPECT_EQ(Checked() - before, 3);
  }
  // Filled as outlines at any size, without a check of their own.
  for (const int pixels : {65, 100, 240}) {
    for (const QString& text : {QStringLiteral("鬯"), QStringLiteral("鬲"), QStringLiteral("鬼")}) {
      EXPECT_TRUE(FindKeptOutline(QPointF(0, pixels), Italic("IPAMincho", pixels), text))
          << pixels << " " << text.toStdString();
    }
  }
  EXPECT_EQ(Checked() - before, 3);
  // One not noted is checked where it is first asked for.
  EXPECT_TRUE(FindKeptOutline(QPointF(0, 80), Italic("IPAMincho", 80), QStringLiteral("鬽")));
  EXPECT_EQ(Checked() - before, 4);
  UseKeptOutlines(was);
}

TEST(OutlineCheckAhead, AThreadEndedForWantOfWorkIsStartedAgain) {
  const bool was = UseKeptOutlines(true);
  TOutlineCheckAhead ahead(std::chrono::milliseconds(5));
  const long long before = Checked();
  for (const QString& text : {QStringLiteral("鰯"), QStringLiteral("鱈")}) {
    ahead.Note(Italic("IPAMincho", 11), text);
    ahead.HandOver();
    ahead.Wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread ends
  }
  EXPECT_EQ(Checked() - before, 2);
  UseKeptOutlines(was);
}

TEST(OutlineCheckAhead, StopsWithItsOwnerWhateverIsLeft) {
  TOutlineCheckAhead ahead;
  QString many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c) many += QString::fromUcs4(&c, 1);
  ahead.Note(Italic("IPAGothic", 10), many);
  ahead.HandOver();
  // Destroyed at once: the thread stops after the character it is on.
}

TEST(OutlineCheckAhead, CanvasHandsOverWhatItsPaintsDrewFromTheGlyphCache) {
  const bool was = UseKeptOutlines(true);
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas C(&image);
  const TFont small = CanvasFont(12, 5);
  const long long start = Checked();
  // Outside a paint, and in a paint at the face's own width (never filled
  // from a kept outline): nothing to check.
  DrawText(C, small, QStringLiteral("鷗"), false);
  DrawText(C, CanvasFont(12, 0), QStringLiteral("鷲"), true);
  EXPECT_EQ(Checked(), start);
  DrawText(C, small, QStringLiteral("鷺鶴"), true);
  EXPECT_EQ(Checked() - start, 2);
  // The paint one zoom far in fills them from their kept outlines, with no
  // check; the character only drawn outside a paint is checked there.
  CanvasCounters().Reset();
  DrawText(C, CanvasFont(120, 50), QStringLiteral("鷺鶴"), true);
  EXPECT_EQ(Checked() - start, 2);
  EXPECT_EQ(CanvasCounters().KeptOutlineRecords.load(), 2u);
  DrawText(C, CanvasFont(120, 50), QStringLiteral("鷗"), true);
  EXPECT_EQ(Checked() - start, 3);
  UseKeptOutlines(was);
}

// Where the checks yield (on a single processor), they wait while any canvas
// of the process paints, and a wait for them takes them past the paint; where
// they do not, they run beside it.
TEST(OutlineCheckAhead, ChecksThatYieldWaitWhileACanvasPaints) {
  const bool was = UseKeptOutlines(true);
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas painting(&image);
  const QFont font = Italic("IPAGothic", 11);
  struct TCase {
    bool Yield;
    const char* First;    // checked before the paint: the thread is under way
    const char* Waiting;  // handed over during the paint
    const char* Hurried;  // waited for during the paint
  };
  for (const TCase& c : {TCase{true, "鰈", "鱒鱗", "鰹"}, TCase{false, "鰉", "鰆鰤", "鰊"}}) {
    TOutlineCheckAhead ahead(std::chrono::seconds(30), c.Yield);
    ahead.Note(font, QString::fromUtf8(c.First));
    ahead.HandOver();
    ahead.Wait();
    const long long before = Checked();
    painting.DeferLines(true);
    ahead.Note(font, QString::fromUtf8(c.Waiting));
    ahead.HandOver();
    if (c.Yield) {
      // Two characters take the running thread well under a millisecond.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_EQ(Checked() - before, 0);
    } else {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (Checked() - before < 2 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_EQ(Checked() - before, 2);
    }
    painting.DeferLines(false);
    ahead.Wait();
    EXPECT_EQ(Checked() - before, 2) << c.Yield;
    painting.DeferLines(true);
    ahead.Note(font, QString::fromUtf8(c.Hurried));
    ahead.HandOver();
    ahead.Wait();
    EXPECT_EQ(Checked() - before, 3) << c.Yield;
    painting.DeferLines(false);
  }
  UseKeptOutlines(was);
}
