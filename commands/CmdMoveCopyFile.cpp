// The copy category and the copy data file: the floating copy written to it
// while placing, and pasted from it at the top menu, also after a restart or
// into another drawing. The file lives in the program's data folder, which
// stays writable wherever the program itself is installed.

#include <QString>

#include "commands/CmdMove.h"
#include "commands/CmdMoveSteps.h"
#include "core/MvkCanvasModel.h"
#include "files/MvkCopyFile.h"
#include "mainwindow/CommandHost.h"
#include "operations/CopyDataFile.h"
#include "operations/MvkOperations.h"

namespace {

using namespace movecmd;

QString CopyFileOf(const TCommandContext& Context) {
  const QString Folder = Context.Host->DataFolder();
  // Without a data folder there is no copy data file (never the working
  // folder by accident).
  return Folder.isEmpty() ? QString() : CopyDataFilePath(Folder);
}

}  // namespace

void TCmdMove::Paste(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (!PasteFromClipFile(Canvas, CopyFileOf(Context))) return;
  // Pasted paints would stay invisible with the paint display off.
  if (CopyListsHavePaints(Canvas.CopyLists)) Context.Host->ShowPaints();
  Context.Host->SetPenCursor();
  S.CurrentAngle = 0;
  S.InputOptionFlags &= static_cast<uint8_t>(~(kScaledFlag | kTurnedFlag));
  S.RubberMode = 1;
  ShowPositionPrompt(Context, kFloatingMode, kPasteStep);
  Context.Host->NudgeCursor();
}

void TCmdMove::CopyToFile(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // A file that could not be written has been reported; the floating copy
  // stays in hand so that nothing the user chose is lost.
  if (!CopyToClipFile(Canvas, CopyFileOf(Context), true, true)) return;
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.RubberMode = 1;
  S.CurrentAngle = 0;
  int Counts[10];
  Canvas.ApplyToSelected(S.StartPoint, TMvkCanvasModel::opRememberRange, Counts, 0);
  Canvas.ScreenChanged();
  ShowTop(Context);
}
