#pragma once
// "測点属性の一括編集": the attributes given to every selected survey point.
// A change of a value ticks its box; only ticked items are applied. OK
// closes only with a usable mark size when the size is ticked.

#include <QDialog>
#include <array>
#include <string>

#include "survey/SurveySelection.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace survey {

class TServeyEditDlg : public QDialog {
 public:
  explicit TServeyEditDlg(const std::array<std::string, 10>& KindNames, QWidget* Parent = nullptr);

  // The ticked items with their values.
  TBulkEdit Edit() const;

  QCheckBox* PMarkCheck = nullptr;
  QComboBox* PMarkCB = nullptr;
  QCheckBox* PSizeCheck = nullptr;
  QLineEdit* PSizeED = nullptr;
  QCheckBox* SvTypeCheck = nullptr;
  QComboBox* SvTypeDB = nullptr;
  QCheckBox* KuiCheck = nullptr;
  QComboBox* KuiCB = nullptr;
  QCheckBox* KetaCheck = nullptr;
  QComboBox* KetaCB = nullptr;

 private:
  void OkClick();
};

// The marker list (MarkerListText) and the mark list (MarkListText).
QStringList MarkerListItems();
QStringList MarkListItems();

}  // namespace survey
