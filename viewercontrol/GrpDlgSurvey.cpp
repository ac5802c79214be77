// Page 2 of the display-settings dialog: which survey point kinds show,
// which labels of survey points and parcels show and in which text kind,
// and whether labels are drawn without background.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Cp932.h"
#include "viewercontrol/GrpDlgUnit.h"

namespace {

const QString kKindMark = QStringLiteral(" ○");   // SvrTypesSG column 0
const QString kLabelMark = QStringLiteral("○");   // SokutenSG column 1
constexpr int kKindRows = 11;
constexpr int kLabelRows = 10;
constexpr int kKinds = 10;

// Cell texts written Left pixels right of the cell's left edge, as the
// string grids of the dialog draw them, rather than after the style's wider
// item margin: the narrow columns hold their whole headings.
class TCellTextDelegate : public QStyledItemDelegate {
 public:
  TCellTextDelegate(int Left, QObject* Parent) : QStyledItemDelegate(Parent), Left(Left) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyleOptionViewItem Cell = Option;
    initStyleOption(&Cell, Index);
    const QString Text = Cell.text;
    Cell.text.clear();
    const QWidget* Widget = Cell.widget;
    QStyle* Style = Widget != nullptr ? Widget->style() : QApplication::style();
    Style->drawControl(QStyle::CE_ItemViewItem, &Cell, Painter, Widget);
    const bool Selected = (Cell.state & QStyle::State_Selected) != 0;
    Painter->save();
    Painter->setFont(Cell.font);
    Painter->setPen(Cell.palette.color(Selected ? QPalette::HighlightedText : QPalette::Text));
    Painter->drawText(Cell.rect.adjusted(Left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text);
    Painter->restore();
  }

 private:
  int Left;
};

QTableWidget* MakeStringGrid(QWidget* Parent, int Rows, int Cols) {
  auto* Grid = new QTableWidget(Rows, Cols, Parent);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  // Rows keep the heights set for them, below what the header's font asks
  // (the survey kinds' 16 pixels, the labels' 2-pixel separator).
  Grid->verticalHeader()->setMinimumSectionSize(2);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The cells are as narrow as their texts in the dialog's 12-pixel font:
  // a text is never cut short to "...".
  QFont Font = Grid->font();
  Font.setPixelSize(12);
  Grid->setFont(Font);
  Grid->setTextElideMode(Qt::ElideNone);
  Grid->setWordWrap(false);
  // A plain one-pixel border, whatever the style's frame, so that the
  // grid's size follows from its cells alone.
  Grid->setFrameStyle(QFrame::Box | QFrame::Plain);
  Grid->setLineWidth(1);
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Cols; ++c) Grid->setItem(r, c, new QTableWidgetItem);
  }
  return Grid;
}

// Fixed cells look like buttons and are never edited.
void MakeFixed(QTableWidget& Grid, int Row, int Col) {
  QTableWidgetItem* Item = Grid.item(Row, Col);
  Item->setFlags(Qt::ItemIsEnabled);
  Item->setBackground(Grid.palette().button());
}

// The grid is exactly as large as its cells: every row shows, there is
// nothing to scroll, and the wheel never moves the heading row away.
void FitToCells(QTableWidget& Grid) {
  int Width = 2 * Grid.frameWidth();
  for (int c = 0; c < Grid.columnCount(); ++c) Width += Grid.columnWidth(c);
  int Height = 2 * Grid.frameWidth();
  for (int r = 0; r < Grid.rowCount(); ++r) Height += Grid.rowHeight(r);
  Grid.setFixedSize(Width, Height);
}

void SetText(QTableWidget& Grid, int Row, int Col, const QString& Text) { Grid.item(Row, Col)->setText(Text); }

QString TextOf(const QTableWidget& Grid, int Row, int Col) { return Grid.item(Row, Col)->text(); }

// The SokutenSG row of survey label I (0..3) or parcel label I.
int SurveyRow(int I) { return I + 1; }
int ParcelRow(int I) { return I + TGrpDlg::SeparatorRow + 1; }

}  // namespace

QWidget* TGrpDlg::BuildSurveyPage() {
  auto* Page = new QWidget(this);
  // The point kinds on the left, the labels on the right: each grid shows
  // all its rows.
  auto* Columns = new QHBoxLayout(Page);
  auto* Layout = new QVBoxLayout;
  auto* Right = new QVBoxLayout;
  Columns->addLayout(Layout);
  Columns->addLayout(Right);
  DispMarkSizeCB = new QCheckBox(QStringLiteral("描画ﾏｰｸｻｲｽﾞ限定"), Page);
  Layout->addWidget(DispMarkSizeCB);
  SvrTypesSG = MakeStringGrid(Page, kKindRows, 2);
  SvrTypesSG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed);
  for (int r = 0; r < kKindRows; ++r) SvrTypesSG->setRowHeight(r, 16);
  SvrTypesSG->setItemDelegate(new TCellTextDelegate(2, SvrTypesSG));
  connect(SvrTypesSG, &QTableWidget::cellPressed, this, [this](int Row, int Col) {
    SvrTypesSGMouseDown(Row);
    if (Row > 0) SvrTypesSGSelectCell(Col, Row);
  });
  Layout->addWidget(SvrTypesSG);
  Layout->addStretch();
  Layout = Right;
  Layout->addWidget(new QLabel(QStringLiteral("項目表示及び文字種"), Page));
  SokutenSG = MakeStringGrid(Page, kLabelRows, 3);
  SokutenSG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SokutenSG->setItemDelegate(new TCellTextDelegate(4, SokutenSG));
  for (int r = 0; r < kLabelRows; ++r) SokutenSG->setRowHeight(r, r == SeparatorRow ? 2 : 20);
  SokutenSG->setColumnWidth(0, 43);
  SokutenSG->setColumnWidth(1, 19);
  SokutenSG->setColumnWidth(2, 48);
  connect(SokutenSG, &QTableWidget::cellPressed, this, [this](int Row, int Col) { SokutenSGSelectCell(Col, Row); });
  Layout->addWidget(SokutenSG);
  TextBkModeCB = new QCheckBox(QStringLiteral("背景抜文字にする"), Page);
  Layout->addWidget(TextBkModeCB);
  Layout->addStretch();
  SokutenCtCB = new QComboBox(SokutenSG->viewport());
  SokutenCtCB->setToolTip(QStringLiteral("文字種"));
  for (int k = 1; k <= 10; ++k) SokutenCtCB->addItem(KindText(static_cast<uint8_t>(k)));
  SokutenCtCB->setMaxVisibleItems(10);
  SokutenCtCB->setFocusPolicy(Qt::ClickFocus);
  SokutenCtCB->hide();
  connect(SokutenCtCB, &QComboBox::activated, this, [this](int Index) { SokutenCtCBChange(Index); });
  return Page;
}

void TGrpDlg::FormCreate() {
  SvrTypesSG->setColumnWidth(0, 27);
  SvrTypesSG->setColumnWidth(1, 52);
  FitToCells(*SvrTypesSG);
  FitToCells(*SokutenSG);
  SetText(*SvrTypesSG, 0, 0, QStringLiteral("表示"));
  SetText(*SvrTypesSG, 0, 1, QStringLiteral("測点種別"));
  MakeFixed(*SvrTypesSG, 0, 0);
  MakeFixed(*SvrTypesSG, 0, 1);
  for (int r = 1; r < kKindRows; ++r) {
    SvrTypesSG->item(r, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  const QStringList Header = QStringLiteral("項目名,図,文字種").split(QLatin1Char(','));
  for (int c = 0; c < 3; ++c) SetText(*SokutenSG, 0, c, Header[c]);
  const QString Names[] = {QStringLiteral("点番号"), QStringLiteral("測点名"), QStringLiteral("標高"),
                           QStringLiteral("標識名"), QString(),                QStringLiteral("画地名"),
                           QStringLiteral("地目"),   QStringLiteral("所有者"), QStringLiteral("面積")};
  for (int r = 1; r < kLabelRows; ++r) SetText(*SokutenSG, r, 0, Names[r - 1]);
  for (int r = 0; r < kLabelRows; ++r) MakeFixed(*SokutenSG, r, 0);
  for (int c = 1; c < 3; ++c) MakeFixed(*SokutenSG, 0, c);
  // Neither a click nor the arrow keys reach the separator.
  for (int c = 0; c < 3; ++c) SokutenSG->item(SeparatorRow, c)->setFlags(Qt::NoItemFlags);
}

QString TGrpDlg::KindText(uint8_t Kind) {
  // A kind stored outside the list shows an empty cell; storing it back
  // gives 0, which the renderer draws in its nearest kind.
  if (Kind < 1 || Kind > 10) return QString();
  return QStringLiteral("f・%1").arg(Kind);
}

uint8_t TGrpDlg::KindOf(const QString& Text) {
  for (int k = 1; k <= 10; ++k) {
    if (KindText(static_cast<uint8_t>(k)) == Text) return static_cast<uint8_t>(k);
  }
  return 0;
}

void TGrpDlg::LoadSurveySettings(const TViewerSurveySettings& S) {
  for (int i = 0; i < 4; ++i) {
    SetText(*SokutenSG, SurveyRow(i), 1, S.SurveyLabelShown[i] != 0 ? kLabelMark : QString());
    SetText(*SokutenSG, SurveyRow(i), 2, KindText(S.SurveyLabelKind[i]));
    SetText(*SokutenSG, ParcelRow(i), 1, S.ParcelLabelShown[i] != 0 ? kLabelMark : QString());
    SetText(*SokutenSG, ParcelRow(i), 2, KindText(S.ParcelLabelKind[i]));
  }
  for (int k = 0; k < kKinds; ++k) {
    SetText(*SvrTypesSG, k + 1, 0, S.KindShown[k] != 0 ? kKindMark : QString());
    SetText(*SvrTypesSG, k + 1, 1, mvk::Cp932ToQString(S.KindNames[k]));
  }
  TextBkModeCB->setChecked(S.LabelFill == 1);
}

void TGrpDlg::StoreSettings(TViewerSurveySettings& S) const {
  for (int i = 0; i < 4; ++i) {
    S.SurveyLabelShown[i] = TextOf(*SokutenSG, SurveyRow(i), 1) == kLabelMark ? 1 : 0;
    S.SurveyLabelKind[i] = KindOf(TextOf(*SokutenSG, SurveyRow(i), 2));
    S.ParcelLabelShown[i] = TextOf(*SokutenSG, ParcelRow(i), 1) == kLabelMark ? 1 : 0;
    S.ParcelLabelKind[i] = KindOf(TextOf(*SokutenSG, ParcelRow(i), 2));
  }
  for (int k = 0; k < kKinds; ++k) {
    S.KindShown[k] = TextOf(*SvrTypesSG, k + 1, 0) == kKindMark ? 1 : 0;
    S.KindNames[k] = mvk::QStringToCp932(TextOf(*SvrTypesSG, k + 1, 1));
  }
  S.LabelFill = TextBkModeCB->isChecked() ? 1 : 0;
}

void TGrpDlg::SvrTypesSGMouseDown(int Row) {
  AllKindsMark = !AllKindsMark;
  if (Row != 0) return;
  for (int r = 1; r < kKindRows; ++r) SetText(*SvrTypesSG, r, 0, AllKindsMark ? kKindMark : QString());
}

void TGrpDlg::SvrTypesSGSelectCell(int Col, int Row) {
  if (Row < 1 || Row >= kKindRows) return;
  if (Col == 0) {
    SvrTypesSG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const bool Marked = TextOf(*SvrTypesSG, Row, 0) == kKindMark;
    SetText(*SvrTypesSG, Row, 0, Marked ? QString() : kKindMark);
  } else {
    SvrTypesSG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  }
}

bool TGrpDlg::SokutenSGSelectCell(int Col, int Row) {
  if (Row <= 0 || Row >= kLabelRows || Row == SeparatorRow || Col <= 0 || Col > 2) return false;
  if (Col == 1) {
    const bool Marked = TextOf(*SokutenSG, Row, 1) == kLabelMark;
    SetText(*SokutenSG, Row, 1, Marked ? QString() : kLabelMark);
    SokutenCtCB->hide();
    return true;
  }
  const QRect Cell = SokutenSG->visualItemRect(SokutenSG->item(Row, 2));
  SokutenCtCB->setGeometry(Cell.left() + 2, Cell.top() + 2, SokutenSG->columnWidth(2), 20);
  SokutenCtCB->setCurrentIndex(SokutenCtCB->findText(TextOf(*SokutenSG, Row, 2)));
  KindListRow = Row;
  SokutenCtCB->show();
  return true;
}

void TGrpDlg::SokutenCtCBChange(int Index) {
  if (KindListRow < 0 || Index < 0) return;
  SetText(*SokutenSG, KindListRow, 2, SokutenCtCB->itemText(Index));
  SokutenCtCB->hide();
}
