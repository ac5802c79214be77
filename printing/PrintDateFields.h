#pragma once
// Date and time fields in printed texts: "$", "%" or "&" followed by a field
// letter is replaced, at printing time only, by two characters of the
// current date or time. "%" keeps a leading zero, "$" and "&" turn it into a
// blank. Letters: y year, Y Japanese era year, m month, d day, H hour (24),
// h hour (12), n am/pm, N 前/後, M minutes, S seconds.

#include <QDateTime>
#include <optional>
#include <string>

// The CP932 bytes that Marker and Letter print as, or nothing when they are
// no field (the marker is then an ordinary character). The result is two
// single-byte characters, or one double-byte character for "N".
std::optional<std::string> DateFieldText(char Marker, char Letter, const QDateTime& Now);

// Whether Marker starts a date field.
constexpr bool IsDateFieldMarker(char Marker) { return Marker == '$' || Marker == '%' || Marker == '&'; }
