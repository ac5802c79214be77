#pragma once
// The copies dialog of the print menu ("印刷部数"): a count from 1 to 100.

#include <QDialog>

class QSpinBox;

class TPrintCountDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPrintCountDlg(int Count, QWidget* Parent = nullptr);
  int Count() const;
  void SetCount(int Count);

 private:
  QSpinBox* PrtCountUD = nullptr;
};
