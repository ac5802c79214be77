#pragma once
// The sample table of the pattern dialog ("求積表のサンプル"): a sketch of
// the parcel area table with the rows and columns the check boxes choose,
// so the user sees the table's shape before it is built.

#include <QColor>
#include <QSize>

#include "survey/ParcelAreaTable.h"

class QPainter;

namespace survey {

// The sample's width in design pixels: the name column and the two
// coordinates, and 40 for the marker, 80 for the calculation part and 40
// for the side lengths.
int ParcelAreaSampleWidth(const TParcelAreaOptions& Options);

// Paints the sample into a box of BOX pixels at SCALE (the screen's pixels
// per inch / 96, which every design length is multiplied by): the box in
// FACE, the table white, its rules and texts black.
void PaintParcelAreaSample(QPainter& Painter, QSize Box, const TParcelAreaOptions& Options, double Scale,
                           const QColor& Face);

}  // namespace survey
