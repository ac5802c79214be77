#include "browsers/SymbolRow.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <string>

namespace {

enum class TField { Number, OutOfRange, NotANumber };

// A field Qt does not take may still be a number written out whole, one
// beyond a double's range or none at all ("1e400", "nan"): a number that
// cannot be drawn with, not one that cannot be read, so that a row holding
// it is skipped instead of drawn with the previous row's value.
bool WrittenAsNumber(const QString& Field) {
  QString Digits = Field;
  if (Digits.startsWith(QLatin1Char('+'))) Digits.remove(0, 1);
  const std::string Ascii = Digits.toStdString();
  double V = 0;
  const auto [End, Error] = std::from_chars(Ascii.data(), Ascii.data() + Ascii.size(), V);
  if (Ascii.empty() || End != Ascii.data() + Ascii.size()) return false;
  return Error == std::errc::result_out_of_range || (Error == std::errc() && !std::isfinite(V));
}

TField ReadField(const QString& Raw, double& Value) {
  const QString Field = Raw.trimmed();
  bool Ok = false;
  const double V = Field.toDouble(&Ok);
  if (!Ok) return WrittenAsNumber(Field) ? TField::OutOfRange : TField::NotANumber;
  if (!std::isfinite(V) || std::fabs(V) > kMaxSymbolNumber) return TField::OutOfRange;
  Value = V;
  return TField::Number;
}

}  // namespace

TSymbolRow ReadSymbolRow(const QString& Row, double (&Values)[kSymbolRowValues]) {
  TSymbolRow Read;
  double Got[kSymbolRowValues] = {};
  for (const QString& Field : Row.split(QLatin1Char(','))) {
    if (Read.Count == kSymbolRowValues) break;
    double V = 0;
    const TField Kind = ReadField(Field, V);
    if (Kind == TField::NotANumber) break;
    if (Kind == TField::OutOfRange) {
      Read.OutOfRange = true;
    } else if (Read.Count == 0) {
      Read.Code = static_cast<int>(std::lround(V));
    }
    Got[Read.Count++] = V;
  }
  if (!Read.OutOfRange) {
    for (int I = 0; I < Read.Count; ++I) Values[I] = Got[I];
  }
  return Read;
}
