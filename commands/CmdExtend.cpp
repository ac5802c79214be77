#include "commands/CmdExtend.h"

#include <QString>
#include <cmath>

#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/EraseOps.h"
#include "operations/LayerWalk.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/PickTests.h"

namespace {

constexpr int32_t kTwoLineMode = 53;
const char* const kPositionPrompt = "◆伸縮位置指示◆ 任意(L) / 読取(R)";
// The right-drag gestures: 15 the batch mode, 17 the end move, 18 the
// point move.
constexpr int kBatchGesture = 15;
constexpr int kPointMoveGesture = 18;

bool IsMoveGesture(TCommandContext& Context) {
  const int Cursor = Context.Host->Canvas().ControlCursor;
  return Cursor == kEndMoveGesture || Cursor == kPointMoveGesture;
}

TMvkLine* AsLine(TMvkData* Data) { return dynamic_cast<TMvkLine*>(Data); }

}  // namespace

void TCmdExtend::CategoryChosen(TCommandContext&, bool) {
  Held = nullptr;
  Reference = nullptr;
  PointMoveWasLeft = false;
}

void TCmdExtend::ResetRememberedValues() {
  ExtendLengthMode = 0;
  ExtendLength = 0;
}

std::vector<TCommandMenu> TCmdExtend::Menus() const {
  return {
      {1, {"", "", "伸縮寸法", "全長寸法", "端点移動", "指示点移動"}, true, kPositionPrompt, NoInputValues},
      {2, {"【伸縮寸法】"}, true, "　　指定寸法 =", {0}},
      {15, {"", ""}, true, "◆端点移動◆ 移動位置ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {16, {"", ""}, true, "◆任意点移動◆ 移動位置ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {3, {"", ""}, true, "◆一括線伸縮◆ 基準線指示", NoInputValues},
      {31, {"", "", "終了"}, true, "◆伸縮させる線指示◆ 範囲指定開始(L) /単線指示(R)", NoInputValues},
      {311, {"", ""}, true, "◆一括伸縮◆ 範囲指定終点指示", NoInputValues},
  };
}

void TCmdExtend::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  if (HeldOwner != nullptr) {
    ForgetIfGone(Context, HeldOwner);
    if (HeldOwner == nullptr) Held = nullptr;
  } else {
    ForgetIfGone(Context, Held);
  }
  ForgetIfGone(Context, Reference);
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1: Pick(Context); return;
    case 2:
      if (Context.Host->Canvas().ControlCursor == kBatchGesture) {
        // The batch mode at once, its reference under the drag's start.
        S.OverlayMode = kGestureBatch;
        PickReference(Context);
        return;
      }
      if (IsMoveGesture(Context)) {
        Pick(Context);
        return;
      }
      S.CmdMode = 0;
      if (CutEntityAtClick(Context)) ShowTopMenu(Context, Category, true);
      return;
    case 0:
      TakeBackCommittedStep(Context);
      S.CmdStep = 0;
      S.CmdMode = 0;
      ShowTopMenu(Context, Category, false);
      return;
    case 3: StartBatch(Context); return;
    default: break;
  }
  if (!StepLevels(Context, Click)) BatchStep(Context, Click);
}

bool TCmdExtend::StepLevels(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 11: case 12: Position(Context, Click.Index == 12); return true;
    case 13: case 14:
      if (HeldKind != lkLines) return true;
      ExtendLengthMode = static_cast<uint8_t>(Click.Index - 13);
      ShowLengthMenu(Context);
      return true;
    case 15:
      if (HeldKind != lkLines) return true;
      S.InputOptionFlags &= static_cast<uint8_t>(~0x02);
      S.CmdMode = kEndBandMode;
      S.RubberMode = 1;
      S.OverlayMode = 28;
      Context.MenuP.SetMenu({QString(), QString()}, true,
                            QStringLiteral("◆端点移動◆ 移動位置ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 15);
      return true;
    case 16:
      if (HeldKind != lkLines || HeldOwner != nullptr) return true;
      S.CmdMode = kTwoLineMode;
      Context.MenuP.SetMenu({QString(), QString()}, true,
                            QStringLiteral("◆任意点移動◆ 移動位置ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 16);
      return true;
    case -1: LetGo(Context); return true;
    case 21:
      ExtendLengthMode = static_cast<uint8_t>(1 - ExtendLengthMode);
      ShowLengthMenu(Context);
      return true;
    case 20: TypedLength(Context, Click); return true;
    case -2: S.KeyPreview = true; ShowPositionMenu(Context); return true;
    case 151: case 152: EndMove(Context, Click.Index == 152); return true;
    case 161: case 162: BreakAt(Context, Click.Index == 162); return true;
    case -15: case -16:
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      S.CmdMode = kPickedMode;
      S.OverlayMode = 0;
      PointMoveWasLeft = true;
      ShowPositionMenu(Context);
      return true;
    default: return false;
  }
}

void TCmdExtend::Pick(TCommandContext& Context) {
  TCommandState& S = Context.State;
  const bool Gesture = IsMoveGesture(Context);
  const int Cursor = Context.Host->Canvas().ControlCursor;
  const QPoint Pixel = Gesture ? S.MouseDownPixel : S.MousePixel;
  TPicked P = PickAt(Context, Pixel, lkLines);
  if (!P) P = PickAt(Context, Pixel, lkArcs);
  if (!P) {
    P = PickNearest(Context, Pixel, lkDots);
    if (P && dynamic_cast<TMvkArrow*>(P.Data) == nullptr) P = {};
  }
  HeldOwner = nullptr;
  if (P) {
    Held = P.Data;
    HeldKind = P.Kind;
  } else if (!PickExtensionLine(Context, Pixel)) {
    return;
  }
  const TFPoint Click = Context.Host->Canvas().ScreenToWorld(Pixel);
  S.CommittedStepId = 0;
  PointMoveWasLeft = false;
  S.PickedEntity2 = &Shown();
  if (TMvkLine* Line = AsLine(Held)) {
    HeldFirst = Line->GetPos();
    HeldSecond = Line->GetEndPos();
    S.InputOptionFlags |= 0x02;
    S.CurrentAngle = Line->GetAngle();
    // The end nearer the pick moves.
    const bool FirstMoves = FPointDistance(HeldSecond, Click) > FPointDistance(HeldFirst, Click);
    S.CmdOption = FirstMoves ? 1 : 2;
    S.StartPoint = FirstMoves ? HeldSecond : HeldFirst;
  } else if (auto* Arc = dynamic_cast<TMvkArc*>(Held)) {
    S.CurrentAngle = DirectionFrom(Arc->GetPos(), Click);
    TFPoint A, B;
    Arc->GetStartPoint(A);
    Arc->GetEndPoint(B);
    const TFPoint M = Arc->GetPos();
    const Extended FromStart = FoldTurn(S.CurrentAngle - DirectionFrom(M, A));
    const Extended ToEnd = FoldTurn(DirectionFrom(M, B) - S.CurrentAngle);
    ArcMovesStart = ToEnd > FromStart;
  }
  ShowHeld(Context, Shown(), true);
  S.CmdStep = 4;
  S.CmdMode = kPickedMode;
  // No gestures while an entity is held.
  S.GestureCodes[1] = S.GestureCodes[3] = 0;
  ShowPositionMenu(Context);
  if (Gesture && HeldKind == lkLines && HeldOwner == nullptr) {
    TItemClick Move;
    Move.Index = Cursor == kEndMoveGesture ? 15 : 16;
    StepLevels(Context, Move);
  }
}

void TCmdExtend::ShowPositionMenu(TCommandContext& Context) {
  if (HeldKind == lkLines) {
    // An extension line stays one line: it is not broken.
    const QString Item6 = HeldOwner != nullptr ? QString()
                          : PointMoveWasLeft   ? QStringLiteral("任意点移動")
                                               : QStringLiteral("指示点移動");
    Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("伸縮寸法"), QStringLiteral("全長寸法"),
                           QStringLiteral("端点移動"), Item6},
                          true, QString::fromUtf8(kPositionPrompt), NoInputValues, 1);
  } else {
    Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kPositionPrompt), NoInputValues, 1);
  }
}

void TCmdExtend::ShowLengthMenu(TCommandContext& Context) {
  Context.State.KeyPreview = false;
  Context.MenuP.NoNegative = ExtendLengthMode == 1;
  Context.MenuP.AllowZero = false;
  Context.MenuP.SetMenu({ExtendLengthMode == 0 ? QStringLiteral("【伸縮寸法】") : QStringLiteral("【全長寸法】")}, true,
                        QStringLiteral("　　指定寸法 ="), {ExtendLength}, 2);
  OfferCalculator(Context, 1);
}

void TCmdExtend::MoveEnd(TCommandContext& Context, TFPoint P) {
  TMvkLine* Line = AsLine(Held);
  if (Line == nullptr) return;
  if (Context.State.CmdOption == 1) {
    Line->SetPos(P);
  } else {
    Line->SetEndPos(P);
  }
}

void TCmdExtend::Changed(TCommandContext& Context, const QString& Label, int CountKind) {
  TCommandState& S = Context.State;
  if (Held != nullptr) ShowHeld(Context, Shown(), false);
  Held = nullptr;
  HeldOwner = nullptr;
  S.PickedEntity2 = nullptr;
  S.OverlayMode = 0;
  S.InputOptionFlags &= static_cast<uint8_t>(~0x02);
  const bool Made = CommitCommandStep(Context, Label);
  if (Made && CountKind >= 0) Context.Host->UpdateCounters(1, CountKind);
  S.CmdMode = 0;
  S.CmdStep = 0;
  S.GestureCodes[1] = kEndMoveGesture;
  S.GestureCodes[3] = kPointMoveGesture;
  if (EndInterruptAfterChange(Context)) return;
  ShowTopMenu(Context, Category, true);
}

void TCmdExtend::Position(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  if (Held == nullptr) return;
  TFPoint Q;
  if (!ReadPickedEntity(Context, Read, false, Q)) return;
  S.SecondEndPoint = Q;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (TMvkLine* Line = AsLine(Held)) {
    // The line keeps its direction: the end goes to the foot of the click.
    TFPoint Foot;
    PerpendicularFoot(Q, Line->GetPos(), Line->GetEndPos(), Foot);
    if (Foot == S.StartPoint) {
      // No line without length.
      Refuse(QStringLiteral("同一点です"));
      return;
    }
    LogHeldLine(Context);
    MoveEnd(Context, Foot);
  } else if (auto* Arc = dynamic_cast<TMvkArc*>(Held)) {
    const Extended Direction = DirectionFrom(Arc->GetPos(), Q);
    const Extended A = FoldTurn(Arc->Flatness == 1.0f ? Direction - Arc->Tilt : Arc->ParamAngle(Direction));
    Canvas.DrawData(*Arc, 4);
    Canvas.LogChange(Arc, ckModified, lkArcs);
    Arc->SetField(ArcMovesStart ? 3 : 4, static_cast<float>(A));
  } else if (auto* Arrow = dynamic_cast<TMvkArrow*>(Held)) {
    const Extended Length = FPointDistance(Arrow->GetPos(), Q);
    if (!(Length > 0)) return;
    Canvas.DrawData(*Arrow, 4);
    Canvas.LogChange(Arrow, ckModified, lkDots);
    Arrow->SetAttr(1, static_cast<float>(Length));
  }
  Changed(Context, QStringLiteral("線伸縮"), -1);
}

void TCmdExtend::TypedLength(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkLine* Line = AsLine(Held);
  S.KeyPreview = true;
  if (Line == nullptr) return;
  ExtendLength = Click.Value1;
  const Extended D = ExtendLength * Context.Host->InvScale();
  const TFPoint Moving = S.CmdOption == 1 ? Line->GetPos() : Line->GetEndPos();
  const Extended L = FPointDistance(S.StartPoint, Moving);
  const Extended Total = ExtendLengthMode == 0 ? L + D : D;
  // A line made zero or negative would turn over through its fixed end.
  if (!(Total > 0) || L <= 0) {
    Refuse(QStringLiteral("許容範囲外の数値です"));
    return;
  }
  const TFPoint Fixed = S.StartPoint;
  const TFPoint P{ToStoredSingle(Fixed.X + (Moving.X - Fixed.X) * Total / L),
                  ToStoredSingle(Fixed.Y + (Moving.Y - Fixed.Y) * Total / L)};
  // Judged as the line it makes on the paper: one past the reach is none,
  // and a length the singles there cannot tell from the old one changes
  // nothing.
  if (!MakesLine(Fixed, P)) {
    RefuseShapelessValue();
    return;
  }
  if (P == Moving) {
    RefuseMotionlessValue();
    return;
  }
  LogHeldLine(Context);
  MoveEnd(Context, P);
  Changed(Context, QStringLiteral("線伸縮（指定寸法）"), -1);
}

void TCmdExtend::EndMove(TCommandContext& Context, bool Read) {
  TMvkLine* Line = AsLine(Held);
  if (Line == nullptr) return;
  TFPoint Q;
  if (!ReadEndMoveTarget(Context, Read, Q)) return;
  LogHeldLine(Context);
  MoveEnd(Context, Q);
  Changed(Context, QStringLiteral("線の端点移動"), -1);
}

void TCmdExtend::BreakAt(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TMvkLine* Line = AsLine(Held);
  if (Line == nullptr) return;
  TFPoint Q;
  if (!ReadPickedEntity(Context, Read, false, Q)) return;
  const TFPoint P1 = Line->GetPos();
  const TFPoint P2 = Line->GetEndPos();
  if (Q == P1 || Q == P2) {
    Refuse(QStringLiteral("同一点です"));
    return;
  }
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  Canvas.DrawData(*Line, 4);
  Canvas.LogChange(Line, ckModified, lkLines);
  Line->SetEndPos(Q);
  auto Next = std::make_unique<TMvkLine>(Q, 0, P2, Line->LineType, Line->Color, stNormal, Line->Layer,
                                         Line->LayerGroup);
  TMvkList& Lines = *Canvas.DocLists[lkLines];
  const int Index = Lines.InsertInLayer(Line->LayerGroup, Line->Layer, std::move(Next));
  Canvas.LogChange(Lines.Item(Index), ckAdded, lkLines);
  Canvas.DrawData(*Lines.Item(Index), 0);
  Changed(Context, QStringLiteral("線の任意点移動"), lkLines);
}

void TCmdExtend::LetGo(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (Held != nullptr) ShowHeld(Context, Shown(), false);
  Held = nullptr;
  HeldOwner = nullptr;
  S.PickedEntity2 = nullptr;
  S.InputOptionFlags &= static_cast<uint8_t>(~0x02);
  S.CmdStep = 0;
  S.CmdMode = 0;
  S.GestureCodes[1] = kEndMoveGesture;
  S.GestureCodes[3] = kPointMoveGesture;
  ShowTopMenu(Context, Category, false);
}

void TCmdExtend::LogHeldLine(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.DrawData(Shown(), 4);
  Canvas.LogChange(&Shown(), ckModified, HeldOwner != nullptr ? lkSizes : lkLines);
}

bool TCmdExtend::PickExtensionLine(TCommandContext& Context, QPoint Pixel) {
  const TMvkList* Sizes = DocListOf(Context, lkSizes);
  if (Sizes == nullptr) return false;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TFPoint P = Canvas.ScreenToWorld(Pixel);
  const Extended T = PickTolerance(Canvas);
  TOperationHost* Host = OperationHostOf(Context);
  const auto Shown = [&](int Group, int Layer) { return Host == nullptr || Host->LayerShown(Group, Layer); };
  const int Found = WalkBucketsNear(
      Canvas, *Sizes, P, T, Shown,
      [&](TMvkData& Data, int) {
        auto* Size = dynamic_cast<TMvkSize*>(&Data);
        if (Size == nullptr) return false;
        for (TMvkLine* Ext : {Size->ExtLine1.get(), Size->ExtLine2.get()}) {
          if (Ext == nullptr || !SegmentTest(P, Ext->GetPos(), Ext->GetEndPos(), T)) continue;
          Held = Ext;
          HeldKind = lkLines;
          HeldOwner = Size;
          return true;
        }
        return false;
      },
      true);
  return Found >= 0;
}
