#pragma once
// The choice of drawings for batch printing ("複数図面をまとめて印刷の図面
// 選択"): one row per drawing (file name and memo), several selectable;
// 全て選択, 選択終了 (OK) and ｷｬﾝｾﾙ.

#include <QDialog>
#include <vector>

class QTreeWidget;

class TManyFilePrnDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TManyFilePrnDlg(QWidget* Parent = nullptr);
  void AddRow(const QString& FileName, const QString& Memo, int Tab, bool Selected);
  // The tabs of the listed rows, and of the selected ones, in list order.
  std::vector<int> ListedTabs() const;
  std::vector<int> SelectedTabs() const;
  void SelectRow(int Row, bool Selected);
  void N1Click();  // 全て選択

  QTreeWidget* FilesLV = nullptr;
};
