// The print menus' line-width preview follows the settings dialog: OK with
// new widths shows them at once, while the preview is on.

#include <QTableWidget>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsRunner.h"
#include "printing/MvkPrintService.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/printing/FakePrintHost.h"

namespace {

class PrintPreviewSettings : public MainFormTest {};

TEST_F(PrintPreviewSettings, NewWidthsReachThePreviewOnOk) {
  TMainForm& F = Started();
  auto Service = std::make_unique<TMvkPrintService>(F);
  std::vector<TPrintedPage> Pages;
  ConnectTestPrinter(Service->Command(), Pages, Dir.filePath("out.pdf"));
  // The test printer is connected before this move, because Service is empty afterwards.
  F.Services().Printing = std::move(Service);
  // Every width starts at 1 dot, so the 12 expected later cannot already be there.
  F.DrawingValues.PrintSetting.LineW.fill(1);
  F.Print1Click();
  ASSERT_EQ(F.Command().CmdMode, 1);
  ASSERT_EQ(F.CanvasP->PrintColorMode, 1);
  // Held by value, so it keeps the widths from before the dialog for the comparison below.
  const auto Before = F.CanvasP->PrintWidths;
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [](TInitSetDlg& D) {
    D.PrintTabs->setCurrentIndex(0);
    // The cell takes millimetres while LineW holds dots at 600 dpi: 0.5 / 25.4 * 600 is about
    // 11.8, which rounds to 12.
    D.SizeGrid->item(0, 1)->setText(QStringLiteral("0.5"));
  });
  RunSettingsDialog(F, 5);
  ASSERT_EQ(F.DrawingValues.PrintSetting.LineW[0], 12);
  EXPECT_NE(F.CanvasP->PrintWidths, Before);
  EXPECT_EQ(F.CanvasP->PrintWidths[0], F.DrawingValues.PrintSetting.LineW[0]);
  EXPECT_EQ(F.CanvasP->PrintColorMode, 1) << "the preview stays on";
}

}  // namespace
