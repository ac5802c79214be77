// What the external transform asks of the real main window: the batch
// folder kept in the settings record (written at shut-down), the layer
// states and names sent to the outside program, and a rename it brings
// back.

#include "commands/CmdTransformMacroMainFormHost.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/MvkGrid.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

class ExternalWindowHostTest : public MainFormTest {};

}  // namespace

TEST_F(ExternalWindowHostTest, KeepsTheFolderAndRenamesLayers) {
  TMainForm& F = Started();
  TCmdTransformMacroMainFormHost Host(F);
  Host.SetBatchFolder(QStringLiteral("/transforms/"));
  EXPECT_EQ(F.SettingsRecord().JwGaihenDir, QStringLiteral("/transforms/"));
  EXPECT_EQ(Host.BatchFolder(), QStringLiteral("/transforms/"));

  TCurrentDocValues& C = F.Current();
  C.LayerSearchable[0][1] = 0;
  C.LayerSearchable[0][2] = 0;
  C.LayerVisible[0][2] = 0;
  const TExchangeLayers Layers = Host.ExchangeLayers();
  EXPECT_EQ(Layers.LayerStates[0][0], 2);
  EXPECT_EQ(Layers.LayerStates[0][1], 1);
  EXPECT_EQ(Layers.LayerStates[0][2], 0);

  F.SetModified(false);
  Host.SetLayerName(0, 1, "ABCDEFGHIJ");
  EXPECT_EQ(C.LayerNameTable[0][1], "ABCDEFGH");
  EXPECT_EQ(F.LayerPanel->LayerGrid->LayerNames[1], "ABCDEFGH");
  EXPECT_TRUE(C.Modified);
  EXPECT_EQ(Host.ExchangeLayers().LayerNames[0][1], "ABCDEFGH");
}
