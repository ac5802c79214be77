#pragma once
// The argument lists of the feature-comment form: `name('1','2.5',\'text\')`.
// Numbers and lists are quoted with a plain apostrophe, strings with a
// backslash and an apostrophe on each side. Strings are CP932, whose second
// bytes may be a backslash (0x5C), so the scanner steps over double-byte
// characters whole. Inside a string an apostrophe is doubled and a
// backslash is written twice; a lone one is taken as it stands, as other
// programs write the yen sign.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sxf {

struct TArg {
  bool IsString = false;
  std::string Value;  // without its quotes, escapes resolved
};

// Splits the text between a feature's parentheses (Text starts just after
// the opening one) into arguments; Used receives the bytes taken up to and
// including the closing parenthesis. False when the list is not closed or
// an argument is not quoted.
bool SplitArgs(std::string_view Text, std::vector<TArg>& Args, std::size_t& Used);

// The elements of a parenthesised list "(1,2,3)" ("()" is empty); false
// when Value is no such list.
bool SplitList(std::string_view Value, std::vector<std::string_view>& Items);

// Space, tab and line ends: what may stand between a feature's parts.
inline bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }
// ASCII letters and digits (the syntax of the file, whatever the locale).
inline bool IsAsciiDigit(char C) { return C >= '0' && C <= '9'; }
inline bool IsAsciiAlnum(char C) {
  return IsAsciiDigit(C) || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}
inline char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

// A whole number or a finite real; false for anything else.
bool ParseInt(std::string_view Text, int32_t& Value);
bool ParseReal(std::string_view Text, double& Value);

// A real in fixed notation with as many digits as it takes to read back
// the same double, always with a decimal point.
std::string FormatReal(double Value);
// A string argument with its quotes and escapes (the .sfc rule of
// FieldText: a lone lead byte is left out, a line end becomes a blank).
std::string QuoteString(std::string_view Text);

}  // namespace sxf
