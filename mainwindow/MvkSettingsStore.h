#pragma once
// Small helpers shared by the settings readers and writers: opening a key of
// the registry store with a reportable failure, and reading a value that
// falls back on its default when it is missing, of another type or out of
// range.

#include <QString>
#include <cstdint>

#include "mainwindow/MvkSettingsStatus.h"
#include "platform/RegistryStore.h"

namespace mvksettings {

// Opens KEY (a full path below the root) as REG's current key.
TSettingsStatus OpenKey(mvk::TRegistry& reg, const QString& key, bool canCreate);
// Saves what REG changed; the failure names KEY.
TSettingsStatus Save(mvk::TRegistry& reg, const QString& key);
// Saves the defaults a read stored back. A failure is not the read's: the
// values are in memory, and the store tries the save again next time.
TSettingsStatus SaveAfterRead(mvk::TRegistry& reg);

// What to do with a default that was used because the value was missing.
enum class TMissing { Keep, WriteBack };

// The integer NAME of the current key. Missing (or not an integer): DEF,
// stored back when asked. Outside LO..HI: DEF, the stored value left alone,
// so a hand-edited store is never overwritten by a read.
int32_t ReadInteger(mvk::TRegistry& reg, const QString& name, int32_t def, int32_t lo, int32_t hi,
                    TMissing missing);
// A colour: any 24-bit value; the unused high byte makes it the default.
uint32_t ReadColor(mvk::TRegistry& reg, const QString& name, uint32_t def, TMissing missing);
bool ReadBool(mvk::TRegistry& reg, const QString& name, bool def, TMissing missing);
QString ReadString(mvk::TRegistry& reg, const QString& name, const QString& def, TMissing missing);

}  // namespace mvksettings
