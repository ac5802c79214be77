#pragma once
// The clothoid's two dialogs. TClothParaDlg ("クロソイド要素入力（基本対称型）")
// takes A, R and IA (degrees_minutes_seconds) and shows the derived
// elements; its OK is enabled only while the arc between the clothoids has
// a positive length. TClothDlg ("クロソイド要素入力") takes the station
// spacing L1 (the first station from KA1), L2 (between stations) and the
// edge widths WL and WR. Enter in a field checks and formats it and moves
// on; whatever way a dialog is closed with OK, the caller reads its values
// through Values(), which checks every field again.

#include <QDialog>

#include "operations/Clothoid.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class TClothParaDlg : public QDialog {
 public:
  explicit TClothParaDlg(QWidget* Parent = nullptr);

  QLineEdit* IAEdit = nullptr;
  QLineEdit* AEdit = nullptr;
  QLineEdit* REdit = nullptr;
  QTableWidget* ParaSG = nullptr;
  QPushButton* OKBtn = nullptr;

  // The elements of the fields; false (after a beep and message) when a
  // field is refused or the arc would have no length.
  bool Values(TClothoidElements& E, bool Quiet = false) const;
  // Quiet: a field left without Enter updates the elements without a word.
  void ComputeElements(bool Quiet = false);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool FieldEnter(QLineEdit* Edit);
  void OKBtnClick();
};

class TClothDlg : public QDialog {
 public:
  TClothDlg(const QString& AText, const QString& RText, QWidget* Parent = nullptr);

  QLineEdit* L1Edit = nullptr;
  QLineEdit* L2Edit = nullptr;
  QLineEdit* WLEdit = nullptr;
  QLineEdit* WREdit = nullptr;
  QPushButton* OKBtn = nullptr;

  bool Values(TStationRule& Rule) const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool FieldEnter(QLineEdit* Edit);
};
