#pragma once
// The sheet a print goes onto: the drawing's paper (its long side across),
// standing upright when the print rotation is 90, unless the user chose
// another paper or orientation in the printer set-up. The printer's own
// default (often A4 upright) would otherwise print part of the sheet only.

#include <QPageLayout>
#include <optional>

class QPrinter;

// The drawing's sheet of the given long side (mm) for the print rotation.
QPageLayout DrawingSheetLayout(int PaperLength, int Rotation);

class TPrinterSheet {
 public:
  // A new print command offers the drawing's sheet again.
  void Reset();
  // Puts the drawing's sheet on Printer unless the user chose another one;
  // true when the printer's sheet changed. A PDF file has no unprintable
  // edge, so its margins become nil.
  bool Apply(QPrinter& Printer, int PaperLength, int Rotation);
  // After the set-up dialog: a paper or orientation other than the one
  // offered is the user's choice and is kept from then on.
  void Answered(QPrinter& Printer);
  bool UserChose() const { return Chosen; }

 private:
  std::optional<QPageLayout> Offered;
  bool Chosen = false;
};
