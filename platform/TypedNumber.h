#pragma once
// The one reading of a number typed into any field of the program: the
// menu panel's number field aside (a comma list, core's ParseFloatList),
// every dialog, cell and box reads a typed number here, in the program's own
// form (a decimal point, whatever the user's locale writes: "4,5" is no
// number anywhere, never 4.5 in one field and 45 or a refusal in another).
// And the one text of a kept value in a field: what the field shows reads
// back as the value itself, so that OK on a field nobody touched keeps it.

#include <QString>
#include <optional>

namespace mvk {

// The whole text, blanks round it aside, as a plain decimal number (sign,
// digits with an optional point, an optional exponent); nothing for any
// other text, for "inf" and "nan" and for a number beyond a double.
std::optional<double> ParseTypedNumber(const QString& Text);

// A kept value in the field's usual form (Format, one printf conversion)
// where that form reads back as the value, else its shortest exact text.
QString KeptNumberText(const char* Format, double Value);
QString KeptNumberText(const char* Format, float Value);

}  // namespace mvk
