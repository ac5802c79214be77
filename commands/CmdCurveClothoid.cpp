// The clothoid: the intersection point IP, then the elements dialog lays
// out the main points and the arc, and the station dialog sets out the
// stations and edge points. Everything made is one undo step.

#include <QString>
#include <memory>

#include "commands/CmdCurve.h"
#include "commands/CmdCurveClothoidDlg.h"
#include "commands/CommandSteps.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include <QLineEdit>
#include "platform/UiServices.h"

bool TCmdCurve::ClothoidStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 4: ShowCommandMenu(Context.MenuP, Menus(), 4); return true;
    case 41: case 42: {
      TFPoint P;
      if (!GetInputPoint(Context, Index == 42, true, P)) return true;
      Context.State.StartPoint = P;
      MakeClothoid(Context);
      ShowTop(Context);
      return true;
    }
    case -4: ShowTop(Context); return true;
    default: return false;
  }
}

void TCmdCurve::MakeClothoid(TCommandContext& Context) {
  TClothParaDlg Para;
  TClothoidElements E;
  if (mvk::Ui().ShowModal(&Para) != mvk::mrOk || !Para.Values(E)) return;
  const Extended Paper = 1000 * Context.Host->InvScale();
  const TClothoidLayout Lay = LayOutClothoid(E, Context.State.StartPoint, Paper);
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.PointTool(Lay.IP, 1, 0, dmCommit);
  for (const TFPoint P : {Lay.KA1, Lay.KE1, Lay.KA2, Lay.KE2}) Canvas.PointTool(P, 2, 0, dmCommit);
  Canvas.ArcPointsTool(Lay.M, Lay.KE1, dmCommit, Lay.KE2, 1, static_cast<float>(Lay.Radius));
  int Made = 5;
  TClothDlg Stations(Para.AEdit->text(), Para.REdit->text());
  TStationRule Rule;
  std::vector<TClothoidPoint> Points;
  if (mvk::Ui().ShowModal(&Stations) == mvk::mrOk && Stations.Values(Rule)) {
    if (ClothoidStations(E, Lay, Paper, Rule, Points)) {
      for (const TClothoidPoint& C : Points) Canvas.PointTool(C.P, C.Colour, 0, dmCommit);
      Made += static_cast<int>(Points.size());
    } else {
      mvk::Beep();
    }
  }
  // The points were drawn one over another as they were made; a repaint
  // lays them as the drawing's order does.
  Canvas.Invalidate();
  Context.State.CmdStep = 0;
  if (CommitCommandStep(Context, QStringLiteral("クロソイド"))) {
    Context.Host->UpdateCounters(Made, lkDots);
    Context.Host->UpdateCounters(1, lkArcs);
  }
  Context.State.CmdStep = 0;
}
