// Undo and redo pressed at every state of every category's command that
// the walks reach, and the command continued afterwards. From each category
// a walk starts with each first step a user has (the shown items, a value,
// clicks and right clicks on the drawing's entities and beside them, Esc),
// and further walks go deeper by steps chosen at random (a fixed seed per
// category). At each state not seen before (menu level, mode, step,
// whether [ESC] shows, whether the newest undo step is the command's own)
// the panel's undo button is pressed, then its redo button while it can be
// pressed. A redo must give back the drawing as it was before the undo (the
// same entities in the same places and states, the counters, the undo
// hint) and the command as it was (its menu, prompt, mode and step), so
// that the next step goes on from where the command stood. A redo that
// cannot be pressed leaves what the command took back waiting: the step is
// taken again and the walk goes on, and later the command is left at the
// same place, where redo must bring back what it took, whole. While redo
// waits for the command, its button's hint and the status line say so;
// once the command stands at its first menu with nothing under way again,
// redo can be pressed. Every walk ends with the command left and nothing
// held, and every line is checked against a full repaint.

#include <QString>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "core/MvkServey.h"
#include "core/MvkUndoLog.h"
#include "platform/Cp932.h"
#include "tests/mvkscript/CategoryWalk.h"
#include "tests/mvkscript/ScriptTestEnv.h"

namespace {

using namespace category_walk;

// How far each category's walks go: a count of steps and of walks, not a
// time.
constexpr int kWalkSteps = 3;
constexpr int kDeepWalks = 6;
constexpr int kDeepSteps = 8;

// The drawing as undo and redo must give it back: each entity (the object
// itself), its list, place, shape and state, the survey points and
// parcels, the window's counts.
std::string Drawing(TMainForm& Form) {
  TMvkCanvas& Canvas = *Form.CanvasP;
  std::string Text;
  ForEachEntity(Canvas, [&Text](int Kind, int i, const TMvkData& E) {
    TFPoint End;
    E.GetEndPos(End);
    Text += std::to_string(Kind) + '#' + std::to_string(i) + '@' +
            std::to_string(reinterpret_cast<std::uintptr_t>(&E)) + ':' + std::to_string(E.Pos.X) + ',' +
            std::to_string(E.Pos.Y) + ',' + std::to_string(End.X) + ',' + std::to_string(End.Y) + " state " +
            std::to_string(E.State) + ";\n";
  });
  int Points = 0;
  for (const auto& Point : *Canvas.SurveyPoints) Points += Point ? 1 : 0;
  Text += "survey points " + std::to_string(Points) + ", parcels " + std::to_string(Canvas.Parcels->size()) +
          "\ncounts";
  for (const int32_t Count : Form.KindCounts) Text += ' ' + std::to_string(Count);
  return Text;
}

class UndoRedoScript : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Env.Apply(); }

  // A fresh window with the drawing; false when it did not start.
  bool Restart() {
    // The old window goes first: each session installs its handler of the
    // user interface over the one before and gives it back when it goes.
    Session.reset();
    Session = std::make_unique<TScriptSession>(WalkZoom(), QStringLiteral(MORVEK_PROGRAM_FOLDER));
    QString Error;
    if (!Session->Start(QString(), Error)) {
      ADD_FAILURE() << Error.toStdString();
      return false;
    }
    Session->Run(QString::fromUtf8(kDrawing), QStringLiteral("drawing"));
    EXPECT_TRUE(Session->Failures().isEmpty()) << Session->Failures().join('\n').toStdString();
    return true;
  }

  // Runs Lines; the line that failed (a step that could not be given, the
  // canvas unlike a full repaint), or empty. Boxes the walk's blind steps
  // bring up are no failure of the lines here.
  QString RunLines(const QString& Lines, const QString& Name) {
    const qsizetype Before = Session->Failures().size();
    Session->Run(Lines, Name);
    const qsizetype Added = Session->Failures().size() - Before;
    const qsizetype Problems = Session->ScriptUi().Problems().size();
    return Added == Problems + 1 ? Session->Failures().at(Before) : QString();
  }

  bool RedoPossible() { return Session->Form().RedoBtn->isEnabled(); }

  // A step that can be redone waits only while the command is under way,
  // and then the redo button's hint says what waits and until when, and so
  // does the status line right after the press that took the step back
  // (Pressed); a command at rest holds nothing back.
  void CheckRedoWaitsOnlyForTheCommand(const std::string& Context, bool Pressed = false) {
    TMainForm& Form = Session->Form();
    const TMvkUndoLog& Log = *Form.CanvasP->UndoList;
    if (!Log.CanRedo()) {
      EXPECT_FALSE(RedoPossible()) << Context;
      return;
    }
    if (AtRest(Form)) {
      EXPECT_TRUE(RedoPossible()) << "redo held by a command at rest, " << Context;
    }
    if (RedoPossible()) {
      EXPECT_EQ(Form.RedoBtn->toolTip().toStdString(), "") << Context;
      return;
    }
    const QString Label = mvk::Cp932ToQString(Log.StepLabel(Log.UndoTop() + 1));
    const QString Hint = QStringLiteral("進む【%1】：コマンドを終えるか最初の指示に戻ると使用できます").arg(Label);
    EXPECT_EQ(Form.RedoBtn->toolTip().toStdString(), Hint.toStdString()) << Context;
    if (Pressed) {
      EXPECT_EQ(Form.StatusPanelText(1).toStdString(), Hint.toStdString()) << Context;
    }
  }

  // The step taken again may not be offered where the command now stands
  // (its menu went back); only what it drew is checked.
  static std::string RepaintFailure(const QString& Failed) {
    return Failed.contains(QStringLiteral("full repaint")) ? Failed.toStdString() : std::string();
  }

  // Leaves the command by its button and gives back, by redo, whatever was
  // still held back; nothing may stay held.
  void LeaveAndRedoAll(int Category, const std::string& Context) {
    const QString Failed = RunLines(StartOf(Category == 5 ? 19 : 5), QStringLiteral("leave"));
    EXPECT_EQ(Failed.toStdString(), "") << Context;
    EXPECT_EQ(Held(*Session->Form().CanvasP), "") << Context;
    for (int Redos = 0; RedoPossible() && Redos < 60; ++Redos) {
      EXPECT_EQ(RunLines(QStringLiteral("redo"), QStringLiteral("redo all")).toStdString(), "") << Context;
    }
  }

  // What the check at a level found.
  enum class TFound { Forward, Waiting, SteppedBack };

  // Undo and redo pressed where the walk stands (Script led there), then
  // Again, the step that led there, taken again unless the redo put the
  // command forward.
  TFound UndoRedoHere(const QString& Script, const QString& Again) {
    TMainForm& Form = Session->Form();
    const std::string Context = "after\n" + Script.toStdString() + "(" + CommandLook(Form) + ")";
    CheckRedoWaitsOnlyForTheCommand(Context);
    const std::string Drawing0 = Drawing(Form);
    const std::string Command0 = CommandLook(Form);
    const QString Hint0 = Form.UndoHint();
    const uint64_t Top0 = Form.CanvasP->UndoList->TopStepId();
    EXPECT_EQ(RunLines(QStringLiteral("undo"), QStringLiteral("undo")).toStdString(), "") << Context;
    if (Session->ProgramEnded()) return TFound::SteppedBack;
    // The press took a step back, or only stepped the command back.
    const bool Undone = Form.CanvasP->UndoList->TopStepId() != Top0;
    // The command stepped back to its first menu with nothing under way:
    // the step it took back may be redone at once, the command staying there.
    const std::string Rested = CommandLook(Form) != Command0 && AtRest(Form) ? CommandLook(Form) : std::string();
    if (!Undone && RedoPossible()) {
      // Only the command stepped back, to rest: it gave back the steps it
      // took back before, which the walk redoes next.
      EXPECT_FALSE(Rested.empty()) << "redo came back without the command at rest, " << Context;
      EXPECT_EQ(RepaintFailure(RunLines(Again, QStringLiteral("again"))), "") << Context;
      return TFound::SteppedBack;
    }
    if (RedoPossible()) {
      EXPECT_TRUE(Undone) << Context;
      EXPECT_EQ(RunLines(QStringLiteral("redo"), QStringLiteral("redo")).toStdString(), "") << Context;
      EXPECT_EQ(Drawing(Form), Drawing0) << "redo, " << Context;
      EXPECT_EQ(CommandLook(Form), Rested.empty() ? Command0 : Rested) << "redo, " << Context;
      EXPECT_EQ(Form.UndoHint().toStdString(), Hint0.toStdString()) << "redo, " << Context;
      return TFound::Forward;
    }
    // The command took its step back: the step waits to be redone.
    if (Undone) {
      EXPECT_TRUE(Form.CanvasP->UndoList->CanRedo()) << "the undone step is gone, " << Context;
      CheckRedoWaitsOnlyForTheCommand(Context, true);
    }
    EXPECT_EQ(RepaintFailure(RunLines(Again, QStringLiteral("again"))), "") << Context;
    return Undone ? TFound::Waiting : TFound::SteppedBack;
  }

  // Walks from Category's start: Steps more steps, each chosen by Random
  // among those the shown menu offers (First the first of them when not
  // empty), with undo and redo pressed at each state of the command not
  // seen before; afterwards the command is left. The scripts that led to a
  // step the command held back go into Waiting.
  void Walk(int Category, const QString& First, int Steps, std::mt19937& Random) {
    if (Session->ProgramEnded() && !Restart()) return;
    QString Script = StartOf(Category);
    if (!RunLines(Script, QStringLiteral("start")).isEmpty()) return;
    for (int i = 0; i <= Steps && !Session->ProgramEnded(); ++i) {
      // The start itself, then each step.
      QString Step = Script;
      if (i > 0) {
        Step = (i == 1 && !First.isEmpty() ? First : Pick(Category, Step, Random)) + QLatin1Char('\n');
        Script += Step;
        if (!RunLines(Step, QStringLiteral("step")).isEmpty() || Session->ProgramEnded()) break;
      }
      Script += RedoGivenBack(Script);
      if (!Seen.insert(StateOf(Session->Form())).second) continue;
      const TFound Found = UndoRedoHere(Script, Step);
      if (Found == TFound::Waiting) WaitingScripts.push_back(Script);
      Script += Found == TFound::Forward ? QStringLiteral("undo\nredo\n") : QStringLiteral("undo\n") + Step;
    }
    if (!Session->ProgramEnded()) LeaveAndRedoAll(Category, "after\n" + Script.toStdString());
  }

  // What a command gave back on coming to rest is redone where the walk
  // stands, the command staying as it is; the redo lines, for the script.
  QString RedoGivenBack(const QString& Script) {
    TMainForm& Form = Session->Form();
    QString Lines;
    for (int Redos = 0; RedoPossible() && Redos < 60; ++Redos) {
      const std::string Context = "after\n" + (Script + Lines).toStdString();
      const std::string Command0 = CommandLook(Form);
      EXPECT_EQ(RunLines(QStringLiteral("redo"), QStringLiteral("redo given back")).toStdString(), "") << Context;
      EXPECT_EQ(CommandLook(Form), Command0) << "the redo moved the command, " << Context;
      Lines += QStringLiteral("redo\n");
    }
    return Lines;
  }

  // One of the steps the shown menu offers, other than Last (which did
  // what it does): now and then a value or a text where a field is shown,
  // so that the commands that ask for one go on.
  QString Pick(int Category, const QString& Last, std::mt19937& Random) {
    std::vector<QString> Offered;
    for (const QString& Step : Steps(Session->Form(), Category)) {
      if (Step + QLatin1Char('\n') == Last) continue;
      if (Step.startsWith(QLatin1String("type")) && Random() % 3 == 0) return Step;
      Offered.push_back(Step);
    }
    return Offered.empty() ? QStringLiteral("key Escape") : Offered[Random() % Offered.size()];
  }

  // The walk again to where the command held its step back, undo, and the
  // command left: what the command took back comes back whole with redo.
  void CheckNothingLost(const QString& Script) {
    const std::string Context = "after\n" + Script.toStdString();
    if (!RunLines(Script, QStringLiteral("walk")).isEmpty() || Session->ProgramEnded()) return;
    const std::string Made = Geometry(*Session->Form().CanvasP);
    const uint64_t Top0 = Session->Form().CanvasP->UndoList->TopStepId();
    EXPECT_EQ(RunLines(QStringLiteral("undo"), QStringLiteral("undo")).toStdString(), "") << Context;
    // A walk of clicks may land elsewhere on the drawing as it has grown.
    if (Session->Form().CanvasP->UndoList->TopStepId() == Top0) return;
    EXPECT_EQ(RunLines(QStringLiteral("category 5"), QStringLiteral("leave")).toStdString(), "") << Context;
    EXPECT_TRUE(RedoPossible()) << "no redo after the command ended, " << Context;
    if (!RedoPossible()) return;
    EXPECT_EQ(RunLines(QStringLiteral("redo"), QStringLiteral("redo")).toStdString(), "") << Context;
    EXPECT_EQ(Geometry(*Session->Form().CanvasP), Made) << "redo after the command ended, " << Context;
    EXPECT_EQ(Held(*Session->Form().CanvasP), "") << Context;
    while (RedoPossible()) RunLines(QStringLiteral("redo"), QStringLiteral("redo all"));
  }

  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
  // The states of the command checked so far: its menu level, mode and
  // step, whether [ESC] shows, and whether a step it made is the newest.
  using TState = std::tuple<int, int, int, bool, bool>;
  static TState StateOf(TMainForm& Form) {
    const TCommandState& S = Form.Command();
    const bool OwnStep = S.CommittedStepId != 0 && S.CommittedStepId == Form.CanvasP->UndoList->TopStepId();
    return {Form.MenuP->MenuLevel, S.CmdMode, S.CmdStep, Form.MenuP->IsEscVisible(), OwnStep};
  }
  std::set<TState> Seen;
  std::vector<QString> WaitingScripts;
};

TEST_P(UndoRedoScript, UndoAndRedoAtEveryLevelKeepTheCommandWithTheDrawing) {
  const int Category = GetParam();
  ASSERT_TRUE(Restart());
  std::mt19937 Random(static_cast<unsigned>(Category) + 1);
  // Every first step once, a few steps on from each.
  Walk(Category, QString(), 0, Random);
  RunLines(StartOf(Category), QStringLiteral("start"));
  const std::vector<QString> FirstSteps = Steps(Session->Form(), Category);
  for (const QString& First : FirstSteps) Walk(Category, First, kWalkSteps, Random);
  // Further walks of chosen steps, deeper.
  for (int i = 0; i < kDeepWalks; ++i) Walk(Category, QString(), kDeepSteps, Random);
  for (const QString& Script : WaitingScripts) CheckNothingLost(Script);
  // Undo was pressed beyond the category's start: a walk whose steps led
  // nowhere checks nothing.
  EXPECT_GT(Seen.size(), 1u) << "undo and redo were pressed at the category's start only";
}

// A command that holds picks makes a step with them and takes it back in
// the middle (the undo button, while [ESC] shows), then ends by each way a
// user has. Redo brings the step back as the drawing's own: nothing shown
// selected or marked, every entity where the step put it.
TEST_P(UndoRedoScript, AStepTakenBackInTheMiddleIsRedoneAsTheDrawingsOwnAfterEveryEnd) {
  // Category, the steps to a step made with the command's picks.
  const std::vector<std::pair<int, QString>> Commands = {
      // The square's lower side taken by a range, given an origin, moved down.
      {0, QStringLiteral("move 30 30\nclick 30 30\nmove 90 50\nrclick 90 50\nmove 60 40\nclick 60 40\n"
                         "move 60 20\nclick 60 20\n")},
      {1, QStringLiteral("move 30 30\nclick 30 30\nmove 90 50\nrclick 90 50\nmove 60 40\nclick 60 40\n"
                         "move 60 20\nclick 60 20\n")},
  };
  const int Category = GetParam();
  const auto Found = std::find_if(Commands.begin(), Commands.end(), [Category](const auto& C) { return C.first == Category; });
  if (Found == Commands.end()) return;
  // Each way ends the command from where the undo left it; the Esc and undo
  // ways step it back to its first menu.
  const std::vector<std::pair<const char*, QString>> Ends = {
      {"the command pad's button", QStringLiteral("category 5")},
      {"a lower-case letter", QStringLiteral("key d")},
      {"an upper-case letter", QStringLiteral("key X")},
      {"a right click on the command pad", QStringLiteral("rcategory 5")},
      {"a new drawing's tab and back", QStringLiteral("tab new\ntab 1")},
      {"Esc", QStringLiteral("key Escape")},
      {"the undo button", QStringLiteral("undo")},
  };
  for (const auto& [Way, Lines] : Ends) {
    ASSERT_TRUE(Restart());
    const std::string Context = std::string("category ") + std::to_string(Category) + " ended by " + Way;
    ASSERT_EQ(RunLines(StartOf(Category) + Found->second, QStringLiteral("made")).toStdString(), "") << Context;
    const std::string Made = Geometry(*Session->Form().CanvasP);
    ASSERT_EQ(RunLines(QStringLiteral("undo"), QStringLiteral("undo")).toStdString(), "") << Context;
    ASSERT_NE(Geometry(*Session->Form().CanvasP), Made) << "the step was taken back, " << Context;
    // Esc and undo repeated until the command stands at its first menu.
    const bool Repeated = Lines == QLatin1String("key Escape") || Lines == QLatin1String("undo");
    for (int Press = 0; Press < (Repeated ? 10 : 1); ++Press) {
      if (Repeated && !Session->Form().MenuP->IsEscVisible()) break;
      EXPECT_EQ(RunLines(Lines, QStringLiteral("end")).toStdString(), "") << Context;
    }
    EXPECT_TRUE(RedoPossible()) << Context;
    EXPECT_EQ(RunLines(QStringLiteral("redo"), QStringLiteral("redo")).toStdString(), "") << Context;
    EXPECT_EQ(Geometry(*Session->Form().CanvasP), Made) << Context;
    EXPECT_EQ(Held(*Session->Form().CanvasP), "") << Context;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCategory, UndoRedoScript, ::testing::Range(0, kCategories),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "Category" + std::to_string(Info.param);
                         });

}  // namespace
