#pragma once
// A text kind: the look that texts refer to by number. The size fields are
// in tenths of a millimetre as the drawing stores them; the pixel fields are
// derived for the current zoom by the canvas and are never stored.

#include <cstdint>
#include <string>

struct TCharSet {
  uint8_t Color = 0;     // colour number of texts of this kind
  int16_t Height = 0;    // character height, 0.1 mm
  int16_t Width = 0;     // width of a full-width character, 0.1 mm
  int16_t Spacing = 0;   // extra spacing, 0.1 mm
  std::string FontName;  // face name, CP932 bytes

  int32_t PixelHeight = 0;     // font height in pixels at the current zoom
  int32_t PixelHalfWidth = 0;  // one byte cell: half a full-width character
  float PixelSpacing = 0.0f;
  bool Drawable = false;  // PixelHeight > 4; smaller texts are drawn as their box
  int32_t UseCount = 0;   // texts of this kind, as last counted

  friend bool operator==(const TCharSet&, const TCharSet&) = default;
};
