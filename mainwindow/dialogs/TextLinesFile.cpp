/*
 * Splits text into lines and passes reading, decoding and saving on to the stored-lines routines,
 * turning their results into this interface's own return values and optional error text.
 */
#include "mainwindow/dialogs/TextLinesFile.h"

#include "platform/SafeSaveFile.h"
#include "platform/StoredLines.h"

QStringList SplitTextLines(const QString& Text) {
  QStringList Lines;
  qsizetype Start = 0;
  const qsizetype Size = Text.size();
  for (qsizetype i = 0; i < Size; ++i) {
    const QChar C = Text[i];
    if (C != QLatin1Char('\r') && C != QLatin1Char('\n')) continue;
    Lines << Text.mid(Start, i - Start);
    // Steps over the LF of a CR LF pair so that it ends one line, not two: "a\r\nb" gives "a" and
    // "b", while "a\n\nb" has an empty line between them.
    if (C == QLatin1Char('\r') && i + 1 < Size && Text[i + 1] == QLatin1Char('\n')) ++i;
    Start = i + 1;
  }
  if (Start < Size) Lines << Text.mid(Start);
  return Lines;
}

QStringList DecodeTextLines(const QByteArray& Bytes) {
  mvk::TStoredLines Read;
  QString Unused;
  return mvk::DecodeStoredLines(Bytes, Read, Unused) ? Read.Lines : QStringList();
}

QByteArray EncodeTextLines(const QStringList& Lines) { return mvk::EncodeStoredLines(Lines); }

TTextFileRead ReadTextLinesFile(const QString& FileName, QStringList& Lines, QString* Error, qint64 MaxBytes) {
  // Cleared first, so that neither a missing file nor a failed read leaves the caller's earlier
  // lines in place.
  Lines.clear();
  mvk::TStoredLines Read;
  QString Reason;
  switch (mvk::ReadStoredLines(FileName, MaxBytes, Read, Reason)) {
    case mvk::TStoredRead::Missing: return TTextFileRead::Missing;
    case mvk::TStoredRead::Failed:
      if (Error) *Error = Reason;
      return TTextFileRead::Failed;
    case mvk::TStoredRead::Read: break;
  }
  Lines = Read.Lines;
  return TTextFileRead::Read;
}

bool SaveTextLinesFile(const QString& FileName, const QStringList& Lines, QString* Error, qint64 MaxBytes) {
  QString Reason;
  if (mvk::SaveStoredLines(FileName, Lines, MaxBytes, Reason)) return true;
  if (Error) *Error = Reason;
  return false;
}

// Encodes without looking at an existing file, unlike SaveTextLinesFile, so that file's encoding
// and line endings are not carried over.
bool WriteTextLinesFile(const QString& FileName, const QStringList& Lines, QString* Error) {
  return mvk::SaveFileContents(FileName, EncodeTextLines(Lines), Error);
}
