/*
 * Shows one grid window that serves either as a free table to type into (Tag -1) or as a table of
 * computed results. Tag decides which menus show, which keys pass, what is copied and whether
 * closing asks first. In a result table with a Refill function, the origin cells can be edited: a
 * change sets Edited, TakeOrigin parses both values, and Refill supplies the whole table anew for
 * that origin. Refilling is set during that rebuild so that the grid's own signals do not start
 * another one.
 */
#include "survey/SurveyGridDlg.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "dialoglib/MvkStringGrid.h"
#include "mainwindow/UtyDlg.h"
#include "platform/CanvasFont.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/SurveyReportPrint.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

constexpr int kClientWidth = 330;
constexpr int kClientHeight = 197;
// The grid is made with these counts and sizes; SetupSimpleTable and FillResultTable later put
// their own in place.
constexpr int kDesignCols = 5;
constexpr int kDesignRows = 11;
constexpr int kDesignRowHeight = 15;
constexpr int kDefaultColWidth = 64;
constexpr int kSimpleRowHeight = 20;
constexpr int kSimpleHeadingWidth = 16;
constexpr int kSimpleWidth = 380;
constexpr int kSimpleHeight = 200;
constexpr int kSimpleTableMode = 8;  // the size dialog's "簡易表作成設定"
// The table whose clipboard text takes columns 1 to 4 instead of 1 and 2.
constexpr int kAreaTableTag = 1;

// The size is in pixels, not points, so the text keeps fitting rows of a fixed pixel height
// whatever the screen's resolution.
QFont PixelFont(const QString& Face, int PixelSize) {
  QFont Font;
  Font.setFamilies(mvk::FaceSubstitutes(Face));
  Font.setPixelSize(PixelSize);
  return Font;
}

// Surrounding blanks are allowed, since AskTableSize pads its numbers with them. Empty text, "5.5"
// and values beyond int give no number.
std::optional<int> WholeNumber(const QString& Text) {
  bool IsNumber = false;
  const int Value = Text.trimmed().toInt(&IsNumber, 10);
  if (!IsNumber) return std::nullopt;
  return Value;
}

}  // namespace

TSurveyGridDlg::TSurveyGridDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("測定結果一覧表"));
  setFont(PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  SurveyGrid = new TMvkStringGrid(kDesignCols, kDesignRows, this);
  SurveyGrid->setObjectName(QStringLiteral("SurveyGrid"));
  SurveyGrid->setFont(PixelFont(QStringLiteral("ＭＳ 明朝"), 12));
  SurveyGrid->FixedRows = 1;
  SurveyGrid->verticalHeader()->setDefaultSectionSize(kDesignRowHeight);
  SurveyGrid->horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
  // Editing starts switched off. SetupSimpleTable turns it on for the whole table,
  // OriginCellChanged only while an origin cell is current.
  SurveyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SurveyGrid->setContextMenuPolicy(Qt::NoContextMenu);
  SurveyGrid->setAttribute(Qt::WA_InputMethodEnabled);
  SurveyGrid->OnSetEditText = [this](int Col, int Row, const QString&) {
    // Stays set until TakeOrigin succeeds, so WriteIntoDrawing can tell whether the rows shown
    // still belong to the origin typed.
    Edited = 1;
    // Enter in an origin cell takes the origin at once; the table is filled
    // again only after the editor has let go of the cell.
    if (OriginCell(Row, Col) && !Refilling) {
      QTimer::singleShot(0, this, [this] {
        // Leaving the cell may have taken the origin before the timer fires; Edited is then 0 and
        // the table is not filled a second time.
        if (Edited != 0) TakeOrigin();
      });
    }
  };
  // The result tables take only what a number is made of: keys typed into
  // the grid and into the editors it opens (children of its viewport).
  SurveyGrid->installEventFilter(this);
  SurveyGrid->viewport()->installEventFilter(this);
  connect(SurveyGrid, &QTableWidget::currentCellChanged, this, &TSurveyGridDlg::OriginCellChanged);
  // The grid made its cells before it knew its heading row.
  SurveyGrid->clearContents();
  FillMissingCells();
  Layout->addWidget(SurveyGrid);
  BuildMainMenu();
  BuildPopupMenu();
  ShowMenusForTag();
  // Must follow BuildMainMenu, because the height of the menu bar is part of the window's size.
  SetFixedClientSize(kClientWidth, kClientHeight);
}

TSurveyGridDlg::~TSurveyGridDlg() = default;

void TSurveyGridDlg::BuildMainMenu() {
  MainMenu1 = new QMenuBar(this);
  static_cast<QVBoxLayout*>(layout())->setMenuBar(MainMenu1);
  PrintMenu = MainMenu1->addMenu(QStringLiteral("印刷"));
  PrintMenu->addAction(QStringLiteral("印刷"), this, [this] { PrintTable(false); });
  PrintMenu->addAction(QStringLiteral("印刷プレビュー"), this, [this] { PrintTable(true); });
  QMenu* Edit = MainMenu1->addMenu(QStringLiteral("編集"));
  Edit->addAction(QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"), this, &TSurveyGridDlg::CopyToClipboard);
  FormatMenu = MainMenu1->addMenu(QStringLiteral("書式"));
  AddFormatItems(*FormatMenu);
  MainMenu1->addAction(QStringLiteral("図面に書込み"), this, &TSurveyGridDlg::WriteIntoDrawing);
}

void TSurveyGridDlg::BuildPopupMenu() {
  PopupMenu1 = new QMenu(this);
  AddFormatItems(*PopupMenu1);
  // A scroll area reports this position in viewport coordinates, so it is the viewport that maps
  // it to the screen.
  connect(SurveyGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& Pos) { PopupMenu1->popup(SurveyGrid->viewport()->mapToGlobal(Pos)); });
}

// Fills both the menu bar's format menu and the grid's context menu, so the two offer the same
// items.
void TSurveyGridDlg::AddFormatItems(QMenu& Menu) {
  Menu.addAction(QStringLiteral("行・列数"), this, &TSurveyGridDlg::AskTableSize);
  Menu.addSeparator();
  Menu.addAction(QStringLiteral("左詰め"), this, [this] { AlignCells(caLeft); });
  Menu.addAction(QStringLiteral("中央揃え"), this, [this] { AlignCells(caCenter); });
  Menu.addAction(QStringLiteral("右詰め"), this, [this] { AlignCells(caRight); });
}

// Depends on Tag alone and has to run again whenever Tag changes. The menus are hidden through
// their actions, which is what takes them off the bar.
void TSurveyGridDlg::ShowMenusForTag() {
  PrintMenu->menuAction()->setVisible(Tag == 3);
  FormatMenu->menuAction()->setVisible(Tag == -1);
}

void TSurveyGridDlg::SetFixedClientSize(int Width, int Height) {
  // The menu bar may wrap in a narrow window, so its height is asked for at the width to be set.
  // Height means the area below the bar.
  setFixedSize(Width, Height + MainMenu1->heightForWidth(Width));
}

// Cells that already have an item keep their text and alignment, so this can run after every
// change of the counts and fills only what was added.
void TSurveyGridDlg::FillMissingCells() {
  for (int Row = 0; Row < SurveyGrid->rowCount(); ++Row) {
    for (int Col = 0; Col < SurveyGrid->columnCount(); ++Col) {
      if (SurveyGrid->item(Row, Col) == nullptr) SurveyGrid->SetCell(Col, Row, QString());
    }
  }
}

void TSurveyGridDlg::showEvent(QShowEvent* Event) {
  // Repeated here so that a Tag set after the constructor still decides the menus.
  ShowMenusForTag();
  QDialog::showEvent(Event);
}

// Switches the window to the free table. Size holds the columns and rows to type into, without the
// headings: 4 by 10 makes a grid of 5 by 11. The old rows and columns are dropped and the default
// row height is set before new ones are added, so that the new rows start at that height.
void TSurveyGridDlg::SetupSimpleTable(QPoint Size) {
  Tag = -1;
  setWindowTitle(QStringLiteral("簡易表作成"));
  // Whatever table the window held before goes: its cells, their
  // alignments and its line sizes.
  SurveyGrid->setRowCount(0);
  SurveyGrid->setColumnCount(0);
  SurveyGrid->verticalHeader()->setDefaultSectionSize(kSimpleRowHeight);
  SurveyGrid->setColumnCount(Size.x() + 1);
  SurveyGrid->setRowCount(Size.y() + 1);
  SurveyGrid->setColumnWidth(0, kSimpleHeadingWidth);
  SurveyGrid->SetDefaultFixedText(true);
  FillMissingCells();
  SurveyGrid->MouseSelect = 1;
  SurveyGrid->IncludeFixed = false;
  SurveyGrid->Tag = 0;
  SurveyGrid->EnterMovesOn = true;
  // Rows typed beyond the last are added, as "行・列数" would add them.
  SurveyGrid->MaxRowsOnEnter = MaxSimpleTableRows + 1;
  SurveyGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
  SurveyGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  SurveyGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Only with this policy does the grid emit customContextMenuRequested, which opens the format
  // menu.
  SurveyGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The constructor fixed the window's size; these limits must be lifted first, or the resize
  // below would be held to the old size.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(kSimpleWidth, kSimpleHeight);
  ShowMenusForTag();
  // The first key typed goes into A1.
  SurveyGrid->setCurrentCell(1, 1);
  SurveyGrid->setFocus(Qt::OtherFocusReason);
}

// Replaces the whole grid by Table. Every cell is first given empty text, so a row with fewer
// cells than ColCount ends in blanks, and columns beyond Widths keep the default width. Editing is
// off afterwards, and the window is fixed to the table's width. TakeOrigin calls this for each new
// origin, so nothing kept only in the grid survives it.
void TSurveyGridDlg::FillResultTable(const TResultTable& Table) {
  SurveyGrid->MouseSelect = 0;
  SurveyGrid->EnterMovesOn = false;
  SurveyGrid->Tag = Tag;
  SurveyGrid->setRowCount(0);
  SurveyGrid->setColumnCount(0);
  SurveyGrid->FixedRows = 1;
  SurveyGrid->FixedCols = 1;
  SurveyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SurveyGrid->setColumnCount(Table.ColCount);
  SurveyGrid->setRowCount(static_cast<int>(Table.Rows.size()));
  FillMissingCells();
  for (int Row = 0; Row < static_cast<int>(Table.Rows.size()); ++Row) {
    const auto& Cells = Table.Rows[static_cast<std::size_t>(Row)];
    for (int Col = 0; Col < static_cast<int>(Cells.size()); ++Col) {
      SurveyGrid->SetCell(Col, Row, Cells[static_cast<std::size_t>(Col)]);
    }
  }
  for (int Col = 0; Col < static_cast<int>(Table.Widths.size()); ++Col) {
    SurveyGrid->setColumnWidth(Col, Table.Widths[static_cast<std::size_t>(Col)]);
  }
  SetFixedClientSize(Table.WindowWidth, kClientHeight);
  ShowMenusForTag();
}

// Opens editing when an origin cell becomes current and closes it when any other cell does. Going
// from one origin cell to another takes nothing yet, so both values can be typed before the table
// is filled again; leaving them for another cell takes the origin. Tables without a Refill
// function are left alone.
void TSurveyGridDlg::OriginCellChanged(int Row, int Col, int PreviousRow, int PreviousCol) {
  if (Refilling || !Refill) return;
  if (OriginCell(Row, Col)) {
    SurveyGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    SurveyGrid->SetCell(Col, Row, SurveyGrid->Cell(Col, Row).trimmed());
    return;
  }
  SurveyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (OriginCell(PreviousRow, PreviousCol)) TakeOrigin();
}

// Reads X from column 1 and Y from column 2 of row 1. If either is no number, the user is told and
// the offsets, Edited and the rows stay as they were, so the value can be corrected and taken
// later. True means that the table now shows the rows of the origin typed.
bool TSurveyGridDlg::TakeOrigin() {
  if (!Refill || SurveyGrid->rowCount() < 2) return false;
  const auto X = ParseTypedNumber(mvk::QStringToCp932(SurveyGrid->Cell(1, 1)));
  const auto Y = ParseTypedNumber(mvk::QStringToCp932(SurveyGrid->Cell(2, 1)));
  if (!X || !Y) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("不正な数値です"));
    return false;
  }
  OffsetX = *X;
  OffsetY = *Y;
  Edited = 0;
  // The position is noted now because FillResultTable removes all rows, and the current cell with
  // them.
  const int Row = SurveyGrid->currentRow();
  const int Col = SurveyGrid->currentColumn();
  // Removing the rows and setting the current cell again both emit currentCellChanged; without
  // this flag OriginCellChanged would answer by taking the origin again in the middle of the fill.
  Refilling = true;
  FillResultTable(Refill(OffsetX, OffsetY));
  SurveyGrid->setCurrentCell(Row, Col);
  Refilling = false;
  return true;
}

// The rows written are those of the origin shown: a typed origin not taken
// yet is taken first, and one that is no number keeps the window open.
void TSurveyGridDlg::WriteIntoDrawing() {
  // Text still in an open editor has to reach its cell first, or Edited and the origin would be
  // judged without it.
  SurveyGrid->CommitEdit();
  if (Refill && Edited != 0 && !TakeOrigin()) return;
  accept();
}

// An open editor counts as typed content even while its cell is still empty. Row 0 and column 0
// are headings and do not count.
bool TSurveyGridDlg::HoldsTypedCells() const {
  const QModelIndex Current = SurveyGrid->currentIndex();
  if (Current.isValid() && SurveyGrid->indexWidget(Current) != nullptr) return true;
  for (int Row = 1; Row < SurveyGrid->rowCount(); ++Row) {
    for (int Col = 1; Col < SurveyGrid->columnCount(); ++Col) {
      if (!SurveyGrid->Cell(Col, Row).isEmpty()) return true;
    }
  }
  return false;
}

// Also reached by the window's close button, since QDialog routes a close through reject. Only the
// answer "ignore" discards a free table; any other keeps the window open. accept does not come
// through here, so writing into the drawing asks nothing.
void TSurveyGridDlg::reject() {
  if (Tag == -1 && HoldsTypedCells() &&
      mvk::Ui().MessageBox(QStringLiteral("データは破棄されます　よろしいですか"), QString(), mvk::TMsgButtons::NoIgnore,
                           mvk::TMsgIcon::Question) != mvk::mrIgnore) {
    return;
  }
  QDialog::reject();
}

void TSurveyGridDlg::keyPressEvent(QKeyEvent* Event) {
  // QDialog would answer Escape with reject. In the free table a plain Escape is swallowed, so a
  // stray press does not start closing the window.
  if (Tag == -1 && Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
    Event->accept();
    return;
  }
  QDialog::keyPressEvent(Event);
}

// Returning true stops an event, false lets it go on. The grid, its viewport and each editor
// opened in the viewport share this filter.
bool TSurveyGridDlg::eventFilter(QObject* Watched, QEvent* Event) {
  // An editor is created only when editing starts, so it gets the filter at the moment it becomes
  // a child of the viewport.
  if (Event->type() == QEvent::ChildAdded && Watched == SurveyGrid->viewport()) {
    if (auto* Editor = qobject_cast<QWidget*>(static_cast<QChildEvent*>(Event)->child())) Editor->installEventFilter(this);
    return false;
  }
  if (Event->type() != QEvent::KeyPress || Tag == -1) return QDialog::eventFilter(Watched, Event);
  const QString Text = static_cast<QKeyEvent*>(Event)->text();
  // Arrow and function keys carry no text and pass.
  if (Text.size() != 1) return false;
  const char16_t Ch = Text.at(0).unicode();
  // Control characters pass so that Enter, Tab, Backspace, Delete and Ctrl combinations keep
  // working. Of the printable ones "5" passes, while "a" and the full-width "５" are stopped.
  const bool Passes = Ch < 0x20 || Ch == 0x7F || (Ch >= u'0' && Ch <= u'9') || Ch == u',' || Ch == u'-' || Ch == u'.';
  return !Passes;
}

// Takes the first six columns of every row, heading row 0 included, because a row of the report
// has six cells.
TSurveyReportData TSurveyGridDlg::ReportData() const {
  TSurveyReportData Data;
  Data.Mode = 3;
  for (int Row = 0; Row < SurveyGrid->rowCount(); ++Row) {
    std::array<QString, 6> Cells;
    for (int Col = 0; Col < 6; ++Col) Cells[static_cast<std::size_t>(Col)] = SurveyGrid->Cell(Col, Row);
    Data.Rows.push_back(Cells);
  }
  return Data;
}

void TSurveyGridDlg::PrintTable(bool Preview) {
  if (Preview) {
    PreviewSurveyReport(ReportData(), false, this);
  } else {
    PrintSurveyReport(ReportData(), false, this);
  }
}

void TSurveyGridDlg::AskTableSize() {
  TUtyDlg Dlg(this);
  Dlg.SetMode(kSimpleTableMode);
  // The counts shown leave out the heading column and row, and ApplyTableSize adds them back: a
  // grid of 5 columns is offered as " 4".
  TUtyDlg::SetEditText(*Dlg.Edit1, QString::asprintf("%2d", SurveyGrid->columnCount() - 1));
  TUtyDlg::SetEditText(*Dlg.Edit2, QString::asprintf("%2d", SurveyGrid->rowCount() - 1));
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return;
  ApplyTableSize(Dlg.Edit1->text(), Dlg.Edit2->text());
}

// Both counts are checked before either is applied, so a slip in the row
// count does not leave a table half resized.
bool TSurveyGridDlg::ApplyTableSize(const QString& ColsText, const QString& RowsText) {
  const std::optional<int> Cols = WholeNumber(ColsText);
  const std::optional<int> Rows = WholeNumber(RowsText);
  if (!Cols || !Rows) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("不正な数値です"));
    return false;
  }
  // A number outside the limits only beeps, whereas text that is no number also brings a message.
  // The limits themselves are allowed.
  if (*Cols < 1 || *Cols > MaxSimpleTableCols || *Rows < 1 || *Rows > MaxSimpleTableRows) {
    mvk::Beep();
    return false;
  }
  // Growing or shrinking in place keeps the cells within the new size, unlike SetupSimpleTable,
  // which starts empty. Cells beyond the new size are lost.
  SurveyGrid->setColumnCount(*Cols + 1);
  SurveyGrid->setRowCount(*Rows + 1);
  FillMissingCells();
  return true;
}

void TSurveyGridDlg::AlignCells(uint8_t Alignment) { SurveyGrid->SetSelectedAlignment(Alignment); }

// The heading row goes along, the heading column does not. Tabs stand only between cells, so a row
// of the area table has three of them and none before its CR LF.
QString TSurveyGridDlg::ClipboardText() const {
  const int LastCol = Tag == kAreaTableTag ? 4 : 2;
  QString Text;
  for (int Row = 0; Row < SurveyGrid->rowCount(); ++Row) {
    for (int Col = 1; Col <= LastCol; ++Col) {
      if (Col > 1) Text += QLatin1Char('\t');
      Text += SurveyGrid->Cell(Col, Row);
    }
    Text += QStringLiteral("\r\n");
  }
  return Text;
}

void TSurveyGridDlg::CopyToClipboard() {
  QClipboard* Clipboard = QGuiApplication::clipboard();
  Clipboard->clear();
  Clipboard->setText(ClipboardText());
}

}  // namespace survey
