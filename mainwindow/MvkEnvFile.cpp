/*
 * Turns an environment file into document settings and back. A read follows one path: the file is
 * opened and read into memory, its magic, version and length are checked, the layer table goes
 * into the target, and unusable values are then repaired. The start-up loader and the import of
 * text kinds both use that path and differ in what they do with a refusal. Reading functions hand
 * back a status and a message, and leave it to the caller to show them.
 */
#include "mainwindow/MvkEnvFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "files/MvkBinaryStream.h"
#include "files/MvkLayerTable.h"
#include "mainwindow/MvkEnvFileDefaults.h"
#include "platform/SafeSaveFile.h"
#include "platform/RegularFile.h"
#include "platform/SafeSaveFileErrors.h"

// The header's extern declaration gives this constant external linkage; a namespace-scope const
// without it would be local to this file.
const QString EnvNewerVersionMessage = QStringLiteral(
    "このバージョンのファイルは読みこめません。　最新版にバージョンアップしてください。");

namespace {

// The three sizes add up to EnvironmentHeadSize, 16 + 4 + 43 = 63. The reader skips by these while
// the length check uses that constant, so they must change together.
constexpr std::size_t kMagicSize = 16;
constexpr std::size_t kVersionSize = 4;
constexpr std::size_t kReservedSize = 43;
// Where the survey display record's group and blanking bytes lie, counted
// back from the end of the block (its parcel part is absent before 1.50).
constexpr std::size_t kSurveyRecordSize = 110;
// In the shorter record the group and blanking bytes, at 100 and 101, are the last two; in the
// longer one eight more bytes follow them.
constexpr std::size_t kOldSurveyRecordSize = 102;
constexpr std::size_t kSurveyGroupOffset = 100;
constexpr int kParcelLabelsVersion = 150;

QString Quoted(const QString& FileName) {
  return QLatin1Char('"') + FileName + QLatin1Char('"');
}

// Builds the result of a failed read. NotEnvironmentFile leaves the message empty even when a
// reason is given, and Repaired is empty for every refusal.
TEnvReadResult Refused(TEnvReadStatus Status, int Version, const QString& FileName,
                       const QString& Why = QString()) {
  TEnvReadResult Result{Status, Version, QString(), {}};
  switch (Status) {
    case TEnvReadStatus::CannotOpen:
      Result.Message = QStringLiteral("環境ファイルを読み込めません。\n") + Quoted(FileName);
      if (!Why.isEmpty()) Result.Message += QLatin1Char('\n') + Why;
      break;
    case TEnvReadStatus::NewerVersion:
      Result.Message = EnvNewerVersionMessage;
      break;
    case TEnvReadStatus::Damaged:
      Result.Message = QStringLiteral("環境ファイルが壊れているため読み込めません。\n") + Quoted(FileName);
      if (!Why.isEmpty()) Result.Message += QLatin1Char('\n') + Why;
      break;
    case TEnvReadStatus::Ok:
    case TEnvReadStatus::NotEnvironmentFile:
      break;
  }
  return Result;
}

// The version characters as a number times 100, rounded; -1 when they are
// not a number at all.
int ParseVersion(std::span<const uint8_t> Text) {
  // The length is passed explicitly because the characters are a slice of the file with no
  // terminator of their own.
  const QByteArray Chars(reinterpret_cast<const char*>(Text.data()), static_cast<int>(Text.size()));
  bool Ok = false;
  // The result is rounded because binary fractions fall short: 1.15 times 100 comes out just under
  // 115, and plain truncation would make it 114.
  const double Value = Chars.trimmed().toDouble(&Ok);
  if (!Ok || !std::isfinite(Value) || Value < 0.0) return -1;
  // Any larger number is just as much newer; kept small enough for an int.
  return static_cast<int>(std::lround(std::min(Value, 1.0e6) * 100.0));
}

// The settings dialog also takes the survey data group and the blanking
// flag, which the block reader leaves at their start-up values.
void ReadDialogSurveyBytes(std::span<const uint8_t> Bytes, int Version, TMvkWorkData& Target) {
  // For version 1.60 the block ends at 6574 - 245 = 6329, the record starts 110 bytes earlier at
  // 6219, and the two bytes lie at 6319 and 6320.
  const std::size_t BlockEnd = EnvironmentHeadSize + LayerTableSize(false, Version);
  const std::size_t Record =
      BlockEnd - (Version >= kParcelLabelsVersion ? kSurveyRecordSize : kOldSurveyRecordSize);
  // These indices are unchecked here; the caller must already have tested the length against
  // EnvironmentFileSize.
  Target.SurveyGroup = Bytes[Record + kSurveyGroupOffset];
  Target.SurveyLabelFill = Bytes[Record + kSurveyGroupOffset + 1];
}

}  // namespace

std::size_t EnvironmentFileSize(int Version) {
  return EnvironmentHeadSize + LayerTableSize(false, Version) + EnvironmentTailFiller;
}

TEnvReadResult ReadEnvironmentBytes(std::span<const uint8_t> Bytes, TMvkWorkData& Target,
                                    TEnvReadMode Mode, const QString& FileName) {
  // The length is tested first, since a view of 16 characters over a shorter buffer would reach
  // past its end.
  if (Bytes.size() < kMagicSize ||
      std::string_view(reinterpret_cast<const char*>(Bytes.data()), kMagicSize) != EnvironmentMagic) {
    return Refused(TEnvReadStatus::NotEnvironmentFile, 0, FileName);
  }
  const QString NoVersion = QStringLiteral("バージョン番号が読み取れません。");
  // Taking a subspan beyond the end is undefined, so a file that stops inside the version is
  // refused before it.
  if (Bytes.size() < kMagicSize + kVersionSize) return Refused(TEnvReadStatus::Damaged, 0, FileName, NoVersion);
  const int Version = ParseVersion(Bytes.subspan(kMagicSize, kVersionSize));
  if (Version < 0) return Refused(TEnvReadStatus::Damaged, 0, FileName, NoVersion);
  if (Version > EnvironmentVersion) return Refused(TEnvReadStatus::NewerVersion, Version, FileName);
  // The whole layout of the version, its trailing filler included, must be
  // there before anything is taken: a file cut anywhere is refused whole.
  if (Bytes.size() < EnvironmentFileSize(Version)) {
    return Refused(TEnvReadStatus::Damaged, Version, FileName,
                   QStringLiteral("ファイルが途中で切れています（%1 バイトのうち %2 バイト）。")
                       .arg(EnvironmentFileSize(Version))
                       .arg(Bytes.size()));
  }

  TMvkBinaryReader In(Bytes);
  // Moves past the whole 63-byte head, to where the layer table starts.
  In.Skip(kMagicSize + kVersionSize + kReservedSize);
  if (!ReadLayerTable(In, false, Target, Version)) {
    return Refused(TEnvReadStatus::Damaged, Version, FileName,
                   QStringLiteral("レイヤ設定の値が正しくありません。"));
  }
  // Must come before the repair below, which also checks the range of these two values.
  if (Mode == TEnvReadMode::Dialog) ReadDialogSurveyBytes(Bytes, Version, Target);
  TEnvReadResult Result{TEnvReadStatus::Ok, Version, QString(), RepairEnvironmentSettings(Target)};
  Result.Message = RepairedValuesMessage(Result.Repaired, FileName);
  return Result;
}

TEnvReadResult ReadEnvironmentFile(const QString& FileName, TMvkWorkData& Target, TEnvReadMode Mode) {
  QFile File;
  QString Reason;
  if (!mvk::OpenRegularFile(FileName, File, Reason)) return Refused(TEnvReadStatus::CannotOpen, 0, FileName, Reason);
  // No version is longer than 1.60; bytes beyond its layout are never read.
  const QByteArray Data = File.read(static_cast<qint64>(EnvironmentFileSize160));
  // A failed read yields an empty array, which would otherwise pass for a foreign file and be
  // refused without a message.
  if (File.error() != QFileDevice::NoError) {
    return Refused(TEnvReadStatus::CannotOpen, 0, FileName, mvk::FileDeviceErrorText(File.error()));
  }
  // Only a view: Data has to stay alive until the bytes have been parsed.
  const std::span<const uint8_t> Bytes(reinterpret_cast<const uint8_t*>(Data.constData()),
                                       static_cast<std::size_t>(Data.size()));
  return ReadEnvironmentBytes(Bytes, Target, Mode, FileName);
}

TEnvReadResult LoadEnvironmentOrDefaults(const QString& FileName, TMvkWorkData& Target) {
  const TEnvReadResult Result = ReadEnvironmentFile(FileName, Target, TEnvReadMode::StartUp);
  // Any refusal ends in the defaults, a foreign magic included. The result still carries the
  // refusal, so the caller can tell the two outcomes apart.
  if (!Result.Ok()) SetBuiltInEnvironment(Target);
  return Result;
}

TEnvReadResult ReadEnvironmentTextKinds(const QString& FileName, std::array<TCharSet, 12>& Kinds) {
  // The whole file is read into a throwaway document, so that nothing but the text kinds reaches
  // the caller.
  TMvkWorkData Scratch("", "");
  const TEnvReadResult Result = ReadEnvironmentFile(FileName, Scratch, TEnvReadMode::Dialog);
  if (!Result.Ok()) return Result;
  for (int k = 1; k <= 10; ++k) Kinds[k] = Scratch.CharSets[k];
  // Only what was taken is worth a word.
  TEnvReadResult Taken{Result.Status, Result.Version, QString(), {}};
  // The prefix has to match the names RepairTexts builds: "文字種f3の高さ" is kept, while "寸法の文字の高さ"
  // belongs to entry 11, which is not copied.
  for (const QString& Name : Result.Repaired) {
    if (Name.startsWith(QStringLiteral("文字種f"))) Taken.Repaired.append(Name);
  }
  Taken.Message = RepairedValuesMessage(Taken.Repaired, FileName);
  return Taken;
}

// Writes the parts in the order the reader expects: magic, version, reserved bytes, layer table,
// filler. The reader finds them by fixed offsets, so the two texts must stay 16 and 4 bytes long.
std::vector<uint8_t> EnvironmentFileBytes(const TMvkWorkData& Source) {
  std::vector<uint8_t> Bytes;
  Bytes.reserve(EnvironmentFileSize160);
  {
    TMvkBinaryWriter Out(Bytes);
    Out.Raw(EnvironmentMagic);
    Out.Raw(EnvironmentVersionText);
    Out.Fill(kReservedSize);
    WriteLayerTable(Out, false, Source);
    Out.Fill(EnvironmentTailFiller, NotSetByte);
  }
  return Bytes;
}

bool WriteEnvironmentFile(const QString& FileName, const TMvkWorkData& Source, QString* Error) {
  const std::vector<uint8_t> Bytes = EnvironmentFileBytes(Source);
  const QByteArray Data(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size()));
  return mvk::SaveFileContents(FileName, Data, Error);
}

QString ResolveInitFile(const QString& InitFile, const QString& ProgramFolder) {
  // An empty name stays empty; joined to the folder it would name the folder itself.
  if (InitFile.isEmpty() || QFileInfo(InitFile).isAbsolute() || ProgramFolder.isEmpty()) return InitFile;
  return QDir(ProgramFolder).filePath(InitFile);
}

TStartupEnvironment LoadStartupEnvironment(const QString& InitFile, const QString& ProgramFolder,
                                           TMvkWorkData& Target) {
  TStartupEnvironment Startup;
  Startup.FileRead = ResolveInitFile(InitFile, ProgramFolder);
  // Only a name with nothing under it is missing; a pipe, a folder, a
  // device, a link to nowhere or a file the user may not read is refused
  // with what is wrong with it.
  const QFileInfo Named(Startup.FileRead);
  // exists() follows links and is false for a dangling one, hence the second test. An empty name
  // counts as missing.
  if (!Named.exists() && !Named.isSymLink()) {
    Startup.InitFileMissing = true;
    Startup.FileRead = StandardEnvironmentFile(ProgramFolder);
  }
  // A named file that exists but is refused goes straight to the built-in defaults; the standard
  // file is tried only when the named one is missing.
  Startup.Result = LoadEnvironmentOrDefaults(Startup.FileRead, Target);
  return Startup;
}

QString StandardEnvironmentFile(const QString& ProgramFolder) {
  return ResolveInitFile(QStringLiteral("標準環境.mvi"), ProgramFolder);
}

QString RepairedValuesMessage(const QStringList& Repaired, const QString& FileName) {
  // An empty text tells the caller there is nothing to show, so a clean read stays silent.
  if (Repaired.isEmpty()) return QString();
  return QStringLiteral("環境ファイルの次の値は設定できる範囲にないため、既定値にしました。\n") + Quoted(FileName) +
         QLatin1Char('\n') + Repaired.join(QStringLiteral("、"));
}

QString MissingEnvironmentMessage(const QString& InitFile) {
  return QStringLiteral("登録されている環境ファイルが見つかりません。\n") + Quoted(InitFile) +
         QStringLiteral("\n標準環境で開きますので[オプション]→[起動環境設定]で環境ファイルを指定してください。");
}
