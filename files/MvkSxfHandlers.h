#pragma once
// The handlers that turn SXF feature records into entities of the document
// under the reader's placement (MvkSxfReadState.h). Placements of composite
// figures are the reader's own business (MvkSxfReader.cpp).

#include <memory>

#include "files/MvkSxfReadState.h"
#include "files/sxf/SxfModel.h"

class TMvkLine;
class TMvkText;

// Builds the entities of one feature; a placement is passed over.
void ReadSxfFeature(TSxfReadState& S, const sxf::TFeature& Feature);

// ---- shared by the handlers
// A line from figure points (X1, Y1)-(X2, Y2), placed, not inserted.
std::unique_ptr<TMvkLine> SxfPlacedLine(TSxfReadState& S, double X1, double Y1, double X2,
                                        double Y2, uint8_t LineType, uint8_t Colour,
                                        uint8_t Layer);
// A kind-0 text of Part at figure point (X, Y) with the given angle
// (radians), its look from the record, placed; null for an empty string.
std::unique_ptr<TMvkText> SxfText(TSxfReadState& S, const sxf::TTextPart& Part, int32_t Colour,
                                  double Angle, uint8_t Layer);
// The end mark of a leader on its first line (which it may shorten).
void MakeSxfTerminator(TSxfReadState& S, int32_t Code, TMvkLine& Line, double Size);

void ReadSxfLabel(TSxfReadState& S, const sxf::TLabel& F);
void ReadSxfBalloon(TSxfReadState& S, const sxf::TBalloon& F);
void ReadSxfLinearDimension(TSxfReadState& S, const sxf::TLinearDim& F);
void ReadSxfAngularDimension(TSxfReadState& S, const sxf::TAngularDim& F);
void ReadSxfRadiusDimension(TSxfReadState& S, const sxf::TRadiusDim& F);
void ReadSxfDiameterDimension(TSxfReadState& S, const sxf::TDiameterDim& F);
void ReadSxfColourFill(TSxfReadState& S, const sxf::TColourFill& F);
void ReadSxfHatching(TSxfReadState& S, const sxf::THatching& F);
void ReadSxfTiles(TSxfReadState& S, const sxf::TTiles& F);
