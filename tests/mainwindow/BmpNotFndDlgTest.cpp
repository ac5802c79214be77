// The picture-missing dialog as the main window gives it to its file
// component: what the user is shown and where each answer takes the read.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>

#include "core/MvkImage.h"
#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/BmpNotFndDlg.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

using mvk::mrOk;

class PictureDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(QDir(Dir.path()).mkpath("pics"));
    ASSERT_TRUE(QDir(Dir.path()).mkpath("drawing"));
    ASSERT_TRUE(QDir(Dir.path()).mkpath("elsewhere"));
    // The drawing links pics/画像.png, which is gone by the time it is read.
    const QString Linked = Path("pics/画像.png");
    MakePicture(Linked);
    TMvkWorkData Doc("plan.mvk", "");
    auto Image = std::make_unique<TMvkImage>(TFPoint{1, 1}, 0.0f, mvk::QStringToCp932(Linked),
                                             stNormal, 0, 0);
    Image->SetEndPos({20, 20});
    Doc.Lists[lkImages]->InsertData(std::move(Image));
    mvk::TScopedScriptedUi Quiet;
    ASSERT_TRUE(Ctrl.WriteDrawing(Drawing(), false, Doc));
    ASSERT_TRUE(QFile::remove(Linked));
    InstallPictureDialogs(Ctrl, nullptr);
  }

  QString Path(const QString& Relative) const { return QDir(Dir.path()).filePath(Relative); }
  QString Drawing() const { return Path("drawing/plan.mvk"); }
  static void MakePicture(const QString& File) {
    ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(File, "PNG"));
  }

  // The linked file of the read drawing's one picture, or empty when it was left out.
  QString ReadPicture() {
    TMvkWorkData Doc("", "");
    QString Folder;
    EXPECT_TRUE(Ctrl.ReadDrawing(Drawing(), rmOpen, Folder, Doc));
    if (Doc.Lists[lkImages]->Count() == 0) return QString();
    return mvk::Cp932ToQString(static_cast<TMvkImage*>(Doc.Lists[lkImages]->Item(0))->FileName);
  }

  QTemporaryDir Dir;
  TMvkFileCtrl Ctrl;
  mvk::TScopedScriptedUi Ui;
};

TEST_F(PictureDialogTest, ShowsWhereThePictureWasAndTakesItFromTheDrawingFolder) {
  MakePicture(Path("drawing/画像.png"));
  Ui.AnswerModalAs<TBmpNotFndDlg>(pcFromDrawingFolder, [this](TBmpNotFndDlg& Dlg) {
    EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("リンクされている画像が見つかりません！"));
    EXPECT_EQ(Dlg.BmpNameLb->text(), Path("pics/"));
    EXPECT_EQ(Dlg.FileNameLb->text(), QStringLiteral("画像.png"));
  });
  EXPECT_EQ(ReadPicture(), Path("drawing/画像.png"));
  EXPECT_EQ(Ui.BeepCount(), 1);
}

TEST_F(PictureDialogTest, BrowsingTakesTheChosenFile) {
  const QString Chosen = Path("elsewhere/other.png");
  MakePicture(Chosen);
  Ui.AnswerModal(pcBrowse).AnswerModalAs<QFileDialog>(mrOk, [&](QFileDialog& Dlg) {
    Dlg.setDirectory(Path("elsewhere"));
    Dlg.selectFile(Chosen);
  });
  EXPECT_EQ(ReadPicture(), Chosen);
}

// Every answer as the user gives it, by a click on its button: where the
// read takes the picture (its file, or none).
TEST_F(PictureDialogTest, EachButtonClickedTakesThePictureWhereItSays) {
  MakePicture(Path("drawing/画像.png"));
  const struct {
    const char* Caption;
    QString Picture;
  } Cases[] = {
      {"この画像は図面ﾃﾞｰﾀと同じﾌｫﾙﾀﾞにある", Path("drawing/画像.png")},
      {"全ての画像が図面ﾃﾞｰﾀと同じﾌｫﾙﾀﾞにある", Path("drawing/画像.png")},
      {"この画像は読み込みをあきらめる", QString()},
      {"全ての画像の読み込をあきらめる", QString()},
      // The link is kept although the file is missing: the drawing shows
      // its frame and keeps it when saved.
      {"この画像はﾘﾝｸを残して枠だけ表示する", Path("pics/画像.png")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    Ui.AnswerModalByUser<TBmpNotFndDlg>([&](TBmpNotFndDlg& Dlg) {
      Dlg.show();
      QPushButton* Button = nullptr;
      for (QPushButton* B : Dlg.findChildren<QPushButton*>()) {
        if (B->text() == QString::fromUtf8(Case.Caption)) Button = B;
      }
      ASSERT_NE(Button, nullptr);
      QTest::mouseClick(Button, Qt::LeftButton);
    });
    EXPECT_EQ(ReadPicture(), Case.Picture);
  }
}

TEST_F(PictureDialogTest, ClosingTheDialogGivesThePictureUp) {
  Ui.AnswerModal(mvk::mrCancel);
  EXPECT_TRUE(ReadPicture().isEmpty());
}

}  // namespace
