#include "platform/ui/PopupPassOn.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>

namespace mvk {

namespace {

class TClosingPressFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::MouseButtonPress && Event->type() != QEvent::MouseButtonDblClick) return false;
    auto* Menu = static_cast<QMenu*>(Watched);
    const auto* Mouse = static_cast<const QMouseEvent*>(Event);
    if (Menu->rect().contains(Mouse->position().toPoint())) return false;
    const QPoint Global = Mouse->globalPosition().toPoint();
    // Qt's own replay, where the platform has one, would press twice.
    Menu->setAttribute(Qt::WA_NoMouseReplay);
    Menu->hide();
    QWidget* Under = QApplication::widgetAt(Global);
    if (Under == nullptr || QApplication::activeModalWidget() != nullptr) return true;
    QWindow* Window = Under->window()->windowHandle();
    if (Window == nullptr) return true;
    const QPointF Local = Window->mapFromGlobal(Global);
    // Posted to the window, so that it takes the press as its own: the
    // widget under the pointer, its filters and the release that follows.
    QCoreApplication::postEvent(Window, new QMouseEvent(QEvent::MouseButtonPress, Local, Local, QPointF(Global),
                                                        Mouse->button(), Mouse->buttons(), Mouse->modifiers()));
    return true;
  }
};

}  // namespace

void PassOnClosingPress(QMenu& Menu) {
  Menu.setAttribute(Qt::WA_NoMouseReplay);
  Menu.installEventFilter(new TClosingPressFilter(&Menu));
}

}  // namespace mvk
