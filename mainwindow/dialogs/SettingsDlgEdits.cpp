// The settings dialog's number edits and cells as the user types into them
// and leaves them: the grid pitches and origins with their Enter and leave
// checks, the leader and dimension edits' leave checks, Return moving on through
// the text-kind and pitch grids, Delete in the group page's grids, and the
// print size grid's up-down that sits at the selected cell. Also the
// offset cells that follow the base-point position, and the point-type grid
// of the survey page.

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "core/MvkWorkData.h"
#include "mainwindow/dialogs/SettingsCellRules.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsNumberEdit.h"
#include "mainwindow/dialogs/SettingsPreviews.h"

// The number edits and cells keep every key typed: a key left out would
// make the entry another number than the one typed ("1e-50" read as 150,
// "-5" as 5). The rules read the text as it stands when the entry is left
// or OK is pressed, and refuse it with their message.
void TInitSetDlg::WireEdits() {
  for (QLineEdit* Edit : {PitchX, PitchY}) {
    connect(Edit, &QLineEdit::returnPressed, this, [this, Edit] { PitchEditDone(Edit, false); });
  }
  connect(OriginX, &QLineEdit::returnPressed, this, [this] { OriginEditDone(OriginX, false); });
  for (QLineEdit* Edit : {PitchX, PitchY, OriginX, OriginY}) Edit->installEventFilter(this);
  for (QTableWidget* Grid : {LayerGrid, SwitchGrid, CommandGrid, TextKindGrid, PitchGrid, OffsetGrid}) {
    Grid->installEventFilter(this);
  }
  TextKindGrid->setItemDelegate(new TNumberCellDelegate(this, TextKindGrid));
  OffsetGrid->setItemDelegate(new TNumberCellDelegate(this, OffsetGrid));
  // Return in a cell's editor commits it and closes the editor with this
  // hint; Tab and leaving close it with others.
  for (QTableWidget* Grid : {TextKindGrid, PitchGrid}) {
    connect(Grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this, Grid](QWidget*, QAbstractItemDelegate::EndEditHint Hint) {
              if (Hint == QAbstractItemDelegate::SubmitModelCache && !EntryRefused) MoveToNextCell(Grid);
              EntryRefused = false;
            });
  }
  // An offset entry closed with Return goes back to the position's cells.
  connect(OffsetGrid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint Hint) {
            if (Hint == QAbstractItemDelegate::SubmitModelCache) SelectAnchorCells();
            EntryRefused = false;
          });
  PointTypeGrid->viewport()->installEventFilter(this);
  connect(PointTypeGrid->horizontalHeader(), &QHeaderView::sectionPressed, this, [this] { ShowAllPointTypes(); });
  connect(Pages, &QTabWidget::currentChanged, this, [this] { EnteringPage(); });
  WireSizeUpDown();
}

void TInitSetDlg::SelectAnchorCells() {
  // Per position 1..9: the horizontal column (left, centre, right) and the
  // vertical grid's column (upper, middle, lower).
  static constexpr int kAcross[9] = {0, 1, 2, 2, 2, 1, 0, 0, 1};
  static constexpr int kUpDown[9] = {2, 2, 2, 1, 0, 0, 0, 1, 1};
  int Position = 1;
  for (int i = 0; i < 9; ++i) {
    if (AnchorButtons[static_cast<std::size_t>(i)]->isChecked()) Position = i + 1;
  }
  const QModelIndex Across = OffsetGrid->model()->index(0, kAcross[Position - 1]);
  const QModelIndex UpDown = OffsetGrid->model()->index(1, kUpDown[Position - 1]);
  QItemSelection Cells;
  Cells.select(Across, Across);
  Cells.select(UpDown, UpDown);
  OffsetGrid->selectionModel()->select(Cells, QItemSelectionModel::ClearAndSelect);
}

void TInitSetDlg::ShowAllPointTypes() {
  PointTypesOn = !PointTypesOn;
  const bool Was = Loading;
  Loading = true;
  for (int r = 0; r < PointTypeGrid->rowCount(); ++r) {
    PointTypeGrid->item(r, 0)->setText(PointTypesOn ? QStringLiteral(" ○") : QString());
  }
  Loading = Was;
}

// A page brought to the front, by the dialog's door or a tab, takes the
// keyboard at its first field: the keys typed next are that field's, never
// the tabs'.
void TInitSetDlg::EnteringPage() {
  QWidget* Page = Pages->currentWidget();
  if (Page == PageWidgets[pgGroups]) {
    MoveFocusTo(GroupName);
  } else if (Page == PageWidgets[pgGrid]) {
    MoveFocusTo(PitchX);
  } else if (Page == PageWidgets[pgTextKinds]) {
    if (TextKindGrid->currentColumn() < 1) TextKindGrid->setCurrentCell(0, 1);
    TextKindGrid->setFocus(Qt::OtherFocusReason);
  } else if (Page == PageWidgets[pgBasePoint]) {
    for (QRadioButton* Anchor : AnchorButtons) {
      if (Anchor->isChecked()) Anchor->setFocus(Qt::OtherFocusReason);
    }
  } else if (Page == PageWidgets[pgSurvey]) {
    PointTypeGrid->setFocus(Qt::OtherFocusReason);
  }
}

void TInitSetDlg::WireSizeUpDown() {
  SizeUpDown = NewUpDown(QStringLiteral("SizeUpDown"), 50);
  SizeUpDown->setMinimum(1);
  SizeUpDown->setParent(SizeGrid->viewport());
  SizeUpDown->hide();
  connect(SizeGrid, &QTableWidget::currentCellChanged, this, [this] { FollowSizeCell(); });
  // Connected after the cell check, so a typed entry is already reformatted.
  connect(SizeGrid, &QTableWidget::itemChanged, this, [this] { FollowSizeCell(); });
  connect(SizeUpDown, &QSpinBox::valueChanged, this, [this](int V) { SizeUpDownMoved(V); });
}

// Enter checks the pitch and moves on: a valid X pitch is copied into Y.
// Leaving checks only; a zero sends the user back to the X pitch.
void TInitSetDlg::PitchEditDone(QLineEdit* Edit, bool Leaving) {
  const TCellEntry E = settingscells::GridPitch(Edit->text());
  if (!E.Ok) {
    const bool NotNumber = !settingscells::Number(Edit->text());
    CheckingEdit = true;
    Refuse(Leaving && !NotNumber ? PitchX : Edit, E.Message);
    CheckingEdit = false;
    return;
  }
  if (Leaving) return;
  if (Edit == PitchX) {
    PitchY->setText(PitchX->text());
    MoveFocusTo(PitchY);
  } else {
    MoveFocusTo(PitchX);
  }
}

void TInitSetDlg::OriginEditDone(QLineEdit* Edit, bool Leaving) {
  if (const TCellEntry E = settingscells::GridOrigin(Edit->text()); !E.Ok) {
    CheckingEdit = true;
    Refuse(Edit, E.Message);
    CheckingEdit = false;
    return;
  }
  if (!Leaving && Edit == OriginX) MoveFocusTo(OriginY);
}

// The edit the focus moves to shows its text selected, ready to be typed over.
void TInitSetDlg::MoveFocusTo(QLineEdit* Edit) {
  Edit->setFocus(Qt::OtherFocusReason);
  Edit->selectAll();
}

// The up-down stands at the right end of the selected width or point-size
// cell and holds that cell's value: dots for the width, the size itself.
void TInitSetDlg::FollowSizeCell() {
  if (SizeUpDown == nullptr || FollowingCell) return;
  const int Row = SizeGrid->currentRow();
  const int Col = SizeGrid->currentColumn();
  if (Row < 0 || Col < 1) {
    SizeUpDown->hide();
    return;
  }
  const QString Text = SizeGrid->item(Row, Col)->text();
  const TCellEntry E = Col == 1 ? settingscells::PrintWidth(Text) : settingscells::PrintPointSize(Text);
  FollowingCell = true;
  if (E.Ok) SizeUpDown->setValue(static_cast<int>(E.Value));
  FollowingCell = false;
  const QRect Cell = SizeGrid->visualRect(SizeGrid->model()->index(Row, Col));
  SizeUpDown->setGeometry(Cell.right() - SizeUpDown->width() + 1, Cell.top(), SizeUpDown->width(), Cell.height());
  SizeUpDown->show();
  SizeUpDown->raise();
}

// A click on the up-down writes its value into the cell, which checks and
// stores it as a typed entry would be.
void TInitSetDlg::SizeUpDownMoved(int Value) {
  if (FollowingCell || Loading) return;
  const int Row = SizeGrid->currentRow();
  const int Col = SizeGrid->currentColumn();
  if (Row < 0 || Col < 1) return;
  FollowingCell = true;
  SizeGrid->item(Row, Col)->setText(Col == 1 ? QString::asprintf("%4.2f", PrintWidthMm(Value)) : QString::number(Value));
  FollowingCell = false;
}

// Delete empties the selected cell of the group page's grids: an empty
// layer name, every other cell not set. The labels of layers and line types
// stay.
void TInitSetDlg::DeleteGroupCell(QTableWidget* Grid) {
  const int Row = Grid->currentRow();
  const int Col = Grid->currentColumn();
  if (Row < 0 || Col < 0 || (Col == 0 && Grid != CommandGrid)) return;
  if (Grid == LayerGrid && Col == 4) {
    Edited.LayerCommands[static_cast<std::size_t>(ShownGroup)][static_cast<std::size_t>(Row)] = settingscells::NotSet;
    const bool Was = Loading;
    Loading = true;
    Grid->item(Row, Col)->setText(QString());
    Loading = Was;
    ShowCommandList();
    return;
  }
  // The cell's own rule stores the empty entry, also over a cell already
  // shown empty for a value it cannot show.
  CheckCell(Grid, Row, Col, QString(), true);
}

// Text kinds: columns 1..4 left to right, then the next row (after f10 f1).
// Pitches: the pitch columns of the row, then the next row (after the
// seventh the first).
void TInitSetDlg::MoveToNextCell(QTableWidget* Grid) {
  int Row = Grid->currentRow();
  int Col = Grid->currentColumn();
  if (Row < 0 || Col < 1) return;
  const int Last = Grid == TextKindGrid ? 4 : 3;
  if (Col > Last) return;
  ++Col;
  if (Col > Last || !(Grid->item(Row, Col)->flags() & Qt::ItemIsSelectable)) {
    Col = 1;
    Row = (Row + 1) % Grid->rowCount();
  }
  Grid->setCurrentCell(Row, Col);
}

// The command column is chosen from a list, never typed: the list stands
// over the selected cell, on the command stored for its layer.
void TInitSetDlg::ShowCommandList() {
  if (CommandList == nullptr) return;
  const int Row = LayerGrid->currentRow();
  if (Row < 0 || LayerGrid->currentColumn() != 4) {
    CommandList->hide();
    return;
  }
  const int Stored = Edited.LayerCommands[static_cast<std::size_t>(ShownGroup)][static_cast<std::size_t>(Row)];
  CommandList->setCurrentIndex(Stored < CommandList->count() ? Stored : -1);
  CommandList->setGeometry(LayerGrid->visualRect(LayerGrid->model()->index(Row, 4)));
  CommandList->show();
  CommandList->raise();
}

void TInitSetDlg::TakeCommand(int Index) {
  const int Row = LayerGrid->currentRow();
  if (Row < 0 || Index < 0 || LayerGrid->currentColumn() != 4) return;
  Edited.LayerCommands[static_cast<std::size_t>(ShownGroup)][static_cast<std::size_t>(Row)] = static_cast<uint8_t>(Index);
  const bool Was = Loading;
  Loading = true;
  LayerGrid->item(Row, 4)->setText(CommandList->itemText(Index));
  Loading = Was;
}

bool TInitSetDlg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonPress && Watched == PointTypeGrid->viewport()) PointTypesOn = !PointTypesOn;
  if (Event->type() == QEvent::KeyPress) {
    if (Watched == TextKindGrid || Watched == PitchGrid || Watched == OffsetGrid) {
      auto* Grid = static_cast<QTableWidget*>(Watched);
      const int Key = static_cast<QKeyEvent*>(Event)->key();
      // Return from an open editor comes up here too; the editor's closing
      // moves on once it has committed.
      const bool Editing = Grid->indexWidget(Grid->currentIndex()) != nullptr;
      if ((Key != Qt::Key_Return && Key != Qt::Key_Enter) || Editing) return QDialog::eventFilter(Watched, Event);
      if (Grid != OffsetGrid) {
        MoveToNextCell(Grid);
        return true;
      }
      // An offset cell's text formatted as an entry would be.
      if (QTableWidgetItem* Item = Grid->currentItem()) CheckCell(Grid, Item->row(), Item->column(), Item->text(), true);
      SelectAnchorCells();
      return true;
    }
    if (Watched == LayerGrid || Watched == SwitchGrid || Watched == CommandGrid) {
      if (static_cast<QKeyEvent*>(Event)->key() != Qt::Key_Delete) return QDialog::eventFilter(Watched, Event);
      DeleteGroupCell(static_cast<QTableWidget*>(Watched));
      return true;
    }
    return QDialog::eventFilter(Watched, Event);
  }
  if (Event->type() != QEvent::FocusOut || Loading || CheckingEdit) return QDialog::eventFilter(Watched, Event);
  const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
  // A message box or menu taking the focus is not the user leaving, and the
  // way out through Cancel never stops at a wrong entry. The dialog's own
  // focus child is already the widget the focus goes to.
  if (Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason ||
      (CancelButton != nullptr && focusWidget() == CancelButton)) {
    return QDialog::eventFilter(Watched, Event);
  }
  QWidget* const Target = focusWidget();
  for (std::size_t i = 0; i < 3; ++i) {
    if (Watched == LeaderEdits[i]) LeaderEditDone(static_cast<int>(i));
  }
  if (Watched == Protrusion || Watched == Gap) DimensionEditDone(static_cast<QLineEdit*>(Watched), true);
  if (Watched == PitchX || Watched == PitchY) PitchEditDone(static_cast<QLineEdit*>(Watched), true);
  if (Watched == OriginX || Watched == OriginY) OriginEditDone(static_cast<QLineEdit*>(Watched), true);
  OkPressRefused = OkButton != nullptr && Target == OkButton && focusWidget() != Target;
  // Sent back by a refusal: the edit keeps its focus and its text selected,
  // which its own leaving would drop.
  if (focusWidget() == Watched) return true;
  return QDialog::eventFilter(Watched, Event);
}
