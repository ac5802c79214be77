/*
 * Decoding runs in three steps that depend on each other. DecodeHead reads the magic, the scale
 * format, the memo, three parameter records and the fixed tables. CheckSizes then walks the counts
 * over the remaining bytes without reading a record. DecodeJwcDrawing reads the blocks in file
 * order and finally checks text kinds and resolves text pointers. Refusals travel up as a
 * TRefusal, whose code and message end the decode. The functions at the end convert scales, units
 * and text anchors, and their pairs are inverses, so a value written with one can be read back
 * with the other.
 */
#include "files/MvkJwcDecode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "files/MvkJwcFormat.h"
#include "files/MvkJwcText.h"

namespace {

// A refusal: the result code and its message.
struct TRefusal {
  // A default-constructed refusal means success, which is why functions here return {} when
  // nothing is wrong.
  int Code = JwcReadOk;
  const char* Message = "";
};

constexpr TRefusal Bad(const char* Message) { return {JwcReadBadValue, Message}; }

// Returns false so that a caller can set the reason and leave in one statement.
bool Refuse(TRefusal& Why, const char* Message) {
  Why = Bad(Message);
  return false;
}

bool StartsWith(std::span<const uint8_t> Bytes, std::string_view Text) {
  // Tested first because std::equal takes its length from Text and would read past the end of a
  // shorter file.
  if (Bytes.size() < Text.size()) return false;
  return std::equal(Text.begin(), Text.end(), Bytes.begin(),
                    [](char C, uint8_t B) { return static_cast<uint8_t>(C) == B; });
}

// Reads an integer field that must lie in Low..High; Missing leaves Value.
template <class T>
bool IntegerField(const TJwcFields& F, int N, int64_t Low, int64_t High, std::optional<T>& Value) {
  int64_t V = 0;
  switch (F.Integer(N, V)) {
    case TJwcField::Missing: return true;
    case TJwcField::Bad: return false;
    case TJwcField::Ok: break;
  }
  // The range is checked on the 64-bit value, before the cast to the smaller type could wrap it:
  // 256 for a byte field is refused and does not become 0.
  if (V < Low || V > High) return false;
  Value = static_cast<T>(V);
  return true;
}

bool NumberField(const TJwcFields& F, int N, std::optional<double>& Value) {
  double V = 0.0;
  switch (F.Number(N, V)) {
    case TJwcField::Missing: return true;
    case TJwcField::Bad: return false;
    case TJwcField::Ok: break;
  }
  Value = V;
  return true;
}

// A count of records: missing counts as none.
bool CountField(const TJwcFields& F, int N, int32_t& Count, TRefusal& Why) {
  std::optional<int32_t> V;
  if (!IntegerField(F, N, 0, std::numeric_limits<int32_t>::max(), V)) {
    Why = Bad(JwcMsgBadCount);
    return false;
  }
  Count = V.value_or(0);
  return true;
}

bool ReadRecord1(const TJwcFields& F, TJwcHead& H, TRefusal& Why) {
  if (!CountField(F, 1, H.LineCount, Why) || !CountField(F, 2, H.ArcCount, Why) ||
      !CountField(F, 3, H.TextCount, Why) || !CountField(F, 4, H.PointCount, Why) ||
      !CountField(F, 5, H.AuxCount, Why)) {
    return false;
  }
  // ReadTables uses this count to step through fixed tables in the head, so the cap has to hold
  // before it runs.
  if (H.AuxCount > JwcMaxAuxPoints) return Refuse(Why, JwcMsgBadCount);
  std::optional<uint8_t> Kind;
  if (!IntegerField(F, 6, 1, JwcTextKinds, Kind)) return Refuse(Why, JwcMsgBadTextKind);
  // The file counts text kinds from 1, the document from 0: kind 3 is stored as index 2.
  if (Kind) H.CharTypeIndex = static_cast<uint8_t>(*Kind - 1);
  if (!IntegerField(F, 7, 0, 255, H.DimTextKind) || !IntegerField(F, 8, 0, 255, H.DimPen) ||
      !IntegerField(F, 9, 0, 255, H.DimSecondPen)) {
    return Refuse(Why, JwcMsgBadParameter);
  }
  // Group x 16 + write layer: the group indexes the sixteen groups.
  std::optional<int32_t> Active;
  if (!IntegerField(F, 11, 0, 255, Active)) return Refuse(Why, JwcMsgBadActiveGroup);
  // 37 is group 2 with write layer 5. The layer part is dropped here, since ReadTables takes the
  // write layer of each group from its own table.
  if (Active) H.ActiveGroup = static_cast<uint8_t>(*Active / 16);
  // Paper codes 0..4 are A0..A4, 8..11 the long papers 2A..5A.
  std::optional<int32_t> Paper;
  // Unlike the other fields of this record, a missing paper code is refused, because the unit
  // factor is derived from it.
  if (!IntegerField(F, 12, 0, 11, Paper) || !Paper) return Refuse(Why, JwcMsgBadPaper);
  // Closes the gap between the two ranges so that the result can index the table of long sides:
  // code 8 becomes 5 and code 11 becomes 8.
  H.PaperSizeIndex = static_cast<uint8_t>(*Paper > 7 ? *Paper - 3 : *Paper);
  // Old DOS files end before the divisor.
  std::optional<int32_t> Divisor;
  if (!IntegerField(F, 31, 0, std::numeric_limits<int32_t>::max(), Divisor)) {
    return Refuse(Why, JwcMsgBadParameter);
  }
  // Missing and 0 both take the default, so the divisor kept is above 0. The dereference is
  // reached only when a value is present.
  H.RefSize = Divisor.value_or(0) == 0 ? TMvkWorkData::NewRefSize : *Divisor;
  return true;
}

bool ReadRecord2(const TJwcFields& F, TJwcHead& H, TRefusal& Why) {
  // The reason is set in advance so that each failure below can simply return false. It stays set
  // on success too, so the return value decides and not Why.
  Why = Bad(JwcMsgBadParameter);
  for (int i = 0; i < 4; ++i) {
    std::optional<double> V;
    if (!NumberField(F, i + 1, V)) return false;
    if (V) {
      // Converting a double beyond the range of float is undefined, so it is refused before the
      // cast.
      if (std::fabs(*V) > std::numeric_limits<float>::max()) return false;
      H.DimValues[static_cast<std::size_t>(i)] = static_cast<float>(*V);
    }
  }
  if (!IntegerField(F, 5, 0, 255, H.DiameterMark) ||
      !IntegerField(F, 6, 0, 255, H.ThousandsComma) || !IntegerField(F, 8, 0, 255, H.EndMark) ||
      !IntegerField(F, 9, 0, 255, H.Unit) || !IntegerField(F, 10, 0, 255, H.Decimals)) {
    return false;
  }
  // A unit above 1 is brought down to 1 and does not refuse the file.
  if (H.Unit && *H.Unit > 1) H.Unit = 1;
  for (int i = 0; i < 6; ++i) {
    std::optional<double> V;
    if (!NumberField(F, 11 + i, V)) return false;
    if (!V) continue;
    // Offsets are kept in tenths, with halves rounded away from zero: 0.25 becomes 3. The 16-bit
    // limit allows about 3276 either way and is checked before the cast.
    const double Tenths = std::round(*V * 10.0);
    if (Tenths < INT16_MIN || Tenths > INT16_MAX) return false;
    H.AnchorOffsets[static_cast<std::size_t>(i)] = static_cast<int16_t>(Tenths);
  }
  int64_t Hp = 0;
  int64_t Vp = 0;
  const TJwcField HState = F.Integer(18, Hp);
  const TJwcField VState = F.Integer(19, Vp);
  if (HState == TJwcField::Bad || VState == TJwcField::Bad) return false;
  // An anchor needs both positions. With one missing, TextAnchor stays empty and the document
  // keeps its own; a complete pair that names no anchor refuses the file.
  if (HState == TJwcField::Ok && VState == TJwcField::Ok) {
    const uint8_t Anchor = JwcAnchorOf(Hp, Vp);
    if (Anchor == 0) return false;
    H.TextAnchor = Anchor;
  }
  return true;
}

bool ReadRecord3(const TJwcFields& F, TJwcHead& H, TRefusal& Why) {
  uint32_t S1 = 0, O1 = 0, S2 = 0, O2 = 0;
  const bool Pairs =
      ParseJwcSegmentPair(F.Text(1), S1, O1) && ParseJwcSegmentPair(F.Text(2), S2, O2);
  if (Pairs) {
    H.TextAreaStart = JwcLinear(S1, O1);
    // The second pair is the end address, so the size is a difference and can come out negative in
    // a damaged file; that is refused below.
    H.TextAreaSize = JwcLinear(S2, O2) - H.TextAreaStart;
  }
  // Without texts the area may be left undescribed; with texts it is needed.
  if ((!Pairs && H.TextCount > 0) || H.TextAreaSize < 0) {
    return Refuse(Why, JwcMsgBadTextArea);
  }
  if (!NumberField(F, 18, H.ShadowLatitude) || !NumberField(F, 19, H.ShadowDeclination) ||
      !NumberField(F, 20, H.ShadowPlaneHeight)) {
    return Refuse(Why, JwcMsgBadParameter);
  }
  return true;
}

// The memo lies in two fixed fields, each ended by a zero byte or by its full length. A zero in
// the first does not stop the second, and the parts are joined with nothing between them. The
// bytes are passed on without conversion.
std::string ReadMemo(std::span<const uint8_t> Bytes) {
  std::string Memo;
  for (std::size_t Part = 0; Part < 2; ++Part) {
    const auto Field = Bytes.subspan(JwcMemoAt + Part * JwcMemoPartSize, JwcMemoPartSize);
    for (uint8_t B : Field) {
      if (B == 0) break;
      Memo.push_back(static_cast<char>(B));
    }
  }
  return Memo;
}

// The tables from offset 800 on (the head must be all there).
void ReadTables(std::span<const uint8_t> Bytes, TJwcHead& H) {
  // Counting starts at 1 because entry 0 of each table is passed over: the first point lies 4
  // bytes into the X and Y tables and 1 byte into the layer table.
  for (int i = 1; i <= H.AuxCount; ++i) {
    TMvkBinaryReader X(Bytes.subspan(JwcAuxXAt + 4 * static_cast<std::size_t>(i), 4));
    TMvkBinaryReader Y(Bytes.subspan(JwcAuxYAt + 4 * static_cast<std::size_t>(i), 4));
    const float Px = X.F32();
    H.AuxPoints.push_back({Px, Y.F32()});
    H.AuxGroupLayer.push_back(Bytes[JwcAuxLayerAt + static_cast<std::size_t>(i)]);
  }
  TMvkBinaryReader In(Bytes.subspan(JwcTextKindsAt));
  // The text kinds are stored by column: all colours, then all widths, heights and spacings, with
  // two bytes skipped between columns. From here on the tables are read in sequence, so one wrong
  // read or skip shifts everything after it.
  for (auto& K : H.TextKinds) K.Color = static_cast<uint8_t>(In.U16() & 0xFF);
  In.Skip(2);
  for (auto& K : H.TextKinds) K.Width = In.I16();
  In.Skip(2);
  for (auto& K : H.TextKinds) K.Height = In.I16();
  In.Skip(2);
  for (auto& K : H.TextKinds) K.Spacing = In.I16();
  for (auto& Scale : H.GroupScales) {
    // Sixteen singles take 64 bytes and sixteen integers 32, so the tables after the scales start
    // earlier in the integer form. Both forms end as hundredths: an integer 50 and a single 50.0
    // both give 5000.
    if (H.SingleScales) {
      Scale = JwcScaleOfSingle(In.F32());
      continue;
    }
    // A scale of 0 (or any that cannot be one) is taken as 1:1.
    const int32_t V = In.I16();
    Scale = V >= 1 ? V * 100 : 100;
  }
  // Bit 0 of an edit byte is editable (bit 1 marks protection, kept by Jw_cad only).
  std::array<uint8_t, 16> GroupEdit{}, GroupShown{};
  T16x16<uint8_t> LayerEdit{}, LayerShown{};
  for (auto& B : GroupEdit) B = In.U8() & 1;
  for (auto& G : LayerEdit)
    for (auto& B : G) B = In.U8() & 1;
  for (auto& B : GroupShown) B = In.U8() != 0;
  for (auto& G : LayerShown)
    for (auto& B : G) B = In.U8() != 0;
  // The mask keeps each write layer within 0..15, the range of a layer index.
  for (auto& B : H.WriteLayers) B = In.U8() & 0x0F;
  for (std::size_t g = 0; g < 16; ++g) {
    // Editable takes precedence over shown: a group with its edit bit set gets state 2 even if its
    // shown byte is 0.
    H.GroupStates[g] = GroupEdit[g] ? 2 : GroupShown[g] ? 1 : 0;
    for (std::size_t l = 0; l < 16; ++l) {
      H.LayerStates[g][l] = LayerEdit[g][l] ? 2 : LayerShown[g][l] ? 1 : 0;
    }
  }
}

template <class TRecord, class TRead>
void ReadRecords(TMvkBinaryReader& In, int32_t Count, std::vector<TRecord>& Out, TRead Read) {
  // The count comes from the file. Reserving for it is bounded because CheckSizes has already
  // matched it against the bytes present, so this must not run before that check.
  Out.reserve(static_cast<std::size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) Out.push_back(Read(In));
}

// Whether the records of the counts, the text area and the names fit.
TRefusal CheckSizes(const TJwcHead& H, TMvkBinaryReader In) {
  // The reader is a copy, so the caller's position does not move. Each block is skipped before the
  // next is tested, which measures every count against the bytes left after the blocks before it
  // and not against the whole file.
  if (!In.Fits(H.LineCount, JwcLineSize)) return {JwcReadTruncated, JwcMsgCountTooLarge};
  In.Skip(static_cast<std::size_t>(H.LineCount) * JwcLineSize);
  if (!In.Fits(H.ArcCount, JwcArcSize)) return {JwcReadTruncated, JwcMsgCountTooLarge};
  In.Skip(static_cast<std::size_t>(H.ArcCount) * JwcArcSize);
  if (!In.Fits(H.TextCount, JwcTextSize)) return {JwcReadTruncated, JwcMsgCountTooLarge};
  In.Skip(static_cast<std::size_t>(H.TextCount) * JwcTextSize);
  if (!In.Fits(H.TextAreaSize, 1)) return {JwcReadTruncated, JwcMsgCountTooLarge};
  In.Skip(static_cast<std::size_t>(H.TextAreaSize));
  if (!In.Fits(H.PointCount, JwcPointSize)) return {JwcReadTruncated, JwcMsgCountTooLarge};
  In.Skip(static_cast<std::size_t>(H.PointCount) * JwcPointSize);
  if (!In.Need(JwcNamesSize)) return {JwcReadTruncated, JwcMsgTruncated};
  return {};
}

TRefusal DecodeHead(std::span<const uint8_t> Bytes, TJwcHead& H, std::size_t& HeadSize) {
  if (!StartsWith(Bytes, JwcMagic)) return {JwcReadNotJwc, ""};
  // The format byte itself must exist before it is read on the next line.
  if (Bytes.size() <= JwcScaleFormatAt) return {JwcReadTruncated, JwcMsgTruncated};
  H.SingleScales = Bytes[JwcScaleFormatAt] == static_cast<uint8_t>(JwcScaleMark[0]);
  HeadSize = H.SingleScales ? JwcHeadSize : JwcHeadSize - JwcShortScaleShift;
  // From here on the fixed offsets of the memo, the parameter records and the tables can be used
  // without a test of their own.
  if (Bytes.size() < HeadSize) return {JwcReadTruncated, JwcMsgTruncated};
  H.Memo = ReadMemo(Bytes);
  TRefusal Why;
  const auto Record = [&](int i) {
    return Bytes.subspan(JwcParamAt + i * JwcParamSize, JwcParamSize);
  };
  // Record 1 must come first: record 3 needs its text count to decide whether a text area is
  // required. The first refusal stops the chain and leaves its reason in Why.
  if (!ReadRecord1(TJwcFields(Record(0)), H, Why) || !ReadRecord2(TJwcFields(Record(1)), H, Why) ||
      !ReadRecord3(TJwcFields(Record(2)), H, Why)) {
    return Why;
  }
  ReadTables(Bytes, H);
  return {};
}

// Kinds count from 1, so 0 is refused as well as a number above the last kind.
bool TextKindsValid(const std::vector<TJwcTextRecord>& Texts) {
  return std::all_of(Texts.begin(), Texts.end(),
                     [](const TJwcTextRecord& T) { return T.Kind >= 1 && T.Kind <= JwcTextKinds; });
}

// All layer names come first, group by group, followed by the group names. Each is a fixed-size
// field, and CheckSizes has made sure that the whole block is there.
void ReadNames(TMvkBinaryReader& In, TJwcDrawingData& Out) {
  for (auto& Group : Out.LayerNames) {
    for (auto& Name : Group) {
      const std::string Raw = In.Chars(JwcLayerNameSize);
      Name = JwcNameOf({reinterpret_cast<const uint8_t*>(Raw.data()), Raw.size()});
    }
  }
  for (auto& Name : Out.GroupNames) {
    const std::string Raw = In.Chars(JwcGroupNameSize);
    Name = JwcNameOf({reinterpret_cast<const uint8_t*>(Raw.data()), Raw.size()});
  }
}

}  // namespace

int DecodeJwcDrawing(std::span<const uint8_t> Bytes, TJwcDrawingData& Out, QString& Error) {
  Out = TJwcDrawingData{};
  TJwcHead& H = Out.Head;
  std::size_t HeadSize = 0;
  TRefusal Why = DecodeHead(Bytes, H, HeadSize);
  if (Why.Code == JwcReadOk) Why = CheckSizes(H, TMvkBinaryReader(Bytes.subspan(HeadSize)));
  if (Why.Code != JwcReadOk) {
    Error = QString::fromUtf8(Why.Message);
    return Why.Code;
  }
  // This reader starts at the beginning of the file and not at the end of the head, so the
  // positions stored below are absolute.
  TMvkBinaryReader In(Bytes);
  In.Skip(HeadSize);
  Out.HeadEnd = In.Pos();
  ReadRecords(In, H.LineCount, Out.Lines, ReadJwcLine);
  Out.LinesEnd = In.Pos();
  ReadRecords(In, H.ArcCount, Out.Arcs, ReadJwcArc);
  Out.ArcsEnd = In.Pos();
  ReadRecords(In, H.TextCount, Out.Texts, ReadJwcText);
  // A view into Bytes, not a copy. Its strings are attached only after all blocks are read, by
  // matching each text's pointer to the area's start address.
  const auto Area = Bytes.subspan(In.Pos(), static_cast<std::size_t>(H.TextAreaSize));
  In.Skip(Area.size());
  Out.TextsEnd = In.Pos();
  ReadRecords(In, H.PointCount, Out.Points, ReadJwcPoint);
  Out.PointsEnd = In.Pos();
  ReadNames(In, Out);
  Out.NamesEnd = In.Pos();
  if (!TextKindsValid(Out.Texts))
    Why = Bad(JwcMsgBadTextKind);
  else if (!LocateJwcStrings(Out.Texts, Area, H.TextAreaStart))
    Why = Bad(JwcMsgBadTextPointer);
  if (Why.Code != JwcReadOk) {
    Error = QString::fromUtf8(Why.Message);
    // All records are in Out by now, so a late refusal clears it and no half-checked data is left
    // for the caller.
    Out = TJwcDrawingData{};
    return Why.Code;
  }
  return JwcReadOk;
}

int32_t JwcScaleOfSingle(float Scale) {
  // A scale of 0 (or any that cannot be one) is taken as 1:1.
  const double V = std::trunc(static_cast<double>(Scale) * 100.0);
  // Infinities and NaN are caught before the cast, which is undefined for them. A scale of 0.005
  // is cut to 0 hundredths and so gives 100.
  return std::isfinite(V) && V >= 1.0 && V <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(V) : 100;
}

float JwcSingleOfScale(int32_t Hundredths) {
  // The single nearest the scale often lies a hair below it (1.15 is
  // 1.14999998), which the cut would read as 1.14: the next single up then
  // holds it, where one lies below the next hundredth.
  const float Nearest = static_cast<float>(Hundredths / 100.0);
  if (JwcScaleOfSingle(Nearest) == Hundredths) return Nearest;
  const float Above = std::nextafter(Nearest, std::numeric_limits<float>::infinity());
  // From 131072 up, neighbouring singles lie at least 1/64 apart, more than a hundredth, so some
  // scales have no single that reads back. Those get the nearest one.
  return JwcScaleOfSingle(Above) == Hundredths ? Above : Nearest;
}

Extended JwcUnitFactor(uint8_t PaperSizeIndex, int32_t RefSize) {
  // An index past the table takes its last entry, and a divisor of 0 or less the default, so there
  // is no read out of bounds and no division by zero. A long side of 420 mm with a divisor of 840
  // would give 0.5 mm per unit.
  const std::size_t Paper = std::min<std::size_t>(PaperSizeIndex, JwcPaperLongSides.size() - 1);
  const int32_t Divisor = RefSize > 0 ? RefSize : TMvkWorkData::NewRefSize;
  return static_cast<Extended>(JwcPaperLongSides[Paper]) / Divisor;
}

uint8_t JwcAnchorOf(int64_t H, int64_t V) {
  if (V == 1) return H == 0 ? 8 : H == 1 ? 9 : 4;
  if (H < 0 || H > 2) return 0;
  // Anchors run round the text box: 1 to 3 along V 0, 4 at H 2 of the middle row, 5 to 7 back
  // along V 2, then 8 at H 0 of the middle row and 9 in the centre. That is why H is added here
  // and subtracted for V 2.
  if (V == 0) return static_cast<uint8_t>(H + 1);
  if (V == 2) return static_cast<uint8_t>(7 - H);
  return 0;
}

void JwcAnchorPosition(uint8_t Anchor, int& H, int& V) {
  // The inverse of JwcAnchorOf, indexed by anchor: 5 gives H 2 and V 2, which leads back to 7 - 2
  // = 5. Entry 0 only fills the place, as A is at least 1. A change to one function needs the same
  // change in the other.
  static constexpr int Hs[10] = {0, 0, 1, 2, 2, 2, 1, 0, 0, 1};
  static constexpr int Vs[10] = {0, 0, 0, 0, 1, 2, 2, 2, 1, 1};
  const int A = Anchor >= 1 && Anchor <= 9 ? Anchor : 1;
  H = Hs[A];
  V = Vs[A];
}
