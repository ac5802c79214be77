// The sun-shadow command's entry, its levels' routing and the target lines:
// a window on the write layer, then lines picked one by one.

#include "commands/CmdShadow.h"

#include <QString>
#include <QWidget>
#include <cmath>

#include "commands/EditCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "operations/MvkOperations.h"
#include "operations/WindowSelect.h"
#include "platform/UiServices.h"
#include "shadow/MvkShadowService.h"

namespace {

// Values written to Context.State.CmdMode. The diagram steps write the same 50 through a constant
// of their own in CmdShadowDiagram.cpp, so a change here has to be made there too.
constexpr int32_t kShadowDataMode = 50;
constexpr int32_t kShadowRangeMode = 35;
constexpr int32_t kShadowHeightsAfterTargets = 51;
constexpr int32_t kShadowSmallestScale = 200;

void SetShadowMenu(TCommandContext& Context, const std::vector<QString>& Items, const char* Prompt, int32_t Level) {
  Context.MenuP.SetMenu(Items, true, QString::fromUtf8(Prompt), NoInputValues, Level);
}

}  // namespace

// Goes from the host's canvas, taken as a QWidget, to the window that widget sits in. A null host,
// or a cast that fails, gives null, and callers then skip the service work.
TMainForm* ShadowFormOf(TCommandContext& Context) {
  if (Context.Host == nullptr) return nullptr;
  auto* Canvas = dynamic_cast<QWidget*>(&Context.Host->Canvas());
  return Canvas == nullptr ? nullptr : dynamic_cast<TMainForm*>(Canvas->window());
}

TMvkShadowService* ShadowServiceOf(TCommandContext& Context) {
  TMainForm* Form = ShadowFormOf(Context);
  return Form == nullptr ? nullptr : &TMvkShadowService::Of(*Form);
}

void TCmdShadow::LayerGridMode(TCommandContext& Context, int Mode) {
  if (TMvkShadowService* Service = ShadowServiceOf(Context)) Service->SetLayerGridMode(Mode);
}

// Esc arrives as the negated level code, so the sign is dropped first. Digits are then cut from
// the right until one is left: -6111 goes 6111, 611, 61, 6 and is owned, while 713 ends at 7 and
// is not.
bool TCmdShadow::Owns(int32_t Index) {
  int32_t A = Index < 0 ? -Index : Index;
  if (A == EntryItem) return true;
  if (A < 60) return false;
  while (A >= 10) A /= 10;
  return A == 6;
}

std::vector<TCommandMenu> TCmdShadow::Menus() const {
  return {{6, {"対象線指示", "高さ変更", "日影図作成"}, true, "◆日影図◆", NoInputValues},
          {61, {"", ""}, true, "◆日影図◆　対象線（書込レイヤのみ）範囲始点指示", NoInputValues},
          {611, {"", ""}, true, "◆日影図◆　対象線（書込レイヤのみ）範囲終点指示", NoInputValues},
          {6111, {"", "", "範囲確定"}, true, "◆日影図作成◆　対象追加線指示", NoInputValues}};
}

// Item codes are the level code with the item's position appended, and Esc is the level code
// negated. Level 61 thus answers with 611 for its first entry, 612 for its second and -61 for Esc.
// A new level needs its SetMenu code and its cases here, or in DiagramStep and DiagramEsc, to
// agree.
void TCmdShadow::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  const int32_t Index = Click.Index;
  switch (Index) {
    case 6: Enter(Context); return;
    case -6: Leave(Context); return;
    case 61: StartTargets(Context); return;
    case -61: ShowMain(Context, false); return;
    case 611:
    case 612: RangeCorner(Context); return;
    case 613: StartDiagram(Context); return;
    case -611: RangeEsc(Context); return;
    case 6111:
    case 6112: RangeEnd(Context, Index == 6112); return;
    case 61111: ToggleTarget(Context); return;
    case 61113: TargetsDone(Context); return;
    case -6111:
      // Esc from picking lines one by one drops the whole selection and returns to the window's
      // first corner, not to its second.
      Context.Host->Canvas().ClearSelection();
      Context.Host->Canvas().Invalidate();
      LayerGridMode(Context, 1);
      ShowTargetsLevel(Context);
      return;
    case 62: StartHeights(Context); return;
    case 621: HeightPick(Context, false); return;
    case 622: HeightPick(Context, true); return;
    case 623:
    case 63: StartDiagram(Context); return;
    case -62: HeightEsc(Context); return;
    case 6210: HeightTyped(Context, Click); return;
    case -621: HeightFieldEsc(Context); return;
    case 631: PickNorth(Context); return;
    case -63: ShowMain(Context, false); return;
    default:
      // Codes not listed above are offered to the diagram steps first and then to the diagram's
      // Esc handling. One that neither knows, such as 632, changes nothing.
      if (!DiagramStep(Context, Index)) DiagramEsc(Context, Index);
      return;
  }
}

// Picks up what the drawing already holds: outline lines and the true north line are shown as
// selected, and the angle is read back from the north line, so a saved setting carries on. With no
// such line TrueNorthAngle keeps its former value; with several, the last in the list wins.
void TCmdShadow::Enter(TCommandContext& Context) {
  // The layer panel asks the window's analysis for its checks while the
  // heights are entered.
  if (TMainForm* Form = ShadowFormOf(Context)) TMvkShadowService::Of(*Form);
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkList* Lines = Canvas.DocLists[lkLines];
  for (int i = 0; Lines != nullptr && i < Lines->Count(); ++i) {
    TMvkData* D = Lines->Item(i);
    if (D == nullptr || dynamic_cast<TMvkLine*>(D) == nullptr) continue;
    if (D->SubKind != kShadowSubKind && D->SubKind != kTrueNorthSubKind) continue;
    D->State = stSelected;
    if (D->SubKind == kTrueNorthSubKind) {
      const TFPoint A = D->GetPos(), B = EndPosOf(*D);
      // The angle is measured from the upward direction, in degrees: a line from (0,0) to (0,10)
      // gives 90 - 90 = 0, and one to (-10,10) gives 135 - 90 = 45.
      TrueNorthAngle = (std::atan2(static_cast<double>(B.Y) - A.Y, static_cast<double>(B.X) - A.X) - M_PI / 2) * 180 / M_PI;
    }
  }
  // Selected, the outline is painted again whole: its lines drawn one by
  // one would lie over the height labels at their corners.
  Canvas.Invalidate();
  // What an earlier run made belongs to the drawing now.
  Labels.clear();
  TimeMade.clear();
  EqualTimeMade.clear();
  PointsMade.clear();
  Changing = nullptr;
  Context.State.CmdMode = kShadowDataMode;
  ShowMain(Context, false);
}

// The command ends here as the category switch ends it: the grids and the
// group button given back, no data mode left running under the top menu
// (where Esc would have nothing to step back from).
void TCmdShadow::Leave(TCommandContext& Context) {
  if (TMainForm* Form = ShadowFormOf(Context)) TMvkShadowService::Of(*Form).CommandEnded();
  ShowPanel(Context, 0);
  Context.Host->Canvas().ClearSelection();
  Context.Host->Canvas().Invalidate();
  Context.State.CmdMode = 0;
  ShowTopMenu(Context, Context.Selection, false);
}

// HeightsItem changes just the wording of the second item; either wording leads to code 62.
// HeightEsc passes true, the other callers false.
void TCmdShadow::ShowMain(TCommandContext& Context, bool HeightsItem) {
  Context.State.CmdMode = kShadowDataMode;
  SetShadowMenu(Context,
          {QStringLiteral("対象線指示"), HeightsItem ? QStringLiteral("高さ入力") : QStringLiteral("高さ変更"),
           QStringLiteral("日影図作成")},
          "◆日影図◆", 6);
}

void TCmdShadow::StartTargets(TCommandContext& Context) {
  // A drawing at 1/100 is turned away here, before the layer panels are held, so the refusal has
  // nothing to undo and leaves the menu as it was.
  if (Context.Host->Canvas().DrawScale < kShadowSmallestScale) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("日影図は縮尺１／２００以上では作成できません。"));
    return;
  }
  // The targets belong to the write layer of this group: the group stays
  // and the other layers are out of reach until the heights are in.
  if (TMvkShadowService* Service = ShadowServiceOf(Context)) Service->HoldLayerPanels(1);
  ShowTargetsLevel(Context);
}

void TCmdShadow::ShowTargetsLevel(TCommandContext& Context) {
  Context.State.CmdMode = kShadowDataMode;
  SetShadowMenu(Context, {QString(), QString()}, "◆日影図◆　対象線（書込レイヤのみ）範囲始点指示", 61);
}

// Both mouse buttons set the first corner. It is kept in world coordinates, and RangeEnd reads it
// from RangeStart.
void TCmdShadow::RangeCorner(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CmdMode = kShadowRangeMode;
  S.RangeStart = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  S.CurrentPoint = S.RangeStart;
  S.RubberMode = 1;
  S.CmdStep = 1;
  SetShadowMenu(Context, {QString(), QString()}, "◆日影図◆　対象線（書込レイヤのみ）範囲終点指示", 611);
}

// The band is erased before StartTargets, which sets the data mode again and asks for a new first
// corner.
void TCmdShadow::RangeEsc(TCommandContext& Context) {
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
  StartTargets(Context);
}

// The button decides what follows the selection: the left one goes on to picking lines singly, the
// right one tries to go straight to the heights. If the outline check fails after a right click,
// the user lands in single picking as well and can complete the selection there.
void TCmdShadow::RangeEnd(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.RangeEnd = Canvas.ScreenToWorld(S.MousePixel);
  // With RangeKind at rkNone the window replaces the selection, so lines on the whole drawing are
  // set back to normal first. With another kind the earlier selection stays and the window is
  // applied on top of it.
  if (S.RangeKind == rkNone) {
    TMvkList* Lines = Canvas.DocLists[lkLines];
    for (int i = 0; Lines != nullptr && i < Lines->Count(); ++i) {
      if (TMvkData* D = Lines->Item(i); D != nullptr && D->State == stSelected) D->State = stNormal;
    }
  }
  SelectLinesInWindow(Canvas, S.RangeStart, S.RangeEnd);
  S.CmdMode = kShadowDataMode;
  S.CmdStep = 0;
  Canvas.Invalidate();
  if (Right && CheckShadowOutline(Canvas)) {
    LayerGridMode(Context, 1);
    // Esc in the height level takes back what is in Labels, so the list starts empty here and
    // labels from an earlier visit stay out of its reach.
    Labels.clear();
    S.CmdMode = kShadowHeightsAfterTargets;
    ShowHeightLevel(Context, true);
    return;
  }
  LayerGridMode(Context, 2);
  SetShadowMenu(Context, {QString(), QString(), QStringLiteral("範囲確定")}, "◆日影図作成◆　対象追加線指示", 6111);
}

// A second click on a selected line releases it. Lines outside the current group and layer are
// refused, as the targets belong to the write layer.
void TCmdShadow::ToggleTarget(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TPicked P = PickAt(Context, Context.State.MousePixel, lkLines);
  if (!P || P.Data->LayerGroup != Canvas.CurGroup || P.Data->Layer != Canvas.CurLayer) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("読取可能データ無し"));
    return;
  }
  P.Data->State = P.Data->State == stSelected ? stNormal : stSelected;
  Canvas.Invalidate();
}

// When the outline check fails, level 6111 stays open with its selection, so lines can still be
// added or released.
void TCmdShadow::TargetsDone(TCommandContext& Context) {
  if (!CheckShadowOutline(Context.Host->Canvas())) return;
  LayerGridMode(Context, 1);
  Labels.clear();
  Context.State.CmdMode = kShadowHeightsAfterTargets;
  ShowHeightLevel(Context, true);
}
