// The sheet a print goes onto: printed from the real window through the
// real print dialog into a PDF file, the page takes the drawing's paper and
// the print rotation unless the user chose another paper in the dialog;
// a paper that cannot hold the sheet is said.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "printing/MvkPrintService.h"
#include "printing/DocumentPrint.h"
#include "printing/PrinterSheet.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/printing/PrintAsUser.h"

namespace {

QString RunPoppler(const QString& Program, const QStringList& Args) {
  QProcess P;
  P.start(Program, Args);
  P.waitForFinished(120000);
  return QString::fromUtf8(P.readAllStandardOutput() + P.readAllStandardError());
}

// The first page's size in points, from pdfinfo ("1191 x 842").
QString PdfPageSize(const QString& Pdf) {
  const QRegularExpressionMatch M = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                                        .match(RunPoppler(QStringLiteral("pdfinfo"), {Pdf}));
  if (!M.hasMatch()) return QString();
  return QStringLiteral("%1 x %2").arg(qRound(M.captured(1).toDouble())).arg(qRound(M.captured(2).toDouble()));
}

QImage RasterisedPage(const QString& Pdf) {
  const QString Base = Pdf + QStringLiteral(".page");
  RunPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("25"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), Pdf, Base});
  return QImage(Base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

int DarkPixelsIn(const QImage& Page, const QRect& R) {
  int N = 0;
  for (int y = std::max(0, R.top()); y <= std::min(Page.height() - 1, R.bottom()); ++y)
    for (int x = std::max(0, R.left()); x <= std::min(Page.width() - 1, R.right()); ++x) N += qGray(Page.pixel(x, y)) < 200;
  return N;
}

class PrintSheet : public MainFormTest {
 protected:
  // The drawing on Paper: a rectangle 5 mm inside its sheet, and the frame
  // placed by its lower-left corner on the sheet's.
  TMainForm& DrawingOn(TPaperSize Paper) {
    TMainForm& F = Started();
    F.Services().Printing = std::make_unique<TMvkPrintService>(F);
    F.PaperSizeBox->setCurrentIndex(Paper);
    F.PaperSizeBoxChange();
    const float Long = static_cast<float>(F.CanvasP->PaperLength);
    const float Short = Long / 1.41421356f;
    const int Group = F.Current().WriteGroup();
    F.Current().LayerVisible[Group].fill(1);
    F.DrawingValues.PrintSetting.LineW.fill(4);
    const TFPoint C[4] = {{5, 5}, {Long - 5, 5}, {Long - 5, Short - 5}, {5, Short - 5}};
    for (int i = 0; i < 4; ++i) {
      F.CanvasP->DocLists[lkLines]->InsertData(
          std::make_unique<TMvkLine>(C[i], 0, C[(i + 1) % 4], 1, 1, stNormal, 0, static_cast<uint8_t>(Group)));
    }
    F.DrawingValues.PrintFrameOrigin = TFPoint{0, 0};
    F.DrawingValues.PrintPlacement = TPrintPlacement{};
    return F;
  }
  // The print dialog answered as a user answers it: the PDF file's name
  // typed, when UserPaper is given its paper and orientation chosen in the
  // printer's properties, and the print button clicked.
  void AnswerPrintDialog(const QString& Pdf, std::optional<QPageLayout> UserPaper = std::nullopt) {
    printuser::PrintThroughDialog(Ui, [Pdf, UserPaper](QPrintDialog& D) {
      printuser::TypeFile(D, Pdf);
      if (UserPaper) printuser::ChoosePaper(D, *UserPaper);
    });
  }
};

TEST(PrinterSheet, TheDrawingsSheetStandsUprightOnlyAtRotation90) {
  const struct {
    int Long, Rotation;
    QPageSize::PageSizeId Id;
    QPageLayout::Orientation Orientation;
  } Cases[] = {
      {420, 0, QPageSize::A3, QPageLayout::Landscape},
      {420, 90, QPageSize::A3, QPageLayout::Portrait},
      {420, 180, QPageSize::A3, QPageLayout::Landscape},
      {297, 0, QPageSize::A4, QPageLayout::Landscape},
      {1189, 0, QPageSize::A0, QPageLayout::Landscape},
  };
  for (const auto& C : Cases) {
    const QPageLayout L = DrawingSheetLayout(C.Long, C.Rotation);
    EXPECT_EQ(L.pageSize().id(), C.Id) << C.Long;
    EXPECT_EQ(L.orientation(), C.Orientation) << C.Long << " " << C.Rotation;
  }
}

// The automation client's printer: the drawing's paper, in the orientation
// the client asks for, for every sheet.
TEST(PrinterSheet, AClientsPrinterTakesTheDrawingsSheetInItsOrientation) {
  for (int Paper = A0; Paper <= A5A; ++Paper) {
    for (const auto Orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
      SCOPED_TRACE(testing::Message() << Paper << " " << Orientation);
      TMvkWorkData Doc("d.mvk", "d.mvk");
      Doc.PaperSizeIndex = static_cast<uint8_t>(Paper);
      QPrinter Printer(QPrinter::HighResolution);
      Printer.setPageSize(QPageSize(QPageSize::Letter));
      SetDocumentSheet(Printer, Doc, Orientation);
      const QRectF Full = Printer.pageLayout().fullRect(QPageLayout::Millimeter);
      const double Long = PaperLongSide(static_cast<TPaperSize>(Paper));
      const double Short = PaperShortSide(static_cast<int>(Long));
      const double Across = Orientation == QPageLayout::Landscape ? Long : Short;
      const double Down = Orientation == QPageLayout::Landscape ? Short : Long;
      // Every sheet at its standard size (A1 594 mm, 5A 3364 mm).
      EXPECT_NEAR(Full.width(), Across, 0.01);
      EXPECT_NEAR(Full.height(), Down, 0.01);
    }
  }
}

// The A-series sheets at their standard sizes: each short side the long
// side of the next smaller sheet (3A 1682, 4A 2378, 5A 3364 mm), never the
// long side over the square root of two (1681.5, 2378.7, 3363.0).
TEST(PrinterSheet, EverySheetHasItsStandardShortSide) {
  const int Short[] = {841, 594, 420, 297, 210, 1189, 1682, 2378, 3364};
  for (int Paper = A0; Paper <= A5A; ++Paper) {
    const int Long = PaperLongSide(static_cast<TPaperSize>(Paper));
    EXPECT_EQ(PaperShortSide(Long), Short[Paper]) << Long;
    const QRectF Page = DrawingSheetLayout(Long, 0).fullRect(QPageLayout::Millimeter);
    EXPECT_NEAR(Page.width(), Long, 0.01) << Long;
    EXPECT_NEAR(Page.height(), Short[Paper], 0.01) << Long;
  }
}

// What the user is told when the printer's paper cannot hold the sheet at
// the print scale and rotation; nothing when it can.
TEST(PrinterSheet, SaysWhatOfTheSheetThePaperCannotHold) {
  const auto Paper = [](float W, float H) {
    TPrinterPaper P;
    P.PaperWidth = P.PageWidth = W;
    P.PaperHeight = P.PageHeight = H;
    return P;
  };
  const struct {
    int Long;
    TPrintPlacement Placement;
    TPrinterPaper OnPaper;
    const char* Said;
  } Cases[] = {
      {420, {}, Paper(420, 297), ""},
      {420, {}, Paper(420.4f, 296.6f), ""},  // the printer measures in its dots
      {420, {}, Paper(297, 210), "図面の用紙（A3 420×297mm、印刷倍率100%）はプリンターの用紙（297×210mm）に入りません。印刷枠の外は印刷されません。"},
      {420, {1, 50, 0}, Paper(297, 210), ""},
      {420, {1, 100, 90}, Paper(297, 420), ""},
      {420, {1, 100, 90}, Paper(420, 297), "図面の用紙（A3 420×297mm、印刷倍率100%）はプリンターの用紙（420×297mm）に入りません。印刷枠の外は印刷されません。"},
      {4756, {1, 25, 0}, Paper(1189, 841), ""},
      {4756, {1, 30, 0}, Paper(1189, 841), "図面の用紙（5A 4756×3364mm、印刷倍率30%）はプリンターの用紙（1189×841mm）に入りません。印刷枠の外は印刷されません。"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(SheetFitNote(C.Long, C.Placement, C.OnPaper), QString::fromUtf8(C.Said));
  }
}

// The whole sheet on one page of the drawing's size: each side of the
// rectangle near its own edge of the page, nothing in the middle.
TEST_F(PrintSheet, APrintThroughTheDialogTakesTheDrawingsSheetAndRotation) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "poppler not installed";
  const struct {
    TPaperSize Paper;
    int RotationSteps;  // presses of 回転 in the print menu
    const char* Points;
    std::optional<QPageLayout> UserPaper;
    const char* Said;  // what the user is told of the sheet on the paper
  } Cases[] = {
      {A3, 0, "1191 x 842", std::nullopt, ""},
      {A3, 1, "842 x 1191", std::nullopt, ""},
      {A3, 2, "1191 x 842", std::nullopt, ""},
      {A4, 0, "842 x 595", std::nullopt, ""},
      {A3, 0, "595 x 842", QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()),
       "図面の用紙（A3 420×297mm、印刷倍率100%）はプリンターの用紙（210×297mm）に入りません。印刷枠の外は印刷されません。"},
      // A larger paper holds the sheet: nothing to say.
      {A4, 0, "1191 x 842", QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF()), ""},
      {A2A, 0, "1191 x 842", QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF()),
       "図面の用紙（2A 1682×1189mm、印刷倍率100%）はプリンターの用紙（420×297mm）に入りません。印刷枠の外は印刷されません。"},
  };
  int Run = 0;
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "case " << Run);
    Form.reset();
    TMainForm& F = DrawingOn(C.Paper);
    const QString Pdf = Dir.filePath(QStringLiteral("sheet%1.pdf").arg(Run++));
    AnswerPrintDialog(Pdf, C.UserPaper);
    const bool Told = *C.Said != '\0';
    if (Told) Ui.AnswerMessage(mvk::mrOk);
    F.Print1Click();
    ASSERT_EQ(F.MenuP->MenuLevel, 21);
    if (Told) {
      ASSERT_FALSE(Ui.Messages().isEmpty());
      EXPECT_EQ(Ui.Messages().last(), QString::fromUtf8(C.Said));
      EXPECT_EQ(F.StatusPanelText(1), QString::fromUtf8(C.Said)) << "and the status bar says it while the menu shows";
    }
    for (int i = 0; i < C.RotationSteps; ++i) printuser::PrintItem(F, 216);
    printuser::PrintItem(F, 211);
    EXPECT_EQ(PdfPageSize(Pdf), QString::fromLatin1(C.Points));
    if (C.UserPaper) continue;  // the user's smaller sheet holds part of the drawing
    const QImage Page = RasterisedPage(Pdf);
    ASSERT_FALSE(Page.isNull());
    const int W = Page.width(), H = Page.height();
    const int Edge = std::max(W, H) / 40;  // about 10 mm
    EXPECT_GT(DarkPixelsIn(Page, QRect(0, H / 4, Edge, H / 2)), 0) << "left";
    EXPECT_GT(DarkPixelsIn(Page, QRect(W - Edge, H / 4, Edge, H / 2)), 0) << "right";
    EXPECT_GT(DarkPixelsIn(Page, QRect(W / 4, 0, W / 2, Edge)), 0) << "top";
    EXPECT_GT(DarkPixelsIn(Page, QRect(W / 4, H - Edge, W / 2, Edge)), 0) << "bottom";
    EXPECT_EQ(DarkPixelsIn(Page, QRect(2 * Edge, 2 * Edge, W - 4 * Edge, H - 4 * Edge)), 0) << "middle";
  }
}

}  // namespace
