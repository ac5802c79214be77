// The sun-shadow panel: its parameters read back, the plane height refused
// when it is not a number, and the animation stepped by hand (no timing).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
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

// The latitude is a masked field: the digits typed over its text are the
// latitude, the marks stay where they are (an ordinary ° lands on the
// half-width one). One it cannot read is refused with a message, never
// replaced by the latitude before it; one outside Japan is refused too.
TEST_F(HikageDlgTest, TheLatitudeIsTheDigitsTyped) {
  const struct {
    const char* Keys;
    const char* Shown;
    double Latitude;     // 0: refused
    const char* Said;
  } Cases[] = {
      {"433000", "43\uFF9F30'00\"", 43.5, ""},
      {"40\u00B000'00\"", "40\uFF9F00'00\"", 40, ""},
      {"35\u00B041'30\"", "35\uFF9F41'30\"", 35 + 41 / 60.0 + 30 / 3600.0, ""},
      {"4", "4 \uFF9F  '  \"", 0, "緯度の値が不正です"},
      {"", "  \uFF9F  '  \"", 0, "緯度の値が不正です"},
      {"240000", "24\uFF9F00'00\"", 0, "日影規制は日本国内で"},
  };
  Panel.show();
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Keys);
    Panel.SetShadowParams(0xFFFFFF, 0, 40, 0);
    Panel.IdoME->setFocus();
    Panel.IdoME->selectAll();
    QTest::keyClick(Panel.IdoME, Qt::Key_Delete);
    QTest::keyClicks(Panel.IdoME, QString::fromUtf8(C.Keys));
    EXPECT_EQ(Panel.IdoME->displayText(), QString::fromUtf8(C.Shown));
    mvk::TScopedScriptedUi Ui;
    if (*C.Said) Ui.AnswerMessage(mvk::mrOk);
    double Declination = 9, Latitude = 9, Start = 9, End = 9, Step = 9, Height = 9;
    TColor Colour = 9;
    int Hokkaido = 9;
    const bool Taken = Panel.GetShadowParams(Declination, Latitude, Start, End, Step, Height, Colour, Hokkaido);
    EXPECT_EQ(Taken, C.Latitude != 0);
    EXPECT_EQ(Ui.Messages(), *C.Said ? QStringList{QString::fromUtf8(C.Said)} : QStringList());
    if (Taken) {
      EXPECT_NEAR(Latitude, C.Latitude, 1e-9);
    } else {
      // Refused whole: nothing read is handed on.
      EXPECT_EQ(Latitude, 9);
      EXPECT_EQ(Declination, 9);
      EXPECT_EQ(Height, 9);
      EXPECT_EQ(Panel.focusWidget(), Panel.IdoME);
    }
  }
}

// The panel shows the drawing's latitude to the second and its height to
// the millimetre; untouched, they are read back as the drawing keeps them.
TEST_F(HikageDlgTest, UntouchedFieldsGiveBackTheDrawingsValues) {
  const double Kept = 35.681234567, Height = 1.23456;
  Panel.SetShadowParams(0xFFFFFF, 23.45, Kept, Height);
  double Declination = 0, Latitude = 0, Start = 0, End = 0, Step = 0, Read = 0;
  TColor Colour = 0;
  int Hokkaido = 0;
  ASSERT_TRUE(Panel.GetShadowParams(Declination, Latitude, Start, End, Step, Read, Colour, Hokkaido));
  EXPECT_EQ(Latitude, Kept);
  EXPECT_EQ(Read, Height);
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
