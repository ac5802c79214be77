// Every category left at every menu level a user reaches in it: the
// category switch gives back whatever the command held. From each category
// the walk takes every step a user has (the shown items, a value, clicks
// and right clicks on the drawing's entities and beside them, Esc), level
// after level, and at each level it reaches another command is chosen, in
// turn by each way a user has: the command pad's button, a lower-case and
// an upper-case letter (Shift held), a category of a drag's popup menu and
// a command of the left drag's menu. Afterwards no entity may be shown
// selected, carry a command's mark or be held hidden, the drawing must be
// as it was, the counter panel's message lines must be gone, and no marker
// of a point read may be left on the canvas; nor after an Esc that brought
// the command back to its first menu with nothing under way. At every level
// that shows [ESC], a click on it must step the command back: a shown item
// that does nothing is a fault.

#include <QString>
#include <algorithm>
#include <QStringList>
#include <memory>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/CommandPad.h"
#include "mainwindow/panels/CounterPanel.h"
#include "tests/mvkscript/CategoryWalk.h"
#include "tests/mvkscript/ScriptTestEnv.h"

namespace {

using namespace category_walk;

// How deep and how far each category's walk goes: a count of steps and of
// walks, not a time.
constexpr int kMaxDepth = 3;
constexpr int kMaxWalks = 30;

// One way of choosing another category: the script lines that do it from
// the running command, and the category they choose.
struct TSwitchWay {
  QString Lines;
  int Target = 0;
};

enum TWayKind { wkButton, wkLowerLetter, wkUpperLetter, wkDragMenu, wkLeftDragMenu, wkWayCount };

TSwitchWay LetterOf(TMainForm& Form, int Target) {
  return {QStringLiteral("key %1\n").arg(Form.MenuBtns->KeyChars.at(Target)), Target};
}

// The way of walk number Walk leaving Category; a way the running command
// does not offer (no letter while a field takes the keys, no drag menu while
// a band takes the drag, the left drag's menu starting an interrupt while no
// step is pending) gives way to the button.
TSwitchWay WayOf(TMainForm& Form, int Category, int Walk) {
  const TCommandState& S = Form.Command();
  const bool Letters = S.KeyPreview && !Form.MenuP->IsEditVisible() && !Form.MenuP->IsComboVisible();
  // A command with a band of its own takes a left drag for itself (a range,
  // a copy being placed).
  const bool DragsFree = S.CmdMode == 0 && S.InterruptMode == -1;
  // A drag in the middle of the canvas, away from the drawing; the choice
  // is queued before the drag that opens its menu.
  const QString Right = QStringLiteral("drag 150 130 190 130\n");
  const QString Left = QStringLiteral("drag 190 130 150 130\n");
  switch (Walk % wkWayCount) {
    // A shown number or text field takes a letter as typed.
    case wkLowerLetter:
      if (Letters) return LetterOf(Form, Category == 18 ? 4 : 18);  // "d" 消去, "x" ハッチ
      break;
    case wkUpperLetter:
      if (Letters) return LetterOf(Form, Category == 5 ? 19 : 5);  // "X" ／, "D" 線消
      break;
    case wkDragMenu:
      if (!DragsFree) break;
      // The right drag's menu: ┼, ／, □, ...
      return Category == 5 ? TSwitchWay{QStringLiteral("choose 0\n") + Right, 3}
                           : TSwitchWay{QStringLiteral("choose 1\n") + Right, 5};
    case wkLeftDragMenu:
      if (!DragsFree || S.CmdStep == 0 || S.CmdStep == 5) break;
      // The left drag's menu: 複線, ├─, ＜, 線消, ...
      return Category == 19 ? TSwitchWay{QStringLiteral("choose 0\n") + Left, 9}
                            : TSwitchWay{QStringLiteral("choose 3\n") + Left, 19};
    default:
      break;
  }
  const int Target = Category == 5 ? 19 : 5;
  return {StartOf(Target), Target};
}

class CategorySwitchScript : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Env.Apply(); }

  // A fresh window with the drawing; false when it did not start.
  bool Restart() {
    // The old window goes first: each session installs its handler of the
    // user interface over the one before and gives it back when it goes.
    Session.reset();
    Session = StartWithDrawing();
    if (Session == nullptr) return false;
    TMvkCanvas& Canvas = *Session->Form().CanvasP;
    EXPECT_EQ(Canvas.DocLists[lkLines]->Count(), 2);
    EXPECT_EQ(Canvas.DocLists[lkArcs]->Count(), 1);
    EXPECT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
    // The point is made in the pen's point colour: an auxiliary point.
    EXPECT_EQ(Canvas.DocLists[lkDots]->Count() + Canvas.DocLists[lkAuxPoints]->Count(), 1);
    return true;
  }

  // Walks Path in Category, then switches and checks what the switch left.
  // SteppedBack: the walk's last step was Esc while [ESC] showed.
  std::pair<int, int> WalkAndLeave(int Category, const QString& Path, bool SteppedBack = false) {
    if (Session->ProgramEnded() && !Restart()) return {0, 0};
    Session->Run(StartOf(Category) + Path, QStringLiteral("walk"));
    if (Session->ProgramEnded()) return {-1, -1};
    const std::pair<int, int> Reached = Where(Session->Form());
    ReachedLook = Session->Form().MenuP->IsEscVisible() ? CommandLook(Session->Form()) : std::string();
    if (SteppedBack && AtRest(Session->Form())) {
      EXPECT_EQ(MarkersShown(Session->Form()), 0)
          << "a marker left after Esc to the first menu, category " << Category << " after\n" << Path.toStdString();
    }
    TMvkCanvas& Canvas = *Session->Form().CanvasP;
    const std::string Before = Geometry(Canvas);
    const TSwitchWay Way = WayOf(Session->Form(), Category, WalkCount++);
    Session->Run(Way.Lines, QStringLiteral("switch"));
    const std::string Context = "category " + std::to_string(Category) + " after\n" + Path.toStdString() +
                                "\n(level " + std::to_string(Reached.first) + ", mode " +
                                std::to_string(Reached.second) + ") left by\n" + Way.Lines.toStdString();
    EXPECT_EQ(Session->Form().MenuBtns->Selection(), Way.Target) << Context;
    EXPECT_EQ(Held(Canvas), "") << Context;
    EXPECT_EQ(Geometry(Canvas), Before) << Context;
    EXPECT_EQ(MarkersShown(Session->Form()), 0) << "a marker of a point read, " << Context;
    EXPECT_FALSE(Session->Form().Command().SnapMarkShown) << Context;
    // What the window shows, against a full repaint (the windows the walk
    // left open are the walk's).
    const qsizetype Failed = Session->Failures().size();
    Session->Run(QStringLiteral("repaint-check on\nrepaint-check off\n"), QStringLiteral("window"));
    const QStringList Stale = Session->Failures().mid(Failed).filter(QStringLiteral("differs from a full repaint"));
    EXPECT_EQ(Stale.join(QLatin1Char('\n')).toStdString(), "") << Context;
    for (int Line = 1; Line <= 2; ++Line) {
      QString Message;
      Session->Form().CounterPanel->GetMessageText(Line, Message);
      EXPECT_EQ(Message.toStdString(), "") << "message line " << Line << ", " << Context;
    }
    return Reached;
  }

  // Where Path leads shows [ESC]: a click on it steps the command back (its
  // menu, band, step or the drawing change).
  void CheckEscStepsBack(int Category, const QString& Path) {
    if (Session->ProgramEnded() && !Restart()) return;
    Session->Run(StartOf(Category) + Path, QStringLiteral("walk"));
    TMainForm& Form = Session->Form();
    if (Session->ProgramEnded() || !Form.MenuP->IsEscVisible()) return;
    const auto Look = [&Form] {
      return CommandLook(Form) + " top step " + std::to_string(Form.CanvasP->UndoList->TopStepId()) + '\n' +
             Geometry(*Form.CanvasP);
    };
    const std::string Before = Look();
    Session->Run(QStringLiteral("item 0\n"), QStringLiteral("esc"));
    if (Session->ProgramEnded()) return;
    EXPECT_NE(Look(), Before) << "[ESC] did nothing, category " << Category << " after\n" << Path.toStdString();
  }

  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
  int WalkCount = 0;
  // The command as the last walk reached it when it showed [ESC], else empty.
  std::string ReachedLook;
};

TEST_P(CategorySwitchScript, LeavingAtEveryLevelGivesBackWhatTheCommandHeld) {
  const int Category = GetParam();
  ASSERT_TRUE(Restart());
  // Breadth first over the levels and modes the steps reach, each walked
  // from the category's start.
  std::set<std::pair<int, int>> Seen;
  std::set<std::string> EscChecked;
  std::vector<std::pair<QString, int>> Queue{{QString(), 0}};
  Seen.insert(WalkAndLeave(Category, QString()));
  int Walks = 1;
  for (std::size_t Next = 0; Next < Queue.size() && Walks < kMaxWalks; ++Next) {
    const auto [Path, Depth] = Queue[Next];
    if (Depth >= kMaxDepth) continue;
    Session->Run(StartOf(Category) + Path, QStringLiteral("walk"));
    if (Session->ProgramEnded()) continue;
    const bool EscShown = Session->Form().MenuP->IsEscVisible();
    for (const QString& Step : Steps(Session->Form(), Category)) {
      if (Walks++ >= kMaxWalks) break;
      const QString Longer = Path + Step + QLatin1Char('\n');
      const bool SteppedBack = EscShown && Step == QLatin1String("key Escape");
      const bool New = Seen.insert(WalkAndLeave(Category, Longer, SteppedBack)).second;
      if (!ReachedLook.empty() && EscChecked.insert(ReachedLook).second) CheckEscStepsBack(Category, Longer);
      if (New) Queue.emplace_back(Longer, Depth + 1);
    }
  }
  // The steps led somewhere: a walk that took none of them checks nothing.
  EXPECT_GT(Seen.size(), 1u) << "no step left the category's start";
}

// The marker of a point read (a right click on the square's corner) goes
// with the command, whichever way the user leaves it: the command pad's
// button, a letter of either case, or Esc back to the command's first menu.
// (A drag's menu starts with a press on the canvas, which takes the marker
// off first.)
TEST_P(CategorySwitchScript, TheMarkerOfAPointReadGoesWithTheCommand) {
  // Category, the steps to where it reads a point.
  const std::vector<std::pair<int, QString>> Readers = {
      {27, QString()}, {5, QString()}, {7, QString()}, {21, QString()}, {3, QStringLiteral("item 5\n")}};
  const int Category = GetParam();
  const auto Found = std::find_if(Readers.begin(), Readers.end(), [Category](const auto& R) { return R.first == Category; });
  if (Found == Readers.end()) return;
  const QString Read = StartOf(Category) + Found->second + QStringLiteral("move 80 40\nrclick 80 40\n");
  const int Other = Category == 5 ? 19 : 5;
  const std::vector<std::pair<const char*, QString>> Ways = {
      {"the command pad's button", StartOf(Other)},
      {"a lower-case letter", QStringLiteral("key d\n")},
      {"an upper-case letter", QStringLiteral("key %1\n").arg(Category == 5 ? QStringLiteral("D") : QStringLiteral("X"))},
      {"Esc", QString()},
  };
  ASSERT_TRUE(Restart());
  for (const auto& [Way, Lines] : Ways) {
    const std::string Context = "category " + std::to_string(Category) + " left by " + Way;
    Session->Run(Read, QStringLiteral("read"));
    ASSERT_EQ(MarkersShown(Session->Form()), 1) << Context;
    // A shown number field takes a letter as typed.
    const bool Field = Session->Form().MenuP->IsEditVisible() || Session->Form().MenuP->IsComboVisible();
    if (Field && Lines.startsWith(QLatin1String("key"))) {
      Session->Run(StartOf(Other), QStringLiteral("leave"));
      continue;
    }
    if (Lines.isEmpty()) {
      for (int Press = 0; Press < 5 && Session->Form().MenuP->IsEscVisible(); ++Press) {
        Session->Run(QStringLiteral("key Escape\n"), QStringLiteral("esc"));
      }
      EXPECT_TRUE(AtRest(Session->Form())) << Context;
    } else {
      Session->Run(Lines, QStringLiteral("leave"));
      EXPECT_NE(Session->Form().MenuBtns->Selection(), Category) << Context;
    }
    EXPECT_EQ(MarkersShown(Session->Form()), 0) << Context;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCategory, CategorySwitchScript, ::testing::Range(0, kCategories),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "Category" + std::to_string(Info.param);
                         });

}  // namespace
