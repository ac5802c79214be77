// The profile of category 7 (item 8): points clicked along a route fill
// the profile table's distances, the user types the heights, and the rows
// become the profile's lines, placed as the coordinate polygon's are.
#include <QApplication>
#include <QString>

#include "commands/CmdCoordPolygon.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/CoordTableDlg.h"
#include "operations/MvkOperations.h"

namespace {

// CmdMode holds this value from the start point on; TakeBackProfilePoint sets it back to 0 when
// the start point itself is given up.
constexpr int32_t kRouteBandMode = 31;
constexpr uint8_t kRouteLineType = 9;
constexpr uint8_t kRouteColour = 9;

// CmdOption 0 stands for absolute heights and any other value for relative ones; the toggle in
// ProfileStep yields just 0 and 1.
QString HeightKindCaption(int Option) {
  return Option == 0 ? QStringLiteral("標高【絶対値】") : QStringLiteral("高低【相対値】");
}

}  // namespace

// The third item, which draws the profile, gets its caption only at level 81 with at least one leg
// in Route, so the menu has to be shown again after a point is added or taken back.
void TCmdCoordPolygon::ShowProfileLevel(TCommandContext& Context, int32_t Level) {
  const bool CanDraw = Level == 81 && !Route.empty();
  Context.MenuP.SetMenu({QString(), QString(), CanDraw ? QStringLiteral("作図実行") : QString(),
                         HeightKindCaption(Context.State.CmdOption)},
                        true,
                        Level == 8 ? QStringLiteral("◆断面図◆始点　任意(L) / 読取(R)")
                                   : QStringLiteral("◆断面図◆次点　任意(L) / 読取(R)"),
                        NoInputValues, Level);
}

// A positive code is the menu level followed by the item number: 814 is item 4 at level 81, and 84
// the same item at level 8. The negative codes are Esc at the level they name. False means the
// code was not handled here.
bool TCmdCoordPolygon::ProfileStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 8:
      StartProfile(Context);
      return true;
    case 84: case 814:
      S.CmdOption = S.CmdOption == 0 ? 1 : 0;
      Context.MenuP.SetItemCaption(4, HeightKindCaption(S.CmdOption));
      if (XYFileDlg) XYFileDlg->SetProfileMode(S.CmdOption);
      return true;
    case 81: case 82:
      ProfileStart(Context, Click.Index == 82);
      return true;
    case 811: case 812:
      ProfilePoint(Context, Click.Index == 812);
      return true;
    case 813:
      if (!Route.empty()) DrawProfile(Context);
      return true;
    case -81:
      TakeBackProfilePoint(Context);
      return true;
    case -8:
      FreeDialog();
      ShowTop(Context);
      return true;
    default: return false;
  }
}

void TCmdCoordPolygon::StartProfile(TCommandContext& Context) {
  Context.State.CmdOption = 0;
  ClearRoute(Context);
  // The profile's table is a table of its own: the polygon's rows go.
  FreeDialog();
  // Taken before the table is shown, because afterwards the active window could be the table
  // itself and the keys would not go back to the main window.
  QWidget* Owner = QApplication::activeWindow();
  TXYFileDlg& Table = Dialog();
  Table.SetupProfile(Owner);
  // The keys stay with the main window; each edit gives them back.
  Table.OnEnter = [Owner] {
    if (Owner != nullptr) Owner->activateWindow();
  };
  Table.show();
  if (Owner != nullptr) Owner->activateWindow();
  ProfileTableCloser() = [this] {
    FreeDialog();
    Route.clear();
    RouteTotal = 0;
  };
  ShowProfileLevel(Context, 8);
}

// The start point gets a table row of its own at distance 0, so the table holds one row more than
// the route has legs.
void TCmdCoordPolygon::ProfileStart(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!XYFileDlg || !ReadPickedEntity(Context, Read, false, P)) return;
  S.StartPoint = S.CurrentPoint = P;
  S.CmdMode = kRouteBandMode;
  S.RubberMode = 1;
  RouteTotal = 0;
  XYFileDlg->AppendDistance(0);
  ShowProfileLevel(Context, 81);
}

void TCmdCoordPolygon::ProfilePoint(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!XYFileDlg || !ReadPickedEntity(Context, Read, false, P)) return;
  // The band goes first, while the state still holds the points it was drawn with.
  EraseBand(Context);
  auto Line = std::make_unique<TMvkLine>(S.StartPoint, 0, P, kRouteLineType, kRouteColour, 0, 0, 0);
  Route.push_back({S.StartPoint, Line->GetLength()});
  RouteTotal += Route.back().Length;
  S.CurrentPoint = P;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.DrawData(*Line, dmXorPreview);
  Canvas.ScreenChanged();
  // The line goes in at the front of the list, since TakeBackProfilePoint takes the newest one
  // from index 0.
  if (TMvkList* Kept = Context.Host->CollectedPoints()) Kept->InsertInLayer(0, 0, std::move(Line));
  S.StartPoint = P;
  S.RubberMode = 1;
  // The row holds the running total, not the leg's own length, and the division turns a drawing
  // length into a real one: with InvScale 0.01, legs of 30 and 20 give rows of 3000 and 5000.
  XYFileDlg->AppendDistance(RouteTotal / Context.Host->InvScale());
  ShowProfileLevel(Context, 81);
}

void TCmdCoordPolygon::DrawProfile(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // The rows are read while CmdOption still tells the height kind and before anything is cleared,
  // so a refusal leaves the table, the route and the menu level as they were.
  if (!XYFileDlg || !XYFileDlg->GetProfileRows(MacroLines, S.CmdOption)) return;
  XYFileDlg->hide();
  EraseBand(Context);
  ClearRoute(Context);
  PasteScale = TFPoint{1, 1};
  PasteAngle = 0;
  const bool Built = BuildLines(Context);
  FreeDialog();
  S.CmdOption = 0;
  if (!Built) {
    ShowTop(Context);
    return;
  }
  StartPlacing(Context);
}

// Undoes one click. With no legs left it is the start point that goes, along with its row at
// distance 0, and the menu returns to level 8; otherwise the newest leg, its line and its row go
// together.
void TCmdCoordPolygon::TakeBackProfilePoint(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseBand(Context);
  if (Route.empty()) {
    if (XYFileDlg) XYFileDlg->RemoveLastRow();
    S.CmdMode = 0;
    ShowProfileLevel(Context, 8);
    return;
  }
  S.StartPoint = Route.back().Start;
  RouteTotal -= Route.back().Length;
  Route.pop_back();
  if (TMvkList* Kept = Context.Host->CollectedPoints(); Kept != nullptr && Kept->Count() > 0) {
    std::unique_ptr<TMvkData> Newest = Kept->Extract(0);
    if (Newest) Context.Host->Canvas().DrawData(*Newest, dmXorPreview);
    Context.Host->Canvas().ScreenChanged();
  }
  // Repeated subtraction can leave a rounding residue, so an empty route is put back to exactly 0.
  if (Route.empty()) RouteTotal = 0;
  if (XYFileDlg) XYFileDlg->RemoveLastRow();
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
  ShowProfileLevel(Context, 81);
}

// A second XOR drawing takes a line off the screen, so the lines are redrawn while the list still
// holds them and let go afterwards.
void TCmdCoordPolygon::ClearRoute(TCommandContext& Context) {
  if (TMvkList* Kept = Context.Host->CollectedPoints()) {
    for (int i = 0; i < Kept->Count(); ++i) {
      if (TMvkData* Line = Kept->Item(i)) Context.Host->Canvas().DrawData(*Line, dmXorPreview);
    }
    const TMvkItems Dropped = Kept->Reset();
  }
  Context.Host->Canvas().ScreenChanged();
  Route.clear();
  RouteTotal = 0;
}
