/*
 * Empties the canvas's copy lists for a new collection and later starts the paste of what they
 * hold. The paste brings the window forward, switches to the shape category and only then hands
 * the shape command a context to place the collection with.
 */
#include "automation/AutomationCollection.h"

#include "commands/CmdShape.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MorvekMain.h"

namespace automation {

void StartCollection(TMainForm& Form) { Form.CanvasP->ClearCopyLists(lkDots); }

bool PasteCollection(TMainForm& Form) {
  // A missing dispatcher, or one of another type, becomes null here and ends in false before the
  // window is raised.
  auto* Dispatcher = dynamic_cast<TMvkCommandDispatcher*>(Form.Services().Commands.get());
  TCmdShape* Shape = Dispatcher != nullptr ? ShapeCommandForCollections(*Dispatcher) : nullptr;
  if (Shape == nullptr || Form.MenuBtns == nullptr) return false;
  Form.raise();
  Form.activateWindow();
  // The category switch ends whatever runs, also a paste of the shape
  // category itself.
  if (Form.MenuBtns->Selection() == TCmdShape::Category) {
    Form.MenuBtnsBtnClick();
  } else {
    Form.MenuBtns->SetSelection(TCmdShape::Category);
  }
  // Built after the category switch, so that it describes the state the switch leaves.
  TCommandContext Context = Form.CommandContext();
  Shape->PlaceCollection(Context);
  return true;
}

}  // namespace automation
