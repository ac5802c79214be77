#pragma once
// "求積表パターン設定": which optional rows and columns the parcel area
// table has, with a sample of the table ("求積表のサンプル") that follows
// every check box. The window keeps the check boxes for the next table.

#include <QDialog>

#include "survey/ParcelAreaTable.h"

class QCheckBox;
class QPainter;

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
  // The paint box of the sample.
  QWidget* SamplePB = nullptr;

  // Paints the sample for the check boxes as they stand.
  void SamplePBPaint(QPainter& Painter);
  // Every check box's click: the sample is painted again.
  void KeisanCBClick();

 private:
  // The form's pixels per inch / 96.
  double SampleScale() const;
};

}  // namespace survey
