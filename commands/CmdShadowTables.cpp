// The shadow time at measuring points and the table of the conditions of
// the sun-shadow command: the points are placed and numbered, then their
// minutes in shadow over the regulation window are listed. Both tables go
// to the result-table window; "図面に書込み" there places the table in the
// drawing through the text category's table paste, as an interrupt that
// gives the shadow command back afterwards.

#include <QString>
#include <algorithm>
#include <array>
#include <string>

#include "commands/CmdShadow.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MorvekMain.h"
#include "shadow/ShadowTables.h"

void TCmdShadow::MeasurePoint(TCommandContext& Context, bool Read) {
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const int PointKind = Canvas.CurDotColor == 9 ? lkAuxPoints : lkDots;
  Canvas.PointTool(P, Canvas.CurDotColor, 0, 3);
  std::vector<TMadeEntity> Made;
  if (TMvkData* Point = Canvas.DocLists[static_cast<std::size_t>(PointKind)]->CurrentItem()) Made.push_back({Point, PointKind});
  MeasurePoints.push_back(P);
  std::array<TFPoint, 2> Box{};
  const std::string Text = "No." + std::to_string(MeasurePoints.size());
  if (TMvkText* Label = Canvas.TextTool(P, Text, std::clamp(Context.State.CurrentTextKind, 1, 10), 0, 1, {0, 0}, -1.0f,
                                        0.0f, 14, 1, false, Box)) {
    Made.push_back({Label, lkTexts});
  }
  Commit(Context, QStringLiteral("測定点"), Made);
  PointsMade.push_back(std::move(Made));
}

void TCmdShadow::RemoveMeasurePoint(TCommandContext& Context) {
  if (!PointsMade.empty()) {
    TakeBack(Context, PointsMade.back());
    PointsMade.pop_back();
  }
  MeasurePoints.pop_back();
}

namespace {

// The table of Tag in the result-table window; on "図面に書込み" the table
// follows the mouse to be pasted (category 25, the kept table).
void ShowShadowTable(TCommandContext& Context, int Tag, const TShadowTableRows& Rows) {
  TMainForm* Form = ShadowFormOf(Context);
  if (Form == nullptr) return;
  if (Form->Services().Survey->ShowShadowTable(Tag, Rows)) {
    StartInterrupt(Context.MenuP, Context.State, 25);
    Form->MenuPItemClick(Form->MenuP, kTextPlaceKeptTable, 0, 0, 0, std::string());
  }
  Form->activateWindow();
}

}  // namespace

void TCmdShadow::MeasureTable(TCommandContext& Context) {
  if (!ReadHeight(Context)) return;
  TShadowParams Params;
  double Start = 0, End = 0, Step = 0;
  if (!ReadParams(Context, Params, Start, End, Step)) return;
  RunMinutes(Context, Params);
  // The run's prompt gives way to the level's before the table (whose
  // paste returns to this menu) is shown.
  ShowLevel(Context, 635);
  ShowShadowTable(Context, 6, ShadowTimeRows(Minutes, MeasurePoints, Params.Hokkaido));
}

void TCmdShadow::ConditionTable(TCommandContext& Context) {
  TShadowParams Params;
  double Start = 0, End = 0, Step = 0;
  if (!ReadParams(Context, Params, Start, End, Step)) return;
  ShowShadowTable(Context, 5, ShadowConditionRows(Params));
}
