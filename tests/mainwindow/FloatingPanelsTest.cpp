// The hatch, measurement and dimension panels, and the window opening them
// fresh each time: the hatch strip as the parallel lines' preset row or as
// the hatch step's own strip.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/MvkList.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/panels/HachPanel.h"
#include "mainwindow/panels/InfoPanel.h"
#include "mainwindow/panels/SunpouPanel.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/WholeText.h"

namespace {

// Drives one hatch strip without a main window. The tests read Values after typing to see what the
// panel stored, so Values is declared before Panel and outlives it. Ui stands first of all, so
// that the message boxes are scripted for the panel's whole life.
class HatchPanelTest : public ::testing::Test {
 protected:
  HatchPanelTest() {
    // Six different numbers, so that a box storing into the wrong slot shows up at once. Index 1
    // is the pitch of 5; kind 3 edits the 90 at index 3, kind 4 the 10 and 20 at indexes 4 and 5.
    // Count is kept apart from the array.
    Values.Values = {45.0f, 5.0f, 1.0f, 90.0f, 10.0f, 20.0f};
    Values.Count = 100;
  }
  // Sets the text and calls the exit handler directly, so neither focus nor a visible window is
  // needed. The result tells whether the entry was taken.
  bool Type(QLineEdit* Edit, const char* Text) {
    Edit->setText(QString::fromUtf8(Text));
    return Panel.EditExit(Edit);
  }
  mvk::TScopedScriptedUi Ui;
  THatchValues Values;
  THachP Panel{Values};
};

TEST_F(HatchPanelTest, AnglesAreTakenIntoOneTurn) {
  // Whole turns are taken off: 1085 - 3 * 360 = 5, and 720 comes out as 0 rather than 360. The
  // text has three decimals, padded with blanks to at least six characters, hence " 5.000" but
  // "359.500".
  const std::pair<const char*, const char*> Cases[] = {
      {"365", " 5.000"}, {"720", " 0.000"}, {"1085", " 5.000"}, {"0", " 0.000"}, {"359.5", "359.500"}};
  for (const auto& [Typed, Shown] : Cases) {
    EXPECT_TRUE(Type(Panel.HachAngleEdit, Typed)) << Typed;
    EXPECT_EQ(Panel.HachAngleEdit->text(), QString::fromUtf8(Shown)) << Typed;
  }
  // The stored value is that of the last case, so the angle reaches Values and not just the box.
  EXPECT_FLOAT_EQ(Values.Values[hvAngle], 359.5f);
}

TEST_F(HatchPanelTest, ZeroAndDecimalCountsAreRefused) {
  // One answer is queued for each box expected; the list at the end then shows which refusal gave
  // which message: 0 as out of range, 12.5 as no valid number.
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(Type(Panel.HachPichEdit, "0"));
  EXPECT_FLOAT_EQ(Values.Values[hvPitch], 5.0f);
  // Kind 5 works by count: the angle and pitch boxes go grey and the third box shows Count, padded
  // to six characters.
  Panel.SpeedButton2Click(5);
  EXPECT_FALSE(Panel.HachAngleEdit->isEnabled());
  EXPECT_FALSE(Panel.HachPichEdit->isEnabled());
  EXPECT_EQ(Panel.HachLineDEdit->text(), QStringLiteral("   100"));
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(Type(Panel.HachLineDEdit, "12.5"));
  EXPECT_EQ(Values.Count, 100);
  EXPECT_TRUE(Type(Panel.HachLineDEdit, "250"));
  EXPECT_EQ(Values.Count, 250);
  EXPECT_EQ(Ui.Messages(), QStringList({"許容範囲外の数値です", "不正な数値です"}));
}

// The hostile values typed into the pitch and angle boxes: what is no
// number, what a single cannot hold, and (pitch) what is not above 0 are
// refused with one box, the value kept; nothing is read as another number.
TEST_F(HatchPanelTest, HostileValuesAreRefusedWithOneBoxAndChangeNothing) {
  // A single reaches about 3.4e38, so 1e41 is a valid double that doesn't fit, while 1e400
  // overflows the double too. 1e-30 is tiny but still above 0 as a single, so even the pitch takes
  // it. 0, -0 and -5 part the two boxes: they are fine as angles but not as pitches.
  const struct {
    const char* Typed;
    bool PitchTaken, AngleTaken;
  } Cases[] = {
      {"1e41", false, false},  {"-1e41", false, false}, {"nan", false, false},  {"inf", false, false},
      {"1e400", false, false}, {"0x10", false, false},  {"1,5", false, false},  {"", false, false},
      {"abc", false, false},   {"0", false, true},      {"-0", false, true},    {"-5", false, true},
      {"1e-30", true, true},   {"1e9", true, true},     {"2.5", true, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed);
    for (QLineEdit* Edit : {Panel.HachPichEdit, Panel.HachAngleEdit}) {
      const bool Taken = Edit == Panel.HachPichEdit ? C.PitchTaken : C.AngleTaken;
      const THatchValues Before = Values;
      // Forgets the messages of the earlier cases, so that the count below is this entry's alone:
      // one for a refusal, none for a value taken.
      Ui.ClearCalls();
      if (!Taken) Ui.AnswerMessage(mvk::mrOk);
      EXPECT_EQ(Type(Edit, C.Typed), Taken);
      EXPECT_EQ(Ui.Messages().size(), Taken ? 0 : 1);
      if (!Taken) {
        EXPECT_EQ(Values.Values, Before.Values);
      }
      // Checked after entries that were taken as well: no infinity or NaN may reach any of the six
      // values.
      for (const float V : Values.Values) EXPECT_TRUE(std::isfinite(V));
      EXPECT_GT(Values.Values[hvPitch], 0.0f);
    }
  }
}

// Keys typed into a box as the keyboard gives them: every key stays however
// many are typed, Enter leaves the box and the entry is judged whole, and
// the box shows the value the hatching uses.
TEST_F(HatchPanelTest, TypedKeysAreKeptAndTheValueUsedIsShown) {
  Panel.show();
  // Key and focus handling depend on the window being active, so the test waits for that before it
  // types.
  Panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
  const QString Count = QStringLiteral("点数は1から99999までです");
  const struct {
    int Kind;
    QLineEdit* Box;
    const char* Keys;
    // A refused entry stays exactly as typed. One that is taken is formatted anew: 99999 is padded
    // to six characters, and a pitch of 5 gains a decimal as "   5.0", while 0.05 keeps both of
    // its own.
    const char* Shown;    // after Enter
    QString Message;      // empty: taken
  } Cases[] = {
      {5, Panel.HachLineDEdit, "2000000000", "2000000000", Count},
      {5, Panel.HachLineDEdit, "0", "0", Count},
      {5, Panel.HachLineDEdit, "99999", " 99999", {}},
      {1, Panel.HachLineDEdit, "12.345", "12.345", {}},
      {0, Panel.HachPichEdit, "1234567890123", "1234567890123", QStringLiteral("許容範囲外の数値です")},
      {0, Panel.HachPichEdit, "0.05", "  0.05", {}},
      {0, Panel.HachPichEdit, "5", "   5.0", {}},
      {0, Panel.HachAngleEdit, "12.3456", "12.3456", {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Keys);
    // The same box serves several kinds, so the kind is chosen before the snapshot: HachLineDEdit
    // holds the count under kind 5 and the line spacing under kind 1.
    Panel.SpeedButton2Click(C.Kind);
    const THatchValues Before = Values;
    Ui.ClearCalls();
    if (!C.Message.isEmpty()) Ui.AnswerMessage(mvk::mrOk);
    C.Box->setFocus();
    QTest::keyClicks(C.Box, QString::fromUtf8(C.Keys));
    QTest::keyClick(C.Box, Qt::Key_Return);
    EXPECT_EQ(C.Box->text(), QString::fromUtf8(C.Shown));
    EXPECT_EQ(Ui.Messages(), C.Message.isEmpty() ? QStringList() : QStringList({C.Message}));
    if (!C.Message.isEmpty()) {
      EXPECT_EQ(Values.Values, Before.Values);
      EXPECT_EQ(Values.Count, Before.Count);
      // The box keeps the keyboard with its text selected for a new try,
      // which replaces it.
      EXPECT_EQ(QApplication::focusWidget(), C.Box);
      EXPECT_EQ(C.Box->selectedText(), C.Box->text());
      // 1 is valid both as a count and as a pitch, the two entries refused here. Were the old text
      // not replaced, the box would read something like 20000000001.
      QTest::keyClicks(C.Box, QStringLiteral("1"));
      QTest::keyClick(C.Box, Qt::Key_Return);
      EXPECT_EQ(C.Box->text().trimmed().toDouble(), 1.0);
    }
  }
  // The retries stored 1 for a while; the later valid cases overwrite it, so 99999 and a pitch of
  // 5 are what must remain.
  EXPECT_EQ(Values.Count, 99999);
  EXPECT_EQ(Values.Values[hvLineSpacing], 12.345f);
  EXPECT_EQ(Values.Values[hvPitch], 5.0f);
  EXPECT_EQ(Values.Values[hvAngle], 12.3456f);
}

TEST_F(HatchPanelTest, BoxesStoreByKind) {
  // Under kind 4 the pitch box writes index 4 and the line box index 5, leaving the ordinary pitch
  // of 5 alone. Under kind 3 the line box writes index 3. Options[0] keeps the kind chosen last.
  Panel.SpeedButton2Click(4);
  EXPECT_EQ(Panel.HachLabel2->text(), QStringLiteral("縦間隔:"));
  EXPECT_TRUE(Type(Panel.HachPichEdit, "12"));
  EXPECT_TRUE(Type(Panel.HachLineDEdit, "7"));
  Panel.SpeedButton2Click(3);
  EXPECT_EQ(Panel.HachLineDEdit->text(), QStringLiteral("90.000"));
  EXPECT_TRUE(Type(Panel.HachLineDEdit, "60"));
  EXPECT_EQ(Values.Values, (std::array<float, 6>{45.0f, 5.0f, 1.0f, 60.0f, 12.0f, 7.0f}));
  EXPECT_EQ(Values.Options[0], 3);
}

TEST_F(HatchPanelTest, PresetRowSkipsItsOwnShowClick) {
  std::vector<int> Chosen;
  Panel.OnPresetClick = [&Chosen](int Preset) { Chosen.push_back(Preset); };
  const std::array<Extended, 6> Presets{910, 1820, 2730, 3640, 4550, 5460};
  // The presets are set before the panel is shown, because showing is what triggers the click that
  // must not be reported. Only the explicit click on 3 may reach OnPresetClick.
  Panel.ShowPresets(Presets);
  EXPECT_EQ(Panel.Buttons[1]->text(), QStringLiteral("1820.000"));
  EXPECT_TRUE(Panel.HachAngleEdit->isHidden());
  Panel.show();  // clicks a button itself
  Panel.SpeedButton2Click(3);
  EXPECT_EQ(Chosen, std::vector<int>{3});
}

// The tests change State and InvScale after the panel is built and expect the next TaniChange to
// show the effect. Both are therefore declared ahead of Panel, which works on them for as long as
// it lives.
class InfoPanelTest : public ::testing::Test {
 protected:
  mvk::TScopedScriptedUi Ui;
  TMeasureState State;
  int32_t Mode = 0;
  Extended InvScale = 1;
  TInfoP Panel{State, Mode, InvScale};
};

// In every mode the captions and both buttons ("クリアー", "一覧表") show
// whole, and nothing lies beyond the strip.
TEST_F(InfoPanelTest, EveryCaptionShowsWholeInEveryMode) {
  for (int M = 0; M <= 4; ++M) {
    Panel.SetMode(M);
    EXPECT_EQ(mvk::test::CutCaptions(Panel), QStringList()) << "mode " << M;
    // Only direct children are compared, since a widget's geometry is given in its parent's
    // coordinates; that of a deeper child could not be held against the panel's own rectangle.
    for (const QWidget* W : Panel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(Panel.rect().contains(W->geometry())) << W->metaObject()->className();
    }
  }
  const QRect Clear = Panel.ClearBtn->geometry();
  EXPECT_FALSE(Clear.intersects(Panel.HyouBtn->geometry()));
  EXPECT_FALSE(Clear.intersects(Panel.KakudoLabel->geometry()));
}

TEST_F(InfoPanelTest, LengthsByUnitDecimalsAndRounding) {
  Panel.SetMode(0);
  // 1234.5625 is exact in binary, so three decimals meet a true half: rounding 0 goes away from
  // zero to .563, 1 goes down to .562 and 2 up to .563. Unit 1 divides by 10 (123.45625), unit 2
  // by 1000 (1.2345625).
  State.MeasureResult.Value1 = 1234.5625L;
  Panel.ShousuUD->setValue(3);
  struct Case {
    int Unit;
    int Rounding;
    const char* Shown;
  };
  for (const Case& C : {Case{0, 0, "1,234.563"}, Case{0, 1, "1,234.562"}, Case{0, 2, "1,234.563"}, Case{1, 0, "123.456"},
                        Case{2, 0, "1.235"}}) {
    Panel.Tani->setCurrentIndex(C.Unit);
    Panel.Marume->setCurrentIndex(C.Rounding);
    // The result was written straight into State, and a combo box set to the index it already has
    // sends no change signal, so the refresh is called by hand.
    Panel.TaniChange();
    EXPECT_EQ(Panel.ChokuKyori->text(), QString::fromUtf8(C.Shown)) << C.Unit << "/" << C.Rounding;
  }
  // The settings outlive the panel.
  EXPECT_EQ(State.MeasureUnit, 2);
  EXPECT_EQ(State.MeasureDecimals, 3);
}

// A length measured between single-precision points far out on the sheet
// is exact to what those points hold: at any scale a length drawn exact
// reads as itself, rounded down or up, and an exact half rounds away.
TEST_F(InfoPanelTest, ExactLengthsReadAsThemselvesAtEveryScaleAndPlace) {
  struct Case {
    Extended Inv;  // 1 / scale
    TFPoint A, B;
    int Decimals;
    int Rounding;  // 0 half away, 1 down, 2 up
    const char* Shown;
  };
  // The shown length is the measured one divided by Inv. In the first case 273.77 is held as a
  // single slightly too low, the difference is about 3.769989 and the quotient 3769.989; plain
  // rounding down would show 3,769 instead of 3,770. The last two cases give 10.005 / 0.01 =
  // 1000.5, the half that must go away from zero to 1,001 on either side of the origin.
  const Case Cases[] = {
      {0.001L, {270.0f, 60.0f}, {273.77f, 60.0f}, 0, 1, "3,770"},
      {0.001L, {-270.0f, -160.0f}, {-270.0f, -165.86f}, 0, 2, "5,860"},
      {0.005L, {70.3f, 20.0f}, {81.7f, 20.0f}, 1, 1, "2,280.0"},
      {0.005L, {-181.7f, 90.0f}, {-170.3f, 90.0f}, 1, 2, "2,280.0"},
      {1.0L / 7, {150.0f, 100.0f}, {153.7f, 100.0f}, 2, 1, "25.90"},
      {1.0L, {200.0f, 140.0f}, {200.0f, 143.217f}, 3, 2, "3.217"},
      {0.01L, {200.0f, 100.0f}, {210.005f, 100.0f}, 0, 0, "1,001"},
      {0.01L, {-210.005f, -100.0f}, {-200.0f, -100.0f}, 0, 0, "1,001"},
  };
  Panel.SetMode(0);
  for (const Case& C : Cases) {
    InvScale = C.Inv;
    State.MeasureValues = {TSurveyValue{C.A, {}, 0, 0}, TSurveyValue{C.B, {}, 0, 0}};
    // Widened before the subtraction, so that the only error left is the one already in the
    // single-precision points.
    const Extended Dx = static_cast<Extended>(C.B.X) - C.A.X, Dy = static_cast<Extended>(C.B.Y) - C.A.Y;
    State.MeasureResult.Value1 = std::sqrt(Dx * Dx + Dy * Dy);
    // The total equals the single length, so both fields must show the same text and round alike.
    State.MeasureTotal = State.MeasureResult.Value1;
    Panel.ShousuUD->setValue(C.Decimals);
    Panel.Tani->setCurrentIndex(0);
    Panel.Marume->setCurrentIndex(C.Rounding);
    Panel.TaniChange();
    EXPECT_EQ(Panel.ChokuKyori->text(), QString::fromUtf8(C.Shown)) << C.Shown << " mode " << C.Rounding;
    EXPECT_EQ(Panel.Ruikei->text(), QString::fromUtf8(C.Shown)) << C.Shown << " mode " << C.Rounding;
  }
}

TEST_F(InfoPanelTest, AreaModeRefusesMillimetres) {
  Panel.SetMode(1);
  // A square of 1000 by 1000, its corners in the last two fields of each value. The area of
  // 1,000,000 shows as 1.000 in unit 2 (divided by 1000 squared) and as 10,000.000 in unit 1
  // (divided by 10 squared).
  State.MeasureValues = {{{}, {}, 0, 0}, {{}, {}, 1000, 0}, {{}, {}, 1000, 1000}, {{}, {}, 0, 1000}};
  // Unit 0 is not accepted for areas: the panel beeps and moves the choice to unit 2 by itself.
  Panel.Tani->setCurrentIndex(0);
  EXPECT_EQ(Panel.Tani->currentIndex(), 2);
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Panel.Kakudo->text(), QStringLiteral("1.000"));
  Panel.Tani->setCurrentIndex(1);
  EXPECT_EQ(Panel.Kakudo->text(), QStringLiteral("10,000.000"));
  // A single point encloses nothing, and the area is 0 rather than an error.
  State.MeasureValues.resize(1);
  EXPECT_EQ(Panel.MeasureArea(), 0);
}

TEST_F(InfoPanelTest, SlopeTenthsRoundHalfToEvenAndRecomputeHeights) {
  Panel.SetMode(4);
  // The third field holds the length of each leg, and heights follow from the running sum: the
  // last point lies at 100 + 300 = 400.
  State.MeasureValues = {{{}, {}, 0, 0}, {{}, {}, 100, 0}, {{}, {}, 300, 0}};
  // The slope is kept in whole tenths: 2.25 is 22.5 tenths, and the half goes to the even 22. The
  // height of the last point is then 0.022 * 400 = 8.8, computed from the rounded slope and not
  // from the typed one.
  EXPECT_TRUE(Panel.TakeSlopeText(QStringLiteral("2.25")));
  EXPECT_EQ(State.MeasureSlope, 22);
  EXPECT_EQ(Panel.KakudoShu->currentText(), QStringLiteral("  2.2"));
  EXPECT_DOUBLE_EQ(static_cast<double>(State.MeasureValues[2].Value2), 0.022 * 400);
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(Panel.TakeSlopeText(QStringLiteral("abc")));
  EXPECT_EQ(State.MeasureSlope, 22);
  EXPECT_EQ(Ui.Messages(), QStringList({"不正な数値です"}));
}

TEST(SunpouPanel, PairsAndChoicesGoToTheirHomes) {
  // The panel gets pointers to these variables, so they are declared before it. D1 and D2 differ
  // while L1 and L2 are alike, so the first offset tells which pair is in use.
  int32_t D1 = 5, D2 = 0, L1 = 15, L2 = 15;
  std::array<Extended, 2> Offsets{};
  uint8_t EndMark = 1, Unit = 0, Decimals = 2, Direction = 0;
  TSunpouP P({{&D1, &D2}, {&L1, &L2}, &Offsets, &EndMark, &Unit, &Decimals, &Direction});
  EXPECT_EQ(P.EndMark->currentIndex(), 1);
  EXPECT_EQ(P.SKeta->currentIndex(), 2);
  P.UsePair(2);
  EXPECT_EQ(Offsets, (std::array<Extended, 2>{0, 15}));
  // Edits[2] belongs to the second pair's D2. As that pair is in use, the change must reach
  // Offsets as well as the variable.
  P.Edits[2]->setValue(8);
  EXPECT_EQ(D2, 8);
  EXPECT_EQ(Offsets[0], 8);
  P.TextAType->setCurrentIndex(1);
  EXPECT_EQ(Direction, 1);
}

using FloatingPanelsTest = MainFormTest;

TEST_F(FloatingPanelsTest, HidingFreesAndShowingStartsFresh) {
  TMainForm& F = Started();
  // The second argument picks the form: 0 gives the preset row, 1 the hatch strip.
  F.ShowHatchPanel(true, 0);
  ASSERT_NE(F.HachP, nullptr);
  EXPECT_TRUE(F.HachP->IsPresetRow());
  EXPECT_EQ(F.HachP->height(), 22);
  F.ShowHatchPanel(false, 0);
  EXPECT_EQ(F.HachP, nullptr);
  // Set before the strip opens, since a fresh strip takes its kind from the running command's
  // option.
  F.Command().CmdOption = 4;
  F.ShowHatchPanel(true, 1);
  EXPECT_FALSE(F.HachP->IsPresetRow());
  EXPECT_EQ(F.HachP->property("Tag").toInt(), 4);
  // Each category switch must both close the panel of the one before and open its own; 0 leaves
  // none open.
  F.ShowCategoryPanels(29);
  EXPECT_EQ(F.HachP, nullptr);
  ASSERT_NE(F.InfoP, nullptr);
  EXPECT_EQ(F.InfoP->RuikeiLabel->text(), QStringLiteral("累計距離："));
  F.ShowCategoryPanels(27);
  EXPECT_EQ(F.InfoP, nullptr);
  EXPECT_NE(F.SunpouP, nullptr);
  F.ShowCategoryPanels(0);
  EXPECT_EQ(F.SunpouP, nullptr);
}

// The strip's form after a category switch or the hatch step's start.
enum class THatchForm { None, Presets, Hatch };

// GoogleTest finds this by argument-dependent lookup and uses it to print a failed comparison. The
// names are indexed by the enumerator's value, so they must stay in the enum's order.
void PrintTo(THatchForm Form, std::ostream* Out) {
  static const char* const kNames[] = {"none", "presets", "hatch"};
  *Out << kNames[static_cast<int>(Form)];
}

// A missing panel counts as a form of its own, so callers can compare without testing the pointer
// first.
THatchForm FormOf(const THachP* P) {
  if (P == nullptr) return THatchForm::None;
  return P->IsPresetRow() ? THatchForm::Presets : THatchForm::Hatch;
}

TEST_F(FloatingPanelsTest, OnlyTheParallelCategoryShowsThePresetRowAndEveryOpeningIsFresh) {
  TMainForm& F = Started();
  // The first two distances reappear as the captions "100.000" and "250.500", which shows that the
  // row is filled from the settings.
  F.SettingsRecord().LDistances = {100, 250.5L, 3000, 4, 5, 6};
  constexpr int kHatchStart = -1;  // the hatch step opening its strip
  // The steps run in sequence on one window, each starting from the strip the one before left.
  const std::pair<int, THatchForm> Steps[] = {
      {9, THatchForm::Presets},          {kHatchStart, THatchForm::Hatch},  // out of the preset row
      {9, THatchForm::Presets},          {9, THatchForm::Presets},           // chosen again
      {4, THatchForm::None},             {kHatchStart, THatchForm::Hatch},
      {kHatchStart, THatchForm::Hatch},  {5, THatchForm::None},
  };
  for (const auto& [Step, Expected] : Steps) {
    if (Step == kHatchStart) {
      F.ShowHatchPanel(true, 1);
    } else {
      F.ShowCategoryPanels(Step);
    }
    // An assertion that ends the test, because the checks below go through HachP.
    ASSERT_EQ(FormOf(F.HachP), Expected) << Step;
    if (Expected == THatchForm::None) continue;
    const bool Presets = Expected == THatchForm::Presets;
    EXPECT_EQ(F.HachP->height(), Presets ? 22 : 27) << Step;
    EXPECT_EQ(F.HachP->HachAngleEdit->isHidden(), Presets) << Step;
    EXPECT_EQ(F.HachP->Buttons[0]->text(), Presets ? QStringLiteral("100.000") : QStringLiteral("斜線")) << Step;
    EXPECT_EQ(F.HachP->Buttons[1]->text(), Presets ? QStringLiteral("250.500") : QStringLiteral("二重")) << Step;
    // Hatch kinds are buttons that stay down; a preset is a plain push button that can be clicked
    // again and again.
    EXPECT_EQ(F.HachP->Buttons[5]->isCheckable(), !Presets) << Step;
  }
}

// The stand-in engine, remembering the items the window raises.
class TItemRecorder : public TCommandDispatcher {
 public:
  // Notes the item, then passes it on, so the base class still handles it as usual.
  void MenuPItemClick(TCommandContext& Context, const TItemClick& Click) override {
    Clicks.push_back({Click.Index, Click.Value1});
    TCommandDispatcher::MenuPItemClick(Context, Click);
  }
  std::vector<std::pair<int32_t, Extended>> Clicks;
};

TEST_F(FloatingPanelsTest, PresetButtonsFeedTheRunningFixedDistanceBand) {
  TMainForm& F = Started();
  auto Recorder = std::make_unique<TItemRecorder>();
  // Taken before the move: the window's services own the recorder afterwards, and the reference is
  // the test's only way to read its clicks.
  TItemRecorder& R = *Recorder;
  F.Services().Commands = std::move(Recorder);
  F.SettingsRecord().LDistances = {100, 250.5L, 3000, 4, 5, 6};
  TCommandState& S = F.Command();
  // Chosen twice: the second, fresh row must not swallow the first click.
  F.ShowCategoryPanels(9);
  F.ShowCategoryPanels(9);
  ASSERT_EQ(FormOf(F.HachP), THatchForm::Presets);
  F.HachP->Buttons[2]->click();  // no band yet: only the distance
  EXPECT_EQ(S.ParallelDistance, 3000);
  EXPECT_TRUE(R.Clicks.empty());
  // With this mode and flag set, a preset click also raises an item: index 10, carrying the
  // button's distance of 250.5. The list holds that one entry because the earlier click raised
  // none.
  S.CmdMode = 12;
  S.InputOptionFlags = 0x01;
  F.HachP->Buttons[1]->click();
  EXPECT_EQ(R.Clicks, (std::vector<std::pair<int32_t, Extended>>{{10, 250.5L}}));
  EXPECT_TRUE(F.HachP->isVisible());
}

TEST_F(FloatingPanelsTest, DimensionDetailsOpenTheSettingsAndReloadTheChoices) {
  TMainForm& F = Started();
  F.ShowDimensionPanel(true);
  ASSERT_NE(F.SunpouP, nullptr);
  // Written behind the panel's back, so LoadChoices has to run for the boxes to take it up.
  // Starting from 1 makes the 3 at the end a real change.
  F.DrawingValues.DimensionSettings.Decimals = 1;
  F.SunpouP->LoadChoices();
  std::vector<int> Pages;
  // Queued before the click, because the dialog runs modally inside it. Pages records that it
  // opened once, on page 4.
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [&](TInitSetDlg& D) {
    Pages.push_back(D.ShownPage());
    D.DimensionOptions[2]->setCurrentIndex(3);  // three decimals
  });
  F.SunpouP->SetBtn->click();
  EXPECT_EQ(Pages, std::vector<int>{4});
  EXPECT_EQ(F.SunpouP->SKeta->currentIndex(), 3);
}

TEST_F(FloatingPanelsTest, MeasuredValueBecomesATextStep) {
  TMainForm& F = Started();
  F.ShowInfoPanel(true);
  F.Measure.MeasureResult.Value1 = 1500;
  // Formats the result into ChokuKyori, the field handed to PlaceMeasuredValue below.
  F.InfoP->TaniChange();
  const int Before = F.Current().CurLists[lkTexts]->Count();
  F.PlaceMeasuredValue(F.InfoP->ChokuKyori);
  // One more text in the list and a matching undo caption show that the value was placed as a step
  // that can be taken back.
  EXPECT_EQ(F.Current().CurLists[lkTexts]->Count(), Before + 1);
  EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【測定値書込】"));
  EXPECT_EQ(F.Command().InterruptMode, 24);
}

}  // namespace
