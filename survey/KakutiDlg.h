#pragma once
// "画地登録": the parcel's name, land category and owner, with its area.

#include <QDialog>

#include "core/MvkTypes.h"
#include "survey/ParcelRegistration.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace survey {

class TKakutiDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TKakutiDlg(QWidget* Parent = nullptr);

  // The texts to edit (CP932) and the area shown with "%11.6f".
  void SetLabels(const TParcelLabels& Labels);
  void SetArea(Extended Area);
  TParcelLabels Labels() const;

  QLineEdit* KNameEd = nullptr;
  QComboBox* TimokuCB = nullptr;
  QLineEdit* ShoyuEd = nullptr;
  QLabel* MensekiST = nullptr;
};

}  // namespace survey
