#pragma once
// Reads a shape file (.mvz, written by the copy command's shape
// registration) for a preview.
//
// The file: the magic "morvek(c)Zukei", three version characters ("dat" for
// the first version, else a number such as "160"), origin X and Y, scale
// factor and drawing scale (singles), 16 bytes not used here, seven counts
// (points, lines, polylines, arcs, paints, dimensions, texts), then the
// records in the native drawing layouts, in the order points, lines,
// polylines, arcs, paints, texts, dimensions (texts before dimensions,
// although the counts name the dimensions first).

#include <QString>
#include <cstdint>
#include <span>

#include "files/MvkShapeFilePreview.h"

inline constexpr std::string_view MvzMagic = "morvek(c)Zukei";

// Returns JwcReadOk, JwcReadNotJwc (wrong magic), JwcReadTruncated or
// JwcReadBadValue with the reason in Error; Out is filled only on success.
int ReadMvzPreview(std::span<const uint8_t> Bytes, const TPreviewCharSets& CharSets,
                   TShapePreview& Out, QString& Error);
