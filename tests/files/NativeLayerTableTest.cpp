// The layer-table block in its drawing and environment forms.

#include <gtest/gtest.h>

#include "NativeTestDocs.h"
#include "files/MvkBinaryStream.h"
#include "files/MvkLayerTable.h"

namespace {

// Writes the layer-table block from one document and reads it into a fresh one, or changes the
// bytes in between to imitate older or odd files. The FromDrawing flag picks the form and must be
// the same for writing and reading, because the two differ in size and content. The version given
// to the reader decides which fields it expects, so the bytes must have the length that
// LayerTableSize gives for that form and version.
std::vector<uint8_t> LayerTableBytes(const TMvkWorkData& Doc, bool FromDrawing) {
  std::vector<uint8_t> Bytes;
  TMvkBinaryWriter Out(Bytes);
  WriteLayerTable(Out, FromDrawing, Doc);
  Out.Flush();
  return Bytes;
}

// Version is the file version times 100, so 117 means 1.17. Names may be left out when the caller
// does not need the names reported apart from the document.
bool ReadBlock(const std::vector<uint8_t>& Bytes, bool FromDrawing, TMvkWorkData& Doc, int Version,
               TLayerTableNames* Names = nullptr) {
  TMvkBinaryReader In(Bytes);
  return ReadLayerTable(In, FromDrawing, Doc, Version, Names);
}

// The values vary with group and layer in different cycles, so that tables read from the wrong
// place or in the wrong order are likely to differ. Each switching table has 54 entries: 6 pens by
// 9 line types.
void FillEnvironment(TMvkWorkData& D) {
  FillStoredSettings(D);
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      D.LayerColors[g][l] = static_cast<uint8_t>(l % 7);
      D.LayerLineTypes[g][l] = static_cast<uint8_t>(l % 10);
      D.LayerCommands[g][l] = static_cast<uint8_t>((g + l) % 28);
    }
    for (std::size_t i = 0; i < 54; ++i) D.SwitchTables[g][i] = static_cast<uint8_t>((g + i) % 16);
    D.CommandWriteLayers[g] = {static_cast<uint8_t>(g), 99, 2, 3};
  }
}

TEST(NativeLayerTable, SizesByFormAndVersion) {
  // The versions stand on either side of each change of layout: 160 adds 2 bytes, 150 adds 8, and
  // 118 adds 16 to the drawing form.
  const struct {
    bool Drawing;
    int Version;
    std::size_t Size;
  } Cases[] = {
      {true, 260, 6834},
      {true, 160, 6834},
      {true, 159, 6832},
      {true, 150, 6832},
      {true, 149, 6824},
      {true, 118, 6824},
      {true, 117, 6808},
      {false, 160, 6266},
      {false, 159, 6264},
      {false, 149, 6256},
      {false, 117, 6256 - 16 - 16 * 18},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(LayerTableSize(C.Drawing, C.Version), C.Size) << C.Drawing << " " << C.Version;
  }
  auto Doc = NewDoc();
  EXPECT_EQ(LayerTableBytes(*Doc, true).size(), LayerTableDrawingSize);
  EXPECT_EQ(LayerTableBytes(*Doc, false).size(), LayerTableEnvironmentSize);
}

TEST(NativeLayerTable, DrawingFormRoundTripsAndReportsNames) {
  auto Source = NewDoc();
  FillStoredSettings(*Source);
  auto Read = NewDoc();
  TLayerTableNames Names;
  // Names receives its own copy of the stored names and scales, beside what goes into the
  // document.
  ASSERT_TRUE(ReadBlock(LayerTableBytes(*Source, true), true, *Read, 260, &Names));
  EXPECT_EQ(Read->GroupNames, Source->GroupNames);
  EXPECT_EQ(Read->LayerStates, Source->LayerStates);
  EXPECT_EQ(Read->PrintSetting, Source->PrintSetting);
  EXPECT_EQ(Read->SurveyOriginX, Source->SurveyOriginX);
  EXPECT_EQ(Names.GroupNames[2], "0123456789ABCDEF");
  EXPECT_EQ(Names.GroupScales, Source->GroupScales);
  EXPECT_EQ(Names.LayerNames[3][5], "ABCDEFGH");
}

TEST(NativeLayerTable, EnvironmentFormRoundTripsItsOwnTables) {
  auto Source = NewDoc();
  FillEnvironment(*Source);
  const std::vector<uint8_t> Bytes = LayerTableBytes(*Source, false);
  // Fillers of the environment form, at the file offsets less its 63-byte head.
  for (std::size_t i = 4127; i < 4383; ++i) ASSERT_EQ(Bytes[i - 63], 0x63) << i;
  for (std::size_t i = 5075; i < 5145; ++i) ASSERT_EQ(Bytes[i - 63], '=') << i;
  for (std::size_t i = 5543; i < 6183; ++i) ASSERT_EQ(Bytes[i - 63], 0) << i;
  EXPECT_EQ(Bytes[6219 + 99 - 63], 0x63);
  EXPECT_EQ(Bytes[4409 - 63], Source->CharSets[1].Color);

  auto Read = NewDoc();
  // Set to something other than zero first, so that the zero checked below proves the read resets
  // it.
  Read->SurveyOriginX = 5.0;
  ASSERT_TRUE(ReadBlock(Bytes, false, *Read, 160));
  EXPECT_EQ(Read->GroupNames, Source->GroupNames);
  EXPECT_EQ(Read->GroupScales, Source->GroupScales);
  EXPECT_EQ(Read->LayerNames, Source->LayerNames);
  EXPECT_EQ(Read->LayerColors, Source->LayerColors);
  EXPECT_EQ(Read->LayerLineTypes, Source->LayerLineTypes);
  EXPECT_EQ(Read->LayerCommands, Source->LayerCommands);
  EXPECT_EQ(Read->SwitchTables, Source->SwitchTables);
  EXPECT_EQ(Read->CommandWriteLayers, Source->CommandWriteLayers);
  EXPECT_EQ(Read->Grid, Source->Grid);
  EXPECT_EQ(Read->CharSets[11], Source->CharSets[11]);
  EXPECT_EQ(Read->PrintSetting, Source->PrintSetting);
  EXPECT_EQ(Read->SurveyKindNames, Source->SurveyKindNames);
  EXPECT_EQ(Read->ParcelLabelKind, Source->ParcelLabelKind);
  // What the environment does not keep: states, survey origin and group.
  EXPECT_EQ(Read->GroupStates[0], 3);
  EXPECT_EQ(Read->GroupStates[9], 2);
  EXPECT_EQ(Read->LayerStates[0][0], 3);
  EXPECT_EQ(Read->LayerStates[4][4], 2);
  EXPECT_EQ(Read->SurveyOriginX, 0.0);
  EXPECT_EQ(Read->SurveyGroup, 0);
  EXPECT_EQ(Read->SurveyLabelFill, 1);
}

// An environment block of version 1.17: 36-byte switching tables and 20
// bytes of dash pitches; every field after them moves up accordingly.
TEST(NativeLayerTable, OldEnvironmentSwitchingTablesAndPitches) {
  auto Source = NewDoc();
  FillEnvironment(*Source);
  const std::vector<uint8_t> Current = LayerTableBytes(*Source, false);
  std::vector<uint8_t> Old;
  std::size_t At = 0;
  // At is the place in the current block. Copy takes bytes over and moves it on, while a bare At
  // += N leaves bytes out of the old block.
  auto Copy = [&](std::size_t N) {
    Old.insert(Old.end(), Current.begin() + At, Current.begin() + At + N);
    At += N;
  };
  Copy(256 + 64 + 64);
  for (int g = 0; g < 16; ++g) {
    // Each of the 16 layers has 11 bytes: a name of 8, then one each for colour, line type and
    // command.
    Copy(16 * 11);
    for (int Pen = 0; Pen < 6; ++Pen) {
      // Keeps 6 of the 9 line types for each pen, so a table shrinks from 54 bytes to 36. Types 3,
      // 4 and 6 are the ones left out.
      for (int Slot : {0, 1, 2, 5, 7, 8}) Old.push_back(Current[At + Pen * 9 + Slot]);
    }
    At += 54;
  }
  Copy(256 + 26 + 560 + 13 + 9 + 28 + 126 + 6);
  At += 1;  // no print width and point size of the dimension pen
  Copy(6);
  At += 1;
  Copy(384 + 640);
  // Ten 16-bit values, low byte first, make the 20 bytes that stand for the current 36. Each
  // number is different, so the checks below can tell where it landed.
  for (int16_t V : {1, 2, 3, 4, 7, 8, 9, 13, 14, 15}) {
    Old.push_back(static_cast<uint8_t>(V));
    Old.push_back(0);
  }
  At += 36;
  Copy(102);  // the survey record ends after the blanking byte
  // Guards the layout built by hand: a miscounted copy would otherwise show up as wrong fields
  // further on.
  ASSERT_EQ(Old.size(), LayerTableSize(false, 117));

  auto Read = NewDoc();
  ASSERT_TRUE(ReadBlock(Old, false, *Read, 117));
  const auto& Table = Read->SwitchTables[5];
  for (int Pen = 0; Pen < 6; ++Pen) {
    for (int Type = 0; Type < 9; ++Type) {
      const bool Stored = Type != 3 && Type != 4 && Type != 6;
      // Line types the old table did not hold must read as 99, not as 0 or a neighbour's value.
      EXPECT_EQ(Table[Pen * 9 + Type], Stored ? Source->SwitchTables[5][Pen * 9 + Type] : 99)
          << Pen << " " << Type;
    }
  }
  EXPECT_EQ(Read->LayerCommands, Source->LayerCommands);
  // The same stored number counts ten times as much in this version as in the current one.
  EXPECT_EQ(Read->GroupScales[1], Source->GroupScales[1] * 10);
  EXPECT_EQ(Read->PrintSetting.LineW[5], 6);
  // Entry 6 belongs to the dimension pen, whose width and point size were left out above, so the
  // fixed values 2 and 4 stand in.
  EXPECT_EQ(Read->PrintSetting.LineW[6], 2);
  EXPECT_EQ(Read->PrintSetting.DotS[6], 4);
  EXPECT_EQ(Read->PrintSetting.DashDotPich, (std::array<int16_t, 3>{7, 8, 9}));
  EXPECT_EQ(Read->PrintSetting.DashDotDotPich2, (std::array<int16_t, 3>{13, 14, 15}));
  EXPECT_EQ(Read->PrintSetting.DashPich2, (std::array<int16_t, 2>{3, 4}));
  EXPECT_EQ(Read->CharSets[11].Height, Source->CharSets[3].Height);  // dimension kind 3
  EXPECT_EQ(Read->CharSets[11].Color, 7);
  EXPECT_EQ(Read->SurveyKindNames, Source->SurveyKindNames);
  // The 8 bytes after the survey record were not copied, so these settings take fixed values
  // whatever the source held.
  EXPECT_EQ(Read->ParcelLabelShown, (std::array<uint8_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(Read->ParcelLabelKind, (std::array<uint8_t, 4>{2, 2, 2, 2}));
}

TEST(NativeLayerTable, ReadsFlagsGridCharactersAndEnumerationLimits) {
  auto Source = NewDoc();
  std::vector<uint8_t> Bytes = LayerTableBytes(*Source, true);
  Bytes[4864] = '1';     // grid display as a character
  Bytes[4865] = '0';     // grid reading as a character
  Bytes[5472 + 24] = 4;  // decimals above 3
  Bytes[5472 + 25] = 2;  // rounding at its limit
  Bytes[6700] = 1;       // a flag that is not the character '1'
  Bytes[6701] = '1';
  auto Read = NewDoc();
  ASSERT_TRUE(ReadBlock(Bytes, true, *Read, 260));
  EXPECT_EQ(Read->Grid.Display, 1);
  EXPECT_EQ(Read->Grid.Reading, 0);
  // A value out of range becomes 0 and is not cut to the limit of 3, while a rounding of 2 is
  // still accepted.
  EXPECT_EQ(Read->DimensionSettings.Decimals, 0);
  EXPECT_EQ(Read->DimensionSettings.Rounding, 2);
  // Only the character '1' sets this flag; a byte of value 1 reads as off.
  EXPECT_EQ(Read->SurveyKindShown[0], 0);
  EXPECT_EQ(Read->SurveyKindShown[1], 1);
}

TEST(NativeLayerTable, ShortBlockLeavesTheTargetAlone) {
  auto Source = NewDoc();
  FillStoredSettings(*Source);
  std::vector<uint8_t> Bytes = LayerTableBytes(*Source, true);
  // Just the last byte is missing, so the early fields could still be read. The names and states
  // must nevertheless stay as NewDoc made them, which means nothing is stored before the whole
  // block is known to be there.
  Bytes.pop_back();
  auto Read = NewDoc();
  // Makes its own reader instead of using ReadBlock, because Failed is asked afterwards.
  TMvkBinaryReader In(Bytes);
  EXPECT_FALSE(ReadLayerTable(In, true, *Read, 260));
  EXPECT_TRUE(In.Failed());
  EXPECT_EQ(Read->GroupNames[0], "");
  EXPECT_EQ(Read->GroupStates[1], 0);
}

}  // namespace
