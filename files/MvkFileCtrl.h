#pragma once
// The file component: every drawing file is read and written through it. It
// keeps no data of its own between operations; each one opens the file,
// moves entities between the file and a document, closes the file and
// reports progress and errors through its events. The main window, the file
// browser and the shape browser each own one.
//
// Formats are chosen by extension from a table (MvkFileFormats.h) that later
// readers and writers join with RegisterDrawingFormat; the native format
// (.mvk and its backup form .$vk) is always there.
//
// Two guarantees hold for every format:
// - A read goes into a scratch document and reaches the target document only
//   once the whole file has been read, so a refused, truncated or damaged
//   file leaves the open documents exactly as they were.
// - A save goes to a temporary file in the target's folder, which replaces
//   the old file only after every byte has been written and flushed, so a
//   full disk, a missing folder or a write error keeps the previous file.
//
// File names and the Path result are file-system paths (QString); a
// document's FileName is set to the name part as UTF-8.

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TMvkWorkData;
class TMvkFileCtrl;
struct TDrawingFormat;
struct TDrawingReadJob;
struct TDrawingWriteJob;

// Sender and a 32-bit value.
using TValueEvent = std::function<void(TMvkFileCtrl* Sender, int32_t Value)>;
// Sender and a message text.
using TMessageEvent = std::function<void(TMvkFileCtrl* Sender, const QString& Msg)>;

// Asked for a linked picture that does not exist (the picture-missing
// dialog): the stored folder and file name of the picture; returns the
// dialog's modal result (see TPictureChoice).
using TPictureMissingEvent =
    std::function<int(TMvkFileCtrl* Sender, const QString& Folder, const QString& FileName)>;
// Asked to choose a picture file, starting at StartName; empty when cancelled.
using TChoosePictureEvent =
    std::function<QString(TMvkFileCtrl* Sender, const QString& StartName)>;

// Reader modes.
inline constexpr int rmPreview = -2;      // thumbnail: shown layers only, all on layer 0
inline constexpr int rmOpen = -1;         // the file becomes the document
inline constexpr int rmAdd = 0;           // add with the stored groups
inline constexpr int rmActiveGroup = 1;   // everything into the active group
inline constexpr int rmMerge = 2;         // each stored group into a free group

// The answers of the picture-missing dialog (its modal results).
enum TPictureChoice : int {
  pcAllFromDrawingFolder = 1,  // this and every later picture from the drawing's folder
  pcSkip = 2,                  // leave this picture out
  pcSkipAll = 3,               // leave this and every later picture out
  pcBrowse = 4,                // choose the file in a picture open dialog
  pcFromDrawingFolder = 6,     // this picture is in the drawing's folder
  // Keep the picture with its stored path although the file is missing: it
  // shows as its frame (the dialog's last button, and the tools' answer).
  pcKeepAsStored = 100,
};

// Codes of OnMvkSaveError. The component has shown its message box before
// the event, so a handler need not say it again.
inline constexpr int32_t seCannotCreate = 1;  // the file or its temporary copy cannot be made
inline constexpr int32_t seWriteFailed = 2;   // writing, flushing or replacing failed
inline constexpr int32_t seRefused = 3;       // the document cannot be stored in the format
inline constexpr int32_t seNoSpace = 4;       // the free-space check failed

// True when the drive of FileName has Needed bytes available. The size of
// an existing FileName is not counted: the new file is written beside it
// before it replaces it. Otherwise shows
// "空きデスク容量が足りないため保存できませんでした。" and returns false.
bool CheckFreeDiskSpace(const QString& FileName, int64_t Needed);

// Where CheckFreeDiskSpace asks for the bytes available in a folder (-1:
// unknown, the check passes and the save finds out); tests replace it to act
// out a drive of a given size. Returns the previous probe; an empty probe
// restores the system's (QStorageInfo).
using TFreeSpaceProbe = std::function<int64_t(const QString& Folder)>;
TFreeSpaceProbe SetFreeSpaceProbe(TFreeSpaceProbe Probe);

class TMvkFileCtrl {
 public:
  TMvkFileCtrl() = default;
  TMvkFileCtrl(const TMvkFileCtrl&) = delete;
  TMvkFileCtrl& operator=(const TMvkFileCtrl&) = delete;

  // Raised when a file is refused: 10 not a native drawing, 10000 + version
  // for a newer file.
  TValueEvent OnMvkReadError;
  // Raised with one of the se... codes when a save fails (the old file is
  // then as it was).
  TValueEvent OnMvkSaveError;
  // Maximum of the progress gauge, once per operation.
  TValueEvent OnGaugeMaxValKnow;
  TValueEvent OnGaugeProgress;
  // Status texts of the readers that give them.
  TMessageEvent OnStatusBarMessage;
  // The picture-missing dialog and the picture open dialog. Unset: a
  // missing picture is left out without asking.
  TPictureMissingEvent OnPictureMissing;
  TChoosePictureEvent OnChoosePicture;

  // The size of the panel that OLE containers are made in; empty: OLE
  // objects are read and dropped.
  std::optional<QSize> OleParent;

  // Native format (.mvk, .$vk) whatever the extension of FileName.
  // Path: the absolute folder of FileName with a trailing '/', or empty on
  // failure; the result is the same test.
  bool ReadDrawing(const QString& FileName, int Mode, QString& Path, TMvkWorkData& Doc);
  // When AutoSave is false, Doc's file name becomes the name part of
  // FileName once the file is written. False when nothing was written.
  bool WriteDrawing(const QString& FileName, bool AutoSave, TMvkWorkData& Doc);

  // The reader or writer registered for FileName's extension (case ignored).
  // A name of another extension reads and writes nothing and fails.
  bool ReadFile(const QString& FileName, int Mode, QString& Path, TMvkWorkData& Doc);
  bool WriteFile(const QString& FileName, bool AutoSave, TMvkWorkData& Doc);

  // The same protocol with a format given by the caller, for operations
  // whose format needs more than the table's (a DXF range, an SXF level):
  // the caller builds a TDrawingFormat whose functions carry the extra values.
  bool ReadWith(const TDrawingFormat& Format, const QString& FileName, int Mode, QString& Path,
                TMvkWorkData& Doc);
  bool WriteWith(const TDrawingFormat& Format, const QString& FileName, bool AutoSave,
                 TMvkWorkData& Doc);

  // What went wrong in the last operation that failed, for logs and tools;
  // empty after a success.
  const QString& LastError() const { return ErrorText; }

  // Raise the events, when assigned (for the format readers and writers).
  void GaugeMaxValKnow(int32_t Value);
  void GaugeProgress(int32_t Value);
  void StatusBarMessage(const QString& Msg);
  // The picture-missing protocol for one picture of a read: Path (CP932,
  // absolute) is kept when it exists, else the user is asked until a file
  // is found or the picture is left out. False: leave the picture out.
  bool ResolvePicture(std::string& Path);

 private:
  bool FailRead(const TDrawingReadJob& Job, QString& Path);
  // The format can hold the document and the drive has room for it;
  // otherwise says so and fails the write.
  bool FitsTarget(const TDrawingFormat& Format, TDrawingWriteJob& Job);
  bool FailWrite(int32_t Code, const QString& FileName, const QString& Reason);

  QString ErrorText;
  // The drawing's folder and the remembered choice of the picture-missing
  // dialog, for one read.
  QString ReadFolder;
  int PictureRule = 0;
};
