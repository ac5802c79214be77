#pragma once
// The one form of a number in every text the program or its tools write or
// read: files, exchange files, labels placed on the paper, the clipboard,
// automation. Qt's application object sets the C library's locale from the
// environment, so printf, strtod and their kin write and read "0,5" under a
// decimal-comma locale; these write and read "0.5" in every locale. (Qt's
// own QString::number, QString::asprintf and QString::toDouble are already
// free of the locale.)

#include <optional>
#include <string>
#include <string_view>

namespace mvk {

// One printf conversion of one number (flags, width, precision, "%f", "%e",
// "%E", "%g", "%G", with "L" for a long double) with any literal text around
// it, as the C locale writes it. A number whose text shows only zeros is
// written without a minus sign ("-0.000" is "0.000"). Format is the program's
// own literal, never a text from outside.
std::string FormatNumber(const char* Format, double Value);
std::string FormatNumber(const char* Format, long double Value);

// The whole of Text, blanks and tabs round it aside, read as a plain decimal
// number: an optional sign, digits with an optional point, an optional
// exponent. Nothing is read from a text with anything else in it (a decimal
// comma, hexadecimal, "inf", "nan") or from a number beyond a double's range;
// "-0" reads as 0.
std::optional<double> ParseNumber(std::string_view Text);
std::optional<long double> ParseExtendedNumber(std::string_view Text);

// The shortest plain text that ParseNumber reads back as exactly Value (for
// a single: as exactly Value once taken to a single), "1.15", "1e+20".
std::string ShortestNumber(double Value);
std::string ShortestNumber(float Value);

// The text of Format (one conversion, as FormatNumber takes it) when it
// reads back as exactly Value, else ShortestNumber: a kept value shown in
// its usual form wherever that form holds it, and whole where it does not.
std::string KeptNumber(const char* Format, double Value);
std::string KeptNumber(const char* Format, float Value);

}  // namespace mvk
