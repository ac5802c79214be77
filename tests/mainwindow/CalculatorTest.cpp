// The calculator: key sequences, the pair refusals and what it sends to the
// running command.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/MvkShapeCheck.h"
#include "mainwindow/dialogs/CalcDlg.h"
#include "tests/mainwindow/MenuPanelFixture.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Presses the keys a script names: digits, "." "," and the operator and
// function signs as their buttons show them.
void Keys(TCalcDlg& C, const QString& Script) {
  for (const QString& K : Script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (K == "+") C.OperatorKey(0);
    else if (K == "-") C.OperatorKey(1);
    else if (K == "x") C.OperatorKey(2);
    else if (K == "/") C.OperatorKey(3);
    else if (K == "=") C.EqualKey();
    else if (K == "%") C.PercentKey();
    else if (K == "sqrt") C.SqrtKey();
    else if (K == "1/x") C.InverseKey();
    else if (K == "C") C.ClearKey();
    else if (K == ".") C.PointKey();
    else if (K == ",") C.CommaKey();
    else {
      for (const QChar D : K) C.DigitKey(D.digitValue());
    }
  }
}

struct CalcCase {
  const char* Keys;
  const char* Shown;
};

class CalculatorTest : public MenuPanelFixture {
 protected:
  CalculatorTest() {
    Calc.SelectedCategory = [this] { return Category; };
    Calc.SendItem = [this](int32_t Index, int32_t Count, Extended V1, Extended V2) {
      Sent.push_back({Index, Count, V1, V2, {}});
    };
  }
  mvk::TScopedScriptedUi Ui;
  TCalcDlg Calc{&Panel};
  int Category = 3;
  std::vector<TRecordedClick> Sent;
};

TEST_F(CalculatorTest, KeySequences) {
  const CalcCase Cases[] = {
      {"2 + 3 =", "5"},
      {"2 + 3 = =", "8"},
      {"200 + 10 %", "220"},
      {"200 x 10 %", "20"},
      {"1234567890123", "123456789012"},
      {"7 x 3 = 5 / 0 =", "21"},  // the result before stays, not the operand
      {"9 1/x", "0.111111111111111"},
      {"0 1/x", "0"},
      {"2 + 3 x 4 =", "20"},  // left to right, as a pocket calculator
      {"1 . 5 . 2", "1.52"},   // a second point is refused
      // "=" after a root or an inverse with no operator pending keeps the
      // result shown, whatever the operand of an earlier "=" was.
      {"9 sqrt =", "3"},
      {"4 1/x =", "0.25"},
      {"5 = 9 sqrt =", "3"},
      {"5 = =", "5"},
      // "C" forgets the operator with its sign: what follows is a new sum.
      {"2 x 3 = C 5 =", "5"},
      {"8 / C 4 =", "4"},
  };
  for (const CalcCase& Case : Cases) {
    Keys(Calc, "C");
    Keys(Calc, QString::fromUtf8(Case.Keys));
    EXPECT_EQ(Calc.Display(), QString::fromUtf8(Case.Shown)) << Case.Keys;
  }
  EXPECT_EQ(Ui.BeepCount(), 0);
}

TEST_F(CalculatorTest, RoundedDecimalsKeepTheRoundedResult) {
  Calc.KetaCB->setCurrentIndex(2);
  Calc.RdCB->setCurrentIndex(1);
  Keys(Calc, "2 / 3 =");
  EXPECT_EQ(Calc.Display(), "0.66");
  EXPECT_DOUBLE_EQ(static_cast<double>(Calc.Result), 0.66);
}

TEST_F(CalculatorTest, NegativeRootAndPairArithmeticAreRefused) {
  Keys(Calc, "C 4");
  Calc.PlusMinusKey();
  Keys(Calc, "sqrt");
  EXPECT_EQ(Calc.Display(), "-4");
  EXPECT_EQ(Ui.BeepCount(), 1);
  Calc.PairInput = true;
  for (const char* Key : {"+", "x", "=", "sqrt"}) {
    Keys(Calc, "C 10 , 20");
    Keys(Calc, QString::fromUtf8(Key));
    EXPECT_EQ(Calc.Display(), "10,20") << Key;
  }
  Keys(Calc, "C 200 + 10 , 5 %");
  EXPECT_EQ(Calc.Display(), "10,5");
  EXPECT_EQ(Ui.BeepCount(), 1 + 4 + 1);
}

TEST_F(CalculatorTest, GoSendsItemThenThePair) {
  Calc.PairInput = true;
  Keys(Calc, "10 , 20");
  Calc.GoBtnClick();
  ASSERT_EQ(Sent.size(), 2u);
  EXPECT_EQ(Sent[0], Plain(3));
  EXPECT_EQ(Sent[1], (TRecordedClick{30, 2, 10, 20, {}}));
  Sent.clear();
  Keys(Calc, "C 10");
  Calc.GoBtnClick();
  ASSERT_EQ(Sent.size(), 2u);
  EXPECT_EQ(Sent[1], (TRecordedClick{30, 2, 10, 10, {}}));
  // The dimension categories at their first level take item 13.
  Sent.clear();
  Category = 7;
  Panel.MenuLevel = 1;
  Calc.GoBtnClick();
  EXPECT_EQ(Sent.at(0), Plain(13));
  Sent.clear();
  Keys(Calc, "C 0");
  Ui.AnswerMessage(mvk::mrOk);
  Calc.GoBtnClick();
  EXPECT_TRUE(Sent.empty());
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("許容範囲外の数値です")});
  Panel.AllowZero = true;
  Calc.GoBtnClick();
  EXPECT_EQ(Sent.size(), 2u);
}

// The calculator's door judges its numbers as the number field does: a
// result the drawing cannot hold (beyond a single, beyond the paper) is
// refused with the field's box and sent nowhere.
TEST_F(CalculatorTest, GoRefusesWhatTheNumberFieldRefuses) {
  const struct {
    const char* Keys;
    bool Sent;
  } Cases[] = {
      {"C 100000000 x 10 =", true},                                            // 1e9
      {"C 100000000 x 100 =", false},                                          // 1e10
      {"C 100000000000 x 100000000000 = x 100000000000 = x 100000000000 =", false},  // 1e44
      {"C 1 / 3 =", true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Keys);
    Sent.clear();
    Ui.ClearCalls();
    Keys(Calc, QString::fromUtf8(C.Keys));
    if (!C.Sent) Ui.AnswerMessage(mvk::mrOk);
    Calc.GoBtnClick();
    EXPECT_EQ(Sent.size(), C.Sent ? 2u : 0u);
    EXPECT_EQ(Ui.Messages(), C.Sent ? QStringList{} : QStringList{QStringLiteral("許容範囲外の数値です")});
    for (const TRecordedClick& Click : Sent) {
      EXPECT_TRUE(IsStorableCoordinate(Click.Value1) && IsStorableCoordinate(Click.Value2));
    }
  }
}

TEST_F(CalculatorTest, GoButtonOnlyInLineAndDimensionCategories) {
  for (const auto& [Cat, Enabled] : std::vector<std::pair<int, bool>>{{3, true}, {5, true}, {7, true}, {21, true}, {0, false}, {9, false}}) {
    Category = Cat;
    Calc.UpdateGoButton();
    EXPECT_EQ(Calc.GoBtn->isEnabled(), Enabled) << Cat;
  }
}

// Every layout shows its keys whole and apart, "00" among them, and a
// display that ends inside the window.
TEST_F(CalculatorTest, EveryLayoutShowsItsKeysWhole) {
  for (int Layout = 0; Layout < 3; ++Layout) {
    for (const bool Pairs : {false, true}) {
      SCOPED_TRACE(testing::Message() << "layout " << Layout << (Pairs ? " pairs" : ""));
      Calc.SelectLayout(Layout);
      Calc.SetCalcMode(Pairs, false);
      const QRect Window(QPoint(0, 0), Calc.size());
      std::vector<QPushButton*> Shown;
      for (QPushButton* B : Calc.findChildren<QPushButton*>()) {
        if (!B->isVisibleTo(&Calc)) continue;
        EXPECT_TRUE(Window.contains(B->geometry())) << B->text().toStdString();
        for (const QPushButton* Other : Shown) {
          EXPECT_FALSE(B->geometry().intersects(Other->geometry()))
              << B->text().toStdString() << " over " << Other->text().toStdString();
        }
        Shown.push_back(B);
      }
      const auto* Btn00 = Calc.findChild<QPushButton*>(QStringLiteral("Btn00"));
      ASSERT_NE(Btn00, nullptr);
      EXPECT_TRUE(Btn00->isVisibleTo(&Calc));
      EXPECT_EQ(Calc.findChild<QPushButton*>(QStringLiteral("Btn000"))->isVisibleTo(&Calc), Layout == 2);
      EXPECT_EQ(Calc.KnmBtn->isVisibleTo(&Calc), Pairs);
      EXPECT_TRUE(Window.contains(Calc.MainEdit->geometry()));
      for (const QLabel* L : Calc.findChildren<QLabel*>()) {
        if (L->isVisibleTo(&Calc)) {
          EXPECT_TRUE(Window.contains(L->geometry()));
        }
      }
    }
  }
  Keys(Calc, "C 12");
  Calc.findChild<QPushButton*>(QStringLiteral("Btn00"))->click();
  EXPECT_EQ(Calc.Display(), "1200");
}

TEST_F(CalculatorTest, DirectionKeysFillTheNumberField) {
  Panel.PlusOnly = false;
  Panel.AllowZero = true;
  Panel.SetMenu({}, false, QStringLiteral("距離"), {0, 0}, 1);
  Calc.SetCalcMode(true, true);
  Keys(Calc, "5");
  Calc.DisplayClick();
  ASSERT_TRUE(Calc.DirectionMode);
  Calc.DigitKey(4);  // ←
  EXPECT_EQ(Panel.Edit()->text(), "-5,0");
  Calc.DigitKey(1);  // └
  EXPECT_EQ(Panel.Edit()->text(), "-5,-5");
  Calc.DigitKey(5);
  EXPECT_EQ(Panel.Edit()->text(), "-5,-5");
  Calc.DisplayClick();
  EXPECT_FALSE(Calc.DirectionMode);
}

}  // namespace
