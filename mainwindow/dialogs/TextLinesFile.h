#pragma once
// Plain text files of lines, as the memo pad and the phrase list keep them:
// Shift-JIS (code page 932) text, every line ended by CR LF when written;
// CR LF, LF and CR alone all end a line when read, and a last line needs no
// ending. A file that begins with the UTF-8 byte order mark is read as
// UTF-8, so text saved by the editors of this system still opens. What is
// written is code page 932 while every line fits it, else the whole file in
// UTF-8 behind the byte order mark (platform/StoredLines.h): a phrase or a
// category name with a letter code page 932 lacks is kept, never turned
// into "?".

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text split at CR LF, LF and CR; a break at the very end starts no line,
// so "" gives no line and "a\r\n" one.
QStringList SplitTextLines(const QString& Text);

// File contents as lines (see above).
QStringList DecodeTextLines(const QByteArray& Bytes);
// Lines as file contents (see above), each ended by CR LF.
QByteArray EncodeTextLines(const QStringList& Lines);

// What reading a file of lines found.
enum class TTextFileRead { Read, Missing, Failed };

// Reads FileName into Lines. Missing (Lines empty) when there is no such
// file; Failed (Lines empty, Error the reason in Japanese) when it cannot
// be read, is no regular file, or holds more than MaxBytes (-1: no limit).
TTextFileRead ReadTextLinesFile(const QString& FileName, QStringList& Lines, QString* Error = nullptr,
                                qint64 MaxBytes = -1);

// Writes Lines as the whole file through the safe save; false with Error
// set to the reason when the old file was kept.
bool WriteTextLinesFile(const QString& FileName, const QStringList& Lines, QString* Error = nullptr);
