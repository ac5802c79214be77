// The printing service in a real main window started offscreen: the
// document menu's 印刷 and the print menu's steps through the window's own
// lists, groups, frames and menu panel.

#include <QLabel>
#include <gtest/gtest.h>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/panels/CounterPanel.h"
#include "printing/MvkPrintService.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/printing/FakePrintHost.h"

namespace {

class PrintWindow : public MainFormTest {
 protected:
  TMvkPrintService& Install(TMainForm& F) {
    auto Service = std::make_unique<TMvkPrintService>(F);
    TMvkPrintService& Raw = *Service;
    ConnectTestPrinter(Raw.Command(), Pages, Dir.filePath("out.pdf"));
    F.Services().Printing = std::move(Service);
    return Raw;
  }
  void Click(TMainForm& F, int32_t Index) {
    TCommandContext C = F.CommandContext();
    TItemClick Item;
    Item.Index = Index;
    EXPECT_TRUE(F.Services().Printing->ItemClick(C, Item)) << Index;
  }
  static int Ink(const QImage& Page) {
    int N = 0;
    for (int y = 0; y < Page.height(); ++y)
      for (int x = 0; x < Page.width(); ++x) N += qGray(Page.pixel(x, y)) < 128;
    return N;
  }
  // The figure the counter panel shows under "線,点数" (points, lines and curves).
  static int CountedLines(const TMainForm& F) { return F.CounterPanel->Label(3)->text().toInt(); }
  std::vector<TPrintedPage> Pages;
};

TEST_F(PrintWindow, DocumentMenuPrintsTheShownGroupsOfTheCurrentDrawing) {
  TMainForm& F = Started();
  Install(F);
  // A line in the write group and one in a group the grid hides.
  const int Write = F.Current().WriteGroup();
  const int Hidden = (Write + 1) % 16;
  F.Current().GroupStates[Hidden] = 0;
  F.Current().LayerVisible[Write].fill(1);
  F.DrawingValues.PrintSetting.LineW.fill(1);
  F.CanvasP->DocLists[lkLines]->InsertData(
      std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{500, 400}, 1, 1, stNormal, 0, static_cast<uint8_t>(Write)));
  F.Print1Click();
  EXPECT_EQ(F.MenuP->MenuLevel, 21);
  EXPECT_EQ(F.Command().CmdMode, 1);
  EXPECT_EQ(F.CanvasP->PrintColorMode, 1);
  Click(F, 211);
  ASSERT_EQ(Pages.size(), 1u);
  const int WithWrite = Ink(Pages[0].Page);
  EXPECT_GT(WithWrite, 0);
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
  EXPECT_EQ(F.CanvasP->PrintColorMode, 0);

  // The same page with the line moved to the hidden group prints nothing.
  F.CanvasP->DocLists[lkLines]->Item(0)->LayerGroup = static_cast<uint8_t>(Hidden);
  F.CanvasP->DocLists[lkLines]->SortByLayer();
  F.Print1Click();
  Click(F, 211);
  ASSERT_EQ(Pages.size(), 2u);
  EXPECT_EQ(Ink(Pages[1].Page), 0);
}

TEST_F(PrintWindow, PrintMenuComesFromTheFileCategoryTopMenu) {
  TMainForm& F = Started();
  Install(F);
  Click(F, 2);
  EXPECT_EQ(F.MenuP->MenuLevel, 2);
  Click(F, 21);
  EXPECT_EQ(F.MenuP->MenuLevel, 21);
  EXPECT_NE(F.PaperFrame->EndPos.X, F.PaperFrame->Pos.X) << "the frames were placed";
  // 枠書込: the paper frame becomes four lines of the drawing, one undo step,
  // and the counter panel counts them; the undo takes them off the count.
  const int Lines = F.CanvasP->DocLists[lkLines]->Count();
  const int Counted = F.KindCounts[lkLines];
  const int Shown = CountedLines(F);
  Click(F, 217);
  Click(F, 2171);
  EXPECT_EQ(F.CanvasP->DocLists[lkLines]->Count(), Lines + 4);
  EXPECT_EQ(F.KindCounts[lkLines], Counted + 4);
  EXPECT_EQ(CountedLines(F), Shown + 4);
  EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【枠書込】"));
  EXPECT_EQ(F.MenuP->MenuLevel, 21);
  Click(F, -21);
  EXPECT_EQ(F.MenuP->MenuLevel, 2);
  EXPECT_EQ(F.Command().CmdMode, 0);
  F.UndoStep(true);
  EXPECT_EQ(F.CanvasP->DocLists[lkLines]->Count(), Lines);
  EXPECT_EQ(F.KindCounts[lkLines], Counted);
  EXPECT_EQ(CountedLines(F), Shown);
}

// The range change in the window: a mouse move over the canvas carries the
// paper frame's base point to the pointer, and a click leaves it there.
TEST_F(PrintWindow, RangeFrameFollowsTheMouseOverTheCanvas) {
  TMainForm& F = Started();
  Install(F);
  F.Print1Click();
  ASSERT_EQ(F.MenuP->MenuLevel, 21);
  ASSERT_EQ(F.DrawingValues.PrintPlacement.Anchor, 1) << "the lower-left base point";
  Click(F, 212);
  ASSERT_EQ(F.Command().CmdMode, 2);
  for (const QPoint Pixel : {QPoint(120, 200), QPoint(300, 150)}) {
    F.CanvasPMouseMove(0, Pixel.x(), Pixel.y());
    const TFPoint P = F.CanvasP->ScreenToWorld(Pixel);
    EXPECT_FLOAT_EQ(F.PaperFrame->Pos.X, P.X);
    EXPECT_FLOAT_EQ(F.PaperFrame->EndPos.Y, P.Y);
  }
  Click(F, 2121);
  EXPECT_EQ(F.Command().CmdMode, 1);
  const TFPoint Placed = F.CanvasP->ScreenToWorld(QPoint(300, 150));
  EXPECT_FLOAT_EQ(F.DrawingValues.PrintFrameOrigin.X, Placed.X);
  F.CanvasPMouseMove(0, 10, 10);
  EXPECT_FLOAT_EQ(F.PaperFrame->Pos.X, Placed.X) << "the placed frame stays";
  Click(F, -21);
}

}  // namespace
