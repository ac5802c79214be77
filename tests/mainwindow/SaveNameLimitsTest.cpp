// Saving from the window under names at and past the system's limit of 255
// bytes: a name the system takes is saved and saved over like any other; a
// longer one is refused with a Japanese reason and the drawing stays as it
// was.

#include <QFileDialog>
#include <QProgressBar>

#include "tests/mainwindow/OpenSaveFixture.h"

namespace {

class SaveNameLimits : public OpenSaveTest {
 protected:
  // Starts the window with a changed untitled drawing whose save dialog
  // opens in the test folder.
  TMainForm& WithChangedDrawing() {
    TMainForm& F = StartedWithBrowser();
    F.Current().Modified = true;
    F.SaveDialogDir = Dir.path() + "/";
    return F;
  }
  // The name typed into the save dialog.
  void TypeInSaveDialog(const QString& Name) {
    Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [Name](QFileDialog& D) { D.selectFile(Name); });
  }
};

TEST_F(SaveNameLimits, ANameTooLongIsRefusedInJapanese) {
  TMainForm& F = WithChangedDrawing();
  // 100 kanji are 300 bytes on the disk, past the limit.
  const QString Path = Dir.filePath(QString(100, QChar(u'図')) + ".mvk");
  TypeInSaveDialog(Path);
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(F.SaveDrawing(false, true));
  EXPECT_EQ(Ui.Messages(), QStringList({QStringLiteral("ファイルを保存できませんでした。\n") + Path +
                                        QStringLiteral("\nファイル名が長すぎます。")}));
  EXPECT_TRUE(F.Current().Modified);
  EXPECT_EQ(F.Current().CurrentFilePath, QStringLiteral("無題"));
  EXPECT_EQ(F.windowTitle(), QStringLiteral("MORVEK - 無題"));
  EXPECT_FALSE(F.Gauge->isVisible());
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".mvk"), QStringList());
}

TEST_F(SaveNameLimits, ANameAtTheLimitIsSavedAndSavedOver) {
  TMainForm& F = WithChangedDrawing();
  // 83 kanji and ".mvk": 253 bytes.
  const QString Path = Dir.filePath(QString(83, QChar(u'図')) + ".mvk");
  TypeInSaveDialog(Path);
  ASSERT_TRUE(F.SaveDrawing(false, true)) << Ui.Transcript().join('\n').toStdString();
  EXPECT_EQ(F.Current().CurrentFilePath, Path);
  AddLine(*F.Current().CurrentDoc, 5);
  F.Current().Modified = true;
  // 上書保存 writes to the same name again.
  EXPECT_TRUE(F.SaveDrawing(true, false)) << Ui.Transcript().join('\n').toStdString();
  EXPECT_TRUE(Ui.Messages().isEmpty());
  EXPECT_FALSE(F.Current().Modified);
  TMvkWorkData Read("", "");
  QString Folder;
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(Ctrl.ReadDrawing(Path, rmOpen, Folder, Read));
  EXPECT_EQ(EntityCount(Read), 1);
}

}  // namespace
