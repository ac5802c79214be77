#include "operations/Freehand.h"

#include <cmath>

#include "core/MvkCanvasModel.h"
#include "mainwindow/CommandState.h"

Extended& SketchStepDistance() {
  static Extended Step = 1.0;
  return Step;
}

TFreehandStroke& FreehandStroke() {
  static TFreehandStroke Stroke;
  return Stroke;
}

void FreehandMove(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P) {
  const Extended Gap = std::hypot(Extended(P.X) - S.StartPoint.X, Extended(P.Y) - S.StartPoint.Y);
  if (!(Gap > SketchStepDistance())) return;
  auto Segment = std::make_unique<TMvkLine>(S.StartPoint, 0, P, Canvas.CurLineType, Canvas.CurColor, 0,
                                            Canvas.CurLayer, Canvas.CurGroup);
  Canvas.DrawData(*Segment, dmNormal);
  Canvas.ScreenChanged();
  FreehandStroke().Segments.push_back(std::move(Segment));
  S.StartPoint = P;
}
