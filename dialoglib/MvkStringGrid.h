#pragma once
// TMvkStringGrid: the library's table control: a string grid whose first
// columns and rows can be fixed (grey, not editable), with optional
// automatic headings (row numbers, column letters), whole-row and
// whole-column selection by clicking the fixed cells, and selected cells
// shown inverted.

#include <QTableWidget>
#include <functional>

class TMvkStringGrid : public QTableWidget {
 public:
  TMvkStringGrid(int Cols, int Rows, QWidget* Parent = nullptr);

  int FixedCols = 1;
  int FixedRows = 0;
  // The fixed cells show headings instead of their texts.
  void SetDefaultFixedText(bool Value);
  bool DefaultFixedText() const { return DefaultFixedTextValue; }
  QString Cell(int Col, int Row) const;
  // Sets a cell's text as the program does (no edit is reported).
  void SetCell(int Col, int Row, const QString& Text);
  // The selection step of a click on a fixed cell: the corner toggles
  // every cell, a row's fixed cell its row, a column's fixed cell its column.
  void ToggleLineSelection(int Col, int Row);
  bool CellSelected(int Col, int Row) const;
  // A user's edit of a normal cell (NameGridSetEditText).
  std::function<void(int Col, int Row, const QString& Text)> OnSetEditText;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  bool IsFixed(int Col, int Row) const { return Col < FixedCols || Row < FixedRows; }
  void SetSelected(int Col, int Row, bool Value);
  void RefreshFixedCell(int Col, int Row);
  // A normal cell chosen while lines are selected clears the selection.
  void ClearLineSelection();
  bool DefaultFixedTextValue = false;
  bool Filling = false;
  bool Toggling = false;          // a drag along the fixed cells is on
  QPoint LastToggled{-1, -1};     // column, row of the last toggled cell
  bool LinesSelected = false;
};
