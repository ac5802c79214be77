#pragma once
// A menu panel built without being shown, with every OnItemClick recorded
// and helpers that deliver key and mouse events the way Qt would.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "mainwindow/MenuPanel.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct TRecordedClick {
  int32_t Index = 0;
  int32_t Count = 0;
  Extended Value1 = 0;
  Extended Value2 = 0;
  std::string ValueS;
  friend bool operator==(const TRecordedClick&, const TRecordedClick&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const TRecordedClick& c) {
  return os << "{" << c.Index << ", " << c.Count << ", " << static_cast<double>(c.Value1) << ", "
            << static_cast<double>(c.Value2) << ", \"" << c.ValueS << "\"}";
}

// A click as items, Esc and mouse buttons send it: no count, numbers or text.
inline TRecordedClick Plain(int32_t index) { return {index, 0, 0, 0, {}}; }

class MenuPanelFixture : public ::testing::Test {
 protected:
  MenuPanelFixture() {
    Panel.resize(1600, Panel.height());
    Panel.OnItemClick = [this](TMenuPanel* sender, int32_t index, int32_t count, Extended v1,
                               Extended v2, const std::string& s) {
      EXPECT_EQ(sender, &Panel);
      Clicks.push_back({index, count, v1, v2, s});
    };
  }

  // One key press with its text, as the keyboard delivers it; returns
  // whether some receiver accepted it.
  static bool Key(QObject* target, int key, const QString& text = QString(),
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    return press.isAccepted();
  }

  // Types CHARS one key at a time (Qt's key codes of printable ASCII are
  // their upper-case codes).
  static void Type(QObject* target, const QString& chars) {
    for (const QChar c : chars) {
      const int key = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
      Key(target, key, QString(c));
    }
  }

  static void Enter(QObject* target) { Key(target, Qt::Key_Return, QStringLiteral("\r")); }
  static void Esc(QObject* target) { Key(target, Qt::Key_Escape, QStringLiteral("\x1b")); }

  static void Mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button,
                    QPoint at = QPoint(2, 2)) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  }
  static void Press(QWidget* target, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(target, QEvent::MouseButtonPress, button);
  }
  static void Click(QWidget* target, QPoint at = QPoint(2, 2)) {
    Mouse(target, QEvent::MouseButtonPress, Qt::LeftButton, at);
    Mouse(target, QEvent::MouseButtonRelease, Qt::LeftButton, at);
  }

  TMenuPanel Panel;
  std::vector<TRecordedClick> Clicks;
};
