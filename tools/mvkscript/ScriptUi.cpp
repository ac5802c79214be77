#include "tools/mvkscript/ScriptUi.h"

#include "macros/ProgramWaitDlg.h"

#include "tools/mvkscript/ScriptDialog.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace mvk {

TModalResult DefaultAnswer(TMsgButtons Buttons) { return BoxButtons(Buttons).front().Result; }

QString AnswerName(int Result) {
  const QString Caption = BoxButtonCaption(static_cast<TModalResult>(Result));
  return Caption.isEmpty() ? QString::number(Result) : Caption;
}

namespace {

// Whether a box with BUTTONS shows the button that answers RESULT.
bool ShowsButton(TMsgButtons Buttons, int Result) {
  const std::vector<TBoxButton> Shown = BoxButtons(Buttons);
  return std::any_of(Shown.begin(), Shown.end(), [Result](const TBoxButton& B) { return B.Result == Result; });
}

}  // namespace

void TScriptUi::QueueAnswer(int Result, int Line) { Answers.push_back({Result, Line}); }

void TScriptUi::QueueChoice(int Item, int Line) { Answers.push_back({mrNone, Line, Item}); }

void TScriptUi::QueueDialogStep(const TScriptStep& Step, int Line) { Answers.push_back({mrNone, Line, -1, Step}); }

bool TScriptUi::TakeAnswer(TQueued& Answer) {
  if (Answers.empty() || DialogStepsFirst()) return false;
  Answer = Answers.front();
  Answers.pop_front();
  return true;
}

void TScriptUi::Problem(int Line, const QString& What) {
  ProblemList << QString::number(Line) + QStringLiteral(": ") + What;
}

void TScriptUi::Unexpected(const QString& What) {
  if (LineValue == 0) {
    Notes << What;
  } else {
    Problem(LineValue, QStringLiteral("unexpected ") + What);
  }
}

QStringList TScriptUi::Problems() const { return ProblemList; }

bool TScriptUi::IsChoiceForBox(const TQueued& Answer, const QString& Box, const QString& Taken) {
  if (Answer.Choice < 0) return false;
  Problem(Answer.Line, QStringLiteral("choose %1 is no answer to the ").arg(Answer.Choice) + Box +
                           QStringLiteral("; answered ") + Taken);
  return true;
}

void TScriptUi::ReportUnusedAnswers() {
  for (const TQueued& A : Answers) {
    Problem(A.Line, A.DialogStep ? QStringLiteral("no dialog was shown for it") : QStringLiteral("answer never asked for"));
  }
  Answers.clear();
}

TModalResult TScriptUi::MessageBox(const QString& Text, const QString& Caption, TMsgButtons Buttons,
                                   TMsgIcon) {
  const QString Box = QStringLiteral("message box \"") + Text + QStringLiteral("\"") +
                      (Caption.isEmpty() ? QString() : QStringLiteral(" [") + Caption + QStringLiteral("]"));
  LastBox = Text;
  ++Boxes;
  // A question while the window starts (the first start's desktop
  // association) is answered no: a script changes nothing it does not name.
  const TModalResult Default =
      LineValue == 0 && ShowsButton(Buttons, mrNo) ? mrNo : DefaultAnswer(Buttons);
  TQueued Answer{};
  if (!TakeAnswer(Answer)) {
    if (!BoxesCounted) Unexpected(Box + QStringLiteral(" answered ") + AnswerName(Default));
    return Default;
  }
  if (IsChoiceForBox(Answer, Box, AnswerName(Default))) return Default;
  if (!ShowsButton(Buttons, Answer.Result)) {
    Problem(Answer.Line, QStringLiteral("answer ") + AnswerName(Answer.Result) +
                             QStringLiteral(" is no button of the ") + Box + QStringLiteral("; answered ") +
                             AnswerName(Default));
    return Default;
  }
  return static_cast<TModalResult>(Answer.Result);
}

bool TScriptUi::InputBox(const QString& Caption, const QString& Prompt, QString&) {
  const QString Box = QStringLiteral("input box \"") + Prompt + QStringLiteral("\" [") + Caption + QStringLiteral("]");
  TQueued Answer{};
  if (!TakeAnswer(Answer)) {
    Unexpected(Box + QStringLiteral(" answered OK"));
    return true;
  }
  if (IsChoiceForBox(Answer, Box, AnswerName(mrOk))) return true;
  if (Answer.Result != mrOk && Answer.Result != mrCancel) {
    Problem(Answer.Line, QStringLiteral("answer ") + AnswerName(Answer.Result) +
                             QStringLiteral(" is no button of the ") + Box + QStringLiteral("; answered OK"));
    return true;
  }
  return Answer.Result == mrOk;
}

namespace {

// The dialog's class and title, as a problem names it.
QString DialogName(const QObject* Dialog) {
  QString Name = Dialog ? QString::fromLatin1(Dialog->metaObject()->className()) : QStringLiteral("dialog");
  if (auto* Widget = qobject_cast<const QWidget*>(Dialog); Widget && !Widget->windowTitle().isEmpty()) {
    Name += QStringLiteral(" [") + Widget->windowTitle() + QStringLiteral("]");
  }
  return Name;
}

}  // namespace

int TScriptUi::ShowModal(QObject* Dialog) {
  auto* Modal = qobject_cast<QDialog*>(Dialog);
  if (Modal != nullptr && OnDialogShown) return RunFilledDialog(Dialog);
  // A dialog is shown and worked as a user works it: the dialog lines
  // queued for it, then the answer that ends it, by its OK button or Esc.
  if (Modal != nullptr && !Answers.empty() && Answers.front().Choice < 0) return RunFilledDialog(Dialog);
  if (DialogStepsFirst()) return RunFilledDialog(Dialog);
  const QString Name = DialogName(Dialog);
  TQueued Answer{mrCancel, 0};
  if (!TakeAnswer(Answer)) {
    Unexpected(QStringLiteral("dialog ") + Name + QStringLiteral(" cancelled"));
  } else if (IsChoiceForBox(Answer, QStringLiteral("dialog ") + Name, AnswerName(mrCancel))) {
    Answer.Result = mrCancel;
  }
  if (Modal != nullptr) Modal->setResult(mrCancel);
  return mrCancel;
}

namespace {

bool RunDialogStep(TScriptDialog& Fill, const TScriptStep& Step, QString& Error) {
  switch (Step.Kind) {
    case TScriptStep::DialogCell: return Fill.Cell(Step.Number, Step.Column, Step.Text, Error);
    case TScriptStep::DialogField: return Fill.Field(Step.Name, Step.Text, Step.Strokes, Error);
    case TScriptStep::DialogKeys: return Fill.Keys(Step.Strokes, Error);
    case TScriptStep::DialogExpectCell: return Fill.ExpectCell(Step.Number, Step.Column, Step.Text, Error);
    case TScriptStep::DialogGrid: return Fill.GridCell(Step.Number, Step.Column == 1, Error);
    case TScriptStep::DialogTab: return Fill.Tab(Step.Text, Error);
    default: return Fill.Button(Step.Text, Error);
  }
}

}  // namespace

// On a desktop the dialog's window going takes the keyboard from its field,
// and the list of completions shown under the field goes with it; offscreen
// nothing takes the keyboard, and the list would stay open over the window
// under the dialog, taking its keys.
void TScriptUi::CloseListsOf(QDialog& Dialog) {
  for (QCompleter* Completer : Dialog.findChildren<QCompleter*>()) {
    if (Completer->popup() != nullptr && Completer->popup()->isVisible()) Completer->popup()->hide();
  }
  TScriptInput::Idle();
}

int TScriptUi::RunFilledDialog(QObject* Dialog) {
  auto* Modal = qobject_cast<QDialog*>(Dialog);
  if (Modal == nullptr) {
    for (const TQueued& Step : TakeDialogSteps()) {
      Problem(Step.Line, DialogName(Dialog) + QStringLiteral(" cannot be filled"));
    }
    return mrCancel;
  }
  // Marked before it shows, so that the look-out for stray windows leaves it.
  const QPointer<QWidget> Under = Modal->parentWidget() ? Modal->parentWidget()->window() : QApplication::activeWindow();
  FilledDialogs.push_back(Modal);
  QTimer::singleShot(0, Modal, [this, Modal] { FillDialog(*Modal); });
  const int Result = Modal->exec();
  CloseListsOf(*Modal);
  FilledDialogs.pop_back();
  // As on a desktop, the window under the dialog (its parent's, or the one
  // active before it when it has none) is active again, so that the keys
  // typed next reach its focused field.
  if (!Under.isNull() && Under->isVisible()) {
    Under->activateWindow();
    TScriptInput::Idle();
  }
  // reject() and the window's close button both end with 0.
  return Result == QDialog::Rejected ? mrCancel : Result;
}

std::vector<TScriptUi::TQueued> TScriptUi::TakeDialogSteps() {
  std::vector<TQueued> Steps;
  while (DialogStepsFirst()) {
    Steps.push_back(Answers.front());
    Answers.pop_front();
  }
  return Steps;
}

// The dialog lines first in the queue, one at a time while the dialog is
// open: a dialog a line opens takes the lines after it, and the lines after
// the one that closed the dialog are left for the next dialog. A line that
// fails ends the dialog's lines.
void TScriptUi::FillDialog(QDialog& Dialog) {
  FilledDialogs.push_back(&Dialog);
  static_cast<void>(QTest::qWaitForWindowExposed(&Dialog));
  if (OnDialogShown) OnDialogShown(Dialog);
  TScriptDialog Fill(Dialog);
  while (Dialog.isVisible() && DialogStepsFirst()) {
    const TQueued Step = Answers.front();
    Answers.pop_front();
    QString Error;
    if (RunDialogStep(Fill, *Step.DialogStep, Error)) continue;
    Problem(Step.Line, Error);
    TakeDialogSteps();
    break;
  }
  if (Dialog.isVisible()) EndFilledDialog(Dialog);
  if (!Dialog.isVisible()) CloseListsOf(Dialog);
  FilledDialogs.pop_back();
}

void TScriptUi::EndFilledDialog(QDialog& Dialog) {
  TQueued Answer{mrCancel, 0};
  if (!TakeAnswer(Answer)) {
    Unexpected(QStringLiteral("dialog ") + DialogName(&Dialog) + QStringLiteral(" cancelled"));
  } else if (IsChoiceForBox(Answer, QStringLiteral("dialog ") + DialogName(&Dialog), AnswerName(mrCancel))) {
    Answer.Result = mrCancel;
  } else if (Answer.Result != mrOk && Answer.Result != mrCancel) {
    Problem(Answer.Line, QStringLiteral("answer ") + AnswerName(Answer.Result) + QStringLiteral(" is no button of ") +
                             DialogName(&Dialog) + QStringLiteral("; cancelled"));
    Answer.Result = mrCancel;
  }
  QString Error;
  if (TScriptDialog(Dialog).End(Answer.Result == mrOk, Error)) return;
  // The dialog declined to close: it must not wait for a person.
  Problem(Answer.Line != 0 ? Answer.Line : LineValue,
          DialogName(&Dialog) + QStringLiteral(": ") + Error + QStringLiteral("; closed"));
  if (Dialog.isVisible()) Dialog.QDialog::done(QDialog::Rejected);
}

namespace {

// WIDGET is OWNER or lies in it, in a window of its own or not.
bool OwnedBy(const QWidget* Widget, const QWidget* Owner) {
  for (; Widget != nullptr; Widget = Widget->parentWidget()) {
    if (Widget == Owner) return true;
  }
  return false;
}

// The popup's items a user can pick: shown and enabled, separators apart.
QList<QAction*> PickableItems(const QMenu& Menu) {
  QList<QAction*> Items;
  for (QAction* Item : Menu.actions()) {
    if (Item->isVisible() && Item->isEnabled() && !Item->isSeparator()) Items << Item;
  }
  return Items;
}

}  // namespace

void TScriptUi::AnswerPopup(QMenu& Menu) {
  TQueued Answer{};
  TakeAnswer(Answer);
  QWindow* Window = Menu.windowHandle();
  const QList<QAction*> Items = PickableItems(Menu);
  if (Answer.Choice >= 0 && Answer.Choice < Items.size()) {
    // A click on the item, as a user picks it.
    const QPoint At = Menu.actionGeometry(Items[Answer.Choice]).center();
    QTest::mouseMove(Window, At);
    QTest::mousePress(Window, Qt::LeftButton, Qt::NoModifier, At);
    QTest::mouseRelease(Window, Qt::LeftButton, Qt::NoModifier, At);
    return;
  }
  if (Answer.Choice >= 0) {
    Problem(Answer.Line, QStringLiteral("choose %1: the popup menu shows %2 items; closed")
                             .arg(Answer.Choice)
                             .arg(Items.size()));
  } else if (Answer.Result != mrCancel) {
    Problem(Answer.Line, QStringLiteral("answer ") + AnswerName(Answer.Result) +
                             QStringLiteral(" is no answer to a popup menu; closed"));
  }
  QTest::sendKeyEvent(QTest::Click, Window, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier);
}

bool TScriptUi::IsFilled(const QWidget* Widget) const {
  // A field's list of completions is a window of no parent, but the
  // field's, as its dialog is.
  const auto ListOf = [Widget](const QDialog* Filled) {
    const QList<QCompleter*> Completers = Filled->findChildren<QCompleter*>();
    return std::any_of(Completers.begin(), Completers.end(),
                       [Widget](const QCompleter* C) { return C->popup() != nullptr && OwnedBy(Widget, C->popup()); });
  };
  return std::any_of(FilledDialogs.begin(), FilledDialogs.end(),
                     [&](const QDialog* Filled) { return OwnedBy(Widget, Filled) || ListOf(Filled); });
}

bool TScriptUi::CloseStrayModal() {
  QWidget* Stray = QApplication::activePopupWidget();
  if (ToolPopup && qobject_cast<QMenu*>(Stray) != nullptr) return false;
  // The dialog being filled, and the lists it opens, are its lines' to close.
  if (IsFilled(Stray)) return false;
  if (auto* Menu = qobject_cast<QMenu*>(Stray); Menu != nullptr && !Answers.empty() && !DialogStepsFirst()) {
    AnswerPopup(*Menu);
    return true;
  }
  if (Stray == nullptr) Stray = QApplication::activeModalWidget();
  if (Stray == nullptr || IsFilled(Stray)) return false;
  // The window of an outside program that runs closes by itself when the
  // program ends; only dialog lines queued for it (its stop button) touch it.
  if (qobject_cast<TProgramWaitDlg*>(Stray) != nullptr && !DialogStepsFirst()) return false;
  // A dialog shown without this handler (the dialog library runs its own)
  // is filled all the same.
  if (auto* Modal = qobject_cast<QDialog*>(Stray); Modal != nullptr && (DialogStepsFirst() || OnDialogShown)) {
    FillDialog(*Modal);
    return true;
  }
  Unexpected(QStringLiteral("window ") + QString::fromLatin1(Stray->metaObject()->className()) +
             QStringLiteral(" closed"));
  if (auto* Modal = qobject_cast<QDialog*>(Stray)) {
    Modal->reject();
  } else {
    Stray->close();
  }
  return true;
}

}  // namespace mvk
