/*
 * Shows a TGroupPrintSetList as two flat lists and turns button clicks into edits of it. Each
 * handler reads the selected row numbers, calls Go, Team or Back and rebuilds both trees with
 * Refill, so a row number is also an index into Groups or Sets. Caption edits go the other way,
 * from the tree into the list through PrintLVChanged.
 */
#include "printing/GrpPrintDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

QTreeWidget* MakeList(QWidget* Parent, const QString& Title) {
  auto* View = new QTreeWidget(Parent);
  View->setRootIsDecorated(false);
  View->setSelectionMode(QAbstractItemView::MultiSelection);
  View->setHeaderLabels({Title});
  View->setColumnWidth(0, 93);
  return View;
}

}  // namespace

// The list is edited in place through a reference, so it must outlive the dialog, and cancelling
// does not undo the edits; the caller decides whether to store them.
TGrpPrintDlg::TGrpPrintDlg(TGroupPrintSetList& List, bool DoubleClickOk, QWidget* Parent)
    : QDialog(Parent), List(List) {
  setWindowTitle(QStringLiteral("グループ別印刷指定"));
  SourceLV = MakeList(this, QStringLiteral("選択可能"));
  SourceLV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PrintLV = MakeList(this, QStringLiteral("印刷ｸﾞﾙｰﾌﾟ"));
  // These triggers act on rows that carry the editable flag, which Refill gives to teams.
  PrintLV->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  auto* GoBtn = new QPushButton(QStringLiteral(">>"), this);
  auto* TeamBtn = new QPushButton(style()->standardIcon(QStyle::SP_DirLinkIcon), QStringLiteral(">>"), this);
  auto* BackBtn = new QPushButton(QStringLiteral("<<"), this);
  auto* Ok = new QPushButton(QStringLiteral("OK"), this);
  auto* Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  connect(GoBtn, &QPushButton::clicked, this, &TGrpPrintDlg::GoBtnClick);
  connect(TeamBtn, &QPushButton::clicked, this, &TGrpPrintDlg::TeamBtnClick);
  connect(BackBtn, &QPushButton::clicked, this, &TGrpPrintDlg::BackBtnClick);
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(PrintLV, &QTreeWidget::itemChanged, this, &TGrpPrintDlg::PrintLVChanged);
  if (DoubleClickOk) connect(PrintLV, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  auto* Grid = new QGridLayout(this);
  Grid->addWidget(SourceLV, 0, 0, 4, 1);
  Grid->addWidget(GoBtn, 0, 1);
  Grid->addWidget(TeamBtn, 1, 1);
  Grid->addWidget(BackBtn, 2, 1);
  Grid->addWidget(PrintLV, 0, 2, 4, 1);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(Ok);
  Buttons->addWidget(Cancel);
  Grid->addLayout(Buttons, 4, 0, 1, 3);
  Refill();
}

std::vector<int> TGrpPrintDlg::Selected(const QTreeWidget& View) const {
  std::vector<int> Out;
  for (int i = 0; i < View.topLevelItemCount(); ++i) {
    if (View.topLevelItem(i)->isSelected()) Out.push_back(i);
  }
  return Out;
}

// Recreates the items, which also drops the selection in both lists. Setting flags and tool tips
// makes the tree emit itemChanged, and Filling keeps PrintLVChanged from taking that for a rename
// by the user.
void TGrpPrintDlg::Refill() {
  Filling = true;
  SourceLV->clear();
  for (const TGroupPrintSetList::TGroupRow& Row : List.Groups) {
    auto* Item = new QTreeWidgetItem(SourceLV, {Row.Caption});
    if (Row.Uses > 0) Item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
  }
  PrintLV->clear();
  for (const TGroupPrintSetList::TSetRow& Row : List.Sets) {
    auto* Item = new QTreeWidgetItem(PrintLV, {Row.Caption});
    if (Row.Team) Item->setFlags(Item->flags() | Qt::ItemIsEditable);
    Item->setToolTip(0, QString::fromStdString(Row.Groups));
  }
  Filling = false;
}

void TGrpPrintDlg::GoBtnClick() {
  List.Go(Selected(*SourceLV));
  Refill();
}

void TGrpPrintDlg::TeamBtnClick() {
  const int Row = List.Team(Selected(*SourceLV));
  Refill();
  // The editor can open once Refill has created the new team's row. When Team acted as Go it
  // returned -1 and no caption is edited.
  if (Row >= 0) PrintLV->editItem(PrintLV->topLevelItem(Row), 0);
}

void TGrpPrintDlg::BackBtnClick() {
  List.Back(Selected(*PrintLV));
  Refill();
}

// Selected walks from top to bottom, so with several rows selected the topmost one counts.
int TGrpPrintDlg::SelectedSet() const {
  const std::vector<int> Rows = Selected(*PrintLV);
  return Rows.empty() ? -1 : Rows.front();
}

// Adds to the present selection; topLevelItem returns null for a row out of range, which is then
// skipped.
void TGrpPrintDlg::SelectGroups(const std::vector<int>& Groups) {
  for (int g : Groups) {
    if (QTreeWidgetItem* Item = SourceLV->topLevelItem(g)) Item->setSelected(true);
  }
}

void TGrpPrintDlg::SelectSets(const std::vector<int>& Sets) {
  for (int s : Sets) {
    if (QTreeWidgetItem* Item = PrintLV->topLevelItem(s)) Item->setSelected(true);
  }
}

// Takes over a caption the user has edited. The row's position is the set's index, and Rename
// ignores sets that are not teams.
void TGrpPrintDlg::PrintLVChanged(QTreeWidgetItem* Item) {
  if (Filling) return;
  List.Rename(PrintLV->indexOfTopLevelItem(Item), Item->text(0));
}
