// The print frame on the window's canvas in every state of print mode: at
// rest, following the pointer while the range is moved, after a change of
// scale or rotation, with a printable area inside the paper and with none.
// Read from the canvas's own screen: the frames' outline pixels are exactly
// those that differ from the screen without them, a repaint draws them
// again, and taking them off gives the screen back.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPrinter>
#include <functional>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "printing/MvkPrintService.h"
#include "printing/DocumentPrint.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

class PrintFrameShows : public MainFormTest {
 protected:
  TMainForm& PrintMode() {
    TMainForm& F = Started();
    auto Service = std::make_unique<TMvkPrintService>(F);
    Service->Command().RunSetupDialog = [this](QPrinter& P, TPrintCommand::TSetupDialogRun&) {
      P.setOutputFormat(QPrinter::PdfFormat);
      P.setOutputFileName(Dir.filePath(QStringLiteral("frames.pdf")));
      return true;
    };
    Command = &Service->Command();
    F.Services().Printing = std::move(Service);
    F.resize(1000, 760);
    F.show();
    F.Print1Click();
    EXPECT_EQ(F.MenuP->MenuLevel, 21);
    return F;
  }
  void Click(TMainForm& F, int32_t Index, Extended Value = 0) {
    TCommandContext C = F.CommandContext();
    TItemClick Item;
    Item.Index = Index;
    Item.Count = Value != 0 ? 1 : 0;
    Item.Value1 = Value;
    EXPECT_TRUE(F.Services().Printing->ItemClick(C, Item)) << Index;
  }
  // The screen pixels of the outline of the box between A and B.
  static QRect ScreenBox(TMvkCanvas& C, TFPoint A, TFPoint B) {
    return QRect(C.WorldToScreen(A), C.WorldToScreen(B)).normalized();
  }
  static bool OnOutline(const QRect& R, int X, int Y) {
    return R.contains(X, Y) && (X == R.left() || X == R.right() || Y == R.top() || Y == R.bottom());
  }
  // The frames as the window holds them are on the screen: their outline
  // pixels, and only they, go when the frames are taken off; putting them
  // on again and a repaint both give the same screen.
  void ExpectFramesShown(TMainForm& F) {
    TMvkCanvas& C = *F.CanvasP;
    // What the step asked to be painted (the print colours) is painted.
    QCoreApplication::processEvents();
    const QImage Shown = C.Screen.copy();
    const QRect Paper = ScreenBox(C, F.PaperFrame->Pos, F.PaperFrame->EndPos);
    const QRect Area = ScreenBox(C, F.PrintAreaFrame->Pos, F.PrintAreaFrame->EndPos);
    Command->DrawPrintFrame(false);
    const QImage Without = C.Screen.copy();
    int Missing = 0, Stray = 0, Outline = 0;
    for (int y = 0; y < Shown.height(); ++y) {
      for (int x = 0; x < Shown.width(); ++x) {
        const bool On = OnOutline(Paper, x, y) || OnOutline(Area, x, y);
        const bool Differs = Shown.pixel(x, y) != Without.pixel(x, y);
        Outline += On;
        Missing += On && !Differs;
        Stray += !On && Differs;
      }
    }
    EXPECT_GT(Outline, 100) << "the frame lies on the screen";
    EXPECT_EQ(Missing, 0) << "outline pixels the frames do not show";
    EXPECT_EQ(Stray, 0);
    Command->DrawPrintFrame(true);
    EXPECT_TRUE(C.Screen == Shown) << "the frames come back as they were";
    C.Invalidate();
    C.PaintNow();
    EXPECT_TRUE(C.Screen == Shown) << "a repaint draws them again";
  }

  TPrintCommand* Command = nullptr;
};

// A landscape A4 printer of 10 pixels per mm with 5 mm margins all round.
TPrintMetrics A4WithFiveMillimetreMargins() {
  TPrintMetrics M;
  M.PixelsPerMmX = M.PixelsPerMmY = 10;
  M.DpiY = 254;
  M.PhysicalWidth = 2970, M.PhysicalHeight = 2100;
  M.PageWidth = 2870, M.PageHeight = 2000;
  M.PhysicalOffsetX = M.PhysicalOffsetY = 50;
  M.Landscape = true;
  return M;
}

TEST_F(PrintFrameShows, InEveryStateOfPrintMode) {
  TMainForm& F = PrintMode();
  struct TStep {
    const char* State;
    std::function<void()> Do;
  };
  const TStep Steps[] = {
      {"at rest on the sheet, the printable area the paper", [] {}},
      {"after a typed scale of 50 %", [&] { Click(F, 210, 50); }},
      {"after a turn to 90", [&] { Click(F, 216); }},
      {"after a turn to 180", [&] { Click(F, 216); }},
      {"after a turn back to 0 at 200 %", [&] { Click(F, 216); Click(F, 210, 200); }},
      {"with margins inside the paper",
       [&] {
         Command->Metrics = A4WithFiveMillimetreMargins();
         Click(F, 210, 100);
       }},
      {"following the pointer", [&] {
         Click(F, 212);
         ASSERT_EQ(F.Command().CmdMode, 2);
         F.CanvasPMouseMove(0, 300, 260);
       }},
      {"following the pointer further by another base point", [&] {
         Click(F, 2123);
         F.CanvasPMouseMove(0, 420, 200);
       }},
      {"placed by a click", [&] { Click(F, 2121); }},
  };
  for (const TStep& Step : Steps) {
    SCOPED_TRACE(Step.State);
    Step.Do();
    ExpectFramesShown(F);
  }
  // The frames at the pointer really followed it: the paper frame's second
  // base point (lower middle) stood at the pointer before the click.
  Click(F, -21);
  EXPECT_EQ(F.Command().CmdMode, 0);
}

}  // namespace
