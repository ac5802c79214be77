#pragma once
// What the survey table's file formats (SIMA, APA field books, CSV and the
// clipboard text) share: the outcome of a read, the whole-file reading and
// safe writing of text files, and the check that free texts hold no
// separator of the format they are written in.

#include <QString>
#include <cstdint>
#include <functional>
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

// What a read of a survey file does not take as the file holds it: one
// line (one box) per kind, each with what fills its "%1". These the SIMA,
// CSV and field book readers share; each reader's table
// (SimaReadLossTexts, SurveyCsvReadLossTexts, ApaReadLossTexts) names its
// kinds once.
extern const char* const SkippedNumbersText;     // the lines whose point numbers lie outside 1..99999
extern const char* const DoubledNumbersText;     // the numbers on several lines, the lines kept
extern const char* const ZeroElevationsText;     // the lines whose elevation is no number, read as 0
extern const char* const MissingCharactersText;  // the characters of a UTF-8 file CP932 lacks, read as "?"

// The largest text file the survey readers take whole.
constexpr qint64 MaxSurveyFileBytes = 64 * 1024 * 1024;

// The bytes of PATH; false with ERROR set when it cannot be read.
bool ReadTextFile(const QString& Path, std::string& Bytes, QString& Error);
// Writes BYTES to PATH through a temporary file, so a failed write keeps an
// existing file.
bool WriteTextFile(const QString& Path, const std::string& Bytes, QString& Error);

// A failed read of line LINE (from 1) of a file.
TReadResult LineError(int Line, const char* Utf8Reason);
// The same naming the column COLUMN (from 1) of the line and what it holds
// ("3行目4列目（Ｘ座標）：数値ではありません").
TReadResult CellError(int Line, int Column, const char* Utf8ColumnName, const QString& Reason);
// "3行目4列目（Ｘ座標）": a place in a file, for messages.
QString CellPlace(int Line, int Column, const char* Utf8ColumnName);
// Entries of a message joined by SEPARATOR, at most twenty of them ("…"
// stands for the rest).
QString JoinNamed(const QStringList& Entries, const QString& Separator);
// Line numbers joined by commas, as JoinNamed names them.
QString LineNumbers(const std::vector<int>& Lines);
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

// The rows a text carried, by number and line (from 1), in the text's order.
struct TNumberAt {
  int32_t Number = 0;
  int Line = 0;
};
// Which of the lines holding one number a read keeps.
enum class TKeptLine { First, Last };
// Warns of every number the text holds more than once: its lines and the
// one kept, or that the table kept the row it had (TableKeeps, when given,
// names such numbers: the add reads keep named rows).
void WarnDoubledNumbers(const std::vector<TNumberAt>& Read, TKeptLine Kept,
                        const std::function<bool(int32_t)>& TableKeeps, TReadResult& Result);

// An elevation field of a SIMA, CSV or clipboard line: empty reads as no
// elevation (0), a number as itself; any other text also reads as 0, and
// LINE goes into LINES for the warning below.
double ElevationOrZero(const std::string& Field, int Line, std::vector<int>& Lines);
// Warns of the lines whose elevation was read as 0 for not being a number.
void WarnZeroElevations(const std::vector<int>& Lines, TReadResult& Result);

}  // namespace survey
