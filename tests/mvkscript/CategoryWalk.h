#pragma once
// What the walks over every command category share: a small drawing to work
// on, the steps a user has at the shown menu, and the looks at the drawing
// and the command that the walks compare. A walk starts a category, takes
// a path of those steps level by level, and checks something at the level
// it reached (tests/mvkscript/switch, tests/mvkscript/undo).

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "tools/mvkscript/ScriptSession.h"

namespace category_walk {

// The command pad's buttons 0..29 and the axis-angle interrupt (30).
constexpr int kCategories = 31;
constexpr int kAxisAngleCategory = 30;
// The file category: its items open, save, print and end the program.
constexpr int kFileCategory = 28;

// A square's two sides, a circle, a text and a point.
inline const char* const kDrawing =
    "category 5\nclick 40 40\nclick 80 40\nclick 80 40\nclick 80 80\n"
    "category 21\nclick 120 60\nclick 130 60\n"
    "category 25\nmove 20 100\nclick 20 100\ntype AB\n"
    "category 12\nclick 100 100\n";

// Where the walks click: on a line, at a line's end, on the circle, on the
// text, and on nothing.
inline const std::vector<std::pair<float, float>> kPoints = {
    {60, 40}, {80, 40}, {130, 60}, {21, 101}, {100, 20}};

inline QString StartOf(int Category) {
  return Category == kAxisAngleCategory ? QStringLiteral("axis-angle\n")
                                        : QStringLiteral("category %1\n").arg(Category);
}

// Every entity of the drawing with its list kind and place in the list.
inline void ForEachEntity(TMvkCanvas& Canvas, const std::function<void(int, int, const TMvkData&)>& Visit) {
  for (int Kind = lkAuxPoints; Kind <= lkSizes; ++Kind) {
    const TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(Kind)];
    for (int i = 0; List != nullptr && i < List->Count(); ++i) Visit(Kind, i, *List->Item(i));
  }
}

// Each entity's kind and place.
inline std::string Geometry(TMvkCanvas& Canvas) {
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
inline std::string Held(TMvkCanvas& Canvas) {
  std::string Text;
  ForEachEntity(Canvas, [&Text](int Kind, int i, const TMvkData& E) {
    const bool Shown = E.State == stNormal || E.State == stRemembered || E.State == stGrey;
    if (Shown && E.Mark == 0) return;
    Text += "list " + std::to_string(Kind) + " #" + std::to_string(i) + " state " + std::to_string(E.State) +
            " mark " + std::to_string(E.Mark) + "; ";
  });
  return Text;
}

// The steps a user has at the shown menu of Category: its shown items, a
// value or a text for the shown field, a click and a right click at each
// of kPoints, and Esc.
inline std::vector<QString> Steps(TMainForm& Form, int Category) {
  std::vector<QString> List;
  TMenuPanel& Menu = *Form.MenuP;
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

// The menu level and command mode a walk reached.
inline std::pair<int, int> Where(TMainForm& Form) { return {Form.MenuP->MenuLevel, Form.Command().CmdMode}; }

}  // namespace category_walk
