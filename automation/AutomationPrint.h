#pragma once
// The automation print method's unattended print of the current drawing.

#include <QString>

class TMainForm;

namespace automation {

// Prints the current drawing on the default printer, on the drawing's
// paper (Orientation 0 portrait, else landscape; what the paper cannot hold
// is said in the status bar), Copies times. Where MORVEK_PRINT_PDF names a
// file the page goes there as a PDF instead: the printer of scripts and
// tests. False with Error (Japanese, with the reason a print file was
// refused) when nothing could be printed.
bool PrintCurrentDrawing(TMainForm& Form, int Orientation, int Copies, QString& Error);

}  // namespace automation
