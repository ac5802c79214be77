#pragma once
// A hand-written text file in each encoding the program finds files of
// lines in (Shift-JIS, UTF-8 with and without the mark, UTF-16 of either
// order behind its mark): one file for each encoding that can hold the
// lines, with the bytes an editor writes (CR LF endings).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/StoredLines.h"

namespace mvk::test {

struct TEncodedFile {
  QString Encoding;  // its name as the program says it
  QByteArray Bytes;
  QString Path;      // Folder/<n>/Name, written
};

inline std::vector<TEncodedFile> EveryTextEncoding(const QString& Folder, const QString& Name,
                                                   const QStringList& Lines) {
  std::vector<TEncodedFile> Files;
  for (int E = static_cast<int>(TLineEncoding::Ascii); E <= static_cast<int>(TLineEncoding::Utf16Be); ++E) {
    TStoredLines Form = NewStoredLines();
    Form.Encoding = static_cast<TLineEncoding>(E);
    // Ascii stands for "not found yet": a file is always written in one of
    // the others.
    if (Form.Encoding == TLineEncoding::Ascii) continue;
    // The line ending as the file's own characters.
    if (Form.Encoding == TLineEncoding::Utf16Le) Form.Break = QByteArray("\r\0\n\0", 4);
    if (Form.Encoding == TLineEncoding::Utf16Be) Form.Break = QByteArray("\0\r\0\n", 4);
    TEncodedFile File;
    QString Unused;
    if (!EncodeStoredLines(Lines, Form, File.Bytes, Unused)) continue;
    File.Encoding = EncodingName(Form.Encoding);
    const QString Own = QDir(Folder).filePath(QString::number(E));
    QDir().mkpath(Own);
    File.Path = QDir(Own).filePath(Name);
    QFile Out(File.Path);
    if (!Out.open(QIODevice::WriteOnly | QIODevice::Truncate) || Out.write(File.Bytes) != File.Bytes.size()) continue;
    Files.push_back(File);
  }
  return Files;
}

}  // namespace mvk::test
