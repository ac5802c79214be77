#pragma once
// Where the program's windows open, whoever shows them and however they
// were made:
//
// - A dialog without an owner that nobody placed opens centred over the
//   window the user works in (the active window as it opens, else the main
//   window), where the platform would centre it on the screen: on a large
//   screen that is far from the window the user looks at.
// - Every window the program shows (dialogs, tool windows, lists) lies on
//   the screen that shows its owner, or the window the user works in: a
//   window placed partly outside, by a place worked out from another
//   window's corner, is moved inside by as little as it takes.
//
// The main window itself is the user's to place.

#include <QPoint>
#include <QRect>

class QWidget;

namespace mvk {

// Frame moved by as little as it takes to lie inside Area; a frame wider or
// higher than Area keeps its left or top edge at Area's.
QRect InsideArea(QRect Frame, QRect Area);

// The part of the screen at Point that windows may take (without panels
// and task bars); the nearest screen's for a point outside every screen.
QRect ScreenAreaAt(QPoint Point);

// The screen area Window is kept in: that of its owner's screen, else of
// the window the user works in, else of the screen at its middle; with the
// owner's or working window's own frame where that reaches past the screen.
QRect WindowScreenArea(const QWidget& Window);

// Puts the rules in force for the whole application; once is enough,
// further calls do nothing. Needs a QApplication.
void KeepWindowsOnScreen();

}  // namespace mvk
