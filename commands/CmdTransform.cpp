// The transform command's dispatch, its range steps and its menus.

#include "commands/CmdTransform.h"

#include <QString>

#include "commands/CmdMoveSteps.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/WindowSelect.h"
#include "platform/UiServices.h"

namespace {

using namespace movecmd;

// Leads the parametric transform through its range window and builds the menus for its later
// levels and for the envelope. A click is offered in turn to the macro items, the range, origin
// and place steps and last to the envelope, until one takes it. The range steps pass their
// progress through the command state: RangeStart sets the first corner and, in CmdStep, what to
// select; RangeEnd selects by it and saves it; EscapeSelection puts it back for another try. Some
// menu methods also set state, such as RangeConfirmed, CmdMode and the input rules, so showing a
// menu is part of the control flow.
const char* const kTransformRangeStart = "◆変形範囲　始点ﾏｳｽ指示◆　(L)線類 /(R)線類＋文字";
const char* const kTransformLinesEnd = "◆線類◆　終点指示(L) / 範囲確定(R)";
const char* const kTransformAllEnd = "◆線類＋文字◆　終点指示(L) / 範囲確定(R)";
const char* const kTransformAdd = "◆移動　追加・除外データ指示◆ 線類(L) / 文字(R)";
const char* const kTransformOrigin = "◆変形◆原点指示";
const char* const kTransformOffset = "パラ変位置(X ,Y) =";
const char* const kTransformScaleOrigin = "◆倍率設定　原点　ﾏｳｽ指示◆ 任意(L) / 読取(R)";
const char* const kTransformScale = "パラ変倍率(X ,Y) =";
const char* const kTransformPlacing = "◆変形◆変形位置指示";
const char* const kTransformDone = "◆貼付位置指示◆ 任意(L) / 読取(R)";
const char* const kEnvelopeStart = "◆包絡変形範囲　始点ﾏｳｽ指示◆";
const char* const kEnvelopeEnd = "◆包絡変形範囲　終点ﾏｳｽ指示◆";

// Option 0 means solid lines only; any other value reads as all line types.
QString LineTypeCaption(int32_t Option) {
  return Option == 0 ? QStringLiteral("【実線のみ】") : QStringLiteral("【全線種】");
}

}  // namespace

// Back to the neutral values: an offset of 0, 0 moves nothing and factors of 1, 1 keep the size.
void TCmdTransform::ResetRememberedValues() {
  OffsetInput = {0, 0};
  ScaleInput = {1, 1};
}

// The macro's menus come first, then this command's own. The rows hold starting values only; the
// Show methods below build their menus themselves, with the remembered inputs and the current
// options.
std::vector<TCommandMenu> TCmdTransform::Menus() const {
  std::vector<TCommandMenu> All = Macro.Menus();
  std::vector<TCommandMenu> Own{
      {1, {"", ""}, true, kTransformRangeStart, NoInputValues},
      {11, {"", ""}, true, kTransformLinesEnd, NoInputValues},
      {111, {"", "", "範囲確定"}, true, kTransformAdd, NoInputValues},
      {1113, {"", "", "数値位置", "数値倍率"}, true, kTransformOrigin, NoInputValues},
      {11133, {}, true, kTransformOffset, {0, 0}},
      {11134, {"", ""}, true, kTransformScaleOrigin, NoInputValues},
      {111341, {}, true, kTransformScale, {1, 1}},
      {11131, {"", "", "【任意】方向"}, true, kTransformPlacing, NoInputValues},
      {2, {"", "", "【実線のみ】"}, true, kEnvelopeStart, NoInputValues},
      {21, {"", ""}, true, kEnvelopeEnd, NoInputValues},
  };
  All.insert(All.end(), Own.begin(), Own.end());
  return All;
}

void TCmdTransform::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  // The steps below use the host without checking it, so this test has to stay ahead of them.
  if (Context.Host == nullptr) return;
  if (Macro.ItemClick(Context, Click)) return;
  if (RangeStep(Context, Click) || OriginStep(Context, Click) || PlaceStep(Context, Click)) return;
  EnvelopeStep(Context, Click);
}

bool TCmdTransform::RangeStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  // Positive cases are a level with an item's digit appended, negative ones are Esc on that level:
  // 112 is item 2 of level 11, while -111 is Esc on level 111.
  switch (Click.Index) {
    case 1:
      ShowRangeStartMenu(Context);
      MouseCursor(Context);
      return true;
    case -1:
      Context.Host->SetPenCursor();
      ShowTop(Context);
      return true;
    case 11:
    case 12: RangeStart(Context, Click.Index == 12); return true;
    // CmdStep is left as it is, so a texts-only choice still holds for the next first corner.
    case -11:
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      S.CmdMode = 0;
      MouseCursor(Context);
      ShowRangeStartMenu(Context);
      return true;
    case 111:
    case 112: RangeEnd(Context, Click.Index == 112); return true;
    case 1111:
    case 1112: Toggle(Context, Click.Index == 1112); return true;
    case 1113: ShowOriginMenu(Context); return true;
    // Esc on the adding level and on the origin level goes back to the same place, the open range
    // window, because a right click at the range end skips the adding level.
    case -111:
    case -1113: EscapeSelection(Context); return true;
    default: return false;
  }
}

void TCmdTransform::RangeStart(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  S.RangeConfirmed = false;
  S.CurrentAngle = 0;
  S.RangeStart = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  // A texts-only choice made beforehand outlasts the click, whichever button was used, and keeps
  // its prompt. Otherwise the left button selects lines (1) and the right one lines and texts (2).
  if (S.CmdStep != kTextsOnlyStep) {
    S.CmdStep = Right ? 2 : 1;
    S.RangePrompt = QString::fromUtf8(Right ? kTransformAllEnd : kTransformLinesEnd);
  }
  S.CurrentPoint = S.RangeStart;
  S.RubberMode = 1;
  S.CmdMode = kRangeBandMode;
  ShowRangeEndMenu(Context);
}

void TCmdTransform::RangeEnd(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.RangeEnd = Canvas.ScreenToWorld(S.MousePixel);
  if (S.RangeKind == rkNone) Canvas.ClearSelection();
  Canvas.SelWindow = {S.RangeStart, S.RangeEnd};
  // CmdStep 1 gives shapes without texts, 2 gives both, and anything above 2 gives texts alone,
  // since the two tests overlap only at 2.
  const bool Shapes = S.CmdStep <= 2;
  SelectForStretch(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, TWindowLists{Shapes, Shapes, S.CmdStep >= 2},
                   S.RangeKind, SearchableLayers(Context));
  S.RangeKind = rkNone;
  // Placing writes its own value into CmdStep, so the range's value is saved here for
  // EscapeSelection.
  S.SavedCmdStep = S.CmdStep;
  S.CmdMode = kSelectedMode;
  if (Right) {
    ShowOriginMenu(Context);
  } else {
    ShowAddMenu(Context);
  }
}

// The left button adds or removes a line, the right one a text.
void TCmdTransform::Toggle(TCommandContext& Context, bool Texts) { ToggleAtPointer(Context, Texts); }

void TCmdTransform::EscapeSelection(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  int Counts[10];
  Canvas.ApplyToSelected(S.RangeStart, TMvkCanvasModel::opRememberRange, Counts, 0);
  Canvas.ScreenChanged();
  // RangeStart is untouched, so the band opens again from the same first corner and only the
  // second one has to be given anew.
  S.CmdMode = kRangeBandMode;
  S.CmdStep = S.SavedCmdStep;
  ShowRangeEndMenu(Context);
}

// Gives an empty function when there is no operation host. The filter refers to the host by
// pointer and must not outlive it.
std::function<bool(int, int)> TCmdTransform::SearchableLayers(TCommandContext& Context) {
  TOperationHost* Host = OperationHostOf(Context);
  if (Host == nullptr) return {};
  return [Host](int G, int L) { return Host->LayerPickable(G, L); };
}

void TCmdTransform::MouseCursor(TCommandContext& Context) { Context.Host->SetCategoryCursor(Context.Selection); }

// ---- menus ----

void TCmdTransform::ShowTop(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CmdMode = 0;
  // Clearing the step also ends a texts-only choice, which RangeStart would otherwise keep.
  S.CmdStep = 0;
  S.RangeConfirmed = false;
  ShowTopMenu(Context, Context.Selection, false);
}

void TCmdTransform::ShowRangeStartMenu(TCommandContext& Context) {
  // The two items without a caption are the left and right mouse buttons, which is why captioned
  // items start at number 3 in these menus.
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kTransformRangeStart), NoInputValues, 1);
}

void TCmdTransform::ShowRangeEndMenu(TCommandContext& Context) {
  // The prompt comes from the state, not from a constant, so it must be set before this level is
  // shown; after an Esc it still fits the kinds being selected.
  Context.MenuP.SetMenu({QString(), QString()}, true, Context.State.RangePrompt, NoInputValues, 11);
}

void TCmdTransform::ShowAddMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("範囲確定")}, true, QString::fromUtf8(kTransformAdd),
                        NoInputValues, 111);
}

void TCmdTransform::ShowOriginMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("数値位置"), QStringLiteral("数値倍率")}, true,
                        QString::fromUtf8(kTransformOrigin), NoInputValues, 1113);
  // Both ways to the origin, the right click at the range end and the item 範囲確定, pass through
  // here, so this is where the range becomes confirmed.
  Context.State.RangeConfirmed = true;
}

void TCmdTransform::ShowScaleOriginMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kTransformScaleOrigin), NoInputValues, 11134);
}

void TCmdTransform::ShowOffsetMenu(TCommandContext& Context) {
  Context.State.KeyPreview = false;
  Context.MenuP.SetMenu({}, true, QString::fromUtf8(kTransformOffset), {OffsetInput[0], OffsetInput[1]}, 11133);
  // Offsets may be negative or zero, and the arrow keys send them.
  Context.MenuP.NoNegative = false;
  Context.MenuP.AllowZero = true;
  Context.MenuP.ArrowInput = true;
  OfferCalculator(Context, 2);
}

void TCmdTransform::ShowScaleMenu(TCommandContext& Context) {
  Context.State.KeyPreview = false;
  Context.MenuP.SetMenu({}, true, QString::fromUtf8(kTransformScale), {ScaleInput[0], ScaleInput[1]}, 111341);
  // Factors must be above zero: zero would flatten the shape and a negative one would mirror it.
  Context.MenuP.NoNegative = true;
  Context.MenuP.AllowZero = false;
  OfferCalculator(Context, 2);
}

void TCmdTransform::ShowPlacingMenu(TCommandContext& Context, int32_t Step) {
  TCommandState& S = Context.State;
  // The mode and step are set before the menu is built. CmdOption supplies the caption of item 3,
  // the direction.
  S.CmdMode = kFloatingMode;
  S.CmdStep = Step;
  Context.MenuP.SetMenu({QString(), QString(), DirectionCaption(S.CmdOption)}, true,
                        QString::fromUtf8(kTransformPlacing), NoInputValues, 11131);
  Context.MenuP.SetItemCaption(3, DirectionCaption(S.CmdOption));
}

void TCmdTransform::ShowDoneMenu(TCommandContext& Context) {
  // Shares level 11131 with the placing menu, so item 3 arrives as 111313 from either. The index
  // alone cannot tell them apart, and CmdStep is not set here.
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("同図形別処理"), QStringLiteral("他図形処理")}, true,
                        QString::fromUtf8(kTransformDone), NoInputValues, 11131);
}

void TCmdTransform::ShowEnvelopeMenu(TCommandContext& Context, bool WithOption) {
  // CmdOption is the same field that the placing menu reads as the direction; on this level it
  // stands for the line types.
  const int32_t Option = Context.State.CmdOption;
  std::vector<QString> Items{QString(), QString()};
  if (WithOption) Items.push_back(LineTypeCaption(Option));
  Context.MenuP.SetMenu(Items, true, QString::fromUtf8(kEnvelopeStart), NoInputValues, 2);
  if (WithOption) Context.MenuP.SetItemCaption(3, LineTypeCaption(Option));
}
