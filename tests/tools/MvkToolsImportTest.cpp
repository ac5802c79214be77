// The tools show an imported drawing as the program shows it on opening:
// the layers the file hides stay hidden, texts come in their own colours,
// and everything else is drawn.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "ToolRun.h"

namespace {

// A DXF of the form Jw_cad writes: layers "0-0" and "0-1" (frozen), lines
// and a text on each.
QByteArray LayeredDxf(bool TextOnly = false) {
  QByteArray Entities;
  for (const char* Layer : {"0-0", "0-1"}) {
    if (!TextOnly) {
      Entities += QByteArray("0\nLINE\n8\n") + Layer + "\n62\n1\n10\n50\n20\n50\n11\n350\n21\n250\n";
    }
    Entities += QByteArray("0\nTEXT\n8\n") + Layer + "\n10\n60\n20\n60\n40\n20\n1\nABC\n";
  }
  return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
         "0\nLAYER\n2\n0-0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
         "0\nLAYER\n2\n0-1\n70\n1\n62\n7\n6\nCONTINUOUS\n"
         "0\nENDTAB\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n" +
         Entities + "0\nENDSEC\n0\nEOF\n";
}

QString WriteFile(const QTemporaryDir& Dir, const char* Name, const QByteArray& Bytes) {
  const QString Path = Dir.filePath(QString::fromLatin1(Name));
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes);
  return Path;
}

TEST(MvkToolsImport, HiddenLayersStayHiddenAndTextsTakeTheirKindsColours) {
  QTemporaryDir Dir;
  const TRun Dump = RunTool(MVKDUMP_PATH, {WriteFile(Dir, "jw.dxf", LayeredDxf())});
  ASSERT_EQ(Dump.Exit, 0) << Dump.Err.toStdString();
  // Group 0: layer 0 the write layer, layer 1 (frozen) hidden.
  EXPECT_NE(Dump.Out.indexOf("group 0 state 3 scale"), -1);
  EXPECT_NE(Dump.Out.indexOf(" layers 3022222222222222\n"), -1) << Dump.Out.toStdString();
  // Texts: kind 1, in their own colour as lines are: BYLAYER, their layer's
  // white, which takes the pen after the lines' red; never the invisible
  // colour 0.
  int Texts = 0;
  for (const QByteArray& Line : Dump.Out.split('\n')) {
    if (!Line.startsWith("texts[")) continue;
    ++Texts;
    EXPECT_NE(Line.indexOf(" kind=1 "), -1) << Line.toStdString();
    EXPECT_NE(Line.indexOf(" c=2 "), -1) << Line.toStdString();
  }
  EXPECT_EQ(Texts, 2);
}

// Pixels of another colour than the background just below the top edge.
int Drawn(const QImage& Image) {
  const QRgb Background = Image.pixel(Image.width() / 2, 1);
  int N = 0;
  for (int y = 0; y < Image.height(); ++y) {
    for (int x = 0; x < Image.width(); ++x) N += Image.pixel(x, y) != Background;
  }
  return N;
}

TEST(MvkToolsImport, RenderDrawsTheShownLayersAndNotTheHiddenOne) {
  QTemporaryDir Dir;
  auto Render = [&Dir](const char* Name, const QByteArray& Bytes) {
    const QString Out = Dir.filePath(QString::fromLatin1(Name) + ".png");
    const TRun R = RunTool(MVKRENDER_PATH, {WriteFile(Dir, Name, Bytes), Out, "400", "283"});
    EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
    return Drawn(QImage(Out));
  };
  const int Both = Render("both.dxf", LayeredDxf());
  const int Texts = Render("texts.dxf", LayeredDxf(true));
  // The line on the shown layer is drawn, the one on the frozen layer not:
  // with only one line more than the texts, far fewer pixels than two.
  EXPECT_GT(Texts, 20) << "the texts are drawn";
  EXPECT_GT(Both, Texts + 100);
  const QByteArray Frozen = QByteArray(LayeredDxf()).replace("8\n0-0\n62\n1\n10\n50", "8\n0-1\n62\n1\n10\n50");
  EXPECT_LT(Render("frozen.dxf", Frozen), Texts + 20) << "both lines on the frozen layer";
}

}  // namespace
