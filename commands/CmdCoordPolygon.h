#pragma once
// Two commands of category 7 ("□"), reached from its top menu: the
// coordinate polygon (item 7), whose table of coordinates becomes lines
// placed like a pasted copy with a scale and an angle; and the profile
// (item 8), whose horizontal distances are clicked along a route on the
// drawing and whose heights are typed into the same table, the rows then
// drawn as the profile's ground line and placed the same way.
//
// Menu levels: 7 placing (73 the scale, 74 the angle), 71 after a
// placement; 8 the profile's start point, 81 its next points. The
// rectangle command hands every event to Step first; Step takes only the
// codes of these levels.

#include <QStringList>
#include <memory>
#include <vector>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TXYFileDlg;

class TCmdCoordPolygon : public TCommandHandler {
 public:
  TCmdCoordPolygon();
  ~TCmdCoordPolygon() override;

  // The event when it belongs to these commands; false otherwise.
  bool Step(TCommandContext& Context, const TItemClick& Click);
  void ItemClick(TCommandContext& Context, const TItemClick& Click) override { Step(Context, Click); }
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

  // The table (made on first use).
  TXYFileDlg& Dialog();
  bool HasDialog() const { return XYFileDlg != nullptr; }
  TFPoint PasteScale{1, 1};
  Extended PasteAngle = 0;

 private:
  // Coordinate polygon.
  bool PlaceStep(TCommandContext& Context, const TItemClick& Click);
  bool SettingStep(TCommandContext& Context, const TItemClick& Click);
  void ShowTable(TCommandContext& Context);
  // The table's lines into the copy lists; false when they give none.
  bool BuildLines(TCommandContext& Context);
  void StartPlacing(TCommandContext& Context);
  void Place(TCommandContext& Context, bool Read);
  void ShowPlaced(TCommandContext& Context);
  void ShowScaleInput(TCommandContext& Context);
  void ShowAngleInput(TCommandContext& Context);
  void Rebuild(TCommandContext& Context);
  void EraseBand(TCommandContext& Context);
  void ShowTop(TCommandContext& Context);

  // Profile.
  bool ProfileStep(TCommandContext& Context, const TItemClick& Click);
  void StartProfile(TCommandContext& Context);
  void ShowProfileLevel(TCommandContext& Context, int32_t Level);
  void ProfileStart(TCommandContext& Context, bool Read);
  void ProfilePoint(TCommandContext& Context, bool Read);
  void DrawProfile(TCommandContext& Context);
  void TakeBackProfilePoint(TCommandContext& Context);
  // The route's auxiliary lines off the screen and freed, its segments gone.
  void ClearRoute(TCommandContext& Context);
  void FreeDialog();

  std::unique_ptr<TXYFileDlg> XYFileDlg;
  QStringList MacroLines;
  // 6 while the placing angle is taken with the mouse.
  int AngleStep = 0;
  // The profile's route: each segment's start and length, and their sum.
  struct TRouteSegment {
    TFPoint Start;
    Extended Length = 0;
  };
  std::vector<TRouteSegment> Route;
  Extended RouteTotal = 0;
};

// The one instance the rectangle command hands its events to (set while
// the dispatcher holds it).
bool CoordPolygonStep(TCommandContext& Context, const TItemClick& Click);
void CoordPolygonCategoryChosen(TCommandContext& Context);
