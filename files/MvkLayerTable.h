#pragma once
// The layer-table block: group and layer names and states, group scales,
// print sets, grid, text kinds, text and leader defaults, dimension
// settings, the drawing's print setting and the survey display settings.
// Drawing files carry it in its drawing form; the environment file (.mvi)
// carries its environment form, which holds the layer colours, line types,
// switching commands and tables and the command write layers instead of the
// layer states and print sets, and no survey origin.
//
// Reading is a standalone pair so that the environment file reader uses it
// too. The block's size is known from its form and version, so the reader
// checks it whole before it changes the target: a short block fails without
// touching anything.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/MvkWorkData.h"
#include "files/MvkBinaryStream.h"

inline constexpr std::string_view EnvironmentMagic = "morvek(c)InitDat";
inline constexpr std::string_view EnvironmentVersionText = "1.60";
inline constexpr int EnvironmentVersion = 160;  // written, newest read

// Sizes of the block as the current versions write it.
inline constexpr std::size_t LayerTableDrawingSize = 6834;
inline constexpr std::size_t LayerTableEnvironmentSize = 6266;
inline constexpr std::size_t TextKindRecordSize = 56;
inline constexpr std::size_t DimensionRecordBytes = 28;

// The value that marks "not set" in layer and switching tables, and the
// filler byte of the environment form.
inline constexpr uint8_t NotSetByte = 99;

// What a block held for the merge of groups: a reader of another document's
// file copies these into the groups its entities were moved to.
struct TLayerTableNames {
  std::array<std::string, 16> GroupNames;
  std::array<int32_t, 16> GroupScales{};
  T16x16<std::string> LayerNames;
};

// Bytes of the block in the given form and version (version x 100).
std::size_t LayerTableSize(bool FromDrawing, int Version);

// Reads one block at the reader's position into Target, in the drawing form
// when FromDrawing, else in the environment form. False (Target unchanged,
// reader failed) when the block does not fit in what remains. Names, when
// given, receives the group names, scales and layer names read.
bool ReadLayerTable(TMvkBinaryReader& In, bool FromDrawing, TMvkWorkData& Target, int Version,
                    TLayerTableNames* Names = nullptr);

// Writes Source's block in the current layout of the form: the drawing form
// of version 2.60, or the environment form of version 1.60.
void WriteLayerTable(TMvkBinaryWriter& Out, bool FromDrawing, const TMvkWorkData& Source);

// Text-kind records, shared with the readers that import only text kinds.
void ReadTextKindRecord(TMvkBinaryReader& In, TCharSet& Kind);
void WriteTextKindRecord(TMvkBinaryWriter& Out, const TCharSet& Kind);
