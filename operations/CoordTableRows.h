#pragma once
// The rows of the coordinate and profile table as text: a file line split
// the way a comma-text list splits it, the numbers a row holds, the lines
// the table hands to the line builder, the profile's rows in millimetres,
// and the builder itself, which turns those lines into segments. Reading a
// coordinate file trusts nothing in it: its size and line count are
// bounded and a line that is no table row names itself in the error.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "core/MvkTypes.h"

// Fields of one line: separated by a comma or by blanks or tabs (a comma
// with blanks around it is one separator), two commas in a row give an
// empty field, a field in double quotes may hold separators (a doubled
// quote inside stands for one). Nothing when a quote is never closed.
std::optional<QStringList> SplitTableLine(const QString& Line);
// A field as a number (surrounding blanks allowed), nothing otherwise.
std::optional<double> TableNumber(const QString& Field);
// The numbers of a row line after its first field, up to the first field
// that is not a number.
std::vector<double> RowNumbers(const QStringList& Fields);

// One table row's value cells (columns 1 to 4; missing ones empty).
using TTableRow = std::vector<QString>;

// The lines of the coordinate polygon: one per row from the first to the
// last row whose column 1 is not empty, the row number and its cells
// joined by commas; Survey swaps each X and Y (the survey X is the
// northing, drawn upwards).
QStringList PolygonRows(const std::vector<TTableRow>& Rows, bool Survey);
// The lines of the profile: row number, distance x 1000 and height x 1000
// (metres to millimetres), the height relative to the first row's
// elevation (HeightMode 0) or the running sum of the differences (1).
// False when a row up to the last one with a distance lacks a number.
bool ProfileRows(const std::vector<TTableRow>& Rows, int HeightMode, QStringList& Lines);

struct TTableSegment {
  TFPoint From;
  TFPoint To;
};
// The line builder: two or three numbers continue a chain, four are a
// separate segment, a line without numbers breaks the chain. Values are
// real millimetres, scaled by InvScale and (SX, SY), then turned by
// Degrees about the origin. Segments that make no line (MakesLine) are
// left out and counted in Skipped.
std::vector<TTableSegment> TableSegments(const QStringList& Lines, Extended InvScale, Extended SX, Extended SY,
                                         Extended Degrees, int& Skipped);

// The largest coordinate file read, and its most lines.
inline constexpr qint64 kMaxCoordinateFileBytes = 8 * 1024 * 1024;
inline constexpr int kMaxCoordinateRows = 100000;
// A coordinate file (CP932 text) as table rows: line n is row n, its
// first four fields in columns 1 to 4, whatever they hold. False with
// Error when the file cannot be read or is larger than the table takes;
// Rows is then left alone.
bool ReadCoordinateFile(const QString& Path, std::vector<TTableRow>& Rows, QString& Error);

// The preview of the table in a box of Width x Height pixels: one pixel
// path per chain or segment, fitted with a 10-pixel margin. Lines are the
// rows as the polygon hands them over (number first); HeightDifferences
// replaces each second number by the running sum of the second numbers;
// Survey draws the second number to the right and the first upwards.
std::vector<std::vector<QPoint>> TablePreview(const QStringList& Lines, int Width, int Height, bool Survey,
                                              bool HeightDifferences);
