#include "platform/print/PrintTargetDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMetaObject>

#include "platform/RegularFile.h"
#include "platform/UiServices.h"

namespace mvk {

TPrintTargetDialog::TPrintTargetDialog(QPrinter* Printer, QWidget* Parent) : QPrintDialog(Printer, Parent) {
  // Qt's button box hands the click to the dialog's own check of the
  // file, which opens it; the click comes here first instead.
  auto* Buttons = findChild<QDialogButtonBox*>();
  if (Buttons == nullptr) return;
  QObject::disconnect(Buttons, SIGNAL(accepted()), this, nullptr);
  QObject::connect(Buttons, &QDialogButtonBox::accepted, this, [this] { PrintClicked(); });
}

QString DialogFileName(const QPrintDialog& Dialog) {
  // The file's box is enabled only while the dialog's printer is a file.
  const auto* Name = Dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  return Name && Name->isEnabled() ? Name->text() : QString();
}

bool TPrintTargetDialog::TargetAllowed() {
  const QString File = DialogFileName(*this);
  QString Reason;
  if (File.isEmpty() || CheckWriteTarget(File, Reason)) return true;
  ShowError(File + QStringLiteral("\n") + Reason);
  return false;
}

void TPrintTargetDialog::PrintClicked() {
  if (!TargetAllowed()) return;
  // Qt's own checks of the dialog's fields follow, then its accept.
  if (!QMetaObject::invokeMethod(this, "_q_checkFields")) accept();
}

void TPrintTargetDialog::accept() {
  if (!TargetAllowed()) return;
  QPrintDialog::accept();
}

}  // namespace mvk
