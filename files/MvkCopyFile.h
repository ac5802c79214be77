#pragma once
// The copy data file and the shape files of the shape library: the floating
// copy (the canvas's copy lists) stored in one layout, so that a copy can be
// pasted again after a restart or into another drawing, and a shape can be
// registered from it.
//
// The file: a 17-byte magic ("morvek(c)Copydata" for the copy data file,
// "morvek(c)Zukei160" for a shape file), the preview offset X and Y, the
// preview scale k and the registration scale (singles), 16 reserved bytes,
// seven counts (points, lines, polylines, arcs, paints, dimensions, texts)
// and then the records in the native drawing layouts in the order points,
// lines, polylines, arcs, paints, texts, dimensions. Each list is written
// from its last entity to its first and read back each to the front of its
// bucket, so the lists keep their order.
//
// The reader takes nothing on trust: only the two magics are accepted, every
// count is checked against the bytes that remain before anything is made, a
// text consumes exactly its stored length, an unknown boundary or dimension
// part kind refuses the file, and bytes left over after the last record mark
// it as damaged. A refused file leaves the copy lists empty.

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/MvkList.h"
#include "files/MvkShapeFilePreview.h"

inline constexpr std::string_view CopyDataMagic = "morvek(c)Copydata";
inline constexpr std::string_view ShapeFileMagic = "morvek(c)Zukei160";
inline constexpr std::size_t CopyFileMagicSize = 17;
// Where the seven counts end and the records begin.
inline constexpr std::size_t CopyFileHeaderSize = 77;
// The copy data file's name in its folder.
inline constexpr std::string_view CopyDataFileName = "MvkTemp.ctp";
// The side of the preview sheet and what the larger side of a shape is
// brought to on it, in millimetres.
inline constexpr float CopyPreviewSheet = 100.0f;
inline constexpr float CopyPreviewFit = 80.0f;

// The canvas's copy lists: slot k holds list kind k (1 points and arrows,
// 2 lines, 3 polylines, 4 arcs, 5 paints, 7 texts, 8 dimensions are stored;
// auxiliary points and pictures are not).
using TCopyLists = std::array<std::unique_ptr<TMvkList>, 9>;

// Nine empty lists of kinds 0..8.
TCopyLists NewCopyLists();

struct TCopyFileHeader {
  float OffsetX = 0.0f;  // the preview's view origin is (-OffsetX, -OffsetY)
  float OffsetY = 0.0f;
  float PreviewScale = 1.0f;  // k: coordinates times k fill the preview
  // The drawing scale a shape was registered at when it is stored at real
  // size (always in the copy data file); 0 when stored at drawing size.
  float RegistrationScale = 0.0f;
};

// The preview values of the lists' extent: k brings the larger side of the
// extent to 80 mm and the offsets centre it on the 100 mm sheet. The extent
// is that of the points, of every line record (lines, polyline segments,
// paint boundary lines and polylines, dimension and extension lines), of
// the arcs of list 4 and of the texts' first points and baseline ends. With
// no extent, or one of no size (a single point, coincident items), k is 1.
TCopyFileHeader CopyFilePreviewHeader(const TCopyLists& Lists, float RegistrationScale);

// The file's bytes: the copy data magic when CopyMode, else the shape
// file's. False, Error set, when a paint's boundary cannot be stored (then
// Out is unchanged).
bool EncodeCopyFile(const TCopyLists& Lists, bool CopyMode, float RegistrationScale,
                    std::vector<uint8_t>& Out, QString& Error);
// Encodes and saves the lists as FileName, creating or replacing it through
// the safe save; a failure keeps the old file and says why in Error.
bool WriteCopyFile(const QString& FileName, const TCopyLists& Lists, bool CopyMode,
                   float RegistrationScale, QString& Error);

enum : int {
  CopyFileOk = 0,
  CopyFileMissing = 1,     // the file cannot be opened
  CopyFileNotCopyData = 2, // neither of the two magics
  CopyFileDamaged = 3,     // truncated, a bad count, kind or value, bytes left over
};

// Decodes Bytes into Lists (state 1, each entity in its own group and
// layer): only a file read whole is put in; on a failure Lists are not
// touched and Error says why. CharSets gives the look of elevation labels
// of text kinds 1 to 11. Returns CopyFileOk, CopyFileNotCopyData or
// CopyFileDamaged.
int DecodeCopyFile(std::span<const uint8_t> Bytes, const TPreviewCharSets& CharSets,
                   TCopyLists& Lists, QString& Error, TCopyFileHeader* Header = nullptr);
// Empties Lists 1..8, then fills them from FileName. Error: "データがありません"
// for a file that cannot be opened, else the reason of a refusal.
int LoadCopyFile(const QString& FileName, const TPreviewCharSets& CharSets, TCopyLists& Lists,
                 QString& Error, TCopyFileHeader* Header = nullptr);

// Whether Lists hold a paint (the paint display is switched on after such a
// paste).
bool CopyListsHavePaints(const TCopyLists& Lists);

// The messages of a failed load.
QString CopyFileMissingMessage();
QString CopyFileNotCopyDataMessage();
// "コピーデータが壊れています：" followed by Reason.
QString CopyFileDamagedMessage(const QString& Reason);
