#pragma once
// The outcome of reading or writing settings in the registry store: the
// store file may be damaged or unwritable, and the main window decides what
// to tell the user. Nothing here throws.

#include <QString>

struct TSettingsStatus {
  bool Ok = true;
  // Why not: the store's own complaint (file and line) or the key that could
  // not be opened or saved. Empty when Ok.
  QString Error;

  static TSettingsStatus Failure(const QString& error) { return {false, error}; }
  explicit operator bool() const { return Ok; }
};
