#pragma once
// Text files of ours that hold paths and names (work groups, registered
// folders, the recent-file log, shape folder caches, display orders): one
// entry per line, lines ended by CR LF. They are code page 932 as other
// programs of the drawing's world read them; a line that code page cannot
// hold (Korean or accented Latin letters are ordinary in Linux paths) would
// come back as "?" and name nothing, so such a file is written whole in
// UTF-8 behind the byte order mark instead. The readers take both forms;
// files written before are code page 932 and read as ever.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace mvk {

inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// True when code page 932 holds Text exactly.
bool FitsCp932(const QString& Text);

// Lines as file contents: code page 932 when every line fits it, otherwise
// UTF-8 behind the byte order mark; each line ended by CR LF.
QByteArray EncodeStoredLines(const QStringList& Lines);

// Reads a stored-lines file line by line from its start.
class TStoredLineReader {
 public:
  // Skips the byte order mark when the file starts with one.
  explicit TStoredLineReader(QIODevice& File);
  bool AtEnd() const { return File.atEnd(); }
  // The next line without its ending, at most MaxBytes bytes of it (a
  // longer line is cut there and its rest read as the next line).
  QString Next(qint64 MaxBytes);
  bool IsUtf8() const { return Utf8; }

 private:
  QIODevice& File;
  bool Utf8 = false;
};

// Whole contents in either form as text.
QString DecodeStoredText(const QByteArray& Bytes);

}  // namespace mvk
