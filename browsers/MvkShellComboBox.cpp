/*
 * Keeps an indented folder tree in a combo box and moves the linked list when the user picks an
 * entry. EntryList mirrors the combo's items index for index, and lookups go through it. A pick
 * goes from Chosen to the list, whose relisting calls back into ShowPath; Busy marks that stretch
 * so that it does not start another pick.
 */
#include "browsers/MvkShellComboBox.h"

#include "browsers/MvkShellListView.h"
#include "browsers/ShellNamespace.h"

TMvkShellComboBox::TMvkShellComboBox(QWidget* Parent) : QComboBox(Parent) {
  setMaxVisibleItems(15);
  Rebuild();
  connect(this, &QComboBox::activated, this, [this](int Index) { Chosen(Index); });
}

// The two setters call each other to link both ways. The equality test ends the exchange when the
// list calls back with this combo.
void TMvkShellComboBox::SetShellListView(TMvkShellListView* Value) {
  if (List == Value) return;
  List = Value;
  if (List) List->SetShellComboBox(this);
}

void TMvkShellComboBox::SetRoot(const QString& Root) {
  RootValue = Root;
  Rebuild();
}

void TMvkShellComboBox::Rebuild() {
  const bool WasBusy = Busy;
  Busy = true;
  clear();
  EntryList.clear();
  const QString Root = SpecialFolderPath(RootValue);
  InsertEntry(0, Root, 0);
  for (const TShellItem& Item : ListShellFolder(Root, otFolders)) {
    InsertEntry(static_cast<int>(EntryList.size()), Item.Path, 1);
  }
  // The desktop holds the computer, and the computer its file systems.
  if (RootValue == QLatin1String("rfDesktop")) {
    InsertEntry(static_cast<int>(EntryList.size()), kComputerFolder, 1);
    for (const TShellItem& Volume : ListShellFolder(kComputerFolder, otFolders)) {
      InsertEntry(static_cast<int>(EntryList.size()), Volume.Path, 2);
    }
  }
  setCurrentIndex(0);
  Busy = WasBusy;
}

// The one place that adds entries: both containers get the entry at the same position, which keeps
// their indexes equal.
void TMvkShellComboBox::InsertEntry(int At, const QString& Path, int Indent) {
  EntryList.insert(EntryList.begin() + At, TEntry{Path, Indent});
  insertItem(At, QString(Indent * 2, QLatin1Char(' ')) + ShellDisplayName(Path), Path);
}

int TMvkShellComboBox::EntryOf(const QString& Path) const {
  for (std::size_t i = 0; i < EntryList.size(); ++i) {
    if (EntryList[i].Path == Path) return static_cast<int>(i);
  }
  return -1;
}

QString TMvkShellComboBox::PathText() const {
  const int Index = currentIndex();
  if (Index < 0 || Index >= static_cast<int>(EntryList.size())) return QString();
  return EntryList[static_cast<std::size_t>(Index)].Path;
}

bool TMvkShellComboBox::GoToPath(const QString& Text, QString& Error) {
  QString Path;
  if (!ResolveShellPath(Text, Path, Error)) return false;
  ShowPath(Path);
  return true;
}

void TMvkShellComboBox::ShowPath(const QString& Path) {
  // Saved rather than cleared at the end, because the list calls this while Chosen still holds
  // Busy.
  const bool WasBusy = Busy;
  Busy = true;
  int Index = EntryOf(Path);
  if (Index < 0) {
    QStringList Chain = ShellAncestors(Path);
    Chain << Path;
    // The deepest ancestor with an entry; everything below it is inserted.
    int Found = -1, At = -1;
    // Walks from Path up towards the root. With a chain A, B, C, D and B listed at entry 4 with
    // indent 2, it stops at At = 4, Found = 1; C then goes in at 5 with indent 3 and D at 6 with
    // indent 4, which is selected.
    for (int i = static_cast<int>(Chain.size()) - 1; i >= 0 && At < 0; --i) {
      At = EntryOf(Chain[i]);
      Found = i;
    }
    if (At >= 0) {
      int Indent = EntryList[static_cast<std::size_t>(At)].Indent;
      for (int i = Found + 1; i < static_cast<int>(Chain.size()); ++i) {
        InsertEntry(++At, Chain[i], ++Indent);
      }
      Index = At;
    }
  }
  // With no listed ancestor nothing was inserted, and the current entry stays.
  if (Index >= 0) setCurrentIndex(Index);
  Busy = WasBusy;
}

void TMvkShellComboBox::Chosen(int Index) {
  if (Busy || Index < 0 || Index >= static_cast<int>(EntryList.size())) return;
  const QString Path = EntryList[static_cast<std::size_t>(Index)].Path;
  ShowPath(Path);
  if (!List) return;
  Busy = true;
  List->GoToPathIfOther(Path);
  Busy = false;
}
