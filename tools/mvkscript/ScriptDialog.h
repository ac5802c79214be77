#pragma once
// A modal dialog filled as a user fills it: a click on the cell or field,
// then the text typed as keys into the real widget, so that its editor,
// validators and the dialog's own checks see what a user's typing gives
// them; a click on a button or menu-bar item; and a look at what a cell
// shows.

#include <QString>

#include "tools/mvkscript/ScriptInput.h"

class QDialog;
class QModelIndex;
class QTableView;
class QWidget;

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
  // The field of NAME: its object name, or the label it stands beside.
  bool Field(const QString& Name, const QString& Text, QString& Error);
  // A click on the button, check box or menu-bar item reading TEXT (or
  // named TEXT for a screen reader: the pen panels' colour buttons).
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

  QDialog& DialogValue;
  TScriptInput Input;
};
