#pragma once
// The numbers of one instruction row of a line symbol, read the one way the
// placement (macros/MacroInterpreter) and the browser's preview of the
// symbol both read them, so that the preview shows what is placed.
//
// A row is comma-separated numbers, at most eleven counted (value 0 the
// code, 1 the assignment mode, 2.. the arguments). A field that cannot be
// read as a number ends the row, and the values not read keep those of
// the previous row. A number that is read but is no finite number, or lies
// beyond kMaxSymbolNumber, is no value to draw with: the row is skipped
// whole and leaves every value as it was.

#include <QString>

inline constexpr int kSymbolRowValues = 11;
// The largest number a row may hold, whatever it stands for.
inline constexpr double kMaxSymbolNumber = 1e9;

struct TSymbolRow {
  int Count = 0;            // the numbers read, from the first
  bool OutOfRange = false;  // a number read is not one to draw with
  int Code = -1;            // the first number rounded, -1 when it was not read
};

TSymbolRow ReadSymbolRow(const QString& Row, double (&Values)[kSymbolRowValues]);
