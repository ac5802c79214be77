// Items 3 and 4 of the transform command: dispatch, and the line symbols
// placed by the macro interpreter.

#include "commands/CmdTransformMacro.h"

#include <QString>
#include <cmath>
#include <utility>

#include "commands/CmdShape.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MacroBand.h"
#include "operations/OperationHost.h"
#include "operations/MvkOperations.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kTransformCategory = 2;
constexpr int kXorDraw = 1;  // the interpreter's preview drawing
const char* const kSymbolHead = "◆線記号変形◆ 　【";

QString SymbolPrompt(const QString& Name, const char* Tail) {
  return QString::fromUtf8(kSymbolHead) + Name + QString::fromUtf8(Tail);
}

// A symbol of a header and one select: picking a line only shows what the
// select does to it, and the next line is asked for.
bool SelectOnly(const TMacroSymbol& Symbol) { return Symbol.Lines.size() == 2; }

// Runs the select on the picked line as the start of a placement would:
// the line goes off the screen when the select cuts or deletes it.
void ShowSelect(TCmdTransformMacro& Macro, TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMacroRun R;
  R.Line1 = dynamic_cast<TMvkLine*>(S.PickedEntity2);
  R.Pick1 = S.StartPoint;
  R.Pick2 = S.CurrentPoint;
  R.Scale = Macro.SymbolScale;
  R.InvScale = Context.Host->InvScale();
  if (R.Line1 == nullptr) return;
  RunMacro(Context.Host->Canvas(), Macro.Symbol, R, S.CurrentPoint, 0);
  // No band follows the mouse: the mode of a held line without one, so that
  // ending the command gives the line back as well.
  S.CmdMode = kMacroScaleMode;
  S.RubberMode = 1;
  Macro.InstallPreview();
  MacroPreview().SelectShown = true;
}

// The line a select-only symbol holds comes back before anything else.
void GiveBackShownSelect(TCmdTransformMacro& Macro, TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (!SelectOnly(Macro.Symbol) || S.PickedEntity2 == nullptr) return;
  // Drawn again at the same point, the part a cut keeps comes off.
  Macro.PreviewAt(Context.Host->Canvas(), S, Context.Host->InvScale(), S.CurrentPoint);
  MacroPreview().SelectShown = false;
  LetGoHeld(Context, S.PickedEntity2);
}

}  // namespace

TCmdTransformMacro::~TCmdTransformMacro() {
  if (MacroPreview().Owner == this) MacroPreview() = TMacroPreview{};
}

std::vector<TCommandMenu> TCmdTransformMacro::Menus() const {
  return {
      {3, {"", ""}, true, "◆線記号変形◆ 　【】　線１指示（Ｌ）／他記号選択（Ｒ）", NoInputValues},
      {31, {"", ""}, true, "◆線記号変形◆ 　【】　線２指示", NoInputValues},
      {32, {"", "", "他記号選択", "倍率設定"}, true, "◆線記号変形◆ 　【】　変形位置指示", NoInputValues},
      {324, {}, true, "図形倍率(X ,Y) =", {1, 1}},
      {321, {"入力モード(L)【全角】"}, true, "文字列 =", {0, 0, TMenuPanel::kComboMarker}},
      {4, {"", ""}, true, "　範囲始点ﾏｳｽ指示　(L)線類 /(R)線類＋文字", NoInputValues},
      {41, {"", ""}, true, "　範囲終点ﾏｳｽ指示　終点指示(L) / 範囲確定(R)", NoInputValues},
      {411, {"", "", "範囲確定", "限定パネル【使用する】"}, true, "◆追加・除外データ指示◆　線類(L) / 文字(R)",
       NoInputValues},
      {4113, {"", ""}, true, "　No.1 基準点ﾏｳｽ指示 任意(L) / 読取(R)", NoInputValues},
      {43, {"再実行(L)", "ﾌｧｲﾙ再選択(R)", "終了"}, true, "◆外部変形◆　処理終了", NoInputValues},
  };
}

bool TCmdTransformMacro::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return false;
  return SymbolStep(Context, Click) || TextStep(Context, Click) || ExternalStep(Context, Click);
}

bool TCmdTransformMacro::SymbolStep(TCommandContext& Context, const TItemClick& Click) {
  switch (Click.Index) {
    case 3:
    case 32:
      GiveBackShownSelect(*this, Context);
      ChooseSymbol(Context);
      return true;
    case 31: FirstLine(Context); return true;
    case 311:
    case 312: SecondLine(Context); return true;
    case -31: ShowLineMenu(Context, 3); return true;
    case 320: PlacementTail(Context); return true;
    case 321:
    case 322: PlaceSymbol(Context, Click.Index == 322); return true;
    case 323:
      if (Symbol.SelectCount == 0) {
        ChooseSymbol(Context);
      } else {
        AskScale(Context);
      }
      return true;
    case 324: AskScale(Context); return true;
    case 3240: TakeScale(Context, Click); return true;
    case -324: EscapeScale(Context); return true;
    case -3: EscapeLines(Context); return true;
    case -32: EscapePosition(Context); return true;
    default: return false;
  }
}

void TCmdTransformMacro::ChooseSymbol(TCommandContext& Context) {
  TCommandState& S = Context.State;
  ErasePreview(Context);
  S.CmdMode = 0;
  TMacroSymbol Chosen;
  // A symbol too long to run is refused before any line is asked for.
  if (!Window->ChooseLineSymbol(Chosen) || RefuseLongMacro(Chosen, false)) {
    ShowTopMenu(Context, kTransformCategory, false);
    return;
  }
  Symbol = std::move(Chosen);
  S.RangePrompt = Symbol.Name;
  S.CmdStep = 0;
  PlacementSteps = 0;
  if (Symbol.SelectCount == 0) {
    S.CurrentPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
    if (!StartPreview(Context)) {
      ShowTopMenu(Context, kTransformCategory, false);
      return;
    }
    ShowPositionMenu(Context);
  } else if (Symbol.SelectCount == 1 || Symbol.SelectCount == 2) {
    ShowLineMenu(Context, 3);
  } else {
    ShowTopMenu(Context, kTransformCategory, false);
  }
}

void TCmdTransformMacro::FirstLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  GiveBackShownSelect(*this, Context);
  const TPicked P = PickAt(Context, S.MousePixel, lkLines);
  if (!P) return;
  S.CmdStep = 0;
  S.StartPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  S.CurrentPoint = S.StartPoint;
  S.PickedEntity2 = P.Data;
  ShowHeld(Context, *P.Data, true);
  if (SelectOnly(Symbol)) {
    ShowSelect(*this, Context);
    ShowLineMenu(Context, 3);
    return;
  }
  if (Symbol.SelectCount == 2) {
    ShowLineMenu(Context, 31);
    return;
  }
  if (!StartPreview(Context)) {
    LetGoHeld(Context, S.PickedEntity2);
    S.PickedEntity2 = nullptr;
    ShowTopMenu(Context, kTransformCategory, false);
    return;
  }
  ShowPositionMenu(Context);
}

void TCmdTransformMacro::SecondLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  const TPicked P = PickAt(Context, S.MousePixel, lkLines);
  if (!P || P.Data == S.PickedEntity2) return;
  S.PickedEntity = P.Data;
  S.CurrentPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  if (!Run(Context, 2)) {
    // A stopped symbol may have hidden either line.
    ShowHeld(Context, *S.PickedEntity, false);
    LetGoHeld(Context, S.PickedEntity2);
    S.PickedEntity = nullptr;
    S.PickedEntity2 = nullptr;
    Context.Host->Canvas().Invalidate();
    ShowTopMenu(Context, kTransformCategory, false);
    return;
  }
  PlacementTail(Context);
}

void TCmdTransformMacro::PlaceSymbol(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadPickedEntity(Context, Right, false, P)) return;
  ErasePreview(Context);
  S.CmdMode = 0;
  S.CurrentPoint = P;
  if (!Run(Context, 2)) {
    if (S.PickedEntity2 != nullptr) LetGoHeld(Context, S.PickedEntity2);
    S.PickedEntity2 = nullptr;
    Context.Host->Canvas().Invalidate();
    ShowTopMenu(Context, kTransformCategory, false);
    return;
  }
  PlacementTail(Context);
}

TMacroRun TCmdTransformMacro::RunFor(const TCommandState& S, Extended InvScale) const {
  TMacroRun R;
  R.Line1 = Symbol.SelectCount >= 1 ? dynamic_cast<TMvkLine*>(S.PickedEntity2) : nullptr;
  R.Line2 = Symbol.SelectCount >= 2 ? dynamic_cast<TMvkLine*>(S.PickedEntity) : nullptr;
  R.Pick1 = S.StartPoint;
  R.Pick2 = S.CurrentPoint;
  R.Scale = SymbolScale;
  R.InvScale = InvScale;
  return R;
}

void TCmdTransformMacro::PreviewAt(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                                   std::vector<std::unique_ptr<TMvkData>>* Drawn) const {
  TMacroRun R = RunFor(State, InvScale);
  if (Symbol.SelectCount >= 1 && R.Line1 == nullptr) return;
  R.Pick2 = P;
  R.Quiet = true;
  R.Drawn = Drawn;
  RunMacro(Canvas, Symbol, R, P, 1);
}

bool TCmdTransformMacro::StartPreview(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The first drawing is the band at CurrentPoint, after the reference
  // lines the symbol cuts or deletes were hidden; a symbol that stops part
  // way is said once here (the band itself stays quiet) and takes back what
  // it drew.
  TMacroRun R = RunFor(S, Context.Host->InvScale());
  R.Pick2 = S.CurrentPoint;
  std::vector<std::unique_ptr<TMvkData>> Drawn;
  R.Drawn = &Drawn;
  const bool Ran = (Symbol.SelectCount == 0 || R.Line1 != nullptr) && RunMacro(Canvas, Symbol, R, S.CurrentPoint, 0);
  if (!Ran) {
    for (const auto& Data : Drawn) Canvas.DrawData(*Data, kXorDraw);
    S.CmdMode = 0;
    S.RubberMode = 1;
    Canvas.Invalidate();
    return false;
  }
  InstallPreview();
  S.CmdMode = kMacroPreviewMode;
  S.RubberMode = 0;
  return true;
}

void TCmdTransformMacro::InstallPreview() {
  MacroPreview().Owner = this;
  MacroPreview().Draw = [this](TMvkCanvasModel& C, TCommandState& St, Extended Inv, TFPoint P) {
    PreviewAt(C, St, Inv, P);
  };
  MacroPreview().SelectShown = false;
}

void TCmdTransformMacro::ErasePreview(TCommandContext& Context) {
  if (Context.State.CmdMode != kMacroPreviewMode) return;
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
}

bool TCmdTransformMacro::Run(TCommandContext& Context, int Mode) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMacroRun R = RunFor(S, Context.Host->InvScale());
  if (Symbol.SelectCount >= 1 && R.Line1 == nullptr) return false;
  if (Symbol.SelectCount >= 2 && R.Line2 == nullptr) return false;
  if (Mode == 2) {
    PlacedPick = S.StartPoint;
    // The picked lines come back normal before the symbol changes them.
    if (R.Line1 != nullptr) R.Line1->SetState(stNormal);
    if (R.Line2 != nullptr) R.Line2->SetState(stNormal);
    if (TOperationHost* Ops = OperationHostOf(Context)) {
      R.Pickable = [Ops](int G, int L) { return Ops->LayerPickable(G, L); };
    }
  }
  const bool Ran = RunMacro(Canvas, Symbol, R, S.CurrentPoint, Mode);
  if (Mode != 2) return Ran;
  // Stopped or not, what was drawn is one step: a stopped run would leave
  // its entities in an open step that some later command would close.
  PlacementSteps = CloseCommandStep(Context, QStringLiteral("変形")) ? 1 : 0;
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    if (R.Counts[Kind] != 0) Context.Host->UpdateCounters(R.Counts[Kind], Kind);
  }
  Context.Host->RefreshGroupMarks();
  Canvas.Invalidate();
  PendingCalls.assign(R.Calls.begin(), R.Calls.end());
  PendingTexts.clear();
  TypedTexts.clear();
  for (auto& Text : R.AskedTexts) PendingTexts.push_back(std::move(Text));
  if (!Ran) {
    PendingCalls.clear();
    PendingTexts.clear();
  }
  // Every placement says what it left out: which rows make no shape can
  // depend on where it is placed.
  if (R.Skipped > 0) {
    mvk::ShowMessage(MacroSkippedMessage(R.Skipped));
  }
  return Ran;
}

void TCmdTransformMacro::PlacementTail(TCommandContext& Context) {
  if (!PendingCalls.empty() && Shapes != nullptr) {
    const TMacroCall Call = PendingCalls.front();
    PendingCalls.pop_front();
    Shapes->StartMacroShape(Context, std::lround(Call.Source) == 3,
                            [this](TCommandContext& Back, bool Placed) { ShapeReturned(Back, Placed); });
    return;
  }
  PendingCalls.clear();
  if (!PendingTexts.empty()) {
    AskText(Context);
    return;
  }
  PlacementDone(Context);
}

void TCmdTransformMacro::PlacementDone(TCommandContext& Context) {
  TCommandState& S = Context.State;
  PendingTexts.clear();
  TypedTexts.clear();
  if (Symbol.SelectCount == 0) {
    // The preview follows the mouse again from its next move.
    S.CmdMode = kMacroPreviewMode;
    S.RubberMode = 1;
    S.CurrentPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
    ShowPositionMenu(Context);
  } else {
    // Esc takes the placement back and places the symbol on this line again.
    PlacedLine = Symbol.SelectCount == 1 ? S.PickedEntity2 : nullptr;
    S.CmdMode = 0;
    S.PickedEntity = nullptr;
    S.PickedEntity2 = nullptr;
    ShowLineMenu(Context, 3);
  }
  // Esc takes this placement back, and only while it closed a step.
  S.CmdStep = PlacementSteps > 0 ? kJustCreatedStep : 0;
}

void TCmdTransformMacro::ShapeReturned(TCommandContext& Context, bool Placed) {
  if (Placed) {
    ++PlacementSteps;
    PlacementTail(Context);
    return;
  }
  // A shape the symbol needs was not placed: the whole placement goes.
  PendingCalls.clear();
  PendingTexts.clear();
  TakeBackPlacement(Context);
  PlacementTail(Context);
}

bool TCmdTransformMacro::TakeBackPlacement(TCommandContext& Context) {
  // Exactly the steps this placement closed: its own and its shapes'.
  bool Undone = PlacementSteps > 0;
  if (PlacementSteps == 1) {
    Undone = TakeBackCommittedStep(Context);
  } else {
    for (int i = 0; i < PlacementSteps; ++i) Context.Host->UndoStep(true);
  }
  PlacementSteps = 0;
  Context.State.CmdStep = 0;
  Context.Host->Canvas().Invalidate();
  return Undone;
}

void TCmdTransformMacro::AskScale(TCommandContext& Context) {
  TCommandState& S = Context.State;
  ErasePreview(Context);
  S.CmdMode = kMacroScaleMode;
  S.KeyPreview = false;
  Context.MenuP.SetMenu({}, true, QStringLiteral("図形倍率(X ,Y) ="), {SymbolScale.X, SymbolScale.Y}, 324);
  Context.MenuP.NoNegative = true;
  Context.MenuP.AllowZero = false;
  OfferCalculator(Context, 2);
}

void TCmdTransformMacro::TakeScale(TCommandContext& Context, const TItemClick& Click) {
  const double X = static_cast<double>(Click.Value1), Y = static_cast<double>(Click.Value2);
  // A factor the symbol cannot take is refused with the reason, as the
  // shape's and the move's factors are.
  if (!IsTypedScale(X) || !IsTypedScale(Y)) {
    shapecmd::OutOfRange();
    return;
  }
  SymbolScale = TFPoint{static_cast<float>(X), static_cast<float>(Y)};
  Context.State.KeyPreview = true;
  Context.State.InputOptionFlags |= 1;
  Context.Host->SetCounterMessage(0, QStringLiteral("倍率 =") + QString::asprintf("%7.3f", X) + QStringLiteral(",") +
                                         QString::asprintf("%7.3f", Y));
  BackToPosition(Context);
}

void TCmdTransformMacro::EscapeScale(TCommandContext& Context) {
  Context.State.KeyPreview = true;
  BackToPosition(Context);
}

void TCmdTransformMacro::BackToPosition(TCommandContext& Context) {
  // The preview shows again, with the new scale.
  if (!StartPreview(Context)) {
    if (Context.State.PickedEntity2 != nullptr) LetGoHeld(Context, Context.State.PickedEntity2);
    Context.State.PickedEntity2 = nullptr;
    ShowTopMenu(Context, kTransformCategory, false);
    return;
  }
  ShowPositionMenu(Context);
}

void TCmdTransformMacro::EscapeLines(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdStep == kJustCreatedStep) {
    TMvkData* Line = std::exchange(PlacedLine, nullptr);
    if (TakeBackPlacement(Context) && Line != nullptr) PlaceAgainOn(Context, Line, PlacedPick);
    return;
  }
  GiveBackShownSelect(*this, Context);
  if (S.PickedEntity2 != nullptr) LetGoHeld(Context, S.PickedEntity2);
  S.PickedEntity2 = nullptr;
  ShowTopMenu(Context, kTransformCategory, false);
}

bool TCmdTransformMacro::PlaceAgainOn(TCommandContext& Context, TMvkData* Line, TFPoint Pick) {
  // The undone placement gave the line back to its list, as it was.
  const TMvkList* Lines = Context.Host->Canvas().DocLists[lkLines];
  bool Listed = false;
  for (int i = 0; Lines != nullptr && i < Lines->Count() && !Listed; ++i) Listed = Lines->Item(i) == Line;
  if (!Listed) return false;
  TCommandState& S = Context.State;
  S.PickedEntity2 = Line;
  S.StartPoint = Pick;
  S.CmdStep = 0;
  ShowHeld(Context, *Line, true);
  if (!StartPreview(Context)) {
    LetGoHeld(Context, S.PickedEntity2);
    Context.Host->Canvas().Invalidate();
    ShowLineMenu(Context, 3);
    return true;
  }
  ShowPositionMenu(Context);
  return true;
}

void TCmdTransformMacro::EscapePosition(TCommandContext& Context) {
  TCommandState& S = Context.State;
  ErasePreview(Context);
  if (S.CmdStep == kJustCreatedStep) {
    TakeBackPlacement(Context);
    return;
  }
  S.CmdMode = 0;
  if (Symbol.SelectCount == 0) {
    ShowTopMenu(Context, kTransformCategory, false);
    return;
  }
  if (S.PickedEntity2 != nullptr) LetGoHeld(Context, S.PickedEntity2);
  S.PickedEntity2 = nullptr;
  ShowLineMenu(Context, 3);
}

void TCmdTransformMacro::ShowLineMenu(TCommandContext& Context, int32_t Level) {
  const char* Tail = Level == 31 ? "】　線２指示" : "】　線１指示（Ｌ）／他記号選択（Ｒ）";
  Context.MenuP.SetMenu({QString(), QString()}, true, SymbolPrompt(Symbol.Name, Tail), NoInputValues, Level);
}

void TCmdTransformMacro::ShowPositionMenu(TCommandContext& Context) {
  std::vector<QString> Items{QString(), QString()};
  if (Symbol.SelectCount == 0) {
    Items.push_back(QStringLiteral("他記号選択"));
    Items.push_back(QStringLiteral("倍率設定"));
  } else {
    Items.push_back(QStringLiteral("倍率設定"));
  }
  Context.MenuP.SetMenu(Items, true, SymbolPrompt(Symbol.Name, "】　変形位置指示"), NoInputValues, 32);
}
