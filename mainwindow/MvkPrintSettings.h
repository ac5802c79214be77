#pragma once
// The installation's two print settings (PC settings 1 and 2), kept in the
// "PrnSet" subkey of the settings key as one DWORD per field: LineW1_0 ..
// LineW1_6, DotS1_0 .., LColor1_0 .. LColor1_95, DotPich1_0 .. and the same
// with 2 for the second set. The drawing's own print setting (setting 0)
// belongs to the document and the environment file, never to the registry.

#include <QString>
#include <array>

#include "core/MvkWorkData.h"
#include "mainwindow/MvkSettingsStatus.h"

class TMvkPrintSettings {
 public:
  // The values a first run stores: widths and point sizes 1..7 for pens 1..6
  // and the dimension pen, every colour 0 (black), every dash pitch 1.0 mm.
  static PrintSetting FirstRunSetting();

  // "LineW", 2, 6 -> "LineW2_6".
  static QString ValueName(const char* prefix, int setNumber, int index);

  // Reads both sets at start-up. A missing "PrnSet" key is created and filled
  // with the first-run values. A key that predates the dimension pen (no
  // LineW1_6) first gets its width 2 and point size 4 in both sets. Any other
  // missing value takes its first-run value, which is written back; a value
  // outside its range (widths and sizes 1..50, pitches 1..999) is used as its
  // first-run value and left in the store as it is.
  TSettingsStatus Read();
  // Writes both sets whole (after the settings dialog).
  TSettingsStatus Write() const;

  // PC settings 1 and 2, in the order of the print setting index.
  std::array<PrintSetting, 2> Sets{FirstRunSetting(), FirstRunSetting()};
};
