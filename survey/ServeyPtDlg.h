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

namespace survey {

class TServeyPtDlg : public QDialog {
 public:
  explicit TServeyPtDlg(const std::array<std::string, 10>& KindNames, QWidget* Parent = nullptr);

  // Shows the point's values; the caption names its number (label 1).
  void LoadPoint(const TMvkServey& Point);
  // The rows as the user left them (CP932).
  TPointRows Rows() const;

  QTableWidget* SvyGrid = nullptr;

 private:
  void CellChanged(int Row, int Col);
  void SaveClick();

  int KindCount = 10;
  TPointRows Accepted;  // the rows' last accepted texts
  bool Loading = false;
};

}  // namespace survey
