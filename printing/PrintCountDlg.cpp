#include "printing/PrintCountDlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/DialogEnterKey.h"

TPrintCountDlg::TPrintCountDlg(int Count, QWidget* Parent) : QDialog(Parent, Qt::Tool) {
  setWindowTitle(QStringLiteral("印刷部数"));
  PrtCountUD = new QSpinBox(this);
  PrtCountUD->setRange(1, 100);
  PrtCountUD->setWrapping(false);
  SetCount(Count);
  auto* Ok = new QPushButton(QStringLiteral("OK"), this);
  auto* Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  mvk::MakeEnterButton(*Ok);
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(Ok);
  Buttons->addWidget(Cancel);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(PrtCountUD);
  Layout->addLayout(Buttons);
  // A click in the number selects it, so a new count is typed over it.
  QTimer::singleShot(0, PrtCountUD, [this] { PrtCountUD->selectAll(); });
}

int TPrintCountDlg::Count() const { return PrtCountUD->value(); }

void TPrintCountDlg::SetCount(int Count) { PrtCountUD->setValue(Count); }
