#pragma once
// Files of text lines that users and other programs keep as well as we do:
// phrase and category lists, the city list, shape group names and display
// orders, registered folders, the recent-file log, work groups and shape
// folder caches. One entry per line; CR LF, LF and CR alone all end a line,
// and a last line needs no ending.
//
// The system's own form is code page 932 with CR LF; a new file is written
// so while every line fits that code page, else whole in UTF-8 behind the
// byte order mark, so that a path with Korean or accented Latin letters is
// kept instead of coming back as "?". But a file found on the disk was
// written by someone: in UTF-8 with or without the mark (the Linux
// default), in Latin-1, with LF endings. It is read in the encoding it is
// in and written back in the same one: the lines nobody changed byte for
// byte, the others in the file's encoding with its line ending. UTF-16
// behind its byte order mark (what Windows editors call "Unicode") is read
// and written back as UTF-16 of the same byte order. A line the
// file's encoding cannot hold is refused, naming its characters, before
// anything is written: a file is never re-encoded behind the user's back,
// and no character is turned into "?" or U+FFFD. Bytes that are no text of
// the encoding a file declares (a byte order mark before bytes that are no
// UTF-8 or UTF-16, a NUL character behind UTF-16's mark: UTF-32, or a NUL
// byte in a file without a mark: UTF-16 without it) are refused when the
// file is read, never shown as U+FFFD.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mvk {

inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// True when code page 932 holds Text exactly.
bool FitsCp932(const QString& Text);

// The encodings a file of lines is found in. Ascii: nothing but ASCII was
// read (or no file), so any of them holds it, and a line beyond ASCII
// chooses as a new file does.
enum class TLineEncoding { Ascii, Cp932, Utf8, Utf8Mark, Latin1, Utf16Le, Utf16Be };

// The encoding's name as the user reads it in a message.
QString EncodingName(TLineEncoding Encoding);

// A file of lines as it was read: its lines, and how each was written.
struct TStoredLines {
  QStringList Lines;
  TLineEncoding Encoding = TLineEncoding::Ascii;
  QByteArray Break = "\r\n";  // the first line ending of the file: new lines take it
  bool LastEnded = true;      // whether the last line had an ending
  QList<QByteArray> Raw;      // each line's bytes as read, without its ending
  QList<QByteArray> Endings;  // each line's ending as read (empty for an unended last line)
};

// The form of a file that does not exist yet: no lines, and Break and
// LastEnded as given.
TStoredLines NewStoredLines(bool LastEnded = true);

// Bytes as lines, their encoding found. False with Reason (Japanese) when
// they declare UTF-8 or UTF-16 by the mark but are not, or hold a NUL byte
// without a mark.
bool DecodeStoredLines(const QByteArray& Bytes, TStoredLines& Out, QString& Reason);

// Lines as the contents of a new file (see above), each ended by CR LF.
QByteArray EncodeStoredLines(const QStringList& Lines);

// Lines as the contents of the file Read was read from, in its form: a
// line that is one of Read's lines keeps its bytes and its ending. False
// with Reason, naming the line and its characters, when the file's
// encoding cannot hold a line.
bool EncodeStoredLines(const QStringList& Lines, const TStoredLines& Read, QByteArray& Bytes, QString& Reason);

enum class TStoredRead { Read, Missing, Failed };

// Reads Path (through the one file check and at most MaxBytes). Missing
// (Out the form of a new file) when nothing is under the name; Failed with
// Reason when something is and cannot be read as lines: a link to nowhere,
// a pipe, a folder, a file too large, bytes that are no text.
TStoredRead ReadStoredLines(const QString& Path, qint64 MaxBytes, TStoredLines& Out, QString& Reason);

// The most one of these files is read: paths and names kept by the program
// or by hand come nowhere near it.
inline constexpr qint64 kMaxStoredLinesBytes = qint64{1} << 20;

// The bytes that saving Lines over Path would write: Path passes the write
// check, and the file there, read afresh, gives its form (a new file's
// form, NewFile, when there is none). False with Reason when Path cannot be
// written, the file there cannot be read as lines (its bytes could not be
// kept), or a line does not fit its encoding.
bool PrepareStoredLines(const QString& Path, const QStringList& Lines, qint64 MaxBytes, QByteArray& Bytes,
                        QString& Reason, const TStoredLines& NewFile = NewStoredLines());

// Lines saved over Path through the safe save as PrepareStoredLines makes
// them. False with Reason when they were not; the file is then as it was.
bool SaveStoredLines(const QString& Path, const QStringList& Lines, qint64 MaxBytes, QString& Reason,
                     const TStoredLines& NewFile = NewStoredLines());

}  // namespace mvk
