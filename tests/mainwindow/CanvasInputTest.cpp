// The window's input routing, driven with Qt events as a user makes them:
// releases on the canvas become command events, right drags show gesture
// cursors, keys press items, choose categories, zoom and scroll, and the
// wheel zooms; the command pad's right and Ctrl clicks.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/ShotCutDlg.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// The stand-in engine, remembering every menu event and category choice.
class TRecordingCommands : public TCommandDispatcher {
 public:
  // The index is stored before the base class acts, so the list keeps the order in which the
  // events arrived. Expected lists in the tests are therefore complete: an event that should not
  // have been sent shows up as an extra entry.
  void MenuPItemClick(TCommandContext& Context, const TItemClick& Click) override {
    Indices.push_back(Click.Index);
    TCommandDispatcher::MenuPItemClick(Context, Click);
  }
  // The codes are written after the base call, so whatever it leaves there is replaced. A test
  // that switches category keeps the same four gesture codes that SetUp gives the command.
  void MenuBtnsBtnClick(TCommandContext& Context) override {
    Switches.push_back(Context.Selection);
    TCommandDispatcher::MenuBtnsBtnClick(Context);
    Context.State.GestureCodes = {10, 11, 12, 14};
  }
  std::vector<int32_t> Indices;
  std::vector<int32_t> Switches;
};

class CanvasInput : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    auto Commands = std::make_unique<TRecordingCommands>();
    // Engine only borrows the object: the services own it after the move, and Commands is null
    // from then on, so the pointer has to be taken first.
    Engine = Commands.get();
    Form->Services().Commands = std::move(Commands);
    Form->show();
    Canvas()->SetCursorOrDefault(crDefault);
    // The last argument, 31, is the menu level behind the indices expected below: 31 * 10 + 1 =
    // 311 for the left button or the first item.
    Form->MenuP->SetMenu({"左(L)", "右(R)", "寸法"}, true, "step", {0, 0, 0}, 31);
    // In order these are the cursor codes for a right drag to the left, up, to the right and down,
    // as the gesture test below expects them.
    Form->Command().GestureCodes = {10, 11, 12, 14};
  }
  // Engine points at something it does not own, so it is cleared before the base fixture takes its
  // own things down.
  void TearDown() override {
    Engine = nullptr;
    MainFormTest::TearDown();
  }

  TMvkCanvas* Canvas() const { return Form->CanvasP; }

  // Sends one event straight to the canvas and returns when it has been handled. Button is the one
  // that changed and Held those still down afterwards: a press includes its own button in Held, a
  // release leaves it out, and a move passes NoButton.
  void Mouse(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, QPoint P,
             Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QMouseEvent Event(Type, QPointF(P), Canvas()->mapToGlobal(QPointF(P)), Button, Held, Mods);
    QApplication::sendEvent(Canvas(), &Event);
  }
  void Click(Qt::MouseButton Button, QPoint P = {200, 200}, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, Button, Button, P, Mods);
    Mouse(QEvent::MouseButtonRelease, Button, Qt::NoButton, P, Mods);
  }
  // Leaves the right button down so that the caller can look at the cursor in mid-drag; the caller
  // must send the release itself.
  void RightDragTo(QPoint To, QPoint From = {300, 300}) {
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, From);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, To);
  }
  // The target is chosen once, before the press, so the release reaches the same widget even if
  // the press moves the focus. Text has to be given for digits and shortcut letters, since a key
  // event made here carries no text of its own.
  void Key(int Code, const QString& Text = QString(), Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QWidget* Target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Form.get();
    QKeyEvent Press(QEvent::KeyPress, Code, Mods, Text);
    QApplication::sendEvent(Target, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Code, Mods, Text);
    QApplication::sendEvent(Target, &Release);
  }

  TRecordingCommands* Engine = nullptr;
};

// Four clicks but three indices: the middle button is clicked under both values of MMBtnUses, and
// only one of those clicks may become 313.
TEST_F(CanvasInput, ReleasesOnTheCanvasBecomeLevelTimesTenPlusTheButton) {
  Form->SettingsRecord().MMBtnUses = false;
  Click(Qt::LeftButton);
  Click(Qt::RightButton);
  Click(Qt::MiddleButton);
  Form->SettingsRecord().MMBtnUses = true;
  Click(Qt::MiddleButton);
  EXPECT_EQ(Engine->Indices, (std::vector<int32_t>{311, 312, 313}));
}

TEST_F(CanvasInput, RightDragsShowTheGestureCursorBeyondTheirThresholds) {
  struct TCase { QPoint To; int Cursor; bool Strip; };
  // From (300, 300) a sideways drag counts from 41 pixels and an upright one from 36; 40 and 35
  // still show the default cursor. Only the drag to the right also opens the strip.
  const std::vector<TCase> Cases = {
      {{340, 300}, crDefault, false}, {{341, 300}, 12, true},  {{259, 300}, 10, false},
      {{260, 300}, crDefault, false}, {{300, 265}, crDefault, false}, {{300, 264}, 11, false},
      {{300, 335}, crDefault, false}, {{300, 336}, 14, false}};
  for (const TCase& C : Cases) {
    RightDragTo(C.To);
    EXPECT_EQ(Canvas()->ControlCursor, C.Cursor) << C.To.x() << "," << C.To.y();
    EXPECT_EQ(Form->MDMenuP->isVisible(), C.Strip) << C.To.x() << "," << C.To.y();
    // The release must restore the cursor and hide the strip, otherwise the next case would start
    // from this one's state.
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, C.To);
    EXPECT_EQ(Canvas()->ControlCursor, crDefault);
    EXPECT_FALSE(Form->MDMenuP->isVisible());
  }
  // Every release is the right button's index; gestures and plain alike.
  EXPECT_EQ(Engine->Indices, std::vector<int32_t>(Cases.size(), 312));
}

// With two empty items in front, the key 1 means the third item, 31 * 10 + 3 = 313. Escape sends
// the level negated, -31.
TEST_F(CanvasInput, DigitKeysPressTheShownItemsCountingFromTheFirstShown) {
  Key(Qt::Key_1, "1");
  Form->MenuP->SetMenu({"", "", "寸法", "角度"}, true, "step", {0, 0, 0}, 31);
  Key(Qt::Key_1, "1");
  Key(Qt::Key_Escape);
  EXPECT_EQ(Engine->Indices, (std::vector<int32_t>{311, 313, -31}));
}

TEST_F(CanvasInput, EveryDefaultShortcutLetterChoosesItsCategory) {
  const QString Keys = TMvkMenuBtn::DefaultKeyChars;
  for (int Category = 0; Category < Keys.size(); ++Category) {
    // The key code is Key_A for each letter, so the category can only be found from the event's
    // text. A letter's position in DefaultKeyChars is its category.
    Key(Qt::Key_A, QString(Keys.at(Category)));
    EXPECT_EQ(Form->MenuBtns->Selection(), Category) << Keys.at(Category).toLatin1();
  }
  // One switch per key, also for the category that was already chosen.
  Key(Qt::Key_A, QString(Keys.at(Keys.size() - 1)));
  EXPECT_EQ(Engine->Switches.size(), static_cast<std::size_t>(Keys.size()) + 1);
  EXPECT_EQ(Engine->Switches.back(), Keys.size() - 1);
}

// Only the direction of each change is compared here; the exact zoom factors are worked out in the
// CanvasGestureView tests.
TEST_F(CanvasInput, PageKeysZoomAndArrowsScroll) {
  const Extended Zoom = Canvas()->View.Zoom;
  Key(Qt::Key_PageUp);
  EXPECT_GT(Canvas()->View.Zoom, Zoom);
  const TFPoint Origin = Canvas()->View.Origin;
  Key(Qt::Key_Right);
  EXPECT_GT(Canvas()->View.Origin.X, Origin.X);
  const Extended In = Canvas()->View.Zoom;
  Key(Qt::Key_PageDown);
  EXPECT_LT(Canvas()->View.Zoom, In);
}

TEST_F(CanvasInput, WheelDownOverTheDrawingZoomsInAndUpZoomsOut) {
  const Extended Zoom = Canvas()->View.Zoom;
  const QPoint P(200, 150);
  // An angle delta of -120 is one notch of a common wheel, turned towards the user.
  QWheelEvent Down(QPointF(P), Canvas()->mapToGlobal(QPointF(P)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Canvas(), &Down);
  const Extended In = Canvas()->View.Zoom;
  EXPECT_GT(In, Zoom);
  QWheelEvent Up(QPointF(P), Canvas()->mapToGlobal(QPointF(P)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Canvas(), &Up);
  EXPECT_LT(Canvas()->View.Zoom, In);
}

TEST_F(CanvasInput, LeftDragUpOpensTheStepMenuAboveThePress) {
  QString Shown;
  QPoint At;
  // The chooser stands in for the user at the popup, so the test does not wait on an open menu. It
  // notes the position and the visible items, then returns the choice.
  Form->PopupChooser = [&](QMenu& Menu, QPoint Pos) -> QAction* {
    At = Pos;
    for (QAction* Item : Menu.actions()) {
      if (Item->isVisible()) Shown += Item->text() + "|";
    }
    return Menu.actions().at(3);  // ③
  };
  const QPoint Press(300, 300);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Press);
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Press + QPoint(0, -36));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Press + QPoint(0, -36));
  EXPECT_EQ(Shown, "[ESC]|①左(L)|②右(R)|③寸法|");
  // The menu is placed 100 pixels above the press, not above the point 36 pixels higher where the
  // button was released.
  EXPECT_EQ(At, Canvas()->mapToGlobal(Press) + QPoint(0, -100));
  // The chosen item acts; the release after the menu is no click.
  EXPECT_EQ(Engine->Indices, std::vector<int32_t>{313});
}

TEST_F(CanvasInput, RightClickOnThePadChoosesTheLineCategoryWithItsGuide) {
  // Only a press is sent, so the choice has to be made without waiting for the release.
  QMouseEvent Press(QEvent::MouseButtonPress, QPointF(5, 5), Form->MenuBtns->mapToGlobal(QPointF(5, 5)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(Form->MenuBtns, &Press);
  EXPECT_EQ(Form->MenuBtns->Selection(), 5);
  EXPECT_TRUE(Form->MenuP->MessageMode());
}

// The first preset only stores its distance, 910. Once CmdMode is 12 and bit 0x01 of the option
// flags is set, choosing a preset also sends one event, index 10.
TEST_F(CanvasInput, DistancePresetFeedsOnlyARunningParallelBandWithAFixedDistance) {
  Form->SelectDistancePreset(0);
  EXPECT_EQ(Form->Command().ParallelDistance, 910);
  EXPECT_TRUE(Engine->Indices.empty());
  Form->Command().CmdMode = 12;
  Form->Command().InputOptionFlags = 0x01;
  Form->SelectDistancePreset(1);
  EXPECT_EQ(Engine->Indices, std::vector<int32_t>{10});
}

TEST_F(CanvasInput, RestrictionPanelToggleShowsItsStateInItemFour) {
  Form->MenuP->SetMenu({"", "", "a", "b"}, true, "step", {0, 0, 0}, 1);
  Form->ToggleRestrictionPanel(true, false);
  // The first character is the item's number sign, which mid(1) drops. The first toggle turns the
  // panel off, the second on again.
  EXPECT_EQ(Form->MenuP->ItemLabels(4)->text().mid(1), "限定パネル【使用しない】");
  Form->ToggleRestrictionPanel(true, false);
  EXPECT_EQ(Form->MenuP->ItemLabels(4)->text().mid(1), "限定パネル【使用する】");
}

TEST(ShotCutDialog, RefusesDigitsAndWideCharactersAndKeepsEmptyCellsInPlace) {
  mvk::TScopedScriptedUi Ui;
  // Both refusals below open a message box, so two answers are queued before the first one.
  Ui.AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk);
  TShotCutDlg Dialog;
  Dialog.SetKeys(TMvkMenuBtn::DefaultKeyChars);
  EXPECT_FALSE(Dialog.SetKey(4, "5"));
  EXPECT_FALSE(Dialog.SetKey(4, "あ"));
  EXPECT_EQ(Ui.BeepCount(), 2);
  EXPECT_TRUE(Dialog.SetKey(4, "z"));
  EXPECT_TRUE(Dialog.SetKey(2, ""));
  const QString Keys = Dialog.Keys();
  EXPECT_EQ(Keys.size(), 30);
  // The emptied cell 2 becomes a space, so H stays at 3 and z at 4. Closing the gap would shift
  // each later key to another category.
  EXPECT_EQ(Keys.mid(0, 6), "cC HzX");
  TMvkMenuBtn Pad;
  Pad.KeyChars = Keys;
  EXPECT_EQ(Pad.HotKeyIndex("z"), 4);
  // The space only holds a place: it must not match as a key, or the space bar would choose
  // category 2.
  EXPECT_EQ(Pad.HotKeyIndex(" "), -1);
  EXPECT_EQ(Pad.HotKeyIndex("Q"), 29);
}

}  // namespace
