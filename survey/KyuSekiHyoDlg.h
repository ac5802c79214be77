#pragma once
// "求積表パターン設定": which optional rows and columns the parcel area
// table has. The window keeps the check boxes for the next table.

#include <QDialog>

#include "survey/ParcelAreaTable.h"

class QCheckBox;

namespace survey {

class TKyuSekiHyoDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TKyuSekiHyoDlg(QWidget* Parent = nullptr);

  TParcelAreaOptions Options() const;

  QCheckBox* ChimokuCB = nullptr;
  QCheckBox* ShoyuCB = nullptr;
  QCheckBox* TuboCB = nullptr;
  QCheckBox* HyosikiCB = nullptr;
  QCheckBox* KeisanCB = nullptr;
  QCheckBox* HenchoCB = nullptr;
};

}  // namespace survey
