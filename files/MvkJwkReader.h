#pragma once
// Reads a Jw_cad symbol file (.jwk) for a preview.
//
// The file: the magic "jw_cad(c)sym", a parameter record of comma fields at
// offset 200 (line, arc, point and text counts, origin X and Y, scale
// factor, size of the text area), then from offset 400 the line, arc, point
// and text records and the text area, laid out as in a drawing. Coordinates
// are taken as they are (symbols have no paper), and every entity keeps the
// group and layer of its record.

#include <QString>
#include <cstdint>
#include <span>

#include "files/MvkShapeFilePreview.h"

// Returns JwcReadOk, JwcReadNotJwc (wrong magic), JwcReadTruncated or
// JwcReadBadValue with the reason in Error; Out is filled only on success.
int ReadJwkPreview(std::span<const uint8_t> Bytes, const TPreviewCharSets& CharSets,
                   TShapePreview& Out, QString& Error);
