#include "commands/CmdTransformMacroMainFormHost.h"

#include "browsers/MvkBrowserService.h"
#include "mainwindow/MorvekMain.h"

namespace {
constexpr int kBatchFileMode = 10;
}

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
  auto* Browsers = dynamic_cast<TMvkBrowserService*>(Form.Services().Browsers.get());
  return Browsers != nullptr && Browsers->ChooseLineSymbol(Symbol.Name, Symbol.Lines, Symbol.SelectCount);
}

std::array<int32_t, 16> TCmdTransformMacroMainFormHost::GroupScales() const { return Form.Current().GroupScales; }
