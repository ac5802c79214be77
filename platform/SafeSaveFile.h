#pragma once
// Every file the program writes goes through TSafeSaveFile: the bytes go to a
// temporary file beside the target, which replaces the target only when
// every byte is on the disk. QSaveFile is not used: it keeps a small file in
// its buffer until commit(), and on a full disk commit() still renames the
// short or empty temporary file over the old file and returns true; a large
// write may also stop short without an error; and its temporary name, the
// target's with six characters added, does not fit beside a name near the
// system's limit, so such a file could be saved once but never again. Here
// every write is checked to its last byte, the file is flushed and synced
// and its error read before the rename, and a failure keeps the old file and
// reports the system's reason in Japanese (SafeSaveFileErrors.h).
//
// The bytes go to the file a symbolic link names, and the new file takes
// the old one's permissions. The target passes the one write check first
// (CheckWriteTarget, platform/RegularFile.h): a read-only file, a folder, a
// pipe, a device, a link to nowhere or a loop of links is refused with its
// reason and left as it is; nothing is made where the user named nothing.

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/SafeSaveFileErrors.h"

class QIODevice;
class QFileDevice;

namespace mvk {

class TWriteGuard;

class TSafeSaveFile {
 public:
  explicit TSafeSaveFile(const QString& FileName);
  // Drops the temporary file unless Commit succeeded.
  ~TSafeSaveFile();
  TSafeSaveFile(const TSafeSaveFile&) = delete;
  TSafeSaveFile& operator=(const TSafeSaveFile&) = delete;

  // Creates the temporary file. False with ErrorString() set.
  bool Open();
  // Where the contents are written; valid after a successful Open.
  QIODevice& Device();
  // Puts the written contents in place of the target. False when any write,
  // the flush, the sync or the rename failed; the target is then as it was.
  // The folder is synced after the rename; should that fail, the new file
  // stands under the name but may not survive a power loss, and Commit
  // fails with the reason.
  bool Commit();
  // Gives up: the temporary file goes, the target stays as it was.
  void Cancel();

  // Why the last step failed, in Japanese, with the system's reason.
  const QString& ErrorString() const { return Error; }
  const QString& FileName() const { return Target; }
  // The first write the device refused so far, without committing; empty
  // when every write went through.
  QString WriteError() const;

 private:
  bool OpenTemporary();
  bool ReplaceTarget();
  bool SyncFolder();
  bool Fail(const QString& Reason);

  QString Target;
  QString Final;      // Target with its symbolic links followed
  QString Temporary;  // the file written until it replaces Final
  QString Error;
  std::unique_ptr<QFileDevice> File;
  TWriteGuard* Guard = nullptr;  // File's record of failed writes
  bool Done = false;
};

// Removes from Folder the temporary files of saves that never finished
// (the program was killed or the machine stopped before the rename): files
// named as this program names them, of this user, that no save holds open
// and that were last written a minute ago or more. Every save does it in
// its target's folder, and the program at its start in the folders of its
// recent files. Returns how many it removed.
int RemoveStaleSaveTemporaries(const QString& Folder);

// Writes Data as the whole contents of FileName through TSafeSaveFile.
// False with *Error (when given) set to the reason.
bool SaveFileContents(const QString& FileName, const QByteArray& Data, QString* Error = nullptr);

}  // namespace mvk
