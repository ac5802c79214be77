// Windows kept on the screen of their owner, and dialogs without an owner
// opened over the window the user works in.

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/WindowPlacement.h"

namespace {

TEST(WindowPlacement, AFrameIsMovedInsideByAsLittleAsItTakes) {
  const QRect Area(0, 0, 1000, 800);
  const struct {
    QRect Frame;
    QPoint Expected;
  } Cases[] = {
      {{100, 100, 200, 150}, {100, 100}},   // inside: stays
      {{100, -314, 200, 350}, {100, 0}},    // above the screen, as a list opened upwards near the top
      {{900, 700, 200, 150}, {800, 650}},   // past the right and the bottom
      {{-50, 300, 200, 150}, {0, 300}},     // past the left
      {{300, 300, 1200, 900}, {0, 0}},      // larger than the screen: its top left corner at the area's
  };
  for (const auto& C : Cases) EXPECT_EQ(mvk::InsideArea(C.Frame, Area).topLeft(), C.Expected) << C.Frame.y();
}

TEST(WindowPlacement, AnOwnerlessDialogOpensOverTheWindowOnTheScreen) {
  mvk::KeepWindowsOnScreen();
  QMainWindow Main;
  const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
  Main.setGeometry(Screen.x() + 10, Screen.y() + 10, 300, 200);
  Main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main));
  QDialog Ownerless;
  Ownerless.resize(120, 80);
  Ownerless.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Ownerless));
  EXPECT_TRUE(Main.frameGeometry().contains(Ownerless.frameGeometry().center()));
  // A window placed above the screen by a place worked out from another's
  // corner comes down onto it.
  QDialog Placed(&Main);
  Placed.resize(120, 300);
  Placed.move(Screen.x() + 20, Screen.y() - 314);
  Placed.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Placed));
  EXPECT_TRUE(Screen.contains(Placed.frameGeometry())) << Placed.frameGeometry().y();
}

}  // namespace
