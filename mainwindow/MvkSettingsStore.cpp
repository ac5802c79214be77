/*
 * Opens keys of the registry store, reads values with a fallback and saves, handing failures back
 * as a TSettingsStatus. The readers work on whatever key is current, so OpenKey has to succeed
 * before them. Defaults they store with TMissing::WriteBack are saved when Save or SaveAfterRead
 * closes the key.
 */
#include "mainwindow/MvkSettingsStore.h"

namespace mvksettings {

TSettingsStatus OpenKey(mvk::TRegistry& reg, const QString& key, bool canCreate) {
  // Checked before the open, so that an unreadable store reports its own complaint rather than the
  // general message about the key.
  if (!reg.StoreReadable()) return TSettingsStatus::Failure(reg.StoreError());
  // A leading backslash starts at the root whatever key is open now.
  if (!reg.OpenKey(QLatin1Char('\\') + key, canCreate)) {
    return TSettingsStatus::Failure(QStringLiteral("%1: キー %2 を開けません")
                                        .arg(reg.FileName(), key));
  }
  return {};
}

TSettingsStatus Save(mvk::TRegistry& reg, const QString& key) {
  if (reg.CloseKey()) return {};
  // The store's own reason (a full disk, no permission) says what to do.
  if (!reg.SaveError().isEmpty()) return TSettingsStatus::Failure(reg.SaveError());
  return TSettingsStatus::Failure(QStringLiteral("%1: キー %2 を保存できません")
                                      .arg(reg.FileName(), key));
}

TSettingsStatus SaveAfterRead(mvk::TRegistry& reg) {
  reg.CloseKey();
  return {};
}

int32_t ReadInteger(mvk::TRegistry& reg, const QString& name, int32_t def, int32_t lo, int32_t hi,
                    TMissing missing) {
  const std::optional<int32_t> value = reg.ReadInteger(name);
  if (!value) {
    if (missing == TMissing::WriteBack) reg.WriteInteger(name, def);
    return def;
  }
  // Both bounds are allowed values: with lo 1 and hi 10, a stored 10 is returned and 11 gives def.
  // def itself is not checked against the range.
  return (*value < lo || *value > hi) ? def : *value;
}

uint32_t ReadColor(mvk::TRegistry& reg, const QString& name, uint32_t def, TMissing missing) {
  const std::optional<int32_t> value = reg.ReadInteger(name);
  if (!value) {
    if (missing == TMissing::WriteBack) reg.WriteInteger(name, static_cast<int32_t>(def));
    return def;
  }
  const auto color = static_cast<uint32_t>(*value);
  // 0x00FF8000 passes; 0x01FF8000 gives def, and so does a negative stored integer, since its top
  // bit is set.
  return (color & 0xFF000000u) ? def : color;
}

bool ReadBool(mvk::TRegistry& reg, const QString& name, bool def, TMissing missing) {
  const std::optional<bool> value = reg.ReadBool(name);
  if (!value) {
    if (missing == TMissing::WriteBack) reg.WriteBool(name, def);
    return def;
  }
  return *value;
}

QString ReadString(mvk::TRegistry& reg, const QString& name, const QString& def, TMissing missing) {
  const std::optional<QString> value = reg.ReadString(name);
  if (!value) {
    if (missing == TMissing::WriteBack) reg.WriteString(name, def);
    return def;
  }
  return *value;
}

}  // namespace mvksettings
