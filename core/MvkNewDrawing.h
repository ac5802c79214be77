#pragma once
// The one place where a new drawing is made: the window's new and opened
// drawings, the drawings the tools read files into, the viewer's, the
// browsers' previews. A drawing that a file is read into keeps what the
// file does not say (the text kinds of a DXF or SXF file's texts, the
// display states), so the tools must start from what the window does.
//
//   auto Doc = NewDrawing(Name, Path);              // a tool: the built-in environment
//   auto Doc = NewDrawing(Name, Path, &Template);   // the window: its environment file's

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/MvkWorkData.h"

// Sets every setting that the environment file holds (the fields the
// environment reader fills) to the built-in defaults; nothing else of Doc
// changes. Groups: no names, scale 1:100, group 0 the write group, every
// layer shown and pickable with layer 0 of group 0 the write layer, no layer
// colours, line types, switching commands or command write layers. Grid off
// at a 910 mm pitch. Text kinds 1..10 from 2.0 mm to 10.0 mm in "ＭＳ ゴシック".
void SetBuiltInEnvironment(TMvkWorkData& Doc);

// The paper (A3) and dimension-line settings (DS0, LS0, DS1, LS1) a new
// drawing has where the installation's settings say nothing else.
inline constexpr uint8_t NewDrawingPaper = 3;
inline constexpr std::array<int32_t, 4> NewDrawingDimLineSettings{5, 15, 0, 15};

// The values a new drawing starts with that no environment file holds, on
// a document or on the window's working copy of them (any type with these
// fields).
template <class T>
void SetDrawingStartValues(T& V) {
  V.CommandValues = TCommandValues{0.0L, {0, 0}, 1820.0};
  V.PrintFrameSize = 1;
  V.PrintFrameOrigin = TFPoint{};
  V.PrintPlacement = TPrintPlacement{};
  V.HatchValues.Values = {45.0f, 5.0f, 1.0f, 90.0f, 10.0f, 20.0f};
  V.HatchValues.Count = 100;
  V.ShadowLatitude = 36.0;
  V.ShadowDeclination = -23.45;
  V.ShadowPlaneHeight = 0.0;
  V.ShadowColor = 0xFFFFFF;
}

// The display states of a new drawing as the window keeps them: every group
// and layer shown and pickable, group 0 the write group, layer 0 the write
// layer of every group.
void SetNewDrawingStates(TMvkWorkData& Doc);
// A drawing with no group state set (every group hidden, as drawings made
// without a window and files of other programs leave them) is given the
// states of a new drawing; text kinds without a pen take the standard
// kinds' pens, and an empty print setting the standard one; true when it
// had none. A drawing with any group state set is left as it is. Every
// place that shows or prints a drawing read from a file gives it these
// first, so that the window, the viewer, the file browser's previews and
// the tools show and print it alike.
bool GiveStatesToStatelessDrawing(TMvkWorkData& Doc);

// A new drawing named FileName at Path. With Template (the window's
// settings template, which holds its environment file's settings) its
// settings; without, the built-in environment, the start values, the
// second text kind chosen, the paper and dimension-line settings above and
// the new drawing's display states.
std::unique_ptr<TMvkWorkData> NewDrawing(const std::string& FileName, const std::string& Path,
                                         const TMvkWorkData* Template = nullptr);
