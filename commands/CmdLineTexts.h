#pragma once
// The captions and conversions the line command shares between its files.

#include <QString>
#include <cstdint>
#include <optional>

#include "core/MvkTypes.h"

namespace linecmd {

QString LineKindCaption(uint8_t LineContinuous);
QString StepToggleCaption(uint8_t LineStepToggle);
QString LengthKindCaption(uint8_t Kind);
QString AngleKindCaption(uint8_t Kind);

// A typed length in the input kind to millimetres, and back.
Extended LengthToMm(Extended Value, uint8_t Kind, Extended KenModule);
Extended MmToLength(Extended Mm, uint8_t Kind, Extended KenModule);
// A typed angle in the input kind to degrees; nothing for an invalid value
// (above 360 degrees, minutes or seconds above 60).
std::optional<Extended> AngleToDegrees(Extended Value, uint8_t Kind);
Extended DegreesToAngle(Extended Degrees, uint8_t Kind);
// Degrees brought into -180..180.
Extended FoldDegrees(Extended Degrees);

}  // namespace linecmd
