#include "operations/DimensionValue.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"

namespace {

// The allowance, on the sheet, of a length measured between singles.
Extended PaperAllowance(TPaperLength Measured) {
  return SingleAllowance(std::max(std::fabs(Measured.Reach), std::fabs(Measured.Length)));
}

// Zeros after the decimal point go, and the point with them when nothing
// is left behind it; a text without a point keeps its zeros.
void StripTrailingZeros(std::string& S) {
  if (S.find('.') == std::string::npos) return;
  while (!S.empty() && S.back() == '0') S.pop_back();
  if (!S.empty() && S.back() == '.') S.pop_back();
}

}  // namespace

TPaperLength PaperLengthBetween(TFPoint A, TFPoint B) {
  const Extended Reach = std::max({std::fabs(static_cast<Extended>(A.X)), std::fabs(static_cast<Extended>(A.Y)),
                                   std::fabs(static_cast<Extended>(B.X)), std::fabs(static_cast<Extended>(B.Y))});
  return {FPointDistance(A, B), Reach};
}

std::string FormatDimensionLength(TPaperLength Measured, Extended InvScale, const TDimensionSettings& Settings) {
  const bool Metres = Settings.Unit == 1;
  const int Digits = std::clamp<int>(Settings.Decimals, 0, 3);
  const Extended Divisor = (InvScale != 0 ? InvScale : 1) * (Metres ? 1000 : 1);
  const Extended Value = RoundMeasuredToDigits(Digits, Settings.Rounding, Measured.Length / Divisor,
                                               PaperAllowance(Measured) / std::fabs(Divisor));
  // The English locale writes the thousands separator as ",".
  QLocale Format(QLocale::English);
  if (Settings.ThousandsComma != 1) Format.setNumberOptions(QLocale::OmitGroupSeparator);
  std::string Text = Format.toString(static_cast<double>(Value), 'f', Digits).toStdString();
  if (Settings.TrailingZeros == 0) StripTrailingZeros(Text);
  const std::string Unit = Settings.UnitShown == 1 ? (Metres ? "m" : "mm") : "";
  if (Settings.FullWidthDigits != 1) return Text + Unit;
  // The full-width form of a unit letter is its own letter, not the
  // angle routine's "°" for any character it does not know.
  ToFullWidthAngle(Text);
  for (std::size_t i = 0; i < Unit.size(); ++i) Text += "\x82\x8D";  // ｍ
  return Text;
}
