// The survey command's parcel levels: registration from the points clicked
// in turn (61, 611) with the labels asked by the service's dialog; a parcel
// picked for change (62) has points taken out, changed or added on a side
// (621), with its area recomputed, or its labels changed (623); a parcel
// picked at 63 is deleted after a question; the area table of a parcel
// picked at 64, pasted into the drawing at 641. Each change is one undo
// step.

#include <algorithm>

#include "commands/CmdSurvey.h"
#include "commands/CmdSurveySupport.h"
#include "commands/CommandSteps.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkConstructions.h"
#include "core/MvkNumbers.h"
#include "core/MvkServey.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MemoBlock.h"
#include "operations/ParallelTools.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

// Undo caption shared by taking out, changing and adding a point.
const QString kParcelChange = QStringLiteral("画地変形");
constexpr int32_t kAreaTableLevel = 641;
constexpr int32_t kAreaTablePastedStep = 19;  // Esc takes the table back
constexpr int32_t kAreaTableAnchorStep = 7;       // the base point is being chosen
// Lies outside the anchors 1 to 9; passed when the base point mark is no longer wanted.
constexpr int kAreaTableNoMark = 10;
// CmdMode of the band with two fixed ends, which are put in TwoSideBase first.
constexpr int32_t kTwoSideBand = 53;

// A missing host or list, an index of -1 and one past the end all give null, so callers can pass a
// pick result straight in. The list owns the parcel and the pointer is good only while it stays
// there, which is why the command keeps an index and asks again on each click.
TMvkKakuti* ParcelAt(TCommandContext& Context, int Index) {
  TParcelList* Parcels = Context.Host ? Context.Host->Canvas().Parcels : nullptr;
  if (Parcels == nullptr || Index < 0 || Index >= static_cast<int>(Parcels->size())) return nullptr;
  return (*Parcels)[static_cast<std::size_t>(Index)].get();
}

void HighlightParcel(TCommandContext& Context, TMvkKakuti& Parcel, uint8_t State) {
  // 1 is the highlighted look, 0 the normal one.
  Parcel.State = State;
  Context.Host->Canvas().Invalidate();
}

// Logged before the parcel changes.
void LogParcel(TCommandContext& Context, TMvkKakuti& Parcel, uint8_t Kind) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Without an undo list or a parcel list nothing is logged. A logged change becomes an undo step
  // once the caller commits it.
  if (Canvas.UndoList && Canvas.Parcels) Canvas.UndoList->LogParcelChange(*Canvas.Parcels, &Parcel, Kind);
}

// The area from the points' survey coordinates, and the fourth label cut
// (not rounded) to two decimals.
void RecomputeParcelArea(TCommandContext& Context, TMvkKakuti& Parcel) {
  const TSurveyPointList* Points = Context.Host->Canvas().SurveyPoints;
  if (Points == nullptr) return;
  const auto Area = SurveyPolygonArea(Parcel.Points, *Points);
  // When no area can be worked out, the old area and label stay.
  if (!Area) return;
  // The parcel keeps the full value and only the label is cut: 123.458 is stored as such and shown
  // as 123.45㎡.
  Parcel.Area = static_cast<double>(*Area);
  if (Parcel.AreaLabel) {
    Parcel.AreaLabel->Text = mvk::QStringToCp932(QString::asprintf("%.2f", static_cast<double>(RoundToDigits(2, 1, *Area))) +
                                                 QStringLiteral("㎡"));
  }
}

// Gives the place in the parcel's outline, counted from 0, or -1 when the point is not part of it.
int PositionIn(const TMvkKakuti& Parcel, int Number) {
  const auto It = std::find(Parcel.Points.begin(), Parcel.Points.end(), Number);
  return It == Parcel.Points.end() ? -1 : static_cast<int>(It - Parcel.Points.begin());
}

// The band from the two neighbours of a parcel point being changed (the
// survey points numbered From and To) to the pointer.
void StartTwoSideBand(TCommandContext& Context, int From, int To) {
  const TMvkServey* A = SurveyPointOf(Context, From);
  const TMvkServey* B = SurveyPointOf(Context, To);
  // A missing neighbour means no band, but the caller still goes on and lets the point be placed.
  if (A == nullptr || B == nullptr) return;
  DoubleLineState().TwoSideBase = {A->GetPos(), B->GetPos()};
  Context.State.CmdMode = kTwoSideBand;
}

void SayParcelPoint(const char* Text) {
  mvk::Beep();
  mvk::SetStatusText(1, QString::fromUtf8(Text));
}

}  // namespace

// Three pieces of state link these items across clicks: ParcelPoints from 61 to 6113,
// ParcelBeingEdited from 62 to -62, and PickedIndex with PickedNumber from 621 to 6211 or 6212.
bool TCmdSurvey::ParcelStep(TCommandContext& Context, const TItemClick& Click) {
  switch (Click.Index) {
    case 61:
      ParcelPoints.clear();
      ShowSurveyMenu(Context, 61);
      return true;
    case 611: case 612: case 6111: case 6112:
      // 611 and 612 lie below 6000 and start a new outline; 6111 and 6112 add to it.
      CollectParcelPoint(Context, Click.Index < 6000);
      return true;
    case 6113:
      EndParcelCollection(Context);
      return true;
    case -611:
      DropParcelPoint(Context);
      return true;
    case 623:
      // An empty list together with an index asks for that parcel's labels, not for new points.
      if (ParcelAt(Context, ParcelBeingEdited) != nullptr) Host->RegisterParcel({}, ParcelBeingEdited);
      return true;
    case 64:
      ShowSurveyMenu(Context, 64);
      return true;
    case 641: case 642:
      ShowAreaTable(Context);
      return true;
    case 6411: case 6412:
      PasteAreaTable(Context, Click);
      return true;
    case 6413:
      CycleAreaTableAnchor(Context);
      return true;
    case -64:
      LeaveAreaTable(Context);
      return true;
    case -641:
      DropAreaTable(Context);
      return true;
    case 62: {
      const int Picked = PickLot(Context, true);
      TMvkKakuti* Parcel = ParcelAt(Context, Picked);
      if (Parcel == nullptr) return true;
      // The previous parcel is let go only after the new pick has succeeded, so a miss keeps it
      // highlighted and current.
      EndParcelChange(Context);
      ParcelBeingEdited = Picked;
      HighlightParcel(Context, *Parcel, 1);
      ShowSurveyMenu(Context, 62);
      return true;
    }
    case 621: case 622:
      ChangeParcelPoint(Context, Click.Index == 622);
      return true;
    case 6211: case 6212:
      PlaceParcelPoint(Context);
      return true;
    case -621:
      EndSurveyBand(Context);
      // PickedNumber is -1 when a point was being added, and then there is no mark to take off.
      if (PickedNumber >= 0) MarkSurveyPoint(Context, PickedNumber, stNormal, 0);
      PickedNumber = -1;
      ShowSurveyMenu(Context, 62);
      return true;
    case -62:
      EndParcelChange(Context);
      ShowSurveyMenu(Context, 6);
      return true;
    case 63:
      ShowSurveyMenu(Context, 63);
      return true;
    case 631: case 632:
      DeleteParcel(Context);
      return true;
    case -61: case -63:
      ShowSurveyMenu(Context, 6);
      return true;
    default:
      return false;
  }
}

// A right click on a point takes it out at once, a left click on a point prepares its replacement,
// and a left click on a side prepares an insertion. The last two are finished by PlaceParcelPoint,
// which tells them apart by PickedNumber.
void TCmdSurvey::ChangeParcelPoint(TCommandContext& Context, bool Right) {
  TMvkKakuti* Parcel = ParcelAt(Context, ParcelBeingEdited);
  if (Parcel == nullptr) return;
  // No beep on a miss, because a left click away from the points may still hit a side.
  const int Number = PickSurveyPoint(Context, false);
  if (Number >= 0) {
    const int K = PositionIn(*Parcel, Number);
    if (K < 0) {
      SayParcelPoint("画地構成点ではありません");
      return;
    }
    if (Right) {
      // The order matters: log the parcel, change it, bring the area up to date, then commit, so
      // that one undo step covers both points and area.
      LogParcel(Context, *Parcel, ckModified);
      Parcel->DeletePoint(K);
      RecomputeParcelArea(Context, *Parcel);
      Host->CommitSurveyChange(kParcelChange);
      return;
    }
    PickedNumber = Number;
    PickedIndex = K;
    MarkSurveyPoint(Context, Number, stSelected, 0);
    const int n = static_cast<int>(Parcel->Points.size());
    // The neighbours wrap round the closed outline: with n = 4 and K = 0 they are 3 and 1, with K
    // = 3 they are 2 and 0. Adding n first keeps K - 1 from going negative.
    StartTwoSideBand(Context, Parcel->Points[static_cast<std::size_t>((K + n - 1) % n)],
                     Parcel->Points[static_cast<std::size_t>((K + 1) % n)]);
    ShowSurveyMenu(Context, 621);
    return;
  }
  if (Right) return;
  TFPoint Start;
  TFPoint End;
  const int Side = PickLotSide(Context, *Parcel, true, Start, End);
  if (Side < 0) return;
  // -1 marks an insertion; PickedIndex then holds the side that was hit, not a point.
  PickedNumber = -1;
  PickedIndex = Side;
  DoubleLineState().TwoSideBase = {Start, End};
  Context.State.CmdMode = kTwoSideBand;
  ShowSurveyMenu(Context, 621);
  // Comes after the menu so that the prompt for adding a point is the one left showing.
  Context.MenuP.ShowPrompt(true, QStringLiteral("◆画地構成点追加◆ 測点ﾏｳｽ指示"), false);
}

void TCmdSurvey::PlaceParcelPoint(TCommandContext& Context) {
  TMvkKakuti* Parcel = ParcelAt(Context, ParcelBeingEdited);
  const int Number = PickSurveyPoint(Context, true);
  if (Parcel == nullptr || Number < 0) return;
  // The point being replaced is still in the outline, so clicking it again is refused too. The
  // level stays open for another pick.
  if (PositionIn(*Parcel, Number) >= 0) {
    SayParcelPoint("画地構成点に含まれています");
    return;
  }
  EndSurveyBand(Context);
  LogParcel(Context, *Parcel, ckModified);
  if (PickedNumber < 0) {
    Parcel->InsertPoint(Number, PickedIndex);
  } else if (PickedIndex >= 0 && PickedIndex < static_cast<int>(Parcel->Points.size())) {
    MarkSurveyPoint(Context, PickedNumber, stNormal, 0);
    // The replacement takes over the old point's place, so the order of the outline is unchanged.
    Parcel->Points[static_cast<std::size_t>(PickedIndex)] = Number;
  }
  PickedNumber = -1;
  RecomputeParcelArea(Context, *Parcel);
  Host->CommitSurveyChange(kParcelChange);
  ShowSurveyMenu(Context, 62);
}

// The deletion is one undo step like every other change.
void TCmdSurvey::DeleteParcel(TCommandContext& Context) {
  const int Index = PickLot(Context, true);
  TMvkKakuti* Parcel = ParcelAt(Context, Index);
  if (Parcel == nullptr) return;
  // Highlighted while the question is open, to show which parcel it means.
  HighlightParcel(Context, *Parcel, 1);
  mvk::Beep();
  const mvk::TModalResult Answer =
      mvk::Ui().MessageBox(QStringLiteral("この画地を削除します\rよろしいですか?"), QString(), mvk::TMsgButtons::YesNo,
                           mvk::TMsgIcon::Question);
  // Back to normal before the answer is acted on, so a deleted parcel is not logged in its
  // highlighted state. The parcel is not used after the ckDeleted call.
  Parcel->State = 0;
  if (Answer == mvk::mrYes) {
    LogParcel(Context, *Parcel, ckDeleted);
    Host->CommitSurveyChange(QStringLiteral("画地削除"));
  }
  Context.Host->Canvas().Invalidate();
}

namespace {

// Level 611: the registration with its item to end the collection.
void ShowCollectionMenu(TCommandContext& Context) {
  // The third item arrives as 6113, which ends the collection.
  static const TCommandMenu Menu{611, {"", "", "指示終了"}, true, "◆測量 画地登録◆ 画地構成測点ﾏｳｽ指示", NoInputValues};
  ShowCommandMenu(Context.MenuP, Menu);
}

}  // namespace

// A point clicked twice only beeps: a parcel goes round each point once.
void TCmdSurvey::CollectParcelPoint(TCommandContext& Context, bool First) {
  const int Number = PickSurveyPoint(Context, true);
  if (Number < 0) return;
  if (First) {
    // Points of a collection begun earlier lose their highlight before the list that names them is
    // cleared.
    for (const int Old : ParcelPoints) MarkSurveyPoint(Context, Old, stNormal, 0);
    ParcelPoints.clear();
  } else if (std::find(ParcelPoints.begin(), ParcelPoints.end(), Number) != ParcelPoints.end()) {
    mvk::Beep();
    return;
  }
  ParcelPoints.push_back(Number);
  MarkSurveyPoint(Context, Number, stSelected, 0);
  const TFPoint P = SurveyPointOf(Context, Number)->GetPos();
  if (First) {
    // The outline of an earlier collection has to go before a new one starts at P.
    EndDottedOutline(Context);
    StartDottedOutline(Context, P);
  } else {
    AddDottedEdge(Context, P);
  }
  ShowCollectionMenu(Context);
}

// Takes back the newest point: from three points it goes to two and the last edge is dropped; from
// one it goes to none, the outline ends and level 61 returns.
void TCmdSurvey::DropParcelPoint(TCommandContext& Context) {
  if (!ParcelPoints.empty()) {
    MarkSurveyPoint(Context, ParcelPoints.back(), stNormal, 0);
    ParcelPoints.pop_back();
  }
  if (ParcelPoints.empty()) {
    EndDottedOutline(Context);
    ShowSurveyMenu(Context, 61);
  } else {
    if (const TMvkServey* Newest = SurveyPointOf(Context, ParcelPoints.back())) DropDottedEdge(Context, Newest->GetPos());
    ShowCollectionMenu(Context);
  }
}

// Cancel in the dialog leaves the collected points selected, as they were.
void TCmdSurvey::EndParcelCollection(TCommandContext& Context) {
  EndDottedOutline(Context);
  // Index -1 asks for a new parcel. The result is not looked at: the list is emptied and level 61
  // shown either way.
  Host->RegisterParcel(ParcelPoints, -1);
  ParcelPoints.clear();
  ShowSurveyMenu(Context, 61);
}

void TCmdSurvey::ShowAreaTable(TCommandContext& Context) {
  const int Index = PickLot(Context, true);
  if (ParcelAt(Context, Index) == nullptr) return;
  // Clears the just-pasted step, so a later Esc does not take back an earlier paste.
  Context.State.CmdStep = 0;
  // The table is offered only after the dialog asked for it to be written into the drawing; if
  // not, or if there is no table, level 64 is shown again.
  if (Host->ShowParcelAreaTable(Index) && OfferAreaTable(Context)) return;
  ShowSurveyMenu(Context, 64);
}

bool TCmdSurvey::OfferAreaTable(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMemoBlock& Memo = MemoBlock();
  // The table is kept in the shared memo block, where PasteAreaTable finds it on the click.
  Memo.Table = Host->AreaTableToPaste();
  if (!Memo.Table.Valid()) return false;
  // Text kind 0 is kept as it is; any other value is replaced by the host's tool text kind.
  if (S.CurrentTextKind != 0) S.CurrentTextKind = Context.Host->ToolTextKind();
  StartTablePaste(Context.MenuP, S, Memo.Block, Context.Host->Canvas(), Memo.Table, S.CurrentTextKind, S.MemoAnchor,
                  -1, kAreaTableLevel);
  // The window covered the drawing; the repaint leaves no frame behind.
  Memo.Block.FrameShown = false;
  Context.Host->Canvas().Invalidate();
  return true;
}

void TCmdSurvey::PasteAreaTable(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint P;
  // No point was read: nothing is pasted and the table stays on offer.
  if (!GetInputPoint(Context, Click.Index == 6412, true, P)) return;
  TMemoBlock& Memo = MemoBlock();
  const TTablePasteCounts Made = Memo.Block.PasteTable(Canvas, P, S.MemoAnchor, Memo.Table, Host->AreaTableStyle(S));
  Canvas.ScreenChanged();
  // The counters follow the closed step, so they stay as they are when closing it fails.
  if (CloseCommandStep(Context, QStringLiteral("求積表貼付"))) {
    Context.Host->UpdateCounters(Made.Lines, lkLines);
    Context.Host->UpdateCounters(Made.Texts, lkTexts);
  }
  Context.MenuP.DrawBasePointMark(kAreaTableNoMark, true);
  S.RubberMode = 1;
  S.CmdMode = 0;
  // LeaveAreaTable reads this step on Esc to know that the paste just made is to be taken back.
  S.CmdStep = kAreaTablePastedStep;
  ShowSurveyMenu(Context, 64);
}

void TCmdSurvey::CycleAreaTableAnchor(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // The frame is erased on the first change of anchor only; further clicks find the step already
  // set and just move on.
  if (S.CmdStep != kAreaTableAnchorStep) {
    MemoBlock().Block.EraseFrame(Context.Host->Canvas());
    S.CmdStep = kAreaTableAnchorStep;
  }
  S.RubberMode = 1;
  // Runs from 1 to 9 and round again: 8 gives 9, 9 gives 1.
  S.MemoAnchor = static_cast<uint8_t>(S.MemoAnchor >= 9 ? 1 : S.MemoAnchor + 1);
  Context.MenuP.DrawBasePointMark(S.MemoAnchor, true);
}

void TCmdSurvey::LeaveAreaTable(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Read before the reset below, which would lose it. If the paste cannot be taken back or no
  // table is kept, the parcel menu follows.
  const bool JustPasted = S.CmdStep == kAreaTablePastedStep;
  S.CmdStep = 0;
  if (JustPasted && TakeBackCommittedStep(Context) && OfferAreaTable(Context)) return;
  ShowSurveyMenu(Context, 6);
}

// Esc while the table follows the mouse: the frame comes off and another
// parcel may be picked (the window stays until the category switch).
void TCmdSurvey::DropAreaTable(TCommandContext& Context) {
  TCommandState& S = Context.State;
  MemoBlock().Block.EraseFrame(Context.Host->Canvas());
  Context.MenuP.DrawBasePointMark(kAreaTableNoMark, true);
  S.RubberMode = 1;
  S.CmdMode = 0;
  // 0 and not the just-pasted step: nothing went into the drawing, so the next Esc leads to the
  // parcel menu.
  S.CmdStep = 0;
  ShowSurveyMenu(Context, 64);
}

void TCmdSurvey::EndParcelChange(TCommandContext& Context) {
  // With no parcel being changed the index is -1 and there is no highlight to remove, so the first
  // pick at level 62 can call this too.
  if (TMvkKakuti* Parcel = ParcelAt(Context, ParcelBeingEdited)) HighlightParcel(Context, *Parcel, 0);
  ParcelBeingEdited = -1;
}
