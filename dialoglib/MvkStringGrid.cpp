#include "dialoglib/MvkStringGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int kEdgeTolerance = 3;  // pixels where columns and rows are resized

// A cell of the grid: its property lives and dies with the item, so the
// grid owns every property through its items and a property follows its
// cell when rows or columns move.
class TMvkGridItem : public QTableWidgetItem {
 public:
  TMvkGridItem() : QTableWidgetItem(UserType) {}
  QTableWidgetItem* clone() const override {
    auto* Copy = new TMvkGridItem;
    *static_cast<QTableWidgetItem*>(Copy) = *this;
    if (Property) Copy->Property = std::make_unique<TCellProperty>(*Property);
    return Copy;
  }
  std::unique_ptr<TCellProperty> Property;
};

TMvkGridItem* GridItem(QTableWidgetItem* Item) {
  return Item != nullptr && Item->type() == QTableWidgetItem::UserType ? static_cast<TMvkGridItem*>(Item) : nullptr;
}

Qt::Alignment QtAlignment(uint8_t Alignment) {
  switch (Alignment) {
    case caRight:
      return Qt::AlignRight | Qt::AlignVCenter;
    case caCenter:
      return Qt::AlignCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

constexpr int kTextMargin = 2;  // pixels between a cell's edge and its text

// Paints the cells as the grid shows them: each cell's text at its own
// alignment, 2 pixels from the edge it leans on, headings centred on raised
// fixed cells, and a long text running on over the empty cells to its right
// until a cell with a text. Every cell paints only its own rectangle, the
// run-on part of a text included: a text drawn again over itself by each
// cell it runs across would darken its edges once more at every repaint.
class TMvkGridDelegate : public QStyledItemDelegate {
 public:
  explicit TMvkGridDelegate(TMvkStringGrid* Grid) : QStyledItemDelegate(Grid), Grid(Grid) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const int Col = Index.column();
    const int Row = Index.row();
    const QRect R = Option.rect;
    if (R.width() <= 0 || R.height() > Grid->rowHeight(Row)) return;
    Painter->save();
    const QVariant Back = Index.data(Qt::BackgroundRole);
    Painter->fillRect(R, Back.canConvert<QBrush>() ? Back.value<QBrush>() : Grid->palette().base());
    const bool Fixed = Col < Grid->FixedCols || Row < Grid->FixedRows;
    const QString Text = Index.data(Qt::DisplayRole).toString();
    if (!Text.isEmpty()) {
      if (Fixed) DrawRaisedFrame(Painter, R);
      DrawText(Painter, Index, R, R, Text, Fixed);
    } else if (Col >= 2 && !Fixed) {
      // The nearest text to the left across empty cells runs on over this one.
      for (int c = Col - 1; c >= 1 && c >= Grid->FixedCols; --c) {
        const QModelIndex Left = Index.sibling(Row, c);
        const QString LeftText = Left.data(Qt::DisplayRole).toString();
        if (LeftText.isEmpty()) continue;
        DrawText(Painter, Left, Grid->visualRect(Left), R, LeftText, false);
        break;
      }
    }
    // The grid's own chosen cell (not a marked line) shows a focus frame.
    if ((Option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0) {
      QPen Focus(Grid->palette().text().color(), 1, Qt::DotLine);
      Painter->setPen(Focus);
      Painter->setBrush(Qt::NoBrush);
      Painter->drawRect(R.adjusted(0, 0, -1, -1));
    }
    Painter->restore();
  }

 private:
  void DrawRaisedFrame(QPainter* Painter, const QRect& R) const {
    const QPalette& Pal = Grid->palette();
    Painter->setPen(Pal.color(QPalette::Light));
    Painter->drawLine(R.topLeft(), R.topRight());
    Painter->drawLine(R.topLeft(), R.bottomLeft());
    Painter->setPen(Pal.color(QPalette::Dark));
    Painter->drawLine(R.bottomLeft(), R.bottomRight());
    Painter->drawLine(R.topRight(), R.bottomRight());
  }

  // The text of the cell Index at R, as far as it falls in Clip.
  void DrawText(QPainter* Painter, const QModelIndex& Index, const QRect& R, const QRect& Clip, const QString& Text,
                bool Fixed) const {
    const QFontMetrics Metrics(Grid->font());
    const int W = Metrics.horizontalAdvance(Text);
    const int H = Metrics.height();
    const uint8_t Alignment = Fixed ? uint8_t{caCenter} : Grid->GetCellAlignment(Index.column(), Index.row());
    int X = R.left() + kTextMargin;
    if (Alignment == caRight) X = R.left() + R.width() - kTextMargin - W;
    if (Alignment == caCenter) X = R.left() + (R.width() - W) / 2;
    const int Y = R.height() < H ? R.top() + kTextMargin : R.top() + (R.height() - H) / 2;
    const QVariant Fore = Index.data(Qt::ForegroundRole);
    Painter->setPen(Fore.canConvert<QBrush>() ? Fore.value<QBrush>().color() : Grid->palette().text().color());
    Painter->setFont(Grid->font());
    Painter->setClipRect(Clip, Qt::IntersectClip);
    Painter->drawText(QPoint(X, Y + Metrics.ascent()), Text);
  }

  TMvkStringGrid* Grid;
};

}  // namespace

TMvkStringGrid::TMvkStringGrid(int Cols, int Rows, QWidget* Parent) : QTableWidget(Rows, Cols, Parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Widths and heights are the caller's to the pixel, narrow fixed columns
  // included (the style's minimum would widen them).
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new TMvkGridDelegate(this));
  // Cells the user types into without an item get the grid's own kind.
  setItemPrototype(new TMvkGridItem);
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Cols; ++c) SetCell(c, r, QString());
  }
  connect(this, &QTableWidget::currentCellChanged, this, [this](int Row, int Col) {
    if (!IsFixed(Col, Row)) ClearLineSelection();
  });
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
    // A text may run on over the cells to its right (or stop doing so).
    viewport()->update(0, rowViewportPosition(Item->row()), viewport()->width(), rowHeight(Item->row()));
    if (Filling || IsFixed(Item->column(), Item->row())) return;
    if (OnSetEditText) OnSetEditText(Item->column(), Item->row(), Item->text());
  });
}

void TMvkStringGrid::CommitEdit() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* Editor = indexWidget(currentIndex());
  if (Editor == nullptr) return;
  commitData(Editor);
  closeEditor(Editor, QAbstractItemDelegate::NoHint);
}

void TMvkStringGrid::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
  QTableWidget::closeEditor(Editor, Hint);
  // The delegate ends an entry with Enter by submitting it.
  if (EnterMovesOn && Hint == QAbstractItemDelegate::SubmitModelCache) MoveToNextCell();
}

void TMvkStringGrid::keyPressEvent(QKeyEvent* Event) {
  const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
  if (EnterMovesOn && Enter && state() != QAbstractItemView::EditingState) {
    MoveToNextCell();
    Event->accept();
    return;
  }
  QTableWidget::keyPressEvent(Event);
}

void TMvkStringGrid::MoveToNextCell() {
  if (FixedCols >= columnCount() || FixedRows >= rowCount()) return;
  int Col = std::max(currentColumn(), FixedCols - 1) + 1;
  int Row = std::max(currentRow(), FixedRows);
  if (Col >= columnCount()) {
    Col = FixedCols;
    if (++Row >= rowCount()) {
      if (Row >= MaxRowsOnEnter) {
        QApplication::beep();
        return;
      }
      AddRow();
    }
  }
  setCurrentCell(Row, Col);
}

void TMvkStringGrid::AddRow() {
  const int Row = rowCount();
  setRowCount(Row + 1);
  for (int c = 0; c < columnCount(); ++c) SetCell(c, Row, QString());
}

QString TMvkStringGrid::Cell(int Col, int Row) const {
  const QTableWidgetItem* I = item(Row, Col);
  return I != nullptr ? I->text() : QString();
}

void TMvkStringGrid::SetCell(int Col, int Row, const QString& Text) {
  if (!InGrid(Col, Row)) return;
  Filling = true;
  QTableWidgetItem* I = item(Row, Col);
  if (I == nullptr) {
    I = new TMvkGridItem;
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

namespace {

// "A" for column 1 to "Z" for 26, then "AA", "AB", ... as spreadsheets
// name them, so that a wide table never shows punctuation as a heading.
QString ColumnLetters(int Col) {
  QString Letters;
  for (; Col > 0; Col = (Col - 1) / 26) Letters.prepend(QChar('A' + (Col - 1) % 26));
  return Letters;
}

}  // namespace

// Headings: row numbers in the fixed column, column letters in the fixed row.
void TMvkStringGrid::RefreshFixedCell(int Col, int Row) {
  if (!DefaultFixedTextValue) return;
  QString Text;
  if (Col == 0 && Row > 0) Text = QString::number(Row);
  if (Row == 0 && Col > 0) Text = ColumnLetters(Col);
  Filling = true;
  if (QTableWidgetItem* I = item(Row, Col)) I->setText(Text);
  Filling = false;
}

const TCellProperty* TMvkStringGrid::CellProperty(int Col, int Row) const {
  const TMvkGridItem* I = GridItem(item(Row, Col));
  return I != nullptr ? I->Property.get() : nullptr;
}

TCellProperty* TMvkStringGrid::MutableProperty(int Col, int Row) {
  TMvkGridItem* I = GridItem(item(Row, Col));
  return I != nullptr ? I->Property.get() : nullptr;
}

TCellProperty* TMvkStringGrid::CreateCellProperty(int Col, int Row) {
  if (!InGrid(Col, Row)) return nullptr;
  TMvkGridItem* I = GridItem(item(Row, Col));
  if (I == nullptr) {
    // A cell given a plain item from outside takes the grid's kind, keeping
    // its text and look.
    auto* Own = new TMvkGridItem;
    if (const QTableWidgetItem* Old = item(Row, Col)) *static_cast<QTableWidgetItem*>(Own) = *Old;
    Filling = true;
    setItem(Row, Col, Own);
    Filling = false;
    I = Own;
  }
  I->Property = std::make_unique<TCellProperty>();
  RefreshCellLook(Col, Row);
  return I->Property.get();
}

uint8_t TMvkStringGrid::GetCellAlignment(int Col, int Row) const {
  const TCellProperty* P = CellProperty(Col, Row);
  return P != nullptr ? P->Alignment : uint8_t{caLeft};
}

void TMvkStringGrid::RefreshCellLook(int Col, int Row) {
  QTableWidgetItem* I = item(Row, Col);
  if (I == nullptr) return;
  const TCellProperty* P = CellProperty(Col, Row);
  const bool Selected = P != nullptr && P->Selected;
  Filling = true;
  I->setForeground(Selected ? palette().base() : palette().text());
  I->setBackground(Selected ? palette().text() : (IsFixed(Col, Row) ? palette().button() : palette().base()));
  // Fixed cells always centre their headings.
  const uint8_t Alignment = P != nullptr ? P->Alignment : uint8_t{caLeft};
  I->setTextAlignment(IsFixed(Col, Row) ? Qt::Alignment(Qt::AlignCenter) : QtAlignment(Alignment));
  Filling = false;
}

void TMvkStringGrid::SetSelectedAlignment(uint8_t Alignment) {
  if (RowSelect || ColSelect) {
    for (int r = 0; r < rowCount(); ++r) {
      for (int c = 0; c < columnCount(); ++c) {
        TCellProperty* P = MutableProperty(c, r);
        if (P == nullptr || !P->Selected) continue;
        P->Alignment = Alignment;
        RefreshCellLook(c, r);
      }
    }
    return;
  }
  const int Col = currentColumn();
  const int Row = currentRow();
  if (!InGrid(Col, Row)) return;
  TCellProperty* P = MutableProperty(Col, Row);
  if (P == nullptr) P = CreateCellProperty(Col, Row);
  P->Alignment = Alignment;
  RefreshCellLook(Col, Row);
}

void TMvkStringGrid::CellRectFromOrigin(int Col, int Row, TGridCellRect& Rect) const {
  const int First = IncludeFixed ? 0 : 1;
  // The edge after Index counted from the origin: the widths from the first
  // counted line up to Index, or minus those between Index and the first.
  auto EdgeAfter = [First](int Index, auto Size) {
    int Edge = 0;
    if (Index >= First) {
      for (int i = First; i <= Index; ++i) Edge += Size(i);
    } else {
      for (int i = Index + 1; i < First; ++i) Edge -= Size(i);
    }
    return Edge;
  };
  auto Width = [this](int i) { return columnWidth(i); };
  auto Height = [this](int i) { return rowHeight(i); };
  Rect.Right = EdgeAfter(Col, Width);
  Rect.Left = Rect.Right - columnWidth(Col);
  Rect.Bottom = EdgeAfter(Row, Height);
  Rect.Top = Rect.Bottom - rowHeight(Row);
}

QSize TMvkStringGrid::BlankPixelSize() const {
  const QFontMetrics Metrics(font());
  return QSize(Metrics.horizontalAdvance(QLatin1Char(' ')), Metrics.height());
}

bool TMvkStringGrid::CellSelected(int Col, int Row) const {
  const TCellProperty* P = CellProperty(Col, Row);
  return P != nullptr && P->Selected;
}

void TMvkStringGrid::SetCellSelected(int Col, int Row, bool Value) {
  TCellProperty* P = MutableProperty(Col, Row);
  if (P == nullptr) P = CreateCellProperty(Col, Row);
  if (P == nullptr) return;
  P->Selected = Value;
  RefreshCellLook(Col, Row);
}

void TMvkStringGrid::ClearLineSelection() {
  if (!RowSelect && !ColSelect) return;
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      if (CellSelected(c, r)) SetCellSelected(c, r, false);
    }
  }
  RowSelect = false;
  ColSelect = false;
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
      if ((FixedCol && FixedRow) || (FixedCol && r == Row) || (FixedRow && c == Col)) SetCellSelected(c, r, Value);
    }
  }
  if (FixedCol && FixedRow) {
    RowSelect = Value;
    ColSelect = Value;
  } else if (FixedCol) {
    RowSelect = true;
  } else {
    ColSelect = true;
  }
}

void TMvkStringGrid::mousePressEvent(QMouseEvent* Event) {
  QTableWidget::mousePressEvent(Event);
  if (MouseSelect == 0 || Event->button() != Qt::LeftButton) return;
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
