#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/MvkCanvasModel.h"
#include "printing/CanvasPrintJob.h"
#include "printing/GroupPrintConfirmDlg.h"
#include "printing/GrpPrintDlg.h"
#include "printing/ManyFilePrnDlg.h"
#include "printing/PrintRenderer.h"
#include "printing/PrintCountDlg.h"
#include "tests/commands/CommandTestSupport.h"
#include "tests/printing/FakePrintHost.h"
#include "tests/support/ScriptedUi.h"

namespace {

class PrintCommandTest : public CommandContextTest {
 protected:
  PrintCommandTest() { ConnectTestPrinter(Command, Pages, Dir.filePath(QStringLiteral("out.pdf")), &SetupAccepted); }

  void Click(int32_t Index, int Count = 0, Extended Value = 0) {
    TItemClick C = PlainClick(Index);
    C.Count = Count;
    C.Value1 = Value;
    EXPECT_TRUE(Command.ItemClick(Context, C)) << Index;
  }
  std::vector<QString> Titles() const {
    std::vector<QString> Out;
    for (const TPrintedPage& P : Pages) Out.push_back(P.Title);
    return Out;
  }

  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  TFakePrintHost Host;
  TPrintCommand Command{Host};
  std::vector<TPrintedPage> Pages;
  bool SetupAccepted = true;
};

}  // namespace

TEST_F(PrintCommandTest, NormalPrintShowsThePrintMenuAndPrintsOnePage) {
  Host.AddDrawing("a.mvk");
  Click(2);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(Captions()[0], QStringLiteral("通常印刷(L)"));
  Click(21);
  EXPECT_EQ(MenuP.MenuLevel, 21);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆印刷◆ 印刷開始(L) / 範囲変更(R)　　倍率(%)="));
  EXPECT_EQ(Caption(4), QStringLiteral("部数【1】"));
  EXPECT_EQ(State.CmdMode, 1);
  EXPECT_TRUE(Host.Preview);
  EXPECT_GT(Host.FrameBoxes, 0);
  EXPECT_TRUE(Command.InPrintMode());
  Click(211);
  ASSERT_EQ(Pages.size(), 1u);
  EXPECT_EQ(Pages[0].Title, QStringLiteral("a.mvk"));
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_FALSE(Host.Preview);
  EXPECT_EQ(Host.FrameBoxes % 2, 0) << "the frames are off the screen again";
  EXPECT_FALSE(Command.InPrintMode());
  const int Boxes = Host.FrameBoxes;
  Command.RedrawFramesAfterPaint();
  EXPECT_EQ(Host.FrameBoxes, Boxes) << "no frame outside print mode";
}

TEST_F(PrintCommandTest, CancelledSetupLeavesTheMenu) {
  Host.AddDrawing("a.mvk");
  Click(2);
  SetupAccepted = false;
  Click(21);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_EQ(State.CmdMode, 0);
}

TEST_F(PrintCommandTest, PrintMenuItemsSetScaleCopiesAndRotation) {
  Host.AddDrawing("a.mvk");
  Click(21);
  Click(210, 1, -5);
  Click(210, 1, 0);
  EXPECT_EQ(Host.Placement.Scale, 100);
  EXPECT_EQ(Ui.BeepCount(), 2);
  Click(210, 1, 200);
  EXPECT_EQ(Host.Placement.Scale, 200);
  // Rotation 0, 90, 180, 0: never 270.
  for (const char* Expected : {"回転【90】", "回転【180】", "回転【0】"}) {
    Click(216);
    EXPECT_EQ(Caption(6), QString::fromUtf8(Expected));
  }
  Ui.AnswerModalAs<TPrintCountDlg>(mvk::mrOk, [](TPrintCountDlg& D) { D.SetCount(3); });
  Click(214);
  EXPECT_EQ(State.CmdOption, 2);
  EXPECT_EQ(Caption(4), QStringLiteral("部数【3】"));
  // The range change: the anchor steps 1..9 and wraps; a click moves the frame.
  Click(212);
  EXPECT_EQ(State.CmdMode, 2);
  for (int i = 0; i < 9; ++i) Click(2123);
  EXPECT_EQ(Host.Placement.Anchor, 1);
  Click(2121);
  EXPECT_FLOAT_EQ(Host.Origin.X, 12);
  EXPECT_EQ(MenuP.MenuLevel, 21);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆印刷◆ 印刷開始(L) / 範囲変更(R)　　印刷倍率(%)="));
  // Frame writing commits the paper frame's four lines.
  Click(217);
  Click(2171);
  EXPECT_EQ(Host.Commits, 1);
  Click(-21);
  EXPECT_EQ(MenuP.MenuLevel, 2);
  EXPECT_FALSE(Host.Preview);
}

// The range change: the paper frame's base point (lower left at anchor 1,
// upper right at 5) sits on the pointer wherever it moves, also after a
// repaint, until a click places it; then moves no longer carry it.
TEST_F(PrintCommandTest, RangeFrameFollowsThePointerUntilAClickPlacesIt) {
  Host.AddDrawing("a.mvk");
  Click(21);
  const float Width = Host.PaperBottomRight.X - Host.PaperTopLeft.X;
  const float Height = Host.PaperTopLeft.Y - Host.PaperBottomRight.Y;
  ASSERT_GT(Width, 0);
  Command.FollowPointer(TFPoint{500, 500});
  EXPECT_FLOAT_EQ(Host.PaperTopLeft.X, 0) << "no following before the range change";

  Click(212);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆印刷範囲ﾏｳｽ指示◆ 任意(L) / 読取(R)"));
  EXPECT_TRUE(Command.FollowingPointer());
  for (const TFPoint P : {TFPoint{100, 50}, TFPoint{-30, 250.5f}}) {
    Command.FollowPointer(P);
    EXPECT_FLOAT_EQ(Host.PaperTopLeft.X, P.X);
    EXPECT_FLOAT_EQ(Host.PaperBottomRight.Y, P.Y);
    EXPECT_EQ(Host.FrameBoxes % 2, 1) << "the old frames are erased before the new ones go on";
  }
  Command.RedrawFramesAfterPaint();
  EXPECT_FLOAT_EQ(Host.PaperTopLeft.X, -30) << "a repaint draws them at the pointer";
  // 基点変更 to anchor 5 turns the frame about the pointer at once.
  for (int i = 0; i < 4; ++i) Click(2123);
  EXPECT_FLOAT_EQ(Host.PaperBottomRight.X, -30);
  EXPECT_FLOAT_EQ(Host.PaperTopLeft.Y, 250.5f);
  EXPECT_FLOAT_EQ(Host.PaperTopLeft.X, -30 - Width);
  EXPECT_FLOAT_EQ(Host.PaperBottomRight.Y, 250.5f - Height);

  Click(2121);  // the fake reads (12, 34)
  EXPECT_FALSE(Command.FollowingPointer());
  EXPECT_EQ(State.CmdMode, 1);
  EXPECT_FLOAT_EQ(Host.PaperBottomRight.X, 12);
  Command.FollowPointer(TFPoint{700, 700});
  EXPECT_FLOAT_EQ(Host.PaperBottomRight.X, 12);
  Command.RedrawFramesAfterPaint();
  EXPECT_FLOAT_EQ(Host.PaperTopLeft.Y, 34);
  Command.EndByCategorySwitch();
  EXPECT_EQ(Host.FrameBoxes % 2, 0);
}

// 枠書込 writes the chosen frame as it stands on the drawing and counts its
// four lines; Esc from the choice writes nothing. A landscape A4 printer
// with 5 mm margins at 200 %: the sheet 297 x 210 becomes 149 x 105 (halves
// away from zero), the printable area 287 x 200 becomes 144 x 100 at 3 in
// from the left and 3 up from the bottom (landscape areas are placed from
// the bottom edge).
TEST_F(PrintCommandTest, FrameWritingWritesTheChosenFrameAndCountsItsLines) {
  Host.AddDrawing("a.mvk");
  Click(21);
  TPrintMetrics A4;
  A4.PixelsPerMmX = A4.PixelsPerMmY = 10;
  A4.DpiY = 254;
  A4.PhysicalWidth = 2970, A4.PhysicalHeight = 2100;
  A4.PageWidth = 2870, A4.PageHeight = 2000;
  A4.PhysicalOffsetX = A4.PhysicalOffsetY = 50;
  A4.Landscape = true;
  Command.Metrics = A4;
  Click(210, 1, 200);
  struct {
    int32_t Item;
    TFPoint TopLeft, BottomRight;
  } const Cases[] = {
      {2171, {0, 105}, {149, 0}},
      {2172, {3, 103}, {147, 3}},
  };
  int Written = 0;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Item);
    Click(217);
    EXPECT_EQ(MenuP.MenuLevel, 217);
    EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆印刷枠書込◆"));
    Click(Case.Item);
    ++Written;
    ASSERT_EQ(Host.Committed.size(), static_cast<std::size_t>(Written));
    const auto& [TopLeft, BottomRight] = Host.Committed.back();
    EXPECT_FLOAT_EQ(TopLeft.X, Case.TopLeft.X);
    EXPECT_FLOAT_EQ(TopLeft.Y, Case.TopLeft.Y);
    EXPECT_FLOAT_EQ(BottomRight.X, Case.BottomRight.X);
    EXPECT_FLOAT_EQ(BottomRight.Y, Case.BottomRight.Y);
    EXPECT_EQ(Host.CommitLabel, QStringLiteral("枠書込"));
    EXPECT_EQ(Host.Counters[lkLines], 4 * Written);
    EXPECT_EQ(MenuP.MenuLevel, 21);
    EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆印刷◆ 印刷開始(L) / 範囲変更(R)　　印刷倍率(%)="));
  }
  Click(217);
  Click(-217);
  EXPECT_EQ(MenuP.MenuLevel, 21);
  EXPECT_EQ(Host.Commits, Written);
  std::array<int, 10> OnlyLines{};
  OnlyLines[lkLines] = 4 * Written;
  EXPECT_EQ(Host.Counters, OnlyLines);
}

TEST_F(PrintCommandTest, BatchPrintsTheMarkedTabsInTabOrder) {
  Host.AddDrawing("a.mvk");
  Host.AddDrawing("b.mvk");
  Host.AddDrawing("empty.mvk", false);
  Host.AddDrawing("c.jwc");
  Host.AddDrawing("d.mvk");
  Host.Docs[1]->PrintMark = 1;  // chosen last time: offered selected
  Ui.AnswerModalAs<TManyFilePrnDlg>(mvk::mrOk, [](TManyFilePrnDlg& D) {
    // Rows: a, b, c, d (the empty drawing is not offered).
    EXPECT_EQ(D.ListedTabs(), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(D.SelectedTabs(), (std::vector<int>{1}));
    D.SelectRow(1, false);
    D.SelectRow(0, true);
    D.SelectRow(2, true);
    D.SelectRow(3, true);
  });
  Command.N54Click(Context);
  EXPECT_EQ(Host.StateSaves, 1);
  EXPECT_EQ(Host.Current, 0);
  EXPECT_EQ(MenuP.MenuLevel, 21);
  EXPECT_EQ(Host.Docs[1]->PrintMark, 0);
  Ui.AnswerMessage(mvk::mrNo);  // no question per drawing
  Click(211);
  EXPECT_EQ(Titles(), (std::vector<QString>{"a.mvk", "c.jwc", "d.mvk"}));
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("ファイル毎に印刷確認をしますか？")});
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Command.BatchRemaining, 0);
}

TEST_F(PrintCommandTest, BatchWithAQuestionPerDrawingStopsAtEachMenu) {
  Host.AddDrawing("a.mvk").PrintMark = 1;
  Host.AddDrawing("b.mvk").PrintMark = 1;
  Ui.AnswerModal(mvk::mrOk);
  Command.N54Click(Context);
  Ui.AnswerMessage(mvk::mrYes);
  Click(211);
  EXPECT_EQ(Pages.size(), 1u);
  EXPECT_EQ(Host.Current, 1);
  EXPECT_EQ(MenuP.MenuLevel, 21);
  Click(211);
  EXPECT_EQ(Titles(), (std::vector<QString>{"a.mvk", "b.mvk"}));
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

TEST_F(PrintCommandTest, BatchWithNothingChosenDoesNothing) {
  Host.AddDrawing("a.mvk");
  Ui.AnswerModal(mvk::mrOk);
  Command.N54Click(Context);
  EXPECT_TRUE(Pages.empty());
  EXPECT_EQ(Command.BatchRemaining, 0);
}

TEST_F(PrintCommandTest, GroupPrintingPrintsTheSetsInTurn) {
  Host.AddDrawing("a.mvk");
  Host.States = {3, 2, 1, 0, 2};
  for (int i = 0; i < 4; ++i) {
    Host.Sets.Masks[static_cast<std::size_t>(i)] = static_cast<int16_t>(1 << (i + 1) | (i == 3 ? 1 : 0));
    Host.Sets.Names[static_cast<std::size_t>(i)] = "set" + std::to_string(i);
  }
  Host.Sets.Count = 4;
  Ui.AnswerModal(mvk::mrOk);  // the group print dialog, unchanged
  Click(22);
  EXPECT_EQ(MenuP.MenuLevel, 22);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆ｸﾞﾙｰﾌﾟ連続印刷◆ 印刷開始(L) / 範囲変更(R)　　印刷倍率(%)="));
  EXPECT_EQ(Host.States[1], 3) << "the first set is shown before the menu";
  // No, Yes, All: the first set is skipped, the others printed, one question less.
  Ui.AnswerModalAs<TGroupPrintConfirmDlg>(mvk::mrNo, [](TGroupPrintConfirmDlg& D) {
    EXPECT_EQ(D.Text(), QStringLiteral("グループ別印刷をしています。\r\r処理中グループ→　set0"));
  });
  Ui.AnswerModal(mvk::mrYes);
  Ui.AnswerModal(TPrintCommand::kModalAll);
  Click(221);
  ASSERT_EQ(Pages.size(), 3u);
  ASSERT_EQ(Host.JobGroups.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const uint16_t Mask = static_cast<uint16_t>(Host.Sets.Masks[static_cast<std::size_t>(i + 1)]);
    for (int g = 0; g < 16; ++g) EXPECT_EQ(Host.JobGroups[static_cast<std::size_t>(i)][g], (Mask >> g & 1) != 0) << i << g;
  }
  EXPECT_EQ(Host.States, (std::array<uint8_t, 16>{3, 2, 1, 0, 2})) << "the groups come back";
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

// Printing to a PDF file through the real printer target: every page of a
// batch or of the group sets is kept in the one file, in order, each on
// its drawing's sheet (a page used to replace the one before).
class PrintToFileTest : public PrintCommandTest {
 protected:
  PrintToFileTest() {
    Command.RunSetupDialog = [this](QPrinter& P, TPrintCommand::TSetupDialogRun&) {
      P.setOutputFormat(QPrinter::PdfFormat);
      P.setOutputFileName(Pdf);
      P.setResolution(72);
      return true;
    };
    Command.MakeTarget = [](QPrinter& P) { return std::make_unique<TPrinterPrintTarget>(P, true); };
  }
  void SetUp() override {
    PrintCommandTest::SetUp();
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo not installed";
  }
  // The sheet of each page, as pdfinfo names it ("A3", "A0").
  QStringList Sheets() const {
    QProcess P;
    P.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("99"), Pdf});
    P.waitForFinished(60000);
    QStringList Out;
    for (const QString& Line : QString::fromUtf8(P.readAllStandardOutput()).split('\n')) {
      if (!Line.startsWith(QStringLiteral("Page ")) || !Line.contains(QStringLiteral(" size:"))) continue;
      Out << Line.section('(', 1).section(')', 0, 0);
    }
    return Out;
  }
  const QString Pdf = Dir.filePath(QStringLiteral("pages.pdf"));
};

TEST_F(PrintToFileTest, ABatchKeepsEveryDrawingsPageInOrder) {
  Host.AddDrawing("a3.mvk").PaperSizeIndex = 3;
  Host.AddDrawing("a0.mvk").PaperSizeIndex = 0;
  Host.AddDrawing("a4.mvk").PaperSizeIndex = 4;
  for (auto& Doc : Host.Docs) Doc->PrintMark = 1;
  Ui.AnswerModal(mvk::mrOk);
  Command.N54Click(Context);
  Ui.AnswerMessage(mvk::mrNo);
  Click(211);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(Sheets(), QStringList({"A3", "A0", "A4"}));

  // Asked per drawing: the printer set-up between the pages keeps the file.
  Ui.AnswerModal(mvk::mrOk);
  Command.N54Click(Context);
  Ui.AnswerMessage(mvk::mrYes);
  Click(211);
  EXPECT_EQ(Host.Current, 1);
  Click(215);
  Click(211);
  Click(211);
  EXPECT_EQ(Sheets(), QStringList({"A3", "A0", "A4"}));
}

TEST_F(PrintToFileTest, GroupSetsAreAllKept) {
  Host.AddDrawing("a.mvk").PaperSizeIndex = 2;
  for (int i = 0; i < 3; ++i) Host.Sets.Masks[static_cast<std::size_t>(i)] = static_cast<int16_t>(1 << i);
  Host.Sets.Count = 3;
  Ui.AnswerModal(mvk::mrOk);
  Click(22);
  Ui.AnswerModal(TPrintCommand::kModalAll);
  Click(221);
  EXPECT_EQ(Sheets(), QStringList({"A2", "A2", "A2"}));
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

TEST_F(PrintCommandTest, GroupPrintingWithoutSetsSaysSo) {
  Host.AddDrawing("a.mvk");
  Ui.AnswerModal(mvk::mrOk);
  Ui.AnswerMessage(mvk::mrOk);
  Click(22);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("印刷グループが指示されませんでした")});
  EXPECT_EQ(MenuP.MenuLevel, 0);
}

TEST_F(PrintCommandTest, EscapeFromGroupPrintingGivesTheGroupsBack) {
  Host.AddDrawing("a.mvk");
  Host.States = {0, 3, 2};
  Host.Sets.Masks[0] = 1;
  Host.Sets.Count = 1;
  Ui.AnswerModal(mvk::mrOk);
  Click(22);
  EXPECT_EQ(Host.States[0], 3);
  Click(-22);
  EXPECT_EQ(Host.States, (std::array<uint8_t, 16>{0, 3, 2}));
}

TEST_F(PrintCommandTest, ACategorySwitchEndsThePrintMenus) {
  Host.AddDrawing("a.mvk");
  Click(21);
  ASSERT_TRUE(Command.InPrintMode());
  Command.EndByCategorySwitch();
  EXPECT_FALSE(Command.InPrintMode());
  EXPECT_FALSE(Host.Preview);
  EXPECT_EQ(Host.FrameBoxes % 2, 0) << "the frames are off the screen again";
  // Group printing left for another category gives the groups back.
  Host.States = {0, 3, 2};
  Host.Sets.Masks[0] = 1;
  Host.Sets.Count = 1;
  Ui.AnswerModal(mvk::mrOk);
  Click(22);
  EXPECT_EQ(Host.States[0], 3);
  Command.EndByCategorySwitch();
  EXPECT_EQ(Host.States, (std::array<uint8_t, 16>{0, 3, 2}));
}

// Printing takes the document's lists only: a shape waiting to be placed
// in the copy lists stays there.
TEST(CanvasPrintJob, LeavesTheCopyListsAlone) {
  TMvkCanvasModel Canvas;
  Canvas.DocLists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{1, 1}, 0, TFPoint{9, 1}, 1, 1, stNormal, 0, 0));
  Canvas.CopyLists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{2, 2}, 0, TFPoint{8, 2}, 1, 1, stSelected, 0, 0));
  TPrintJob Job = CanvasPrintJob(Canvas);
  Job.GroupShown.fill(true);
  for (auto& Row : Job.LayerVisible) Row.fill(true);
  Job.SetWholeSheetFrames(100, 70);
  Job.PixelsPerMmX = Job.PixelsPerMmY = 10;
  Job.Setting.LineW.fill(1);
  TImagePrintTarget Target(10, 100, 70);
  Job.PageHeight = Target.Metrics().PhysicalHeight;
  ASSERT_TRUE(DirectPrint(Target, Job));
  EXPECT_EQ(Canvas.CopyLists[lkLines]->Count(), 1);
  EXPECT_EQ(Canvas.DocLists[lkLines]->Count(), 1);
  EXPECT_TRUE(Target.Page.pixel(50, Target.Page.height() - 10) != qRgb(255, 255, 255));
  EXPECT_EQ(Target.Page.pixel(50, Target.Page.height() - 20), qRgb(255, 255, 255));
}

// The copies dialog as a user fills it: a click in the count, then the new
// count typed. The click selects the count, so the typed one replaces it.
TEST(PrintCountDialog, AClickInTheCountSelectsItForTheCountTyped) {
  for (const int Shown : {1, 12}) {
    TPrintCountDlg Dialog(Shown);
    Dialog.show();
    QCoreApplication::processEvents();
    auto* Edit = Dialog.findChild<QLineEdit*>();
    ASSERT_NE(Edit, nullptr);
    for (const QPoint At : {Edit->rect().center(), QPoint(2, Edit->height() / 2)}) {
      QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, At);
      QCoreApplication::processEvents();
      QTest::keyClicks(Edit, QStringLiteral("3"));
      EXPECT_EQ(Dialog.Count(), 3) << Shown;
      Dialog.SetCount(Shown);
    }
  }
}
