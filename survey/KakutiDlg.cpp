/*
 * Carries a parcel's name, land category and owner between CP932 strings and the edit widgets.
 * SetLabels fills the widgets and Labels reads them back, each converting at the border, so the
 * widgets themselves hold only Unicode text. The area goes one way: SetArea formats it into a
 * label that Labels does not read.
 */
#include "survey/KakutiDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Cp932.h"
#include "platform/ui/DialogEnterKey.h"

namespace survey {

TKakutiDlg::TKakutiDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("KakutiDlg"));
  setWindowTitle(QStringLiteral("画地登録"));
  auto* Layout = new QVBoxLayout(this);
  auto* Form = new QFormLayout;
  KNameEd = new QLineEdit(this);
  TimokuCB = new QComboBox(this);
  // An editable box takes a category that is not in the list, whether typed or set by SetLabels;
  // setCurrentText on a fixed list would ignore such a text.
  TimokuCB->setEditable(true);
  TimokuCB->setMaxVisibleItems(10);
  for (const char* Item : LandCategories()) TimokuCB->addItem(QString::fromUtf8(Item));
  TimokuCB->setCurrentIndex(0);
  ShoyuEd = new QLineEdit(this);
  MensekiST = new QLabel(this);
  KNameEd->setObjectName(QStringLiteral("KNameEd"));
  TimokuCB->setObjectName(QStringLiteral("TimokuCB"));
  ShoyuEd->setObjectName(QStringLiteral("ShoyuEd"));
  MensekiST->setObjectName(QStringLiteral("MensekiST"));
  MensekiST->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MensekiST->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  MensekiST->setStyleSheet(QStringLiteral("background: white"));
  Form->addRow(QStringLiteral("画地名称"), KNameEd);
  Form->addRow(QStringLiteral("地　　目"), TimokuCB);
  Form->addRow(QStringLiteral("所 有 者"), ShoyuEd);
  Form->addRow(QStringLiteral("座標面積（㎡）"), MensekiST);
  Layout->addLayout(Form);
  auto* Buttons = new QDialogButtonBox(this);
  auto* OKBtn = Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  Buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  mvk::MakeEnterButton(*OKBtn);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
}

void TKakutiDlg::SetLabels(const TParcelLabels& Labels) {
  KNameEd->setText(mvk::Cp932ToQString(Labels.Name));
  TimokuCB->setCurrentText(mvk::Cp932ToQString(Labels.Category));
  ShoyuEd->setText(mvk::Cp932ToQString(Labels.Owner));
}

// The cast matches the format, since "%f" reads a double from the variable arguments. The width
// pads on the left: 123.456 becomes "123.456000" with one space before it.
void TKakutiDlg::SetArea(Extended Area) { MensekiST->setText(QString::asprintf("%11.6f", static_cast<double>(Area))); }

// The values are matched by position, so their order must stay name, category, owner. currentText
// returns what stands in the edit field, even when it is no list item.
TParcelLabels TKakutiDlg::Labels() const {
  return {mvk::QStringToCp932(KNameEd->text()), mvk::QStringToCp932(TimokuCB->currentText()),
          mvk::QStringToCp932(ShoyuEd->text())};
}

}  // namespace survey
