/*
 * Reads and writes the layer-table block as a plain run of fields with no tags or lengths, so the
 * order of the calls is the layout: a reader must consume exactly the bytes its writer puts out,
 * and LayerTableSize must agree with both. A block is a head, a middle and a survey part; head and
 * survey differ between the drawing and environment forms, while the middle is shared.
 * ReadLayerTable checks the whole size first and then fills the target part by part, bringing
 * older versions to the current units and defaults. Writing knows the current layout alone.
 */
#include "files/MvkLayerTable.h"

#include <algorithm>

namespace {

// Version thresholds of the block (version x 100).
constexpr int VDashPitches = 118;  // seven dash tables; 54-byte switching tables
constexpr int VParcelLabels = 150;
constexpr int VTextKind11 = 160;  // also scale x 100 and the dimension pen's print values

constexpr uint8_t FlagOn = '1';
constexpr uint8_t FlagOff = '0';
constexpr std::size_t GroupNameBytes = 16;
constexpr std::size_t LayerNameBytes = 8;
constexpr std::size_t FontNameBytes = 33;
constexpr std::size_t SurveyKindNameBytes = 8;
constexpr std::size_t SwitchTableBytes = 54;
// Six pens at six bytes make an old table 36 bytes long, against 54 at nine bytes per pen.
constexpr std::size_t OldSwitchBytesPerPen = 6;
// Where the six bytes per pen of an old switching table go in the pen's nine.
constexpr std::array<int, 6> OldSwitchSlots = {0, 1, 2, 5, 7, 8};
// Largest value of dimension bytes 19..27; a larger value reads as 0.
constexpr std::array<uint8_t, 9> DimensionLimits = {2, 1, 1, 1, 1, 3, 2, 1, 1};

// Any byte but the character '1' reads as off, a binary 1 included.
uint8_t ReadFlag(TMvkBinaryReader& In) { return In.U8() == FlagOn ? 1 : 0; }
void WriteFlag(TMvkBinaryWriter& Out, uint8_t V) { Out.U8(V ? FlagOn : FlagOff); }

// The grid bytes also come as the characters "0" and "1".
uint8_t ReadGridByte(TMvkBinaryReader& In) {
  const uint8_t B = In.U8();
  if (B == '0') return 0;
  if (B == '1') return 1;
  return B;
}

void ReadNames(TMvkBinaryReader& In, std::array<std::string, 16>& Names) {
  for (auto& N : Names) N = In.NameField(GroupNameBytes);
}

// ---------------------------------------------------------------- head parts

void ReadGroupScales(TMvkBinaryReader& In, TMvkWorkData& T, int Version) {
  // Older scales are multiplied by ten: 500 tenths become 5000 hundredths. The product is taken
  // unsigned, so that an extreme value wraps instead of overflowing a signed integer.
  for (auto& S : T.GroupScales) {
    S = In.I32();
    // Older files keep the scale in tenths.
    if (Version < VTextKind11) S = static_cast<int32_t>(static_cast<uint32_t>(S) * 10u);
  }
}

// Layer colours, line types and commands are not in this form, so Target keeps the ones it had.
void ReadDrawingLayers(TMvkBinaryReader& In, TMvkWorkData& T) {
  for (auto& Row : T.LayerStates) {
    for (auto& S : Row) S = In.U8();
  }
  for (auto& Row : T.LayerNames) {
    for (auto& N : Row) N = In.NameField(LayerNameBytes);
  }
  In.Skip(256 + 256 * 5);
  // Only the sixteen group masks are stored; the two further values stay.
  for (std::size_t i = 0; i < 16; ++i) {
    // Character j becomes bit j: '1' at places 0 and 3 gives 9, and sixteen of them give 0xFFFF,
    // kept as -1 in the signed mask.
    uint16_t Bits = 0;
    for (int j = 0; j < 16; ++j) {
      if (In.U8() == FlagOn) Bits = static_cast<uint16_t>(Bits | (1u << j));
    }
    T.PrintSetMasks[i] = static_cast<int16_t>(Bits);
  }
  ReadNames(In, T.PrintSetNames);
}

void ReadSwitchTable(TMvkBinaryReader& In, std::array<uint8_t, 54>& Table, int Version) {
  if (Version >= VDashPitches) {
    for (auto& B : Table) B = In.U8();
    return;
  }
  // The old layout has no byte for places 3, 4 and 6 of a pen, so the fill first marks those as
  // not set. The bytes of the second pen go to 9, 10, 11, 14, 16 and 17.
  Table.fill(NotSetByte);
  for (std::size_t Pen = 0; Pen < 6; ++Pen) {
    for (int Slot : OldSwitchSlots) Table[Pen * 9 + static_cast<std::size_t>(Slot)] = In.U8();
  }
}

// Each layer's name, colour, line type and command lie together, and a group's switching table
// follows its sixteenth layer, so the loops cannot be split by field. PrintSetMasks and
// PrintSetNames are left as Target had them.
void ReadEnvironmentLayers(TMvkBinaryReader& In, TMvkWorkData& T, int Version) {
  for (auto& Layers : T.CommandWriteLayers) {
    for (auto& L : Layers) L = In.U8();
  }
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      T.LayerNames[g][l] = In.NameField(LayerNameBytes);
      T.LayerColors[g][l] = In.U8();
      T.LayerLineTypes[g][l] = In.U8();
      T.LayerCommands[g][l] = In.U8();
    }
    ReadSwitchTable(In, T.SwitchTables[g], Version);
  }
  In.Skip(256);
  // The environment keeps no states: every layer shown and pickable, layer 0
  // of group 0 the write layer, group 0 the write group.
  for (auto& Row : T.LayerStates) Row.fill(2);
  T.LayerStates[0][0] = 3;
  T.GroupStates.fill(2);
  T.GroupStates[0] = 3;
}

// ---------------------------------------------------------------- middle

void ReadGrid(TMvkBinaryReader& In, TGridSettings& G) {
  G.Display = ReadGridByte(In);
  G.Reading = ReadGridByte(In);
  G.PitchX = In.F32();
  G.PitchY = In.F32();
  G.OriginX = In.F32();
  G.OriginY = In.F32();
  G.LineType = In.U8();
  In.Skip(3);
  G.Color = In.U32();
}

void ReadDimensionSettings(TMvkBinaryReader& In, TDimensionSettings& D) {
  D.TextGap = In.F32();
  D.ExtensionOver = In.F32();
  D.ArrowLength = In.F32();
  D.ArrowAngle = In.F32();
  D.TextKind = In.U8();
  D.Pen = In.U8();
  D.SecondPen = In.U8();
  // The order here has to match the bytes, DimensionLimits and the list in WriteDimensionSettings.
  // A value over its limit becomes 0 rather than the limit: Decimals may be 3, but a stored 4
  // reads as 0.
  uint8_t* Enums[9] = {&D.DiameterMark, &D.ThousandsComma, &D.UnitShown, &D.EndMark,
                       &D.Unit,         &D.Decimals,       &D.Rounding,  &D.FullWidthDigits,
                       &D.TrailingZeros};
  for (std::size_t i = 0; i < 9; ++i) {
    const uint8_t V = In.U8();
    *Enums[i] = V > DimensionLimits[i] ? 0 : V;
  }
}

// Older blocks have no dimension text kind: it takes the look of the kind
// the dimension settings name (kind 1 when they name none), in colour 7.
void BuildDimensionTextKind(TMvkWorkData& T) {
  // Needs kinds 1 to 10 and the dimension settings read beforehand. A named kind of 0 or 11 falls
  // back to kind 1, which also keeps the index inside the ten kinds just read.
  const uint8_t Named = T.DimensionSettings.TextKind;
  const TCharSet& From = T.CharSets[(Named >= 1 && Named <= 10) ? Named : 1];
  TCharSet& Dim = T.CharSets[11];
  Dim.Color = 7;
  Dim.Height = From.Height;
  Dim.Width = From.Width;
  Dim.Spacing = From.Spacing;
  Dim.FontName = From.FontName;
}

void ReadDashPitches(TMvkBinaryReader& In, PrintSetting& P, int Version) {
  auto Read = [&In](auto& Table) {
    for (auto& V : Table) V = In.I16();
  };
  Read(P.DotPich);
  Read(P.DashPich);
  if (Version >= VDashPitches) {
    Read(P.DashPich2);
    Read(P.DashDotPich);
    Read(P.DashDotPich2);
    Read(P.DashDotDotPich);
    Read(P.DashDotDotPich2);
    return;
  }
  // Four tables are stored here instead of seven, so DashDotPich follows DashPich directly. The
  // other three are copied from their partners once all four are read; their absence is the 16
  // bytes LayerTableSize takes off.
  Read(P.DashDotPich);
  Read(P.DashDotDotPich);
  P.DashPich2 = P.DashPich;
  P.DashDotPich2 = P.DashDotPich;
  P.DashDotDotPich2 = P.DashDotDotPich;
}

void ReadPrintSetting(TMvkBinaryReader& In, PrintSetting& P, int Version) {
  // All entries of LineW come before those of DotS, so the pen count must be right for both loops
  // or everything after them shifts. Without a seventh pen in the block its values are set to 2
  // and 4.
  const std::size_t Pens = Version >= VTextKind11 ? 7 : 6;
  for (std::size_t i = 0; i < Pens; ++i) P.LineW[i] = In.U8();
  for (std::size_t i = 0; i < Pens; ++i) P.DotS[i] = In.U8();
  if (Pens == 6) {
    P.LineW[6] = 2;
    P.DotS[6] = 4;
  }
  for (auto& C : P.LColor) C = In.U32();
  In.Skip(640);
  ReadDashPitches(In, P, Version);
}

void ReadMiddle(TMvkBinaryReader& In, TMvkWorkData& T, int Version) {
  ReadGrid(In, T.Grid);
  for (int k = 1; k <= 10; ++k) ReadTextKindRecord(In, T.CharSets[k]);
  T.TextAnchor = In.U8();
  for (auto& V : T.TextAnchorOffsets) V = In.I16();
  T.LeaderType = In.U8();
  for (auto& V : T.LeaderOffsets) V = In.I16();
  for (auto& V : T.LeaderColors) V = In.U8();
  ReadDimensionSettings(In, T.DimensionSettings);
  // The 56 + 70 = 126 bytes are present in every version, so LayerTableSize makes no deduction for
  // them; in older blocks they are passed over.
  if (Version >= VTextKind11) {
    ReadTextKindRecord(In, T.CharSets[11]);
    In.Skip(70);
  } else {
    In.Skip(TextKindRecordSize + 70);
    BuildDimensionTextKind(T);
  }
  ReadPrintSetting(In, T.PrintSetting, Version);
}

// ---------------------------------------------------------------- survey part

void ReadSurveyDisplay(TMvkBinaryReader& In, TMvkWorkData& T) {
  for (auto& F : T.SurveyKindShown) F = ReadFlag(In);
  T.SurveyMarkColor = In.U8();
  for (auto& F : T.SurveyLabelShown) F = ReadFlag(In);
  for (auto& K : T.SurveyLabelKind) K = In.U8();
  for (auto& N : T.SurveyKindNames) N = In.NameField(SurveyKindNameBytes);
}

void ReadParcelDisplay(TMvkBinaryReader& In, TMvkWorkData& T, int Version) {
  if (Version >= VParcelLabels) {
    for (auto& F : T.ParcelLabelShown) F = ReadFlag(In);
    for (auto& K : T.ParcelLabelKind) K = In.U8();
    return;
  }
  T.ParcelLabelShown.fill(1);
  T.ParcelLabelKind.fill(2);
}

void ReadDrawingSurvey(TMvkBinaryReader& In, TMvkWorkData& T, int Version) {
  ReadSurveyDisplay(In, T);
  T.SurveyOriginPoint.X = In.F32();
  T.SurveyOriginPoint.Y = In.F32();
  T.SurveyOriginX = In.F64();
  T.SurveyOriginY = In.F64();
  In.Skip(1);
  T.SurveyGroup = In.U8();
  T.SurveyLabelFill = In.U8();
  ReadParcelDisplay(In, T, Version);
}

void ReadEnvironmentSurvey(TMvkBinaryReader& In, TMvkWorkData& T, int Version) {
  ReadSurveyDisplay(In, T);
  // The filler, survey group and blanking bytes belong to the settings
  // dialog; a document built from the environment starts without them.
  In.Skip(3);
  T.SurveyOriginPoint = {};
  T.SurveyOriginX = 0.0;
  T.SurveyOriginY = 0.0;
  // WriteSurvey does store the group and the fill in this form, but they come back as 0 and 1
  // whatever was written.
  T.SurveyGroup = 0;
  T.SurveyLabelFill = 1;
  ReadParcelDisplay(In, T, Version);
}

// ---------------------------------------------------------------- writing

void WriteDrawingHead(TMvkBinaryWriter& Out, const TMvkWorkData& S) {
  for (uint8_t V : S.GroupStates) Out.U8(V);
  for (const auto& N : S.GroupNames) Out.NameField(N, GroupNameBytes, GroupNameBytes);
  for (int32_t V : S.GroupScales) Out.I32(V);
  // These fills make up the 176 bytes ReadLayerTable skips before it calls ReadDrawingLayers: 16 +
  // 16 * 6 + 64.
  Out.Fill(16);
  for (int g = 0; g < 16; ++g) Out.Fill(6, '*');
  Out.Fill(64);
  for (const auto& Row : S.LayerStates) {
    for (uint8_t V : Row) Out.U8(V);
  }
  for (const auto& Row : S.LayerNames) {
    for (const auto& N : Row) Out.NameField(N, LayerNameBytes, LayerNameBytes);
  }
  Out.Fill(256);
  Out.Fill(256 * 5, '*');
  for (std::size_t i = 0; i < 16; ++i) {
    const auto Bits = static_cast<uint16_t>(S.PrintSetMasks[i]);
    for (int j = 0; j < 16; ++j) WriteFlag(Out, (Bits >> j) & 1u);
  }
  for (const auto& N : S.PrintSetNames) Out.NameField(N, GroupNameBytes, GroupNameBytes);
}

void WriteEnvironmentHead(TMvkBinaryWriter& Out, const TMvkWorkData& S) {
  for (const auto& N : S.GroupNames) Out.NameField(N, GroupNameBytes, GroupNameBytes);
  for (int32_t V : S.GroupScales) Out.I32(V);
  for (const auto& Layers : S.CommandWriteLayers) {
    for (uint8_t L : Layers) Out.U8(L);
  }
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      Out.NameField(S.LayerNames[g][l], LayerNameBytes, LayerNameBytes);
      Out.U8(S.LayerColors[g][l]);
      Out.U8(S.LayerLineTypes[g][l]);
      Out.U8(S.LayerCommands[g][l]);
    }
    for (uint8_t B : S.SwitchTables[g]) Out.U8(B);
  }
  Out.Fill(256, NotSetByte);
}

void WriteDimensionSettings(TMvkBinaryWriter& Out, const TDimensionSettings& D) {
  Out.F32(D.TextGap);
  Out.F32(D.ExtensionOver);
  Out.F32(D.ArrowLength);
  Out.F32(D.ArrowAngle);
  // Values go out unclamped; one above its entry in DimensionLimits would read back as 0.
  for (uint8_t V :
       {D.TextKind, D.Pen, D.SecondPen, D.DiameterMark, D.ThousandsComma, D.UnitShown, D.EndMark,
        D.Unit, D.Decimals, D.Rounding, D.FullWidthDigits, D.TrailingZeros}) {
    Out.U8(V);
  }
}

void WritePrintSetting(TMvkBinaryWriter& Out, const PrintSetting& P) {
  for (uint8_t V : P.LineW) Out.U8(V);
  for (uint8_t V : P.DotS) Out.U8(V);
  for (TColor C : P.LColor) Out.U32(C);
  Out.Fill(640);
  auto Write = [&Out](const auto& Table) {
    for (int16_t V : Table) Out.I16(V);
  };
  Write(P.DotPich);
  Write(P.DashPich);
  Write(P.DashPich2);
  Write(P.DashDotPich);
  Write(P.DashDotPich2);
  Write(P.DashDotDotPich);
  Write(P.DashDotDotPich2);
}

void WriteMiddle(TMvkBinaryWriter& Out, const TMvkWorkData& S, bool FromDrawing) {
  const TGridSettings& G = S.Grid;
  Out.U8(G.Display);
  Out.U8(G.Reading);
  Out.F32(G.PitchX);
  Out.F32(G.PitchY);
  Out.F32(G.OriginX);
  Out.F32(G.OriginY);
  Out.U8(G.LineType);
  Out.Fill(3);
  Out.U32(G.Color);
  for (int k = 1; k <= 10; ++k) WriteTextKindRecord(Out, S.CharSets[k]);
  Out.U8(S.TextAnchor);
  for (int16_t V : S.TextAnchorOffsets) Out.I16(V);
  Out.U8(S.LeaderType);
  for (int16_t V : S.LeaderOffsets) Out.I16(V);
  for (uint8_t V : S.LeaderColors) Out.U8(V);
  WriteDimensionSettings(Out, S.DimensionSettings);
  // Works on a copy because the document is const; the stored colour is 7 whatever the kind has,
  // as in BuildDimensionTextKind.
  TCharSet Dim = S.CharSets[11];
  Dim.Color = 7;
  WriteTextKindRecord(Out, Dim);
  Out.Fill(70, FromDrawing ? 0 : '=');
  WritePrintSetting(Out, S.PrintSetting);
}

void WriteSurvey(TMvkBinaryWriter& Out, const TMvkWorkData& S, bool FromDrawing) {
  for (uint8_t F : S.SurveyKindShown) WriteFlag(Out, F);
  Out.U8(S.SurveyMarkColor);
  for (uint8_t F : S.SurveyLabelShown) WriteFlag(Out, F);
  for (uint8_t K : S.SurveyLabelKind) Out.U8(K);
  for (const auto& N : S.SurveyKindNames)
    Out.NameField(N, SurveyKindNameBytes, SurveyKindNameBytes);
  if (FromDrawing) {
    Out.F32(S.SurveyOriginPoint.X);
    Out.F32(S.SurveyOriginPoint.Y);
    Out.F64(S.SurveyOriginX);
    Out.F64(S.SurveyOriginY);
    Out.U8(0);
  } else {
    Out.U8(NotSetByte);
  }
  Out.U8(S.SurveyGroup);
  Out.U8(S.SurveyLabelFill);
  for (uint8_t F : S.ParcelLabelShown) WriteFlag(Out, F);
  for (uint8_t K : S.ParcelLabelKind) Out.U8(K);
}

}  // namespace

std::size_t LayerTableSize(bool FromDrawing, int Version) {
  std::size_t Size = FromDrawing ? LayerTableDrawingSize : LayerTableEnvironmentSize;
  // Deductions add up, so the oldest versions take all of them; the first is the seventh pen's two
  // print bytes. A drawing block of version 1.17 has 6834 - 2 - 8 - 16 = 6808 bytes; the
  // environment form also loses 16 * (54 - 36) = 288 and comes to 5952. A field added to a reader
  // has to be counted here too.
  if (Version < VTextKind11) Size -= 2;
  if (Version < VParcelLabels) Size -= 8;
  if (Version < VDashPitches) {
    Size -= 16;
    if (!FromDrawing) Size -= 16 * (SwitchTableBytes - 6 * OldSwitchBytesPerPen);
  }
  return Size;
}

bool ReadLayerTable(TMvkBinaryReader& In, bool FromDrawing, TMvkWorkData& Target, int Version,
                    TLayerTableNames* Names) {
  // With the whole block known to be there no read below can fail, so the
  // target is changed only when the block is complete.
  if (!In.Need(LayerTableSize(FromDrawing, Version))) return false;
  TMvkWorkData& T = Target;
  if (FromDrawing) {
    for (auto& S : T.GroupStates) S = In.U8();
  }
  ReadNames(In, T.GroupNames);
  ReadGroupScales(In, T, Version);
  if (FromDrawing) {
    In.Skip(176);
    ReadDrawingLayers(In, T);
  } else {
    ReadEnvironmentLayers(In, T, Version);
  }
  ReadMiddle(In, T, Version);
  if (FromDrawing) {
    ReadDrawingSurvey(In, T, Version);
  } else {
    ReadEnvironmentSurvey(In, T, Version);
  }
  // Taken from Target after conversion, so the scales are in hundredths even for an older block.
  if (Names) {
    Names->GroupNames = T.GroupNames;
    Names->GroupScales = T.GroupScales;
    Names->LayerNames = T.LayerNames;
  }
  return !In.Failed();
}

// Takes no version, since a document read from an old block is already held in current terms. A
// caller that records a version beside the block has to state the current one.
void WriteLayerTable(TMvkBinaryWriter& Out, bool FromDrawing, const TMvkWorkData& Source) {
  if (FromDrawing) {
    WriteDrawingHead(Out, Source);
  } else {
    WriteEnvironmentHead(Out, Source);
  }
  WriteMiddle(Out, Source, FromDrawing);
  WriteSurvey(Out, Source, FromDrawing);
}

// A record is 8 bytes of numbers, a 33-byte font name and 15 bytes skipped, 56 together. A caller
// other than ReadLayerTable has to make sure itself that the bytes are there.
void ReadTextKindRecord(TMvkBinaryReader& In, TCharSet& Kind) {
  Kind.Color = static_cast<uint8_t>(In.U16() & 0xFF);
  Kind.Height = In.I16();
  Kind.Width = In.I16();
  Kind.Spacing = In.I16();
  Kind.FontName = In.NameField(FontNameBytes);
  In.Skip(TextKindRecordSize - 8 - FontNameBytes);
}

void WriteTextKindRecord(TMvkBinaryWriter& Out, const TCharSet& Kind) {
  Out.U16(Kind.Color);
  Out.I16(Kind.Height);
  Out.I16(Kind.Width);
  Out.I16(Kind.Spacing);
  // The limit passed for the name is 32, one less than the field, whereas group and layer names
  // are given their full width.
  Out.NameField(Kind.FontName, FontNameBytes, FontNameBytes - 1);
  Out.Fill(TextKindRecordSize - 8 - FontNameBytes);
}
