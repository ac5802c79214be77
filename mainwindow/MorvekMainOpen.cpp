// Opening a drawing as a new document or into the current one, and the
// work groups that list several drawings.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>

#include "core/MvkImage.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

// The extensions that open a drawing, compared without regard to case.
bool IsDrawingExtension(const QString& FileName) {
  static const char* const kExtensions[] = {".mvk", ".$vk", ".jwc", ".dxf", ".p21", ".sfc"};
  for (const char* E : kExtensions) {
    if (FileName.endsWith(QLatin1String(E), Qt::CaseInsensitive)) return true;
  }
  return false;
}

bool IsNativeOrJwc(const QString& FileName) {
  return FileName.endsWith(QLatin1String(".mvk"), Qt::CaseInsensitive) ||
         FileName.endsWith(QLatin1String(".$vk"), Qt::CaseInsensitive) ||
         FileName.endsWith(QLatin1String(".jwc"), Qt::CaseInsensitive);
}

const QString kParcelMissingPoints =
    QStringLiteral(" は画地登録された測点が欠如しています。　この画地を削除します。");

}  // namespace

bool TMainForm::OpenDrawing(const QString& FileName, int Mode) {
  const QString Name = QFileInfo(FileName).fileName();
  MenuP->ShowPrompt(false, QStringLiteral("読込中：") + Name, false);
  Gauge->setValue(0);
  Gauge->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SaveDocumentState();
  TMvkWorkData* Kept = CurrentValue.CurrentDoc;
  if (Mode == -1) {
    TMvkWorkData& Doc = AppendDocument(Name, FileName);
    Doc.Assign(*SettingsTemplateDoc);
    MakeCurrent(Doc);
  }
  QString Path;
  const bool Read = ReadByExtension(FileName, Mode, Path);
  Gauge->hide();
  QApplication::restoreOverrideCursor();
  if (!Read) {
    // The canvas lets go of the new document before it is freed.
    MakeCurrent(*Kept);
    if (Mode == -1) DocumentList.pop_back();
    CanvasP->Invalidate();
    return false;
  }
  // Pictures read without their window get their stored frame back.
  if (TMvkList* Images = CurrentValue.CurLists[lkImages]) {
    for (int i = 0; i < Images->Count(); ++i) {
      if (Images->Item(i)->State == stJustInserted) Images->Item(i)->State = stNormal;
    }
  }
  if (CurrentValue.CurLists[lkPaints] != nullptr && !CurrentValue.CurLists[lkPaints]->Empty()) {
    PaintSwitchOn = true;
  }
  OpenDialogDir = Path;
  RemoveParcelsWithMissingPoints();
  LoadDocumentState(true);
  if (Mode == -1) {
    AddTab(CurrentValue.CurrentFileName);
    TabClickCount = 1;
    if (IsNativeOrJwc(FileName)) CurrentValue.CurrentFilePath = Path + CurrentValue.CurrentFileName;
    PickTextOffsets();
    CanvasP->ResetView(CommandValue.MousePixel.x(), CommandValue.MousePixel.y());
    CurrentValue.Modified = false;
    Settings.WriteInitialDir(Path);
  }
  return true;
}

bool TMainForm::ReadByExtension(const QString& FileName, int Mode, QString& Path) {
  Path.clear();
  if (!IsDrawingExtension(FileName)) return false;
  // OLE objects of a native drawing are kept in frames over the canvas.
  MvkFileCtrl1.OleParent = CanvasBackP->size();
  return MvkFileCtrl1.ReadFile(FileName, Mode, Path, *CurrentValue.CurrentDoc) && !Path.isEmpty();
}

// A parcel is drawn through the survey points it names; one that names a
// point the drawing no longer has cannot be drawn or measured. Such
// parcels are taken out when the drawing is read, with one message naming
// them all, so that painting never has to change the drawing.
void TMainForm::RemoveParcelsWithMissingPoints() {
  TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  const auto HasPoint = [&Doc](int32_t Number) {
    return Number >= 0 && Number < static_cast<int32_t>(Doc.SurveyPoints.size()) &&
           Doc.SurveyPoints[static_cast<std::size_t>(Number)] != nullptr;
  };
  QString Names;
  std::erase_if(Doc.Parcels, [&](const std::unique_ptr<TMvkKakuti>& Parcel) {
    if (!Parcel || std::all_of(Parcel->Points.begin(), Parcel->Points.end(), HasPoint)) return false;
    const std::string Label = Parcel->NameLabel ? Parcel->NameLabel->Text : std::string();
    Names += QLatin1Char('[') + mvk::Cp932ToQString(Label) + QStringLiteral("] ");
    return true;
  });
  if (!Names.isEmpty()) mvk::ShowMessage(Names + kParcelMissingPoints);
}

// A work group file: "Mvk_Work_Group", the memo, then one drawing per line.
bool TMainForm::LoadWorkGroup(const QString& FileName, QString& Memo) {
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) {
    mvk::ShowError(QStringLiteral("ワークグループファイル\n") + FileName +
                   QStringLiteral("\nを開くことができません。"));
    return false;
  }
  const auto ReadLine = [&File] {
    QByteArray Line = File.readLine();
    while (Line.endsWith('\n') || Line.endsWith('\r')) Line.chop(1);
    return mvk::Cp932ToQString(Line.toStdString());
  };
  if (ReadLine() != QStringLiteral("Mvk_Work_Group")) return false;
  Memo = ReadLine().trimmed();
  while (!File.atEnd()) {
    const QString Path = ReadLine();
    if (Path.isEmpty()) continue;
    if (QFileInfo::exists(Path)) {
      OpenDrawing(Path, -1);
    } else {
      mvk::ShowMessage(QStringLiteral("ワークグループ内のファイル\n") + Path +
                       QStringLiteral("は見つかりませんでした"));
    }
  }
  return true;
}

void TMainForm::OpenFilesDialog(int) {}
void TMainForm::OpenDxfSxfDialog(int) {}
bool TMainForm::BrowseFiles(int, QStringList&, const QString&) { return false; }
void TMainForm::OpenInNewInstance() {}

void TMainForm::BindFileCtrlEvents() {
  MvkFileCtrl1.OnMvkReadError = [](TMvkFileCtrl*, int32_t Value) {
    mvk::Beep();
    if (Value == 10) {
      mvk::ShowError(QStringLiteral("このファイルは有効なMORVEKファイルではありません"));
      return;
    }
    const QString Version = QString::number((Value - 10000) / 100.0, 'f', 2);
    mvk::ShowError(QStringLiteral("このファイルはバージョン ") + Version +
                   QStringLiteral(" で作成されているため\n使用中のバージョン 2.70 では読みこめません。\n"
                                  "最新版にバージョンアップしてください。"));
  };
  MvkFileCtrl1.OnMvkSaveError = [](TMvkFileCtrl*, int32_t) { mvk::ShowMessage(QStringLiteral("SaveError")); };
  MvkFileCtrl1.OnGaugeMaxValKnow = [this](TMvkFileCtrl*, int32_t Value) { Gauge->setMaximum(Value); };
  MvkFileCtrl1.OnGaugeProgress = [this](TMvkFileCtrl*, int32_t Value) { Gauge->setValue(Value); };
  MvkFileCtrl1.OnStatusBarMessage = [this](TMvkFileCtrl*, const QString& Msg) { SetStatusPanel(1, Msg); };
}
