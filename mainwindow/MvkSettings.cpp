/*
 * Moves the preferences between the registry store and a TMvkSettings record. Read has to come
 * first, because it finds the program folder from which ReadDocumentDefaults builds the default
 * starting folder. The writing methods later store their own groups of values, at shut-down or
 * after a dialog. Each method that touches the store works on a registry object of its own,
 * returns early with a status when the key cannot be opened, and saves after its changes.
 */
#include "mainwindow/MvkSettings.h"

#include <QtGlobal>
#include <cmath>
#include <limits>

#include "mainwindow/MvkSettingsKeys.h"
#include "mainwindow/MvkSettingsStore.h"
#include "platform/RegistryStore.h"

using namespace mvksettings;

namespace {

// The full integer range, passed where a setting has no limits, so that no stored integer is
// turned down for its size.
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Builds numbered value names. Pens and cursors count from 1 in the store but from 0 in the
// arrays, so PenColors[2] belongs to "Pen3Color"; the distances count from 0 in both.
QString Indexed(const char* prefix, int number) {
  return QLatin1String(prefix) + QString::number(number);
}

// Takes off one separator at most, of either kind: "D:\App\" becomes "D:\App".
// ReadDocumentDefaults relies on this when it appends its own.
QString WithoutTrailingSeparator(QString folder) {
  if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

// The record's present colours serve as the defaults, so a fresh record stores the header's
// initial colours for missing values.
void ReadColors(mvk::TRegistry& reg, TMvkSettings& s) {
  s.BackColor = ReadColor(reg, "BackColor", s.BackColor, TMissing::WriteBack);
  for (int pen = 1; pen <= 6; ++pen) {
    TColor& color = s.PenColors[pen - 1];
    color = ReadColor(reg, Indexed("Pen", pen) + "Color", color, TMissing::WriteBack);
  }
  s.VPointColor = ReadColor(reg, "VPointColor", s.VPointColor, TMissing::WriteBack);
  s.DispOnlyColor = ReadColor(reg, "DispOnlyColor", s.DispOnlyColor, TMissing::WriteBack);
  s.SunpouColor = ReadColor(reg, "SunpouColor", s.SunpouColor, TMissing::WriteBack);
}

void ReadWindowAndMouse(mvk::TRegistry& reg, TMvkSettings& s) {
  s.ShotCutKeys = reg.ReadString("ShotCutKeys");
  s.BrowsType = ReadInteger(reg, "BrowsType", 1, 1, 4, TMissing::WriteBack);
  for (int pen = 1; pen <= 6; ++pen) s.Cursors[pen - 1] = reg.ReadString(Indexed("Cursor", pen));
  s.CrossCursor = ReadBool(reg, "CrossCursor", false, TMissing::WriteBack);
  s.FormSizeSave = ReadBool(reg, "FormSizeSave", false, TMissing::WriteBack);
  // The size counts only while the option is on. Otherwise both members stay as they were, and a
  // new record has them empty, which is different from a size of 0.
  if (s.FormSizeSave) {
    s.FormWidth = reg.ReadInteger("FormWidth");
    s.FormHeight = reg.ReadInteger("FormHeight");
  }
  s.LBtnMenuUses = ReadBool(reg, "LBtnMenuUses", true, TMissing::WriteBack);
  s.MMBtnUses = ReadBool(reg, "MMBtnUses", true, TMissing::WriteBack);
  s.DispLayerRead = ReadBool(reg, "DispLayerRead", true, TMissing::WriteBack);
  s.CalcUses = ReadInteger(reg, "CalcUses", 0, 0, 3, TMissing::WriteBack);
  s.PrnPrevLW = ReadInteger(reg, "PrnPrevLW", 1, 1, 10, TMissing::WriteBack);
  s.PanelShowMode = ReadInteger(reg, "PanelShowMode", 0, kIntMin, kIntMax, TMissing::WriteBack);
}

void ReadFoldersAndPresets(mvk::TRegistry& reg, TMvkSettings& s) {
  s.MvkZukeiDir = ReadString(reg, "MvkZukeiDir", QString(), TMissing::Keep);
  s.JwGaihenDir = ReadString(reg, "JwGaihenDir", QString(), TMissing::Keep);
  // The presence of File000Save is the gate, not its value: a stored false still has the name and
  // mode read, while a missing value leaves all three members alone.
  if (const std::optional<bool> save = reg.ReadBool("File000Save")) {
    s.File000Save = *save;
    s.File000Name = ReadString(reg, "File000Name", s.File000Name, TMissing::Keep);
    s.File000Mode = ReadBool(reg, "File000Mode", false, TMissing::Keep);
  }
  s.TextListIndex = reg.ReadInteger("TextListIndex");
  for (int i = 0; i < 6; ++i) {
    const std::optional<double> distance = reg.ReadFloat(Indexed("LDistance", i));
    // A missing, infinite or NaN distance leaves the preset in place, so LDistances[0] stays 910
    // in a new record. Nothing is written back for it.
    if (distance && std::isfinite(*distance)) s.LDistances[i] = *distance;
  }
  s.FreeArrowSize = ReadInteger(reg, "FreeArrowSize", 20, kIntMin, kIntMax, TMissing::Keep);
}

}  // namespace

TSettingsStatus TMvkSettings::Read(const QString& fallbackProgramFolder) {
  {
    mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
    if (TSettingsStatus opened = OpenKey(reg, kSettingsKey, true); !opened) return opened;
    // A stored 90 lies outside 0..60 and is read as the default 5, not cut to 60.
    AutoSaveTime = ReadInteger(reg, "AutoSaveTime", 5, 0, 60, TMissing::WriteBack);
    ReadColors(reg, *this);
    ReadWindowAndMouse(reg, *this);
    ReadFoldersAndPresets(reg, *this);
    SaveAfterRead(reg);
  }
  // The block above has ended by now, so its registry object is gone before the print settings are
  // read. A failure here returns before AppDir is set.
  if (TSettingsStatus printRead = Print.Read(); !printRead) return printRead;

  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  std::optional<QString> path;
  // Opened for reading only, as this key is merely consulted. If it does not open, or its path is
  // empty, the fallback folder is used.
  if (reg.OpenKeyReadOnly(QLatin1Char('\\') + kAppPathsKey)) path = reg.ReadString(kAppPathsValue);
  AppDir = WithoutTrailingSeparator(path && !path->isEmpty() ? *path : fallbackProgramFolder);
  return {};
}

// Call after Read: the default InitialDir is AppDir plus a slash, so "/opt/app" gives "/opt/app/",
// whereas an empty AppDir would store just "/".
TSettingsStatus TMvkSettings::ReadDocumentDefaults() {
  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  if (TSettingsStatus opened = OpenKey(reg, kSettingsKey, false); !opened) return opened;
  PaperSize = ReadInteger(reg, "PaperSize", NewDrawingPaper, 0, 8, TMissing::WriteBack);
  InitFile = ReadString(reg, "InitFile", kStandardInitFile, TMissing::WriteBack);
  InitialDir = ReadString(reg, "InitialDir", AppDir + QLatin1Char('/'), TMissing::WriteBack);
  // DS0 decides for the whole group: without it all four members keep their values. D alternates
  // DS and LS, hence the index order 0, 2, 1, 3 below.
  if (reg.ReadInteger("SunpouLineDS0")) {
    const auto& D = NewDrawingDimLineSettings;  // DS0, LS0, DS1, LS1
    SunpouLineDS0 = ReadInteger(reg, "SunpouLineDS0", D[0], kIntMin, kIntMax, TMissing::Keep);
    SunpouLineDS1 = ReadInteger(reg, "SunpouLineDS1", D[2], kIntMin, kIntMax, TMissing::Keep);
    SunpouLineLS0 = ReadInteger(reg, "SunpouLineLS0", D[1], kIntMin, kIntMax, TMissing::Keep);
    SunpouLineLS1 = ReadInteger(reg, "SunpouLineLS1", D[3], kIntMin, kIntMax, TMissing::Keep);
  }
  FileTypeSetExists = reg.KeyExists(QLatin1Char('\\') + kFileTypeSetKey);
  return SaveAfterRead(reg);
}

TSettingsStatus TMvkSettings::Write(bool maximised) const {
  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  if (TSettingsStatus opened = OpenKey(reg, kSettingsKey, true); !opened) return opened;
  reg.WriteInteger("PaperSize", PaperSize);
  reg.WriteBool("FormSizeSave", FormSizeSave);
  // A BrowsType outside 1..4, say 7, is stored as 1; the member itself is not changed.
  reg.WriteInteger("BrowsType", (BrowsType >= 1 && BrowsType <= 4) ? BrowsType : 1);
  reg.WriteString("JwGaihenDir", JwGaihenDir);
  reg.WriteInteger("SunpouLineDS0", SunpouLineDS0);
  reg.WriteInteger("SunpouLineDS1", SunpouLineDS1);
  reg.WriteInteger("SunpouLineLS0", SunpouLineLS0);
  reg.WriteInteger("SunpouLineLS1", SunpouLineLS1);
  reg.WriteInteger("TextListIndex", TextListIndex.value_or(0));
  // A maximised window's size is not worth restoring, so the option is stored as off, overriding
  // the value written above, and the stored width and height are left alone. The next Read then
  // skips them.
  if (maximised) {
    reg.WriteBool("FormSizeSave", false);
  } else {
    reg.WriteBool("FormSizeSave", FormSizeSave);
    reg.WriteInteger("FormWidth", FormWidth.value_or(0));
    reg.WriteInteger("FormHeight", FormHeight.value_or(0));
  }
  reg.WriteInteger("PanelShowMode", PanelShowMode);
  for (int i = 0; i < 6; ++i) {
    // The presets are Extended in memory and are narrowed to the double that the store holds.
    reg.WriteFloat(Indexed("LDistance", i), static_cast<double>(LDistances[i]));
  }
  reg.WriteInteger("FreeArrowSize", FreeArrowSize);
  return Save(reg, kSettingsKey);
}

TSettingsStatus TMvkSettings::WriteOptions(bool saveColors,
                                           const std::array<QString, 6>& cursorChoices) const {
  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  if (TSettingsStatus opened = OpenKey(reg, kSettingsKey, false); !opened) return opened;
  if (saveColors) {
    reg.WriteInteger("BackColor", static_cast<int32_t>(BackColor));
    for (int pen = 1; pen <= 6; ++pen) {
      reg.WriteInteger(Indexed("Pen", pen) + "Color", static_cast<int32_t>(PenColors[pen - 1]));
    }
    reg.WriteInteger("VPointColor", static_cast<int32_t>(VPointColor));
    reg.WriteInteger("DispOnlyColor", static_cast<int32_t>(DispOnlyColor));
    reg.WriteInteger("SunpouColor", static_cast<int32_t>(SunpouColor));
    // Cursor choices are handled only together with the colours. For example, "0" at index 2
    // deletes Cursor3, while an empty string there keeps the file already stored.
    for (int pen = 1; pen <= 6; ++pen) {
      const QString& choice = cursorChoices[pen - 1];
      if (choice == QLatin1String("0")) {
        reg.DeleteValue(Indexed("Cursor", pen));
      } else if (!choice.isEmpty()) {
        reg.WriteString(Indexed("Cursor", pen), choice);
      }
    }
  }
  reg.WriteBool("CrossCursor", CrossCursor);
  reg.WriteBool("DispLayerRead", DispLayerRead);
  reg.WriteInteger("CalcUses", CalcUses);
  reg.WriteBool("LBtnMenuUses", LBtnMenuUses);
  reg.WriteBool("MMBtnUses", MMBtnUses);
  reg.WriteBool("File000Save", File000Save);
  reg.WriteString("File000Name", File000Name);
  reg.WriteBool("File000Mode", File000Mode);
  reg.WriteInteger("AutoSaveTime", AutoSaveTime);
  reg.WriteInteger("PrnPrevLW", PrnPrevLW);
  return Save(reg, kSettingsKey);
}

TSettingsStatus TMvkSettings::WriteInitFile(const QString& initFile) {
  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  if (TSettingsStatus opened = OpenKey(reg, kSettingsKey, false); !opened) return opened;
  reg.WriteString("InitFile", initFile);
  // The member changes only once the key has opened, so a failed open leaves it matching the
  // store.
  InitFile = initFile;
  return Save(reg, kSettingsKey);
}

TSettingsStatus TMvkSettings::WriteInitialDir(const QString& folder) {
  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  if (TSettingsStatus opened = OpenKey(reg, kSettingsKey, false); !opened) return opened;
  reg.WriteString("InitialDir", folder);
  InitialDir = folder;
  return Save(reg, kSettingsKey);
}

TSettingsStatus TMvkSettings::MarkFileTypeAsked() {
  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  // OpenKey is not used here, so the readability of the store is checked directly before a key is
  // created in it.
  if (!reg.StoreReadable()) return TSettingsStatus::Failure(reg.StoreError());
  if (!reg.CreateKey(QLatin1Char('\\') + kFileTypeSetKey)) {
    return TSettingsStatus::Failure(QStringLiteral("%1: key %2 cannot be created")
                                        .arg(reg.FileName(), kFileTypeSetKey));
  }
  // The key carries no value; its existence is the whole flag, which ReadDocumentDefaults tests at
  // the next start.
  FileTypeSetExists = true;
  return Save(reg, kFileTypeSetKey);
}

// Pens keep their numbers as slots, so PenColors[0] goes to slot 1. With the default background
// 0xE6E6E6, slot 9 becomes 0x191919.
std::array<TColor, 11> TMvkSettings::ColorTable() const {
  std::array<TColor, 11> table{};
  table[0] = BackColor;
  for (int pen = 1; pen <= 6; ++pen) table[pen] = PenColors[pen - 1];
  table[7] = VPointColor;
  table[8] = DispOnlyColor;
  // Only the colour bits: a set high byte would make it no colour at all.
  table[9] = ~BackColor & 0x00FFFFFFu;
  table[10] = SunpouColor;
  return table;
}

// Pairs each DS with its LS, the same order as NewDrawingDimLineSettings and unlike the order in
// which the members are declared.
std::array<int32_t, 4> TMvkSettings::DimLineSettings() const {
  return {SunpouLineDS0, SunpouLineLS0, SunpouLineDS1, SunpouLineLS1};
}
