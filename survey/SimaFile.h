#pragma once
// SIMA survey files (the Japanese survey data exchange format): the table
// reads the coordinate records "A01" of any SIMA file and writes its named
// rows as a coordinate-only SIMA file. CP932 text, one record per line.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "survey/SurveyFormats.h"

namespace survey {

enum class TSimaReadMode {
  New,        // "SIMA新規読込": the table is emptied first
  Add,        // "SIMA追加読込": named rows are kept
  Overwrite,  // "SIMA上書読込": a record replaces its row (sign and memo stay)
};

// What a read leaves out, besides the kinds every survey reader names
// (SurveyFormats.h): records other than coordinates, and in an add read the
// lines of rows the table names. SimaReadLossTexts lists every kind, once.
extern const char* const SimaOtherRecordsText;
extern const char* const SimaKeptRowsText;
std::vector<const char*> SimaReadLossTexts();

// Reads the A01 records of TEXT into TABLE. The table changes only when the
// whole text reads; a failed read leaves it as it was.
TReadResult ReadSimaText(TSurveyTable& Table, std::string_view Text, TSimaReadMode Mode);
TReadResult ReadSimaFile(TSurveyTable& Table, const QString& Path, TSimaReadMode Mode);

// How often the SIMA and CSV reads of this thread have grown a table.
// Every growth recounts the table's marked rows, so a read grows it once,
// to its highest point number, and stays linear in its rows.
int SurveyReadGrowths();

// Text of a survey file as the table keeps it (CP932): a UTF-8 byte order
// mark is dropped, and a text in UTF-8 is turned into CP932 with a warning
// saying so. A UTF-16 text cannot be read: empty with MESSAGE set.
std::optional<std::string> SurveyFileText(std::string_view Bytes, QStringList& Warnings, QString& Message);
// The text of the survey file PATH, read and turned as above: every survey
// file reader (SIMA, CSV, field book) reads through it. False with the
// result failed and its message set when it cannot be read; its warnings
// gain what the turning says.
bool ReadSurveyFileText(const QString& Path, std::string& Text, TReadResult& Result);

namespace detail {
// Grows TABLE once so that row HIGHEST exists (counted for the above).
void GrowSurveyTable(TSurveyTable& Table, int32_t Highest);
}  // namespace detail

// The SIMA text of ROWS; empty with ERROR set when a name holds a comma.
std::optional<std::string> WriteSimaText(const TSurveyTable& Table, const std::vector<int>& Rows,
                                         const QString& DrawingFileName, QString& Error);
bool WriteSimaFile(const TSurveyTable& Table, const std::vector<int>& Rows, const QString& DrawingFileName,
                   const QString& Path, QString& Error);

}  // namespace survey
