// The survey command's attribute levels: one point's dialog (3), the bulk
// selection and edit (32) and the range selection by an outline (324, 3241).

#include <QPolygonF>

#include "commands/CmdSurvey.h"
#include "commands/CmdSurveySupport.h"
#include "commands/CommandMenu.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkServey.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"

namespace {

// Also the mode the range selection ends in, whether it selected points or not.
constexpr int kSurveySelectedMode = 49;  // survey points are selected

// The outline can be closed once it has an edge: then the item says so.
void ShowRangeMenu(TCommandContext& Context, bool WithEnd) {
  // Same level, prompt and input setting as the 3241 entry of SurveyCommandMenus; only the second
  // item is added.
  static const TCommandMenu kClosable{3241, {"", "範囲決定(R)"}, true, "測点範囲選択　範囲点ﾏｳｽ指示", NoInputValues};
  if (WithEnd) {
    ShowCommandMenu(Context.MenuP, kClosable);
  } else {
    ShowSurveyMenu(Context, 3241);
  }
}

}  // namespace

// Returns true for each index it knows, even when a pick missed or a query selected nothing; false
// means the index is not one of its steps.
bool TCmdSurvey::AttributeStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 31: {
      const int Number = PickSurveyPoint(Context, true);
      if (Number >= 0) Host->EditSurveyPoint(Number, 0);
      return true;
    }
    case 32:
      ShowSurveyMenu(Context, 32);
      return true;
    case 321: {
      const int Number = PickSurveyPoint(Context, true);
      // A missed pick gives -1, which SurveyPointOf turns into null, so a miss leaves the mode and
      // the picked number as they were.
      TMvkServey* Point = SurveyPointOf(Context, Number);
      if (Point == nullptr) return true;
      S.PickedListKind = Number;
      S.CmdMode = kSurveySelectedMode;
      // The click toggles: a selected point goes back to normal, one in another state becomes
      // selected. Mark is passed back unchanged because MarkSurveyPoint writes both bytes.
      MarkSurveyPoint(Context, Number, Point->State == stSelected ? stNormal : stSelected, Point->Mark);
      ShowSurveyMenu(Context, 32);
      return true;
    }
    case 322:
      Host->EditSurveyPointAttributes();
      return true;
    case 323:
      Host->SelectAllSurveyPoints(true);
      S.CmdMode = kSurveySelectedMode;
      return true;
    case 324:
      ShowSurveyMenu(Context, 324);
      return true;
    case 325: case 326:
      // The mode changes only when the query reports success; otherwise the earlier mode stays.
      if (Index == 325 ? Host->SelectSurveyPointsByName() : Host->SelectSurveyPointsByAttribute()) {
        S.CmdMode = kSurveySelectedMode;
      }
      return true;
    case 327:
      Host->SelectAllSurveyPoints(false);
      return true;
    // Leaving the bulk selection also drops the selection. Step 327 clears it too, but keeps the
    // mode and the menu.
    case -32:
      Host->SelectAllSurveyPoints(false);
      S.CmdMode = 0;
      ShowSurveyMenu(Context, 3);
      return true;
    case -324:
      // Back to the bulk selection, which the range started from.
      ShowSurveyMenu(Context, 32);
      return true;
    default:
      return false;
  }
}

// Range holds the corners in click order, in world coordinates, and has to stay in step with the
// drawn outline: n corners go with n-1 edges.
bool TCmdSurvey::RangeStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 3241: case 3242: {
      if (Context.Host == nullptr) return true;
      const TFPoint P = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
      StartDottedOutline(Context, P);
      S.MeasurePanelMode = 1;
      // Replaces corners left from an earlier range, so the new one starts with exactly one corner
      // and no edge.
      Range.assign(1, P);
      ShowRangeMenu(Context, false);
      return true;
    }
    case 32411:
      AddRangePoint(Context);
      return true;
    case 32412:
      SelectInRange(Context);
      return true;
    case -3241:
      TakeBackRangePoint(Context);
      return true;
    default:
      return false;
  }
}

void TCmdSurvey::AddRangePoint(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Without a first corner there is nothing to draw an edge from.
  if (Context.Host == nullptr || Range.empty()) return;
  const TFPoint P = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  AddDottedEdge(Context, P);
  Range.push_back(P);
  ShowRangeMenu(Context, true);
}

void TCmdSurvey::TakeBackRangePoint(TCommandContext& Context) {
  if (Context.Host == nullptr) return;
  // With only the first corner left there is no edge to take back, so the whole range ends and the
  // bulk selection returns.
  if (Range.size() <= 1) {
    EndRange(Context);
    return;
  }
  // The corner goes first, so that Range.back() is the one the band must start from. With A, B, C,
  // C is popped, edge B-C is dropped and B is newest; two corners remain and the end item stays.
  // Once more leaves A alone and the item goes.
  Range.pop_back();
  DropDottedEdge(Context, Range.back());
  ShowRangeMenu(Context, Range.size() > 1);
}

// The shown points inside the outline become selected.
void TCmdSurvey::SelectInRange(TCommandContext& Context) {
  if (Context.Host == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Fewer than three corners enclose no area: nothing is selected, but the range still ends below.
  if (Range.size() >= 3 && Canvas.SurveyPoints != nullptr) {
    QPolygonF Outline;
    for (const TFPoint P : Range) Outline << QPointF(P.X, P.Y);
    for (int Number = 1; Number < static_cast<int>(Canvas.SurveyPoints->size()); ++Number) {
      TMvkServey* Point = SurveyPointOf(Context, Number);
      if (Point == nullptr || Point->PointKind >= Canvas.SurveyKindShown.size() ||
          Canvas.SurveyKindShown[Point->PointKind] == 0) {
        continue;
      }
      // By the odd-even rule, an area that a self-crossing outline encloses twice counts as
      // outside. Points are only added: those selected earlier stay so. Mode 46 must still hold
      // here, since MarkSurveyPoint lifts the outline only in that mode; hence EndRange comes
      // after the loop.
      if (Outline.containsPoint(QPointF(Point->GetPos().X, Point->GetPos().Y), Qt::OddEvenFill)) MarkSurveyPoint(Context, Number, stSelected, Point->Mark);
    }
  }
  EndRange(Context);
}

void TCmdSurvey::EndRange(TCommandContext& Context) {
  EndDottedOutline(Context);
  Range.clear();
  // Has to follow EndDottedOutline, which sets the mode to 0.
  Context.State.CmdMode = kSurveySelectedMode;
  ShowSurveyMenu(Context, 32);
}
