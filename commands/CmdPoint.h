#pragma once
// Category 12 ("点操作"): points at a free or read position (a click at the
// top menu), at a typed distance from a base point towards a direction
// point (item 3), at the crossing of two lines (item 4), at the centre of a
// circle or arc (item 5); and the deletion of single points or of all
// auxiliary points (item 6). New points take the canvas's point colour;
// colour 9 makes an auxiliary point, which the counters do not count.
//
// Menu levels: 0 the position; 3 the base point, 31 the distance, 311 the
// direction point; 4, 41 the two lines; 5 the circle; 6, 61 the point to
// delete. Esc takes back exactly the command's own last step: at the top
// menu the last position, crossing or centre point, at level 3 the last
// distance point, at level 61 the last deletion.

#include <QString>

#include "commands/CommandHandler.h"

class TMvkData;

class TCmdPoint : public TCommandHandler {
 public:
  static constexpr int Category = 12;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  bool TopStep(TCommandContext& Context, int32_t Index);
  bool DistanceStep(TCommandContext& Context, const TItemClick& Click);
  bool CrossingStep(TCommandContext& Context, int32_t Index);
  bool DeleteStep(TCommandContext& Context, int32_t Index);
  void ShowLevel(TCommandContext& Context, int32_t Level);
  void PlacePoint(TCommandContext& Context, bool Read);
  void BasePoint(TCommandContext& Context, bool Read);
  void TakeDistance(TCommandContext& Context, const TItemClick& Click);
  void DistancePoint(TCommandContext& Context, bool Read);
  void FirstLine(TCommandContext& Context);
  void CrossingPoint(TCommandContext& Context);
  void CentrePoint(TCommandContext& Context);
  void DeletePoint(TCommandContext& Context, bool Dot);
  void DeleteAllAuxPoints(TCommandContext& Context);
  // A new point at P closed into an undo step with Label.
  void PutPoint(TCommandContext& Context, TFPoint P, const QString& Label);
  void LetGoFirst(TCommandContext& Context);

  TMvkData* First = nullptr;
};
