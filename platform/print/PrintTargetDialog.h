#pragma once
// The print dialog with the file it prints to checked before Qt takes it.
// Qt's own dialog opens the chosen file to see whether it may write there,
// and that open waits for ever on a named pipe; here the name goes through
// the write check first (platform/RegularFile.h), and a name the check
// refuses keeps the dialog open with the reason shown. Every print dialog of
// the program is this one: the drawing's and the survey report's.

#include <QPrintDialog>

namespace mvk {

class TPrintTargetDialog : public QPrintDialog {
 public:
  explicit TPrintTargetDialog(QPrinter* Printer, QWidget* Parent = nullptr);
  void accept() override;
};

// The file name the dialog prints to; empty when it prints to a printer.
QString DialogFileName(const QPrintDialog& Dialog);

}  // namespace mvk
