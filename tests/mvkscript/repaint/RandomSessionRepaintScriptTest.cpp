// A seeded random session with the repaint check after every line: on the
// drawing of every entity kind and on a small twin of the million-entity
// survey drawing (the same generator, a few thousand entities, opened from
// DXF), a fixed number of actions chosen from what the window offers at
// each moment: another category, the shown items, a value for a shown
// field, Esc, undo and redo, and clicks, right clicks, double clicks,
// moves and dragged ranges on the drawing's entities and
// beside them. Each run takes one seed, printed: the suite's own, or the
// one MORVEK_REPAINT_SEED gives ("clock" for a new one each run, to go on
// finding what the tables missed); a failure gives the seed and the script
// that reproduces it (`mvkscript --open DRAWING SCRIPT`).

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchDxf.h"
#include "commands/CommandCategories.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "tests/mvkscript/repaint/RepaintSession.h"

namespace {

using namespace repaint_tables;

// Actions a session takes: a count, not a time.
constexpr int kActions = 250;
constexpr int kTwinEntities = 4000;

// The suite's seed of a drawing's session, unless MORVEK_REPAINT_SEED
// gives another (one seed a run; "clock" takes one from the clock).
unsigned SeedOfRun(unsigned Fixed) {
  const char* Given = std::getenv("MORVEK_REPAINT_SEED");
  if (Given == nullptr || *Given == '\0') return Fixed;
  if (std::string(Given) == "clock") {
    return static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
  }
  return static_cast<unsigned>(std::strtoul(Given, nullptr, 10));
}

class TActionMaker {
 public:
  TActionMaker(TScriptSession& S, unsigned Seed) : Session(S), Random(Seed) {}

  QString Next() {
    TMainForm& Form = Session.Form();
    const int Roll = Below(100);
    if (Roll < 10) return Switch();
    if (Roll < 17) return QStringLiteral("key Escape\n");
    if (Roll < 21) return QStringLiteral("undo\n");
    if (Roll < 23) return QStringLiteral("redo\n");
    if (Roll < 38) {
      const QString Item = ShownItem(Form);
      if (!Item.isEmpty()) return Item;
    }
    if (Roll < 43 && Form.MenuP->IsEditVisible()) return QStringLiteral("type %1\n").arg(1 + Below(50));
    if (Roll < 43 && Form.MenuP->IsComboVisible()) return QStringLiteral("type AB\n");
    return Mouse();
  }

 private:
  int Below(int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); }

  QString Switch() {
    int Category = Below(kCategoryCount);
    if (Category == kFileCategory) Category = 5;
    return StartOf(Category);
  }

  QString ShownItem(TMainForm& Form) {
    if (Form.MenuBtns->Selection() == kFileCategory) return QString();
    const TMenuPanel::TMenuState Shown = Form.MenuP->ShownMenu();
    QStringList Items;
    for (int Tag = 1; Tag <= 9 && Tag <= Shown.ItemCount; ++Tag) {
      if (!Shown.Items[static_cast<std::size_t>(Tag - 1)].isEmpty()) Items << QStringLiteral("item %1\n").arg(Tag);
    }
    return Items.isEmpty() ? QString() : Items[Below(static_cast<int>(Items.size()))];
  }

  // A point on an entity of the drawing (its position or its other end),
  // or anywhere over the drawn part of the sheet.
  QString Point() {
    TMvkCanvas& Canvas = *Session.Form().CanvasP;
    if (Below(2) == 0) {
      const TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(lkDots + Below(lkSizes - lkDots + 1))];
      if (List != nullptr && List->Count() > 0) {
        const TMvkData& E = *List->Item(Below(List->Count()));
        TFPoint P;
        if (Below(2) == 0) {
          E.GetPos(P);
        } else {
          E.GetEndPos(P);
        }
        if (P.X > 0 && P.X < 200 && P.Y > 0 && P.Y < 140) return QStringLiteral("%1 %2").arg(P.X).arg(P.Y);
      }
    }
    return QStringLiteral("%1 %2").arg(Below(800) / 4.0).arg(Below(560) / 4.0);
  }

  QString Mouse() {
    const QString At = Point();
    switch (Below(7)) {
      case 0: return QStringLiteral("move %1\n").arg(At);
      case 1: return QStringLiteral("move %1\nrclick %1\n").arg(At);
      case 2: return QStringLiteral("move %1\ndclick %1\n").arg(At);
      case 3: return QStringLiteral("drag %1 %2\n").arg(At, Point());
      case 4: return QStringLiteral("move %1\nshift+click %1\n").arg(At);
      default: return QStringLiteral("move %1\nclick %1\n").arg(At);
    }
  }

  TScriptSession& Session;
  std::mt19937 Random;
};

// Runs the session on DRAWING; the failure with its seed and script.
void RunSession(const QString& Drawing, unsigned Seed) {
  std::cout << "repaint session seed " << Seed << " on " << Drawing.toStdString() << std::endl;
  ::testing::Test::RecordProperty("seed", std::to_string(Seed));
  const auto Session = StartOn(Drawing);
  ASSERT_NE(Session, nullptr);
  TActionMaker Maker(*Session, Seed);
  QString Script;
  for (int Action = 0; Action < kActions && !Session->ProgramEnded(); ++Action) {
    const QString Lines = Maker.Next();
    Script += Lines;
    const QString Failure = RepaintFailureOf(*Session, Lines, QStringLiteral("random"));
    ASSERT_TRUE(Failure.isEmpty()) << "seed " << Seed << ", action " << Action + 1 << ": " << Failure.toStdString()
                                   << "\nthe script so far (MORVEK_REPAINT_SEED=" << Seed << " runs the session again):\n"
                                   << Script.toStdString();
  }
}

class RandomSessionRepaint : public ::testing::Test {
 protected:
  void SetUp() override { Env.Apply(); }
  TScriptTestEnv Env;
};

TEST_F(RandomSessionRepaint, EveryKindDrawing) { RunSession(EveryKindDrawing(Env), SeedOfRun(11)); }

// The small twin of the survey drawing, written into ENV's folder.
QString SurveyTwin(const TScriptTestEnv& Env) {
  const QString Path = Env.Path(QStringLiteral("survey-twin.dxf"));
  QFile File(Path);
  if (!File.open(QIODevice::WriteOnly)) return QString();
  const std::string Text = bench_dxf::MakeBenchDxf(kTwinEntities);
  if (File.write(Text.data(), static_cast<qint64>(Text.size())) != static_cast<qint64>(Text.size())) return QString();
  return Path;
}

TEST_F(RandomSessionRepaint, SurveyDrawingTwin) {
  const QString Path = SurveyTwin(Env);
  ASSERT_FALSE(Path.isEmpty());
  RunSession(Path, SeedOfRun(12));
}

// The sessions other seeds failed, from the step that set up the fault.
const char* const kFoundOnTheTwin[] = {
    // The axis angle set while a text follows the pointer: the text stays.
    "category 25\nitem 6\nkey Escape\nmove 117.02 45.1833\nclick 117.02 45.1833\nitem 4\nmove 18.75 121\n"
    "rclick 18.75 121\nkey Escape\nmove 117.25 38\nclick 117.25 38\nmove 12 104.75\nmove 74.5 33\nmove 78 85.5\n"
    "click 78 85.5\nmove 37 88.75\nmove 100.5 38.75\nclick 100.5 38.75\ndrag 29.75 36.25 1 134.75\n"
    "move 166.5 88.25\nclick 166.5 88.25\nmove 94.75 5.25\nclick 94.75 5.25\nundo\nmove 78.5 88\nrclick 78.5 88\n"
    "move 72.75 108.75\nrclick 72.75 108.75\nitem 3\nmove 107.5 86.5\ndclick 107.5 86.5\nitem 2\n"
    "move 24.5 123.5\ndclick 24.5 123.5\nmove 17.25 15.25\nclick 17.25 15.25\naxis-angle\n",
};

// 移動: the write layer's lines, the range confirmed, the origin read, and
// the direction item pressed while the floating copy is drawn (seed 14 of
// the session): the copy drawn free was taken off as one kept to the X
// axis, and stayed on the screen.
const char* const kMoveItemsLeaveXorSelection =
    "category 0\nitem 4\nmove 122.25 68\nclick 122.25 68\nitem 3\nmove 132.75 91.75\nrclick 132.75 91.75\nitem 3\n";

TEST_F(RandomSessionRepaint, MoveItemsAroundAClickLeaveTheScreenAsARepaint) {
  const QString Path = SurveyTwin(Env);
  ASSERT_FALSE(Path.isEmpty());
  const auto Session = StartOn(Path);
  ASSERT_NE(Session, nullptr);
  const QString Failure = RepaintFailureOf(*Session, QString::fromUtf8(kMoveItemsLeaveXorSelection), QStringLiteral("move"));
  EXPECT_TRUE(Failure.isEmpty()) << Failure.toStdString();
}

TEST_F(RandomSessionRepaint, TheFoundSessionsOnTheTwin) {
  const QString Path = SurveyTwin(Env);
  ASSERT_FALSE(Path.isEmpty());
  for (const char* Found : kFoundOnTheTwin) {
    const auto Session = StartOn(Path);
    ASSERT_NE(Session, nullptr);
    const QString Failure = RepaintFailureOf(*Session, QString::fromUtf8(Found), QStringLiteral("found"));
    EXPECT_TRUE(Failure.isEmpty()) << Found << Failure.toStdString();
  }
}

}  // namespace
