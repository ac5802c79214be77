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

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "core/MvkGeometry.h"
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
#include "operations/PickTests.h"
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

// The outline of straight lines is the polygon of the consecutive
// crossings of the lines picked, wherever along each line the pick lands:
// random quadrilaterals whose sides run on past their corners (a wall band
// between faces across a room), each picked at random places along every
// line, painted and hatched.
TEST_F(CmdPaintWindow, AnOutlineOfLinesDoesNotDependOnWhereTheyArePicked) {
  TMainForm& F = StartWithSquare();
  std::mt19937 Random(127);
  const auto Between = [&](float A, float B) { return std::uniform_real_distribution<float>(A, B)(Random); };
  const Extended T = PickTolerance(*F.CanvasP);
  // Shapes sized by the pick tolerance, so that every line has room to be
  // picked away from the others at whatever zoom the window opened.
  const float Unit = static_cast<float>(T);
  for (int Shape = 0; Shape < 5; ++Shape) {
    SCOPED_TRACE("shape " + std::to_string(Shape));
    // Corners around the sheet's middle, counter-clockwise, each side a
    // line running on past both its corners; one shape at a time.
    const TFPoint Centre{210, 148};
    std::array<TFPoint, 4> Corner;
    for (int k = 0; k < 4; ++k) {
      const float A = static_cast<float>(k) * 1.5708f + Between(-0.3f, 0.3f);
      const float R = Between(5 * Unit, 9 * Unit);
      Corner[static_cast<std::size_t>(k)] = {Centre.X + R * std::cos(A), Centre.Y + R * std::sin(A)};
    }
    std::array<std::pair<TFPoint, TFPoint>, 4> Side;
    for (std::size_t k = 0; k < 4; ++k) {
      const TFPoint A = Corner[k], B = Corner[(k + 1) % 4];
      const float Before = Between(0.1f, 0.8f), After = Between(0.1f, 0.8f);
      Side[k] = {{A.X - (B.X - A.X) * Before, A.Y - (B.Y - A.Y) * Before},
                 {B.X + (B.X - A.X) * After, B.Y + (B.Y - A.Y) * After}};
    }
    const auto Near = [&](TFPoint P, std::size_t Except) {
      for (std::size_t k = 0; k < 4; ++k) {
        if (k != Except && SegmentTest(P, Side[k].first, Side[k].second, 1.5L * T)) return true;
      }
      return false;
    };
    for (const auto& [A, B] : Side) F.CanvasP->LineTool(A, B, 0, 3);
    F.CommitUndo(QStringLiteral("線引き"));
    F.MenuBtns->SetSelection(4);
    std::vector<std::vector<std::pair<float, float>>> Hatches;
    for (int Try = 0; Try < 3; ++Try) {
      // A place on each line away from the others, the first line again
      // elsewhere to close.
      std::vector<TFPoint> Picks;
      for (std::size_t k = 0; k <= 4; ++k) {
        const auto& [A, B] = Side[k % 4];
        TFPoint P;
        int Left = 1000;
        do {
          const float U = Between(0.02f, 0.98f);
          P = {A.X + (B.X - A.X) * U, A.Y + (B.Y - A.Y) * U};
        } while (Near(P, k % 4) && --Left > 0);
        ASSERT_GT(Left, 0) << "no place on line " << k % 4 << " away from the others";
        Picks.push_back(P);
      }
      for (const bool Hatch : {false, true}) {
        Item(Hatch ? 2 : 1);
        for (const TFPoint& P : Picks) ClickAt(P.X, P.Y);
        if (Hatch) {
          std::vector<std::pair<float, float>> Lines;
          for (int i = 0; i < List(lkLines).Count(); ++i) {
            const TMvkData& L = *List(lkLines).Item(i);
            if (L.SubKind != 1) continue;
            TFPoint E;
            L.GetEndPos(E);
            Lines.push_back({L.GetPos().X + E.X, L.GetPos().Y + E.Y});
          }
          std::sort(Lines.begin(), Lines.end());
          Hatches.push_back(Lines);
        } else {
          ASSERT_EQ(List(lkPaints).Count(), 1);
          const auto& Paint = static_cast<const TMvkPaint&>(*List(lkPaints).Item(0));
          ASSERT_EQ(Paint.Count(), 4);
          for (int i = 0; i < 4; ++i) {
            const TMvkData& Part = *Paint.GetItem(i);
            TFPoint E;
            Part.GetEndPos(E);
            // Each part runs from one crossing of its line to the next.
            bool Found = false;
            for (std::size_t k = 0; k < 4; ++k) {
              const TFPoint From = Corner[k], To = Corner[(k + 1) % 4];
              const bool Same = (FPointDistance(Part.GetPos(), From) < 1e-3 && FPointDistance(E, To) < 1e-3) ||
                                (FPointDistance(Part.GetPos(), To) < 1e-3 && FPointDistance(E, From) < 1e-3);
              Found = Found || Same;
            }
            EXPECT_TRUE(Found) << "part " << i << " (" << Part.GetPos().X << "," << Part.GetPos().Y << ")-(" << E.X
                               << "," << E.Y << ") try " << Try;
          }
        }
        // The command ends, and the undo button takes the paint or the
        // hatch back.
        F.MenuBtns->SetSelection(5);
        F.UndoBtnClick();
        F.MenuBtns->SetSelection(4);
        ASSERT_EQ(List(lkPaints).Count(), 0);
        ASSERT_EQ(HatchLines(), 0);
      }
    }
    for (std::size_t i = 1; i < Hatches.size(); ++i) {
      ASSERT_EQ(Hatches[i].size(), Hatches[0].size()) << "try " << i;
      for (std::size_t k = 0; k < Hatches[i].size(); ++k) {
        EXPECT_NEAR(Hatches[i][k].first, Hatches[0][k].first, 1e-3) << "try " << i;
        EXPECT_NEAR(Hatches[i][k].second, Hatches[0][k].second, 1e-3) << "try " << i;
      }
    }
    EXPECT_FALSE(Hatches[0].empty());
    // The shape's lines go for the next one.
    F.MenuBtns->SetSelection(5);
    F.UndoBtnClick();
    F.MenuBtns->SetSelection(4);
  }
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
