#pragma once
// TMvkStringGrid: the program's table control: a string grid whose first
// columns and rows can be fixed (grey, not editable), with optional
// automatic headings (row numbers, column letters), whole-row and
// whole-column selection by clicking the fixed cells, selected cells shown
// inverted, a text alignment per cell, and long texts that run on over the
// empty cells to their right. The table paste of the drawing operations
// lays a grid out in the drawing through CellRectFromOrigin and
// GetCellAlignment.

#include <QSize>
#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <memory>

// What a cell keeps beyond its text; made for a cell only when it needs one
// (a cell without one is left-aligned and not selected).
struct TCellProperty {
  uint8_t Alignment = 0;  // 0 left, 1 right, 2 centred
  bool Selected = false;  // the cell belongs to the row/column selection
};

// Cell alignments.
enum : uint8_t { caLeft = 0, caRight = 1, caCenter = 2 };

// A cell's rectangle in pixels; Right and Bottom are the edges after the
// cell (Right - Left is its width).
struct TGridCellRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TGridCellRect&, const TGridCellRect&) = default;
};

class TMvkStringGrid : public QTableWidget {
 public:
  TMvkStringGrid(int Cols, int Rows, QWidget* Parent = nullptr);

  int FixedCols = 1;
  int FixedRows = 0;
  // Clicks on the fixed cells select whole lines (1 from construction).
  uint8_t MouseSelect = 1;
  // The fixed row and column count as cells of the table when the grid is
  // measured and pasted into a drawing (CellRectFromOrigin starts at them).
  bool IncludeFixed = false;
  // The rows of a lot area table's body, which the table paste draws with
  // column rules; the grid itself does not use them.
  int BodyFirstRow = 0;
  int BodyLastRow = 0;
  // What the table holds, set by the window that fills it (7: a lot area
  // table).
  int Tag = 0;
  // Enter, after an entry or on a cell, goes on to the next normal cell:
  // the one to the right, after a row's last the first of the next row.
  // Otherwise the next key typed would start over the cell just entered.
  bool EnterMovesOn = false;
  // Enter on the last cell adds a row and goes to its first cell while the
  // grid has fewer rows than this; at this many rows (or 0) it beeps and
  // stays. It never goes back to the first cell, over what was typed there.
  int MaxRowsOnEnter = 0;

  // The fixed cells show headings instead of their texts.
  void SetDefaultFixedText(bool Value);
  bool DefaultFixedText() const { return DefaultFixedTextValue; }
  QString Cell(int Col, int Row) const;
  // Sets a cell's text as the program does (no edit is reported).
  void SetCell(int Col, int Row, const QString& Text);
  // Ends a cell edit that is still open, keeping what was typed.
  void CommitEdit();
  // The selection step of a click on a fixed cell: the corner toggles
  // every cell, a row's fixed cell its row, a column's fixed cell its column.
  void ToggleLineSelection(int Col, int Row);
  bool CellSelected(int Col, int Row) const;
  // Marks or unmarks one cell (its property made when missing).
  void SetCellSelected(int Col, int Row, bool Value);
  // Whether a row or column selection is active.
  bool RowSelectionActive() const { return RowSelect; }
  bool ColumnSelectionActive() const { return ColSelect; }

  // The cell's property, or null when it has none.
  const TCellProperty* CellProperty(int Col, int Row) const;
  // Gives the cell a new property (left-aligned, not selected), replacing
  // one it had; null outside the grid.
  TCellProperty* CreateCellProperty(int Col, int Row);
  // The cell's alignment; left for a cell without a property or outside.
  uint8_t GetCellAlignment(int Col, int Row) const;
  // While a row or column selection is active every selected cell takes
  // Alignment; otherwise the current cell does (nothing without one).
  void SetSelectedAlignment(uint8_t Alignment);
  // The cell's rectangle as if the first counted column and row started at
  // the origin and nothing were scrolled: column and row 1, or 0 with
  // IncludeFixed. Right is the sum of the widths of the counted columns up
  // to Col and Left = Right - the width of Col (a column before the first
  // counted one lies left of the origin); Top and Bottom likewise.
  void CellRectFromOrigin(int Col, int Row, TGridCellRect& Rect) const;
  // The pixel size of one blank in the grid's font, the unit in which the
  // table paste measures the grid.
  QSize BlankPixelSize() const;

  // A user's edit of a normal cell (NameGridSetEditText).
  std::function<void(int Col, int Row, const QString& Text)> OnSetEditText;

 protected:
  void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  bool IsFixed(int Col, int Row) const { return Col < FixedCols || Row < FixedRows; }
  bool InGrid(int Col, int Row) const { return Col >= 0 && Col < columnCount() && Row >= 0 && Row < rowCount(); }
  TCellProperty* MutableProperty(int Col, int Row);
  // Shows the cell's selection mark and alignment.
  void RefreshCellLook(int Col, int Row);
  void RefreshFixedCell(int Col, int Row);
  // A normal cell chosen while lines are selected clears the selection.
  void ClearLineSelection();
  void MoveToNextCell();
  // One more row of empty cells, headed as the others.
  void AddRow();
  bool DefaultFixedTextValue = false;
  bool Filling = false;
  bool Toggling = false;          // a drag along the fixed cells is on
  QPoint LastToggled{-1, -1};     // column, row of the last toggled cell
  bool RowSelect = false;
  bool ColSelect = false;
};
