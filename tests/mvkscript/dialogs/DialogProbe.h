#pragma once
// What a user meets in a dialog the moment it opens, looked at and tried by
// keys and clicks on the real window: which field takes the keyboard and
// whether its text is selected, where the dialog lies, whether its radio
// buttons make one choice per group, what the first key typed does, and
// what Enter and Esc do. The probe sees every window: the dialog is named
// by its class.

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace dialogprobe {

// The class of Widget as its source names it, without namespaces.
QString ClassName(const QWidget& Widget);

// The name of the field that has the keyboard in Window: the object name
// of the field (of the list or spin box an edit belongs to, of the table a
// cell editor belongs to), else its class; "" when the keyboard is outside
// the window.
QString FocusName(const QWidget& Window);

// Faults of the way Window lies: outside the screen of its owner or of the
// main window, or (unless OverWindow is false) away from the main window it
// was opened over.
QStringList PlacementFaults(const QWidget& Window, const QWidget& MainWindow, bool OverWindow = true);

// Faults of the first focus: not on the field named Expected, its text not
// selected whole, a table without a current cell.
QStringList FirstFocusFaults(const QWidget& Window, const QString& Expected);

// Radio buttons that stand together (the visible ones of one parent) are
// one choice: one of them is chosen, and a click on another chooses it
// alone, leaving every other group as it was. Each is clicked as a user
// clicks it.
QStringList RadioFaults(QWidget& Window);

// The first key typed into the focused field, Key, lands there: an edit
// or editable box shows it in place of what it showed, a table cell's
// editor opens with it. Nothing is checked for a field that takes no text.
QStringList FirstKeyFaults(QWidget& Window, QChar Key);

// Whether another dialog of the program is open under Window.
bool OpensOverAnother(const QWidget& Window);

// A table filled row after row from its current cell by the keys of Row
// ("#" the row's number, 1 up): past its last row where it grows (every
// row's number must still be in the column typed into first), or down to
// its last row where its rows are fixed (Enter there must not go back up
// over what was typed).
QStringList GridFaults(QWidget& Window, const QString& Row, bool FixedRows);

// Esc pressed as a user presses it (again, once, when the first only
// closed a cell's editor or a list); false when Window is still shown.
bool PressEsc(QWidget& Window);

// The buttons that are the dialog's OK: a button box's accepting one, one
// reading "OK", the default button.
QList<QAbstractButton*> OkButtons(QWidget& Window);

// Clicks the dialog's OK where it is drawn, as a user does: the shown
// one of OkButtons, the one reading "OK" first, unless it is disabled
// (nothing to take yet); false when the dialog shows none.
bool PressOk(QWidget& Window);

// Clicks the item of Window's menu bar at Path ("menu/item") as a user
// does: the menu's title, then its item; false when there is none.
bool ClickMenuBarItem(QWidget& Window, const QString& Path);

// Return pressed on what has the keyboard.
void PressReturn(QWidget& Window);

// The focused field and the current cell of a table in it, to tell
// whether Enter moved on.
QString WhereKeysGo(const QWidget& Window);

}  // namespace dialogprobe
