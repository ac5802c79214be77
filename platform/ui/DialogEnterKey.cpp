#include "platform/ui/DialogEnterKey.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace mvk {

namespace {

constexpr char kEnterButton[] = "mvkEnterButton";
constexpr char kFilterName[] = "mvkDialogEnterFilter";
// Set on a window from its showing until its first focus.
constexpr char kFirstFocus[] = "mvkFirstFocusPending";

// Qt's standard dialogs, whose Enter in an edit is their OK.
bool IsStandardDialog(const QWidget& Window) {
  static constexpr const char* kStandard[] = {"QFileDialog",  "QInputDialog",       "QColorDialog",
                                              "QFontDialog",  "QAbstractPrintDialog", "QPageSetupDialog",
                                              "QProgressDialog", "QMessageBox",     "QErrorMessage",
                                              "QWizard",      "QPrintPreviewDialog"};
  for (const char* Name : kStandard) {
    if (Window.inherits(Name)) return true;
  }
  return false;
}

// The program's own dialogs and floating panels, whose fields follow these
// rules; the main window's own boxes have rules of their own.
bool IsProgramDialogWindow(const QWidget* Window) {
  if (Window == nullptr || !Window->isWindow() || IsStandardDialog(*Window)) return false;
  return qobject_cast<const QDialog*>(Window) != nullptr || Window->windowType() == Qt::Tool;
}

// A widget in which the user types a line: an edit, a spin box, an editable
// box, or the editor of a table cell (itself an edit).
bool IsLineEntry(const QWidget* Widget) {
  if (Widget == nullptr) return false;
  if (qobject_cast<const QLineEdit*>(Widget) != nullptr) return true;
  if (qobject_cast<const QAbstractSpinBox*>(Widget) != nullptr) return true;
  const auto* Box = qobject_cast<const QComboBox*>(Widget);
  return Box != nullptr && Box->isEditable();
}

bool HasEnterButton(const QDialog& Dialog) {
  for (const QPushButton* B : Dialog.findChildren<QPushButton*>()) {
    if (B->property(kEnterButton).toBool() && B->isVisible() && B->window() == &Dialog) return true;
  }
  return false;
}

bool IsEnter(const QEvent* Event) {
  if (Event->type() != QEvent::KeyPress) return false;
  const int Key = static_cast<const QKeyEvent*>(Event)->key();
  return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

// Selects the whole text of the field Entry; the focus event that follows
// keeps a selection it finds.
void SelectWhole(QWidget& Entry) {
  if (auto* Edit = qobject_cast<QLineEdit*>(&Entry)) {
    Edit->selectAll();
  } else if (auto* Spin = qobject_cast<QAbstractSpinBox*>(&Entry)) {
    Spin->selectAll();
  } else if (auto* Box = qobject_cast<QComboBox*>(&Entry); Box != nullptr && Box->lineEdit() != nullptr) {
    Box->lineEdit()->selectAll();
  }
}

// Whether a field taking the focus for Reason selects its text: the
// keyboard and the program do; the first focus of a window just shown
// does; a click does not, nor a window activated again.
bool SelectsOnFocus(Qt::FocusReason Reason, bool FirstFocus) {
  switch (Reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: return true;
    case Qt::ActiveWindowFocusReason: return FirstFocus;
    default: return false;
  }
}

class TDialogEnterFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (!Watched->isWidgetType()) return false;
    auto* Widget = static_cast<QWidget*>(Watched);
    switch (Event->type()) {
      case QEvent::Show:
        if (IsProgramDialogWindow(Widget)) Widget->setProperty(kFirstFocus, true);
        return false;
      case QEvent::FocusIn:
        FieldFocused(*Widget, static_cast<QFocusEvent*>(Event)->reason());
        return false;
      case QEvent::KeyPress: return IsEnter(Event) && EnterPressed(*Widget);
      default: return false;
    }
  }

 private:
  static void FieldFocused(QWidget& Widget, Qt::FocusReason Reason) {
    QWidget* Window = Widget.window();
    // A dialog being shown sends itself a focus event before its window
    // gives the focus to a control of it.
    if (!IsProgramDialogWindow(Window) || &Widget == Window) return;
    const bool First = Window->property(kFirstFocus).toBool();
    if (First) Window->setProperty(kFirstFocus, false);
    if (IsLineEntry(&Widget) && SelectsOnFocus(Reason, First)) SelectWhole(Widget);
  }

  // True when the Enter is used up here.
  static bool EnterPressed(QWidget& Widget) {
    // An editable box's completer takes Enter on a selected text as the
    // acceptance of a completion it offered: the text a field showed
    // selected is the user's entry, which Enter finishes as ever.
    if (auto* Box = qobject_cast<QComboBox*>(&Widget); Box != nullptr && Box->lineEdit() != nullptr) {
      if (IsProgramDialogWindow(Box->window())) Box->lineEdit()->deselect();
      return false;
    }
    // A focused button: pressed.
    if (auto* Button = qobject_cast<QPushButton*>(&Widget)) {
      if (!IsProgramDialogWindow(Button->window()) || !Button->isEnabled()) return false;
      Button->click();
      return true;
    }
    // The Enter a field left over reaches its dialog last; the dialog would
    // press its default button, one Qt chose of its own accord.
    auto* Dialog = qobject_cast<QDialog*>(&Widget);
    if (Dialog == nullptr || !Dialog->isWindow() || IsStandardDialog(*Dialog) || HasEnterButton(*Dialog)) return false;
    QWidget* Focus = Dialog->focusWidget();
    // An edit has done with it what it does.
    if (IsLineEntry(Focus)) return true;
    // A choice (a radio button, a check box, a list, the page tabs): in a
    // dialog with fields Enter goes on to the next, in a dialog of choices
    // only it is OK.
    if (HasFields(*Dialog)) {
      if (QWidget* Next = NextField(*Dialog, Focus)) Next->setFocus(Qt::TabFocusReason);
      return true;
    }
    if (QAbstractButton* Ok = AcceptButton(*Dialog)) {
      Ok->click();
      return true;
    }
    return false;
  }

  // What Tab would go to from From: the next widget of the focus chain
  // that takes the focus by Tab, leaving a group of radio buttons at once.
  static QWidget* NextField(const QDialog& Dialog, QWidget* From) {
    const QWidget* Start = From != nullptr ? From : &Dialog;
    for (QWidget* W = Start->nextInFocusChain(); W != nullptr && W != Start; W = W->nextInFocusChain()) {
      if (W->window() != &Dialog || !W->isVisible() || !W->isEnabled() || (W->focusPolicy() & Qt::TabFocus) == 0) continue;
      if (const auto* Radio = qobject_cast<QRadioButton*>(W); Radio != nullptr && !Radio->isChecked() &&
          (Radio->parentWidget() == From->parentWidget() || HasCheckedSibling(*Radio))) {
        continue;
      }
      return W;
    }
    return nullptr;
  }

  static bool HasCheckedSibling(const QRadioButton& Radio) {
    for (const QRadioButton* Other : Radio.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
      if (Other != &Radio && Other->isChecked()) return true;
    }
    return false;
  }

  // Fields the user types into, shown and open to typing: edits, spin
  // boxes, editable lists, tables.
  static bool HasFields(const QDialog& Dialog) {
    for (QWidget* W : Dialog.findChildren<QWidget*>()) {
      if (W->window() != &Dialog || !W->isVisible() || !W->isEnabled()) continue;
      if (qobject_cast<QAbstractItemView*>(W->parentWidget()) != nullptr) continue;  // a cell's editor
      if (const auto* Edit = qobject_cast<const QLineEdit*>(W)) {
        if (!Edit->isReadOnly() && IsLineEntry(W)) return true;
      } else if (IsLineEntry(W) || qobject_cast<QTableView*>(W) != nullptr) {
        return true;
      }
    }
    return false;
  }

  // The button that is the dialog's OK: the accepting button of its button
  // box, the button reading "OK", else its default button (which Qt may
  // have chosen of its own accord among the others).
  static QAbstractButton* AcceptButton(const QDialog& Dialog) {
    const QList<QPushButton*> Buttons = Dialog.findChildren<QPushButton*>();
    for (QDialogButtonBox* Box : Dialog.findChildren<QDialogButtonBox*>()) {
      for (QAbstractButton* B : Box->buttons()) {
        const QDialogButtonBox::ButtonRole Role = Box->buttonRole(B);
        if ((Role == QDialogButtonBox::AcceptRole || Role == QDialogButtonBox::YesRole) && B->isVisible() &&
            B->isEnabled()) {
          return B;
        }
      }
    }
    for (QPushButton* B : Buttons) {
      if (B->text() == QLatin1String("OK") && B->isVisible() && B->isEnabled() && B->window() == &Dialog) return B;
    }
    for (QPushButton* B : Buttons) {
      if (B->isDefault() && B->isVisible() && B->isEnabled() && B->window() == &Dialog) return B;
    }
    return nullptr;
  }
};

}  // namespace

void MakeEnterButton(QPushButton& Button) {
  Button.setProperty(kEnterButton, true);
  Button.setDefault(true);
}

void KeepEnterInDialogEdits() {
  QCoreApplication* App = QCoreApplication::instance();
  if (App == nullptr || App->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* Filter = new TDialogEnterFilter(App);
  Filter->setObjectName(kFilterName);
  App->installEventFilter(Filter);
}

}  // namespace mvk
