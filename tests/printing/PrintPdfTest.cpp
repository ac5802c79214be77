// Pages printed to PDF, rasterised with pdftoppm (poppler-utils).

#include <gtest/gtest.h>
#include <random>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "files/MvkFileCtrl.h"
#include "platform/Cp932.h"
#include "printing/DocumentPrint.h"
#include "printing/PrintRenderer.h"
#include "tests/printing/PrintTestSupport.h"

namespace {

QString RunTool(const QString& Program, const QStringList& Args, int* ExitCode = nullptr) {
  QProcess P;
  P.start(Program, Args);
  P.waitForFinished(120000);
  if (ExitCode) *ExitCode = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
  return QString::fromUtf8(P.readAllStandardOutput() + P.readAllStandardError());
}

// The first page of Pdf at Dpi as an image.
QImage Rasterise(const QString& Pdf, int Dpi) {
  const QString Base = Pdf + QStringLiteral(".page");
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), Pdf, Base});
  return QImage(Base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

int InkIn(const QImage& Image, QRect R) {
  int N = 0;
  for (int y = R.top(); y <= R.bottom(); ++y)
    for (int x = R.left(); x <= R.right(); ++x) N += printtest::IsInk(Image.pixel(x, y));
  return N;
}

bool HavePoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(); }

// An A4 drawing: a frame 10 mm inside the sheet and a 20 mm high "平面図"
// in group 0, a line across the sheet in group 1; group print set 1 is
// group 0 alone.
void FillDrawing(TMvkWorkData& Doc) {
  Doc.PaperSizeIndex = 4;
  Doc.GroupStates.fill(1);
  Doc.GroupStates[0] = 3;
  for (auto& Row : Doc.LayerStates) Row.fill(1);
  Doc.GroupScales.fill(100);
  Doc.PrintSetting.LineW.fill(4);
  Doc.PrintSetting.DotS.fill(2);
  for (int k = 1; k <= 11; ++k) {
    Doc.CharSets[k].Color = 1;
    Doc.CharSets[k].Height = Doc.CharSets[k].Width = 200;
    Doc.CharSets[k].FontName = mvk::Utf8ToCp932("ＭＳ ゴシック");
  }
  const TFPoint C[4] = {{10, 10}, {287, 10}, {287, 200}, {10, 200}};
  for (int i = 0; i < 4; ++i) {
    Doc.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(C[i], 0, C[(i + 1) % 4], 1, 1, stNormal, 0, 0));
  }
  Doc.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{10, 150}, 0, TFPoint{287, 150}, 1, 1, stNormal, 0, 1));
  auto Text = std::make_unique<TMvkText>(TFPoint{100, 100}, 0, 1, mvk::Utf8ToCp932("平面図"), 0.0f,
                                         TFPoint{160, 100}, stNormal, 0, 0);
  Text->Color = 1;
  Doc.Lists[lkTexts]->InsertData(std::move(Text));
  Doc.PrintSetMasks[0] = 1;
  Doc.PrintSetNames[0] = "ground";
}

#ifdef MVKPRINT_PATH
// Doc written as plan.mvk in Dir; empty when it could not be.
QString Written(const QTemporaryDir& Dir, TMvkWorkData& Doc) {
  TMvkFileCtrl Ctrl;
  const QString Drawing = Dir.filePath(QStringLiteral("plan.mvk"));
  return Ctrl.WriteFile(Drawing, false, Doc) ? Drawing : QString();
}
#endif

// Image rows counted from the top; drawing y from the bottom of an A4 sheet.
QRect MmBox(const QImage& Page, double X1, double Y1, double X2, double Y2) {
  const double K = Page.width() / 297.0;
  return QRect(QPoint(int(X1 * K), int((210 - Y2) * K)), QPoint(int(X2 * K), int((210 - Y1) * K)));
}

}  // namespace

TEST(PrintPdf, DirectPrintToPdfGivesThePage) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftoppm not installed";
  QTemporaryDir Dir;
  TMvkWorkData Doc("plan.mvk", "/tmp/plan.mvk");
  FillDrawing(Doc);
  TPrintJob Job = DocumentPrintJob(Doc);
  QPrinter Printer(QPrinter::HighResolution);
  const QString Pdf = Dir.filePath(QStringLiteral("plan.pdf"));
  SetupPdfPrinter(Printer, Pdf, DocumentSheet(Doc));
  TPrinterPrintTarget Target(Printer);
  SetJobMetrics(Job, Target.Metrics());
  ASSERT_TRUE(DirectPrint(Target, Job));
  const QImage Page = Rasterise(Pdf, 50);
  ASSERT_FALSE(Page.isNull());
  EXPECT_NEAR(Page.width(), 297 / 25.4 * 50, 2);
  EXPECT_NEAR(Page.height(), 210 / 25.4 * 50, 2);
  EXPECT_GT(InkIn(Page, MmBox(Page, 9, 100, 11, 110)), 0) << "the frame's left side";
  EXPECT_GT(InkIn(Page, MmBox(Page, 100, 100, 160, 122)), 50) << "the text";
  EXPECT_GT(InkIn(Page, MmBox(Page, 40, 149, 60, 151)), 0) << "group 1's line";
}

TEST(PrintPdf, MvkprintPrintsADrawingWithJapaneseGlyphs) {
#ifndef MVKPRINT_PATH
  GTEST_SKIP() << "mvkprint not built";
#else
  if (!HavePoppler()) GTEST_SKIP() << "pdftoppm not installed";
  QTemporaryDir Dir;
  TMvkWorkData Doc("plan.mvk", "/tmp/plan.mvk");
  FillDrawing(Doc);
  const QString Drawing = Written(Dir, Doc);
  ASSERT_FALSE(Drawing.isEmpty());

  const QString Pdf = Dir.filePath(QStringLiteral("plan.pdf"));
  int Code = -1;
  const QString Out = RunTool(QStringLiteral(MVKPRINT_PATH), {Drawing, Pdf}, &Code);
  ASSERT_EQ(Code, 0) << Out.toStdString();
  const QString Info = RunTool(QStringLiteral("pdfinfo"), {Pdf});
  EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << Info.toStdString();
  EXPECT_TRUE(Info.contains(QStringLiteral("(A4)"))) << Info.toStdString();
  EXPECT_TRUE(RunTool(QStringLiteral("pdffonts"), {Pdf}).contains(QStringLiteral("IPA")));
  const QImage Page = Rasterise(Pdf, 50);
  EXPECT_GT(InkIn(Page, MmBox(Page, 100, 100, 160, 122)), 50);
  EXPECT_GT(InkIn(Page, MmBox(Page, 40, 149, 60, 151)), 0);

  // A group print set prints its groups and no others, a group hidden in
  // the drawing too (set 2 is group 1, hidden), as the window's group print
  // shows the set's groups first.
  Doc.GroupStates[1] = 0;
  Doc.PrintSetMasks[1] = 2;
  Doc.PrintSetNames[1] = "line";
  ASSERT_FALSE(Written(Dir, Doc).isEmpty());
  const struct {
    const char* Set;
    bool Text, Line;
  } Sets[] = {{"1", true, false}, {"2", false, true}};
  for (const auto& S : Sets) {
    SCOPED_TRACE(S.Set);
    const QString SetPdf = Dir.filePath(QStringLiteral("set%1.pdf").arg(QLatin1String(S.Set)));
    ASSERT_EQ((RunTool(QStringLiteral(MVKPRINT_PATH), {Drawing, SetPdf, QStringLiteral("--group-set"), QLatin1String(S.Set)}, &Code), Code), 0);
    const QImage SetPage = Rasterise(SetPdf, 50);
    EXPECT_EQ(InkIn(SetPage, MmBox(SetPage, 40, 149, 60, 151)) > 0, S.Line);
    EXPECT_EQ(InkIn(SetPage, MmBox(SetPage, 100, 100, 160, 122)) > 50, S.Text);
  }

  EXPECT_EQ((RunTool(QStringLiteral(MVKPRINT_PATH), {Drawing}, &Code), Code), 2);
  EXPECT_EQ((RunTool(QStringLiteral(MVKPRINT_PATH), {Dir.filePath(QStringLiteral("missing.mvk")), Pdf}, &Code), Code), 1);
#endif
}

// A group print set prints its groups whatever the drawing shows of them,
// as the window's group print shows the set's groups first; the layers
// keep their states.
TEST(PrintPdf, AGroupSetPrintsItsGroupsHiddenOrNot) {
  std::mt19937 Random(88);
  for (int Round = 0; Round < 200; ++Round) {
    TMvkWorkData Doc("plan.mvk", "/tmp/plan.mvk");
    for (auto& State : Doc.GroupStates) State = static_cast<uint8_t>(Random() % 4);
    const auto Mask = static_cast<uint16_t>(Random() & 0xFFFF);
    TPrintJob Job = DocumentPrintJob(Doc);
    const auto Layers = Job.LayerVisible;
    ShowOnlyGroups(Job, Mask);
    for (int g = 0; g < 16; ++g) EXPECT_EQ(Job.GroupShown[g], (Mask >> g & 1) != 0) << "group " << g;
    EXPECT_EQ(Job.LayerVisible, Layers);
  }
}

namespace {

// A strip of Pdf at Dpi: the sheet's millimetres X, Y (from the top left)
// to X + W, Y + H.
QImage RasteriseStrip(const QString& Pdf, int Dpi, double X, double Y, double W, double H) {
  const QString Base = Pdf + QStringLiteral(".strip");
  const double K = Dpi / 25.4;
  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-x"), QString::number(int(X * K)),
           QStringLiteral("-y"), QString::number(int(Y * K)), QStringLiteral("-W"), QString::number(int(W * K)),
           QStringLiteral("-H"), QString::number(int(H * K)), QStringLiteral("-gray"), QStringLiteral("-png"),
           QStringLiteral("-singlefile"), Pdf, Base});
  return QImage(Base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The ink across the middle row of Strip, in millimetres: grey levels
// count in part, so the edges' smoothing does not round the width.
double InkWidthMm(const QImage& Strip, int Dpi) {
  double Pixels = 0;
  const int Y = Strip.height() / 2;
  for (int x = 0; x < Strip.width(); ++x) Pixels += (255 - qGray(Strip.pixel(x, Y))) / 255.0;
  return Pixels * 25.4 / Dpi;
}

}  // namespace

// A print width is dots of a 600 dpi printer on any device: lines of pens
// 1, 2 and 3 of 3, 6 and 12 dots (0.13, 0.25 and 0.5 mm) print that wide
// through mvkprint, measured on the page rasterised at 1200 dpi.
TEST(PrintPdf, LinesPrintAtTheirSettingsWidthInMillimetres) {
#ifndef MVKPRINT_PATH
  GTEST_SKIP() << "mvkprint not built";
#else
  if (!HavePoppler()) GTEST_SKIP() << "pdftoppm not installed";
  QTemporaryDir Dir;
  TMvkWorkData Doc("widths.mvk", "/tmp/widths.mvk");
  FillDrawing(Doc);
  Doc.Lists[lkLines]->FreeAll();
  Doc.Lists[lkTexts]->FreeAll();
  Doc.PrintSetting.LineW = {3, 6, 12, 4, 4, 4, 4};
  const float Xs[3] = {50, 100, 150};
  for (int Pen = 1; Pen <= 3; ++Pen) {
    Doc.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{Xs[Pen - 1], 30}, 0, TFPoint{Xs[Pen - 1], 180},
                                                              1, static_cast<uint8_t>(Pen), stNormal, 0, 0));
  }
  TMvkFileCtrl Ctrl;
  const QString Drawing = Dir.filePath(QStringLiteral("widths.mvk"));
  ASSERT_TRUE(Ctrl.WriteFile(Drawing, false, Doc));
  const QString Pdf = Dir.filePath(QStringLiteral("widths.pdf"));
  int Code = -1;
  const QString Out = RunTool(QStringLiteral(MVKPRINT_PATH), {Drawing, Pdf}, &Code);
  ASSERT_EQ(Code, 0) << Out.toStdString();
  const double Expected[3] = {0.13, 0.25, 0.5};
  for (int i = 0; i < 3; ++i) {
    const QImage Strip = RasteriseStrip(Pdf, 1200, Xs[i] - 3, 100, 6, 2);
    ASSERT_FALSE(Strip.isNull());
    EXPECT_NEAR(InkWidthMm(Strip, 1200), Expected[i], 0.05) << "pen " << i + 1;
  }
#endif
}
