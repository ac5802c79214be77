// The installation's preferences in the registry store: the first run on an
// empty store, values the store already holds, values that cannot be used,
// the writes at shut-down and after the options dialog, and a damaged store.

#include <QFile>
#include <gtest/gtest.h>

#include "mainwindow/MvkSettings.h"
#include "tests/mainwindow/SettingsFixture.h"

namespace {

using namespace mvksettings;

// One named value of the settings key with the number expected there. Switches fit in too, since
// they are stored as 0 or 1.
struct TStoredInteger {
  const char* Name;
  int32_t Value;
};

// What the first run leaves in the settings key.
const TStoredInteger kFirstRunIntegers[] = {
    {"AutoSaveTime", 5},      {"BackColor", 0xE6E6E6},   {"Pen1Color", 0xFF0000},
    {"Pen2Color", 0x000000},  {"Pen3Color", 0x008000},   {"Pen4Color", 0x008080},
    {"Pen5Color", 0xFF00FF},  {"Pen6Color", 0x4080FF},   {"VPointColor", 0x000080},
    {"DispOnlyColor", 0xC0C0C0}, {"SunpouColor", 0x808040}, {"BrowsType", 1},
    {"CrossCursor", 0},       {"FormSizeSave", 0},       {"LBtnMenuUses", 1},
    {"MMBtnUses", 1},         {"DispLayerRead", 1},      {"CalcUses", 0},
    {"PrnPrevLW", 1},         {"PanelShowMode", 0},      {"PaperSize", 3},
};

// Values a first run must not store: they are written at shut-down or by
// the dialogs, or only read when present.
const char* const kNotWrittenOnFirstRun[] = {
    "LDistance0", "LDistance5", "FreeArrowSize", "MvkZukeiDir", "JwGaihenDir", "SunpouLineDS0",
    "File000Save", "File000Name", "TextListIndex", "FormWidth", "ShotCutKeys", "Cursor1",
};

class Settings : public SettingsStoreTest {};

TEST_F(Settings, FirstRunStoresTheDefaultsThatAreReadBack) {
  TMvkSettings first;
  // Read comes first because it creates the key, which ReadDocumentDefaults only opens.
  ASSERT_TRUE(first.Read("/opt/morvek/"));
  ASSERT_TRUE(first.ReadDocumentDefaults());
  // The program folder loses its trailing slash, while InitialDir keeps one.
  EXPECT_EQ(first.AppDir, "/opt/morvek");
  EXPECT_EQ(first.InitFile, "標準環境.mvi");
  EXPECT_EQ(first.InitialDir, "/opt/morvek/");
  EXPECT_EQ(first.LDistances[5], 5460.0L);
  EXPECT_EQ(first.FreeArrowSize, 20);
  EXPECT_EQ(first.DimLineSettings(), (std::array<int32_t, 4>{5, 15, 0, 15}));
  EXPECT_FALSE(first.FileTypeSetExists);

  {
    auto reg = OpenStoreKey(kSettingsKey);
    ASSERT_TRUE(reg);
    for (const TStoredInteger& v : kFirstRunIntegers) {
      EXPECT_EQ(reg->ReadInteger(v.Name), std::optional<int32_t>(v.Value)) << v.Name;
    }
    EXPECT_EQ(reg->ReadString("InitFile"), std::optional<QString>("標準環境.mvi"));
    EXPECT_EQ(reg->ReadString("InitialDir"), std::optional<QString>("/opt/morvek/"));
    // Checked after both readers have run, so neither of them may store these values.
    for (const char* name : kNotWrittenOnFirstRun) EXPECT_FALSE(reg->ValueExists(name)) << name;
  }

  TMvkSettings second;
  // The second start passes another folder, yet InitialDir stays as the first run stored it: the
  // argument supplies the default only while the store has no value.
  ASSERT_TRUE(second.Read("/elsewhere"));
  ASSERT_TRUE(second.ReadDocumentDefaults());
  EXPECT_EQ(second.ColorTable(), first.ColorTable());
  EXPECT_EQ(second.InitialDir, "/opt/morvek/");
  EXPECT_EQ(second.Print.Sets, first.Print.Sets);
  EXPECT_EQ(second.Print.Sets[1], TMvkPrintSettings::FirstRunSetting());
}

TEST_F(Settings, StoredValuesAreTaken) {
  {
    // No Read has run yet, so the key has to be created here, which the second argument asks for.
    auto reg = OpenStoreKey(kSettingsKey, true);
    ASSERT_TRUE(reg);
    // Zero is a usable interval and must not be replaced by the default of 5; a negative one is.
    reg->WriteInteger("AutoSaveTime", 0);
    reg->WriteInteger("Pen3Color", 0x123456);
    reg->WriteString("ShotCutKeys", "abcdefghijklmnopqrstuvwxyz0123");
    reg->WriteInteger("BrowsType", 4);
    reg->WriteString("Cursor3", "/cur/pen3.cur");
    reg->WriteBool("FormSizeSave", true);
    reg->WriteInteger("FormWidth", 800);
    reg->WriteInteger("FormHeight", 600);
    reg->WriteBool("MMBtnUses", false);
    reg->WriteInteger("CalcUses", 3);
    reg->WriteString("MvkZukeiDir", "/shapes");
    reg->WriteBool("File000Save", true);
    reg->WriteString("File000Name", "/logs/recent.log");
    reg->WriteBool("File000Mode", true);
    reg->WriteInteger("TextListIndex", 7);
    reg->WriteFloat("LDistance2", 1234.5);
    reg->WriteInteger("FreeArrowSize", 35);
    reg->WriteInteger("PaperSize", 8);
    reg->WriteString("InitFile", "/site/site.mvi");
    reg->WriteString("InitialDir", "/drawings/");
    reg->WriteInteger("SunpouLineDS0", 1);
    reg->WriteInteger("SunpouLineDS1", 2);
    reg->WriteInteger("SunpouLineLS0", 3);
    reg->WriteInteger("SunpouLineLS1", 4);
  }
  TMvkSettings s;
  ASSERT_TRUE(s.Read(""));
  ASSERT_TRUE(s.ReadDocumentDefaults());
  EXPECT_EQ(s.AutoSaveTime, 0);
  // Pen and cursor names count from 1 and their arrays from 0, so Pen3Color lands in PenColors[2]
  // and Cursor3 in Cursors[2]. The LDistance names count from 0 and match their index.
  EXPECT_EQ(s.PenColors[2], 0x123456u);
  EXPECT_EQ(s.ShotCutKeys, std::optional<QString>("abcdefghijklmnopqrstuvwxyz0123"));
  EXPECT_EQ(s.BrowsType, 4);
  EXPECT_EQ(s.Cursors[2], std::optional<QString>("/cur/pen3.cur"));
  EXPECT_FALSE(s.Cursors[0].has_value());
  EXPECT_TRUE(s.FormSizeSave);
  EXPECT_EQ(s.FormWidth, std::optional<int32_t>(800));
  EXPECT_EQ(s.FormHeight, std::optional<int32_t>(600));
  EXPECT_FALSE(s.MMBtnUses);
  EXPECT_EQ(s.CalcUses, 3);
  EXPECT_EQ(s.MvkZukeiDir, "/shapes");
  EXPECT_TRUE(s.File000Save);
  EXPECT_EQ(s.File000Name, "/logs/recent.log");
  EXPECT_TRUE(s.File000Mode);
  EXPECT_EQ(s.TextListIndex, std::optional<int32_t>(7));
  // 1234.5 has an exact binary form, so it survives the store and compares equal to the long
  // double.
  EXPECT_EQ(s.LDistances[2], 1234.5L);
  EXPECT_EQ(s.LDistances[3], 3640.0L);
  EXPECT_EQ(s.FreeArrowSize, 35);
  EXPECT_EQ(s.PaperSize, 8);
  EXPECT_EQ(s.InitFile, "/site/site.mvi");
  EXPECT_EQ(s.InitialDir, "/drawings/");
  // The array pairs each DS value with its LS value: DS0, LS0, DS1, LS1. Stored as 1, 3, 2 and 4,
  // they come back in that order.
  EXPECT_EQ(s.DimLineSettings(), (std::array<int32_t, 4>{1, 3, 2, 4}));
}

// Values that come only together with another one are not read alone.
TEST_F(Settings, DependentValuesAreReadOnlyWithTheirSwitch) {
  {
    auto reg = OpenStoreKey(kSettingsKey, true);
    ASSERT_TRUE(reg);
    // The store gets the dependent values but not FormSizeSave, File000Save or SunpouLineDS0, on
    // which they depend.
    reg->WriteInteger("FormWidth", 800);
    reg->WriteString("File000Name", "/logs/recent.log");
    reg->WriteBool("File000Mode", true);
    reg->WriteInteger("SunpouLineDS1", 9);
  }
  TMvkSettings s;
  ASSERT_TRUE(s.Read(""));
  ASSERT_TRUE(s.ReadDocumentDefaults());
  EXPECT_FALSE(s.FormWidth.has_value());
  // The name falls back to its default, because the stored one counts only when File000Save is on.
  EXPECT_EQ(s.File000Name, "MvkRecent.log");
  EXPECT_FALSE(s.File000Mode);
  EXPECT_EQ(s.SunpouLineDS1, 0);
}

// One stored number and the number that must be used in its place. Taken picks the field to check,
// so a single loop can test members of different types.
struct TUnusableCase {
  const char* Name;
  int32_t Stored;
  std::function<int32_t(const TMvkSettings&)> Taken;
  int32_t Expected;
};

const TUnusableCase kUnusable[] = {
    {"BrowsType", 0, [](const TMvkSettings& s) { return s.BrowsType; }, 1},
    {"BrowsType", 9, [](const TMvkSettings& s) { return s.BrowsType; }, 1},
    {"AutoSaveTime", -1, [](const TMvkSettings& s) { return s.AutoSaveTime; }, 5},
    {"CalcUses", 4, [](const TMvkSettings& s) { return s.CalcUses; }, 0},
    {"PrnPrevLW", 0, [](const TMvkSettings& s) { return s.PrnPrevLW; }, 1},
    {"PaperSize", 9, [](const TMvkSettings& s) { return s.PaperSize; }, 3},
    {"BackColor", int32_t(0xFF000000), [](const TMvkSettings& s) { return int32_t(s.BackColor); }, 0xE6E6E6},
};

// A value out of its range is used as its default, and the store keeps what
// it holds until the program itself writes the value.
TEST_F(Settings, UnusableValuesAreUsedAsTheirDefaults) {
  // The cases share one store, and refused values stay in it. BrowsType 0 is overwritten by the 9
  // of the next case, and that 9 is still there after the loop.
  for (const TUnusableCase& c : kUnusable) {
    SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Stored));
    {
      auto reg = OpenStoreKey(kSettingsKey, true);
      ASSERT_TRUE(reg);
      reg->WriteInteger(c.Name, c.Stored);
    }
    TMvkSettings s;
    ASSERT_TRUE(s.Read(""));
    ASSERT_TRUE(s.ReadDocumentDefaults());
    EXPECT_EQ(c.Taken(s), c.Expected);
    auto reg = OpenStoreKey(kSettingsKey);
    // Reading must not repair the store, so the refused number is still found here.
    EXPECT_EQ(reg->ReadInteger(c.Name), std::optional<int32_t>(c.Stored));
  }
  // BrowsType goes back as 1 at shut-down.
  TMvkSettings s;
  ASSERT_TRUE(s.Read(""));
  // Write stores the value held in memory, which Read had set to the default 1, and so replaces
  // the 9 left by the loop.
  ASSERT_TRUE(s.Write(false));
  EXPECT_EQ(OpenStoreKey(kSettingsKey)->ReadInteger("BrowsType"), std::optional<int32_t>(1));
}

TEST_F(Settings, AValueOfAnotherTypeCountsAsMissing) {
  {
    auto reg = OpenStoreKey(kSettingsKey, true);
    reg->WriteString("AutoSaveTime", "ten");
    reg->WriteInteger("InitFile", 3);
  }
  TMvkSettings s;
  ASSERT_TRUE(s.Read(""));
  ASSERT_TRUE(s.ReadDocumentDefaults());
  EXPECT_EQ(s.AutoSaveTime, 5);
  EXPECT_EQ(s.InitFile, "標準環境.mvi");
  auto reg = OpenStoreKey(kSettingsKey);
  // Unlike a number out of range, a value of the wrong type is replaced in the store by the
  // default, now with the right type.
  EXPECT_EQ(reg->ReadInteger("AutoSaveTime"), std::optional<int32_t>(5));
  EXPECT_EQ(reg->ReadString("InitFile"), std::optional<QString>("標準環境.mvi"));
}

TEST_F(Settings, ShutDownWritesTheWindowAndSessionValues) {
  TMvkSettings s;
  // Read creates the settings key in the empty store before Write is called.
  ASSERT_TRUE(s.Read(""));
  s.PaperSize = 2;
  s.FormSizeSave = true;
  s.FormWidth = 1024;
  s.FormHeight = 700;
  s.BrowsType = 3;
  s.JwGaihenDir = "/transforms";
  s.SunpouLineDS0 = 7;
  s.SunpouLineLS1 = 8;
  s.TextListIndex = 4;
  s.PanelShowMode = 1;
  s.LDistances[0] = 455.5L;
  s.FreeArrowSize = 30;
  // The argument tells whether the window is maximised. With false, the size option and the size
  // are stored as they stand in memory.
  ASSERT_TRUE(s.Write(false));

  TMvkSettings back;
  ASSERT_TRUE(back.Read(""));
  ASSERT_TRUE(back.ReadDocumentDefaults());
  EXPECT_EQ(back.PaperSize, 2);
  EXPECT_TRUE(back.FormSizeSave);
  EXPECT_EQ(back.FormWidth, std::optional<int32_t>(1024));
  EXPECT_EQ(back.FormHeight, std::optional<int32_t>(700));
  EXPECT_EQ(back.BrowsType, 3);
  EXPECT_EQ(back.JwGaihenDir, "/transforms");
  // Only DS0 and LS1 were changed; LS0 and DS1 come back as their defaults 15 and 0.
  EXPECT_EQ(back.DimLineSettings(), (std::array<int32_t, 4>{7, 15, 0, 8}));
  EXPECT_EQ(back.TextListIndex, std::optional<int32_t>(4));
  EXPECT_EQ(back.PanelShowMode, 1);
  EXPECT_EQ(back.LDistances[0], 455.5L);
  EXPECT_EQ(back.FreeArrowSize, 30);

  // Closing maximised starts maximised next time, whatever the option.
  ASSERT_TRUE(s.Write(true));
  TMvkSettings maximised;
  ASSERT_TRUE(maximised.Read(""));
  // The option was on in memory, but the maximised close stores it as off. The width is then not
  // read either, since it depends on that option.
  EXPECT_FALSE(maximised.FormSizeSave);
  EXPECT_FALSE(maximised.FormWidth.has_value());
}

TEST_F(Settings, OptionsWriteColoursAndCursorsOnlyWhenAsked) {
  TMvkSettings s;
  ASSERT_TRUE(s.Read(""));
  {
    auto reg = OpenStoreKey(kSettingsKey);
    // The cursors are put straight into the store after Read, so the checks below show what
    // WriteOptions does to existing values.
    reg->WriteString("Cursor1", "/cur/one.cur");
    reg->WriteString("Cursor2", "/cur/two.cur");
  }
  s.BackColor = 0x000000;
  s.AutoSaveTime = 15;
  s.CrossCursor = true;
  // Entry 0 belongs to Cursor1. The text 0 deletes the stored cursor, a path is stored as the new
  // one, and the second entry leaves Cursor2 alone.
  const std::array<QString, 6> choices{"0", "", "/cur/three.cur", "", "", ""};
  // With false, the changed background and the cursor choices are held back, while the other
  // options, such as the save interval, are still written.
  ASSERT_TRUE(s.WriteOptions(false, choices));
  {
    auto reg = OpenStoreKey(kSettingsKey);
    EXPECT_EQ(reg->ReadInteger("BackColor"), std::optional<int32_t>(0xE6E6E6));
    EXPECT_TRUE(reg->ValueExists("Cursor1"));
    EXPECT_FALSE(reg->ValueExists("Cursor3"));
    EXPECT_EQ(reg->ReadInteger("AutoSaveTime"), std::optional<int32_t>(15));
    EXPECT_EQ(reg->ReadBool("CrossCursor"), std::optional<bool>(true));
    EXPECT_EQ(reg->ReadString("File000Name"), std::optional<QString>("MvkRecent.log"));
  }
  // The same choices again, now with colours and cursors included, so any difference from the
  // first call comes from the flag alone.
  ASSERT_TRUE(s.WriteOptions(true, choices));
  auto reg = OpenStoreKey(kSettingsKey);
  EXPECT_EQ(reg->ReadInteger("BackColor"), std::optional<int32_t>(0));
  EXPECT_FALSE(reg->ValueExists("Cursor1"));  // back to the standard cursor
  EXPECT_EQ(reg->ReadString("Cursor2"), std::optional<QString>("/cur/two.cur"));
  EXPECT_EQ(reg->ReadString("Cursor3"), std::optional<QString>("/cur/three.cur"));
}

TEST_F(Settings, InitFileInitialDirAndTheAssociationQuestion) {
  TMvkSettings s;
  ASSERT_TRUE(s.Read("/opt/morvek"));
  ASSERT_TRUE(s.ReadDocumentDefaults());
  ASSERT_TRUE(s.WriteInitFile("/site/office.mvi"));
  ASSERT_TRUE(s.WriteInitialDir("/drawings/2024/"));
  ASSERT_TRUE(s.MarkFileTypeAsked());
  TMvkSettings back;
  // ReadDocumentDefaults is enough here: the key exists already, and the three values were written
  // to the store by their own calls.
  ASSERT_TRUE(back.ReadDocumentDefaults());
  EXPECT_EQ(back.InitFile, "/site/office.mvi");
  EXPECT_EQ(back.InitialDir, "/drawings/2024/");
  EXPECT_TRUE(back.FileTypeSetExists);
}

TEST_F(Settings, ProgramFolderFromAppPathsElseTheFallback) {
  TMvkSettings s;
  // No program path is registered yet, so the folder passed in is used.
  ASSERT_TRUE(s.Read("/usr/lib/morvek"));
  EXPECT_EQ(s.AppDir, "/usr/lib/morvek");
  {
    auto reg = OpenStoreKey(kAppPathsKey, true);
    reg->WriteString("Path", "/opt/morvek/");
  }
  // A registered folder wins over the argument and loses its trailing slash.
  ASSERT_TRUE(s.Read("/usr/lib/morvek"));
  EXPECT_EQ(s.AppDir, "/opt/morvek");
  OpenStoreKey(kAppPathsKey)->WriteString("Path", "");
  ASSERT_TRUE(s.Read("/usr/lib/morvek"));
  EXPECT_EQ(s.AppDir, "/usr/lib/morvek");
}

// Creating a first document opens the key without creating it.
TEST_F(Settings, DocumentDefaultsFailWithoutTheSettingsKey) {
  TMvkSettings s;
  // The status tests as false on failure and carries a message, which names the key that could not
  // be opened.
  const TSettingsStatus status = s.ReadDocumentDefaults();
  EXPECT_FALSE(status);
  EXPECT_TRUE(status.Error.contains("MORVEK_Setings"));
  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(reg.KeyExists("\\" + kSettingsKey));
}

TEST_F(Settings, ADamagedStoreIsReportedAndNeverOverwritten) {
  // The section line has no closing bracket, and zz is not a hexadecimal number.
  const QByteArray damaged("MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\SOFTWARE\n\"AutoSaveTime\"=dword:zz\n");
  {
    QFile file(StoreFile);
    // The file object ends with its block, which closes the file and puts its bytes on disk before
    // the registry reads it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
  }
  QString storeError;
  {
    mvk::TRegistry reg;
    ASSERT_FALSE(reg.StoreReadable());
    // The expected text is taken from the registry itself, so the test checks that Read passes the
    // reason on and does not depend on its wording.
    storeError = reg.StoreError();
  }
  TMvkSettings s;
  const TSettingsStatus read = s.Read("/opt/morvek");
  EXPECT_FALSE(read);
  EXPECT_EQ(read.Error, storeError);
  EXPECT_FALSE(read.Error.isEmpty());
  EXPECT_EQ(s.AutoSaveTime, 5);  // the defaults stay in memory
  EXPECT_FALSE(s.ReadDocumentDefaults());
  EXPECT_FALSE(s.Print.Read());
  // The writers must fail as well: saving the defaults now in memory would replace whatever the
  // damaged file still holds.
  EXPECT_FALSE(s.Write(false));
  EXPECT_FALSE(s.WriteOptions(true, {}));
  EXPECT_FALSE(s.Print.Write());
  QFile file(StoreFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compares all bytes, so even a rewritten header or an added line would be noticed.
  EXPECT_EQ(file.readAll(), damaged);
}

TEST_F(Settings, ColourTableHasTheInvertedBackground) {
  TMvkSettings s;
  // The table is built from memory alone, so no store is read; the other entries are the defaults
  // of a new object.
  s.BackColor = 0x102030;
  const std::array<TColor, 11> table = s.ColorTable();
  EXPECT_EQ(table[0], 0x102030u);
  EXPECT_EQ(table[1], 0xFF0000u);
  EXPECT_EQ(table[6], 0x4080FFu);
  EXPECT_EQ(table[7], 0x000080u);
  EXPECT_EQ(table[8], 0xC0C0C0u);
  // Entry 9 is the background with each bit inverted: 0xFFFFFF - 0x102030 = 0xEFDFCF. It follows
  // BackColor and is not a stored setting of its own.
  EXPECT_EQ(table[9], 0xEFDFCFu);
  EXPECT_EQ(table[10], 0x808040u);
}

}  // namespace
