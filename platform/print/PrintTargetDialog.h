#pragma once
// The print dialog with the file it prints to checked before Qt takes it.
// Qt's own dialog opens the chosen file to see whether it may write there
// as soon as its print button is clicked, before accept() is reached, and
// that open waits for ever on a named pipe; here the click is taken first:
// the name goes through the write check (platform/RegularFile.h), and a name
// the check refuses keeps the dialog open with the reason shown. accept()
// checks again for a caller that accepts the dialog without the button.
// Every print dialog of the program is this one: the drawing's and the
// survey report's.

#include <QPrintDialog>

namespace mvk {

class TPrintTargetDialog : public QPrintDialog {
 public:
  explicit TPrintTargetDialog(QPrinter* Printer, QWidget* Parent = nullptr);
  void accept() override;

 private:
  // False, with the reason shown, when the dialog prints to a file the
  // write check refuses.
  bool TargetAllowed();
  void PrintClicked();
};

// The file name the dialog prints to; empty when it prints to a printer.
QString DialogFileName(const QPrintDialog& Dialog);

}  // namespace mvk
