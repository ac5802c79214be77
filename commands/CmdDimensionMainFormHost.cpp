/*
 * Answers the dimension command's questions from the main form, its dimension panel and a modal
 * colour dialog.
 */
#include "commands/CmdDimensionMainFormHost.h"

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/SunpouPanel.h"
#include "operations/ElementDecomposition.h"
#include "platform/UiServices.h"

uint8_t TCmdDimensionMainFormHost::TextDirection() const { return Form.DimTextDirection; }

bool TCmdDimensionMainFormHost::TakePresetStart() {
  // Without a dimension panel no preset can have started the command.
  return Form.SunpouP != nullptr && Form.SunpouP->TakePresetStart();
}

bool TCmdDimensionMainFormHost::AskDecomposeColours(TDecomposeColours& Colours) {
  TPenNoSetDlg Dialog;
  const auto& Table = Form.CanvasP->Colors;
  Dialog.SetPenColors(Table.data(), static_cast<int>(Table.size()));
  // Colours is written only after OK, so a cancelled dialog leaves the caller's values alone.
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return false;
  Colours = {static_cast<uint8_t>(Dialog.LineBP->ColorNo()), static_cast<uint8_t>(Dialog.DotBP->ColorNo()),
             static_cast<uint8_t>(Dialog.TextBP->ColorNo())};
  return true;
}
