#pragma once
// Reads a Jw_cad DOS drawing (.jwc) into a document.
//
// Modes, as the file component passes them:
//   below 0 (-1)  open: the head settings go into Doc, and the layer and
//                 group names;
//   -2            preview: as open, but only entities on groups and layers
//                 shown in the file, all on group 0, layer 0; no names;
//   2             merge: each stored group moves to the lowest group that
//                 Doc does not use, at its first entity, and takes its
//                 scale and names along;
//   1             every entity into Doc's active group;
//   0 and others  add with the stored groups.
// Auxiliary points are read in every mode; the head's settings only in open
// and preview.
//
// The file is checked whole before Doc is touched: a refused file (wrong
// magic, a count beyond the file, an index or a text pointer out of range)
// leaves Doc exactly as it was. Damaged records of a sound file (coordinates
// that are not numbers, points of colour 0) are left out and reported in a
// message box after their block, as Jw_cad users know them.

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/MvkWorkData.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkLayerTable.h"

inline constexpr int JwcModeOpen = -1;
inline constexpr int JwcModePreview = -2;
inline constexpr int JwcModeAdd = 0;
inline constexpr int JwcModeActiveGroup = 1;
inline constexpr int JwcModeMerge = 2;

struct TJwcReadContext {
  // ---- given by the caller
  // The document whose used groups (mode 2) and active group (mode 1) the
  // merge goes by, when the entities are first read into a scratch
  // document; null: Doc itself.
  const TMvkWorkData* MergeTarget = nullptr;
  // Progress: the file size once, then the position after each part.
  std::function<void(int32_t)> OnGaugeMaxValKnow;
  std::function<void(int32_t)> OnGaugeProgress;

  // ---- filled by the reader
  // Why the file was refused (empty for a wrong magic, which is no error to
  // report: the file is simply not a Jw_cad drawing).
  QString ErrorText;
  // Mode 2: the group of Doc each stored group went to; -1 where no entity
  // of that stored group was met.
  std::array<int8_t, 16> GroupTargets{};
  // Group names, scales and layer names of the file, for the merge.
  TLayerTableNames Names;
  // Records left out as damaged.
  int DamagedLines = 0;
  int DamagedArcs = 0;
  int DamagedTexts = 0;
  int DamagedPoints = 0;
  int DamagedAuxPoints = 0;  // auxiliary points beyond what a single holds once scaled
};

// What a read leaves out, each kind its own box (JwcMsgDamaged...), in the
// order the boxes come.
std::vector<const char*> JwcReadLossTexts();

// Reads the file held in Bytes. Returns JwcReadOk, JwcReadNotJwc,
// JwcReadTruncated or JwcReadBadValue (TJwcReadResult).
int ReadJwcDrawing(std::span<const uint8_t> Bytes, TMvkWorkData& Doc, int Mode,
                   TJwcReadContext& Ctx);
// The same from a device, read from its position to its end: mapped, never
// copied whole; a file larger than JwcMaxFileBytes, one that cannot be
// mapped and is too large to copy, or one changed while it was read gives
// JwcReadRefused with the reason in ErrorText.
int ReadJwcDrawing(QIODevice& In, TMvkWorkData& Doc, int Mode, TJwcReadContext& Ctx);
