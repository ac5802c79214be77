#include "operations/FloatingCopy.h"

#include <cmath>

#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "mainwindow/SkippedShapes.h"
#include "platform/UiServices.h"

TFPoint ConstrainByOption(TFPoint P, TFPoint Origin, int Option, Extended CrossAngle) {
  if (Option != 1 && Option != 2) return P;
  if (CrossAngle == 0) {
    return Option == 1 ? TFPoint{P.X, Origin.Y} : TFPoint{Origin.X, P.Y};
  }
  // The foot of P on the axis through Origin.
  const Extended A = Option == 1 ? CrossAngle : CrossAngle + 1.57079632679489661923L;
  const Extended UX = std::cos(A), UY = std::sin(A);
  const Extended T = (P.X - Origin.X) * UX + (P.Y - Origin.Y) * UY;
  return TFPoint{static_cast<float>(Origin.X + T * UX), static_cast<float>(Origin.Y + T * UY)};
}

void FloatingCopyBand(TMvkCanvasModel& Canvas, const TCommandState& State, TFPoint P) {
  Canvas.DragSelection(ConstrainByOption(P, State.MoveOrigin, State.CmdOption, Canvas.CrossAngle), false);
  Canvas.ScreenChanged();
}

void FillFloatingCopy(TMvkCanvasModel& Canvas, TFPoint Origin) {
  int Counts[10];
  Canvas.ApplyToSelected(Origin, TMvkCanvasModel::opCopy, Counts, 0);
}

void TurnFloatingCopy(TMvkCanvasModel& Canvas, Extended Radians) {
  for (uint8_t Kind = lkDots; Kind <= lkSizes; ++Kind) {
    TMvkList* List = Canvas.CopyLists[Kind].get();
    if (List == nullptr) continue;
    for (int Group = 0; Group < TMvkList::BucketCount; ++Group) List->RotateLayer(Group, Radians);
  }
}

bool MoveSelectionTo(TMvkCanvasModel& Canvas, TFPoint P, bool KeepLayer, bool KeepGroup) {
  if (RefuseMoveOutOfShape(Canvas.CopiesLeavingShape(P, 1))) return false;
  int Counts[10];
  Canvas.ApplyToSelected(TFPoint{}, TMvkCanvasModel::opDelete, Counts, 0);
  Canvas.CommitCopies(P, 1, Counts, KeepLayer, KeepGroup);
  return true;
}

bool ScaleFloatingCopy(TMvkCanvasModel& Canvas, Extended SX, Extended SY, TFPoint Origin) {
  // Stepping back divides by the factors: a zero (or less) is never taken.
  if (SX == 0 || SY == 0) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("倍率に０は指定できません"));
    return false;
  }
  if (!IsTypedScale(std::fabs(SX)) || !IsTypedScale(std::fabs(SY))) {
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("許容範囲外の数値です"));
    return false;
  }
  if (Canvas.CopiesLeavingShapeScaled(SX, SY, Origin) > 0) {
    RefuseShapelessValue();
    return false;
  }
  // Judged copy by copy, as a typed offset is: a factor too near 1 for the
  // singles at a copy's reach would leave that one unscaled.
  if (Canvas.CopiesStayingScaled(SX, SY, Origin) > 0) {
    RefuseMotionlessValue();
    return false;
  }
  Canvas.ShiftLayers(SX, SY);
  return true;
}
