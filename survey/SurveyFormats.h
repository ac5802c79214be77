#pragma once
// What the survey table's file formats (SIMA, APA field books, CSV and the
// clipboard text) share: the outcome of a read, the whole-file reading and
// safe writing of text files, and the check that free texts hold no
// separator of the format they are written in.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "survey/SurveyTable.h"

namespace survey {

struct TReadResult {
  bool Ok = true;
  QString Message;                // why the read failed
  std::vector<int> SkippedLines;  // lines (from 1) whose point number lies outside 1..99999
  QStringList Warnings;           // told to the user, the read goes on
};

// The largest text file the survey readers take whole.
constexpr qint64 MaxSurveyFileBytes = 64 * 1024 * 1024;

// The bytes of PATH; false with ERROR set when it cannot be read.
bool ReadTextFile(const QString& Path, std::string& Bytes, QString& Error);
// Writes BYTES to PATH through a temporary file, so a failed write keeps an
// existing file.
bool WriteTextFile(const QString& Path, const std::string& Bytes, QString& Error);

// A failed read of line LINE (from 1) of a file.
TReadResult LineError(int Line, const char* Utf8Reason);
// The message that names the lines skipped for their point numbers; empty
// when none was skipped.
QString SkippedLinesMessage(const TReadResult& Result);

// Empty when no name, sign or memo of ROWS holds SEPARATOR; otherwise the
// message that refuses the write.
std::optional<QString> SeparatorInRows(const TSurveyTable& Table, const std::vector<int>& Rows,
                                       char Separator);

// The file name part of a drawing path, as CP932 for a file header.
std::string DrawingNamePart(const QString& DrawingFileName);

// A point number read from a file: true when it is within 1..99999;
// otherwise LINE goes into the skipped lines.
bool AcceptPointNumber(int32_t Number, int Line, TReadResult& Result);

}  // namespace survey
