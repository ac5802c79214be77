// The undo and redo buttons, the undo button's hint and the modified flag:
// the glue between the commands, which log their changes through the
// canvas, and the current document's undo log.

#include <QEvent>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

const QString kNoUndo = QStringLiteral("データ無");
const QString kStepBack = QStringLiteral("戻る");
// A step the running command took back waits for the command.
const QString kRedoHeld = QStringLiteral("進む【%1】：コマンドを終えるか最初の指示に戻ると使用できます");

QString UndoHintFor(const QString& Label) { return QStringLiteral("取消【") + Label + QStringLiteral("】"); }

// Runs OnHint just before the watched button shows its tooltip, so the
// tooltip always says what a press would do at that moment.
class TUndoHintFilter : public QObject {
 public:
  TUndoHintFilter(QObject* Parent, std::function<void()> OnHint)
      : QObject(Parent), OnHintValue(std::move(OnHint)) {}

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::ToolTip) OnHintValue();
    return QObject::eventFilter(Watched, Event);
  }

 private:
  std::function<void()> OnHintValue;
};

// Steps whose selection is the command's own: an undo keeps it.
bool KeepsSelection(int32_t CmdStep) {
  return CmdStep == 4 || CmdStep == 5 || CmdStep == 7 || CmdStep == 13 || CmdStep == 20;
}

}  // namespace

bool TMainForm::CommitUndo(const QString& Label, bool EvenEmpty) {
  if (!CanvasP->CloseUndoStep(mvk::QStringToCp932(Label), EvenEmpty)) return false;
  CurrentValue.UndoHint = UndoHintFor(Label);
  UndoBtn->setToolTip(CurrentValue.UndoHint);
  SetModified(true);
  // The undone steps are gone with the new one, those the command held too.
  CommandValue.TakenBackSteps.clear();
  RedoBtn->setEnabled(false);
  return true;
}

void TMainForm::UndoStep(bool Deselect) {
  int Counts[10] = {};
  std::string Caption;
  if (!CanvasP->Undo(Counts, Caption, Deselect)) return;
  UpdateRedoButton();
  ShowUndoneCounts(Counts);
  CurrentValue.UndoHint = Caption.empty() ? kNoUndo : UndoHintFor(mvk::Cp932ToQString(Caption));
  UndoBtn->setToolTip(CurrentValue.UndoHint);
  // The drawing now differs from what was saved, even when the undo took
  // it back to the state of the last save: closing must ask.
  SetModified(true);
}

void TMainForm::TakeBackCommandStep(bool Deselect) {
  const TMvkUndoLog* Log = CanvasP->UndoList;
  const uint64_t Step = Log != nullptr ? Log->TopStepId() : 0;
  UndoStep(Deselect);
  if (Step == 0 || Log->TopStepId() == Step) return;
  CommandValue.TakenBackSteps.push_back(Step);
  UpdateRedoButton();
}

uint64_t TMainForm::HeldRedoStep() const {
  const TMvkUndoLog* Log = CanvasP->UndoList;
  const uint64_t Next = Log != nullptr ? Log->RedoStepId() : 0;
  const std::vector<uint64_t>& Held = CommandValue.TakenBackSteps;
  return Next != 0 && std::find(Held.begin(), Held.end(), Next) != Held.end() ? Next : 0;
}

bool TMainForm::RedoHeldByCommand() const { return HeldRedoStep() != 0; }

void TMainForm::UpdateRedoButton() {
  const TMvkUndoLog* Log = CanvasP->UndoList;
  RedoBtn->setEnabled(Log != nullptr && Log->CanRedo() && !RedoHeldByCommand());
  RedoBtn->setToolTip(RedoHeldHint());
}

QString TMainForm::RedoHeldHint() const {
  if (!RedoHeldByCommand()) return QString();
  const TMvkUndoLog& Log = *CanvasP->UndoList;
  return kRedoHeld.arg(mvk::Cp932ToQString(Log.StepLabel(Log.UndoTop() + 1)));
}

void TMainForm::UndoBtnClick() {
  // Inside a command the button first takes back the command's own steps.
  if (MenuP->IsEscVisible()) {
    CommandValue.UndoButtonPress = true;
    MenuP->ClickItem(-1);
    CommandValue.UndoButtonPress = false;
    return;
  }
  UndoStep(!KeepsSelection(CommandValue.CmdStep));
}

void TMainForm::RedoBtnClick() {
  if (CanvasP->UndoList == nullptr || !CanvasP->UndoList->CanRedo() || RedoHeldByCommand()) {
    UpdateRedoButton();
    return;
  }
  int Counts[10] = {};
  std::string Caption;
  CanvasP->Redo(Counts, Caption);
  UpdateRedoButton();
  ShowUndoneCounts(Counts);
  CurrentValue.UndoHint = UndoHintFor(mvk::Cp932ToQString(Caption));
  UndoBtn->setToolTip(CurrentValue.UndoHint);
  SetModified(true);
}

// The log draws and erases each entity itself, and an erase in the
// background colour wipes whatever else crossed it (a neighbour's line, a
// paint, a picture, a parcel's label): the canvas paints the boxes of what
// the step drew again, as it repairs every drawing outside a paint, by
// whichever door the step came (the buttons, a command's own step back).
// A step that put paints back or took them away, or changed what the log
// does not draw (parcels, text kinds), paints the canvas whole.
void TMainForm::ShowUndoneCounts(const int (&Counts)[10]) {
  const bool Undrawn = CanvasP->UndoList != nullptr && CanvasP->UndoList->ReplayedUndrawn();
  if (Undrawn || Counts[lkPaints] != 0) CanvasP->Invalidate();
  CanvasP->ScreenChanged();
  for (std::size_t Kind = 0; Kind < KindCounts.size(); ++Kind) KindCounts[Kind] += Counts[Kind];
  ShowCounters();
}

void TMainForm::AppHint() {
  UndoBtn->setToolTip(MenuP->IsEscVisible() ? kStepBack : CurrentValue.UndoHint);
}

void TMainForm::InstallUndoHintFilter() {
  UndoBtn->installEventFilter(new TUndoHintFilter(UndoBtn, [this] { AppHint(); }));
  // Pointed at while it waits for the command, the redo button says why on
  // the status line too.
  RedoBtn->installEventFilter(new TUndoHintFilter(RedoBtn, [this] {
    if (const QString Held = RedoHeldHint(); !Held.isEmpty()) mvk::SetStatusText(1, Held);
  }));
}

void TMainForm::SetModified(bool Value) {
  CurrentValue.Modified = Value;
  if (CurrentValue.CurrentDoc != nullptr) CurrentValue.CurrentDoc->AutoSaved = Value ? 0 : 1;
}
