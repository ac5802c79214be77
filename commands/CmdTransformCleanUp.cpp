/*
 * Runs two modal dialogs on the canvas, one that rearranges layers and one that deletes duplicate
 * lines. Each reports back through OnChanged, set before the dialog is shown, which closes an undo
 * step and updates the window.
 */
#include "commands/CmdTransformCleanUp.h"

#include <QString>

#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/CleanUpDlg.h"
#include "operations/OperationHost.h"
#include "platform/UiServices.h"

void TCmdOptions::LayerArrange(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TLayerArrangeSetup Setup;
  Setup.WriteLayer = Canvas.CurLayer;
  if (TOperationHost* Host = OperationHostOf(Context)) {
    // Cleared first because the loop only sets bits; without an operation host the setup keeps its
    // own defaults.
    Setup.Shown = Setup.Searchable = 0;
    for (int Layer = 0; Layer < 16; ++Layer) {
      // One bit per layer of the current group: layer 3 gives 8, layer 15 gives 32768.
      const auto Bit = static_cast<uint16_t>(1u << Layer);
      if (Host->LayerShown(Canvas.CurGroup, Layer)) Setup.Shown |= Bit;
      if (Host->LayerPickable(Canvas.CurGroup, Layer)) Setup.Searchable |= Bit;
    }
  }
  TLayerArrangeDlg Dialog(Canvas, Setup);
  Dialog.OnChanged = [&Context](const std::array<int, 10>&) {
    CloseCommandStep(Context, QStringLiteral("レイヤ整理"));
    Context.Host->RefreshLayerGrid();
    Context.Host->RefreshGroupMarks();
  };
  mvk::Ui().ShowModal(&Dialog);
}

void TCmdOptions::DuplicateLines(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TOperationHost* Host = OperationHostOf(Context);
  TLayerFilter Searchable;
  // Without an operation host the filter stays empty.
  if (Host != nullptr) Searchable = [Host](int G, int L) { return Host->LayerPickable(G, L); };
  TDoubleLineDelDlg Dialog(Canvas, Searchable);
  // Each run is its own undo step, and the line counter follows it.
  Dialog.OnChanged = [&Context](int Deleted) {
    // The counter takes a difference, so 3 deleted lines go in as -3.
    Context.Host->UpdateCounters(-Deleted, lkLines);
    CloseCommandStep(Context, QStringLiteral("重複線整理"));
  };
  mvk::Ui().ShowModal(&Dialog);
}
