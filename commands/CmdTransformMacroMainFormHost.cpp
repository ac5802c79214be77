/*
 * Connects the transform command's macro items to the main form, reading and writing through Form
 * and keeping no copy of its own. The choosers answer false when their browser service is missing,
 * so the command simply goes on without a choice. For an exchange, the layer tables are copied out
 * in one piece, while new layer names come back one at a time and are carried into the document,
 * the panel and the name field.
 */
#include "commands/CmdTransformMacroMainFormHost.h"

#include <QLineEdit>

#include "browsers/MvkBrowserService.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/MvkGrid.h"
#include "platform/Cp932.h"

namespace {
constexpr int kBatchFileMode = 10;
}

// Path is written only on success. If several files come back, the first is taken.
bool TCmdTransformMacroMainFormHost::ChooseBatchFile(const QString& Folder, QString& Path) {
  TBrowserService* Browsers = Form.Services().Browsers.get();
  if (Browsers == nullptr) return false;
  TBrowseRequest Request;
  Request.Mode = kBatchFileMode;
  Request.Folder = Folder;
  TBrowseResult Result;
  if (!Browsers->Browse(Request, Result) || Result.Files.isEmpty()) return false;
  Path = Result.Files.first();
  return true;
}

bool TCmdTransformMacroMainFormHost::ChooseLineSymbol(TMacroSymbol& Symbol) {
  // The cast gives null both without a service and with one of another type, so a single test
  // covers both.
  auto* Browsers = dynamic_cast<TMvkBrowserService*>(Form.Services().Browsers.get());
  return Browsers != nullptr && Browsers->ChooseLineSymbol(Symbol.Name, Symbol.Lines, Symbol.SelectCount);
}

std::array<int32_t, 16> TCmdTransformMacroMainFormHost::GroupScales() const { return Form.Current().GroupScales; }

QString TCmdTransformMacroMainFormHost::BatchFolder() const { return Form.SettingsRecord().JwGaihenDir; }

// Kept in the settings record, which the window writes at shut-down.
void TCmdTransformMacroMainFormHost::SetBatchFolder(const QString& Folder) {
  Form.SettingsRecord().JwGaihenDir = Folder;
}

// Returns copies, so later renames in the document don't show in a result already handed out.
TExchangeLayers TCmdTransformMacroMainFormHost::ExchangeLayers() const {
  const TCurrentDocValues& C = Form.Current();
  TExchangeLayers Layers;
  Layers.GroupNames = C.GroupNames;
  Layers.GroupStates = C.GroupStates;
  Layers.WriteLayers = C.GroupWriteLayers;
  for (std::size_t G = 0; G < 16; ++G) {
    for (std::size_t L = 0; L < 16; ++L) {
      Layers.LayerNames[G][L] = C.LayerNameTable[G][L];
      // Searchable wins over visible: a layer with searchable 1 gives 2 even if its visible value
      // is 0.
      Layers.LayerStates[G][L] = C.LayerSearchable[G][L] == 1 ? 2 : C.LayerVisible[G][L] == 1 ? 1 : 0;
    }
  }
  return Layers;
}

void TCmdTransformMacroMainFormHost::SetLayerName(int Group, int Layer, const std::string& Name) {
  // The mask keeps both indexes inside the 16 by 16 tables; 16 would wrap to 0.
  const auto G = static_cast<std::size_t>(Group & 15);
  const auto L = static_cast<std::size_t>(Layer & 15);
  // The limit counts CP932 bytes, not characters, and a kanji takes two. The same cut name goes to
  // the table, the grid and the edit field, so they agree.
  const std::string Cut = mvk::Cp932Truncate(Name, TLayerPanel::LayerNameBytes);
  Form.Current().LayerNameTable[G][L] = Cut;
  // The layer panel shows the group chosen in the group dialog, else the
  // current group.
  const int Shown = Form.GroupDialog != nullptr ? Form.GroupDialog->CurrentGroupIndex()
                                                : (Form.CanvasP != nullptr ? Form.CanvasP->CurGroup : 0);
  TLayerPanel* Panel = Form.LayerPanel;
  // The grid holds the names of one group, so it changes only when that group is the one shown.
  if (Panel != nullptr && Panel->LayerGrid != nullptr && static_cast<std::size_t>(Shown & 15) == G) {
    Panel->LayerGrid->LayerNames[L] = Cut;
    Panel->LayerGrid->update();
  }
  // The edit field belongs to the current layer; renaming another layer must leave its text alone.
  if (Form.CanvasP != nullptr && Form.LayerNameEdit != nullptr && Form.CanvasP->CurGroup == G &&
      Form.CanvasP->CurLayer == L) {
    Form.LayerNameEdit->setText(mvk::Cp932ToQString(Cut));
  }
  // The names are saved with the drawing.
  Form.SetModified(true);
}
