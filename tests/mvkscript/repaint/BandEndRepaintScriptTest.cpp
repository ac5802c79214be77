// Every way a command's band or range frame ends leaves the screen as a
// full repaint draws it. For each category the table walks the steps a
// user has (the shown items, a value, clicks and right clicks on the
// drawing's entities and beside them) two levels deep and keeps a path to
// each command mode it reaches; from each such mode, with the band drawn
// where the pointer rests, it ends the mode in every way a user has: Esc,
// undo, a click, a right click, a double click, a dragged range, a switch
// to another category, and a shift+ or ctrl+click (left and right) on an
// entity and beside it. The runner compares the screen
// with a repaint after every line. The sequences the random sessions found
// are kept as a second table.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

#include "commands/CommandCategories.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "tests/mvkscript/repaint/RepaintSession.h"

namespace {

using namespace repaint_tables;

constexpr int kDepth = 2;

// On line 0, at its end, on arc 0, on the text "平面図", and on nothing.
const std::vector<std::pair<float, float>> kPoints = {{5, 0}, {10, 0}, {55, 50}, {4, 101}, {150, 150}};

// The steps a user has at the shown menu.
QStringList StepsAt(TMainForm& Form, int Category) {
  QStringList Steps;
  const TMenuPanel::TMenuState Shown = Form.MenuP->ShownMenu();
  for (int Tag = 1; Tag <= 9 && Tag <= Shown.ItemCount; ++Tag) {
    if (Shown.Items[static_cast<std::size_t>(Tag - 1)].isEmpty()) continue;
    if (Category == kFileCategory) continue;
    Steps << QStringLiteral("item %1\n").arg(Tag);
  }
  if (Form.MenuP->IsEditVisible()) Steps << QStringLiteral("type 10\n");
  if (Form.MenuP->IsComboVisible()) Steps << QStringLiteral("type AB\n");
  for (const auto& [X, Y] : kPoints) {
    Steps << QStringLiteral("move %1 %2\nclick %1 %2\n").arg(X).arg(Y);
    Steps << QStringLiteral("move %1 %2\nrclick %1 %2\n").arg(X).arg(Y);
  }
  return Steps;
}

// The ways a user ends what is under way; each is followed by a move, so
// that a band left drawn is drawn at the pointer and its stale pixels stay.
// A click with a modifier lands on line 0, whose pen differs from the
// drawing's first, and beside every entity.
QStringList EndWays(int Category) {
  const int Other = Category == 5 ? 19 : 5;
  QStringList Ways{QStringLiteral("key Escape\n"),
                   QStringLiteral("undo\n"),
                   QStringLiteral("move 120 90\nclick 120 90\n"),
                   QStringLiteral("move 120 90\nrclick 120 90\n"),
                   QStringLiteral("move 120 90\ndclick 120 90\n"),
                   QStringLiteral("drag 100 100 140 70\nmove 130 80\n"),
                   StartOf(Other)};
  for (const QString Modifier : {QStringLiteral("shift+"), QStringLiteral("ctrl+")}) {
    for (const QString Click : {QStringLiteral("click"), QStringLiteral("rclick")}) {
      for (const QString At : {QStringLiteral("5 0"), QStringLiteral("150 150")}) {
        Ways << QStringLiteral("move %1\n%2%3 %1\nmove 130 80\n").arg(At, Modifier, Click);
      }
    }
  }
  return Ways;
}

// A shift+click on an entity while a shape band (rectangle, circle, arc)
// or a dotted measuring band is drawn takes the entity's line type, which
// draws the band again.
const char* const kShiftClickOnAnEntity =
    "category 7\nmove 5 0\nclick 5 0\nmove 120 90\nclick 120 90\nmove 5 0\nclick 5 0\n"
    "move 110 95\nmove 120 90\nshift+click 120 90\n";

class BandEndRepaint : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Env.Apply(); }

  // The paths from Category's first menu to each command mode it reaches,
  // one a mode.
  std::map<int, QString> PathsToModes(int Category) {
    std::map<int, QString> Paths;
    std::vector<QString> Level{QString()};
    for (int Depth = 0; Depth < kDepth; ++Depth) {
      std::vector<QString> Next;
      for (const QString& Path : Level) {
        Restart(Category, Path);
        if (Session == nullptr) return Paths;
        const QStringList Steps = StepsAt(Session->Form(), Category);
        for (const QString& Step : Steps) {
          Restart(Category, Path);
          if (Session == nullptr) return Paths;
          RepaintFailureOf(*Session, Step, QStringLiteral("walk"));
          if (Session->ProgramEnded()) continue;
          const int Mode = Session->Form().Command().CmdMode;
          if (Mode != 0 && Paths.count(Mode) == 0) Paths[Mode] = Path + Step;
          Next.push_back(Path + Step);
        }
      }
      Level = std::move(Next);
    }
    return Paths;
  }

  // A window at Category's first menu, then PATH taken; the window is
  // started again only when the one before ended.
  void Restart(int Category, const QString& Path) {
    if (Session == nullptr || Session->ProgramEnded()) {
      Session.reset();
      Session = StartOn(EveryKindDrawing(Env));
      if (Session == nullptr) return;
      Session->SetRepaintCheck(false);
    }
    Session->Run(QStringLiteral("key Escape\nkey Escape\n") + StartOf(Category == 5 ? 19 : 5) + StartOf(Category) + Path,
                 QStringLiteral("start"));
  }

  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
};

TEST_P(BandEndRepaint, EveryEndOfEveryModeLeavesTheScreenAsARepaint) {
  const int Category = GetParam();
  const std::map<int, QString> Paths = PathsToModes(Category);
  for (const auto& [Mode, Path] : Paths) {
    for (const QString& End : EndWays(Category)) {
      Restart(Category, Path);
      ASSERT_NE(Session, nullptr);
      if (Session->Form().Command().CmdMode != Mode) continue;  // a path through a changed drawing
      Session->SetRepaintCheck(true);
      const QString Lines = QStringLiteral("move 110 95\n") + End + StartOf(Category);
      const QString Failure = RepaintFailureOf(*Session, Lines, QStringLiteral("end"));
      Session->SetRepaintCheck(false);
      EXPECT_TRUE(Failure.isEmpty()) << "category " << Category << " mode " << Mode << ":\n"
                                     << (StartOf(Category) + Path + Lines).toStdString() << Failure.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Categories, BandEndRepaint,
                         ::testing::Range(0, kCategoryCount),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "Category" + std::to_string(Info.param);
                         });

// The sequences random sessions found, as they ran.
const char* const kFoundSequences[] = {
    // 複写, three clicks, then Esc.
    "category 1\nmove 100 100\nclick 100 100\nmove 140 70\nclick 140 70\nmove 120 90\nclick 120 90\nkey Escape\n",
    // □ then 複写, a right click, a click and undo.
    "category 7\ncategory 1\nmove 100 100\nrclick 100 100\nmove 140 70\nclick 140 70\nundo\n",
    // □: click, click, double click, shift+click.
    "category 7\nmove 100 100\nclick 100 100\nmove 140 70\nclick 140 70\nmove 120 90\ndclick 120 90\n"
    "move 130 80\nshift+click 130 80\n",
    // 複写: a click, a right click, a double click, a dragged range, a click.
    "category 1\nmove 5 0\nclick 5 0\nmove 100 100\nrclick 100 100\nmove 120 90\ndclick 120 90\n"
    "drag 100 100 140 70\nmove 130 80\nclick 130 80\n",
};

TEST(BandEndRepaintFound, TheFoundSequencesLeaveTheScreenAsARepaint) {
  TScriptTestEnv Env;
  Env.Apply();
  for (const char* Sequence : kFoundSequences) {
    const auto Session = StartOn(EveryKindDrawing(Env));
    ASSERT_NE(Session, nullptr);
    const QString Failure = RepaintFailureOf(*Session, QString::fromUtf8(Sequence), QStringLiteral("found"));
    EXPECT_TRUE(Failure.isEmpty()) << Sequence << Failure.toStdString();
  }
}

TEST(BandEndRepaintFound, AShiftClickOnAnEntityUnderABandLeavesTheScreenAsARepaint) {
  TScriptTestEnv Env;
  Env.Apply();
  const auto Session = StartOn(EveryKindDrawing(Env));
  ASSERT_NE(Session, nullptr);
  const QString Failure = RepaintFailureOf(*Session, QString::fromUtf8(kShiftClickOnAnEntity), QStringLiteral("shift"));
  EXPECT_TRUE(Failure.isEmpty()) << Failure.toStdString();
}

}  // namespace
