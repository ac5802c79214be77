// The result-table window as the parcel area table (Tag 7).

#include <QHeaderView>
#include <algorithm>

#include "dialoglib/MvkStringGrid.h"
#include "survey/SurveyGridDlg.h"

namespace survey {

namespace {

constexpr int kParcelTag = 7;
constexpr int kCoordWidth = 72;
constexpr int kDiffWidth = 60;
constexpr int kProductWidth = 95;
// The rows the window shows without scrolling, and the scroll bar's width.
constexpr int kShownRows = 31;
constexpr int kScrollBarWidth = 16;
constexpr uint8_t kCentred = 2;

}  // namespace

void TSurveyGridDlg::FillParcelAreaTable(const TParcelAreaTable& Table) {
  CellsSelectable = 1;
  Tag = kParcelTag;
  SurveyGrid->Tag = kParcelTag;
  SurveyGrid->EnterMovesOn = false;
  // The window keeps the caption of every result table.
  setWindowTitle(QStringLiteral("測定結果一覧表"));
  SurveyGrid->setRowCount(0);
  SurveyGrid->setColumnCount(0);
  SurveyGrid->FixedRows = 0;
  SurveyGrid->FixedCols = 0;
  SurveyGrid->setShowGrid(false);
  // The table has no heading cells: every cell belongs to the pasted table,
  // and the point block is ruled in every column.
  SurveyGrid->IncludeFixed = true;
  SurveyGrid->BodyFirstRow = Table.RuleFirstRow;
  SurveyGrid->BodyLastRow = std::max(Table.RuleFirstRow, Table.RuleLastRow);
  SurveyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SurveyGrid->setColumnCount(Table.ColCount);
  SurveyGrid->setRowCount(static_cast<int>(Table.Rows.size()));
  FillMissingCells();
  for (int Row = 0; Row < static_cast<int>(Table.Rows.size()); ++Row) {
    const auto& Cells = Table.Rows[static_cast<std::size_t>(Row)];
    for (int Col = 0; Col < static_cast<int>(Cells.size()); ++Col) SurveyGrid->SetCell(Col, Row, Cells[static_cast<std::size_t>(Col)]);
  }
  for (const auto& [Col, Row] : Table.Centred) {
    if (TCellProperty* P = SurveyGrid->CreateCellProperty(Col, Row)) P->Alignment = kCentred;
  }
  SurveyGrid->setColumnWidth(Table.XColumn, kCoordWidth);
  SurveyGrid->setColumnWidth(Table.XColumn + 1, kCoordWidth);
  if (Table.DiffColumn >= 0) {
    SurveyGrid->setColumnWidth(Table.DiffColumn, kDiffWidth);
    SurveyGrid->setColumnWidth(Table.DiffColumn + 1, kProductWidth);
  }
  int Width = 4;
  for (int Col = 0; Col < Table.ColCount; ++Col) Width += SurveyGrid->columnWidth(Col) + 1;
  int Height = 4;
  for (int Row = 0; Row < kShownRows; ++Row) {
    Height += (Row < SurveyGrid->rowCount() ? SurveyGrid->rowHeight(Row) : SurveyGrid->verticalHeader()->defaultSectionSize()) + 1;
  }
  if (SurveyGrid->rowCount() > kShownRows) Width += kScrollBarWidth;
  SetFixedClientSize(Width, Height);
  SurveyGrid->setCurrentCell(0, 0);
  CellsSelectable = 0;
  ShowMenusForTag();
}

}  // namespace survey
