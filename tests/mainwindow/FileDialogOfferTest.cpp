// The name a save dialog offers comes back as it was given when the user
// takes it: a file in a folder that does not exist (any more) keeps that
// folder, so that the save names the folder the user knows rather than one
// under the dialog's own.

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "mainwindow/FileDialogBrowser.h"
#include "tests/support/ScriptedUi.h"

namespace {

TEST(FileDialogOffer, TheOfferedNameComesBackAsGiven) {
  QTemporaryDir Dir;
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("図面")));
  const QString Cases[] = {
      Dir.filePath(QStringLiteral("図面/plan.mvk")),           // a folder that exists
      Dir.filePath(QStringLiteral("消えた/plan.mvk")),         // one that does not
      Dir.filePath(QStringLiteral("消えた/その下/plan.mvk")),  // nor its parent
      QStringLiteral("/no-such-folder-of-morvek/plan.mvk"),
  };
  for (const QString& Offered : Cases) {
    SCOPED_TRACE(Offered.toStdString());
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerModal(mvk::mrOk);
    TFileDialogRequest Request;
    Request.Save = true;
    Request.Folder = Dir.path();
    Request.Filter = QStringLiteral("図面ファイル(*.mvk)|*.mvk");
    Request.FileName = Offered;
    EXPECT_EQ(RunFileDialog(Request), QStringList{Offered});
  }
}

}  // namespace
