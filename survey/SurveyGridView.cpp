/*
 * Lets the user type, choose, mark and walk through the rows of a survey table. Typed text goes
 * from the cell editor through the model into the table, which checks the cell when the cursor
 * leaves it or Enter is pressed; a refused value keeps or brings back the cursor. Guard is raised
 * around cursor moves made by the code itself, so that currentChanged neither checks nor fills
 * cells for them, and NamePending holds Enter back while the cursor is due at a name. The table
 * counts its rows from 1 and the model from 0, hence the steps of one between them. SetSurveyModel
 * has to run first, since it connects the signals.
 */
#include "survey/SurveyGridView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "platform/Cp932.h"
#include "survey/ServeyEditDlg.h"
#include "survey/SurveyMarks.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

// Draws the survey mark of column 5 after the cell's number, and confirms an
// edited cell on Enter at once: the typed text reaches the table before the
// view checks the cell and moves on, and no later commit arrives for an
// editor that has already gone.
class TSurveyCellDelegate : public QStyledItemDelegate {
 public:
  TSurveyCellDelegate(QObject* Parent, std::function<void()> EnterPressed)
      : QStyledItemDelegate(Parent), OnEnter(std::move(EnterPressed)) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::paint(Painter, Option, Index);
    if (Index.column() != ColMark) return;
    const auto Mark = ParseInt(mvk::QStringToCp932(Index.data(Qt::EditRole).toString()));
    if (!Mark) return;
    Painter->save();
    // A marked row is black and gives white here, so the mark takes the colour of the text and
    // stays visible; a row without a colour of its own draws it in black.
    const QVariant Fore = Index.data(Qt::ForegroundRole);
    const QColor Pen = Fore.isValid() ? Fore.value<QBrush>().color() : QColor(Qt::black);
    Painter->setPen(Pen);
    Painter->setBrush(Pen);
    DrawServeyMark(*Painter, MarkRectAfterText(Shown(Option, Index)), *Mark);
    Painter->restore();
  }

  // The mark column is as wide as its number and mark together.
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
    if (Index.column() == ColMark) Size.setWidth(std::max(Size.width(), MarkCellWidth(Shown(Option, Index))));
    return Size;
  }

 protected:
  bool eventFilter(QObject* Object, QEvent* Event) override {
    auto* Editor = qobject_cast<QWidget*>(Object);
    if (Editor && Event->type() == QEvent::KeyPress) {
      const int Key = static_cast<QKeyEvent*>(Event)->key();
      if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // The order matters: the commit puts the text into the table, the close removes the
        // editor, and then OnEnter may check the cell and open a new editor on it. Returning true
        // keeps the base class from handling the same key again.
        emit commitData(Editor);
        emit closeEditor(Editor, QAbstractItemDelegate::NoHint);
        OnEnter();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(Object, Event);
  }

 private:
  QStyleOptionViewItem Shown(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    QStyleOptionViewItem Cell(Option);
    // The option Qt hands over does not yet carry the cell's text; initStyleOption fills it in
    // before the mark is placed or measured by it.
    initStyleOption(&Cell, Index);
    return Cell;
  }

  std::function<void()> OnEnter;
};

}  // namespace

TSurveyGridView::TSurveyGridView(QWidget* Parent) : QTableView(Parent) {
  // A value refused for want of a name sends the cursor to the name, not on.
  setItemDelegate(new TSurveyCellDelegate(this, [this] {
    // The commit has already run through setData by now, and NameNeeded with it, so NamePending is
    // up to date when it is read here.
    if (!NamePending) EnterMove();
  }));
  // SelectedBlock takes everything between the topmost and the lowest selected row, which matches
  // the selection only as long as it has no gaps.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(17);
  // A title is no handle on its column: pressing or dragging over titles
  // neither selects the column nor moves the cursor into it. Leaving the
  // cursor's cell with the whole column selected would write the cell's
  // value into every row (the block rule of the attribute columns).
  disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
  disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
  QFont GridFont(QStringLiteral("ＭＳ ゴシック"));
  GridFont.setPixelSize(13);
  setFont(GridFont);
  DragTimer.setInterval(200);
  connect(&DragTimer, &QTimer::timeout, this, &TSurveyGridView::DragStep);
  // As a child of the viewport the button can be placed with the coordinates visualRect gives,
  // without converting them.
  MarkBtn = new QToolButton(viewport());
  MarkBtn->setText(QStringLiteral("▼"));
  MarkBtn->setFixedSize(16, 17);
  MarkBtn->hide();
  connect(MarkBtn, &QToolButton::clicked, this, &TSurveyGridView::OpenChoiceList);
}

// An empty list means that the column has no choices: the button stays hidden, no menu opens and
// ApplyChoice does nothing.
QStringList TSurveyGridView::ChoiceItems(int Col) const {
  switch (Col) {
    case ColMark: return MarkListItems();
    case ColKind: return Model ? Model->KindNames : QStringList();
    case ColSign: return MarkerListItems();
    case ColDigits: return Model ? Model->DigitNames : QStringList();
    default: return {};
  }
}

// Gives the first and last table row of the selection in the cell's own column, the cell itself
// included even if it is not selected. With the cell in view row 4 and view rows 2 to 6 selected,
// the result is 3 and 7.
std::pair<int, int> TSurveyGridView::SelectedBlock(const QModelIndex& Cell) const {
  int Top = Cell.row(), Bottom = Cell.row();
  for (const QModelIndex& I : selectionModel()->selectedIndexes()) {
    if (I.column() != Cell.column()) continue;
    Top = std::min(Top, I.row());
    Bottom = std::max(Bottom, I.row());
  }
  return {Top + 1, Bottom + 1};
}

void TSurveyGridView::ApplyChoice(int Item) {
  TSurveyTable* T = Table();
  const QModelIndex Cell = currentIndex();
  const QStringList Items = ChoiceItems(Cell.column());
  if (!T || !Cell.isValid() || Item < 0 || Item >= Items.size()) return;
  // The sign column stores the item's text, the other choice columns its place in the list: the
  // third item of the digits column is stored as "2" and shown as "2桁".
  const std::string Value =
      Cell.column() == ColSign ? mvk::QStringToCp932(Items[Item]) : std::to_string(Item);
  const auto [Top, Bottom] = SelectedBlock(Cell);
  for (int Row = Top; Row <= Bottom; ++Row) T->SetCell(Cell.column(), Row, Value);
  // SetCell writes around the model, so the change is announced by hand; this repaints the rows
  // and lets FitColumns widen the column.
  emit Model->dataChanged(Model->index(Top - 1, 0), Model->index(Bottom - 1, ColumnCount - 1));
  setFocus();
}

void TSurveyGridView::OpenChoiceList() {
  const QModelIndex Cell = currentIndex();
  const QStringList Items = ChoiceItems(Cell.column());
  if (Items.isEmpty()) return;
  QMenu List(this);
  for (int I = 0; I < Items.size(); ++I) {
    QAction* Action = List.addAction(Items[I]);
    if (Cell.column() == ColMark) Action->setIcon(SurveyMarkIcon(I));
    // The number is captured by value because the loop variable has moved on by the time an item
    // is picked.
    connect(Action, &QAction::triggered, this, [this, I] { ApplyChoice(I); });
  }
  List.exec(MarkBtn->mapToGlobal(QPoint(0, MarkBtn->height())));
}

void TSurveyGridView::PlaceMarkButton() {
  const QModelIndex Cell = currentIndex();
  const bool Editable = Model && Cell.isValid() && (Model->flags(Cell) & Qt::ItemIsEditable);
  // A read-only model gives no editable flag, so its grid never shows the button.
  if (!Editable || ChoiceItems(Cell.column()).isEmpty()) {
    MarkBtn->hide();
    return;
  }
  const QRect R = visualRect(Cell);
  MarkBtn->move(R.right() - 14, R.top());
  MarkBtn->show();
}

void TSurveyGridView::updateGeometries() {
  QTableView::updateGeometries();
  // A new layout can move or resize the current cell, and the button has to follow it.
  if (MarkBtn) PlaceMarkButton();
}

void TSurveyGridView::SetSurveyModel(TSurveyGridModel* NewModel) {
  Model = NewModel;
  setModel(Model);
  connect(Model, &TSurveyGridModel::NameNeeded, this, [this](int ViewRow) {
    // The cursor goes to the name once the editor has closed.
    NamePending = true;
    // The signal comes from inside setData, while the editor may still be open, so the move waits
    // for the event loop. Guard lets the cursor leave the cell without the check in
    // currentChanged.
    QTimer::singleShot(0, this, [this, ViewRow] {
      NamePending = false;
      Guard = true;
      setCurrentIndex(Model->index(ViewRow, ColName));
      Guard = false;
    });
  });
  // These are starting widths; FitColumns enlarges them where a text or title needs more.
  static const int Widths[ColumnCount] = {32, 54, 81, 81, 61, 51, 29, 71, 72, 71, 53, 6};
  for (int Col = 0; Col < ColumnCount; ++Col) setColumnWidth(Col, Widths[Col]);
  setColumnHidden(ColRowMark, true);
  // A value typed or chosen may be wider than the column.
  connect(Model, &QAbstractItemModel::dataChanged, this, [this] { FitColumns(); });
}

TCellPos TSurveyGridView::CurrentCell() const {
  const QModelIndex I = currentIndex();
  // Without a cursor the name cell of the first row stands in, so callers always get a position.
  return I.isValid() ? TCellPos{I.column(), I.row() + 1} : TCellPos{ColName, 1};
}

void TSurveyGridView::GoTo(TCellPos Cell) {
  if (!Model) return;
  if (Cell.Row - 1 >= Model->rowCount()) Model->Refresh();
  Guard = true;
  setCurrentIndex(Model->index(Cell.Row - 1, Cell.Col));
  Guard = false;
}

void TSurveyGridView::Reload() {
  if (!Model) return;
  // The reset in Refresh drops the cursor, so its cell is noted first and restored afterwards,
  // unless the table has become too short to hold it.
  const TCellPos Cell = CurrentCell();
  Model->Refresh();
  ApplyBlankRows();
  FitColumns();
  if (Cell.Row - 1 < Model->rowCount()) GoTo(Cell);
  emit MarksChanged();
}

void TSurveyGridView::FitColumns() {
  for (int Col = 0; Col < ColumnCount; ++Col) {
    if (isColumnHidden(Col)) continue;
    const int Needed = std::max(sizeHintForColumn(Col), horizontalHeader()->sectionSizeHint(Col));
    // Columns are widened here and not narrowed: one of 61 pixels that needs 70 becomes 70 and
    // stays so when the text gets shorter again.
    if (columnWidth(Col) < Needed) setColumnWidth(Col, Needed);
  }
}

void TSurveyGridView::ApplyBlankRows() {
  TSurveyTable* T = Table();
  if (!T) return;
  // With HideBlank off the list stays empty and every row is set to normal, which also undoes an
  // earlier hiding. Otherwise the list is indexed by table row, so entry 1 belongs to view row 0.
  const std::vector<TRowShow> Shows = HideBlank ? T->BlankRowShows() : std::vector<TRowShow>();
  for (int Row = 1; Row < T->RowCount(); ++Row) {
    const TRowShow Show = Shows.empty() ? TRowShow::Normal : Shows[static_cast<std::size_t>(Row)];
    setRowHidden(Row - 1, Show == TRowShow::Hidden);
    setRowHeight(Row - 1, Show == TRowShow::Thin ? 3 : 17);
  }
}

// Having no table or no cell counts as passed, so that the cursor is not held. The selected block
// goes to the table along with the cell, and its rows are repainted whatever the outcome, since
// the check may have written into them.
bool TSurveyGridView::CheckCell(const QModelIndex& Cell, bool Required) {
  TSurveyTable* T = Table();
  if (!T || !Cell.isValid()) return true;
  const auto [Top, Bottom] = SelectedBlock(Cell);
  const bool Ok = T->CheckCell(Cell.column(), Cell.row() + 1, Required, Top, Bottom);
  emit Model->dataChanged(Model->index(Top - 1, 0), Model->index(Bottom - 1, ColumnCount - 1));
  return Ok;
}

bool TSurveyGridView::CheckCurrentCell(bool Required) { return CheckCell(currentIndex(), Required); }

void TSurveyGridView::CommitEditor(const QModelIndex& Cell) {
  // For a cell being edited indexWidget returns the open editor; null means that nothing is being
  // typed there and nothing needs committing.
  QWidget* Editor = Cell.isValid() ? indexWidget(Cell) : nullptr;
  if (!Editor) return;
  commitData(Editor);
  closeEditor(Editor, QAbstractItemDelegate::NoHint);
}

void TSurveyGridView::EditAgainIfFilled(const QModelIndex& Cell) {
  // A refused value is put back into its editor; a missing one is not.
  if (Cell.isValid() && !Table()->Cell(Cell.column(), Cell.row() + 1).empty()) edit(Cell);
}

bool TSurveyGridView::Typing() const {
  const QModelIndex Cell = currentIndex();
  return Cell.isValid() && indexWidget(Cell) != nullptr;
}

// A cell without an open editor passes unchecked; FinishEditing would check it as well.
bool TSurveyGridView::FinishTyping() {
  const QModelIndex Cell = currentIndex();
  return !Cell.isValid() || !indexWidget(Cell) || FinishEditing();
}

// The cell is checked alone: the cursor does not leave it, so the rule by
// which a cell left with a block of rows selected writes its value into
// the whole block does not apply.
bool TSurveyGridView::FinishEditing() {
  TSurveyTable* T = Table();
  const QModelIndex Cell = currentIndex();
  if (!T || !Cell.isValid()) return true;
  CommitEditor(Cell);
  const bool Ok = T->CheckCell(Cell.column(), Cell.row() + 1, false);
  emit Model->dataChanged(Model->index(Cell.row(), 0), Model->index(Cell.row(), ColumnCount - 1));
  if (!Ok) EditAgainIfFilled(Cell);
  return Ok;
}

void TSurveyGridView::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
  // The mark button goes with the cursor however it moved: a click, Enter,
  // or the table putting it somewhere.
  if (Guard || !Table()) {
    QTableView::currentChanged(Current, Previous);
    PlaceMarkButton();
    return;
  }
  // The cell is checked with what was typed into it, not with what it held
  // before its editor opened.
  if (Previous != Current) CommitEditor(Previous);
  if (Previous.isValid() && Previous != Current && !CheckCell(Previous, false)) {
    // Guard goes up at once but the cursor returns only when the timer fires, because the view is
    // still in the middle of changing its current cell. Until then no other move is checked, and
    // the return itself does not check the cell again.
    Guard = true;
    QTimer::singleShot(0, this, [this, Previous] {
      setCurrentIndex(Previous);
      Guard = false;
      EditAgainIfFilled(Previous);
    });
    return;
  }
  TSurveyTable* T = Table();
  // Marks last until the cursor moves to another cell by the user's hand; guarded moves have
  // returned above and leave them alone.
  if (T->HasSelection) {
    T->ClearMarks();
    viewport()->update();
    emit MarksChanged();
  }
  if (Current.isValid() && Current.column() == ColName && !T->HasName(Current.row() + 1)) {
    // Entering an empty name cell fills in the proposed name at once, as if it had been typed over
    // an empty value. An empty proposal leaves the cell as it is.
    const std::string Name = T->ProposedName(Current.row() + 1);
    if (!Name.empty()) T->EditChanged(ColName, Current.row() + 1, Name, std::string());
  }
  QTableView::currentChanged(Current, Previous);
  PlaceMarkButton();
}

void TSurveyGridView::EnterMove() {
  TSurveyTable* T = Table();
  if (!T) return;
  // Enter asks for a value where currentChanged does not: Required is true here and false when the
  // cursor merely leaves the cell.
  if (!CheckCurrentCell(true)) {
    EditAgainIfFilled(currentIndex());
    return;
  }
  const int Rows = T->RowCount();
  // The target is worked out before Refresh, whose reset would lose the current cell.
  // NextCellOnEnter may add a row, and the view must learn of it before the cursor can go there.
  const TCellPos Next = T->NextCellOnEnter(CurrentCell(), MoveDown);
  if (T->RowCount() != Rows) Model->Refresh();
  GoTo(Next);
}

void TSurveyGridView::keyPressEvent(QKeyEvent* Event) {
  TSurveyTable* T = Table();
  if (!T) return QTableView::keyPressEvent(Event);
  const int Key = Event->key();
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    EnterMove();
    return;
  }
  if (Key == Qt::Key_Down && !(Event->modifiers() & Qt::ShiftModifier) && CurrentCell().Row == T->RowCount() - 1) {
    T->EnsureRow(T->RowCount());
    Model->Refresh();
    ApplyBlankRows();
    GoTo(CurrentCell());
  }
  if (Key == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
    // Clearing goes through setData, so the table's typing rules apply as for typed text. While an
    // editor is open the key is left to it.
    Model->setData(currentIndex(), QString(), Qt::EditRole);
    return;
  }
  QTableView::keyPressEvent(Event);
}

int TSurveyGridView::TableRowAt(const QPoint& Pos) const {
  const int ViewRow = rowAt(Pos.y());
  // A point below the last row gives -1 and not 0, because 0 is the title row in the table.
  return ViewRow < 0 ? -1 : ViewRow + 1;
}

void TSurveyGridView::mousePressEvent(QMouseEvent* Event) {
  TSurveyTable* T = Table();
  const int Row = TableRowAt(Event->position().toPoint());
  // Only the left button in the number column marks rows. The base class is not called for it, so
  // the cursor and the selected block stay where they are.
  if (!T || Row < 1 || columnAt(Event->position().toPoint().x()) != ColNumber ||
      Event->button() != Qt::LeftButton) {
    QTableView::mousePressEvent(Event);
    return;
  }
  if (Event->modifiers() & Qt::ShiftModifier) {
    // Shift marks from the row last pressed or dragged over. A plain press toggles one row and
    // starts a drag, but only if the row has an X value.
    T->MarkRange(LastRow, Row);
  } else if (!T->Cell(ColX, Row).empty()) {
    T->ToggleMark(Row);
    Dragging = true;
  }
  LastRow = Row;
  viewport()->update();
  emit MarksChanged();
}

void TSurveyGridView::mouseMoveEvent(QMouseEvent* Event) {
  TSurveyTable* T = Table();
  if (!Dragging || !T) return QTableView::mouseMoveEvent(Event);
  const QPoint Pos = Event->position().toPoint();
  if (Pos.y() < 0 || Pos.y() >= viewport()->height()) {
    // Beyond the grid the timer scrolls, faster the farther away.
    DragDown = Pos.y() >= 0;
    // The depth is the distance beyond the edge. In a viewport 340 high, y = 350 gives 10 below; y
    // = -5 gives 5 above, and with a title row 20 high the title function receives 15, the height
    // within that row.
    const int Depth = DragDown ? Pos.y() - viewport()->height() : -Pos.y();
    DragTimer.setInterval(DragDown ? StatusBarDragInterval(Depth) : TitleRowDragInterval(horizontalHeader()->height() - Depth));
    if (!DragTimer.isActive()) DragTimer.start();
    return;
  }
  DragTimer.stop();
  const int Row = TableRowAt(Pos);
  // Comparing with LastRow keeps a row from flipping on and off while the pointer moves about
  // inside it.
  if (Row >= 1 && Row != LastRow && Row < T->RowCount()) {
    LastRow = Row;
    if (!T->Cell(ColX, Row).empty()) T->ToggleMark(Row);
    viewport()->update();
    emit MarksChanged();
  }
}

void TSurveyGridView::DragStep() {
  TSurveyTable* T = Table();
  if (!T) return;
  const int Next = LastRow + (DragDown ? 1 : -1);
  // Rows run from 1 to RowCount - 1, so in a table of 10 rows a downward drag ends after row 9 and
  // an upward one after row 1.
  if (Next < 1 || Next >= T->RowCount()) {
    DragTimer.stop();
    return;
  }
  LastRow = Next;
  T->ToggleMark(Next);
  scrollTo(Model->index(Next - 1, ColNumber));
  viewport()->update();
  emit MarksChanged();
}

void TSurveyGridView::mouseReleaseEvent(QMouseEvent* Event) {
  // The timer has to stop too, or the grid would go on scrolling and toggling after the button is
  // let go.
  Dragging = false;
  DragTimer.stop();
  QTableView::mouseReleaseEvent(Event);
}

void TSurveyGridView::wheelEvent(QWheelEvent* Event) {
  TSurveyTable* T = Table();
  const int Visible = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
  if (!T || Event->angleDelta().y() == 0) return QTableView::wheelEvent(Event);
  const int Rows = T->RowCount();
  const int Top = std::max(1, TableRowAt(QPoint(0, 0)));
  int NewTop = 0;
  if (Event->angleDelta().y() < 0) {
    // A wheel step pages by one row less than fits, so one row stays in sight. With 20 rows
    // visible and 100 in the table, top row 1 becomes 20; from row 70 the test 109 < 100 fails and
    // the top becomes 80.
    NewTop = Top + Visible - 1 + Visible < Rows ? Top + Visible - 1 : Rows - Visible;
  } else {
    NewTop = Top - Visible + 1;
  }
  // Paging up from near the start, or a table shorter than the window, would give a row below 1;
  // the clamp keeps the target on a data row.
  NewTop = std::clamp(NewTop, 1, std::max(1, Rows - 1));
  scrollTo(Model->index(NewTop - 1, ColNumber), QAbstractItemView::PositionAtTop);
  Event->accept();
}

void TSurveyGridView::contextMenuEvent(QContextMenuEvent* Event) {
  emit PopupRequested(Event->globalPos(), TableRowAt(Event->pos()));
}

}  // namespace survey
