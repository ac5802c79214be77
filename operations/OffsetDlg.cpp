/*
 * Builds a small tool window with two number edits and carries what is typed there into OffsetX
 * and OffsetY. Showing it first refills both edits from those fields; from then on the typed text
 * lives in the edits alone until OK parses both and stores them. Enter arrives through the event
 * filter and goes to EditEnter, which checks and reformats one edit without touching the fields.
 */
#include "operations/OffsetDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/MvkNumbers.h"
#include "platform/UiServices.h"
#include "platform/TypedNumber.h"

namespace {

// Value is written when the text parses and left alone otherwise, so callers must look at the
// result before using it.
bool ReadNumber(const QLineEdit* Edit, float& Value) {
  const std::optional<double> V = mvk::ParseTypedNumber(Edit->text());
  if (V) Value = static_cast<float>(*V);
  return V.has_value();
}

// Three decimals, or the whole value where they would not hold it.
QString Formatted(float V) { return mvk::KeptNumberText("%7.3f", V); }

void RefuseNumber() {
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("不正な数値です"));
}

}  // namespace

TOffsetDlg::TOffsetDlg(QWidget* Parent) : QDialog(Parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("OffsetDlg"));
  setWindowTitle(QStringLiteral("指示点からのオフセット値"));
  setFixedSize(220, 96);
  auto* XLabel = new QLabel(QStringLiteral("Ｘ"), this);
  XLabel->setGeometry(8, 10, 16, 20);
  XEdit = new QLineEdit(this);
  XEdit->setObjectName(QStringLiteral("XEdit"));
  XEdit->setGeometry(28, 8, 90, 22);
  auto* YLabel = new QLabel(QStringLiteral("Ｙ"), this);
  YLabel->setGeometry(8, 40, 16, 20);
  YEdit = new QLineEdit(this);
  YEdit->setObjectName(QStringLiteral("YEdit"));
  YEdit->setGeometry(28, 38, 90, 22);
  for (QLineEdit* Edit : {XEdit, YEdit}) {
    Edit->setAlignment(Qt::AlignRight);
    Edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit->installEventFilter(this);
  }
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setGeometry(128, 8, 84, 24);
  ZeroBtn = new QPushButton(QStringLiteral("オフセット０"), this);
  ZeroBtn->setGeometry(128, 38, 84, 24);
  // Enter confirms an edit, never the dialog.
  OKBtn->setAutoDefault(false);
  ZeroBtn->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Rejecting leaves OffsetX and OffsetY as they were and does not set them to 0, so a caller has
  // to go by the dialog's result.
  connect(ZeroBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TOffsetDlg::FormShow() {
  XEdit->setText(Formatted(OffsetX));
  YEdit->setText(Formatted(OffsetY));
  XEdit->setFocus();
}

void TOffsetDlg::showEvent(QShowEvent* Event) {
  FormShow();
  QDialog::showEvent(Event);
}

bool TOffsetDlg::EditEnter(QLineEdit* Edit) {
  float Value = 0;
  if (!ReadNumber(Edit, Value)) {
    RefuseNumber();
    return false;
  }
  Edit->setText(Formatted(Value));
  if (Edit == XEdit) {
    YEdit->setFocus();
  } else {
    OKBtn->setFocus();
  }
  return true;
}

void TOffsetDlg::OKBtnClick() {
  float X = 0, Y = 0;
  // Both texts are parsed into locals before a field is written: a good X beside an unreadable Y
  // changes neither offset, and the dialog stays open.
  if (!ReadNumber(XEdit, X) || !ReadNumber(YEdit, Y)) {
    RefuseNumber();
    return;
  }
  OffsetX = X;
  OffsetY = Y;
  accept();
}

bool TOffsetDlg::eventFilter(QObject* Watched, QEvent* Event) {
  auto* Edit = qobject_cast<QLineEdit*>(Watched);
  if (Edit == nullptr || Event->type() != QEvent::KeyPress) return QDialog::eventFilter(Watched, Event);
  const auto* Key = static_cast<QKeyEvent*>(Event);
  if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
    EditEnter(Edit);
    // The key is consumed even when EditEnter refused the number, so Enter goes no further than
    // the edit it was typed in.
    return true;
  }
  // Every other key stays: one left out would make the text another number
  // than the one typed; Enter and OK read it as it stands or refuse it.
  return QDialog::eventFilter(Watched, Event);
}
