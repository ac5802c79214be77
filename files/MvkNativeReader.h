#pragma once
// Reads a native drawing file (every version up to the current one) into a
// document. The reader is the format only: the file component opens the
// file, turns the result into its events, asks about missing pictures and
// decides what a failed read does to the open documents.
//
// Modes, as the file component passes them:
//   below 0 (-1)  open: the header settings go into Doc and everything is read;
//   -2            preview: as open, but only entities on layers shown in the
//                 file, all on layer 0; pictures as empty frames; the reading
//                 ends after the survey points;
//   2             merge: the header is dropped, each stored group moves to a
//                 group free in the merge target, whose scale and names follow;
//   1             every entity into the merge target's active group;
//   0 and others  add with the stored groups.
// The modes 0 and above read only the nine entity lists.
//
// Whatever the file holds, a bad file gives NativeReadDamaged: every count
// and length is checked against what remains before anything is allocated,
// and an unknown tag fails the read instead of misaligning what follows.
// Entities of the blocks read before the failure stay in Doc.

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>
#include <string>

#include "core/MvkWorkData.h"
#include "files/MvkLayerTable.h"
#include "files/MvkNativeFormat.h"

inline constexpr int NativeModeOpen = -1;
inline constexpr int NativeModePreview = -2;
inline constexpr int NativeModeAdd = 0;
inline constexpr int NativeModeActiveGroup = 1;
inline constexpr int NativeModeMerge = 2;

struct TNativeReadContext {
  // ---- given by the caller
  // The document whose used groups (mode 2) and active group (mode 1) the
  // merge goes by, when entities are first read into a scratch document;
  // null: Doc itself.
  const TMvkWorkData* MergeTarget = nullptr;
  // Folder of the file, against which relative picture paths are resolved.
  QString DrawingFolder;
  // Called for every picture in the modes other than preview, with its path
  // (CP932, made absolute): true keeps the picture with Path as it then is,
  // false leaves the picture out. Unset: every picture is kept as stored.
  std::function<bool(std::string& Path)> ResolvePicture;
  // OLE objects are read and dropped unless this is set (no container).
  bool KeepOleObjects = true;
  // When both are above 0, each OLE object read gets its frame in a panel
  // of this size (TMvkObj::CreateControl).
  int OlePanelWidth = 0;
  int OlePanelHeight = 0;
  // Progress: the file size once, then the position after the header and
  // after the entity blocks.
  std::function<void(int32_t)> OnGaugeMaxValKnow;
  std::function<void(int32_t)> OnGaugeProgress;

  // ---- filled by the reader
  int Version = 0;  // the file's version x 100, once read
  // Mode 2: the group of Doc each stored group went to; -1 where no entity
  // of that stored group was met.
  std::array<int8_t, 16> GroupTargets{};
  // Group names, scales and layer names of the file's block.
  TLayerTableNames Names;
  // The message of a refused OLE stream (NativeReadOleRefused), of a file
  // that changed while it was read (NativeReadChanged) or that was not read
  // (NativeReadRefused).
  QString ErrorText;
  // What the read left out or replaced, for NativeReadNotes.
  int32_t DroppedParcels = 0;        // parcels naming a point twice or a negative number
  int32_t ReplacedSurveyPoints = 0;  // points of a number a later point of the file took
  int32_t LayerPatternsOver = 0;     // registered layer states beyond the ten held
};

// The lines of what a read left out or replaced (each with its "%1", the
// count), in the order NativeReadNotes names them.
extern const char* const NativeDroppedParcelsText;
extern const char* const NativeReplacedSurveyPointsText;
extern const char* const NativeLayerPatternsOverText;
std::vector<const char*> NativeReadLossTexts();
// One line per kind the read met; empty when it kept everything.
QStringList NativeReadNotes(const TNativeReadContext& Ctx);

// Reads the file held in Bytes. Returns NativeReadOk, NativeReadNotNative,
// NativeReadNewerBase + version, NativeReadDamaged or NativeReadOleRefused.
int ReadNativeDrawing(std::span<const uint8_t> Bytes, TMvkWorkData& Doc, int Mode,
                      TNativeReadContext& Ctx);
// The same from a device at its position, read to its end (a file is mapped
// rather than copied where the platform allows it; one larger than
// NativeMaxFileBytes is refused, NativeReadRefused, before it is read).
int ReadNativeDrawing(QIODevice& In, TMvkWorkData& Doc, int Mode, TNativeReadContext& Ctx);

// The version (x 100) of a native file's first 20 bytes: -1 when the magic
// is wrong, 0 when the version characters are not a number.
int NativeFileVersion(std::span<const uint8_t> Head);
