// mvkprint FILE OUT.pdf [--group-set N]
// Reads a drawing of any format the file component reads and prints it as
// the window prints a drawing just opened (the same page placement and
// renderer, printing/DocumentPrint.h) to a PDF of one page of the drawing's
// paper size, with the drawing's own print setting. --group-set N prints
// only the groups of the drawing's group print set N (1 to 16). The PDF is
// saved whole or not at all: an old file stays as it was when the new one
// cannot be written. Exit code 0 on success, 1 when the read or the PDF
// fails (the reason on standard error), 2 for a wrong command line. Nothing
// is ever asked.

#include <QApplication>
#include <QPrinter>
#include <QStringList>
#include <cstdio>

#include "core/MvkImage.h"
#include "core/MvkWorkData.h"
#include "platform/Cp932.h"
#include "printing/DocumentPrint.h"
#include "tools/mvkdump/MvkDump.h"
#include "tools/mvkdump/StderrUi.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {

void PrintError(const QString& Text) { std::fprintf(stderr, "mvkprint: %s\n", Text.toUtf8().constData()); }

int Usage() {
  std::fprintf(stderr, "usage: mvkprint FILE OUT.pdf [--group-set N]\n");
  return 2;
}

// 0 for no set; -1 for a wrong command line.
int ParseGroupSet(const QStringList& Args) {
  if (Args.size() == 2) return 0;
  if (Args.size() != 4 || Args[2] != QStringLiteral("--group-set")) return -1;
  bool Ok = false;
  const int N = Args[3].toInt(&Ok);
  return Ok && N >= 1 && N <= 16 ? N : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  const QStringList Args = App.arguments().mid(1);
  const int GroupSet = Args.size() >= 2 ? ParseGroupSet(Args) : -1;
  if (GroupSet < 0) return Usage();

  mvk::TStderrUi Ui;
  mvk::TUiHandlerGuard UiGuard(Ui);
  RegisterToolFormats();
  // OLE objects are kept as the window keeps them, in frames of a canvas's
  // size, so that they print as the window prints them.
  const std::unique_ptr<TMvkWorkData> Read = ReadToolDrawing(Args[0], "mvkprint", QSize(1024, 724));
  if (!Read) return 1;
  TMvkWorkData& Doc = *Read;

  TPrintJob Job = DocumentPrintJob(Doc);
  if (GroupSet > 0) {
    const auto Mask = static_cast<uint16_t>(Doc.PrintSetMasks[static_cast<std::size_t>(GroupSet - 1)]);
    if (Mask == 0) {
      PrintError(QStringLiteral("group print set %1 holds no group").arg(GroupSet));
      return 1;
    }
    ShowOnlyGroups(Job, Mask);
    Job.Title += QStringLiteral(" ") + QString::fromStdString(mvk::Cp932ToUtf8(Doc.PrintSetNames[GroupSet - 1]));
  }
  QPrinter Printer(QPrinter::HighResolution);
  SetupDocumentPdfPrinter(Printer, Args[1], Doc);
  TPrinterPrintTarget Target(Printer);
  if (!PrintPlacedPage(Target, Job, Doc.PrintFrameOrigin, Doc.PrintPlacement)) {
    const QString Reason = Target.FailureReason();
    PrintError(Reason.isEmpty() ? Args[1] + QStringLiteral(": the PDF cannot be written") : Reason);
    return 1;
  }
  return 0;
}
