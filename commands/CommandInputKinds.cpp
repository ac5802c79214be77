/*
 * Converts between what the user types and the engine's millimetres and degrees, leaving the
 * arithmetic to the linecmd functions. The settings are read afresh on each call, so a kind
 * changed by one of the Next functions applies from the following conversion or caption on.
 */
#include "commands/CommandInputKinds.h"

#include "commands/CmdLineTexts.h"

TCommandInputKinds& CommandInputKinds() {
  // Built on the first call; the reference is writable, so a change through it is seen by every
  // caller.
  static TCommandInputKinds Kinds;
  return Kinds;
}

Extended TypedLengthToMm(Extended Value) {
  const TCommandInputKinds& K = CommandInputKinds();
  return linecmd::LengthToMm(Value, K.LengthInputKind, K.KenModule);
}

Extended MmToTypedLength(Extended Mm) {
  const TCommandInputKinds& K = CommandInputKinds();
  return linecmd::MmToLength(Mm, K.LengthInputKind, K.KenModule);
}

std::optional<Extended> TypedAngleToDegrees(Extended Value) {
  return linecmd::AngleToDegrees(Value, CommandInputKinds().AngleInputKind);
}

Extended DegreesToTypedAngle(Extended Degrees) {
  return linecmd::DegreesToAngle(Degrees, CommandInputKinds().AngleInputKind);
}

QString LengthKindItem() { return linecmd::LengthKindCaption(CommandInputKinds().LengthInputKind); }

QString KenModuleItem() {
  const TCommandInputKinds& K = CommandInputKinds();
  if (K.LengthInputKind != 3) return QString();
  // With the starting module this reads "1間=1820"; QString::number keeps six significant digits by
  // default.
  return QStringLiteral("1間=") + QString::number(static_cast<double>(K.KenModule));
}

QString AngleKindItem() { return linecmd::AngleKindCaption(CommandInputKinds().AngleInputKind); }

void NextLengthInputKind() {
  uint8_t& Kind = CommandInputKinds().LengthInputKind;
  // Runs 0, 1, 2, 3 and back to 0; the angle kinds below wrap after 2.
  Kind = static_cast<uint8_t>((Kind + 1) % 4);
}

void NextAngleInputKind() {
  uint8_t& Kind = CommandInputKinds().AngleInputKind;
  Kind = static_cast<uint8_t>((Kind + 1) % 3);
}
