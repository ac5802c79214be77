// Every item of the move and copy commands pressed while their band (the
// range frame, the polygon's side, the floating copy) is drawn leaves the
// screen as a full repaint draws it. The items are those of the command's
// own menu tables, level by level, and those the level shows (the copy
// shows more than the table holds), [ESC] among them; the states are those
// a walk from the category's start reaches on the drawing of every kind,
// taking the steps a user has (the shown items, a value, clicks and right
// clicks on the drawing's entities and beside them) state after state. At
// each state whose band is drawn where the pointer rests, each item is
// pressed three times, so that an item that cycles a choice (the direction
// the copy keeps to) goes through all of them, a move before each press.
// Every level of the tables must be reached with a band drawn or be named
// with the reason it has none.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "commands/CommandHandler.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "operations/MvkOperations.h"
#include "tests/mvkscript/repaint/RepaintSession.h"

// Named apart: the tables of this folder are compiled as one unit.
namespace move_copy_items {
namespace {

using namespace repaint_tables;

constexpr int kMoveCategory = 0;
constexpr int kCopyCategory = 1;
// How far the walk goes: a count of steps and of states, not a time.
constexpr int kMaxDepth = 5;
constexpr std::size_t kMaxStates = 120;
// Presses of each item: enough to go round a choice of three.
constexpr int kPresses = 3;

// On line 0, on arc 0, on the text "平面図", and on nothing: a range from
// one to another holds entities; a click twice on one point starts the
// polygon range.
const std::vector<std::pair<float, float>> kPoints = {{5, 0}, {55, 50}, {4, 101}, {150, 150}};
// Where the pointer rests before an item is pressed: the band is drawn there.
const char* const kRest = "move 110 95\n";

// Levels of the tables where no band is drawn, each with its reason.
struct TBandless {
  int Category;
  int32_t Level;
  const char* Why;
};
const std::vector<TBandless>& Bandless() {
  static const std::vector<TBandless> Levels = {
      {kMoveCategory, 4, "the write layer's data is chosen with no band"},
      {kMoveCategory, 11, "entities are added and removed with no band"},
      {kMoveCategory, 113, "the origin is asked for with no band"},
      {kMoveCategory, 1133, "the offset is typed with no band"},
      {kMoveCategory, 1134, "the scale origin is asked for with no band"},
      {kMoveCategory, 11341, "the factors are typed with no band"},
      {kMoveCategory, 1135, "the mirror line is picked with no band"},
      {kMoveCategory, 1136, "the rotation origin is asked for with no band"},
      {kMoveCategory, 11361, "the angle is typed with no band"},
      {kMoveCategory, 11314, "the placement angle is typed with the copy taken off"},
      {kMoveCategory, 8, "the bitmap copy is the copy command's"},
      {kMoveCategory, 81, "the bitmap copy is the copy command's"},
      {kCopyCategory, 4, "the write layer's data is chosen with no band"},
      {kCopyCategory, 11, "entities are added and removed with no band"},
      {kCopyCategory, 113, "the origin is asked for with no band"},
      {kCopyCategory, 1133, "the offset is typed with no band"},
      {kCopyCategory, 1134, "the scale origin is asked for with no band"},
      {kCopyCategory, 11341, "the factors are typed with no band"},
      {kCopyCategory, 1135, "the mirror line is picked with no band"},
      {kCopyCategory, 1136, "the rotation origin is asked for with no band"},
      {kCopyCategory, 11361, "the angle is typed with no band"},
      {kCopyCategory, 11314, "the placement angle is typed with the copy taken off"},
      {kCopyCategory, 8, "the bitmap's first corner is asked for with no band"},
  };
  return Levels;
}

bool IsBandless(int Category, int32_t Level) {
  return std::any_of(Bandless().begin(), Bandless().end(),
                     [&](const TBandless& B) { return B.Category == Category && B.Level == Level; });
}

// The steps a user has at the shown menu: its items, a value for a shown
// field, a click and a right click at each of kPoints.
QStringList StepsAt(TMainForm& Form) {
  QStringList Steps;
  const TMenuPanel::TMenuState Shown = Form.MenuP->ShownMenu();
  for (int Tag = 1; Tag <= 9 && Tag <= Shown.ItemCount; ++Tag) {
    if (!Shown.Items[static_cast<std::size_t>(Tag - 1)].isEmpty()) Steps << QStringLiteral("item %1\n").arg(Tag);
  }
  if (Form.MenuP->IsEditVisible()) Steps << QStringLiteral("type 10\n");
  for (const auto& [X, Y] : kPoints) {
    Steps << QStringLiteral("move %1 %2\nclick %1 %2\n").arg(X).arg(Y);
    Steps << QStringLiteral("move %1 %2\nrclick %1 %2\n").arg(X).arg(Y);
  }
  return Steps;
}

// The floating copy holds entities: a state reached with an empty one (the
// previous range of a fresh window) is not one with a copy drawn.
bool HoldsACopy(TMainForm& Form) {
  for (uint8_t Kind = lkDots; Kind <= lkSizes; ++Kind) {
    const TMvkList* List = Form.CanvasP->CopyLists[Kind].get();
    if (List != nullptr && List->Count() > 0) return true;
  }
  return false;
}

// The items of Level: those its table lists and those it shows, [ESC] as 0.
std::set<int> ItemsOf(const std::vector<TCommandMenu>& Tables, const TMenuPanel::TMenuState& Shown) {
  std::set<int> Tags;
  for (const TCommandMenu& Menu : Tables) {
    if (Menu.Level != Shown.Level) continue;
    for (std::size_t i = 0; i < Menu.Items.size(); ++i) {
      if (*Menu.Items[i] != '\0') Tags.insert(static_cast<int>(i) + 1);
    }
    if (Menu.ShowEsc) Tags.insert(0);
  }
  for (int Tag = 1; Tag <= 9 && Tag <= Shown.ItemCount; ++Tag) {
    if (!Shown.Items[static_cast<std::size_t>(Tag - 1)].isEmpty()) Tags.insert(Tag);
  }
  if (Shown.ShowEsc) Tags.insert(0);
  return Tags;
}

class MoveCopyItemsRepaint : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Env.Apply(); }

  // The window at the category's first menu, then PATH taken, on the
  // drawing as it was opened (a window whose drawing a path changed is
  // started again); false when the window is gone.
  bool Reach(int Category, const QString& Path) {
    if (Session != nullptr && !Session->ProgramEnded()) {
      Session->Run(QStringLiteral("key Escape\nkey Escape\n"), QStringLiteral("leave"));
    }
    if (Session == nullptr || Session->ProgramEnded() || Session->Form().CanvasP->UndoList->TopStepId() != Opened) {
      Session.reset();
      Session = StartOn(EveryKindDrawing(Env));
      if (Session == nullptr) return false;
      Session->SetRepaintCheck(false);
      Opened = Session->Form().CanvasP->UndoList->TopStepId();
    }
    // From another category: the same one chosen again is a step of its own.
    Session->Run(StartOf(5) + StartOf(Category) + Path, QStringLiteral("walk"));
    return !Session->ProgramEnded();
  }

  // The band of the command's mode is drawn where the pointer rests.
  bool BandDrawn() {
    Session->Run(QString::fromUtf8(kRest), QStringLiteral("rest"));
    const TCommandState& S = Session->Form().Command();
    return HasBand(S.CmdMode) && S.RubberMode != 1;
  }

  // The paths from the category's start to each state the walk tells
  // apart (level, mode, step, a copy held), breadth first, one a state.
  std::vector<QString> PathsToStates(int Category) {
    std::vector<QString> Paths;
    std::set<std::tuple<int, int, int, bool>> Seen;
    std::vector<std::pair<QString, int>> Queue{{QString(), 0}};
    for (std::size_t Next = 0; Next < Queue.size() && Seen.size() < kMaxStates; ++Next) {
      const auto [Path, Depth] = Queue[Next];
      if (!Reach(Category, Path)) continue;
      const TCommandState& S = Session->Form().Command();
      if (!Seen.insert({Session->Form().MenuP->MenuLevel, S.CmdMode, S.CmdStep, HoldsACopy(Session->Form())}).second) {
        continue;
      }
      Paths.push_back(Path);
      if (Depth == kMaxDepth) continue;
      for (const QString& Step : StepsAt(Session->Form())) Queue.emplace_back(Path + Step, Depth + 1);
    }
    return Paths;
  }

  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
  uint64_t Opened = 0;
};

TEST_P(MoveCopyItemsRepaint, EveryItemPressedOverTheBandLeavesTheScreenAsARepaint) {
  const int Category = GetParam();
  ASSERT_TRUE(Reach(Category, QString()));
  auto* Engine = dynamic_cast<TMvkCommandDispatcher*>(Session->Form().Services().Commands.get());
  ASSERT_NE(Engine, nullptr);
  const TCommandHandler* Handler = Engine->HandlerOf(Category);
  ASSERT_NE(Handler, nullptr);
  const std::vector<TCommandMenu> Tables = Handler->Menus();
  std::set<int32_t> BandLevels;
  for (const QString& Path : PathsToStates(Category)) {
    if (!Reach(Category, Path) || !BandDrawn()) continue;
    const TMenuPanel::TMenuState Shown = Session->Form().MenuP->ShownMenu();
    BandLevels.insert(Shown.Level);
    for (const int Tag : ItemsOf(Tables, Shown)) {
      if (!Reach(Category, Path)) break;
      Session->SetRepaintCheck(true);
      QString Lines;
      for (int Press = 0; Press < kPresses; ++Press) Lines += QString::fromUtf8(kRest) + QStringLiteral("item %1\n").arg(Tag);
      const QString Failure = RepaintFailureOf(*Session, QString::fromUtf8(kRest) + Lines, QStringLiteral("item"));
      Session->SetRepaintCheck(false);
      EXPECT_TRUE(Failure.isEmpty()) << "category " << Category << " level " << Shown.Level << " item " << Tag
                                     << ":\n"
                                     << (StartOf(Category) + Path + Lines).toStdString() << Failure.toStdString();
    }
  }
  for (const TCommandMenu& Menu : Tables) {
    EXPECT_TRUE(BandLevels.contains(Menu.Level) || IsBandless(Category, Menu.Level))
        << "category " << Category << ": level " << Menu.Level << " \"" << Menu.Prompt
        << "\" was not reached with its band drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(Categories, MoveCopyItemsRepaint, ::testing::Values(kMoveCategory, kCopyCategory),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "Category" + std::to_string(Info.param);
                         });

}  // namespace
}  // namespace move_copy_items
