// The desktop association: what is written for the user, what the XDG
// tools are asked, and that unregistering takes it all away again.

#include "platform/DesktopRegistration.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DesktopRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before the next line overwrites the variable, or TearDown would restore the temporary
    // path.
    OldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome.path()));
    // The lambda captures this, so it must not stay installed once the fixture is destroyed.
    OldRunner = mvk::SetDesktopToolRunner([this](const QString& Tool, const QStringList& Arguments) {
      Calls << Tool + QLatin1Char(' ') + Arguments.join(QLatin1Char(' '));
      return Tool == QStringLiteral("xdg-mime") ? -1 : 0;  // acts out a desktop without xdg-utils
    });
  }
  void TearDown() override {
    mvk::SetDesktopToolRunner(OldRunner);
    // A null array means the variable was unset; it is removed again rather than left defined but
    // empty.
    if (OldDataHome.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", OldDataHome);
    }
  }
  // A file that can't be opened reads as empty text, so the contains checks on it fail.
  QString Text(const QString& Name) const {
    QFile File(DataHome.filePath(Name));
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
  }

  QTemporaryDir DataHome;
  QByteArray OldDataHome;
  mvk::TDesktopToolRunner OldRunner;
  QStringList Calls;
};

TEST_F(DesktopRegistrationTest, RegistersTheProgramForItsThreeTypesAndRemovesItAgain) {
  const mvk::TDesktopRegistration Done = mvk::RegisterDesktopAssociation(QStringLiteral("/opt/my cad/Morvek"));
  EXPECT_TRUE(Done.Ok);
  const QString Entry = Text(QStringLiteral("applications/morvek.desktop"));
  EXPECT_TRUE(Entry.contains(QStringLiteral("Exec=\"/opt/my cad/Morvek\" %f\n")));
  for (const QString& Type : mvk::DesktopMimeTypes()) {
    EXPECT_TRUE(Entry.contains(Type + QLatin1Char(';')));
    EXPECT_TRUE(Text(QStringLiteral("mime/packages/morvek.xml")).contains(Type));
  }
  for (const char* Glob : {"*.mvk", "*.jwc", "*.mvg"}) {
    EXPECT_TRUE(Text(QStringLiteral("mime/packages/morvek.xml")).contains(QLatin1String(Glob)));
  }
  // Compared before unregistering, because the runner appends later calls to the same list. The
  // comparison covers the order too.
  EXPECT_EQ(Calls, (QStringList{
                       QStringLiteral("update-mime-database ") + DataHome.filePath(QStringLiteral("mime")),
                       QStringLiteral("update-desktop-database ") + DataHome.filePath(QStringLiteral("applications")),
                       QStringLiteral("xdg-mime default morvek.desktop ") + mvk::DesktopMimeTypes().join(QLatin1Char(' ')),
                   }));
  // The -1 from the runner marks xdg-mime as missing, yet Ok above is still true.
  EXPECT_EQ(Done.MissingTools, QStringList{QStringLiteral("xdg-mime")});

  const mvk::TDesktopRegistration Undone = mvk::UnregisterDesktopAssociation();
  EXPECT_EQ(Undone.Files.size(), 2);
  EXPECT_FALSE(QFile::exists(DataHome.filePath(QStringLiteral("applications/morvek.desktop"))));
  EXPECT_FALSE(QFile::exists(DataHome.filePath(QStringLiteral("mime/packages/morvek.xml"))));
}

TEST_F(DesktopRegistrationTest, TheProgramPathIsEscapedForTheExecKey) {
  mvk::RegisterDesktopAssociation(QStringLiteral("/opt/a\"b$c/Morvek"));
  // Two layers of escaping: quoting for Exec turns " into \" and $ into \$, then the desktop
  // file's string rules double each backslash. The file therefore holds a\\"b\\$c.
  EXPECT_TRUE(Text(QStringLiteral("applications/morvek.desktop"))
                  .contains(QStringLiteral("Exec=\"/opt/a\\\\\"b\\\\$c/Morvek\" %f")));
}

}  // namespace
