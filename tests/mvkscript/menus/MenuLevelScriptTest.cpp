// Every menu level of every category, walked as a user walks it, and left
// by Esc. From each category's start the walk takes every step a user has
// at the shown menu (its items, a value or a text for the shown field,
// clicks and right clicks on the drawing's entities and beside them, the
// category's button again, Esc), level after level. At each state of the
// command it reaches:
//  - a shown [ESC] steps the command back, and so does the Esc key wherever
//    the command is under way (not at its first menu with nothing held, as
//    the program judges it): each does something, the same thing;
//  - Esc pressed again and again leads back to that first menu: no level
//    keeps the user with an [ESC] that goes nowhere;
//  - every shown item acts: it changes the command, the drawing or the
//    screen, or says something (a box, a dialog, a beep, a message).
// The levels are those of the category's own menu tables: every level a
// table lists must be reached, by the walk or by a way written out below
// where the walk needs more of the drawing, or be named with the reason
// no way here reaches it.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "commands/CommandHandler.h"
#include "commands/CommandInputKinds.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkServey.h"
#include "core/MvkUndoLog.h"
#include "tests/mvkscript/CategoryWalk.h"
#include "tests/mvkscript/ScriptTestEnv.h"

namespace {

using namespace category_walk;

// How far each category's walk goes: a count of steps and of states, not
// a time.
constexpr int kMaxDepth = 4;
constexpr int kMaxStates = 60;
constexpr int kMaxWalks = 400;
// More Esc presses than any command's levels are deep.
constexpr int kMaxEscPresses = 12;
// More undo steps than a walk's path and checks log.
constexpr int kMaxUndoPresses = 20;

// The ways to levels the walk from the start does not reach in a few
// steps, from the category's start; a way through a choice the window
// remembers (an input kind that items cycle) starts a fresh window.
struct TWay {
  int Category;
  const char* Steps;
  bool Fresh = false;
};

// A range over the square's lower side, confirmed: the move, copy and
// transform origin menus.
#define MVK_RANGE "move 30 30\nclick 30 30\nmove 90 50\nrclick 90 50\n"
// A dimension of the square's lower side, its chain stopped, and the
// command chosen again.
#define MVK_DIMENSION                                                                                         \
  "move 40 30\nclick 40 30\nmove 40 20\nclick 40 20\nmove 40 40\nrclick 40 40\nmove 80 40\nclick 80 40\n" \
  "category 19\ncategory 27\n"
// Three survey points typed into the table, at (30, 20), (90, 20) and
// (60, 60) on the paper, and the survey menu's start again.
#define MVK_SURVEY_POINTS                                                                              \
  "item 2\ndialog-cell 1 1 P1\ndialog-cell 1 2 2\ndialog-cell 1 3 3\ndialog-cell 2 1 P2\ndialog-cell 2 2 2\n" \
  "dialog-cell 2 3 9\ndialog-cell 3 1 P3\ndialog-cell 3 2 6\ndialog-cell 3 3 6\ndialog-button 保存終了\nitem 2\n"  \
  "key Escape\n"
// The ken module, through the length input kind cycled to 間.
#define MVK_KEN "item 3\nitem 3\nitem 3\nitem 3\nitem 4\n"

const std::vector<TWay>& FurtherWays() {
  static const std::vector<TWay> Ways = {
      {0, MVK_RANGE "item 4\nmove 60 40\nclick 60 40\n"},
      {0, MVK_RANGE "item 6\nmove 60 40\nclick 60 40\n"},
      {0, MVK_RANGE "item 6\nmove 60 40\nclick 60 40\nmove 70 50\nclick 70 50\n"},
      {0, MVK_RANGE "move 60 40\nclick 60 40\nitem 4\n"},
      {1, MVK_RANGE "item 4\nmove 60 40\nclick 60 40\n"},
      {1, MVK_RANGE "item 6\nmove 60 40\nclick 60 40\n"},
      {1, MVK_RANGE "item 6\nmove 60 40\nclick 60 40\nmove 70 50\nclick 70 50\n"},
      {1, MVK_RANGE "move 60 40\nclick 60 40\nitem 4\n"},
      {2, "item 1\n" MVK_RANGE "item 4\nmove 60 40\nclick 60 40\n"},
      {3, MVK_KEN, true},
      {3, "item 6\nmove 78 40\nclick 78 40\nitem 3\nmove 80 40\nclick 80 40\n"},
      {5, MVK_KEN, true},
      {5, "item 8\nmove 78 40\nclick 78 40\nitem 3\nmove 80 40\nclick 80 40\n"},
      {6, MVK_SURVEY_POINTS "item 4\nmove 30 20\nclick 30 20\n"},
      {6, MVK_SURVEY_POINTS "item 4\nmove 30 20\nclick 30 20\nitem 3\n"},
      {6, MVK_SURVEY_POINTS "item 5\nmove 30 20\nclick 30 20\n"},
      {6, MVK_SURVEY_POINTS "item 5\nmove 30 20\nclick 30 20\nmove 90 20\nclick 90 20\n"},
      {6, MVK_SURVEY_POINTS
          "item 6\nitem 1\nmove 30 20\nclick 30 20\nmove 90 20\nclick 90 20\nmove 60 60\nclick 60 60\n"
          "dialog-keys A{Return}\nitem 3\nkey Escape\nmove 60 30\nrclick 60 30\nmove 60 60\nclick 60 60\n"},
      {7, MVK_KEN, true},
      // A right drag up from a line's end: the end moves.
      {13, "rdrag 78 40 78 55\n"},
      {14, "move 20 20\nclick 20 20\nmove 50 60\nclick 50 60\nmove 80 30\nclick 80 30\nmove 110 70\nclick 110 70\nitem 3\n"},
      // A polyline made by the spline, exploded.
      {16, "category 14\nmove 20 120\nclick 20 120\nmove 50 150\nclick 50 150\nmove 80 130\nclick 80 130\n"
           "move 110 160\nclick 110 160\nitem 3\nitem 1\ncategory 16\nitem 4\nmove 50 150\nrclick 50 150\n"},
      {17, "move 60 40\nrclick 60 40\ntype 2500,2500\n"},
      {20, "item 1\nitem 2\nmove 130 60\nclick 130 60\nmove 120 70\nclick 120 70\nmove 100 90\nclick 100 90\n"},
      {20, "item 1\nitem 4\ntype 30\nmove 130 60\nclick 130 60\nmove 100 90\nclick 100 90\n"},
      {21, "item 4\ntype 0.5\n"},
      {21, "item 4\ntype 0.5\nmove 150 150\nclick 150 150\nitem 3\n"},
      {21, "item 4\ntype 0.5\nmove 150 150\nclick 150 150\nitem 4\n"},
      {21, "item 4\ntype 0.5\nmove 150 150\nclick 150 150\nitem 5\n"},
      {24, "item 4\nitem 3\nmove 10 90\nclick 10 90\nmove 40 110\nclick 40 110\n"},
      {24, "item 5\nmove 10 90\nclick 10 90\nmove 40 110\nclick 40 110\ndialog-button 図面に書き込んで終了\n"
           "move 20 20\nclick 20 20\n"},
      {24, "item 8\nmove 21 101\nclick 21 101\nmove 60 60\nclick 60 60\nmove 70 70\nclick 70 70\n"},
      {25, "dialog-field Editor ABCD\ndialog-button 図面に書き込んで終了\nitem 5\n"},
      {26, "dialog-button マウス指示\nitem 2\n"},
      {27, MVK_DIMENSION "item 6\nmove 60 20\nclick 60 20\n"},
      {27, MVK_DIMENSION "item 7\nmove 40 25\nclick 40 25\n"},
      {27, MVK_DIMENSION "item 9\nmove 60 20\nclick 60 20\n"},
      {27, "move 40 30\nclick 40 30\nmove 40 20\nclick 40 20\nmove 40 40\nrclick 40 40\nmove 80 40\nclick 80 40\n"},
      {27, "move 40 30\nclick 40 30\nmove 40 20\nclick 40 20\nmove 40 40\nrclick 40 40\nmove 80 40\nclick 80 40\n"
           "move 80 80\nclick 80 80\n"},
      {27, "move 40 30\nclick 40 30\nmove 40 20\nclick 40 20\nmove 40 40\nrclick 40 40\nmove 80 40\nclick 80 40\n"
           "move 80 80\nclick 80 80\nitem 3\n"},
      // A preset of the dimension panel starts a chain.
      {27, "panel-button 累積用\nmove 80 80\nrclick 80 80\n"},
      {27, "panel-button 累積用\nmove 80 80\nrclick 80 80\nitem 3\n"},
      // A right drag up from a point: a free two-point dimension.
      {27, "rdrag 40 40 40 55\n"},
      {27, "rdrag 40 40 40 55\nmove 80 40\nclick 80 40\n"},
      {27, "item 3\nmove 130 60\nrclick 130 60\nmove 120 70\nclick 120 70\nmove 110 60\nclick 110 60\n"
           "move 140 80\nclick 140 80\n"},
      {29, "item 4\nmove 40 40\nclick 40 40\nmove 80 40\nclick 80 40\nitem 3\nmove 130 60\nclick 130 60\n"},
  };
  return Ways;
}

// Levels of the menu tables no way here reaches, each for its reason
// (category, level, why): what they need comes from a browser, a device
// or a file chosen in a dialog, and the tests named walk them.
struct TUnwalked {
  int Category;
  int32_t Level;
  const char* Why;
};
const std::vector<TUnwalked>& Unwalked() {
  static const std::vector<TUnwalked> Levels = {
      {0, 8, "the bitmap copy is the copy command's (category 1), which shares the move's menus"},
      {0, 81, "the bitmap copy is the copy command's"},
      {2, 3, "a line symbol chosen in the shape browser (tests/scripts/macros)"},
      {2, 31, "a line symbol"}, {2, 32, "a line symbol"}, {2, 321, "a line symbol asking for a text"},
      {2, 324, "a line symbol's scale"},
      {2, 4, "a batch file chosen in the file browser (tests/scripts/macros)"},
      {2, 41, "a batch file"}, {2, 411, "a batch file"}, {2, 4113, "a batch file"}, {2, 43, "a batch file"},
      {4, 31411, "points on a picture read through the open dialog (tests/scripts/picture)"},
      {4, 31511, "points on a picture"}, {4, 31711, "points on a picture"},
      {22, 2, "a shape chosen in the shape browser (tests/scripts/shape)"},
      {22, 20, "a shape"}, {22, 23, "a shape"}, {22, 24, "a shape"}, {22, 26, "a shape"}, {22, 3, "a shape"},
      {22, 30, "a shape"}, {22, 33, "a shape"}, {22, 34, "a shape"}, {22, 36, "a shape"},
      {28, 40, "a digitizer on a serial port (tests/scripts/digitizer)"},
      {28, 41, "a digitizer on a serial port"},
  };
  return Levels;
}

bool IsUnwalked(int Category, int32_t Level) {
  return std::any_of(Unwalked().begin(), Unwalked().end(),
                     [&](const TUnwalked& U) { return U.Category == Category && U.Level == Level; });
}

// Items that act only on what the walk's drawing and window do not hold:
// (category, caption, why).
struct TIdleItem {
  int Category;
  const char* Caption;
  const char* Why;
};
const std::vector<TIdleItem>& IdleItems() {
  static const std::vector<TIdleItem> Items = {
      {6, "全解除", "no survey point is selected"},
      {28, "ﾌｧｲﾙ履歴ｸﾘｱ", "the recent-file list is empty"},
      {14, "ベジェ", "the README names it among what the program does not do"},
  };
  return Items;
}

bool IsIdleItem(int Category, const QString& Caption) {
  return std::any_of(IdleItems().begin(), IdleItems().end(), [&](const TIdleItem& I) {
    return I.Category == Category && Caption == QString::fromUtf8(I.Caption);
  });
}

// Items 1 and 2 that name the mouse buttons ("…(L)", "…(R)") do what a
// click there does: the walk's clicks on the drawing try them.
bool NamesAMouseButton(int Tag, const QString& Caption) {
  if (Tag > 2) return false;
  for (const char* Mark : {"(L)", "(R)", "（Ｌ）", "（Ｒ）", "(L,R)"}) {
    if (Caption.endsWith(QString::fromUtf8(Mark))) return true;
  }
  return false;
}

// The command's state as the walk tells states apart.
using TState = std::tuple<int, int, int, bool, int>;
TState StateOf(TMainForm& Form) {
  const TCommandState& S = Form.Command();
  return {Form.MenuP->MenuLevel, S.CmdMode, S.CmdStep, Form.MenuP->IsEscVisible(), S.InterruptMode};
}

// Everything a step can change that a user sees: the command with its
// menu, the drawing, the newest undo step, the screen of the canvas.
std::string Look(TMainForm& Form) {
  const QImage& Screen = Form.CanvasP->Screen;
  const size_t ScreenHash = qHashBits(Screen.constBits(), static_cast<size_t>(Screen.sizeInBytes()));
  return CommandLook(Form) + " popup " + std::to_string(static_cast<int>(Form.MenuP->PopupMode())) + " top " +
         std::to_string(Form.CanvasP->UndoList->TopStepId()) + " screen " + std::to_string(ScreenHash) +
         " markers " + std::to_string(MarkersShown(Form)) + '\n' + Geometry(*Form.CanvasP) + Held(*Form.CanvasP);
}

class MenuLevelScript : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Env.Apply(); }

  // A fresh window with the drawing; false when it did not start.
  bool Restart() {
    Session.reset();
    Session = StartWithDrawing();
    if (Session == nullptr) return false;
    Base = Geometry(*Session->Form().CanvasP);
    BaseKept = Kept(Session->Form());
    BaseStep = Session->Form().CanvasP->UndoList->TopStepId();
    return true;
  }

  // Everything a walk looks at or goes by that the window keeps from one
  // walk to the next: the entities' places, what a command holds, the
  // survey points and parcels, the choices the commands remember (the
  // input kinds, the step angle, the text placement and the other modes an
  // item cycles), which show in the items' captions, and the points a
  // command goes on from (a level reached from the last point read needs
  // the one a fresh window has). (The counter panel's
  // counts are not looked at: an undone point takes one off a count its
  // making never added to.)
  static std::string Kept(TMainForm& Form) {
    TMvkCanvas& Canvas = *Form.CanvasP;
    std::string Text = Geometry(Canvas) + Held(Canvas);
    int Points = 0;
    for (const auto& Point : *Canvas.SurveyPoints) Points += Point ? 1 : 0;
    Text += " points " + std::to_string(Points) + " parcels " + std::to_string(Canvas.Parcels->size());
    const TCommandInputKinds& Kinds = CommandInputKinds();
    const TCommandState& S = Form.Command();
    for (const double Value :
         {double(Kinds.LengthInputKind), double(Kinds.AngleInputKind), double(Kinds.KenModule), double(S.StepAngle),
          double(S.LineModeState), double(S.InputOptionFlags), double(S.CopyLayerMode), double(S.CutCopyMode),
          double(S.CutEraseMode), double(S.CurrentTextKind), double(S.TextKindColourFlag), double(S.TextAnchor),
          double(S.TextAnchorOffset[0]), double(S.TextAnchorOffset[1]), double(S.TextOwnAngle),
          double(S.TextInputHalfWidth), double(S.ParcelOutlines)})
      Text += ' ' + std::to_string(Value);
    for (const TFPoint& P : {S.StartPoint, S.SecondPoint, S.CurrentPoint})
      Text += ' ' + std::to_string(P.X) + ',' + std::to_string(P.Y);
    return Text;
  }

  // The drawing as made, given back as a user gets it back with the
  // command left: the undo button pressed until the newest step is the
  // drawing's last. False where that does not give back all a walk looks
  // at or goes by as a fresh window has it (a change the undo does not
  // take back, a choice a walk's item changed), and a fresh window is
  // started instead: starting one costs as much as dozens of steps.
  bool GiveBack() {
    TMainForm& Form = Session->Form();
    const TMvkUndoLog& Log = *Form.CanvasP->UndoList;
    for (int Press = 0; Press < kMaxUndoPresses && Log.TopStepId() != BaseStep; ++Press) {
      if (!Form.UndoBtn->isEnabled()) break;
      Session->Run(QStringLiteral("undo"), QStringLiteral("give back"));
      if (Session->ProgramEnded()) return false;
    }
    return Log.TopStepId() == BaseStep && Kept(Form) == BaseKept;
  }

  // The category's start and Path, from another category (choosing a
  // button again while its command is idle is a step of its own), on the
  // drawing as made; false when the window is gone.
  bool Reach(int Category, const QString& Path) {
    ++Walks;
    if (Session == nullptr || Session->ProgramEnded() || FreshPaths.contains(Path)) {
      if (!Restart()) return false;
    }
    const int Other = Category == 19 ? 5 : 19;
    Session->Run(StartOf(Other), QStringLiteral("leave"));
    if (Geometry(*Session->Form().CanvasP) != Base && !GiveBack() && !Restart()) return false;
    Session->Run(StartOf(Category) + Path, QStringLiteral("walk"));
    return !Session->ProgramEnded();
  }

  // What the window has said so far: boxes, beeps, windows nobody asked
  // for, and the status bar's message.
  std::string Said() {
    mvk::TScriptUi& Ui = Session->ScriptUi();
    return std::to_string(Ui.BoxCount()) + ' ' + std::to_string(Ui.BeepCount()) + ' ' +
           std::to_string(Ui.Problems().size()) + ' ' + Session->Form().StatusPanelText(1).toStdString();
  }

  // Runs Lines; whether they changed what the user sees or said something.
  bool Acts(const QString& Lines) {
    const std::string Before = Look(Session->Form()) + Said();
    Session->Run(Lines, QStringLiteral("step"));
    return Session->ProgramEnded() || Look(Session->Form()) + Said() != Before;
  }

  // The checks at the state Path leads to.
  void CheckState(int Category, const QString& Path) {
    const std::string Where = "category " + std::to_string(Category) + " after\n" + Path.toStdString();
    if (!Reach(Category, Path)) return;
    TMainForm& Form = Session->Form();
    const bool EscShown = Form.MenuP->IsEscVisible();
    const std::string Reached = CommandLook(Form);
    if (!EscShown && AtRest(Form)) return;
    // Esc steps back, and on to the first menu.
    const bool Stepped = Acts(QStringLiteral("key Escape\n"));
    EXPECT_TRUE(Stepped) << "Esc did nothing at " << Reached << ", " << Where;
    std::string AfterKey = Session->ProgramEnded() ? std::string() : CommandLook(Session->Form());
    for (int Press = 1; Stepped && Press < kMaxEscPresses && !Session->ProgramEnded(); ++Press) {
      if (AtRest(Session->Form())) break;
      const std::string Now = CommandLook(Session->Form());
      if (!Acts(QStringLiteral("key Escape\n"))) {
        ADD_FAILURE() << "Esc did nothing at " << Now << ", " << Where << "and " << Press << " Esc";
        break;
      }
    }
    if (!Session->ProgramEnded()) {
      EXPECT_TRUE(AtRest(Session->Form())) << "Esc did not lead back to the first menu from " << Reached << ", "
                                           << Where << "(stands at " << CommandLook(Session->Form()) << ")";
    }
    // The [ESC] item does what the key does.
    if (!EscShown || !Reach(Category, Path)) return;
    EXPECT_TRUE(Acts(QStringLiteral("item 0\n"))) << "[ESC] did nothing at " << Reached << ", " << Where;
    if (!Session->ProgramEnded()) {
      EXPECT_EQ(CommandLook(Session->Form()), AfterKey) << "[ESC] and Esc differ at " << Reached << ", " << Where;
    }
  }

  // Every item shown at the state Path leads to acts.
  void CheckItems(int Category, const QString& Path, std::set<std::string>& Checked) {
    if (!Reach(Category, Path)) return;
    const TMenuPanel::TMenuState Shown = Session->Form().MenuP->ShownMenu();
    for (int Tag = 1; Tag <= 9 && Tag <= Shown.ItemCount; ++Tag) {
      const QString Caption = Shown.Items[static_cast<std::size_t>(Tag - 1)];
      if (Caption.isEmpty() || NamesAMouseButton(Tag, Caption) || IsIdleItem(Category, Caption)) continue;
      const std::string Key = std::to_string(Shown.Level) + ':' + std::to_string(Tag) + ':' + Caption.toStdString();
      if (!Checked.insert(Key).second) continue;
      if (!Reach(Category, Path)) return;
      // An item pressed before may have changed what this one shows (an
      // input kind cycled): it is tried where it shows so.
      const TMenuPanel::TMenuState Again = Session->Form().MenuP->ShownMenu();
      if (Again.Level != Shown.Level || Again.Items[static_cast<std::size_t>(Tag - 1)] != Caption) continue;
      EXPECT_TRUE(Acts(QStringLiteral("item %1\n").arg(Tag)))
          << "item " << Tag << " \"" << Caption.toStdString() << "\" did nothing at level " << Shown.Level
          << ", category " << Category << " after\n"
          << Path.toStdString();
    }
  }

  // The levels of the category's menu tables that the walk did not reach.
  std::vector<std::string> Unreached(int Category, const std::set<int>& Levels) {
    std::vector<std::string> Missing;
    auto* Engine = dynamic_cast<TMvkCommandDispatcher*>(Session->Form().Services().Commands.get());
    const TCommandHandler* Handler = Engine != nullptr ? Engine->HandlerOf(Category) : nullptr;
    if (Handler == nullptr) return Missing;
    for (const TCommandMenu& Menu : Handler->Menus()) {
      if (Levels.contains(Menu.Level) || IsUnwalked(Category, Menu.Level)) continue;
      Missing.push_back(std::to_string(Menu.Level) + " \"" + Menu.Prompt + "\"");
    }
    std::sort(Missing.begin(), Missing.end());
    Missing.erase(std::unique(Missing.begin(), Missing.end()), Missing.end());
    return Missing;
  }

  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
  std::string Base;
  std::string BaseKept;
  uint64_t BaseStep = 0;
  int Walks = 0;
  // The ways that start from a fresh window.
  std::set<QString> FreshPaths;
};

TEST_P(MenuLevelScript, EscLeadsBackFromEveryLevelAndEveryShownItemActs) {
  const int Category = GetParam();
  ASSERT_TRUE(Restart());
  std::set<TState> Seen;
  std::set<int> Levels;
  std::set<std::string> ItemsChecked;
  // Breadth first over the states the steps reach, each walked from the
  // category's start, then the ways written out.
  std::vector<std::pair<QString, int>> Queue{{QString(), 0}};
  for (const TWay& Way : FurtherWays()) {
    if (Way.Category != Category) continue;
    Queue.emplace_back(QString::fromUtf8(Way.Steps), kMaxDepth);
    if (Way.Fresh) FreshPaths.insert(QString::fromUtf8(Way.Steps));
  }
  for (std::size_t Next = 0; Next < Queue.size() && Seen.size() < kMaxStates && Walks < kMaxWalks; ++Next) {
    const auto [Path, Depth] = Queue[Next];
    if (!Reach(Category, Path)) continue;
    Levels.insert(Session->Form().MenuP->MenuLevel);
    if (!Seen.insert(StateOf(Session->Form())).second) continue;
    std::vector<QString> Next1 = Steps(Session->Form(), Category);
    if (Category != category_walk::kAxisAngleCategory) Next1.push_back(StartOf(Category).trimmed());
    CheckState(Category, Path);
    CheckItems(Category, Path, ItemsChecked);
    if (Depth >= kMaxDepth) continue;
    for (const QString& Step : Next1) Queue.emplace_back(Path + Step + QLatin1Char('\n'), Depth + 1);
  }
  EXPECT_GT(Seen.size(), 1u) << "the walk reached nothing beyond the category's start";
  std::string Missing;
  for (const std::string& L : Unreached(Category, Levels)) Missing += L + "; ";
  EXPECT_TRUE(Missing.empty()) << "levels of the menu tables the walk did not reach: " << Missing;
}

INSTANTIATE_TEST_SUITE_P(EveryCategory, MenuLevelScript, ::testing::Range(0, kCategories),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "Category" + std::to_string(Info.param);
                         });

}  // namespace
