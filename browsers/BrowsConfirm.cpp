// The file browser: confirming a choice, folder navigation, the type combo
// and the registered folders.

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "browsers/BrowsDlg.h"
#include "browsers/MvkShellComboBox.h"
#include "browsers/MvkShellListView.h"
#include "core/canvas/MvkCanvas.h"
#include "platform/RegularFile.h"
#include "platform/UiServices.h"

namespace {

// The extensions a save mode writes, the first being the one a name without
// a known extension gets for the chosen type.
QStringList SaveExtensions(int Mode, int TypePosition) {
  if (Mode == bmSaveWorkGroup) return {QStringLiteral("mvg")};
  return TypePosition == 1 ? QStringList{QStringLiteral("jwc"), QStringLiteral("mvk")}
                           : QStringList{QStringLiteral("mvk"), QStringLiteral("jwc")};
}

}  // namespace

void TBrows::SetDataDir(const QString& Dir) {
  DataDir = Dir.endsWith(QLatin1Char('/')) ? Dir : Dir + QLatin1Char('/');
  Folders.Load(DataDir);
  LoadedFolders = Folders;
  RebuildFolderMenu();
}

void TBrows::done(int Result) {
  // Registered-folder changes are kept however the browser closes; files
  // nobody changed are not written.
  const bool Changed = Folders.Names != LoadedFolders.Names || Folders.Paths != LoadedFolders.Paths;
  QString Error;
  if (!DataDir.isEmpty() && Changed && !Folders.Save(DataDir, &Error)) {
    mvk::ShowError(QStringLiteral("登録フォルダを保存できませんでした\n") + Error);
  }
  for (int Slot = 0; Slot <= SlotCount; ++Slot) ClearPreviewCanvas(Slot);
  QDialog::done(Result);
}

QString SaveTargetName(int Mode, int TypePosition, const QString& Name) {
  const QStringList Known = SaveExtensions(Mode, TypePosition);
  // The writer is chosen by the extension, so a name without one of the
  // type's extensions gets the chosen type's rather than being saved under
  // a name no writer knows.
  if (Known.contains(QFileInfo(Name).suffix(), Qt::CaseInsensitive)) return Name;
  return Name + QLatin1Char('.') + Known.first();
}

// The file the name box names: a typed absolute path as it stands, a name
// (or a path below the shown folder) in the shown folder. Empty, after
// saying why, when it cannot name a file there.
QString TBrows::TypedTarget() {
  const QString Name = FNameED->text();
  const bool Absolute = QDir::isAbsolutePath(Name);
  QString Folder = ShellComboBox1->PathText();
  if (!Absolute && !QFileInfo(Folder).isDir()) {
    mvk::ShowMessage(QStringLiteral("ここは架空のフォルダです"));
    return QString();
  }
  if (Name.isEmpty()) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("ファイル名が入っていません"));
    return QString();
  }
  if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
  const QString Target = Absolute ? Name : Folder + Name;
  const QString TargetFolder = QFileInfo(Target).absolutePath();
  if (!QFileInfo(TargetFolder).isDir()) {
    mvk::Beep();
    mvk::ShowError(TargetFolder + QStringLiteral("\r指定フォルダが見つかりません"));
    return QString();
  }
  return Target;
}

void TBrows::OKSBClick() {
  const QString Target = TypedTarget();
  if (Target.isEmpty()) return;
  // A folder typed into the name box is where the user wants to look.
  if (QFileInfo(Target).isDir()) {
    JumpToFolder(Target);
    FNameED->clear();
    return;
  }
  if (SaveMode()) {
    const QString Saved = SaveTargetName(BrowseMode, FileTypeCB->currentIndex(), Target);
    FileNames = QStringList{Saved};
    if (QFileInfo::exists(Saved)) {
      mvk::Beep();
      const mvk::TModalResult Answer =
          mvk::Ui().MessageBox(Saved + QStringLiteral(" ファイルは既に存在します。上書きしますか？"), QString(),
                               mvk::TMsgButtons::YesNo, mvk::TMsgIcon::Information);
      if (Answer != mvk::mrYes) return;
    }
    done(mvk::mrOk);
    return;
  }
  const QStringList Selected = FileListView->SelectedPaths();
  if (Selected.size() >= 2 && ViewMode == 1) {
    FileNames = Selected;
    done(mvk::mrOk);
    return;
  }
  // Something under the name that is no file to read (a pipe, a device, a
  // link to nowhere) is named for what it is, not as missing.
  QFile Probe;
  QString Reason;
  if (!QFileInfo(Target).isFile() && !mvk::OpenRegularFile(Target, Probe, Reason)) {
    const QFileInfo Named(Target);
    const bool Missing = !Named.exists() && !Named.isSymLink();
    mvk::Beep();
    mvk::ShowError(Target + QStringLiteral("\r") + (Missing ? QStringLiteral("指定ファイルが見つかりません") : Reason));
    return;
  }
  FileNames = QStringList{Target};
  done(mvk::mrOk);
}

void TBrows::FileListViewDblClckExec(const QString& Path) {
  if (SaveMode()) return;
  FileNames = QStringList{Path};
  done(mvk::mrOk);
}

void TBrows::MvkShellListView1PathChange(const QString& Folder) {
  FileListView->GoToPath(Folder);
  if (Activated) {
    FileListView->setFocus();
    if (ViewMode != 1) SetViewMode(ViewMode, true);
  }
  if (SaveMode()) return;
  FNameED->clear();
  if (N1->isChecked()) {
    ClearPreviewCanvas(PreviewSlot);
    PrevCanvas->Invalidate();
  }
}

void TBrows::FileTypeCBChange() {
  FileListView->SetFileKinds(FileKindsOfType(FileTypeCB->currentText()));
  // The extension of the name, not of a folder of a path typed before it.
  const QString Name = FNameED->text();
  const int Dot = Name.indexOf(QLatin1Char('.'), Name.lastIndexOf(QLatin1Char('/')) + 1);
  if (FileTypeCB->count() == 2 && Dot >= 0) {
    FNameED->setText(Name.left(Dot) +
                     (FileTypeCB->currentIndex() == 1 ? QStringLiteral(".jwc") : QStringLiteral(".mvk")));
  }
  SetViewMode(ViewMode, true);
}

void TBrows::MakeNewDirClick() {
  const QString Folder = ShellComboBox1->PathText();
  if (!QFileInfo(Folder).isDir()) {
    mvk::ShowMessage(QStringLiteral("ここにフォルダは作成できません"));
    return;
  }
  QString Name;
  if (!mvk::Ui().InputBox(QStringLiteral("新規フォルダの作成"), QStringLiteral("フォルダ名"), Name)) return;
  if (Name.isEmpty()) return;
  if (!Name.contains(QLatin1Char('/')) && QDir(Folder).mkdir(Name)) {
    MvkShellListView1->ReloadFolder();
    return;
  }
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("不正な名前のためフォルダを作成できませんでした！名前が重複している可能性があります。"));
}

// ------------------------------------------------------- registered folders

void TBrows::RebuildFolderMenu() {
  UsesFldPM->clear();
  for (int i = 0; i < Folders.Count(); ++i) {
    UsesFldPM->addAction(Folders.Names[i], this, [this, i] { UsesdFolderClick(i); });
  }
}

void TBrows::UsUsedSBClick() { UsesFldPM->popup(UsUsedSB->mapToGlobal(QPoint(0, 20))); }

void TBrows::UsesdFolderClick(int Index) {
  if (Index < 0 || Index >= Folders.Count()) return;
  JumpToFolder(Folders.Paths[Index]);
}

void TBrows::JumpToFolder(const QString& Path) {
  QString Error;
  if (!QFileInfo(Path).isDir() || !ShellComboBox1->GoToPath(Path, Error)) {
    mvk::Beep();
    mvk::ShowError(Path + QStringLiteral("\r指定フォルダが見つかりません"));
    return;
  }
  MvkShellListView1->GoToPath(ShellComboBox1->PathText());
}

void TBrows::FldOpenClick() {
  const QString Path = ShellComboBox1->PathText();
  TUsesdFldAddDlg Dlg(ShellDisplayName(Path), Path, this);
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return;
  Folders.Add(Dlg.NameED->text(), ShellComboBox1->PathText());
  RebuildFolderMenu();
}

void TBrows::N5Click() {
  TUsesdFldCDlg Dlg(Folders, this);
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return;
  Folders = Dlg.Folders;
  RebuildFolderMenu();
}
