#include "printing/MvkPrintService.h"

#include "mainwindow/MorvekMain.h"
#include "printing/MainFormPrintHost.h"

TMvkPrintService::TMvkPrintService(TMainForm& Form)
    : TMvkPrintService(std::make_unique<TMainFormPrintHost>(Form), [&Form] { return Form.CommandContext(); }) {}

TMvkPrintService::TMvkPrintService(std::unique_ptr<TPrintHost> HostIn, std::function<TCommandContext()> ContextIn)
    : Host(std::move(HostIn)), Context(std::move(ContextIn)), CommandValue(std::make_unique<TPrintCommand>(*Host)) {}

TMvkPrintService::~TMvkPrintService() = default;

// Mode 2: the pointer moved to Origin while the range is being changed, and
// the frames follow it. Otherwise the window repainted the canvas in print
// mode: the frames go on again where they stand (at the window's working
// frame origin, which a range change may have moved since the document last
// stored its own, or at the pointer).
void TMvkPrintService::DrawPrintFrame(TFPoint Origin, uint8_t Mode) {
  if (Mode == kFollowPointer) {
    CommandValue->FollowPointer(Origin);
    return;
  }
  CommandValue->RedrawFramesAfterPaint();
}

int TMvkPrintService::GroupPrintDialog(bool WithThumbnails) { return CommandValue->GroupPrintDialog(WithThumbnails); }

void TMvkPrintService::PrintCurrent() {
  TCommandContext C = Context();
  CommandValue->Print1Click(C);
}

void TMvkPrintService::PrintBatch() {
  TCommandContext C = Context();
  CommandValue->N54Click(C);
}

bool TMvkPrintService::ItemClick(TCommandContext& C, const TItemClick& Click) { return CommandValue->ItemClick(C, Click); }

void TMvkPrintService::EndPrintMode() { CommandValue->EndByCategorySwitch(); }

void TMvkPrintService::RefreshPrintPreview() {
  if (CommandValue->InPrintMode()) Host->SetPrintPreviewWidths(true);
}
