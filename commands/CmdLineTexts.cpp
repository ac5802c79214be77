/*
 * Supplies captions and converts typed lengths and angles to millimetres and degrees and back. The
 * functions keep no state: the input kind and the module length come in with each call, so both
 * directions must be given the same ones to undo each other.
 */
#include "commands/CmdLineTexts.h"

#include <cmath>

namespace linecmd {

namespace {

// One shaku is 10/33 of a metre, about 303.03 mm.
constexpr Extended kShakuMm = 1000.0L / 3.3L;

}  // namespace

QString LineKindCaption(uint8_t LineContinuous) {
  return LineContinuous == 0 ? QStringLiteral("【一本線】") : QStringLiteral("【連続線】");
}

QString StepToggleCaption(uint8_t LineStepToggle) {
  return LineStepToggle == 0 ? QStringLiteral(" ┼ ") : QStringLiteral(" ／ ");
}

QString LengthKindCaption(uint8_t Kind) {
  static const char* const kCaptions[] = {"入力種別【mm】", "入力種別【ｍ】", "入力種別【尺.寸】", "入力種別【間】"};
  // The mask keeps any byte within the four captions.
  return QString::fromUtf8(kCaptions[Kind & 3]);
}

QString AngleKindCaption(uint8_t Kind) {
  static const char* const kCaptions[] = {"入力種別【度十進数】", "入力種別【勾配(%)】", "入力種別【度．分秒】"};
  return QString::fromUtf8(kCaptions[Kind % 3]);
}

Extended LengthToMm(Extended Value, uint8_t Kind, Extended KenModule) {
  switch (Kind) {
    case 1: return Value * 1000;
    case 2: return Value * kShakuMm;
    case 3: return Value * KenModule;
    default: return Value;
  }
}

Extended MmToLength(Extended Mm, uint8_t Kind, Extended KenModule) {
  switch (Kind) {
    case 1: return Mm / 1000;
    case 2: return Mm / kShakuMm;
    // A zero module gives 0 instead of a division by zero.
    case 3: return KenModule != 0 ? Mm / KenModule : 0;
    default: return Mm;
  }
}

std::optional<Extended> AngleToDegrees(Extended Value, uint8_t Kind) {
  if (!std::isfinite(static_cast<double>(Value))) return std::nullopt;
  Extended Degrees = Value;
  if (Kind == 1) {
    // A slope of 100 percent gives 45 degrees.
    Degrees = std::atan(Value / 100) * 180 / PiExt;
  } else if (Kind == 2) {
    // d.mmss: whole degrees, then two digits of minutes and of seconds.
    const Extended Sign = Value < 0 ? -1 : 1;
    const Extended A = std::fabs(Value);
    const Extended D = std::floor(A);
    const Extended MS = (A - D) * 100;
    // The tiny addition keeps minutes such as 15 from dropping to 14 through rounding. 30.1530
    // splits into 30, 15 and 30 and gives about 30.2583 degrees.
    const Extended M = std::floor(MS + 1e-9L);
    const Extended S = (MS - M) * 100;
    if (M > 60 || S > 60) return std::nullopt;
    Degrees = Sign * (D + M / 60 + S / 3600);
  }
  if (std::fabs(Degrees) > 360) return std::nullopt;
  return Degrees;
}

Extended DegreesToAngle(Extended Degrees, uint8_t Kind) {
  if (Kind == 1) return std::tan(Degrees * PiExt / 180) * 100;
  if (Kind != 2) return Degrees;
  const Extended Sign = Degrees < 0 ? -1 : 1;
  const Extended A = std::fabs(Degrees);
  const Extended D = std::floor(A);
  const Extended Minutes = (A - D) * 60;
  const Extended M = std::floor(Minutes);
  const Extended S = (Minutes - M) * 60;
  return Sign * (D + M / 100 + S / 10000);
}

Extended FoldDegrees(Extended Degrees) {
  // One turn is enough for the range AngleToDegrees lets through; 180 and -180 stay as they are.
  if (Degrees > 180) return Degrees - 360;
  if (Degrees < -180) return Degrees + 360;
  return Degrees;
}

}  // namespace linecmd
