// Every sheet the program offers (A0 to A4, 2A to 5A) prints whole from
// every way a drawing is printed: the window's print command through the
// real print dialog, batch printing of drawings of mixed sheets in rising,
// falling and alternating order, group printing, and mvkprint (automation:
// tests/automation). Each page is the sheet's size and, pixel for pixel,
// mvkprint's page of the same drawing (or print set), whose content reaches
// all four edges of the sheet. The window's print dialog offers the PDF file
// beside the drawing. (Printing PDF pages of sheets up to 4.8 m and reading
// them back takes this suite some tens of seconds.)

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "mainwindow/MenuPanel.h"
#include "printing/DocumentPrint.h"
#include "printing/GroupPrintConfirmDlg.h"
#include "printing/GrpPrintDlg.h"
#include "printing/ManyFilePrnDlg.h"
#include "printing/MvkPrintService.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/printing/PrintAsUser.h"
#include "tests/printing/SheetDrawings.h"

namespace {

using namespace sheettest;

class EverySheet : public MainFormTest {
 protected:
  // The drawings and mvkprint's pages of them, made once for the tests.
  static void SetUpTestSuite() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
      return;
    }
    SuiteDir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(QDir().mkpath(Sheets()));
    for (int Paper = 0; Paper < kSheets; ++Paper) WriteSheetDrawing(Paper, Drawing(Paper));
    PrintWithTool();
  }
  static void TearDownTestSuite() { SuiteDir.reset(); }
  void SetUp() override {
    MainFormTest::SetUp();
    if (!SuiteDir) GTEST_SKIP() << "poppler not installed";
  }

  static QString Sheets() { return SuiteDir->filePath(QStringLiteral("sheets")); }
  static QString Drawing(int Paper) { return QDir(Sheets()).filePath(SheetName(Paper) + QStringLiteral(".mvk")); }
  static QString Beside(int Paper) { return QDir(Sheets()).filePath(SheetName(Paper) + QStringLiteral(".pdf")); }

  // mvkprint's page of each drawing, a few runs at a time; and the page of
  // each of its print sets, printed here as mvkprint prints it (its
  // --group-set the same way), all in one file.
  static void PrintWithTool() {
    std::vector<std::unique_ptr<QProcess>> Runs;
    constexpr int kAtOnce = 4;
    const auto Wait = [](QProcess& P) {
      if (P.state() != QProcess::NotRunning) {
        ASSERT_TRUE(P.waitForFinished(120000));
      }
      ASSERT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
    };
    for (int Paper = 0; Paper < kSheets; ++Paper) {
      if (Paper >= kAtOnce) Wait(*Runs[static_cast<std::size_t>(Paper - kAtOnce)]);
      Runs.push_back(std::make_unique<QProcess>());
      Runs.back()->start(QStringLiteral(MVKPRINT_PATH), {Drawing(Paper), ToolPdf(Paper)});
    }
    const QString Sets = SuiteDir->filePath(QStringLiteral("sets.pdf"));
    PrintSets(Sets);
    const std::vector<TPage> SetPages = PagesOf(Sets);
    ASSERT_EQ(SetPages.size(), static_cast<std::size_t>(2 * kSheets));
    for (int Paper = 0; Paper < kSheets; ++Paper) {
      Wait(*Runs[static_cast<std::size_t>(Paper)]);
      const std::vector<TPage> Pages = PagesOf(ToolPdf(Paper));
      ASSERT_EQ(Pages.size(), 1u) << ToolPdf(Paper).toStdString();
      ToolPages[Paper][0] = Pages[0];
      for (int Set = 1; Set <= 2; ++Set) ToolPages[Paper][Set] = SetPages[static_cast<std::size_t>(2 * Paper + Set - 1)];
    }
  }
  static QString ToolPdf(int Paper) { return SuiteDir->filePath(QStringLiteral("tool-%1.pdf").arg(SheetName(Paper))); }
  // The pages of the print sets of every drawing, in one file.
  static void PrintSets(const QString& Pdf) {
    QPrinter Printer(QPrinter::HighResolution);
    TPrinterPrintTarget Target(Printer, true);
    for (int Paper = 0; Paper < kSheets; ++Paper) {
      TMvkFileCtrl Ctrl;
      const std::unique_ptr<TMvkWorkData> Doc = NewDrawing("set.mvk", "set.mvk");
      QString Folder;
      ASSERT_TRUE(Ctrl.ReadDrawing(Drawing(Paper), rmOpen, Folder, *Doc));
      SetupDocumentPdfPrinter(Printer, Pdf, *Doc);
      for (int Set = 1; Set <= 2; ++Set) {
        TPrintJob Job = DocumentPrintJob(*Doc);
        ShowOnlyGroups(Job, static_cast<uint16_t>(Doc->PrintSetMasks[static_cast<std::size_t>(Set - 1)]));
        ASSERT_TRUE(PrintPlacedPage(Target, Job, Doc->PrintFrameOrigin, Doc->PrintPlacement));
      }
    }
    ASSERT_TRUE(Target.Finish());
  }

  TMainForm& Window() {
    TMainForm& F = Started();
    F.Services().Printing = std::make_unique<TMvkPrintService>(F);
    return F;
  }

  // Page is mvkprint's page of Paper's drawing (Set 0) or of its print set.
  void ExpectToolsPage(const TPage& Page, int Paper, int Set = 0) {
    SCOPED_TRACE(SheetName(Paper).toStdString() + " set " + std::to_string(Set));
    const TPage& Tool = ToolPages[Paper][Set];
    EXPECT_EQ(Page.Points, SheetPoints(Paper)) << "the page is the sheet";
    EXPECT_EQ(Page.Image.size(), Tool.Image.size());
    EXPECT_TRUE(Page.Image == Tool.Image) << "the page differs from mvkprint's";
  }

  static std::unique_ptr<QTemporaryDir> SuiteDir;
  static TPage ToolPages[kSheets][3];
};

std::unique_ptr<QTemporaryDir> EverySheet::SuiteDir;
TPage EverySheet::ToolPages[kSheets][3];

TEST_F(EverySheet, MvkprintPrintsEverySheetWhole) {
  for (int Paper = 0; Paper < kSheets; ++Paper) {
    SCOPED_TRACE(SheetName(Paper).toStdString());
    const TPage& Page = ToolPages[Paper][0];
    EXPECT_EQ(Page.Points, SheetPoints(Paper));
    ExpectWholeSheet(Page.Image);
  }
}

// The document menu's 印刷 on each drawing as it was opened, the print
// dialog left as it comes (the PDF file it offers beside the drawing).
TEST_F(EverySheet, TheWindowPrintsEverySheetWholeThroughTheDialog) {
  TMainForm& F = Window();
  for (int Paper = 0; Paper < kSheets; ++Paper) {
    SCOPED_TRACE(SheetName(Paper).toStdString());
    ASSERT_TRUE(F.OpenDrawing(Drawing(Paper), -1));
    QString Offered;
    printuser::PrintThroughDialog(Ui, [&Offered](QPrintDialog& D) { Offered = printuser::OfferedFile(D); });
    F.Print1Click();
    ASSERT_EQ(F.MenuP->MenuLevel, 21);
    EXPECT_EQ(Offered, Beside(Paper));
    printuser::PrintItem(F, 211);
    const std::vector<TPage> Pages = PagesOf(Beside(Paper));
    ASSERT_EQ(Pages.size(), 1u);
    ExpectToolsPage(Pages[0], Paper);
  }
  EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join('\n').toStdString();
}

// まとめて印刷 of every sheet in three orders: each page its own drawing's
// sheet whatever the sheet before it, all in one file.
TEST_F(EverySheet, ABatchOfMixedSheetsPrintsEachOnItsOwnSheet) {
  const std::vector<std::vector<int>> Orders = {
      {4, 3, 2, 1, 0, 5, 6, 7, 8},  // rising
      {8, 7, 6, 5, 0, 1, 2, 3, 4},  // falling
      {5, 4, 8, 0, 3, 7, 1, 6, 2},  // large and small in turn
  };
  int Run = 0;
  for (const std::vector<int>& Order : Orders) {
    SCOPED_TRACE("order " + std::to_string(Run));
    Form.reset();
    TMainForm& F = Window();
    for (int Paper : Order) ASSERT_TRUE(F.OpenDrawing(Drawing(Paper), -1));
    // All the drawings chosen by the dialog's 全て選択 and 選択終了.
    Ui.AnswerModalByUser<TManyFilePrnDlg>([](TManyFilePrnDlg& D) {
      D.show();
      auto* Menu = D.findChild<QMenuBar*>();
      ASSERT_NE(Menu, nullptr);
      for (const char* Item : {"全て選択", "選択終了"}) {
        for (QAction* A : Menu->actions()) {
          if (A->text() == QString::fromUtf8(Item)) QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(A).center());
        }
      }
    });
    const QString Pdf = Dir.filePath(QStringLiteral("batch%1.pdf").arg(Run++));
    printuser::PrintThroughDialog(Ui, [Pdf](QPrintDialog& D) { printuser::TypeFile(D, Pdf); });
    Ui.AnswerMessage(mvk::mrNo);  // ファイル毎に印刷確認をしますか？
    F.N54Click();
    ASSERT_EQ(F.MenuP->MenuLevel, 21);
    printuser::PrintItem(F, 211);
    EXPECT_EQ(F.MenuP->MenuLevel, 0);
    const std::vector<TPage> Pages = PagesOf(Pdf);
    ASSERT_EQ(Pages.size(), Order.size());
    for (std::size_t i = 0; i < Order.size(); ++i) ExpectToolsPage(Pages[i], Order[i]);
  }
}

// グループ別連続印刷 of each drawing: one page per print set, each the sheet
// with the set's groups, as mvkprint prints the set.
TEST_F(EverySheet, GroupPrintingPrintsEverySheetWhole) {
  TMainForm& F = Window();
  for (int Paper = 0; Paper < kSheets; ++Paper) {
    SCOPED_TRACE(SheetName(Paper).toStdString());
    ASSERT_TRUE(F.OpenDrawing(Drawing(Paper), -1));
    printuser::PrintItem(F, 2);
    Ui.AnswerModalByUser<TGrpPrintDlg>([](TGrpPrintDlg& D) {
      D.show();
      for (QPushButton* B : D.findChildren<QPushButton*>()) {
        if (B->text() == QStringLiteral("OK")) printuser::Click(B);
      }
    });
    const QString Pdf = Dir.filePath(QStringLiteral("groups-%1.pdf").arg(SheetName(Paper)));
    printuser::PrintThroughDialog(Ui, [Pdf](QPrintDialog& D) { printuser::TypeFile(D, Pdf); });
    printuser::PrintItem(F, 22);
    ASSERT_EQ(F.MenuP->MenuLevel, 22);
    Ui.AnswerModalByUser<TGroupPrintConfirmDlg>([](TGroupPrintConfirmDlg& D) {
      D.show();
      for (QPushButton* B : D.findChildren<QPushButton*>()) {
        if (B->text() == QStringLiteral("全て")) printuser::Click(B);
      }
    });
    printuser::PrintItem(F, 221);
    const std::vector<TPage> Pages = PagesOf(Pdf);
    ASSERT_EQ(Pages.size(), 2u);
    ExpectToolsPage(Pages[0], Paper, 1);
    ExpectToolsPage(Pages[1], Paper, 2);
  }
}

}  // namespace
