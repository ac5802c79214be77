// The external transform of the transform command: the batch file, its
// range, the inputs it asks for, the exchange and the done menu.

#include <QFileInfo>
#include <QString>
#include <utility>

#include "commands/CmdMoveSteps.h"
#include "commands/CmdTransformMacro.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/WindowSelect.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kExternalCategory = 2;
constexpr int32_t kInputBandMode = 8;

// The list an input of Kind (1 line, 2 arc or circle, 3 text) is picked in.
int InputListKind(int Kind) { return Kind == 1 ? lkLines : Kind == 2 ? lkArcs : lkTexts; }

}  // namespace

// Codes follow the menu level, the last argument of SetMenu: button n of level 41 arrives as 410 +
// n, and Esc as -41. The left and right mouse clicks count as buttons 1 and 2. False means the
// code isn't handled here.
bool TCmdTransformMacro::ExternalStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    // Both reopen the file choice. LoadBatch's answer is ignored: when the choice is cancelled or
    // the file can't be loaded, the batch held before stays as it was.
    case 4:
    case -4:
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      LoadBatch(Context, QString());
      return true;
    case 41:
    case 42: ExternalRangeStart(Context, Click.Index == 42); return true;
    case -41:
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      S.CmdMode = 0;
      ShowExternalRangeMenu(Context, false);
      return true;
    case 411:
    case 412: ExternalRangeEnd(Context, Click.Index == 412); return true;
    case 4111:
    case 4112: ExternalToggle(Context, Click.Index == 4112); return true;
    // Fixes the selection. Inputs are numbered from 1 and start afresh, just as after a right
    // click at the range's end point.
    case 4113:
      OperationsOf(Context).ShowRestrictionPanel(false);
      External.RefPointNo = 1;
      External.RefPoints.clear();
      AskOrRun(Context);
      return true;
    case 4114:
      // The restriction panel's setting: used or not, shown accordingly.
      S.LimiterPanelState = static_cast<uint8_t>(1 - S.LimiterPanelState);
      // State 0 means the panel is in use, so going from 0 to 1 hides it.
      OperationsOf(Context).ShowRestrictionPanel(S.LimiterPanelState == 0);
      ShowExternalAddMenu(Context);
      return true;
    case -411: EscapeExternalSelection(Context); return true;
    case 41131:
    case 41132: InputClick(Context, Click.Index == 41132); return true;
    case -4113: EscapeInput(Context); return true;
    // A given path skips the browser, but the file is still loaded again, not reused from
    // External.
    case 431: LoadBatch(Context, External.Def.BatchPath); return true;
    case 432: LoadBatch(Context, QString()); return true;
    case 433:
      S.CmdMode = 0;
      ShowTopMenu(Context, kExternalCategory, false);
      return true;
    case -43:
      // Only the step this transform closed, never an older one; the
      // layers it renamed get their names back.
      TakeBackCommittedStep(Context);
      // Backwards, because a layer renamed from A to B and then to C must pass through B to end at
      // A.
      for (auto It = External.LayerRenames.rbegin(); It != External.LayerRenames.rend(); ++It) {
        Window->SetLayerName(It->Group, It->Layer, It->Before);
      }
      External.LayerRenames.clear();
      S.CmdMode = 0;
      ShowTopMenu(Context, kExternalCategory, false);
      // The top menu is already up by now, so it is what remains if the browser is cancelled.
      LoadBatch(Context, QString());
      return true;
    default: return false;
  }
}

// An empty Given opens the browser. True says only that the file was taken: the chain may still
// have stopped at a prompt, a cancelled run or a next file that failed to load.
bool TCmdTransformMacro::LoadBatch(TCommandContext& Context, const QString& Given) {
  QString Path = Given;
  // The browser starts in the folder the window keeps between runs of the
  // program, else in that of the last file.
  const QString Kept = Window->BatchFolder();
  if (Path.isEmpty() && !Window->ChooseBatchFile(Kept.isEmpty() ? BatchFolder : Kept, Path)) return false;
  if (!TakeBatch(Context, Path)) return false;
  RunChain(Context);
  return true;
}

// Loads into a local definition first, so a failed load leaves External, the picks and the prompt
// title untouched. ShowExternalDone can then still offer to run the previous batch again.
bool TCmdTransformMacro::TakeBatch(TCommandContext& Context, const QString& Path) {
  TBatchDefinition Def;
  QString Error;
  if (!LoadBatchFile(Path, Def, Error)) {
    mvk::Beep();
    mvk::ShowWarning(Error);
    return false;
  }
  BatchFolder = Def.BatchFolder;
  Window->SetBatchFolder(BatchFolder);
  External.Reset(Def);
  Picks = {};
  Context.State.RangePrompt = Def.CommandTitle;
  return true;
}

// Runs the batch held in External and then each next batch it names. The loop ends when a batch
// needs a range, when NextInput has put up a menu, or when a next file can't be taken.
void TCmdTransformMacro::RunChain(TCommandContext& Context) {
  // The files run since the user last gave anything, among those that ask
  // for nothing: one of them coming round again would run for ever.
  QStringList RanUnasked;
  for (;;) {
    const TBatchDefinition& Def = External.Def;
    if (!Def.HasMode) return;
    const int Digit = Def.ModeDigit();
    // Mode 3 takes texts only. The step is set here because ExternalRangeStart leaves it alone,
    // while in other modes the mouse button decides it.
    Context.State.CmdStep = Digit == 3 ? movecmd::kTextsOnlyStep : 0;
    // Modes 0 and 4 go straight on without a range; for mode 4 ExchangeSettings asks for every
    // entity instead.
    if (Digit != 0 && Digit != 4) {
      ShowExternalRangeMenu(Context, false);
      return;
    }
    // The canonical path makes one file reached by two spellings count as the same file.
    const QString Self = QFileInfo(Def.BatchPath).canonicalFilePath();
    if (Def.AsksNothing()) {
      // If A names B and B names A, and neither asks for anything, the list holds A and B when A
      // comes round again, and the chain stops there.
      if (RanUnasked.contains(Self)) {
        mvk::Beep();
        mvk::ShowWarning(QStringLiteral("外部変形の繰り返しを止めました\n%1 は指示を待たずに同じ処理を繰り返すため、"
                                        "続けては実行しません")
                             .arg(QFileInfo(Def.BatchPath).fileName()));
        ShowExternalDone(Context);
        return;
      }
      RanUnasked.append(Self);
    } else {
      // A file that asks has the user between its rounds, so repeating it is allowed and the count
      // starts over.
      RanUnasked.clear();
    }
    // An empty answer means a menu is already waiting for the user, so nothing more may be shown
    // here.
    const QString Next = NextInput(Context);
    if (Next.isEmpty()) return;
    if (!TakeBatch(Context, Next)) {
      ShowExternalDone(Context);
      return;
    }
  }
}

// Goes on after each answer: NextInput either asks for the next input or runs the exchange. A
// following batch enters RunChain with a new list of unasked files.
void TCmdTransformMacro::AskOrRun(TCommandContext& Context) {
  const QString Next = NextInput(Context);
  if (Next.isEmpty()) return;
  if (TakeBatch(Context, Next)) {
    RunChain(Context);
  } else {
    ShowExternalDone(Context);
  }
}

void TCmdTransformMacro::ExternalRangeStart(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  const int Digit = External.Def.ModeDigit();
  TFPoint P;
  if (Digit == 2 || Digit == 5) {
    // A failed reading returns before any state changes, so the same prompt goes on waiting.
    if (!ReadPickedEntity(Context, Right, false, P)) return;
  } else {
    P = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  }
  S.RangeStart = P;
  S.CurrentPoint = P;
  S.RangeConfirmed = false;
  S.CurrentAngle = 0;
  S.RubberMode = 1;
  S.CmdMode = movecmd::kRangeBandMode;
  // ExternalRangeEnd turns this step into the lists to search: 1 leaves texts out, 2 includes
  // them.
  if (S.CmdStep != movecmd::kTextsOnlyStep) S.CmdStep = Right ? 2 : 1;
  ShowExternalRangeMenu(Context, true);
}

// Selects what lies in the range. A left click then opens the add menu, where entities can still
// be added or removed; a right click goes directly to the inputs or the run.
void TCmdTransformMacro::ExternalRangeEnd(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const int Digit = External.Def.ModeDigit();
  TFPoint P;
  if (Digit == 2 || Digit == 5) {
    if (!ReadPickedEntity(Context, Right, false, P)) return;
  } else {
    P = Canvas.ScreenToWorld(S.MousePixel);
  }
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.RangeEnd = P;
  Canvas.SelWindow = {S.RangeStart, S.RangeEnd};
  Context.Host->SetPenCursor();
  // A fresh range (not one added to or taken from the selection).
  const bool Fresh = S.RangeKind == rkNone;
  if (Fresh) Canvas.ClearSelection();
  // EscapeExternalSelection puts this step back when the end point is asked for again.
  S.SavedCmdStep = S.CmdStep;
  // Step 1 turns on the two shape flags, step 2 all three, and a higher step the texts alone.
  const bool Shapes = S.CmdStep <= 2;
  const TWindowLists Lists{Shapes, Shapes, S.CmdStep >= 2};
  TOperationHost* Host = OperationHostOf(Context);
  const int CurGroup = Canvas.CurGroup;
  const bool AllGroups = External.Def.AllGroups();
  // The batch decides whether other groups than the current one count; the host then rules on the
  // layer. Without a host each layer passes.
  const TLayerFilter Searchable = [Host, CurGroup, AllGroups](int G, int L) {
    if (!AllGroups && G != CurGroup) return false;
    return Host == nullptr || Host->LayerPickable(G, L);
  };
  if (Digit == 2 || Digit == 5) {
    SelectForCut(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, Lists, S.RangeKind, Searchable);
  } else {
    SelectInWindow(Canvas, S.RangeStart, S.RangeEnd, Canvas.CrossAngle, Lists, S.RangeKind, Searchable);
  }
  Canvas.Invalidate();
  S.CmdMode = movecmd::kSelectedMode;
  // The next range is a plain one again. This must follow the selection calls and the reading of
  // Fresh, which both need the old kind.
  S.RangeKind = rkNone;
  if (Right) {
    External.RefPointNo = 1;
    External.RefPoints.clear();
    AskOrRun(Context);
    return;
  }
  // A range that adds or removes leaves the panel as it is.
  if (Fresh) OperationsOf(Context).ShowRestrictionPanel(S.LimiterPanelState == 0);
  ShowExternalAddMenu(Context);
}

void TCmdTransformMacro::ExternalToggle(TCommandContext& Context, bool Texts) { ToggleAtPointer(Context, Texts); }

// Goes back to the end point, not the start: RangeStart is kept, and the saved step restores which
// lists are searched.
void TCmdTransformMacro::EscapeExternalSelection(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  int Counts[10];
  Canvas.ApplyToSelected(S.RangeStart, TMvkCanvasModel::opRememberRange, Counts, 0);
  Canvas.Invalidate();
  S.CmdMode = movecmd::kRangeBandMode;
  S.CmdStep = S.SavedCmdStep;
  ShowExternalRangeMenu(Context, true);
}

// Takes the answer to the input now asked. Kind 0 wants a point; the other kinds want an entity,
// which is marked with the input's number.
void TCmdTransformMacro::InputClick(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  const int No = External.RefPointNo;
  // A number outside 1 to 10 counts as a plain point, so Picks is not indexed with it below.
  const int Kind = No >= 1 && No <= 10 ? External.RefPointKinds[static_cast<std::size_t>(No)] : 0;
  TFPoint P;
  if (Kind == 0) {
    if (!ReadPickedEntity(Context, Right, false, P)) return;
  } else {
    const TPicked Picked = PickAt(Context, S.MousePixel, InputListKind(Kind));
    if (!Picked) return;
    // Saved before both are overwritten below. An entity picked for input 1 and then for input 3
    // saves mark 1 in slot 3, so giving back 3 and then 1 restores its first state.
    Picks[static_cast<std::size_t>(No)] = TInputPick{Picked.Data, Picked.Data->State, Picked.Data->Mark};
    Picked.Data->SetState(stSelected);
    Picked.Data->Mark = static_cast<uint8_t>(No);
    DrawEntity(Context, *Picked.Data, 0);
    // The input's point is where the pointer was, not a point read from the entity.
    P = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  }
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  External.AddPoint(P);
  AskOrRun(Context);
}

// Steps back one input; at the first there is none before it, so the add menu returns with the
// selection kept.
void TCmdTransformMacro::EscapeInput(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  if (External.RefPointNo <= 1) {
    S.CmdMode = movecmd::kSelectedMode;
    ShowExternalAddMenu(Context);
    return;
  }
  // Must come before TakeBackPick, which needs RefPointNo as it stands after the drop: the number
  // of the input to be asked again.
  External.DropPoint();
  TakeBackPick(Context, External.RefPointNo);
  AskOrRun(Context);
}

// Gives back the picks still held. Inputs count from 1, so slot 0 is left out, and TakeBackPick
// passes over empty slots.
void TCmdTransformMacro::CategoryLeft(TCommandContext& Context) {
  if (Context.Host == nullptr) return;
  // The last first: an entity picked for several inputs ends as it was.
  for (int No = static_cast<int>(Picks.size()) - 1; No >= 1; --No) TakeBackPick(Context, No);
}

void TCmdTransformMacro::TakeBackPick(TCommandContext& Context, int No) {
  if (No < 1 || No > 10) return;
  TInputPick& Pick = Picks[static_cast<std::size_t>(No)];
  const int Kind = External.RefPointKinds[static_cast<std::size_t>(No)];
  // Emptying the slot at once makes a second call for the same input do nothing.
  TMvkData* const Data = std::exchange(Pick.Data, nullptr);
  if (Data == nullptr || Kind < 1 || Kind > 3) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TMvkList* List = Canvas.DocLists[static_cast<std::size_t>(InputListKind(Kind))];
  if (List == nullptr) return;
  // Only an entity still in the drawing and still marked for this input.
  for (int i = 0; i < List->Count(); ++i) {
    // The address is compared first because the entity may have been deleted since the pick: Data
    // is read only once the list is known to hold it. A mark from a later input also fails the
    // test, hence the order in CategoryLeft.
    if (List->Item(i) != Data || Data->Mark != No) continue;
    Data->Mark = Pick.Mark;
    Data->SetState(Pick.State);
    DrawEntity(Context, *Data, 0);
    break;
  }
  Canvas.Invalidate();
}

// Gathers what one run needs from host, window and batch. The callbacks hold raw pointers to the
// operation host and the window, so the settings must not outlive them; NextInput builds them anew
// for each run.
TExchangeSettings TCmdTransformMacro::ExchangeSettings(TCommandContext& Context) const {
  TExchangeSettings Settings;
  Settings.InvScale = Context.Host->InvScale();
  Settings.AxisAngle = Context.Host->AxisAngle();
  Settings.GroupScales = Window->GroupScales();
  const int Kind = Context.Host->ToolTextKind();
  // A kind outside 1 to 10 falls back to 1, so 0 and 11 both give 1.
  Settings.TextKind = Kind >= 1 && Kind <= 10 ? Kind : 1;
  Settings.EveryEntity = External.Def.ModeDigit() == 4;
  Settings.AllGroups = External.Def.AllGroups();
  TOperationHost* Host = OperationHostOf(Context);
  if (Host != nullptr) Settings.Pickable = [Host](int G, int L) { return Host->LayerPickable(G, L); };
  Settings.Layers = Window->ExchangeLayers();
  TTransformMacroWindow* Names = Window.get();
  Settings.SetLayerName = [Names](int G, int L, const std::string& Name) { Names->SetLayerName(G, L, Name); };
  return Settings;
}

// Asks for the next input if one is open, otherwise runs the exchange. A returned path is a batch
// the caller must load; an empty string means a menu is already up.
QString TCmdTransformMacro::NextInput(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TPointPrompt Prompt;
  if (External.PointPrompt(Prompt)) {
    S.CmdMode = 0;
    if (Prompt.Band) {
      S.StartPoint = Prompt.BandStart;
      S.RubberMode = 1;
      S.CmdMode = kInputBandMode;
    }
    Context.MenuP.SetMenu({QString(), QString()}, true, Prompt.Text, NoInputValues, 4113);
    return QString();
  }
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  int Counts[10] = {};
  const TExchangeOutcome Outcome = External.Run(Canvas, ExchangeSettings(Context), Counts);
  if (Outcome == TExchangeOutcome::Cancelled) {
    if (External.PointLineCount() > 0) {
      // The last input is asked again: what was picked for it goes back.
      TakeBackPick(Context, External.RefPointNo);
      return NextInput(Context);
    }
    // With no inputs there is no question to return to, so a cancelled run ends at the top menu.
    S.CmdMode = 0;
    ShowTopMenu(Context, kExternalCategory, false);
    return QString();
  }
  if (Outcome == TExchangeOutcome::Done) {
    // The counters follow only if the changes were closed as an undo step.
    if (CloseCommandStep(Context, QStringLiteral("外部変形"))) {
      for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
        if (Counts[Kind] != 0) Context.Host->UpdateCounters(Counts[Kind], Kind);
      }
    }
    int Ignored[10];
    Canvas.ApplyToSelected(TFPoint{0, 0}, TMvkCanvasModel::opRememberRange, Ignored, 0);
    Context.Host->RefreshGroupMarks();
    Context.Host->RefreshLayerGrid();
  }
  Canvas.Invalidate();
  // Only a finished run leads on to the next batch; any other outcome reaching this line shows the
  // done menu.
  if (Outcome == TExchangeOutcome::Done && !External.Def.NextBatchPath.isEmpty()) return External.Def.NextBatchPath;
  ShowExternalDone(Context);
  return QString();
}

// End chooses both the wording and the level, 41 or 4, and so which clicks ExternalStep receives.
// The two empty items stand for the mouse buttons.
void TCmdTransformMacro::ShowExternalRangeMenu(TCommandContext& Context, bool End) {
  const QString& Title = Context.State.RangePrompt;
  const int Digit = External.Def.ModeDigit();
  QString Prompt;
  if (Digit == 2 || Digit == 5) {
    Prompt = Title + (End ? QStringLiteral("　範囲(線類+文字)終点ﾏｳｽ指示　") : QStringLiteral("　範囲(線類+文字)始点ﾏｳｽ指示　")) +
             QStringLiteral("任意(L) / 読取(R)");
  } else if (Digit == 3) {
    Prompt = Title + (End ? QStringLiteral("　範囲(文字のみ）終点ﾏｳｽ指示終点指示(L) / 範囲確定(R)")
                          : QStringLiteral("　範囲(文字のみ）始点ﾏｳｽ指示"));
  } else {
    Prompt = Title + (End ? QStringLiteral("　範囲終点ﾏｳｽ指示　終点指示(L) / 範囲確定(R)")
                          : QStringLiteral("　範囲始点ﾏｳｽ指示　(L)線類 /(R)線類＋文字"));
  }
  Context.MenuP.SetMenu({QString(), QString()}, true, Prompt, NoInputValues, End ? 41 : 4);
}

// Put up again after each switch of the restriction panel, since the fourth caption shows its
// state.
void TCmdTransformMacro::ShowExternalAddMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("範囲確定"),
                         Context.State.LimiterPanelState == 0 ? QStringLiteral("限定パネル【使用する】")
                                                              : QStringLiteral("限定パネル【使用しない】")},
                        true, QStringLiteral("◆追加・除外データ指示◆　線類(L) / 文字(R)"), NoInputValues, 411);
}

// Also shown when a chain is stopped or a next file fails to load, so it doesn't prove that the
// run succeeded. Esc here takes the closed step back.
void TCmdTransformMacro::ShowExternalDone(TCommandContext& Context) {
  Context.State.CmdMode = 0;
  Context.MenuP.SetMenu({QStringLiteral("再実行(L)"), QStringLiteral("ﾌｧｲﾙ再選択(R)"), QStringLiteral("終了")}, true,
                        QStringLiteral("◆外部変形◆　処理終了"), NoInputValues, 43);
}
