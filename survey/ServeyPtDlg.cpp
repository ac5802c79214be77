#include "survey/ServeyPtDlg.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

constexpr int PtMarkRow = 4;
constexpr int PtKindRow = 6;

QString CellText(const QTableWidget& Grid, int Row) {
  const QTableWidgetItem* Item = Grid.item(Row, 1);
  return Item ? Item->text() : QString();
}

}  // namespace

TServeyPtDlg::TServeyPtDlg(const std::array<std::string, 10>& KindNames, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("測点の属性"));
  KindCount = static_cast<int>(KindNames.size());
  auto* Layout = new QVBoxLayout(this);
  auto* Menu = new QMenuBar(this);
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
    Caption->setFlags(Qt::ItemIsEnabled);
    SvyGrid->setItem(Row, 0, Caption);
    SvyGrid->setItem(Row, 1, new QTableWidgetItem);
  }
  SvyGrid->setColumnWidth(1, 120);
  Layout->addWidget(SvyGrid);
  connect(SvyGrid, &QTableWidget::cellChanged, this, [this](int Row, int Col) { CellChanged(Row, Col); });
}

void TServeyPtDlg::LoadPoint(const TMvkServey& Point) {
  const TMvkText* Number = Point.Labels[0].get();
  setWindowTitle(QStringLiteral("測点－") + (Number ? mvk::Cp932ToQString(Number->Text) : QString()));
  Accepted = PointRows(Point);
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
  if (Loading || Col != 1) return;
  const std::string Text = mvk::QStringToCp932(CellText(*SvyGrid, Row));
  if (Row == PtMarkRow || Row == PtKindRow) {
    const int High = Row == PtMarkRow ? 12 : KindCount - 1;
    const auto Value = ParseInt(Text);
    if (!Trim(Text).empty() && (!Value || *Value < 0 || *Value > High)) {
      mvk::ShowMessage(QStringLiteral("範囲外の数値です"));
      Loading = true;
      SvyGrid->item(Row, 1)->setText(mvk::Cp932ToQString(Accepted[static_cast<std::size_t>(Row)]));
      Loading = false;
      return;
    }
  }
  Accepted[static_cast<std::size_t>(Row)] = Text;
}

void TServeyPtDlg::SaveClick() {
  TMvkServey Scratch(TFPoint{}, std::string(), 0, 0, 0, 0.0f, 0, 0, 0, 0, 0);
  int Row = 0;
  if (StorePointRows(Rows(), KindCount, Scratch, Row)) {
    accept();
    return;
  }
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("数値が正しくありません"));
  SvyGrid->setCurrentCell(Row, 1);
}

}  // namespace survey
