#pragma once
// The one rule by which survey text becomes rows of the point table, for a
// CSV file ("ファイル読込") and for pasted text ("貼り付け") alike:
// - A line is split at tabs when it holds a tab, else at commas; a field in
//   double quotes loses them ("" stands for one quote) and keeps the
//   separators inside; every field is trimmed.
// - A line of empty fields is nothing; a line whose first field is "No."
//   is the table's own title row; the first line that holds no number at
//   all is a heading. All three are skipped.
// - Two layouts: the table's own, numbered (No, name, X, Y, elevation,
//   mark, size, kind, sign, memo, digits: what survey offices write as
//   No,Name,X,Y,H is its start), and a named one without point numbers
//   (name, X, Y, elevation), whose rows take the numbers from a first free
//   one on, in the text's order. The first row decides: numbered when its
//   first field is a whole number and its third and fourth are numbers,
//   else named when its second and third are numbers.
// - The point number (numbered layout), X and Y are needed; every field
//   after them may be empty and takes its default (name "Pt-" and the
//   number, elevation 0, mark 3, size 1.0, kind 0, digits 2); a value a
//   field cannot hold takes the default as well, and the lines and columns
//   where that happened are named in a warning, as are lines without a
//   point number and values in columns nothing reads.
// - A refusal names the line and the column (a file) or the point number
//   and the column (a paste, in the table's own words); nothing is read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "survey/SurveyFormats.h"

namespace survey {

// The fields of one line of survey text, as the rule above splits them.
std::vector<std::string> SurveyLineFields(std::string_view Line);

// Where the text comes from: the two doors word their refusals and treat
// point numbers out of 1..99999 differently (a file skips the line and
// names it, a paste is refused).
enum class TRowsDoor { File, Paste };

// What a read of rows does not take as the text holds it, one line each
// (with the kinds every survey reader names, SurveyFormats.h):
extern const char* const RowsWithoutNumberText;  // "%1" the lines without a point number, left out
extern const char* const RowsDefaultedText;      // "%1" the cells whose values took the default
extern const char* const RowsExtraColumnsText;   // "%1" the columns read, "%2" the lines with values beyond

struct TTextRow {
  int32_t Number = 0;
  int Line = 0;  // from 1
  TRow Cells;    // every column but the row mark
};

struct TTextRows {
  TReadResult Result;  // failed with its message when the text is refused
  std::vector<TTextRow> Rows;
};

// The rows of TEXT, checked whole. KINDCOUNT is the number of point kinds;
// FIRSTFREE the number the first row of a text without point numbers takes.
TTextRows ReadSurveyTextRows(std::string_view Text, TRowsDoor Door, int KindCount, int32_t FirstFree);

}  // namespace survey
