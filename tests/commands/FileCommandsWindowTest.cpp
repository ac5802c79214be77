// The file commands in a real main window started offscreen with the
// command engine installed as the program installs it, driven through the
// menu panel's items as the keyboard presses them.

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <gtest/gtest.h>
#include <memory>

#include "commands/MvkCommandDispatcher.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

const QString kModified = QStringLiteral("は変更されています。保存しますか？");

class FileCommandsWindow : public EngineWindowTest {
 protected:
  // The n-th shown item, as digit key n presses it.
  void Choose(int Item) { Form->MenuP->ClickItem(Item); }
  QString Caption(int Tag) const { return Form->MenuP->ItemLabels(Tag)->text().mid(1); }
};

TEST_F(FileCommandsWindow, CloseMenuClosesTheCurrentDrawingAfterItsQuestion) {
  TMainForm& F = StartWithEngine();
  ASSERT_EQ(F.MenuBtns->Selection(), TMvkMenuBtn::FileCategory);
  EXPECT_EQ(Caption(1), "ファイル(L)");
  const TMvkWorkData* First = F.Current().CurrentDoc;
  ASSERT_TRUE(F.CreateFirstDocument());
  F.SetModified(true);
  F.AddRecentFile(Dir.filePath("recent.mvk"), false);

  Choose(1);
  EXPECT_EQ(F.MenuP->Prompt(), "◆ファイル◆");
  EXPECT_TRUE(F.FilesMenu->isVisible());
  F.FilesMenu->hide();

  Choose(3);
  Ui.AnswerMessage(mvk::mrNo);
  Choose(1);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("無題") + kModified});
  ASSERT_EQ(F.Documents().size(), 1u);
  EXPECT_EQ(F.FilesTC->count(), 1);
  EXPECT_EQ(F.Current().CurrentDoc, First);
  // The close menu comes back after the question.
  EXPECT_EQ(F.MenuP->MenuLevel, 13);
  EXPECT_EQ(F.MenuP->Prompt(), "◆ファイルを閉じる◆");
}

TEST_F(FileCommandsWindow, DxfSaveOffersTheDxfFilterAndEndsOnTheTopMenu) {
  TMainForm& F = StartWithEngine();
  Choose(1);
  Choose(7);
  ASSERT_EQ(F.MenuP->MenuLevel, 17);
  QStringList Filters;
  Ui.AnswerModalAs<QFileDialog>(mvk::mrCancel, [&Filters](QFileDialog& D) { Filters = D.nameFilters(); });
  Choose(1);
  EXPECT_EQ(F.SaveDialogFilter, "DXF形式(*.dxf)|*.dxf");
  EXPECT_EQ(Filters, QStringList{"DXF形式(*.dxf)"});
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
  EXPECT_EQ(Caption(1), "ファイル(L)");
  EXPECT_EQ(F.Command().CmdMode, 0);
}

TEST_F(FileCommandsWindow, NewDrawingThenEndAsksAndCancelKeepsTheWindow) {
  TMainForm& F = StartWithEngine();
  Choose(3);
  ASSERT_EQ(F.Documents().size(), 2u);
  EXPECT_EQ(F.Current().CurrentDoc, F.Documents()[1].get());
  EXPECT_EQ(F.FilesTC->currentIndex(), 1);
  EXPECT_EQ(F.windowTitle(), "MORVEK - 無題");
  F.SetModified(true);

  Ui.AnswerMessage(mvk::mrCancel);
  Choose(7);
  EXPECT_EQ(F.Documents().size(), 2u);

  Ui.AnswerMessage(mvk::mrNo);
  Choose(7);
  EXPECT_EQ(Ui.Messages().size(), 2);
  EXPECT_TRUE(F.Documents().empty());
}

}  // namespace

namespace {

// Levels 99, 100 and 1000 would make a menu's codes collide with the text
// popup (999, 997), the angle input's end (1000, -1000): no category of the
// program may show a menu there.
TEST_F(FileCommandsWindow, NoMenuOfTheProgramUsesAReservedLevel) {
  TMainForm& F = StartWithEngine();
  auto* Engine = dynamic_cast<TMvkCommandDispatcher*>(F.Services().Commands.get());
  ASSERT_NE(Engine, nullptr);
  int Menus = 0;
  for (const auto& Handler : Engine->AllHandlers()) {
    for (const TCommandMenu& Menu : Handler->Menus()) {
      ++Menus;
      EXPECT_FALSE(IsReservedMenuLevel(Menu.Level)) << "level " << Menu.Level;
    }
  }
  EXPECT_GT(Menus, 0);
  for (const int Level : {99, 100, 1000}) EXPECT_TRUE(IsReservedMenuLevel(Level));
}

}  // namespace
