/*
 * Turns the text typed into a settings field into a TCellEntry, which holds either a message or a
 * value with the text to show for it. Apart from the layer digits and the group scale, the rules
 * read the text with Number, test the limits and then cut or round. The unit of Value depends on
 * the rule: TenthsEdit gives tenths of a millimetre, PrintWidth gives dots, GroupScale gives the
 * scale times 100, and the pitch and offset rules give millimetres. A caller therefore has to
 * convert to suit the rule it called.
 */
#include "mainwindow/dialogs/SettingsCellRules.h"

#include <cmath>

#include "core/GroupScale.h"
#include "core/MvkWorkData.h"
#include "platform/TypedNumber.h"

namespace settingscells {

namespace {

const QString kOutOfRange = QStringLiteral("設定可能範囲を超えています");

// The fields follow TCellEntry's order: Ok, Message, Value, Shown. A refusal leaves Value at 0,
// not at NotSet, so a caller that wants "not set" after a refusal has to put it there itself.
TCellEntry Refuse(const QString& Message) { return {false, Message, 0, QString()}; }
TCellEntry Accept(double Value, const QString& Shown) { return {true, QString(), Value, Shown}; }
QString Invalid(const QString& Text) { return QStringLiteral("無効な数値です:") + Text; }
QString Lower(double Limit) { return QStringLiteral("下限値は") + QString::number(Limit, 'f', 1) + QStringLiteral("です"); }

}  // namespace

QString TenthsText(int Tenths) { return QString::asprintf("%4.1f", Tenths / 10.0); }
QString OneDecimal(float Value) { return mvk::KeptNumberText("%2.1f", Value); }
QString TwoDecimals(float Value) { return mvk::KeptNumberText("%.2f", Value); }
QString TenthsEditText(float Value) { return mvk::KeptNumberText("%4.1f", Value); }

QString ScaleText(int32_t Stored) { return GroupScaleText(Stored); }

std::optional<double> Number(const QString& Text) { return mvk::ParseTypedNumber(Text); }

// The text shown is padded with two blanks ("  3"); trimming on entry lets it be read again
// unchanged.
TCellEntry LayerDigit(const QString& Text, int Max) {
  const QString T = Text.trimmed();
  if (T.isEmpty()) return Accept(NotSet, QString());
  // Only one digit is a colour or line type; "16" would index past the pens.
  if (T.size() != 1 || T[0] < QLatin1Char('1') || T[0] > QLatin1Char(static_cast<char>('0' + Max))) {
    return Refuse(kOutOfRange);
  }
  const int V = T[0].unicode() - '0';
  return Accept(V, QStringLiteral("  %1").arg(V));
}

TCellEntry HexLayer(const QString& Text) {
  const QString T = Text.trimmed();
  if (T.isEmpty()) return Accept(NotSet, QString());
  bool Ok = false;
  // Only the first character counts, in either case: "a" gives 10 and is shown as "A", and "1F"
  // gives 1.
  const int V = T.left(1).toUpper().toInt(&Ok, 16);
  if (!Ok) return Refuse(kOutOfRange);
  return Accept(V, QString::number(V, 16).toUpper());
}

TCellEntry TextKindCell(int Column, const QString& Text) {
  const std::optional<double> V = Number(Text);
  if (!V) return Refuse(Invalid(Text));
  if (Column == 1) {
    if (*V < 0 || *V > 6 || *V != std::floor(*V)) return Refuse(QStringLiteral("ペンは０から６の間です"));
    return Accept(*V, QString::asprintf("%2d", static_cast<int>(*V)));
  }
  if (*V >= 100) return Refuse(QStringLiteral("上限値は99.9です"));
  // Column 4, the spacing, may be zero; height and width start at 0.5 mm. An entry of 2.57 passes
  // and is cut to 25 tenths, so the cell shows 2.5.
  const double Min = Column == 4 ? 0.0 : 0.5;
  if (*V < Min) return Refuse(Lower(Min));
  // Kept in tenths, cut: the cell shows the tenths kept.
  const int Tenths = static_cast<int>(std::trunc(*V * 10));
  return Accept(Tenths / 10.0, TenthsText(Tenths));
}

TCellEntry PrintPitch(const QString& Text) {
  const std::optional<double> V = Number(Text);
  if (!V) return Refuse(Invalid(Text));
  if (*V >= 100) return Refuse(QStringLiteral("上限値は99.9です"));
  // The small tolerance keeps a value that falls just under 0.1 through floating-point error from
  // being refused. Unlike a text kind's sizes the pitch is rounded, so 2.57 becomes 2.6.
  if (*V < 0.1 - 1e-9) return Refuse(Lower(0.1));
  // Kept in tenths, rounded: the cell shows the tenths kept.
  const long Tenths = std::lround(*V * 10);
  return Accept(Tenths / 10.0, TenthsText(static_cast<int>(Tenths)));
}

TCellEntry PrintWidth(const QString& Text) {
  const std::optional<double> V = Number(Text);
  if (!V) return Refuse(Invalid(Text));
  // The limits apply to whole dots, after the conversion from millimetres. Value is the dot count,
  // and the cell shows those dots turned back into millimetres, which may differ from what was
  // typed.
  const long Dots = PrintWidthDots(*V);
  if (Dots < 1 || Dots > 50) return Refuse(kOutOfRange);
  return Accept(static_cast<double>(Dots), QString::asprintf("%4.2f", PrintWidthMm(static_cast<int>(Dots))));
}

TCellEntry PrintPointSize(const QString& Text) {
  const std::optional<double> V = Number(Text);
  if (!V) return Refuse(Invalid(Text));
  // Rounding comes before the range test, so 50.4 is taken as 50 while 50.5 becomes 51 and is
  // refused.
  const long Size = std::lround(*V);
  if (Size < 1 || Size > 50) return Refuse(kOutOfRange);
  return Accept(static_cast<double>(Size), QString::number(Size));
}

TCellEntry GridPitch(const QString& Text) {
  const std::optional<double> V = Number(Text);
  if (!V) return Refuse(QStringLiteral("数値を正しく入力して下さい"));
  if (*V <= 0) return Refuse(kOutOfRange);
  return Accept(*V, TwoDecimals(*V));
}

TCellEntry GridOrigin(const QString& Text) {
  const std::optional<double> V = Number(Text);
  if (!V) return Refuse(QStringLiteral("数値を正しく入力して下さい"));
  // Far beyond any drawing the grid's lines and intersections lose every
  // digit a pitch needs.
  if (std::abs(*V) > GridOriginLimit) return Refuse(kOutOfRange);
  return Accept(*V, TwoDecimals(*V));
}

TCellEntry GroupScale(const QString& Text) {
  // A scale of zero or below would divide every coordinate by nothing; the
  // scale box and automation judge by the same rule.
  const std::optional<int32_t> Stored = TypedGroupScale(Text);
  if (!Stored) return Refuse(QStringLiteral("不正な数値です"));
  return Accept(static_cast<double>(*Stored), ScaleText(*Stored));
}

TCellEntry AnchorOffset(const QString& Text) {
  const std::optional<double> V = Number(Text);
  if (!V) return Refuse(Invalid(Text));
  // Rounded to tenths but returned in millimetres: 1.25 becomes 13 tenths and Value is 1.3. The
  // largest offset taken is 3276.7 mm either way.
  const double Tenths = std::round(*V * 10);
  // Beyond 16 bits the offset would come back as another.
  if (std::abs(Tenths) > 32767) return Refuse(kOutOfRange);
  return Accept(Tenths / 10.0, QString::asprintf("%5.1f", Tenths / 10.0));
}

TCellEntry TenthsEdit(const QString& Text, double Max) {
  const std::optional<double> V = Number(Text);
  if (!V) return Refuse(QStringLiteral("数値を正しく入力して下さい"));
  if (*V < 0 || *V > Max) return Refuse(kOutOfRange);
  // Value stays in tenths here, so 2.5 gives 25; a caller that keeps millimetres divides by 10.
  const double Tenths = std::round(*V * 10);
  return Accept(Tenths, TenthsText(static_cast<int>(Tenths)));
}

TCellEntry DimensionNumber(const QString& Text) {
  const std::optional<double> V = Number(Text);
  if (!V) return Refuse(Invalid(Text));
  // Both ends are excluded. Value keeps the number as typed, without rounding to the tenth.
  if (*V <= 0 || *V >= 100) return Refuse(kOutOfRange);
  return Accept(*V, mvk::KeptNumberText("%3.1f", static_cast<float>(*V)));
}

}  // namespace settingscells
