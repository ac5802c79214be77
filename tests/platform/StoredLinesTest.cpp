// Files of paths: Shift-JIS while every line fits it, UTF-8 behind the byte
// order mark otherwise, and both forms read back as they were written.

#include <QBuffer>
#include <gtest/gtest.h>

#include "platform/Cp932.h"
#include "platform/StoredLines.h"

namespace {

QStringList ReadBack(QByteArray Bytes, qint64 MaxBytes = 4096) {
  QBuffer Buffer(&Bytes);
  EXPECT_TRUE(Buffer.open(QIODevice::ReadOnly));
  mvk::TStoredLineReader Reader(Buffer);
  QStringList Lines;
  while (!Reader.AtEnd()) Lines << Reader.Next(MaxBytes);
  return Lines;
}

}  // namespace

TEST(StoredLines, EveryPathReadsBackAsItWasWritten) {
  const QStringList Cases[] = {
      {"Mvk_Work_Group", "現場 A", "/home/u/図面/k.mvk"},
      {"Mvk_Work_Group", "", "/home/u/b/한글폴더/k.mvk", "/home/u/plans/a.mvk"},
      {"/home/u/Été/café.mvk"},
      {"①㎡", "髙橋"},  // Microsoft's own characters of code page 932
      {},
  };
  for (const QStringList& Lines : Cases) {
    const QByteArray Bytes = mvk::EncodeStoredLines(Lines);
    EXPECT_EQ(ReadBack(Bytes), Lines) << Lines.join('|').toStdString();
    EXPECT_EQ(mvk::DecodeStoredText(Bytes), Lines.isEmpty() ? QString() : Lines.join("\r\n") + "\r\n");
  }
}

TEST(StoredLines, ShiftJisWhereItFitsAndUtf8OnlyWhereItDoesNot) {
  EXPECT_EQ(mvk::EncodeStoredLines({"a", "図面"}), QByteArray::fromStdString(mvk::Utf8ToCp932("a\r\n図面\r\n")));
  EXPECT_EQ(mvk::EncodeStoredLines({"図面", "한글"}), QByteArray("\xEF\xBB\xBF") + QString("図面\r\n한글\r\n").toUtf8());
  EXPECT_TRUE(mvk::FitsCp932("C:\\図面\\①.mvk"));
  EXPECT_FALSE(mvk::FitsCp932("é"));
  EXPECT_FALSE(mvk::FitsCp932("?한"));
}

TEST(StoredLines, FilesWrittenBeforeStillRead) {
  // Shift-JIS with CR LF, LF alone and no ending on the last line.
  const QByteArray Old = QByteArray::fromStdString(mvk::Utf8ToCp932("Mvk_Work_Group\r\nメモ\n/a/図.mvk"));
  EXPECT_EQ(ReadBack(Old), QStringList({"Mvk_Work_Group", "メモ", "/a/図.mvk"}));
}
