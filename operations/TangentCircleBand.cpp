/*
 * Finds the circles that touch two picked elements and shows or makes the one nearest the user's
 * choice. FilletCenters turns the picks into plain geometry and stores it with the candidate slots
 * in one shared state; TangentCircleRubberBand reads that state for each mouse point.
 * FilletCenters therefore has to succeed first, as the band refuses to work until Ready is set.
 */
#include "operations/TangentCircleBand.h"

#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "mainwindow/CommandState.h"
#include "operations/ShapeBand.h"

TTangentCircleState& TangentCircleState() {
  static TTangentCircleState State;
  return State;
}

TTangentElement TangentElementOf(const TMvkData* Entity, TFPoint At) {
  if (const auto* Line = dynamic_cast<const TMvkLine*>(Entity)) {
    return TTangentElement::Line(Line->GetPos(), Line->GetEndPos());
  }
  // An arc loses its start and end angles here, so a circle may touch it outside its drawn part.
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(Entity)) {
    return TTangentElement::Circle(Arc->GetPos(), Arc->GetRadius());
  }
  return TTangentElement::Point(At);
}

TFilletResult FilletCenters(const TCommandState& S, Extended InvScale, Extended& MinRadius) {
  TTangentCircleState& T = TangentCircleState();
  T.First = TangentElementOf(S.PickedEntity2, S.StartPoint);
  T.Second = TangentElementOf(S.PickedEntity, S.SecondPoint);
  T.Reference = S.SecondEndPoint;
  // InvScale turns real millimetres into drawing units; MinRadius is divided by it to go back.
  T.Radius = ShapeToolState().CircleRadius * InvScale;
  Extended Bound = 0;
  const TFilletResult Result = FilletCentres(T.First, T.Second, T.Reference, T.Radius, T.Slots, Bound);
  // A failed construction clears Ready, so slots left from an earlier one are not used.
  T.Ready = Result == TFilletResult::Found;
  if (Result == TFilletResult::TooSmall) MinRadius = Bound / InvScale;
  return Result;
}

bool TangentCircleRubberBand(TMvkCanvasModel& Canvas, TFPoint P, TLineBandMode Mode, TMvkArc** Made) {
  const TTangentCircleState& T = TangentCircleState();
  if (!T.Ready) return false;
  const int Slot = FilletSlotAt(T.First, T.Second, T.Reference, T.Slots, P);
  if (Slot < 0) return false;
  const TFPoint Centre = T.Slots.Centres[static_cast<std::size_t>(Slot)];
  if (Mode == lbCompute) return true;
  const auto Radius = static_cast<float>(T.Radius);
  if (Mode == lbCreate) {
    TMvkArc* Arc = Canvas.EllipseTool(Centre, dmCommit, 0.0f, 1.0f, Radius);
    if (Made != nullptr) *Made = Arc;
  } else if (Mode == lbPreview) {
    Canvas.Canvas.Pen.Color = kBandColour;
    Canvas.EllipseTool(Centre, dmXorPreview, 0.0f, 1.0f, Radius);
  }
  Canvas.ScreenChanged();
  return true;
}
