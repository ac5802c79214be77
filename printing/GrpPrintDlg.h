#pragma once
// The group print dialog ("グループ別印刷指定"): the sixteen groups on the
// left (marked when a set uses them), the sets on the right; ">>" adds each
// selected unused group as a set of its own, the team ">>" makes one named
// set of the selected groups, "<<" removes the selected sets. The dialog
// edits a TGroupPrintSetList, which the caller stores on OK.

#include <QDialog>
#include <vector>

#include "printing/GroupPrintSets.h"

class QTreeWidget;
class QTreeWidgetItem;

class TGrpPrintDlg : public QDialog {
  Q_OBJECT
 public:
  // DoubleClickOk: a double click on a set ends the dialog with OK (the
  // dialog's tag 1, when a set is picked rather than edited).
  TGrpPrintDlg(TGroupPrintSetList& List, bool DoubleClickOk, QWidget* Parent = nullptr);

  void GoBtnClick();
  void TeamBtnClick();
  void BackBtnClick();
  // The first selected set row, -1 when none.
  int SelectedSet() const;
  void SelectGroups(const std::vector<int>& Groups);
  void SelectSets(const std::vector<int>& Sets);

  QTreeWidget* SourceLV = nullptr;
  QTreeWidget* PrintLV = nullptr;

 private:
  TGroupPrintSetList& List;
  bool Filling = false;
  std::vector<int> Selected(const QTreeWidget& View) const;
  void Refill();
  void PrintLVChanged(QTreeWidgetItem* Item);
};
