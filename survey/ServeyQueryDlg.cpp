/*
 * Asks for one or two name patterns and for how to apply them: with or without regard to case, for
 * names that contain or lack them, adding to or removing from the selection. The OK button and the
 * Enter key lead to OkClick, which closes the dialog only when the needed patterns are filled.
 * Query turns the widgets into a TNameQuery and serves both that check and the caller, so both see
 * the same trimmed patterns.
 */
#include "survey/ServeyQueryDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

// Builds a titled box with two radio buttons, the first one checked, and hands the buttons back
// through the reference parameters. The box is their parent, which makes them exclude each other
// but not the buttons of another box.
QGroupBox* RadioGroup(QWidget* Parent, const QString& Title, QRadioButton*& First, const QString& FirstText,
                      QRadioButton*& Second, const QString& SecondText) {
  auto* Box = new QGroupBox(Title, Parent);
  auto* Layout = new QVBoxLayout(Box);
  First = new QRadioButton(FirstText, Box);
  Second = new QRadioButton(SecondText, Box);
  First->setChecked(true);
  Layout->addWidget(First);
  Layout->addWidget(Second);
  return Box;
}

// Trimming before the conversion works on Unicode characters, so a full-width space from Japanese
// input goes as well. A pattern of nothing but such spaces counts as blank.
std::string TrimmedCp932(const QLineEdit& Edit) { return Trim(mvk::QStringToCp932(Edit.text().trimmed())); }

}  // namespace

TServeyQueryDlg::TServeyQueryDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("測点名選択クエリ"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(RadioGroup(this, QStringLiteral("大文字・小文字を"), CaseSensitiveRB, QStringLiteral("区別して"),
                               IgnoreCaseRB, QStringLiteral("区別せず")));
  auto* Names = new QHBoxLayout;
  Names->addWidget(new QLabel(QStringLiteral("測点名の先頭に"), this));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  OrCB = new QCheckBox(QStringLiteral("又は"), this);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Names->addWidget(Edit1);
  Names->addWidget(OrCB);
  Names->addWidget(Edit2);
  Layout->addLayout(Names);
  // The two are one choice of their own: radio buttons that shared the
  // dialog as parent with those of the boxes would count them as theirs.
  auto* WhichBox = new QWidget(this);
  auto* Which = new QHBoxLayout(WhichBox);
  Which->setContentsMargins(0, 0, 0, 0);
  InRB = new QRadioButton(QStringLiteral("を含む"), WhichBox);
  OutRB = new QRadioButton(QStringLiteral("を含まない"), WhichBox);
  InRB->setChecked(true);
  Which->addWidget(InRB);
  Which->addWidget(OutRB);
  Which->addStretch();
  Layout->addWidget(WhichBox);
  Layout->addWidget(RadioGroup(this, QStringLiteral("測点データを"), AddRB, QStringLiteral("現在の選択セットに追加する。"),
                               RemoveRB, QStringLiteral("現在の選択セットから除外する。")));
  auto* Buttons = new QHBoxLayout;
  auto* Ok = new QPushButton(QStringLiteral("OK"), this);
  auto* Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  Buttons->addStretch();
  Buttons->addWidget(Ok);
  Buttons->addWidget(Cancel);
  Layout->addLayout(Buttons);
  // OK is connected to OkClick and not straight to accept, so a blank pattern can keep the dialog
  // open.
  connect(Ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Ticking the box calls for a second name, so the cursor goes there; unticking leaves it where
  // it is.
  connect(OrCB, &QCheckBox::toggled, this, [this](bool On) {
    if (On) Edit2->setFocus();
  });
  // The name is what the dialog asks for: the keys typed first go there.
  // Enter goes on to the second name when "又は" asks for one, else it is OK.
  Edit1->setFocus(Qt::OtherFocusReason);
  connect(Edit1, &QLineEdit::returnPressed, this, [this] {
    if (OrCB->isChecked()) {
      Edit2->setFocus(Qt::OtherFocusReason);
    } else {
      OkClick();
    }
  });
  // Enter in the second field finishes the query whether or not "又は" is ticked.
  connect(Edit2, &QLineEdit::returnPressed, this, [this] { OkClick(); });
}

// Reads the widgets at each call and stores nothing, so it can be called while the dialog is open
// and again after it has closed.
TNameQuery TServeyQueryDlg::Query() const {
  TNameQuery Q;
  Q.Pattern1 = TrimmedCp932(*Edit1);
  // Filled even when "又は" is off; UseSecond tells whether it counts.
  Q.Pattern2 = TrimmedCp932(*Edit2);
  // One button of each pair is enough to read, because the other is its opposite.
  Q.CaseSensitive = CaseSensitiveRB->isChecked();
  Q.UseSecond = OrCB->isChecked();
  Q.Include = InRB->isChecked();
  Q.Add = AddRB->isChecked();
  return Q;
}

void TServeyQueryDlg::OkClick() {
  const TNameQuery Q = Query();
  // The first pattern is tested first, so with both blank only its message appears. A blank second
  // pattern matters only with "又は" ticked: "A" alone passes with the box off and is refused with
  // it on.
  const char* Refusal = Q.Pattern1.empty()                   ? "１つ目の測点名の条件が空白です"
                        : Q.UseSecond && Q.Pattern2.empty() ? "２つ目の測点名の条件が空白です"
                                                            : nullptr;
  if (Refusal == nullptr) {
    accept();
    return;
  }
  // After the message the dialog stays open with its entries unchanged.
  mvk::Beep();
  mvk::ShowMessage(QString::fromUtf8(Refusal));
}

}  // namespace survey
