// mvkscript run as a program: what it prints, its exit code and how it names
// the line that failed. The file category is selected at start-up, so its
// menus are driven here through item presses.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/mvkscript/ScriptTestEnv.h"

namespace {

struct TRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

class MvkScriptTool : public ::testing::Test {
 protected:
  // Writes SCRIPT to script.mvks and runs the tool on it in the temporary folder.
  TRun Run(const QString& Script, QStringList Arguments = {}) {
    const QString ScriptPath = Env.Path(QStringLiteral("script.mvks"));
    QFile File(ScriptPath);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Script.toUtf8());
    File.close();
    QProcess Tool;
    Tool.setProcessEnvironment(Env.Environment());
    Tool.setWorkingDirectory(Env.Path(QString()));
    Arguments << ScriptPath;
    Tool.start(QStringLiteral(MVKSCRIPT_PATH), Arguments);
    EXPECT_TRUE(Tool.waitForFinished(120000));
    return {Tool.exitStatus() == QProcess::NormalExit ? Tool.exitCode() : -1,
            QString::fromUtf8(Tool.readAllStandardOutput()), QString::fromUtf8(Tool.readAllStandardError())};
  }

  static QString Dump(const QString& File) {
    QProcess Tool;
    Tool.start(QStringLiteral(MVKDUMP_PATH), {File});
    EXPECT_TRUE(Tool.waitForFinished(60000));
    return QString::fromUtf8(Tool.readAllStandardOutput());
  }

  // The entity lines of a dump ("lines[3] line ..."), which a save must keep.
  static QStringList EntityLines(const QString& Dump) {
    QStringList Lines;
    for (const QString& L : Dump.split(QLatin1Char('\n'))) {
      if (L.startsWith(QLatin1String("list ")) || L.contains(QLatin1Char('['))) Lines << L;
    }
    return Lines;
  }

  static QString Fixture(const char* Name) {
    return QStringLiteral(MORVEK_SOURCE_DIR "/tests/fixtures/") + QString::fromLatin1(Name);
  }

  TScriptTestEnv Env;
};

TEST_F(MvkScriptTool, ItemPressesWalkTheFileMenusAndTheReportEndsWithStatusPromptAndUndo) {
  const TRun R = Run(QStringLiteral("# the file category is selected at start-up\n"
                                    "item 1\n"
                                    "expect-prompt ◆ファイル◆\n"
                                    "item 1\n"
                                    "expect-prompt ◆ファイル保存◆\n"
                                    "expect-count lines 0\n"
                                    "expect-undo データ無\n"));
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  EXPECT_TRUE(R.Out.startsWith(QLatin1String("file "))) << R.Out.left(200).toStdString();
  EXPECT_TRUE(R.Out.contains(QLatin1String("\nlist lines 0\n")));
  EXPECT_TRUE(R.Out.endsWith(QStringLiteral("\nstatus: \nprompt: ◆ファイル保存◆\nundo: データ無\n")))
      << R.Out.right(200).toStdString();
}

TEST_F(MvkScriptTool, AFailedExpectationStopsTheScriptAndNamesItsLine) {
  const TRun R = Run(QStringLiteral("item 1\n"
                                    "expect-prompt ◆ファイル保存◆\n"
                                    "item 1\n"));
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains(QStringLiteral("script.mvks:2: expected prompt \"◆ファイル保存◆\", seen \"◆ファイル◆\"")))
      << R.Err.toStdString();
  // Line 3 did not run, and the drawing was still printed.
  EXPECT_TRUE(R.Out.endsWith(QStringLiteral("prompt: ◆ファイル◆\nundo: データ無\n"))) << R.Out.right(100).toStdString();
}

TEST_F(MvkScriptTool, AWrongStatusFailsWithItsLineNumber) {
  const TRun R = Run(QStringLiteral("\n# nothing has said anything yet\nexpect-status 保存しました\n"));
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains(QStringLiteral("script.mvks:3: expected status \"保存しました\", seen \"\"")))
      << R.Err.toStdString();
}

TEST_F(MvkScriptTool, AnUnexpectedBoxIsAnsweredReportedAndTheScriptFinishes) {
  // 新規保存 asks for a name; nothing answers it, so it is cancelled and
  // the category shows its top menu again.
  const TRun R = Run(QStringLiteral("item 1\nitem 1\nitem 1\nexpect-prompt \"\"\nitem 1\n"));
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains(QStringLiteral("script.mvks:3: unexpected dialog"))) << R.Err.toStdString();
  EXPECT_FALSE(R.Err.contains(QStringLiteral("script.mvks:4"))) << R.Err.toStdString();
  EXPECT_TRUE(R.Out.contains(QStringLiteral("\nprompt: ◆ファイル◆\n"))) << R.Out.right(100).toStdString();
}

TEST_F(MvkScriptTool, QueuedAnswersAnswerTheNextBoxAndUnusedOnesFail) {
  const TRun Answered = Run(QStringLiteral("answer cancel\nitem 1\nitem 1\nitem 1\n"));
  EXPECT_EQ(Answered.ExitCode, 0) << Answered.Err.toStdString();

  const TRun Unused = Run(QStringLiteral("item 1\nanswer yes\n"));
  EXPECT_EQ(Unused.ExitCode, 1);
  EXPECT_TRUE(Unused.Err.contains(QStringLiteral("script.mvks:2: answer never asked for"))) << Unused.Err.toStdString();
}

TEST_F(MvkScriptTool, OpensAFileAndSavesItThroughTheSaveDialog) {
  const QString Original = Dump(Fixture("jwc/win.jwc"));
  ASSERT_FALSE(EntityLines(Original).isEmpty());
  const TRun R = Run(QStringLiteral("save saved.mvk\nexpect-count objects 0\n"),
                     {QStringLiteral("--open"), Fixture("jwc/win.jwc")});
  ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  const QString Saved = Dump(Env.Path(QStringLiteral("saved.mvk")));
  EXPECT_EQ(EntityLines(Saved), EntityLines(Original));
  EXPECT_EQ(EntityLines(R.Out), EntityLines(Original));
}

// With several drawings the report dumps each under its tab, the current one
// first; a tab that is not there stops the script at its line.
TEST_F(MvkScriptTool, TabsSwitchDrawingsAndAMissingTabFailsWithItsLine) {
  const TRun R = Run(QStringLiteral("tab new\n"
                                    "category 5\n"
                                    "click 10 10\n"
                                    "click 20 10\n"
                                    "tab 1\n"
                                    "expect-count lines 0\n"
                                    "tab 3\n"
                                    "expect-count lines 0\n"));
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains(QStringLiteral("script.mvks:7: there is no tab 3 (2 open)"))) << R.Err.toStdString();
  EXPECT_FALSE(R.Err.contains(QStringLiteral("lies between pixels"))) << R.Err.toStdString();
  const qsizetype Other = R.Out.indexOf(QStringLiteral("\ntab 2 of 2\nfile "));
  ASSERT_GT(Other, 0) << R.Out.toStdString();
  EXPECT_TRUE(R.Out.startsWith(QStringLiteral("tab 1 of 2 (current)\nfile "))) << R.Out.left(100).toStdString();
  EXPECT_TRUE(R.Out.left(Other).contains(QStringLiteral("\nlist lines 0\n")));
  EXPECT_TRUE(R.Out.mid(Other).contains(
      QStringLiteral("\nlist lines 1\nlines[0] line g=0 l=0 c=1 lt=1 st=0 sk=0 (10,10)-(20,10)\n")))
      << R.Out.mid(Other).toStdString();
  EXPECT_TRUE(R.Out.endsWith(QStringLiteral("\nundo: データ無\n"))) << R.Out.right(100).toStdString();

  const TRun BadLine = Run(QStringLiteral("item 1\n\ntab 0\n"));
  EXPECT_EQ(BadLine.ExitCode, 1);
  EXPECT_TRUE(BadLine.Err.contains(QStringLiteral("script.mvks:3: tab: expected new or a tab number")))
      << BadLine.Err.toStdString();
}

TEST_F(MvkScriptTool, TheFirstStartQuestionIsAnsweredWithItsDefault) {
  QFile::remove(Env.Path(QStringLiteral("registry.ini")));
  const TRun R = Run(QStringLiteral("item 1\n"));
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  EXPECT_TRUE(R.Err.contains(QStringLiteral("while starting: message box")) &&
              R.Err.contains(QStringLiteral("[初期設定－jwcファイルの関連付け（アイコン登録）設定] answered はい")))
      << R.Err.toStdString();
}

TEST_F(MvkScriptTool, RefusesWhatItCannotRun) {
  const TRun BadLine = Run(QStringLiteral("item 1\nclick 1\n"));
  EXPECT_EQ(BadLine.ExitCode, 1);
  EXPECT_TRUE(BadLine.Err.contains(QStringLiteral("script.mvks:2: click: expected 2 numbers"))) << BadLine.Err.toStdString();

  const TRun Hidden = Run(QStringLiteral("item 9\n"));
  EXPECT_EQ(Hidden.ExitCode, 1);
  EXPECT_TRUE(Hidden.Err.contains(QStringLiteral("script.mvks:1: item 9 is not shown"))) << Hidden.Err.toStdString();

  const TRun Missing = Run(QString(), {QStringLiteral("--open"), Env.Path(QStringLiteral("none.mvk"))});
  EXPECT_EQ(Missing.ExitCode, 1);
  // A wrong command line prints the usage with the lines a script may hold.
  const TRun Usage = Run(QString(), {QStringLiteral("--zoom"), QStringLiteral("0")});
  EXPECT_EQ(Usage.ExitCode, 2);
  EXPECT_TRUE(Usage.Err.contains(QStringLiteral("usage: mvkscript [--open FILE] [--zoom N] SCRIPT\n")) &&
              Usage.Err.contains(QStringLiteral("\n  choose N ")) && Usage.Err.contains(QStringLiteral("\n  answer A ")))
      << Usage.Err.toStdString();
}

}  // namespace
