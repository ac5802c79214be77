#pragma once
// The SXF predefined colours and the pens that show the same colour, shared
// by the SXF reader and writer: a pen whose display colour is a predefined
// colour travels as that colour, so other programs see it by its name and
// files from them come back in the pens of the same colour.

#include <cstdint>

#include "platform/CanvasTypes.h"

// The RGB value (0x00BBGGRR) of predefined colour Number (1..16); black
// for any other number.
TColor SxfPredefinedColour(int32_t Number);
// The pen (1..6) of predefined colour Number, 0 when no pen shows it.
uint8_t SxfPenOfPredefinedColour(int32_t Number);
// The predefined colour of pen Pen (1..6), 0 for other pens.
int32_t SxfPredefinedColourOfPen(uint8_t Pen);
