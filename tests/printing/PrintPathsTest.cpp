// Every way a drawing is printed goes one way: the window's print command
// and mvkprint give the same pages for every sample drawing; a drawing
// prints its whole sheet however it became current; copies to a file are
// pages of it; and a PDF that cannot be written whole leaves the old one.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <functional>
#include <memory>
#include <vector>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/MenuPanel.h"
#include "printing/MvkPrintService.h"
#include "printing/PrintCountDlg.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/support/SmallDisk.h"

namespace {

struct TProgramRun {
  int Exit = -1;
  QString Said;
};

TProgramRun RunProgramFor(const QString& Program, const QStringList& Args) {
  QProcess P;
  P.start(Program, Args);
  TProgramRun R;
  if (!P.waitForFinished(120000)) {
    P.kill();
    P.waitForFinished();
    return R;
  }
  R.Exit = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
  R.Said = QString::fromUtf8(P.readAllStandardOutput() + P.readAllStandardError());
  return R;
}

// The pages of Pdf at Dpi, in order; none when it is no PDF.
std::vector<QImage> PdfPageImages(const QString& Pdf, int Dpi) {
  const QString Base = Pdf + QStringLiteral(".pages");
  RunProgramFor(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), Pdf, Base});
  std::vector<QImage> Pages;
  const QFileInfo Info(Base);
  QStringList Names = QDir(Info.absolutePath()).entryList({Info.fileName() + QStringLiteral("-*.png")}, QDir::Files);
  Names.sort();
  for (const QString& Name : Names) {
    Pages.push_back(QImage(QDir(Info.absolutePath()).filePath(Name)).convertToFormat(QImage::Format_RGB32));
    QFile::remove(QDir(Info.absolutePath()).filePath(Name));
  }
  return Pages;
}

bool PopplerThere() { return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(); }

// From with its survey points of every kind and their labels shown, as To.
void WithSurveyShown(const QString& From, const QString& To) {
  TMvkWorkData Doc("shown.mvk", "shown.mvk");
  TMvkFileCtrl Ctrl;
  QString Folder;
  ASSERT_TRUE(Ctrl.ReadDrawing(From, rmOpen, Folder, Doc));
  Doc.SurveyKindShown.fill(1);
  Doc.SurveyLabelShown.fill(1);
  Doc.SurveyLabelKind.fill(3);
  ASSERT_TRUE(Ctrl.WriteDrawing(To, false, Doc));
}

QByteArray BytesOf(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

class PrintPaths : public MainFormTest {
 protected:
  // The window with its printing service; the printer set-up is answered
  // with OK as it is offered (the drawing's sheet), printing to Pdf.
  TMainForm& WindowPrintingTo(const QString& Pdf) {
    TMainForm& F = Started();
    auto Service = std::make_unique<TMvkPrintService>(F);
    Service->Command().RunSetupDialog = [this](QPrinter& P, TPrintCommand::TSetupDialogRun&) {
      P.setOutputFormat(QPrinter::PdfFormat);
      P.setOutputFileName(PdfTarget);
      return true;
    };
    PdfTarget = Pdf;
    Service_ = Service.get();
    F.Services().Printing = std::move(Service);
    return F;
  }
  void Click(TMainForm& F, int32_t Index) {
    TCommandContext C = F.CommandContext();
    TItemClick Item;
    Item.Index = Index;
    EXPECT_TRUE(F.Services().Printing->ItemClick(C, Item)) << Index;
  }
  // The document menu's 印刷, then 印刷開始(L).
  void PrintFromWindow(TMainForm& F) {
    F.Print1Click();
    ASSERT_EQ(F.MenuP->MenuLevel, 21);
    Click(F, 211);
    EXPECT_EQ(F.MenuP->MenuLevel, 0);
  }
  // A drawing of one thick line along the whole sheet's diagonal on paper
  // Paper.
  QString DiagonalDrawing(const QString& Name, uint8_t Paper, TFPoint Origin = {}) {
    TMvkWorkData Doc(Name.toStdString(), Name.toStdString());
    Doc.PaperSizeIndex = Paper;
    Doc.PrintFrameOrigin = Origin;
    Doc.GroupStates.fill(2);
    Doc.GroupStates[0] = 3;
    for (auto& Row : Doc.LayerStates) Row.fill(2);
    Doc.PrintSetting.LineW.fill(120);
    const float Long = static_cast<float>(PaperLongSide(static_cast<TPaperSize>(Paper)));
    Doc.Lists[lkLines]->InsertData(
        std::make_unique<TMvkLine>(TFPoint{1, 1}, 0, TFPoint{Long - 1, Long / 1.41421356f - 1}, 1, 1, stNormal, 0, 0));
    const QString Path = Dir.filePath(Name);
    TMvkFileCtrl Ctrl;
    EXPECT_TRUE(Ctrl.WriteDrawing(Path, false, Doc));
    return Path;
  }

  QString PdfTarget;
  TMvkPrintService* Service_ = nullptr;
};

// Each sample drawing printed from the window, opened as a user opens it,
// and by mvkprint: page for page the same picture.
TEST_F(PrintPaths, TheWindowAndMvkprintPrintEverySampleAlike) {
  if (!PopplerThere()) GTEST_SKIP() << "pdftoppm not installed";
  const QString Samples = Dir.filePath(QStringLiteral("samples"));
  ASSERT_EQ(RunProgramFor(QStringLiteral(MVKSAMPLES_PATH), {Samples}).Exit, 0);
  // The survey sample hides its points: a copy shows them, alone and among
  // everything else.
  for (const char* Name : {"survey.mvk", "all-a3.mvk"}) {
    WithSurveyShown(QDir(Samples).filePath(QLatin1String(Name)),
                    QDir(Samples).filePath(QStringLiteral("shown-") + QLatin1String(Name)));
  }
  const QStringList Names = QDir(Samples).entryList({QStringLiteral("*.mvk")}, QDir::Files, QDir::Name);
  ASSERT_GE(Names.size(), 10);
  // The tool's runs go on beside the window's prints, a few at a time.
  constexpr int kToolsAhead = 4;
  std::vector<std::unique_ptr<QProcess>> Tools;
  const auto StartTool = [&](int i) {
    if (i >= Names.size()) return;
    Tools[static_cast<std::size_t>(i)]->start(
        QStringLiteral(MVKPRINT_PATH),
        {QDir(Samples).filePath(Names[i]), Dir.filePath(Names[i] + QStringLiteral(".tool.pdf"))});
  };
  for (int i = 0; i < Names.size(); ++i) Tools.push_back(std::make_unique<QProcess>());
  for (int i = 0; i < kToolsAhead; ++i) StartTool(i);
  TMainForm& F = WindowPrintingTo(QString());
  for (int i = 0; i < Names.size(); ++i) {
    const QString& Name = Names[i];
    SCOPED_TRACE(Name.toStdString());
    const QString Drawing = QDir(Samples).filePath(Name);
    const QString FromWindow = Dir.filePath(Name + QStringLiteral(".window.pdf"));
    const QString FromTool = Dir.filePath(Name + QStringLiteral(".tool.pdf"));
    PdfTarget = FromWindow;
    ASSERT_TRUE(F.OpenDrawing(Drawing, -1));
    PrintFromWindow(F);
    QProcess& Tool = *Tools[static_cast<std::size_t>(i)];
    ASSERT_TRUE(Tool.waitForFinished(120000));
    StartTool(i + kToolsAhead);
    ASSERT_EQ(Tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(Tool.exitCode(), 0) << Tool.readAllStandardError().toStdString();
    const std::vector<QImage> Window = PdfPageImages(FromWindow, 20);
    const std::vector<QImage> Mine = PdfPageImages(FromTool, 20);
    ASSERT_EQ(Window.size(), 1u);
    ASSERT_EQ(Mine.size(), 1u);
    EXPECT_EQ(Window[0].size(), Mine[0].size());
    EXPECT_TRUE(Window[0] == Mine[0]) << "the pages differ";
  }
}

// However a drawing becomes current, its print frame starts where the
// drawing keeps it, at 100 % unturned (the base point the range follows
// the pointer by, 1); a drawing keeps its own when it comes back, and a
// merge leaves the current drawing's. The frames then stand on the sheet
// by their lower-left corner.
TEST_F(PrintPaths, EveryWayADrawingBecomesCurrentStartsItsPrintFrameAlike) {
  TMainForm& F = WindowPrintingTo(Dir.filePath(QStringLiteral("state.pdf")));
  // Each opening takes a copy of its own, so that no drawing is opened twice.
  int Copies = 0;
  const auto CopyOf = [&](const QString& Path) {
    const QString Copy = Dir.filePath(QStringLiteral("copy%1-").arg(++Copies) + QFileInfo(Path).fileName());
    EXPECT_TRUE(QFile::copy(Path, Copy));
    return Copy;
  };
  const QString A3Drawing = DiagonalDrawing(QStringLiteral("a3.mvk"), 3);
  const QString MovedDrawing = DiagonalDrawing(QStringLiteral("moved.mvk"), 4, TFPoint{25, 30});
  const auto A3 = [&] { return CopyOf(A3Drawing); };
  const auto Moved = [&] { return CopyOf(MovedDrawing); };
  const TPrintPlacement Changed{5, 50, 90};
  const TFPoint ChangedOrigin{-40, 12};
  // The current drawing's print values as the print menus leave them.
  const auto ChangeCurrent = [&] {
    F.DrawingValues.PrintPlacement = Changed;
    F.DrawingValues.PrintFrameOrigin = ChangedOrigin;
  };
  struct TCase {
    const char* Way;
    std::function<void()> Do;
    TFPoint Origin;
    TPrintPlacement Placement;
  };
  const TCase Cases[] = {
      {"a new drawing", [&] { ChangeCurrent(); F.CreateFirstDocument(); }, {}, {}},
      {"opened", [&] { ChangeCurrent(); ASSERT_TRUE(F.OpenDrawing(A3(), -1)); }, {}, {}},
      {"opened with its frame moved", [&] { ChangeCurrent(); ASSERT_TRUE(F.OpenDrawing(Moved(), -1)); }, {25, 30}, {}},
      {"a tab back to a changed drawing",
       [&] {
         ASSERT_TRUE(F.OpenDrawing(A3(), -1));
         ChangeCurrent();
         ASSERT_TRUE(F.OpenDrawing(Moved(), -1));
         F.FilesTC->setCurrentIndex(static_cast<int>(F.Documents().size()) - 2);
       },
       ChangedOrigin, Changed},
      {"a tab to a drawing never printed",
       [&] {
         ASSERT_TRUE(F.OpenDrawing(A3(), -1));
         ASSERT_TRUE(F.OpenDrawing(Moved(), -1));
         F.FilesTC->setCurrentIndex(static_cast<int>(F.Documents().size()) - 2);
         ChangeCurrent();
         F.FilesTC->setCurrentIndex(static_cast<int>(F.Documents().size()) - 1);
       },
       {25, 30}, {}},
      {"a merge into a changed drawing", [&] { ChangeCurrent(); ASSERT_TRUE(F.OpenDrawing(Moved(), 0)); }, ChangedOrigin,
       Changed},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Way);
    Case.Do();
    EXPECT_EQ(F.DrawingValues.PrintFrameOrigin, Case.Origin);
    EXPECT_EQ(F.DrawingValues.PrintPlacement, Case.Placement);
    // The frames the print menu shows stand there by their lower-left corner.
    F.Print1Click();
    ASSERT_EQ(F.MenuP->MenuLevel, 21);
    EXPECT_FLOAT_EQ(F.PaperFrame->Pos.X, Case.Origin.X);
    EXPECT_FLOAT_EQ(F.PaperFrame->EndPos.Y, Case.Origin.Y);
    Click(F, -21);
  }
}

// An opened drawing prints its whole sheet untouched: the line from
// corner to corner reaches both corners of the page, on every paper.
TEST_F(PrintPaths, AnOpenedDrawingPrintsItsWholeSheet) {
  if (!PopplerThere()) GTEST_SKIP() << "pdftoppm not installed";
  TMainForm& F = WindowPrintingTo(QString());
  for (const uint8_t Paper : {uint8_t{0}, uint8_t{3}, uint8_t{4}, uint8_t{6}}) {
    SCOPED_TRACE(int{Paper});
    const QString Drawing = DiagonalDrawing(QStringLiteral("p%1.mvk").arg(Paper), Paper);
    PdfTarget = Drawing + QStringLiteral(".pdf");
    ASSERT_TRUE(F.OpenDrawing(Drawing, -1));
    PrintFromWindow(F);
    const std::vector<QImage> Pages = PdfPageImages(PdfTarget, 10);
    ASSERT_EQ(Pages.size(), 1u);
    const QImage& Page = Pages[0];
    const auto InkNear = [&Page](int X, int Y) {
      for (int y = std::max(0, Y - 2); y <= std::min(Page.height() - 1, Y + 2); ++y)
        for (int x = std::max(0, X - 2); x <= std::min(Page.width() - 1, X + 2); ++x)
          if (qGray(Page.pixel(x, y)) < 128) return true;
      return false;
    };
    EXPECT_TRUE(InkNear(0, Page.height() - 1)) << "the lower-left corner";
    EXPECT_TRUE(InkNear(Page.width() - 1, 0)) << "the upper-right corner";
    EXPECT_TRUE(InkNear(Page.width() / 2, Page.height() / 2)) << "the middle";
  }
}

// Copies printed to a PDF file are pages of it, each the page.
TEST_F(PrintPaths, CopiesToAFileArePagesOfIt) {
  if (!PopplerThere()) GTEST_SKIP() << "pdftoppm not installed";
  const QString Pdf = Dir.filePath(QStringLiteral("copies.pdf"));
  TMainForm& F = WindowPrintingTo(Pdf);
  ASSERT_TRUE(F.OpenDrawing(DiagonalDrawing(QStringLiteral("copies.mvk"), 4), -1));
  F.Print1Click();
  Ui.AnswerModalAs<TPrintCountDlg>(mvk::mrOk, [](TPrintCountDlg& D) { D.SetCount(3); });
  Click(F, 214);
  Click(F, 211);
  const std::vector<QImage> Pages = PdfPageImages(Pdf, 10);
  ASSERT_EQ(Pages.size(), 3u);
  EXPECT_TRUE(Pages[1] == Pages[0]);
  EXPECT_TRUE(Pages[2] == Pages[0]);
}

// On a full disk every print to a PDF file keeps the file it would have
// replaced and says why; nothing of the new one is left beside it.
TEST_F(PrintPaths, APdfThatDoesNotFitKeepsTheOldFile) {
  TSmallDisk Disk(64);
  if (!Disk.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const QString Pdf = Disk.Path(QStringLiteral("plan.pdf"));
  const QByteArray Old(3000, 'o');
  {
    QFile File(Pdf);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Old);
  }
  Disk.FillLeaving(2048);
  // A drawing whose page cannot fit in what is left.
  TMvkWorkData Doc("big.mvk", "big.mvk");
  Doc.PaperSizeIndex = 3;
  for (int i = 0; i < 3000; ++i) {
    Doc.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{static_cast<float>(i % 400), 1}, 0,
                                                              TFPoint{1, static_cast<float>(i % 290) + 2}, 1, 1, stNormal, 0, 0));
  }
  Doc.GroupStates.fill(2);
  for (auto& Row : Doc.LayerStates) Row.fill(2);
  const QString Drawing = Dir.filePath(QStringLiteral("big.mvk"));
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(Ctrl.WriteDrawing(Drawing, false, Doc));
  const QString Full = QStringLiteral("ディスクの空き容量が足りません");

  const TProgramRun Tool = RunProgramFor(QStringLiteral(MVKPRINT_PATH), {Drawing, Pdf});
  EXPECT_EQ(Tool.Exit, 1);
  EXPECT_TRUE(Tool.Said.contains(Full)) << Tool.Said.toStdString();
  EXPECT_EQ(BytesOf(Pdf), Old);

  TMainForm& F = WindowPrintingTo(Pdf);
  ASSERT_TRUE(F.OpenDrawing(Drawing, -1));
  Ui.AnswerMessage(mvk::mrOk);
  PrintFromWindow(F);
  ASSERT_FALSE(Ui.Messages().isEmpty());
  EXPECT_TRUE(Ui.Messages().last().contains(Full)) << Ui.Messages().last().toStdString();
  EXPECT_EQ(BytesOf(Pdf), Old);
  EXPECT_EQ(QDir(Disk.Path(QStringLiteral("."))).entryList(QDir::Files),
            (QStringList{QStringLiteral("filler"), QStringLiteral("plan.pdf")}));
}

}  // namespace
