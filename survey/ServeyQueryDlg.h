#pragma once
// "測点名選択クエリ": the name query over the drawing's survey points. OK
// closes only with the first pattern (and, with "又は", the second) filled.

#include <QDialog>

#include "survey/SurveySelection.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace survey {

class TServeyQueryDlg : public QDialog {
 public:
  explicit TServeyQueryDlg(QWidget* Parent = nullptr);

  // The query as the user left it (patterns trimmed, CP932).
  TNameQuery Query() const;

  QRadioButton* CaseSensitiveRB = nullptr;  // LorSRG item 0
  QRadioButton* IgnoreCaseRB = nullptr;     // LorSRG item 1
  QLineEdit* Edit1 = nullptr;
  QCheckBox* OrCB = nullptr;
  QLineEdit* Edit2 = nullptr;
  QRadioButton* InRB = nullptr;
  QRadioButton* OutRB = nullptr;
  QRadioButton* AddRB = nullptr;     // SelectRG item 0
  QRadioButton* RemoveRB = nullptr;  // SelectRG item 1

 private:
  void OkClick();
};

}  // namespace survey
