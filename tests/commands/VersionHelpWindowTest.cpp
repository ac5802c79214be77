// The file category's version and help items in a real main window with the
// command engine installed, pressed as the keyboard's digits press them.

#include <QLabel>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/MenuPanel.h"
#include "tests/commands/EngineWindowFixture.h"

namespace {

// The dialog library as the window sees it: the version box is shown and
// closed before the call returns, so what remains is the text it showed.
class TVersionBoxRecorder : public TDialogLibrary {
 public:
  explicit TVersionBoxRecorder(std::vector<std::string>& Shown) : Shown(Shown) {}
  void AboutBoxExec(const std::string& Version) override { Shown.push_back(Version); }

 private:
  std::vector<std::string>& Shown;
};

class VersionHelpWindow : public EngineWindowTest {
 protected:
  TMainForm& Start() {
    return StartWithEngine([this](TMainForm& F) {
      F.Services().DialogLibrary = std::make_unique<TVersionBoxRecorder>(Shown);
    });
  }
  QString Caption(int Tag) const { return Form->MenuP->ItemLabels(Tag)->text().mid(1); }

  std::vector<std::string> Shown;
};

TEST_F(VersionHelpWindow, TheVersionItemShowsTheVersionBoxAndTheTopMenuStays) {
  TMainForm& F = Start();
  ASSERT_EQ(Caption(5), "ﾊﾞｰｼﾞｮﾝ情報");
  F.MenuP->ClickItem(5);
  EXPECT_EQ(Shown, std::vector<std::string>{"2.70"});
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
  EXPECT_EQ(Caption(1), "ファイル(L)");
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

// The program comes without help pages: the help item says so in a box
// instead of doing nothing.
TEST_F(VersionHelpWindow, TheHelpItemSaysInABoxThatTheHelpIsNotInstalled) {
  TMainForm& F = Start();
  ASSERT_EQ(Caption(6), "MORVEKﾍﾙﾌﾟ");
  Ui.ClearCalls();
  Ui.AnswerMessage(mvk::mrOk);
  F.MenuP->ClickItem(6);
  ASSERT_EQ(Ui.Messages(), QStringList{"MORVEKのヘルプはインストールされていません。"});
  const auto Box = std::find_if(Ui.Calls().begin(), Ui.Calls().end(),
                                [](const mvk::TUiCall& Call) { return Call.Kind == mvk::TUiCallKind::MessageBox; });
  EXPECT_EQ(Box->Caption, "MORVEKﾍﾙﾌﾟ");
  EXPECT_EQ(Box->Buttons, mvk::TMsgButtons::Ok);
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
  EXPECT_EQ(Caption(1), "ファイル(L)");
  EXPECT_TRUE(Shown.empty());
}

}  // namespace
