// Directive lines of batch files and the point prompts they give.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "macros/BatchFile.h"
#include "macros/ExternalTransform.h"
#include "tests/support/EveryTextEncoding.h"
#include "tests/support/ScriptedUi.h"

namespace {

TBatchDefinition ParseIn(const QString& Folder, const QString& Text) {
  TBatchDefinition Def;
  Def.BatchPath = Folder + QStringLiteral("run.sh");
  Def.BatchFolder = Folder;
  ParseBatchText(Text, Def);
  return Def;
}

}  // namespace

TEST(BatchFile, DirectiveLines) {
  const struct {
    const char* Text;
    const char* Lines;  // MacroLines joined by "|"
    int Mode;
    bool HasMode;
    const char* Next;
    const char* Title;
  } Cases[] = {
      {"REM #1", "1", 0, false, "", ""},
      {"REM  12345#1", "", 0, false, "", ""},  // "#" at position 10
      {"#h2\n#g1\n#h4", "", 14, true, "", ""},
      {"#g1\n#gn\n#c&\n#cname/_-x\n#fnote", "gn|c&|cname/_-x|fnote", 10, false, "", ""},
      {"#1\n#e\n#2\n#h1", "1", 0, false, "", ""},
      {"#h/next.sh\n#hcTitle\n#h3", "", 3, true, "/b/next.sh", "Title"},
      {"#hr\n#h9\n#x", "", 0, false, "/b/run.sh", ""},
      // A chained name with a path in it names no file of this folder.
      {"#h/../evil.sh", "", 0, false, "", ""},
      {"  #0原点\r\n\t#1ln線を指示  ", "0原点|1ln線を指示", 0, false, "", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    const TBatchDefinition Def = ParseIn(QStringLiteral("/b/"), QString::fromUtf8(C.Text));
    EXPECT_EQ(Def.MacroLines.join(QLatin1Char('|')), QString::fromUtf8(C.Lines));
    EXPECT_EQ(Def.TransformMode, C.Mode);
    EXPECT_EQ(Def.HasMode, C.HasMode);
    EXPECT_EQ(Def.NextBatchPath, QString::fromUtf8(C.Next));
    EXPECT_EQ(Def.CommandTitle, QString::fromUtf8(C.Title));
  }
}

TEST(BatchFile, RecognisedByItsJwLine) {
  EXPECT_TRUE(IsJwBatchText(QStringLiteral("#!/bin/sh\nREM #jw\n")));
  EXPECT_FALSE(IsJwBatchText(QStringLiteral("#jw\necho\n")));
  EXPECT_FALSE(IsJwBatchText(QStringLiteral("x\n1234567890#jw\n")));
}

TEST(BatchFile, WindowsBatchFilesAreRefused) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("RUN.BAT"));
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("REM #jw\r\nREM #h0\r\n");
  F.close();
  TBatchDefinition Def;
  QString Error;
  EXPECT_FALSE(LoadBatchFile(Path, Def, Error));
  EXPECT_TRUE(Error.startsWith(QStringLiteral("Windowsのバッチファイル(.bat)は実行できません")));
  EXPECT_FALSE(Def.HasMode);
}

// The first line's program is split off as the system splits it, at a
// space or a tab; what the system runs is not refused.
TEST(BatchFile, InterpreterLineIsSplitAtASpaceOrATab) {
  QTemporaryDir Dir;
  const struct {
    const char* First;
    const char* Problem;  // empty: runs
  } Cases[] = {
      {"#!/bin/sh", ""},
      {"#!/bin/sh\t-e", ""},
      {"#!/bin/sh -e", ""},
      {"#! \t/bin/sh\t -e ", ""},
      {"#!/bin/sh-e", "先頭の行が指定するプログラム /bin/sh-e がありません"},
      {"#!\t", "先頭の行が指定するプログラム  がありません"},
  };
  const QString Path = Dir.filePath(QStringLiteral("run.sh"));
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.First);
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(QByteArray(C.First) + "\n#jw\n#h0\n");
    F.close();
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(BatchRunProblem(Path), QString::fromUtf8(C.Problem));
  }
}

// A batch file that is no regular file is refused without waiting on it.
TEST(BatchFile, ANamedPipeIsRefusedAtOnce) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("run.sh"));
  ASSERT_EQ(mkfifo(QFile::encodeName(Path).constData(), 0700), 0);
  TBatchDefinition Def;
  QString Error;
  EXPECT_FALSE(LoadBatchFile(Path, Def, Error));
  EXPECT_TRUE(Error.contains(QStringLiteral("通常のファイルではありません"))) << Error.toStdString();
  EXPECT_FALSE(BatchRunProblem(Path).isEmpty());
}

TEST(ExternalTransformPrompts, PointLinesBecomePrompts) {
  TExternalTransform T;
  T.Reset(ParseIn(QStringLiteral("/b/"), QStringLiteral("#hcT\n#0\n#1ln\n#2-終点\n#3")));
  TPointPrompt P;
  ASSERT_TRUE(T.PointPrompt(P));
  EXPECT_EQ(P.Text, QStringLiteral("T　No.0 基準点ﾏｳｽ指示 任意(L) / 読取(R)"));
  EXPECT_EQ(T.OriginPoint, 1);
  T.AddPoint({1, 1});
  ASSERT_TRUE(T.PointPrompt(P));
  EXPECT_EQ(P.Text, QStringLiteral("T　 基準線ﾏｳｽ指示 "));
  EXPECT_EQ(P.Kind, 1);
  T.AddPoint({2, 2});
  ASSERT_TRUE(T.PointPrompt(P));
  EXPECT_EQ(P.Text, QStringLiteral("T　-終点"));
  EXPECT_FALSE(P.Band);
  T.AddPoint({3, 3});
  // The sign asked for a band from the point just given.
  ASSERT_TRUE(T.PointPrompt(P));
  EXPECT_TRUE(P.Band);
  EXPECT_EQ(P.BandStart, (TFPoint{3, 3}));
  T.AddPoint({4, 4});
  EXPECT_FALSE(T.PointPrompt(P));
  // Esc forgets the last point and asks for it again.
  EXPECT_TRUE(T.DropPoint());
  EXPECT_EQ(T.RefPointNo, 4);
}

TEST(ExternalTransformPrompts, SwitchTextGoesInFrontOfTheAnswer) {
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerInput(QStringLiteral("5")).AnswerInput(QStringLiteral("/w3"));
  TExternalTransform T;
  T.Reset(ParseIn(QStringLiteral("/b/"), QStringLiteral("#c幅/_/w\n#c高さ/_/h")));
  QString Parameters;
  ASSERT_TRUE(T.AskOptions(Parameters));
  EXPECT_EQ(Parameters, QStringLiteral("/w5 /h/w3"));
}

// A batch file written by hand is read in the encoding its editor wrote:
// its title and prompts are the characters typed.
TEST(BatchFile, ReadInTheEncodingItWasWrittenIn) {
  const QStringList Lines = {QStringLiteral("#!/bin/sh"), QStringLiteral("#jw"), QStringLiteral("#hc扉の変形"),
                             QStringLiteral("#1始点"), QStringLiteral("#h0")};
  QTemporaryDir Dir;
  const auto Files = mvk::test::EveryTextEncoding(Dir.path(), QStringLiteral("run.sh"), Lines);
  ASSERT_GE(Files.size(), 4u);
  for (const auto& F : Files) {
    TBatchDefinition Def;
    QString Error;
    ASSERT_TRUE(LoadBatchFile(F.Path, Def, Error)) << F.Encoding.toStdString() << " " << Error.toStdString();
    EXPECT_EQ(Def.CommandTitle, QStringLiteral("扉の変形")) << F.Encoding.toStdString();
    EXPECT_TRUE(Def.MacroLines.contains(QStringLiteral("1始点"))) << F.Encoding.toStdString();
  }
}
