// Writing environment files and refusing damaged ones: the writer's layout
// and round trip, every truncation of a 1.60 file, versions that are newer
// or no number, another magic, and values that the program cannot use.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/MvkEnvFileDefaults.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/EnvFileTestSupport.h"

namespace {

// Opening for writing alone empties an existing file. A short write counts as failure, as does the
// -1 that write returns on an error.
bool WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
             qint64(bytes.size());
}

// The range runs from the first offset up to but not including the second, and an empty range
// passes. The caller must make sure that the vector reaches that far.
bool AllBytesAre(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t to, uint8_t value) {
  for (std::size_t i = from; i < to; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

// Gives a view of the first bytes without copying them, so the vector must outlive it and size
// must not exceed its length.
std::span<const uint8_t> Span(const std::vector<uint8_t>& bytes, std::size_t size) {
  return std::span<const uint8_t>(bytes.data(), size);
}

// Serves as base for the refusal and repair tests too: each test starts with its own empty folder
// and its own Source, which it may spoil freely.
class EnvFileWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // Every field away from its default, from the hand-built 1.60 file.
    ASSERT_TRUE(ReadEnvironmentFile(EnvFixture("env160.mvi"), Source, TEnvReadMode::Dialog).Ok());
  }

  QTemporaryDir Dir;
  // Read in dialog mode so that the survey group and the blanking also differ from their defaults,
  // 5 against 0 and 0 against 1.
  TMvkWorkData Source{"", ""};
};

TEST_F(EnvFileWrite, WritesTheLayoutOfVersion160) {
  const std::vector<uint8_t> bytes = EnvironmentFileBytes(Source);
  // Stops here if the length is wrong, because the checks below index up to the last byte.
  ASSERT_EQ(bytes.size(), EnvironmentFileSize160);
  // Sixteen bytes of magic are followed by four characters of version. Other tests change the
  // version by writing at offset 16.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 20), "morvek(c)InitDat1.60");
  EXPECT_TRUE(AllBytesAre(bytes, 20, 63, 0));        // reserved
  // The end offset is not included, so the filler is 4383 - 4127 = 256 bytes long.
  EXPECT_TRUE(AllBytesAre(bytes, 4127, 4383, 0x63));  // filler after the layer blocks
  EXPECT_TRUE(AllBytesAre(bytes, 4402, 4405, 0));     // the grid record's reserved bytes
  EXPECT_TRUE(AllBytesAre(bytes, 5075, 5145, '='));
  EXPECT_TRUE(AllBytesAre(bytes, 5543, 6183, 0));
  // The file ends in 245 bytes of filler. They carry no setting, yet they count towards the length
  // that the reader asks for.
  EXPECT_TRUE(AllBytesAre(bytes, 6329, 6574, 0x63));
  // A 16-byte group name fills its field without a terminator.
  EXPECT_EQ(std::string(bytes.begin() + 63 + 16, bytes.begin() + 63 + 32), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(bytes[5019], 7);  // the dimension text kind's colour
}

TEST_F(EnvFileWrite, WrittenFileReadsBackEqualAndWritesTheSameBytes) {
  const QString path = Dir.filePath("round.mvi");
  ASSERT_TRUE(WriteEnvironmentFile(path, Source));
  const std::vector<uint8_t> written = FileBytes(path);
  EXPECT_EQ(written.size(), 6574u);

  TMvkWorkData back("", "");
  // Dialog mode is needed here: a start-up read would leave the survey group and the blanking out,
  // and the comparisons below would fail.
  const TEnvReadResult result = ReadEnvironmentFile(path, back, TEnvReadMode::Dialog);
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.Version, 160);
  ExpectSameEnvironment(back, Source);
  // Writing once more also covers stored bytes that the comparison of settings does not look at.
  EXPECT_EQ(EnvironmentFileBytes(back), written);
}

TEST_F(EnvFileWrite, ReplacesAnExistingFileAndFailsWhereNoFileCanBeMade) {
  const QString path = Dir.filePath("old.mvi");
  // The old file is longer than the 6574 bytes of the new one. If it were overwritten without
  // being shortened, 3426 bytes of 0xAB would remain at the end.
  ASSERT_TRUE(WriteBytes(path, std::vector<uint8_t>(10000, 0xAB)));
  ASSERT_TRUE(WriteEnvironmentFile(path, Source));
  EXPECT_EQ(FileBytes(path), EnvironmentFileBytes(Source));
  // The writer does not create missing folders; it returns false.
  EXPECT_FALSE(WriteEnvironmentFile(Dir.filePath("no/such/folder/x.mvi"), Source));
}

// Cut anywhere, a 1.60 file is refused as a whole: nothing of the target
// changes, and the user is told the file is damaged (only a cut inside the
// magic reads as another kind of file, which is refused without a word).
TEST_F(EnvFileWrite, EveryTruncationIsRefusedAndLeavesTheTargetAlone) {
  const std::vector<uint8_t> bytes = EnvironmentFileBytes(Source);
  TMvkWorkData target("", "");
  // The target starts with the defaults, from which Source differs in many fields, so settings
  // taken over from a cut file would show in its bytes.
  SetBuiltInEnvironment(target);
  const std::vector<uint8_t> before = EnvironmentFileBytes(target);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const TEnvReadResult result =
        ReadEnvironmentBytes(Span(bytes, size), target, TEnvReadMode::Dialog, "cut.mvi");
    // Assertions are used inside the loop so that the first wrong size ends the test instead of
    // filling the output with thousands of failures.
    ASSERT_FALSE(result.Ok()) << size;
    // The magic is 16 bytes long. Sizes 16 to 19 cut the version instead and already count as
    // damaged.
    if (size < 16) {
      ASSERT_EQ(result.Status, TEnvReadStatus::NotEnvironmentFile) << size;
      ASSERT_TRUE(result.Message.isEmpty()) << size;
    } else {
      ASSERT_EQ(result.Status, TEnvReadStatus::Damaged) << size;
      ASSERT_TRUE(result.Message.contains("cut.mvi")) << size;
    }
  }
  // One comparison after the loop is enough, because all the refused reads shared this target.
  EXPECT_EQ(EnvironmentFileBytes(target), before);
  // The same bytes in full length are accepted, so it was the missing end that caused the
  // refusals.
  EXPECT_TRUE(ReadEnvironmentBytes(Span(bytes, bytes.size()), target, TEnvReadMode::Dialog, "").Ok());
}

struct TRefusalCase {
  const char* Name;
  const char* Version;  // four characters put at offset 16
  std::size_t Size;     // bytes kept of the 1.60 file
  TEnvReadStatus Status;
  // False for a newer version, whose message is a fixed text without the path; the damaged cases
  // must name the file.
  bool MessageNamesFile;
};

void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Name; }

// The number 9e99 is far beyond any int and still has to count as newer, while infinity, negative
// numbers and text that is no number count as damaged. In the last case 6259 is one byte less than
// version 1.17 needs.
const TRefusalCase kRefusals[] = {
    {"newer", "1.61", 6574, TEnvReadStatus::NewerVersion, false},
    {"muchNewer", "9.99", 6574, TEnvReadStatus::NewerVersion, false},
    {"hugeNumber", "9e99", 6574, TEnvReadStatus::NewerVersion, false},
    {"notANumber", "1.6x", 6574, TEnvReadStatus::Damaged, true},
    {"blank", "    ", 6574, TEnvReadStatus::Damaged, true},
    {"negative", "-1.0", 6574, TEnvReadStatus::Damaged, true},
    {"infinite", " inf", 6574, TEnvReadStatus::Damaged, true},
    // An older version needs its own, shorter layout whole.
    {"oldButShort", "1.17", 6259, TEnvReadStatus::Damaged, true},
};

// Takes folder and Source from the plain fixture and adds only the parameter. Deriving from
// TestWithParam as well would bring in the Test base class a second time.
class EnvFileRefusal : public EnvFileWrite, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(EnvFileRefusal, RefusedWithItsMessageAndStartUpGetsTheDefaults) {
  const TRefusalCase& c = GetParam();
  std::vector<uint8_t> bytes = EnvironmentFileBytes(Source);
  // Exactly four characters are copied, without the terminator, so the settings after the version
  // stay as they were.
  std::memcpy(bytes.data() + 16, c.Version, 4);
  // Shortens the file only in the case with a smaller size; the others keep all 6574 bytes.
  bytes.resize(c.Size);
  const QString path = Dir.filePath("bad.mvi");
  ASSERT_TRUE(WriteBytes(path, bytes));

  TMvkWorkData doc("", "");
  // The loader fills the document with the defaults but still returns the reason for the refusal,
  // so the caller can tell the user.
  const TEnvReadResult result = LoadEnvironmentOrDefaults(path, doc);
  EXPECT_EQ(result.Status, c.Status);
  EXPECT_FALSE(result.Message.isEmpty());
  EXPECT_EQ(result.Message.contains(path), c.MessageNamesFile);
  if (c.Status == TEnvReadStatus::NewerVersion) {
    EXPECT_EQ(result.Message, EnvNewerVersionMessage);
  }

  TMvkWorkData defaults("", "");
  SetBuiltInEnvironment(defaults);
  ExpectSameEnvironment(doc, defaults);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvFileRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EnvFileWrite, AnOlderVersionOfItsFullSizeIsRead) {
  // "1.17" over a 1.60 file: the older, shorter layout is read from the same
  // bytes and the rest is ignored.
  std::vector<uint8_t> bytes = EnvironmentFileBytes(Source);
  // The length needed follows from the version in the file: 6574 bytes are more than the 6260 of
  // version 1.17, so the surplus does no harm.
  std::memcpy(bytes.data() + 16, "1.17", 4);
  TMvkWorkData doc("", "");
  const TEnvReadResult result = ReadEnvironmentBytes(bytes, doc, TEnvReadMode::StartUp, "");
  EXPECT_TRUE(result.Ok());
  EXPECT_EQ(result.Version, 117);
  EXPECT_EQ(doc.GroupScales[0], 10000);  // 1000 in tenths
}

TEST_F(EnvFileWrite, AnotherMagicIsRefusedSilently) {
  std::vector<uint8_t> bytes = EnvironmentFileBytes(Source);
  // The magic begins with a small m, so this also shows that upper and lower case are told apart.
  bytes[0] = 'M';
  const QString path = Dir.filePath("other.mvi");
  ASSERT_TRUE(WriteBytes(path, bytes));
  TMvkWorkData doc("", "");
  // 1234 is a usable scale that is neither the default nor in the file, so finding it later proves
  // that the reader did not touch the document.
  doc.GroupScales.fill(1234);
  const TEnvReadResult kept = ReadEnvironmentFile(path, doc);
  EXPECT_EQ(kept.Status, TEnvReadStatus::NotEnvironmentFile);
  EXPECT_TRUE(kept.Message.isEmpty());
  EXPECT_EQ(doc.GroupScales[3], 1234);
  // At start-up a document never stays without settings.
  const TEnvReadResult loaded = LoadEnvironmentOrDefaults(path, doc);
  EXPECT_TRUE(loaded.Message.isEmpty());
  EXPECT_EQ(doc.GroupScales[3], 10000);
}

TEST_F(EnvFileWrite, AMissingOrUnreadableFileIsReported) {
  TMvkWorkData doc("", "");
  const QString missing = Dir.filePath("missing.mvi");
  const TEnvReadResult result = LoadEnvironmentOrDefaults(missing, doc);
  EXPECT_EQ(result.Status, TEnvReadStatus::CannotOpen);
  EXPECT_TRUE(result.Message.contains(missing));
  EXPECT_EQ(doc.GroupScales[0], 10000);
  // A folder exists but cannot be opened as a file, and it is reported like a missing one.
  EXPECT_EQ(ReadEnvironmentFile(Dir.path(), doc).Status, TEnvReadStatus::CannotOpen);
}

// Values stored in range are kept; values that would index past a table,
// divide by zero or stall a dashed line take their built-in default.
struct TRepairCase {
  const char* Name;
  // Spoils the settings before they are written, so the bad value travels through the file and
  // meets the reader as stored data.
  std::function<void(TMvkWorkData&)> Spoil;
  std::function<void(const TMvkWorkData&, const TMvkWorkData&)> Check;  // (read, defaults)
};

void PrintTo(const TRepairCase& c, std::ostream* os) { *os << c.Name; }

// Many values lie just outside their range, where an off-by-one check would let them pass. The NaN
// case is special: every ordered comparison with NaN is false, so a test that only looks for too
// small or too large values would keep it.
const TRepairCase kRepairs[] = {
    {"zeroScale", [](TMvkWorkData& d) { d.GroupScales[4] = 0; },
     [](const TMvkWorkData& r, const TMvkWorkData& def) { EXPECT_EQ(r.GroupScales[4], def.GroupScales[4]); }},
    {"negativeScale", [](TMvkWorkData& d) { d.GroupScales[4] = -100; },
     [](const TMvkWorkData& r, const TMvkWorkData&) { EXPECT_EQ(r.GroupScales[4], 10000); }},
    {"gridPitchZero", [](TMvkWorkData& d) { d.Grid.PitchX = 0.0f; d.Grid.PitchY = -1.0f; },
     [](const TMvkWorkData& r, const TMvkWorkData& def) {
       EXPECT_EQ(r.Grid.PitchX, def.Grid.PitchX);
       EXPECT_EQ(r.Grid.PitchY, def.Grid.PitchY);
     }},
    {"gridNaN", [](TMvkWorkData& d) { d.Grid.OriginX = std::numeric_limits<float>::quiet_NaN(); },
     [](const TMvkWorkData& r, const TMvkWorkData&) { EXPECT_EQ(r.Grid.OriginX, 0.0f); }},
    {"gridEnums", [](TMvkWorkData& d) { d.Grid.Display = 4; d.Grid.Reading = 3; d.Grid.LineType = 7; },
     [](const TMvkWorkData& r, const TMvkWorkData& def) {
       EXPECT_EQ(r.Grid.Display, def.Grid.Display);
       EXPECT_EQ(r.Grid.Reading, def.Grid.Reading);
       EXPECT_EQ(r.Grid.LineType, def.Grid.LineType);
     }},
    {"switchLayer", [](TMvkWorkData& d) { d.SwitchTables[3][10] = 16; d.SwitchTables[3][11] = 98; },
     [](const TMvkWorkData& r, const TMvkWorkData&) {
       // 16 comes right after the last layer, 15, and 98 right before the mark 99. Both become 99,
       // so nothing between the layers and the mark is accepted.
       EXPECT_EQ(r.SwitchTables[3][10], 99);
       EXPECT_EQ(r.SwitchTables[3][11], 99);
     }},
    {"textPen", [](TMvkWorkData& d) { d.CharSets[4].Color = 11; },
     [](const TMvkWorkData& r, const TMvkWorkData& def) { EXPECT_EQ(r.CharSets[4].Color, def.CharSets[4].Color); }},
    {"basePoint", [](TMvkWorkData& d) { d.TextAnchor = 0; },
     [](const TMvkWorkData& r, const TMvkWorkData&) { EXPECT_EQ(r.TextAnchor, 1); }},
    {"leaderPens", [](TMvkWorkData& d) { d.LeaderColors = {0, 200}; },
     [](const TMvkWorkData& r, const TMvkWorkData& def) { EXPECT_EQ(r.LeaderColors, def.LeaderColors); }},
    {"dimensionSizes", [](TMvkWorkData& d) { d.DimensionSettings.ArrowLength = -2.0f; },
     [](const TMvkWorkData& r, const TMvkWorkData& def) {
       EXPECT_EQ(r.DimensionSettings.ArrowLength, def.DimensionSettings.ArrowLength);
     }},
    {"printValues", [](TMvkWorkData& d) { d.PrintSetting.LineW[2] = 0; d.PrintSetting.DashPich[1] = 0; d.PrintSetting.DotS[0] = 51; },
     [](const TMvkWorkData& r, const TMvkWorkData& def) {
       // A width and a dash pitch of 0 are refused as well as a point size of 51. Each takes the
       // default of its own entry, and the entries beside it are not part of the repair.
       EXPECT_EQ(r.PrintSetting.LineW[2], def.PrintSetting.LineW[2]);
       EXPECT_EQ(r.PrintSetting.DashPich[1], def.PrintSetting.DashPich[1]);
       EXPECT_EQ(r.PrintSetting.DotS[0], def.PrintSetting.DotS[0]);
     }},
    {"surveyIndexes", [](TMvkWorkData& d) { d.SurveyMarkColor = 9; d.SurveyLabelKind[1] = 11; d.ParcelLabelKind[2] = 12; d.SurveyGroup = 17; },
     [](const TMvkWorkData& r, const TMvkWorkData& def) {
       // Text kind 11 exists as the dimension text, but a survey label may not use it; so 11 is
       // refused here just as 12 is for the parcel label.
       EXPECT_EQ(r.SurveyMarkColor, def.SurveyMarkColor);
       EXPECT_EQ(r.SurveyLabelKind[1], def.SurveyLabelKind[1]);
       EXPECT_EQ(r.ParcelLabelKind[2], def.ParcelLabelKind[2]);
       EXPECT_EQ(r.SurveyGroup, 0);
     }},
};

// Reuses the folder and Source of the plain fixture, with the repair case as parameter.
class EnvFileRepair : public EnvFileWrite, public ::testing::WithParamInterface<TRepairCase> {};

TEST_P(EnvFileRepair, UnusableValueTakesItsDefaultAndTheRestStays) {
  const TRepairCase& c = GetParam();
  c.Spoil(Source);
  TMvkWorkData read("", "");
  // The read succeeds in spite of the spoiled value. The byte vector is a temporary, but it lives
  // until the whole statement is done, so the reader's view of it stays valid.
  ASSERT_TRUE(ReadEnvironmentBytes(EnvironmentFileBytes(Source), read, TEnvReadMode::Dialog, "").Ok());
  TMvkWorkData defaults("", "");
  SetBuiltInEnvironment(defaults);
  c.Check(read, defaults);
  // No case spoils these two. They must still hold the values of the fixture, 25 and 10 * 5 + 5 =
  // 55, so a reader that falls back to all defaults after one bad value fails here.
  EXPECT_EQ(read.GroupScales[1], 25);
  EXPECT_EQ(read.CharSets[5].Height, 55);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvFileRepair, ::testing::ValuesIn(kRepairs),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
