/*
 * Collects a freehand stroke as short line segments held in one shared stroke object, not in the
 * document lists. Pointer moves append and draw segments, and the stroke can be redrawn, stepped
 * back by one segment or dropped whole.
 */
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
  // StartPoint advances only when a segment is made, so small moves add up: with a step of 1.0, a
  // pointer 0.6 away adds nothing, but at 1.2 a segment spans the whole gap.
  if (!(Gap > SketchStepDistance())) return;
  auto Segment = std::make_unique<TMvkLine>(S.StartPoint, 0, P, Canvas.CurLineType, Canvas.CurColor, 0,
                                            Canvas.CurLayer, Canvas.CurGroup);
  Canvas.DrawData(*Segment, dmNormal);
  Canvas.ScreenChanged();
  FreehandStroke().Segments.push_back(std::move(Segment));
  S.StartPoint = P;
}

void DrawFreehandStroke(TMvkCanvasModel& Canvas) {
  for (const auto& Segment : FreehandStroke().Segments) Canvas.DrawData(*Segment, dmNormal);
  Canvas.ScreenChanged();
}

bool DropNewestFreehandSegment(TMvkCanvasModel& Canvas) {
  auto& Segments = FreehandStroke().Segments;
  if (Segments.empty()) return false;
  Segments.pop_back();
  Canvas.Invalidate();
  return true;
}

void DropFreehandStroke(TMvkCanvasModel& Canvas) {
  auto& Segments = FreehandStroke().Segments;
  if (Segments.empty()) return;
  // Cleared first: a canvas without a widget paints at once.
  Segments.clear();
  Canvas.Invalidate();
}
