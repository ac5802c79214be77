#pragma once
// The grid of the survey point table: a table view over TSurveyGridModel
// that checks a cell (with what was typed into it) before the cursor
// leaves it, moves on Enter as the table decides, marks rows by clicks and
// drags in the number column, and draws the survey marks.

#include <QTableView>
#include <QTimer>

class QToolButton;

#include "survey/SurveyGridModel.h"

namespace survey {

class TSurveyGridView : public QTableView {
  Q_OBJECT
 public:
  explicit TSurveyGridView(QWidget* Parent = nullptr);

  void SetSurveyModel(TSurveyGridModel* Model);
  TSurveyGridModel* SurveyModel() const { return Model; }
  TSurveyTable* Table() const { return Model ? Model->Table() : nullptr; }

  bool MoveDown = false;  // "下移動": Enter goes to the row below
  bool HideBlank = true;  // "空白行非表示"

  // The current cell in table rows (row 1 is the first data row).
  TCellPos CurrentCell() const;
  void GoTo(TCellPos Cell);
  // Shows the table again after it was changed around the model.
  void Reload();
  // Checks the current cell as leaving it would; false keeps it.
  bool CheckCurrentCell(bool Required);
  // For commands that leave the cursor where it is: takes what is typed in
  // an open editor into the table and checks the cell alone (no block of
  // rows takes its value, as none is left); false (the editor open again)
  // when the value is refused.
  bool FinishEditing();
  // The same only while an editor is open: a title click changes no cell.
  bool FinishTyping();
  // Whether the current cell's editor is open.
  bool Typing() const;

  // The choice list of the mark button in COL (marks, kinds, signs,
  // digits); empty for the other columns.
  QStringList ChoiceItems(int Col) const;
  // Writes the chosen item (its index, or its text in the sign column)
  // into the current column of every row of the selected block.
  void ApplyChoice(int Item);
  QToolButton* MarkButton() const { return MarkBtn; }

 signals:
  void MarksChanged();
  void PopupRequested(const QPoint& GlobalPos, int TableRow);

 protected:
  void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void updateGeometries() override;
  // The wheel turns a page, keeping one row of the old page in view.
  void wheelEvent(QWheelEvent* Event) override;

 private:
  bool CheckCell(const QModelIndex& Cell, bool Required);
  // The open editor of Cell, if any, writes its text and closes.
  void CommitEditor(const QModelIndex& Cell);
  void EditAgainIfFilled(const QModelIndex& Cell);
  void EnterMove();
  void ApplyBlankRows();
  // Each column as wide as designed or as its widest text, heading
  // included, so that no number or name is cut.
  void FitColumns();
  void DragStep();
  int TableRowAt(const QPoint& Pos) const;
  void PlaceMarkButton();
  void OpenChoiceList();
  std::pair<int, int> SelectedBlock(const QModelIndex& Cell) const;

  TSurveyGridModel* Model = nullptr;
  bool Guard = false;
  bool NamePending = false;  // the cursor is on its way to the row's name
  bool Dragging = false;
  bool DragDown = true;
  int LastRow = 0;
  QTimer DragTimer;
  QToolButton* MarkBtn = nullptr;
};

}  // namespace survey
