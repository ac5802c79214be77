// The path-based shell controls over a temporary folder tree: listing,
// type-ahead, the folder combo, renaming, deleting and path errors.

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QThread>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "browsers/DrawingMemo.h"
#include "browsers/MvkShellComboBox.h"
#include "browsers/MvkShellListView.h"
#include "browsers/ShellNamespace.h"
#include "tests/browsers/BrowsersTestSupport.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Drives the shell list and its folder combo over real files in a temporary folder, checking both
// what the widgets show and what happens on disk. GoToPath fills the list; filters, key presses,
// renaming and deleting then act on its rows, and the combo follows the list and moves it in turn.
// GoogleTest builds a new fixture for each test, so a test may rename or delete files freely.
// Several tests use fixed row numbers that depend on the files SetUp writes and on the list's sort
// order.
class ShellControls : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = QDir::cleanPath(Dir.path());
    // The capitals in "Alpha.jwc" and in the folder "Eta" show that sorting and type-ahead ignore
    // case. Every file gets the same head, whose memo "m" is read back later.
    for (const char* F : {"beta.mvk", "Alpha.jwc", "gamma.txt", "delta.mvk"}) {
      WriteBytes(Root + QLatin1Char('/') + QString::fromUtf8(F), MvkHead("m"));
    }
    QDir(Root).mkpath(QStringLiteral("zeta/inner"));
    QDir(Root).mkpath(QStringLiteral("Eta"));
  }
  QStringList Names(const TMvkShellListView& List) const {
    QStringList N;
    for (int i = 0; i < List.ItemCount(); ++i) N << List.Item(i).Name;
    return N;
  }

  QTemporaryDir Dir;
  QString Root;
};

TEST_F(ShellControls, ListsFoldersFirstThenByNameAndFilters) {
  TMvkShellListView List;
  List.GoToPath(Root);
  // This order fixes the row numbers used in other tests: 3 is beta.mvk, 4 is delta.mvk and 5 is
  // gamma.txt. A new file in SetUp can shift them.
  EXPECT_EQ(Names(List), QStringList({"Eta", "zeta", "Alpha.jwc", "beta.mvk", "delta.mvk", "gamma.txt"}));
  EXPECT_EQ(List.columnCount(), 4);
  EXPECT_EQ(List.headerItem()->text(0), QStringLiteral("名前"));

  // Choosing file kinds removes the folders as well as gamma.txt, so row 1 is now beta.mvk, and
  // column 1 shows memos.
  List.SetFileKinds(fkMvk | fkJwc);
  EXPECT_EQ(Names(List), QStringList({"Alpha.jwc", "beta.mvk", "delta.mvk"}));
  EXPECT_EQ(List.headerItem()->text(1), QStringLiteral("メ　モ"));
  EXPECT_EQ(List.MemoText(1), QStringLiteral("m"));

  TMvkShellListView Folders;
  Folders.SetObjectTypes(otFolders);
  Folders.SetFolderNameOnly(true);
  Folders.GoToPath(Root);
  EXPECT_EQ(Names(Folders), QStringList({"Eta", "zeta"}));
  EXPECT_EQ(Folders.headerItem()->text(0), QStringLiteral("フォルダ名　▲"));
}

// A 300 MB drawing's size ("292,977 KB" and the like) is never cut: the
// size column widens to its longest text, in both kinds of list.
TEST_F(ShellControls, TheSizeColumnShowsLargeSizesWhole) {
  QFile Big(Root + QStringLiteral("/huge.mvk"));
  ASSERT_TRUE(Big.open(QIODevice::ReadWrite));
  ASSERT_TRUE(Big.resize(300LL * 1000 * 1000));  // sparse: no disk taken
  Big.close();
  for (const uint8_t Kinds : {uint8_t(0), uint8_t(fkMvk)}) {
    TMvkShellListView List;
    List.SetFileKinds(Kinds);
    List.GoToPath(Root);
    // The memo column of a filtered list pushes the size one column to the right.
    const int Column = Kinds != 0 ? 2 : 1;
    int Row = -1;
    for (int i = 0; i < List.ItemCount(); ++i) {
      if (List.Item(i).Name == QLatin1String("huge.mvk")) Row = i;
    }
    // The row is looked up by name because the filter changes its position; -1 would mean the file
    // was not listed.
    ASSERT_GE(Row, 0);
    const QString Text = List.topLevelItem(Row)->text(Column);
    EXPECT_EQ(Text, ShellSizeText(300LL * 1000 * 1000));
    // The column must hold the text plus the style's focus margin on both sides, or the view would
    // shorten it.
    EXPECT_GE(List.columnWidth(Column), List.fontMetrics().horizontalAdvance(Text) + 2 * List.style()->pixelMetric(QStyle::PM_FocusFrameHMargin))
        << Kinds;
  }
}

TEST(ShellTypeAhead, FindsTheNextNameBeginningWithTheText) {
  const QStringList Names{"apple", "Banana", "berry", "cherry", "bean"};
  const struct {
    // The row at Start is itself tried first, so "bean" from 4 finds 4. "ban" from 2 passes the
    // end and finds 1 when Wrap is set, and gives -1 when it is not.
    QString Text;
    int Start;
    bool Wrap;
    int Found;
  } Cases[] = {
      {"b", 0, true, 1},   {"B", 2, true, 2},  {"be", 3, true, 4}, {"ban", 2, true, 1},
      {"ban", 2, false, -1}, {"x", 0, true, -1}, {"bean", 4, true, 4}, {"a", 1, true, 0},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(FindNamePrefix(Names, C.Text, C.Start, C.Wrap), C.Found)
        << C.Text.toStdString() << " from " << C.Start;
  }
}

TEST_F(ShellControls, TypingSelectsAndWrapsToTheFirstMatch) {
  TMvkShellListView List;
  List.GoToPath(Root);
  // Starting just above gamma.txt makes the match the very last row, where a search ending one row
  // early would miss it.
  List.SelectRow(4);  // delta.mvk
  QKeyEvent G(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
  QCoreApplication::sendEvent(&List, &G);
  EXPECT_EQ(List.Item(List.SelectedRow()).Name, QStringLiteral("gamma.txt")) << "the last row is found";
  // A fresh search after the input interval starts below the current row and wraps.
  List.clearSelection();
  List.SelectRow(5);
  QKeyEvent E(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
  // Waiting past the input interval makes "e" start a new search; sooner, it could join the
  // earlier "g" as "ge", which begins no name here.
  QThread::msleep(static_cast<unsigned long>(QApplication::keyboardInputInterval() + 50));
  QCoreApplication::sendEvent(&List, &E);
  EXPECT_EQ(List.Item(List.SelectedRow()).Name, QStringLiteral("Eta"));
}

TEST_F(ShellControls, ComboInsertsTheAncestorsOfTheFolderShown) {
  TMvkShellComboBox Combo;
  TMvkShellListView List;
  List.SetObjectTypes(otFolders);
  // The combo is joined to the list before the list moves, so GoToPath on the list alone must
  // bring the combo to the same folder.
  Combo.SetShellListView(&List);
  const QString Inner = Root + QStringLiteral("/zeta/inner");
  List.GoToPath(Inner);
  EXPECT_EQ(Combo.PathText(), Inner);
  // Each ancestor below the file system's entry has its own, one step deeper.
  const auto& Entries = Combo.Entries();
  int Index = -1;
  for (int i = 0; i < static_cast<int>(Entries.size()); ++i) {
    if (Entries[static_cast<std::size_t>(i)].Path == Inner) Index = i;
  }
  // The checks below read the entry at Index - 1, so the folder must have been found with entries
  // before it.
  ASSERT_GE(Index, 2);
  EXPECT_EQ(Entries[static_cast<std::size_t>(Index - 1)].Path, Root + QStringLiteral("/zeta"));
  EXPECT_EQ(Entries[static_cast<std::size_t>(Index)].Indent, Entries[static_cast<std::size_t>(Index - 1)].Indent + 1);

  // Choosing an entry moves the list.
  Combo.setCurrentIndex(Index - 1);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
  // raises it by hand.
  emit Combo.activated(Index - 1);
  EXPECT_EQ(List.Folder(), Root + QStringLiteral("/zeta"));

  QString Error;
  EXPECT_FALSE(Combo.GoToPath(Root + QStringLiteral("/nowhere"), Error));
  EXPECT_EQ(Error, QStringLiteral("パス設定エラー : \"") + Root + QStringLiteral("/nowhere\""));
}

TEST_F(ShellControls, RenamesOnDiskAndRefusesAnExistingName) {
  mvk::TScopedScriptedUi Ui;
  TMvkShellListView List;
  List.GoToPath(Root);
  Ui.AnswerInput(QStringLiteral("renamed.mvk"));
  // The new name comes from the answer queued just before; without one the rename would have no
  // scripted input.
  List.RenameRow(3);  // beta.mvk
  EXPECT_TRUE(QFileInfo::exists(Root + QStringLiteral("/renamed.mvk")));
  EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("/beta.mvk")));
  // The list is read again after a rename, and the selection stays with the file under its new
  // name.
  EXPECT_EQ(List.Item(List.SelectedRow()).Name, QStringLiteral("renamed.mvk"));

  // Two answers are needed this time: the name already taken, then OK to the failure message.
  Ui.AnswerInput(QStringLiteral("gamma.txt")).AnswerMessage(mvk::mrOk);
  List.RenameRow(List.SelectedRow());
  EXPECT_EQ(Ui.Messages().last(), QStringLiteral("gamma.txt への名称変更に失敗"));
  EXPECT_TRUE(QFileInfo::exists(Root + QStringLiteral("/renamed.mvk")));
}

TEST_F(ShellControls, DeleteMovesToTheTrash) {
  // The test's own trash, not the user's.
  QTemporaryDir Home;
  // qgetenv gives an empty array for an unset variable, which is why the restore below unsets it
  // in that case instead of setting it to nothing.
  const QByteArray OldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", Home.path().toUtf8());
  TMvkShellListView List;
  List.GoToPath(Root);
  List.SelectRow(5);  // gamma.txt
  // Kept before the deletion, since row 5 no longer exists afterwards.
  const QString Path = List.Item(5).Path;
  List.DeleteSelected();
  if (OldData.isEmpty()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", OldData);
  }
  EXPECT_FALSE(QFileInfo::exists(Path));
  EXPECT_EQ(List.ItemCount(), 5);
}

TEST_F(ShellControls, EnterInAFilteredListRaisesItsDoubleClickAndRunsNothing) {
  const QString Batch = WriteBytes(Root + QStringLiteral("/run.bat"), "REM x\r\n#jw\r\n");
  TMvkShellListView List;
  List.SetFileKinds(fkBatch);
  List.GoToPath(Root);
  // The fixture's other files and both folders are filtered out, so row 0 can only be the batch
  // file.
  ASSERT_EQ(List.ItemCount(), 1);
  List.SelectRow(0);
  QString Handed;
  int DoubleClicks = 0;
  List.OnDblClckExec = [&](const QString& P) { Handed = P; };
  List.OnDoubleClick = [&] { ++DoubleClicks; };
  QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&List, &Enter);
  // Enter reaches both callbacks: one receives the file's path, the other only learns that a
  // double click took place.
  EXPECT_EQ(Handed, Batch);
  EXPECT_EQ(DoubleClicks, 1);
  EXPECT_TRUE(IsRunnableFile(Batch));
  EXPECT_FALSE(OpenShellItem(Batch)) << "a script is never opened through the desktop";
}

TEST_F(ShellControls, ParentsEndAtTheComputer) {
  EXPECT_EQ(ShellParent(QStringLiteral("/")), kComputerFolder);
  EXPECT_TRUE(ShellParent(kComputerFolder).isEmpty());
  // The chain runs from the computer down to the parent and leaves out the folder asked about, so
  // for zeta it ends at Root.
  const QStringList Chain = ShellAncestors(Root + QStringLiteral("/zeta"));
  EXPECT_EQ(Chain.first(), kComputerFolder);
  EXPECT_EQ(Chain.at(1), QStringLiteral("/"));
  EXPECT_EQ(Chain.last(), Root);
  TMvkShellListView List;
  List.GoToPath(Root);
  List.GoUp();
  EXPECT_EQ(List.Folder(), QFileInfo(Root).absolutePath());
}

}  // namespace
