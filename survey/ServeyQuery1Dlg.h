#pragma once
// "属性選択クエリー": survey points chosen by their mark, kind or marker, one
// condition or two joined by "又は" or "且つ".

#include <QDialog>
#include <QStringList>

#include "survey/SurveySelection.h"

class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace survey {

class TServeyQuery1Dlg : public QDialog {
 public:
  // KindNamesText: the kind names as comma text (KindNames).
  explicit TServeyQuery1Dlg(const QString& KindNamesText, QWidget* Parent = nullptr);

  TAttributeQuery Query() const;

  QListWidget* QItem1LB = nullptr;
  QComboBox* QItem1CB = nullptr;
  QListWidget* AndOrLB = nullptr;
  QListWidget* QItem2LB = nullptr;
  QComboBox* QItem2CB = nullptr;
  QRadioButton* AddRB = nullptr;
  QRadioButton* RemoveRB = nullptr;

 private:
  // Refills a value combo for the item chosen in its list.
  void FillValues(QComboBox& Values, int Item);
  void AndOrClick();

  QStringList KindNames;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
};

}  // namespace survey
