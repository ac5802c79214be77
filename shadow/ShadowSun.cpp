/*
 * Computes where the sun stands and where a point's shadow falls, and converts the panel's values
 * to and from text. SunPosition gives altitude and azimuth, ShadowCastFor combines them with true
 * north, plane height and scale into one cast per instant, and ShadowPoint applies that cast to a
 * point. The remaining functions are independent of these and keep no state.
 */
#include "shadow/ShadowSun.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Extended kLowestHeight = 0.01L;  // metres

}  // namespace

TSunPosition SunPosition(Extended Latitude, Extended Declination, Extended HourAngle) {
  TSunPosition S;
  const Extended SinH = std::sin(Latitude) * std::sin(Declination) +
                        std::cos(Latitude) * std::cos(Declination) * std::cos(HourAngle);
  // Rounding can push the sine just past 1, where asin gives NaN. At latitude 35, declination
  // -23.45 and hour angle 0 the altitude is 31.55 degrees.
  S.Altitude = std::asin(std::clamp(SinH, -1.0L, 1.0L));
  const Extended CosAlt = std::cos(S.Altitude);
  // With the sun at the zenith the division has no meaning; the azimuth then stays 0.
  if (CosAlt > 0) {
    const Extended SinA = std::cos(Declination) * std::sin(HourAngle) / CosAlt;
    S.Azimuth = std::asin(std::clamp(SinA, -1.0L, 1.0L));
  }
  return S;
}

TShadowCast ShadowCastFor(const TSunPosition& Sun, Extended TrueNorthDegrees, Extended PlaneHeight,
                          Extended InvScale) {
  TShadowCast C;
  // The shadow points away from the sun, so an azimuth counted from south towards west serves
  // unchanged as a bearing from north towards east. True north is counted anticlockwise, hence the
  // minus.
  C.Bearing = Sun.Azimuth - TrueNorthDegrees * RadiansPerDegree;
  C.PlaneHeight = PlaneHeight;
  C.InvScale = InvScale;
  // A sun this low casts shadows beyond any sheet; it is treated as set.
  C.Valid = Sun.Altitude > 1e-6L;
  C.Factor = C.Valid ? std::cos(Sun.Altitude) / std::sin(Sun.Altitude) : 0;
  return C;
}

TFPoint ShadowPoint(const TShadowCast& Cast, TFPoint P, Extended Z) {
  Extended Delta = Z - Cast.PlaneHeight;
  if (Delta <= 0) Delta = kLowestHeight;
  // Metres to paper millimetres: 6 m above the plane at 1/100 with the sun at 45 degrees gives 6 *
  // 1000 * 0.01 * 1 = 60 mm.
  const Extended L = Delta * 1000 * Cast.InvScale * Cast.Factor;
  return TFPoint{static_cast<float>(P.X + L * std::sin(Cast.Bearing)),
                 static_cast<float>(P.Y + L * std::cos(Cast.Bearing))};
}

int SeasonItemOf(double Declination) {
  if (Declination == 0) return 2;
  return Declination < 0 ? 0 : 1;
}

QString TimeLabelOf(double HourAngleDegrees) {
  const long Whole = std::lround(HourAngleDegrees);
  const double Hours = HourAngleDegrees / 15 + 12;
  if (Whole % 15 == 0) return QStringLiteral("%1:00").arg(std::lround(Hours));
  return QStringLiteral("%1:30").arg(static_cast<long>(std::trunc(Hours)));
}

std::optional<double> LatitudeOfText(const QString& Text) {
  QString T = Text;
  while (T.startsWith(u' ')) T.remove(0, 1);
  // Degrees may have one digit once the blanks are gone: read the parts
  // around the marks instead of fixed columns.
  const qsizetype Deg = T.indexOf(QChar(0xFF9F));
  const qsizetype Min = T.indexOf(u'\'');
  const qsizetype Sec = T.indexOf(u'"');
  // A missing mark has index -1 and fails here too, so the slices below have valid bounds.
  if (Deg < 1 || Min < Deg || Sec < Min) return std::nullopt;
  bool Ok1 = false, Ok2 = false, Ok3 = false;
  const int D = T.left(Deg).trimmed().toInt(&Ok1);
  const int M = T.mid(Deg + 1, Min - Deg - 1).trimmed().toInt(&Ok2);
  const int S = T.mid(Min + 1, Sec - Min - 1).trimmed().toInt(&Ok3);
  if (!Ok1 || !Ok2 || !Ok3) return std::nullopt;
  return D + M / 60.0 + S / 3600.0;
}

QString LatitudeText(double Degrees) {
  // Rounded to whole seconds before splitting, so a part cannot come out as 60: 35.99999 degrees
  // becomes 129600 seconds and reads 36 degrees, 00 minutes, 00 seconds.
  long Seconds = std::lround(std::fabs(Degrees) * 3600);
  const long D = Seconds / 3600;
  Seconds %= 3600;
  return QStringLiteral("%1%2%3'%4\"")
      .arg(D, 2, 10, QChar(u' '))
      .arg(QChar(0xFF9F))
      .arg(Seconds / 60, 2, 10, QChar(u'0'))
      .arg(Seconds % 60, 2, 10, QChar(u'0'));
}

bool LatitudeInJapan(const QString& Text) {
  QString T = Text;
  while (T.startsWith(u' ')) T.remove(0, 1);
  const qsizetype Deg = T.indexOf(QChar(0xFF9F));
  bool Ok = false;
  const float D = T.left(Deg < 0 ? 2 : Deg).trimmed().toFloat(&Ok);
  return Ok && D >= 25 && D <= 46;
}

THokkaido HokkaidoOf(double Latitude) {
  if (Latitude <= 41.395) return THokkaido::No;
  if (Latitude >= 41.544) return THokkaido::Yes;
  return THokkaido::Ask;
}
