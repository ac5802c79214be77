#pragma once
// What the walks over every command category share: a small drawing to work
// on, the steps a user has at the shown menu, and the looks at the drawing
// and the command that the walks compare. A walk starts a category, takes
// a path of those steps level by level, and checks something at the level
// it reached (tests/mvkscript/switch, tests/mvkscript/undo).

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/CommandHolds.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/PointMarkerOverlay.h"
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

// The walks' zoom: four device pixels a millimetre on a screen of any
// density. What a high density changes (a widget pixel of several device
// pixels, regions rounded out to them, the image set into the window device
// pixel for device pixel) is the same at every zoom, and the walks click on
// the same entities; four times the pixels to paint, copy and compare at
// every step are not.
inline int WalkZoom() {
  const double Ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
  return std::max(1, static_cast<int>(std::lround(4 / Ratio)));
}

// A fresh window with the drawing, the repaint check off (the walks look
// at the command; the screen is the script tests' to check); null, with
// the reason added as a failure, when it did not start. The window before
// must be gone first: each session installs its handler of the user
// interface over the one before and gives it back when it goes.
inline std::unique_ptr<TScriptSession> StartWithDrawing() {
  auto Session = std::make_unique<TScriptSession>(WalkZoom(), QStringLiteral(MORVEK_PROGRAM_FOLDER));
  Session->SetRepaintCheck(false);
  QString Error;
  if (!Session->Start(QString(), Error)) {
    ADD_FAILURE() << Error.toStdString();
    return nullptr;
  }
  Session->Run(QString::fromUtf8(kDrawing), QStringLiteral("drawing"));
  return Session;
}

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

// The file category's items that only lead to another menu, by level: the
// others open, save, print or end the program.
inline bool FileItemLeadsToAMenu(int Level, int Tag) {
  if (Level == 0) return Tag == 1 || Tag == 2 || Tag == 4;  // ファイル, 印刷, デジタイズ
  if (Level == 1) return Tag == 1 || Tag == 3 || Tag == 7 || Tag == 8;  // 保存, 閉じる, DXF, SXF
  return false;
}

// The steps a user has at the shown menu of Category: its shown items, a
// value or a text for the shown field, a click and a right click at each
// of kPoints, and Esc.
inline std::vector<QString> Steps(TMainForm& Form, int Category) {
  std::vector<QString> List;
  TMenuPanel& Menu = *Form.MenuP;
  const TMenuPanel::TMenuState Shown = Menu.ShownMenu();
  for (int Tag = 1; Tag <= 9 && Tag <= Shown.ItemCount; ++Tag) {
    if (Shown.Items[static_cast<std::size_t>(Tag - 1)].isEmpty()) continue;
    if (Category == kFileCategory && !FileItemLeadsToAMenu(Shown.Level, Tag)) continue;
    List.push_back(QStringLiteral("item %1").arg(Tag));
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

// The command as the user sees it: its menu, its band and step, and the
// drawing's newest undo step.
inline std::string CommandLook(TMainForm& Form) {
  const TMenuPanel::TMenuState Menu = Form.MenuP->ShownMenu();
  const TCommandState& S = Form.Command();
  std::string Text = "level " + std::to_string(Menu.Level) + " prompt \"" + Menu.Prompt.toStdString() + "\" items";
  for (int i = 0; i < Menu.ItemCount && i < 9; ++i) Text += " [" + Menu.Items[static_cast<std::size_t>(i)].toStdString() + ']';
  Text += Menu.ShowEsc ? " [ESC]" : "";
  Text += " mode " + std::to_string(S.CmdMode) + " step " + std::to_string(S.CmdStep) + " interrupt " +
          std::to_string(S.InterruptMode);
  return Text;
}

// The markers of a point read shown over the canvas.
inline int MarkersShown(TMainForm& Form) { return TPointMarkerOverlay::Of(*Form.CanvasP).Count(); }

// The command stands at its category's first menu with nothing under way,
// as the program itself judges it (where a switch would leave it).
inline bool AtRest(TMainForm& Form) {
  TCommandContext Context = Form.CommandContext();
  return CommandAtRest(Context);
}

}  // namespace category_walk
