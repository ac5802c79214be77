#pragma once
// A modal dialog filled as a user fills it: a click on the cell or field,
// then the text typed as keys into the real widget, so that its editor,
// validators and the dialog's own checks see what a user's typing gives
// them; a click on a button or menu-bar item; and a look at what a cell
// shows.

#include <QString>
#include <vector>

#include "tools/mvkscript/ScriptInput.h"

class QAction;
class QDialog;
class QMenuBar;
class QModelIndex;
class QTableView;
class QWidget;

class QAbstractButton;
class QPoint;

// Where a user clicks a button: a radio button or check box takes a click
// only on its mark and its text, which may end far left of the middle of a
// button stretched across its window; other buttons take it anywhere.
QPoint ButtonClickPoint(const QAbstractButton& Button);

class TScriptDialog {
 public:
  // DIALOG must be shown.
  explicit TScriptDialog(QDialog& Dialog);

  // The cell of the dialog's shown table at ROW and COL, counted from 0
  // with its heading row and column (a visible header or the grid's own
  // fixed cells) included: a click on it, TEXT typed, Return.
  bool Cell(int Row, int Col, const QString& Text, QString& Error);
  // False with ERROR unless the cell at ROW and COL shows TEXT.
  bool ExpectCell(int Row, int Col, const QString& Text, QString& Error) const;
  // The field of NAME (its object name, or the label it stands beside):
  // a click where it is drawn, then STROKES typed; a list without an edit
  // opens on the click and TEXT picks its item.
  bool Field(const QString& Name, const QString& Text, const std::vector<TScriptKeyStroke>& Strokes,
             QString& Error);
  // STROKES typed into whatever has the dialog's focus, one after another;
  // false with ERROR when the dialog closed before the last of them.
  bool Keys(const std::vector<TScriptKeyStroke>& Strokes, QString& Error);
  // Ends the dialog as a user does: a click on its OK button (Ok), or Esc.
  // False with ERROR when it has no OK button or stays open.
  bool End(bool Ok, QString& Error);
  // A click on the button, check box or menu-bar item reading TEXT (or
  // named TEXT for a screen reader: the pen panels' colour buttons); an
  // item of a menu-bar menu is reached through its title and submenus.
  bool Button(const QString& Text, QString& Error);
  // A click on CELL of the first shown layer grid, with the right button
  // when RIGHT; false with ERROR when it changed none of the grid's cells.
  bool GridCell(int Cell, bool Right, QString& Error);
  // A click on the shown tab reading TEXT, which must bring its page to
  // the front.
  bool Tab(const QString& Text, QString& Error);

 private:
  QWidget* FindField(const QString& Name) const;
  // The index of the shown table's cell at ROW and COL; false with ERROR
  // when the table shows no such cell.
  bool FindCell(int Row, int Col, QTableView*& View, QModelIndex& Index, QString& Error) const;
  QWidget* FieldBeside(const QWidget& Label) const;
  void CloseTypingList();
  bool ClickMenuPath(QMenuBar& Bar, const std::vector<QAction*>& Path, QString& Error);
  // The button a user presses for OK: a button box's accepting one, else a
  // shown push button reading OK, else the dialog's default button.
  class QAbstractButton* OkButton() const;

  QDialog& DialogValue;
  TScriptInput Input;
};
