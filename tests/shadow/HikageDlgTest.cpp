// The sun-shadow panel: its parameters read back, the plane height refused
// when it is not a number, and the animation stepped by hand (no timing).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <map>

#include "shadow/HikageDlg.h"
#include "shadow/ShadowSun.h"
#include "tests/support/ScriptedUi.h"

namespace {

class HikageDlgTest : public ::testing::Test {
 protected:
  void Animate(bool* Alive = nullptr) {
    Panel.SetLayoutKind(3);
    Panel.SetAnimation(
        49, [this](int Frame) { ++Drawn[Frame]; }, [Alive] { return Alive == nullptr || *Alive; });
  }
  THiKageDlg Panel;
  std::map<int, int> Drawn;  // XOR draws per frame: even means not shown
};

TEST_F(HikageDlgTest, ParametersReadBack) {
  Panel.SetShadowParams(0x0000FF, -23.45, 35 + 41 / 60.0, 4);
  EXPECT_EQ(Panel.ColorP->text(), QStringLiteral("影の色"));
  double Declination = 0, Latitude = 0, Start = 0, End = 0, Step = 0, Height = 0;
  TColor Colour = 0;
  int Hokkaido = -1;
  ASSERT_TRUE(Panel.GetShadowParams(Declination, Latitude, Start, End, Step, Height, Colour, Hokkaido));
  EXPECT_DOUBLE_EQ(Declination, -23.45);
  EXPECT_NEAR(Latitude, 35 + 41 / 60.0, 1 / 3600.0);
  EXPECT_DOUBLE_EQ(Start, -60);
  EXPECT_DOUBLE_EQ(End, 60);
  EXPECT_DOUBLE_EQ(Step, 15);
  EXPECT_DOUBLE_EQ(Height, 4);
  EXPECT_EQ(Colour, 0x0000FFu);
  EXPECT_EQ(Hokkaido, 0);
}

TEST_F(HikageDlgTest, PlaneHeightThatIsNoNumberIsRefused) {
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  Panel.BaseHEdit->setText(QStringLiteral("abc"));
  double Height = 7;
  EXPECT_FALSE(Panel.GetBaseHeight(Height));
  EXPECT_DOUBLE_EQ(Height, 7);
  EXPECT_EQ(Ui.Transcript(), QStringList({"beep", QStringLiteral("message: 不正な数値です")}));
}

// The command reads the height as leaving the edit judges it: a number the
// edit refuses is refused when read, with one box, and the height before
// stays.
TEST_F(HikageDlgTest, PlaneHeightIsReadAsTheEditJudgesIt) {
  const struct {
    const char* Typed;
    bool Taken;
    const char* Said;
  } Cases[] = {{"100", true, ""},       {"-100", true, ""},   {" 12.5 ", true, ""},
               {"100.001", false, "許容範囲外の数値です"}, {"-1e9", false, "許容範囲外の数値です"},
               {"1e300", false, "許容範囲外の数値です"},   {"inf", false, "不正な数値です"},
               {"nan", false, "不正な数値です"},          {"", false, "不正な数値です"},
               {"1,5", false, "不正な数値です"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed);
    mvk::TScopedScriptedUi Ui;
    if (!C.Taken) Ui.AnswerMessage(mvk::mrOk);
    Panel.BaseHEdit->setText(QString::fromUtf8(C.Typed));
    double Height = 7;
    EXPECT_EQ(Panel.GetBaseHeight(Height), C.Taken);
    if (C.Taken) {
      EXPECT_DOUBLE_EQ(Height, QString::fromUtf8(C.Typed).trimmed().toDouble());
      EXPECT_TRUE(Ui.Transcript().isEmpty());
    } else {
      EXPECT_DOUBLE_EQ(Height, 7);
      EXPECT_EQ(Ui.Transcript(), QStringList({"beep", QStringLiteral("message: ") + QString::fromUtf8(C.Said)}));
    }
  }
}

TEST_F(HikageDlgTest, FullPlaybackEndsWithNoFrameShown) {
  Animate();
  Panel.PlayButtonClick(0);
  EXPECT_TRUE(Panel.Playing());
  for (int i = 0; i < 49; ++i) Panel.Tick();
  EXPECT_EQ(Panel.Frame(), 48);
  Panel.Tick();
  EXPECT_EQ(Panel.Frame(), -1);
  EXPECT_FALSE(Panel.Playing());
  EXPECT_EQ(Panel.TimeBarPosition(), -600);
  ASSERT_EQ(Drawn.size(), 49u);
  for (const auto& [Frame, Count] : Drawn) EXPECT_EQ(Count, 2) << Frame;
}

TEST_F(HikageDlgTest, StepForwardToTheLastFrame) {
  Animate();
  for (int i = 0; i < 48; ++i) Panel.PlayButtonClick(2);
  EXPECT_EQ(Panel.Frame(), 47);
  EXPECT_TRUE(Panel.PlayPSB->isEnabled());
  Panel.PlayButtonClick(2);
  EXPECT_EQ(Panel.Frame(), 48);
  EXPECT_FALSE(Panel.PlayPSB->isEnabled());
  EXPECT_EQ(Panel.TimeBarPosition(), -600 + 25 * 48);
  Panel.PlayButtonClick(3);
  EXPECT_EQ(Panel.Frame(), 47);
}

TEST_F(HikageDlgTest, TimerStopsWhenTheDrawingIsGone) {
  bool Alive = true;
  Animate(&Alive);
  Panel.PlayButtonClick(0);
  Panel.Tick();
  Alive = false;
  Panel.Tick();
  EXPECT_FALSE(Panel.Playing());
  EXPECT_EQ(Panel.Frame(), -1);
  Panel.SetLayoutKind(1);
  EXPECT_FALSE(Panel.Playing());
}

}  // namespace
