// A new untitled drawing: the installation's document defaults from the
// settings, the drawing defaults from the environment file, and the
// settings template that every later drawing copies.

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLineEdit>
#include <QToolButton>

#include "core/MvkNewDrawing.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/MvkSettingsKeys.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "platform/Cp932.h"
#include "platform/DesktopRegistration.h"
#include "platform/RegistryStore.h"
#include "platform/UiServices.h"

namespace {

// What was done, for the message: the files and the tools that were not
// there to make the change known to the desktop.
QString DesktopRegistrationDetails(const mvk::TDesktopRegistration& Done, const QString& FilesLabel) {
  QString Text;
  if (!Done.Files.isEmpty()) Text += QLatin1Char('\n') + FilesLabel + QLatin1Char('\n') + Done.Files.join(QLatin1Char('\n'));
  if (!Done.MissingTools.isEmpty()) {
    Text += QStringLiteral("\n次のツールはインストールされていないため実行していません：") +
            Done.MissingTools.join(QStringLiteral("、"));
  }
  return Text;
}

// The dialogs start in the last folder a drawing was opened from. The
// stored default, the program folder, holds no drawings (and may be a
// build folder): they start in the user's documents folder instead.
QString DialogStartFolder(const QString& Stored, const QString& ProgramFolder) {
  const QFileInfo Folder(Stored);
  if (!Stored.isEmpty() && Folder.isDir() &&
      QDir::cleanPath(Folder.absoluteFilePath()) != QDir::cleanPath(QFileInfo(ProgramFolder).absoluteFilePath())) {
    return Stored;
  }
  QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!QFileInfo(Documents).isDir()) Documents = QDir::homePath();
  return Documents + QLatin1Char('/');
}

}  // namespace

bool TMainForm::CreateFirstDocument(bool DuringStartup) {
  if (CurrentValue.CurrentDoc != nullptr) SaveDocumentState();
  TMvkWorkData& Doc = AppendDocument(kUntitledName, kUntitledName);
  MakeCurrent(Doc);
  AddTab(kUntitledName);
  TabClickCount = 1;
  if (!ReadDocumentDefaults(DuringStartup)) return false;

  // The canvas starts the drawing with nothing of an earlier one.
  for (auto& List : CanvasP->CopyLists) List->FreeAll();
  CanvasP->InputFlags &= static_cast<uint8_t>(~(1u << ifCopyPending));
  CanvasP->SurveyPoints->clear();

  const TStartupEnvironment Env = LoadStartupEnvironment(Settings.InitFile, AppDirValue, Doc);
  if (Env.InitFileMissing) {
    mvk::Beep();
    mvk::ShowMessage(MissingEnvironmentMessage(Settings.InitFile));
  }
  // A refused file, or values of a file read that took their defaults.
  if (!Env.Result.Message.isEmpty()) mvk::ShowMessage(Env.Result.Message);
  ApplyEnvironmentFile();

  ResetWindowForEmptyDrawing();
  SetStartValues(Doc);
  // Every drawing read later starts from these values for whatever its
  // file does not hold.
  SettingsTemplateDoc->FileName = Settings.InitFile.toStdString();
  SettingsTemplateDoc->FilePath = Settings.InitFile.toStdString();
  SettingsTemplateDoc->Assign(Doc);
  CurrentValue.Modified = false;
  CurrentValue.CurrentFilePath = kUntitledName;
  CurrentValue.CurrentFileName.clear();
  setWindowTitle(QStringLiteral("MORVEK - ") + kUntitledName);
  MenuP->ClearComboItems();
  MakePaperFrame(false);
  ScaleBoxClick();
  return true;
}

// The settings a new drawing starts from. A store that cannot be read ends
// the program while it starts; later it must not take the open drawings
// with it, so the message is shown and the values read before stay.
bool TMainForm::ReadDocumentDefaults(bool DuringStartup) {
  TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  if (const TSettingsStatus Status = Settings.ReadDocumentDefaults(); !Status) {
    QString Text = mvksettings::kRegistryMissingMessage;
    if (!Status.Error.isEmpty()) Text += QLatin1Char('\n') + Status.Error;
    mvk::Ui().MessageBox(Text, QString(), mvk::TMsgButtons::Yes, mvk::TMsgIcon::Error);
    if (DuringStartup) return false;
  } else if (!Settings.FileTypeSetExists) {
    const mvk::TModalResult Answer = mvk::Ui().MessageBox(
        QStringLiteral("このデスクトップにMORVEKとjwc・mvk・mvgファイルの関連付けを登録します"
                       "（ファイルを開くプログラムとしてMORVEKを登録します）。　"
                       "以後この設定の変更は【オプション】コマンドにあります。"),
        QStringLiteral("初期設定－jwcファイルの関連付け（アイコン登録）設定"), mvk::TMsgButtons::YesNo,
        mvk::TMsgIcon::Question);
    if (Answer == mvk::mrYes) AssociateJwcFiles(true);
    Settings.MarkFileTypeAsked();
    Settings.FileTypeSetExists = true;
  }
  Doc.PaperSizeIndex = static_cast<uint8_t>(std::clamp(Settings.PaperSize, 0, 8));
  OpenDialogDir = DialogStartFolder(Settings.InitialDir, AppDirValue);
  SaveDialogDir = OpenDialogDir;
  Doc.DimLineSettings = Settings.DimLineSettings();
  return true;
}

bool TMainForm::LoadEnvironmentFile(const QString& FileName) {
  const TEnvReadResult Result = ReadEnvironmentFile(FileName, *CurrentValue.CurrentDoc);
  if (!Result.Message.isEmpty()) mvk::ShowMessage(Result.Message);
  if (!Result.Ok()) return false;
  ApplyEnvironmentFile();
  return true;
}

// What follows reading an environment file into the current document: its
// program-wide tables, the window, and the text base offsets.
void TMainForm::ApplyEnvironmentFile() {
  const TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  EnvTables.LayerColors = Doc.LayerColors;
  EnvTables.LayerLineTypes = Doc.LayerLineTypes;
  EnvTables.LayerCommands = Doc.LayerCommands;
  EnvTables.SwitchTables = Doc.SwitchTables;
  EnvTables.CommandWriteLayers = Doc.CommandWriteLayers;
  LoadDocumentState(false);
  PickTextOffsets();
}

void TMainForm::ResetWindowForEmptyDrawing() {
  TCurrentDocValues& C = CurrentValue;
  CanvasP->CurLayer = 0;
  C.GroupWriteLayers[CanvasP->CurGroup] = 0;
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      C.LayerVisible[g][l] = 1;
      C.LayerSearchable[g][l] = 1;
    }
  }
  LayerNameEdit->setText(mvk::Cp932ToQString(C.LayerNameTable[0][0]));
  for (int i = 0; i < 16; ++i) DrawingValues.PrintSetMasks[i] = 0;
  C.InvScale = CanvasP->DrawScale != 0 ? 1.0L / CanvasP->DrawScale : 1.0L;
  if (GroupDialog != nullptr) GroupDialog->LoadGroupStates();
}

// The per-drawing values that the environment file does not hold, set on
// the window side and handed to the document at once.
void TMainForm::SetStartValues(TMvkWorkData& Doc) {
  ServicesValue.Commands->ResetRememberedValues();
  CommandValue.TextAngle = 0.0;
  CurrentValue.SurveyAxisAngle = 0.0f;
  // The text-kind box, the kind the commands place and the drawing's own
  // choice all start on the second entry.
  if (ToolDialog != nullptr) {
    ToolDialog->SetCharType(2);
  } else {
    CurrentValue.CharTypeIndex = 1;
  }
  SetDrawingStartValues(DrawingValues);
  StoreDrawingValues(Doc);
  Doc.CharTypeIndex = CurrentValue.CharTypeIndex;
  Doc.SurveyAxisAngle = CurrentValue.SurveyAxisAngle;
  CurrentValue.DrawingMemo.clear();
}

// The text base offsets in use, picked by the base point (1..9).
void TMainForm::PickTextOffsets() {
  const TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  const auto& T = Doc.TextAnchorOffsets;
  switch (Doc.TextAnchor) {
    case 1: case 2: case 3: CurrentTextOffsetY = T[3]; break;
    case 4: case 8: case 9: CurrentTextOffsetY = T[4]; break;
    case 5: case 6: case 7: CurrentTextOffsetY = T[5]; break;
    default: return;
  }
  switch (Doc.TextAnchor) {
    case 1: case 7: case 8: CurrentTextOffsetX = T[0]; break;
    case 2: case 6: case 9: CurrentTextOffsetX = T[1]; break;
    default: CurrentTextOffsetX = T[2]; break;
  }
}

// The association is this desktop's (a desktop entry and MIME types for
// the user, through the XDG tools); the classes root of the registry store
// keeps the keys that tell it was registered.
void TMainForm::AssociateJwcFiles(bool Register) {
  mvk::TRegistry Reg(mvk::HKEY_CLASSES_ROOT);
  if (!Register) {
    Reg.DeleteKey(QStringLiteral("\\.jwc"));
    Reg.DeleteKey(QStringLiteral("\\JWCfile"));
    Reg.CloseKey();
    const mvk::TDesktopRegistration Done = mvk::UnregisterDesktopAssociation();
    mvk::ShowInformation(QStringLiteral("MORVEKとjwc・mvk・mvgファイルの関連付けをこのデスクトップから解除しました。") +
                         DesktopRegistrationDetails(Done, QStringLiteral("削除したファイル：")));
    return;
  }
  const QString Program = QCoreApplication::applicationFilePath();
  if (!Reg.KeyExists(QStringLiteral("\\JWCfile"))) {
    const auto Write = [&Reg](const char* Key, const QString& Value) {
      if (Reg.OpenKey(QString::fromLatin1(Key), true)) Reg.WriteString(QString(), Value);
    };
    Write("\\JWCfile", QStringLiteral("JW_CADﾃﾞｰﾀﾌｧｲﾙ"));
    Write("\\JWCfile\\DefaultIcon", Program + QStringLiteral(",2"));
    Write("\\JWCfile\\Shell", QString());
    Write("\\JWCfile\\Shell\\Open\\Command", QLatin1Char('"') + Program + QStringLiteral("\" %1"));
    Write("\\.jwc", QStringLiteral("JWCfile"));
    Reg.CloseKey();
  }
  const mvk::TDesktopRegistration Done = mvk::RegisterDesktopAssociation(Program);
  if (!Done.Ok) {
    mvk::ShowError(QStringLiteral("ファイルの関連付けを登録できませんでした。\n") + Done.Error);
    return;
  }
  mvk::ShowInformation(QStringLiteral("MORVEKとjwc・mvk・mvgファイルをこのデスクトップで関連付けました。") +
                       DesktopRegistrationDetails(Done, QStringLiteral("登録したファイル：")));
}
