// One rule for what the commands make and what the drawing file keeps:
// every door of the commands that makes lines, given values just above, at
// and just below the size the file keeps of a line (|dx| + |dy| above
// 0.001 mm of paper, core/MvkShapeCheck.h), typed and clicked as a user
// does in the real window. Whatever the value:
//  - what the door made is saved by the window's own save and opened again
//    whole: the drawing read back is the drawing that was saved, line part
//    by line part, and the read leaves nothing out;
//  - or it made nothing, said so once, and logged no undo step.
// A value above the size is made and one below it refused; at the size the
// singles decide, and either is sound.

#include <QDir>
#include <QString>
#include <QToolButton>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkPaint.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"
#include "core/MvkUndoLog.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

enum class TRuleOutcome { Made, Refused, Either };

// More undo steps than a value's steps log.
constexpr int kMaxUndoPresses = 20;

struct TRuleValue {
  const char* Label;   // what a failure names
  const char* Steps;   // the value typed or clicked, and the steps that use it
  TRuleOutcome Expected;
};

struct TRuleDoor {
  int Category;        // the ctest test it runs in
  const char* Name;
  const char* Drawing; // made first, from a new drawing at 1:100
  std::vector<TRuleValue> Values;
};

// Two lines meeting at a right angle at (10, 10).
const char* const kRuleCorner = "category 5\nclick 10 10\nclick 50 10\nclick 10 10\nclick 10 50\n";
// Two lines 30 mm apart.
const char* const kRuleTwoLines = "category 5\nclick 10 10\nclick 60 10\nclick 10 40\nclick 60 40\n";
// A line to measure.
const char* const kRuleMeasured = "category 5\nclick 20 100\nclick 60 100\n";
// A vertical line of 40 mm with its vertical dimension, the dimension line
// at X = 35.
const char* const kRuleVerticalDimension =
    "category 5\nclick 20 60\nclick 20 100\ncategory 27\nclick 20 60\nmove 30 61\nclick 35 61\nclick 20 60\n"
    "move 30 80\nclick 20 100\n";

// At 1:100 a typed length L makes L / 100 mm of paper: 0.12 is above the
// size the file keeps, 0.1 is at it, 0.05 (the value that was lost on
// reopening) below.
const std::vector<TRuleDoor>& RuleDoors() {
  static const std::vector<TRuleDoor> All = {
      {0, "複写 数値倍率",
       kRuleTwoLines,
       {{"above", "category 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 4\nclick 10 10\ntype 3e-5\nmove 20 60\n"
                  "click 20 60",
         TRuleOutcome::Made},
        {"at", "category 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 4\nclick 10 10\ntype 2e-5\nmove 20 60\n"
               "click 20 60",
         TRuleOutcome::Either},
        {"below", "category 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 4\nclick 10 10\ntype 1e-6\nmove 20 60\n"
                  "click 20 60",
         TRuleOutcome::Refused}}},
      {2, "パラ変 倍率",
       kRuleTwoLines,
       {{"above", "category 2\nitem 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 4\nclick 10 10\ntype 3e-5\n"
                  "move 20 60\nclick 20 60",
         TRuleOutcome::Made},
        {"at", "category 2\nitem 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 4\nclick 10 10\ntype 2e-5\n"
               "move 20 60\nclick 20 60",
         TRuleOutcome::Either},
        {"below", "category 2\nitem 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 4\nclick 10 10\ntype 1e-6\n"
                  "move 20 60\nclick 20 60",
         TRuleOutcome::Refused}}},
      {3, "直交線 指定寸法",
       "",
       {{"above", "category 3\nitem 3\ntype 0.12\nclick 10 10\nmove 40 12\nclick 40 12", TRuleOutcome::Made},
        {"at", "category 3\nitem 3\ntype 0.1\nclick 10 10\nmove 40 12\nclick 40 12", TRuleOutcome::Either},
        {"below", "category 3\nitem 3\ntype 0.05\nclick 10 10\nmove 40 12\nclick 40 12", TRuleOutcome::Refused}}},
      {5, "線 指定寸法",
       "",
       {{"above", "category 5\nitem 3\ntype 0.12\nclick 10 10\nmove 40 10\nclick 40 10", TRuleOutcome::Made},
        {"at", "category 5\nitem 3\ntype 0.1\nclick 10 10\nmove 40 10\nclick 40 10", TRuleOutcome::Either},
        {"below", "category 5\nitem 3\ntype 0.05\nclick 10 10\nmove 40 10\nclick 40 10", TRuleOutcome::Refused}}},
      {7, "矩形 指定寸法",
       "",
       {{"above", "category 7\nitem 3\ntype 0.12,0.12\nclick 100 100", TRuleOutcome::Made},
        {"at", "category 7\nitem 3\ntype 0.1,0.1\nclick 100 100", TRuleOutcome::Either},
        {"below", "category 7\nitem 3\ntype 0.05,0.05\nclick 100 100", TRuleOutcome::Refused}}},
      {7, "正多角形 指定寸法",
       "",
       {{"above", "category 7\nitem 6\ntype 5\nitem 3\ntype 0.2\nclick 100 100\nmove 110 100\nclick 110 100",
         TRuleOutcome::Made},
        {"near", "category 7\nitem 6\ntype 5\nitem 3\ntype 0.07\nclick 100 100\nmove 110 100\nclick 110 100",
         TRuleOutcome::Either},
        {"below", "category 7\nitem 6\ntype 5\nitem 3\ntype 0.03\nclick 100 100\nmove 110 100\nclick 110 100",
         TRuleOutcome::Refused}}},
      // The joining line of sides d runs d across and d up: 2d of paper.
      {15, "面取 辺寸法",
       kRuleCorner,
       {{"above", "category 15\nitem 1\ntype 0.06\nclick 30 10\nclick 10 30", TRuleOutcome::Made},
        {"at", "category 15\nitem 1\ntype 0.05\nclick 30 10\nclick 10 30", TRuleOutcome::Either},
        {"below", "category 15\nitem 1\ntype 0.01\nclick 30 10\nclick 10 30", TRuleOutcome::Refused}}},
      // A round corner leaves of each line what its radius does not take:
      // 40 mm of paper less the radius.
      {15, "面取 円の半径",
       kRuleCorner,
       {{"above", "category 15\nitem 3\ntype 3999.8\nclick 30 10\nclick 10 30", TRuleOutcome::Made},
        {"at", "category 15\nitem 3\ntype 3999.9\nclick 30 10\nclick 10 30", TRuleOutcome::Either},
        {"below", "category 15\nitem 3\ntype 3999.97\nclick 30 10\nclick 10 30", TRuleOutcome::Refused}}},
      // A dimension measured from a point to itself has a dimension line of
      // no length.
      {27, "寸法 ２点",
       kRuleMeasured,
       {{"above", "category 27\nclick 20 100\nmove 21 110\nclick 21 115\nclick 20 100\nmove 50 110\nclick 60 100",
         TRuleOutcome::Made},
        {"below", "category 27\nclick 20 100\nmove 21 110\nclick 21 115\nclick 20 100\nmove 50 110\nclick 20 100",
         TRuleOutcome::Refused}}},
      // A dimension line moved and turned with its kind: aligned it keeps
      // the 40 mm measured, horizontal it measures nothing of the vertical
      // pair, and the dimension moved stays as it was.
      {27, "寸法線移動 種類",
       kRuleVerticalDimension,
       {{"aligned", "category 27\nitem 6\nclick 35 80\nitem 3\nmove 50 80\nclick 50 80", TRuleOutcome::Made},
        {"horizontal", "category 27\nitem 6\nclick 35 80\nitem 3\nitem 3\nmove 50 80\nclick 50 80",
         TRuleOutcome::Refused}}},
  };
  return All;
}

// Every line part of an entity, as "x,y x,y": the segments of polylines,
// the outline of paints, the lines of dimensions.
void LineParts(const TMvkData& E, std::string& Out) {
  auto Put = [&Out](const TMvkData* Part) {
    if (Part == nullptr) return;
    TFPoint End;
    Part->GetEndPos(End);
    char Line[120];
    std::snprintf(Line, sizeof Line, " [%.9g,%.9g %.9g,%.9g]", static_cast<double>(Part->Pos.X),
                  static_cast<double>(Part->Pos.Y), static_cast<double>(End.X), static_cast<double>(End.Y));
    Out += Line;
  };
  if (const auto* Curve = dynamic_cast<const TMvkCurve*>(&E)) {
    for (const auto& S : Curve->Segments) Put(S.get());
  } else if (const auto* Paint = dynamic_cast<const TMvkPaint*>(&E)) {
    for (const auto& P : Paint->Boundary) {
      Put(P.get());
      LineParts(*P, Out);
    }
  } else if (const auto* Dim = dynamic_cast<const TMvkSize*>(&E)) {
    for (const TMvkData* P : Dim->Parts()) Put(P);
  }
}

// Every entity of the lists, each number at full single precision, in list
// order, with its parts.
template <class TLists>
std::string RuleGeometry(const TLists& Lists) {
  std::string Text;
  for (int Kind = lkAuxPoints; Kind <= lkSizes; ++Kind) {
    const TMvkList* List = &*Lists[static_cast<std::size_t>(Kind)];
    for (int i = 0; i < List->Count(); ++i) {
      const TMvkData& E = *List->Item(i);
      TFPoint End;
      E.GetEndPos(End);
      char Line[160];
      std::snprintf(Line, sizeof Line, "%d: %.9g,%.9g %.9g,%.9g", Kind, static_cast<double>(E.Pos.X),
                    static_cast<double>(E.Pos.Y), static_cast<double>(End.X), static_cast<double>(End.Y));
      Text += Line;
      LineParts(E, Text);
      Text += '\n';
    }
  }
  return Text;
}

// A typed turn or factor of a selection whose near line it moves but whose
// far line (at 8e8 mm on both axes, 1:1) it leaves where it lies on the
// singles: refused whole, as a typed offset that leaves one entity in
// place is, with the one box; a sound value is taken.
struct TStayingCase {
  int Category;
  const char* Name;
  const char* Steps;
  bool Refused;
};

// A line from the origin and one moved out to 8e8 on both axes.
const char* const kNearAndFar =
    "category 5\nclick 0 0\nclick 40 0\ncategory 5\nclick 10 20\nclick 40 20\n"
    "category 0\nclick 5 15\nmove 45 25\nrclick 45 25\nitem 3\ntype 8e8,8e8\ncategory 19\n";

const std::vector<TStayingCase>& StayingCases() {
  static const std::vector<TStayingCase> All = {
      {1, "回転複写 1e-7°", "category 1\nitem 4\nitem 2\nitem 3\nitem 6\nclick 0 0\ntype 1e-7", true},
      {1, "回転複写 359.9999999°", "category 1\nitem 4\nitem 2\nitem 3\nitem 6\nclick 0 0\ntype 359.9999999",
       true},
      {1, "回転複写 5°", "category 1\nitem 4\nitem 2\nitem 3\nitem 6\nclick 0 0\ntype 5", false},
      {0, "回転移動 1e-7°", "category 0\nitem 4\nitem 2\nitem 3\nitem 6\nclick 0 0\ntype 1e-7", true},
      {1, "複写 回転角 1e-7°", "category 1\nitem 4\nitem 2\nitem 3\nclick 0 0\nitem 4\ntype 1e-7",
       true},
      {1, "複写 数値倍率 1.00000001",
       "category 1\nitem 4\nitem 2\nitem 3\nitem 4\nclick 0 0\ntype 1.00000001", true},
      {0, "移動 数値位置 1e-6", "category 0\nitem 4\nitem 2\nitem 3\nitem 3\ntype 1e-6,0", true},
  };
  return All;
}

class ShapeRuleDoors : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Env.Apply(); }

  bool Run(const QString& Script, const char* Name) {
    if (Script.isEmpty()) return true;
    const auto Failures = Session->Failures().size();
    Session->Run(Script, QString::fromUtf8(Name));
    if (Session->Failures().size() == Failures) return true;
    ADD_FAILURE() << Session->Failures().mid(Failures).join(QLatin1Char('\n')).toStdString();
    return false;
  }

  TMvkCanvas& Canvas() { return *Session->Form().CanvasP; }

  // What the window's drawing reads back as, once saved by the window and
  // read by the file component; false when the read left out anything.
  bool SavedAndReadBack(const std::string& Where, const QString& Name, std::string& ReadBack) {
    const QString File = QDir(QString::fromUtf8(qgetenv("XDG_DATA_HOME"))).filePath(Name);
    if (!Run(QStringLiteral("save \"%1\"").arg(File), "save")) return false;
    mvk::TScriptUi& Ui = Session->ScriptUi();
    const int Boxes = Ui.BoxCount();
    auto Doc = NewDrawing("rule.mvk", "");
    TMvkFileCtrl Ctrl;
    QString Folder;
    if (!Ctrl.ReadFile(File, rmOpen, Folder, *Doc)) {
      ADD_FAILURE() << Where << ": the saved drawing was not read back";
      return false;
    }
    ReadBack = RuleGeometry(Doc->Lists);
    EXPECT_EQ(Ui.BoxCount(), Boxes) << Where << ": reading the saved drawing left something out: "
                                    << Ui.LastBoxText().toStdString();
    return Ui.BoxCount() == Boxes;
  }

  // A fresh window with DRAWING made; false, with the reason as a
  // failure, when either failed.
  bool StartWith(const char* Drawing) {
    // The old window goes first: its handler of boxes gives back the one
    // before it, which must not be the new window's.
    Session.reset();
    Session = std::make_unique<TScriptSession>(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
    QString Error;
    if (!Session->Start(QString(), Error)) {
      ADD_FAILURE() << Error.toStdString();
      return false;
    }
    if (!Run(QString::fromUtf8(Drawing), "drawing")) return false;
    Session->ScriptUi().SetBoxesCounted(true);
    Base = RuleGeometry(Canvas().DocLists);
    BaseStep = Canvas().UndoList->TopStepId();
    return true;
  }

  // The drawing as made, given back as a user gets it back: the category
  // switch ends the command and the undo button takes back every step
  // since. False where it is not given back whole.
  bool GiveBack() {
    const auto Failures = Session->Failures().size();
    Session->Run(QStringLiteral("category 19"), QStringLiteral("back"));
    for (int Press = 0; Press < kMaxUndoPresses && Canvas().UndoList->TopStepId() != BaseStep; ++Press) {
      if (!Session->Form().UndoBtn->isEnabled()) break;
      Session->Run(QStringLiteral("undo"), QStringLiteral("back"));
    }
    if (Session->Failures().size() != Failures || Session->ProgramEnded()) return false;
    return Canvas().UndoList->TopStepId() == BaseStep && RuleGeometry(Canvas().DocLists) == Base;
  }

  // The menu a value's first step shows, as far as the steps after it
  // depend on it: a choice the window remembers (an input kind an item
  // cycles) shows there.
  std::string FirstMenu() {
    const TMenuPanel::TMenuState Menu = Session->Form().MenuP->ShownMenu();
    std::string Text = std::to_string(Menu.Level) + ' ' + std::to_string(Menu.InputKind) + ' ' +
                       std::to_string(Menu.ShowEsc) + ' ' + Menu.Prompt.toStdString();
    for (const QString& Item : Menu.Items) Text += '|' + Item.toStdString();
    return Text;
  }

  // The door's drawing, and FIRST (a value's first step) taken, with the
  // boxes counted before it: the values of a door share one window where
  // the undo button gives the drawing back and FIRST shows what it shows
  // in the door's fresh window (starting a window costs more than a
  // value's steps).
  bool Prepare(const TRuleDoor& Door, const QString& First, bool Fresh) {
    if (!Fresh && Session != nullptr && !Session->ProgramEnded() && GiveBack()) {
      Boxes = Session->ScriptUi().BoxCount();
      Run(First, "value");
      if (FirstMenu() == DoorMenu) return true;
    }
    if (!StartWith(Door.Drawing)) return false;
    Boxes = Session->ScriptUi().BoxCount();
    Run(First, "value");
    if (Fresh) DoorMenu = FirstMenu();
    return true;
  }

  void RunValue(const TRuleDoor& Door, const TRuleValue& Value, int Index) {
    const std::string Where = std::string(Door.Name) + " " + Value.Label;
    SCOPED_TRACE(Where);
    const QString Steps = QString::fromUtf8(Value.Steps);
    const qsizetype Break = Steps.indexOf(QLatin1Char('\n'));
    ASSERT_TRUE(Prepare(Door, Steps.left(Break), Index == 0));
    mvk::TScriptUi& Ui = Session->ScriptUi();
    const std::string& Before = Base;
    const uint64_t Step = BaseStep;
    Run(Break < 0 ? QString() : Steps.mid(Break + 1), "value");
    const std::string After = RuleGeometry(Canvas().DocLists);
    EXPECT_LE(Ui.BoxCount() - Boxes, 1) << "more than one box for one refusal";
    int Unkept = 0;
    for (const TMvkList* List : Canvas().DocLists) Unkept += CountUnkept(*List);
    EXPECT_EQ(Unkept, 0) << "the drawing holds what the file does not keep";
    if (After == Before) {
      EXPECT_NE(Value.Expected, TRuleOutcome::Made) << "nothing was made";
      // Refused with the shape message: of the value, or of the copies it
      // would leave out of shape.
      EXPECT_EQ(Ui.BoxCount() - Boxes, 1) << "nothing was made and nothing was said";
      EXPECT_TRUE(Ui.LastBoxText().contains(QStringLiteral("図形にならない"))) << Ui.LastBoxText().toStdString();
      EXPECT_EQ(Canvas().UndoList->TopStepId(), Step) << "an undo step was logged";
      return;
    }
    EXPECT_NE(Value.Expected, TRuleOutcome::Refused) << "made what was to be refused:\n" << After;
    std::string ReadBack;
    if (SavedAndReadBack(Where, QStringLiteral("rule-%1.mvk").arg(Index), ReadBack)) {
      EXPECT_EQ(ReadBack, After) << "the drawing read back differs";
    }
  }

  void RunStaying(const TStayingCase& Case) {
    SCOPED_TRACE(Case.Name);
    Session.reset();
    Session = std::make_unique<TScriptSession>(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
    QString Error;
    ASSERT_TRUE(Session->Start(QString(), Error)) << Error.toStdString();
    TMainForm& Form = Session->Form();
    Form.ScaleBox->setEditText(QStringLiteral("1"));
    ASSERT_TRUE(Form.ScaleBoxClick());
    ASSERT_TRUE(Run(QString::fromUtf8(kNearAndFar), "drawing"));
    ASSERT_EQ(Canvas().DocLists[lkLines]->Count(), 2);
    mvk::TScriptUi& Ui = Session->ScriptUi();
    Ui.SetBoxesCounted(true);
    const std::string Before = RuleGeometry(Canvas().DocLists);
    const int Boxes = Ui.BoxCount();
    Run(QString::fromUtf8(Case.Steps), "value");
    const std::string After = RuleGeometry(Canvas().DocLists);
    if (Case.Refused) {
      EXPECT_EQ(After, Before) << "the value was taken";
      EXPECT_EQ(Ui.BoxCount() - Boxes, 1);
      EXPECT_EQ(Ui.LastBoxText().toStdString(), "図面上で位置の変わらない数値です");
    } else {
      EXPECT_NE(After, Before) << "a sound value was refused: " << Ui.LastBoxText().toStdString();
      EXPECT_EQ(Ui.BoxCount(), Boxes);
    }
  }

  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
  // The drawing as the door made it, and its newest undo step.
  std::string Base;
  uint64_t BaseStep = 0;
  // What the first step of the door's first value showed.
  std::string DoorMenu;
  int Boxes = 0;
};

TEST_P(ShapeRuleDoors, TypedTurnsAndFactorsAreJudgedEntityByEntity) {
  int Run = 0;
  for (const TStayingCase& Case : StayingCases()) {
    if (Case.Category != GetParam()) continue;
    RunStaying(Case);
    ++Run;
  }
  if (Run == 0) GTEST_SKIP() << "no typed transform of a selection in this category";
}

TEST_P(ShapeRuleDoors, WhatADoorMakesTheFileKeeps) {
  int Run = 0;
  for (const TRuleDoor& Door : RuleDoors()) {
    if (Door.Category != GetParam()) continue;
    for (std::size_t i = 0; i < Door.Values.size(); ++i) RunValue(Door, Door.Values[i], static_cast<int>(i));
    ++Run;
  }
  if (Run == 0) GTEST_SKIP() << "no line-making door of this category in the table";
}

INSTANTIATE_TEST_SUITE_P(EveryCategory, ShapeRuleDoors, ::testing::Range(0, 31),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "Category" + std::to_string(Info.param);
                         });

}  // namespace
