// The auto-save: at a fixed interval, a backup of every drawing changed
// since its last backup, in the native format. The same timer steps the
// sun-shadow animation while that runs.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStorageInfo>
#include <QTimer>
#include <algorithm>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"

namespace {

// Backups keep the native extension so that they open as drawings.
const QString kBackupExtension = QStringLiteral(".$vk");
constexpr int kShadowFrames = 49;

bool IsUntitled(const TMvkWorkData& Doc) {
  return IsUntitledPath(QString::fromStdString(Doc.FilePath));
}

// A backup belongs next to its drawing only where it can be written and
// stays: not on read-only or optical media, not on a removable drive that
// may be gone when the backup is wanted.
bool BackupFolderUsable(const QString& Folder) {
  const QFileInfo Info(Folder);
  if (!Info.isDir() || !Info.isWritable()) return false;
  const QStorageInfo Drive(Folder);
  if (!Drive.isValid() || !Drive.isReady() || Drive.isReadOnly()) return false;
  const QByteArray Type = Drive.fileSystemType();
  if (Type == "iso9660" || Type == "udf") return false;
  const QString Root = Drive.rootPath();
  return !Root.startsWith(QLatin1String("/media/")) && !Root.startsWith(QLatin1String("/run/media/"));
}

}  // namespace

void TMainForm::SaveTimerTimer() {
  if (SaveTimerTag != 0) {
    StepShadowAnimation();
    return;
  }
  if (!ApplicationActive() || MenuBtns->Selection() == TMvkMenuBtn::FileCategory) return;
  // A backup taken in the middle of a command could catch its half-made
  // entities; it follows when the command has ended (the category switch).
  if (CommandValue.CmdMode != 0) {
    CommandValue.AutoSavePending = true;
    return;
  }
  AutoSaveDocuments();
}

void TMainForm::AutoSaveDocuments() {
  if (CurrentValue.CurrentDoc == nullptr) return;  // every drawing is closed
  MenuP->ShowMessagePanel(true, QStringLiteral("自動保存しています"));
  MenuP->repaint();
  // The writer takes everything from the document, so the window's copy of
  // the current drawing's state goes there first.
  SaveDocumentState();
  for (const auto& Doc : DocumentList) {
    if (Doc->AutoSaved != 0) continue;
    if (IsUntitled(*Doc) && Doc->BackupNumber < 0) Doc->BackupNumber = FreeBackupNumber();
    const QString Name = BackupFileName(*Doc);
    QDir().mkpath(QFileInfo(Name).absolutePath());
    // A backup that could not be written is tried again at the next tick.
    if (MvkFileCtrl1.WriteDrawing(Name, true, *Doc)) Doc->AutoSaved = 1;
  }
  MenuP->ShowMessagePanel(false, QString());
  CommandValue.AutoSavePending = false;
}

// The whole file name goes into the backup's name, so plan.mvk and plan.jwc
// in one folder keep apart (plan.mvk.$vk, plan.jwc.$vk). Untitled drawings
// are told apart by a number each keeps while it is open.
QString TMainForm::BackupFileName(const TMvkWorkData& Doc) const {
  if (IsUntitled(Doc)) {
    const int32_t Number = Doc.BackupNumber >= 0 ? Doc.BackupNumber : FreeBackupNumber();
    return QDir(DataDirValue).filePath(kUntitledName + QString::number(Number) + kBackupExtension);
  }
  const QFileInfo Drawing(QString::fromStdString(Doc.FilePath));
  const QString Folder = Drawing.absolutePath();
  const QString Target = BackupFolderUsable(Folder) ? Folder : DataDirValue;
  return QDir(Target).filePath(Drawing.fileName() + kBackupExtension);
}

// The lowest number no open document's backup uses.
int32_t TMainForm::FreeBackupNumber() const {
  for (int32_t Number = 0;; ++Number) {
    const bool Used = std::any_of(DocumentList.begin(), DocumentList.end(),
                                  [Number](const auto& Doc) { return Doc->BackupNumber == Number; });
    if (!Used) return Number;
  }
}

bool TMainForm::ApplicationActive() const {
  if (IsApplicationActive) return IsApplicationActive();
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void TMainForm::StartAutoSaveTimer() {
  // The animation owns the timer; it gives it back when it ends.
  if (SaveTimerTag != 0) return;
  if (Settings.AutoSaveTime <= 0) {
    SaveTimer->stop();
    return;
  }
  SaveTimer->setInterval(Settings.AutoSaveTime * 60 * 1000);
  SaveTimer->start();
}

// One tick of the animation: the frame on the screen is taken off (XOR
// again) and the next one drawn; after the last frame the timer goes back
// to the auto-save.
void TMainForm::StepShadowAnimation() {
  if (ShadowStep != -1) {
    DrawShadowFrame(ShadowStep);
    if (OnShadowFrame) OnShadowFrame(false);
  }
  ++ShadowStep;
  if (ShadowStep >= kShadowFrames) {
    ShadowStep = -1;
    SaveTimerTag = 0;
    StartAutoSaveTimer();
    if (OnShadowFrame) OnShadowFrame(true);
    return;
  }
  DrawShadowFrame(ShadowStep);
}

// The collected points carry their frame number in their tag.
void TMainForm::DrawShadowFrame(int Step) {
  for (int i = 0; i < CollectedPoints->Count(); ++i) {
    TMvkData* Data = CollectedPoints->Item(i);
    if (Data != nullptr && Data->DataTag == Step) CanvasP->DrawData(*Data, dmXorPreview);
  }
  CanvasP->ScreenChanged();
}
