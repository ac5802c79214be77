// "ﾋﾞｯﾄﾏｯﾌﾟ" of the copy command: two clicks span a rectangle of the screen
// (the range band shows it), and the utility dialog puts that part of the
// canvas on the clipboard as a bitmap, plain or inverted.

#include "commands/CmdMove.h"
#include "commands/CmdMoveSteps.h"
#include "commands/CommandMenu.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "mainwindow/CommandHost.h"
#include "operations/MvkOperations.h"

namespace {

using namespace movecmd;

constexpr int kScreenCopyDialog = 3;

}  // namespace

bool TCmdMove::BitmapStep(TCommandContext& Context, const TItemClick& Click) {
  switch (Click.Index) {
    case 8:
      if (Copying(Context) && !CutMode(Context)) ShowCommandMenu(Context.MenuP, Menus(), kBitmapStartLevel);
      return true;
    case kBitmapStartLevel * 10 + 1: case kBitmapStartLevel * 10 + 2: BitmapFirstCorner(Context); return true;
    case kBitmapEndLevel * 10 + 1: case kBitmapEndLevel * 10 + 2: CopyBitmap(Context); return true;
    case -kBitmapEndLevel: BackToBitmapStart(Context); return true;
    case -kBitmapStartLevel: ShowTop(Context); return true;
    default: return false;
  }
}

void TCmdMove::BitmapFirstCorner(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // The rectangle is one of screen pixels; the world point only draws the band.
  S.BitmapCopyCorner = S.MousePixel;
  S.RangeStart = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  S.CurrentPoint = S.RangeStart;
  S.RubberMode = 1;
  S.CmdMode = kRangeBandMode;
  ShowCommandMenu(Context.MenuP, Menus(), kBitmapEndLevel);
}

void TCmdMove::CopyBitmap(TCommandContext& Context) {
  if (!Context.Host->RunUtilityDialog(kScreenCopyDialog)) {
    // Cancelled: the user spans the rectangle again.
    BackToBitmapStart(Context);
    return;
  }
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
  ShowTop(Context);
}

void TCmdMove::BackToBitmapStart(TCommandContext& Context) {
  // The band is XOR on the screen: it comes off before the mode that draws
  // it ends, or it would stay there.
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
  RestoreCursor(Context);
  Context.State.CmdMode = 0;
  ShowCommandMenu(Context.MenuP, Menus(), kBitmapStartLevel);
}
