/*
 * Edits one survey point as nine rows of text in a two-column grid, captions left and values
 * right. LoadPoint fills the rows, each change passes through CellChanged, and the caller takes
 * the texts from Rows after the dialog is accepted; the point itself is never written here.
 * Accepted holds the last good text of each row, so a refused entry can be put back, and Loading
 * keeps the dialog's own cell writes from being treated as entries. Mark, kind and marker can also
 * be picked from a list opened by a small button in the cell.
 */
#include "survey/ServeyPtDlg.h"

#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "platform/ui/TableEnterKey.h"
#include "survey/ServeyEditDlg.h"
#include "survey/SurveyMarks.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

// These indexes follow the order of the captions in the constructor, counted from 0; moving a
// caption means changing them too.
constexpr int PtMarkRow = 4;
constexpr int PtKindRow = 6;
constexpr int PtMarkerRow = 7;

// The value cells of the mark row draw the mark after the number, those of
// the kind row the kind's name 16 pixels in (further when the number is wider).
class TPointCellDelegate : public QStyledItemDelegate {
 public:
  TPointCellDelegate(QObject* Parent, const QStringList& Kinds) : QStyledItemDelegate(Parent), Kinds(Kinds) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    // The normal cell is painted first, since its background would otherwise cover the mark or
    // name.
    QStyledItemDelegate::paint(Painter, Option, Index);
    if (Index.column() != 1 || (Index.row() != PtMarkRow && Index.row() != PtKindRow)) return;
    const auto Value = ParseInt(mvk::QStringToCp932(Index.data(Qt::EditRole).toString()));
    if (!Value) return;
    Painter->save();
    Painter->setPen(Qt::black);
    Painter->setBrush(Qt::black);
    // The option passed in does not yet carry the cell's text. initStyleOption fills it into a
    // copy, from which the place after the text is worked out.
    QStyleOptionViewItem Shown(Option);
    initStyleOption(&Shown, Index);
    const QRect After = MarkRectAfterText(Shown);
    if (Index.row() == PtMarkRow) {
      DrawServeyMark(*Painter, After, *Value);
    } else if (*Value >= 0 && *Value < Kinds.size()) {
      // drawText places the baseline at the given point, so the ascent is added to bring the top
      // of the letters 2 pixels below the top of the rectangle.
      const QFontMetrics Metrics(Option.font);
      Painter->drawText(After.topLeft() + QPoint(16, 2 + Metrics.ascent()), Kinds[*Value]);
    }
    Painter->restore();
  }

 private:
  QStringList Kinds;
};

QString CellText(const QTableWidget& Grid, int Row) {
  const QTableWidgetItem* Item = Grid.item(Row, 1);
  return Item ? Item->text() : QString();
}

}  // namespace

// Builds the menu, the grid and the list button. The parameter hides the member of the same name,
// hence the this-> on KindNames.
TServeyPtDlg::TServeyPtDlg(const std::array<std::string, 10>& KindNames, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("測点の属性"));
  KindCount = static_cast<int>(KindNames.size());
  for (const std::string& Name : KindNames) this->KindNames << mvk::Cp932ToQString(Name);
  auto* Layout = new QVBoxLayout(this);
  auto* Menu = new QMenuBar(this);
  // Keeps the menu inside the dialog on platforms that would move it to a global menu bar.
  Menu->setNativeMenuBar(false);
  connect(Menu->addAction(QStringLiteral("保存")), &QAction::triggered, this, [this] { SaveClick(); });
  connect(Menu->addAction(QStringLiteral("ｷｬﾝｾﾙ")), &QAction::triggered, this, &QDialog::reject);
  Layout->setMenuBar(Menu);
  SvyGrid = new QTableWidget(9, 2, this);
  SvyGrid->setObjectName(QStringLiteral("SvyGrid"));
  SvyGrid->horizontalHeader()->hide();
  SvyGrid->verticalHeader()->hide();
  const QStringList Captions =
      QStringLiteral("測点名,Ｘ座標,Ｙ座標,標　高,マーク,サイズ,点種別,標　識,備　考").split(QLatin1Char(','));
  for (int Row = 0; Row < 9; ++Row) {
    auto* Caption = new QTableWidgetItem(Captions[Row]);
    // Enabled alone, without the editable or selectable flag, makes the caption column read-only.
    Caption->setFlags(Qt::ItemIsEnabled);
    SvyGrid->setItem(Row, 0, Caption);
    // Each value cell gets an item at once, because LoadPoint, CellChanged and ApplyChoice use the
    // item without a null check.
    SvyGrid->setItem(Row, 1, new QTableWidgetItem);
  }
  SvyGrid->setColumnWidth(1, 120);
  SvyGrid->resizeColumnToContents(0);
  // All nine rows show at once, without a scroll bar.
  SvyGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SvyGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SvyGrid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  SvyGrid->setItemDelegate(new TPointCellDelegate(SvyGrid, this->KindNames));
  Layout->addWidget(SvyGrid);
  // Connected after the cells are filled, so that creating the items does not count as entries.
  connect(SvyGrid, &QTableWidget::cellChanged, this, [this](int Row, int Col) { CellChanged(Row, Col); });
  // The button is a child of the viewport because visualItemRect gives positions in viewport
  // coordinates.
  MarkBtn = new QToolButton(SvyGrid->viewport());
  MarkBtn->setObjectName(QStringLiteral("MarkBtn"));
  MarkBtn->setText(QStringLiteral("▼"));
  MarkBtn->setFixedSize(14, 15);
  MarkBtn->hide();
  connect(MarkBtn, &QToolButton::clicked, this, &TServeyPtDlg::OpenChoiceList);
  connect(SvyGrid, &QTableWidget::currentCellChanged, this, &TServeyPtDlg::PlaceMarkButton);
  // The name's value is current as the dialog opens, so keys typed at once go into it.
  SvyGrid->setCurrentCell(0, 1);
  // Enter, after a value or on a cell, goes down to the next value, as
  // the rows are filled one after another.
  mvk::MoveOnWithEnter(
      *SvyGrid, [](const QModelIndex& Current) { return Current.sibling(Current.row() + 1, 1); },
      [this] { return std::exchange(Refused, false); });
}

// Shows a point and makes its texts the accepted ones, so a refused first entry falls back to the
// loaded value.
void TServeyPtDlg::LoadPoint(const TMvkServey& Point) {
  const TMvkText* Number = Point.Labels[0].get();
  setWindowTitle(QStringLiteral("測点－") + (Number ? mvk::Cp932ToQString(Number->Text) : QString()));
  Accepted = PointRows(Point);
  // Without this flag each setText would run CellChanged and could bring up the range message
  // during loading.
  Loading = true;
  for (int Row = 0; Row < 9; ++Row) SvyGrid->item(Row, 1)->setText(mvk::Cp932ToQString(Accepted[Row]));
  Loading = false;
}

TPointRows TServeyPtDlg::Rows() const {
  TPointRows R;
  for (int Row = 0; Row < 9; ++Row) R[static_cast<std::size_t>(Row)] = mvk::QStringToCp932(CellText(*SvyGrid, Row));
  return R;
}

// A mark or kind that is no whole number in range is refused as it is
// typed: the cell gets back what it held.
void TServeyPtDlg::CellChanged(int Row, int Col) {
  // Ignores the dialog's own writes and changes in the caption column.
  if (Loading || Col != 1) return;
  const std::string Text = mvk::QStringToCp932(CellText(*SvyGrid, Row));
  if (Row == PtMarkRow || Row == PtKindRow) {
    // Marks run from 0 to 12 and kinds from 0 to one below their count, so ten kinds allow 0 to 9.
    // A typed 12 is accepted as a mark and 13 is refused.
    const int High = Row == PtMarkRow ? 12 : KindCount - 1;
    const auto Value = ParseInt(Text);
    // A blank text passes here; the rows are checked as a whole when saving.
    if (!Trim(Text).empty() && (!Value || *Value < 0 || *Value > High)) {
      mvk::ShowMessage(QStringLiteral("範囲外の数値です"));
      // The Enter handling set up in the constructor reads this flag and clears it in the same
      // step, so one refusal holds the cursor back once.
      Refused = true;
      // Putting the old text back emits cellChanged again; the flag stops that second call from
      // taking it for an entry.
      Loading = true;
      SvyGrid->item(Row, 1)->setText(mvk::Cp932ToQString(Accepted[static_cast<std::size_t>(Row)]));
      Loading = false;
      return;
    }
  }
  // Rows other than mark and kind arrive here unchecked; their numbers are tested in SaveClick.
  Accepted[static_cast<std::size_t>(Row)] = Text;
}

QStringList TServeyPtDlg::ChoiceItems() const {
  if (SvyGrid->currentColumn() != 1) return {};
  switch (SvyGrid->currentRow()) {
    case PtMarkRow: return MarkListItems();
    case PtKindRow: return KindNames;
    case PtMarkerRow: return MarkerListItems();
    default: return {};
  }
}

// Runs whenever the current cell changes, and shows the button only where ChoiceItems has
// something to offer.
void TServeyPtDlg::PlaceMarkButton() {
  if (ChoiceItems().isEmpty()) {
    MarkBtn->hide();
    return;
  }
  const QRect R = SvyGrid->visualItemRect(SvyGrid->item(SvyGrid->currentRow(), 1));
  // The button is 14 pixels wide, so it ends at the cell's right edge: a right edge at 219 puts it
  // at x = 205.
  MarkBtn->move(R.right() - 14, R.top() + 2);
  MarkBtn->show();
}

void TServeyPtDlg::OpenChoiceList() {
  const QStringList Items = ChoiceItems();
  QMenu List(this);
  for (int I = 0; I < Items.size(); ++I) {
    QAction* Action = List.addAction(Items[I]);
    if (SvyGrid->currentRow() == PtMarkRow) Action->setIcon(SurveyMarkIcon(I));
    // The index is captured by value, as the loop variable is gone when the action fires.
    connect(Action, &QAction::triggered, this, [this, I] { ApplyChoice(I); });
  }
  List.exec(MarkBtn->mapToGlobal(QPoint(0, MarkBtn->height())));
}

// Writes the choice as if it had been typed: Loading is not set, so CellChanged checks and accepts
// it. Picking the third mark writes "2", while the marker row gets the item's text.
void TServeyPtDlg::ApplyChoice(int Item) {
  const QStringList Items = ChoiceItems();
  if (Item < 0 || Item >= Items.size()) return;
  const int Row = SvyGrid->currentRow();
  SvyGrid->item(Row, 1)->setText(Row == PtMarkerRow ? Items[Item] : QString::number(Item));
  SvyGrid->setFocus();
}

// Tries the rows on a throwaway point, so that bad input changes no real one. The dialog is
// accepted only if all of them can be stored.
void TServeyPtDlg::SaveClick() {
  TMvkServey Scratch(TFPoint{}, std::string(), 0, 0, 0, 0.0f, 0, 0, 0, 0, 0);
  int Row = 0;
  if (StorePointRows(Rows(), KindCount, Scratch, Row)) {
    accept();
    return;
  }
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("数値が正しくありません"));
  // StorePointRows reports the failing row through Row, and the cursor is put there for
  // correction.
  SvyGrid->setCurrentCell(Row, 1);
}

}  // namespace survey
