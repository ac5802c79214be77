// Opening a drawing as a new document or into the current one, the file
// browser and the open dialog that choose what to open, a second program
// instance on a drawing, and the file component's events.

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/MvkNewDrawing.h"
#include "core/MvkImage.h"
#include "core/PictureCache.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/BmpNotFndDlg.h"
#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/ProgramInstance.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

bool IsNativeOrJwc(const QString& FileName) {
  return FileName.endsWith(QLatin1String(".mvk"), Qt::CaseInsensitive) ||
         FileName.endsWith(QLatin1String(".$vk"), Qt::CaseInsensitive) ||
         FileName.endsWith(QLatin1String(".jwc"), Qt::CaseInsensitive);
}

// The entities of the current lists before a merge: the merge's undo step
// takes back exactly those that are not among them afterwards.
using TListSnapshot = std::array<std::unordered_set<const TMvkData*>, 10>;

TListSnapshot SnapshotLists(const std::array<TMvkList*, 10>& Lists) {
  TListSnapshot Snapshot;
  for (std::size_t k = 0; k < Lists.size(); ++k) {
    if (!Lists[k]) continue;
    for (int i = 0; i < Lists[k]->Count(); ++i) Snapshot[k].insert(Lists[k]->Item(i));
  }
  return Snapshot;
}

bool SameFile(const QString& A, const QString& B) {
  const QString CanonicalA = QFileInfo(A).canonicalFilePath();
  return !CanonicalA.isEmpty() && CanonicalA == QFileInfo(B).canonicalFilePath();
}

const QString kParcelMissingPoints =
    QStringLiteral(" は画地登録された測点が欠如しています。　この画地を削除します。");

}  // namespace

bool TMainForm::OpenDrawing(const QString& FileName, int Mode, bool AskIfOpen) {
  if (Mode == -1 && AskIfOpen && !OpenSecondCopy(FileName)) return false;
  const QString Name = QFileInfo(FileName).fileName();
  MenuP->ShowPrompt(false, QStringLiteral("読込中：") + Name, false);
  Gauge->setValue(0);
  Gauge->show();
  // A drawing opened in a tab of its own becomes current, as a chosen tab
  // does: a command under way ends first.
  if (Mode == -1 && (CommandValue.CmdMode != 0 || MenuP->MenuLevel != 0)) EndCommandForOtherDrawing();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SaveDocumentState();
  TMvkWorkData* Kept = CurrentValue.CurrentDoc;
  if (Mode == -1) {
    MakeCurrent(AppendDocument(Name, FileName));
  }
  const TListSnapshot Before = Mode >= 0 ? SnapshotLists(CurrentValue.CurLists) : TListSnapshot{};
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
  // Pictures read without their window get their stored frame back and
  // their pixels, shared between pictures of one file and bounded for the
  // whole drawing.
  if (TMvkList* Images = CurrentValue.CurLists[lkImages]) {
    for (int i = 0; i < Images->Count(); ++i) {
      if (Images->Item(i)->State == stJustInserted) Images->Item(i)->State = stNormal;
    }
    if (const int Left = LoadDrawingPictures(*Images, MaxDrawingPicturePixels); Left > 0) {
      mvk::ShowMessage(QStringLiteral("図面の画像が合計で大きすぎるため、%1個の画像を表示しません。").arg(Left));
    }
  }
  if (CurrentValue.CurLists[lkPaints] != nullptr && !CurrentValue.CurLists[lkPaints]->Empty()) {
    PaintSwitchOn = true;
  }
  OpenDialogDir = Path;
  NoteFileDialogFolder(QFileInfo(FileName).absolutePath());
  if (Mode == -1) GiveStatesToStatelessDrawing(*CurrentValue.CurrentDoc);
  RemoveParcelsWithMissingPoints();
  // The first pick and the first repair ask the lists' grids: made aside
  // while the drawing is first painted, they hold up neither that paint
  // nor the first edit.
  for (const auto& List : CurrentValue.CurrentDoc->Lists) List->MakeIndexAside();
  LoadDocumentState(true);
  if (Mode >= 0) {
    // A merge changes the drawing: one undo step takes back what it added,
    // and closing asks to save it.
    for (std::size_t k = 0; k < Before.size(); ++k) {
      TMvkList* List = CurrentValue.CurLists[k];
      if (!List) continue;
      for (int i = 0; i < List->Count(); ++i) {
        TMvkData* Item = List->Item(i);
        if (!Before[k].contains(Item)) CanvasP->LogChange(Item, ckAdded, static_cast<uint8_t>(k));
      }
    }
    CommitUndo(QStringLiteral("ファイル合成"));
    SetModified(true);
  }
  if (Mode == -1) {
    AddTab(CurrentValue.CurrentFileName);
    TabClickCount = 1;
    if (IsNativeOrJwc(FileName)) CurrentValue.CurrentFilePath = Path + CurrentValue.CurrentFileName;
    PickTextOffsets();
    CanvasP->ResetView(CommandValue.MousePixel.x(), CommandValue.MousePixel.y());
    CurrentValue.Modified = false;
    StampFile(*CurrentValue.CurrentDoc, CurrentValue.CurrentFilePath);
    if (Settings.File000Save) AddToRecentLog(FileName);
    Settings.WriteInitialDir(Path);
    AddRecentFile(FileName, false);
  }
  return true;
}

bool TMainForm::OpenSecondCopy(const QString& FileName) {
  for (std::size_t i = 0; i < DocumentList.size(); ++i) {
    if (!SameFile(QString::fromStdString(DocumentList[i]->FilePath), FileName)) continue;
    const mvk::TModalResult Answer = mvk::AskYesNoCancel(
        QStringLiteral("このファイルは既に開いています。\n") + FileName +
        QStringLiteral("\n\nもう一つ別のタブに開きますか？\n"
                       "［はい］もう一つ開く　［いいえ］開いているタブに切り替える"));
    if (Answer == mvk::mrYes) return true;
    if (Answer == mvk::mrNo) ShowDocument(static_cast<int>(i));
    return false;
  }
  return true;
}

bool TMainForm::ReadByExtension(const QString& FileName, int Mode, QString& Path) {
  Path.clear();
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

bool TMainForm::LoadWorkGroup(const QString& FileName, QString& Memo) {
  return ReadWorkGroup(FileName, Memo, true, true);
}

// Until the browsers' own file browser is there, a standard file dialog
// chooses the files.
std::unique_ptr<TBrowserService> TMainForm::NewFileDialogBrowser() {
  return std::make_unique<TFileDialogBrowser>();
}

void TMainForm::OpenFilesDialog(int Mode) {
  QStringList Files;
  if (!BrowseFiles(Mode, Files, FileDialogStartFolder() + QLatin1Char('/'))) return;
  for (const QString& Path : Files) {
    if (Path.endsWith(QLatin1String(".mvg"), Qt::CaseInsensitive)) {
      WorkGroupPath = Path;
      LoadWorkGroup(Path, WorkGroupMemo);
    } else {
      OpenDrawing(Path, Mode);
    }
  }
}

void TMainForm::OpenDxfSxfDialog(int Kind) {
  TFileDialogRequest Request;
  Request.Filter = Kind == 1 ? QStringLiteral("DXF形式|*.dxf")
                             : QStringLiteral("SXFファイル|*.sfc;*.p21|フィーチャコメント(*.sfc)|*.sfc|"
                                              "STEP/AP202(*.p21)|*.p21");
  const QStringList Files = RunFileDialog(Request);
  if (!Files.isEmpty()) OpenDrawing(Files.first(), -1);
}

bool TMainForm::BrowseFiles(int Mode, QStringList& Files, const QString& Folder) {
  TBrowseRequest Request;
  Request.Mode = Mode;
  if (Mode == 10) {
    // Batch files: always the list, in the external transforms' folder.
    Request.ViewType = 1;
    Request.Folder = Settings.JwGaihenDir;
  } else {
    Request.ViewType = Settings.BrowsType;
    if (!Files.isEmpty()) Request.FileName = Files.first();
    Request.Memo = mvk::Cp932ToQString(CurrentValue.DrawingMemo);
    Request.Folder = Folder;
  }
  TBrowseResult Result;
  Result.ViewMode = Request.ViewType;
  const bool Ok = ServicesValue.Browsers->Browse(Request, Result);
  if (Mode != 10) Settings.BrowsType = Result.ViewMode >= 1 && Result.ViewMode <= 4 ? Result.ViewMode : 1;
  if (!Ok) return false;
  Files = Result.Files;
  if (Mode == 9) CurrentValue.DrawingMemo = mvk::Cp932Truncate(mvk::QStringToCp932(Result.Memo), 64);
  return true;
}

// The program is started again on the chosen drawing, which arrives as its
// one command-line argument.
void TMainForm::OpenInNewInstance() {
  QStringList Files;
  if (!BrowseFiles(-1, Files, FileDialogStartFolder() + QLatin1Char('/')) || Files.isEmpty()) return;
  if (!StartProgramInstance(QCoreApplication::applicationFilePath(), {Files.first()}, AppDirValue)) {
    mvk::ShowError(QStringLiteral("MORVEKを起動できませんでした。\n") + Files.first());
  }
}

void TMainForm::BindFileCtrlEvents() {
  InstallPictureDialogs(MvkFileCtrl1, this);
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
  // The component has already told the user what went wrong and why; a
  // second box would only say that it went wrong.
  MvkFileCtrl1.OnMvkSaveError = [this](TMvkFileCtrl*, int32_t) { Gauge->hide(); };
  MvkFileCtrl1.OnGaugeMaxValKnow = [this](TMvkFileCtrl*, int32_t Value) { Gauge->setMaximum(Value); };
  MvkFileCtrl1.OnGaugeProgress = [this](TMvkFileCtrl*, int32_t Value) { Gauge->setValue(Value); };
  MvkFileCtrl1.OnStatusBarMessage = [this](TMvkFileCtrl*, const QString& Msg) {
    SetStatusPanel(1, Msg);
    StatusBar->repaint();
  };
}
