#pragma once
// The shape folder tree (TDirTreeDlg, "フォルダ指示"): the folders of one
// kind (ShapeFolderScan.h) found on a file system, shown as a tree in which
// only the qualifying folders can be chosen. The search result is cached per
// kind in the data folder, so the next opening needs no search; 再検索
// searches again. While a search runs, ｷｬﾝｾﾙ stops it.
//
// Entry point for the shape browser's folder choice:
//   QString Folder = Current;   // "NotFound9": none
//   if (ChooseShapeFolder(Kind, DataDir, Folder)) ... Folder is the choice

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

inline const QString kNoStartFolder = QStringLiteral("NotFound9");

class TDirTreeDlg : public QDialog {
 public:
  TDirTreeDlg(int Kind, const QString& DataDir, QWidget* Parent = nullptr);

  // Before showing: a folder path or kNoStartFolder. After OK: the chosen
  // folder (without trailing '/').
  QString StartPath = kNoStartFolder;
  // Without OK and Cancel, beside the shape browser; clicks report through
  // OnFolderClick.
  void SetModeless();
  std::function<void(const QString& Folder)> OnFolderClick;

  // The selected qualifying folder's path; Path unchanged otherwise.
  void GetSelectedPath(QString& Path) const;
  // Builds the tree for the file system (mount point) Drive: from the cache
  // when allowed and present, else by a search that replaces the cache.
  // False when nothing was found (the previous tree stays).
  bool BuildForDrive(const QString& Drive, bool CacheAllowed);
  void BuildTree(const QStringList& Found);
  void OkBtnClick();
  void SearchBtnClick();
  // The search in progress is stopped at its next progress report.
  void CancelSearch() { CancelRequested = true; }
  bool Searching() const { return SearchRunning; }

  QComboBox* DriveComboBox1 = nullptr;
  QTreeWidget* TreeView = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* SearchBtn = nullptr;
  QWidget* Panel3 = nullptr;
  QLabel* Label2 = nullptr;
  QStringList Found;

 protected:
  void showEvent(QShowEvent* Event) override;
  void reject() override;

 private:
  bool Qualifies(const QTreeWidgetItem* Node) const;
  QString NodePath(const QTreeWidgetItem* Node) const;
  void DriveChanged();

  int Kind;
  QString DataDir;
  QString RememberedDrive;
  bool FirstActivation = true;
  bool CancelRequested = false;
  bool SearchRunning = false;
};

// The folder the search for Path's tree starts from: the nearest existing
// folder of Path, and above it its parent (so that the folders beside it
// are found with it) unless that is the file system's root, which would
// have every folder of the machine searched.
QString SearchRootOf(const QString& Path);

// Shows the tree modally starting at Folder; on OK Folder becomes the chosen
// folder and the result is true.
bool ChooseShapeFolder(int Kind, const QString& DataDir, QString& Folder, QWidget* Parent = nullptr);
