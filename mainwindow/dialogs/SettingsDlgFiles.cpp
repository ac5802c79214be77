// The settings dialog's environment files: writing the pages as a file,
// reading a whole file into them, and taking only the text kinds of one.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>

#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsEnvironment.h"
#include "platform/UiServices.h"

namespace {

const QString kFilter = QStringLiteral("MORVEK環境ファイル|*.mvi");

// Says what there is to say about a file read, refused or not.
bool Reported(const TEnvReadResult& Result) {
  if (!Result.Message.isEmpty()) mvk::ShowMessage(Result.Message);
  return Result.Ok();
}

}  // namespace

void TInitSetDlg::AddFileButtons(QDialogButtonBox* Buttons) {
  // Outside startup mode no button is made and ReadInButton and WriteOutButton are not assigned
  // here, so check them before use.
  if (!StartupMode) return;
  // The action role neither accepts nor rejects the dialog, so it stays open after a file is read
  // or written.
  ReadInButton = Buttons->addButton(QStringLiteral("環境ﾌｧｲﾙ読込"), QDialogButtonBox::ActionRole);
  WriteOutButton = Buttons->addButton(QStringLiteral("環境ﾌｧｲﾙ書出"), QDialogButtonBox::ActionRole);
  for (QPushButton* B : {ReadInButton, WriteOutButton}) {
    // Push buttons in a dialog are auto-default, and Return typed in an edit could then press one
    // of these.
    B->setAutoDefault(false);
    B->setDefault(false);
  }
  connect(ReadInButton, &QPushButton::clicked, this, [this] { ReadInClicked(); });
  connect(WriteOutButton, &QPushButton::clicked, this, [this] { WriteOutClicked(); });
}

void TInitSetDlg::BindEnvironmentFile(const QString& FileName) {
  // The full path is kept while the title shows only the file name; AskFile offers that name again
  // when saving.
  BoundFile = FileName;
  setWindowTitle(QStringLiteral("起動時の環境設定-") + QFileInfo(FileName).fileName());
}

QString TInitSetDlg::AskFile(bool Save) {
  TFileDialogRequest Request;
  Request.Caption = Save ? QStringLiteral("環境ファイル書き出し") : QStringLiteral("環境ファイル読み込み");
  Request.Save = Save;
  Request.Filter = kFilter;
  // FileFolder moves only after a file was written, loaded or imported, so a cancelled or failed
  // try leaves the starting folder as it was.
  Request.Folder = FileFolder;
  if (Save) Request.FileName = QFileInfo(BoundFile).fileName();
  const QStringList Chosen = RunFileDialog(Request);
  return Chosen.isEmpty() ? QString() : Chosen.first();
}

void TInitSetDlg::WriteOutClicked() {
  const QString FileName = AskFile(true);
  if (FileName.isEmpty() || !SaveEnvironmentFile(FileName)) return;
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("環境ファイルを保存しました。ＯＫボタンを押すと終了次回から保存した環境で起動します。"));
}

void TInitSetDlg::ReadInClicked() {
  const QString FileName = AskFile(false);
  if (!FileName.isEmpty()) LoadEnvironmentFile(FileName);
}

void TInitSetDlg::KindImportClicked() {
  const QString FileName = AskFile(false);
  if (!FileName.isEmpty()) ImportTextKinds(FileName);
}

bool TInitSetDlg::SaveEnvironmentFile(const QString& FileName) {
  TSettingsValues Values;
  TTextKindChanges Changes;
  if (!Store(Values, Changes)) return false;
  // The values pass through a scratch document, so writing the file does not alter the open
  // drawing.
  TMvkWorkData Doc("", "");
  SettingsToEnvironment(Values, Doc);
  QString Error;
  if (!WriteEnvironmentFile(FileName, Doc, &Error)) {
    mvk::ShowError(QStringLiteral("環境ファイルを保存できません。\n\"") + FileName + QStringLiteral("\"\n") + Error);
    return false;
  }
  // The dialog is bound to the new file only once the write has succeeded; after a failure the
  // title and BoundFile still name the earlier one.
  BindEnvironmentFile(FileName);
  FileFolder = QFileInfo(FileName).absolutePath();
  return true;
}

bool TInitSetDlg::LoadEnvironmentFile(const QString& FileName) {
  TMvkWorkData Doc("", "");
  if (!Reported(ReadEnvironmentFile(FileName, Doc, TEnvReadMode::Dialog))) return false;
  // The PC settings' edits shown now stay with them.
  StorePrintSetting(ShownPrint);
  // Starting from Edited keeps what the file does not hold, such as the PC print settings; the
  // copy then overwrites the rest.
  TSettingsValues Values = Edited;
  EnvironmentToSettings(Doc, Values);
  // The file's print setting is number 0, so that is the one selected after loading.
  Values.PrintIndex = 0;
  Values.MarkSizeLimited = MarkSizeLimit->isChecked();
  // Copied before Load, so that SetKindsBefore receives the text kinds held before this file and
  // not the ones just read.
  const std::array<TCharSet, 12> Opened = Edited.CharSets;
  Load(Values, KindUse);
  SetKindsBefore(Opened);
  BindEnvironmentFile(FileName);
  FileFolder = QFileInfo(FileName).absolutePath();
  return true;
}

bool TInitSetDlg::ImportTextKinds(const QString& FileName) {
  // Reading into a local array means a refused file leaves the page unchanged. The import does not
  // bind the file, so the title and BoundFile stay.
  std::array<TCharSet, 12> Kinds{};
  if (!Reported(ReadEnvironmentTextKinds(FileName, Kinds))) return false;
  ShowTextKinds(Kinds);
  FileFolder = QFileInfo(FileName).absolutePath();
  return true;
}
