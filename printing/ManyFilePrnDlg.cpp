/*
 * Lists drawings for batch printing and reports which rows are selected. AddRow stores the
 * drawing's tab number in the row itself, and ListedTabs and SelectedTabs read it back, because
 * the list may leave out some tabs and row numbers then differ from tab numbers. The tree holds
 * the whole state, so the caller can still ask for the result after the dialog has closed.
 */
#include "printing/ManyFilePrnDlg.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The row's picture: 1 for a native drawing, 2 for Jw_cad, 0 otherwise.
QIcon KindIcon(const QString& FileName, const QWidget& Owner) {
  // The part after the last dot decides, in lower case, so "PLAN.MVK" gets the same icon as
  // "plan.mvk".
  const QString Ext = QFileInfo(FileName).suffix().toLower();
  if (Ext == QStringLiteral("mvk")) return Owner.style()->standardIcon(QStyle::SP_FileIcon);
  if (Ext == QStringLiteral("jwc")) return Owner.style()->standardIcon(QStyle::SP_FileLinkIcon);
  return Owner.style()->standardIcon(QStyle::SP_FileDialogDetailedView);
}

}  // namespace

TManyFilePrnDlg::TManyFilePrnDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("複数図面をまとめて印刷の図面選択"));
  FilesLV = new QTreeWidget(this);
  FilesLV->setRootIsDecorated(false);
  // In this mode a plain click toggles a row and leaves the others as they are.
  FilesLV->setSelectionMode(QAbstractItemView::MultiSelection);
  FilesLV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FilesLV->setHeaderLabels({QStringLiteral("ファイル名"), QStringLiteral("メモ")});
  FilesLV->header()->resizeSection(0, 100);
  FilesLV->header()->resizeSection(1, 300);
  auto* Menu = new QMenuBar(this);
  connect(Menu->addAction(QStringLiteral("全て選択")), &QAction::triggered, this, &TManyFilePrnDlg::N1Click);
  connect(Menu->addAction(QStringLiteral("選択終了")), &QAction::triggered, this, &QDialog::accept);
  connect(Menu->addAction(QStringLiteral("ｷｬﾝｾﾙ")), &QAction::triggered, this, &QDialog::reject);
  auto* Layout = new QVBoxLayout(this);
  Layout->setMenuBar(Menu);
  Layout->addWidget(FilesLV);
  resize(420, 300);
}

void TManyFilePrnDlg::AddRow(const QString& FileName, const QString& Memo, int Tab, bool Selected) {
  // Passing the tree to the constructor appends the row and gives the tree ownership. The row must
  // be in the tree before setSelected, which has no effect on a detached item.
  auto* Row = new QTreeWidgetItem(FilesLV, {FileName, Memo});
  Row->setIcon(0, KindIcon(FileName, *this));
  Row->setData(0, Qt::UserRole, Tab);
  Row->setSelected(Selected);
}

std::vector<int> TManyFilePrnDlg::ListedTabs() const {
  std::vector<int> Out;
  for (int i = 0; i < FilesLV->topLevelItemCount(); ++i) Out.push_back(FilesLV->topLevelItem(i)->data(0, Qt::UserRole).toInt());
  return Out;
}

// List order matters: the caller starts the batch at the first tab returned.
std::vector<int> TManyFilePrnDlg::SelectedTabs() const {
  std::vector<int> Out;
  for (int i = 0; i < FilesLV->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* Row = FilesLV->topLevelItem(i);
    if (Row->isSelected()) Out.push_back(Row->data(0, Qt::UserRole).toInt());
  }
  return Out;
}

void TManyFilePrnDlg::SelectRow(int Row, bool Selected) {
  // A row out of range yields null and is ignored.
  if (QTreeWidgetItem* Item = FilesLV->topLevelItem(Row)) Item->setSelected(Selected);
}

// Leaves the dialog open, so single rows can still be taken out again.
void TManyFilePrnDlg::N1Click() {
  for (int i = 0; i < FilesLV->topLevelItemCount(); ++i) FilesLV->topLevelItem(i)->setSelected(true);
}
