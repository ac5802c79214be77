#pragma once
// SIMA survey files (the Japanese survey data exchange format): the table
// reads the coordinate records "A01" of any SIMA file and writes its named
// rows as a coordinate-only SIMA file. CP932 text, one record per line.

#include <QString>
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

// Reads the A01 records of TEXT into TABLE. The table changes only when the
// whole text reads; a failed read leaves it as it was.
TReadResult ReadSimaText(TSurveyTable& Table, std::string_view Text, TSimaReadMode Mode);
TReadResult ReadSimaFile(TSurveyTable& Table, const QString& Path, TSimaReadMode Mode);

// The SIMA text of ROWS; empty with ERROR set when a name holds a comma.
std::optional<std::string> WriteSimaText(const TSurveyTable& Table, const std::vector<int>& Rows,
                                         const QString& DrawingFileName, QString& Error);
bool WriteSimaFile(const TSurveyTable& Table, const std::vector<int>& Rows, const QString& DrawingFileName,
                   const QString& Path, QString& Error);

}  // namespace survey
