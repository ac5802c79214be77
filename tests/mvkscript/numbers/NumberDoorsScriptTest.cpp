// Every number field of the commands, typed into as a user types, with the
// values that broke doors before: beyond a single, beyond the paper, below a
// single's smallest size, a length that vanishes on the paper at 1:100,
// zero and minus zero, a billion and ten billion, no number at all ("nan",
// "inf", "1e400", "0x10", a decimal comma, nothing) and one number too many.
// Whatever the value, after it (and, where the field took it, after the
// clicks that use it):
//  - every entity of the drawing makes a shape: nothing non-finite or of
//    no size was stored;
//  - no entity was lost;
//  - when the drawing did not change, the user was told why, once: one
//    message box, or a beep with its reason in the status bar; and the undo
//    step and the counters are those of before.
// The drawing is made once per field and given back by the undo button
// after every value the field took. The screen is checked against a full
// repaint after every step, as in every script.

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/CommandHandler.h"
#include "commands/MvkCommandDispatcher.h"

#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"
#include "platform/NumberText.h"

namespace {

// A number field and the way to it.
struct TNumberDoor {
  int Category;      // the ctest test it runs in
  const char* Name;  // what a failure names
  // The drawing the field works on, made once from an empty drawing.
  const char* Drawing;
  // The steps from the category's choice to the field (the field is shown
  // after them).
  const char* Reach;
  // The steps after a value the field took that make or change what the
  // value is for; empty where the value itself does.
  const char* Use;
  // The value changes the drawing; a measurement's only what the panel
  // shows, which must show numbers.
  bool Draws = true;
  // The way to the field depends on what the window remembers (an input
  // kind that the steps cycle): each value starts a fresh window.
  bool Fresh = false;
  // The drawing's scale denominator, typed into the scale box first; 0
  // keeps the new drawing's 1:100.
  int Scale = 0;
};

// Two lines 30 mm apart.
const char* const kTwoLines = "category 5\nclick 10 10\nclick 60 10\nclick 10 40\nclick 60 40\n";
// Two lines meeting at a right angle at (10, 10).
const char* const kCorner = "category 5\nclick 10 10\nclick 50 10\nclick 10 10\nclick 10 50\n";
// A circle of 10 mm about (50, 50).
const char* const kCircle = "category 21\nclick 50 50\nmove 55 50\nclick 60 50\n";
// A square of 20 mm with its corner at (20, 20).
const char* const kSquare =
    "category 5\nclick 20 20\nclick 40 20\nclick 40 20\nclick 40 40\nclick 40 40\nclick 20 40\nclick 20 40\n"
    "click 20 20\n";
// A text "ABC" at (20, 20).
const char* const kText = "category 25\nmove 20 20\nclick 20 20\ntype ABC\n";
// A line and a circle beside it.
const char* const kLineAndCircle = "category 5\nclick 10 10\nclick 90 10\ncategory 21\nclick 50 30\nmove 52 30\nclick 53 30\n";

// Number fields of the menu tables no door drives here, each for its
// reason (category, level).
bool NotDriven(int Category, int32_t Level) {
  static const std::set<std::pair<int, int32_t>> Levels = {
      // A line symbol's scale: the symbol comes from a line-symbol file
      // chosen in the shape browser (tests/scripts/macros/symbol).
      {2, 324},
      // The shape's scale and angle: the shape comes from the browser's
      // folders (tests/scripts/shape, ShapeHostilePlacementTest).
      {22, 23}, {22, 24}, {22, 33}, {22, 34},
  };
  return Levels.contains({Category, Level});
}

const std::vector<TNumberDoor>& Doors() {
  static const std::vector<TNumberDoor> All = {
      // ---- move and copy
      {0, "移動 数値位置", kTwoLines, "category 0\nitem 4\nitem 1\nitem 3\nitem 3", ""},
      {0, "移動 数値倍率", kTwoLines, "category 0\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 4\nclick 10 10",
       "move 20 60\nclick 20 60"},
      {0, "移動 回転角度", kTwoLines, "category 0\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 6\nclick 10 10", ""},
      {0, "移動 配置角度", kTwoLines, "category 0\nclick 5 5\nmove 65 45\nrclick 65 45\nclick 10 10\nitem 4",
       "move 30 60\nclick 30 60"},
      {1, "複写 数値位置", kTwoLines, "category 1\nitem 4\nitem 1\nitem 3\nitem 3", ""},
      {1, "複写 数値倍率", kTwoLines, "category 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 4\nclick 10 10",
       "move 20 60\nclick 20 60"},
      {1, "複写 回転角度", kTwoLines, "category 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 6\nclick 10 10", ""},
      {1, "複写 配置角度", kTwoLines, "category 1\nclick 5 5\nmove 65 45\nrclick 65 45\nclick 10 10\nitem 4",
       "move 30 60\nclick 30 60"},
      // ---- the parametric transform
      {2, "パラ変 数値位置", kTwoLines, "category 2\nitem 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 3", ""},
      {2, "パラ変 数値位置 片端", kTwoLines, "category 2\nitem 1\nclick 50 5\nmove 65 45\nrclick 65 45\nitem 3", ""},
      {2, "パラ変 倍率", kTwoLines, "category 2\nitem 1\nclick 5 5\nmove 65 45\nrclick 65 45\nitem 4\nclick 10 10",
       "move 20 60\nclick 20 60"},
      // ---- lines
      {3, "直交線 矢印サイズ", "", "category 3\nclick 10 10\nclick 40 12\nitem 6", "click 38 10"},
      {3, "直交線 指定寸法", "", "category 3\nitem 3", "click 10 10\nmove 40 12\nclick 40 12"},
      {3, "直交線 矢印調整", "category 3\nclick 10 10\nclick 40 12\nitem 6\ntype 5\nclick 12 10\nrclick 100 100\n"
       "click 60 10\nclick 61 50\n", "category 3\nitem 6\nitem 3", "click 10 10\nclick 60 45"},
      {3, "連線 円面R", "", "category 3\nitem 5\nclick 10 10\nitem 3", "click 40 10\nclick 40 40\nitem 6"},
      {3, "直交線 1間のﾓｼﾞｭｰﾙ", "", "category 3\nitem 3\nitem 3\nitem 3\nitem 3\nitem 4",
       "type 2\nclick 10 10\nmove 40 12\nclick 40 12", true, true},
      {4, "ハッチ 指定角度", kSquare, "category 4\nitem 1\nitem 5\nkey Escape\nitem 2\nitem 4\nitem 3\nitem 0",
       "click 30 20\nclick 40 30\nclick 30 40\nclick 20 30\nclick 30 20"},
      {5, "線 指定寸法", "", "category 5\nitem 3", "click 10 10\nmove 40 10\nclick 40 10"},
      {5, "線 指定角度", "", "category 5\nitem 4", "click 10 10\nmove 40 40\nclick 40 40"},
      {5, "線 矢印サイズ", "category 5\nclick 10 10\nclick 40 10\n", "category 5\nitem 8", "click 38 10"},
      {5, "線 矢印調整", "category 5\nclick 10 10\nclick 40 10\nitem 8\ntype 5\nclick 12 10\nrclick 100 100\n"
       "click 60 10\nclick 60 50\n", "category 5\nitem 8\nitem 3", "click 10 10\nclick 60 45"},
      {5, "線 1間のﾓｼﾞｭｰﾙ", "", "category 5\nitem 3\nitem 3\nitem 3\nitem 3\nitem 4",
       "type 2\nclick 10 10\nmove 40 10\nclick 40 10", true, true},
      // ---- rectangles and polygons
      {7, "矩形 指定寸法", "", "category 7\nitem 3", "click 100 100"},
      {7, "正多角形 角数", "", "category 7\nitem 6", "click 100 100\nmove 110 100\nclick 110 100"},
      {7, "矩形 指定角度", "", "category 7\nitem 4", "click 10 10\nmove 40 30\nclick 40 30"},
      {7, "矩形 位置の指定角度", "", "category 7\nclick 10 10\nitem 4", "move 40 30\nclick 40 30"},
      {7, "正多角形 指定寸法", "", "category 7\nitem 6\ntype 5\nitem 3", "click 100 100\nmove 110 100\nclick 110 100"},
      {7, "正多角形 指定角度", "", "category 7\nitem 6\ntype 5\nitem 4", "click 100 100\nmove 110 100\nclick 110 100"},
      {7, "正多角形 角数変更", "", "category 7\nitem 6\ntype 5\nitem 6", "click 100 100\nmove 110 100\nclick 110 100"},
      {7, "矩形 1間のﾓｼﾞｭｰﾙ", "", "category 7\nitem 3\nitem 3\nitem 3\nitem 3\nitem 4",
       "type 2,1\nclick 100 100", true, true},
      // ---- parallels and divisions
      {9, "複線 線間隔", "category 5\nclick 10 10\nclick 60 10\n", "category 9\nclick 30 10", "click 30 20"},
      {9, "複円 間隔", kCircle, "category 9\nclick 60 50", "click 70 50"},
      {10, "分割 分割数", "", "category 10\nclick 0 0\nclick 0 0\nclick 40 0", ""},
      {10, "分割 分割距離", "", "category 10\nclick 0 0\nclick 0 0\nclick 40 0\nitem 1", ""},
      {10, "円分割 分割数", kCircle, "category 10\nrclick 60 50\nclick 60 50\nclick 60 50\nclick 40 50", ""},
      {10, "２線間分割 分割数", kTwoLines, "category 10\nitem 3\nclick 30 10\nclick 30 40", ""},
      // ---- extend, points, curves
      {11, "伸縮 指定寸法", "category 5\nclick 10 10\nclick 30 10\n", "category 11\nclick 28 10\nitem 3", ""},
      {12, "点 距離", "", "category 12\nitem 3\nclick 20 30", "click 50 30"},
      {14, "手書線 ステップ", "", "category 14\nitem 3", "click 10 10\nmove 30 10\nmove 50 20\nclick 50 20"},
      {14, "手書線 終了位置のステップ", "", "category 14\nitem 3\nclick 10 10", "move 30 10\nmove 50 20\nclick 50 20"},
      {14, "スプライン ステップ", "", "category 14\nclick 20 20\nclick 50 60\nclick 80 30\nclick 110 70\nitem 3",
       "item 1"},
      // ---- chamfers
      {15, "面取 辺寸法", kCorner, "category 15\nitem 1", "click 30 10\nclick 10 30"},
      {15, "面取 面寸法", kCorner, "category 15\nitem 2", "click 30 10\nclick 10 30"},
      {15, "面取 円の半径", kCorner, "category 15\nitem 3", "click 30 10\nclick 10 30"},
      {15, "面取 辺寸法 第２線", kCorner, "category 15\nitem 1\nclick 30 10", "click 10 30"},
      {15, "面取 面寸法 第２線", kCorner, "category 15\nitem 2\nclick 30 10", "click 10 30"},
      {15, "面取 円の半径 第２線", kCorner, "category 15\nitem 3\nclick 30 10", "click 10 30"},
      // ---- double lines
      {17, "２線 線間隔", "category 5\nclick 10 10\nclick 60 10\n", "category 17\nclick 30 10",
       "click 20 12\nclick 50 15"},
      {17, "２辺長 辺長", "category 5\nclick 10 10\nclick 18 10\n", "category 17\nrclick 14 10", "click 14 20"},
      // ---- tangents, circles
      {20, "接円 半径", kLineAndCircle, "category 20\nitem 2", "click 30 10\nclick 53 30\nmove 40 0\nclick 40 0"},
      {20, "接円 第２要素の半径", kLineAndCircle, "category 20\nitem 2\ntype 1000\nclick 30 10",
       "click 53 30\nmove 40 0\nclick 40 0"},
      {20, "接円 作成位置の半径", kLineAndCircle, "category 20\nitem 2\ntype 1000\nclick 30 10\nclick 53 30",
       "move 40 0\nclick 40 0"},
      {20, "角度指定円接線 角度", kCircle, "category 20\nitem 1\nitem 4", "click 40 50\nclick 30 70\nclick 30 30"},
      {21, "円 半径", "", "category 21\nitem 3", "click 50 50"},
      {21, "円 基点の半径", "", "category 21\nclick 50 50\nitem 3", "click 50 50"},
      {21, "楕円 比率", "", "category 21\nitem 4", "click 150 150\nmove 165 150\nclick 170 150"},
      {21, "楕円 長軸半径", "", "category 21\nitem 4\ntype 0.5\nclick 150 150\nitem 3", "move 165 150\nclick 170 150"},
      {21, "楕円 傾斜角", "", "category 21\nitem 4\ntype 0.5\nclick 150 150\nitem 4", "move 165 150\nclick 170 150"},
      {21, "楕円 比率の変更", "", "category 21\nitem 4\ntype 0.5\nclick 150 150\nitem 5", "move 165 150\nclick 170 150"},
      // ---- arcs
      {23, "円弧 半径", "", "category 23\nitem 3\nclick 50 50\nclick 60 50\nitem 3", "click 50 60"},
      // ---- texts
      {24, "文字移動 指定角度", kText, "category 24\nmove 21 21\nrclick 21 21\nitem 4", "move 50 20\nclick 50 20"},
      {24, "文字複写 指定角度", kText, "category 24\nitem 3\nmove 21 21\nclick 21 21\nitem 4", "click 40 20"},
      {24, "文章取込 行間", kText,
       "category 24\nitem 5\nmove 10 50\nclick 10 50\nmove 50 10\nclick 50 10\ndialog-field Editor {ctrl+a}NEW\n"
       "dialog-button 図面に書き込んで終了\nclick 30 30",
       "move 40 60\nclick 40 60"},
      {25, "文字 指定角度", "", "category 25\nitem 4", "move 20 20\nclick 20 20\ntype ABC"},
      {25, "文章 行間", "", "category 25\ndialog-field Editor ABCD\ndialog-button 図面に書き込んで終了\nitem 5",
       "move 20 50\nclick 20 50"},
      // ---- the sun-shadow command's heights, at 1:200
      {26, "日影図 高さ入力",
       "category 5\nitem 7\nclick 10 10\nclick 40 10\nclick 40 40\nclick 10 40\nclick 10 10\n",
       "category 26\nitem 6\nitem 1\nclick 5 5\nrclick 45 45\nclick 10 10", "", true, false, 200},
      // ---- measurement
      {29, "座標測定 原点座標", "", "category 29\nitem 5", "click 10 10\nclick 30 20", false},
      {29, "勾配高低 起点高", "", "category 29\nitem 6", "click 0 0\nclick 50 0", false},
      {29, "勾配高低 測点の起点高", "", "category 29\nitem 6\nclick 0 0", "click 50 0", false},
      {29, "座標測定 測点の原点座標", "", "category 29\nitem 5\nclick 10 10", "click 30 20", false},
      {29, "面積測定 原点座標", "", "category 29\nitem 4", "click 10 10\nclick 30 10\nclick 30 30", false},
      // ---- the axis angle
      {30, "軸角", "", "category 7\naxis-angle", "click 100 100\nmove 130 120\nclick 130 120"},
  };
  return All;
}

// The values every field is given. A field of two numbers takes one alone
// as the pair, and is given the hostile ones in its second place as well.
// Two tame values end the list, so that every door is seen to work.
const std::vector<QString>& OneNumberValues() {
  static const std::vector<QString> Values = {"1e41", "-1e41", "1e-50", "1e-30", "0",   "-0",
                                              "1e9",  "1e10",  "nan",   "inf",   "1e400", "0x10",
                                              "1,5",  "",      "1,2,3", "3",     "2000"};
  return Values;
}

const std::vector<QString>& SecondNumberValues() {
  static const std::vector<QString> Values = {"10,1e41", "10,1e-30", "10,0", "10,-0", "10,1e9", "10,nan", "10,"};
  return Values;
}

// Calls Visit(kind, index, entity) for every entity of the drawing, in
// list order.
template <class TVisit>
void ForEachEntity(TMvkCanvas& Canvas, TVisit&& Visit) {
  for (int Kind = lkAuxPoints; Kind <= lkObjects; ++Kind) {
    const TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    for (int i = 0; List != nullptr && i < List->Count(); ++i) Visit(Kind, i, *List->Item(i));
  }
}

// Every entity of the drawing, each number at full single precision, in
// list order: what the value may or may not change (a selection the
// command remembers is no change).
std::string Geometry(TMvkCanvas& Canvas) {
  std::string Text;
  ForEachEntity(Canvas, [&Text](int Kind, int, const TMvkData& E) {
    TFPoint End;
    E.GetEndPos(End);
    TFRect Box;
    E.GetExtent(Box);
    const auto G = [](float V) { return mvk::FormatNumber("%.9g", static_cast<double>(V)); };
    Text += std::to_string(Kind) + ": " + G(E.Pos.X) + "," + G(E.Pos.Y) + " " + G(End.X) + "," + G(End.Y) + " [" +
            G(Box.x1) + "," + G(Box.y1) + " " + G(Box.x2) + "," + G(Box.y2) + "]\n";
  });
  return Text;
}

int EntityCount(TMvkCanvas& Canvas) {
  int N = 0;
  ForEachEntity(Canvas, [&N](int, int, const TMvkData&) { ++N; });
  return N;
}

// The entities that make no shape, described.
std::string Shapeless(TMvkCanvas& Canvas) {
  std::string Text;
  ForEachEntity(Canvas, [&Text](int Kind, int i, const TMvkData& E) {
    if (!KeepsShape(E)) Text += "list " + std::to_string(Kind) + " #" + std::to_string(i) + "; ";
  });
  return Text;
}

// The report's line that begins with Head.
QString ReportLine(const QString& Report, const QString& Head) {
  for (const QString& Line : Report.split(QLatin1Char('\n'))) {
    if (Line.startsWith(Head)) return Line;
  }
  return QString();
}

class NumberDoors : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Env.Apply(); }

  // A fresh window with the door's drawing; false when either failed.
  bool Start(const TNumberDoor& Door) {
    // The old window goes first: its handler of boxes gives back the one
    // before it, which must not be the new window's.
    Session.reset();
    Session = std::make_unique<TScriptSession>(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
    QString Error;
    if (!Session->Start(QString(), Error)) {
      ADD_FAILURE() << Error.toStdString();
      return false;
    }
    if (Door.Scale != 0) {
      TMainForm& Form = Session->Form();
      Form.ScaleBox->setEditText(QString::number(Door.Scale));
      if (!Form.ScaleBoxClick()) {
        ADD_FAILURE() << "the scale box did not take 1:" << Door.Scale;
        return false;
      }
    }
    if (!Run(Door.Drawing, "drawing")) return false;
    Session->ScriptUi().SetBoxesCounted(true);
    Base = Geometry(Canvas());
    BaseStep = Canvas().UndoList->TopStepId();
    return true;
  }

  TMvkCanvas& Canvas() { return *Session->Form().CanvasP; }

  bool Run(const QString& Script, const char* Name) {
    if (Script.isEmpty()) return true;
    const int Failures = static_cast<int>(Session->Failures().size());
    Session->Run(Script, QString::fromUtf8(Name));
    if (Session->Failures().size() == Failures) return true;
    ADD_FAILURE() << Session->Failures().mid(Failures).join(QLatin1Char('\n')).toStdString();
    return false;
  }

  // The drawing as the door began: the category switch ends the command,
  // and the undo button takes back every step since.
  bool GiveBack(const std::string& Where) {
    if (!Run("category 19", "back")) return false;
    for (int i = 0; i < 20 && Canvas().UndoList->TopStepId() != BaseStep; ++i) {
      if (!Run("undo", "back")) return false;
    }
    EXPECT_EQ(Geometry(Canvas()), Base) << Where << ": the undo button did not give the drawing back";
    return Canvas().UndoList->TopStepId() == BaseStep;
  }

  bool Reach(const TNumberDoor& Door, const std::string& Where) {
    if (!Run(Door.Reach, "reach")) return false;
    Covered.insert(Session->Form().MenuP->MenuLevel);
    if (Session->Form().MenuP->IsEditVisible()) return true;
    ADD_FAILURE() << Where << ": no number field after the steps to it";
    return false;
  }

  // Types Value into the field and checks what became of the drawing.
  // False when the field is no longer shown as it was (the next value
  // needs the way to it again).
  bool TypeAndJudge(const TNumberDoor& Door, const QString& Value) {
    const std::string Where = std::string(Door.Name) + " <- \"" + Value.toStdString() + "\"";
    SCOPED_TRACE(Where);
    TMainForm& Form = Session->Form();
    mvk::TScriptUi& Ui = Session->ScriptUi();
    const std::string Before = Geometry(Canvas());
    const int Count = EntityCount(Canvas());
    const QString ReportBefore = Session->Report();
    const QString Prompt = Form.MenuP->Prompt();
    const int32_t Level = Form.MenuP->MenuLevel;
    const int Boxes = Ui.BoxCount();
    const int Beeps = Ui.BeepCount();
    Run(QStringLiteral("type ") + (Value.isEmpty() ? QStringLiteral("\"\"") : Value), "type");
    bool Told = Ui.BoxCount() > Boxes || (Ui.BeepCount() > Beeps && !Form.StatusPanelText(1).isEmpty());
    // Refused where it was typed, the field stays for the next value.
    const bool FieldKept = Told && Form.MenuP->IsEditVisible() && Form.MenuP->MenuLevel == Level &&
                           Form.MenuP->Prompt() == Prompt;
    if (!Told) {
      ++Taken;
      Run(Door.Use, "use");
      Told = Ui.BoxCount() > Boxes || (Ui.BeepCount() > Beeps && !Form.StatusPanelText(1).isEmpty());
    }
    const std::string After = Geometry(Canvas());
    EXPECT_EQ(Shapeless(Canvas()), "") << "entities that make no shape were stored";
    EXPECT_GE(EntityCount(Canvas()), Count) << "an entity was lost";
    EXPECT_LE(Ui.BoxCount() - Boxes, 1) << "more than one box";
    if (!Door.Draws) {
      const QString Measure = ReportLine(Session->Report(), "measure:");
      EXPECT_FALSE(Measure.contains(QStringLiteral("nan"), Qt::CaseInsensitive) ||
                   Measure.contains(QStringLiteral("inf"), Qt::CaseInsensitive))
          << Measure.toStdString();
      EXPECT_EQ(After, Before);
      return FieldKept;
    }
    if (After == Before) {
      EXPECT_TRUE(Told) << "nothing changed and nothing was said";
      const QString ReportAfter = Session->Report();
      EXPECT_EQ(ReportLine(ReportAfter, "undo:"), ReportLine(ReportBefore, "undo:")) << "an undo step was logged";
      EXPECT_EQ(ReportLine(ReportAfter, "counters:"), ReportLine(ReportBefore, "counters:"))
          << "the counters changed";
      return FieldKept;
    }
    return false;
  }

  void RunDoor(const TNumberDoor& Door) {
    SCOPED_TRACE(Door.Name);
    if (!Start(Door)) return;
    std::vector<QString> Values = OneNumberValues();
    if (!Reach(Door, Door.Name)) return;
    if (Session->Form().MenuP->InputKind() == 1) {
      for (const QString& V : SecondNumberValues()) Values.push_back(V);
    }
    Taken = 0;
    bool Shown = true;
    for (const QString& Value : Values) {
      if (!Shown) {
        const bool Back = Door.Fresh ? Start(Door) : GiveBack(Door.Name);
        if (!Back || !Reach(Door, Door.Name)) return;
      }
      Shown = TypeAndJudge(Door, Value);
    }
    // The field took some of the values, so that the steps after it ran.
    EXPECT_GT(Taken, 0) << "no value reached the command";
  }

  // The levels of the category's menu tables that show a number field and
  // that no door reached.
  std::vector<std::string> Uncovered(int Category) {
    std::vector<std::string> Levels;
    auto* Engine = dynamic_cast<TMvkCommandDispatcher*>(Session->Form().Services().Commands.get());
    const TCommandHandler* Handler = Engine != nullptr ? Engine->HandlerOf(Category) : nullptr;
    if (Handler == nullptr) return Levels;
    for (const TCommandMenu& Menu : Handler->Menus()) {
      const bool Field = Menu.Values.size() == 1 || Menu.Values.size() == 2;
      if (Field && !Covered.contains(Menu.Level) && !NotDriven(Category, Menu.Level)) {
        Levels.push_back(std::to_string(Menu.Level) + " \"" + Menu.Prompt + "\"");
      }
    }
    return Levels;
  }

  TScriptTestEnv Env;
  std::unique_ptr<TScriptSession> Session;
  std::string Base;
  uint64_t BaseStep = 0;
  std::set<int32_t> Covered;
  int Taken = 0;  // values the field took, for which the steps after it ran
};

TEST_P(NumberDoors, EveryValueMakesShapesOrChangesNothingAndSaysWhy) {
  int Run = 0;
  for (const TNumberDoor& Door : Doors()) {
    if (Door.Category != GetParam()) continue;
    RunDoor(Door);
    ++Run;
  }
  // Every number field the category's menus list has its door here.
  if (Session == nullptr) {
    QString Error;
    Session = std::make_unique<TScriptSession>(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
    ASSERT_TRUE(Session->Start(QString(), Error)) << Error.toStdString();
  }
  const std::vector<std::string> Missing = Uncovered(GetParam());
  std::string Levels;
  for (const std::string& L : Missing) Levels += L + "; ";
  EXPECT_TRUE(Missing.empty()) << "number fields without a door, levels " << Levels;
  if (Run == 0 && Missing.empty()) GTEST_SKIP() << "no number field in this category";
}

INSTANTIATE_TEST_SUITE_P(EveryCategory, NumberDoors, ::testing::Range(0, 31),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "Category" + std::to_string(Info.param);
                         });

}  // namespace
