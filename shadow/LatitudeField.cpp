#include "shadow/LatitudeField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

void MakeLatitudeField(QLineEdit& Edit, const QString& Text) {
  // Qt's 0 is a digit that may be left blank, 9 one that must be typed.
  Edit.setInputMask(QStringLiteral("09\uFF9F99'99\""));
  Edit.setText(Text);
}

QString LatitudeFieldText(const QLineEdit& Edit) { return Edit.displayText(); }

TLatitudeChecks::TLatitudeChecks(QLineEdit& Edit, std::function<void(bool)> Check)
    : QObject(&Edit), Check(std::move(Check)) {
  Edit.installEventFilter(this);
}

bool TLatitudeChecks::eventFilter(QObject* Watched, QEvent* Event) {
  if (Checking) return QObject::eventFilter(Watched, Event);
  if (Event->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return QObject::eventFilter(Watched, Event);
    Checking = true;
    Check(true);
    Checking = false;
    return true;
  }
  if (Event->type() == QEvent::FocusOut) {
    const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
    // A box or menu taking the focus is not the user leaving.
    if (Reason == Qt::PopupFocusReason || Reason == Qt::ActiveWindowFocusReason) return QObject::eventFilter(Watched, Event);
    Checking = true;
    Check(false);
    Checking = false;
  }
  return QObject::eventFilter(Watched, Event);
}
