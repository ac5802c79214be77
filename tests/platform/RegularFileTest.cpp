// The one check every file the program opens goes through: what it lets
// through, and what it says of everything else, for reading and for
// writing. Nothing under test may wait on a named pipe: each case runs in
// the test's own thread and a pipe has no other end.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RegularFile.h"
#include "tests/support/DoorConditions.h"

namespace {

// The names a test folder holds, each something else under a file's name.
class RegularFileCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    QFile File(Path("plain.txt"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("text\n");
    File.close();
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(Path("folder")));
    ASSERT_TRUE(QFile::link(Path("gone"), Path("dangling")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero")));
    ASSERT_TRUE(QFile::link(Path("plain.txt"), Path("link")));
    ASSERT_TRUE(QFile::link(Path("loop2"), Path("loop1")));
    ASSERT_TRUE(QFile::link(Path("loop1"), Path("loop2")));
  }
  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

  QTemporaryDir Dir;
};

const QString kNotRegular = QStringLiteral("通常のファイルではありません");
const QString kLinkNowhere = QStringLiteral("リンク先のファイルが見つかりません。");
const QString kFileLoop = QStringLiteral("ファイルのリンクが循環しています。");
const QString kFolderLoop = QStringLiteral("フォルダのリンクが循環しています。");

TEST_F(RegularFileCheck, ReadingSaysWhatIsWrongWithTheName) {
  const struct {
    const char* Name;
    QString Says;  // empty: opened
  } Cases[] = {
      {"plain.txt", QString()},
      {"link", QString()},
      {"pipe", kNotRegular},
      {"folder", kNotRegular},
      {"zero", kNotRegular},
      {"dangling", kLinkNowhere},
      {"loop1", kFileLoop},
      {"loop1/plan.mvk", kFolderLoop},
      {"missing.txt", QStringLiteral("ファイルが見つかりません。")},
      {"no folder/plan.mvk", QStringLiteral("フォルダが見つかりません。")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QFile File;
    QString Reason;
    EXPECT_EQ(mvk::OpenRegularFile(Path(Case.Name), File, Reason), Case.Says.isEmpty());
    EXPECT_EQ(Reason, Case.Says);
    if (Case.Says.isEmpty()) {
      EXPECT_EQ(File.readAll(), QByteArray("text\n"));
    }
  }
}

// A refused permission is one to read, not to write, where the reader
// meets it; the superuser gives up passing by permissions to meet it.
TEST_F(RegularFileCheck, AFileTheUserMayNotReadIsNamedSo) {
  for (const int Errno : {EACCES, EPERM}) {
    EXPECT_EQ(mvk::ReadRefusal(Path("plain.txt"), Errno), QStringLiteral("読み込む権限がありません。"));
  }
  const mvk::TWithoutPermissionBypass AsAUser;
  if (!AsAUser.Usable()) GTEST_SKIP() << "the superuser's bypass of permissions stays";
  ASSERT_TRUE(QFile::setPermissions(Path("plain.txt"), QFileDevice::WriteOwner));
  QFile File;
  QString Reason;
  EXPECT_FALSE(mvk::OpenRegularFile(Path("plain.txt"), File, Reason));
  EXPECT_EQ(Reason, QStringLiteral("読み込む権限がありません。"));
}

TEST_F(RegularFileCheck, WritingTakesARegularFileOrANewNameOnly) {
  const struct {
    const char* Name;
    QString Says;  // empty: may be written
  } Cases[] = {
      {"plain.txt", QString()},
      {"link", QString()},
      {"new.pdf", QString()},
      {"pipe", QStringLiteral("通常のファイルではないため書き込めません。")},
      {"zero", QStringLiteral("通常のファイルではないため書き込めません。")},
      {"folder", QStringLiteral("同じ名前のフォルダがあります。")},
      {"dangling", kLinkNowhere},
      {"loop1", kFileLoop},
      {"loop1/plan.pdf", kFolderLoop},
      {"no folder/plan.pdf", QStringLiteral("フォルダが見つかりません。")},
      {"plain.txt/plan.pdf", QStringLiteral("フォルダの名前が正しくありません。")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QString Reason;
    EXPECT_EQ(mvk::CheckWriteTarget(Path(Case.Name), Reason), Case.Says.isEmpty());
    EXPECT_EQ(Reason, Case.Says);
  }
  // Nothing was made or changed by asking.
  EXPECT_FALSE(QFile::exists(Path("new.pdf")));
  EXPECT_FALSE(QFile::exists(Path("gone")));
}

// Pictures are read from the checked file, their format told by the name
// and, where the name is wrong, by the contents.
TEST_F(RegularFileCheck, PicturesAreReadOnlyFromARegularFile) {
  QImage Red(3, 2, QImage::Format_RGB32);
  Red.fill(Qt::red);
  ASSERT_TRUE(Red.save(Path("red.png"), "PNG"));
  ASSERT_TRUE(QFile::copy(Path("red.png"), Path("red.bmp")));
  for (const char* Name : {"red.png", "red.bmp"}) {
    SCOPED_TRACE(Name);
    QString Reason;
    const QImage Read = mvk::ReadImageFile(Path(Name), Reason);
    EXPECT_EQ(Read.size(), QSize(3, 2));
    EXPECT_EQ(Read.pixel(1, 1), QColor(Qt::red).rgb());
  }
  for (const char* Name : {"pipe", "folder", "zero", "dangling", "plain.txt"}) {
    SCOPED_TRACE(Name);
    QString Reason;
    EXPECT_TRUE(mvk::ReadImageFile(Path(Name), Reason).isNull());
    EXPECT_FALSE(Reason.isEmpty());
  }
}

}  // namespace
