#include "printing/PrintCountDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/DialogEnterKey.h"

namespace {

// A click in the count selects it whole, so that the count typed next
// replaces it instead of being added to its digits ("1" and a typed 3 would
// print 13 copies).
class TSelectOnClick : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* Edit = qobject_cast<QLineEdit*>(Watched);
    if (Edit != nullptr && Event->type() == QEvent::MouseButtonRelease) {
      QTimer::singleShot(0, Edit, [Edit] { Edit->selectAll(); });
    }
    return false;
  }
};

}  // namespace

TPrintCountDlg::TPrintCountDlg(int Count, QWidget* Parent) : QDialog(Parent, Qt::Tool) {
  setWindowTitle(QStringLiteral("印刷部数"));
  PrtCountUD = new QSpinBox(this);
  PrtCountUD->setObjectName(QStringLiteral("Edit1"));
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
  // The count opens selected, and a click in it selects it again, so a new
  // count is typed over it.
  QTimer::singleShot(0, PrtCountUD, [this] { PrtCountUD->selectAll(); });
  if (auto* Edit1 = PrtCountUD->findChild<QLineEdit*>()) Edit1->installEventFilter(new TSelectOnClick(this));
}

int TPrintCountDlg::Count() const { return PrtCountUD->value(); }

void TPrintCountDlg::SetCount(int Count) { PrtCountUD->setValue(Count); }
