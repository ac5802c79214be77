#pragma once
// The shortcut-key dialog ("ショートカットキーの設定"): the 30 command
// categories in two grids (even buttons left, odd right) with one
// single-byte character each. A cell left empty keeps its place: the
// string stays 30 characters long with a blank for that button, so no later
// key moves to another button.

#include <QDialog>
#include <QString>

class QTableWidget;
class QTableWidgetItem;

class TShotCutDlg : public QDialog {
 public:
  explicit TShotCutDlg(QWidget* Parent = nullptr);

  // Fills the grids from KeyChars (characters beyond its end are empty).
  void SetKeys(const QString& KeyChars);
  // The 30 characters in button order, a blank for an empty cell.
  QString Keys() const;
  // Sets the cell of Button (0..29) as the user's edit would: a digit or a
  // text longer than one byte is refused with a beep and a message, and the
  // cell keeps its text; true when taken.
  bool SetKey(int Button, const QString& Value);

  QTableWidget* Grid1 = nullptr;  // buttons 0, 2, ... 28
  QTableWidget* Grid2 = nullptr;  // buttons 1, 3, ... 29

 private:
  QTableWidget* NewGrid(int Left);
  QTableWidgetItem* KeyCell(int Button) const;
  void CellEdited(QTableWidgetItem* Item);

  QString EditText;  // the cell's text before the edit
  // The key just typed was refused: its cell stays current.
  bool Refused = false;
  bool Filling = false;
};

// Runs the dialog on Keys; true on OK with Keys the new string.
bool RunShotCutDialog(QString& Keys);
// Stores the string as "ShotCutKeys" of the settings key.
void SaveShotCutKeys(const QString& Keys);
