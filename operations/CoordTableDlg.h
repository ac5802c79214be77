#pragma once
// TXYFileDlg: the table in which the user types or loads coordinates for
// the coordinate polygon, or distances and heights for the profile, with a
// live preview of the figure beside it. Shown modally for the polygon (OK
// comes only from the menu item "作図"), modeless as the profile table.
// It hands its rows to the command as comma-separated text lines.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

#include "operations/CoordTableRows.h"

class QAction;
class QMenuBar;
class QTableWidget;
class QWidget;

class TXYFileDlg : public QDialog {
 public:
  explicit TXYFileDlg(QWidget* Parent = nullptr);

  // The polygon's lines (the row number and its cells; swapped pairwise
  // with "測量系").
  void GetPolygonRows(QStringList& Lines) const;
  // The profile's lines in millimetres; false (after a beep and the
  // message) when a distance or height is missing or wrong.
  bool GetProfileRows(QStringList& Lines, int HeightMode) const;
  // The next profile row gets Distance (real millimetres) in metres; the
  // current cell moves to its height.
  void AppendDistance(Extended Distance);
  // The last appended profile row is emptied.
  void RemoveLastRow();
  void SetProfileMode(int Mode);
  // The dialog becomes the profile table beside Owner's top-right corner.
  void SetupProfile(QWidget* Owner);
  // Reads a coordinate file into the table (the old cells cleared first);
  // false, the table untouched, after the message naming what is wrong.
  bool LoadFile(const QString& Path);
  // "読込": the open dialog, then LoadFile.
  void N4Click();

  // The table's value cells, row by row.
  std::vector<TTableRow> Rows() const;
  // The lines the preview draws (every row with column 1).
  QStringList PreviewLines() const;
  bool SurveyAxes() const;
  int ProfileRowCount() const { return ProfileCount; }
  // 0 absolute elevations, 1 height differences.
  int ProfileHeightMode() const { return HeightMode; }

  QTableWidget* XYGrid = nullptr;
  QWidget* ViewCanvas = nullptr;
  QMenuBar* Menu = nullptr;
  QAction* N2 = nullptr;   // 数学系
  QAction* N3 = nullptr;   // 測量系
  QAction* XY1 = nullptr;  // " X  ,  Y"
  QAction* X1Y1 = nullptr;
  QAction* N4 = nullptr;   // 読込
  QAction* N5 = nullptr;   // 作図
  // Called after Enter in the grid (the profile gives the keys back).
  std::function<void()> OnEnter;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void SetHeaders();
  void EnsureRows(int Count);
  void NumberRow(int Row);
  void EnterStep();
  void Repaint();
  int LastValueColumn() const;

  bool Modified = false;
  bool ProfileFlag = false;
  int HeightMode = 0;
  int ProfileCount = 0;
};

// Ends an open profile table together with its command (the category
// switch ends the running command); set by the command that opened it.
std::function<void()>& ProfileTableCloser();
