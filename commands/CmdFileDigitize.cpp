/*
 * Takes the user from the digitizer item of the top menu to the reading of points: level 4 asks
 * for an origin, the picked point is handed to the window's digitizer service, and level 40 goes
 * up when the service accepts it. A code counts as handled when the menu that shows its item is on
 * display, so the panel's current level decides what a click may do. Level 41's two items are
 * passed straight on to the service.
 */
#include "commands/CmdFileDigitize.h"

#include "commands/PointInput.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MorvekMain.h"

namespace {

constexpr int kDigitizeCategory = 28;

// The reading levels have no [ESC]: the digitizer ends with its dialog's
// Cancel or the category switch.
TDigitizerService* DigitizerOf(TCommandContext& Context) {
  if (Context.Host) {
    if (TDigitizerService* D = Context.Host->Digitizer()) return D;
  }
  // A window whose command host does not hand the digitizer out.
  if (auto* Form = dynamic_cast<TMainForm*>(Context.MenuP.window())) return Form->Services().Digitizer.get();
  return nullptr;
}

void DigitizeTopMenu(TCommandContext& Context) {
  Context.MenuP.SetCommandMenu(kDigitizeCategory);
  Context.State.CmdMode = 0;
}

void AskDigitizeOrigin(TCommandContext& Context, int32_t Index) {
  TFPoint Origin;
  // Without a point, a digitizer or a successful start, no new menu is put up here, so level 4
  // stays and the user can click again.
  if (!GetInputPoint(Context, Index == 42, false, Origin)) return;
  TDigitizerService* Digitizer = DigitizerOf(Context);
  if (Digitizer && Digitizer->StartDigitizing(Origin)) ShowCommandMenu(Context.MenuP, DigitizeMenus(), 40);
}

}  // namespace

const std::vector<TCommandMenu>& DigitizeMenus() {
  static const std::vector<TCommandMenu> kMenus = {
    {4, {"", ""}, true, "◆デジタイズ◆　原点ﾏｳｽ指示　任意(L)／読取(R)", NoInputValues},
    {40, {"", ""}, false, "◆デジタイズ◆　読取機器を操作してください", NoInputValues},
    {41, {"", "", "１点戻る", "結線ﾍﾟﾝｱｯﾌﾟ"}, false, "◆デジタイズ◆　読取機器を操作してください", NoInputValues},
  };
  return kMenus;
}

bool DigitizeStep(TCommandContext& Context, int32_t Index) {
  // Each code belongs to the one menu that shows its item.
  const int32_t Level = Context.MenuP.MenuLevel;
  // Code 41, for example, is item 1 of level 4 (4 × 10 + 1) and passes while level 4 is up. At
  // level 40 no code passes.
  const bool Shown = (Index == 4 && Level == 0) || (Level == 4 && (Index == 41 || Index == 42 || Index == -4)) ||
                     (Level == 41 && (Index == 413 || Index == 414));
  if (!Shown) return false;
  switch (Index) {
    case 4:
      ShowCommandMenu(Context.MenuP, DigitizeMenus(), 4);
      return true;
    case 41: case 42:
      AskDigitizeOrigin(Context, Index);
      return true;
    case -4:
      DigitizeTopMenu(Context);
      return true;
    case 413:
      if (TDigitizerService* D = DigitizerOf(Context)) D->TakeBackPoint();
      return true;
    case 414:
      if (TDigitizerService* D = DigitizerOf(Context)) D->LiftPen();
      return true;
    default:
      return false;
  }
}
