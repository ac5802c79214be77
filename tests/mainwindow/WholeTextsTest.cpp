// Captions and value boxes show their whole text at the default font: the
// hatch panel's kind buttons and captions for every kind, and the counter
// panel's message lines, which let the panel grow over the canvas.

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include "mainwindow/panels/CounterPanel.h"
#include "mainwindow/panels/HachPanel.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// The width Text takes in Label, with the label's margins.
int NeededWidth(const QLabel& Label, const QString& Text) {
  const QMargins M = Label.contentsMargins();
  return Label.fontMetrics().horizontalAdvance(Text) + M.left() + M.right() + 2 * Label.margin();
}

// Every shown caption and button of Root holds its text whole and lies
// inside Root.
void ExpectWholeTexts(const QWidget& Root, const std::string& When) {
  for (const QLabel* L : Root.findChildren<QLabel*>()) {
    if (L->isHidden() || L->text().isEmpty()) continue;
    EXPECT_GE(L->width(), NeededWidth(*L, L->text())) << When << ": \"" << L->text().toStdString() << '"';
    EXPECT_LE(L->geometry().right(), Root.width() - 1) << When << ": \"" << L->text().toStdString() << '"';
  }
  for (const QToolButton* B : Root.findChildren<QToolButton*>()) {
    if (B->isHidden()) continue;
    EXPECT_GE(B->width(), B->sizeHint().width()) << When << ": \"" << B->text().toStdString() << '"';
  }
}

TEST(HatchPanelTexts, EveryKindShowsItsCaptionsWhole) {
  THatchValues Values;
  THachP Panel(Values);
  for (int Kind = 0; Kind < 6; ++Kind) {
    Panel.SpeedButton2Click(Kind);
    ExpectWholeTexts(Panel, "kind " + std::to_string(Kind));
  }
  // The value boxes keep their order along the strip.
  EXPECT_LT(Panel.Buttons[5]->geometry().right(), Panel.HachLabel1->x());
  EXPECT_LT(Panel.HachLabel3->geometry().right(), Panel.HachAngleEdit->x() + 3);
  EXPECT_LE(Panel.HachAngleEdit->geometry().right(), Panel.width() - 1);
}

class CounterPanelTexts : public MainFormTest {};

TEST_F(CounterPanelTexts, ALongMessageLetsThePanelGrowAndTheCountersTakeItBack) {
  TMainForm& F = Started();
  TCounterPanel& C = *F.CounterPanel;
  const int SideWidth = C.width();
  C.SetDisplayMode(QStringLiteral("寸法 =10000.000,8000"), 1);
  C.SetDisplayMode(QStringLiteral("角度 =  30.0000"), 2);
  ExpectWholeTexts(C, "two message lines");
  EXPECT_GE(C.width(), SideWidth);
  C.SetDisplayMode(QString(), 1);
  C.SetDisplayMode(QString(), 2);
  EXPECT_EQ(C.width(), SideWidth);
  ExpectWholeTexts(C, "counters");
}

}  // namespace
