// The menu panel around a save: "保存中：" lasts only the write, and the
// running command's menu is shown again whichever way the save started and
// whether or not the file was written.

#include <QFileDialog>
#include <gtest/gtest.h>

#include "mainwindow/MenuPanel.h"
#include "tests/mainwindow/OpenSaveFixture.h"

namespace {

// A command's menu: two items, the "[ESC]" item and a number field.
void ShowCommandMenu(TMenuPanel& MenuP) {
  MenuP.SetMenu({QStringLiteral("寸法"), QStringLiteral("角度")}, true,
                QStringLiteral("◆始点指示◆ 任意(L) / 読取(R)"), {12.5}, 31);
}

void ExpectCommandMenu(const TMenuPanel& MenuP) {
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆始点指示◆ 任意(L) / 読取(R)"));
  EXPECT_EQ(MenuP.MenuLevel, 31);
  EXPECT_TRUE(MenuP.IsEscVisible());
  EXPECT_TRUE(MenuP.IsEditVisible());
  EXPECT_EQ(MenuP.InputKind(), 0);
  EXPECT_EQ(MenuP.Values()[0], 12.5);
  std::vector<QString> Items;
  MenuP.GetItemCaptions(Items);
  EXPECT_EQ(Items, (std::vector<QString>{QStringLiteral("①寸法"), QStringLiteral("②角度")}));
}

class SavePrompt : public OpenSaveTest {};

TEST_F(SavePrompt, TheCommandsMenuComesBackAfterEverySave) {
  struct TCase {
    const char* Name;
    bool Overwrite;
    bool UseSaveDialog;
    bool FullDrive;  // the writer fails before it writes
    bool Saved;
  };
  const TCase Cases[] = {
      {"overwrite", true, false, false, true},
      // As the script runner's save line: the save dialog, outside the
      // file category.
      {"save dialog", false, true, false, true},
      {"failed write", true, false, true, false},
  };
  TMainForm& F = StartedWithBrowser();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("plan.mvk"), -1));
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    ShowCommandMenu(*F.MenuP);
    F.Current().Modified = true;
    if (C.UseSaveDialog) {
      Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&](QFileDialog& D) { D.selectFile(Dir.filePath("copy.mvk")); });
    }
    TFreeSpaceProbe Previous;
    if (C.FullDrive) {
      Previous = SetFreeSpaceProbe([](const QString&) { return int64_t{10}; });
      Ui.AnswerMessage(mvk::mrOk);
    }
    EXPECT_EQ(F.SaveDrawing(C.Overwrite, C.UseSaveDialog), C.Saved);
    if (C.FullDrive) SetFreeSpaceProbe(Previous);
    EXPECT_EQ(F.Current().Modified, !C.Saved);
    ExpectCommandMenu(*F.MenuP);
  }
}

// A save during an interrupt puts back the menu it found and leaves the
// interrupted command's saved menu for the interrupt's end.
TEST_F(SavePrompt, AnInterruptsSavedMenuOutlastsASave) {
  TMainForm& F = StartedWithBrowser();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("plan.mvk"), -1));
  ShowCommandMenu(*F.MenuP);
  F.MenuP->SaveMenuState();
  F.MenuP->SetMenu({}, true, QStringLiteral("◆拡大◆"), {0, 0, 0}, 7);
  F.Current().Modified = true;
  ASSERT_TRUE(F.SaveDrawing(true, false));
  EXPECT_EQ(F.MenuP->Prompt(), QStringLiteral("◆拡大◆"));
  EXPECT_EQ(F.MenuP->MenuLevel, 7);
  F.MenuP->RestoreMenuState();
  ExpectCommandMenu(*F.MenuP);
}

}  // namespace
