// Linear dimensions of category 27: chains from an extension line or a
// start point, the free two-point dimension, moving a dimension line and
// changing a definition point.

#include <cmath>

#include "commands/CmdDimension.h"
#include "commands/CmdDimensionSupport.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/LineBand.h"
#include "operations/MvkOperations.h"
#include "platform/UiServices.h"

using namespace dimension_steps;

namespace {

const char* const kLinExtensionEndPrompt = "◆引出線の終点指示◆ 任意(L) / 読取(R)";
const char* const kLinDirectionPrompt = "◆寸法 任意測定方向指定◆ 方向線指示(L) / 方向点第１点指示(R)";
const char* const kLinDirectionSecondPrompt = "◆寸法 任意測定方向指定◆ 方向点第２点指示";
const char* const kLinChainDirectionPrompt = "◆寸法 任意測定方向指定◆ 方向線指示(L) / 方向点第２点指示(R)";
const char* const kLinFirstMeasuredPrompt = "◆寸法作成◆　開始測定点ﾏｳｽ指示";
const char* const kLinStartAgainPrompt = "◆寸法測定始点指示◆";
const char* const kLinNextMeasuredPrompt = "◆寸法測定終点指示◆ 測定止(L) / 連続測定(R)";
const char* const kLinStoppedPrompt = "◆寸法測定始点指示◆ 別寸法(L) / 続き(R)";
const char* const kLinPresetPrompt = "◆寸法作成◆　開始測定点ﾏｳｽ指示(L)　／　離れ基準点指示(R)";
const char* const kLinWriteDirectionPrompt = "◆寸法書込方向ﾏｳｽ指示◆";
const char* const kLinAnyDirection = "任意測定方向指定";
const char* const kLinTwoPointPlacePrompt = "◆任意２点寸法作成◆　寸法位置ﾏｳｽ指示";
const char* const kLinMoveLinePrompt = "◆寸法線移動◆　寸法線ﾏｳｽ指示";
const char* const kLinMovePlacePrompt = "◆寸法線移動◆　寸法位置ﾏｳｽ指示";
const char* const kLinDefinitionPrompt = "◆定義点変更◆　寸法の引出線ﾏｳｽ指示";
const char* const kLinDefinitionPlacePrompt = "◆定義点変更◆　変更後の位置ﾏｳｽ指示";

// An option outside 0 to 2 falls back to the first caption, so 5 reads as 【指示点】.
const char* LinKindCaption(int32_t Option) {
  static const char* const Captions[] = {"【指示点】", "【横寸法】", "【縦寸法】"};
  return Captions[Option >= 0 && Option < 3 ? Option : 0];
}
const char* LinDirectionCaption(int32_t Option) {
  static const char* const Captions[] = {"【任意】方向", "【Ｘ軸】方向", "【Ｙ軸】方向"};
  return Captions[Option >= 0 && Option < 3 ? Option : 0];
}

// Option 0 leaves the extension line free. Other values hold it to the angle stored by
// LinSetMeasuringDirection, which sets the option to 1 for this purpose.
int32_t LinExtensionBandMode(const TCommandState& S) { return S.CmdOption == 0 ? kLineBandFree : kLineBandFixed; }

// The measuring direction: the extension lines run square to it.
void LinSetMeasuringDirection(TCommandState& S, Extended Radians) {
  // Radians become degrees and are turned by a right angle. A measuring direction of 0 gives 90,
  // so the extension lines stand upright; a direction of pi/4 gives 45 + 90 = 135.
  LineToolState().SpecifiedAngle = Radians * 180 / PiExt + 90;
  S.CmdOption = 1;
}

// The current extension line moved across itself through P.
void LinMoveExtensionThrough(TCommandState& S, TFPoint P) {
  // StartPoint has to follow the end of the extension line. NextMeasured keeps the same pairing
  // after each dimension, and the next band starts from there.
  const auto [Origin, End] = ParallelExtension(S, P);
  S.SecondPoint = Origin;
  S.SecondEndPoint = End;
  S.StartPoint = End;
}

// The dimensions marked for a definition-point change are let go.
void LinUnmarkDimensions(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.ClearWorkingMarks();
  Canvas.ScreenChanged();
}

}  // namespace

// The third item arrives as 1113 and ends the chain. NextMeasured offers it once a dimension has
// been made; the other callers show the level without it. The two empty captions keep the finish
// item in third place.
void TCmdDimension::ShowChainEnd(TCommandContext& Context, bool WithFinish, const char* Prompt) {
  if (WithFinish) {
    ShowDimLevel(Context, 111, Prompt, {"", "", "測定終了"});
  } else {
    ShowDimLevel(Context, 111, Prompt);
  }
}

// Variant 0: after a chain was stopped; 1: after "測定終了"; 2: the long
// prompt of the panel's presets and of Esc at 101/102.
void TCmdDimension::ShowChainStart(TCommandContext& Context, int Variant) {
  if (Variant == 2) return ShowDimLevel(Context, 10, kLinPresetPrompt);
  // The third item arrives as 103 and takes up the stopped chain with the extension line still
  // held in the state. The presets' form of the level does not offer it.
  ShowDimLevel(Context, 10, Variant == 0 ? kLinStoppedPrompt : kLinStartAgainPrompt, {"", "", "測定継続"});
}

// Indexes are built as level times ten plus the button or menu item: from level 111, a left click
// gives 1111, a right click 1112 and the third item 1113. The negative level is Esc. A result of
// false says that the index is not a linear step.
bool TCmdDimension::LinearStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 1: case 2: StartExtension(Context, Index == 2); return true;
    case 11: case 12: EndExtension(Context, Index == 12); return true;
    case 13:
      TakeOffBand(Context);
      S.CmdMode = 0;
      ShowDimLevel(Context, 13, kLinDirectionPrompt);
      return true;
    case 131: DirectionByLine(Context, kLineBandFixed, 1); return true;
    case 132: {
      TFPoint P;
      if (!SnapAtPointer(Context, P)) return true;
      // The first point is kept apart from StartPoint, so the extension line's start survives the
      // detour through the direction levels.
      DimensionCommandValues().DimDirectionPoint = P;
      ShowDimLevel(Context, 132, kLinDirectionSecondPrompt);
      return true;
    }
    case 1321: case 1322: DirectionByPoints(Context, kLineBandFixed, 1); return true;
    case -13: case -132:
      // Back to the extension line with the direction it had.
      S.CmdMode = LinExtensionBandMode(S);
      S.RubberMode = 1;
      ShowDimLevel(Context, 1, kLinExtensionEndPrompt, {"", "", kLinAnyDirection});
      return true;
    case -1:
      TakeOffBand(Context);
      S.CmdMode = 0;
      ShowTopMenu(Context, kCategory, false);
      return true;
    case -11:
      TakeOffBand(Context);
      // EndExtension has moved StartPoint to the far end of the extension line, so the start is
      // fetched from the copy made in StartExtension. Flag 0x02 is set again as it was there.
      S.StartPoint = DimensionCommandValues().DimChainStart;
      S.InputOptionFlags |= 0x02;
      S.CmdMode = LinExtensionBandMode(S);
      ShowDimLevel(Context, 1, kLinExtensionEndPrompt, {"", "", kLinAnyDirection});
      Context.Host->NudgeCursor();
      return true;
    case 111: case 112: FirstMeasured(Context); return true;
    case 1111: case 1112: NextMeasured(Context, Index == 1112); return true;
    case 1113: StopChain(Context); return true;
    case 103:
      S.CmdMode = kDimParallelMode;
      // With this step value Esc goes back to the first measured point and does not take a
      // dimension back.
      S.CmdStep = kChainWaitsStep;
      S.RubberMode = 1;
      ShowChainEnd(Context, false, kLinNextMeasuredPrompt);
      return true;
    case -111: case -10: EscInChain(Context, Index); return true;
    case 101: case 102: StartFromPoint(Context, Index == 102); return true;
    // 1011 and 1012 come from level 101, 1021 and 1022 from level 102; comparing with 1020 tells
    // the two apart.
    case 1011: case 1012: case 1021: case 1022: ChainDirection(Context, Index < 1020); return true;
    case 1013: case 1023:
      TakeOffBand(Context);
      S.CmdMode = 0;
      ShowDimLevel(Context, Index, kLinChainDirectionPrompt);
      return true;
    case 10131: DirectionByLine(Context, kDimDirectionMode, 101); return true;
    case 10231: DirectionByLine(Context, kDimDirectionMode, 102); return true;
    case 10132: DirectionByPoints(Context, kDimDirectionMode, 101); return true;
    case 10232: DirectionByPoints(Context, kDimDirectionMode, 102); return true;
    case -1013: case -1023:
      // The angle is not touched, so the direction band returns as it was before the choice was
      // opened.
      S.CmdMode = kDimDirectionMode;
      S.RubberMode = 1;
      ShowDimLevel(Context, Index == -1013 ? 101 : 102, kLinWriteDirectionPrompt, {"", "", kLinAnyDirection});
      return true;
    case -101: case -102:
      TakeOffBand(Context);
      S.CmdMode = 0;
      ShowChainStart(Context, 2);
      return true;
    case 2011: case 2012: TwoPointSecond(Context); return true;
    case 20111: case 20112: TwoPointPlace(Context, Index); return true;
    case 20113: CycleKind(Context, 2011); return true;
    case -2011:
      TakeOffBand(Context);
      S.CmdMode = 0;
      ShowTopMenu(Context, kCategory, false);
      return true;
    case -201: ShowTopMenu(Context, kCategory, false); return true;
    case 6: ShowDimLevel(Context, 6, kLinMoveLinePrompt); return true;
    case 61: case 62: PickToMove(Context); return true;
    case 611: case 612: PlaceMoved(Context, Index); return true;
    case 613: CycleKind(Context, 61); return true;
    case -61:
      // Back to the choice of the dimension to move; it stays where it is.
      TakeOffBand(Context);
      DimensionCommandValues().Replaced = nullptr;
      S.CmdMode = 0;
      S.RubberMode = 1;
      ShowDimLevel(Context, 6, kLinMoveLinePrompt);
      return true;
    case -6: ShowTopMenu(Context, kCategory, false); return true;
    case 7: ShowDimLevel(Context, 7, kLinDefinitionPrompt); return true;
    case 71: PickDefinitionPoint(Context); return true;
    case 711: case 712: MoveDefinitionPoint(Context); return true;
    case 713:
      // Runs 0, 1, 2 and back to 0. Only the caption is replaced, so level 71 and the marked
      // dimension stay as they are.
      S.CmdOption = (S.CmdOption + 1) % 3;
      Context.MenuP.SetItemCaption(3, QString::fromUtf8(LinDirectionCaption(S.CmdOption)));
      return true;
    case -71:
      LinUnmarkDimensions(Context);
      ShowDimLevel(Context, 7, kLinDefinitionPrompt);
      return true;
    case -7: ShowTopMenu(Context, kCategory, false); return true;
    default: return false;
  }
}

// A failed read leaves level and state unchanged, and the user can click again. The start is
// stored twice because StartPoint moves on with the chain, while DimChainStart stays for Esc at
// level 11.
void TCmdDimension::StartExtension(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadAtPointer(Context, Read ? 2 : 1, P)) return;
  S.StartPoint = P;
  DimensionCommandValues().DimChainStart = P;
  S.InputOptionFlags |= 0x02;
  S.CmdMode = LinExtensionBandMode(S);
  S.RubberMode = 1;
  ShowDimLevel(Context, 1, kLinExtensionEndPrompt, {"", "", kLinAnyDirection});
}

void TCmdDimension::EndExtension(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadAtPointer(Context, Read ? 2 : 1, P)) return;
  // The band is erased from the values in the state, so it has to go before the points change.
  TakeOffBand(Context);
  S.SecondPoint = S.StartPoint;
  // The end is computed by the routine that serves the band, while CmdMode is still the free or
  // fixed extension mode. The mode may therefore change only after this call.
  S.SecondEndPoint = LineRubberBand(Context.Host->Canvas(), S, Context.Host->InvScale(), P, lbCompute);
  // The length is kept for the chain: an extension line from (0,0) to (0,30) stores 30.
  S.DimOffsets[1] = FPointDistance(S.SecondPoint, S.SecondEndPoint);
  S.StartPoint = S.SecondEndPoint;
  S.RubberMode = 1;
  S.CmdMode = kDimParallelMode;
  ShowDimLevel(Context, 11, kLinFirstMeasuredPrompt);
}

// Serves the extension line (level 1) and the chain started from a point (levels 101 and 102);
// NextMode and Level lead back to whichever asked. If no line is hit, the level stays open for
// another click.
void TCmdDimension::DirectionByLine(TCommandContext& Context, int32_t NextMode, int32_t Level) {
  TCommandState& S = Context.State;
  const TPicked Picked = PickAt(Context, S.MousePixel, lkLines);
  if (!Picked) {
    ReportNothingRead();
    return;
  }
  const auto* Line = static_cast<const TMvkLine*>(Picked.Data);
  LinSetMeasuringDirection(S, FPointAngle(Line->GetPos(), Line->GetEndPos(), 2));
  S.CmdMode = NextMode;
  S.RubberMode = 1;
  ShowDimLevel(Context, Level, Level == 1 ? kLinExtensionEndPrompt : kLinWriteDirectionPrompt, {"", "", kLinAnyDirection});
}

void TCmdDimension::DirectionByPoints(TCommandContext& Context, int32_t NextMode, int32_t Level) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!SnapAtPointer(Context, P)) return;
  // The direction runs from the stored direction point to P. LinSetMeasuringDirection turns it by
  // 90 degrees before it is used for the extension line.
  LinSetMeasuringDirection(S, FPointAngle(DimensionCommandValues().DimDirectionPoint, P, 2));
  S.CmdMode = NextMode;
  S.RubberMode = 1;
  ShowDimLevel(Context, Level, Level == 1 ? kLinExtensionEndPrompt : kLinWriteDirectionPrompt, {"", "", kLinAnyDirection});
}

// Fixes the near side of the first dimension. The extension line must be moved through P before
// the gap is measured, because DimOffsets[0] is the distance from P to the moved origin.
void TCmdDimension::FirstMeasured(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!SnapAtPointer(Context, P)) return;
  TakeOffBand(Context);
  S.DimPoint1 = P;
  LinMoveExtensionThrough(S, P);
  S.DimOffsets[0] = FPointDistance(P, S.SecondPoint);
  S.CmdMode = kDimParallelMode;
  S.RubberMode = 1;
  // Ends the use of the flag that StartExtension set.
  S.InputOptionFlags &= static_cast<uint8_t>(~0x02);
  S.CmdStep = kChainWaitsStep;
  ShowChainEnd(Context, false, kLinNextMeasuredPrompt);
}

// Makes one dimension from DimPoint1 to P. The extension line through P is worked out first and
// handed to the engine in NextDimOrigin and NextDimEnd. On success the step is committed at once,
// so each dimension of a chain can be undone by itself.
void TCmdDimension::NextMeasured(TCommandContext& Context, bool Continue) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!SnapAtPointer(Context, P)) return;
  TakeOffBand(Context);
  S.DimPoint2 = P;
  TDimensionCommandValues& C = Values(Context);
  const auto [Origin, End] = ParallelExtension(S, P);
  C.NextDimOrigin = Origin;
  C.NextDimEnd = End;
  if (ChainNextDimension(Context.Host->Canvas(), S) == nullptr) {
    // Refused (the engine says why): the chain stays where it was, still
    // measuring from the same side, and Esc takes back the dimension
    // before it as it would have.
    S.RubberMode = 1;
    Context.Host->NudgeCursor();
    return;
  }
  CloseDimensionStep(Context, "寸法作成");
  // The next band starts at the end of the extension line that the chain has now reached.
  S.StartPoint = S.SecondEndPoint;
  S.RubberMode = 1;
  S.CmdStep = kJustCreatedStep;
  if (Continue) {
    // The far side becomes the near side of the next dimension: points at x = 0, 10 and 25 give
    // one dimension from 0 to 10 and one from 10 to 25.
    S.DimPoint1 = S.DimPoint2;
    ShowChainEnd(Context, true, kLinNextMeasuredPrompt);
  } else {
    S.CmdMode = 0;
    ShowChainStart(Context, 0);
    // Esc at level 10 takes this dimension back; CmdStep 0 says the chain
    // was stopped.
    S.CmdStep = 0;
  }
  Context.Host->NudgeCursor();
}

// Dimensions already made stay, since each was committed on its own. CmdStep 0 lets Esc at level
// 10 still take back the last one.
void TCmdDimension::StopChain(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TakeOffBand(Context);
  S.CmdStep = 0;
  S.CmdMode = 0;
  ShowChainStart(Context, 1);
}

// Esc has several outcomes. From the presets it leaves for the top menu. While the chain waits for
// its next point it returns to the first measured point. Otherwise it takes back the last
// dimension and waits for that point again.
void TCmdDimension::EscInChain(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  if (Index == -10 && S.CmdStep == kPresetStep) return ShowTopMenu(Context, kCategory, false);
  TakeOffBand(Context);
  if (S.CmdStep == kChainWaitsStep) {
    S.CmdStep = 0;
    S.CmdMode = kDimParallelMode;
    return ShowDimLevel(Context, 11, kLinStartAgainPrompt);
  }
  TDimensionCommandValues& C = DimensionCommandValues();
  // An undo in the meantime may have taken the dimension out of the document, so the stored
  // pointer is looked up in the list before it is used.
  TMvkSize* Last = StillListed(Context, C.LastDimension);
  if (Last == nullptr) {
    // Nothing of this chain is left to take back.
    S.CmdMode = 0;
    return ShowTopMenu(Context, kCategory, false);
  }
  // The chain's points are restored from the dimension first, because the next steps drop the
  // pointer and take the dimension out of the document.
  ChainStepBack(S, *Last);
  C.LastDimension = nullptr;
  TakeBackCommittedStep(Context);
  S.CmdMode = kDimParallelMode;
  // As the chain now waits, another Esc goes to level 11 and does not take back a second
  // dimension.
  S.CmdStep = kChainWaitsStep;
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
  ShowChainEnd(Context, false, kLinNextMeasuredPrompt);
}

void TCmdDimension::StartFromPoint(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!SnapAtPointer(Context, P)) return;
  S.StartPoint = P;
  // The right button has two meanings at level 10. After the presets P is a reference point for
  // the offset and a direction is asked for; after a stopped chain it continues that chain.
  if (Right && S.CmdStep != kPresetStep) {
    // "続き": the last chain goes on from this point.
    S.DimPoint1 = P;
    LinMoveExtensionThrough(S, P);
    S.CmdMode = kDimParallelMode;
    S.RubberMode = 1;
    S.CmdStep = kChainWaitsStep;
    return ShowChainEnd(Context, false, kLinNextMeasuredPrompt);
  }
  S.DimPoint1 = P;
  S.InputOptionFlags |= 0x03;
  // An angle left from earlier use would otherwise steer the new direction band.
  LineToolState().SpecifiedAngle = 0;
  S.CmdMode = kDimDirectionMode;
  S.RubberMode = 1;
  ShowDimLevel(Context, Right ? 102 : 101, kLinWriteDirectionPrompt, {"", "", kLinAnyDirection});
}

void TCmdDimension::ChainDirection(TCommandContext& Context, bool FromLevel101) {
  TCommandState& S = Context.State;
  TakeOffBand(Context);
  // The pointer is taken without snapping, so this step cannot fail for want of a point to catch.
  const TFPoint P = PointerPoint(Context);
  TFPoint Start;
  // The far end is the return value and the near end comes back through Start. Both are needed
  // before CmdMode leaves the direction mode.
  S.SecondEndPoint = DimDirectionBand(Context.Host->Canvas(), S, P, false, Start);
  S.SecondPoint = Start;
  S.StartPoint = S.SecondEndPoint;
  S.CmdMode = kDimParallelMode;
  S.RubberMode = 1;
  // From level 101 the start point was already the first measured point, so the chain waits for
  // the second. From level 102 it was only a reference: FirstMeasured still has to run, and flags
  // 0x03 become 0x02, which that method clears.
  if (FromLevel101) {
    S.InputOptionFlags &= static_cast<uint8_t>(~0x03);
    S.CmdStep = kChainWaitsStep;
    return ShowChainEnd(Context, false, kLinNextMeasuredPrompt);
  }
  S.InputOptionFlags &= static_cast<uint8_t>(~0x01);
  ShowDimLevel(Context, 11, kLinFirstMeasuredPrompt);
}

void TCmdDimension::TwoPointSecond(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!SnapAtPointer(Context, P)) return;
  S.DimPoint2 = P;
  S.AngleStepBase = FPointAngle(S.DimPoint1, S.DimPoint2, 2);
  // The offset points from the second point to the first: (10,5) and (40,25) give (-30,-20).
  // DimPoint1 must have been set before this step.
  DimensionCommandValues().DimLineOffset = TFPoint{S.DimPoint1.X - P.X, S.DimPoint1.Y - P.Y};
  S.CmdMode = kDimLineMode;
  S.RubberMode = 1;
  ShowDimLevel(Context, 2011, kLinTwoPointPlacePrompt, {"", "", LinKindCaption(S.CmdOption)});
}

void TCmdDimension::TwoPointPlace(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadAtPointer(Context, Index, P)) return;
  TakeOffBand(Context);
  Values(Context);
  // If no dimension results, no step is closed and the counter stays. The command returns to the
  // top menu in both cases.
  if (DimLineBand(Context.Host->Canvas(), S, P, 3) != nullptr) CloseDimensionStep(Context, "寸法作成");
  S.RubberMode = 1;
  S.CmdMode = 0;
  ShowTopMenu(Context, kCategory, true);
}

// The band is erased under the old kind before CmdOption changes, and the nudge brings it back in
// the new one. The order is 0, 1, 2, then 0 again.
void TCmdDimension::CycleKind(TCommandContext& Context, int32_t /*Level*/) {
  TCommandState& S = Context.State;
  TakeOffBand(Context);
  S.CmdOption = (S.CmdOption + 1) % 3;
  Context.MenuP.SetItemCaption(3, QString::fromUtf8(LinKindCaption(S.CmdOption)));
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
}

// Loads an existing dimension into the values that TwoPointSecond fills for a new one, so
// DimLineBand can serve both. Nothing in the document changes before PlaceMoved.
void TCmdDimension::PickToMove(TCommandContext& Context) {
  TCommandState& S = Context.State;
  int Index = -1, Part = -1;
  TMvkSize* Dim = OperationsOf(Context).PickDimensionPart(S.MousePixel, true, 1, Index, Part);
  if (Dim == nullptr) return;
  // Kinds above dkVertical are round and angular dimensions, which have no straight dimension line
  // to shift between two points.
  if (Dim->DimKind > dkVertical) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("このﾊﾞｰｼﾞｮﾝでは円・角寸法は移動できません"));
    return;
  }
  TDimensionCommandValues& C = DimensionCommandValues();
  C.Replaced = Dim;
  S.DimPoint1 = Dim->GetPos();
  S.DimPoint2 = Dim->GetEndPos();
  S.AngleStepBase = FPointAngle(S.DimPoint1, S.DimPoint2, 2);
  C.DimLineOffset = TFPoint{S.DimPoint1.X - S.DimPoint2.X, S.DimPoint1.Y - S.DimPoint2.Y};
  // The first extension line is optional, so its gap to the definition point is read only when it
  // exists.
  if (Dim->ExtLine1) S.DimOffsets[0] = FPointDistance(Dim->ExtLine1->GetPos(), S.DimPoint1);
  S.CmdOption = Dim->DimKind;
  S.CmdMode = kDimLineMode;
  S.RubberMode = 1;
  ShowDimLevel(Context, 61, kLinMovePlacePrompt, {"", "", LinKindCaption(S.CmdOption)});
}

void TCmdDimension::PlaceMoved(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadAtPointer(Context, Index, P)) return;
  TakeOffBand(Context);
  TDimensionCommandValues& C = Values(Context);
  // The dimension was picked in an earlier step and may have left the document since; Replaced
  // then becomes null and no stale pointer is handed on.
  C.Replaced = StillListed(Context, C.Replaced);
  // Mode 2 replaces the picked dimension, where TwoPointPlace uses 3 to make a new one. A null
  // result commits nothing, and level 6 is shown either way.
  if (DimLineBand(Context.Host->Canvas(), S, P, 2) != nullptr) {
    // One dimension replaced by another: the counters stay.
    CommitCommandStep(Context, QStringLiteral("寸法線移動"));
  }
  S.CmdMode = 0;
  ShowDimLevel(Context, 6, kLinMoveLinePrompt);
}

void TCmdDimension::PickDefinitionPoint(TCommandContext& Context) {
  TCommandState& S = Context.State;
  int Index = -1, Part = 0;
  TMvkSize* Dim = OperationsOf(Context).PickDimensionPart(S.MousePixel, true, 0, Index, Part);
  if (Dim == nullptr) return;
  if (Dim->DimKind > dkVertical) {
    // The marks are let go before the refusal is reported, so a refused dimension does not stay
    // marked.
    LinUnmarkDimensions(Context);
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("このﾊﾞｰｼﾞｮﾝでは円・角寸法は変更できません"));
    return;
  }
  DrawEntity(Context, *Dim, dmNormal);
  ShowDimLevel(Context, 71, kLinDefinitionPlacePrompt, {"", "", LinDirectionCaption(S.CmdOption)});
}

// If the snap fails, level 71 stays open with its marks. The counters are left alone, since points
// are moved and no dimension is added.
void TCmdDimension::MoveDefinitionPoint(TCommandContext& Context) {
  TFPoint P;
  if (!SnapAtPointer(Context, P)) return;
  MoveDimDefinitionPoints(Context.Host->Canvas(), Values(Context).Values, P);
  CommitCommandStep(Context, QStringLiteral("定義点変更"));
  ShowDimLevel(Context, 7, kLinDefinitionPrompt);
}
