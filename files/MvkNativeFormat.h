#pragma once
// The native drawing file (.mvk, and its auto-save backup .$vk with the same
// content): magic, versions, record sizes and tags shared by the reader, the
// writer and the tools. Every number is little-endian; coordinates are
// singles in paper millimetres; texts are CP932 bytes.
//
// A file is: a 195-byte header, the layer-table block (MvkLayerTable.h), a
// tail of sun-shadow and survey values with the twelve counts, eleven entity
// blocks in the order of the counts, the OLE objects, and the registered
// layer states.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/MvkShapeCheck.h"
#include "core/MvkTypes.h"

inline constexpr std::string_view NativeMagic = "morvek(c)dataMVK";
inline constexpr std::size_t NativeMagicSize = 16;
inline constexpr std::string_view NativeVersionText = "2.60";
inline constexpr std::size_t NativeVersionSize = 4;

// Versions as the file's four characters times 100, and what each brought.
inline constexpr int NativeVersion = 260;   // written; newest read
inline constexpr int NvSurveyRecord = 115;  // new survey point record
inline constexpr int NvTextColour = 116;    // text colour stored per text
inline constexpr int NvDashPitches = 118;   // seven dash pitch tables
inline constexpr int NvPrintFrame = 150;    // print frame, axis angle, parcels, text style
inline constexpr int NvDimensions = 160;    // twelve counts, scale x 100, text kind 11
inline constexpr int NvLayerStates = 200;   // registered layer states
inline constexpr int NvPictureAngle = 260;  // picture rotation as a single

// Results of the reader. 10 and 10000 + version are the codes that the file
// component passes to OnMvkReadError; the others only fail the read.
inline constexpr int NativeReadOk = 0;
inline constexpr int NativeReadDamaged = 1;        // truncated or malformed data
inline constexpr int NativeReadOleRefused = 2;     // an OLE stream without "BDOC"
inline constexpr int NativeReadChanged = 3;        // the file changed while it was read
inline constexpr int NativeReadRefused = 4;        // not read: too large, no memory (ErrorText says)
inline constexpr int NativeReadNotNative = 10;     // first 16 bytes are not the magic
inline constexpr int NativeReadNewerBase = 10000;  // + version, for a newer file

// The largest drawing read: far beyond any drawing kept by hand, while its
// entities still fit in the memory of an ordinary machine.
inline constexpr long long NativeMaxFileBytes = 1LL << 30;

// Fixed parts of a current file.
inline constexpr std::size_t NativeHeaderSize = 195;
inline constexpr std::size_t NativeTailSize = 133;
inline constexpr std::size_t NativeFixedSize = 7162;  // header + block + tail
inline constexpr std::size_t NativeCountSlots = 12;

// Record sizes, without the texts, paths and sub-records that follow them.
inline constexpr std::size_t PointRecordSize = 13;
inline constexpr std::size_t ArrowRecordSize = 28;
inline constexpr std::size_t LineRecordSize = 22;
inline constexpr std::size_t PolylineRecordSize = 18;
inline constexpr std::size_t ArcRecordSize = 35;
inline constexpr std::size_t PaintRecordSize = 37;
inline constexpr std::size_t PictureRecordSize = 32;
inline constexpr std::size_t TextRecordSize = 71;
inline constexpr std::size_t DimensionRecordSize = 22;
inline constexpr std::size_t SurveyRecordSize = 45;
inline constexpr std::size_t ParcelRecordSize = 32;
inline constexpr std::size_t OleRecordSize = 32;
inline constexpr std::size_t LayerStateEntrySize = 1 + 16 + 256;  // without the caption
// What each of the first nine blocks and the survey block needs at least per
// record, checked before a block is read.
inline constexpr std::size_t SurveyBlockMinimum = 329;

// The point record's marker byte that an arrow record follows.
inline constexpr uint8_t ArrowMarker = 10;
// The byte written for a field the program does not use.
inline constexpr uint8_t ZeroByte = 0;

// Tags of paint boundary items.
inline constexpr uint8_t BoundaryLineTag = 2;
inline constexpr uint8_t BoundaryPolylineTag = 3;
inline constexpr uint8_t BoundaryArcTag = 4;

// Tags of dimension parts.
inline constexpr uint8_t DimExtLine1Tag = 1;
inline constexpr uint8_t DimExtLine2Tag = 2;
inline constexpr uint8_t DimLine1Tag = 3;
inline constexpr uint8_t DimLine2Tag = 4;
inline constexpr uint8_t DimMark1Tag = 5;
inline constexpr uint8_t DimMark2Tag = 6;
inline constexpr uint8_t DimLabelTag = 7;
inline constexpr uint8_t DimArc1Tag = 13;
inline constexpr uint8_t DimArc2Tag = 14;
inline constexpr int DimMaxParts = 7;

// Length bytes hold up to 255: texts, names, picture paths and captions are
// written and accepted up to that many bytes.
inline constexpr std::size_t MaxStoredTextBytes = 255;
// A text's font name: a 33-byte field with its zero.
inline constexpr std::size_t StoredFontNameBytes = 32;
// Segment and boundary counts are unsigned 16-bit.
inline constexpr std::size_t MaxStoredItems = 65535;
// A line record, of its own or a part, is recreated only when the file
// keeps its size (KeepsLineSize, core/MvkShapeCheck.h). The record readers
// make every line as stored and leave the rule to the one door of every
// read (DropUnkept), which takes out and counts what the rule leaves out.

inline constexpr uint8_t LayerStatesSeparator = 10;
inline constexpr int MaxLayerPatterns = 10;
// Survey point numbers a file may use; the list is indexed by them, so a
// larger number would make one record cost a huge allocation.
inline constexpr int32_t MaxSurveyPointNumber = 999999;

// A latitude below this is taken as not set and replaced by the defaults.
inline constexpr double MinShadowLatitude = 25.0;
inline constexpr double DefaultShadowLatitude = 36.0;
inline constexpr double DefaultShadowDeclination = -23.45;
