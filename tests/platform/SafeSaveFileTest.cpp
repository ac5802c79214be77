// The one save helper: a save that cannot be completed fails with the
// system's reason and leaves the previous file byte for byte, on a real
// full disk (a small tmpfs), and a target that is no file is refused.

#include "platform/SafeSaveFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/RegistryStore.h"
#include "tests/support/DoorConditions.h"
#include "tests/support/SmallDisk.h"

namespace {

const QString kNoSpace = QStringLiteral("ディスクの空き容量が足りません。");

QByteArray Bytes(const QString& File) {
  QFile F(File);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

void Put(const QString& File, const QByteArray& Data) {
  QFile F(File);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Data);
}

// Sizes below and above the device's write buffer: Qt keeps the small one
// in memory until the commit, and writes the large one at once (where a
// full disk gives a short count without an error).
TEST(SafeSaveFile, OnAFullDiskTheSaveFailsWithTheReasonAndTheOldFileStays) {
  for (const qint64 Size : {qint64{10000}, qint64{200000}}) {
    SCOPED_TRACE(Size);
    TSmallDisk Disk(64);
    if (!Disk.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    const QString File = Disk.Path(QStringLiteral("plan.mvk"));
    const QByteArray Old(20000, 'o');
    Put(File, Old);
    Disk.FillLeaving(4096);

    mvk::TSafeSaveFile Save(File);
    ASSERT_TRUE(Save.Open()) << Save.ErrorString().toStdString();
    Save.Device().write(QByteArray(Size, 'x'));
    EXPECT_FALSE(Save.Commit());
    EXPECT_EQ(Save.ErrorString(), kNoSpace);
    EXPECT_EQ(Bytes(File), Old);
    EXPECT_EQ(QDir(Disk.Path(".")).entryList(QDir::Files),
              (QStringList{QStringLiteral("filler"), QStringLiteral("plan.mvk")}));
  }
}

TEST(SafeSaveFile, WhatFitsIsWrittenWhole) {
  TSmallDisk Disk(64);
  if (!Disk.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const QString File = Disk.Path(QStringLiteral("plan.mvk"));
  Put(File, "old");
  QString Error;
  ASSERT_TRUE(mvk::SaveFileContents(File, QByteArray(30000, 'n'), &Error)) << Error.toStdString();
  EXPECT_EQ(Bytes(File), QByteArray(30000, 'n'));
}

// Whatever stands under the name instead of a file is refused by the one
// write check, with its reason, before anything is made: no file appears
// where a link points nowhere, a link stays a link, a device takes nothing.
TEST(SafeSaveFile, ATargetThatIsNoFileIsRefusedUntouched) {
  QTemporaryDir Dir;
  const auto In = [&Dir](const char* Name) { return Dir.filePath(QString::fromUtf8(Name)); };
  ASSERT_EQ(::mkfifo(QFile::encodeName(In("pipe")).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkdir(In("folder")));
  ASSERT_TRUE(QFile::link(In("gone"), In("dangling")));
  ASSERT_TRUE(QFile::link(In("loop2"), In("loop1")));
  ASSERT_TRUE(QFile::link(In("loop1"), In("loop2")));
  ASSERT_TRUE(QFile::link(In("folderloop2"), In("folderloop1")));
  ASSERT_TRUE(QFile::link(In("folderloop1"), In("folderloop2")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), In("null")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), In("full")));
  const QString NotAFile = QStringLiteral("通常のファイルではないため書き込めません。");
  const struct {
    QString Path;
    QString Says;
  } Cases[] = {
      {In("pipe"), NotAFile},
      {In("null"), NotAFile},
      {In("full"), NotAFile},
      {In("folder"), QStringLiteral("同じ名前のフォルダがあります。")},
      {In("dangling"), QStringLiteral("リンク先のファイルが見つかりません。")},
      {In("loop1"), QStringLiteral("ファイルのリンクが循環しています。")},
      {In("folderloop1") + "/plan.mvk", QStringLiteral("フォルダのリンクが循環しています。")},
      {In("no/such/folder/x.mvk"), QStringLiteral("フォルダが見つかりません。")},
  };
  const QStringList Before = QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Path.toStdString());
    QString Error;
    EXPECT_FALSE(mvk::SaveFileContents(Case.Path, "x", &Error));
    EXPECT_EQ(Error, Case.Says);
  }
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), Before);
  EXPECT_TRUE(QFileInfo(In("loop1")).isSymLink());
  EXPECT_TRUE(QDir(In("folder")).isEmpty());
}

TEST(SafeSaveFile, ACancelledSaveLeavesTheOldFileAndNoTemporary) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("a.txt"));
  Put(File, "old");
  {
    mvk::TSafeSaveFile Save(File);
    ASSERT_TRUE(Save.Open());
    Save.Device().write("new");
    Save.Cancel();
  }
  {
    mvk::TSafeSaveFile Save(File);  // dropped without a commit
    ASSERT_TRUE(Save.Open());
    Save.Device().write("newer");
  }
  EXPECT_EQ(Bytes(File), "old");
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

}  // namespace

namespace {

// The registry file at shut-down on a full disk: the save fails with the
// file and the reason, the old file stays readable, the next start works.
TEST(SafeSaveFile, TheRegistryFileOnAFullDiskKeepsItsOldContents) {
  TSmallDisk Disk(64);
  if (!Disk.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const QString File = Disk.Path(QStringLiteral("registry.ini"));
  const QByteArray Previous = qgetenv("MORVEK_REGISTRY");
  qputenv("MORVEK_REGISTRY", QFile::encodeName(File));
  {
    mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Reg.OpenKey(QStringLiteral("\\Soft"), true));
    Reg.WriteString(QStringLiteral("Kept"), QStringLiteral("yes"));
    ASSERT_TRUE(Reg.CloseKey());
  }
  const QByteArray Old = Bytes(File);
  Disk.FillLeaving(2048);
  {
    mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Reg.OpenKey(QStringLiteral("\\Soft"), true));
    Reg.WriteString(QStringLiteral("Big"), QString(8000, QLatin1Char('b')));
    EXPECT_FALSE(Reg.CloseKey());
    EXPECT_TRUE(Reg.SaveError().startsWith(File));
    EXPECT_TRUE(Reg.SaveError().endsWith(kNoSpace));
  }
  EXPECT_EQ(Bytes(File), Old);
  {
    mvk::TRegistry Next(mvk::HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(Next.StoreReadable());
    ASSERT_TRUE(Next.OpenKey(QStringLiteral("\\Soft"), false));
    EXPECT_EQ(Next.ReadString(QStringLiteral("Kept")), std::optional<QString>(QStringLiteral("yes")));
  }
  if (Previous.isNull()) {
    qunsetenv("MORVEK_REGISTRY");
  } else {
    qputenv("MORVEK_REGISTRY", Previous);
  }
}

}  // namespace

namespace {

TEST(SafeSaveFile, AReadOnlyTargetIsRefusedInJapanese) {
  const mvk::TWithoutPermissionBypass AsAUser;
  if (!AsAUser.Usable()) GTEST_SKIP() << "the superuser's bypass of permissions stays";
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("a.txt"));
  Put(File, "old");
  QFile::setPermissions(File, QFileDevice::ReadOwner);
  QString Error;
  EXPECT_FALSE(mvk::SaveFileContents(File, "new", &Error));
  EXPECT_EQ(Error, QStringLiteral("書き込む権限がありません。"));
  EXPECT_EQ(Bytes(File), "old");
}

}  // namespace

namespace {

// A file last written a few minutes ago.
void Age(const QString& File) {
  QFile F(File);
  ASSERT_TRUE(F.open(QIODevice::ReadWrite));
  ASSERT_TRUE(F.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
}

QStringList Temporaries(const QString& Folder) {
  return QDir(Folder).entryList({QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The temporary files of saves that were cut off before their rename go
// with the next save into their folder; files of other names, of a save
// still writing (it holds its lock) and files just made stay.
TEST(SafeSaveFile, ALaterSaveRemovesOnlyStaleTemporariesOfOurs) {
  QTemporaryDir Dir;
  const QString Target = Dir.filePath(QStringLiteral("drawing.mvk"));
  Put(Target, "old");
  const QStringList Stale = {QStringLiteral("~mvk1a2b3c.tmp"), QStringLiteral("~mvkzzzzzzzzzzzzz.tmp")};
  const QStringList NotOurs = {QStringLiteral("~mvkABC.tmp"), QStringLiteral("~mvk12.tmp.bak"), QStringLiteral("x~mvk12.tmp"),
                               QStringLiteral("~mvk.tmp")};
  for (const QString& Name : Stale + NotOurs) {
    Put(Dir.filePath(Name), "left by a save cut off");
    Age(Dir.filePath(Name));
  }
  const QString Young = QStringLiteral("~mvkyoung.tmp");
  Put(Dir.filePath(Young), "a save that has just begun");
  // Another save into the folder, still writing long after it began.
  mvk::TSafeSaveFile Running(Dir.filePath(QStringLiteral("other.mvk")));
  ASSERT_TRUE(Running.Open());
  Running.Device().write("still being written");
  const QStringList Before = Temporaries(Dir.path());
  QString RunningTemporary;
  for (const QString& Name : Before) {
    if (!(Stale + NotOurs).contains(Name) && Name != Young) RunningTemporary = Name;
  }
  ASSERT_FALSE(RunningTemporary.isEmpty());
  Age(Dir.filePath(RunningTemporary));

  ASSERT_TRUE(mvk::SaveFileContents(Target, "new"));
  EXPECT_EQ(Bytes(Target), QByteArray("new"));
  QStringList Left = NotOurs + QStringList{Young, RunningTemporary};
  Left.sort();
  EXPECT_EQ(Temporaries(Dir.path()), Left);
  // The save still writing finishes as if nothing had happened.
  ASSERT_TRUE(Running.Commit()) << Running.ErrorString().toStdString();
  EXPECT_EQ(Bytes(Dir.filePath(QStringLiteral("other.mvk"))), QByteArray("still being written"));
  EXPECT_EQ(mvk::RemoveStaleSaveTemporaries(Dir.path()), 0);
}

}  // namespace
