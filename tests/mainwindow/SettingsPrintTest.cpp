// The two print settings of the installation in the "PrnSet" subkey.

#include <gtest/gtest.h>

#include "mainwindow/MvkPrintSettings.h"
#include "tests/mainwindow/SettingsFixture.h"

namespace {

using namespace mvksettings;

class SettingsPrint : public SettingsStoreTest {};

// Fills a set with values that show a mix-up of sets, fields or indexes. With seed 1, LineW runs
// from 1 to 7, DotS from 21 to 27, and LColor[11] is 0x1000B. Among the pitches only DotPich[0]
// depends on the seed. The values must stay within what Read accepts, or they would come back as
// first-run values.
PrintSetting Distinct(int seed) {
  PrintSetting p;
  for (int i = 0; i < 7; ++i) {
    p.LineW[i] = static_cast<uint8_t>(seed + i);
    p.DotS[i] = static_cast<uint8_t>(seed + 20 + i);
  }
  for (int j = 0; j < 96; ++j) p.LColor[j] = static_cast<TColor>(seed * 0x10000 + j);
  p.DotPich = {int16_t(seed), 2};
  p.DashPich = {3, 4};
  p.DashPich2 = {5, 6};
  p.DashDotPich = {7, 8, 9};
  p.DashDotPich2 = {10, 11, 12};
  p.DashDotDotPich = {13, 14, 15};
  p.DashDotDotPich2 = {16, 17, int16_t(999)};
  return p;
}

TEST_F(SettingsPrint, ValueNames) {
  // A name is the field, the set number counted from 1, an underscore and the index counted from
  // 0. A field that itself ends in 2 gets the set number after that digit, so DashDotDotPich2 of
  // set 2 begins with DashDotDotPich22.
  EXPECT_EQ(TMvkPrintSettings::ValueName("LineW", 1, 0), "LineW1_0");
  EXPECT_EQ(TMvkPrintSettings::ValueName("LColor", 2, 95), "LColor2_95");
  EXPECT_EQ(TMvkPrintSettings::ValueName("DashDotDotPich2", 2, 2), "DashDotDotPich22_2");
}

TEST_F(SettingsPrint, FirstRunCreatesBothSetsWithTheirFirstValues) {
  TMvkPrintSettings print;
  print.Sets[0].LineW[0] = 40;  // replaced by the first-run values
  ASSERT_TRUE(print.Read());
  EXPECT_EQ(print.Sets[0], TMvkPrintSettings::FirstRunSetting());
  EXPECT_EQ(print.Sets[1], TMvkPrintSettings::FirstRunSetting());
  auto reg = OpenStoreKey(kPrnSetKey);
  ASSERT_TRUE(reg);
  // 7 + 7 + 96 + 2 + 2 + 2 + 3 + 3 + 3 + 3 values per set.
  EXPECT_EQ(reg->GetValueNames().size(), 2 * 128);
  for (int i = 0; i < 7; ++i) {
    // The first-run widths and point sizes are both the index plus one, so entry 6 holds 7.
    EXPECT_EQ(reg->ReadInteger(TMvkPrintSettings::ValueName("LineW", 1, i)), std::optional<int32_t>(i + 1));
    EXPECT_EQ(reg->ReadInteger(TMvkPrintSettings::ValueName("DotS", 2, i)), std::optional<int32_t>(i + 1));
  }
  EXPECT_EQ(reg->ReadInteger("LColor2_95"), std::optional<int32_t>(0));
  EXPECT_EQ(reg->ReadInteger("DashDotDotPich21_2"), std::optional<int32_t>(10));
}

TEST_F(SettingsPrint, WrittenSetsReadBack) {
  TMvkPrintSettings print;
  print.Sets = {Distinct(1), Distinct(2)};
  ASSERT_TRUE(print.Write());
  TMvkPrintSettings back;
  ASSERT_TRUE(back.Read());
  EXPECT_EQ(back.Sets[0], Distinct(1));
  EXPECT_EQ(back.Sets[1], Distinct(2));
}

// An installation from before the dimension pen had a print width gets the
// width and point size older files give it, not the first-run 7 and 7.
TEST_F(SettingsPrint, SetsWithoutTheDimensionPenGetWidthTwoAndSizeFour) {
  TMvkPrintSettings old;
  old.Sets = {Distinct(1), Distinct(2)};
  ASSERT_TRUE(old.Write());
  {
    auto reg = OpenStoreKey(kPrnSetKey);
    // Index 6 is the dimension pen. Both fields are removed from both sets, leaving the rest as
    // Distinct wrote it.
    for (const char* name : {"LineW1_6", "LineW2_6", "DotS1_6", "DotS2_6"}) reg->DeleteValue(name);
  }
  TMvkPrintSettings print;
  ASSERT_TRUE(print.Read());
  EXPECT_EQ(print.Sets[0].LineW[6], 2);
  EXPECT_EQ(print.Sets[1].LineW[6], 2);
  EXPECT_EQ(print.Sets[0].DotS[6], 4);
  EXPECT_EQ(print.Sets[1].DotS[6], 4);
  // The neighbouring pen keeps its stored width, 1 + 5 = 6, so only the missing entries are filled
  // in.
  EXPECT_EQ(print.Sets[0].LineW[5], Distinct(1).LineW[5]);
  EXPECT_EQ(OpenStoreKey(kPrnSetKey)->ReadInteger("DotS2_6"), std::optional<int32_t>(4));
}

TEST_F(SettingsPrint, AMissingValueGetsItsFirstRunValueAndABadOneIsNotUsed) {
  TMvkPrintSettings old;
  old.Sets = {Distinct(1), Distinct(2)};
  ASSERT_TRUE(old.Write());
  {
    auto reg = OpenStoreKey(kPrnSetKey);
    reg->DeleteValue("LColor1_10");
    // This is DashPich2 of set 2, whereas DashDotPich2_0 below is DashDotPich of set 2.
    reg->DeleteValue("DashPich22_1");
    reg->WriteInteger("DotS1_2", 0);        // no width
    reg->WriteInteger("DashDotPich2_0", 0);  // a pitch that never advances
    // 51 is beyond the widths Read accepts, so the first-run width is used in its place.
    reg->WriteInteger("LineW2_3", 51);
  }
  TMvkPrintSettings print;
  ASSERT_TRUE(print.Read());
  const PrintSetting first = TMvkPrintSettings::FirstRunSetting();
  EXPECT_EQ(print.Sets[0].LColor[10], first.LColor[10]);
  EXPECT_EQ(print.Sets[1].DashPich2[1], first.DashPich2[1]);
  EXPECT_EQ(print.Sets[0].DotS[2], first.DotS[2]);
  EXPECT_EQ(print.Sets[1].DashDotPich[0], first.DashDotPich[0]);
  EXPECT_EQ(print.Sets[1].LineW[3], first.LineW[3]);
  EXPECT_EQ(print.Sets[0].LColor[11], Distinct(1).LColor[11]);
  auto reg = OpenStoreKey(kPrnSetKey);
  EXPECT_EQ(reg->ReadInteger("LColor1_10"), std::optional<int32_t>(0));  // written back
  EXPECT_EQ(reg->ReadInteger("DotS1_2"), std::optional<int32_t>(0));     // left as it was
}

}  // namespace
