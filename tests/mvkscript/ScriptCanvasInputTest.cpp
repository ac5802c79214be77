// The mouse lines reach the canvas as a user's mouse would: at the pixel of
// the world point, with the right button, and the sheet shown whole at a
// whole number of pixels per millimetre so that quarter millimetres are
// exact pixels.

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QEvent>
#include <QTimer>
#include <QMouseEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

struct TSeen {
  QEvent::Type Type;
  Qt::MouseButton Button;
  QPoint Pixel;
};

// Records the mouse events the canvas receives.
class TMouseLog : public QObject {
 public:
  std::vector<TSeen> Events;

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        const auto* Mouse = static_cast<QMouseEvent*>(Event);
        Events.push_back({Event->type(), Mouse->button(), Mouse->position().toPoint()});
        break;
      }
      default: break;
    }
    return false;
  }
};

class ScriptCanvasInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Env.Apply();
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
    Session.Form().CanvasP->installEventFilter(&Log);
  }

  void Step(const char* Line) {
    QString Error;
    const std::optional<TScriptStep> S = ParseScriptLine(QString::fromLatin1(Line), Error);
    ASSERT_TRUE(S.has_value()) << Error.toStdString();
    ASSERT_TRUE(Session.RunStep(*S, 1, Error)) << Line << ": " << Error.toStdString();
  }

  TFPoint WorldAt(QPoint Pixel) { return Session.Form().CanvasP->ScreenToWorld(Pixel); }

  std::vector<TSeen> Seen(QEvent::Type Type) const {
    std::vector<TSeen> Out;
    for (const TSeen& S : Log.Events) {
      if (S.Type == Type) Out.push_back(S);
    }
    return Out;
  }

  TScriptTestEnv Env;
  TScriptSession Session{4, QStringLiteral(MORVEK_PROGRAM_FOLDER)};
  TMouseLog Log;
};

TEST_F(ScriptCanvasInput, TheWholeSheetIsShownAtFourPixelsPerMillimetre) {
  const TMvkCanvas& C = *Session.Form().CanvasP;
  EXPECT_EQ(C.GetZoom(), 4.0L);
  const QPoint Origin = C.WorldToScreen(TFPoint{0, 0});
  const float Short = static_cast<float>(C.PaperLength / std::sqrt(2.0));
  const QPoint Far = C.WorldToScreen(TFPoint{static_cast<float>(C.PaperLength), Short});
  const QRect Drawable(0, C.Height() - C.DrawHeight, C.Width(), C.DrawHeight);
  EXPECT_TRUE(Drawable.contains(Origin)) << Origin.x() << "," << Origin.y();
  EXPECT_TRUE(Drawable.contains(Far)) << Far.x() << "," << Far.y();
}

TEST_F(ScriptCanvasInput, ClicksArriveAtTheExactPixelOfTheWorldPoint) {
  const struct {
    const char* Line;
    Qt::MouseButton Button;
    float X, Y;
  } Cases[] = {
      {"click 10 20", Qt::LeftButton, 10, 20},
      {"rclick 100.25 50.75", Qt::RightButton, 100.25f, 50.75f},
      {"mclick 0 0", Qt::MiddleButton, 0, 0},
  };
  for (const auto& C : Cases) {
    Log.Events.clear();
    // A middle click pans the view, so the pixel is the one before the step.
    const QPoint Expected = Session.Form().CanvasP->WorldToScreen(TFPoint{C.X, C.Y});
    const TFPoint At = WorldAt(Expected);
    EXPECT_EQ(At.X, C.X) << C.Line;
    EXPECT_EQ(At.Y, C.Y) << C.Line;
    Step(C.Line);
    const auto Presses = Seen(QEvent::MouseButtonPress);
    const auto Releases = Seen(QEvent::MouseButtonRelease);
    ASSERT_EQ(Presses.size(), 1u) << C.Line;
    ASSERT_EQ(Releases.size(), 1u) << C.Line;
    EXPECT_EQ(Releases[0].Button, C.Button) << C.Line;
    EXPECT_EQ(Presses[0].Pixel, Expected) << C.Line;
    EXPECT_EQ(Releases[0].Pixel, Expected) << C.Line;
  }
}

TEST_F(ScriptCanvasInput, DragsTravelWithTheButtonHeldAndDoubleClicksAreSeenAsSuch) {
  Step("rdrag 50 50 60 50");
  const auto Presses = Seen(QEvent::MouseButtonPress);
  const auto Releases = Seen(QEvent::MouseButtonRelease);
  ASSERT_EQ(Presses.size(), 1u);
  ASSERT_EQ(Releases.size(), 1u);
  EXPECT_EQ(Releases[0].Button, Qt::RightButton);
  EXPECT_EQ(Releases[0].Pixel - Presses[0].Pixel, QPoint(40, 0));
  EXPECT_GE(Seen(QEvent::MouseMove).size(), 8u);

  Log.Events.clear();
  Step("click 30 30");
  Step("click 30 30");
  EXPECT_TRUE(Seen(QEvent::MouseButtonDblClick).empty()) << "two click lines are two clicks";
  Step("dclick 30 30");
  EXPECT_EQ(Seen(QEvent::MouseButtonDblClick).size(), 1u);
}

TEST_F(ScriptCanvasInput, ACategoryLinePressesThePadButton) {
  Step("category 3");
  EXPECT_EQ(Session.Form().MenuBtns->Selection(), 3);
  Step("category 28");
  EXPECT_EQ(Session.Form().MenuBtns->Selection(), 28);
}

// What a `type` line sends from the menu panel's number field and text combo.
TEST_F(ScriptCanvasInput, TypeReplacesTheFieldAndEntersIt) {
  TMenuPanel& Menu = *Session.Form().MenuP;
  struct TClick {
    int32_t Index, Count;
    Extended V1, V2;
    std::string S;
  };
  std::vector<TClick> Clicks;
  Menu.OnItemClick = [&Clicks](TMenuPanel*, int32_t Index, int32_t Count, Extended V1, Extended V2,
                               const std::string& S) { Clicks.push_back({Index, Count, V1, V2, S}); };

  // A field of two numbers: the blank typed between them is their separator.
  Menu.SetMenu({QStringLiteral("a"), QStringLiteral("b")}, true, QStringLiteral("数値"), {7, 7}, 3);
  Step("type 5 2.5");
  ASSERT_EQ(Clicks.size(), 1u);
  EXPECT_EQ(Clicks[0].Index, 30);
  EXPECT_EQ(Clicks[0].Count, 2);
  EXPECT_EQ(Clicks[0].V1, 5.0L);
  EXPECT_EQ(Clicks[0].V2, 2.5L);

  Menu.SetMenu({}, true, QStringLiteral("文字"), {0, 0, TMenuPanel::kComboMarker}, 4);
  QString Error;
  const std::optional<TScriptStep> Typed = ParseScriptLine(QStringLiteral("type 東京 Tower"), Error);
  ASSERT_TRUE(Typed && Session.RunStep(*Typed, 1, Error)) << Error.toStdString();
  ASSERT_EQ(Clicks.size(), 2u);
  EXPECT_EQ(Clicks[1].Index, 40);
  EXPECT_EQ(Clicks[1].S, mvk::QStringToCp932(QStringLiteral("東京 Tower")));
}

// A window that a step opens without the user-interface services (a modal
// dialog run by hand) is closed and reported; the script goes on.
TEST_F(ScriptCanvasInput, AStrayModalWindowIsClosedAndReported) {
  bool Closed = false;
  QTimer::singleShot(0, [&Closed] {
    QDialog Stray;
    Stray.exec();
    Closed = true;
  });
  EXPECT_FALSE(Session.Run(QStringLiteral("move 10 10\nitem 1\nexpect-prompt ◆ファイル◆\n"), QStringLiteral("t")));
  EXPECT_TRUE(Closed);
  EXPECT_EQ(Session.Failures(), QStringList{QStringLiteral("t:1: unexpected window QDialog closed")});
}

// Keys go where a user's keys go: to the focus widget of the active window.
TEST_F(ScriptCanvasInput, KeysReachTheFocusWidgetOfTheActiveWindow) {
  ASSERT_EQ(QApplication::activeWindow(), &Session.Form());
  QWidget* Focus = QApplication::focusWidget();
  QWidget* Target = Focus ? Focus : &Session.Form();
  struct TKeyLog : QObject {
    QStringList Keys;
    bool eventFilter(QObject*, QEvent* Event) override {
      if (Event->type() == QEvent::KeyPress) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        Keys << QStringLiteral("%1 %2 %3").arg(Key->key()).arg(Key->text()).arg(Key->modifiers().toInt());
      }
      return false;
    }
  } Log;
  // Seen before the form's own key preview can take it.
  QApplication::instance()->installEventFilter(&Log);
  Step("key C");
  QApplication::instance()->removeEventFilter(&Log);
  EXPECT_TRUE(Log.Keys.contains(QStringLiteral("%1 C %2").arg(Qt::Key_C).arg(int(Qt::ShiftModifier))))
      << Log.Keys.join(QLatin1Char('|')).toStdString() << " at " << Target->metaObject()->className();
}

// What the double line's steps leave on the screen is what a full repaint
// shows: the base line let go, the corners closed, and no hole or stray
// pixel where the marker of a point just read was taken off lines drawn
// under it meanwhile (the marker shows over the screen, not on it).
TEST_F(ScriptCanvasInput, DoubleLineStepsLeaveTheScreenAsAFullRepaintShowsIt) {
  TMvkCanvas& C = *Session.Form().CanvasP;
  const auto ScreenMatchesARepaint = [&C](const char* After) {
    // The pointer's band and crosshair are the same in both.
    const QImage Shown = C.Screen.copy();
    C.Invalidate();
    C.PaintNow();
    int Differ = 0;
    QPoint First(-1, -1);
    for (int Y = 0; Y < Shown.height(); ++Y) {
      for (int X = 0; X < Shown.width(); ++X) {
        if (Shown.pixel(X, Y) == C.Screen.pixel(X, Y)) continue;
        if (Differ++ == 0) First = QPoint(X, Y);
      }
    }
    EXPECT_EQ(Differ, 0) << "after " << After << ", first at " << First.x() << "," << First.y() << " shown "
                         << std::hex << Shown.pixel(First) << " repainted " << C.Screen.pixel(First);
  };
  for (const char* Line : {"category 5", "click 10 10", "click 40 10", "click 40 10", "click 40 40", "click 40 40",
                           "click 10 40", "click 30 5", "click 30 60", "category 17", "click 20 10", "type 200,200"}) {
    Step(Line);
  }
  // From a screen as a repaint leaves it.
  C.Invalidate();
  C.PaintNow();
  for (const char* Line : {"rclick 10 10", "rclick 40 10", "click 40 25", "rclick 40 10", "rclick 40 40",
                           "click 20 40", "rclick 40 40", "rclick 10 40"}) {
    Step(Line);
    Step("move 70 70");
    ScreenMatchesARepaint(Line);
  }
}

}  // namespace
