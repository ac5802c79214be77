#pragma once
// The true colours (code 420, 0x00RRGGBB) of other programs' DXF files as
// the indexed colours (ACI 1..255) that the reader's colour table numbers.

#include <cstdint>
#include <string_view>

// The indexed colour nearest to Rgb; Exact tells whether it is that colour
// itself. Black, which the index has no entry for, is colour 7, drawn
// black on a white sheet.
int32_t DxfNearestIndexedColour(uint32_t Rgb, bool& Exact);

// The colour of a code-420 value; false when the value is no number. Some
// writers put an alpha byte above the colour: it is let go.
bool DxfTrueColourValue(std::string_view Value, uint32_t& Rgb);
