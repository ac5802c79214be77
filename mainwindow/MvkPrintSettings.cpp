/*
 * Copies the two print settings between memory and the settings store. VisitFields is the single
 * list of stored fields with their ranges; ReadSet and WriteSet both go through it, so a field
 * added there is read and written alike. Read either fills a new key or brings an older one up to
 * date before reading it, and then saves what it added. Write replaces the stored values with
 * those in memory.
 */
#include "mainwindow/MvkPrintSettings.h"

#include "mainwindow/MvkSettingsKeys.h"
#include "mainwindow/MvkSettingsStore.h"
#include "platform/RegistryStore.h"

using namespace mvksettings;

namespace {

// Ranges the print code can rely on: a zero width or pitch would draw
// nothing or never advance along a dashed line.
constexpr int32_t kMinWidth = 1, kMaxWidth = 50;
// Pitches are counted in tenths of a millimetre, so 999 is 99.9 mm.
constexpr int32_t kMinPitch = 1, kMaxPitch = 999;
constexpr int32_t kMinColor = 0, kMaxColor = 0x00FFFFFF;

// Calls F(prefix, index, field, lo, hi) for every stored field of SETTING in
// the registry's order; the field is a byte, a 16-bit pitch or a colour.
template <class TSetting, class F>
void VisitFields(TSetting& setting, F&& f) {
  auto each = [&f](const char* prefix, auto& values, int32_t lo, int32_t hi) {
    for (std::size_t i = 0; i < values.size(); ++i) f(prefix, static_cast<int>(i), values[i], lo, hi);
  };
  each("LineW", setting.LineW, kMinWidth, kMaxWidth);
  each("DotS", setting.DotS, kMinWidth, kMaxWidth);
  each("LColor", setting.LColor, kMinColor, kMaxColor);
  each("DotPich", setting.DotPich, kMinPitch, kMaxPitch);
  each("DashPich", setting.DashPich, kMinPitch, kMaxPitch);
  each("DashPich2", setting.DashPich2, kMinPitch, kMaxPitch);
  each("DashDotPich", setting.DashDotPich, kMinPitch, kMaxPitch);
  each("DashDotPich2", setting.DashDotPich2, kMinPitch, kMaxPitch);
  each("DashDotDotPich", setting.DashDotDotPich, kMinPitch, kMaxPitch);
  each("DashDotDotPich2", setting.DashDotDotPich2, kMinPitch, kMaxPitch);
}

void WriteSet(mvk::TRegistry& reg, const PrintSetting& setting, int setNumber) {
  VisitFields(setting, [&](const char* prefix, int i, const auto& field, int32_t, int32_t) {
    reg.WriteInteger(TMvkPrintSettings::ValueName(prefix, setNumber, i), static_cast<int32_t>(field));
  });
}

// Starts from the first-run values because each field's present content is handed to ReadInteger
// as its default.
PrintSetting ReadSet(mvk::TRegistry& reg, int setNumber) {
  PrintSetting setting = TMvkPrintSettings::FirstRunSetting();
  VisitFields(setting, [&](const char* prefix, int i, auto& field, int32_t lo, int32_t hi) {
    using TField = std::remove_reference_t<decltype(field)>;
    const int32_t value = ReadInteger(reg, TMvkPrintSettings::ValueName(prefix, setNumber, i),
                                      static_cast<int32_t>(field), lo, hi, TMissing::WriteBack);
    // The limits make the narrowing harmless: 50 fits a byte and 999 fits 16 bits.
    field = static_cast<TField>(value);
  });
  return setting;
}

}  // namespace

PrintSetting TMvkPrintSettings::FirstRunSetting() {
  PrintSetting setting;
  for (std::size_t i = 0; i < setting.LineW.size(); ++i) {
    setting.LineW[i] = static_cast<uint8_t>(i + 1);
    setting.DotS[i] = static_cast<uint8_t>(i + 1);
  }
  setting.LColor.fill(0);
  setting.DotPich.fill(10);
  setting.DashPich.fill(10);
  setting.DashPich2.fill(10);
  setting.DashDotPich.fill(10);
  setting.DashDotPich2.fill(10);
  setting.DashDotDotPich.fill(10);
  setting.DashDotDotPich2.fill(10);
  return setting;
}

QString TMvkPrintSettings::ValueName(const char* prefix, int setNumber, int index) {
  return QStringLiteral("%1%2_%3").arg(QLatin1String(prefix)).arg(setNumber).arg(index);
}

TSettingsStatus TMvkPrintSettings::Read() {
  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  // Checked before looking for the key, so that a store that cannot be read is not taken for a
  // first run and filled with defaults.
  if (!reg.StoreReadable()) return TSettingsStatus::Failure(reg.StoreError());
  if (!reg.KeyExists(QLatin1Char('\\') + kPrnSetKey)) {
    if (TSettingsStatus opened = OpenKey(reg, kPrnSetKey, true); !opened) return opened;
    // The sets in memory are filled before saving, so they are usable even when the save fails.
    Sets = {FirstRunSetting(), FirstRunSetting()};
    WriteSet(reg, Sets[0], 1);
    WriteSet(reg, Sets[1], 2);
    return SaveAfterRead(reg);
  }
  if (TSettingsStatus opened = OpenKey(reg, kPrnSetKey, false); !opened) return opened;
  // Sets stored before the dimension pen had its own width get the widths
  // the older files give it, not the first-run values.
  if (!reg.ValueExists(ValueName("LineW", 1, 6))) {
    reg.WriteInteger(ValueName("LineW", 1, 6), 2);
    reg.WriteInteger(ValueName("LineW", 2, 6), 2);
    reg.WriteInteger(ValueName("DotS", 1, 6), 4);
    reg.WriteInteger(ValueName("DotS", 2, 6), 4);
  }
  Sets[0] = ReadSet(reg, 1);
  Sets[1] = ReadSet(reg, 2);
  // Saves the values ReadSet wrote back and the dimension pen's widths added above.
  return SaveAfterRead(reg);
}

TSettingsStatus TMvkPrintSettings::Write() const {
  mvk::TRegistry reg(mvk::HKEY_LOCAL_MACHINE);
  // Creates the key when it is missing, so Write does not depend on an earlier Read.
  if (TSettingsStatus opened = OpenKey(reg, kPrnSetKey, true); !opened) return opened;
  WriteSet(reg, Sets[0], 1);
  WriteSet(reg, Sets[1], 2);
  return Save(reg, kPrnSetKey);
}
