#pragma once
// Mouse presses and releases sent straight to a widget (no event loop, no
// window on the screen needed).

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void SendMouse(QWidget& W, QEvent::Type Type, QPoint P, Qt::MouseButton Button,
                      Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  const Qt::MouseButtons Held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button);
  QMouseEvent Event(Type, QPointF(P), QPointF(W.mapToGlobal(P)), Button, Held, Modifiers);
  QApplication::sendEvent(&W, &Event);
}

inline void ClickAt(QWidget& W, QPoint P, Qt::MouseButton Button = Qt::LeftButton,
                    Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  SendMouse(W, QEvent::MouseButtonPress, P, Button, Modifiers);
  SendMouse(W, QEvent::MouseButtonRelease, P, Button, Modifiers);
}
