// The floating copy written to the copy data file and pasted back, with the
// messages the user sees when that fails.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "files/MvkCopyFile.h"
#include "operations/CopyDataFile.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Writes a canvas's copy lists to a file in a temporary directory, pastes them back, and checks
// both the lists and the messages shown. FillCopies adds one line and one arc, so CopyCount gives
// 2 after a full round trip and 0 after a failed paste. It adds to what is there and a failed
// paste empties the lists, which is why the failure test fills them again before its next step.
void FillCopies(TMvkCanvasModel& Canvas) {
  Canvas.CopyLists[lkLines]->InsertData(
      std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{50, 0}, 9, 2, stSelected, 3, 4));
  Canvas.CopyLists[lkArcs]->InsertData(std::make_unique<TMvkArc>(
      TFPoint{5, 5}, 0, 0.0f, 1.0f, 0.0f, 1.0f, 10.0f, 4, 3, stSelected, 1, 2));
}

int CopyCount(const TMvkCanvasModel& Canvas) {
  int N = 0;
  for (const auto& L : Canvas.CopyLists) N += L->Count();
  return N;
}

}  // namespace

TEST(CopyDataFile, CopyIsPastedIntoAnotherCanvas) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Name = CopyDataFilePath(Dir.path());
  EXPECT_TRUE(Name.endsWith(QStringLiteral("/MvkTemp.ctp")));
  mvk::TScopedScriptedUi Ui;

  TMvkCanvasModel From;
  From.DrawScale = 50;
  FillCopies(From);
  ASSERT_TRUE(CopyToClipFile(From, Name, true, true));

  TMvkCanvasModel To;
  // Whatever the other canvas held in its copy lists goes.
  To.CopyLists[lkDots]->InsertData(std::make_unique<TMvkDot>(TFPoint{1, 1}, 0, 1, 0, 0, 0));
  ASSERT_TRUE(PasteFromClipFile(To, Name));
  EXPECT_TRUE(Ui.Calls().empty());
  // Two and not three: the dot is gone, and only the pasted line and arc remain.
  EXPECT_EQ(CopyCount(To), 2);
  const TMvkData* L = To.CopyLists[lkLines]->Item(0);
  ASSERT_NE(L, nullptr);
  // The values given in FillCopies; the constructor takes the layer (3) before the layer group
  // (4).
  EXPECT_EQ(L->LineType, 9);
  EXPECT_EQ(L->State, stSelected);
  EXPECT_EQ(L->LayerGroup, 4);
  EXPECT_EQ(L->Layer, 3);
  EXPECT_FALSE(CopyListsHavePaints(To.CopyLists));

  // The file is read a second time, directly, because the paste does not hand out the header. The
  // scale in it is the 50 set as From.DrawScale.
  TCopyLists Check = NewCopyLists();
  QString Error;
  TCopyFileHeader Head;
  ASSERT_EQ(LoadCopyFile(Name, To.CharSets, Check, Error, &Head), CopyFileOk);
  EXPECT_EQ(Head.RegistrationScale, 50.0f);

  // Drawing size: no registration scale.
  ASSERT_TRUE(CopyToClipFile(From, Name, false, false));
  ASSERT_EQ(LoadCopyFile(Name, To.CharSets, Check, Error, &Head), CopyFileOk);
  EXPECT_EQ(Head.RegistrationScale, 0.0f);
}

TEST(CopyDataFile, FailuresAreShownAndLeaveTheCopyEmpty) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TMvkCanvasModel Canvas;
  FillCopies(Canvas);
  {
    // Each block has its own scripted Ui, so messages and beeps are counted from zero.
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    // Nothing has been written yet, so the file is missing; the two copies already on the canvas
    // must go all the same.
    EXPECT_FALSE(PasteFromClipFile(Canvas, CopyDataFilePath(Dir.path())));
    EXPECT_EQ(Ui.BeepCount(), 1);
    EXPECT_EQ(Ui.Messages(), QStringList{QString::fromUtf8("データがありません")});
    EXPECT_EQ(CopyCount(Canvas), 0);
  }
  const QString Name = CopyDataFilePath(Dir.path());
  FillCopies(Canvas);
  {
    mvk::TScopedScriptedUi Ui;
    ASSERT_TRUE(CopyToClipFile(Canvas, Name, true, true));
    QFile F(Name);
    // One byte short is enough for the file to count as damaged.
    ASSERT_TRUE(F.resize(F.size() - 1));
    Ui.AnswerMessage(mvk::mrOk);
    EXPECT_FALSE(PasteFromClipFile(Canvas, Name));
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_TRUE(Ui.Messages()[0].startsWith(QString::fromUtf8("コピーデータが壊れています：")));
    EXPECT_EQ(CopyCount(Canvas), 0);
  }
  FillCopies(Canvas);
  {
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    // QFile creates no directories, so the file cannot be opened for writing. Only the presence of
    // a message is checked, not its wording.
    EXPECT_FALSE(CopyToClipFile(Canvas, Dir.filePath("no/such/MvkTemp.ctp"), true, true));
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_FALSE(Ui.Messages()[0].isEmpty());
  }
}
