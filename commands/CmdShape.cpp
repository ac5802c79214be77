/*
 * Places library shapes with the mouse and routes the clicks of the whole command, offering them
 * to the registration steps first. The chosen shape stays in Source; Rebuild derives the canvas's
 * floating copy from it with the current scale and angle, the preview shows that copy at the
 * pointer, and Place commits it. Between clicks the progress lives in Context.State: CmdMode for
 * the floating preview, CmdOption for the mouse angle, PickedIndex for the kind of shape. After a
 * change of scale, angle or mirror, Rebuild has to run before the next preview.
 */
#include "commands/CmdShape.h"

#include <QString>
#include <cmath>

#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/MvkOperations.h"
#include "platform/UiServices.h"

namespace {

// CmdMode while the shape follows the mouse. Preview erases in this mode alone, so the erase has
// to come before CmdMode is reset.
constexpr int32_t kFloatingMode = 34;
// CmdOption runs from 3 (off) over 4 (X direction) to 5 (Y direction), and SetDirectionLock
// receives the same number.
constexpr int32_t kMouseAngleOff = 3;
constexpr int32_t kMouseAngleY = 5;
const char* const kPlaceSuffix = "指示◆ 任意(L) / 読取(R)";

QString MouseAngleCaption(int32_t Option) {
  switch (Option) {
    case 4: return QStringLiteral("ﾏｳｽ角【Ｘ方向】");
    case 5: return QStringLiteral("ﾏｳｽ角【Ｙ方向】");
    default: return QStringLiteral("ﾏｳｽ角【ｏｆｆ】");
  }
}

QString LayerCaption(uint8_t Mode) {
  return Mode == 1 ? QStringLiteral("ﾚｲﾔ【元のレイヤ】") : QStringLiteral("ﾚｲﾔ【書込レイヤ】");
}

}  // namespace

// Scale and angle survive this; ResetRememberedValues is what puts them back.
void TCmdShape::CategoryChosen(TCommandContext&, bool) {
  // A shape of an earlier visit is not placed again without the browser.
  Source.Clear();
  SourceLeftOut = 0;
}

void TCmdShape::ResetRememberedValues() {
  ShapeScale = {1, 1};
  ShapeAngle = 0;
}

// Gives the 14 menus with their starting captions: four of the registration and five for each
// placing level, for level 2 the numbers 2, 20, 26, 23 and 24. The steps below set the same menus
// with the current captions and values, so a changed wording or number has to be changed in both
// places.
std::vector<TCommandMenu> TCmdShape::Menus() const {
  std::vector<TCommandMenu> All{
      {1, {}, true, "◆図形登録範囲　始点ﾏｳｽ指示◆　(L)線類 /(R)線類＋文字", NoInputValues},
      {11, {"", ""}, true, "◆線類◆　終点指示(L) / 範囲確定(R)", NoInputValues},
      {111, {"", "", "範囲確定", "限定パネル【使用する】"}, true, "◆移動　追加・除外データ指示◆ 線類(L) / 文字(R)",
       NoInputValues},
      {1113, {"", ""}, true, "◆図形登録◆　登録原点指示◆ 任意(L) / 読取(R)", NoInputValues}};
  for (const int32_t Level : {2, 3}) {
    All.push_back({Level, {"", "", "倍率指定", "角度", "90度毎", "ﾏｳｽ角【ｏｆｆ】", "反転", "ﾚｲﾔ【書込レイヤ】"}, true,
                   "◆貼付位置指示◆ 任意(L) / 読取(R)", NoInputValues});
    All.push_back({Level * 10, {"", "", "同図形別処理", "他図形読込"}, true, "◆貼付位置指示◆ 任意(L) / 読取(R)",
                   NoInputValues});
    All.push_back({Level * 10 + 6, {"", ""}, true, "◆ﾏｳｽ角Ｘ方向◆指示◆ 任意(L) / 読取(R)", NoInputValues});
    All.push_back({Level * 10 + 3, {"元の大きさ (L)"}, true, "図形倍率(X ,Y) =", {1, 1}});
    All.push_back({Level * 10 + 4, {"０度 (L)", "ﾏｳｽ角 (R)"}, true, "図形角度 =", {0}});
  }
  return All;
}

// PickedIndex other than 3 counts as the shape file level, so the menu numbers built from this
// result stay within the 2x and 3x families.
int32_t TCmdShape::PlacingLevel(const TCommandContext& Context) {
  return Context.State.PickedIndex == 3 ? 3 : 2;
}

// RegisterStep returns false for an index it does not know, which leaves the placing indexes to
// PlaceStep.
void TCmdShape::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  if (RegisterStep(Context, Click)) return;
  PlaceStep(Context, Click);
}

bool TCmdShape::PlaceStep(TCommandContext& Context, const TItemClick& Click) {
  const int32_t I = Click.Index;
  if (I == 2 || I == 3) {
    StartPlacing(Context, I == 3);
    return true;
  }
  // 1000 and -1000 answer the AngleInput that NumberStep starts. They are tested before the
  // decoding below, which would read 1000 as level 100 and drop it.
  if (I == 1000) {
    // The angle the mouse gave.
    ShapeAngle = Click.Value1;
    Context.State.CmdOption = kMouseAngleOff;
    Rebuild(Context);
    ResumePreview(Context);
    return true;
  }
  // No angle came from the mouse: the angle prompt returns, this time without its Esc item.
  if (I == -1000) {
    ShowNumberLevel(Context, PlacingLevel(Context) * 10 + 4, false);
    return true;
  }
  // An index is the menu level times ten plus the item, negative for Esc on that level. 21 is item
  // 1 of level 2, 201 item 1 of level 20, and 230 is item 0 of level 23, the typed values.
  const int32_t Level = (I < 0 ? -I : I) / 10;
  const int32_t Tag = (I < 0 ? -I : I) % 10;
  if (I < 0) {
    const int32_t EscLevel = -I;
    if (EscLevel == 2 || EscLevel == 3) EscapePlacing(Context);
    if (EscLevel == 20 || EscLevel == 30) EscapePlaced(Context);
    // Esc at the direction point drops the lock but keeps CmdOption, so the next click at the
    // paste prompt sets a new base point.
    if (EscLevel == 26 || EscLevel == 36) {
      ReleaseLock(Context);
      ShowPastePrompt(Context);
    }
    // Esc at a scale or angle prompt (23, 24, 33, 34) resumes with the old values. The test of the
    // tens keeps out level 3, which also ends in 3.
    if (EscLevel % 10 == 3 || EscLevel % 10 == 4) {
      if (EscLevel / 10 == 2 || EscLevel / 10 == 3) ResumePreview(Context);
    }
    return true;
  }
  if (Level == 2 || Level == 3 || Level == 20 || Level == 30 || Level == 26 || Level == 36) {
    if (Tag == 1 || Tag == 2) {
      PlaceClick(Context, Level, Tag == 2);
      return true;
    }
    return OptionStep(Context, Level, Tag);
  }
  return NumberStep(Context, Level, Tag, Click);
}

// PickedIndex is set before Load because the prompt takes its level from it. With no shape loaded,
// a waiting macro gets its answer first; without one the top menu returns.
void TCmdShape::StartPlacing(TCommandContext& Context, bool Jwc) {
  Context.State.PickedIndex = Jwc ? 3 : 2;
  if (Load(Context, Jwc)) {
    ShowPastePrompt(Context);
  } else if (!EndMacroShape(Context, false)) {
    Context.State.CmdMode = 0;
    ShowTopMenu(Context, Category, false);
  }
}

// The lists are read into locals, so a cancelled browser or an unreadable file leaves the previous
// Source as it was. Only a usable shape replaces it, releases an earlier lock and switches the
// floating mode on.
bool TCmdShape::Load(TCommandContext& Context, bool Jwc) {
  std::array<TMvkItems, 10> Lists;
  if (!Context.Host->ChooseShape(Jwc, Lists)) return false;
  TShapeSource Chosen;
  const int Skipped = Chosen.Take(std::move(Lists));
  // A file the preview could not read gives nothing to place.
  if (Chosen.Empty()) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("図形データが読み込めません"));
    return false;
  }
  ReleaseLock(Context);
  Source = std::move(Chosen);
  SourceLeftOut = Skipped;
  Rebuild(Context);
  Context.State.CmdOption = kMouseAngleOff;
  Context.State.CmdMode = kFloatingMode;
  Context.State.RubberMode = 1;
  return true;
}

// Starts from Source each time, so scale and angle are totals and do not add up over repeated
// calls.
void TCmdShape::Rebuild(TCommandContext& Context) {
  Source.FillFloatingCopy(Context.Host->Canvas(), ShapeScale, ShapeAngle);
}

void TCmdShape::ShowPastePrompt(TCommandContext& Context) {
  const TCommandState& S = Context.State;
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("倍率指定"), QStringLiteral("角度"),
                         QStringLiteral("90度毎"), MouseAngleCaption(S.CmdOption), QStringLiteral("反転"),
                         LayerCaption(S.CopyLayerMode)},
                        true, QStringLiteral("◆貼付位置") + QString::fromUtf8(kPlaceSuffix), NoInputValues,
                        PlacingLevel(Context));
}

void TCmdShape::Preview(TCommandContext& Context, bool Erase) {
  TCommandState& S = Context.State;
  if (Erase) {
    if (S.CmdMode == kFloatingMode) EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
    return;
  }
  // The next mouse move draws the shape afresh where the pointer is.
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
}

// Counterpart of ShowNumberLevel: it turns KeyPreview on again and restores the floating mode that
// was cleared for the prompt.
void TCmdShape::ResumePreview(TCommandContext& Context) {
  Context.State.KeyPreview = true;
  ShowPastePrompt(Context);
  Context.State.CmdMode = kFloatingMode;
  Preview(Context, false);
}

// With the mouse angle off a click places at once. With it on, the click at level 2 or 20 becomes
// the base point and opens level 26, whose click then places the turned shape.
void TCmdShape::PlaceClick(TCommandContext& Context, int32_t Level, bool Right) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadPickedEntity(Context, Right, false, P)) return;
  const bool Placing = Level < 10;
  if (S.CmdOption != kMouseAngleOff && Level % 10 != 6) {
    // The first click fixes the base point; the shape turns with the mouse.
    if (!Placing) {
      S.CmdMode = kFloatingMode;
    } else {
      Preview(Context, true);
    }
    Context.Host->Canvas().SetDirectionLock(P, TFPoint{0, 0}, S.CmdOption);
    S.CurrentPoint = P;
    S.RubberMode = 1;
    Context.MenuP.SetMenu({QString(), QString()}, true,
                          (S.CmdOption == kMouseAngleY ? QStringLiteral("◆ﾏｳｽ角Ｙ方向◆")
                                                       : QStringLiteral("◆ﾏｳｽ角Ｘ方向◆")) +
                              QString::fromUtf8(kPlaceSuffix),
                          NoInputValues, PlacingLevel(Context) * 10 + 6);
    return;
  }
  Place(Context, P, Placing || Level % 10 == 6);
}

// FromPlacing tells that a preview may be on screen; RubberMode 1 means none is drawn yet, so
// there is nothing to take off. A refused placement returns before the step is closed and leaves
// the menu level unchanged for another try.
void TCmdShape::Place(TCommandContext& Context, TFPoint P, bool FromPlacing) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // At the placed level no preview is shown; from the direction level the
  // preview goes off turned as the mouse showed it.
  if (FromPlacing && S.RubberMode != 1) Canvas.DragSelection(P, true);
  S.RubberMode = 1;
  int Counts[10] = {};
  // A shape goes in whole: placed where any part would make no shape it is
  // refused, to be placed elsewhere.
  if (!Canvas.CommitCopies(P, 4, Counts, S.CopyLayerMode == 1, false)) {
    RefuseOutOfShape(QStringLiteral("配置"), Canvas.LeftOutShapes());
    return;
  }
  ReportSkippedShapes(SourceLeftOut);
  Canvas.ScreenChanged();
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    if (Counts[Kind] != 0) Context.Host->UpdateCounters(Counts[Kind], Kind);
  }
  const bool Closed = CloseCommandStep(Context, QStringLiteral("図形貼付"));
  Context.Host->RefreshGroupMarks();
  Context.Host->RefreshLayerGrid();
  // The preview stops but Source and the floating copy remain, so another click at the placed
  // level pastes the same shape again. A macro's interrupt ends here instead and never reaches
  // that menu.
  S.CmdMode = 0;
  if (EndMacroShape(Context, Closed)) return;
  const int32_t Level = PlacingLevel(Context) * 10;
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("同図形別処理"), QStringLiteral("他図形読込")}, true,
                        QStringLiteral("◆貼付位置") + QString::fromUtf8(kPlaceSuffix), NoInputValues, Level);
}

// Levels 20 and up are the placed menus, with items 3 and 4 only; the direction levels 26 and 36
// have no options.
bool TCmdShape::OptionStep(TCommandContext& Context, int32_t Level, int32_t Tag) {
  TCommandState& S = Context.State;
  if (Level >= 20) {
    if (Level % 10 != 0) return false;
    if (Tag == 3) {
      // The same shape follows the mouse again, free of an earlier base.
      ReleaseLock(Context);
      S.CmdMode = kFloatingMode;
      ShowPastePrompt(Context);
      Context.Host->NudgeCursor();
    }
    if (Tag == 4) LoadAnother(Context);
    return true;
  }
  switch (Tag) {
    case 3: case 4:
      // Erased first, since Preview does nothing once CmdMode is 0.
      Preview(Context, true);
      S.CmdMode = 0;
      ShowNumberLevel(Context, Level * 10 + Tag, true);
      return true;
    case 5:
      Preview(Context, true);
      S.CmdOption = kMouseAngleOff;
      ShapeAngle += 90;
      // One turn is taken off at most: 300 becomes 390 and then 30, while a typed 800 becomes 890
      // and then 530.
      if (ShapeAngle >= 360) ShapeAngle -= 360;
      Rebuild(Context);
      ShowPastePrompt(Context);
      Preview(Context, false);
      return true;
    case 6:
      // Cycles 3, 4, 5 and back to 3. The lock itself is not set until the next placing click.
      S.CmdOption = S.CmdOption >= kMouseAngleY ? kMouseAngleOff : S.CmdOption + 1;
      Context.MenuP.SetItemCaption(6, MouseAngleCaption(S.CmdOption));
      return true;
    case 7:
      Preview(Context, true);
      S.CmdOption = kMouseAngleOff;
      // The mirror changes Source itself, unlike scale and angle, so it lasts until another shape
      // is loaded.
      Source.MirrorX();
      Rebuild(Context);
      ShowPastePrompt(Context);
      Preview(Context, false);
      return true;
    case 8:
      S.CopyLayerMode = static_cast<uint8_t>((S.CopyLayerMode + 1) % 2);
      Context.MenuP.SetItemCaption(8, LayerCaption(S.CopyLayerMode));
      return true;
    default: return false;
  }
}

// NoNegative and AllowZero are set on both paths because the menu panel is shared: a scale must be
// above zero, an angle may be zero or negative.
void TCmdShape::ShowNumberLevel(TCommandContext& Context, int32_t Level, bool WithEsc) {
  Context.State.KeyPreview = false;
  if (Level % 10 == 3) {
    Context.MenuP.NoNegative = true;
    Context.MenuP.AllowZero = false;
    Context.MenuP.SetMenu({QStringLiteral("元の大きさ (L)")}, WithEsc, QStringLiteral("図形倍率(X ,Y) ="),
                          {ShapeScale.X, ShapeScale.Y}, Level);
    OfferCalculator(Context, 2);
    return;
  }
  Context.MenuP.NoNegative = false;
  Context.MenuP.AllowZero = true;
  Context.MenuP.SetMenu({QStringLiteral("０度 (L)"), QStringLiteral("ﾏｳｽ角 (R)")}, WithEsc,
                        QStringLiteral("図形角度 ="), {ShapeAngle}, Level);
  OfferCalculator(Context, 1);
}

// Item 0 carries typed values, the other items are the buttons. A refused value returns true
// without touching the menu, so the prompt stays open.
bool TCmdShape::NumberStep(TCommandContext& Context, int32_t Level, int32_t Tag, const TItemClick& Click) {
  TCommandState& S = Context.State;
  const int32_t Kind = Level % 10;
  if ((Level / 10 != 2 && Level / 10 != 3) || (Kind != 3 && Kind != 4)) return false;
  if (Kind == 3 && Tag == 0) {
    // Two factors the shape can take; anything else is refused, with the
    // reason, where it was typed.
    if (!IsTypedScale(Click.Value1) || !IsTypedScale(Click.Value2)) {
      shapecmd::OutOfRange();
      return true;
    }
    ShapeScale = TFPoint{static_cast<float>(Click.Value1), static_cast<float>(Click.Value2)};
  } else if (Kind == 3 && Tag == 1) {
    ShapeScale = TFPoint{1, 1};
  } else if (Kind == 4 && (Tag == 0 || Tag == 1)) {
    if (Tag == 0 && !std::isfinite(static_cast<double>(Click.Value1))) {
      mvk::Beep();
      return true;
    }
    ShapeAngle = Tag == 0 ? Click.Value1 : 0;
    S.CmdOption = kMouseAngleOff;
  } else if (Kind == 4 && Tag == 2) {
    // The angle is measured with the mouse and arrives later as index 1000 or -1000, so nothing is
    // rebuilt yet.
    S.AngleInputState = 2;
    OperationsOf(Context).AngleInput(Context, 1);
    return true;
  } else {
    return false;
  }
  Rebuild(Context);
  ResumePreview(Context);
  return true;
}

void TCmdShape::LoadAnother(TCommandContext& Context) {
  if (Load(Context, PlacingLevel(Context) == 3)) {
    ShowPastePrompt(Context);
    Context.Host->NudgeCursor();
    return;
  }
  Context.State.CmdMode = 0;
  ShowTopMenu(Context, Category, false);
}

// Esc while placing reopens the browser, except in a macro's interrupt, which ends with nothing
// placed.
void TCmdShape::EscapePlacing(TCommandContext& Context) {
  Preview(Context, true);
  ReleaseLock(Context);
  if (EndMacroShape(Context, false)) return;
  LoadAnother(Context);
}

// Goes back from the placed level to the floating preview of the same shape, with scale, angle and
// mouse angle option kept.
void TCmdShape::EscapePlaced(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Only the placement this command closed, never an older step.
  TakeBackCommittedStep(Context);
  if (S.CmdOption > kMouseAngleOff) ReleaseLock(Context);
  ShowPastePrompt(Context);
  Context.Host->Canvas().SetInputFlag(ifCopyPending, true);
  S.CmdMode = kFloatingMode;
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
}

// Calls the canvas only when one of the three lock bits is set; option -1 is the release.
void TCmdShape::ReleaseLock(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const uint8_t Locks = (1u << ifHorizontalLock) | (1u << ifVerticalLock) | (1u << ifAngleLock);
  if ((Canvas.InputFlags & Locks) != 0) Canvas.SetDirectionLock(TFPoint{0, 0}, TFPoint{0, 0}, -1);
}

// ---- the shape interrupt of line symbols ----

void TCmdShape::StartMacroShape(TCommandContext& Context, bool Jwc,
                                std::function<void(TCommandContext&, bool)> Return) {
  // Stored before StartPlacing, because a cancelled browser ends the interrupt at once and Return
  // then runs before this method comes back.
  MacroReturn = std::move(Return);
  StartInterrupt(Context.MenuP, Context.State, Category);
  StartPlacing(Context, Jwc);
}

// False means no macro is waiting and the caller goes on with its own menus.
bool TCmdShape::EndMacroShape(TCommandContext& Context, bool Placed) {
  if (!MacroReturn || Context.State.InterruptMode != Category) return false;
  // MacroReturn is emptied before the call, so Return may start another macro shape without its
  // new callback being wiped. The interrupted command's state is restored first for the same
  // reason: Return already works in it.
  auto Return = std::move(MacroReturn);
  MacroReturn = nullptr;
  Context.Host->Canvas().SetInputFlag(ifCopyPending, false);
  RestoreCommandState(Context.MenuP, Context.State);
  Return(Context, Placed);
  return true;
}
