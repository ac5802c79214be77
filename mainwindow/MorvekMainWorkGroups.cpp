// Work groups: the .mvg list of open drawings, saved and opened again.
//
// The file is text lines ended by CR LF: "Mvk_Work_Group", the memo, then
// one drawing path per line in tab order; Shift-JIS, or UTF-8 behind the
// byte order mark when a path does not fit Shift-JIS (platform/StoredLines.h).
// A saved group is a new document, written so whatever the file held; a
// group is read in whatever encoding it was written in.

#include <QFile>
#include <cerrno>
#include <QFileInfo>

#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/SafeSaveFile.h"
#include "platform/StoredLines.h"
#include "platform/UiServices.h"
#include "platform/RegularFile.h"

namespace {

const QString kWorkGroupMark = QStringLiteral("Mvk_Work_Group");

bool WriteWorkGroupFile(const QString& FileName, const QStringList& Lines) {
  QString Error;
  if (mvk::SaveFileContents(FileName, mvk::EncodeStoredLines(Lines), &Error)) return true;
  mvk::ShowError(QStringLiteral("ワークグループファイル\n") + FileName +
                 QStringLiteral("\nを保存できません。\n") + Error);
  return false;
}

// Every member that cannot be opened is named in one message rather than
// one box each; one missing file reads "ワークグループ内のファイル", a line
// break, its path and "は見つかりませんでした", several are listed line by
// line in its place.
void ReportSkippedMembers(const QStringList& Missing, const QStringList& NotFiles) {
  QString Text;
  if (!Missing.isEmpty()) {
    Text += QStringLiteral("ワークグループ内のファイル\n") + Missing.join(QLatin1Char('\n')) +
            QStringLiteral("は見つかりませんでした");
  }
  if (!NotFiles.isEmpty()) {
    if (!Text.isEmpty()) Text += QStringLiteral("\n\n");
    Text += QStringLiteral("ワークグループ内の次の項目は図面ファイルではないため開きませんでした\n") +
            NotFiles.join(QLatin1Char('\n'));
  }
  if (!Text.isEmpty()) mvk::ShowMessage(Text);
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
  // A FIFO or a device would block or never end: only a regular file of a
  // size a group can have is read.
  mvk::TStoredLines Group;
  QString Reason;
  if (mvk::ReadStoredLines(FileName, mvk::kMaxStoredLinesBytes, Group, Reason) != mvk::TStoredRead::Read) {
    if (Reason.isEmpty()) Reason = mvk::ReadRefusal(FileName, ENOENT);
    mvk::ShowError(QStringLiteral("ワークグループファイル\n") + FileName +
                   QStringLiteral("\nを開くことができません。\n") + Reason);
    return false;
  }
  if (Group.Lines.value(0) != kWorkGroupMark) {
    mvk::ShowError(QStringLiteral("ワークグループファイル\n") + FileName +
                   QStringLiteral("\nはワークグループファイルではありません。"));
    return false;
  }
  const QString MemoLine = Group.Lines.value(1);
  Memo = TrimMemo ? MemoLine.trimmed() : MemoLine;
  QStringList Missing;
  QStringList NotFiles;
  for (const QString& Path : Group.Lines.mid(2)) {
    if (Path.isEmpty()) continue;
    const QFileInfo Member(Path);
    if (!Member.exists()) {
      Missing << Path;
    } else if (!Member.isFile()) {
      NotFiles << Path;
    } else {
      OpenDrawing(Path, -1);
    }
  }
  ReportSkippedMembers(Missing, NotFiles);
  if (Remember) AddRecentGroup(FileName);
  return true;
}
