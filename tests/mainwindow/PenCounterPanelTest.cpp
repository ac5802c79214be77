// The pen panel and the counter panel on their own.

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

#include "core/MvkList.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/CounterPanel.h"

namespace {

// Drives the pen panel and the counter panel without a main window. Pen tests that watch events
// attach this recorder, then compare which callbacks ran, with which event maker, and which number
// is current. The callbacks hold a pointer to the recorder, so it has to stay in place while the
// panel raises events. Counter tests add counts by kind and read the labels back: 3 to 5 carry the
// figures, and message lines take the place of the counters until all of them are cleared.
struct PenEvents {
  std::vector<TEventMaker> Colors;
  std::vector<TEventMaker> Styles;
  int Before = 0;
  void Attach(TBtnsPanel& P) {
    P.OnColorBtnClick = [this](QObject*, TEventMaker M) { Colors.push_back(M); };
    P.OnStyleBtnClick = [this](QObject*, TEventMaker M) { Styles.push_back(M); };
    P.OnBeforeChangeLStyle = [this](QObject*) { ++Before; };
  }
};

TEST(PenPanel, StepLTypeRunsOddTypesAfterThree) {
  TBtnsPanel P;
  std::vector<int> Seen;
  for (int i = 0; i < 6; ++i) {
    P.StepLType();
    Seen.push_back(P.LType());
  }
  // A new panel starts at type 1, so the first step gives 2. After 3 the steps go by two, and 9
  // wraps to 1.
  EXPECT_EQ(Seen, (std::vector<int>{2, 3, 5, 7, 9, 1}));
  // Even types above 2 are not reached by stepping from 1; set directly, they also go by two, and
  // 8 wraps to 1.
  for (const auto& [From, To] : std::vector<std::pair<int, int>>{{4, 6}, {6, 8}, {8, 1}, {3, 5}}) {
    P.SetLType(From);
    P.StepLType();
    EXPECT_EQ(P.LType(), To) << "from " << From;
    EXPECT_TRUE(P.LineTypeButton(To)->isChecked());
  }
}

TEST(PenPanel, StepEventsAndDotModeDoesNothing) {
  TBtnsPanel P;
  PenEvents E;
  E.Attach(P);
  P.StepLType();
  EXPECT_EQ(E.Before, 1);
  // One step raises the style event twice, emProgram before emClick, but the before-change event
  // once.
  EXPECT_EQ(E.Styles, (std::vector<TEventMaker>{emProgram, emClick}));
  P.StepColor(false);
  // Stepping back from 1 wraps to 6, and stepping forward from 6 returns to 1.
  EXPECT_EQ(P.ColorNo(), 6);
  P.StepColor(true);
  EXPECT_EQ(P.ColorNo(), 1);
  EXPECT_EQ(E.Colors.back(), emClick);
  P.SetBtnsMode(bmDot);
  // Empties the record, so that the check below sees only what the two steps in dot mode raise.
  E = PenEvents{};
  E.Attach(P);
  P.StepColor(true);
  P.StepLType();
  EXPECT_EQ(P.ColorNo(), 1);
  EXPECT_EQ(P.LType(), 2);
  EXPECT_TRUE(E.Colors.empty() && E.Styles.empty());
}

TEST(PenPanel, ColorNumbersByMode) {
  TBtnsPanel P;
  PenEvents E;
  E.Attach(P);
  P.SetColorNo(9);  // no temporary point while drawing lines
  P.SetColorNo(8);
  P.SetColorNo(0);
  EXPECT_EQ(P.ColorNo(), 1);
  EXPECT_TRUE(E.Colors.empty());
  P.SetColorAndMode(bmLine, 7);
  EXPECT_EQ(P.BtnsMode(), bmLine);
  P.SetBtnsMode(bmDot);
  EXPECT_FALSE(P.ColorButton(7)->isHidden());
  EXPECT_TRUE(P.LineTypeButton(1)->isHidden());
  EXPECT_EQ(P.ColorButton(1)->text(), QStringLiteral("●"));
  P.SetColorNo(9);
  EXPECT_EQ(P.ColorNo(), 9);
  // Colour number 9 is shown by button 7, so button and colour numbers differ here. Number 8 is
  // refused in this mode too and leaves 9 in place.
  EXPECT_TRUE(P.ColorButton(7)->isChecked());
  P.SetColorNo(8);
  EXPECT_EQ(P.ColorNo(), 9);
  EXPECT_EQ(E.Colors, (std::vector<TEventMaker>{emProgram, emProgram}));
  P.SetColorOnly(true);
  EXPECT_TRUE(P.ColorButton(7)->isHidden());
}

TEST(PenPanel, ColorAndModeRaisesOnlyOnModeChange) {
  TBtnsPanel P;
  PenEvents E;
  E.Attach(P);
  P.SetColorAndMode(bmLine, 3);
  EXPECT_EQ(P.ColorNo(), 3);
  EXPECT_TRUE(E.Colors.empty());
  // Mode and number both change, yet the colour event comes once.
  P.SetColorAndMode(bmDot, 9);
  EXPECT_EQ(P.ColorNo(), 9);
  EXPECT_EQ(E.Colors.size(), 1u);
}

TEST(PenPanel, UserPressOnCurrentTypeRaisesAgain) {
  TBtnsPanel P;
  PenEvents E;
  E.Attach(P);
  // Type 1 is already current, but a press on it still raises both events. Presses give emClick
  // alone, without the emProgram that a step raises first.
  P.StyleBtnMouseDown(1);
  P.StyleBtnMouseDown(4);
  EXPECT_EQ(P.LType(), 4);
  EXPECT_EQ(E.Before, 2);
  EXPECT_EQ(E.Styles, (std::vector<TEventMaker>{emClick, emClick}));
  P.ColorBtnClick(1);  // already pressed
  EXPECT_TRUE(E.Colors.empty());
  EXPECT_TRUE(P.ColorButton(1)->isChecked());
}

TEST(PenPanel, ShowPenFollowsTheOwnerQuietly) {
  TBtnsPanel P;
  PenEvents E;
  E.Attach(P);
  P.ShowPen(4, 6);
  P.ShowPen(9, 12);  // neither offered in line mode
  EXPECT_EQ(P.ColorNo(), 4);
  EXPECT_EQ(P.LType(), 6);
  EXPECT_TRUE(P.LineTypeButton(6)->isChecked());
  EXPECT_TRUE(E.Colors.empty() && E.Styles.empty() && E.Before == 0);
}

TEST(CounterPanel, CountsFeedTheirValues) {
  TCounterPanel C;
  // The first argument is how many, the second the kind. The labels add up to 10 of the 15 added
  // for known kinds, so not every addition shows in a figure.
  C.AddCount(5, 5);
  C.AddCount(2, 1);
  C.AddCount(3, 3);
  C.AddCount(1, 4);
  C.AddCount(4, 8);
  C.AddCount(1, 10);  // no such kind
  EXPECT_EQ(C.Label(3)->text(), "5");
  EXPECT_EQ(C.Label(4)->text(), "1");
  EXPECT_EQ(C.Label(5)->text(), "4");
  TCounterPanel::TCounts Counts{};
  C.GetCounts(Counts);
  // Adding the counts just read with factor -1 brings each back to zero, and the labels have to
  // follow.
  C.AddCounts(Counts, -1);
  C.GetCounts(Counts);
  EXPECT_EQ(Counts, TCounterPanel::TCounts{});
  EXPECT_EQ(C.Label(3)->text(), "0");
}

// Figures of every length a drawing reaches, in each of the three values:
// each shows whole, right-aligned in its own 40 pixels (the first begins
// left of the panel), none cut at the panel's edge.
TEST(CounterPanel, EveryFigureShowsWholeInItsColumn) {
  const int KindOf[3] = {lkLines, lkArcs, lkTexts};
  for (const int Count : {0, 7, 99999, 400003, 999999, 1234567, 12345678}) {
    TCounterPanel C;
    C.resize(133, 50);
    for (int Value = 0; Value < 3; ++Value) C.AddCount(Count, KindOf[Value]);
    for (int Value = 0; Value < 3; ++Value) {
      SCOPED_TRACE(std::to_string(Count) + " in value " + std::to_string(Value));
      const QLabel& L = *C.Label(3 + Value);
      EXPECT_EQ(L.text(), QString::number(Count));
      // The right edges lie at 40, 80 and 120. Only that edge is fixed for the label; the text's
      // own width is checked next, where eight digits leave 5 pixels each.
      EXPECT_EQ(L.x() + L.width(), 40 * (Value + 1));
      EXPECT_LE(QFontMetrics(L.font()).horizontalAdvance(L.text()), 40);
    }
    // The figures' row as drawn: no pixel of a figure (white on the grey
    // panel) at the panel's left edge, where a cut figure would begin.
    const QImage Shown = C.grab().toImage();
    // The limit 0xB0 (176) lies between the panel's grey, 128, and the figures' white, 255.
    for (int Y = 19; Y < 33; ++Y) EXPECT_LT(qGray(Shown.pixel(0, Y)), 0xB0) << Count << " row " << Y;
  }
}

// A figure shown again, after wider or narrower ones and after the
// panel's font changed, gets the font a fresh panel gives it.
TEST(CounterPanel, FiguresShownAgainFitAsOnAFreshPanel) {
  TCounterPanel C;
  int Shown = 0;
  const auto Show = [&](int Count) {
    // AddCount accumulates, so only the difference is added: going from 12345678 back to 7 adds
    // -12345671.
    C.AddCount(Count - Shown, lkLines);
    Shown = Count;
    TCounterPanel Fresh;
    Fresh.setFont(C.font());
    Fresh.AddCount(Count, lkLines);
    EXPECT_EQ(C.Label(3)->font(), Fresh.Label(3)->font()) << Count;
    EXPECT_LE(QFontMetrics(C.Label(3)->font()).horizontalAdvance(C.Label(3)->text()), 40);
  };
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE(Round);
    // Short, long and short again: a font made smaller for eight digits has to grow back. The last
    // figure, 0, is still on show when the font changes below.
    for (const int Count : {7, 12345678, 7, 950001, 950000, 12345678, 0}) Show(Count);
    QFont Larger = C.font();
    // QFont::pixelSize() is -1 for a font set in points; QFontInfo gives the size really used.
    Larger.setPixelSize(QFontInfo(Larger).pixelSize() + 3);
    C.setFont(Larger);
  }
}

TEST(CounterPanel, MessageLinesReplaceTheCounters) {
  TCounterPanel C;
  C.SetDisplayMode(QStringLiteral("寸法 ="), 1);
  C.SetDisplayMode(QStringLiteral("角度 ="), 2);
  EXPECT_FALSE(C.ShowsCounters());
  EXPECT_EQ(C.PanelColor(), clLime);
  C.SetDisplayMode(QString(), 1);
  EXPECT_FALSE(C.ShowsCounters());  // line 2 still shows
  EXPECT_EQ(C.PanelColor(), clLime);
  QString S = QStringLiteral("kept");
  C.GetMessageText(1, S);
  EXPECT_TRUE(S.isEmpty());
  C.GetMessageText(2, S);
  EXPECT_EQ(S, QStringLiteral("角度 ="));
  C.GetMessageText(3, S);
  EXPECT_EQ(S, QStringLiteral("角度 ="));
  C.SetDisplayMode(QString(), 2);
  EXPECT_TRUE(C.ShowsCounters());
  EXPECT_EQ(C.PanelColor(), clGray);
  C.SetDisplayMode(QStringLiteral("軸角 =  30.0000"), 3);
  EXPECT_FALSE(C.Label(8)->isHidden());
  C.SetDisplayMode(QString(), 3);
  EXPECT_TRUE(C.Label(8)->isHidden());
}

}  // namespace
