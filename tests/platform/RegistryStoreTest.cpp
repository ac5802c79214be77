/*
 * Drives TRegistry, a store of typed values under registry-style root keys, against a text file
 * that the fixture names through an environment variable. Tests of persistence write through one
 * object in an inner block, let it go out of scope, and then check the file or read it through a
 * second object. Others put bytes into the file by hand first, well-formed or damaged, and check
 * what is read or refused. The last ones make saving itself fail. The variable has to point at the
 * wanted file before a TRegistry is made, so SetUp does this ahead of every test body.
 */
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace mvk;

namespace {

// Has no leading backslash, so it is resolved from the current key. Tests that already have a key
// open put a backslash in front of it.
const QString kSettingsKey = QStringLiteral("SOFTWARE\\Ostrevane\\MORVEK_Setings");

// An unopenable file and an empty one both give an empty array, so a caller that compares contents
// has to rule that out itself.
QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing truncates, so the earlier content is gone even if the write then fails. A
// short write counts as failure.
bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every test gets its own store file through MORVEK_REGISTRY.
class RegistryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // qgetenv gives an empty array both for an unset variable and for one set to nothing; the
    // separate flag keeps the two apart for TearDown. Both are taken before UseFile overwrites the
    // variable.
    SavedVariable = qgetenv("MORVEK_REGISTRY");
    HadVariable = qEnvironmentVariableIsSet("MORVEK_REGISTRY");
    UseFile(Dir.filePath("registry.ini"));
  }
  void TearDown() override {
    if (HadVariable) {
      qputenv("MORVEK_REGISTRY", SavedVariable);
    } else {
      // A variable that was not there must be removed again, not left behind as an empty one.
      qunsetenv("MORVEK_REGISTRY");
    }
  }
  // Also called from inside tests that need another path, before they make their TRegistry.
  // encodeName turns the path into the 8-bit form the system uses for file names.
  void UseFile(const QString& path) {
    File = path;
    qputenv("MORVEK_REGISTRY", QFile::encodeName(path));
  }

  // Removes the folder and what the test left in it when the fixture object is destroyed.
  // GoogleTest makes a new fixture for each test, so no store file carries over.
  QTemporaryDir Dir;
  QString File;
  QByteArray SavedVariable;
  bool HadVariable = false;
};

TEST_F(RegistryStore, FileComesFromTheEnvironmentElseTheUserConfigFolder) {
  EXPECT_EQ(RegistryFilePath(), File);
  EXPECT_EQ(TRegistry().FileName(), File);
  // From here on the path is the user's real settings file, so the test just asks for the name and
  // makes no further TRegistry. TearDown puts the variable back.
  qunsetenv("MORVEK_REGISTRY");
  EXPECT_EQ(RegistryFilePath(), QDir::homePath() + "/.config/morvek/registry.ini");
}

// Values of every type, under every root, written by one "run" of the program
// and read by the next one from the file alone.
TEST_F(RegistryStore, ValuesAndEmptyKeysSurviveARestart) {
  // The length is given because the data starts with a zero byte; without it the array would end
  // there and be empty.
  const QByteArray binary("\x00\x01\xff\x00\x7f", 5);
  const QString japanese = QString::fromUtf8("標準環境.mvi");
  // Quote, backslash, control characters and the signs that structure the file (= [ ] ;) in one
  // string. It serves as a value's name and as its text, so both sides of a line need correct
  // escaping.
  const QString awkward = QString::fromUtf8("a\"b\\c\nd\re\tf\x01g=[h];i ＠");
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    EXPECT_TRUE(reg.WriteInteger("AutoSaveTime", 5));
    // In the four bytes of an integer value -2 is FFFFFFFE, so reading has to bring the sign back.
    EXPECT_TRUE(reg.WriteInteger("Negative", -2));
    EXPECT_TRUE(reg.WriteInteger("BackColor", int32_t(0xE6E6E6)));
    EXPECT_TRUE(reg.WriteString("InitFile", japanese));
    EXPECT_TRUE(reg.WriteString("Empty", ""));
    EXPECT_TRUE(reg.WriteString(awkward, awkward));
    EXPECT_TRUE(reg.WriteBool("CrossCursor", false));
    EXPECT_TRUE(reg.WriteBool("MMBtnUses", true));
    EXPECT_TRUE(reg.WriteBinaryData("Bytes", binary));
    EXPECT_TRUE(reg.WriteBinaryData("NoBytes", QByteArray()));
    EXPECT_TRUE(reg.WriteFloat("LDistance0", 910.5));
    EXPECT_TRUE(reg.CreateKey("FileTypeSet"));  // empty
    EXPECT_TRUE(reg.CreateKey("Recent File List"));
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKey("JWCfile\\Shell", true));
    EXPECT_TRUE(reg.WriteString("", ""));  // the key's default value
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("Software", true));
    EXPECT_TRUE(reg.WriteInteger("AutoSaveTime", 9));  // same name, other root
  }
  // Nothing called Flush or CloseKey: the end of the object's scope alone must have saved the
  // changes.
  ASSERT_TRUE(QFile::exists(File));

  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.StoreReadable()) << reg.StoreError().toStdString();
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  EXPECT_EQ(reg.ReadInteger("AutoSaveTime"), 5);
  EXPECT_EQ(reg.ReadInteger("Negative"), -2);
  EXPECT_EQ(reg.ReadInteger("BackColor"), 0xE6E6E6);
  EXPECT_EQ(reg.ReadString("InitFile"), japanese);
  // Reads return an optional, and an absent one is not equal to an empty string. This therefore
  // checks that the value exists and is empty, as does the empty binary value below.
  EXPECT_EQ(reg.ReadString("Empty"), QString());
  EXPECT_EQ(reg.ReadString(awkward), awkward);
  EXPECT_EQ(reg.ReadBool("CrossCursor"), false);
  EXPECT_EQ(reg.ReadBool("MMBtnUses"), true);
  EXPECT_EQ(reg.ReadInteger("MMBtnUses"), 1);  // booleans are stored as 0 and 1
  EXPECT_EQ(reg.ReadBinaryData("Bytes"), binary);
  EXPECT_EQ(reg.ReadBinaryData("NoBytes"), QByteArray());
  EXPECT_EQ(reg.ReadFloat("LDistance0"), 910.5);
  // Values are listed in the order they were first written, unlike subkeys, which come sorted.
  EXPECT_EQ(reg.GetValueNames(), QStringList({"AutoSaveTime", "Negative", "BackColor", "InitFile", "Empty",
                                              awkward, "CrossCursor", "MMBtnUses", "Bytes", "NoBytes",
                                              "LDistance0"}));
  EXPECT_EQ(reg.GetKeyNames(), QStringList({"FileTypeSet", "Recent File List"}));
  EXPECT_TRUE(reg.KeyExists("FileTypeSet"));
  // Opened relative to the settings key. The key has no values, so it survives only if the file
  // records keys as well as values.
  EXPECT_TRUE(reg.OpenKey("FileTypeSet", false));
  EXPECT_TRUE(reg.GetValueNames().isEmpty());

  reg.SetRootKey(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(reg.OpenKey("JWCfile\\Shell", false));
  // The empty name addresses the key's default value, which counts as present although its text is
  // empty too.
  EXPECT_TRUE(reg.ValueExists(""));
  EXPECT_EQ(reg.GetDataType(""), rdString);
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("Software", false));
  EXPECT_EQ(reg.ReadInteger("AutoSaveTime"), 9);
}

TEST_F(RegistryStore, FileIsReadableText) {
  {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteInteger("AutoSaveTime", 5);
    reg.WriteString("InitFile", QString::fromUtf8("標準環境.mvi"));
    reg.WriteFloat("LDistance0", 910);
  }
  const QString text = QString::fromUtf8(ReadFileBytes(File));
  EXPECT_TRUE(text.startsWith("MORVEK REGISTRY 1\n"));
  // A float is stored as the eight bytes of its double, lowest first: 910 is 1.77734375 times 2 to
  // the 9th, which is 408C700000000000 in hex and so ends in 70,8c,40.
  EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrevane\\MORVEK_Setings]\n"
                            "\"AutoSaveTime\"=dword:00000005\n"
                            "\"InitFile\"=\"" + QString::fromUtf8("標準環境.mvi") + "\"\n"
                            "\"LDistance0\"=hex:00,00,00,00,00,70,8c,40\n"));
  // The closing END line is what lets a reader notice a file that was cut short.
  EXPECT_TRUE(text.endsWith("\nEND\n"));
}

// People edit settings files by hand, also on Windows.
TEST_F(RegistryStore, ReadsAHandWrittenFile) {
  // Differs from the program's own output in ways that must be accepted: CRLF line ends, a
  // comment, blank lines even after END, a root name in lower case and a hex digit in upper case.
  // In the file the default value reads x\\y\x41, where the doubled backslash stands for one and
  // \x41 for A.
  ASSERT_TRUE(WriteFileBytes(File,
                             "MORVEK REGISTRY 1\r\n"
                             "; comment\r\n"
                             "\r\n"
                             "[hkey_local_machine\\SOFTWARE\\Ostrevane\\MORVEK_Setings\\PrnSet]\r\n"
                             "\"LineW1_0\"=dword:0000000A\r\n"
                             "@=\"x\\\\y\\x41\"\r\n"
                             "[HKEY_CLASSES_ROOT\\.jwc]\r\n"
                             "END\r\n"
                             "\r\n"));
  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.StoreReadable()) << reg.StoreError().toStdString();
  ASSERT_TRUE(reg.OpenKey(kSettingsKey + "\\PrnSet", false));
  EXPECT_EQ(reg.ReadInteger("LineW1_0"), 10);
  EXPECT_EQ(reg.ReadString(""), "x\\yA");
  // Parents of a section exist even without sections of their own.
  EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\Ostrevane"));
  // Changing the root drops the open key as the starting point: .jwc is now looked up directly
  // under the new root, not below PrnSet.
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  EXPECT_TRUE(reg.KeyExists(".jwc"));
}

TEST_F(RegistryStore, MissingKeyOpensOnlyWithCanCreate) {
  TRegistry reg(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(reg.OpenKey(kSettingsKey, false));
  EXPECT_FALSE(reg.OpenKeyReadOnly(kSettingsKey));
  EXPECT_FALSE(reg.HasCurrentKey());
  // Neither refused open may have created the key on the way.
  EXPECT_FALSE(reg.KeyExists(kSettingsKey));

  ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
  EXPECT_EQ(reg.CurrentPath(), kSettingsKey);
  // A failed open leaves the current key as it was.
  EXPECT_FALSE(reg.OpenKey("PrnSet", false));
  EXPECT_EQ(reg.CurrentPath(), kSettingsKey);
  EXPECT_TRUE(reg.WriteInteger("AutoSaveTime", 5));
  // Without a key open, values can be neither read nor written.
  reg.CloseKey();
  EXPECT_EQ(reg.CurrentPath(), QString());
  EXPECT_FALSE(reg.WriteInteger("AutoSaveTime", 6));
  // Tests that the optional is empty; a stored 0 would still count as a value.
  EXPECT_FALSE(reg.ReadInteger("AutoSaveTime"));
}

// Relative paths continue from the current key; a leading backslash starts
// at the root.
TEST_F(RegistryStore, KeyPathsResolveLikeTheRegistry) {
  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.CreateKey(kSettingsKey + "\\PrnSet"));
  // CreateKey made the whole chain but opened nothing, so this relative path still starts at the
  // root.
  ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Ostrevane", false));
  // A single trailing backslash is accepted and does not show up in CurrentPath.
  ASSERT_TRUE(reg.OpenKey("MORVEK_Setings\\", false));
  EXPECT_EQ(reg.CurrentPath(), kSettingsKey);
  EXPECT_TRUE(reg.KeyExists("PrnSet"));
  EXPECT_FALSE(reg.KeyExists("SOFTWARE"));
  EXPECT_TRUE(reg.KeyExists("\\SOFTWARE"));
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE", false));
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE");
  // Doubled backslashes leave an empty key name in the middle, at the front or at the end; the
  // last path holds a line break. Creation is allowed here, so the refusal comes from the path and
  // not from a missing key.
  for (const char* bad : {"a\\\\b", "\\\\a", "a\\b\\\\", "a\nb"}) {
    EXPECT_FALSE(reg.OpenKey(bad, true)) << bad;
    EXPECT_FALSE(reg.CreateKey(bad)) << bad;
  }
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE");
}

TEST_F(RegistryStore, NamesAreFoundWhateverTheirCaseAndKeepTheirSpelling) {
  {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    ASSERT_TRUE(reg.WriteInteger("AutoSaveTime", 5));
    ASSERT_TRUE(reg.CreateKey("PrnSet"));
    // Same names in other cases address the same key and value.
    ASSERT_TRUE(reg.OpenKey("\\software\\OSTREVANE\\morvek_setings", true));
    // Replaces the 5 written above instead of adding a second value; the name keeps the spelling
    // it was first given.
    ASSERT_TRUE(reg.WriteInteger("AUTOSAVETIME", 7));
    ASSERT_TRUE(reg.CreateKey("PRNSET"));
  }
  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey("SoftWare\\ostrevane\\MORVEK_SETINGS", false));
  EXPECT_EQ(reg.ReadInteger("autosavetime"), 7);
  EXPECT_TRUE(reg.ValueExists("AutoSaveTIME"));
  EXPECT_EQ(reg.GetValueNames(), QStringList({"AutoSaveTime"}));
  EXPECT_EQ(reg.GetKeyNames(), QStringList({"PrnSet"}));
  ASSERT_TRUE(reg.OpenKey("\\", false));
  EXPECT_EQ(reg.GetKeyNames(), QStringList({"SOFTWARE"}));
}

TEST_F(RegistryStore, KeyNamesListSortedWithoutRegardToCase) {
  TRegistry reg(HKEY_LOCAL_MACHINE);
  // Comparing by character code would put b after all the capitals; the expected list has it
  // between A and C.
  for (const char* name : {"b", "C", "A", "Recent File List", "PlugIns"}) ASSERT_TRUE(reg.CreateKey(name));
  ASSERT_TRUE(reg.OpenKey("", false));
  EXPECT_EQ(reg.GetKeyNames(), QStringList({"A", "b", "C", "PlugIns", "Recent File List"}));
}

// A read of a missing value or of another type fails visibly, so that the
// caller writes its default.
TEST_F(RegistryStore, ReadsOfMissingOrOtherTypedValuesFail) {
  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
  reg.WriteInteger("Int", 1);
  reg.WriteString("Str", "1");
  // Four bytes, the same size as an integer, yet it must read as binary only: the stored type
  // decides, not the size.
  reg.WriteBinaryData("Bin", QByteArray("\x01\x00\x00\x00", 4));

  struct Case {
    const char* Name;
    TRegDataType Type;
    int Size;
    bool Integer, String, Binary, Float;
  };
  for (const Case& c : {Case{"Int", rdInteger, 4, true, false, false, false},
                        Case{"Str", rdString, 4, false, true, false, false},
                        Case{"Bin", rdBinary, 4, false, false, true, false},
                        Case{"Missing", rdUnknown, -1, false, false, false, false}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(reg.GetDataType(c.Name), c.Type);
    EXPECT_EQ(reg.GetDataSize(c.Name), c.Size);
    EXPECT_EQ(reg.ValueExists(c.Name), c.Type != rdUnknown);
    EXPECT_EQ(reg.ReadInteger(c.Name).has_value(), c.Integer);
    EXPECT_EQ(reg.ReadBool(c.Name).has_value(), c.Integer);
    EXPECT_EQ(reg.ReadString(c.Name).has_value(), c.String);
    EXPECT_EQ(reg.ReadBinaryData(c.Name).has_value(), c.Binary);
    EXPECT_EQ(reg.ReadFloat(c.Name).has_value(), c.Float);  // 4 bytes are not a double
  }
  // Any integer but 0 reads as true; a rewrite may change the type.
  reg.WriteInteger("Int", -5);
  EXPECT_EQ(reg.ReadBool("Int"), true);
  reg.WriteString("Int", "x");
  EXPECT_EQ(reg.GetDataType("Int"), rdString);
  EXPECT_FALSE(reg.ReadInteger("Int"));
}

TEST_F(RegistryStore, DeleteKeyTakesSubkeysAndDeleteValueOneValue) {
  {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kSettingsKey + "\\PrnSet\\Deep", true));
    reg.WriteInteger("X", 1);
    ASSERT_TRUE(reg.OpenKey("\\" + kSettingsKey, false));
    reg.WriteInteger("Keep", 1);
    reg.WriteInteger("Drop", 2);
    // Found whatever its case; the second call returns false because the value is already gone.
    EXPECT_TRUE(reg.DeleteValue("DROP"));
    EXPECT_FALSE(reg.DeleteValue("Drop"));
    EXPECT_TRUE(reg.DeleteKey("prnset"));
    EXPECT_FALSE(reg.DeleteKey("PrnSet"));
    EXPECT_FALSE(reg.DeleteKey("\\"));  // never a root
  }
  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  EXPECT_EQ(reg.GetValueNames(), QStringList({"Keep"}));
  EXPECT_FALSE(reg.KeyExists("PrnSet"));
  EXPECT_FALSE(reg.KeyExists("PrnSet\\Deep"));
}

TEST_F(RegistryStore, ObjectsInOneProcessShareTheStore) {
  TRegistry writer(HKEY_LOCAL_MACHINE);
  TRegistry reader(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(writer.OpenKey(kSettingsKey, true));
  ASSERT_TRUE(reader.OpenKey(kSettingsKey, false));  // before any save
  writer.WriteString("InitFile", "a.mvi");
  EXPECT_EQ(reader.ReadString("InitFile"), "a.mvi");
  // A key deleted by one object is gone for the other, which then fails.
  ASSERT_TRUE(writer.DeleteKey("\\SOFTWARE"));
  EXPECT_FALSE(reader.ReadString("InitFile"));
  // A write through a key that was deleted must fail and not bring the key back.
  EXPECT_FALSE(reader.WriteString("InitFile", "b.mvi"));
  EXPECT_FALSE(writer.KeyExists("\\SOFTWARE"));
}

TEST_F(RegistryStore, ReadOnlyKeyRefusesChanges) {
  {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteInteger("AutoSaveTime", 5);
  }
  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsKey));
  EXPECT_EQ(reg.ReadInteger("AutoSaveTime"), 5);
  EXPECT_FALSE(reg.WriteInteger("AutoSaveTime", 6));
  EXPECT_FALSE(reg.DeleteValue("AutoSaveTime"));
  EXPECT_EQ(reg.ReadInteger("AutoSaveTime"), 5);
  // The refusal belongs to the way the key was opened, not to the object: opening it again with
  // OpenKey allows changes. The false here just means that the key is not to be created.
  ASSERT_TRUE(reg.OpenKey("\\" + kSettingsKey, false));
  EXPECT_TRUE(reg.WriteInteger("AutoSaveTime", 6));
}

// The start-up must be able to tell a damaged store from a first run, and a
// damaged store must never be overwritten by what little could be read.
TEST_F(RegistryStore, DamagedOrUnreadableStoreIsReportedAndLeftAlone) {
  // The well-formed base. Dropping its last 5 bytes takes away END and the line break before it;
  // the first 40 are the 18 of the header line and 22 of the key line, all but its line break.
  const QByteArray good = "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=dword:00000001\nEND\n";
  struct Case {
    const char* What;
    QByteArray Bytes;
  };
  for (const Case& c : {
           // A file that exists but is empty is damaged, whereas a missing file is a valid empty
           // store.
           Case{"empty file", ""},
           Case{"other header", "[HKEY_LOCAL_MACHINE\\A]\nEND\n"},
           Case{"truncated", good.left(good.size() - 5)},
           Case{"cut inside a line", good.left(40)},
           Case{"text after END", good + "\"W\"=dword:00000001\n"},
           Case{"value outside a key", "MORVEK REGISTRY 1\n\"V\"=dword:00000001\nEND\n"},
           Case{"unknown root", "MORVEK REGISTRY 1\n[HKEY_USERS\\A]\nEND\n"},
           Case{"empty key name", "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A\\\\B]\nEND\n"},
           Case{"short dword", "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=dword:1\nEND\n"},
           Case{"bad hex", "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=hex:0g\nEND\n"},
           Case{"hex without commas", "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=hex:0011\nEND\n"},
           Case{"unknown type", "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=qword:1\nEND\n"},
           Case{"open quote", "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=\"abc\nEND\n"},
           Case{"bad escape", "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=\"a\\qb\"\nEND\n"},
           Case{"stray line", "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\nV=1\nEND\n"},
           Case{"not UTF-8", "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\\x95\x57\x8f\x80]\nEND\n"},
       }) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(WriteFileBytes(File, c.Bytes));
    {
      TRegistry reg(HKEY_LOCAL_MACHINE);
      EXPECT_FALSE(reg.StoreReadable());
      EXPECT_TRUE(reg.StoreError().startsWith(reg.FileName())) << reg.StoreError().toStdString();
      EXPECT_FALSE(reg.OpenKey("A", true));
      EXPECT_FALSE(reg.CreateKey("B"));
      EXPECT_FALSE(reg.KeyExists("\\"));
      EXPECT_FALSE(reg.Flush());
    }
    // Compared after the object is gone, so that a save made at the end of its life would show up
    // too.
    EXPECT_EQ(ReadFileBytes(File), c.Bytes);
  }

  // A repaired file is read by the next object.
  ASSERT_TRUE(WriteFileBytes(File, good));
  TRegistry reg(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(reg.StoreReadable());
  EXPECT_EQ(reg.StoreError(), QString());
  EXPECT_TRUE(reg.OpenKey("A", false));
}

TEST_F(RegistryStore, FolderInPlaceOfTheFileIsUnreadable) {
  // Makes a folder with the store file's own name. Something is there that cannot be read, which
  // must not pass for a missing file.
  ASSERT_TRUE(QDir().mkpath(File));
  TRegistry reg;
  EXPECT_FALSE(reg.StoreReadable());
  EXPECT_FALSE(reg.StoreError().isEmpty());
  EXPECT_FALSE(reg.OpenKey("A", true));
}

TEST_F(RegistryStore, MissingFileIsAnEmptyStoreAndItsFolderIsMade) {
  UseFile(Dir.filePath("new/folder/registry.ini"));
  TRegistry reg(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(reg.StoreReadable());
  EXPECT_FALSE(reg.KeyExists(kSettingsKey));
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
  // Closing the key saves, and its result tells whether that worked; the object is still alive
  // when the file is looked for.
  EXPECT_TRUE(reg.CloseKey());
  EXPECT_TRUE(QFile::exists(File));
}

// Runs WRITE while the process may not write files larger than LIMIT bytes,
// the way a full disk stops a write half-way; works for root too.
bool WithFileSizeLimit(rlim_t limit, const std::function<bool()>& write) {
  rlimit saved{};
  if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write return an error instead.
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered. The hard limit stays, so a process without privileges can
  // raise the soft one again afterwards.
  limited.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &limited);
  const bool result = write();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  return result;
}

TEST_F(RegistryStore, FailedWriteLeavesTheOldFileWhole) {
  {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteInteger("AutoSaveTime", 5);
  }
  const QByteArray old = ReadFileBytes(File);
  // Without this, a file that could not be read would compare equal to itself below and prove
  // nothing.
  ASSERT_FALSE(old.isEmpty());

  TRegistry reg(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  reg.WriteInteger("AutoSaveTime", 6);
  // As hex text each byte takes two digits and a comma, so 65536 bytes come to about 196000
  // characters, far over the limit of 4096.
  reg.WriteBinaryData("Big", QByteArray(64 * 1024, 'x'));
  EXPECT_FALSE(WithFileSizeLimit(4096, [&] { return reg.Flush(); }));
  EXPECT_EQ(ReadFileBytes(File), old);
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList({"registry.ini"}));  // no temporary left

  // The changes stay pending and go out with the next save that works.
  EXPECT_EQ(reg.ReadInteger("AutoSaveTime"), 6);
  EXPECT_TRUE(reg.CloseKey());
  TRegistry other(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(other.OpenKey(kSettingsKey, false));
  EXPECT_EQ(other.ReadInteger("AutoSaveTime"), 6);
}

TEST_F(RegistryStore, SaveFailsWhenTheFolderCannotBeMade) {
  // A plain file stands where the store's folder would have to be, so that folder cannot be
  // created.
  ASSERT_TRUE(WriteFileBytes(Dir.filePath("plain"), "not a folder"));
  UseFile(Dir.filePath("plain/registry.ini"));
  TRegistry reg(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(reg.StoreReadable());
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
  // Succeeds because it changes the store in memory; the failure shows when Flush and CloseKey try
  // to save.
  EXPECT_TRUE(reg.WriteInteger("AutoSaveTime", 5));
  EXPECT_FALSE(reg.Flush());
  EXPECT_FALSE(reg.CloseKey());
  EXPECT_EQ(ReadFileBytes(Dir.filePath("plain")), "not a folder");
}

}  // namespace
