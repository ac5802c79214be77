// mvkscript run as a program: what it prints, its exit code and how it names
// the line that failed. The file category is selected at start-up, so its
// menus are driven here through item presses.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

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
  TRun Run(const QString& Script, QStringList Arguments = {}, std::optional<QProcessEnvironment> Environment = {}) {
    const QString ScriptPath = Env.Path(QStringLiteral("script.mvks"));
    QFile File(ScriptPath);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Script.toUtf8());
    File.close();
    QProcess Tool;
    Tool.setProcessEnvironment(Environment.value_or(Env.Environment()));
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

TEST_F(MvkScriptTool, ItemPressesWalkTheFileMenusAndTheReportEndsWithStatusPromptUndoAndCounters) {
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
  EXPECT_TRUE(R.Out.endsWith(QStringLiteral(
      "\nstatus: \nprompt: ◆ファイル保存◆\nundo: データ無\ncounters: 線,点数 0 円数 0 文字数 0\n")))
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
  EXPECT_TRUE(R.Out.contains(QStringLiteral("prompt: ◆ファイル◆\nundo: データ無\n"))) << R.Out.right(100).toStdString();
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

TEST_F(MvkScriptTool, OpensAFileAndSavesItThroughTheFileMenu) {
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
  EXPECT_TRUE(R.Out.contains(QStringLiteral("\nundo: データ無\n"))) << R.Out.right(100).toStdString();

  const TRun BadLine = Run(QStringLiteral("item 1\n\ntab 0\n"));
  EXPECT_EQ(BadLine.ExitCode, 1);
  EXPECT_TRUE(BadLine.Err.contains(QStringLiteral("script.mvks:3: tab: expected new or a tab number")))
      << BadLine.Err.toStdString();
}

// "終了" closes every drawing and the window: the report says what is left
// and the tool exits as the program does. A Cancel in the question keeps
// the program with its drawing; a line after the end has nothing to drive.
TEST_F(MvkScriptTool, EndingTheProgramReportsWhatIsLeft) {
  const QString Draw = QStringLiteral("category 5\nclick 10 10\nclick 50 10\ncategory 28\n");
  const TRun Ended = Run(Draw + QStringLiteral("answer no\nitem 7\n"));
  EXPECT_EQ(Ended.ExitCode, 0) << Ended.Err.toStdString();
  EXPECT_EQ(Ended.Out, QStringLiteral("window closed\nno drawing open\n"));

  const TRun Kept = Run(Draw + QStringLiteral("answer cancel\nitem 7\nexpect-count lines 1\n"));
  EXPECT_EQ(Kept.ExitCode, 0) << Kept.Err.toStdString();
  EXPECT_TRUE(Kept.Out.startsWith(QLatin1String("file "))) << Kept.Out.left(100).toStdString();
  EXPECT_TRUE(Kept.Out.contains(QStringLiteral("\nlist lines 1\n"))) << Kept.Out.toStdString();
  EXPECT_TRUE(Kept.Out.endsWith(QStringLiteral("\ncounters: 線,点数 1 円数 0 文字数 0\n"))) << Kept.Out.toStdString();

  // Nothing was drawn, so nothing is asked.
  const TRun After = Run(QStringLiteral("item 7\nitem 1\n"));
  EXPECT_EQ(After.ExitCode, 1);
  EXPECT_TRUE(After.Err.contains(QStringLiteral("script.mvks:2: the program has ended"))) << After.Err.toStdString();
  EXPECT_EQ(After.Out, QStringLiteral("window closed\nno drawing open\n"));
}

// Every kind of file the program opens from its menus. A drawing shows
// what the file component reads from it, less the picture whose file is
// nowhere (the program asks for it, the tool cancels, the picture is left
// out). A DXF or SXF file is imported into a new drawing that starts from
// the window's settings, whose text kinds give the texts their colour: every
// entity arrives where the file puts it, whatever colour it is given.
TEST_F(MvkScriptTool, OpensEveryKindOfFileTheProgramOpens) {
  static const QRegularExpression kColour(QStringLiteral(" c=\\d+"));
  const auto Shown = [](const QString& Out, bool Imported) {
    QStringList Lines;
    for (QString L : EntityLines(Out)) {
      if (L.startsWith(QLatin1String("list images")) || L.startsWith(QLatin1String("images["))) continue;
      if (Imported) L.remove(kColour);
      Lines << L;
    }
    return Lines.join(QLatin1Char('\n')).toStdString();
  };
  for (const char* Name : {"mvk/every-kind-v260.mvk", "jwc/win.jwc", "dxf/ASCII_R12.dxf", "dxf/small_r13.dxf",
                           "sxf/D0LS004Z.SFC", "sxf/D0LS004Z.P21"}) {
    const bool Imported = QByteArray(Name).startsWith("dxf/") || QByteArray(Name).startsWith("sxf/");
    const QString Read = Dump(Fixture(Name));
    ASSERT_GT(EntityLines(Read).size(), 1) << Name;
    const TRun R = Run(QString(), {QStringLiteral("--open"), Fixture(Name)});
    EXPECT_EQ(R.ExitCode, 0) << Name << ": " << R.Err.toStdString();
    EXPECT_EQ(Shown(R.Out, Imported), Shown(Read, Imported)) << Name;
  }
  // A file the import cannot read leaves no drawing behind.
  QFile Broken(Env.Path(QStringLiteral("broken.dxf")));
  ASSERT_TRUE(Broken.open(QIODevice::WriteOnly));
  Broken.write("not a drawing\n");
  Broken.close();
  const TRun R = Run(QString(), {QStringLiteral("--open"), Broken.fileName()});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains(QStringLiteral("broken.dxf was not opened"))) << R.Err.toStdString();
}

// A work group opens its drawings as from the command line; a backup opens
// through the file browser, its path typed into the name field.
TEST_F(MvkScriptTool, WorkGroupsAndBackupsOpenAsTheUsageSays) {
  const QString Drawing = Fixture("mvk/old-v200.mvk");
  const QString Read = Dump(Drawing);
  // The window leaves out the picture whose file is nowhere and the parcel
  // whose survey points are missing.
  const auto WithoutPictures = [](const QString& Out) {
    QStringList Lines = EntityLines(Out);
    Lines.removeIf([](const QString& L) {
      return L.startsWith(QLatin1String("list images")) || L.startsWith(QLatin1String("images[")) ||
             L.startsWith(QLatin1String("list parcels")) || L.startsWith(QLatin1String("parcels["));
    });
    return Lines;
  };
  const QStringList Entities = WithoutPictures(Read);
  ASSERT_GE(Entities.size(), 1);

  QFile Group(Env.Path(QStringLiteral("two.mvg")));
  ASSERT_TRUE(Group.open(QIODevice::WriteOnly));
  Group.write("Mvk_Work_Group\r\nmemo\r\n");
  Group.write(Drawing.toLocal8Bit() + "\r\n");
  Group.write(Fixture("jwc/win.jwc").toLocal8Bit() + "\r\n");
  Group.close();
  const TRun FromGroup = Run(QStringLiteral("tab 1\n"), {QStringLiteral("--open"), Group.fileName()});
  EXPECT_EQ(FromGroup.ExitCode, 0) << FromGroup.Err.toStdString();
  // Both drawings of the group are open, the first one shown first.
  EXPECT_TRUE(FromGroup.Out.contains(QStringLiteral("old-v200.mvk"))) << FromGroup.Out.left(300).toStdString();
  EXPECT_TRUE(FromGroup.Out.contains(QStringLiteral("win.jwc"))) << FromGroup.Out.left(300).toStdString();

  const QString Backup = Env.Path(QStringLiteral("drawing.$vk"));
  ASSERT_TRUE(QFile::copy(Drawing, Backup));
  const TRun FromBackup = Run(QString(), {QStringLiteral("--open"), Backup});
  EXPECT_EQ(FromBackup.ExitCode, 0) << FromBackup.Err.toStdString();
  EXPECT_EQ(WithoutPictures(FromBackup.Out), Entities);

  // A work group that is none is not opened.
  QFile NoGroup(Env.Path(QStringLiteral("none.mvg")));
  ASSERT_TRUE(NoGroup.open(QIODevice::WriteOnly));
  NoGroup.write("not a group\r\n");
  NoGroup.close();
  const TRun Refused = Run(QString(), {QStringLiteral("--open"), NoGroup.fileName()});
  EXPECT_EQ(Refused.ExitCode, 1);
  EXPECT_TRUE(Refused.Err.contains(QStringLiteral("none.mvg was not opened"))) << Refused.Err.toStdString();
}

// A first start asks whether to associate the drawing files with the
// program: a script answers no and leaves the desktop alone, also when the
// caller names no data and configuration folders of its own.
TEST_F(MvkScriptTool, TheFirstStartQuestionIsAnsweredNoAndTheDesktopStaysUntouched) {
  QFile::remove(Env.Path(QStringLiteral("registry.ini")));
  const QString Home = Env.Path(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(Home));
  QProcessEnvironment Bare = Env.Environment();
  Bare.remove(QStringLiteral("XDG_DATA_HOME"));
  Bare.remove(QStringLiteral("XDG_CONFIG_HOME"));
  Bare.insert(QStringLiteral("HOME"), Home);
  // The font cache is the system's business, not the script's.
  Bare.insert(QStringLiteral("XDG_CACHE_HOME"), Env.Path(QStringLiteral("cache")));
  const TRun R = Run(QStringLiteral("item 1\n"), {}, Bare);
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  EXPECT_TRUE(R.Err.contains(QStringLiteral("while starting: message box")) &&
              R.Err.contains(QStringLiteral("[初期設定－jwcファイルの関連付け（アイコン登録）設定] answered いいえ")))
      << R.Err.toStdString();
  // Nothing was written under the home folder: no desktop entry, no MIME
  // defaults, no data folder.
  EXPECT_TRUE(QDir(Home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
      << QDir(Home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toStdString();
  // The question is not asked again at the next start.
  const TRun Again = Run(QStringLiteral("item 1\n"));
  EXPECT_FALSE(Again.Err.contains(QStringLiteral("関連付け"))) << Again.Err.toStdString();
}

TEST_F(MvkScriptTool, RefusesWhatItCannotRun) {
  const TRun BadLine = Run(QStringLiteral("item 1\nclick 1\n"));
  EXPECT_EQ(BadLine.ExitCode, 1);
  EXPECT_TRUE(BadLine.Err.contains(QStringLiteral("script.mvks:2: click: expected 2 numbers"))) << BadLine.Err.toStdString();

  const TRun Hidden = Run(QStringLiteral("item 9\n"));
  EXPECT_EQ(Hidden.ExitCode, 1);
  EXPECT_TRUE(Hidden.Err.contains(QStringLiteral("script.mvks:1: item 9 is not shown (shown: 1 ①"))) << Hidden.Err.toStdString();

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
