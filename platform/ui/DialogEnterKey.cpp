#include "platform/ui/DialogEnterKey.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace mvk {

namespace {

constexpr char kEnterButton[] = "mvkEnterButton";
constexpr char kFilterName[] = "mvkDialogEnterFilter";

// Qt's standard dialogs, whose Enter in an edit is their OK.
bool IsStandardDialog(const QDialog& Dialog) {
  static constexpr const char* kStandard[] = {"QFileDialog",  "QInputDialog",       "QColorDialog",
                                              "QFontDialog",  "QAbstractPrintDialog", "QPageSetupDialog",
                                              "QProgressDialog", "QMessageBox",     "QErrorMessage",
                                              "QWizard",      "QPrintPreviewDialog"};
  for (const char* Name : kStandard) {
    if (Dialog.inherits(Name)) return true;
  }
  return false;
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

class TDialogEnterFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType()) return false;
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return false;
    // The Enter an edit left over reaches its dialog last; the dialog would
    // press its default button.
    const auto* Dialog = qobject_cast<QDialog*>(static_cast<QWidget*>(Watched));
    if (Dialog == nullptr || !Dialog->isWindow() || IsStandardDialog(*Dialog)) return false;
    if (!IsLineEntry(Dialog->focusWidget()) || HasEnterButton(*Dialog)) return false;
    Event->accept();
    return true;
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
