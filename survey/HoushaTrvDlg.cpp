/*
 * Lists the stations of a field book in three columns and returns the one the user picks.
 * ChooseApaStation adds the rows in the order of its vector, and Chosen gives back the row's
 * position, so that position is a valid index into the vector only while the list stays unsorted.
 * OK closes the dialog only when Chosen has a value, and anything but mrOk comes back as an empty
 * result.
 */
#include "survey/HoushaTrvDlg.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace survey {

THoushaTrvDlg::THoushaTrvDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("放射データの選択"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("この野帳ﾌｧｲﾙには複数の器械点ﾃﾞｰﾀが存在します"), this));
  Layout->addWidget(new QLabel(QStringLiteral("MVKは1回の計算で単一の放射ﾃﾞｰﾀのみ処理します"), this));
  Layout->addWidget(new QLabel(QStringLiteral("今回計算する放射データを選択してください。"), this));
  TrvLV = new QTreeWidget(this);
  TrvLV->setRootIsDecorated(false);
  TrvLV->setSelectionBehavior(QAbstractItemView::SelectRows);
  TrvLV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TrvLV->setHeaderLabels({QStringLiteral("ｱﾄﾞﾚｽ"), QStringLiteral("器械点"), QStringLiteral("後視点")});
  TrvLV->setColumnWidth(1, 90);
  TrvLV->setColumnWidth(2, 90);
  Layout->addWidget(TrvLV);
  auto* Buttons = new QHBoxLayout;
  auto* Ok = new QPushButton(QStringLiteral("OK"), this);
  auto* Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  Buttons->addStretch();
  Buttons->addWidget(Ok);
  Buttons->addWidget(Cancel);
  Layout->addLayout(Buttons);
  connect(Ok, &QPushButton::clicked, this, &THoushaTrvDlg::OKBtnClick);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void THoushaTrvDlg::AddStation(const TApaStation& Station) {
  new QTreeWidgetItem(TrvLV, {QString::number(Station.LineIndex), mvk::Cp932ToQString(Station.Name),
                              mvk::Cp932ToQString(Station.BackSight)});
}

std::optional<std::size_t> THoushaTrvDlg::Chosen() const {
  const QTreeWidgetItem* Item = TrvLV->currentItem();
  if (!Item || !Item->isSelected()) return std::nullopt;
  return static_cast<std::size_t>(TrvLV->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(Item)));
}

// An index past the last row finds no item and leaves the selection as it was.
void THoushaTrvDlg::Choose(std::size_t Index) {
  QTreeWidgetItem* Item = TrvLV->topLevelItem(static_cast<int>(Index));
  if (!Item) return;
  TrvLV->setCurrentItem(Item);
  Item->setSelected(true);
}

void THoushaTrvDlg::OKBtnClick() {
  if (Chosen()) accept();
}

std::optional<std::size_t> ChooseApaStation(const std::vector<TApaStation>& Stations, QWidget* Parent) {
  THoushaTrvDlg Dialog(Parent);
  for (const TApaStation& Station : Stations) Dialog.AddStation(Station);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return std::nullopt;
  return Dialog.Chosen();
}

}  // namespace survey
