/*
 * Finds entities under the mouse and turns positions into dots for several commands. MakeDots
 * comes first and logs the dots; its result goes to CommitDots, which closes them into one undo
 * step and updates the counters.
 */
#include "commands/CmdPointSupport.h"

#include <QString>

#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"

TPicked PickReported(TCommandContext& Context, int Kind) {
  TPicked P;
  int Part = 0;
  const int Index = OperationsOf(Context).PickInLayers(Context.State.MousePixel, Kind, true, Part);
  TMvkList* List = DocListOf(Context, Kind);
  // A miss returns P as constructed, which callers test as false.
  if (Index < 0 || List == nullptr || List->Item(Index) == nullptr) return P;
  P.Data = List->Item(Index);
  P.Kind = Kind;
  P.Index = Index;
  P.Part = Part;
  return P;
}

TPicked PickPointObject(TCommandContext& Context) {
  if (TPicked P = PickAt(Context, Context.State.MousePixel, lkAuxPoints)) return P;
  return PickReported(Context, lkDots);
}

int MakeDots(TCommandContext& Context, std::span<const TFPoint> Points) {
  if (Context.Host == nullptr || Points.empty()) return 0;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Read once, so that the dots and the returned count go by the same colour: three points in
  // colour 9 return 0, and their step is still closed.
  const uint8_t Colour = Canvas.CurDotColor;
  for (const TFPoint P : Points) Canvas.PointTool(P, Colour, 0, dmCommit);
  Canvas.ScreenChanged();
  return Colour == kAuxPointColour ? 0 : static_cast<int>(Points.size());
}

void CommitDots(TCommandContext& Context, const QString& Label, int Counted) {
  // A step that made nothing must not leave an older "just created" state
  // behind, or Esc would take back a step the command did not make.
  Context.State.CmdStep = 0;
  if (CommitCommandStep(Context, Label) && Counted != 0) Context.Host->UpdateCounters(Counted, lkDots);
}
