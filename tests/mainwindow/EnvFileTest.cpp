// Environment files of every layout the reader takes: the fixtures of
// versions 1.17, 1.49, 1.59 and 1.60 (tests/fixtures/env/make_fixtures.py
// builds them byte by byte) carry the same settings, and each version's
// reading of them is stated here.

#include <gtest/gtest.h>

#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/MvkEnvFileDefaults.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/EnvFileTestSupport.h"

namespace {

using mvk::Utf8ToCp932;

// Version is a hundred times the version number, so 1.17 is 117, and Size is the length of the
// whole file in bytes.
struct TFixtureCase {
  const char* File;
  int Version;
  std::size_t Size;
};

// GoogleTest finds this by argument type and shows the file name in its output instead of the raw
// bytes of the struct.
void PrintTo(const TFixtureCase& c, std::ostream* os) { *os << c.File; }

// The layouts grow by 304, 8 and 2 bytes from one fixture to the next.
const TFixtureCase kFixtures[] = {
    {"env117.mvi", 117, 6260},
    {"env149.mvi", 149, 6564},
    {"env159.mvi", 159, 6572},
    {"env160.mvi", 160, 6574},
};

// Each test instance gets a new Doc, so no version sees settings left by another.
class EnvFileVersions : public ::testing::TestWithParam<TFixtureCase> {
 protected:
  TMvkWorkData Doc{"", ""};
};

// The version v picks the expected value wherever the layouts store a setting differently or not
// at all.
void ExpectGroupsAndLayers(const TMvkWorkData& d, int v) {
  EXPECT_EQ(d.GroupNames[0], Utf8ToCp932("基本"));
  EXPECT_EQ(d.GroupNames[1], "ABCDEFGHIJKLMNOP");  // 16 bytes, no terminator
  EXPECT_EQ(d.GroupNames[2], "");
  EXPECT_EQ(d.GroupNames[15], Utf8ToCp932("最後"));
  // Tenths before 1.60: 1000 is 1:100 there and 1:10 from 1.60.
  EXPECT_EQ(d.GroupScales[0], v < 160 ? 10000 : 1000);
  // The stored number is 25 in every version. As tenths it is 1:2.5 and becomes 250 hundredths;
  // from 1.60 it already counts hundredths and stays 25.
  EXPECT_EQ(d.GroupScales[1], v < 160 ? 250 : 25);
  EXPECT_EQ(d.GroupScales[15], v < 160 ? 10000 : 1000);
  EXPECT_EQ(d.CommandWriteLayers[0], (std::array<uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(d.CommandWriteLayers[1], (std::array<uint8_t, 4>{99, 15, 99, 0}));  // 16 is no layer
  // 99 stands for no layer, so this command switches the write layer in no group.
  EXPECT_EQ(d.CommandWriteLayers[2], (std::array<uint8_t, 4>{99, 99, 99, 99}));

  EXPECT_EQ(d.LayerNames[0][0], Utf8ToCp932("壁芯"));
  EXPECT_EQ(d.LayerNames[0][1], "ABCDEFGH");  // 8 bytes, no terminator
  // The name of this layer is kept although its colour, line type and command are all replaced
  // below: repair works value by value.
  EXPECT_EQ(d.LayerNames[0][2], Utf8ToCp932("範囲外"));
  EXPECT_EQ(d.LayerNames[7][7], "");
  // Layer (0, 2) stores colour 7, line type 10 and command 28: none usable.
  EXPECT_EQ((std::array<uint8_t, 3>{d.LayerColors[0][0], d.LayerColors[0][1], d.LayerColors[0][2]}),
            (std::array<uint8_t, 3>{1, 6, 99}));
  EXPECT_EQ((std::array<uint8_t, 3>{d.LayerLineTypes[0][0], d.LayerLineTypes[0][1],
                                    d.LayerLineTypes[0][2]}),
            (std::array<uint8_t, 3>{1, 9, 99}));
  EXPECT_EQ((std::array<uint8_t, 3>{d.LayerCommands[0][0], d.LayerCommands[0][1],
                                    d.LayerCommands[0][2]}),
            (std::array<uint8_t, 3>{0, 27, 99}));
  EXPECT_EQ(d.LayerColors[5][9], 99);

  // The table has nine line types for each of six pens, entry pen * 9 + line type - 1. It starts
  // at 99, no layer, so entries without a usable stored value are already right.
  std::array<uint8_t, 54> table;
  table.fill(99);
  if (v >= 118) {
    // Layers repeat after 16 entries: entry 15 is layer 15, entry 16 is layer 0 and entry 52 is
    // layer 4. Entry 53 is left out and keeps its 99, since 20 is no layer.
    for (int i = 0; i < 53; ++i) table[i] = static_cast<uint8_t>(i % 16);  // byte 53 held 20
  } else {
    // Six bytes per pen for line types 1, 2, 3, 6, 8 and 9.
    const int slot[6] = {0, 1, 2, 5, 7, 8};
    for (int pen = 0; pen < 6; ++pen) {
      // Pen 1 with j = 3 is line type 6: entry 1 * 9 + 5 = 14 gets layer 1 * 6 + 3 = 9. Line types
      // 4, 5 and 7 have no stored byte and keep 99.
      for (int j = 0; j < 6; ++j) table[pen * 9 + slot[j]] = static_cast<uint8_t>((pen * 6 + j) % 16);
    }
  }
  EXPECT_EQ(d.SwitchTables[0], table);
  // The same array is used again for the second table, in which no entry names a layer.
  table.fill(99);
  EXPECT_EQ(d.SwitchTables[1], table);

  std::array<uint8_t, 16> groupStates;
  groupStates.fill(2);
  groupStates[0] = 3;
  EXPECT_EQ(d.GroupStates, groupStates);
  EXPECT_EQ(d.LayerStates[0][0], 3);
  EXPECT_EQ(d.LayerStates[0][1], 2);
  EXPECT_EQ(d.LayerStates[15][15], 2);
}

void ExpectTextsAndDimensions(const TMvkWorkData& d, int v) {
  // The fractions are exact in binary floating point, so comparing with plain equality is sound.
  EXPECT_EQ(d.Grid, (TGridSettings{2, 1, 455.0f, 455.0f, 10.5f, -20.25f, 2, 0x00FF8040}));
  // Only kinds 1 to 10 follow this pattern; kind 11 is the dimension text and is checked
  // separately below.
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    // The remainder gives kind 7 colour 0 and kind 10 colour 3. Kind 3 breaks the pattern to show
    // that only the low byte of its stored colour counts.
    EXPECT_EQ(d.CharSets[k].Color, k == 3 ? 2 : k % 7);  // the low byte of 0x0102
    EXPECT_EQ(d.CharSets[k].Height, 10 * k + 5);
    EXPECT_EQ(d.CharSets[k].Width, 10 * k);
    EXPECT_EQ(d.CharSets[k].Spacing, k);
    EXPECT_EQ(d.CharSets[k].FontName, Utf8ToCp932(k % 2 ? "ＭＳ 明朝" : "ＭＳ ゴシック"));
  }
  EXPECT_EQ(d.TextAnchor, 5);
  EXPECT_EQ(d.TextAnchorOffsets, (std::array<int16_t, 6>{1, -2, 3, -4, 5, -6}));
  EXPECT_EQ(d.LeaderType, 1);
  EXPECT_EQ(d.LeaderOffsets, (std::array<int16_t, 3>{10, 20, 30}));
  EXPECT_EQ(d.LeaderColors, (std::array<uint8_t, 2>{3, 4}));
  // Byte 27 held 5: beyond its list it reads as 0.
  EXPECT_EQ(d.DimensionSettings,
            (TDimensionSettings{1.5f, 2.5f, 3.0f, 20.0f, 3, 2, 11, 2, 1, 1, 0, 1, 3, 2, 1, 0}));
  // Before 1.60 the dimension text kind is text kind 3 (dimension byte 16) in colour 7.
  const TCharSet& dim = d.CharSets[11];
  EXPECT_EQ(dim.Color, 7);
  // Kind 3 has height 10 * 3 + 5 = 35, width 30 and spacing 3, which the older versions take over,
  // while its own colour 2 is not taken. A 1.60 file brings the separate values 33, 44 and 5.
  EXPECT_EQ(dim.Height, v < 160 ? 35 : 33);
  EXPECT_EQ(dim.Width, v < 160 ? 30 : 44);
  EXPECT_EQ(dim.Spacing, v < 160 ? 3 : 5);
  EXPECT_EQ(dim.FontName, Utf8ToCp932("ＭＳ 明朝"));
}

void ExpectPrintAndSurvey(const TMvkWorkData& d, int v) {
  const PrintSetting& p = d.PrintSetting;
  // Before 1.60 the dimension pen has no stored width: 2 and point size 4.
  EXPECT_EQ(p.LineW, (std::array<uint8_t, 7>{1, 2, 3, 4, 5, 6, uint8_t(v < 160 ? 2 : 9)}));
  // The cast is needed because a value chosen at run time may not narrow from int to uint8_t
  // inside braces.
  EXPECT_EQ(p.DotS, (std::array<uint8_t, 7>{11, 12, 13, 14, 15, 16, uint8_t(v < 160 ? 4 : 19)}));
  EXPECT_EQ(p.LColor[0], 0x000107u);
  EXPECT_EQ(p.LColor[5], 0x000607u);
  // Entry 95 is 15 * 6 + 5, the last of sixteen rows of six: the high byte holds row 0x0F and the
  // middle byte 5 + 1 = 6.
  EXPECT_EQ(p.LColor[95], 0x0F0607u);
  EXPECT_EQ(p.DotPich, (std::array<int16_t, 2>{11, 12}));
  EXPECT_EQ(p.DashPich, (std::array<int16_t, 2>{13, 14}));
  // The stored values count upwards from 11 without a gap, so a reader that skips or repeats one
  // puts all later values out of step. There are eighteen of them from 1.18 on and ten in 1.17.
  if (v >= 118) {
    EXPECT_EQ(p.DashPich2, (std::array<int16_t, 2>{15, 16}));
    EXPECT_EQ(p.DashDotPich, (std::array<int16_t, 3>{17, 18, 19}));
    EXPECT_EQ(p.DashDotPich2, (std::array<int16_t, 3>{20, 21, 22}));
    EXPECT_EQ(p.DashDotDotPich, (std::array<int16_t, 3>{23, 24, 25}));
    EXPECT_EQ(p.DashDotDotPich2, (std::array<int16_t, 3>{26, 27, 28}));
  } else {
    // Twenty bytes: the second tables copy the first ones.
    EXPECT_EQ(p.DashPich2, (std::array<int16_t, 2>{13, 14}));
    EXPECT_EQ(p.DashDotPich, (std::array<int16_t, 3>{15, 16, 17}));
    EXPECT_EQ(p.DashDotPich2, (std::array<int16_t, 3>{15, 16, 17}));
    EXPECT_EQ(p.DashDotDotPich, (std::array<int16_t, 3>{18, 19, 20}));
    EXPECT_EQ(p.DashDotDotPich2, (std::array<int16_t, 3>{18, 19, 20}));
  }

  // The fourth flag is the byte 0x01, not the character '1': off.
  EXPECT_EQ(d.SurveyKindShown, (std::array<uint8_t, 10>{1, 0, 1, 0, 1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(d.SurveyMarkColor, 5);
  EXPECT_EQ(d.SurveyLabelShown, (std::array<uint8_t, 4>{1, 0, 1, 1}));
  EXPECT_EQ(d.SurveyLabelKind, (std::array<uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(d.SurveyKindNames[0], Utf8ToCp932("三角点"));
  EXPECT_EQ(d.SurveyKindNames[1], "ABCDEFGH");
  EXPECT_EQ(d.SurveyKindNames[3], "");
  EXPECT_EQ(d.SurveyKindNames[9], Utf8ToCp932("杭"));
  // Before 1.50 the parcel items are shown with text kind 2.
  EXPECT_EQ(d.ParcelLabelShown,
            v >= 150 ? (std::array<uint8_t, 4>{0, 1, 0, 1}) : (std::array<uint8_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(d.ParcelLabelKind,
            v >= 150 ? (std::array<uint8_t, 4>{5, 6, 7, 8}) : (std::array<uint8_t, 4>{2, 2, 2, 2}));
}

TEST_P(EnvFileVersions, StartUpReadGivesEveryStoredSetting) {
  const TFixtureCase& c = GetParam();
  // The fixture itself is checked first: a missing file gives size 0 and ends the test before the
  // reader is blamed.
  ASSERT_EQ(FileBytes(EnvFixture(c.File)).size(), c.Size);
  const TEnvReadResult result = ReadEnvironmentFile(EnvFixture(c.File), Doc);
  // Repaired values do not make a read fail. The status stays Ok, and the message only lists what
  // was replaced.
  ASSERT_TRUE(result.Ok()) << result.Message.toStdString();
  EXPECT_EQ(result.Version, c.Version);
  // Layer 2 of group 0 and the "no layer" entries are out of range.
  QStringList repaired{"レイヤの線色", "レイヤの線種", "レイヤの切替コマンド"};
  if (c.Version >= 118) repaired << "線色・線種切替時のレイヤ";
  repaired << "コマンド切替時の書込レイヤ";
  // Lists compare in order, so the names must appear in this sequence. In 1.17 the switch tables
  // hold nothing out of range and are not listed.
  EXPECT_EQ(result.Repaired, repaired);
  EXPECT_EQ(result.Message, RepairedValuesMessage(repaired, EnvFixture(c.File)));
  ExpectGroupsAndLayers(Doc, c.Version);
  ExpectTextsAndDimensions(Doc, c.Version);
  ExpectPrintAndSurvey(Doc, c.Version);
  // The file's survey group (5) and blanking byte (0) are for the dialog only.
  EXPECT_EQ(Doc.SurveyGroup, 0);
  EXPECT_EQ(Doc.SurveyLabelFill, 1);
  EXPECT_EQ(Doc.SurveyOriginPoint, TFPoint{});
}

// The same files read in dialog mode give the two values that the start-up read leaves alone;
// print and survey settings must come out the same in both modes.
TEST_P(EnvFileVersions, DialogReadAlsoTakesSurveyGroupAndBlanking) {
  const TFixtureCase& c = GetParam();
  ASSERT_TRUE(ReadEnvironmentFile(EnvFixture(c.File), Doc, TEnvReadMode::Dialog).Ok());
  EXPECT_EQ(Doc.SurveyGroup, 5);
  EXPECT_EQ(Doc.SurveyLabelFill, 0);
  ExpectPrintAndSurvey(Doc, c.Version);
}

TEST_P(EnvFileVersions, TextKindImportTakesOnlyKindsOneToTen) {
  const TFixtureCase& c = GetParam();
  std::array<TCharSet, 12> kinds{};
  // Marks the two slots outside 1 to 10. Their heights must outlast the import, while kind 1
  // becomes 10 * 1 + 5 = 15 and kind 10 becomes 105.
  kinds[0].Height = 77;
  kinds[11].Height = 88;
  ASSERT_TRUE(ReadEnvironmentTextKinds(EnvFixture(c.File), kinds).Ok());
  EXPECT_EQ(kinds[0].Height, 77);
  EXPECT_EQ(kinds[11].Height, 88);
  EXPECT_EQ(kinds[1].Height, 15);
  EXPECT_EQ(kinds[10].Height, 105);
  EXPECT_EQ(kinds[10].FontName, Utf8ToCp932("ＭＳ ゴシック"));
}

// The version number serves as test name because file names contain a dot, which GoogleTest does
// not allow there.
INSTANTIATE_TEST_SUITE_P(Fixtures, EnvFileVersions, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::to_string(info.param.Version); });

// Covers both sides of each change of layout: 117 and 118, 149 and 150, 159 and 160. A comparison
// that is off by one picks the wrong size at one of these pairs.
TEST(EnvFileLayout, SizeOfEachVersion) {
  EXPECT_EQ(EnvironmentFileSize(160), 6574u);
  EXPECT_EQ(EnvironmentFileSize(159), 6572u);
  EXPECT_EQ(EnvironmentFileSize(150), 6572u);
  EXPECT_EQ(EnvironmentFileSize(149), 6564u);
  EXPECT_EQ(EnvironmentFileSize(118), 6564u);
  EXPECT_EQ(EnvironmentFileSize(117), 6260u);
}

}  // namespace
