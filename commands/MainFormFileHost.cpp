#include "commands/MainFormFileHost.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPoint>
#include <QUrl>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "platform/UiServices.h"

namespace {

// The help's table of contents, beside the menu panel's pages in the
// program folder.
const QString kHelpTopicsPage = QStringLiteral("help/index.html");

}  // namespace

void TMainFormFileHost::SaveDocumentState() {
  if (Form.Current().CurrentDoc) Form.SaveDocumentState();
}

void TMainFormFileHost::SaveDrawing(bool Overwrite, bool UseSaveDialog) {
  Form.SaveDrawing(Overwrite, UseSaveDialog);
}

void TMainFormFileHost::SetSaveDialogFilter(const QString& Filter) { Form.SaveDialogFilter = Filter; }

void TMainFormFileHost::OpenFilesDialog(int Mode) { Form.OpenFilesDialog(Mode); }

// The document menu's 閉じる: its save question may show "保存中：" on the
// menu panel, and the panel's menu is to come back afterwards as it does
// for 全て閉じる.
void TMainFormFileHost::CloseDrawing() { Form.Close1Click(); }

void TMainFormFileHost::CloseAll() { Form.N50Click(); }

void TMainFormFileHost::SaveAll(bool Overwrite) {
  if (Overwrite) {
    Form.N52Click();
  } else {
    Form.N51Click();
  }
}

void TMainFormFileHost::RunUtilityDialog(int Mode) { Form.RunUtilityDialog(Mode); }

void TMainFormFileHost::LoadRecentFiles(bool Load) { Form.LoadRecentFiles(Load); }

void TMainFormFileHost::PopupRecentFiles() { Form.PopupRecentFiles(); }

void TMainFormFileHost::OpenInNewInstance() { Form.OpenInNewInstance(); }

void TMainFormFileHost::OpenDxfSxfDialog(int Kind) { Form.OpenDxfSxfDialog(Kind); }

void TMainFormFileHost::NewDrawing() {
  SaveDocumentState();
  Form.CreateFirstDocument();
  const QPoint Mouse = Form.Command().MousePixel;
  Form.CanvasP->ResetView(Mouse.x(), Mouse.y());
}

// The close event runs the window's shut-down, whose questions may keep it
// open.
void TMainFormFileHost::CloseMainWindow() { Form.close(); }

void TMainFormFileHost::ShowVersionBox(const std::string& Version) {
  Form.Services().DialogLibrary->AboutBoxExec(Version);
}

// The program is delivered without help pages: the user asked for the help
// and is told in a box that it is not there, not left to wonder why
// nothing opened.
void TMainFormFileHost::ShowHelpTopics() {
  const QString Page = QDir(Form.AppDir()).filePath(kHelpTopicsPage);
  if (QFileInfo::exists(Page) && QDesktopServices::openUrl(QUrl::fromLocalFile(Page))) return;
  mvk::ShowInformation(QStringLiteral("MORVEKのヘルプはインストールされていません。"), QStringLiteral("MORVEKﾍﾙﾌﾟ"));
}

bool TMainFormFileHost::PrintStep(TCommandContext& Context, const TItemClick& Click) {
  return Form.Services().Printing->ItemClick(Context, Click);
}
