// The file browser after the list changes under the name box, and the
// thumbnails of drawings whatever their paper and states.

#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "browsers/BrowsDlg.h"
#include "browsers/MvkShellListView.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "tests/browsers/BrowsersTestSupport.h"
#include "tests/support/ScriptedUi.h"

namespace {

class BrowserGoneFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = QDir::cleanPath(Folder.path());
    for (const char* Name : {"a.mvk", "b.mvk", "c.mvk"}) {
      WriteBytes(Root + QLatin1Char('/') + QLatin1String(Name), MvkHead(QByteArray("memo ") + Name));
    }
    // The test's own trash, not the user's.
    OldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Home.path().toUtf8());
  }
  void TearDown() override {
    if (OldData.isEmpty()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", OldData);
    }
  }
  std::unique_ptr<TBrows> OpenOn(const QString& Name) {
    auto Dlg = std::make_unique<TBrows>();
    Dlg->SetDataDir(Data.path());
    Dlg->SetMode(bmOpenNew, 1, Root, QString(), QString());
    Dlg->show();
    for (int Row = 0; Row < Dlg->FileListView->ItemCount(); ++Row) {
      if (Dlg->FileListView->Item(Row).Name == Name) Dlg->FileListView->SelectRow(Row);
    }
    EXPECT_EQ(Dlg->FNameED->text(), Name);
    return Dlg;
  }

  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Folder, Data, Home;
  QByteArray OldData;
  QString Root;
};

// However the file the list named leaves the folder, its name leaves the
// name box with it, and 読込 asks for a name instead of looking for it; a
// file that is still there keeps its name in the box.
TEST_F(BrowserGoneFile, TheNameOfAFileThatLeftTheListLeavesTheNameBox) {
  struct TCase {
    const char* Way;
    std::function<void(TBrows&)> Do;
    QString NameAfter;
  };
  const std::vector<TCase> Cases = {
      {"deleted through the list", [](TBrows& B) { B.FileListView->DeleteSelected(); }, QString()},
      {"renamed to a name the list does not show",
       [this](TBrows& B) {
         Ui.AnswerInput(QStringLiteral("b.txt"));
         B.FileListView->RenameRow(B.FileListView->SelectedRow());
       },
       QString()},
      {"renamed to another drawing's name",
       [this](TBrows& B) {
         Ui.AnswerInput(QStringLiteral("d.mvk"));
         B.FileListView->RenameRow(B.FileListView->SelectedRow());
       },
       QStringLiteral("d.mvk")},
      {"removed by another program, then F5",
       [this](TBrows& B) {
         QFile::remove(Root + QStringLiteral("/b.mvk"));
         B.FileListView->ReloadFolder();
       },
       QString()},
      {"still there at F5", [](TBrows& B) { B.FileListView->ReloadFolder(); }, QStringLiteral("b.mvk")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Way);
    for (const char* Name : {"b.mvk", "d.mvk"}) QFile::remove(Root + QLatin1Char('/') + QLatin1String(Name));
    QFile::remove(Root + QStringLiteral("/b.txt"));
    WriteBytes(Root + QStringLiteral("/b.mvk"), MvkHead("memo b"));
    auto Dlg = OpenOn(QStringLiteral("b.mvk"));
    Case.Do(*Dlg);
    EXPECT_EQ(Dlg->FNameED->text(), Case.NameAfter);
    if (Case.NameAfter.isEmpty()) {
      EXPECT_TRUE(Dlg->MemoED->text().isEmpty());
      Ui.ClearCalls();
      Ui.AnswerMessage(mvk::mrOk);
      Dlg->OKSBClick();
      EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("ファイル名が入っていません")});
      EXPECT_EQ(Dlg->result(), 0) << "the browser stays open";
    }
    EXPECT_EQ(Ui.PendingAnswers(), 0u);
    Ui.ClearCalls();
  }
}

// A reload keeps the chosen file chosen, not whichever file takes its row.
TEST_F(BrowserGoneFile, DeletingAFileChoosesNoOtherOne) {
  auto Dlg = OpenOn(QStringLiteral("a.mvk"));
  Dlg->FileListView->DeleteSelected();
  EXPECT_EQ(Dlg->FileListView->ItemCount(), 2);
  EXPECT_EQ(Dlg->FileListView->SelectedRow(), -1);
  EXPECT_TRUE(Dlg->FNameED->text().isEmpty());
}

// After the rename box closes the list shows itself again at once, before
// the folder is read again (which takes a while in a large folder): the
// place where the box stood is never left unpainted meanwhile.
TEST_F(BrowserGoneFile, TheListPaintsItselfBeforeItIsReadAgainAfterARename) {
  auto Dlg = OpenOn(QStringLiteral("b.mvk"));
  QCoreApplication::processEvents();
  struct TPaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
      Paints += Event->type() == QEvent::Paint;
      return false;
    }
  } Counter;
  Dlg->FileListView->viewport()->installEventFilter(&Counter);
  Dlg->installEventFilter(&Counter);
  int PaintsAtRelist = -1;
  const auto Browser = Dlg->FileListView->OnRelisted;
  Dlg->FileListView->OnRelisted = [&] {
    PaintsAtRelist = Counter.Paints;
    Browser();
  };
  Ui.AnswerInput(QStringLiteral("e.mvk"));
  Dlg->FileListView->RenameRow(Dlg->FileListView->SelectedRow());
  EXPECT_GT(PaintsAtRelist, 0);
  EXPECT_EQ(Dlg->FNameED->text(), QStringLiteral("e.mvk"));
}

// Thumbnails show a drawing on every paper, and a drawing without states
// (every group hidden, as drawings made by other means come) as the window
// shows it opened: all of it. A group the drawing hides stays out.
TEST(BrowserThumbnails, ShowDrawingsOnEveryPaperAndWithoutStates) {
  struct TCase {
    uint8_t Paper;
    bool Stateless;
    bool LineGroupHidden;
    bool Shows;
  };
  const TCase Cases[] = {
      {0, true, false, true},  {3, true, false, true},   {8, true, false, true},
      {0, false, false, true}, {4, false, false, true},  {0, false, true, false},
  };
  QTemporaryDir Folder, Data;
  for (std::size_t i = 0; i < std::size(Cases); ++i) {
    const TCase& Case = Cases[i];
    TMvkWorkData Doc("d.mvk", "d.mvk");
    Doc.PaperSizeIndex = Case.Paper;
    if (!Case.Stateless) {
      Doc.GroupStates.fill(2);
      Doc.GroupStates[0] = 3;
      for (auto& Row : Doc.LayerStates) Row.fill(2);
      if (Case.LineGroupHidden) Doc.GroupStates[1] = 0;
    }
    // Lines across a third of the sheet of every paper, in group 1.
    Doc.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{20, 20}, 0, TFPoint{300, 200}, 1, 1, stNormal, 0, 1));
    Doc.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{20, 200}, 0, TFPoint{300, 20}, 1, 1, stNormal, 0, 1));
    TMvkFileCtrl Ctrl;
    ASSERT_TRUE(Ctrl.WriteDrawing(QDir(Folder.path()).filePath(QStringLiteral("t%1.mvk").arg(i)), false, Doc));
  }
  mvk::TScopedScriptedUi Ui;
  TBrows Dlg;
  Dlg.SetDataDir(Data.path());
  Dlg.SetMode(bmOpenNew, 3, QDir::cleanPath(Folder.path()), QString(), QString());
  Dlg.resize(900, 700);
  Dlg.show();
  QCoreApplication::processEvents();
  for (std::size_t i = 0; i < std::size(Cases); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(Dlg.Canvases[i]->Caption, QStringLiteral("t%1.mvk").arg(i));
    EXPECT_EQ(DrewSomething(*Dlg.Canvases[i]), Cases[i].Shows);
  }
}

}  // namespace
