// Shut-down: the warning about attached automation clients, the question
// for every modified drawing, and the settings written once every drawing
// is closed.

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QTimer>
#include <algorithm>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "platform/UiServices.h"

bool TMainForm::FormClose() {
  if (DocumentList.empty()) return true;  // closed once already
  if (!ConfirmAutomationClients()) return false;
  // Nothing a command has taken up (a text being moved is hidden) is saved
  // with the drawings.
  if (CommandValue.CmdMode != 0) MenuBtnsBtnClick();
  MenuP->SaveMenuState();
  SaveDocumentState();
  const bool AllClosed = CloseDocumentsFromLast(&ClosedAtExit);
  // The questions and a save may have replaced the menu; the user goes on
  // with the command that was shown when a Cancel keeps the program.
  MenuP->RestoreMenuState();
  if (!AllClosed) {
    ClosedAtExit.clear();
    return false;
  }
  SaveTimer->stop();
  WriteShutdownSettings();
  ServicesValue.Digitizer->Close();
  return true;
}

// The pointer is never confined to a rectangle on this platform (the
// area-memorize switch only keeps the view), so nothing is left to release.
void TMainForm::FormDestroy() {}

void TMainForm::closeEvent(QCloseEvent* Event) {
  if (FormClose()) {
    Event->accept();
  } else {
    Event->ignore();
  }
}

// A client may still call into the program; only Ignore closes anyway.
bool TMainForm::ConfirmAutomationClients() {
  if (ServicesValue.Automation->AutoClientCount() == 0) return true;
  const mvk::TModalResult Answer = mvk::Ui().MessageBox(
      QStringLiteral("OLEコントローラが存在するためここで終了するとエラーを起こす可能性があります。終了しますか？"),
      QString(), mvk::TMsgButtons::NoIgnore, mvk::TMsgIcon::Question);
  return Answer == mvk::mrIgnore;
}

// A store that cannot be written must not keep the program from ending:
// the user is told what was lost and the window closes.
void TMainForm::WriteShutdownSettings() {
  Settings.PaperSize = std::max(0, PaperSizeBox->currentIndex());
  if (!isMaximized()) {
    Settings.FormWidth = width();
    Settings.FormHeight = height();
  }
  Settings.PanelShowMode = !GroupDlg->isHidden() && IsDocked(GroupDlg) ? 1 : 0;
  const TSettingsStatus Status = Settings.Write(isMaximized());
  if (Status) return;
  mvk::ShowError(QStringLiteral("設定を保存できませんでした。次回は前回の設定で起動します。\n") + Status.Error);
}
