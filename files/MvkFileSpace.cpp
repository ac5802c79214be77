// The free-space check made before a drawing is written.

#include <QFileInfo>
#include <QStorageInfo>
#include <utility>

#include "files/MvkFileCtrl.h"
#include "platform/UiServices.h"

namespace {

const char* const NoSpaceText = "空きデスク容量が足りないため保存できませんでした。";

int64_t SystemFreeSpace(const QString& Folder) {
  const QStorageInfo Storage(Folder);
  if (!Storage.isValid() || !Storage.isReady()) return -1;
  return Storage.bytesAvailable();
}

TFreeSpaceProbe& Probe() {
  static TFreeSpaceProbe Current;
  return Current;
}

}  // namespace

TFreeSpaceProbe SetFreeSpaceProbe(TFreeSpaceProbe NewProbe) {
  return std::exchange(Probe(), std::move(NewProbe));
}

bool CheckFreeDiskSpace(const QString& FileName, int64_t Needed) {
  const QFileInfo Info(FileName);
  const QString Folder = Info.absolutePath();
  const int64_t Available = Probe() ? Probe()(Folder) : SystemFreeSpace(Folder);
  // A folder that cannot be examined (missing, or not a folder) is left to
  // the save itself, which then says what is really wrong.
  if (Available < 0) return true;
  // The file being replaced gives no room back: it stays until the new one
  // is complete beside it and takes its place.
  if (Needed <= Available) return true;
  mvk::ShowError(QString::fromUtf8(NoSpaceText));
  return false;
}
