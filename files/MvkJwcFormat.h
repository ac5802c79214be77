#pragma once
// The Jw_cad DOS drawing file (.jwc) and symbol file (.jwk): magic, offsets,
// record sizes, flags and the read results shared by the readers, the writer
// and the tests. Numbers are little-endian; coordinates are singles in file
// units (the paper's long side divided by RefSize); texts are CP932 bytes.
//
// A drawing is a 2421-byte head (three 200-byte text parameter records, the
// auxiliary points, text kinds, group scales, layer states and write
// layers), then the line, arc and text records, the text area, the point
// records, and the layer and group names. Files whose group scales are
// 16-bit integers have a head 32 bytes shorter.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::string_view JwcMagic = "jw_cad(c)data";
inline constexpr std::string_view JwcMagicTail = ".......a.";           // bytes 13..21
inline constexpr std::string_view JwcScaleMark = "f";                   // byte 22: singles
inline constexpr std::string_view JwcMagicTail2 = ".m...............";  // bytes 23..39
inline constexpr std::string_view JwkMagic = "jw_cad(c)sym";

// The head, as far as it does not move with the width of the group scales.
inline constexpr std::size_t JwcScaleFormatAt = 22;
inline constexpr std::size_t JwcMemoAt = 40;
inline constexpr std::size_t JwcMemoPartSize = 32;
inline constexpr std::size_t JwcMemoBlanks = 95;
inline constexpr std::size_t JwcParamAt = 200;
// An arc from 0 this near a full turn is written as whole (from 0 to 0).
inline constexpr double JwcFullTurnTolerance = 0.00001;
inline constexpr std::size_t JwcParamSize = 200;
inline constexpr std::size_t JwcTextAreaSizeAt = 615;  // the four hex digits of record 3
inline constexpr std::size_t JwcAuxXAt = 800;
inline constexpr std::size_t JwcAuxYAt = 1204;
inline constexpr std::size_t JwcAuxLayerAt = 1608;
inline constexpr int JwcMaxAuxPoints = 100;
inline constexpr std::size_t JwcTextKindsAt = 1711;  // colours; widths, heights, spacings follow
inline constexpr int JwcTextKinds = 10;
inline constexpr std::size_t JwcGroupScalesAt = 1797;
// From here on the offsets are those of a file with single group scales;
// 16-bit scales take 32 bytes less.
inline constexpr std::size_t JwcGroupEditAt = 1861;
inline constexpr std::size_t JwcShortScaleShift = 32;
inline constexpr std::size_t JwcHeadSize = 2421;

// Record sizes.
inline constexpr std::size_t JwcLineSize = 22;
inline constexpr std::size_t JwcArcSize = 32;
inline constexpr std::size_t JwcTextSize = 24;
inline constexpr std::size_t JwcPointSize = 12;
inline constexpr std::size_t JwcLayerNameSize = 8;
inline constexpr std::size_t JwcGroupNameSize = 16;
inline constexpr std::size_t JwcNamesSize = 16 * 16 * JwcLayerNameSize + 16 * JwcGroupNameSize;

// Symbol files: the parameter record and the first record.
inline constexpr std::size_t JwkParamAt = 200;
inline constexpr std::size_t JwkRecordsAt = 400;

// Flags of line and arc records.
inline constexpr uint8_t JwcFlagHatch = 32;         // sub-kind 1 (32..63 on reading)
inline constexpr uint8_t JwcFlagFirstSegment = 64;  // of a polyline
inline constexpr uint8_t JwcFlagMiddleSegment = 128;
// Jw_cad marks the last segment 192; 160 is read the same way.
inline constexpr uint8_t JwcFlagLastSegment = 192;
inline constexpr uint8_t JwcFlagPolylineAbove = 63;  // a flag above this is a segment
inline constexpr uint8_t JwcVerticalText = 32;

// Long side in mm of the papers A0, A1, A2, A3, A4, 2A, 3A, 4A, 5A
// (TMvkWorkData::PaperSizeIndex).
inline constexpr std::array<int, 9> JwcPaperLongSides = {1189, 841,  594,  420, 297,
                                                         1682, 2378, 3364, 4756};

// Results of ReadJwcDrawing and the symbol and shape readers.
enum TJwcReadResult : int {
  JwcReadOk = 0,
  JwcReadNotJwc = 1,     // the magic is wrong: nothing read, no message
  JwcReadTruncated = 2,  // the file ends before what its counts announce
  JwcReadBadValue = 3,   // a value used as an index, count or offset is out of range
  JwcReadNoFile = 4,     // the file cannot be opened (the file-level functions)
  JwcReadBadName = 5,    // a symbol caption that would leave its folder
  JwcReadRefused = 6,    // not read: too large, no memory, changed while read (ErrorText says)
};

// The largest drawing or symbol file read: far beyond what the records of
// the DOS program's drawings ever came to.
inline constexpr long long JwcMaxFileBytes = 256LL << 20;

// Messages of a failed read (UTF-8; the file component shows them).
inline constexpr const char* JwcMsgTruncated = "ファイルが途中で終わっています";
inline constexpr const char* JwcMsgCountTooLarge = "データ数がファイルの大きさを超えています";
inline constexpr const char* JwcMsgBadCount = "データ数の値が不正です";
inline constexpr const char* JwcMsgBadActiveGroup = "作図グループの値が不正です";
inline constexpr const char* JwcMsgBadPaper = "用紙サイズの値が不正です";
inline constexpr const char* JwcMsgBadTextKind = "文字種の値が不正です";
inline constexpr const char* JwcMsgBadTextArea = "文字データ領域の値が不正です";
inline constexpr const char* JwcMsgBadTextPointer =
    "文字データの位置が文字データ領域の外にあります";
inline constexpr const char* JwcMsgBadParameter = "パラメータの値が不正です";
inline constexpr const char* JwcMsgBadRecord = "図形データの種類が不正です";
inline constexpr const char* JwcMsgBadCaption = "シンボル名にフォルダを含めることはできません";

// Messages of damaged records, which are skipped while the read goes on.
inline constexpr const char* JwcMsgDamagedLines = "異常線データ整理";
inline constexpr const char* JwcMsgDamagedArcs = "%1個の異常円データ整理";      // "%1" the count
inline constexpr const char* JwcMsgDamagedPoints = "%1個の異常点データ整理";    // "%1" the count
inline constexpr const char* JwcMsgDamagedTexts = "%1個の異常文字データ整理";   // "%1" the count
inline constexpr const char* JwcMsgDamagedAuxPoints = "%1個の異常補助点データ整理";  // "%1" the count
