#include "platform/StoredLines.h"

#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>

#include "platform/BoundedRead.h"
#include "platform/Cp932.h"
#include "platform/RegularFile.h"
#include "platform/SafeSaveFile.h"

namespace mvk {

namespace {

const QByteArray& Utf8Mark() {
  static const QByteArray Mark(kUtf8Mark);
  return Mark;
}

const QByteArray& Utf16LeMark() {
  static const QByteArray Mark("\xFF\xFE", 2);
  return Mark;
}

const QByteArray& Utf16BeMark() {
  static const QByteArray Mark("\xFE\xFF", 2);
  return Mark;
}

bool IsUtf16(TLineEncoding Encoding) {
  return Encoding == TLineEncoding::Utf16Le || Encoding == TLineEncoding::Utf16Be;
}

QStringConverter::Encoding Utf16Of(TLineEncoding Encoding) {
  return Encoding == TLineEncoding::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

// The mark a file of Encoding begins with; empty for those without one.
QByteArray MarkOf(TLineEncoding Encoding) {
  switch (Encoding) {
    case TLineEncoding::Utf8Mark: return Utf8Mark();
    case TLineEncoding::Utf16Le: return Utf16LeMark();
    case TLineEncoding::Utf16Be: return Utf16BeMark();
    default: return QByteArray();
  }
}

bool IsAscii(const QByteArray& Bytes) {
  return std::all_of(Bytes.begin(), Bytes.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

bool IsAscii(const QString& Text) {
  return std::all_of(Text.begin(), Text.end(), [](QChar C) { return C.unicode() < 0x80; });
}

// Text of Bytes when they are UTF-8 through and through.
bool DecodeUtf8(const QByteArray& Bytes, QString& Text) {
  QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  Text = Decoder(Bytes);
  return !Decoder.hasError();
}

// Code page 932 maps no byte sequence to U+FFFD: one in the text is a
// sequence the code page does not have.
bool DecodeCp932(const QByteArray& Bytes, QString& Text) {
  Text = Cp932ToQString(Bytes.toStdString());
  return !Text.contains(QChar::ReplacementCharacter);
}

// The encoding a file's mark declares; Ascii when it has none (the bytes
// then tell).
TLineEncoding MarkedEncoding(const QByteArray& Bytes) {
  if (Bytes.startsWith(Utf8Mark())) return TLineEncoding::Utf8Mark;
  if (Bytes.startsWith(Utf16LeMark())) return TLineEncoding::Utf16Le;
  if (Bytes.startsWith(Utf16BeMark())) return TLineEncoding::Utf16Be;
  return TLineEncoding::Ascii;
}

// True when Body is whole UTF-16 code units of Encoding's byte order and
// holds no NUL, which is no character of a text: UTF-32, whose mark begins
// with UTF-16's, has one after each of its characters.
bool DecodeUtf16(const QByteArray& Body, TLineEncoding Encoding) {
  if (Body.size() % 2 != 0) return false;
  QStringDecoder Decoder(Utf16Of(Encoding), QStringDecoder::Flag::Stateless);
  const QString Text = Decoder(Body);
  return !Decoder.hasError() && !Text.contains(QChar(u'\0'));
}

// Which encoding the bytes after a mark are in, and their text.
TLineEncoding FindEncoding(const QByteArray& Bytes, QString& Text) {
  if (IsAscii(Bytes)) {
    Text = QString::fromLatin1(Bytes);
    return TLineEncoding::Ascii;
  }
  // Shift-JIS text is almost never UTF-8 as well: its lead bytes 81-9F
  // are continuation bytes there. Latin-1 takes every byte.
  if (DecodeUtf8(Bytes, Text)) return TLineEncoding::Utf8;
  if (DecodeCp932(Bytes, Text)) return TLineEncoding::Cp932;
  Text = QString::fromLatin1(Bytes);
  return TLineEncoding::Latin1;
}

QString DecodeLine(const QByteArray& Raw, TLineEncoding Encoding) {
  switch (Encoding) {
    case TLineEncoding::Ascii:
    case TLineEncoding::Latin1: return QString::fromLatin1(Raw);
    case TLineEncoding::Utf8:
    case TLineEncoding::Utf8Mark: return QString::fromUtf8(Raw);
    case TLineEncoding::Cp932: return Cp932ToQString(Raw.toStdString());
    case TLineEncoding::Utf16Le:
    case TLineEncoding::Utf16Be: return QStringDecoder(Utf16Of(Encoding), QStringDecoder::Flag::Stateless)(Raw);
  }
  return QString();
}

// The characters of Line that Encoding cannot hold.
QStringList Unwritable(const QString& Line, TLineEncoding Encoding) {
  QStringList Missing;
  const auto Add = [&Missing](const QString& C) {
    if (!Missing.contains(C)) Missing << C;
  };
  for (const char32_t C : Line.toUcs4()) {
    const QString One = QString::fromUcs4(&C, 1);
    switch (Encoding) {
      case TLineEncoding::Latin1:
        if (C > 0xFF) Add(One);
        break;
      case TLineEncoding::Cp932:
        if (!FitsCp932(One)) Add(One);
        break;
      case TLineEncoding::Ascii:
      case TLineEncoding::Utf8:
      case TLineEncoding::Utf8Mark:
      case TLineEncoding::Utf16Le:
      case TLineEncoding::Utf16Be: break;
    }
  }
  return Missing;
}

QByteArray EncodeLine(const QString& Line, TLineEncoding Encoding) {
  switch (Encoding) {
    case TLineEncoding::Ascii:
    case TLineEncoding::Latin1: return Line.toLatin1();
    case TLineEncoding::Utf8:
    case TLineEncoding::Utf8Mark: return Line.toUtf8();
    case TLineEncoding::Cp932: return QByteArray::fromStdString(QStringToCp932(Line));
    case TLineEncoding::Utf16Le:
    case TLineEncoding::Utf16Be: return QStringEncoder(Utf16Of(Encoding), QStringEncoder::Flag::Stateless)(Line);
  }
  return QByteArray();
}

// Line endings are single bytes in every encoding but UTF-16.
void CutByteLines(const QByteArray& Body, TStoredLines& Out) {
  qsizetype Start = 0;
  const qsizetype Size = Body.size();
  bool FirstBreak = true;
  for (qsizetype i = 0; i < Size; ++i) {
    const char C = Body[i];
    if (C != '\r' && C != '\n') continue;
    const qsizetype End = i;
    if (C == '\r' && i + 1 < Size && Body[i + 1] == '\n') ++i;
    const QByteArray Ending = Body.mid(End, i + 1 - End);
    if (FirstBreak) Out.Break = Ending;
    FirstBreak = false;
    Out.Raw << Body.mid(Start, End - Start);
    Out.Endings << Ending;
    Start = i + 1;
  }
  Out.LastEnded = Start == Size;
  if (Start < Size) {
    Out.Raw << Body.mid(Start);
    Out.Endings << QByteArray();
  }
}

// The lines of Body, cut at CR LF, LF and CR alone, each with its ending as
// it stands. In UTF-16 an ending is two bytes a character, so the text is
// cut and each piece given back in the file's own bytes; the decoding gives
// every valid UTF-16 sequence back as it was.
void CutLines(const QByteArray& Body, TLineEncoding Encoding, TStoredLines& Out) {
  if (!IsUtf16(Encoding)) {
    CutByteLines(Body, Out);
    return;
  }
  const QString Text = DecodeLine(Body, Encoding);
  const auto Bytes = [Encoding](const QString& Piece) { return EncodeLine(Piece, Encoding); };
  // A file without an ending of its own gives new lines a new file's, in
  // its two bytes a character.
  Out.Break = Bytes(QString::fromLatin1(Out.Break));
  qsizetype Start = 0;
  bool FirstBreak = true;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar C = Text[i];
    if (C != u'\r' && C != u'\n') continue;
    const qsizetype End = i;
    if (C == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
    const QByteArray Ending = Bytes(Text.mid(End, i + 1 - End));
    if (FirstBreak) Out.Break = Ending;
    FirstBreak = false;
    Out.Raw << Bytes(Text.mid(Start, End - Start));
    Out.Endings << Ending;
    Start = i + 1;
  }
  Out.LastEnded = Start == Text.size();
  if (Start < Text.size()) {
    Out.Raw << Bytes(Text.mid(Start));
    Out.Endings << QByteArray();
  }
}

// The encoding of a file that held only ASCII, for Lines: as a new file
// chooses.
TLineEncoding NewFileEncoding(const QStringList& Lines) {
  if (std::all_of(Lines.begin(), Lines.end(), [](const QString& L) { return IsAscii(L); })) return TLineEncoding::Ascii;
  if (std::all_of(Lines.begin(), Lines.end(), [](const QString& L) { return FitsCp932(L); })) return TLineEncoding::Cp932;
  return TLineEncoding::Utf8Mark;
}

}  // namespace

bool FitsCp932(const QString& Text) { return Cp932ToQString(QStringToCp932(Text)) == Text; }

QString EncodingName(TLineEncoding Encoding) {
  switch (Encoding) {
    case TLineEncoding::Ascii: return QStringLiteral("ASCII");
    case TLineEncoding::Cp932: return QStringLiteral("Shift-JIS");
    case TLineEncoding::Utf8: return QStringLiteral("UTF-8");
    case TLineEncoding::Utf8Mark: return QStringLiteral("UTF-8（BOM 付き）");
    case TLineEncoding::Latin1: return QStringLiteral("Latin-1");
    case TLineEncoding::Utf16Le: return QStringLiteral("UTF-16 LE（BOM 付き）");
    case TLineEncoding::Utf16Be: return QStringLiteral("UTF-16 BE（BOM 付き）");
  }
  return QString();
}

TStoredLines NewStoredLines(bool LastEnded) {
  TStoredLines Form;
  Form.LastEnded = LastEnded;
  return Form;
}

bool DecodeStoredLines(const QByteArray& Bytes, TStoredLines& Out, QString& Reason) {
  Out = TStoredLines();
  Out.Encoding = MarkedEncoding(Bytes);
  const QByteArray Body = Bytes.mid(MarkOf(Out.Encoding).size());
  QString Text;
  if (Out.Encoding == TLineEncoding::Utf8Mark && !DecodeUtf8(Body, Text)) {
    Reason = QStringLiteral("ファイルの先頭に UTF-8 の印（BOM）がありますが、UTF-8 として読めないバイトを含んでいます。");
    return false;
  }
  if (IsUtf16(Out.Encoding) && !DecodeUtf16(Body, Out.Encoding)) {
    Reason = QStringLiteral("ファイルの先頭に UTF-16 の印（BOM）がありますが、UTF-16 として読めないバイトを含んでいます。");
    return false;
  }
  if (Out.Encoding == TLineEncoding::Ascii) {
    // A NUL is no character of any one-byte text: such bytes are UTF-16
    // without its mark, or no text at all, and a line added in one byte
    // a character would be spliced into them.
    if (Body.contains('\0')) {
      Reason = QStringLiteral("テキストとして読めないバイト（NUL）を含んでいます。UTF-16 のファイルは先頭に BOM を付けて保存してください。");
      return false;
    }
    Out.Encoding = FindEncoding(Body, Text);
  }
  CutLines(Body, Out.Encoding, Out);
  for (const QByteArray& Raw : Out.Raw) Out.Lines << DecodeLine(Raw, Out.Encoding);
  return true;
}

QByteArray EncodeStoredLines(const QStringList& Lines) {
  QByteArray Bytes;
  QString Unused;
  EncodeStoredLines(Lines, NewStoredLines(), Bytes, Unused);
  return Bytes;
}

bool EncodeStoredLines(const QStringList& Lines, const TStoredLines& Read, QByteArray& Bytes, QString& Reason) {
  Bytes.clear();
  // Each of Read's lines is used once, in the order they were read.
  QHash<QString, QList<qsizetype>> Unused;
  for (qsizetype i = Read.Lines.size() - 1; i >= 0; --i) Unused[Read.Lines[i]].prepend(i);
  QList<qsizetype> Source(Lines.size(), -1);
  QStringList Added;
  for (qsizetype i = 0; i < Lines.size(); ++i) {
    auto Found = Unused.find(Lines[i]);
    if (Found != Unused.end() && !Found->isEmpty()) {
      Source[i] = Found->takeFirst();
    } else {
      Added << Lines[i];
    }
  }
  const TLineEncoding Encoding = Read.Encoding == TLineEncoding::Ascii ? NewFileEncoding(Added) : Read.Encoding;
  for (const QString& Line : Added) {
    const QStringList Missing = Unwritable(Line, Encoding);
    if (Missing.isEmpty()) continue;
    Reason = QStringLiteral("「%1」には、このファイルの文字コード（%2）で書けない文字（%3）があるため保存できません。")
                 .arg(Line, EncodingName(Encoding), Missing.join(QLatin1Char(' ')));
    return false;
  }
  Bytes = MarkOf(Encoding);
  for (qsizetype i = 0; i < Lines.size(); ++i) {
    const qsizetype From = Source[i];
    Bytes += From >= 0 ? Read.Raw[From] : EncodeLine(Lines[i], Encoding);
    const bool Last = i + 1 == Lines.size();
    if (Last && !Read.LastEnded) break;
    const QByteArray Own = From >= 0 ? Read.Endings[From] : QByteArray();
    Bytes += Own.isEmpty() ? Read.Break : Own;
  }
  return true;
}

TStoredRead ReadStoredLines(const QString& Path, qint64 MaxBytes, TStoredLines& Out, QString& Reason) {
  Out = NewStoredLines();
  // Only a name with nothing under it is missing: a link to nowhere is
  // refused, so that nothing is written through it where the user did not
  // look.
  const QFileInfo Named(Path);
  if (!Named.exists() && !Named.isSymLink()) return TStoredRead::Missing;
  QByteArray Bytes;
  if (!ReadBoundedFile(Path, MaxBytes, Bytes, Reason) || !DecodeStoredLines(Bytes, Out, Reason)) {
    Out = NewStoredLines();
    return TStoredRead::Failed;
  }
  return TStoredRead::Read;
}

bool PrepareStoredLines(const QString& Path, const QStringList& Lines, qint64 MaxBytes, QByteArray& Bytes,
                        QString& Reason, const TStoredLines& NewFile) {
  Bytes.clear();
  // What stands under the name is told as a place to write to.
  if (!CheckWriteTarget(Path, Reason)) return false;
  TStoredLines Read;
  switch (ReadStoredLines(Path, MaxBytes, Read, Reason)) {
    case TStoredRead::Missing: Read = NewFile; break;
    case TStoredRead::Failed: return false;
    case TStoredRead::Read: break;
  }
  return EncodeStoredLines(Lines, Read, Bytes, Reason);
}

bool SaveStoredLines(const QString& Path, const QStringList& Lines, qint64 MaxBytes, QString& Reason,
                     const TStoredLines& NewFile) {
  QByteArray Bytes;
  return PrepareStoredLines(Path, Lines, MaxBytes, Bytes, Reason, NewFile) && SaveFileContents(Path, Bytes, &Reason);
}

}  // namespace mvk
