// The diagnostic tools run as programs: mvkdump on the fixtures against
// their expected text, conversion with --write, its failures and exit codes,
// and the escapes of the dump format.
//
// The fixture all.mvk is the sample drawing "all" as the writer writes it;
// after a deliberate change to the format or the samples, renew it with
//   mvksamples DIR && cp DIR/all.mvk tests/tools/fixtures/ &&
//   mvkdump tests/tools/fixtures/all.mvk > tests/tools/fixtures/all.txt
// and read the difference of all.txt before committing it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <QRegularExpression>
#include <map>

#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkNativeWriter.h"
#include "platform/Cp932.h"
#include "tools/mvkdump/MvkDump.h"
#include "tools/mvkdump/SampleDrawings.h"
#include "tests/tools/ToolRun.h"

namespace {

QByteArray Bytes(const QString& Path) {
  QFile F(Path);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A file of Contents named Name in Dir.
QString PutFile(const QTemporaryDir& Dir, const char* Name, const QByteArray& Contents) {
  const QString Path = Dir.filePath(Name);
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Contents);
  return Path;
}

// The expected dump with its first line (the file name) replaced.
QByteArray WithFileLine(QByteArray Dump, const QByteArray& Line) {
  const qsizetype End = Dump.indexOf('\n');
  return Line + Dump.mid(End);
}

TEST(MvkDump, TheFixtureDumpsAsExpectedAndTheMissingPictureIsReported) {
  const TRun R = RunTool(MVKDUMP_PATH, {Fixture("all.mvk")});
  EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
  EXPECT_EQ(R.Out, Bytes(Fixture("all.txt")));
  EXPECT_TRUE(R.Err.contains(QStringLiteral("見つからない画像（記録されたまま残します）: /nonexistent/morvek/site.png")))
      << R.Err.toStdString();
}

TEST(MvkDump, TheFixtureIsWhatTheWriterWritesForTheSample) {
  std::vector<uint8_t> Written;
  ASSERT_TRUE(WriteNativeDrawing(Written, *SampleDrawing("all")));
  const QByteArray Fix = Bytes(Fixture("all.mvk"));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Written.data()), static_cast<qsizetype>(Written.size())), Fix);
}

// Converting to the same format through --write changes nothing: the bytes
// and the dump of the copy are the original's.
TEST(MvkDump, WriteCopiesTheDrawingThroughTheWriterOfTheExtension) {
  QTemporaryDir Dir;
  for (const char* Name : {"copy.mvk", "copy.$vk", "COPY.MVK"}) {
    const QString Out = Dir.filePath(Name);
    const TRun R = RunTool(MVKDUMP_PATH, {Fixture("all.mvk"), "--write", Out});
    EXPECT_EQ(R.Exit, 0) << Name << R.Err.toStdString();
    EXPECT_EQ(Bytes(Out), Bytes(Fixture("all.mvk"))) << Name;
    const TRun Again = RunTool(MVKDUMP_PATH, {Out});
    EXPECT_EQ(Again.Exit, 0);
    const QByteArray NameLine = QByteArray("file \"") + (std::string(Name) == "copy.$vk" ? "copy.mvk" : Name) + "\"";
    EXPECT_EQ(Again.Out, WithFileLine(Bytes(Fixture("all.txt")), NameLine)) << Name;
  }
}

// The other formats of the component are read and written by extension;
// what each keeps of a drawing is its own reader's and writer's affair.
TEST(MvkDump, ReadsAndWritesTheOtherFormatsByExtension) {
  const QString Fixtures = QString::fromUtf8(qgetenv("MORVEK_FIXTURES"));
  const QString Base = Fixtures.isEmpty() ? QStringLiteral(TOOLS_TEST_DIR "/../fixtures") : Fixtures;
  for (const char* Name : {"jwc/dos_old.jwc", "dxf/small_r14.dxf"}) {
    const TRun R = RunTool(MVKDUMP_PATH, {Base + "/" + Name});
    EXPECT_EQ(R.Exit, 0) << Name << R.Err.toStdString();
    EXPECT_TRUE(R.Out.startsWith("file \"" + QFileInfo(Name).fileName().toUtf8() + "\"\n")) << Name;
  }
  QTemporaryDir Dir;
  for (const char* Name : {"all.jwc", "all.dxf"}) {
    const QString Out = Dir.filePath(Name);
    const TRun W = RunTool(MVKDUMP_PATH, {Fixture("all.mvk"), "--write", Out});
    EXPECT_EQ(W.Exit, 0) << Name << W.Err.toStdString();
    // What the format leaves out is named as the save's question names it.
    EXPECT_TRUE(W.Err.contains(QStringLiteral("mvkdump: 保存されないもの: 画像（保存されません）：1個\n")))
        << Name << W.Err.toStdString();
    const TRun R = RunTool(MVKDUMP_PATH, {Out});
    EXPECT_EQ(R.Exit, 0) << Name << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains("\nlines[0] line ")) << Name;
  }
}

TEST(MvkDump, FailuresExitWithTheComponentsErrorAndNeverAsk) {
  QTemporaryDir Dir;
  const QString NotADrawing = PutFile(Dir, "text.mvk", "this is not a drawing, only some text that is long enough");
  const QString Truncated = PutFile(Dir, "short.mvk", Bytes(Fixture("all.mvk")).left(8000));
  const struct {
    const char* Name;
    QStringList Args;
    int Exit;
    const char* Says;  // on standard error
  } Cases[] = {
      {"no such file", {Dir.filePath("none.mvk")}, 1, "none.mvk"},
      {"not a drawing", {NotADrawing}, 1, "読み込みエラー 10"},
      {"truncated", {Truncated}, 1, "short.mvk: 図面ファイルが壊れているか途中で切れているため"},
      {"no reader", {Dir.filePath("x.zzz")}, 1, "この種類のファイルは読み込めません"},
      {"no writer", {Fixture("all.mvk"), "--write", Dir.filePath("x.zzz")}, 1, "この種類のファイルには書き込めません"},
      {"cannot create", {Fixture("all.mvk"), "--write", NotADrawing + "/x.mvk"}, 1, "ファイルを保存できませんでした。"},
      {"no arguments", {}, 2, "usage"},
      {"bad option", {Fixture("all.mvk"), "--wrote", Dir.filePath("x.mvk")}, 2, "usage"},
  };
  for (const auto& C : Cases) {
    const TRun R = RunTool(MVKDUMP_PATH, C.Args);
    EXPECT_EQ(R.Exit, C.Exit) << C.Name;
    EXPECT_TRUE(R.Err.contains(QString::fromUtf8(C.Says))) << C.Name << ": " << R.Err.toStdString();
    if (C.Exit == 1 && !C.Args.contains("--write")) {
      EXPECT_TRUE(R.Out.isEmpty()) << C.Name;
    }
  }
}

// A named pipe under a drawing's name is refused at its open, whatever the
// format, instead of waiting for a writer for ever; so are a folder and a
// device.
TEST(MvkDump, WhatIsNoRegularFileIsRefusedAtOnce) {
  QTemporaryDir Dir;
  for (const char* Name : {"x.mvk", "x.$vk", "x.jwc", "x.dxf", "x.sfc", "x.p21"}) {
    SCOPED_TRACE(Name);
    const QString Pipe = Dir.filePath(Name);
    ASSERT_EQ(mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
    const TRun R = RunTool(MVKDUMP_PATH, {Pipe});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_TRUE(R.Err.contains(QStringLiteral("通常のファイルではありません"))) << R.Err.toStdString();
  }
  const QString Folder = Dir.filePath("plan.dxf");
  ASSERT_TRUE(QDir().mkdir(Folder));
  const QString Device = Dir.filePath("zero.mvk");
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Device));
  for (const QString& Path : {Folder, Device}) {
    const TRun R = RunTool(MVKDUMP_PATH, {Path});
    EXPECT_EQ(R.Exit, 1) << Path.toStdString();
    EXPECT_FALSE(R.Err.isEmpty());
  }
}

// A drawing the component refuses is named in the program's language,
// whatever its format.
TEST(MvkDump, RefusalsAreInJapanese) {
  QTemporaryDir Dir;
  const QString Short = PutFile(Dir, "short.dxf", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n");
  const TRun R = RunTool(MVKDUMP_PATH, {Short});
  EXPECT_TRUE(R.Err.contains(QStringLiteral("ENTITIESセクションがありません"))) << R.Err.toStdString();
}

TEST(MvkDump, SamplesAreWrittenOnePerFile) {
  QTemporaryDir Dir;
  const TRun R = RunTool(MVKSAMPLES_PATH, {Dir.filePath("seeds")});
  ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
  for (const auto& [Name, Doc] : SampleDrawings()) {
    const QString File = Dir.filePath("seeds/" + QString::fromStdString(Name) + ".mvk");
    const TRun D = RunTool(MVKDUMP_PATH, {File});
    EXPECT_EQ(D.Exit, 0) << Name;
    EXPECT_TRUE(D.Out.contains("file \"" + Name + ".mvk\"")) << Name;
  }
}

// Texts reach the dump as UTF-8 with every unprintable character escaped,
// so one entity is always one line.
TEST(MvkDump, TextsAreQuotedWithEscapes) {
  const struct {
    std::string Cp932;
    const char* Shown;
  } Cases[] = {
      {mvk::Utf8ToCp932("髙橋①㎡"), "\"髙橋①㎡\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"line\nbreak\ttab", "\"line\\u000Abreak\\u0009tab\""},
      {std::string("\x81", 1), "\"\\uFFFD\""},
  };
  for (const auto& C : Cases) {
    const TMvkText T({1, 2}, 0, 2, C.Cp932, 0.0f, {3, 2}, 0, 4, 5);
    const std::string Line = DescribeEntity(T);
    EXPECT_NE(Line.find(std::string("text=") + C.Shown), std::string::npos) << Line;
    EXPECT_EQ(Line.find('\n'), std::string::npos);
    EXPECT_EQ(Line.rfind("text g=5 l=4 c=", 0), 0u) << Line;
  }
}

// A file read by the tool goes into the window's new drawing: an SXF
// file's texts keep their sizes when written as another format, whose
// texts take the sizes of the text kinds the new drawing has.
TEST(MvkDump, ConvertedTextsKeepTheirSizes) {
  const QString Fixtures = QString::fromUtf8(qgetenv("MORVEK_FIXTURES"));
  const QString Base = Fixtures.isEmpty() ? QStringLiteral(TOOLS_TEST_DIR "/../fixtures") : Fixtures;
  QTemporaryDir Dir;
  for (const char* Name : {"sample.jwc", "sample.mvk"}) {
    const QString Out = Dir.filePath(Name);
    const TRun W = RunTool(MVKDUMP_PATH, {"--quiet", Base + "/sxf/D0LS004Z.SFC", "--write", Out});
    ASSERT_EQ(W.Exit, 0) << Name << W.Err.toStdString();
    const TRun R = RunTool(MVKDUMP_PATH, {Out});
    ASSERT_EQ(R.Exit, 0) << Name << R.Err.toStdString();
    std::map<int, int> KindHeights;
    static const QRegularExpression Kind(QStringLiteral("^textkind (\\d+) colour \\d+ height (-?\\d+)"));
    static const QRegularExpression Text(QStringLiteral("^texts\\[\\d+\\] text .* kind=(\\d+) .*"));
    static const QRegularExpression OwnHeight(QStringLiteral(" h=(-?\\d+) "));
    int Texts = 0;
    for (const QString& Line : QString::fromUtf8(R.Out).split(QLatin1Char('\n'))) {
      if (const auto M = Kind.match(Line); M.hasMatch()) KindHeights[M.captured(1).toInt()] = M.captured(2).toInt();
      const auto T = Text.match(Line);
      if (!T.hasMatch()) continue;
      ++Texts;
      const int K = T.captured(1).toInt() % 100;
      const auto H = OwnHeight.match(Line);
      const int Height = K == 0 && H.hasMatch() ? H.captured(1).toInt() : KindHeights[K];
      EXPECT_GT(Height, 0) << Name << ": " << Line.toStdString();
    }
    EXPECT_GT(Texts, 300) << Name;
  }
}

}  // namespace
