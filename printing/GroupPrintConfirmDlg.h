#pragma once
// The question before each set of group printing: "グループ別印刷をしています。"
// with the set's name, answered はい (print), いいえ (skip), 中止 (stop) or
// 全て (print this and every further set without asking).

#include <QDialog>

class TGroupPrintConfirmDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TGroupPrintConfirmDlg(const QString& SetName, QWidget* Parent = nullptr);
  QString Text() const { return TextValue; }

 private:
  QString TextValue;
};
