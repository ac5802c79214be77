#include "files/MvkFileCtrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "core/MvkWorkData.h"
#include "files/MvkFileFormats.h"
#include "files/MvkFileMerge.h"
#include "platform/Cp932.h"
#include "platform/RegularFile.h"
#include "platform/SafeSaveFile.h"
#include "platform/SafeSaveFileErrors.h"
#include "platform/UiServices.h"

namespace {

// The picture-missing dialog's remembered choice, for one read.
enum : int { prAsk = 0, prAllFromFolder = 1, prSkipAll = 2 };

// The absolute folder of FileName with a trailing '/', so that a name given
// without a folder still yields a non-empty Path on success.
QString FolderOf(const QString& FileName) {
  QString Folder = QFileInfo(FileName).absolutePath();
  if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
  return Folder;
}

// Stored picture paths may use either separator.
qsizetype LastSeparator(const QString& Path) {
  return std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
}

// The file name part of a stored picture path.
QString PictureNameOf(const QString& Path) {
  return Path.mid(LastSeparator(Path) + 1);
}

QString PictureFolderOf(const QString& Path) {
  const qsizetype Cut = LastSeparator(Path);
  return Cut < 0 ? QString() : Path.left(Cut + 1);
}

// A stored path with a zero byte in it names no file (and is not handed to
// the file system, which would only complain).
bool FileExists(const QString& Path) {
  return !Path.isEmpty() && !Path.contains(QChar(0)) && QFileInfo(Path).isFile();
}

const char* const CannotOpenText = "ファイルを開けませんでした。";
const char* const NoReaderText = "この種類のファイルは読み込めません";
const char* const NoWriterText = "この種類のファイルには書き込めません";
const char* const CannotReadText = "ファイルを読み込めませんでした";
const char* const CannotSaveText = "ファイルを保存できませんでした。";

}  // namespace

// ---------------------------------------------------------------- events

void TMvkFileCtrl::GaugeMaxValKnow(int32_t Value) {
  if (OnGaugeMaxValKnow) OnGaugeMaxValKnow(this, Value);
}

void TMvkFileCtrl::GaugeProgress(int32_t Value) {
  if (OnGaugeProgress) OnGaugeProgress(this, Value);
}

void TMvkFileCtrl::StatusBarMessage(const QString& Msg) {
  if (OnStatusBarMessage) OnStatusBarMessage(this, Msg);
}

// ---------------------------------------------------------------- reading

bool TMvkFileCtrl::ReadDrawing(const QString& FileName, int Mode, QString& Path,
                               TMvkWorkData& Doc) {
  // Whatever the extension: the main window opens backups and the browser
  // previews files by this name.
  static const TDrawingFormat Native = NativeDrawingFormat(QStringLiteral(".mvk"));
  return ReadWith(Native, FileName, Mode, Path, Doc);
}

bool TMvkFileCtrl::ReadFile(const QString& FileName, int Mode, QString& Path, TMvkWorkData& Doc) {
  const TDrawingFormat* Format = FindDrawingFormat(FileName);
  if (!Format || !Format->Read) {
    Path.clear();
    ErrorText = FileName + QStringLiteral(": ") + QString::fromUtf8(NoReaderText);
    return false;
  }
  return ReadWith(*Format, FileName, Mode, Path, Doc);
}

bool TMvkFileCtrl::ReadWith(const TDrawingFormat& Format, const QString& FileName, int Mode,
                            QString& Path, TMvkWorkData& Doc) {
  ErrorText.clear();
  Path = FolderOf(FileName);
  // Only a regular file: the open of a named pipe would wait for ever.
  mvk::TRegularFile File;
  QString Reason;
  if (!Format.Read || !File.Open(FileName, Reason)) {
    Path.clear();
    ErrorText = FileName + QStringLiteral(": ") + (Format.Read ? Reason : QString::fromUtf8(NoReaderText));
    // A thumbnail that cannot be made is no reason to interrupt the user.
    if (Format.Read && Mode != rmPreview) {
      mvk::ShowError(QString::fromUtf8(CannotOpenText) + QLatin1Char('\n') + FileName + QLatin1Char('\n') + Reason);
    }
    return false;
  }
  ReadFolder = Path;
  PictureRule = prAsk;
  const std::unique_ptr<TMvkWorkData> Scratch = MakeReadScratch(Doc);
  TDrawingReadJob Job(*this, FileName, Path, Mode, *Scratch, Doc);
  const bool Ok = Format.Read(File, Job);
  ReadFolder.clear();
  if (!Ok) return FailRead(Job, Path);
  const int Shapeless = CommitRead(Job, Doc);
  if (Shapeless > 0 && Mode != rmPreview) mvk::ShowMessage(ShapelessReadMessage(Shapeless));
  return true;
}

bool TMvkFileCtrl::FailRead(const TDrawingReadJob& Job, QString& Path) {
  Path.clear();
  ErrorText = Job.ErrorText.isEmpty() ? Job.FileName + QStringLiteral(": ") + QString::fromUtf8(CannotReadText)
                                      : Job.ErrorText;
  if (Job.ReadError != 0 && OnMvkReadError) OnMvkReadError(this, Job.ReadError);
  return false;
}

bool TMvkFileCtrl::ResolvePicture(std::string& Path) {
  if (PictureRule == prSkipAll) return false;
  const QString Stored = mvk::Cp932ToQString(Path);
  const QString InFolder = ReadFolder + PictureNameOf(Stored);
  QString Candidate = PictureRule == prAllFromFolder ? InFolder : Stored;
  while (!FileExists(Candidate)) {
    if (!OnPictureMissing) return false;
    mvk::Beep();
    const int Choice = OnPictureMissing(this, PictureFolderOf(Stored), PictureNameOf(Stored));
    switch (Choice) {
      case pcBrowse:
        if (OnChoosePicture) Candidate = OnChoosePicture(this, Stored);
        break;
      case pcAllFromDrawingFolder:
        PictureRule = prAllFromFolder;
        Candidate = InFolder;
        break;
      case pcFromDrawingFolder:
        Candidate = InFolder;
        break;
      case pcSkipAll:
        PictureRule = prSkipAll;
        return false;
      case pcSkip:
        return false;
      case pcKeepAsStored:
        return true;
      default:  // the dialog closed some other way: ask again
        break;
    }
  }
  Path = mvk::QStringToCp932(Candidate);
  return true;
}

// ---------------------------------------------------------------- writing

bool TMvkFileCtrl::WriteDrawing(const QString& FileName, bool AutoSave, TMvkWorkData& Doc) {
  static const TDrawingFormat Native = NativeDrawingFormat(QStringLiteral(".mvk"));
  return WriteWith(Native, FileName, AutoSave, Doc);
}

bool TMvkFileCtrl::WriteFile(const QString& FileName, bool AutoSave, TMvkWorkData& Doc) {
  const TDrawingFormat* Format = FindDrawingFormat(FileName);
  if (!Format || !Format->Write) {
    ErrorText = FileName + QStringLiteral(": ") + QString::fromUtf8(NoWriterText);
    return false;
  }
  return WriteWith(*Format, FileName, AutoSave, Doc);
}

bool TMvkFileCtrl::WriteWith(const TDrawingFormat& Format, const QString& FileName,
                             bool AutoSave, TMvkWorkData& Doc) {
  ErrorText.clear();
  if (!Format.Write) {
    ErrorText = FileName + QStringLiteral(": ") + QString::fromUtf8(NoWriterText);
    return false;
  }
  TDrawingWriteJob Job(*this, FileName, FolderOf(FileName), Doc);
  if (!FitsTarget(Format, Job)) return false;
  // Everything goes to a temporary file beside the target, which replaces
  // the old file only once it is complete and on the disk.
  mvk::TSafeSaveFile File(FileName);
  if (!File.Open()) return FailWrite(seCannotCreate, FileName, File.ErrorString());
  if (!Format.Write(File.Device(), Job)) {
    // A device that refused the bytes says why better than the writer.
    const QString Reason = File.WriteError().isEmpty() ? Job.ErrorText : File.WriteError();
    File.Cancel();
    return FailWrite(seWriteFailed, FileName, Reason);
  }
  if (!File.Commit()) return FailWrite(seWriteFailed, FileName, File.ErrorString());
  if (!AutoSave) Doc.FileName = DocumentNameOf(FileName);
  return true;
}

bool TMvkFileCtrl::FitsTarget(const TDrawingFormat& Format, TDrawingWriteJob& Job) {
  if (!Format.Size) return true;
  const int64_t Needed = Format.Size(Job);
  if (Needed < 0) {
    mvk::ShowError(Job.ErrorText);
    return FailWrite(seRefused, Job.FileName, Job.ErrorText);
  }
  if (!CheckFreeDiskSpace(Job.FileName, Needed)) {
    return FailWrite(seNoSpace, Job.FileName, mvk::SystemErrorText(ENOSPC));
  }
  return true;
}

bool TMvkFileCtrl::FailWrite(int32_t Code, const QString& FileName, const QString& Given) {
  // A writer that stopped without saying why still leaves the user a reason.
  const QString Reason = Given.isEmpty() ? mvk::FileDeviceErrorText(QFileDevice::WriteError) : Given;
  ErrorText = FileName + QStringLiteral(": ") + Reason;
  // The refusal and the free-space check have said so already.
  if (Code == seCannotCreate || Code == seWriteFailed) {
    mvk::ShowError(QString::fromUtf8(CannotSaveText) + QLatin1Char('\n') + FileName +
                   QLatin1Char('\n') + Reason);
  }
  if (OnMvkSaveError) OnMvkSaveError(this, Code);
  return false;
}
