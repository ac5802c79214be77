#pragma once
// How typed lengths and angles are read. It is one choice for the whole
// command engine: the input-kind item of any command changes it for all of
// them, so metres chosen while drawing a line are metres in the orthogonal
// line, the rectangle size and the axis angle too.

#include <QString>
#include <cstdint>
#include <optional>

#include "core/MvkTypes.h"

struct TCommandInputKinds {
  uint8_t LengthInputKind = 0;  // 0 mm, 1 m, 2 shaku and sun, 3 ken
  uint8_t AngleInputKind = 0;   // 0 decimal degrees, 1 slope %, 2 degrees.minutes-seconds
  Extended KenModule = 1820;    // millimetres per ken
};
// The engine's one copy; a new untitled drawing puts it back to the start
// values (TMvkCommandDispatcher::ResetRememberedValues).
TCommandInputKinds& CommandInputKinds();

// A length typed in the chosen kind to millimetres, and millimetres as a
// length field shows them in that kind.
Extended TypedLengthToMm(Extended Value);
Extended MmToTypedLength(Extended Mm);
// An angle typed in the chosen kind to degrees; nothing for an invalid
// value (above 360 degrees, minutes or seconds above 60). Degrees as an
// angle field shows them in that kind.
std::optional<Extended> TypedAngleToDegrees(Extended Value);
Extended DegreesToTypedAngle(Extended Degrees);

// The captions of the kind items: a length field's item 3 and item 4
// ("1間=" with the module, in the ken kind only, else hidden), an angle
// field's item 3.
QString LengthKindItem();
QString KenModuleItem();
QString AngleKindItem();
// The kind items pressed: the next kind, wrapping.
void NextLengthInputKind();
void NextAngleInputKind();
