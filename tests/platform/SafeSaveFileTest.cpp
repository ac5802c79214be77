// The one save helper: a save that cannot be completed fails with the
// system's reason and leaves the previous file byte for byte, on a real
// full disk (a small tmpfs) and on a device that refuses every byte.

#include "platform/SafeSaveFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/RegistryStore.h"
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

// The same checks without a mount: /dev/full takes nothing, whether the
// bytes fail on the flush (a small file) or on the write itself.
TEST(SafeSaveFile, ADeviceThatRefusesEveryByteFailsWithTheReason) {
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  for (const qint64 Size : {qint64{100}, qint64{100000}}) {
    SCOPED_TRACE(Size);
    QString Error;
    EXPECT_FALSE(mvk::SaveFileContents(QStringLiteral("/dev/full"), QByteArray(Size, 'x'), &Error));
    EXPECT_EQ(Error, kNoSpace);
  }
  EXPECT_TRUE(mvk::SaveFileContents(QStringLiteral("/dev/null"), QByteArray(100, 'x')));
}

TEST(SafeSaveFile, ATargetThatIsNoFileIsRefusedUntouched) {
  QTemporaryDir Dir;
  const QString Fifo = Dir.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  QString Error;
  EXPECT_FALSE(mvk::SaveFileContents(Fifo, "x", &Error));
  EXPECT_FALSE(Error.isEmpty());
  EXPECT_FALSE(mvk::SaveFileContents(Dir.filePath(QStringLiteral("no/such/folder/x.mvk")), "x", &Error));
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("pipe")});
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
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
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
