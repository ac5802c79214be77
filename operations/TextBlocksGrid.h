#pragma once
// The table paste's view of a string grid: what TTextBlock::MeasureTable and
// PasteTable read, taken from the grid once when the paste starts. Kept in
// this header so that the operations library itself needs no widgets; the
// window that owns the grid includes it.

#include "dialoglib/MvkStringGrid.h"
#include "operations/TextBlocks.h"
#include "platform/Cp932.h"

inline TGridTable GridTableOf(const TMvkStringGrid& Grid) {
  TGridTable Table;
  Table.Cols = Grid.columnCount();
  Table.Rows = Grid.rowCount();
  Table.IncludeFixed = Grid.IncludeFixed;
  Table.Tag = Grid.Tag;
  Table.BodyFirstRow = Grid.BodyFirstRow;
  Table.BodyLastRow = Grid.BodyLastRow;
  const QSize Blank = Grid.BlankPixelSize();
  Table.BlankWidth = Blank.width();
  Table.BlankHeight = Blank.height();
  Table.Cells.reserve(static_cast<std::size_t>(Table.Cols) * static_cast<std::size_t>(Table.Rows));
  for (int Row = 0; Row < Table.Rows; ++Row) {
    for (int Col = 0; Col < Table.Cols; ++Col) {
      TTableCell Cell;
      Cell.Text = mvk::QStringToCp932(Grid.Cell(Col, Row));
      Cell.Alignment = Grid.GetCellAlignment(Col, Row);
      TGridCellRect R;
      Grid.CellRectFromOrigin(Col, Row, R);
      Cell.Rect = TTableCellRect{R.Left, R.Top, R.Right, R.Bottom};
      Table.Cells.push_back(std::move(Cell));
    }
  }
  return Table;
}
