#pragma once
// What the SXF writer's parts share while one document is written: the
// SXF numbers of the layers and colours and the group factor.

#include <array>
#include <cstdint>
#include <string>

#include "files/MvkSxfWriter.h"
#include "files/sxf/SxfModel.h"

class TMvkArc;
class TMvkData;
class TMvkText;
class TMvkWorkData;

struct TSxfWriteState {
  const TMvkWorkData& Doc;
  const TSxfWriteOptions& Options;
  std::array<std::array<int32_t, 16>, 16> LayerNumbers{};  // 0: not written
  std::array<uint8_t, 96> PrintMap{};                       // print colour -> user colour
  int32_t AuxLineType = 0;  // SXF number of the auxiliary line type, 0 none
  double Factor = 1;        // the group's scale factor
  int32_t Progress = 0;

  // The SXF colour of entity colour Colour in group Group.
  int32_t Colour(uint8_t Colour, int Group) const;
  // The predefined colour pen Pen is written as (its display colour is
  // that colour), 0 when it is written as its user colour.
  int32_t PenPredefinedColour(uint8_t Pen) const;
  int32_t LineType(uint8_t LineType) const;
  // A name or text as the file gives it back (FieldText under the form's
  // rule): what the writer puts into the drawing, so that what follows from
  // it (a blank before a name that begins with a digit, a text's length) is
  // made of what a reader sees.
  std::string Name(const std::string& Text, std::size_t MaxBytes = NoFieldLimit) const;
  // Whether an entity of line type LineType is left out.
  bool SkipsLineType(uint8_t LineType) const;
  void Tick();
};

// The features of one entity of list List (1, 2, 3, 4, 7 or 8) in group
// Group, layer Layer, coordinates multiplied by S.Factor.
void WriteSxfEntity(TSxfWriteState& S, int List, const TMvkData& Entity, int Group, int Layer,
                    std::vector<sxf::TFeature>& Out);
// The text features of a text (sizes from its kind) at layer Layer; false
// when the text is left out.
bool SxfTextPartOf(const TSxfWriteState& S, const TMvkText& Text, sxf::TTextPart& Part);
// The ARC feature of a circular arc: a circle's angles are directions, so
// a tilt it carries turns them (SXF arcs have none).
sxf::TArc SxfCircularArc(const sxf::TLineStyle& Style, double X, double Y, double Radius, const TMvkArc& Arc);
// Angles in degrees brought into [0, 360] by one turn at most, written
// as the shortest decimal that gives the angle back.
double NormalisedDegrees(double Radians);
// The shortest decimal d that reads back to the value V stands for: the
// same single-precision value of d / Factor (and d x (1 / Factor)) as of
// V / Factor. A coordinate of 132.69323 mm at 1:100 is 13269.323 rather
// than the 13269.322509765625 its float holds.
double SxfShortest(double V, double Factor);
