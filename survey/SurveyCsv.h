#pragma once
// Whole rows of the survey table as text: the comma-separated file of
// "ファイル保存" / "ファイル読込" and the tab-separated clipboard text of
// "コピー" / "貼り付け". Both carry the eleven visible columns; the point
// number decides the row a line goes to.

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "survey/SurveyFormats.h"

namespace survey {

// CSV: one line per row, each of columns 0 to 10 followed by a comma, CR LF.
// Empty with ERROR set when a name, sign or memo holds a comma.
std::optional<std::string> WriteSurveyCsvText(const TSurveyTable& Table, const std::vector<int>& Rows,
                                              QString& Error);
bool WriteSurveyCsvFile(const TSurveyTable& Table, const std::vector<int>& Rows, const QString& Path,
                        QString& Error);
// Every kind of thing a CSV read does not take as the file holds it, once
// (SurveyFormats.h, SurveyTextRows.h).
std::vector<const char*> SurveyCsvReadLossTexts();
// Empties the table and reads the file's rows into it by the survey text
// rule (SurveyTextRows.h); a failed read leaves the table as it was.
TReadResult ReadSurveyCsvText(TSurveyTable& Table, std::string_view Text);
TReadResult ReadSurveyCsvFile(TSurveyTable& Table, const QString& Path);

// Clipboard text: one line per row, each of columns 0 to 10 followed by a
// tab, CR LF; WITHTITLE puts the title row first. Empty with ERROR set when
// a name, sign or memo holds a tab.
std::optional<std::string> SurveyClipboardText(const TSurveyTable& Table, const std::vector<int>& Rows,
                                               bool WithTitle, QString& Error);
// Pastes clipboard TEXT (lines ended by CR LF, LF or CR) by the survey text
// rule (SurveyTextRows.h), rows without point numbers after the table's
// highest named row. Every line is checked before anything is written, so
// a refused paste changes nothing; the refusal is in the result's message.
TReadResult PasteSurveyText(TSurveyTable& Table, std::string_view Text);

}  // namespace survey
