// The pattern dialog of the parcel area table: its sample ("求積表のサンプル")
// has the rows and columns every choice of the check boxes gives, and a
// click on a check box paints it again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "survey/KyuSekiHyoDlg.h"
#include "survey/ParcelAreaSample.h"

using namespace survey;

namespace {

constexpr int kBoxWidth = 283;
constexpr int kBoxHeight = 161;
const QColor kFace(212, 208, 200);

QImage Sample(const TParcelAreaOptions& O) {
  QImage Image(kBoxWidth, kBoxHeight, QImage::Format_RGB32);
  Image.fill(Qt::red);
  QPainter Painter(&Image);
  PaintParcelAreaSample(Painter, Image.size(), O, 1.0, kFace);
  return Image;
}

bool Dark(const QImage& Image, int X, int Y) { return qGray(Image.pixel(X, Y)) < 100; }

// The runs of dark pixels down the column X, from Top to Bottom.
int DarkRunsDown(const QImage& Image, int X, int Top, int Bottom) {
  int Runs = 0;
  for (int Y = Top; Y <= Bottom; ++Y) {
    if (Dark(Image, X, Y) && (Y == Top || !Dark(Image, X, Y - 1))) ++Runs;
  }
  return Runs;
}

// The dark columns along the row Y.
std::vector<int> DarkColumnsAlong(const QImage& Image, int Y) {
  std::vector<int> Columns;
  for (int X = 0; X < Image.width(); ++X) {
    if (Dark(Image, X, Y)) Columns.push_back(X);
  }
  return Columns;
}

}  // namespace

// Every one of the 64 choices: the table as wide as its columns, the box
// beside it in the button face, a rule under every top row, the header
// and every summary row, and a rule between the columns of the point block.
TEST(KyuSekiHyoSample, EveryChoiceGivesItsRowsAndColumns) {
  for (int Bits = 0; Bits < 64; ++Bits) {
    TParcelAreaOptions O{};
    for (int i = 0; i < 6; ++i) O[static_cast<std::size_t>(i)] = (Bits >> i) & 1;
    SCOPED_TRACE(Bits);
    const QImage Image = Sample(O);
    const int Width = 122 + 40 * O[paoMarker] + 80 * O[paoCalculation] + 40 * O[paoSideLength];
    ASSERT_EQ(ParcelAreaSampleWidth(O), Width);
    const int TopRows = 1 + O[paoCategory] + O[paoOwner];
    const int SummaryRows = 3 + O[paoTsubo];
    // A row of the point block, which holds no text.
    const int BlockRow = kBoxHeight - 2 - 16 * SummaryRows - 2;
    EXPECT_EQ(Image.pixelColor(Width - 1, BlockRow), QColor(Qt::white));
    EXPECT_TRUE(Dark(Image, Width, BlockRow)) << "the table's right end";
    if (Width + 1 < kBoxWidth) {
      EXPECT_EQ(Image.pixelColor(Width + 1, BlockRow), kFace);
    }
    // Down the label column: the top rows' rules, the header's, and the
    // summary rows' upper rules with the bottom one.
    EXPECT_EQ(DarkRunsDown(Image, 1, 0, kBoxHeight - 1), TopRows + 1 + SummaryRows + 1);
    // Across the point block: the name column's rule, one between every two
    // columns, and the right end.
    const int Columns = 2 + O[paoMarker] + 2 * O[paoCalculation] + O[paoSideLength];
    std::vector<int> Expected{45};
    for (int c = 1; c < Columns; ++c) Expected.push_back(45 + 40 * c);
    Expected.push_back(Width);
    EXPECT_EQ(DarkColumnsAlong(Image, BlockRow), Expected);
  }
}

// The dialog as the area table command shows it: the sample under its
// caption, painted again at every click on a check box.
TEST(KyuSekiHyoSample, EveryCheckBoxPaintsTheSampleAgain) {
  TKyuSekiHyoDlg Dlg;
  Dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dlg));
  bool Caption = false;
  for (const QLabel* L : Dlg.findChildren<QLabel*>()) Caption = Caption || L->text() == QStringLiteral("求積表のサンプル");
  EXPECT_TRUE(Caption);
  ASSERT_EQ(Dlg.SamplePB, Dlg.findChild<QWidget*>(QStringLiteral("SamplePB")));
  const double Scale = Dlg.logicalDpiX() / 96.0;
  EXPECT_EQ(Dlg.SamplePB->size(), QSize(qRound(kBoxWidth * Scale), qRound(kBoxHeight * Scale)));
  for (QCheckBox* Box : {Dlg.ChimokuCB, Dlg.ShoyuCB, Dlg.TuboCB, Dlg.HyosikiCB, Dlg.KeisanCB, Dlg.HenchoCB}) {
    SCOPED_TRACE(Box->text().toStdString());
    const QImage Before = Dlg.SamplePB->grab().toImage();
    QTest::mouseClick(Box, Qt::LeftButton, Qt::NoModifier, QPoint(8, Box->height() / 2));
    QApplication::processEvents();
    const QImage After = Dlg.SamplePB->grab().toImage();
    EXPECT_NE(Before, After);
    QImage Painted(Dlg.SamplePB->size(), QImage::Format_RGB32);
    QPainter Painter(&Painted);
    Dlg.SamplePBPaint(Painter);
    Painter.end();
    EXPECT_EQ(After.convertToFormat(QImage::Format_RGB32), Painted) << "the sample of the boxes as they stand";
  }
}
