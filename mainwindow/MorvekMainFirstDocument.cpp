// A new untitled drawing: the installation's document defaults from the
// settings, the drawing defaults from the environment file, and the
// settings template that every later drawing copies.

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/MvkSettingsKeys.h"
#include "platform/Cp932.h"
#include "platform/RegistryStore.h"
#include "platform/UiServices.h"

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
  if (!Env.Result.Ok() && !Env.Result.Message.isEmpty()) mvk::ShowMessage(Env.Result.Message);
  ApplyEnvironmentFile();

  SettingsTemplateDoc->FileName = Settings.InitFile.toStdString();
  SettingsTemplateDoc->FilePath = Settings.InitFile.toStdString();
  SettingsTemplateDoc->Assign(Doc);

  ResetWindowForEmptyDrawing();
  SetStartValues(Doc);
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
    mvk::Ui().MessageBox(mvksettings::kRegistryMissingMessage, QString(), mvk::TMsgButtons::Yes,
                         mvk::TMsgIcon::Error);
    if (DuringStartup) return false;
  } else if (!Settings.FileTypeSetExists) {
    const mvk::TModalResult Answer = mvk::Ui().MessageBox(
        QStringLiteral("WindowsにMORVEKとjwcファイルの関連付けを登録します。　"
                       "以後この設定の変更は【オプション】コマンドにあります。"),
        QStringLiteral("初期設定－jwcファイルの関連付け（アイコン登録）設定"), mvk::TMsgButtons::YesNo,
        mvk::TMsgIcon::Question);
    if (Answer == mvk::mrYes) AssociateJwcFiles(true);
    Settings.MarkFileTypeAsked();
    Settings.FileTypeSetExists = true;
  }
  Doc.PaperSizeIndex = static_cast<uint8_t>(std::clamp(Settings.PaperSize, 0, 8));
  OpenDialogDir = Settings.InitialDir;
  SaveDialogDir = Settings.InitialDir;
  Doc.DimLineSettings = Settings.DimLineSettings();
  return true;
}

bool TMainForm::LoadEnvironmentFile(const QString& FileName) {
  const TEnvReadResult Result = ReadEnvironmentFile(FileName, *CurrentValue.CurrentDoc);
  if (!Result.Ok()) {
    if (!Result.Message.isEmpty()) mvk::ShowMessage(Result.Message);
    return false;
  }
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
}

// The per-drawing values that the environment file does not hold, set on
// the window side and handed to the document at once.
void TMainForm::SetStartValues(TMvkWorkData& Doc) {
  ServicesValue.Commands->ResetRememberedValues();
  TextAngle = 0.0;
  CurrentValue.SurveyAxisAngle = 0.0f;
  CurrentValue.CharTypeIndex = 1;
  PrintScale = 100;
  TDrawingValues& V = DrawingValues;
  V.CommandValues = TCommandValues{0.0L, {0, 0}, 1820.0};
  V.PrintFrameSize = 1;
  V.PrintFrameOrigin = TFPoint{};
  V.HatchValues.Values = {45.0f, 5.0f, 1.0f, 90.0f, 10.0f, 20.0f};
  V.HatchValues.Count = 100;
  V.ShadowLatitude = 36.0;
  V.ShadowDeclination = -23.45;
  V.ShadowPlaneHeight = 0.0;
  V.ShadowColor = 0xFFFFFF;
  StoreDrawingValues(Doc);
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

// The .jwc association lives in the classes root of the registry store.
void TMainForm::AssociateJwcFiles(bool Register) {
  mvk::TRegistry Reg(mvk::HKEY_CLASSES_ROOT);
  if (!Register) {
    Reg.DeleteKey(QStringLiteral("\\.jwc"));
    Reg.DeleteKey(QStringLiteral("\\JWCfile"));
    Reg.CloseKey();
    mvk::ShowInformation(QStringLiteral("MORVEKとjwcファイルの関連付けが解除されました。"
                                        "アイコンの変更は次回のWindows起動から有効になります。"));
    return;
  }
  if (!Reg.KeyExists(QStringLiteral("\\JWCfile"))) {
    const QString Program = QCoreApplication::applicationFilePath();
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
  mvk::ShowInformation(QStringLiteral("MORVEKとjwcファイルが関連付けられました。"
                                      "次回のWindows起動からjwcDファイルにアイコンが与えられます。"));
}
