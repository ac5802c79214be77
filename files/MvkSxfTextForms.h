#pragma once
// How a text's look travels through an SXF text record, shared by the
// writer and the reader so that a text of this program comes back where
// and as large as it was: the base point of its anchor, the sizes a reader
// makes of the record, and the slant of italic texts.

#include <cstddef>
#include <cstdint>

#include "files/sxf/SxfModel.h"

// The slant (degrees) an italic text is written with; any slant reads as
// italic.
inline constexpr double SxfItalicSlant = 15;

// The text anchor (1..9) of an SXF base point (1..9) for horizontal
// (Direction 1) and vertical writing; other values are taken as
// bottom-left.
uint8_t SxfAnchorOf(int32_t BasePoint, int32_t Direction);
// The SXF base point that reads back as Anchor (0 and values above 9 are
// bottom-left).
int32_t SxfBasePointOf(uint8_t Anchor, bool Vertical);

// A text's character height, width and spacing (0.1 mm) made from a
// record under the scale Scale, so that the text laid out at those sizes
// is as long as the record says. SnapWidth: a width within 6 % of the
// height becomes the height (files of other programs).
struct TSxfTextSizes {
  int32_t Height = 0, Width = 0, Spacing = 0;
};
TSxfTextSizes SxfTextSizes(const sxf::TTextPart& Part, double Scale, bool SnapWidth);
