/*
 * Supplies the survey steps with their menus, finds the point, parcel or parcel side at the
 * pointer, and redraws points whose state changes. The dotted outline is kept in the command state
 * and in the host's collected list: StartPoint is the newest corner, SecondPoint the first.
 * StartDottedOutline sets these up before edges are added or dropped, and EndDottedOutline clears
 * the list and the mode. Outline lines are drawn in XOR, so a second drawing removes them; the
 * list therefore has to match what is on the screen.
 */
#include "commands/CmdSurveySupport.h"

#include <QPolygon>
#include <cmath>

#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/PickTests.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

// Parcels of more points than this are not picked (nor drawn).
constexpr int MaxParcelPickPoints = 9999;

// Shared by the three picks, which call it only when their caller asked for the beep.
void MissedSurveyPick() {
  mvk::Beep();
  mvk::SetStatusText(1, QStringLiteral("読み取り可能データ無し"));
}

// Measures from P to the endless line through A and B; Across tells whether the foot of the
// perpendicular lies between them. For A (0,0), B (10,0) and P (4,3), T is 0.4, the distance 3 and
// Across true. For P (12,3), T is 1.2: the distance is still 3, but Across is false, so a caller
// must test both.
Extended SegmentDistance(TFPoint P, TFPoint A, TFPoint B, bool& Across) {
  const Extended DX = static_cast<Extended>(B.X) - A.X;
  const Extended DY = static_cast<Extended>(B.Y) - A.Y;
  const Extended L2 = DX * DX + DY * DY;
  // When A and B coincide, -1 avoids the division by zero and makes Across false; the result is
  // then the distance to A.
  const Extended T = L2 > 0 ? ((P.X - A.X) * DX + (P.Y - A.Y) * DY) / L2 : -1;
  Across = T >= 0 && T <= 1;
  return std::hypot(A.X + T * DX - P.X, A.Y + T * DY - P.Y);
}

constexpr int kOutlineMode = 46;

// Draws the kept edges of the dotted outline in XOR: once lifts them off
// the screen, twice puts them back.
void XorDottedOutline(TCommandContext& Context) {
  // In other modes the collected list is not treated as an outline. Host needs no test here:
  // MarkSurveyPoint, the only caller, has already reached a point through it.
  if (Context.State.CmdMode != kOutlineMode) return;
  TMvkList* Kept = Context.Host->CollectedPoints();
  if (Kept == nullptr) return;
  for (int i = 0; i < Kept->Count(); ++i) {
    if (TMvkData* Edge = Kept->Item(i)) Context.Host->Canvas().DrawData(*Edge, dmXorPreview);
  }
}

}  // namespace

const std::vector<TCommandMenu>& SurveyCommandMenus() {
  // Built on the first call and shared by later ones. The first field of an entry is the level
  // that ShowSurveyMenu is given.
  static const std::vector<TCommandMenu> kMenus = {
      {1, {"", "", "図面上の北方向設定【"}, true, "◆座標系設定◆　座標原点ﾏｳｽ指示　任意(L)／読取(R)", NoInputValues},
      {2, {"図面から拾う(L)", "一覧表(R)"}, true, "◆測点入力◆", NoInputValues},
      {21, {}, true, "◆測点入力◆　座標取得点ﾏｳｽ指示　任意(L) / 読取(R)", NoInputValues},
      {3, {"", "一括編集(R)"}, true, "◆測点の属性◆　測点マウス指示", NoInputValues},
      {32, {"", "指示終了(R)", "全選択", "範囲選択", "点名選択ｸｴﾘ", "属性選択ｸｴﾘ", "全解除"}, true,
       "◆測点一括編集◆　測点マウス指示", NoInputValues},
      {324, {}, true, "測点範囲選択　始点ﾏｳｽ指示", NoInputValues},
      {3241, {}, true, "測点範囲選択　範囲点ﾏｳｽ指示", NoInputValues},
      {4, {"", "", "新点指示"}, true, "◆放射トラバース計算◆　器械点ﾏｳｽ指示", NoInputValues},
      {41, {"", "", "新点指示"}, true, "◆放射トラバース計算◆　後視点ﾏｳｽ指示", NoInputValues},
      {43, {}, true, "◆放射トラバース計算 器械点◆　新点ﾏｳｽ指示　任意(L) / 読取(R)", NoInputValues},
      {413, {}, true, "◆放射トラバース計算 後視点◆　新点ﾏｳｽ指示　任意(L) / 読取(R)", NoInputValues},
      {5, {}, true, "◆逆トラバース計算◆　後視点ﾏｳｽ指示", NoInputValues},
      {51, {}, true, "◆逆トラバース計算◆　器械点ﾏｳｽ指示", NoInputValues},
      {511, {}, true, "◆逆トラバース計算◆　測設点ﾏｳｽ指示", NoInputValues},
      {6, {"画地登録(L)", "画地変形(R)", "画地削除", "求積表"}, true, "◆測量 画地関係◆", NoInputValues},
      {61, {}, true, "◆測量 画地登録◆ 画地構成測点ﾏｳｽ指示", NoInputValues},
      {62, {"", "", "登録内容変更"}, true,
       "◆画地変形◆　測点追加(L)：結線指示　／　測点変更(L)：測点指示　／　測点除外(R)：測点指示", NoInputValues},
      {621, {}, true, "◆画地構成点変更◆ 測点ﾏｳｽ指示", NoInputValues},
      {63, {}, true, "◆画地削除◆　削除する画地マウス指示", NoInputValues},
      {64, {}, true, "◆座標面積計算表◆　画地マウス指示", NoInputValues},
      {7, {"測点→プロットマーク作成(L)", "測点付属文字→文字作成(R)"}, true, "◆測点からデータ作成◆　対象は表示中の測点",
       NoInputValues},
  };
  return kMenus;
}

void ShowSurveyMenu(TCommandContext& Context, int32_t Level) {
  ShowCommandMenu(Context.MenuP, SurveyCommandMenus(), Level);
}

void ShowSurveyTopMenu(TCommandContext& Context) {
  Context.MenuP.SetCommandMenu(6);
  Context.State.CmdMode = 0;
}

// Also null for an empty slot, so callers can pass on the -1 of a missed pick and test the result
// once. The list keeps ownership of the point.
TMvkServey* SurveyPointOf(TCommandContext& Context, int Number) {
  if (Context.Host == nullptr || Number < 0) return nullptr;
  TSurveyPointList* Points = Context.Host->Canvas().SurveyPoints;
  if (Points == nullptr || Number >= static_cast<int>(Points->size())) return nullptr;
  return (*Points)[static_cast<std::size_t>(Number)].get();
}

// Writes both bytes, so a caller changing just one passes the current value of the other. A number
// without a point does nothing.
void MarkSurveyPoint(TCommandContext& Context, int Number, uint8_t State, uint8_t Mark) {
  TMvkServey* Point = SurveyPointOf(Context, Number);
  if (Point == nullptr) return;
  Point->SetState(State);
  Point->Mark = Mark;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The band and the dotted outline in XOR end on the point clicked: a
  // mark drawn over them would lose the pixels their next XOR turns back.
  // The band goes (the next move draws it again) and the outline is lifted
  // while the mark is drawn, so that it lies over the mark as in a repaint.
  EraseCommandBand(Canvas, Context.State, Context.Host->InvScale());
  XorDottedOutline(Context);
  Canvas.DrawSurveyPoint(*Point, 0);
  // Cancels the XOR above only because neither the mode nor the collected list changes in between.
  XorDottedOutline(Context);
  Canvas.ScreenChanged();
}

// Empty when there is no such point or it has no second label. The label is stored in CP932 and
// converted here.
QString SurveyPointName(TCommandContext& Context, int Number) {
  const TMvkServey* Point = SurveyPointOf(Context, Number);
  const TMvkText* Label = Point ? Point->Labels[1].get() : nullptr;
  return Label ? mvk::Cp932ToQString(Label->Text) : QString();
}

void EndSurveyBand(TCommandContext& Context) {
  // The erase works from the command state, so it comes before the modes are reset. Without a host
  // the modes are still reset.
  if (Context.Host != nullptr) EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
  Context.State.RubberMode = 1;
  Context.State.CmdMode = 0;
}

void MoveSurveyBandStart(TCommandContext& Context, TFPoint P) {
  if (Context.Host != nullptr) EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
  Context.State.StartPoint = P;
}

namespace {

constexpr uint8_t kOutlineLineType = 2;
constexpr uint8_t kOutlineColour = 9;
// The work byte of the closing line among the kept edges.
constexpr uint8_t kClosingLineMark = 1;

// The closing line from the newest corner back to the first is kept last
// in the collected list, after the edges (newest first), so that a repaint
// draws it with them. With a single edge it would lie on that edge and
// cancel it in XOR: it shows from the second edge on.
bool HasClosingLine(const TMvkList& Kept) {
  // Looking at the last item is enough, because PutOnClosingLine appends. An empty list or an
  // empty slot counts as no closing line.
  const TMvkData* Last = Kept.Count() > 0 ? Kept.Item(Kept.Count() - 1) : nullptr;
  return Last != nullptr && Last->Mark == kClosingLineMark;
}

void TakeOffClosingLine(TMvkCanvasModel& Canvas, TMvkList& Kept) {
  if (!HasClosingLine(Kept)) return;
  // Extract hands over ownership: the line is drawn once more to clear it from the screen, then
  // freed on return.
  const std::unique_ptr<TMvkData> Line = Kept.Extract(Kept.Count() - 1);
  if (Line) Canvas.DrawData(*Line, dmXorPreview);
}

void PutOnClosingLine(TMvkCanvasModel& Canvas, TMvkList& Kept, const TCommandState& S) {
  // Counts edges only, so the old closing line must be off by now; otherwise one edge and its
  // closing line would pass as two edges.
  if (Kept.Count() < 2) return;
  // Runs from the newest corner to the first, so callers move StartPoint before calling this.
  auto Line = std::make_unique<TMvkLine>(S.StartPoint, 0, S.SecondPoint, kOutlineLineType, kOutlineColour, 0, 0, 0);
  Line->Mark = kClosingLineMark;
  Canvas.DrawData(*Line, dmXorPreview);
  Kept.AppendInLayer(0, 0, std::move(Line));
}

}  // namespace

// Draws nothing yet: newest and first corner are the same point. SecondPoint then keeps the first
// corner while StartPoint moves on. The collected list is not emptied here, so an earlier outline
// has to be ended first.
void StartDottedOutline(TCommandContext& Context, TFPoint First) {
  TCommandState& S = Context.State;
  S.CurrentAngle = 0;
  S.StartPoint = First;
  S.SecondPoint = First;
  S.CurrentPoint = First;
  S.CmdMode = kOutlineMode;
  S.RubberMode = 1;
}

// With corners A, B and C the list holds B-C, A-B and the closing line C-A. Adding D takes C-A
// off, puts C-D in front and appends D-A, giving C-D, B-C, A-B, D-A.
void AddDottedEdge(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  if (Context.Host == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The band still on the screen starts at the old StartPoint, so it is erased before that
  // changes.
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.CurrentPoint = P;
  auto Edge = std::make_unique<TMvkLine>(S.StartPoint, 0, P, kOutlineLineType, kOutlineColour, 0, 0, 0);
  Canvas.DrawData(*Edge, dmXorPreview);
  // Must come after the edge is built from the old corner and before the closing line is drawn
  // from the new one.
  S.StartPoint = P;
  if (TMvkList* Kept = Context.Host->CollectedPoints()) {
    TakeOffClosingLine(Canvas, *Kept);
    Kept->InsertInLayer(0, 0, std::move(Edge));
    PutOnClosingLine(Canvas, *Kept, S);
  }
  Canvas.ScreenChanged();
}

// NewestCorner is the corner that remains newest, not the one being removed. From C-D, B-C, A-B,
// D-A, dropping D with C passed in takes off D-A and C-D, then draws C-A. Dropping C next leaves
// A-B alone, without a closing line.
void DropDottedEdge(TCommandContext& Context, TFPoint NewestCorner) {
  if (Context.Host == nullptr) return;
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
  Context.State.StartPoint = NewestCorner;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (TMvkList* Kept = Context.Host->CollectedPoints(); Kept != nullptr && Kept->Count() > 0) {
    TakeOffClosingLine(Canvas, *Kept);
    // The front item is the newest edge, because AddDottedEdge inserts at 0.
    std::unique_ptr<TMvkData> Newest = Kept->Extract(0);
    if (Newest) Canvas.DrawData(*Newest, dmXorPreview);
    PutOnClosingLine(Canvas, *Kept, Context.State);
    Canvas.ScreenChanged();
  }
  Context.Host->NudgeCursor();
}

void EndDottedOutline(TCommandContext& Context) {
  if (Context.Host == nullptr) return;
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
  if (TMvkList* Kept = Context.Host->CollectedPoints()) {
    // The closing line is in the list as well, so one pass clears the whole outline. This has to
    // happen before Reset empties the list.
    for (int i = 0; i < Kept->Count(); ++i) {
      if (TMvkData* Line = Kept->Item(i)) Context.Host->Canvas().DrawData(*Line, dmXorPreview);
    }
    // Takes over the removed lines and frees them at the end of this block.
    const TMvkItems Dropped = Kept->Reset();
    Context.Host->Canvas().ScreenChanged();
  }
  Context.State.RubberMode = 1;
  Context.State.CmdMode = 0;
}

// Returns the index in the survey point list, or -1. Deleted points and points of a hidden kind
// cannot be picked.
int PickSurveyPoint(TCommandContext& Context, bool Beep) {
  if (Context.Host != nullptr) {
    TMvkCanvasModel& Canvas = Context.Host->Canvas();
    const TFPoint P = Canvas.ScreenToWorld(Context.State.MousePixel);
    const Extended T = PickTolerance(Canvas);
    const TSurveyPointList* Points = Canvas.SurveyPoints;
    const int Count = Points ? static_cast<int>(Points->size()) : 0;
    // The nearest shown point, the first of equal ones.
    int Nearest = -1;
    // Starting from the tolerance makes it the limit: a point exactly that far away is not picked.
    // With a tolerance of 5 and distances 4, 3, 3, the second point wins, as the third is not
    // strictly nearer.
    Extended Best = T;
    for (int i = 0; i < Count; ++i) {
      const TMvkServey* Point = (*Points)[static_cast<std::size_t>(i)].get();
      if (Point == nullptr || Point->State == stDeleted) continue;
      // The size test comes first, so a kind beyond the table counts as hidden instead of being
      // read past its end.
      if (Point->PointKind >= Canvas.SurveyKindShown.size() || Canvas.SurveyKindShown[Point->PointKind] == 0) continue;
      const TFPoint Q = Point->GetPos();
      const Extended D = std::hypot(static_cast<Extended>(Q.X) - P.X, static_cast<Extended>(Q.Y) - P.Y);
      if (D < Best) {
        Best = D;
        Nearest = i;
      }
    }
    if (Nearest >= 0) return Nearest;
  }
  if (Beep) MissedSurveyPick();
  return -1;
}

// Works in screen pixels throughout, so the pointer is not converted to world coordinates.
int PickLot(TCommandContext& Context, bool Beep) {
  if (Context.Host != nullptr) {
    TMvkCanvasModel& Canvas = Context.Host->Canvas();
    const TParcelList* Parcels = Canvas.Parcels;
    const int Count = Parcels ? static_cast<int>(Parcels->size()) : 0;
    std::vector<QPoint> Pixels;
    for (int i = 0; i < Count; ++i) {
      const TMvkKakuti* Parcel = (*Parcels)[static_cast<std::size_t>(i)].get();
      if (Parcel == nullptr || Parcel->Active == 0) continue;
      // Fewer than three points enclose no area.
      if (Canvas.ParcelScreenPoints(*Parcel, Pixels, MaxParcelPickPoints) < 3) continue;
      const QPolygon Outline(QList<QPoint>(Pixels.begin(), Pixels.end()));
      // Where parcels overlap, the first in the list is taken.
      if (Outline.containsPoint(Context.State.MousePixel, Qt::OddEvenFill)) return i;
    }
  }
  if (Beep) MissedSurveyPick();
  return -1;
}

// Start and End are written only when a side qualifies, so after -1 they keep the caller's values.
int PickLotSide(TCommandContext& Context, const TMvkKakuti& Parcel, bool Beep, TFPoint& Start, TFPoint& End) {
  if (Context.Host != nullptr) {
    TMvkCanvasModel& Canvas = Context.Host->Canvas();
    const TFPoint P = Canvas.ScreenToWorld(Context.State.MousePixel);
    const Extended T = PickTolerance(Canvas);
    std::vector<TFPoint> Corners;
    for (const int32_t Number : Parcel.Points) {
      const TMvkServey* Point = SurveyPointOf(Context, Number);
      // Without one corner the sides cannot be laid out, so the pick ends here, with no beep.
      if (Point == nullptr) return -1;
      Corners.push_back(Point->GetPos());
    }
    const int N = static_cast<int>(Corners.size());
    // The nearest side, the first of equal ones.
    int Nearest = -1;
    Extended Best = T;
    for (int Side = 1; N >= 2 && Side <= N; ++Side) {
      // With four corners, side 1 runs from corner 0 to 1, side 3 from 2 to 3 and side 4 from 3
      // back to 0. Fewer than two corners give no side.
      const TFPoint A = Corners[static_cast<std::size_t>(Side == N ? N - 1 : Side - 1)];
      const TFPoint B = Corners[static_cast<std::size_t>(Side == N ? 0 : Side)];
      bool Across = false;
      const Extended D = SegmentDistance(P, A, B, Across);
      // Across rules out a side whose extension merely passes near the pointer, and a side of zero
      // length.
      if (D < Best && Across) {
        Best = D;
        Nearest = Side;
        Start = A;
        End = B;
      }
    }
    if (Nearest >= 0) return Nearest;
  }
  if (Beep) MissedSurveyPick();
  return -1;
}
