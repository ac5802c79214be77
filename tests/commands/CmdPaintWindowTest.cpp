// Paint and hatch in a real main window: a square of lines painted and
// hatched as the user picks it, a paint edit as an undo step that marks
// the drawing modified, a hatch refused for too small a pitch kept for a
// retry, random points bounded on a flat outline, and paints and hatches
// that survive a save and a reopen and print through mvkprint.

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/dialogs/PaintColorDlg.h"
#include "mainwindow/panels/HachPanel.h"
#include "operations/MainFormOperationHost.h"
#include "operations/MvkOperations.h"
#include "operations/PaintOutline.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

class CmdPaintWindow : public EngineWindowTest {
 protected:
  TMainForm& StartWithSquare() {
    TMainForm& F = EngineWindowTest::StartWithEngine([](TMainForm& F) {
      F.Services().Operations = std::make_unique<TMvkOperations>(std::make_unique<TMainFormOperationHost>(F));
    });
    const TFPoint C[4] = {{20, 20}, {40, 20}, {40, 40}, {20, 40}};
    for (int i = 0; i < 4; ++i) F.CanvasP->LineTool(C[i], C[(i + 1) % 4], 0, 3);
    F.CommitUndo(QStringLiteral("線引き"));
    F.MenuBtns->SetSelection(4);
    return F;
  }
  void Item(int Tag) { Form->MenuPItemClick(Form->MenuP, Tag, 0, 0, 0, {}); }
  void ClickAt(float X, float Y) {
    Form->Command().MousePixel = Form->CanvasP->WorldToScreen(TFPoint{X, Y});
    Form->MenuPItemClick(Form->MenuP, Form->MenuP->MenuLevel * 10 + 1, 0, 0, 0, {});
  }
  // The four sides of the square, then the first again.
  void PickSquare() {
    for (const auto& [X, Y] : {std::pair{30.0f, 20.0f}, {40, 30}, {30, 40}, {20, 30}, {30, 20}}) ClickAt(X, Y);
  }
  TMvkList& List(int Kind) { return *Form->Current().CurrentDoc->Lists[static_cast<std::size_t>(Kind)]; }
  int HatchLines() {
    int N = 0;
    for (int i = 0; i < List(lkLines).Count(); ++i) N += List(lkLines).Item(i)->SubKind == 1;
    return N;
  }
};

TEST_F(CmdPaintWindow, TheColourSamplesAndTheHatchPanelServeTheirLevels) {
  TMainForm& F = StartWithSquare();
  Item(1);
  F.CanvasP->CurPaintColor = 0x123456;
  Ui.AnswerModalAs<TPaintColorDlg>(mvk::mrOk, [](TPaintColorDlg& D) { D.SampleMouseUp(3, Qt::LeftButton, false); });
  Item(12);
  EXPECT_EQ(F.CanvasP->CurPaintColor, 0xFFFFFFu) << "sample 4, white until the user sets it";
  // While an outline is picked the same item opens the step popup instead.
  ClickAt(30, 20);
  EXPECT_EQ(F.Command().CmdMode, 6);
  Item(-1);
  Item(-1);
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
  Item(2);
  ASSERT_NE(F.HachP, nullptr);
  EXPECT_FALSE(F.HachP->IsPresetRow());
  Item(-2);
  EXPECT_EQ(F.HachP, nullptr) << "Esc at the idle hatch level closes the panel";
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
}

TEST_F(CmdPaintWindow, APaintEditIsAnUndoStepThatMarksTheDrawingModified) {
  TMainForm& F = StartWithSquare();
  Item(1);
  PickSquare();
  ASSERT_EQ(List(lkPaints).Count(), 1);
  auto& Paint = static_cast<TMvkPaint&>(*List(lkPaints).Item(0));
  F.SetModified(false);
  F.CanvasP->CurPaintColor = 0x0000FF;
  F.CanvasP->CurBrushStyle = 4;
  Item(18);
  ClickAt(30, 30);
  EXPECT_EQ(Paint.FillColor, 0x0000FFu);
  EXPECT_EQ(Paint.BrushStyle, 4);
  EXPECT_TRUE(F.Current().Modified);
  EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【ペイント編集】"));
  F.UndoBtnClick();
  EXPECT_EQ(Paint.FillColor, 0x808000u);
  EXPECT_EQ(Paint.BrushStyle, 0);
}

TEST_F(CmdPaintWindow, ATooSmallPitchKeepsTheOutlineForARetry) {
  TMainForm& F = StartWithSquare();
  THatchValues& V = F.DrawingValues.HatchValues;
  V.Values[1] = 0.01f;
  Ui.AnswerMessage(mvk::mrOk);
  Item(2);
  PickSquare();
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("ピッチ又間隔が小さすぎます")});
  EXPECT_EQ(HatchLines(), 0);
  EXPECT_EQ(F.Command().CmdStep, 4);
  V.Values[1] = 5;
  ClickAt(70, 70);
  EXPECT_EQ(HatchLines(), 5);
  // The cross pass reads the stored inner angle, not the panel's text.
  Item(-2);
  EXPECT_EQ(HatchLines(), 0);
  V.Options[0] = 3;
  V.Values[3] = 90;
  ClickAt(70, 70);
  EXPECT_EQ(HatchLines(), 6) << "three vertical and three horizontal";
  // Esc leaves the hatch; Esc at the held outline drops it.
  Item(-2);
  Item(-2);
  EXPECT_EQ(F.Command().CmdMode, 0);
  EXPECT_EQ(List(lkLines).Count(), 4);
}

TEST_F(CmdPaintWindow, RandomPointsFillTheOutlineInOneStep) {
  TMainForm& F = StartWithSquare();
  F.DrawingValues.HatchValues.Options[0] = 5;
  Item(2);
  PickSquare();
  ASSERT_EQ(List(lkDots).Count(), 100);
  for (int i = 0; i < 100; ++i) {
    const TFPoint P = List(lkDots).Item(i)->GetPos();
    EXPECT_TRUE(P.X > 19.5f && P.X < 40.5f && P.Y > 19.5f && P.Y < 40.5f) << P.X << "," << P.Y;
  }
  EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【ランダム点作成】"));
  F.UndoBtnClick();
  EXPECT_EQ(List(lkDots).Count(), 0);
}

QString RunPaintTool(const QString& Program, const QStringList& Args, int* Code = nullptr) {
  QProcess P;
  P.start(Program, Args);
  P.waitForFinished(120000);
  if (Code != nullptr) *Code = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
  return QString::fromUtf8(P.readAllStandardOutput() + P.readAllStandardError());
}

TEST_F(CmdPaintWindow, PaintsAndHatchesSurviveSavingAndPrint) {
  TMainForm& F = StartWithSquare();
  Item(1);
  PickSquare();
  F.MenuBtns->SetSelection(4);
  Item(2);
  PickSquare();
  ASSERT_EQ(List(lkPaints).Count(), 1);
  ASSERT_EQ(HatchLines(), 5);

  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("paint.mvk"));
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(Ctrl.WriteFile(Path, false, *F.Current().CurrentDoc));
  TMvkWorkData Back("paint.mvk", Path.toStdString());
  QString Read;
  ASSERT_TRUE(Ctrl.ReadFile(Path, rmOpen, Read, Back));
  for (const int Kind : {lkLines, lkPaints}) {
    const TMvkList& Saved = List(Kind);
    const TMvkList& Loaded = *Back.Lists[static_cast<std::size_t>(Kind)];
    ASSERT_EQ(Loaded.Count(), Saved.Count()) << Kind;
    for (int i = 0; i < Saved.Count(); ++i) {
      const TMvkData& A = *Saved.Item(i);
      const TMvkData& B = *Loaded.Item(i);
      EXPECT_EQ(A.GetPos(), B.GetPos());
      EXPECT_EQ(A.SubKind, B.SubKind);
      TFPoint EA, EB;
      A.GetEndPos(EA);
      B.GetEndPos(EB);
      EXPECT_EQ(EA, EB);
    }
  }
  const auto& Paint = static_cast<const TMvkPaint&>(*Back.Lists[lkPaints]->Item(0));
  ASSERT_EQ(Paint.Count(), 4);
  EXPECT_EQ(Paint.FillColor, 0x808000u);

  // mvkprint sits beside the test programs' folder in the build tree.
  const QString Printer = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/mvkprint/mvkprint");
  if (!QFileInfo::exists(Printer) || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
    GTEST_SKIP() << "mvkprint or pdftoppm missing";
  }
  const QString Pdf = Dir.filePath(QStringLiteral("paint.pdf"));
  int Code = -1;
  const QString Out = RunPaintTool(Printer, {Path, Pdf}, &Code);
  ASSERT_EQ(Code, 0) << Out.toStdString();
  RunPaintTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), Pdf, Pdf + QStringLiteral(".page")});
  const QImage Page = QImage(Pdf + QStringLiteral(".page.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(Page.isNull());
  // The paint's teal fill shows on the page.
  int Teal = 0;
  for (int y = 0; y < Page.height(); ++y) {
    for (int x = 0; x < Page.width(); ++x) {
      const QColor C = Page.pixelColor(x, y);
      Teal += C.red() < 60 && C.green() > 90 && C.blue() > 90;
    }
  }
  EXPECT_GT(Teal, 50);
}

}  // namespace
