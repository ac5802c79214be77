#include "platform/print/PrintTargetDialog.h"

#include <QLineEdit>

#include "platform/RegularFile.h"
#include "platform/UiServices.h"

namespace mvk {

TPrintTargetDialog::TPrintTargetDialog(QPrinter* Printer, QWidget* Parent) : QPrintDialog(Printer, Parent) {}

QString DialogFileName(const QPrintDialog& Dialog) {
  // The file's box is enabled only while the dialog's printer is a file.
  const auto* Name = Dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  return Name && Name->isEnabled() ? Name->text() : QString();
}

void TPrintTargetDialog::accept() {
  const QString File = DialogFileName(*this);
  QString Reason;
  if (!File.isEmpty() && !CheckWriteTarget(File, Reason)) {
    ShowError(File + QStringLiteral("\n") + Reason);
    return;
  }
  QPrintDialog::accept();
}

}  // namespace mvk
