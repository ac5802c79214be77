#include "commands/CmdTextMainFormHost.h"

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/SpecialFontDlg.h"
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

// The dialog is set up only when it is made: from a copy of the kinds with
// the colour of the current kind in entry 0. Later it keeps the choices,
// and only OK with a change touches the canvas.
bool TCmdTextMainFormHost::RunOnePointFont(int Kind) {
  TMvkCanvas& Canvas = *Form.CanvasP;
  if (OnePointDlg == nullptr) {
    OnePointDlg = new TSpecialFontDlg(&Form);
    std::array<TCharSet, 13> Kinds = Canvas.CharSets;
    const std::size_t Own = Kind >= 1 && Kind < TSpecialFontDlg::KindCount ? static_cast<std::size_t>(Kind) : 1;
    Kinds[0].Color = Kinds[Own].Color;
    OnePointDlg->Setup(static_cast<int>(Own), true, Kinds);
    OnePointDlg->SetStyle(0, false, 0);
  }
  TSpecialFontDlg& Dlg = *OnePointDlg;
  // In the middle of the window the user works in, which on a large screen
  // need not be the screen's.
  Dlg.move(Form.frameGeometry().center() - Dlg.rect().center());
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk || !Dlg.IsChanged()) return false;
  Dlg.GetSettings(Canvas.CharSets[0]);
  // The pixel sizes of the new look, for the preview of the next texts.
  Canvas.UpdateCharSets();
  Canvas.SetTextOptions(Dlg.Style, Dlg.Back);
  return true;
}
