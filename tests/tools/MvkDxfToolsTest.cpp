// The tools with DXF drawings: a drawing written as DXF by mvkdump comes
// back on its own paper, at its own scale and in its own place; a DXF
// drawing written as a native one shows its groups and layers; --quiet
// prints nothing; mvkrender draws the texts of the text kinds as glyphs.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include "tests/tools/ToolRun.h"

namespace {

// The lines of a dump that hold the drawing's place: paper, group 0's
// scale and the geometry of its points, circles and arcs (which DXF keeps
// as they are; arrows and ellipses become lines and polylines), sorted:
// the writer writes each list from its end.
QList<QByteArray> PlaceLines(const QByteArray& Dump) {
  QList<QByteArray> Out;
  for (const QByteArray& L : Dump.split('\n')) {
    if (L.startsWith("paper ")) Out << L.left(L.indexOf(" colour"));
    if (L.startsWith("group 0 ")) Out << L.mid(L.indexOf("scale")).left(11);
    if ((L.startsWith("dots[") && L.contains("] dot ")) ||
        (L.startsWith("arcs[") && L.contains(" flat=1 "))) {
      // Up to an arc's end angle, which a circle writes as 0 or as a turn.
      const QByteArray Place = L.mid(L.indexOf(" sk=") + 6);
      const qsizetype End = Place.indexOf(" end=");
      Out << (End < 0 ? Place : Place.left(End));
    }
  }
  std::sort(Out.begin(), Out.end());
  return Out;
}

TEST(MvkDxfTools, ADrawingWrittenAsDxfComesBackInItsPlace) {
  QTemporaryDir Dir;
  const QString Dxf = Dir.filePath("all.dxf");
  const TRun Write = RunTool(MVKDUMP_PATH, {"--quiet", Fixture("all.mvk"), "--write", Dxf});
  ASSERT_EQ(Write.Exit, 0);
  EXPECT_TRUE(Write.Out.isEmpty()) << "--quiet prints nothing of the drawing";
  const TRun Original = RunTool(MVKDUMP_PATH, {Fixture("all.mvk")});
  const TRun Back = RunTool(MVKDUMP_PATH, {Dxf});
  ASSERT_EQ(Back.Exit, 0);
  const QList<QByteArray> Want = PlaceLines(Original.Out), Got = PlaceLines(Back.Out);
  ASSERT_GE(Want.size(), 4);
  EXPECT_EQ(Got, Want) << "A2 at 1/100: the same paper, scale, points and arcs";
}

// A text and its first point, to 0.01 mm, from each "texts[" line.
QList<QByteArray> TextLines(const QByteArray& Dump) {
  QList<QByteArray> Out;
  for (const QByteArray& L : Dump.split('\n')) {
    if (!L.startsWith("texts[")) continue;
    const qsizetype Open = L.indexOf(" (") + 2, Comma = L.indexOf(',', Open), Close = L.indexOf(')', Comma);
    const double X = L.mid(Open, Comma - Open).toDouble(), Y = L.mid(Comma + 1, Close - Comma - 1).toDouble();
    const qsizetype Text = L.indexOf(" text=\"");
    Out << L.mid(Text, L.indexOf("\" ", Text + 7) - Text + 1) + " at " + QByteArray::number(X, 'f', 2) + "," +
               QByteArray::number(Y, 'f', 2);
  }
  std::sort(Out.begin(), Out.end());
  return Out;
}

// Every entity kind on A3 at 1/100, through DXF and back: the same paper,
// scale, places and texts (dimensions come back as lines and texts).
TEST(MvkDxfTools, AnA3DrawingOfEveryKindComesBackWithItsTexts) {
  QTemporaryDir Dir;
  ASSERT_EQ(RunTool(MVKSAMPLES_PATH, {Dir.path()}).Exit, 0);
  const QString Mvk = Dir.filePath("all-a3.mvk"), Dxf = Dir.filePath("all-a3.dxf");
  ASSERT_EQ(RunTool(MVKDUMP_PATH, {"--quiet", Mvk, "--write", Dxf}).Exit, 0);
  const TRun Original = RunTool(MVKDUMP_PATH, {Mvk});
  const TRun Back = RunTool(MVKDUMP_PATH, {Dxf});
  ASSERT_EQ(Back.Exit, 0);
  const QList<QByteArray> Place = PlaceLines(Original.Out);
  ASSERT_TRUE(Place.contains("paper 3"));
  EXPECT_EQ(PlaceLines(Back.Out), Place);
  const QList<QByteArray> Texts = TextLines(Original.Out), BackTexts = TextLines(Back.Out);
  ASSERT_GE(Texts.size(), 3);
  for (const QByteArray& T : Texts) EXPECT_TRUE(BackTexts.contains(T)) << T.toStdString();
}

TEST(MvkDxfTools, ADxfDrawingWrittenNativeShowsItsGroupsAndLayers) {
  QTemporaryDir Dir;
  const QString Dxf = Dir.filePath("plain.dxf");
  QFile F(Dxf);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n"
          "0\nENDSEC\n0\nEOF\n");
  F.close();
  const QString Mvk = Dir.filePath("plain.mvk");
  ASSERT_EQ(RunTool(MVKDUMP_PATH, {"--quiet", Dxf, "--write", Mvk}).Exit, 0);
  const TRun Dump = RunTool(MVKDUMP_PATH, {Mvk});
  ASSERT_EQ(Dump.Exit, 0);
  EXPECT_TRUE(Dump.Out.contains("\ngroup 0 state 3 ")) << Dump.Out.left(600).toStdString();
  EXPECT_TRUE(Dump.Out.contains(" layers 3222222222222222\n"));
  EXPECT_TRUE(Dump.Out.contains("\ngroup 15 state 2 "));
}

// Pixels of another colour than the top left corner's.
int PixelsUnlikeTopLeft(const QImage& Image) {
  const QRgb Background = Image.pixel(1, 1);
  int N = 0;
  for (int y = 0; y < Image.height(); ++y) {
    for (int x = 0; x < Image.width(); ++x) N += Image.pixel(x, y) != Background;
  }
  return N;
}

TEST(MvkDxfTools, RenderDrawsTheGlyphsOfTextKinds) {
  // Two texts of a text kind, of equal length: as glyphs they differ in
  // ink, as boxes they would not.
  QTemporaryDir Dir;
  const auto Render = [&Dir](const char* Name, const char* Text) {
    const QString In = Dir.filePath(QString::fromLatin1(Name) + ".dxf");
    QFile F(In);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QByteArray("0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n20\n20\n100\n40\n30\n1\n") +
            Text + "\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n400\n21\n280\n0\nENDSEC\n0\nEOF\n");
    F.close();
    const QString Out = Dir.filePath(QString::fromLatin1(Name) + ".png");
    EXPECT_EQ(RunTool(MVKRENDER_PATH, {In, Out, "800", "566"}).Exit, 0);
    return PixelsUnlikeTopLeft(QImage(Out));
  };
  const int Narrow = Render("narrow", "IIIIIIII");
  const int Wide = Render("wide", "WWWWWWWW");
  EXPECT_GT(Wide, Narrow + 200);
}

}  // namespace
