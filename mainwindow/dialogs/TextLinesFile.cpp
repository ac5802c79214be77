#include "mainwindow/dialogs/TextLinesFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/Cp932.h"
#include "platform/StoredLines.h"
#include "platform/RegularFile.h"
#include "platform/SafeSaveFile.h"
#include "platform/SafeSaveFileErrors.h"

QStringList SplitTextLines(const QString& Text) {
  QStringList Lines;
  qsizetype Start = 0;
  const qsizetype Size = Text.size();
  for (qsizetype i = 0; i < Size; ++i) {
    const QChar C = Text[i];
    if (C != QLatin1Char('\r') && C != QLatin1Char('\n')) continue;
    Lines << Text.mid(Start, i - Start);
    if (C == QLatin1Char('\r') && i + 1 < Size && Text[i + 1] == QLatin1Char('\n')) ++i;
    Start = i + 1;
  }
  if (Start < Size) Lines << Text.mid(Start);
  return Lines;
}

QStringList DecodeTextLines(const QByteArray& Bytes) {
  return SplitTextLines(mvk::DecodeStoredText(Bytes));
}

QByteArray EncodeTextLines(const QStringList& Lines) { return mvk::EncodeStoredLines(Lines); }

TTextFileRead ReadTextLinesFile(const QString& FileName, QStringList& Lines, QString* Error, qint64 MaxBytes) {
  Lines.clear();
  // Only a name with nothing under it is missing: a link to nowhere is
  // refused, so that nothing is written through it where the user did not
  // look.
  const QFileInfo Named(FileName);
  if (!Named.exists() && !Named.isSymLink()) return TTextFileRead::Missing;
  const auto Fail = [Error](const QString& Reason) {
    if (Error) *Error = Reason;
    return TTextFileRead::Failed;
  };
  QFile File;
  QString Reason;
  if (!mvk::OpenRegularFile(FileName, File, Reason)) return Fail(Reason);
  if (MaxBytes >= 0 && File.size() > MaxBytes) {
    return Fail(QStringLiteral("ファイルが大きすぎます（%1 KB まで）").arg(MaxBytes / 1024));
  }
  // Read to the bound only: the file may grow meanwhile.
  const QByteArray Bytes = MaxBytes >= 0 ? File.read(MaxBytes + 1) : File.readAll();
  if (File.error() != QFileDevice::NoError) return Fail(mvk::FileDeviceErrorText(File.error()));
  if (MaxBytes >= 0 && Bytes.size() > MaxBytes) {
    return Fail(QStringLiteral("ファイルが大きすぎます（%1 KB まで）").arg(MaxBytes / 1024));
  }
  Lines = DecodeTextLines(Bytes);
  return TTextFileRead::Read;
}

bool WriteTextLinesFile(const QString& FileName, const QStringList& Lines, QString* Error) {
  return mvk::SaveFileContents(FileName, EncodeTextLines(Lines), Error);
}
