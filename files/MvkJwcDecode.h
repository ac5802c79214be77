#pragma once
// The first stage of reading a Jw_cad drawing: the whole file taken apart
// into plain values and checked, before anything reaches a document. Every
// count is checked against the bytes that follow it, every byte that will
// be used as an index against its range and every text pointer against the
// text area, so that the second stage (MvkJwcReader.cpp) cannot fail and a
// refused file leaves the document as it was.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/MvkWorkData.h"
#include "files/MvkJwcRecords.h"

// A text kind as the file stores it (0.1 mm; the colour number in the low byte).
struct TJwcTextKind {
  uint8_t Color = 0;
  int16_t Width = 0;
  int16_t Height = 0;
  int16_t Spacing = 0;
};

// Values of the head. An empty optional is a parameter field the file leaves
// out: the document keeps its own value there.
struct TJwcHead {
  bool SingleScales = true;  // byte 22 is "f"
  std::string Memo;

  // Parameter record 1.
  int32_t LineCount = 0;
  int32_t ArcCount = 0;
  int32_t TextCount = 0;
  int32_t PointCount = 0;
  int32_t AuxCount = 0;
  std::optional<uint8_t> CharTypeIndex;  // 0 is text kind 1
  std::optional<uint8_t> DimTextKind;    // DimensionSettings bytes 16, 17, 18
  std::optional<uint8_t> DimPen;
  std::optional<uint8_t> DimSecondPen;
  std::optional<uint8_t> ActiveGroup;
  uint8_t PaperSizeIndex = 3;
  int32_t RefSize = TMvkWorkData::NewRefSize;

  // Parameter record 2.
  std::array<std::optional<float>, 4> DimValues;  // the four singles of DimensionSettings
  std::optional<uint8_t> DiameterMark;
  std::optional<uint8_t> ThousandsComma;
  std::optional<uint8_t> EndMark;
  std::optional<uint8_t> Unit;
  std::optional<uint8_t> Decimals;
  std::array<std::optional<int16_t>, 6> AnchorOffsets;
  std::optional<uint8_t> TextAnchor;

  // Parameter record 3.
  int64_t TextAreaStart = 0;  // the address of the text area in Jw_cad's memory
  int64_t TextAreaSize = 0;
  std::optional<double> ShadowLatitude;
  std::optional<double> ShadowDeclination;
  std::optional<double> ShadowPlaneHeight;

  // The fixed tables.
  std::vector<TFPoint> AuxPoints;      // the counted ones only
  std::vector<uint8_t> AuxGroupLayer;  // group x 16 + layer of each
  std::array<TJwcTextKind, 10> TextKinds{};
  std::array<int32_t, 16> GroupScales{};  // denominator x 100
  std::array<uint8_t, 16> GroupStates{};  // 0 hidden, 1 shown, 2 editable
  T16x16<uint8_t> LayerStates{};
  std::array<uint8_t, 16> WriteLayers{};
};

struct TJwcDrawingData {
  TJwcHead Head;
  std::vector<TJwcLineRecord> Lines;
  std::vector<TJwcArcRecord> Arcs;
  std::vector<TJwcTextRecord> Texts;  // with their strings
  std::vector<TJwcPointRecord> Points;
  T16x16<std::string> LayerNames;
  std::array<std::string, 16> GroupNames;
  // File positions after the head and after each block, for the progress gauge.
  std::size_t HeadEnd = 0;
  std::size_t LinesEnd = 0;
  std::size_t ArcsEnd = 0;
  std::size_t TextsEnd = 0;
  std::size_t PointsEnd = 0;
  std::size_t NamesEnd = 0;
};

// Takes the file apart. Returns JwcReadOk or the reason it refuses the file
// (TJwcReadResult) with its message in Error (empty for a wrong magic).
int DecodeJwcDrawing(std::span<const uint8_t> Bytes, TJwcDrawingData& Out, QString& Error);

// The conversion factor of the head's paper and divisor: mm per file unit.
Extended JwcUnitFactor(uint8_t PaperSizeIndex, int32_t RefSize);
// A group scale as the file's single holds it (the denominator): the kept
// hundredths read back (the single x 100, cut; 1:1 for one that is no
// scale), and the single written for kept hundredths: the one that reads
// back as them where a single can, else the nearest.
int32_t JwcScaleOfSingle(float Scale);
float JwcSingleOfScale(int32_t Hundredths);
// Whether the single written for the hundredths reads back as them.
inline bool JwcKeepsScale(int32_t Hundredths) { return JwcScaleOfSingle(JwcSingleOfScale(Hundredths)) == Hundredths; }
// TextAnchor (1..9) from the horizontal and vertical position; 0 when they
// name no anchor.
uint8_t JwcAnchorOf(int64_t H, int64_t V);
// The positions (H, V) of TextAnchor; anchor 1 for values outside 1..9.
void JwcAnchorPosition(uint8_t Anchor, int& H, int& V);
