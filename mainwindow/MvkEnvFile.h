#pragma once
// The environment file (.mvi): the drawing defaults of an installation that
// the settings template and every new document start from. It is a 63-byte
// head (the magic "morvek(c)InitDat", the version as four characters, 43
// reserved bytes), the environment form of the layer-table block
// (files/MvkLayerTable.h) and 245 filler bytes; the writer writes version
// 1.60, 6574 bytes, and the reader takes every version up to 1.60.
//
// Reading never trusts the file: the version must be a number no newer than
// 1.60 and the file must hold the whole layout of its version before
// anything is taken from it, so a short, newer or damaged file leaves the
// target as it was and says why. Values read out of their range (those the
// program could not use as indices or divisors, and those the settings
// dialog would refuse on OK) take their built-in defaults, and one message
// names them (RepairEnvironmentSettings, MvkEnvFileDefaults.h).

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/MvkCharSet.h"
#include "core/MvkWorkData.h"

enum class TEnvReadStatus {
  Ok,
  CannotOpen,          // the file is missing or cannot be read
  NotEnvironmentFile,  // another magic: refused without a message
  NewerVersion,        // above 1.60
  Damaged,             // a version that is no number, or a file cut short
};

// Start-up leaves the survey data group and the blanked survey texts as the
// block reader sets them (no group, blanked); the settings dialog takes both
// from the file.
enum class TEnvReadMode { StartUp, Dialog };

struct TEnvReadResult {
  TEnvReadStatus Status = TEnvReadStatus::Ok;
  int Version = 0;  // the file's version x 100, when it could be read
  // What to show the user; empty when nothing is to be said. A file read
  // whole says so when values out of range took their defaults.
  QString Message;
  QStringList Repaired;  // those values, as RepairEnvironmentSettings names them

  bool Ok() const { return Status == TEnvReadStatus::Ok; }
};

inline constexpr std::size_t EnvironmentHeadSize = 63;
inline constexpr std::size_t EnvironmentTailFiller = 245;
inline constexpr std::size_t EnvironmentFileSize160 = 6574;

// The bytes a file of VERSION (x 100) holds.
std::size_t EnvironmentFileSize(int Version);

// Reads an environment file into TARGET's environment settings. On any
// failure TARGET is left as it was.
TEnvReadResult ReadEnvironmentFile(const QString& FileName, TMvkWorkData& Target,
                                   TEnvReadMode Mode = TEnvReadMode::StartUp);
// The same over bytes in memory; FILENAME only names the file in messages.
TEnvReadResult ReadEnvironmentBytes(std::span<const uint8_t> Bytes, TMvkWorkData& Target,
                                    TEnvReadMode Mode, const QString& FileName);
// Start-up: reads the file, or, when it cannot be read, gives TARGET the
// built-in defaults. The result says which, with the message to show.
TEnvReadResult LoadEnvironmentOrDefaults(const QString& FileName, TMvkWorkData& Target);
// The settings dialog's import: text kinds 1..10 of a file into KINDS[1..10];
// the other entries are left alone, and so is everything on a failure.
TEnvReadResult ReadEnvironmentTextKinds(const QString& FileName, std::array<TCharSet, 12>& Kinds);

// SOURCE's environment settings as a version 1.60 file.
std::vector<uint8_t> EnvironmentFileBytes(const TMvkWorkData& Source);
// Creates or replaces FILENAME atomically; false when it cannot be written
// (the old file, if any, stays) and *Error, when given, says why.
bool WriteEnvironmentFile(const QString& FileName, const TMvkWorkData& Source, QString* Error = nullptr);

// The file InitFile names: an absolute path as it is; a relative one (the
// default "標準環境.mvi" among them) in PROGRAMFOLDER, never in whatever the
// working folder happens to be. With no program folder known the name is
// returned unchanged.
QString ResolveInitFile(const QString& InitFile, const QString& ProgramFolder);
// "標準環境.mvi" in the program folder: what is read when InitFile's file is missing.
QString StandardEnvironmentFile(const QString& ProgramFolder);
// The message shown (after a beep) when InitFile's file is missing.
QString MissingEnvironmentMessage(const QString& InitFile);

// What the start-up read of the environment did.
struct TStartupEnvironment {
  // The file that was read, or the last one tried.
  QString FileRead;
  // InitFile's file is missing: beep and show MissingEnvironmentMessage(InitFile).
  bool InitFileMissing = false;
  // When not Ok the target holds the built-in defaults; show Result.Message
  // when it is not empty.
  TEnvReadResult Result;
};
// The environment of a first document: the file InitFile names (resolved
// against the program folder), else "標準環境.mvi" in the program folder,
// else, when that cannot be read either, the built-in defaults.
TStartupEnvironment LoadStartupEnvironment(const QString& InitFile, const QString& ProgramFolder,
                                           TMvkWorkData& Target);

// Messages of a refused file.
extern const QString EnvNewerVersionMessage;
// The message naming the values of FILENAME that took their defaults; empty
// when there are none.
QString RepairedValuesMessage(const QStringList& Repaired, const QString& FileName);
