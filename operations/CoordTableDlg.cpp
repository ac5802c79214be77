/*
 * Runs the coordinate table as a polygon input dialog or, after SetupProfile, as a profile table
 * with three columns. Cell edits set Modified, and the preview is redrawn when the current cell
 * changes, on Enter in profile mode, or after a load or a menu choice. The preview keeps no data:
 * each paint reads the cells again through PreviewLines. Enter reaches EnterStep by two routes,
 * the grid's event filter and the closing of a cell editor, arranged so that one key press makes
 * one step. ProfileCount tracks the rows filled by AppendDistance, apart from the grid's own row
 * count.
 */
#include "operations/CoordTableDlg.h"

#include <QAbstractItemDelegate>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QTableWidget>
#include <QTimer>

#include "platform/UiServices.h"

namespace {

constexpr int kStartRows = 20;
constexpr int kRowHeight = 16;
constexpr int kNumberColumnWidth = 24;
constexpr int kValueColumnWidth = 40;

// The preview box: the owner draws it.
class TPreviewBox : public QWidget {
 public:
  explicit TPreviewBox(TXYFileDlg& Owner) : QWidget(&Owner), Dialog(Owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter P(this);
    P.fillRect(rect(), Qt::white);
    P.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const bool Differences = Dialog.ProfileHeightMode() == 1;
    // The table is read afresh here and fitted to the box's present size, so resizing the dialog
    // needs no extra handling.
    for (const std::vector<QPoint>& Path : TablePreview(Dialog.PreviewLines(), width(), height(),
                                                         Dialog.SurveyAxes(), Differences)) {
      P.drawPolyline(Path.data(), static_cast<int>(Path.size()));
    }
  }

 private:
  TXYFileDlg& Dialog;
};

QTableWidgetItem* ValueItem() {
  auto* Item = new QTableWidgetItem();
  Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return Item;
}

}  // namespace

// One function object shared by the whole program. It is empty until a command sets it, so test it
// before calling.
std::function<void()>& ProfileTableCloser() {
  static std::function<void()> Closer;
  return Closer;
}

TXYFileDlg::TXYFileDlg(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("座標値による多角形"));
  resize(612, 335);
  XYGrid = new QTableWidget(kStartRows, 5, this);
  XYGrid->verticalHeader()->hide();
  XYGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  XYGrid->setColumnWidth(0, kNumberColumnWidth);
  for (int c = 1; c < 5; ++c) XYGrid->setColumnWidth(c, kValueColumnWidth);
  XYGrid->setFixedWidth(kNumberColumnWidth + 4 * kValueColumnWidth + 5 + 20);
  XYGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ViewCanvas = new TPreviewBox(*this);
  auto* Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(XYGrid);
  Layout->addWidget(ViewCanvas, 1);

  Menu = new QMenuBar(this);
  Layout->setMenuBar(Menu);
  QMenu* File = Menu->addMenu(QStringLiteral("ﾌｧｲﾙ"));
  N4 = File->addAction(QStringLiteral("読込"));
  QMenu* Axes = Menu->addMenu(QStringLiteral("座標種別"));
  auto* AxesGroup = new QActionGroup(this);
  N2 = Axes->addAction(QStringLiteral("数学系"));
  N3 = Axes->addAction(QStringLiteral("測量系"));
  QMenu* Form = Menu->addMenu(QStringLiteral("標準入力形式"));
  auto* FormGroup = new QActionGroup(this);
  XY1 = Form->addAction(QStringLiteral(" X  ,  Y"));
  X1Y1 = Form->addAction(QStringLiteral("X1,Y1 - X2,Y2"));
  // The action groups are exclusive, so checking one axis kind or input form unchecks its partner.
  for (QAction* A : {N2, N3}) AxesGroup->addAction(A);
  for (QAction* A : {XY1, X1Y1}) FormGroup->addAction(A);
  for (QAction* A : {N2, N3, XY1, X1Y1}) {
    A->setCheckable(true);
    connect(A, &QAction::triggered, this, [this] { Repaint(); });
  }
  N2->setChecked(true);
  XY1->setChecked(true);
  N5 = Menu->addAction(QStringLiteral("作図"));
  connect(N4, &QAction::triggered, this, [this] { N4Click(); });
  connect(N5, &QAction::triggered, this, [this] { accept(); });

  SetHeaders();
  for (int r = 0; r < kStartRows; ++r) NumberRow(r);
  XYGrid->setCurrentCell(0, 1);
  XYGrid->installEventFilter(this);
  connect(XYGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
    // Only value cells count as edits; column 0 holds the row number.
    if (Item->column() > 0) Modified = true;
  });
  // Typing alone does not redraw the preview. The redraw waits until the user leaves the changed
  // cell, and Modified keeps plain cursor moves from causing one.
  connect(XYGrid, &QTableWidget::currentCellChanged, this, [this] {
    if (!Modified) return;
    Modified = false;
    Repaint();
  });
  // Enter that ends a cell's editing is the grid's Enter too.
  connect(XYGrid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint Hint) {
            // SubmitModelCache is the hint Qt's delegate gives for Enter, while Tab and Escape
            // close the editor with other hints. The zero timer lets the editor finish closing
            // before EnterStep moves the current cell.
            if (Hint == QAbstractItemDelegate::SubmitModelCache) QTimer::singleShot(0, this, [this] { EnterStep(); });
          });
}

void TXYFileDlg::SetHeaders() {
  QStringList Headers;
  if (!ProfileFlag) {
    Headers = {QStringLiteral("No."), QStringLiteral("Ｘ座標1"), QStringLiteral("Ｙ座標1"), QStringLiteral("Ｘ座標2"),
               QStringLiteral("Ｙ座標2")};
  } else {
    // HeightMode picks the heading of the height column, so SetProfileMode calls this again after
    // a change.
    Headers = {QStringLiteral("No."), QStringLiteral("水平距離"),
               HeightMode == 0 ? QStringLiteral("絶対標高") : QStringLiteral("高低差")};
  }
  XYGrid->setHorizontalHeaderLabels(Headers);
}

// Gives every cell of the row an item. LoadFile and AppendDistance use item() without a null test
// and rely on this. Value items already there are kept.
void TXYFileDlg::NumberRow(int Row) {
  auto* Number = new QTableWidgetItem(QString::number(Row + 1));
  // Enabled only: the number can be neither selected nor edited.
  Number->setFlags(Qt::ItemIsEnabled);
  Number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  XYGrid->setItem(Row, 0, Number);
  for (int c = 1; c < XYGrid->columnCount(); ++c) {
    if (XYGrid->item(Row, c) == nullptr) XYGrid->setItem(Row, c, ValueItem());
  }
}

// The grid only grows here. Rows beyond Count stay, so a caller that needs them blank must clear
// them itself.
void TXYFileDlg::EnsureRows(int Count) {
  const int Old = XYGrid->rowCount();
  if (Count <= Old) return;
  XYGrid->setRowCount(Count);
  for (int r = Old; r < Count; ++r) NumberRow(r);
}

// The column after which Enter goes to the next row: 4 when a row holds two points, otherwise 2.
int TXYFileDlg::LastValueColumn() const {
  if (ProfileFlag) return 2;
  return X1Y1->isChecked() ? 4 : 2;
}

// Includes blank rows, so an index plus 1 is the row's number in the grid. Cell 0 of a result row
// is grid column 1.
std::vector<TTableRow> TXYFileDlg::Rows() const {
  std::vector<TTableRow> Result;
  for (int r = 0; r < XYGrid->rowCount(); ++r) {
    TTableRow Row;
    for (int c = 1; c < XYGrid->columnCount(); ++c) {
      const QTableWidgetItem* Item = XYGrid->item(r, c);
      Row.push_back(Item != nullptr ? Item->text() : QString());
    }
    Result.push_back(std::move(Row));
  }
  return Result;
}

bool TXYFileDlg::SurveyAxes() const { return !ProfileFlag && N3->isChecked(); }

QStringList TXYFileDlg::PreviewLines() const {
  QStringList Lines;
  const std::vector<TTableRow> All = Rows();
  for (std::size_t r = 0; r < All.size(); ++r) {
    if (All[r].empty() || All[r][0].trimmed().isEmpty()) continue;
    // The number comes from the grid row, not from the count of lines, so skipped rows leave gaps.
    // Row 3 holding 10 and 20 in the five-column table gives "3,10,20,,".
    QStringList Cells{QString::number(r + 1)};
    for (const QString& Cell : All[r]) Cells << Cell.trimmed();
    Lines << Cells.join(QLatin1Char(','));
  }
  return Lines;
}

void TXYFileDlg::GetPolygonRows(QStringList& Lines) const { Lines = PolygonRows(Rows(), SurveyAxes()); }

// The height mode is the caller's argument, not the member HeightMode that drives the heading and
// the preview.
bool TXYFileDlg::GetProfileRows(QStringList& Lines, int Mode) const {
  if (ProfileRows(Rows(), Mode, Lines)) return true;
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("高さが抜けているか、不正な値が検出されました。"));
  return false;
}

void TXYFileDlg::AppendDistance(Extended Distance) {
  // The target is the row after the last appended one, wherever the user's cursor is. ProfileCount
  // is that row's zero-based index, and a Distance of 12345 is written as "12.345".
  const int Row = ProfileCount;
  EnsureRows(Row + 1);
  XYGrid->item(Row, 1)->setText(QString::asprintf("%0.3f", static_cast<double>(Distance / 1000)));
  ++ProfileCount;
  XYGrid->setCurrentCell(Row, 2);
  // setText has just set Modified through itemChanged. It is cleared because the Repaint below
  // already shows the new value.
  Modified = false;
  Repaint();
}

// The row stays in the grid with its items; only the count steps back, so the next AppendDistance
// writes to the same row.
void TXYFileDlg::RemoveLastRow() {
  if (ProfileCount <= 0) return;
  --ProfileCount;
  for (int c = 1; c <= 2; ++c) {
    if (QTableWidgetItem* Item = XYGrid->item(ProfileCount, c)) Item->setText(QString());
  }
  if (ProfileCount > 0) {
    XYGrid->setCurrentCell(ProfileCount - 1, 2);
    Repaint();
  }
}

void TXYFileDlg::SetProfileMode(int Mode) {
  if (Mode == HeightMode) return;
  HeightMode = Mode;
  SetHeaders();
  Repaint();
}

void TXYFileDlg::SetupProfile(QWidget* Owner) {
  // The flag and the column count must be set before SetHeaders, which chooses its labels by the
  // flag. Dropping to three columns also removes the second point's cells.
  ProfileFlag = true;
  XYGrid->setColumnCount(3);
  SetHeaders();
  setWindowTitle(QStringLiteral("断面図作成（単位：メートル）"));
  Menu->hide();
  // Qt hides a visible widget when its window flags change, so the table has to be shown after
  // this call.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  XYGrid->setFixedWidth(kNumberColumnWidth + 2 * kValueColumnWidth + 5 + 20);
  resize(width(), 180);
  if (Owner != nullptr) {
    const QRect Frame = Owner->frameGeometry();
    // Four pixels inside Owner's frame: with its right edge at 1000 and a table 300 wide, the left
    // edge lands at 696.
    move(Frame.right() - width() - 4, Frame.top() + 4);
  }
}

bool TXYFileDlg::LoadFile(const QString& Path) {
  std::vector<TTableRow> Read;
  QString Error;
  // The file is read into a separate list first, so a failed read returns before a cell is
  // touched.
  if (!ReadCoordinateFile(Path, Read, Error)) {
    mvk::Beep();
    mvk::ShowMessage(Error);
    return false;
  }
  // A shorter file must not leave the rows of the last one behind.
  for (int r = 0; r < XYGrid->rowCount(); ++r) {
    for (int c = 1; c < XYGrid->columnCount(); ++c) XYGrid->item(r, c)->setText(QString());
  }
  EnsureRows(static_cast<int>(Read.size()));
  for (std::size_t r = 0; r < Read.size(); ++r) {
    // Values beyond the grid's last column are dropped; the index shifts by 1 to pass over the
    // number column.
    for (std::size_t c = 0; c < Read[r].size() && static_cast<int>(c) + 1 < XYGrid->columnCount(); ++c) {
      XYGrid->item(static_cast<int>(r), static_cast<int>(c) + 1)->setText(Read[r][c]);
    }
  }
  XYGrid->setCurrentCell(0, 1);
  Modified = false;
  Repaint();
  return true;
}

void TXYFileDlg::N4Click() {
  QFileDialog Open(this, QString(), QString(),
                   QStringLiteral("座標ﾌｧｲﾙ *.txt *.csv (*.txt *.csv);;全てのﾌｧｲﾙ *.* (*)"));
  Open.setFileMode(QFileDialog::ExistingFile);
  // Cancelling, or closing without a selection, leaves the table as it is.
  if (mvk::Ui().ShowModal(&Open) != mvk::mrOk || Open.selectedFiles().isEmpty()) return;
  LoadFile(Open.selectedFiles().front());
}

// update() only queues a paint, so several calls in a row cost one redraw.
void TXYFileDlg::Repaint() { ViewCanvas->update(); }

void TXYFileDlg::EnterStep() {
  const int Row = XYGrid->currentRow();
  const int Col = XYGrid->currentColumn();
  if (Row < 0) return;
  const int Last = LastValueColumn();
  // Adds the row before the cursor moves there. In the two-column form, Enter in column 2 of the
  // last of 20 rows makes a 21st, and the cursor goes to its first value cell.
  if (Col >= Last && Row == XYGrid->rowCount() - 1) EnsureRows(Row + 2);
  if (!ProfileFlag) {
    if (Col >= Last) {
      XYGrid->setCurrentCell(Row + 1, 1);
    } else {
      XYGrid->setCurrentCell(Row, Col + 1);
    }
  } else {
    // In profile mode the current cell stays put; what happens next is left to OnEnter.
    Repaint();
  }
  if (OnEnter) OnEnter();
}

bool TXYFileDlg::eventFilter(QObject* Watched, QEvent* Event) {
  // While a cell is edited its editor takes the keys, but its Enter comes
  // on to the grid too: that step is taken once, as the editor closes.
  if (Watched == XYGrid && Event->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    // Focus inside the viewport means a cell editor is open. Its Enter is left to the closeEditor
    // connection, otherwise the cursor would step twice.
    const bool FromEditor = XYGrid->viewport()->isAncestorOf(QApplication::focusWidget());
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !FromEditor) {
      EnterStep();
      return true;
    }
    if (Key == Qt::Key_Delete) {
      // Delete empties the current value cell without opening an editor. The row number in column
      // 0 is protected.
      if (QTableWidgetItem* Item = XYGrid->currentItem(); Item != nullptr && Item->column() > 0) Item->setText(QString());
      Repaint();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}
