#pragma once
// The folder combo (TMvkShellComboBox): the desktop, its folders, the
// computer with its file systems, and the ancestors of the folder shown,
// each entry indented by its depth. Choosing an entry moves the linked list
// there; a folder shown by the list gets its entry, with entries inserted
// for its ancestors below the deepest one already listed.

#include <QComboBox>
#include <QString>
#include <vector>

class TMvkShellListView;

class TMvkShellComboBox : public QComboBox {
 public:
  explicit TMvkShellComboBox(QWidget* Parent = nullptr);

  void SetShellListView(TMvkShellListView* List);
  // Rebuilds the entries from the root (a special folder name or a path).
  void SetRoot(const QString& Root);

  // The path of the current entry (the computer's shown name for it), empty
  // when none.
  QString PathText() const;
  // Shows Text; false with Error = the path error text when it names no
  // folder.
  bool GoToPath(const QString& Text, QString& Error);
  // Selects Path's entry, inserting entries for it and its ancestors.
  void ShowPath(const QString& Path);

  struct TEntry {
    QString Path;
    int Indent = 0;
  };
  const std::vector<TEntry>& Entries() const { return EntryList; }

 private:
  void Rebuild();
  int EntryOf(const QString& Path) const;
  void InsertEntry(int At, const QString& Path, int Indent);
  void Chosen(int Index);

  QString RootValue = QStringLiteral("rfDesktop");
  std::vector<TEntry> EntryList;
  TMvkShellListView* List = nullptr;
  bool Busy = false;
};
