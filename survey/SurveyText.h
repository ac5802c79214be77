#pragma once
// Text helpers shared by the survey table and its file formats. Cell texts
// are CP932 bytes; the separators, blanks and digits they look for are
// single-byte characters that never occur as the second byte of a CP932
// double-byte character, so byte-wise scanning is safe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MvkTypes.h"

namespace survey {

// The numbers a point number may take in the table: row 0 is the title row,
// and a bound keeps a number read from a file from allocating without limit.
constexpr int32_t MinPointNumber = 1;
constexpr int32_t MaxPointNumber = 99999;

// Mark sizes are kept as ten times the size in one byte.
constexpr double MinMarkSize = 0.1;
constexpr double MaxMarkSize = 25.5;

// The largest survey coordinate and elevation (in metres, either sign): as
// far as the tables print them in their columns ("%11.3f" and "%8.3f");
// the elevation is also kept in single precision. Every way a survey point
// comes in refuses values beyond them.
constexpr double LargestCoordinate = 9999999.999;
constexpr double LargestElevation = 9999.999;
// The message with which a value beyond them is refused.
inline constexpr const char* OutOfRangeMessage = "数値が正しくありません";

// A name, sign or memo holding a control character (a NUL above all) is
// refused: the table's files would carry it raw into other programs.
bool HoldsControlByte(std::string_view S);
inline constexpr const char* ControlByteMessage = "NULなどの制御文字は使えません";

// Whether a coordinate or an elevation lies within those bounds.
bool CoordinateInRange(double V);
bool ElevationInRange(double V);

// Leading and trailing control characters and ASCII blanks removed (the
// full-width blank stays, as it is part of a name).
std::string Trim(std::string_view S);

// Numbers as text. Every survey file, report, label and table cell holds
// numbers in one form, with a decimal point, whatever the C library's or
// the user's locale: these functions are the survey's only way between
// numbers and text, and none of them looks at the locale.

// A whole decimal number (optional sign), blanks around allowed.
std::optional<int32_t> ParseInt(std::string_view S);
// A finite number in plain decimal notation with a decimal point (optional
// sign and exponent), blanks around allowed: how files, the clipboard and
// the table's own cells write numbers.
std::optional<double> ParseNumber(std::string_view S);
// A number a person typed, read as every field of the program reads one
// (mvk::ParseTypedNumber): with a point, whatever the locale.
std::optional<double> ParseTypedNumber(std::string_view S);

// A fixed-point number formatted by a printf pattern of the form
// "%[width][.decimals][L]f" ("%11.3f", "%.4f", "%15.7Lf"), with a decimal
// point; a value that shows as zero shows without its sign.
std::string Format(const char* Pattern, double Value);
// Format for an extended value (a pattern such as "%15.7Lf").
std::string FormatExtended(const char* Pattern, Extended Value);
// A whole number by a printf pattern ("%4lld", "%.3lld").
std::string FormatInt(const char* Pattern, long long Value);
// The text right-aligned in WIDTH characters ("%9s").
std::string PadLeft(const std::string& S, std::size_t Width);

// The lines of TEXT, ended by CR LF, LF or CR; a last line without an end
// counts, an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view Text);
// TEXT cut at every SEPARATOR into at most MAXFIELDS fields, each trimmed;
// what follows the last allowed separator is dropped. The result always has
// MAXFIELDS entries (missing ones empty).
std::vector<std::string> SplitFields(std::string_view Text, char Separator, std::size_t MaxFields);

// A D.MMSS angle (degrees, two digits of minutes, two of seconds) to degrees;
// empty when the magnitude exceeds 360 or the minutes or seconds exceed 60
// (a count of 60 is a whole minute or degree, as field books write it).
std::optional<Extended> DmsToDegrees(Extended Dms);
Extended DegreesToDms(Extended Degrees);

// A mark size typed or read, rounded to the tenth it is kept in; empty when
// it lies outside 0.1 .. 25.5.
std::optional<double> CheckMarkSize(double Size);

}  // namespace survey
