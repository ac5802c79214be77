// The point table's report printed through the printer (a QPrinter writing
// PDF in place of a real printer), read back with pdftotext: the selection
// range prints only the marked rows, all pages print every row once with
// its page numbers, and Cancel prints nothing.

#include <gtest/gtest.h>

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "survey/ServeyListDlg.h"
#include "survey/SurveyReportPrint.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

// The printed text; empty when pdftotext is missing.
QString PdfText(const QString& Pdf) {
  QProcess ToText;
  ToText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  if (!ToText.waitForFinished(60000) || ToText.exitCode() != 0) return QString();
  return QString::fromUtf8(ToText.readAllStandardOutput());
}

int NameCount(const QString& Text, int N) { return Text.count(QRegularExpression(QStringLiteral("\\bQ%1\\b").arg(N))); }

// The print dialog answered OK with the printer sent to Pdf and the range
// chosen.
void AnswerPrintDialog(mvk::TScriptedUi& Ui, const QString& Pdf, QPrinter::PrintRange Range) {
  Ui.AnswerModalAs<QPrintDialog>(mvk::mrOk, [Pdf, Range](QPrintDialog& D) {
    D.printer()->setOutputFormat(QPrinter::PdfFormat);
    D.printer()->setOutputFileName(Pdf);
    D.printer()->setPrintRange(Range);
  });
}

}  // namespace

TEST(SurveyReportPrint, PrintsThePointListThroughThePrinter) {
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  TServeyListDlg Dialog(TTableMode::List);
  for (int N = 1; N <= 120; ++N) PutPoint(Dialog.Table(), N, QStringLiteral("Q%1").arg(N).toUtf8().constData(), N, 2 * N);
  Dialog.Table().ToggleMark(5);
  Dialog.Table().ToggleMark(70);
  Dialog.Table().HasSelection = true;

  const QString Marked = Dir.filePath(QStringLiteral("marked.pdf"));
  AnswerPrintDialog(Ui, Marked, QPrinter::Selection);
  Dialog.PrintReport(false);
  const QString All = Dir.filePath(QStringLiteral("all.pdf"));
  AnswerPrintDialog(Ui, All, QPrinter::AllPages);
  Dialog.PrintReport(false);
  Ui.AnswerModal(mvk::mrCancel);
  Dialog.PrintReport(false);
  ASSERT_TRUE(QFile::exists(Marked));
  ASSERT_TRUE(QFile::exists(All));

  const QString MarkedText = PdfText(Marked);
  if (MarkedText.isEmpty()) GTEST_SKIP() << "pdftotext is not available";
  for (int N = 1; N <= 120; ++N) EXPECT_EQ(NameCount(MarkedText, N), N == 5 || N == 70 ? 1 : 0) << N;
  const QString AllText = PdfText(All);
  for (int N = 1; N <= 120; ++N) EXPECT_EQ(NameCount(AllText, N), 1) << N;
  for (int Page = 1; Page <= 4; ++Page) {
    EXPECT_EQ(AllText.count(QRegularExpression(QStringLiteral("-\\s*%1\\s*-").arg(Page))), Page <= 3 ? 1 : 0) << Page;
  }
  EXPECT_EQ(AllText.count(QStringLiteral("測点座標一覧表")), 3);
}

// The high-resolution printer paginates as the PDF report does; the
// selection range narrows a point list to its marked rows, never the
// inverse traverse table.
TEST(SurveyReportPrint, PrinterPagesAndTheSelectionRange) {
  QTemporaryDir Dir;
  TSurveyReportData Data;
  Data.Rows.resize(121);
  for (int Row = 1; Row <= 120; ++Row) Data.Rows[static_cast<std::size_t>(Row)] = {QStringLiteral("%1").arg(Row), QStringLiteral("Q%1").arg(Row)};
  QPrinter Printer(QPrinter::HighResolution);
  SetupReportPrinter(Printer);
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(Dir.filePath(QStringLiteral("r.pdf")));
  EXPECT_EQ(PrintSurveyReportOn(Printer, Data), 3);
  EXPECT_EQ(ReportForRange(Data, true).Mode, 1);
  Data.Mode = 3;
  EXPECT_EQ(ReportForRange(Data, true).Mode, 3);
}
