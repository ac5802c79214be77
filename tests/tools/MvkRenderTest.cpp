// mvkrender run as a program: it draws the fixture's sheet into a PNG of the
// size asked for, and fails without drawing on a bad file or command line.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

int RunRender(const QStringList& Args, QString* Err = nullptr) {
  QProcess P;
  P.start(QStringLiteral(MVKRENDER_PATH), Args);
  if (!P.waitForFinished(120000) || P.exitStatus() != QProcess::NormalExit) return -1;
  if (Err) *Err = QString::fromUtf8(P.readAllStandardError());
  return P.exitCode();
}

// Pixels of another colour than the background just below the top edge.
int DrawnPixels(const QImage& Image) {
  const QRgb Background = Image.pixel(Image.width() / 2, 1);
  int N = 0;
  for (int y = 0; y < Image.height(); ++y) {
    for (int x = 0; x < Image.width(); ++x) N += Image.pixel(x, y) != Background;
  }
  return N;
}

TEST(MvkRender, DrawsTheFixturesSheetAtTheSizeAsked) {
  QTemporaryDir Dir;
  const QString Out = Dir.filePath("all.png");
  QString Err;
  ASSERT_EQ(RunRender({TOOLS_TEST_DIR "/fixtures/all.mvk", Out, "400", "283"}, &Err), 0)
      << Err.toStdString();
  const QImage Image(Out);
  ASSERT_FALSE(Image.isNull());
  EXPECT_EQ(Image.size(), QSize(400, 283));
  EXPECT_GT(DrawnPixels(Image), 200);
  EXPECT_TRUE(Err.contains(QStringLiteral("見つからない画像: /nonexistent/morvek/site.png"))) << Err.toStdString();
}

// A DXF file carries no group and layer states; its entities are drawn all
// the same.
TEST(MvkRender, DrawsTheEntitiesOfADrawingWithoutLayerStates) {
  QTemporaryDir Dir;
  const auto Render = [&Dir](const char* Name, const QByteArray& Entities) {
    const QString In = Dir.filePath(QString::fromLatin1(Name) + ".dxf");
    QFile F(In);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("0\nSECTION\n2\nENTITIES\n" + Entities + "0\nENDSEC\n0\nEOF\n");
    F.close();
    const QString Out = Dir.filePath(QString::fromLatin1(Name) + ".png");
    EXPECT_EQ(RunRender({In, Out, "400", "283"}), 0);
    return DrawnPixels(QImage(Out));
  };
  const int Empty = Render("empty", QByteArray());
  const int WithLine = Render("line", "0\nLINE\n8\n0\n10\n50\n20\n50\n11\n350\n21\n250\n");
  EXPECT_GT(WithLine, Empty + 100);
}

// The real SXF drawing, in either of its forms, is drawn on its sheet; the
// two forms give the same picture.
TEST(MvkRender, DrawsTheRealSxfDrawingAlikeFromBothForms) {
  QTemporaryDir Dir;
  QImage Images[2];
  const char* Forms[2] = {"D0LS004Z.SFC", "D0LS004Z.P21"};
  for (int i = 0; i < 2; ++i) {
    const QString Out = Dir.filePath(QString::number(i) + ".png");
    QString Err;
    ASSERT_EQ(RunRender({TOOLS_TEST_DIR "/../fixtures/sxf/" + QString::fromLatin1(Forms[i]), Out, "841", "594"}, &Err), 0)
        << Err.toStdString();
    Images[i] = QImage(Out);
    ASSERT_FALSE(Images[i].isNull());
  }
  EXPECT_GT(DrawnPixels(Images[0]), 20000);
  int Differing = 0;
  for (int y = 0; y < Images[0].height(); ++y) {
    for (int x = 0; x < Images[0].width(); ++x) Differing += Images[0].pixel(x, y) != Images[1].pixel(x, y);
  }
  EXPECT_LT(Differing, DrawnPixels(Images[0]) / 20);
}

TEST(MvkRender, RefusesBadFilesAndCommandLines) {
  QTemporaryDir Dir;
  const QString Out = Dir.filePath("x.png");
  const struct {
    QStringList Args;
    int Exit;
  } Cases[] = {
      {{Dir.filePath("none.mvk"), Out}, 1},
      {{TOOLS_TEST_DIR "/fixtures/all.txt", Out}, 1},
      {{TOOLS_TEST_DIR "/fixtures/all.mvk"}, 2},
      {{TOOLS_TEST_DIR "/fixtures/all.mvk", Out, "0", "10"}, 2},
      {{TOOLS_TEST_DIR "/fixtures/all.mvk", Out, "wide", "10"}, 2},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(RunRender(C.Args), C.Exit) << C.Args.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(Out)) << C.Args.join(' ').toStdString();
  }
}

}  // namespace
