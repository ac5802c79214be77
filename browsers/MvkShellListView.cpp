/*
 * Lists the entries of one folder as rows and carries out navigation, renaming, deleting and
 * clipboard actions on them. Refresh is the centre: a change of folder or filter stores its value
 * and calls it, and it rereads the folder into Items and rebuilds the rows in the same order, so a
 * row number indexes both. The linked combo is told the folder from there, and the owner's
 * callbacks follow once the rows are complete. A relist empties Items, so code that goes on after
 * one works from copied paths.
 */
#include "browsers/MvkShellListView.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QStyle>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "browsers/DrawingMemo.h"
#include "browsers/MvkShellComboBox.h"
#include "platform/UiServices.h"

namespace {

// Column numbers of the filtered list only. The unfiltered list has its size in column 1, so code
// for it uses plain numbers.
enum TColumn { colName, colMemo, colSize, colDate };

struct TColumnSpec {
  const char* Caption;
  Qt::Alignment Align;
  int Width;
};

// The drawing columns (filtered list).
const TColumnSpec kDrawingColumns[] = {
    {"ファイル名", Qt::AlignLeft, 120},
    {"メ　モ", Qt::AlignLeft, 200},
    {"サイズ", Qt::AlignRight, 70},
    {"更新日付", Qt::AlignLeft, 80},
};
// The file system's own columns (unfiltered list).
const TColumnSpec kShellColumns[] = {
    {"名前", Qt::AlignLeft, 150},
    {"サイズ", Qt::AlignRight, 70},
    {"タイプ", Qt::AlignLeft, 70},
    {"修正済み", Qt::AlignLeft, 100},
};

}  // namespace

QString ShellSizeText(qint64 Size) {
  // Rounds up to whole kilobytes: 1 byte gives 1024 / 1024 = 1, 1025 bytes give 2048 / 1024 = 2,
  // and an empty file stays at 0.
  return QLocale::c().toString((Size + 1023) / 1024) + QStringLiteral(" KB");
}

QString ShellDateText(const QDateTime& Time) {
  return Time.isValid() ? Time.toString(QStringLiteral("yyyy/MM/dd hh:mm")) : QString();
}

TMvkShellListView::TMvkShellListView(QWidget* Parent) : QTreeWidget(Parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    // Tested when the signal fires, so the owner may assign the callback after construction.
    if (OnItemChange) OnItemChange();
  });
}

TMvkShellListView::~TMvkShellListView() = default;

void TMvkShellListView::SetObjectTypes(uint8_t Value) {
  Types = Value;
  Refresh();
}

void TMvkShellListView::SetFileKinds(uint8_t Value) {
  Kinds = Value;
  Refresh();
}

void TMvkShellListView::SetFolderNameOnly(bool Value) {
  NameOnly = Value;
  Refresh();
}

void TMvkShellListView::SetShellComboBox(TMvkShellComboBox* Value) {
  if (Combo == Value) return;
  Combo = Value;
  if (Combo) Combo->SetShellListView(this);
}

bool TMvkShellListView::GoToPath(const QString& Path) {
  // Tested before anything is stored, so a refused path leaves the folder and its rows as they
  // were.
  if (!IsShellFolder(Path)) return false;
  FolderValue = Path;
  Refresh();
  return true;
}

bool TMvkShellListView::GoToPathIfOther(const QString& Path) {
  return Path == FolderValue || GoToPath(Path);
}

void TMvkShellListView::GoUp() {
  const QString Parent = ShellParent(FolderValue);
  if (!Parent.isEmpty()) GoToPath(Parent);
}

void TMvkShellListView::ReloadFolder() {
  const int Row = SelectedRow();
  // Remembers the path, not the row number, because items may have come or gone by the time the
  // folder is reread.
  const QString Selected = Row >= 0 ? Item(Row).Path : QString();
  Refresh();
  for (int i = 0; i < ItemCount() && !Selected.isEmpty(); ++i) {
    if (Item(i).Path == Selected) SelectRow(i);
  }
}

void TMvkShellListView::Refresh() {
  // Before the first folder is set, the setters only store their values. Busy turns away a relist
  // requested while one is still filling the rows.
  if (Busy || FolderValue.isEmpty()) return;
  Busy = true;
  if (Combo) Combo->ShowPath(FolderValue);
  clear();
  Items.clear();
  for (TShellItem& Item : ListShellFolder(FolderValue, Types)) {
    if (!MatchesFileKinds(Kinds, Item.Path)) continue;
    Items.push_back(std::move(Item));
  }
  BuildColumns();
  QList<QTreeWidgetItem*> Rows;
  for (const TShellItem& Item : Items) Rows << MakeRow(Item);
  addTopLevelItems(Rows);
  WidenSizeColumn();
  // Released before the callbacks, so that an owner who navigates or changes a filter inside them
  // gets a full relist.
  Busy = false;
  if (OnRelisted) OnRelisted();
  // Raised after each relist that includes folders, also when the folder is the same as before. A
  // list of files alone does not report a path.
  if ((Types & otFolders) && OnPathChange) OnPathChange(FolderValue);
}

void TMvkShellListView::BuildColumns() {
  // A file-kind filter takes precedence: NameOnly has an effect only while Kinds is 0. MakeRow and
  // WidenSizeColumn must branch the same way, or texts land under the wrong captions.
  if (Kinds != 0) {
    setColumnCount(4);
    QStringList Captions;
    for (int i = 0; i < 4; ++i) Captions << QString::fromUtf8(kDrawingColumns[i].Caption);
    setHeaderLabels(Captions);
    for (int i = 0; i < 4; ++i) {
      setColumnWidth(i, kDrawingColumns[i].Width);
      headerItem()->setTextAlignment(i, kDrawingColumns[i].Align | Qt::AlignVCenter);
    }
  } else if (NameOnly) {
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("フォルダ名　▲")});
  } else {
    setColumnCount(4);
    QStringList Captions;
    for (int i = 0; i < 4; ++i) Captions << QString::fromUtf8(kShellColumns[i].Caption);
    setHeaderLabels(Captions);
    for (int i = 0; i < 4; ++i) setColumnWidth(i, kShellColumns[i].Width);
  }
}

// A large file's size ("292,977 KB") is shown whole: the column grows
// beyond its usual width to the longest size listed.
void TMvkShellListView::WidenSizeColumn() {
  if (Kinds == 0 && NameOnly) return;
  const int Column = Kinds != 0 ? colSize : 1;
  // The hint is measured from the rows, so this runs after they are added. BuildColumns has just
  // reset the width, so growth from the previous folder does not carry over.
  setColumnWidth(Column, std::max(columnWidth(Column), sizeHintForColumn(Column)));
}

QTreeWidgetItem* TMvkShellListView::MakeRow(const TShellItem& Item) const {
  // Has no parent yet; the tree takes ownership when Refresh adds the rows.
  auto* Row = new QTreeWidgetItem;
  Row->setText(colName, Item.Name);
  Row->setIcon(colName, style()->standardIcon(Item.IsFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
  if (Kinds != 0) {
    QString Memo;
    if (FileMemoOf(Item.Path, Memo)) Row->setText(colMemo, Memo);
    if (!Item.IsFolder) Row->setText(colSize, ShellSizeText(Item.Size));
    Row->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
    Row->setText(colDate, ShellDateText(Item.Modified));
  } else if (!NameOnly) {
    if (!Item.IsFolder) Row->setText(1, ShellSizeText(Item.Size));
    Row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    Row->setText(2, Item.IsFolder ? QStringLiteral("フォルダ") : QFileInfo(Item.Path).suffix().toUpper());
    Row->setText(3, ShellDateText(Item.Modified));
  }
  return Row;
}

std::vector<int> TMvkShellListView::SelectedRows() const {
  std::vector<int> Rows;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->isSelected()) Rows.push_back(i);
  }
  return Rows;
}

QStringList TMvkShellListView::SelectedPaths() const {
  QStringList Paths;
  for (int Row : SelectedRows()) Paths << Item(Row).Path;
  return Paths;
}

int TMvkShellListView::SelectedRow() const {
  const QTreeWidgetItem* Current = currentItem();
  // The current item can be unselected, so it counts only when it is selected too; otherwise the
  // first selected row is used.
  if (Current && Current->isSelected()) return indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(Current));
  const std::vector<int> Rows = SelectedRows();
  return Rows.empty() ? -1 : Rows.front();
}

void TMvkShellListView::SelectRow(int Row) {
  // An invalid row, such as -1, is the way to clear the selection.
  if (Row < 0 || Row >= topLevelItemCount()) {
    clearSelection();
    return;
  }
  setCurrentItem(topLevelItem(Row));
  topLevelItem(Row)->setSelected(true);
  scrollToItem(topLevelItem(Row));
}

QString TMvkShellListView::MemoText(int Row) const {
  // Without a filter, column 1 holds the size or does not exist, so there is no memo to return.
  if (Kinds == 0 || Row < 0 || Row >= topLevelItemCount()) return QString();
  return topLevelItem(Row)->text(colMemo);
}

void TMvkShellListView::DblClick() {
  const int Row = SelectedRow();
  if (Navigate && Row >= 0) {
    // A copy, because GoToPath takes the path by reference and the relist destroys the entry in
    // Items.
    const TShellItem Chosen = Item(Row);
    if (Chosen.IsFolder) {
      GoToPath(Chosen.Path);
    } else if (Kinds != 0) {
      if (OnDblClckExec) OnDblClckExec(Chosen.Path);
    } else if (!OpenShellItem(Chosen.Path)) {
      mvk::Beep();
    }
  }
  // Raised in each case, even with no row selected or with navigation switched off.
  if (OnDoubleClick) OnDoubleClick();
}

void TMvkShellListView::mouseDoubleClickEvent(QMouseEvent* Event) {
  QTreeWidget::mouseDoubleClickEvent(Event);
  // A double click on the blank area below the rows must not act on the row still selected.
  if (itemAt(Event->position().toPoint())) DblClick();
}

void TMvkShellListView::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is the list's own double click: a filtered list hands the file
      // to its owner and never runs it.
      DblClick();
      return;
    case Qt::Key_Backspace: GoUp(); return;
    case Qt::Key_F5: ReloadFolder(); return;
    case Qt::Key_F2: RenameRow(SelectedRow()); return;
    case Qt::Key_Delete: DeleteSelected(); return;
    default: break;
  }
  if (Event->matches(QKeySequence::Copy)) {
    CopySelected();
    return;
  }
  if (Event->matches(QKeySequence::Paste)) {
    PasteHere();
    return;
  }
  QTreeWidget::keyPressEvent(Event);
}

void TMvkShellListView::keyboardSearch(const QString& Search) {
  if (Search.isEmpty()) return;
  const qint64 Now = QDateTime::currentMSecsSinceEpoch();
  // Keys typed within the system's input interval extend the text: "a" and then "b" search for
  // "ab". After a longer pause the text starts afresh.
  const bool Continues = Now - LastSearchTime < QApplication::keyboardInputInterval();
  LastSearchTime = Now;
  SearchText = Continues ? SearchText + Search : Search;
  // A new search starts below the current row; a longer text tries the
  // current row again.
  const int Current = SelectedRow();
  // With row 4 current, "a" starts at row 5 and so moves on to the next match, while "ab" starts
  // at row 4 and keeps it if it still fits. A start past the last row becomes 0 in the call below.
  const int Start = Current < 0 ? 0 : (SearchText.size() > 1 ? Current : Current + 1);
  QStringList Names;
  for (const TShellItem& I : Items) Names << I.Name;
  const int Found = FindNamePrefix(Names, SearchText, Start >= ItemCount() ? 0 : Start, true);
  if (Found >= 0) {
    clearSelection();
    SelectRow(Found);
  }
}

void TMvkShellListView::RenameRow(int Row) {
  // Checked here and not only in the menu, because F2 calls this directly, with -1 when no row is
  // selected.
  if (ReadOnlyValue || Row < 0 || Row >= ItemCount()) return;
  QString Name = Item(Row).Name;
  if (!mvk::Ui().InputBox(QStringLiteral("名前の変更"), QStringLiteral("新しい名前"), Name)) return;
  // The list shows itself again where the box stood before the folder is
  // read again, which takes a while in a large folder.
  window()->repaint();
  if (Name == Item(Row).Name) return;
  QString NewPath, Error;
  if (!RenameShellItem(Item(Row).Path, Name, NewPath, Error)) {
    mvk::ShowError(Error);
    return;
  }
  // Not ReloadFolder, which would look for the old path; the renamed item is found by its new one.
  Refresh();
  for (int i = 0; i < ItemCount(); ++i) {
    if (Item(i).Path == NewPath) SelectRow(i);
  }
}

void TMvkShellListView::DeleteSelected() {
  if (ReadOnlyValue) return;
  const QStringList Paths = SelectedPaths();
  if (Paths.isEmpty()) return;
  bool Failed = false;
  // The |= runs the deletion for each path even after a failure, where || would skip the remaining
  // ones. One message then covers all failures.
  for (const QString& P : Paths) Failed |= !DeleteShellItem(P);
  if (Failed) mvk::ShowError(QStringLiteral("ごみ箱に移動できませんでした"));
  // Reread after a failure too, since other items of the selection may have gone.
  ReloadFolder();
}

void TMvkShellListView::CopySelected() {
  const QStringList Paths = SelectedPaths();
  // The clipboard takes ownership of the mime data.
  if (!Paths.isEmpty()) QApplication::clipboard()->setMimeData(ShellItemsMimeData(Paths));
}

void TMvkShellListView::PasteHere() {
  const QMimeData* Data = QApplication::clipboard()->mimeData();
  // The folder shown need not be a directory on disk, as with the computer, and then there is
  // nowhere to paste.
  if (ReadOnlyValue || !Data || !QFileInfo(FolderValue).isDir()) return;
  if (PasteShellItems(*Data, FolderValue) > 0) ReloadFolder();
}

void TMvkShellListView::contextMenuEvent(QContextMenuEvent* Event) {
  // The owner's menu replaces the built-in one completely, whether or not a row is selected.
  if (OnContextMenu) {
    OnContextMenu(Event->globalPos());
    return;
  }
  const int Row = SelectedRow();
  QMenu Menu(this);
  if (Row >= 0) {
    Menu.addAction(QStringLiteral("開く"), this, [this] { DblClick(); });
    Menu.addAction(QStringLiteral("コピー"), this, [this] { CopySelected(); });
    if (!ReadOnlyValue) {
      Menu.addAction(QStringLiteral("名前の変更"), this, [this, Row] { RenameRow(Row); });
      Menu.addAction(QStringLiteral("削除"), this, [this] { DeleteSelected(); });
    }
  }
  // Offered without a selected row as well, since pasting concerns the folder and not an item.
  if (!ReadOnlyValue) Menu.addAction(QStringLiteral("貼り付け"), this, [this] { PasteHere(); });
  Menu.exec(Event->globalPos());
}
