#pragma once
// The installation's preferences in the settings key of the registry store
// (mainwindow/MvkSettingsKeys.h): every value the main window reads at
// start-up, when it creates a first document, and writes at shut-down or
// after the options dialog, with its default. The main window holds one
// TMvkSettings and applies it to the canvas, the timers and the panels; this
// class only moves values between the store and memory.
//
// Reads never fail on a single value: a missing value takes its default (and
// is stored back where the installation expects it), a value of another type
// counts as missing, and a value outside its range takes the default without
// touching the store. A read fails only when the store itself cannot be read
// (a damaged registry file) or the key cannot be opened; the status then says
// why and the record keeps its defaults.

#include <QString>
#include <array>
#include <optional>

#include "core/MvkNewDrawing.h"
#include "core/MvkTypes.h"
#include "mainwindow/MvkPrintSettings.h"
#include "mainwindow/MvkSettingsStatus.h"
#include "platform/CanvasTypes.h"

class TMvkSettings {
 public:
  // The environment file a fresh installation starts with; a name without a
  // folder lies in the program folder (ResolveInitFile, MvkEnvFile.h).
  static inline const QString kStandardInitFile = QStringLiteral("標準環境.mvi");
  static inline const QString kDefaultRecentLog = QStringLiteral("MvkRecent.log");

  // Start-up: opens the settings key (creating it), reads AutoSaveTime ..
  // FreeArrowSize storing the defaults of missing values, then the print
  // settings, then the program folder (App Paths value "Path", one trailing
  // separator removed; FALLBACKPROGRAMFOLDER when the installation did not
  // register it, which is the normal case outside Windows).
  TSettingsStatus Read(const QString& fallbackProgramFolder);
  // Creating a first document: opens the settings key without creating it
  // and reads PaperSize, InitFile and InitialDir (storing their defaults when
  // missing), the four SunpouLine values and whether FileTypeSet exists.
  // A failure here is the fatal start-up error (kRegistryMissingMessage).
  TSettingsStatus ReadDocumentDefaults();

  // Shut-down, in this order: PaperSize, FormSizeSave, BrowsType, JwGaihenDir,
  // the SunpouLine values, TextListIndex, the window size (FormSizeSave
  // False when MAXIMISED, else the option with FormWidth and FormHeight),
  // PanelShowMode, LDistance0..5 and FreeArrowSize. Creates the key when
  // missing.
  TSettingsStatus Write(bool maximised) const;
  // After the options dialog: the colours and the cursor choices only when
  // SAVECOLORS (the "start with these settings next time" box), the other
  // options always. CURSORCHOICES per pen: empty leaves the value alone, "0"
  // (standard cursor) deletes it, anything else is the cursor file stored.
  TSettingsStatus WriteOptions(bool saveColors, const std::array<QString, 6>& cursorChoices) const;
  // After the settings dialog in start-up-environment mode.
  TSettingsStatus WriteInitFile(const QString& initFile);
  // After a successful open as a new document: the folder of the opened file.
  TSettingsStatus WriteInitialDir(const QString& folder);
  // Creates the empty FileTypeSet subkey so the association question comes once.
  TSettingsStatus MarkFileTypeAsked();

  // The canvas colour table: 0 background, 1..6 pens, 7 auxiliary point
  // marks, 8 display-only layers, 9 the background with every colour bit
  // inverted, 10 dimensions.
  std::array<TColor, 11> ColorTable() const;
  // DimLineSettings of a document: DS0, LS0, DS1, LS1.
  std::array<int32_t, 4> DimLineSettings() const;

  // --- Read at start-up -------------------------------------------------------
  int32_t AutoSaveTime = 5;  // minutes, 0 = off (0..60)
  TColor BackColor = 0xE6E6E6;
  std::array<TColor, 6> PenColors{0xFF0000, 0x000000, 0x008000, 0x008080, 0xFF00FF, 0x4080FF};
  TColor VPointColor = 0x000080;
  TColor DispOnlyColor = 0xC0C0C0;
  TColor SunpouColor = 0x808040;
  std::optional<QString> ShotCutKeys;  // 30 characters, one per command category
  int32_t BrowsType = 1;               // 1..4; anything else is used as 1
  std::array<std::optional<QString>, 6> Cursors;  // Cursor1..Cursor6: cursor files
  bool CrossCursor = false;
  bool FormSizeSave = false;
  std::optional<int32_t> FormWidth;  // read only when FormSizeSave
  std::optional<int32_t> FormHeight;
  bool LBtnMenuUses = true;
  bool MMBtnUses = true;
  bool DispLayerRead = true;
  int32_t CalcUses = 0;       // 0 off, 1..3 the calculator's first layout
  int32_t PrnPrevLW = 1;      // 1..10
  int32_t PanelShowMode = 0;  // 1: the group dialog starts docked
  QString MvkZukeiDir;        // never written here
  QString JwGaihenDir;
  // The recent-file log; File000Name and File000Mode are read only when
  // File000Save exists.
  bool File000Save = false;
  QString File000Name = kDefaultRecentLog;
  bool File000Mode = false;  // short (8.3) paths
  std::optional<int32_t> TextListIndex;
  // The six distance presets; stored as 8-byte doubles, never at start-up.
  std::array<Extended, 6> LDistances{910.0L, 1820.0L, 2730.0L, 3640.0L, 4550.0L, 5460.0L};
  int32_t FreeArrowSize = 20;  // never written at start-up
  TMvkPrintSettings Print;     // PC settings 1 and 2
  QString AppDir;              // the program folder, no trailing separator

  // --- Read when a first document is created ----------------------------------
  int32_t PaperSize = NewDrawingPaper;  // 0..8: A0 .. A4, 2A .. 5A
  QString InitFile = kStandardInitFile;
  QString InitialDir;  // default: the program folder with a trailing separator
  int32_t SunpouLineDS0 = NewDrawingDimLineSettings[0];
  int32_t SunpouLineDS1 = NewDrawingDimLineSettings[2];
  int32_t SunpouLineLS0 = NewDrawingDimLineSettings[1];
  int32_t SunpouLineLS1 = NewDrawingDimLineSettings[3];
  bool FileTypeSetExists = false;
};
