#pragma once
// The entry rules of the settings dialog's cells and number edits, apart
// from the widgets so that each rule is checked once, on entry and again
// before OK applies anything. A refused entry carries the message the user
// sees; an accepted one the value to store and the text to show.

#include <QString>
#include <cstdint>
#include <optional>

struct TCellEntry {
  bool Ok = false;
  QString Message;  // when refused
  double Value = 0;  // the stored value (99 for "not set")
  QString Shown;     // the cell's text after an accepted entry
};

namespace settingscells {

inline constexpr int NotSet = 99;

// Layer grid "線色" (Max 6) and "線種" (Max 9): empty is not set; otherwise
// one digit 1..Max.
TCellEntry LayerDigit(const QString& Text, int Max);
// Switching and command-write grids: a hexadecimal layer digit, empty is not
// set. A refused entry empties the cell (Shown is empty, Value not set).
TCellEntry HexLayer(const QString& Text);
// Text-kind grid: column 1 pen 0..6, 2 height, 3 width, 4 spacing (mm).
TCellEntry TextKindCell(int Column, const QString& Text);
// Print pitch cells (mm): 0.1 up to 99.9.
TCellEntry PrintPitch(const QString& Text);
// Print size grid: width in mm (0.01..0.50) or point size (1..50).
TCellEntry PrintWidth(const QString& Text);
TCellEntry PrintPointSize(const QString& Text);
// Grid pitch edits: a number above zero.
TCellEntry GridPitch(const QString& Text);
// Grid origin edits: a number no farther from zero than GridOriginLimit, in
// mm at full scale: beyond every point of the scrollable area (under
// 3,000 mm of paper from its centre) at the largest scale (1:20,000,000).
inline constexpr double GridOriginLimit = 1.0e12;
TCellEntry GridOrigin(const QString& Text);
// Group scale box: a scale a drawing keeps, stored x 100 cut to the
// hundredth as every door cuts it.
TCellEntry GroupScale(const QString& Text);
// Text base-point offsets (mm), kept in tenths (16 bits), rounded.
TCellEntry AnchorOffset(const QString& Text);
// Leader distances and arrow length (mm, 0..4) and dimension protrusion
// (0..10) and gap (0..4).
TCellEntry TenthsEdit(const QString& Text, double Max);
// Dimension sizes (height, width, spacing, arrow length, inner angle).
TCellEntry DimensionNumber(const QString& Text);

// The texts the dialog shows stored values in: each reads back as the
// value kept, in the usual form where that holds it ("%2.1f" for 2.5) and
// whole where it does not (1.25). A value read from a file is one the
// dialog can give back on OK when its rule takes the text shown.
QString TenthsText(int Tenths);        // 0.1 mm as mm, "%4.1f"
QString OneDecimal(float Value);       // dimension sizes, "%2.1f"
QString TwoDecimals(float Value);      // grid pitches and origins, "%.2f"
QString TenthsEditText(float Value);   // the dimension's protrusion and gap, "%4.1f"
QString ScaleText(int32_t Stored);     // a group scale stored x 100

// A number the way the dialog reads one: the program's typed form.
std::optional<double> Number(const QString& Text);

}  // namespace settingscells
