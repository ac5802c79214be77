#pragma once
// "測点の属性": one survey point's attributes as nine editable rows (name,
// X, Y, elevation, mark, size, kind, marker, memo). The mark and kind rows
// refuse a value out of range as it is typed; "保存" closes only when every
// number row holds a number, so that a point is never half written.

#include <QDialog>
#include <array>
#include <string>

#include "survey/SurveySelection.h"

class QTableWidget;
class QToolButton;

namespace survey {

class TServeyPtDlg : public QDialog {
 public:
  explicit TServeyPtDlg(const std::array<std::string, 10>& KindNames, QWidget* Parent = nullptr);

  // Shows the point's values; the caption names its number (label 1).
  void LoadPoint(const TMvkServey& Point);
  // The rows as the user left them (CP932).
  TPointRows Rows() const;

  QTableWidget* SvyGrid = nullptr;
  // Shown at the right end of the chosen mark, kind or marker cell: it
  // opens that row's list.
  QToolButton* MarkBtn = nullptr;

  // The list of the chosen cell's row: the marks 1 to 13 with their
  // drawings, the kind names or the markers; empty for the other rows.
  QStringList ChoiceItems() const;
  // Item of that list into the chosen cell: the marker's text, or else the
  // item's index.
  void ApplyChoice(int Item);

 private:
  void CellChanged(int Row, int Col);
  void SaveClick();
  void PlaceMarkButton();
  void OpenChoiceList();

  int KindCount = 10;
  QStringList KindNames;
  TPointRows Accepted;  // the rows' last accepted texts
  bool Loading = false;
  // The entry just made was refused: the cursor stays on it.
  bool Refused = false;
};

}  // namespace survey
