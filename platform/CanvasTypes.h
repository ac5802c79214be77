#pragma once
// Value types of the drawing canvas, with the ordinals the drawing files and
// settings rely on.

#include <cstdint>

// A colour as stored in settings and drawings: 0x00BBGGRR.
using TColor = uint32_t;

constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr uint8_t ColorRed(TColor c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t ColorGreen(TColor c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t ColorBlue(TColor c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clOlive = 0x008080;

enum TPenStyle : uint8_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psClear = 5,
  psInsideFrame = 6,
};

// Raster operations of the pen (and of fills), as the classic GDI binary
// raster codes: result from pen colour P and screen colour S.
enum TPenMode : uint8_t {
  pmBlack = 0,      // 0
  pmWhite = 1,      // 1
  pmNop = 2,        // S
  pmNot = 3,        // not S
  pmCopy = 4,       // P
  pmNotCopy = 5,    // not P
  pmMergePenNot = 6,  // P or not S
  pmMaskPenNot = 7,   // P and not S
  pmMergeNotPen = 8,  // not P or S
  pmMaskNotPen = 9,   // not P and S
  pmMerge = 10,     // P or S
  pmNotMerge = 11,  // not (P or S)
  pmMask = 12,      // P and S
  pmNotMask = 13,   // not (P and S)
  pmXor = 14,       // P xor S
  pmNotXor = 15,    // not (P xor S)
};

enum TBrushStyle : uint8_t {
  bsSolid = 0,
  bsClear = 1,
  bsHorizontal = 2,
  bsVertical = 3,
  bsFDiagonal = 4,
  bsBDiagonal = 5,
  bsCross = 6,
  bsDiagCross = 7,
};

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The value GetPixel gives for a pixel it cannot read (outside the target or
// the clipping, or on a device that cannot be read back).
inline constexpr TColor clInvalid = 0xFFFFFFFF;

// How a self-overlapping polygon is filled: alternate counts crossings
// (odd = inside), winding counts the turns round the point (non-zero = inside).
enum TFillMode : uint8_t { fmAlternate = 0, fmWinding = 1 };

// Where the reference point of TextOut lies on the text cell.
enum class TTextHAlign : uint8_t { Left, Center, Right };
enum class TTextVAlign : uint8_t { Top, Baseline, Bottom };
