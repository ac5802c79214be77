#pragma once
// Input as a user gives it: mouse and key events delivered to the window
// through Qt's window-system entry points (QTest), so that they reach
// whichever widget lies under the pointer or holds the focus, with the
// application's button and modifier state, grabs, shortcuts and double-click
// timing exactly as for real input. Every call runs the event loop until it
// is idle before it returns.

#include <QPoint>
#include <QString>
#include <Qt>

#include "tools/mvkscript/ScriptLine.h"

class QWidget;

class TScriptInput {
 public:
  // TOP is the window that receives the input.
  explicit TScriptInput(QWidget& Top) : TopValue(Top) {}

  // False with Error when WIDGET is hidden or another widget lies over
  // pixel AT of it (where a user's click would land instead).
  bool CanReach(const QWidget& Widget, QPoint At, QString& Error) const;

  void Move(const QWidget& Widget, QPoint At);
  // Clicks come apart in time, so two in a row are never a double click;
  // DOUBLE makes one.
  void Click(const QWidget& Widget, QPoint At, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers,
             bool Double = false);
  // Press at FROM, moves in steps, release at TO.
  void Drag(const QWidget& Widget, QPoint From, QPoint To, Qt::MouseButton Button,
            Qt::KeyboardModifiers Modifiers);
  void Key(Qt::Key Code, const QString& Text, Qt::KeyboardModifiers Modifiers);
  // Types TEXT into the focus widget: ASCII as key presses, anything else as
  // an input method's composition, then committed (as Japanese arrives from
  // the IME).
  void Type(const QString& Text);
  // A stroke of a typed text: the key it names pressed, or its characters
  // typed.
  void Type(const TScriptKeyStroke& Stroke);

  // Runs the event loop until nothing is left to do, deferred deletes
  // included.
  static void Idle();

 private:
  QPoint InWindow(const QWidget& Widget, QPoint At) const;
  // Makes the window active where a desktop would have it so before the
  // input reaches it.
  void ActivateTop();
  // Shift and Ctrl go down before and up after what they modify, each a key
  // of its own as on a keyboard (the window answers a held Shift or Ctrl).
  void HoldModifiers(Qt::KeyboardModifiers Modifiers, bool Down);

  QWidget& TopValue;
};
