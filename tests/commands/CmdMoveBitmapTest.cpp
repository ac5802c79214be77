// "ﾋﾞｯﾄﾏｯﾌﾟ" of the copy command on the engine with a fake window: the two
// corners, the utility dialog's answer, and the range band that must leave
// the screen whichever way the rectangle ends.

#include <QImage>
#include <vector>

#include "commands/CmdMove.h"
#include "operations/MvkOperations.h"
#include "tests/commands/EngineFixture.h"

namespace {

const QString kBitmapStartPrompt = QStringLiteral("◆クリップボードにビットマップで複写◆　範囲始点ﾏｳｽ指示");
const QString kBitmapEndPrompt = QStringLiteral("◆クリップボードにビットマップで複写◆　範囲終点ﾏｳｽ指示");
const QString kCopyTopPrompt = QStringLiteral("◆複写範囲　始点ﾏｳｽ指示◆　(L)線類 /(R)線類＋文字");

class CmdMoveBitmapTest : public EngineTest {
 protected:
  CmdMoveBitmapTest() {
    Dispatcher.AddHandler(std::make_unique<TCmdMove>(), {TCmdMove::MoveCategory, TCmdMove::CopyCategory});
  }
  void ClickPixel(QPoint P, int Button = 1) {
    State.MousePixel = P;
    Send(MenuP.MenuLevel * 10 + Button);
  }
  // A mouse move as the window handles it: the band of the running mode
  // comes off at the old point and is drawn at the new one.
  void MoveTo(QPoint P) {
    State.MousePixel = P;
    const TFPoint At = Host.Model.ScreenToWorld(P);
    if (State.RubberMode != 1) DrawBandOf(Host.Model, State, Host.Inv, State.CurrentPoint);
    State.RubberMode = 0;
    State.CurrentPoint = At;
    DrawBandOf(Host.Model, State, Host.Inv, At);
  }
  // The copy category at its first corner, then a rectangle dragged from
  // (40, 50) to (120, 90) with its band on the screen.
  void SpanRectangle() {
    Choose(TCmdMove::CopyCategory);
    Send(8);
    ASSERT_EQ(MenuP.MenuLevel, 8);
    EXPECT_EQ(MenuP.Prompt(), kBitmapStartPrompt);
    ClickPixel({40, 50}, 2);
    ASSERT_EQ(MenuP.MenuLevel, 81);
    EXPECT_EQ(MenuP.Prompt(), kBitmapEndPrompt);
    EXPECT_EQ(State.CmdMode, 35);
    EXPECT_EQ(State.BitmapCopyCorner, QPoint(40, 50));
    MoveTo({100, 70});
    MoveTo({120, 90});
    ASSERT_NE(Host.Model.Screen, Blank);
  }

  QImage Blank = Host.Model.Screen.copy();
};

struct TEndCase {
  const char* Name;
  int Event;        // at level 81: a click (811) or Esc (-81)
  bool Confirmed;   // the dialog's answer
  int Level;        // the menu afterwards
  bool CursorBack;  // the category's cursor set again
};

class CmdMoveBitmapEndTest : public CmdMoveBitmapTest, public testing::WithParamInterface<TEndCase> {};

TEST_P(CmdMoveBitmapEndTest, TheBandLeavesTheScreenAndTheStepFollowsTheAnswer) {
  const TEndCase& Case = GetParam();
  Host.UtilityDialogAnswer = Case.Confirmed;
  SpanRectangle();
  Host.Cursors.clear();
  Send(Case.Event);
  EXPECT_EQ(Host.UtilityDialogs, Case.Event == -81 ? std::vector<int>{} : std::vector<int>{3});
  EXPECT_EQ(MenuP.MenuLevel, Case.Level);
  EXPECT_EQ(State.CmdMode, 0);
  EXPECT_EQ(State.RubberMode, 1);
  EXPECT_TRUE(Host.Model.Screen == Blank);
  EXPECT_EQ(Host.Cursors, Case.CursorBack ? std::vector<int>{TCmdMove::CopyCategory} : std::vector<int>{});
  if (Case.Level == 0) {
    EXPECT_EQ(MenuP.Prompt(), kCopyTopPrompt);
    EXPECT_EQ(Caption(8), QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ"));
  } else {
    EXPECT_EQ(MenuP.Prompt(), kBitmapStartPrompt);
    // A new rectangle starts from the new first corner.
    ClickPixel({10, 20});
    EXPECT_EQ(State.BitmapCopyCorner, QPoint(10, 20));
    EXPECT_EQ(MenuP.MenuLevel, 81);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, CmdMoveBitmapEndTest,
                         testing::Values(TEndCase{"Copied", 811, true, 0, false},
                                         TEndCase{"Cancelled", 811, false, 8, true},
                                         TEndCase{"Esc", -81, true, 8, true}),
                         [](const testing::TestParamInfo<TEndCase>& Info) { return std::string(Info.param.Name); });

TEST_F(CmdMoveBitmapTest, EscAtTheFirstCornerReturnsToTheCopyTopMenu) {
  Choose(TCmdMove::CopyCategory);
  Send(8);
  Send(-8);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(MenuP.Prompt(), kCopyTopPrompt);
  EXPECT_EQ(State.CmdMode, 0);
}

// The item belongs to the plain copy only: the move category and the cut
// copy ignore its number.
TEST_F(CmdMoveBitmapTest, MoveAndCutCopyIgnoreTheItem) {
  Choose(TCmdMove::MoveCategory);
  Send(8);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  Choose(TCmdMove::CopyCategory);
  State.CutCopyMode = 1;
  const QString CutPrompt = MenuP.Prompt();
  Send(8);
  EXPECT_EQ(MenuP.MenuLevel, 0);
  EXPECT_EQ(MenuP.Prompt(), CutPrompt);
  EXPECT_TRUE(Host.UtilityDialogs.empty());
}

}  // namespace
