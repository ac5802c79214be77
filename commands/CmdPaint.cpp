/*
 * Turns picked lines and arcs into paints, and recolours or samples existing paints. ItemClick
 * gets menu items, mouse clicks and Esc as numbers and offers them to the paint steps, the paint
 * Esc steps and the two hatch handlers in turn, until one accepts. An outline under way lives in
 * the shared PaintOutline(), while Context.State holds the mode, the step and the entity picked
 * last. A paint is inserted first and then committed as one step; CmdStep at kJustCreatedStep is
 * what lets Esc take that step back.
 */
#include "commands/CmdPaint.h"

#include <QString>

#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/OperationHost.h"
#include "operations/PaintOutline.h"
#include "operations/PaintPick.h"
#include "operations/WindowSelect.h"
#include "operations/WindowSelect.h"
#include "platform/UiServices.h"

namespace {

const char* const kPaintPrompt = "◆ﾍﾟｲﾝﾄ◆枠線ﾏｳｽ指示(L)";
const char* const kArcSidePrompt = "◆ペイント枠指示◆　指示円弧の次の屈折点指示";
const char* const kColourPickPrompt = "◆ペイント色抽出◆ ペイントﾏｳｽ指示　色抽出(L)／色＋パターン抽出(R)";
const char* const kCirclePrompt = "◆単円ペイント範囲指定◆ 円ﾏｳｽ指示(L)";
const char* const kEditPrompt = "◆ペイント編集◆ ペイントﾏｳｽ指示　現設定に変更(L)";

// The items of the paint level: 5 up to the paint kind, 6 with the
// automatic outline, 8 with colour pick, single circle and edit.
enum : int { kKindItems = 5, kAutoItems = 6, kIdleItems = 8 };

QString PaintKindCaption(int32_t Option) {
  return Option == 1 ? QStringLiteral("ﾍﾟｲﾝﾄ種別【中抜】") : QStringLiteral("ﾍﾟｲﾝﾄ種別【描画】");
}

// Builds the full list of eight and cuts it to Items: 5 ends at the paint kind, 6 keeps 自動作成 as
// the sixth entry, and 8 has 色抽出 there, followed by the circle and edit items.
std::vector<QString> PaintItems(int Items, int32_t Option) {
  std::vector<QString> All{QString(),
                           QStringLiteral("色見本(R)"),
                           QStringLiteral("ﾊﾟﾀｰﾝ"),
                           QStringLiteral("ｶﾗｰﾊﾟﾚｯﾄ"),
                           PaintKindCaption(Option),
                           Items == kAutoItems ? QStringLiteral("自動作成") : QStringLiteral("色抽出"),
                           QStringLiteral("単円"),
                           QStringLiteral("編集")};
  All.resize(static_cast<std::size_t>(Items));
  return All;
}

// Without an operation host the filter is empty. Otherwise it keeps the host pointer, so it must
// not outlive the host; the callers here use it for a single pick.
TLayerFilter PaintPickableOf(TCommandContext& Context) {
  TOperationHost* Host = OperationHostOf(Context);
  if (Host == nullptr) return {};
  return [Host](int G, int L) { return Host->LayerPickable(G, L); };
}

}  // namespace

TCmdPaint::TCmdPaint(std::unique_ptr<TPaintHatchHost> Host) : PaintHost(std::move(Host)) {}

void TCmdPaint::CategoryChosen(TCommandContext&, bool) {
  // The switch has ended any outline; nothing kept refers to the drawing.
  PaintOutline().Clear();
  PaintOutline().Kept.reset();
}

void TCmdPaint::ResetRememberedValues() { HatchBasePoint = {}; }

std::vector<TCommandMenu> TCmdPaint::Menus() const {
  const std::vector<const char*> Kind{"", "色見本(R)", "ﾊﾟﾀｰﾝ", "ｶﾗｰﾊﾟﾚｯﾄ", "ﾍﾟｲﾝﾄ種別【描画】"};
  std::vector<const char*> Idle = Kind;
  for (const char* Item : {"色抽出", "単円", "編集"}) Idle.push_back(Item);
  return {
      {1, Idle, true, kPaintPrompt, NoInputValues},
      {11, {"", ""}, true, kArcSidePrompt, NoInputValues},
      {16, {"", ""}, true, kColourPickPrompt, NoInputValues},
      {17, Kind, true, kCirclePrompt, NoInputValues},
      {18, {"", "色見本(R)", "ﾊﾟﾀｰﾝ設定", "ｶﾗｰﾊﾟﾚｯﾄ"}, true, kEditPrompt, NoInputValues},
      {2, {"", "基点変更", "ﾏｳｽ角", "【図面寸法】"}, true, "◆ハッチ範囲指定◆ 枠線ﾏｳｽ指示(L)", NoInputValues},
      {22, {"", ""}, true, "◆ハッチ基点マウス指示◆ 指示◆ 任意(L) / 読取(R)", NoInputValues},
      {23, {"ﾏｳｽ角度(R)"}, true, "　　指定角度 =", {45}},
  };
}

void TCmdPaint::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  TPaintOutline& O = PaintOutline();
  // An undo or another drawing may have taken the picked entities away.
  ForgetIfGone(Context, Context.State.PickedEntity2);
  // The picks point straight at the drawing's entities. If the last one is gone, the outline is
  // dropped before the click is handled, so no step below works with it.
  if (O.Region && Context.State.PickedEntity2 == nullptr && !O.Picks.empty()) DropOutline(Context);
  switch (Click.Index) {
    case 1: StartPaint(Context); return;
    case 2: StartHatch(Context); return;
    default: break;
  }
  if (PaintStep(Context, Click) || PaintEscStep(Context, Click.Index)) return;
  if (HatchStep(Context, Click)) return;
  HatchEscStep(Context, Click.Index);
}

// ---- menus ----

void TCmdPaint::ShowPaintLevel(TCommandContext& Context, int32_t Level, int Items) {
  const char* Prompt = Level == 17 ? kCirclePrompt : kPaintPrompt;
  Context.MenuP.SetMenu(PaintItems(Items, Context.State.CmdOption), true, QString::fromUtf8(Prompt), NoInputValues,
                        Level);
}

void TCmdPaint::ShowPaintIdle(TCommandContext& Context) { ShowPaintLevel(Context, 1, kIdleItems); }

void TCmdPaint::ShowPaintStarted(TCommandContext& Context) { ShowPaintLevel(Context, 1, kAutoItems); }

// ---- the paint steps ----

bool TCmdPaint::PaintStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  // Level 1 gives two digits and its sub-levels three: 12, 172 and 182 are the colour samples of
  // levels 1, 17 and 18 and share one handler.
  switch (Click.Index) {
    case 11: OutlinePick(Context, false); return true;
    case 12: case 172: case 182: ColourSamples(Context); return true;
    case 13: case 173: case 183: BrushPattern(Context); return true;
    case 14: case 174: case 184: ColourPalette(Context); return true;
    case 15: case 175: TogglePaintKind(Context); return true;
    case 16:
      // The sixth item changes meaning with the mode: during an outline it completes the outline
      // automatically, otherwise it opens the colour pick, level 16.
      if (S.CmdMode == kPaintOutlineMode) {
        AutoOutline(Context);
      } else {
        Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kColourPickPrompt), NoInputValues, 16);
      }
      return true;
    case 17:
      if (S.CmdMode == kPaintOutlineMode) return true;
      // Cleared so that Esc on level 17 returns to the paint level until a circle has been painted
      // there.
      S.CmdStep = 0;
      ShowPaintLevel(Context, 17, kKindItems);
      return true;
    case 18:
      if (S.CmdMode == kPaintOutlineMode) return true;
      S.CmdStep = 0;
      Context.MenuP.SetMenu({QString(), QStringLiteral("色見本(R)"), QStringLiteral("ﾊﾟﾀｰﾝ設定"), QStringLiteral("ｶﾗｰﾊﾟﾚｯﾄ")},
                            true, QString::fromUtf8(kEditPrompt), NoInputValues, 18);
      return true;
    case 111: case 112: ArcSide(Context); return true;
    case 161: case 162: TakeColour(Context, Click.Index == 162); return true;
    case 171: PaintCircle(Context); return true;
    case 181: EditPaint(Context); return true;
    default: return false;
  }
}

// Esc undoes the latest thing first: a paint just committed, then the outline part by part. On
// level 1 with no outline left it goes to the top menu.
bool TCmdPaint::PaintEscStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  switch (Index) {
    case -1:
      if (S.CmdStep == kJustCreatedStep) {
        TakeBackCommittedStep(Context);
        S.CmdStep = 0;
      } else if (!O.Region) {
        S.CmdMode = 0;
        ShowTopMenu(Context, Category, false);
      } else if (O.Region->Boundary.empty()) {
        DropOutline(Context);
        ShowPaintIdle(Context);
      } else {
        TakeBackPart(Context, true);
      }
      return true;
    case -11:
      // Level 11 waits for the side click of an arc, which is not in Clicks yet. After a line and
      // then an arc, Picks holds 2 and Clicks 1, so TakeBackPart must remove the arc but keep the
      // click.
      if (O.Region && !O.Region->Boundary.empty() && O.Picks.size() >= 2) {
        TakeBackPart(Context, false);
        ShowPaintLevel(Context, 1, kKindItems);
      }
      return true;
    case -16: ShowPaintIdle(Context); return true;
    case -17:
    case -18:
      if (S.CmdStep == kJustCreatedStep) {
        TakeBackCommittedStep(Context);
        S.CmdStep = 0;
      } else {
        ShowPaintIdle(Context);
      }
      return true;
    default: return false;
  }
}

void TCmdPaint::StartPaint(TCommandContext& Context) {
  PaintHost->ShowPaintStyle();
  ShowPaintIdle(Context);
  Context.Host->ShowPaints();
  DropOutline(Context);
}

void TCmdPaint::ColourSamples(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // During an outline this item opens the step menu at the mouse and leaves the paint colour as it
  // is.
  if (S.CmdMode == kPaintOutlineMode) {
    Context.Host->ShowStepMenu(S.MousePixel);
    return;
  }
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The dialog works on a copy, so cancelling leaves the canvas colour unchanged; BrushPattern and
  // ColourPalette do the same.
  TColor Color = Canvas.CurPaintColor;
  if (!PaintHost->PaintColorDialog(Color)) return;
  Canvas.CurPaintColor = Color;
  PaintHost->ShowPaintStyle();
}

void TCmdPaint::BrushPattern(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  uint8_t Style = Canvas.CurBrushStyle;
  if (!PaintHost->BrushStyleDialog(Canvas.CurPaintColor, Style)) return;
  Canvas.CurBrushStyle = Style;
  PaintHost->ShowPaintStyle();
}

void TCmdPaint::ColourPalette(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TColor Color = Canvas.CurPaintColor;
  if (!PaintHost->ColorDialog(Color)) return;
  Canvas.CurPaintColor = Color;
  PaintHost->ShowPaintStyle();
}

void TCmdPaint::TogglePaintKind(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CmdOption = (S.CmdOption + 1) % 2;
  // Replacing just the caption keeps the items and prompt of the level on show, whether 1 or 17.
  Context.MenuP.SetItemCaption(5, PaintKindCaption(S.CmdOption));
}

// A click that hits no paint leaves the colour pick open for another try. A hit takes the colour,
// and with WithPattern the brush too, then returns to the paint level.
void TCmdPaint::TakeColour(TCommandContext& Context, bool WithPattern) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const int Index = PickPaint(Canvas, Context.State.MousePixel, PaintPickableOf(Context), true);
  if (Index < 0) return;
  const auto* Paint = dynamic_cast<const TMvkPaint*>(Canvas.DocLists[lkPaints]->Item(Index));
  if (Paint == nullptr) return;
  Canvas.CurPaintColor = Paint->FillColor;
  if (WithPattern) Canvas.CurBrushStyle = Paint->BrushStyle;
  PaintHost->ShowPaintStyle();
  ShowPaintIdle(Context);
}

// A single picked arc entity is the whole boundary, so no parts are joined and PaintOutline() is
// not touched. The level stays open for the next circle.
void TCmdPaint::PaintCircle(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TPicked P = PickAt(Context, S.MousePixel, lkArcs);
  if (!P || dynamic_cast<TMvkArc*>(P.Data) == nullptr) {
    mvk::Beep();
    return;
  }
  S.PickedEntity2 = P.Data;
  auto Region = NewOutlineRegion(Canvas);
  Region->AddBoundary(OutlinePartOf(*P.Data, true));
  InsertOutlineRegion(Canvas, std::move(Region), S.CmdOption == 1);
  if (CommitCommandStep(Context, QStringLiteral("単円ペイント作成"))) Context.Host->UpdateCounters(1, lkPaints);
  Canvas.Invalidate();
}

// A paint edit is a change of the drawing like any other: logged, so that
// it can be undone and the drawing counts as modified.
void TCmdPaint::EditPaint(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const int Index = PickPaint(Canvas, Context.State.MousePixel, PaintPickableOf(Context), true);
  if (Index < 0) return;
  auto* Paint = dynamic_cast<TMvkPaint*>(Canvas.DocLists[lkPaints]->Item(Index));
  if (Paint == nullptr) return;
  // Logged before the assignments, while the paint still has its old colour and brush.
  Canvas.LogChange(Paint, ckModified, lkPaints);
  Paint->FillColor = Canvas.CurPaintColor;
  Paint->BrushStyle = Canvas.CurBrushStyle;
  // Esc right after takes the edit back, as it takes back a new paint.
  CommitCommandStep(Context, QStringLiteral("ペイント編集"));
  Canvas.Invalidate();
}

// Supplies the side click that FurtherPick leaves out after an arc. It must land on that same arc,
// and as CurrentPoint it is what the next join receives for the arc.
void TCmdPaint::ArcSide(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TPaintOutline& O = PaintOutline();
  const TPicked P = PickAt(Context, S.MousePixel, lkArcs);
  if (!P) {
    mvk::Beep();
    return;
  }
  if (P.Data != S.PickedEntity2) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("指示中の円弧上をクリックしてください。"));
    return;
  }
  if (!O.Region) return;
  S.CurrentPoint = Canvas.ScreenToWorld(S.MousePixel);
  O.Clicks.push_back(S.CurrentPoint);
  ShowPaintLevel(Context, 1, kKindItems);
}

void TCmdPaint::AutoOutline(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TPaintOutline& O = PaintOutline();
  if (!O.Region || S.PickedEntity2 == nullptr) return;
  // The pending part is a copy of the picked entity. ChainOutline starts from the entity itself,
  // so the copy is given up first.
  O.Part.reset();
  std::vector<TMvkData*> Used;
  if (!ChainOutline(Canvas.DocLists[lkLines], Canvas.DocLists[lkArcs], *S.PickedEntity2, *O.Region, Used)) {
    mvk::ShowMessage(QStringLiteral("閉合されていません"));
    // Dropping ends outline mode before the idle menu appears, so its sixth item opens the colour
    // pick again instead of running AutoOutline.
    DropOutline(Context);
    mvk::Beep();
    // The automatic item goes with the outline.
    ShowPaintIdle(Context);
    return;
  }
  FinishPaint(Context);
}
