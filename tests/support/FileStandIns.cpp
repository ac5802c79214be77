/*
 * Puts pipes, folders and links where a door expects a file, and gives the refusal text for each.
 * TWatchdog runs beside a door on its own thread and sleeps until its destructor wakes it or the
 * time is up.
 */
#include "tests/support/FileStandIns.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>

namespace mvk {

const char* NameOf(TStandIn Kind) {
  switch (Kind) {
    case TStandIn::Pipe: return "named pipe";
    case TStandIn::Folder: return "folder";
    case TStandIn::Device: return "/dev/zero";
    case TStandIn::Dangling: return "link to nowhere";
    case TStandIn::Loop: return "loop of links";
  }
  return "";
}

// The name must still be free in Folder: an entry already there makes the call fail and is
// reported as a test failure, though the path is returned all the same.
QString MakeStandIn(TStandIn Kind, const QString& Folder, const QString& FileName) {
  EXPECT_TRUE(QDir().mkpath(Folder));
  const QString Path = QDir(Folder).filePath(FileName);
  switch (Kind) {
    case TStandIn::Pipe: EXPECT_EQ(mkfifo(QFile::encodeName(Path).constData(), 0600), 0); break;
    case TStandIn::Folder: EXPECT_TRUE(QDir().mkdir(Path)); break;
    case TStandIn::Device: EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path)); break;
    case TStandIn::Dangling: EXPECT_TRUE(QFile::link(QDir(Folder).filePath(QStringLiteral("gone")), Path)); break;
    case TStandIn::Loop:
      EXPECT_TRUE(QFile::link(QDir(Folder).filePath(QStringLiteral("loop")), Path));
      // The first link may be made before its target exists, since a symbolic link only stores a
      // path.
      EXPECT_TRUE(QFile::link(Path, QDir(Folder).filePath(QStringLiteral("loop"))));
      break;
  }
  return Path;
}

QString ReadRefusalOf(TStandIn Kind) {
  switch (Kind) {
    case TStandIn::Dangling: return QStringLiteral("リンク先のファイルが見つかりません。");
    case TStandIn::Loop: return QStringLiteral("ファイルのリンクが循環しています。");
    default: return QStringLiteral("通常のファイルではありません");
  }
}

QString WriteRefusalOf(TStandIn Kind) {
  switch (Kind) {
    case TStandIn::Folder: return QStringLiteral("同じ名前のフォルダがあります。");
    case TStandIn::Dangling: return QStringLiteral("リンク先のファイルが見つかりません。");
    case TStandIn::Loop: return QStringLiteral("ファイルのリンクが循環しています。");
    default: return QStringLiteral("通常のファイルではないため書き込めません。");
  }
}

TWatchdog::TWatchdog(std::string What) : Name(std::move(What)), Thread([this] { Watch(); }) {}

TWatchdog::~TWatchdog() {
  {
    const std::lock_guard Lock(Mutex);
    // Changed under the lock, so that the wake-up cannot fall between the watcher's check of Done
    // and its sleep.
    Done = true;
  }
  Woken.notify_all();
  Thread.join();
}

void TWatchdog::Watch() {
  using namespace std::chrono_literals;
  std::unique_lock Lock(Mutex);
  if (Woken.wait_for(Lock, 60s, [this] { return Done; })) return;
  std::fprintf(stderr, "FAILED: the door %s did not come back: it waits on what stands under its name\n",
               Name.c_str());
  std::fflush(stderr);
  // _Exit runs no destructors or exit handlers, which could themselves wait on the blocked door.
  std::_Exit(1);
}

}  // namespace mvk
