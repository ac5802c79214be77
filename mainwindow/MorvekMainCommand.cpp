// The window's side of the command engine: the context every step gets,
// the end of an interrupt, the counters, the nudge that redraws a band, the
// range window, the snap marker, the write layer a category applies, the
// offset switch, the pen steps, and the menu panel's events other than the
// item event.

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MainFormCommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/PointMarkerOverlay.h"
#include "mainwindow/ShotCutDlg.h"
#include "mainwindow/panels/CounterPanel.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

TCommandHost& TMainForm::CommandHost() {
  if (!CommandHostValue) CommandHostValue = std::make_unique<TMainFormCommandHost>(*this);
  return *CommandHostValue;
}

TCommandContext TMainForm::CommandContext() {
  return TCommandContext{*MenuP, CommandValue, MenuBtns->Selection(), &CommandHost()};
}

void TMainForm::MenuPItemClick(TMenuPanel*, int32_t Index, int32_t Count, Extended Value1,
                               Extended Value2, const std::string& ValueS) {
  TCommandContext Context = CommandContext();
  const uint64_t HeldBefore = HeldRedoStep();
  ServicesValue.Commands->MenuPItemClick(Context, TItemClick{Index, Count, Value1, Value2, ValueS});
  // A step the command took back waits for redo until the command rests or
  // ends: the status line says so when the step is taken back (the button's
  // hint says it for as long as it waits).
  UpdateRedoButton();
  if (const uint64_t Held = HeldRedoStep(); Held != 0 && Held != HeldBefore) mvk::SetStatusText(1, RedoHeldHint());
  // A step that leaves the number field gives the keys back to the form.
  if (!MenuP->IsEditVisible() && !MenuP->IsComboVisible()) CommandValue.KeyPreview = true;
  ShowCounterMessages();
  // What the step drew goes to the window now, not at the next paint: the
  // step may come from a menu item, a key or a panel, not only the canvas.
  CanvasP->ScreenChanged();
}

void TMainForm::MenuBtnsBtnClick() {
  ++CategorySwitches;
  if (PropertyPanelOpen()) ClosePropertyPanel();
  TCommandContext Context = CommandContext();
  ServicesValue.Commands->MenuBtnsBtnClick(Context);
  CommandValue.KeyPreview = true;
  // The steps the ended command held back can be redone now.
  UpdateRedoButton();
  ReturnFocus();
  ShowCounterMessages();
  CanvasP->ScreenChanged();
  // A backup that came due while the command ran follows now that it ended
  // (the engine runs it itself; a window without the engine does it here).
  if (CommandValue.AutoSavePending && SaveTimerTag == 0) SaveTimerTimer();
}

void TMainForm::RestoreCommandState() { ::RestoreCommandState(*MenuP, CommandValue); }

void TMainForm::UpdateCounters(int Delta, int Kind) {
  if (Kind < 0 || Kind >= static_cast<int>(KindCounts.size())) return;
  KindCounts[static_cast<std::size_t>(Kind)] += Delta;
  CounterPanel->AddCount(Delta, Kind);
  if (GroupDialog != nullptr) {
    GroupDialog->RefreshGroupMarks();
    GroupDialog->RefreshLayerMarks();
  }
}

void TMainForm::NudgeCursor() {
  // A synthetic move at the point the mouse already is: the band appears
  // without moving the user's pointer (which Wayland would not allow).
  const QPoint P = CommandValue.MousePixel;
  CanvasP->MouseMove(0, P.x(), P.y());
}

void TMainForm::EraseRubberBand(uint8_t Mode) {
  TFPoint Size;
  CanvasP->RectangleTool(CommandValue.RangeStart, CommandValue.RangeEnd, Size, 6, false, 0, 0,
                         CanvasP->CrossAngle);
  CanvasP->ScreenChanged();
  CommandValue.RubberMode = Mode;
}

// Over the screen image, not on it: a step that draws under the marker
// (the lines made from a point just read) is not cut by taking it off.
void TMainForm::DrawPointMarker(QPoint P) { TPointMarkerOverlay::Of(*CanvasP).Toggle(P); }

int TMainForm::ApplyWriteLayer(int Layer) { return LayerPanel->ApplyWriteLayer(Layer); }

void TMainForm::OffsetSwitchClick() {
  OffsetSwitchState = (OffsetSwitchState + 1) % 3;
  static const char* const kCaptions[] = {"OFF", "ON", "常駐"};
  static const char* const kColours[] = {"#808080", "#00ffff", "#00ff00"};
  OffsetSwitch->setText(QString::fromUtf8(kCaptions[OffsetSwitchState]));
  OffsetSwitch->setChecked(OffsetSwitchState != 0);
  OffsetSwitch->setStyleSheet(QStringLiteral("background-color: %1").arg(QLatin1String(kColours[OffsetSwitchState])));
}

void TMainForm::MenuPEditEnter() { CommandValue.KeyPreview = false; }

void TMainForm::MenuPComboEdit(const std::string& S) {
  CommandValue.PendingText = S;
  if (CommandValue.CmdMode != 0) {
    ServicesValue.Operations->DrawRubberBand(CommandValue, CommandValue.CurrentPoint, 15);
  }
}

void TMainForm::MenuPMsgPClick() {
  if (MenuP->PopupMode() == TPopupMode::pmLineCut2 && CommandValue.PickedEntity2 != nullptr) {
    CommandValue.PickedEntity2->State = 0;
    CanvasP->DrawData(*CommandValue.PickedEntity2, 0);
    CanvasP->ScreenChanged();
    CommandValue.PickedEntity2 = nullptr;
    CommandValue.CmdMode = CommandValue.SavedCmdMode;
  }
  MenuP->ClickItem(-1);
}

QString TMainForm::HelpPagePath(int Context) const {
  return QDir(AppDir()).filePath(QStringLiteral("help/%1.html").arg(Context));
}

void TMainForm::MenuPHelpClick() {
  const int Context = (MenuBtns->Selection() + 1) * 100000 + MenuP->MenuLevel;
  const QString Page = HelpPagePath(Context);
  if (!QFileInfo::exists(Page) || !QDesktopServices::openUrl(QUrl::fromLocalFile(Page))) {
    mvk::SetStatusText(1, QStringLiteral("ヘルプ（%1）はインストールされていません").arg(Context));
  }
}

void TMainForm::MenuBtnsMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift) {
  if (Shift & Qt::ControlModifier) {
    QString Keys = MenuBtns->KeyChars;
    if (RunShotCutDialog(Keys)) {
      MenuBtns->KeyChars = Keys;
      MenuBtns->update();
      Settings.ShotCutKeys = Keys;
      SaveShotCutKeys(Keys);
    }
  } else if (Button == Qt::RightButton) {
    MenuBtns->SetSelection(5);
    MenuP->SetMessageMode(true);
  }
}

void TMainForm::SelectDistancePreset(int N) {
  if (N < 0 || N > 5) return;
  const Extended Value = Settings.LDistances[static_cast<std::size_t>(N)];
  TCommandState& S = CommandValue;
  if ((S.CmdMode == 12 || S.CmdMode == 13) && (S.InputOptionFlags & 0x01)) {
    MenuPItemClick(MenuP, 10, 0, Value, 0, std::string());
    MenuP->SetEditText(QString::asprintf("%7.3f", static_cast<double>(S.ParallelDistance)));
  } else {
    S.ParallelDistance = Value;
  }
}

void TMainForm::ToggleRestrictionPanel(bool Toggle, bool ForceClose) {
  TCommandState& S = CommandValue;
  if (Toggle) {
    S.LimiterPanelState = static_cast<uint8_t>(1 - S.LimiterPanelState);
    MenuP->SetItemCaption(4, S.LimiterPanelState == 0 ? QStringLiteral("限定パネル【使用する】")
                                                       : QStringLiteral("限定パネル【使用しない】"));
  }
  ServicesValue.Operations->ShowRestrictionPanel(S.LimiterPanelState == 0 && !ForceClose);
}

void TMainForm::ShowCalculatorInput(int Mode, bool Flag) {
  if (OnCalculatorInput) OnCalculatorInput(Mode, Flag);
}

void TMainForm::KeepCopySourceRange() {
  auto* Source = static_cast<const TMvkWorkData*>(CommandValue.CopySourceDoc);
  CommandValue.CopySourceDoc = nullptr;
  if (Source == nullptr) return;
  for (int Kind = 1; Kind <= 8; ++Kind) {
    const TMvkList* List = Source->Lists[static_cast<std::size_t>(Kind)].get();
    if (List == nullptr) continue;
    for (int i = 0; i < List->Count(); ++i) {
      TMvkData* Data = List->Item(i);
      if (Data->State == 1 || Data->State == 6 || Data->State == 7 || Data->State == 8) Data->State = 3;
    }
  }
}
