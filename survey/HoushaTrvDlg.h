#pragma once
// "放射データの選択": the choice of the one station of a field book that a
// traverse computation reads, when the book holds several.

#include <QDialog>
#include <optional>
#include <vector>

#include "survey/ApaFieldBook.h"

class QTreeWidget;

namespace survey {

class THoushaTrvDlg : public QDialog {
  Q_OBJECT
 public:
  explicit THoushaTrvDlg(QWidget* Parent = nullptr);

  // One item per station: its line address, its name and its back sight.
  void AddStation(const TApaStation& Station);
  // The chosen item, if any.
  std::optional<std::size_t> Chosen() const;
  void Choose(std::size_t Index);
  QTreeWidget* List() const { return TrvLV; }

 public slots:
  // OK closes only with an item chosen.
  void OKBtnClick();

 private:
  QTreeWidget* TrvLV = nullptr;
};

// Shows the chooser for STATIONS through the modal hook; empty on Cancel.
std::optional<std::size_t> ChooseApaStation(const std::vector<TApaStation>& Stations, QWidget* Parent);

}  // namespace survey
