#pragma once
// The envelope ("包絡") of the transform command: inside a range window it
// tidies the junctions of walls drawn as parallel straight lines. Collinear
// lines become one, a line with one end in the window runs through to the
// lines of its kind (same colour and line type), a line crossing the window
// opens between the two lines of its kind that meet it, and a line wholly
// inside is cut back or grown to the lines of its kind it meets. Only
// straight lines of searchable layers take part; the lines that take part
// are replaced by new lines in one logged change, which the caller closes.

#include <array>
#include <cstdint>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "operations/WindowSelect.h"

// One working line of the envelope: its ends, its look, where it lives and
// its relation to the window (1 inside, 6 first end inside, 7 second end
// inside, 2 crossing).
struct TEnvelopeLine {
  TFPoint A;
  TFPoint B;
  uint8_t Color = 0;
  uint8_t LineType = 1;
  uint8_t State = 0;
  uint8_t Layer = 0;
  uint8_t Group = 0;
};

// The lines that replace Lines (in scan order) for the window polygon
// Window (four corners counter-clockwise). Pure geometry.
std::vector<TEnvelopeLine> EnvelopeLines(std::vector<TEnvelopeLine> Lines, const std::array<TFPoint, 4>& Window);

struct TEnvelopeCounts {
  int Removed = 0;
  int Added = 0;
};

// The envelope over the window with the diagonal P1-P2 whose sides follow
// the canvas's axis angle, on the current document's lines of the layers
// Searchable accepts; AllTypes false takes solid lines (line type 1) only.
// Every line taken is erased and logged as deleted, every new line drawn
// and logged as added. False, nothing changed, when no line took part.
bool EnvelopeTransform(TMvkCanvasModel& Canvas, TFPoint P1, TFPoint P2, bool AllTypes, const TLayerFilter& Searchable,
                       TEnvelopeCounts& Counts);
