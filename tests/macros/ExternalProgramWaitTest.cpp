// The wait for an external transform's program: a program that runs on is
// waited for behind a window while events go on being answered, and Esc or
// the window's button ends it with everything it started; a result that is
// not a regular file is refused at once; a program that fails or writes
// nothing says so with its exit status. The drawing is left as it was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include <sys/stat.h>

#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "macros/ExternalTransform.h"
#include "macros/ProgramWaitDlg.h"
#include "tests/support/ScriptedUi.h"

namespace {

// A batch file of two reference points whose body is Body.
constexpr const char* kHeader = "#!/bin/sh\n#jw\n#hcTEST\n#1\n#2\n#h0\n";

class ExternalProgramWaitTest : public ::testing::Test {
 protected:
  void Install(const QByteArray& Body) {
    const QString Path = Dir.filePath(QStringLiteral("prog.sh"));
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(QByteArray(kHeader) + Body);
    F.close();
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TBatchDefinition Def;
    QString Error;
    ASSERT_TRUE(LoadBatchFile(Path, Def, Error)) << Error.toStdString();
    T.Reset(Def);
  }
  TExchangeOutcome Run() {
    TPointPrompt P;
    T.PointPrompt(P);
    T.AddPoint({10, 20});
    T.PointPrompt(P);
    T.AddPoint({30, 40});
    return T.Run(Canvas, Settings, Counts);
  }
  void ExpectDrawingUnchanged() {
    ASSERT_EQ(Canvas.DocLists[lkLines]->Count(), 1);
    EXPECT_EQ(Canvas.DocLists[lkLines]->Item(0)->GetPos(), (TFPoint{0, 0}));
    EXPECT_EQ(Canvas.UndoPending(), 0);
  }
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Canvas.DocLists[lkLines]->InsertInLayer(
        0, 0, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{5, 0}, 1, 1, stNormal, 0, 0));
  }
  QTemporaryDir Dir;
  TMvkCanvasModel Canvas;
  TExchangeSettings Settings;
  TExternalTransform T;
  int Counts[10] = {};
};

// The waiting window as the user meets it: once it is shown, the user's
// stop comes after WaitMs from Stop, and Ticks counts the events answered
// while the program runs.
struct TWaitingWindow {
  int Ticks = 0;
  bool Shown = false;
  QTimer Tick;
  QTimer Look;
  TWaitingWindow(int WaitMs, std::function<void(QDialog&)> Stop) {
    QObject::connect(&Tick, &QTimer::timeout, [this] { ++Ticks; });
    Tick.start(20);
    QObject::connect(&Look, &QTimer::timeout, [this, WaitMs, Stop] {
      for (QWidget* W : QApplication::topLevelWidgets()) {
        auto* Dialog = qobject_cast<TProgramWaitDlg*>(W);
        if (Dialog == nullptr || !Dialog->isVisible() || Shown) continue;
        Shown = true;
        Look.stop();
        EXPECT_EQ(QApplication::activeModalWidget(), Dialog);
        QTimer::singleShot(WaitMs, Dialog, [Dialog, Stop] { Stop(*Dialog); });
      }
    });
    Look.start(10);
  }
};

TEST_F(ExternalProgramWaitTest, ASleepingProgramIsStoppedFromItsWindowWhileEventsGoOn) {
  const std::function<void(QDialog&)> Stops[] = {
      [](QDialog& D) { QTest::keyClick(&D, Qt::Key_Escape); },
      [](QDialog& D) {
        auto* Button = D.findChild<QPushButton*>();
        ASSERT_NE(Button, nullptr);
        EXPECT_EQ(Button->text(), QStringLiteral("中止"));
        Button->click();
      },
  };
  for (const auto& Stop : Stops) {
    // The script starts a child of its own that would write a result late.
    Install("(sleep 30; printf 'hd\\r\\n' > Jwc_TEMP.txt) &\necho $! > child.pid\nsleep 60\n");
    mvk::TScopedScriptedUi Ui;
    TWaitingWindow Window(600, Stop);
    Ui.AnswerMessage(mvk::mrOk);
    QElapsedTimer Clock;
    Clock.start();
    EXPECT_EQ(Run(), TExchangeOutcome::Ended);
    EXPECT_LT(Clock.elapsed(), 20000);
    EXPECT_TRUE(Window.Shown);
    EXPECT_GE(Window.Ticks, 10);
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_TRUE(Ui.Messages()[0].startsWith(QStringLiteral("外部プログラムを中止しました"))) << Ui.Messages()[0].toStdString();
    ExpectDrawingUnchanged();
    // Nothing the program started is left running.
    QFile Pid(Dir.filePath(QStringLiteral("child.pid")));
    ASSERT_TRUE(Pid.open(QIODevice::ReadOnly));
    const QString Child = QString::fromLatin1(Pid.readAll().trimmed());
    QElapsedTimer Gone;
    Gone.start();
    while (QFile::exists(QStringLiteral("/proc/") + Child) && Gone.elapsed() < 5000) QTest::qWait(20);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/") + Child));
  }
}

TEST_F(ExternalProgramWaitTest, ATimeLimitEndsTheProgram) {
  Install("sleep 60\n");
  T.ProgramTimeout = 500;
  mvk::TScopedScriptedUi Ui;
  TWaitingWindow Window(30000, [](QDialog& D) { D.reject(); });
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_EQ(Run(), TExchangeOutcome::Ended);
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("時間内に終わらなかった")));
  ExpectDrawingUnchanged();
}

TEST_F(ExternalProgramWaitTest, EndsWithoutAResultAreNamed) {
  const struct {
    const char* Body;
    const char* Says;
  } Cases[] = {
      {"exit 3\n", "終了コード 3"},
      {"printf 'hd\\r\\n' > Jwc_TEMP.txt\nexit 1\n", "終了コード 1"},
      {"exit 0\n", "結果を書かずに終了しました（終了コード 0）"},
      {"kill -9 $$\n", "異常終了"},
      {"rm -f Jwc_TEMP.txt\n", "を読み込めません。\nファイルが見つかりません。"},
      {"rm -f Jwc_TEMP.txt\nmkfifo Jwc_TEMP.txt\n", "通常のファイルではありません"},
      {"rm -f Jwc_TEMP.txt\nmkdir Jwc_TEMP.txt\n", "通常のファイルではありません"},
      {"head -c 16777217 /dev/zero | tr '\\0' ' ' > Jwc_TEMP.txt\n", "ファイルが大きすぎます（16,777,217 バイト。読み込めるのは 16 MB までです）。"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Body);
    QDir(Dir.path()).remove(kExchangeFileName);
    QDir(Dir.path()).rmdir(kExchangeFileName);
    Install(Case.Body);
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    QElapsedTimer Clock;
    Clock.start();
    EXPECT_EQ(Run(), TExchangeOutcome::Ended);
    EXPECT_LT(Clock.elapsed(), 10000);
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_TRUE(Ui.Messages()[0].contains(QString::fromUtf8(Case.Says))) << Ui.Messages()[0].toStdString();
    EXPECT_FALSE(Ui.Messages()[0].contains(QStringLiteral("未実行")));
    ExpectDrawingUnchanged();
  }
}

// Whatever a run left under the exchange file's name (a named pipe, a link
// to a file of the user's, a link to nowhere) is replaced by a new regular
// file: the program runs at once, and the file a link named is untouched.
TEST_F(ExternalProgramWaitTest, WhatIsLeftUnderTheExchangeNameIsReplacedByANewFile) {
  const QString Exchange = QDir(Dir.path()).filePath(kExchangeFileName);
  const QString Users = QDir(Dir.path()).filePath(QStringLiteral("users.txt"));
  const struct {
    const char* Name;
    std::function<void()> Leave;
  } Cases[] = {
      {"named pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(Exchange).constData(), 0600), 0); }},
      {"link to a file", [&] { ASSERT_TRUE(QFile::link(Users, Exchange)); }},
      {"link to nowhere", [&] { ASSERT_TRUE(QFile::link(Dir.filePath(QStringLiteral("none")), Exchange)); }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QFile::remove(Exchange);
    QFile U(Users);
    ASSERT_TRUE(U.open(QIODevice::WriteOnly | QIODevice::Truncate));
    U.write("the user's own\n");
    U.close();
    Case.Leave();
    const int Lines = Canvas.DocLists[lkLines]->Count();
    // The program sees what was sent and answers with one line.
    Install("grep -q '^hp1' Jwc_TEMP.txt || exit 5\nprintf '1 1 2 2\\r\\n' > Jwc_TEMP.txt\n");
    mvk::TScopedScriptedUi Ui;
    QElapsedTimer Clock;
    Clock.start();
    EXPECT_EQ(Run(), TExchangeOutcome::Done);
    EXPECT_LT(Clock.elapsed(), 10000);
    EXPECT_TRUE(Ui.Messages().empty()) << Ui.Messages().value(0).toStdString();
    EXPECT_EQ(Canvas.DocLists[lkLines]->Count(), Lines + 1);
    ASSERT_TRUE(U.open(QIODevice::ReadOnly));
    EXPECT_EQ(U.readAll(), QByteArray("the user's own\n"));
    U.close();
  }
}

// A result that was refused does not stay under the name for the next run.
TEST_F(ExternalProgramWaitTest, ARefusedResultIsRemoved) {
  const QString Exchange = QDir(Dir.path()).filePath(kExchangeFileName);
  const char* Bodies[] = {
      "rm -f Jwc_TEMP.txt\nmkfifo Jwc_TEMP.txt\n",
      "rm -f Jwc_TEMP.txt\nmkdir Jwc_TEMP.txt\n",
      "rm -f Jwc_TEMP.txt\nln -s /dev/zero Jwc_TEMP.txt\n",
      "head -c 16777217 /dev/zero | tr '\\0' ' ' > Jwc_TEMP.txt\n",
      "printf 'pt 1 x\\r\\n' > Jwc_TEMP.txt\n",
  };
  for (const char* Body : Bodies) {
    SCOPED_TRACE(Body);
    Install(Body);
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    EXPECT_EQ(Run(), TExchangeOutcome::Ended);
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_FALSE(QFileInfo(Exchange).exists() || QFileInfo(Exchange).isSymLink());
    ExpectDrawingUnchanged();
  }
}

// A folder with something in it left under the name is not the program's
// to remove: the refusal of the result and every later run name it, and
// once the user moved it the next run works.
TEST_F(ExternalProgramWaitTest, AFolderLeftUnderTheNameIsNamedUntilItGoes) {
  const QString Exchange = QDir(Dir.path()).filePath(kExchangeFileName);
  Install("rm -f Jwc_TEMP.txt\nmkdir Jwc_TEMP.txt\necho kept > Jwc_TEMP.txt/note\n");
  for (int Attempt = 0; Attempt < 2; ++Attempt) {
    SCOPED_TRACE(Attempt);
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    EXPECT_EQ(Run(), TExchangeOutcome::Ended);
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("同じ名前のフォルダがあるため"))) << Ui.Messages()[0].toStdString();
    EXPECT_TRUE(Ui.Messages()[0].endsWith(Exchange));
    EXPECT_TRUE(QFile::exists(Exchange + QStringLiteral("/note")));
    ExpectDrawingUnchanged();
  }
  ASSERT_TRUE(QDir(Exchange).removeRecursively());
  Install("printf '1 1 2 2\\r\\n' > Jwc_TEMP.txt\n");
  mvk::TScopedScriptedUi Ui;
  EXPECT_EQ(Run(), TExchangeOutcome::Done);
  EXPECT_TRUE(Ui.Messages().empty()) << Ui.Messages().value(0).toStdString();
}

}  // namespace
