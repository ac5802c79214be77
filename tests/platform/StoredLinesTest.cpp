// Files of lines as users and other programs keep them: read in the
// encoding they are in, written back in it with the bytes of every line
// nobody changed, and a line the encoding cannot hold refused before
// anything is written. A new file is Shift-JIS while every line fits it,
// else UTF-8 behind the byte order mark.

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Cp932.h"
#include "platform/StoredLines.h"

namespace {

using mvk::TLineEncoding;

QByteArray Sjis(const char* Utf8) { return QByteArray::fromStdString(mvk::Utf8ToCp932(Utf8)); }
QByteArray Mark() { return QByteArray(mvk::kUtf8Mark); }
QByteArray Utf16Le(const QString& Text) { return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringConverter::Utf16LE)(Text); }
QByteArray Utf16Be(const QString& Text) { return QByteArray("\xFE\xFF", 2) + QStringEncoder(QStringConverter::Utf16BE)(Text); }

// The byte order mark Bytes begin with, if any.
QByteArray MarkOf(const QByteArray& Bytes) {
  if (Bytes.startsWith(Mark())) return Mark();
  if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) return Bytes.left(2);
  return QByteArray();
}

mvk::TStoredLines Decoded(const QByteArray& Bytes) {
  mvk::TStoredLines Read;
  QString Reason;
  EXPECT_TRUE(mvk::DecodeStoredLines(Bytes, Read, Reason)) << Reason.toStdString();
  return Read;
}

QByteArray Encoded(const QStringList& Lines, const mvk::TStoredLines& Read) {
  QByteArray Bytes;
  QString Reason;
  EXPECT_TRUE(mvk::EncodeStoredLines(Lines, Read, Bytes, Reason)) << Reason.toStdString();
  return Bytes;
}

TEST(StoredLines, ANewFileIsShiftJisWhereItFitsAndUtf8OnlyWhereItDoesNot) {
  EXPECT_EQ(mvk::EncodeStoredLines({"a", "図面"}), Sjis("a\r\n図面\r\n"));
  EXPECT_EQ(mvk::EncodeStoredLines({"①㎡", "髙橋"}), Sjis("①㎡\r\n髙橋\r\n"));
  EXPECT_EQ(mvk::EncodeStoredLines({"図面", "한글"}), Mark() + QString("図面\r\n한글\r\n").toUtf8());
  EXPECT_EQ(mvk::EncodeStoredLines({"/home/u/Été/café.mvk"}), Mark() + QString("/home/u/Été/café.mvk\r\n").toUtf8());
  EXPECT_TRUE(mvk::EncodeStoredLines({}).isEmpty());
  EXPECT_TRUE(mvk::FitsCp932("C:\\図面\\①.mvk"));
  EXPECT_FALSE(mvk::FitsCp932("é"));
  EXPECT_FALSE(mvk::FitsCp932("?한"));
}

// Every form a file of lines is found in: what it reads as, that it comes
// back byte for byte when nothing changed, and that a line added goes in
// first in the file's own encoding and line ending.
TEST(StoredLines, EveryFileKeepsItsFormWhenWrittenBack) {
  const struct {
    const char* Name;
    QByteArray Bytes;
    QStringList Lines;
    TLineEncoding Encoding;
    QString Added;        // a line the encoding holds
    QByteArray AddedAs;   // ... as it is written, with its ending
  } Cases[] = {
      {"Shift-JIS, CR LF", Sjis("和室\r\n洋間\r\n"), {"和室", "洋間"}, TLineEncoding::Cp932, "台所", Sjis("台所\r\n")},
      {"UTF-8 without the mark, LF", QString("和室\n洋間\n").toUtf8(), {"和室", "洋間"}, TLineEncoding::Utf8, "한글",
       QString("한글\n").toUtf8()},
      {"UTF-8 behind the mark that fits Shift-JIS", Mark() + QString("和室\r\n").toUtf8(), {"和室"},
       TLineEncoding::Utf8Mark, "台所", QString("台所\r\n").toUtf8()},
      {"Latin-1, LF", QByteArray("caf\xE9\nna\xEFve\n"), {"café", "naïve"}, TLineEncoding::Latin1, "Été",
       QByteArray("\xC9t\xE9\n")},
      {"ASCII, CR", QByteArray("a\rb\r"), {"a", "b"}, TLineEncoding::Ascii, "図面", Sjis("図面\r")},
      {"no ending on the last line", Sjis("和室\r\n洋間"), {"和室", "洋間"}, TLineEncoding::Cp932, "台所",
       Sjis("台所\r\n")},
      {"mixed endings", Sjis("a\r\nb\nc\r"), {"a", "b", "c"}, TLineEncoding::Ascii, "d", QByteArray("d\r\n")},
      {"empty lines", QByteArray("\r\n\r\nx\r\n"), {"", "", "x"}, TLineEncoding::Ascii, "y", QByteArray("y\r\n")},
      // NEC's duplicate of "∵" reads as the character, which code page 932
      // writes at its other place: a line nobody changed keeps its bytes.
      {"Shift-JIS with NEC duplicates", QByteArray("\x87\x9A\r\n"), {"∵"}, TLineEncoding::Cp932, "∴",
       Sjis("∴\r\n")},
      {"empty", QByteArray(), {}, TLineEncoding::Ascii, "x", QByteArray("x\r\n")},
      // Notepad's "Unicode": two bytes a character, the endings too.
      {"UTF-16 LE behind the mark, CR LF", Utf16Le("和室\r\n한글\r\n"), {"和室", "한글"}, TLineEncoding::Utf16Le, "台所",
       Utf16Le("台所\r\n").mid(2)},
      {"UTF-16 BE behind the mark, LF, unended", Utf16Be("a\n𠮷野家"), {"a", "𠮷野家"}, TLineEncoding::Utf16Be, "é",
       Utf16Be("é\n").mid(2)},
      // Notepad ends no line of its own: a line added takes the ending a
      // new file has, two bytes a character as well.
      {"UTF-16 LE behind the mark, one line unended", Utf16Le("和室"), {"和室"}, TLineEncoding::Utf16Le, "台所",
       Utf16Le("台所\r\n").mid(2)},
      {"UTF-16 BE, the mark alone", Utf16Be(""), {}, TLineEncoding::Utf16Be, "é", Utf16Be("é\r\n")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const mvk::TStoredLines Read = Decoded(Case.Bytes);
    EXPECT_EQ(Read.Lines, Case.Lines);
    EXPECT_EQ(Read.Encoding, Case.Encoding);
    EXPECT_EQ(Encoded(Read.Lines, Read), Case.Bytes);
    // Added first: the file's bytes follow it unchanged, the mark first.
    const QByteArray Head = MarkOf(Case.Bytes);
    const QByteArray Body = Case.Bytes.mid(Head.size());
    const QByteArray Added = Encoded(QStringList{Case.Added} + Read.Lines, Read);
    if (Case.Lines.isEmpty()) {
      EXPECT_EQ(Added, Case.AddedAs);
    } else {
      EXPECT_EQ(Added, Head + Case.AddedAs + Body);
    }
    EXPECT_EQ(Decoded(Added).Lines, QStringList{Case.Added} + Case.Lines);
  }
}

TEST(StoredLines, ALineTheFileCannotHoldIsRefusedNamingItsCharacters) {
  const struct {
    QByteArray Bytes;
    QString Line;
    QString Says;
  } Cases[] = {
      {Sjis("和室\r\n"), "Café ①",
       "「Café ①」には、このファイルの文字コード（Shift-JIS）で書けない文字（é）があるため保存できません。"},
      {Sjis("和室\r\n"), "한글한", "「한글한」には、このファイルの文字コード（Shift-JIS）で書けない文字（한 글）があるため保存できません。"},
      {QByteArray("caf\xE9\n"), "和室", "「和室」には、このファイルの文字コード（Latin-1）で書けない文字（和 室）があるため保存できません。"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Line.toStdString());
    const mvk::TStoredLines Read = Decoded(Case.Bytes);
    QByteArray Bytes("left over");
    QString Reason;
    EXPECT_FALSE(mvk::EncodeStoredLines(QStringList{Case.Line} + Read.Lines, Read, Bytes, Reason));
    EXPECT_EQ(Reason, Case.Says);
    EXPECT_TRUE(Bytes.isEmpty());
  }
}

TEST(StoredLines, BytesThatAreNoTextOfTheirMarkAreRefusedNotReplaced) {
  mvk::TStoredLines Read;
  QString Reason;
  EXPECT_FALSE(mvk::DecodeStoredLines(Mark() + QByteArray("ok\r\n\xFF\xFE\r\n"), Read, Reason));
  EXPECT_EQ(Reason, QStringLiteral("ファイルの先頭に UTF-8 の印（BOM）がありますが、UTF-8 として読めないバイトを含んでいます。"));
  EXPECT_TRUE(Read.Lines.isEmpty());
  // Half a UTF-16 character behind its mark; UTF-16 without its mark,
  // whose NUL bytes no one-byte encoding has: an added line would be
  // spliced into it one byte a character; UTF-32, whose mark begins with
  // UTF-16's and whose characters read as UTF-16 with a NUL after each,
  // into which an added line would be spliced two bytes a character.
  const QByteArray NoUtf16[] = {Utf16Le("和室\r\n") + "x", QStringEncoder(QStringConverter::Utf16LE)(u"和室\r\n"),
                                QStringEncoder(QStringConverter::Utf32LE)(u"\uFEFFab\r\n")};
  const QString Says[] = {
      QStringLiteral("ファイルの先頭に UTF-16 の印（BOM）がありますが、UTF-16 として読めないバイトを含んでいます。"),
      QStringLiteral("テキストとして読めないバイト（NUL）を含んでいます。UTF-16 のファイルは先頭に BOM を付けて保存してください。"),
      QStringLiteral("ファイルの先頭に UTF-16 の印（BOM）がありますが、UTF-16 として読めないバイトを含んでいます。")};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(mvk::DecodeStoredLines(NoUtf16[i], Read, Reason));
    EXPECT_EQ(Reason, Says[i]);
  }
  // Without a mark every byte is text of some encoding: no U+FFFD ever.
  for (const QByteArray& Bytes : {QByteArray("\x81\r\n"), QByteArray("\xFF\x80"), QByteArray("\x80\x81\x82")}) {
    for (const QString& Line : Decoded(Bytes).Lines) EXPECT_FALSE(Line.contains(QChar::ReplacementCharacter));
  }
}

// Random lists in random encodings, edited at random: a line kept keeps its
// bytes, what is written reads back as the list, in the same encoding.
TEST(StoredLines, RandomEditsKeepEveryUnchangedLineAndTheEncoding) {
  // MORVEK_LINES_SEEDS widens the run.
  const int Seeds = std::max(40, qEnvironmentVariableIntValue("MORVEK_LINES_SEEDS"));
  const QStringList Alphabet = {"a", "Z", " ", "和", "室", "①", "ｱ", "é", "ß", "한", "∵"};
  const TLineEncoding Encodings[] = {TLineEncoding::Cp932,  TLineEncoding::Utf8,    TLineEncoding::Utf8Mark,
                                     TLineEncoding::Latin1, TLineEncoding::Utf16Le, TLineEncoding::Utf16Be};
  const char* const Breaks[] = {"\r\n", "\n", "\r"};
  for (int Seed = 1; Seed <= Seeds; ++Seed) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    QRandomGenerator Random(static_cast<quint32>(Seed));
    const TLineEncoding Encoding = Encodings[Random.bounded(6)];
    const QByteArray Break = Breaks[Random.bounded(3)];
    const auto Holds = [Encoding](const QString& Line) {
      if (Encoding == TLineEncoding::Cp932) return mvk::FitsCp932(Line);
      if (Encoding == TLineEncoding::Latin1) return std::all_of(Line.begin(), Line.end(), [](QChar C) { return C.unicode() <= 0xFF; });
      return true;
    };
    const auto RandomLine = [&] {
      QString Line;
      const int Length = Random.bounded(1, 6);
      for (int i = 0; i < Length; ++i) Line += Alphabet[Random.bounded(Alphabet.size())];
      return Line;
    };
    // A file in that encoding, with at least one character beyond ASCII so
    // that the encoding shows.
    QStringList Lines;
    const QString Marker = Encoding == TLineEncoding::Latin1 ? "é" : Encoding == TLineEncoding::Cp932 ? "和" : "한";
    Lines << Marker;
    for (int i = Random.bounded(6); i > 0; --i) {
      const QString Line = RandomLine();
      if (Holds(Line)) Lines << Line;
    }
    const auto Written = [&](const QStringList& These) {
      if (Encoding == TLineEncoding::Utf16Le || Encoding == TLineEncoding::Utf16Be) {
        const QString Text = These.join(QString::fromLatin1(Break)) + (These.isEmpty() ? "" : QString::fromLatin1(Break));
        return Encoding == TLineEncoding::Utf16Le ? Utf16Le(Text) : Utf16Be(Text);
      }
      QByteArray Bytes = Encoding == TLineEncoding::Utf8Mark ? Mark() : QByteArray();
      for (const QString& Line : These) {
        Bytes += Encoding == TLineEncoding::Cp932    ? QByteArray::fromStdString(mvk::QStringToCp932(Line))
                 : Encoding == TLineEncoding::Latin1 ? Line.toLatin1()
                                                     : Line.toUtf8();
        Bytes += Break;
      }
      return Bytes;
    };
    const mvk::TStoredLines Read = Decoded(Written(Lines));
    ASSERT_EQ(Read.Lines, Lines);
    ASSERT_EQ(Read.Encoding, Encoding);
    // Edits: add, change, delete, move.
    QStringList Edited = Lines;
    for (int i = Random.bounded(1, 5); i > 0; --i) {
      const int At = Random.bounded(static_cast<int>(Edited.size()) + 1);
      const bool On = At < Edited.size();
      switch (Random.bounded(4)) {
        case 0: Edited.insert(At, RandomLine()); break;
        case 1: if (On) Edited[At] = RandomLine(); break;
        case 2: if (On) Edited.removeAt(At); break;
        default: if (On) Edited.move(At, 0); break;
      }
    }
    QByteArray Bytes;
    QString Reason;
    const bool AllHeld = std::all_of(Edited.begin(), Edited.end(), [&](const QString& L) { return Holds(L); });
    ASSERT_EQ(mvk::EncodeStoredLines(Edited, Read, Bytes, Reason), AllHeld) << Reason.toStdString();
    if (!AllHeld) {
      EXPECT_TRUE(Bytes.isEmpty());
      continue;
    }
    // Written as a program writing that encoding from the start would.
    EXPECT_EQ(Bytes, Written(Edited));
    // Latin-1 reads as another encoding where its bytes happen to be one.
    if (Encoding != TLineEncoding::Latin1) {
      EXPECT_EQ(Decoded(Bytes).Lines, Edited);
    }
  }
}

TEST(StoredLines, SavingOverAFileKeepsItsFormAndRefusesWhatItCannotKeep) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("Dirs3.tre"));
  const QByteArray Latin("caf\xE9\nthe\n");
  {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Latin);
  }
  QString Reason;
  ASSERT_TRUE(mvk::SaveStoredLines(Path, {"café", "the"}, 4096, Reason)) << Reason.toStdString();
  const auto FileBytes = [&Path] {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  };
  EXPECT_EQ(FileBytes(), Latin);
  ASSERT_TRUE(mvk::SaveStoredLines(Path, {"naïve", "café", "the"}, 4096, Reason));
  EXPECT_EQ(FileBytes(), QByteArray("na\xEFve\n") + Latin);
  EXPECT_FALSE(mvk::SaveStoredLines(Path, {"和室", "café"}, 4096, Reason));
  EXPECT_EQ(FileBytes(), QByteArray("na\xEFve\n") + Latin);
  // A file that cannot be read as lines is never replaced by what was made
  // of it.
  EXPECT_FALSE(mvk::SaveStoredLines(Path, {"x"}, 8, Reason));
  EXPECT_TRUE(Reason.startsWith(QStringLiteral("ファイルが大きすぎます")));
  EXPECT_EQ(FileBytes(), QByteArray("na\xEFve\n") + Latin);
  // A new file takes the form asked for it.
  const QString Name = Dir.filePath(QStringLiteral("Zu_name.dat"));
  ASSERT_TRUE(mvk::SaveStoredLines(Name, {"扉"}, 4096, Reason, mvk::NewStoredLines(false)));
  QFile Made(Name);
  ASSERT_TRUE(Made.open(QIODevice::ReadOnly));
  EXPECT_EQ(Made.readAll(), Sjis("扉"));
}

}  // namespace
