#pragma once
// The sun seen from a latitude on a day of given declination, the shadow a
// point casts on the measuring plane, and the parameter values of the
// sun-shadow panel (seasons, time items, the latitude text).

#include <QString>
#include <array>
#include <optional>

#include "core/MvkTypes.h"

// Radians; Azimuth from south, positive towards west, within ±pi/2.
struct TSunPosition {
  Extended Altitude = 0;
  Extended Azimuth = 0;
};

// Latitude, Declination and HourAngle in radians (hour angle negative
// before true noon).
TSunPosition SunPosition(Extended Latitude, Extended Declination, Extended HourAngle);

// Where the shadows of one instant fall, on the paper.
struct TShadowCast {
  Extended Bearing = 0;  // radians, clockwise from the drawing's +Y
  Extended Factor = 0;   // cot(altitude)
  Extended PlaneHeight = 0;  // metres
  Extended InvScale = 1;     // paper millimetres per real millimetre
  // False while the sun is at or below the horizon: no shadow to draw.
  bool Valid = false;
};
TShadowCast ShadowCastFor(const TSunPosition& Sun, Extended TrueNorthDegrees, Extended PlaneHeight,
                          Extended InvScale);
// The shadow point of P at height Z metres; a height at or below the
// plane still casts 0.01 m.
TFPoint ShadowPoint(const TShadowCast& Cast, TFPoint P, Extended Z);

// Declination in degrees of the season items 冬至, 夏至, 春分・秋分.
inline constexpr std::array<double, 3> SeasonDeclinations{-23.45, 23.45, 0.0};
// The season item of a declination.
int SeasonItemOf(double Declination);
// The hour angle in degrees of time item 0..16 (8:00 .. 16:00 every 30 min).
inline double TimeItemAngle(int Item) { return (Item / 2.0 + 8 - 12) * 15; }
// The step in degrees of the step item (0: 30 min, 1: one hour).
inline double StepItemAngle(int Item) { return Item == 0 ? 7.5 : 15.0; }
// The time label of an hour angle in degrees: "8:00", "8:30" .. "16:00".
QString TimeLabelOf(double HourAngleDegrees);

// The latitude text "DDﾟMM'SS"" (leading blanks allowed) as degrees;
// nothing when the parts are not numbers.
std::optional<double> LatitudeOfText(const QString& Text);
// Degrees as the latitude text, two-digit degrees.
QString LatitudeText(double Degrees);
// Whether the panel accepts the latitude text (degrees 25..46).
bool LatitudeInJapan(const QString& Text);
// The Hokkaido rule of a latitude: 0 south of 41.395, 1 from 41.544, and
// for the latitudes between the answer to the question (Ask gives it).
enum class THokkaido { No, Yes, Ask };
THokkaido HokkaidoOf(double Latitude);
