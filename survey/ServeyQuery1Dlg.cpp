/*
 * Asks for one or two attribute conditions and whether the matching points join or leave the
 * selection. Each condition is a list of attributes paired with a combo of values, and choosing an
 * attribute refills its combo through FillValues. The list between them sets how the conditions
 * are joined and enables the second one. Query reads the widgets into a TAttributeQuery; the
 * dialog itself selects nothing.
 */
#include "survey/ServeyQuery1Dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/Cp932.h"
#include "platform/ui/DialogEnterKey.h"
#include "survey/ServeyEditDlg.h"

namespace survey {

namespace {

// Starts on the first row, so there is a choice before the user touches the list.
QListWidget* ItemList(QWidget* Parent, const QStringList& Items, const char* Name) {
  auto* List = new QListWidget(Parent);
  List->addItems(Items);
  List->setCurrentRow(0);
  List->setObjectName(QString::fromLatin1(Name));
  return List;
}

// Keeps both the index and the text of the value, because the marker combo also takes typed text
// that matches no item. The index is -1 when nothing was picked.
TAttributeCondition ConditionOf(const QListWidget& Items, const QComboBox& Values) {
  TAttributeCondition C;
  // A list without a current row reports -1, which is read as the first attribute.
  C.Item = std::max(Items.currentRow(), 0);
  C.Index = Values.currentIndex();
  C.Text = mvk::QStringToCp932(Values.currentText());
  return C;
}

}  // namespace

// The split keeps empty parts, so each name stays at its own kind number: "a,,c" gives three
// entries with c at index 2.
TServeyQuery1Dlg::TServeyQuery1Dlg(const QString& KindNamesText, QWidget* Parent)
    : QDialog(Parent), KindNames(KindNamesText.split(QLatin1Char(','))) {
  setWindowTitle(QStringLiteral("属性選択クエリー"));
  const QStringList Items{QStringLiteral("プロットマーク"), QStringLiteral("測点種別"), QStringLiteral("標識")};
  auto* Layout = new QVBoxLayout(this);
  auto* Sentence = new QHBoxLayout;
  QItem1LB = ItemList(this, Items, "QItem1LB");
  QItem1CB = new QComboBox(this);
  QItem1CB->setObjectName(QStringLiteral("QItem1CB"));
  // The row becomes Query's Join value: 0 for a single condition, 1 for "又は" and 2 for "且つ".
  AndOrLB = ItemList(this, {QStringLiteral("の"), QStringLiteral("又は"), QStringLiteral("且つ")}, "AndOrLB");
  QItem2LB = ItemList(this, Items, "QItem2LB");
  QItem2CB = new QComboBox(this);
  QItem2CB->setObjectName(QStringLiteral("QItem2CB"));
  Label2 = new QLabel(QStringLiteral("が"), this);
  Label3 = new QLabel(QStringLiteral("の"), this);
  Sentence->addWidget(QItem1LB);
  Sentence->addWidget(new QLabel(QStringLiteral("が"), this));
  Sentence->addWidget(QItem1CB);
  Sentence->addWidget(AndOrLB);
  Sentence->addWidget(QItem2LB);
  Sentence->addWidget(Label2);
  Sentence->addWidget(QItem2CB);
  Sentence->addWidget(Label3);
  Layout->addLayout(Sentence);
  auto* Select = new QGroupBox(QStringLiteral("測点データを"), this);
  auto* SelectLayout = new QVBoxLayout(Select);
  AddRB = new QRadioButton(QStringLiteral("現在の選択セットに追加する。"), Select);
  RemoveRB = new QRadioButton(QStringLiteral("現在の選択セットから除外する。"), Select);
  AddRB->setChecked(true);
  SelectLayout->addWidget(AddRB);
  SelectLayout->addWidget(RemoveRB);
  Layout->addWidget(Select);
  auto* Buttons = new QHBoxLayout;
  auto* Ok = new QPushButton(QStringLiteral("OK"), this);
  auto* Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  Buttons->addStretch();
  Buttons->addWidget(Ok);
  Buttons->addWidget(Cancel);
  Layout->addLayout(Buttons);
  // The lists chose their first row before any signal was connected, so the combos and the enabled
  // state are set up by hand here.
  FillValues(*QItem1CB, 0);
  FillValues(*QItem2CB, 0);
  AndOrClick();
  connect(QItem1LB, &QListWidget::currentRowChanged, this, [this](int Row) { FillValues(*QItem1CB, Row); });
  connect(QItem2LB, &QListWidget::currentRowChanged, this, [this](int Row) { FillValues(*QItem2CB, Row); });
  connect(AndOrLB, &QListWidget::currentRowChanged, this, [this] { AndOrClick(); });
  // A query of choices: Enter on any of them is OK.
  mvk::MakeEnterButton(*Ok);
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Item is the row in the attribute list: 0 offers the marks, 1 the kinds and 2 the markers. The
// old entries are cleared first, as they belong to another attribute.
void TServeyQuery1Dlg::FillValues(QComboBox& Values, int Item) {
  Values.clear();
  // Only markers can be typed freely; marks and kinds have to come from the list.
  Values.setEditable(Item == 2);
  Values.addItems(Item == 0 ? MarkListItems() : Item == 1 ? KindNames : MarkerListItems());
  // Adding items to an empty combo selects the first one. Resetting to -1 leaves the value open
  // until the user picks it.
  Values.setCurrentIndex(-1);
}

// Row 0 ends the sentence after the first condition, so the widgets of the second are greyed out.
void TServeyQuery1Dlg::AndOrClick() {
  const bool Two = AndOrLB->currentRow() > 0;
  for (QWidget* W : {static_cast<QWidget*>(QItem2LB), static_cast<QWidget*>(QItem2CB), static_cast<QWidget*>(Label2),
                     static_cast<QWidget*>(Label3)}) {
    W->setEnabled(Two);
  }
}

// The second condition is filled in even when its widgets are disabled, so a user of the result
// has to look at Join before using it.
TAttributeQuery TServeyQuery1Dlg::Query() const {
  TAttributeQuery Q;
  Q.First = ConditionOf(*QItem1LB, *QItem1CB);
  Q.Second = ConditionOf(*QItem2LB, *QItem2CB);
  Q.Join = std::max(AndOrLB->currentRow(), 0);
  Q.Add = AddRB->isChecked();
  return Q;
}

}  // namespace survey
