/*
 * Keeps the editor's program path in the settings store, starts that program as a separate
 * process, and tells from a file's modification time whether the picture has been saved since.
 * Start arms the watch and FileChanged disarms it, so one Start gives at most one report.
 */
#include "mainwindow/MvkPictureEditor.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "mainwindow/MvkSettingsKeys.h"
#include "mainwindow/MvkSettingsStore.h"
#include "platform/RegistryStore.h"

QString PictureEditorProgram() {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (!mvksettings::OpenKey(Reg, mvksettings::kPlugInsKey, true)) return mvksettings::kDefaultImageEditor;
  // An empty stored text counts as no choice, so it is replaced by the default below.
  if (const auto Stored = Reg.ReadString(mvksettings::kImageEditorValue); Stored && !Stored->isEmpty()) {
    return *Stored;
  }
  Reg.WriteString(mvksettings::kImageEditorValue, mvksettings::kDefaultImageEditor);
  mvksettings::Save(Reg, mvksettings::kPlugInsKey);
  return mvksettings::kDefaultImageEditor;
}

bool SetPictureEditorProgram(const QString& Program) {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (!mvksettings::OpenKey(Reg, mvksettings::kPlugInsKey, true)) return false;
  if (!Reg.WriteString(mvksettings::kImageEditorValue, Program)) return false;
  return static_cast<bool>(mvksettings::Save(Reg, mvksettings::kPlugInsKey));
}

bool StartPictureEditor(const QString& Program, const QString& File) {
  if (Program.isEmpty() || File.isEmpty()) return false;
  return QProcess::startDetached(Program, QStringList{File});
}

void TPictureEditWatch::Start(const QString& Name) {
  File = Name;
  Age = QFileInfo(Name).lastModified();
  // An invalid Age would mean that nothing is watched, so a file whose time cannot be read gets
  // the epoch instead.
  if (!Age.isValid()) Age = QDateTime::fromMSecsSinceEpoch(0);
}

bool TPictureEditWatch::FileChanged() {
  if (!Age.isValid()) return false;
  // Any difference counts, an older time as well as a newer one.
  if (QFileInfo(File).lastModified() == Age) return false;
  Age = QDateTime();
  return true;
}
