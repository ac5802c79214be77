// The main window's side of pictures: the frame a grip drag gives, the
// picture popup menu's changes as undo steps, and the outside editor
// started on a file whose name a shell would split.

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QThread>
#include <gtest/gtest.h>

#include "core/MvkImage.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MvkPictureEditor.h"
#include "mainwindow/MvkPictureEdits.h"
#include "mainwindow/MvkPictureMouse.h"
#include "mainwindow/UtyDlg.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

using namespace mvk;

TEST(PictureGripFrame, EachGripMovesItsSidesAndCornersKeepTheProportionsWhenAsked) {
  // A frame 40 x 20 from (100, 100); its far corner is (140, 120).
  const QRect Frame(100, 100, 40, 20);
  struct TCase {
    int Grip;
    QPoint Mouse;
    bool KeepAspect;
    QRect Expected;
  };
  const TCase Cases[] = {
      {1, {200, 130}, true, {100, 100, 40, 30}},   // bottom middle: the height only
      {3, {160, 0}, true, {100, 100, 60, 20}},     // right middle: the width only
      {5, {0, 90}, true, {100, 90, 40, 30}},       // top middle
      {7, {90, 500}, true, {90, 100, 50, 20}},     // left middle
      {2, {180, 125}, true, {100, 100, 74, 37}},   // lower right onto the diagonal: 2 : 1
      {2, {180, 125}, false, {100, 100, 80, 25}},  // free
      {0, {60, 140}, true, {60, 100, 80, 40}},     // lower left, the other diagonal
      {6, {120, 110}, true, {120, 110, 20, 10}},   // upper left, smaller
      {4, {150, 50}, false, {100, 50, 50, 70}},    // upper right, free
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Grip);
    EXPECT_EQ(ResizedFrame(Frame, Case.Grip, Case.Mouse, Case.KeepAspect), Case.Expected);
  }
  EXPECT_TRUE(ResizedFrame(Frame, 8, {0, 0}, false).isNull());
}

// A stand-in editor: writes how many arguments it got and each between
// brackets beside itself.
QString WriteStubEditor(const QString& Folder) {
  const QString Stub = Folder + QStringLiteral("/editor stub.sh");
  QFile F(Stub);
  if (!F.open(QIODevice::WriteOnly)) return {};
  F.write(
      "#!/bin/sh\n"
      "out=\"$(dirname \"$0\")/argv.txt\"\n"
      "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
      "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
      "mv \"$out.tmp\" \"$out\"\n");
  F.close();
  F.setPermissions(F.permissions() | QFileDevice::ExeOwner);
  return Stub;
}

// What the stub wrote, once it has written it (empty when it never does).
QString StubArguments(const QString& Folder) {
  QFile Out(Folder + QStringLiteral("/argv.txt"));
  QElapsedTimer Clock;
  Clock.start();
  while (!Out.exists() && Clock.elapsed() < 20000) QThread::msleep(20);
  if (!Out.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(Out.readAll());
}

class PictureWindowTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
  }
  TMvkList& Pictures() { return *Form->Current().CurLists[lkImages]; }
  // A picture of 30 x 20 pixels with its first corner at (X, Y) and its
  // second W to the right and H below.
  TMvkImage* AddPicture(const QString& Name, float X, float Y, float W, float H, bool Selected) {
    QImage Pixels(30, 20, QImage::Format_RGB32);
    Pixels.fill(Qt::red);
    const QString File = Dir.filePath(Name);
    if (!QFile::exists(File)) Pixels.save(File, "PNG");
    auto Owned = std::make_unique<TMvkImage>(TFPoint{X, Y}, 0.0f, QStringToCp932(File), stNormal, 0, 0);
    Owned->SetCorners({X, Y}, {X + W, Y - H});
    Owned->LoadPicture();
    if (Selected) Owned->ShowGrips(true);
    TMvkImage* Picture = Owned.get();
    Pictures().InsertInLayer(0, 0, std::move(Owned));
    return Picture;
  }
  // Runs the picture popup menu choosing the item reading Path: a caption,
  // or "submenu/caption".
  void Choose(const QString& Path) {
    Form->PopupChooser = [Path](QMenu& Menu, QPoint) -> QAction* {
      const QStringList Parts = Path.split(QLatin1Char('/'));
      for (QAction* A : Menu.actions()) {
        QMenu* Sub = A->menu();
        if (Parts.size() == 1 && Sub == nullptr && A->text() == Parts[0]) return A;
        if (Sub == nullptr) continue;
        for (QAction* Inner : Sub->actions()) {
          if (Inner->text() == Parts.back() && (Parts.size() == 1 || A->text() == Parts[0])) return Inner;
        }
      }
      return nullptr;
    };
    RunPicturePopup(*Form, QPoint());
  }
};

TEST_F(PictureWindowTest, DeletingTheSelectedPicturesIsOneStepThatUndoAndRedoFollow) {
  AddPicture(QStringLiteral("a.png"), 0, 100, 30, 20, true);
  AddPicture(QStringLiteral("b.png"), 50, 100, 30, 20, false);
  AddPicture(QStringLiteral("c.png"), 100, 100, 30, 20, true);
  Form->Current().Modified = false;
  Choose(QStringLiteral("削除"));
  EXPECT_EQ(Pictures().Count(), 1);
  EXPECT_EQ(Form->UndoHint(), QStringLiteral("取消【画像削除】"));
  EXPECT_TRUE(Form->Current().Modified);
  Form->UndoStep(true);
  EXPECT_EQ(Pictures().Count(), 3);
  Form->RedoBtnClick();
  EXPECT_EQ(Pictures().Count(), 1);
}

TEST_F(PictureWindowTest, UndoAndRedoShowThePicturesPixelsNotTheirFrame) {
  AddPicture(QStringLiteral("red.png"), 40, 120, 60, 40, true);
  Form->CanvasP->Invalidate();
  Form->CanvasP->PaintNow();
  const QPoint Middle = Form->CanvasP->WorldToScreen(TFPoint{70, 100});
  const QRgb Red = qRgb(255, 0, 0);
  ASSERT_EQ(Form->CanvasP->Screen.pixel(Middle) & 0xFFFFFF, Red & 0xFFFFFF);
  Choose(QStringLiteral("削除"));
  Form->CanvasP->PaintNow();
  Form->UndoStep(true);
  Form->CanvasP->PaintNow();
  EXPECT_EQ(Form->CanvasP->Screen.pixel(Middle) & 0xFFFFFF, Red & 0xFFFFFF) << "after undo";
  Choose(QStringLiteral("削除"));
  Form->CanvasP->PaintNow();
  Form->UndoStep(true);
  Form->CanvasP->PaintNow();
  Form->RedoBtnClick();
  Form->CanvasP->PaintNow();
  Form->UndoStep(true);
  Form->CanvasP->PaintNow();
  EXPECT_EQ(Form->CanvasP->Screen.pixel(Middle) & 0xFFFFFF, Red & 0xFFFFFF) << "after redo and undo";
}

TEST_F(PictureWindowTest, AligningMovesEachSelectedPictureAlongOneAxisOnly) {
  // Tops 100, 90, 80 and bottoms 80, 60, 70; lefts 0, 50, 100 and rights
  // 30, 80, 140.
  struct TCase {
    const char* Path;
    bool Horizontal;
    std::vector<float> Expected;  // per picture: its top, or its left
  };
  const TCase Cases[] = {
      {"水平整列/上端で揃える", true, {100, 100, 100}},
      {"水平整列/下端で揃える", true, {80, 90, 70}},  // bottoms to 60
      {"水平整列/中央で揃える", true, {90, 95, 85}},  // middles to 80
      {"垂直整列/左端で揃える", false, {0, 0, 0}},
      {"垂直整列/右端で揃える", false, {110, 110, 100}},
      {"垂直整列/中央で揃える", false, {55, 55, 50}},  // middles to 70
  };
  TMvkImage* P[3] = {AddPicture(QStringLiteral("a.png"), 0, 100, 30, 20, true),
                     AddPicture(QStringLiteral("b.png"), 50, 90, 30, 30, true),
                     AddPicture(QStringLiteral("c.png"), 100, 80, 40, 10, true)};
  const float Across[3] = {0, 50, 100};  // lefts, which a horizontal alignment keeps
  const float Up[3] = {100, 90, 80};     // tops, which a vertical one keeps
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Path);
    Choose(QString::fromUtf8(Case.Path));
    EXPECT_EQ(Form->UndoHint(), QStringLiteral("取消【画像整列】"));
    for (std::size_t i = 0; i < 3; ++i) {
      const TFPoint First = P[i]->GetPos();
      EXPECT_FLOAT_EQ(Case.Horizontal ? First.Y : First.X, Case.Expected[i]);
      EXPECT_FLOAT_EQ(Case.Horizontal ? First.X : First.Y, Case.Horizontal ? Across[i] : Up[i]);
    }
    // Undo puts them back, still selected, for the next case.
    Form->UndoStep(false);
  }
}

TEST_F(PictureWindowTest, AQuarterTurnTurnsOnlyTheFirstSelectedPictureAndUndoTurnsItBack) {
  TMvkImage* First = AddPicture(QStringLiteral("a.png"), 0, 100, 30, 20, true);
  TMvkImage* Second = AddPicture(QStringLiteral("b.png"), 50, 100, 30, 20, true);
  // The list keeps pictures of a bucket newest first.
  TMvkImage* Turned = Pictures().Item(0) == First ? First : Second;
  TMvkImage* Kept = Turned == First ? Second : First;
  Choose(QStringLiteral("右９０°"));
  EXPECT_FLOAT_EQ(Turned->Rotation, 90.0f);
  EXPECT_FLOAT_EQ(Kept->Rotation, 0.0f);
  Form->UndoStep(true);
  EXPECT_FLOAT_EQ(Turned->Rotation, 0.0f);
  EXPECT_EQ(Turned->Picture().size(), QSize(30, 20));
}

TEST_F(PictureWindowTest, PropertiesThatChangeAreOneUndoStepAndUnchangedOnesNone) {
  TMvkImage* Picture = AddPicture(QStringLiteral("a.png"), 0, 100, 30, 20, true);
  Form->PickedEntity2 = Picture;
  Ui.AnswerModalAs<TUtyDlg>(mrOk, [](TUtyDlg&) {});
  Choose(QStringLiteral("プロパティ"));
  EXPECT_EQ(Form->UndoHint(), QStringLiteral("データ無"));
  Ui.AnswerModalAs<TUtyDlg>(mrOk, [](TUtyDlg& Dlg) { Dlg.LayCB->setCurrentIndex(5); });
  Choose(QStringLiteral("プロパティ"));
  EXPECT_EQ(Picture->Layer, 5);
  EXPECT_EQ(Form->UndoHint(), QStringLiteral("取消【画像プロパティ】"));
  Form->UndoStep(true);
  EXPECT_EQ(Picture->Layer, 0);
  EXPECT_EQ(Pictures().LayerCount(0, 0), 1);
}

TEST_F(PictureWindowTest, TheEditorGetsTheFileNameAsOneArgumentWithoutAShell) {
  const QString Stub = WriteStubEditor(Dir.path());
  ASSERT_FALSE(Stub.isEmpty());
  const QString Name = QStringLiteral("写真 a;touch hacked.png");
  TMvkImage* Picture = AddPicture(Name, 0, 100, 30, 20, true);
  Form->PickedEntity2 = Picture;
  ASSERT_TRUE(SetPictureEditorProgram(Stub));
  Choose(QStringLiteral("画像編集"));
  EXPECT_EQ(StubArguments(Dir.path()), QStringLiteral("1\n[%1]\n").arg(Dir.filePath(Name)));
  EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("hacked.png"))));
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

TEST_F(PictureWindowTest, AnEditorThatCannotStartIsReported) {
  Form->PickedEntity2 = AddPicture(QStringLiteral("a.png"), 0, 100, 30, 20, true);
  // Nothing chosen yet: the default is stored, and it is no program here.
  Ui.AnswerMessage(mrOk);
  Choose(QStringLiteral("画像編集"));
  EXPECT_EQ(PictureEditorProgram(), QStringLiteral("MSPAINT.EXE"));
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("画像編集ソフトを起動できません\nMSPAINT.EXE")});
  EXPECT_FALSE(StartPictureEditor(QString(), QStringLiteral("a.png")));
}

}  // namespace
