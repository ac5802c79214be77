#pragma once
// The SXF drawing writer: turns a document into an SXF drawing
// (sxf::TDrawing) that the file forms (.sfc, .p21) then write. Each layer
// group holding data becomes a composite figure "ZU<group>" drawn at full
// size and placed on the sheet at the group's scale; paints become
// invisible composite curves filled in a figure "solid"; survey points go
// into a figure "servey".

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "files/MvkFieldText.h"
#include "files/sxf/SxfModel.h"
#include "platform/CanvasTypes.h"

class TMvkWorkData;

// The two forms of the file: the feature-comment form (.sfc) keeps a few
// things the STEP form (.p21) cannot; their strings follow their own rules.
enum class TSxfForm { FeatureComment, Step21 };
TSxfForm SxfFormOf(const QString& FileName);
// The rule of the form's strings (FieldText).
TTextField SxfStringField(TSxfForm Form);

struct TSxfWriteOptions {
  TSxfForm Form = TSxfForm::FeatureComment;  // names and texts take its rule
  int ColourMode = 0;     // 0 display colours, 1 print colours
  bool AuxLines = false;  // write auxiliary lines (display colours only)
  // The canvas's display colours (entries 1..10 are the pens and marks).
  std::array<TColor, 11> Colors{};
  std::function<void(int32_t)> OnGaugeMaxValKnow;
  std::function<void(int32_t)> OnGaugeProgress;
};

sxf::TDrawing BuildSxfDrawing(const TMvkWorkData& Doc, const TSxfWriteOptions& Options);
// The string of a text as the file gives it back (FieldText under the
// form's rule); empty when the text is left out, being blank.
std::string SxfTextString(TSxfForm Form, const std::string& Text);
// How many survey points the writer puts into the figure "servey" (those
// of the shown kinds, when the survey group is shown).
int SxfWrittenSurveyPoints(const TMvkWorkData& Doc);

// Whether layer Layer of group Group goes into the layer table: when it
// holds data or has a name (blanks only too). Only those layers come back
// with their names and display states.
bool SxfWritesLayer(const TMvkWorkData& Doc, int Group, int Layer);

// The group and layer of the layer "測点" that holds the survey points'
// figures: the first free layer of the survey group, else of a group at
// its scale, else of any group; -1 and -1 when every layer is taken.
struct TSxfSurveyLayer {
  int Group = -1, Layer = -1;
};
TSxfSurveyLayer SxfSurveyLayer(const TMvkWorkData& Doc);
