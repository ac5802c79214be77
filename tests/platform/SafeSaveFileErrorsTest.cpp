// What a failed save tells the user: the system's reasons in Japanese for
// every errno and every kind of Qt file error, the right reason for the
// failures a user meets, and names near the system's limit saved and saved
// again.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#include "platform/SafeSaveFile.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Japanese text: not empty and without a Latin letter (English words, or a
// system text left untranslated).
::testing::AssertionResult IsJapanese(const QString& Text) {
  static const QRegularExpression Latin(QStringLiteral("[A-Za-z]"));
  if (!Text.isEmpty() && !Text.contains(Latin)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << '"' << Text.toStdString() << '"';
}

QByteArray Contents(const QString& File) {
  QFile F(File);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

// A name of Bytes bytes in the file system's encoding, ending in ".mvk".
QString NameOfBytes(int Bytes) { return QString(Bytes - 4, QLatin1Char('a')) + QStringLiteral(".mvk"); }

TEST(SafeSaveFileErrors, EveryErrnoAndEveryFileErrorIsSaidInJapanese) {
  for (int Errno = 1; Errno <= 133; ++Errno) {
    SCOPED_TRACE(Errno);
    EXPECT_TRUE(IsJapanese(mvk::SystemErrorText(Errno)));
  }
  // An errno the program has no words for still names its number.
  EXPECT_TRUE(mvk::SystemErrorText(4242).contains(QStringLiteral("4242")));
  for (int Kind = QFileDevice::NoError; Kind <= QFileDevice::CopyError; ++Kind) {
    SCOPED_TRACE(Kind);
    EXPECT_TRUE(IsJapanese(mvk::FileDeviceErrorText(static_cast<QFileDevice::FileError>(Kind))));
  }
}

// Each failure as the user makes it, from a name typed in the save dialog:
// the save is refused before a byte is written, the reason names what is
// wrong and nothing is left in the folder.
TEST(SafeSaveFileErrors, EachFailureAUserMeetsGivesItsOwnReason) {
  QTemporaryDir Dir;
  const QString Folder = Dir.path() + QLatin1Char('/');
  ASSERT_TRUE(QFile(Folder + QStringLiteral("notes.txt")).open(QIODevice::WriteOnly));
  ASSERT_TRUE(QDir().mkpath(Folder + QStringLiteral("plans.mvk")));
  struct TCase {
    QString Target;
    QString Reason;
  };
  const TCase Cases[] = {
      {Folder + NameOfBytes(256), QStringLiteral("ファイル名が長すぎます。")},
      {Folder + QString(120, QChar(u'図')) + QStringLiteral(".mvk"), QStringLiteral("ファイル名が長すぎます。")},
      {Folder + QStringLiteral("no such folder/plan.mvk"), QStringLiteral("フォルダが見つかりません。")},
      {Folder + QStringLiteral("notes.txt/plan.mvk"), QStringLiteral("フォルダの名前が正しくありません。")},
      {Folder + QStringLiteral("plans.mvk"), QStringLiteral("同じ名前のフォルダがあります。")},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Target.toStdString());
    mvk::TSafeSaveFile File(C.Target);
    EXPECT_FALSE(File.Open());
    EXPECT_EQ(File.ErrorString(), C.Reason);
  }
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("notes.txt"), QStringLiteral("plans.mvk")}));
}

// Names the system takes, up to its limit of 255 bytes, are saved and then
// replaced like any other.
TEST(SafeSaveFileErrors, ANameUpToTheLimitIsSavedAndReplaced) {
  QTemporaryDir Dir;
  for (const int Bytes : {8, 249, 255}) {
    SCOPED_TRACE(Bytes);
    const QString Target = Dir.filePath(NameOfBytes(Bytes));
    QString Error;
    ASSERT_TRUE(mvk::SaveFileContents(Target, "first", &Error)) << Error.toStdString();
    ASSERT_TRUE(mvk::SaveFileContents(Target, "second", &Error)) << Error.toStdString();
    EXPECT_EQ(Contents(Target), "second");
  }
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Replacing the file keeps what the user set up around it: a link stays a
// link to the file it names, and the file keeps its permissions.
TEST(SafeSaveFileErrors, ALinkStaysALinkAndTheFileKeepsItsPermissions) {
  QTemporaryDir Dir;
  const QString Real = Dir.filePath(QStringLiteral("real.mvk"));
  const QString Link = Dir.filePath(QStringLiteral("link.mvk"));
  ASSERT_TRUE(mvk::SaveFileContents(Real, "old"));
  const QFileDevice::Permissions Shared =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
      QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(Real, Shared));
  ASSERT_TRUE(QFile::link(Real, Link));
  ASSERT_TRUE(mvk::SaveFileContents(Link, "new"));
  EXPECT_TRUE(QFileInfo(Link).isSymLink());
  EXPECT_EQ(Contents(Real), "new");
  EXPECT_EQ(QFile::permissions(Real) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), Shared);
}

}  // namespace
