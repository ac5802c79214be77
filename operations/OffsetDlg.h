#pragma once
// TOffsetDlg ("指示点からのオフセット値"): the X and Y offsets (real
// millimetres) by which the point input shifts a point taken from the
// mouse while the offset switch is on. Enter in an edit checks its number
// and moves on; "OK" takes both numbers; "オフセット０" cancels, so the
// point is taken without offset. A text that is not a number is refused
// with a beep and "不正な数値です", by Enter and by "OK" alike.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TOffsetDlg : public QDialog {
 public:
  explicit TOffsetDlg(QWidget* Parent = nullptr);

  float OffsetX = 0;
  float OffsetY = 0;

  // Writes the offsets into the edits and focuses the X edit.
  void FormShow();
  // Enter in Edit: its number shown "%7.3f" and the focus moved on; false
  // (beep and message, text and focus kept) when it is no number.
  bool EditEnter(QLineEdit* Edit);
  void OKBtnClick();

  QLineEdit* XEdit = nullptr;
  QLineEdit* YEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* ZeroBtn = nullptr;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
};
