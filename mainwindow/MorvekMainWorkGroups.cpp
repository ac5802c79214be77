// Work groups: the .mvg list of open drawings, saved and opened again.
//
// The file is text in the Shift-JIS code page, lines ended by CR LF:
// "Mvk_Work_Group", the memo, then one drawing path per line in tab order.

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

const QString kWorkGroupMark = QStringLiteral("Mvk_Work_Group");

bool WriteWorkGroupFile(const QString& FileName, const QStringList& Lines) {
  QSaveFile File(FileName);
  if (File.open(QIODevice::WriteOnly)) {
    const std::string Bytes =
        mvk::QStringToCp932(Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    File.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
    if (File.commit()) return true;
  }
  mvk::ShowError(QStringLiteral("ワークグループファイル\n") + FileName +
                 QStringLiteral("\nを保存できません。\n") + File.errorString());
  return false;
}

}  // namespace

void TMainForm::N55Click() {
  MenuP->SaveMenuState();
  TBrowseRequest Request;
  Request.Mode = 22;
  Request.ViewType = 1;
  Request.FileName = QFileInfo(WorkGroupPath).fileName();
  Request.Memo = WorkGroupMemo;
  Request.Folder = OpenDialogDir;
  TBrowseResult Result;
  Result.ViewMode = Request.ViewType;
  if (!ServicesValue.Browsers->Browse(Request, Result) || Result.Files.isEmpty()) return;
  WorkGroupPath = Result.Files.first();
  WorkGroupMemo = Result.Memo;

  SaveDocumentState();
  QStringList Lines{kWorkGroupMark, WorkGroupMemo};
  for (std::size_t i = 0; i < DocumentList.size(); ++i) {
    TMvkWorkData& Doc = *DocumentList[i];
    if (QString::fromStdString(Doc.FilePath) == kUntitledName) {
      if (Doc.Modified == 0) continue;
      ShowDocument(static_cast<int>(i));
      // A drawing whose save was cancelled or failed has no file to list.
      if (!SaveDrawing(false, false) || QString::fromStdString(Doc.FilePath) == kUntitledName) continue;
    }
    Lines << QString::fromStdString(Doc.FilePath);
  }
  if (!WriteWorkGroupFile(WorkGroupPath, Lines)) return;
  AddRecentGroup(WorkGroupPath);
  MenuP->RestoreMenuState();
}

void TMainForm::N57Click() {
  MenuP->SaveMenuState();
  TBrowseRequest Request;
  Request.Mode = 21;
  Request.ViewType = 1;
  Request.Folder = OpenDialogDir;
  TBrowseResult Result;
  Result.ViewMode = Request.ViewType;
  if (!ServicesValue.Browsers->Browse(Request, Result) || Result.Files.isEmpty()) return;
  WorkGroupPath = Result.Files.first();
  LoadWorkGroup(WorkGroupPath, WorkGroupMemo);
  MenuP->RestoreMenuState();
}

void TMainForm::ShowDocument(int Index) {
  SaveDocumentState();
  VisitDocument(Index, true);
}

bool TMainForm::ReadWorkGroup(const QString& FileName, QString& Memo, bool TrimMemo, bool Remember) {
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
  // Any other text file is not a work group: it is passed over silently.
  if (ReadLine() != kWorkGroupMark) return false;
  const QString MemoLine = ReadLine();
  Memo = TrimMemo ? MemoLine.trimmed() : MemoLine;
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
  File.close();
  if (Remember) AddRecentGroup(FileName);
  return true;
}
