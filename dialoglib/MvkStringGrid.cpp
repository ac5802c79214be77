#include "dialoglib/MvkStringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {

constexpr int kSelectedRole = Qt::UserRole + 1;
constexpr int kEdgeTolerance = 3;  // pixels where columns and rows are resized

}  // namespace

TMvkStringGrid::TMvkStringGrid(int Cols, int Rows, QWidget* Parent) : QTableWidget(Rows, Cols, Parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Cols; ++c) SetCell(c, r, QString());
  }
  connect(this, &QTableWidget::currentCellChanged, this, [this](int Row, int Col) {
    if (!IsFixed(Col, Row)) ClearLineSelection();
  });
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
    if (Filling || IsFixed(Item->column(), Item->row())) return;
    if (OnSetEditText) OnSetEditText(Item->column(), Item->row(), Item->text());
  });
}

QString TMvkStringGrid::Cell(int Col, int Row) const {
  const QTableWidgetItem* I = item(Row, Col);
  return I != nullptr ? I->text() : QString();
}

void TMvkStringGrid::SetCell(int Col, int Row, const QString& Text) {
  if (Col < 0 || Col >= columnCount() || Row < 0 || Row >= rowCount()) return;
  Filling = true;
  QTableWidgetItem* I = item(Row, Col);
  if (I == nullptr) {
    I = new QTableWidgetItem;
    setItem(Row, Col, I);
  }
  I->setText(Text);
  if (IsFixed(Col, Row)) {
    I->setFlags(Qt::ItemIsEnabled);
    I->setBackground(palette().button());
    I->setTextAlignment(Qt::AlignCenter);
  }
  Filling = false;
  if (IsFixed(Col, Row) && DefaultFixedTextValue) RefreshFixedCell(Col, Row);
}

void TMvkStringGrid::SetDefaultFixedText(bool Value) {
  if (Value == DefaultFixedTextValue) return;
  DefaultFixedTextValue = Value;
  if (Value) {
    FixedCols = 1;
    FixedRows = 1;
  }
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      if (IsFixed(c, r)) RefreshFixedCell(c, r);
    }
  }
}

// Headings: row numbers in the fixed column, "A", "B", ... in the fixed row.
void TMvkStringGrid::RefreshFixedCell(int Col, int Row) {
  if (!DefaultFixedTextValue) return;
  QString Text;
  if (Col == 0 && Row > 0) Text = QString::number(Row);
  if (Row == 0 && Col > 0) Text = QString(QChar(64 + Col));
  Filling = true;
  if (QTableWidgetItem* I = item(Row, Col)) I->setText(Text);
  Filling = false;
}

bool TMvkStringGrid::CellSelected(int Col, int Row) const {
  const QTableWidgetItem* I = item(Row, Col);
  return I != nullptr && I->data(kSelectedRole).toBool();
}

void TMvkStringGrid::SetSelected(int Col, int Row, bool Value) {
  QTableWidgetItem* I = item(Row, Col);
  if (I == nullptr) return;
  Filling = true;
  I->setData(kSelectedRole, Value);
  I->setForeground(Value ? palette().base() : palette().text());
  I->setBackground(Value ? palette().text() : (IsFixed(Col, Row) ? palette().button() : palette().base()));
  Filling = false;
}

void TMvkStringGrid::ClearLineSelection() {
  if (!LinesSelected) return;
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) SetSelected(c, r, false);
  }
  LinesSelected = false;
}

void TMvkStringGrid::ToggleLineSelection(int Col, int Row) {
  LastToggled = QPoint(Col, Row);
  Toggling = true;
  const bool Value = !CellSelected(Col, Row);
  const bool FixedCol = Col < FixedCols;
  const bool FixedRow = Row < FixedRows;
  if (!FixedCol && !FixedRow) return;
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      if ((FixedCol && FixedRow) || (FixedCol && r == Row) || (FixedRow && c == Col)) SetSelected(c, r, Value);
    }
  }
  if (Value) LinesSelected = true;
}

void TMvkStringGrid::mousePressEvent(QMouseEvent* Event) {
  QTableWidget::mousePressEvent(Event);
  if (Event->button() != Qt::LeftButton) return;
  const QPoint P = Event->position().toPoint();
  const QModelIndex Index = indexAt(P);
  if (!Index.isValid()) return;
  const QRect R = visualRect(Index);
  if (P.x() - R.left() < kEdgeTolerance || R.right() - P.x() < kEdgeTolerance ||
      P.y() - R.top() < kEdgeTolerance || R.bottom() - P.y() < kEdgeTolerance) {
    return;
  }
  ToggleLineSelection(Index.column(), Index.row());
}

// Dragging along the fixed column or row toggles each line entered.
void TMvkStringGrid::mouseMoveEvent(QMouseEvent* Event) {
  QTableWidget::mouseMoveEvent(Event);
  if (!Toggling || (Event->buttons() & Qt::LeftButton) == 0) return;
  const QModelIndex Index = indexAt(Event->position().toPoint());
  if (!Index.isValid() || QPoint(Index.column(), Index.row()) == LastToggled) return;
  ToggleLineSelection(Index.column(), Index.row());
}

void TMvkStringGrid::mouseReleaseEvent(QMouseEvent* Event) {
  QTableWidget::mouseReleaseEvent(Event);
  Toggling = false;
}
