// Diameter, radius and arc-length dimensions of category 27, and the plain
// value texts of measured lengths.

#include "commands/CmdDimension.h"
#include "commands/CmdDimensionSupport.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleDimension.h"
#include "operations/AngleInput.h"
#include "operations/MvkOperations.h"

using namespace dimension_steps;

namespace {

// These prompts repeat the texts of levels 3 to 32111, 5 and 51 in Menus(), so a change of wording
// has to be made in both places.
const char* const kCircCirclePrompt = "◆円寸法◆ 計測円ﾏｳｽ指示　円径(L) / 円周(R)";
const char* const kCircCirclePlacePrompt = "◆円径寸法◆ 寸法書込位置ﾏｳｽ指示";
const char* const kCircArcStartPrompt = "◆円周寸法◆ 測定始点ﾏｳｽ指示";
const char* const kCircArcEndPrompt = "◆円周寸法◆ 測定終点ﾏｳｽ指示";
const char* const kCircArcLeaderPrompt = "◆角度寸法◆　引出線開始位置マウス指示";
const char* const kCircArcPlacePrompt = "◆角度寸法◆　引出線書込み位置マウス指示";
const char* const kCircValueStartPrompt = "◆寸法値始点指示◆";
const char* const kCircValueEndPrompt = "◆寸法値終点指示◆ 測定止(L) / 連続測定(R)";
constexpr int32_t kCircAngleBand = kDimAngleBandMode;
constexpr int32_t kCircArcMadeMode = 38;
constexpr int32_t kCircPickMode = 28;
// CmdStep stages of an arc length in the order they are passed: second ray, leader start, leader
// position. CircEscape goes back through the same numbers.
constexpr int32_t kCircArcRays = 8, kCircArcLeader = 9, kCircArcPosition = 10;

// Whatever is not dkRadius counts as a diameter, here and in the toggle of code 313.
const char* CircCircleKindCaption(uint8_t Kind) { return Kind == dkRadius ? "【半径】" : "【直径】"; }

void CircShowCircleLevel(TCommandContext& Context) {
  ShowDimLevel(Context, 31, kCircCirclePlacePrompt, {"", "", CircCircleKindCaption(DimensionCommandValues().CircleDimKind)});
}

// Back to the choice of a circle, the arc being measured let go.
void CircBackToCircles(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Taken off before CmdStep and CmdMode are cleared, since those still describe the band on the
  // screen.
  TakeOffBand(Context);
  TDimensionCommandValues& C = DimensionCommandValues();
  // The comparison guards the pointer: ItemClick checks PickedEntity2 against the drawing at each
  // click, but not PickedArc. A diameter pick never sets PickedEntity2, so nothing is unmarked for
  // it.
  if (C.PickedArc != nullptr && S.PickedEntity2 == C.PickedArc) ShowHeld(Context, *C.PickedArc, false);
  S.PickedEntity2 = nullptr;
  C.PickedArc = nullptr;
  S.CmdStep = 0;
  S.CmdMode = 0;
  ShowDimLevel(Context, 3, kCircCirclePrompt);
}

// Esc steps back one level while a circle dimension or an arc length is
// under way, as it does everywhere else in the command.
void CircEscape(TCommandContext& Context, int32_t Index) {
  // Each code leads to the level before it: -31 and -32 to 3, -321 to 32, -3211 to 321 and -32111
  // to 3211.
  TCommandState& S = Context.State;
  TDimensionCommandValues& C = DimensionCommandValues();
  if (Index == -31 || Index == -32) return CircBackToCircles(Context);
  TakeOffBand(Context);
  S.RubberMode = 1;
  if (Index == -321) {
    // The arc to measure is shown picked again, its start asked again.
    C.PickedArc = StillListed(Context, C.PickedArc, lkArcs);
    // The arc may have been deleted while its ends were being asked; then there is nothing to mark
    // and the choice of a circle starts over.
    if (C.PickedArc == nullptr) return CircBackToCircles(Context);
    ShowHeld(Context, *C.PickedArc, true);
    S.PickedEntity2 = C.PickedArc;
    S.CmdStep = 0;
    S.CmdMode = kCircPickMode;
    return ShowDimLevel(Context, 32, kCircArcStartPrompt);
  }
  // The rays (−3211) or the leader (−32111) follow the pointer again.
  S.CmdStep = Index == -3211 ? kCircArcRays : kCircArcLeader;
  ShowDimLevel(Context, Index == -3211 ? 321 : 3211, Index == -3211 ? kCircArcEndPrompt : kCircArcLeaderPrompt);
  Context.Host->NudgeCursor();
}

}  // namespace

// Returns false for codes of other items, which lets ItemClick go on to EditStep.
bool TCmdDimension::CircleStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 3: ShowDimLevel(Context, 3, kCircCirclePrompt); return true;
    case 31: case 32: PickCircle(Context, Index == 32); return true;
    case 313: {
      // The band is removed before the kind flips, so that it goes as it was drawn. Kind is a
      // reference into the shared values, so the choice also holds for the next circle.
      TakeOffBand(Context);
      uint8_t& Kind = DimensionCommandValues().CircleDimKind;
      Kind = Kind == dkRadius ? dkDiameter : dkRadius;
      CircShowCircleLevel(Context);
      return true;
    }
    case 311: case 312: PlaceCircleDimension(Context); return true;
    case 321: case 322: ArcLengthStart(Context); return true;
    case 3211: case 3212: ArcLengthEnd(Context); return true;
    case 32111: case 32112: ArcLengthLeader(Context); return true;
    case 321111: case 321112: ArcLengthPlace(Context); return true;
    case -31: case -32: case -321: case -3211: case -32111: CircEscape(Context, Index); return true;
    case -3:
      S.CmdMode = 0;
      ShowTopMenu(Context, kCategory, false);
      return true;
    case 5: ShowDimLevel(Context, 5, kCircValueStartPrompt); return true;
    case 51: case 52: ValueTextStart(Context); return true;
    case 511: case 512: ValueTextEnd(Context, Index == 512); return true;
    case -51: ValueTextEsc(Context, true); return true;
    case -5: ValueTextEsc(Context, false); return true;
    default: return false;
  }
}

// Both uses store the arc in the shared values, but only an arc length marks it and puts it in
// PickedEntity2. CircBackToCircles relies on that difference.
void TCmdDimension::PickCircle(TCommandContext& Context, bool ArcLength) {
  TCommandState& S = Context.State;
  const TPicked Picked = PickAt(Context, S.MousePixel, lkArcs);
  // An ellipse has no one radius: neither a diameter nor an arc length of
  // a circle would state its size, so it cannot be measured here.
  if (!Picked || !IsCircular(*Picked.Data)) {
    ReportNothingRead();
    return;
  }
  TDimensionCommandValues& C = DimensionCommandValues();
  C.PickedArc = Picked.Data;
  S.RubberMode = 1;
  if (!ArcLength) {
    S.CmdMode = kCircleDimMode;
    return CircShowCircleLevel(Context);
  }
  ShowHeld(Context, *Picked.Data, true);
  S.PickedEntity2 = Picked.Data;
  S.CmdMode = kCircPickMode;
  ShowDimLevel(Context, 32, kCircArcStartPrompt);
}

void TCmdDimension::PlaceCircleDimension(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TakeOffBand(Context);
  TDimensionCommandValues& C = Values(Context);
  // Looked up again because the arc may have been deleted between the pick and this click.
  C.PickedArc = StillListed(Context, C.PickedArc, lkArcs);
  // The pointer's last position, not the click: the band showed it there.
  if (CircleDimension(Context.Host->Canvas(), S, S.CurrentPoint, true) != nullptr) CloseDimensionStep(Context, "円寸法");
  // Whether or not a dimension was made, the command returns to the choice of a circle.
  S.CmdMode = 0;
  S.RubberMode = 1;
  ShowDimLevel(Context, 3, kCircCirclePrompt);
}

// StartPoint and SecondEndPoint play the parts they have in SecondLine: the vertex, here the arc's
// own position, and a point on the first ray. A failed read leaves the arc marked and the level
// waiting.
void TCmdDimension::ArcLengthStart(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadAtPointer(Context, ClickIndex, P)) return;
  TDimensionCommandValues& C = DimensionCommandValues();
  if (C.PickedArc == nullptr) return CircBackToCircles(Context);
  ShowHeld(Context, *C.PickedArc, false);
  S.StartPoint = C.PickedArc->GetPos();
  S.AngleInputState = 5;
  S.SecondEndPoint = P;
  S.CmdStep = kCircArcRays;
  S.CmdMode = kCircAngleBand;
  S.RubberMode = 1;
  ShowDimLevel(Context, 321, kCircArcEndPrompt);
}

void TCmdDimension::ArcLengthEnd(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TFPoint Q;
  if (!ReadAtPointer(Context, ClickIndex, Q)) return;
  TakeOffBand(Context);
  S.AngleDimPointB = Q;
  // The first ray goes through the point ArcLengthStart left in SecondEndPoint, the second through
  // Q, so that field must not be changed between the two steps.
  AngleInputResult() = SetAngleDimensionRays(S, S.SecondEndPoint, Q);
  S.CmdStep = kCircArcLeader;
  S.RubberMode = 1;
  ShowDimLevel(Context, 3211, kCircArcLeaderPrompt);
}

// Fixes only where the leader starts; the dimension itself is built by ArcLengthPlace from the
// next click.
void TCmdDimension::ArcLengthLeader(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TFPoint R;
  if (!ReadAtPointer(Context, ClickIndex, R)) return;
  TakeOffBand(Context);
  SetAngleDimensionLeaderStart(S, R);
  S.CmdStep = kCircArcPosition;
  S.RubberMode = 1;
  ShowDimLevel(Context, 32111, kCircArcPlacePrompt);
}

void TCmdDimension::ArcLengthPlace(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TakeOffBand(Context);
  TDimensionCommandValues& C = Values(Context);
  // Two checks in one: the arc must still be in the list, and it must be a TMvkArc, because the
  // pick is held as a more general type that the radius is not read from.
  const auto* Arc = dynamic_cast<const TMvkArc*>(StillListed(Context, C.PickedArc, lkArcs));
  if (Arc == nullptr) return CircBackToCircles(Context);
  TAngleDimensionValues V;
  V.Settings = C.Values.Settings;
  V.InvScale = C.Values.InvScale;
  // The rays alone give only an angle, and the radius makes it a length: a quarter turn at radius
  // 100 is about 157.08.
  V.ArcRadius = Arc->GetRadius();
  if (MakeAngleDimension(Context.Host->Canvas(), S, V, PointerPoint(Context), true, dkArcLength) != nullptr) {
    CloseDimensionStep(Context, "円周寸法");
  }
  S.PickedEntity2 = nullptr;
  // Set after CloseDimensionStep and also when nothing was built, so these values stand at level 3
  // in either case. Unlike after a diameter, CmdMode is not 0 there; code -3 clears it on the way
  // out.
  S.CmdStep = kAngleUseStep;
  S.CmdMode = kCircArcMadeMode;
  S.RubberMode = 1;
  ShowDimLevel(Context, 3, kCircCirclePrompt);
}

void TCmdDimension::ValueTextStart(TCommandContext& Context) {
  TFPoint P;
  if (!SnapAtPointer(Context, P)) return;
  Context.State.StartPoint = P;
  // A new chain starts its count at 0, so that Esc no longer takes back a text of the chain
  // before.
  DimensionCommandValues().ValueTextsPlaced = 0;
  ShowDimLevel(Context, 51, kCircValueEndPrompt);
}

// Writes the length between StartPoint and the clicked point as a text. A failed snap or an empty
// result returns before the start point moves, so the end can be given again.
void TCmdDimension::ValueTextEnd(TCommandContext& Context, bool Continue) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!SnapAtPointer(Context, P)) return;
  S.CurrentPoint = P;
  S.CurrentTextKind = Context.Host->ToolTextKind();
  TDimensionCommandValues& C = Values(Context);
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  bool Outside = false;
  std::unique_ptr<TMvkText> Text = FormatDimValue(Canvas, C.Values, S.StartPoint, P, {}, dkValueText, dpAbove, Outside);
  if (!Text) return;
  // A value text is an ordinary text in the text kind's own colour.
  Text->Color = Canvas.CharSets[static_cast<std::size_t>(std::clamp(S.CurrentTextKind, 0, 12))].Color;
  // The plain pointer is taken before the move, because the list owns the text afterwards while
  // drawing and logging still need it.
  TMvkText* Made = Text.get();
  Canvas.DocLists[lkTexts]->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Text));
  Canvas.DrawData(*Made, dmNormal);
  Canvas.LogChange(Made, ckAdded, lkTexts);
  Canvas.ScreenChanged();
  if (CommitCommandStep(Context, QStringLiteral("寸法値書込"))) Context.Host->UpdateCounters(1, lkTexts);
  ++C.ValueTextsPlaced;
  S.RubberMode = 1;
  // The old start is saved for Esc before the end becomes the new start. Right clicks at 5 and 9
  // after a start at 0 measure 0 to 5, then 5 to 9, and leave 5 saved here.
  C.DimValueStart = S.StartPoint;
  S.StartPoint = P;
  if (Continue) return ShowDimLevel(Context, 51, kCircValueEndPrompt);
  ShowDimLevel(Context, 5, kCircValueStartPrompt);
}

// With no text placed, Esc goes back one level, from 51 to 5 or from 5 to the top menu. Otherwise
// it takes back the newest step and the level stays.
void TCmdDimension::ValueTextEsc(TCommandContext& Context, bool AtEnd) {
  TDimensionCommandValues& C = DimensionCommandValues();
  if (C.ValueTextsPlaced == 0) {
    if (AtEnd) return ShowDimLevel(Context, 5, kCircValueStartPrompt);
    return ShowTopMenu(Context, kCategory, false);
  }
  TakeBackCommittedStep(Context);
  // Set to 0 and not counted down, because only one earlier start is saved: one Esc takes back one
  // text, and the next one leaves the level.
  C.ValueTextsPlaced = 0;
  // The chain resumes where the removed text began: after 0, 5, 9 the start returns from 9 to 5.
  // At level 5 the start is asked anew, so it needs no restoring.
  if (AtEnd) Context.State.StartPoint = C.DimValueStart;
}
