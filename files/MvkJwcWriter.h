#pragma once
// Writes a document as a Jw_cad DOS drawing (.jwc).
//
// The format holds lines, polylines (as flagged runs of line records), arcs,
// texts of the ten text kinds, points and up to 100 auxiliary points; the
// writer breaks arrows and dimensions into those and leaves out what has no
// place (ListJwcLosses in MvkJwcLosses.h names it, so that the saving code
// can ask first). Coordinates are written in file units: the paper's long
// side is RefSize units.

#include <QIODevice>
#include <cstdint>
#include <functional>

#include "core/MvkWorkData.h"

struct TJwcWriteContext {
  // Progress: 12 once, then 1 to 12 as the parts are written.
  std::function<void(int32_t)> OnGaugeMaxValKnow;
  std::function<void(int32_t)> OnGaugeProgress;
};

// Writes Doc at the device's position. False when the device refused bytes
// or Doc's text strings need more than the format's 1 MiB text area.
// Doc's dimension settings are written as NormaliseJwcSettings would leave
// them; Doc itself is not changed.
bool WriteJwcDrawing(QIODevice& Out, const TMvkWorkData& Doc, TJwcWriteContext& Ctx);

// The bytes the free-space check asks for before Doc is written (never less
// than the file's size).
int64_t EstimateJwcSize(const TMvkWorkData& Doc);

// What saving as .jwc does to the document's own settings: the dimension
// text kind becomes the text kind 1..10 nearest in height to text kind 11
// when it is 0 or above 10, and the two dimension pens become 1 when they
// are 0 or above 6.
void NormaliseJwcSettings(TMvkWorkData& Doc);

// The text kind 1..10 of Doc whose character height is nearest to Height
// (0.1 mm); ties go to the lower kind.
uint8_t NearestJwcTextKind(const TMvkWorkData& Doc, int Height);
