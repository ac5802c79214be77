#pragma once
// The sheet a print goes onto: the drawing's paper (its long side across),
// standing upright when the print rotation is 90, unless the user chose
// another paper or orientation in the printer set-up. The printer's own
// default (often A4 upright, or US Letter) would otherwise print part of
// the sheet only. What of the drawing's sheet the paper cannot hold is
// said (SheetFitNote).

#include <QPageLayout>
#include <QString>
#include <optional>

#include "core/MvkWorkData.h"
#include "printing/PrintFrames.h"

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
  // After the set-up dialog: UserChose, the user chose a paper or
  // orientation in it, which is kept from then on. Otherwise the drawing's
  // sheet goes back on the printer, whatever the dialog left there.
  void Answered(QPrinter& Printer, bool UserChose);
  bool UserChose() const { return Chosen; }

 private:
  std::optional<QPageLayout> Offered;
  int OfferedLength = 0;
  int OfferedRotation = 0;
  bool Chosen = false;
};

// What of the drawing's sheet (long side PaperLength mm, printed at the
// placement's scale and rotation) the printer's paper cannot hold, as the
// user is told it; empty when the whole sheet fits.
QString SheetFitNote(int PaperLength, const TPrintPlacement& Placement, const TPrinterPaper& Paper);
