#include "commands/CmdTextMainFormHost.h"

#include "mainwindow/MorvekMain.h"
#include "operations/MainFormOperationHost.h"
#include "operations/TextBlocksGrid.h"

int TCmdTextMainFormHost::TextAnchor() const { return Form.DrawingValues.TextAnchor; }

std::array<int16_t, 6> TCmdTextMainFormHost::TextAnchorOffsets() const { return Form.DrawingValues.TextAnchorOffsets; }

void TCmdTextMainFormHost::EnableTextEntryBoxes(bool Enabled) {
  // The same boxes the operations unlock when a category switch ends the entry.
  TMainFormOperationHost(Form).EnableTextEntryBoxes(Enabled);
}

void TCmdTextMainFormHost::EnvironmentSettings(int Page) { Form.EnvironmentSettings(Page); }

void TCmdTextMainFormHost::ShowPhraseList(bool Show) { Form.Services().TextEntry->ShowPhraseList(Show); }

bool TCmdTextMainFormHost::RunMemoPad() { return Form.Services().TextEntry->RunMemoPad(); }

std::vector<std::string> TCmdTextMainFormHost::MemoLines() const { return Form.Services().TextEntry->MemoLines(); }

int TCmdTextMainFormHost::MemoAlignment() const { return Form.Services().TextEntry->MemoAlignment(); }

bool TCmdTextMainFormHost::RunSimpleTable() { return Form.Services().Survey->RunSimpleTable(Form.SimpleTableSize); }

bool TCmdTextMainFormHost::ShowTableAgain() { return Form.Services().Survey->ShowResultTableAgain(); }

TGridTable TCmdTextMainFormHost::TableToPaste() const {
  const TMvkStringGrid* Grid = Form.Services().Survey->ResultTableGrid();
  return Grid != nullptr ? GridTableOf(*Grid) : TGridTable{};
}

void TCmdTextMainFormHost::FreeTable() { Form.Services().Survey->FreeResultTable(); }
