#include "platform/StoredLines.h"

#include "platform/Cp932.h"

namespace mvk {

namespace {

const QByteArray& Utf8Mark() {
  static const QByteArray Mark(kUtf8Mark);
  return Mark;
}

QString Decode(const QByteArray& Bytes, bool Utf8) {
  return Utf8 ? QString::fromUtf8(Bytes) : Cp932ToQString(Bytes.toStdString());
}

}  // namespace

bool FitsCp932(const QString& Text) { return Cp932ToQString(QStringToCp932(Text)) == Text; }

QByteArray EncodeStoredLines(const QStringList& Lines) {
  bool Fits = true;
  for (const QString& Line : Lines) Fits = Fits && FitsCp932(Line);
  QByteArray Bytes = Fits ? QByteArray() : Utf8Mark();
  for (const QString& Line : Lines) {
    Bytes += Fits ? QByteArray::fromStdString(QStringToCp932(Line)) : Line.toUtf8();
    Bytes += "\r\n";
  }
  return Bytes;
}

TStoredLineReader::TStoredLineReader(QIODevice& File) : File(File) {
  Utf8 = File.peek(Utf8Mark().size()) == Utf8Mark();
  if (Utf8) File.skip(Utf8Mark().size());
}

QString TStoredLineReader::Next(qint64 MaxBytes) {
  QByteArray Line = File.readLine(MaxBytes);
  while (Line.endsWith('\n') || Line.endsWith('\r')) Line.chop(1);
  return Decode(Line, Utf8);
}

QString DecodeStoredText(const QByteArray& Bytes) {
  const bool Utf8 = Bytes.startsWith(Utf8Mark());
  return Decode(Utf8 ? Bytes.mid(Utf8Mark().size()) : Bytes, Utf8);
}

}  // namespace mvk
