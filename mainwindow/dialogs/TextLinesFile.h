#pragma once
// Plain text files of lines, as the memo pad and the phrase list keep them
// (platform/StoredLines.h): CR LF, LF and CR alone all end a line when read,
// and a last line needs no ending; the encoding is found from the bytes
// (Shift-JIS, UTF-8 with or without the byte order mark, Latin-1). A list
// written back keeps the form of the file it replaces: its encoding, its
// line ending, the bytes of every line nobody changed; a line that encoding
// cannot hold is refused before anything is written. A new file is code
// page 932 while every line fits, else UTF-8 behind the byte order mark.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text split at CR LF, LF and CR; a break at the very end starts no line,
// so "" gives no line and "a\r\n" one.
QStringList SplitTextLines(const QString& Text);

// File contents as lines (see above); bytes that are no text of the
// encoding they declare give no lines.
QStringList DecodeTextLines(const QByteArray& Bytes);
// Lines as the contents of a new file, each ended by CR LF.
QByteArray EncodeTextLines(const QStringList& Lines);

// What reading a file of lines found.
enum class TTextFileRead { Read, Missing, Failed };

// The most a file of lines is read: a memo or a list kept by hand is far
// smaller.
inline constexpr qint64 kMaxTextLinesFileBytes = 1024 * 1024;

// Reads FileName into Lines. Missing (Lines empty) when there is no such
// file; Failed (Lines empty, Error the reason in Japanese) when it cannot
// be read, is no regular file, holds more than MaxBytes, or is no text.
TTextFileRead ReadTextLinesFile(const QString& FileName, QStringList& Lines, QString* Error = nullptr,
                                qint64 MaxBytes = kMaxTextLinesFileBytes);

// Writes Lines over the list FileName in that file's form (a new file's
// when there is none) through the safe save; false with Error set to the
// reason when the old file was kept.
bool SaveTextLinesFile(const QString& FileName, const QStringList& Lines, QString* Error = nullptr,
                       qint64 MaxBytes = kMaxTextLinesFileBytes);

// Writes Lines as a new document under FileName, whatever was there: the
// memo pad's "ファイルに保存".
bool WriteTextLinesFile(const QString& FileName, const QStringList& Lines, QString* Error = nullptr);
