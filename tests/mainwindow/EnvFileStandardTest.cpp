// The standard environment file the project ships (data/標準環境.mvi) and how
// the environment file named in the settings is found.
//
// The shipped file is what the writer makes of the built-in defaults. After a
// change to either, write it again with
//   MORVEK_WRITE_STANDARD_ENV=1 ./test_mainwindow --gtest_filter='EnvFileStandard*'

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/MvkEnvFileDefaults.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/EnvFileTestSupport.h"

namespace {

// The path starts at the source folder fixed at compile time, so the test finds the file from any
// working folder.
QString ShippedFile() {
  return QStringLiteral(MORVEK_SOURCE_DIR) + QStringLiteral("/data/標準環境.mvi");
}

TEST(EnvFileStandard, ShippedFileIsTheWritersFileOfTheBuiltInDefaults) {
  TMvkWorkData defaults("", "");
  SetBuiltInEnvironment(defaults);
  // Writing comes before the checks, so a run with the variable set goes on to test the file it
  // has just written.
  if (qEnvironmentVariableIsSet("MORVEK_WRITE_STANDARD_ENV")) {
    ASSERT_TRUE(WriteEnvironmentFile(ShippedFile(), defaults));
  }
  const std::vector<uint8_t> shipped = FileBytes(ShippedFile());
  // A file that cannot be opened gives no bytes, so its size is 0 here; stopping now shows the
  // hint instead of a long byte comparison.
  ASSERT_EQ(shipped.size(), 6574u) << "run with MORVEK_WRITE_STANDARD_ENV=1 to write it";
  EXPECT_EQ(shipped, EnvironmentFileBytes(defaults));

  TMvkWorkData read("", "");
  // Equal bytes vouch for the writer alone. Reading the file back shows that the reader takes the
  // same settings from them.
  ASSERT_TRUE(ReadEnvironmentFile(ShippedFile(), read).Ok());
  ExpectSameEnvironment(read, defaults);
}

TEST(EnvFileStandard, BuiltInDefaultsNeedNoRepair) {
  TMvkWorkData defaults("", "");
  SetBuiltInEnvironment(defaults);
  TMvkWorkData repaired("", "");
  SetBuiltInEnvironment(repaired);
  // Repair runs on one of two copies filled alike, so a default outside the range the repair
  // accepts shows up as a difference.
  RepairEnvironmentSettings(repaired);
  ExpectSameEnvironment(repaired, defaults);
  // Scales are held in hundredths: 10000 is 1:100. Index 15 is the last group, so a fill that
  // stops early is noticed.
  EXPECT_EQ(defaults.GroupScales[15], 10000);
  EXPECT_EQ(defaults.CharSets[1].FontName, mvk::Utf8ToCp932("ＭＳ ゴシック"));
  EXPECT_EQ(defaults.CharSets[11].Color, 7);
  const char* const Kinds[10] = {"なし", "非表示", "現況点", "筆界点", "引照点",
                                 "図上点", "三角点", "図根点", "中心杭", "幅杭"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(defaults.SurveyKindNames[i], mvk::Utf8ToCp932(Kinds[i])) << i;
}

TEST(EnvFileStandard, DefaultsTouchOnlyTheEnvironmentSettings) {
  TMvkWorkData doc("name.mvk", "/x/name.mvk");
  // These values have no place in the environment file, so filling in the defaults must leave them
  // as the document had them.
  doc.PaperSizeIndex = 4;
  doc.DimLineSettings = {1, 2, 3, 4};
  doc.ShadowLatitude = 35.0;
  SetBuiltInEnvironment(doc);
  EXPECT_EQ(doc.FileName, "name.mvk");
  EXPECT_EQ(doc.PaperSizeIndex, 4);
  // The outer parentheses keep the commas of the type and the braces from splitting the macro's
  // arguments.
  EXPECT_EQ(doc.DimLineSettings, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(doc.ShadowLatitude, 35.0);
}

// A relative InitFile lies in the program folder, whatever the working
// folder holds: a file of the same name there is never taken.
TEST(EnvFileStandard, RelativeInitFileIsFoundInTheProgramFolder) {
  QTemporaryDir work;
  QTemporaryDir program;
  ASSERT_TRUE(work.isValid() && program.isValid());
  // The working folder belongs to the whole process, so it is noted here and put back at the end
  // for the tests that follow.
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(work.path()));
  QFile decoy(work.filePath("標準環境.mvi"));
  ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
  decoy.close();

  // The program folder is empty, and the only file of this name is the decoy. The result must
  // still point to the program folder, so the path cannot depend on which file exists.
  const QString resolved = ResolveInitFile("標準環境.mvi", program.path());
  EXPECT_EQ(resolved, program.path() + "/標準環境.mvi");
  EXPECT_EQ(StandardEnvironmentFile(program.path()), resolved);
  EXPECT_EQ(ResolveInitFile("sub/my.mvi", program.path()), program.path() + "/sub/my.mvi");
  // An absolute path is kept as it is.
  EXPECT_EQ(ResolveInitFile("/etc/morvek/site.mvi", program.path()), "/etc/morvek/site.mvi");
  // Without a program folder the name stays relative, with no slash put before it.
  EXPECT_EQ(ResolveInitFile("a.mvi", ""), "a.mvi");
  // An empty name stays empty and does not turn into the folder itself.
  EXPECT_EQ(ResolveInitFile("", program.path()), "");
  ASSERT_TRUE(QDir::setCurrent(saved));
}

TEST(EnvFileStandard, MissingFileMessage) {
  EXPECT_EQ(MissingEnvironmentMessage("/home/u/site.mvi"),
            QStringLiteral("登録されている環境ファイルが見つかりません。\n\"/home/u/site.mvi\"\n"
                           "標準環境で開きますので[オプション]→[起動環境設定]で環境ファイルを指定してください。"));
}

}  // namespace

namespace {

// Holds two environments that differ only in the name of their first group, so that name in Doc
// tells which file was read.
class EnvFileStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Program.isValid());
    SetBuiltInEnvironment(Site);
    Site.GroupNames[0] = "SITE";
    SetBuiltInEnvironment(Standard);
    Standard.GroupNames[0] = "STANDARD";
  }
  QString InProgram(const QString& name) const { return Program.filePath(name); }

  QTemporaryDir Program;
  TMvkWorkData Site{"", ""};
  TMvkWorkData Standard{"", ""};
  TMvkWorkData Doc{"", ""};
};

TEST_F(EnvFileStartup, TheNamedFileIsReadFromTheProgramFolder) {
  ASSERT_TRUE(WriteEnvironmentFile(InProgram("site.mvi"), Site));
  ASSERT_TRUE(WriteEnvironmentFile(InProgram("標準環境.mvi"), Standard));
  // Both files exist, so reading SITE shows that the named file goes before the standard one.
  const TStartupEnvironment startup = LoadStartupEnvironment("site.mvi", Program.path(), Doc);
  EXPECT_FALSE(startup.InitFileMissing);
  EXPECT_TRUE(startup.Result.Ok());
  EXPECT_EQ(startup.FileRead, InProgram("site.mvi"));
  EXPECT_EQ(Doc.GroupNames[0], "SITE");
}

TEST_F(EnvFileStartup, AMissingFileFallsBackOnTheStandardFile) {
  ASSERT_TRUE(WriteEnvironmentFile(InProgram("標準環境.mvi"), Standard));
  const TStartupEnvironment startup = LoadStartupEnvironment("/nowhere/site.mvi", Program.path(), Doc);
  EXPECT_TRUE(startup.InitFileMissing);
  // The result speaks of the file that was read in the end; that the named one was absent is told
  // only by InitFileMissing.
  EXPECT_TRUE(startup.Result.Ok());
  EXPECT_EQ(startup.FileRead, InProgram("標準環境.mvi"));
  EXPECT_EQ(Doc.GroupNames[0], "STANDARD");
}

TEST_F(EnvFileStartup, WithNoReadableFileTheBuiltInDefaultsAreUsed) {
  QFile damaged(InProgram("標準環境.mvi"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // Magic and version are valid but the settings are cut off, so the refusal comes from the
  // length.
  damaged.write("morvek(c)InitDat1.60 and then nothing");
  damaged.close();
  // Zero is no default scale, so Doc can match the defaults below only if they were really written
  // into it.
  Doc.GroupScales.fill(0);
  const TStartupEnvironment startup = LoadStartupEnvironment("site.mvi", Program.path(), Doc);
  EXPECT_TRUE(startup.InitFileMissing);
  EXPECT_EQ(startup.Result.Status, TEnvReadStatus::Damaged);
  EXPECT_TRUE(startup.Result.Message.contains(InProgram("標準環境.mvi")));
  TMvkWorkData defaults("", "");
  SetBuiltInEnvironment(defaults);
  ExpectSameEnvironment(Doc, defaults);

  // With the standard file gone as well, the status changes from damaged to not openable.
  ASSERT_TRUE(damaged.remove());
  EXPECT_EQ(LoadStartupEnvironment("site.mvi", Program.path(), Doc).Result.Status,
            TEnvReadStatus::CannotOpen);
}

}  // namespace
