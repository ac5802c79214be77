// A save is durable only once the folder holding the new name reaches the
// disk: the save syncs the file before the rename and its folder after it.
// The system's fsync is watched through a definition of our own, which
// every call in this test program reaches.

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/SafeSaveFile.h"

namespace {

struct TSyncSeen {
  bool Folder = false;
  ino_t Inode = 0;
  std::string TargetThen;  // the target's contents when the sync came
};

bool WatchSyncs = false;
std::string WatchedTarget;
std::vector<TSyncSeen> Syncs;

std::string Contents(const std::string& Name) {
  QFile F(QString::fromStdString(Name));
  return F.open(QIODevice::ReadOnly) ? F.readAll().toStdString() : std::string("<missing>");
}

}  // namespace

extern "C" int fsync(int Fd) {
  if (WatchSyncs) {
    struct stat St {};
    ::fstat(Fd, &St);
    Syncs.push_back({S_ISDIR(St.st_mode), St.st_ino, Contents(WatchedTarget)});
  }
  return static_cast<int>(::syscall(SYS_fsync, Fd));
}

namespace {

TEST(SafeSaveFileSync, TheFileIsSyncedBeforeTheRenameAndItsFolderAfterIt) {
  QTemporaryDir Dir;
  const QString Target = Dir.filePath(QStringLiteral("図面.mvk"));
  ASSERT_TRUE(mvk::SaveFileContents(Target, "old"));
  struct stat FolderStat {};
  ASSERT_EQ(::stat(QFile::encodeName(Dir.path()).constData(), &FolderStat), 0);

  WatchedTarget = QFile::encodeName(Target).toStdString();
  Syncs.clear();
  WatchSyncs = true;
  const bool Saved = mvk::SaveFileContents(Target, "new");
  WatchSyncs = false;

  ASSERT_TRUE(Saved);
  ASSERT_EQ(Syncs.size(), 2u);
  EXPECT_FALSE(Syncs[0].Folder);
  EXPECT_EQ(Syncs[0].TargetThen, "old");
  EXPECT_TRUE(Syncs[1].Folder);
  EXPECT_EQ(Syncs[1].Inode, FolderStat.st_ino);
  EXPECT_EQ(Syncs[1].TargetThen, "new");
}

}  // namespace
