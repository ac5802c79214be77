// The client's print to a PDF file goes the one way every print of a
// drawing goes: placed by the drawing's print frame, scale and rotation as
// the window holds them, each copy a page, every sheet whole, and saved
// whole or not at all.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "automation/AutomationPrint.h"
#include "automation/MvkApp.h"
#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/printing/SheetDrawings.h"
#include "tests/support/SmallDisk.h"

namespace {

// The pages of Pdf at Dpi.
std::vector<QImage> ClientPdfPages(const QString& Pdf, int Dpi) {
  const QString Base = Pdf + QStringLiteral(".page");
  QProcess P;
  P.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), Pdf, Base});
  P.waitForFinished(60000);
  std::vector<QImage> Pages;
  const QFileInfo Info(Base);
  QStringList Names = QDir(Info.absolutePath()).entryList({Info.fileName() + QStringLiteral("-*.png")}, QDir::Files);
  Names.sort();
  for (const QString& Name : Names) Pages.push_back(QImage(QDir(Info.absolutePath()).filePath(Name)));
  return Pages;
}

class AutomationPdfPrint : public MainFormTest {
 protected:
  // The current drawing on A4 with a thick line from corner to corner.
  TMainForm& Window() {
    TMainForm& F = Started();
    F.PaperSizeBox->setCurrentIndex(4);
    F.PaperSizeBoxChange();
    const int Group = F.Current().WriteGroup();
    F.Current().LayerVisible[Group].fill(1);
    F.DrawingValues.PrintSetting.LineW.fill(120);
    const float Long = static_cast<float>(F.CanvasP->PaperLength);
    F.CanvasP->DocLists[lkLines]->InsertData(std::make_unique<TMvkLine>(
        TFPoint{0, 0}, 0, TFPoint{Long, Long / 1.41421356f}, 1, 1, stNormal, 0, static_cast<uint8_t>(Group)));
    return F;
  }
  bool Print(TMainForm& F, const QString& Pdf, int Copies, QString& Error) {
    qputenv("MORVEK_PRINT_PDF", QFile::encodeName(Pdf));
    const bool Printed = automation::PrintCurrentDrawing(F, 0, Copies, Error);
    qunsetenv("MORVEK_PRINT_PDF");
    return Printed;
  }
  static bool InkAround(const QImage& Page, double Fx, double Fy) {
    const int X = static_cast<int>(Fx * (Page.width() - 1)), Y = static_cast<int>(Fy * (Page.height() - 1));
    for (int y = std::max(0, Y - 3); y <= std::min(Page.height() - 1, Y + 3); ++y)
      for (int x = std::max(0, X - 3); x <= std::min(Page.width() - 1, X + 3); ++x)
        if (qGray(Page.pixel(x, y)) < 128) return true;
    return false;
  }
};

// At 100 % the line runs from the page's lower-left corner to its upper
// right; at the window's 50 % the sheet takes the page's lower-left
// quarter, as the print command would print it. Two copies are two pages.
TEST_F(AutomationPdfPrint, ThePageIsPlacedAsTheWindowHoldsItAndCopiesArePages) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
  TMainForm& F = Window();
  QString Error;
  const QString Whole = Dir.filePath(QStringLiteral("whole.pdf"));
  ASSERT_TRUE(Print(F, Whole, 2, Error)) << Error.toStdString();
  const std::vector<QImage> Pages = ClientPdfPages(Whole, 10);
  ASSERT_EQ(Pages.size(), 2u);
  EXPECT_TRUE(Pages[0] == Pages[1]);
  EXPECT_TRUE(InkAround(Pages[0], 0, 1));
  EXPECT_TRUE(InkAround(Pages[0], 1, 0));

  F.DrawingValues.PrintPlacement.Scale = 50;
  const QString Half = Dir.filePath(QStringLiteral("half.pdf"));
  ASSERT_TRUE(Print(F, Half, 1, Error)) << Error.toStdString();
  const std::vector<QImage> HalfPages = ClientPdfPages(Half, 10);
  ASSERT_EQ(HalfPages.size(), 1u);
  EXPECT_TRUE(InkAround(HalfPages[0], 0, 1));
  EXPECT_TRUE(InkAround(HalfPages[0], 0.5, 0.5));
  EXPECT_FALSE(InkAround(HalfPages[0], 0.9, 0.1));
}

// A drawing the client opens starts its print frame as every opened drawing
// does, whatever the drawing before it was left with, and prints its whole
// sheet: the line from corner to corner reaches both corners of the page.
TEST_F(AutomationPdfPrint, ADrawingTheClientOpensPrintsItsWholeSheet) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
  TMainForm& F = Started();
  F.DrawingValues.PrintPlacement = TPrintPlacement{5, 50, 90};
  F.DrawingValues.PrintFrameOrigin = TFPoint{-40, 12};
  TMvkWorkData Doc("client.mvk", "client.mvk");
  Doc.PaperSizeIndex = 4;
  Doc.GroupStates.fill(2);
  Doc.GroupStates[0] = 3;
  for (auto& Row : Doc.LayerStates) Row.fill(2);
  Doc.PrintSetting.LineW.fill(120);
  Doc.Lists[lkLines]->InsertData(
      std::make_unique<TMvkLine>(TFPoint{1, 1}, 0, TFPoint{296, 209}, 1, 1, stNormal, 0, 0));
  const QString Drawing = Dir.filePath(QStringLiteral("client.mvk"));
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(Ctrl.WriteDrawing(Drawing, false, Doc));
  TMvkApp Client(F);
  ASSERT_EQ(Client.OpenFile(Drawing), 0);
  EXPECT_EQ(F.DrawingValues.PrintPlacement, TPrintPlacement{});
  EXPECT_EQ(F.DrawingValues.PrintFrameOrigin, TFPoint{});
  QString Error;
  const QString Pdf = Dir.filePath(QStringLiteral("client.pdf"));
  ASSERT_TRUE(Print(F, Pdf, 1, Error)) << Error.toStdString();
  const std::vector<QImage> Pages = ClientPdfPages(Pdf, 10);
  ASSERT_EQ(Pages.size(), 1u);
  EXPECT_TRUE(InkAround(Pages[0], 0, 1)) << "the lower-left corner";
  EXPECT_TRUE(InkAround(Pages[0], 1, 0)) << "the upper-right corner";
  EXPECT_TRUE(InkAround(Pages[0], 0.5, 0.5)) << "the middle";
}

// On a full disk the client is told why and the old file stays whole.
TEST_F(AutomationPdfPrint, AFullDiskKeepsTheOldFileAndTellsTheClient) {
  TSmallDisk Disk(64);
  if (!Disk.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  TMainForm& F = Window();
  for (int i = 0; i < 3000; ++i) {
    F.CanvasP->DocLists[lkLines]->InsertData(std::make_unique<TMvkLine>(
        TFPoint{static_cast<float>(i % 290), 1}, 0, TFPoint{1, static_cast<float>(i % 200)}, 1, 1, stNormal, 0,
        static_cast<uint8_t>(F.Current().WriteGroup())));
  }
  const QString Pdf = Disk.Path(QStringLiteral("client.pdf"));
  const QByteArray Old(3000, 'o');
  {
    QFile File(Pdf);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Old);
  }
  Disk.FillLeaving(2048);
  QString Error;
  EXPECT_FALSE(Print(F, Pdf, 1, Error));
  EXPECT_TRUE(Error.contains(QStringLiteral("ディスクの空き容量が足りません"))) << Error.toStdString();
  QFile File(Pdf);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  EXPECT_EQ(File.readAll(), Old);
}

#ifdef MVKPRINT_PATH
// Every sheet the program offers, opened by the client and printed by it:
// each page is the sheet and mvkprint's page of the same drawing.
TEST_F(AutomationPdfPrint, EverySheetPrintsWholeAsMvkprintPrintsIt) {
  using namespace sheettest;
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
    GTEST_SKIP() << "poppler not installed";
  }
  TMainForm& F = Started();
  TMvkApp Client(F);
  const auto Drawing = [this](int Paper) { return Dir.filePath(SheetName(Paper) + QStringLiteral(".mvk")); };
  const auto FromTool = [this](int Paper) { return Dir.filePath(SheetName(Paper) + QStringLiteral("-tool.pdf")); };
  // The tool's runs go on beside the client's prints.
  std::vector<std::unique_ptr<QProcess>> Tools;
  for (int Paper = 0; Paper < kSheets; ++Paper) {
    WriteSheetDrawing(Paper, Drawing(Paper));
    Tools.push_back(std::make_unique<QProcess>());
    Tools.back()->start(QStringLiteral(MVKPRINT_PATH), {Drawing(Paper), FromTool(Paper)});
  }
  for (int Paper = 0; Paper < kSheets; ++Paper) {
    SCOPED_TRACE(SheetName(Paper).toStdString());
    ASSERT_EQ(Client.OpenFile(Drawing(Paper)), 0);
    QString Error;
    const QString FromClient = Dir.filePath(SheetName(Paper) + QStringLiteral("-client.pdf"));
    ASSERT_TRUE(Print(F, FromClient, 1, Error)) << Error.toStdString();
    QProcess& Tool = *Tools[static_cast<std::size_t>(Paper)];
    ASSERT_TRUE(Tool.waitForFinished(120000));
    ASSERT_EQ(Tool.exitCode(), 0);
    const std::vector<TPage> Mine = PagesOf(FromClient), ToolPages = PagesOf(FromTool(Paper));
    ASSERT_EQ(Mine.size(), 1u);
    ASSERT_EQ(ToolPages.size(), 1u);
    EXPECT_EQ(Mine[0].Points, SheetPoints(Paper));
    ExpectWholeSheet(Mine[0].Image);
    EXPECT_TRUE(Mine[0].Image == ToolPages[0].Image) << "the client's page differs from mvkprint's";
  }
}
#endif

}  // namespace
