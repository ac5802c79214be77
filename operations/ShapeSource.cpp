/*
 * Keeps the chosen shape as a master and rebuilds the canvas's floating copy from it each time, so
 * Take has to fill it before a copy can hold anything.
 */
#include "operations/ShapeSource.h"

#include "core/MvkData.h"
#include "core/MvkShapeCheck.h"
#include "operations/FloatingCopy.h"

int TShapeSource::Take(std::array<TMvkItems, 10> Chosen) {
  int Dropped = 0;
  for (TMvkItems& List : Chosen) Dropped += DropShapeless(List);
  Lists = std::move(Chosen);
  return Dropped;
}

void TShapeSource::Clear() {
  for (TMvkItems& List : Lists) List.clear();
}

bool TShapeSource::Empty() const {
  for (const TMvkItems& List : Lists) {
    // Null entries count as content here, though mirroring and copying skip them.
    if (!List.empty()) return false;
  }
  return true;
}

void TShapeSource::MirrorX() {
  for (TMvkItems& List : Lists) {
    for (const auto& Data : List) {
      // The two points only fix the Y axis as mirror line; mirroring twice restores the shape.
      if (Data) Data->Mirror(TFPoint{0, 0}, TFPoint{0, 100});
    }
  }
}

void TShapeSource::FillFloatingCopy(TMvkCanvasModel& Canvas, TFPoint Scale, Extended AngleDegrees) const {
  Canvas.ClearCopyLists(lkDots);
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    TMvkList* Copies = Canvas.CopyLists[static_cast<std::size_t>(Kind)].get();
    if (Copies == nullptr) continue;
    for (const auto& Data : Lists[static_cast<std::size_t>(Kind)]) {
      if (Data) Copies->CopyOffset(0, 0, true, stSelected, TFPoint{0, 0}, *Data);
    }
  }
  // The order matters: scaling unequally after the placement turn would skew the shape. CrossAngle
  // is already in radians, AngleDegrees is not.
  if (Canvas.CrossAngle != 0) TurnFloatingCopy(Canvas, Canvas.CrossAngle);
  if (Scale.X != 1 || Scale.Y != 1) Canvas.ShiftLayers(Scale.X, Scale.Y);
  if (AngleDegrees != 0) TurnFloatingCopy(Canvas, AngleDegrees * RadiansPerDegree);
  Canvas.SetInputFlag(ifCopyPending, true);
}
