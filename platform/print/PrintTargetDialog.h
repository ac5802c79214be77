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
//
// It also shows the printer's paper as it is set up: Qt's page set-up
// knows only the papers it has names for and otherwise falls back to the
// first of them (US Letter), which it hands back as the paper even when
// nobody opened it. A paper without a name (a drawing's 2A to 5A sheet) is
// shown as the custom size it is, where the printer takes custom sizes; and
// whether the user chose a paper or orientation is told apart from what the
// dialog set up itself, so that the caller can put its own paper back.

#include <QPrintDialog>

namespace mvk {

class TPrintTargetDialog : public QPrintDialog {
 public:
  explicit TPrintTargetDialog(QPrinter* Printer, QWidget* Parent = nullptr);
  void accept() override;

  // The file the dialog offers to print to, in place of Qt's own offer in
  // the home folder; nothing changes for an empty Path.
  void OfferFile(const QString& Path);
  // True when the user changed the paper size or orientation in the
  // printer's properties and kept the change.
  bool PaperChosen() const { return Chosen; }

 private:
  // False, with the reason shown, when the dialog prints to a file the
  // write check refuses.
  bool TargetAllowed();
  void PrintClicked();
 protected:
  // Qt makes the printer's properties (its page set-up) when they are first
  // opened, for each printer chosen: as they show, they are set to show the
  // printer's paper and the user's changes in them are watched.
  void childEvent(QChildEvent* Event) override;

 private:
  void ShowPrinterPaper(QDialog& Properties);
  void WatchPaperChoice(QDialog& Properties);

  QPrinter* PrinterValue;
  bool Chosen = false;
  bool ChoicePending = false;  // a change in the properties not yet kept
};

// The file name the dialog prints to; empty when it prints to a printer.
QString DialogFileName(const QPrintDialog& Dialog);

}  // namespace mvk
