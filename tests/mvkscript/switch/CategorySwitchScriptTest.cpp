// Every category left at every menu level a user reaches in it: the
// category switch gives back whatever the command held. From each category
// the walk takes every step a user has (the shown items, a value, clicks
// and right clicks on the drawing's entities and beside them, Esc), level
// after level, and at each level it reaches another command is chosen:
// afterwards no entity may be shown selected, carry a command's mark or be
// held hidden, the drawing must be as it was, and the counter panel's
// message lines must be gone.

#include <QString>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/panels/CounterPanel.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

// The command pad's buttons 0..29 and the axis-angle interrupt (30).
constexpr int kCategories = 31;
constexpr int kAxisAngleCategory = 30;
// The file category: its items open, save, print and end the program.
constexpr int kFileCategory = 28;
// How deep and how far each category's walk goes: a count of steps and of
// walks, not a time.
constexpr int kMaxDepth = 3;
constexpr int kMaxWalks = 30;

// A square's two sides, a circle, a text and a point.
const char* const kDrawing =
    "category 5\nclick 40 40\nclick 80 40\nclick 80 40\nclick 80 80\n"
    "category 21\nclick 120 60\nclick 130 60\n"
    "category 25\nmove 20 100\nclick 20 100\ntype AB\n"
    "category 12\nclick 100 100\n";

// Where the walk clicks: on a line, at a line's end, on the circle, on the
// text, and on nothing.
const std::vector<std::pair<float, float>> kPoints = {{60, 40}, {80, 40}, {130, 60}, {21, 101}, {100, 20}};

QString StartOf(int Category) {
  return Category == kAxisAngleCategory ? QStringLiteral("axis-angle\n")
                                        : QStringLiteral("category %1\n").arg(Category);
}

// Every entity of the drawing with its list kind and place in the list.
void ForEachEntity(TMvkCanvas& Canvas, const std::function<void(int, int, const TMvkData&)>& Visit) {
  for (int Kind = lkAuxPoints; Kind <= lkSizes; ++Kind) {
    const TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    for (int i = 0; List != nullptr && i < List->Count(); ++i) Visit(Kind, i, *List->Item(i));
  }
}

// What the switch must leave alone: each entity's kind and place.
std::string Geometry(TMvkCanvas& Canvas) {
  std::string Text;
  ForEachEntity(Canvas, [&Text](int Kind, int, const TMvkData& E) {
    TFPoint End;
    E.GetEndPos(End);
    Text += std::to_string(Kind) + ':' + std::to_string(E.Pos.X) + ',' + std::to_string(E.Pos.Y) + ',' +
            std::to_string(End.X) + ',' + std::to_string(End.Y) + ';';
  });
  return Text;
}

// The entities still held by a command: shown selected (or filtered out of
// a selection), marked for a step, hidden while taken up, or carrying a
// command's mark.
std::string Held(TMvkCanvas& Canvas) {
  std::string Text;
  ForEachEntity(Canvas, [&Text](int Kind, int i, const TMvkData& E) {
    const bool Shown = E.State == stNormal || E.State == stRemembered || E.State == stGrey;
    if (Shown && E.Mark == 0) return;
    Text += "list " + std::to_string(Kind) + " #" + std::to_string(i) + " state " + std::to_string(E.State) +
            " mark " + std::to_string(E.Mark) + "; ";
  });
  return Text;
}

class CategorySwitchScript : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Env.Apply(); }

  // A fresh window with the drawing; false when it did not start.
  bool Restart() {
    Session = std::make_unique<TScriptSession>(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
    // The walks look at what the switch leaves in the drawing; the screen is
    // the script tests' to check.
    Session->SetRepaintCheck(false);
    QString Error;
    if (!Session->Start(QString(), Error)) {
      ADD_FAILURE() << Error.toStdString();
      return false;
    }
    Session->Run(QString::fromUtf8(kDrawing), QStringLiteral("drawing"));
    TMvkCanvas& Canvas = *Session->Form().CanvasP;
    EXPECT_EQ(Canvas.DocLists[lkLines]->Count(), 2);
    EXPECT_EQ(Canvas.DocLists[lkArcs]->Count(), 1);
    EXPECT_EQ(Canvas.DocLists[lkTexts]->Count(), 1);
    // The point is made in the pen's point colour: an auxiliary point.
    EXPECT_EQ(Canvas.DocLists[lkDots]->Count() + Canvas.DocLists[lkAuxPoints]->Count(), 1);
    return true;
  }

  // The steps a user has at the shown menu.
  std::vector<QString> Steps(int Category) {
    std::vector<QString> List;
    TMenuPanel& Menu = *Session->Form().MenuP;
    const TMenuPanel::TMenuState Shown = Menu.ShownMenu();
    if (Category != kFileCategory) {
      for (int Tag = 1; Tag <= 9 && Tag <= Shown.ItemCount; ++Tag) {
        if (!Shown.Items[static_cast<std::size_t>(Tag - 1)].isEmpty()) List.push_back(QStringLiteral("item %1").arg(Tag));
      }
    }
    if (Menu.IsEditVisible()) List.push_back(QStringLiteral("type 10"));
    if (Menu.IsComboVisible()) List.push_back(QStringLiteral("type AB"));
    for (const auto& [X, Y] : kPoints) {
      const QString At = QStringLiteral("%1 %2").arg(X).arg(Y);
      List.push_back(QStringLiteral("move %1\nclick %1").arg(At));
      List.push_back(QStringLiteral("move %1\nrclick %1").arg(At));
    }
    List.push_back(QStringLiteral("key Escape"));
    return List;
  }

  std::pair<int, int> Where() {
    return {Session->Form().MenuP->MenuLevel, Session->Form().Command().CmdMode};
  }

  // Walks Path in Category, then switches and checks what the switch left.
  std::pair<int, int> WalkAndLeave(int Category, const QString& Path) {
    if (Session->ProgramEnded() && !Restart()) return {0, 0};
    Session->Run(StartOf(Category) + Path, QStringLiteral("walk"));
    if (Session->ProgramEnded()) return {-1, -1};
    const std::pair<int, int> Reached = Where();
    TMvkCanvas& Canvas = *Session->Form().CanvasP;
    const std::string Before = Geometry(Canvas);
    const int Other = Category == 5 ? 19 : 5;
    Session->Run(StartOf(Other), QStringLiteral("switch"));
    const std::string Context = "category " + std::to_string(Category) + " after\n" + Path.toStdString() +
                                "\n(level " + std::to_string(Reached.first) + ", mode " +
                                std::to_string(Reached.second) + ")";
    EXPECT_EQ(Held(Canvas), "") << Context;
    EXPECT_EQ(Geometry(Canvas), Before) << Context;
    for (int Line = 1; Line <= 2; ++Line) {
      QString Message;
      Session->Form().CounterPanel->GetMessageText(Line, Message);
      EXPECT_EQ(Message.toStdString(), "") << "message line " << Line << ", " << Context;
    }
    return Reached;
  }

  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
};

TEST_P(CategorySwitchScript, LeavingAtEveryLevelGivesBackWhatTheCommandHeld) {
  const int Category = GetParam();
  ASSERT_TRUE(Restart());
  // Breadth first over the levels and modes the steps reach, each walked
  // from the category's start.
  std::set<std::pair<int, int>> Seen;
  std::vector<std::pair<QString, int>> Queue{{QString(), 0}};
  Seen.insert(WalkAndLeave(Category, QString()));
  int Walks = 1;
  for (std::size_t Next = 0; Next < Queue.size() && Walks < kMaxWalks; ++Next) {
    const auto [Path, Depth] = Queue[Next];
    if (Depth >= kMaxDepth) continue;
    Session->Run(StartOf(Category) + Path, QStringLiteral("walk"));
    if (Session->ProgramEnded()) continue;
    for (const QString& Step : Steps(Category)) {
      if (Walks++ >= kMaxWalks) break;
      const QString Longer = Path + Step + QLatin1Char('\n');
      if (Seen.insert(WalkAndLeave(Category, Longer)).second) Queue.emplace_back(Longer, Depth + 1);
    }
  }
  EXPECT_GE(Seen.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryCategory, CategorySwitchScript, ::testing::Range(0, kCategories),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "Category" + std::to_string(Info.param);
                         });

}  // namespace
