// Saving the current drawing under its own or a new name.
//
// The document takes the new name (path, tab, caption) only once the file
// is written, and the modified flag is cleared only when the file holds the
// whole drawing: a failed, refused or cancelled write leaves the document
// exactly as it was.

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProgressBar>
#include <QTabBar>

#include "files/MvkJwcLosses.h"
#include "files/MvkNativeWriter.h"
#include "mainwindow/MvkSaveLosses.h"
#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "platform/UiServices.h"

namespace {

const QString kUnknownExtension =
    QStringLiteral("この拡張子では保存できません。\n"
                   "拡張子を .mvk .jwc .dxf .sfc .p21 のいずれかにしてください。\n");
const QString kNoOverwriteWriter =
    QStringLiteral("この形式の図面には上書保存できません。保存する名前を指定してください");

// The writer a file name asks for, by its extension without regard to case.
enum class TSaveKind { Native, Jwc, Dxf, Sxf, None };

TSaveKind SaveKindOf(const QString& Path) {
  const QString Suffix = QFileInfo(Path).suffix().toLower();
  if (Suffix == QLatin1String("mvk")) return TSaveKind::Native;
  if (Suffix == QLatin1String("jwc")) return TSaveKind::Jwc;
  if (Suffix == QLatin1String("dxf")) return TSaveKind::Dxf;
  if (Suffix == QLatin1String("sfc") || Suffix == QLatin1String("p21")) return TSaveKind::Sxf;
  return TSaveKind::None;
}

// Only the native and Jw_cad writers hold enough of a drawing to write it
// back under its own name; a DXF or SXF drawing (or an opened backup) is
// saved under a name the user chooses.
bool CanOverwrite(const QString& Path) {
  const TSaveKind Kind = SaveKindOf(Path);
  return Kind == TSaveKind::Native || Kind == TSaveKind::Jwc;
}

}  // namespace

bool TMainForm::SaveDrawing(bool Overwrite, bool UseSaveDialog) {
  const QString& Path = CurrentValue.CurrentFilePath;
  const bool Untitled = IsUntitledPath(Path);
  if (Overwrite && !Untitled && CanOverwrite(Path)) return WriteCurrentDrawing(Path, false);

  QString Target;
  if (Overwrite) {
    // Nothing to overwrite: the file browser asks for the name, offering a
    // native name in the drawing's own folder.
    QStringList Files;
    QString Folder = FileDialogStartFolder() + QLatin1Char('/');
    if (Untitled) {
      Files << kUntitledName + QLatin1Char('1');
    } else {
      mvk::SetStatusText(1, kNoOverwriteWriter);
      const QFileInfo Info(Path);
      Files << Info.completeBaseName() + QStringLiteral(".mvk");
      Folder = Info.absolutePath() + QLatin1Char('/');
    }
    if (!BrowseFiles(9, Files, Folder) || Files.isEmpty()) return false;
    Target = Files.first();
  } else if (!ChooseSaveName(UseSaveDialog, Target)) {
    return false;
  }
  // A name without extension is a native drawing.
  if (QFileInfo(Target).suffix().isEmpty()) Target += QStringLiteral(".mvk");
  if (SaveKindOf(Target) == TSaveKind::None) {
    mvk::ShowError(kUnknownExtension + Target);
    return false;
  }
  return WriteCurrentDrawing(Target, true);
}

bool TMainForm::ChooseSaveName(bool UseSaveDialog, QString& Target) {
  if (UseSaveDialog) {
    // The dialog offers the drawing's name in the format it is for, never
    // the name of the last export in another format, in the folder file
    // dialogs start in (the drawing's own).
    const QStringList Filters = QtNameFilters(SaveDialogFilter);
    const QString Extension = Filters.isEmpty() ? QString() : NameFilterExtensions(Filters.first()).value(0);
    const QString& Path = CurrentValue.CurrentFilePath;
    const QString Base = IsUntitledPath(Path) ? kUntitledName : QFileInfo(Path).completeBaseName();
    TFileDialogRequest Request;
    Request.Save = true;
    Request.Filter = SaveDialogFilter;
    Request.FileName = Extension.isEmpty() ? Base : Base + QLatin1Char('.') + Extension;
    // One question before a file is replaced: the writer asks its own about
    // this drawing's file changed since it was read.
    Request.MayReplace = [this](const QString& Chosen) {
      return WillAskOverwriteChanged(*CurrentValue.CurrentDoc, Chosen) || AskReplaceFile(Chosen);
    };
    const QStringList Files = RunFileDialog(Request);
    if (Files.isEmpty()) return false;
    Target = Files.first();
    SaveDialogFileName = Target;
    return true;
  }
  // The browser saves native drawings: a drawing read from another format
  // is offered under its name as a native file, never as the foreign file.
  QString Offered = CurrentValue.CurrentFileName;
  if (!Offered.isEmpty() && !CanOverwrite(Offered)) {
    Offered = QFileInfo(Offered).completeBaseName() + QStringLiteral(".mvk");
  }
  QStringList Files{Offered};
  // A drawing read from a file is offered beside that file, so that OK
  // saves it in place; an untitled one where the user last was.
  if (!BrowseFiles(9, Files, FileDialogStartFolder() + QLatin1Char('/')) || Files.isEmpty()) return false;
  Target = Files.first();
  return true;
}

bool TMainForm::WhileSaving(const QString& Name, const std::function<bool()>& Write) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Whoever asked for the save (the file category, a menu item, a closing
  // question), the panel shows its menu again afterwards.
  const TMenuPanel::TMenuState Shown = MenuP->ShownMenu();
  MenuP->ShowPrompt(false, QStringLiteral("保存中：") + Name, false);
  Gauge->setValue(0);
  Gauge->show();
  // The file takes the window's state of the drawing (layers, view, memo).
  SaveDocumentState();
  const bool Written = Write();
  Gauge->hide();
  QApplication::restoreOverrideCursor();
  MenuP->ShowMenu(Shown);
  return Written;
}

bool TMainForm::WriteCurrentDrawing(const QString& Path, bool NewName) {
  const TSaveKind Kind = SaveKindOf(Path);
  TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  bool Whole = true;
  if (!ConfirmLosses(Path, Whole)) return false;
  if (!ConfirmOverwriteChanged(Doc, Path)) return false;
  const QString Name = QFileInfo(Path).fileName();
  bool Written = false;
  switch (Kind) {
    case TSaveKind::Native:
      Written = WhileSaving(Name, [&] { return MvkFileCtrl1.WriteDrawing(Path, false, Doc); });
      break;
    case TSaveKind::Jwc:
      Written = WhileSaving(Name, [&] { return MvkFileCtrl1.WriteFile(Path, false, Doc); });
      break;
    case TSaveKind::Dxf:
    case TSaveKind::Sxf:
      // The export of the utility dialog writes to the save dialog's name.
      SaveDialogFileName = Path;
      Written = RunUtilityDialog(Kind == TSaveKind::Dxf ? 0 : 1);
      break;
    case TSaveKind::None: break;
  }
  if (!Written) return false;

  // A Jw_cad file without the paints, pictures and the like is not the
  // drawing: closing must still ask to save it.
  CurrentValue.Modified = !Whole;
  Doc.Modified = Whole ? 0 : 1;
  if (NewName) {
    setWindowTitle(QStringLiteral("MORVEK - ") + Name);
    AddRecentFile(Path, true);
  }
  TakeSavedName(Path);
  StampFile(Doc, Path);
  return true;
}

bool TMainForm::ConfirmLosses(const QString& Path, bool& Whole) {
  const TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  const TSaveKind Kind = SaveKindOf(Path);
  if (Kind == TSaveKind::Jwc) {
    const std::vector<TJwcLoss> Losses = ListJwcLosses(Doc);
    Whole = Losses.empty();
    return Whole || mvk::AskYesNo(JwcLossQuestion(Losses)) == mvk::mrYes;
  }
  if (Kind == TSaveKind::Native) {
    // Names and texts longer than their fields, or holding a zero byte.
    const QStringList Losses = NativeLossLines(Doc);
    Whole = Losses.isEmpty();
    return Whole || mvk::AskYesNo(NativeLossQuestion(Losses)) == mvk::mrYes;
  }
  if (Kind != TSaveKind::Dxf && Kind != TSaveKind::Sxf) return true;
  // An exchange file never holds the drawing's settings, so the drawing
  // stays modified whatever it contains.
  Whole = false;
  // The DXF export asks once its options say what it writes.
  if (Kind == TSaveKind::Dxf) return true;
  const TExchangeFormat Format = Kind == TSaveKind::Dxf ? TExchangeFormat::Dxf : TExchangeFormat::Sxf;
  const QStringList Losses = ExchangeLossLines(Doc, Format, Path);
  return Losses.isEmpty() || mvk::AskYesNo(ExchangeLossQuestion(Format, Losses)) == mvk::mrYes;
}

void TMainForm::StampFile(const TMvkWorkData& Doc, const QString& Path) {
  const QFileInfo Info(Path);
  if (!Info.isFile()) {
    FileStamps.erase(&Doc);
    return;
  }
  FileStamps[&Doc] = {Info.absoluteFilePath(), Info.size(), Info.lastModified().toMSecsSinceEpoch()};
}

bool TMainForm::WillAskOverwriteChanged(const TMvkWorkData& Doc, const QString& Path) const {
  const auto Stamp = FileStamps.find(&Doc);
  const QFileInfo Info(Path);
  if (Stamp == FileStamps.end() || !Info.isFile() || Stamp->second.Path != Info.absoluteFilePath()) {
    return false;
  }
  return Stamp->second.Size != Info.size() ||
         Stamp->second.Modified != Info.lastModified().toMSecsSinceEpoch();
}

bool TMainForm::ConfirmOverwriteChanged(const TMvkWorkData& Doc, const QString& Path) {
  if (!WillAskOverwriteChanged(Doc, Path)) return true;
  const QFileInfo Info(Path);
  return mvk::AskYesNo(Info.fileName() +
                       QStringLiteral(" は、この図面が読み込まれた後にほかのプログラムまたはほかのタブで"
                                      "変更されています。\n上書きすると、その変更は失われます。上書きしますか？")) ==
         mvk::mrYes;
}

void TMainForm::TakeSavedName(const QString& Path) {
  const QFileInfo Info(Path);
  TMvkWorkData& Doc = *CurrentValue.CurrentDoc;
  CurrentValue.CurrentFilePath = Path;
  CurrentValue.CurrentFileName = Info.fileName();
  Doc.FileName = Info.fileName().toStdString();
  Doc.FilePath = Path.toStdString();
  const int Tab = IndexOfDocument(&Doc);
  if (Tab >= 0 && Tab < FilesTC->count()) FilesTC->setTabText(Tab, Info.fileName());
  SaveDialogDir = Info.absolutePath() + QLatin1Char('/');
  NoteFileDialogFolder(Info.absolutePath());
}

// The file dialogs start beside the current drawing; an untitled one's
// where the user last chose, opened or saved a file, else in the folder
// the last run opened drawings from.
QString TMainForm::FileDialogFolder() const {
  const QString& Path = CurrentValue.CurrentFilePath;
  if (!IsUntitledPath(Path) && QFileInfo(Path).isAbsolute()) return QFileInfo(Path).absolutePath();
  if (const QString Last = LastFileDialogFolder(); !Last.isEmpty()) return Last;
  return OpenDialogDir;
}
