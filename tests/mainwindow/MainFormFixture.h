#pragma once
// A main window started as the program starts it, but offscreen: a private
// registry store (MORVEK_REGISTRY), a program folder holding its own
// 標準環境.mvi, and the scripted user interface answering every question.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "core/MvkLine.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkSettingsKeys.h"
#include "tests/mainwindow/SettingsFixture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedUi.h"

class MainFormTest : public SettingsStoreTest {
 protected:
  void SetUp() override {
    SettingsStoreTest::SetUp();
    ProgramDir = Dir.filePath("program");
    DataDir = Dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(ProgramDir));
    ASSERT_TRUE(QDir().mkpath(DataDir));
    UseStandardEnvironment(QStringLiteral(MORVEK_SOURCE_DIR "/data/標準環境.mvi"));
  }
  void TearDown() override {
    Form.reset();
    SettingsStoreTest::TearDown();
  }

  // FILE becomes 標準環境.mvi in the program folder.
  void UseStandardEnvironment(const QString& File) {
    const QString Target = QDir(ProgramDir).filePath(QStringLiteral("標準環境.mvi"));
    QFile::remove(Target);
    ASSERT_TRUE(QFile::copy(File, Target)) << File.toStdString();
  }

  // The association question was answered at an earlier start.
  void MarkFileTypeAsked() { ASSERT_TRUE(OpenStoreKey(mvksettings::kFileTypeSetKey, true)); }

  TStartupResult Start(const QStringList& Arguments = {}) {
    Form = std::make_unique<TMainForm>();
    // The fixture drawings link pictures that are not there. The
    // picture-missing dialog has tests of its own; here such pictures are
    // left out without a beep or a question.
    Form->FileCtrl().OnPictureMissing = nullptr;
    return Form->FormCreate(TStartupOptions{Arguments, ProgramDir, DataDir});
  }

  // A started window with no questions asked and nothing said.
  TMainForm& Started(const QStringList& Arguments = {}) {
    MarkFileTypeAsked();
    const TStartupResult Result = Start(Arguments);
    EXPECT_TRUE(Result.Continue);
    return *Form;
  }

  static QString Fixture(const std::string& Name) { return QString::fromStdString(FixturePath(Name)); }

  mvk::TScopedScriptedUi Ui;
  QString ProgramDir;
  QString DataDir;
  std::unique_ptr<TMainForm> Form;
};

// A line from (0, 0) to End in the given layer of the given group.
inline std::unique_ptr<TMvkLine> LineInLayer(int Group, int Layer, TFPoint End = {10, 0}) {
  return std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, End, 1, 1, 0, static_cast<uint8_t>(Layer),
                                    static_cast<uint8_t>(Group));
}
