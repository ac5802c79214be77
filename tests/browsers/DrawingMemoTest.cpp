// The memo readers and the file-kind filter of the drawing-file list.

#include <gtest/gtest.h>

#include "browsers/DrawingMemo.h"
#include "platform/Cp932.h"
#include "tests/browsers/BrowsersTestSupport.h"
#include "tests/support/EveryTextEncoding.h"

namespace {

// Checks the memo readers, the batch-file test and the file-kind filter against small files
// written to a temporary folder. Most tests run a table in which each row gives a file's bytes or
// path and the expected answer. Sjis supplies CP932 bytes for file contents, while expected memos
// stay Unicode, so a match also proves the decoding.
QByteArray Sjis(const QString& Text) { return QByteArray::fromStdString(mvk::QStringToCp932(Text)); }

struct TMemoCase {
  const char* Name;
  const char* File;
  QByteArray Bytes;
  QString Memo;
};

TEST(DrawingMemo, ReadersTakeTheirHeaderFields) {
  const QByteArray Full64(64, 'M');
  // In a native head the memo follows 16 + 4 + 48 = 68 bytes, so cutting the file to 72 leaves
  // four memo bytes, "part". The 64-byte memo fills its field with no zero to end it, so the
  // reader has to stop at the field's width.
  const TMemoCase Cases[] = {
      {"native memo in CP932", "a.mvk", MvkHead(Sjis(QStringLiteral("配置図メモ"))), QStringLiteral("配置図メモ")},
      {"memo all zero", "b.mvk", MvkHead(QByteArray()), QString()},
      {"64 bytes without zero", "c.mvk", MvkHead(Full64), QString(64, QLatin1Char('M'))},
      {"backup read as native", "d.$vk", MvkHead("backup"), QStringLiteral("backup")},
      {"magic differs in case", "e.mvk", MvkHead("x", "Morvek(c)dataMVK"), kBadMvkMemo},
      {"short native file", "f.mvk", MvkHead("partial").left(72), QStringLiteral("part")},
      {"Jw_cad comments joined", "g.jwc", JwcHead("ABC", "DEF"), QStringLiteral("ABCDEF")},
      {"Jw_cad wrong magic", "h.jwc", JwcHead("ABC", "DEF", "jw_cad(c)date"), kBadJwcMemo},
      {"work group", "i.mvg", "Mvk_Work_Group\r\n" + Sjis(QStringLiteral("現場一式")) + "\r\n/a.mvk\r\n",
       QStringLiteral("現場一式")},
      {"work group mark with a blank", "j.mvg", "Mvk_Work_Group \r\nmemo\r\n", kBadMvkMemo},
      {"batch memo", "k.bat", "REM transform\r\n@echo off\r\n  #jw_go\r\n", QStringLiteral("transform")},
  };
  QTemporaryDir Dir;
  for (const TMemoCase& C : Cases) {
    const QString Path = WriteBytes(Dir.filePath(QString::fromUtf8(C.File)), C.Bytes);
    // The old text makes a reader that leaves Memo untouched fail, which matters most for the
    // all-zero memo, where an empty result is expected.
    QString Memo = QStringLiteral("stale");
    // A wrong magic still returns true; the bad header is reported through the memo text instead.
    EXPECT_TRUE(FileMemoOf(Path, Memo)) << C.Name;
    EXPECT_EQ(Memo, C.Memo) << C.Name;
  }
  QString Memo = QStringLiteral("stale");
  ReadMvkFileMemo(Dir.filePath(QStringLiteral("missing.mvk")), Memo);
  EXPECT_TRUE(Memo.isEmpty()) << "a file that cannot be opened has no memo";
}

TEST(DrawingMemo, BatchFilesNeedADirectiveLine) {
  struct TBatch {
    const char* Name;
    QByteArray Bytes;
    bool IsBatch;
  };
  // Positions count from 1 and the # may stand no later than 9: eight digits before it pass, nine
  // do not. Only a line's first # counts: in "x########jw" the eighth # stands at position 9 right
  // before "jw", yet the first one, at position 2, is followed by another # and the line is
  // refused.
  const TBatch Cases[] = {
      {"indented directive", "REM transform\r\n@echo off\r\n  #jw_go\r\n", true},
      {"directive at position 9", "REM t\r\n12345678#jw\r\n", true},
      {"directive at position 10", "REM t\r\n123456789#jw\r\n", false},
      {"only the first line", "#jw first\r\n@echo off\r\n", false},
      {"first # followed by #", "REM t\r\nx########jw\r\n", false},
      {"upper case JW", "REM t\r\n#JW\r\n", false},
      {"empty file", "", false},
      {"no line ends at all", QByteArray(100000, 'x'), false},
  };
  QTemporaryDir Dir;
  for (const TBatch& C : Cases) {
    // Each case overwrites the same t.bat; opening it for writing only empties it first, so no
    // bytes of a longer earlier case remain.
    const QString Path = WriteBytes(Dir.filePath(QStringLiteral("t.bat")), C.Bytes);
    QString Memo;
    EXPECT_EQ(IsJwBatchFile(Path, Memo), C.IsBatch) << C.Name;
  }
}

// The first line of a batch file names it in the encoding its editor wrote.
TEST(DrawingMemo, BatchMemoReadInTheEncodingItWasWrittenIn) {
  QTemporaryDir Dir;
  const auto Files =
      mvk::test::EveryTextEncoding(Dir.path(), QStringLiteral("t.bat"), {QStringLiteral("REM 扉の変形"), QStringLiteral("#jw")});
  // Without this check a short or empty list would let the loop pass having tested little or
  // nothing.
  ASSERT_GE(Files.size(), 4u);
  for (const auto& F : Files) {
    // UTF-16 holds a NUL in every character: no batch file a shell runs.
    if (F.Bytes.contains('\0')) continue;
    QString Memo;
    EXPECT_TRUE(IsJwBatchFile(F.Path, Memo)) << F.Encoding.toStdString();
    EXPECT_EQ(Memo, QStringLiteral("扉の変形")) << F.Encoding.toStdString();
  }
}

TEST(DrawingMemo, FilterAdmitsTheKindsOfItsBits) {
  QTemporaryDir Dir;
  const QString Batch = WriteBytes(Dir.filePath(QStringLiteral("go.bat")), "REM x\r\n#jw\r\n");
  const QString Plain = WriteBytes(Dir.filePath(QStringLiteral("plain.bat")), "echo hi\r\n");
  QDir(Dir.path()).mkdir(QStringLiteral("sub"));
  // Kinds is a set of bits, so 11 is 8 + 2 + 1 and 0 sets no restriction on notes.txt. Only the
  // two batch files and the folder sub exist on disk; the other rows are judged by a path with no
  // file behind it. Bit 16 depends on content, since both batch files end in .bat and only the one
  // with a #jw line is kept.
  const struct {
    uint8_t Kinds;
    QString Path;
    bool Kept;
  } Cases[] = {
      {3, Dir.filePath(QStringLiteral("a.mvk")), true},
      {3, Dir.filePath(QStringLiteral("b.MVK")), true},
      {3, Dir.filePath(QStringLiteral("c.jwc")), true},
      {3, Dir.filePath(QStringLiteral("d.$vk")), false},
      {3, Dir.filePath(QStringLiteral("sub")), false},
      {11, Dir.filePath(QStringLiteral("e.mvg")), true},
      {11, Dir.filePath(QStringLiteral("notes.txt")), false},
      {0, Dir.filePath(QStringLiteral("notes.txt")), true},
      {16, Batch, true},
      {16, Plain, false},
      {4, Dir.filePath(QStringLiteral("d.$vk")), true},
  };
  for (const auto& C : Cases) {
    // The cast prints the kinds as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(MatchesFileKinds(C.Kinds, C.Path), C.Kept) << int(C.Kinds) << " " << C.Path.toStdString();
  }
}

}  // namespace
