#pragma once
// Category 8 ("中心線"): the centre line of two objects (lines picked with
// the left button, points with the right): the bisector of two crossing
// lines, the middle parallel of two parallel lines or of a point and a
// line, the perpendicular bisector of two points. The user then gives the
// start and end of the new line; both are moved onto the centre line.
//
// Menu levels: 0 the first object, 1 the second, 11 the start point, 111
// the end point. Esc at level 0 right after a centre line takes exactly
// that line back and asks for its end point again.

#include "commands/CommandHandler.h"

class TMvkData;

class TCmdCentreLine : public TCommandHandler {
 public:
  static constexpr int Category = 8;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  void FirstObject(TCommandContext& Context, bool Point);
  void SecondObject(TCommandContext& Context, bool Point);
  void StartPoint(TCommandContext& Context, bool Read);
  void EndPoint(TCommandContext& Context, bool Read);
  void TakeBackLine(TCommandContext& Context);
  void EndBandEsc(TCommandContext& Context);
  // Both objects shown normal again and forgotten.
  void LetGoObjects(TCommandContext& Context);
  void ShowLevel(TCommandContext& Context, int32_t Level);

  TMvkData* First = nullptr;
  TMvkData* Second = nullptr;
  bool FirstIsPoint = false;
  TFPoint FirstClick;
};
