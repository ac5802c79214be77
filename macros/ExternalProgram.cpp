/*
 * Runs an outside program to its end and puts that end into words. The program starts in a process
 * group of its own and is waited for silently at first, then behind a dialog. If it still runs
 * once the dialog has closed, the whole group is killed. The end comes back as a TProgramEnd,
 * which ProgramEndText turns into the user's message.
 */
#include "macros/ExternalProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include "macros/ProgramWaitDlg.h"
#include "platform/ProcessGroup.h"
#include "platform/UiServices.h"

namespace {

// A program that ends within this time shows no waiting window.
constexpr int kQuietWaitMs = 300;

TProgramEnd Ended(const QProcess& Program) {
  TProgramEnd End;
  End.Kind = Program.exitStatus() == QProcess::CrashExit ? TProgramEnd::Crashed : TProgramEnd::Exited;
  End.ExitCode = Program.exitCode();
  return End;
}

}  // namespace

TProgramEnd RunExternalProgram(const QString& Path, const QStringList& Arguments, const QString& Folder,
                               int TimeoutMs) {
  QProcess Program;
  Program.setWorkingDirectory(Folder);
  Program.setProgram(Path);
  Program.setArguments(Arguments);
  Program.setProcessChannelMode(QProcess::ForwardedChannels);
  Program.setInputChannelMode(QProcess::ForwardedInputChannel);
  mvk::StartInOwnGroup(Program);
  Program.start(QIODevice::NotOpen);
  // Kind keeps its default NotStarted here, so only Error has to be filled in.
  if (!Program.waitForStarted(-1)) {
    TProgramEnd End;
    End.Error = Program.errorString();
    return End;
  }
  QElapsedTimer Clock;
  Clock.start();
  // The quiet wait must not outlast the limit: a limit of 100 waits 100 ms, one of 5000 waits 300.
  const int Quiet = TimeoutMs >= 0 ? std::min(TimeoutMs, kQuietWaitMs) : kQuietWaitMs;
  if (Program.waitForFinished(Quiet)) return Ended(Program);

  // Stays mrAbort when no dialog is shown: a limit of 200 is used up by the quiet wait, Left is 0
  // and a program still running counts as TimedOut.
  int Answer = mvk::mrAbort;
  const int Left = TimeoutMs >= 0 ? std::max<int>(0, TimeoutMs - static_cast<int>(Clock.elapsed())) : -1;
  if (TimeoutMs < 0 || Left > 0) {
    // Shown by itself rather than through the user-interface services: it
    // asks nothing and closes when the program ends, so a scripted run
    // goes on as the program allows, as it did before the window existed.
    TProgramWaitDlg Wait(Program, Left, QApplication::activeWindow());
    Answer = Wait.exec();
  }
  // Checked before Answer, so a program that has ended meanwhile is reported by its own exit
  // status.
  if (Program.state() == QProcess::NotRunning) return Ended(Program);
  mvk::KillProcessGroup(Program);
  Program.waitForFinished(-1);
  TProgramEnd End;
  End.Kind = Answer == mvk::mrAbort ? TProgramEnd::TimedOut : TProgramEnd::Stopped;
  return End;
}

QString ProgramEndText(const TProgramEnd& End, bool NoResult) {
  switch (End.Kind) {
    case TProgramEnd::Stopped: return QStringLiteral("外部プログラムを中止しました\n図面は変更していません");
    case TProgramEnd::TimedOut:
      return QStringLiteral("外部プログラムが時間内に終わらなかったため中止しました\n図面は変更していません");
    case TProgramEnd::Crashed:
      return QStringLiteral("外部プログラムが異常終了しました\n図面は変更していません");
    case TProgramEnd::NotStarted: return QStringLiteral("外部プログラム未実行");
    case TProgramEnd::Exited:
      if (End.ExitCode != 0) {
        return QStringLiteral("外部プログラムがエラーで終了しました（終了コード %1）\n図面は変更していません")
            .arg(End.ExitCode);
      }
      if (NoResult) {
        return QStringLiteral("外部プログラムは結果を書かずに終了しました（終了コード 0）");
      }
      return {};
  }
  return {};
}
