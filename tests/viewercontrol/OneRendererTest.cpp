// One renderer: every sample drawing (one entity kind each, and all kinds
// together) drawn by the main window, by the viewer control and by
// mvkrender at one canvas size gives the same picture. Each place keeps its
// own colours and its own sheet outline and grid; what the entities draw,
// the pixels that differ from the same place's picture of an empty sheet,
// must be the same pixels in all three.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/BmpNotFndDlg.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "viewercontrol/MORVEKcontrolImpl1.h"

namespace {

int RunSampleTool(const QString& Program, const QStringList& Args) {
  QProcess P;
  P.start(Program, Args);
  if (!P.waitForFinished(120000)) {
    P.kill();
    P.waitForFinished();
    return -1;
  }
  return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

// The drawing From with its survey points of every kind, their labels and
// the parcels' labels shown, as To.
void ShowSurveyOf(const QString& From, const QString& To) {
  TMvkWorkData Doc("shown.mvk", "shown.mvk");
  TMvkFileCtrl Ctrl;
  QString Folder;
  ASSERT_TRUE(Ctrl.ReadDrawing(From, rmOpen, Folder, Doc));
  Doc.SurveyKindShown.fill(1);
  Doc.SurveyLabelShown.fill(1);
  Doc.ParcelLabelShown.fill(1);
  Doc.SurveyLabelKind.fill(3);
  Doc.ParcelLabelKind.fill(3);
  ASSERT_TRUE(Ctrl.WriteDrawing(To, false, Doc));
}

// How many linked pictures of Drawing are missing: the window asks once
// for each when it opens it.
int MissingPictures(const QString& Drawing) {
  TMvkWorkData Doc("count.mvk", "count.mvk");
  TMvkFileCtrl Ctrl;
  int Asked = 0;
  Ctrl.OnPictureMissing = [&Asked](TMvkFileCtrl*, const QString&, const QString&) {
    ++Asked;
    return int{pcKeepAsStored};
  };
  QString Folder;
  EXPECT_TRUE(Ctrl.ReadDrawing(Drawing, rmOpen, Folder, Doc));
  return Asked;
}

// Pixels of Picture that differ from Blank.
QImage DrawnOver(const QImage& Picture, const QImage& Blank) {
  QImage Mask(Picture.size(), QImage::Format_Mono);
  Mask.fill(0);
  for (int y = 0; y < Picture.height(); ++y) {
    for (int x = 0; x < Picture.width(); ++x) {
      if ((Picture.pixel(x, y) & 0xFFFFFF) != (Blank.pixel(x, y) & 0xFFFFFF)) Mask.setPixel(x, y, 1);
    }
  }
  return Mask;
}

// Pixels of Blank that are not its background (its sheet outline, grid).
QImage MarkedOn(const QImage& Blank) {
  const QRgb Back = Blank.pixel(Blank.width() / 2, Blank.height() / 2) & 0xFFFFFF;
  QImage Mask(Blank.size(), QImage::Format_Mono);
  Mask.fill(0);
  for (int y = 0; y < Blank.height(); ++y) {
    for (int x = 0; x < Blank.width(); ++x) {
      if ((Blank.pixel(x, y) & 0xFFFFFF) != Back) Mask.setPixel(x, y, 1);
    }
  }
  return Mask;
}

class OneRenderer : public MainFormTest {
 protected:
  // The pictures of Drawing and of the empty sheet of its paper from the
  // window, the viewer and mvkrender.
  struct TPictures {
    QImage Window, Viewer, Tool;
  };

  TPictures Draw(const QString& Drawing) {
    TPictures P;
    TMainForm& F = *Form;
    // A linked picture that is not there is kept as it is stored, as the
    // tools keep it, by the user's answer to the window's question; it
    // shows as its frame.
    for (int i = MissingPictures(Drawing); i > 0; --i) {
      Ui.AnswerModalByUser<TBmpNotFndDlg>([](TBmpNotFndDlg& Dlg) {
        Dlg.show();
        auto* Keep = Dlg.findChild<QPushButton*>(QStringLiteral("KeepBtn"));
        ASSERT_NE(Keep, nullptr);
        QTest::mouseClick(Keep, Qt::LeftButton);
      });
    }
    EXPECT_TRUE(F.OpenDrawing(Drawing, -1));
    F.CanvasP->Invalidate();
    F.CanvasP->PaintNow();
    P.Window = F.CanvasP->Screen.copy();
    const int W = F.CanvasP->Width(), H = F.CanvasP->Height();
    Viewer->resize(W, H);
    Viewer->CanvasP->SetSize(W, H);
    Viewer->SetFileName(Drawing);
    P.Viewer = Viewer->Snapshot().copy();
    const QString Png = Drawing + QStringLiteral(".png");
    if (!QFileInfo::exists(Png)) {
      EXPECT_EQ(RunSampleTool(QStringLiteral(MVKRENDER_PATH), {Drawing, Png, QString::number(W), QString::number(H)}), 0);
    }
    P.Tool = QImage(Png).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(P.Viewer.size(), P.Window.size());
    EXPECT_EQ(P.Tool.size(), P.Window.size());
    return P;
  }

  // The pictures of an empty drawing on the paper of Drawing, every group
  // shown; once for each paper.
  const TPictures& EmptySheetOf(const QString& Drawing) {
    TMvkWorkData Doc("empty.mvk", "empty.mvk");
    TMvkFileCtrl Ctrl;
    QString Folder;
    EXPECT_TRUE(Ctrl.ReadDrawing(Drawing, rmOpen, Folder, Doc));
    auto Found = Sheets.find(Doc.PaperSizeIndex);
    if (Found != Sheets.end()) return Found->second;
    TMvkWorkData Empty("sheet.mvk", "sheet.mvk");
    Empty.PaperSizeIndex = Doc.PaperSizeIndex;
    const QString Path = Dir.filePath(QStringLiteral("sheet%1.mvk").arg(Doc.PaperSizeIndex));
    EXPECT_TRUE(Ctrl.WriteDrawing(Path, false, Empty));
    return Sheets[Doc.PaperSizeIndex] = Draw(Path);
  }

  // mvkrender's pictures of the drawings Names of Folder at W x H, a few
  // runs at a time, ahead of the window's and the viewer's.
  static void RenderAhead(const QString& Folder, const QStringList& Names, int W, int H) {
    constexpr std::size_t kAtOnce = 4;
    std::vector<std::unique_ptr<QProcess>> Runs;
    const auto Wait = [](QProcess& P) {
      EXPECT_TRUE(P.waitForFinished(120000));
      EXPECT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
    };
    for (const QString& Name : Names) {
      if (Runs.size() >= kAtOnce) Wait(*Runs[Runs.size() - kAtOnce]);
      const QString Drawing = QDir(Folder).filePath(Name);
      Runs.push_back(std::make_unique<QProcess>());
      Runs.back()->start(QStringLiteral(MVKRENDER_PATH),
                         {Drawing, Drawing + QStringLiteral(".png"), QString::number(W), QString::number(H)});
    }
    for (std::size_t i = Runs.size() > kAtOnce ? Runs.size() - kAtOnce : 0; i < Runs.size(); ++i) Wait(*Runs[i]);
  }

  std::unique_ptr<TMORVEKcontrol> Viewer;
  std::map<int, TPictures> Sheets;
};

TEST_F(OneRenderer, TheWindowTheViewerAndMvkrenderDrawEveryKindAlike) {
  const QString Samples = Dir.filePath(QStringLiteral("samples"));
  ASSERT_EQ(RunSampleTool(QStringLiteral(MVKSAMPLES_PATH), {Samples}), 0);
  TMainForm& F = Started();
  // The window asks the user of a linked picture that is not there (the
  // fixture's window leaves such pictures out without asking).
  InstallPictureDialogs(F.FileCtrl(), &F);
  F.resize(1000, 760);
  F.show();
  Viewer = std::make_unique<TMORVEKcontrol>();
  Viewer->DataFolder = Dir.filePath(QStringLiteral("viewer"));
  // Survey points of every kind with their labels and the parcels' labels
  // shown, alone and among everything else.
  for (const char* Name : {"survey.mvk", "all-a3.mvk"}) {
    ShowSurveyOf(QDir(Samples).filePath(QLatin1String(Name)),
                 QDir(Samples).filePath(QStringLiteral("shown-") + QLatin1String(Name)));
  }
  const QStringList Names = QDir(Samples).entryList({QStringLiteral("*.mvk")}, QDir::Files, QDir::Name);
  ASSERT_GE(Names.size(), 10);
  RenderAhead(Samples, Names, F.CanvasP->Width(), F.CanvasP->Height());
  for (const QString& Name : Names) {
    SCOPED_TRACE(Name.toStdString());
    // The survey sample hides its points' kinds and labels: it shows nothing
    // anywhere, as the empty sheet.
    const bool ShowsNothing = Name == QLatin1String("empty.mvk") || Name == QLatin1String("survey.mvk");
    const QString Drawing = QDir(Samples).filePath(Name);
    const TPictures Blank = EmptySheetOf(Drawing);
    const TPictures Drawn = Draw(Drawing);
    const QImage Window = DrawnOver(Drawn.Window, Blank.Window);
    const QImage ViewerMask = DrawnOver(Drawn.Viewer, Blank.Viewer);
    const QImage Tool = DrawnOver(Drawn.Tool, Blank.Tool);
    // Where a place draws its sheet outline or grid an entity may hide.
    const QImage Outlines[3] = {MarkedOn(Blank.Window), MarkedOn(Blank.Viewer), MarkedOn(Blank.Tool)};
    int Drawn3 = 0, ViewerDiffers = 0, ToolDiffers = 0;
    for (int y = 0; y < Window.height(); ++y) {
      for (int x = 0; x < Window.width(); ++x) {
        if (Outlines[0].pixelIndex(x, y) || Outlines[1].pixelIndex(x, y) || Outlines[2].pixelIndex(x, y)) continue;
        const int InWindow = Window.pixelIndex(x, y);
        Drawn3 += InWindow;
        ViewerDiffers += ViewerMask.pixelIndex(x, y) != InWindow;
        ToolDiffers += Tool.pixelIndex(x, y) != InWindow;
      }
    }
    EXPECT_EQ(Drawn3 > 0, !ShowsNothing) << "what the window draws of the drawing";
    EXPECT_EQ(ViewerDiffers, 0) << "pixels the viewer draws otherwise";
    EXPECT_EQ(ToolDiffers, 0) << "pixels mvkrender draws otherwise";
  }
  Viewer.reset();
}

}  // namespace
