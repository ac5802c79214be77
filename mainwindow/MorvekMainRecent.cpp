// The recent files and work groups in the settings and in FilesMenu, and
// the recent-file log.
//
// A recent list is read whole, changed in memory and written whole in one
// save of the settings store, so no moment exists at which an entry is held
// only under a temporary name.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/RecentFolders.h"
#include "mainwindow/MvkSettingsKeys.h"
#include "platform/Cp932.h"
#include "platform/StoredLines.h"
#include "platform/RegistryStore.h"
#include "platform/SafeSaveFile.h"
#include "platform/UiServices.h"
#include "platform/RegularFile.h"
#include "platform/ui/PopupPassOn.h"

namespace {

// Under the file menu's first items, in the window's client coordinates.
const QPoint kRecentPopupPoint(134, 20);

constexpr int kRecentLogLines = 50;

QString ValueName(bool Groups, int Index) {
  return Groups ? mvksettings::RecentGroupValueName(Index) : mvksettings::RecentFileValueName(Index);
}

int ListCount(bool Groups) {
  return Groups ? mvksettings::kRecentGroupCount : mvksettings::kRecentFileCount;
}

// The entries up to the first empty value.
QStringList ReadRecentList(const mvk::TRegistry& Reg, bool Groups) {
  QStringList List;
  for (int i = 0; i < ListCount(Groups); ++i) {
    const QString Value = Reg.ReadString(ValueName(Groups, i)).value_or(QString());
    if (Value.isEmpty()) break;
    List << Value;
  }
  return List;
}

// Every value of the list, empty strings after its last entry.
void WriteRecentList(mvk::TRegistry& Reg, bool Groups, const QStringList& List) {
  for (int i = 0; i < ListCount(Groups); ++i) {
    Reg.WriteString(ValueName(Groups, i), i < List.size() ? List[i] : QString());
  }
}

// A file name as a menu caption: '&' would underline the next letter.
QString MenuCaption(const QString& Path) {
  return QFileInfo(Path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
}


}  // namespace

void TMainForm::CreateFilesMenu() {
  FilesMenu = new QMenu(this);
  FilesMenu->setObjectName(QStringLiteral("FilesMenu"));
  mvk::PassOnClosingPress(*FilesMenu);
  for (int i = 0; i < mvksettings::kRecentFileCount; ++i) {
    QAction* Item = FilesMenu->addAction(QString());
    Item->setObjectName(QStringLiteral("File%1").arg(i));
    Item->setVisible(false);
    connect(Item, &QAction::triggered, this, [this, i] { File0Click(i); });
    FileItems[static_cast<std::size_t>(i)] = Item;
  }
  LowerBar = FilesMenu->addSeparator();
  LowerBar->setObjectName(QStringLiteral("LowerBar"));
  LowerBar->setVisible(false);
  for (int i = 0; i < mvksettings::kRecentGroupCount; ++i) {
    QAction* Item = FilesMenu->addAction(QString());
    Item->setObjectName(QStringLiteral("Group%1").arg(i));
    Item->setVisible(false);
    connect(Item, &QAction::triggered, this, [this, i] { Group0Click(i); });
    GroupItems[static_cast<std::size_t>(i)] = Item;
  }
}

void TMainForm::LoadRecentFiles(bool Load) {
  for (QAction* Item : FilesMenu->actions()) Item->setVisible(false);
  RecentFiles.clear();
  RecentGroups.clear();
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (!Reg.OpenKey(QLatin1Char('\\') + mvksettings::kRecentKey, true)) return;
  if (!Load) {
    WriteRecentList(Reg, false, {});
    WriteRecentList(Reg, true, {});
    Reg.CloseKey();
    return;
  }
  for (const bool Groups : {false, true}) {
    if (!Reg.ValueExists(ValueName(Groups, ListCount(Groups) - 1))) WriteRecentList(Reg, Groups, {});
  }
  RecentFiles = ReadRecentList(Reg, false);
  RecentGroups = ReadRecentList(Reg, true);
  Reg.CloseKey();
  for (int i = 0; i < RecentFiles.size(); ++i) {
    QAction* Item = FileItems[static_cast<std::size_t>(i)];
    Item->setText(MenuCaption(RecentFiles[i]));
    Item->setVisible(true);
  }
  for (int i = 0; i < RecentGroups.size(); ++i) {
    QAction* Item = GroupItems[static_cast<std::size_t>(i)];
    Item->setText(MenuCaption(RecentGroups[i]));
    Item->setVisible(true);
    LowerBar->setVisible(true);
  }
}

void RemoveStaleSaveTemporariesOfRecentFiles() {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (!Reg.OpenKey(QLatin1Char('\\') + mvksettings::kRecentKey, false)) return;
  QStringList Folders;
  for (const QString& File : ReadRecentList(Reg, false)) Folders << QFileInfo(File).absolutePath();
  Reg.CloseKey();
  Folders.removeDuplicates();
  for (const QString& Folder : Folders) mvk::RemoveStaleSaveTemporaries(Folder);
}

// An empty list would pop up as a bare frame that only catches the next
// click, so there is nothing to open then.
void TMainForm::PopupRecentFiles() {
  const QList<QAction*> Items = FilesMenu->actions();
  const bool Any =
      std::any_of(Items.begin(), Items.end(), [](const QAction* A) { return A->isVisible() && !A->isSeparator(); });
  if (Any) FilesMenu->popup(mapToGlobal(kRecentPopupPoint));
}

void TMainForm::File0Click(int Tag) {
  const QString Path = Tag >= 0 && Tag < RecentFiles.size() ? RecentFiles[Tag] : QString();
  if (Path.isEmpty() || !QFileInfo::exists(Path)) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("このファイルは存在しません"));
    PopupRecentFiles();
    return;
  }
  OpenDrawing(Path, -1);
  MenuP->SetCommandMenu(TMvkMenuBtn::FileCategory);
  CommandValue.CmdMode = 0;
}

void TMainForm::Group0Click(int Tag) {
  MenuP->SaveMenuState();
  if (Tag >= 0 && Tag < RecentGroups.size()) {
    WorkGroupPath = RecentGroups[Tag];
    ReadWorkGroup(WorkGroupPath, WorkGroupMemo, false, false);
  }
  MenuP->RestoreMenuState();
}

void TMainForm::AddRecentFile(const QString& Path, bool CaseSensitive) {
  AddRecentEntry(false, Path, CaseSensitive);
}

void TMainForm::AddRecentGroup(const QString& Path) { AddRecentEntry(true, Path, false); }

void TMainForm::AddRecentEntry(bool Groups, const QString& Path, bool CaseSensitive) {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  // Only an installed program keeps recent lists.
  if (!Reg.KeyExists(QLatin1Char('\\') + mvksettings::kSettingsKey)) return;
  if (!Reg.OpenKey(QLatin1Char('\\') + mvksettings::kRecentKey, true)) return;
  QStringList List = ReadRecentList(Reg, Groups);
  const Qt::CaseSensitivity Case = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // A listed path keeps its place.
  if (List.contains(Path, Case)) return;
  List.prepend(Path);
  while (List.size() > ListCount(Groups)) List.removeLast();
  WriteRecentList(Reg, Groups, List);
  // Left over by a rotation of an earlier version that was cut short.
  Reg.DeleteValue(Groups ? mvksettings::kRecentGroupSpare : mvksettings::kRecentFileSpare);
  Reg.CloseKey();
}

// A log name without a folder lies in the program folder, or in the user's
// data folder when the program folder cannot be written to.
QString TMainForm::RecentLogPath() const {
  const QString Name =
      Settings.File000Name.isEmpty() ? TMvkSettings::kDefaultRecentLog : Settings.File000Name;
  if (Name.contains(QLatin1Char('/')) || Name.contains(QLatin1Char('\\'))) return Name;
  const QFileInfo Program(AppDirValue);
  const QString Folder = Program.isDir() && Program.isWritable() ? AppDirValue : DataDirValue;
  return QDir(Folder).filePath(Name);
}

// The log keeps the newest 50 entries it is given, newest first. Short
// (8.3) names do not exist here, so the path is logged as it is whatever
// File000Mode says.
void TMainForm::AddToRecentLog(const QString& Path) {
  const QString FileName = RecentLogPath();
  mvk::TStoredLines Read;
  QString Reason;
  mvk::ReadStoredLines(FileName, mvk::kMaxStoredLinesBytes, Read, Reason);
  QStringList Lines = Read.Lines.mid(0, kRecentLogLines - 1);
  Lines.prepend(Path);
  QDir().mkpath(QFileInfo(FileName).absolutePath());
  // The log is a convenience: a log that cannot be read, or cannot hold the
  // path in its encoding, is left as it was.
  mvk::SaveStoredLines(FileName, Lines, mvk::kMaxStoredLinesBytes, Reason);
}
