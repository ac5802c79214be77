/*
 * Builds a dialog of five check box and value pairs and turns the ticked pairs into one TBulkEdit.
 * The constructor sets the defaults first and connects the change signals after them, so that a
 * later change of a value ticks its box. OkClick accepts the dialog only when a ticked size can be
 * read; the caller then takes Edit(), which passes over the unticked pairs.
 */
#include "survey/ServeyEditDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogEnterKey.h"

namespace survey {

namespace {

QComboBox* ListCombo(QWidget* Parent, const QStringList& Items, bool Editable, const char* Name) {
  auto* Combo = new QComboBox(Parent);
  Combo->setEditable(Editable);
  Combo->addItems(Items);
  Combo->setObjectName(QString::fromLatin1(Name));
  return Combo;
}

}  // namespace

// Suggestions only: Edit() takes the sign as text, so the order of these items carries no meaning.
QStringList MarkerListItems() {
  return QStringLiteral("なし,木杭,ﾌﾟﾗｽﾁｯｸ杭,ｺﾝｸﾘｰﾄ杭,石杭,金属鋲,ｱﾙﾐﾌﾟﾚｰﾄ,ｽﾃﾝﾚｽﾌﾟﾚｰﾄ,真鍮ﾌﾟﾚｰﾄ,金属標,刻み,赤ペンキ")
      .split(QLatin1Char(','));
}

// The order matters here, as the mark is kept as the item's index: choosing "4" gives 3.
QStringList MarkListItems() { return QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13").split(QLatin1Char(',')); }

TServeyEditDlg::TServeyEditDlg(const std::array<std::string, 10>& KindNames, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("測点属性の一括編集"));
  QStringList Kinds;
  for (const std::string& Name : KindNames) Kinds << mvk::Cp932ToQString(Name);
  auto* Layout = new QVBoxLayout(this);
  auto* Grid = new QGridLayout;
  PMarkCheck = new QCheckBox(QStringLiteral("プロットマーク"), this);
  PMarkCB = ListCombo(this, MarkListItems(), false, "PMarkCB");
  PSizeCheck = new QCheckBox(QStringLiteral("マークサイズ"), this);
  PSizeED = new QLineEdit(QStringLiteral("1.0"), this);
  PSizeED->setObjectName(QStringLiteral("PSizeED"));
  SvTypeCheck = new QCheckBox(QStringLiteral("測点種別"), this);
  SvTypeDB = ListCombo(this, Kinds, false, "SvTypeDB");
  KuiCheck = new QCheckBox(QStringLiteral("標識"), this);
  KuiCB = ListCombo(this, MarkerListItems(), true, "KuiCB");
  // A combo filled with items shows its first one; index -1 and an empty text start the sign blank
  // instead.
  KuiCB->setCurrentIndex(-1);
  KuiCB->setEditText(QString());
  KetaCheck = new QCheckBox(QStringLiteral("標高桁"), this);
  KetaCB = ListCombo(this, QStringLiteral("無,1桁,2桁,3桁").split(QLatin1Char(',')), false, "KetaCB");
  // These are indexes, not the values shown: 3 stands for mark "4", and 2 below for "2桁".
  PMarkCB->setCurrentIndex(3);
  KetaCB->setCurrentIndex(2);
  const std::array<std::pair<QCheckBox*, QWidget*>, 5> Rows{
      {{PMarkCheck, PMarkCB}, {PSizeCheck, PSizeED}, {SvTypeCheck, SvTypeDB}, {KuiCheck, KuiCB}, {KetaCheck, KetaCB}}};
  for (int i = 0; i < 5; ++i) {
    Grid->addWidget(Rows[static_cast<std::size_t>(i)].first, i, 0);
    Grid->addWidget(Rows[static_cast<std::size_t>(i)].second, i, 1);
  }
  Layout->addLayout(Grid);
  // The values are what the dialog is for; a change ticks its box.
  PMarkCB->setFocus(Qt::OtherFocusReason);
  // The defaults are set before these: only the user's changes tick.
  const auto Tick = [](QCheckBox* Box) { return [Box] { Box->setChecked(true); }; };
  // This signal also fires when code sets the index, so a caller that seeds the dialog has to
  // clear the boxes afterwards.
  connect(PMarkCB, &QComboBox::currentIndexChanged, this, Tick(PMarkCheck));
  // textEdited reports the user's typing only; setText does not tick the size.
  connect(PSizeED, &QLineEdit::textEdited, this, Tick(PSizeCheck));
  connect(SvTypeDB, &QComboBox::currentIndexChanged, this, Tick(SvTypeCheck));
  // The text signal covers both a sign picked from the list and one typed in.
  connect(KuiCB, &QComboBox::currentTextChanged, this, Tick(KuiCheck));
  connect(KetaCB, &QComboBox::currentIndexChanged, this, Tick(KetaCheck));
  auto* Buttons = new QHBoxLayout;
  auto* Ok = new QPushButton(QStringLiteral("OK"), this);
  auto* Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  Buttons->addStretch();
  Buttons->addWidget(Ok);
  Buttons->addWidget(Cancel);
  Layout->addLayout(Buttons);
  // The size typed, a sign typed or any choice: Enter on it is OK, never
  // the start of more keys in the same field.
  mvk::MakeEnterButton(*Ok);
  connect(Ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A combo without a current item has index -1, which would turn into 255 in a uint8_t; such a pair
// is passed over even when ticked.
TBulkEdit TServeyEditDlg::Edit() const {
  TBulkEdit E;
  if (PMarkCheck->isChecked() && PMarkCB->currentIndex() >= 0) E.Mark = static_cast<uint8_t>(PMarkCB->currentIndex());
  // Read with the same function OkClick tests, so after OK a ticked size is one it could read.
  if (PSizeCheck->isChecked()) E.SizeTenths = MarkSizeTenths(PSizeED->text().toStdString());
  if (SvTypeCheck->isChecked() && SvTypeDB->currentIndex() >= 0) E.Kind = static_cast<uint8_t>(SvTypeDB->currentIndex());
  if (KuiCheck->isChecked()) E.Marker = mvk::QStringToCp932(KuiCB->currentText());
  if (KetaCheck->isChecked() && KetaCB->currentIndex() >= 0) E.Digits = KetaCB->currentIndex();
  return E;
}

// A size that is no number, or one the point cannot keep (its byte holds
// ten times 0 to 25.5), is refused.
void TServeyEditDlg::OkClick() {
  // An unticked size is not looked at: bad text left in that field does not hold up OK.
  if (PSizeCheck->isChecked() && !MarkSizeTenths(PSizeED->text().toStdString())) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("不正なマークサイズです"));
    return;
  }
  accept();
}

}  // namespace survey
