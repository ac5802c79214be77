#pragma once
// The window behind the transform command's macro items: the file browser
// for batch files, the shape browser for line symbols, the group scales.

#include "commands/CmdTransformMacro.h"

class TMainForm;

class TCmdTransformMacroMainFormHost : public TTransformMacroWindow {
 public:
  explicit TCmdTransformMacroMainFormHost(TMainForm& Form) : Form(Form) {}
  bool ChooseBatchFile(const QString& Folder, QString& Path) override;
  bool ChooseLineSymbol(TMacroSymbol& Symbol) override;
  std::array<int32_t, 16> GroupScales() const override;
  QString BatchFolder() const override;
  void SetBatchFolder(const QString& Folder) override;
  TExchangeLayers ExchangeLayers() const override;
  void SetLayerName(int Group, int Layer, const std::string& Name) override;

 private:
  TMainForm& Form;
};
