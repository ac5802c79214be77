#include "tools/mvkscript/ScriptInput.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

// Steps of a drag: enough for the handlers to see the pointer travel.
constexpr int kDragSteps = 8;

QWindow* WindowOf(QWidget& Top) { return Top.windowHandle(); }

// The key a printable ASCII character types: Qt's key codes are the
// characters themselves, letters as capitals.
Qt::Key AsciiKey(char16_t C) {
  if (C >= u'a' && C <= u'z') return static_cast<Qt::Key>(C - u'a' + Qt::Key_A);
  return static_cast<Qt::Key>(C);
}

}  // namespace

void TScriptInput::Idle() {
  // Posted events may post more, and zero timers run only from the loop.
  for (int Round = 0; Round < 20; ++Round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// On a desktop the window a user clicks or types into is the active one: a
// popup never takes the activation from it, a window a dialog or popup
// leaves is active again, and a click activates the window it lands on.
// Offscreen nothing does that: a popup closed early takes its activation
// with it when the activation arrives after it went, and keys and the focus
// then land by timing.
void TScriptInput::ActivateTop() {
  if (QApplication::activePopupWidget() != nullptr || !TopValue.isVisible() || TopValue.isActiveWindow()) return;
  const QWidget* Modal = QApplication::activeModalWidget();
  if (Modal != nullptr && Modal != TopValue.window()) return;
  TopValue.activateWindow();
  Idle();
}

QPoint TScriptInput::InWindow(const QWidget& Widget, QPoint At) const { return Widget.mapTo(&TopValue, At); }

bool TScriptInput::CanReach(const QWidget& Widget, QPoint At, QString& Error) const {
  const QString Name = Widget.objectName().isEmpty() ? QString::fromLatin1(Widget.metaObject()->className())
                                                     : Widget.objectName();
  if (!Widget.isVisible()) {
    Error = Name + QStringLiteral(" is not shown");
    return false;
  }
  if (!Widget.rect().contains(At)) {
    Error = QStringLiteral("(%1, %2) lies outside %3").arg(At.x()).arg(At.y()).arg(Name);
    return false;
  }
  const QWidget* Hit = TopValue.childAt(InWindow(Widget, At));
  if (Hit != &Widget && (Hit == nullptr || !Widget.isAncestorOf(Hit))) {
    Error = QStringLiteral("%1 is covered by %2 at (%3, %4)")
                .arg(Name, Hit ? QString::fromLatin1(Hit->metaObject()->className()) : QStringLiteral("nothing"))
                .arg(At.x())
                .arg(At.y());
    return false;
  }
  return true;
}

void TScriptInput::Move(const QWidget& Widget, QPoint At) {
  QTest::mouseMove(WindowOf(TopValue), InWindow(Widget, At));
  Idle();
}

void TScriptInput::HoldModifiers(Qt::KeyboardModifiers Modifiers, bool Down) {
  static constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
      {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}};
  QWindow* Window = WindowOf(TopValue);
  // A modifier's own press comes without it, its release with it.
  Qt::KeyboardModifiers Held = Down ? Qt::KeyboardModifiers() : Modifiers;
  for (const auto& [Flag, Code] : kModifierKeys) {
    if (!(Modifiers & Flag)) continue;
    QTest::sendKeyEvent(Down ? QTest::Press : QTest::Release, Window, Code, QString(), Held);
    Held = Down ? Held | Flag : Held & ~Qt::KeyboardModifiers(Flag);
    Idle();
  }
}

void TScriptInput::Click(const QWidget& Widget, QPoint At, Qt::MouseButton Button,
                         Qt::KeyboardModifiers Modifiers, bool Double) {
  ActivateTop();
  Move(Widget, At);
  QWindow* Window = WindowOf(TopValue);
  const QPoint Pos = InWindow(Widget, At);
  HoldModifiers(Modifiers, true);
  if (Double) {
    // Press, release, press, release within the double-click time: Qt makes
    // the second press a double click.
    QTest::mouseDClick(Window, Button, Modifiers, Pos);
  } else {
    QTest::mousePress(Window, Button, Modifiers, Pos);
    Idle();
    QTest::mouseRelease(Window, Button, Modifiers, Pos);
  }
  Idle();
  HoldModifiers(Modifiers, false);
}

void TScriptInput::Drag(const QWidget& Widget, QPoint From, QPoint To, Qt::MouseButton Button,
                        Qt::KeyboardModifiers Modifiers) {
  ActivateTop();
  Move(Widget, From);
  QWindow* Window = WindowOf(TopValue);
  HoldModifiers(Modifiers, true);
  QTest::mousePress(Window, Button, Modifiers, InWindow(Widget, From));
  Idle();
  for (int Step = 1; Step <= kDragSteps; ++Step) {
    const QPoint At = From + (To - From) * Step / kDragSteps;
    QTest::mouseMove(Window, InWindow(Widget, At));
    Idle();
  }
  QTest::mouseRelease(Window, Button, Modifiers, InWindow(Widget, To));
  Idle();
  HoldModifiers(Modifiers, false);
}

void TScriptInput::Key(Qt::Key Code, const QString& Text, Qt::KeyboardModifiers Modifiers) {
  ActivateTop();
  const bool Modifier = Code == Qt::Key_Shift || Code == Qt::Key_Control;
  if (!Modifier) HoldModifiers(Modifiers, true);
  QTest::sendKeyEvent(QTest::Click, WindowOf(TopValue), Code, Text, Modifiers);
  Idle();
  if (!Modifier) HoldModifiers(Modifiers, false);
}

void TScriptInput::Type(const QString& Text) {
  ActivateTop();
  QString Composed;
  QWidget& Top = TopValue;
  // As an input method gives it: the text composed, then committed to
  // whatever has the focus by then (an item view opens its cell's editor
  // on the composition).
  const auto Commit = [&Composed, &Top] {
    if (Composed.isEmpty()) return;
    QInputMethodEvent Composing(Composed, {});
    if (QObject* Focus = WindowOf(Top)->focusObject()) QCoreApplication::sendEvent(Focus, &Composing);
    Idle();
    QInputMethodEvent Event;
    Event.setCommitString(Composed);
    if (QObject* Focus = WindowOf(Top)->focusObject()) QCoreApplication::sendEvent(Focus, &Event);
    Composed.clear();
    Idle();
  };
  for (const QChar C : Text) {
    const char16_t U = C.unicode();
    if (U < 0x20 || U > 0x7e) {
      Composed += C;
      continue;
    }
    Commit();
    const Qt::KeyboardModifiers Shift = (U >= u'A' && U <= u'Z') ? Qt::ShiftModifier : Qt::NoModifier;
    Key(AsciiKey(U), QString(C), Shift);
  }
  Commit();
}

void TScriptInput::Type(const TScriptKeyStroke& Stroke) {
  if (Stroke.Code == Qt::Key_unknown) {
    Type(Stroke.Text);
  } else {
    Key(Stroke.Code, Stroke.Text, Stroke.Modifiers);
  }
}
