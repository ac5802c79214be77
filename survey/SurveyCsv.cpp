/*
 * Turns rows of a survey table into separated text and back, with commas for files and tabs for
 * the clipboard. Both writers ask SeparatorInRows first and build text only when it has no
 * objection. Both readers hand the text to ReadSurveyTextRows and touch the table only once that
 * parse reports Ok. A file read then fills an emptied copy and moves it over the table, while a
 * paste writes into the table itself.
 */
#include "survey/SurveyCsv.h"

#include <algorithm>
#include <utility>

#include "platform/Cp932.h"
#include "survey/SimaFile.h"
#include "survey/SurveyText.h"
#include "survey/SurveyTextRows.h"

namespace survey {

namespace {

// Cells go out without quotes or escapes, so data rows must have passed SeparatorInRows for the
// same separator. Row 0 gives the title row.
std::string JoinRow(const TSurveyTable& Table, int Row, char Separator) {
  std::string Line;
  for (int Col = ColNumber; Col <= ColDigits; ++Col) Line += Table.Cell(Col, Row) + Separator;
  return Line + "\r\n";
}

// The numbers read twice, told first as a SIMA read tells them; each line
// is written over the last of its number.
void WarnDoubledFirst(const std::vector<TNumberAt>& Numbers, TReadResult& Result) {
  // WarnDoubledNumbers appends its warning, so it fills a fresh result whose warnings are then put
  // ahead of those the parse left.
  TReadResult Doubled;
  WarnDoubledNumbers(Numbers, TKeptLine::Last, nullptr, Doubled);
  Result.Warnings = Doubled.Warnings + Result.Warnings;
}

}  // namespace

std::optional<std::string> WriteSurveyCsvText(const TSurveyTable& Table, const std::vector<int>& Rows,
                                              QString& Error) {
  if (const auto Refusal = SeparatorInRows(Table, Rows, ',')) {
    Error = *Refusal;
    return std::nullopt;
  }
  std::string Out;
  for (const int Row : Rows) Out += JoinRow(Table, Row, ',');
  return Out;
}

bool WriteSurveyCsvFile(const TSurveyTable& Table, const std::vector<int>& Rows, const QString& Path,
                        QString& Error) {
  const auto Text = WriteSurveyCsvText(Table, Rows, Error);
  // A refused text ends here, before WriteTextFile is reached, so an existing file at the path is
  // not touched.
  return Text && WriteTextFile(Path, *Text, Error);
}

std::vector<const char*> SurveyCsvReadLossTexts() {
  return {SkippedNumbersText, DoubledNumbersText,   ZeroElevationsText,   RowsWithoutNumberText,
          RowsDefaultedText,  RowsExtraColumnsText, MissingCharactersText};
}

TReadResult ReadSurveyCsvText(TSurveyTable& Table, std::string_view Text) {
  // The table is about to be emptied, so the first free number is the lowest one, not one after
  // the rows it holds now.
  TTextRows Read = ReadSurveyTextRows(Text, TRowsDoor::File, Table.KindCount, MinPointNumber);
  if (!Read.Result.Ok) return Read.Result;
  std::vector<TNumberAt> Numbers;
  int32_t Highest = 0;
  for (const TTextRow& Row : Read.Rows) {
    Numbers.push_back({Row.Number, Row.Line});
    Highest = std::max(Highest, Row.Number);
  }
  WarnDoubledFirst(Numbers, Read.Result);
  // Everything is built in a copy, and the table is replaced only by the move at the end. Whatever
  // ClearForNewRead does not touch carries over from the old table.
  TSurveyTable Scratch = Table;
  Scratch.ClearForNewRead();
  // The table grows once to the highest number, not once per row.
  detail::GrowSurveyTable(Scratch, Highest);
  for (const TTextRow& Row : Read.Rows) Scratch.SetRowAt(Row.Number, Row.Cells);
  Scratch.NumberAllRows();
  Table = std::move(Scratch);
  return Read.Result;
}

TReadResult ReadSurveyCsvFile(TSurveyTable& Table, const QString& Path) {
  std::string Text;
  TReadResult Result;
  if (!ReadSurveyFileText(Path, Text, Result)) return Result;
  TReadResult Read = ReadSurveyCsvText(Table, Text);
  // The file-level warnings, such as a change of encoding, come before those about single rows.
  Read.Warnings = Result.Warnings + Read.Warnings;
  return Read;
}

std::optional<std::string> SurveyClipboardText(const TSurveyTable& Table, const std::vector<int>& Rows,
                                               bool WithTitle, QString& Error) {
  if (const auto Refusal = SeparatorInRows(Table, Rows, '\t')) {
    Error = *Refusal;
    return std::nullopt;
  }
  std::string Out = WithTitle ? JoinRow(Table, 0, '\t') : std::string();
  for (const int Row : Rows) Out += JoinRow(Table, Row, '\t');
  return Out;
}

TReadResult PasteSurveyText(TSurveyTable& Table, std::string_view Text) {
  // A blank clipboard counts as a good read of nothing: the result is Ok, without warnings, and
  // the table stays as it is.
  if (Trim(Text).empty()) return TReadResult{};
  // Rows without point numbers follow the table's last named row.
  const std::vector<int> Named = Table.NamedRows(false);
  // With rows 3 and 8 named this gives 9; the largest is searched for, so the order of the list
  // does not matter.
  const int32_t FirstFree = Named.empty() ? MinPointNumber : *std::max_element(Named.begin(), Named.end()) + 1;
  TTextRows Read = ReadSurveyTextRows(Text, TRowsDoor::Paste, Table.KindCount, FirstFree);
  if (!Read.Result.Ok) return Read.Result;
  std::vector<TNumberAt> Numbers;
  for (const TTextRow& Row : Read.Rows) Numbers.push_back({Row.Number, Row.Line});
  WarnDoubledFirst(Numbers, Read.Result);
  // Pasting leaves the row marks as they are.
  for (TTextRow& Row : Read.Rows) {
    // The row must exist before its mark is read. The mark is then put into the pasted cells,
    // because SetRowAt is given the whole set of cells and would otherwise get the mark from the
    // text.
    Table.EnsureRow(Row.Number);
    Row.Cells[ColRowMark] = Table.Cell(ColRowMark, Row.Number);
    Table.SetRowAt(Row.Number, Row.Cells);
  }
  return Read.Result;
}

}  // namespace survey
