/*
 * Turns a marker and a field letter into the bytes a printed date field shows. DateFieldText
 * rejects what is no field, Formatted builds a text that may be longer than two characters, and
 * the cut and the marker's zero rule come last. The time comes in as an argument, so no clock is
 * read here.
 */
#include "printing/PrintDateFields.h"

#include <QDate>
#include <QTime>

#include "platform/Cp932.h"

namespace {

// The year of the Japanese era Date lies in.
int EraYear(const QDate& Date) {
  struct TEra {
    QDate Start;
  };
  // Newest first, because the loop takes the first start that is not after Date. The starting year
  // counts as 1: 1 May 2019 gives 1, the day before gives 2019 - 1989 + 1 = 31.
  static const TEra kEras[] = {{QDate(2019, 5, 1)}, {QDate(1989, 1, 8)}, {QDate(1926, 12, 25)},
                               {QDate(1912, 7, 30)}, {QDate(1868, 10, 23)}};
  for (const TEra& Era : kEras) {
    if (Date >= Era.Start) return Date.year() - Era.Start.year() + 1;
  }
  return Date.year();
}

QString TwoDigits(int Value) { return QStringLiteral("%1").arg(Value % 100, 2, 10, QLatin1Char('0')); }

// The formatted field before its first two characters are taken (the
// formats "yy", "ee", "mm", "dd", "hh", "hham/pm", "hhmm", "ss").
std::optional<QString> Formatted(char Letter, const QDateTime& Now) {
  const QDate D = Now.date();
  const QTime T = Now.time();
  const int Hour12 = T.hour() % 12 == 0 ? 12 : T.hour() % 12;
  const QString AmPm = T.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
  switch (Letter) {
    case 'y': return TwoDigits(D.year());
    case 'Y': return TwoDigits(EraYear(D));
    case 'm': return TwoDigits(D.month());
    case 'd': return TwoDigits(D.day());
    case 'H': return TwoDigits(T.hour());
    case 'h': return TwoDigits(Hour12) + AmPm;
    // Dropping the hour digits leaves am or pm as the first two characters, which survive the cut
    // in DateFieldText.
    case 'n': case 'N': return (TwoDigits(Hour12) + AmPm).mid(2);
    case 'M': return (TwoDigits(T.hour()) + TwoDigits(T.minute())).mid(2);
    case 'S': return TwoDigits(T.second());
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> DateFieldText(char Marker, char Letter, const QDateTime& Now) {
  if (!IsDateFieldMarker(Marker)) return std::nullopt;
  std::optional<QString> Text = Formatted(Letter, Now);
  if (!Text) return std::nullopt;
  if (Letter == 'N') {
    return mvk::QStringToCp932(*Text == QStringLiteral("am") ? QStringLiteral("前") : QStringLiteral("後"));
  }
  QString Two = Text->left(2);
  // Only the first digit is blanked, so 05 becomes a blank and 5, and 00 a blank and 0.
  if (Marker != '%' && Two.startsWith(QLatin1Char('0'))) Two[0] = QLatin1Char(' ');
  return Two.toStdString();
}
