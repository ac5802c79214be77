#include "commands/CmdAttributePick.h"

#include <QString>
#include <vector>

#include "commands/MvkCommandDispatcher.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkServices.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/MvkGrid.h"
#include "platform/UiServices.h"

namespace {

// The entity under the pointer in the first of Kinds with a hit, its list
// kind into Kind; null when none.
TMvkData* PickFirst(TMainForm& Form, TCommandContext& Context, const std::vector<int>& Kinds, int& Kind) {
  TOperationService& Operations = OperationsOf(Context);
  for (const int K : Kinds) {
    int Part = 0;
    const int Index = Operations.PickInLayers(Context.State.MousePixel, K, false, Part);
    const TMvkList* List = Form.Current().CurLists[static_cast<std::size_t>(K)];
    if (Index < 0 || List == nullptr || List->Item(Index) == nullptr) continue;
    Kind = K;
    return List->Item(Index);
  }
  return nullptr;
}

// The group's write square, then the layer's: each grid raises its own
// write-index event, which brings the panels and the pen in line.
void WriteToBucketOf(TMainForm& Form, const TMvkData& Entity) {
  Form.GroupDialog->GroupGrid->SetWriteingIndex(Entity.LayerGroup);
  Form.CanvasP->CurGroup = Entity.LayerGroup;
  Form.LayerPanel->LayerGrid->SetWriteingIndex(Entity.Layer);
  Form.Current().InvScale = 1.0L / Form.CanvasP->DrawScale;
}

// A text's kind, horizontal and vertical alike, becomes the kind new texts
// take, as the tool window's box chooses it (without the box's change
// event: nothing being placed changes). A text of its own style (kind 0)
// or of a dimension has no entry there and leaves the kind as it is.
void ChooseTextKind(TMainForm& Form, const TMvkText& Text) { Form.ToolDialog->SetCharType(Text.GetTextKind()); }

}  // namespace

void PickAttributesAt(TMainForm& Form, TCommandContext& Context, int Button) {
  const std::vector<int> Kinds = Button == 0 ? std::vector<int>{lkDots, lkLines, lkCurves, lkArcs}
                                             : std::vector<int>{lkDots, lkLines, lkCurves, lkArcs, lkTexts};
  int Kind = -1;
  TMvkData* Hit = PickFirst(Form, Context, Kinds, Kind);
  if (Hit == nullptr) {
    mvk::Beep();
    Form.SetStatusPanel(1, QStringLiteral("読取可能データ無し"));
    return;
  }
  WriteToBucketOf(Form, *Hit);
  if (Kind == lkTexts) {
    if (const auto* Text = dynamic_cast<const TMvkText*>(Hit)) ChooseTextKind(Form, *Text);
    return;
  }
  Form.PenPanel->SetColorNo(Hit->Color);
  Form.PenPanel->SetLType(Hit->LineType);
}
