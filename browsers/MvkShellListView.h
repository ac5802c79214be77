#pragma once
// The shell item list (TMvkShellListView): the items of one folder as a
// report list, linked to a folder combo so that both show the same folder,
// with the drawing-file additions: a file-kind filter (DrawingMemo.h), the
// four drawing columns whose second is the memo read from each file, the
// single folder-name column, OnPathChange and OnDblClckExec.
//
// Keys: Enter acts as a double click (a folder is entered; a file goes to
// OnDblClckExec in a filtered list), Backspace shows the parent folder, F5
// reloads, F2 renames, Delete moves the selected items to the trash, a typed
// text selects the next name beginning with it. A file is never run: in an
// unfiltered list a double click opens documents only (ShellNamespace.h).

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "browsers/ShellNamespace.h"

class TMvkShellComboBox;

class TMvkShellListView : public QTreeWidget {
 public:
  explicit TMvkShellListView(QWidget* Parent = nullptr);
  ~TMvkShellListView() override;

  // ---- settings (each change relists the folder) ----
  void SetObjectTypes(uint8_t Types);
  uint8_t ObjectTypes() const { return Types; }
  void SetFileKinds(uint8_t Value);
  uint8_t FileKinds() const { return Kinds; }
  void SetFolderNameOnly(bool Value);
  bool FolderNameOnly() const { return NameOnly; }
  void SetAutoNavigate(bool Value) { Navigate = Value; }
  void SetReadOnly(bool Value) { ReadOnlyValue = Value; }
  void SetShellComboBox(TMvkShellComboBox* Combo);

  // ---- the folder shown ----
  const QString& Folder() const { return FolderValue; }
  // Shows Folder (a path, or the computer). False, nothing changed, when it
  // is not a folder.
  bool GoToPath(const QString& Path);
  // GoToPath unless Path is already shown.
  bool GoToPathIfOther(const QString& Path);
  void GoUp();
  // Reads the folder again and selects the previously selected row again
  // when it still exists.
  void ReloadFolder();

  // ---- rows ----
  int ItemCount() const { return static_cast<int>(Items.size()); }
  const TShellItem& Item(int Row) const { return Items[static_cast<std::size_t>(Row)]; }
  // Rows of the selected items, in list order.
  std::vector<int> SelectedRows() const;
  QStringList SelectedPaths() const;
  int SelectedRow() const;  // the current selected row, -1 none
  void SelectRow(int Row);
  // The first sub-item (the memo) of Row, empty when it has none.
  QString MemoText(int Row) const;

  // The double click of the list: enters a folder, hands a file to
  // OnDblClckExec (filtered list) or opens a document (unfiltered), then
  // raises OnDoubleClick.
  void DblClick();
  // Starts renaming Row through an input box.
  void RenameRow(int Row);
  void DeleteSelected();

  std::function<void(const QString& Folder)> OnPathChange;
  std::function<void(const QString& Path)> OnDblClckExec;
  std::function<void()> OnDoubleClick;
  std::function<void()> OnItemChange;  // the current or selected row changed
  std::function<void()> OnRelisted;    // the folder's items were read again
  // Replaces the item menu (copy, rename, delete, paste) with the owner's.
  std::function<void(const QPoint& GlobalPos)> OnContextMenu;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyboardSearch(const QString& Search) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;

 private:
  void Refresh();
  void BuildColumns();
  void WidenSizeColumn();
  QTreeWidgetItem* MakeRow(const TShellItem& Item) const;
  void CopySelected();
  void PasteHere();

  std::vector<TShellItem> Items;
  QString FolderValue;
  uint8_t Types = otFolders | otNonFolders;
  uint8_t Kinds = 0;
  bool NameOnly = false;
  bool Navigate = true;
  bool ReadOnlyValue = false;
  bool Busy = false;
  TMvkShellComboBox* Combo = nullptr;
  QString SearchText;
  qint64 LastSearchTime = 0;
};

// "12 KB" as the shell writes file sizes.
QString ShellSizeText(qint64 Size);
// The modification date as the list shows it.
QString ShellDateText(const QDateTime& Time);
