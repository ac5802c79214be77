// The circle, arc and ellipse tools. Previews go through the canvas's own
// ScratchArc (or, for arcs by angles, the platform's arc or short chords),
// commits through a new TMvkArc in list 4.

#include <algorithm>
#include <cmath>

#include "core/MvkCanvasTools.h"
#include "core/MvkGeometry.h"

namespace {

// Largest sum of the pixel box's absolute coordinates that the platform's
// arc is trusted with.
constexpr Extended PlatformArcLimit = 16384;

}  // namespace

void TMvkCanvasTools::SetScratchArc(TFPoint Centre, Extended Tilt, Extended End, Extended Start,
                                    Extended Flatness, Extended Radius) {
  TMvkArc& A = *ScratchArc;
  A.Pos = Centre;
  A.ScaleFactor = 1.0f;
  A.Tilt = static_cast<float>(Tilt);
  A.EndAngle = static_cast<float>(End);
  A.StartAngle = static_cast<float>(Start);
  A.Flatness = static_cast<float>(Flatness);
  A.Radius = static_cast<float>(Radius);
  A.LineType = CurLineType;
  A.Color = CurColor;
  A.SetState(stNormal);
}

TMvkArc* TMvkCanvasTools::CommitArc(TFPoint Centre, Extended Tilt, Extended End, Extended Start,
                                    Extended Flatness, Extended Radius, bool Turn) {
  if (Turn && Flatness > 1) {
    // The outline point at parameter t comes back at t + pi/2 in the frame
    // turned back a quarter, so the sweep keeps its length.
    Tilt -= HalfPi;
    Start += HalfPi;
    End += HalfPi;
    Radius *= Flatness;
    Flatness = 1 / Flatness;
  }
  return InsertNew(
      std::make_unique<TMvkArc>(Centre, 0, FoldAngle(Tilt), FoldAngle(End), FoldAngle(Start),
                                static_cast<float>(Flatness), static_cast<float>(Radius),
                                CurLineType, CurColor, stNormal, CurLayer, CurGroup),
      lkArcs);
}

void TMvkCanvasTools::DrawToolArc(TMvkArc& Arc) {
  Canvas.Brush.Style = bsClear;
  // What stays on the screen is drawn as a repaint draws it (a huge circle
  // only where it meets the view); a preview in XOR as before, so that it
  // comes off again exactly.
  if (Canvas.Pen.Mode == pmNotXor) {
    DrawArc(Arc);
  } else {
    DrawArcSafely(Arc);
  }
}

bool TMvkCanvasTools::FitsPlatformArc(TFPoint Centre, Extended Radius) const {
  const Extended Zoom = View.Zoom;
  const Extended CX = (Extended(Centre.X) + DragOffset.X - View.Origin.X) * Zoom;
  const Extended CY = (Extended(Centre.Y) + DragOffset.Y - View.Origin.Y) * Zoom;
  const Extended R = Radius * Zoom;
  const Extended Sum = std::fabs(CX - R) + std::fabs(CX + R) + std::fabs(Height() - (CY - R)) +
                       std::fabs(Height() - (CY + R));
  return Sum <= PlatformArcLimit;
}

TMvkArc* TMvkCanvasTools::CircleTool(TFPoint Centre, int Mode, float Radius) {
  SetToolPen(Mode);
  if (Mode == dmCommit) {
    TMvkArc* Made = CommitArc(Centre, 0, TwoPi, 0, 1, Radius, false);
    if (Made == nullptr) return nullptr;
    // A full circle keeps its end at a whole turn.
    Made->EndAngle = static_cast<float>(TwoPi);
    DrawToolArc(*Made);
    return Made;
  }
  SetScratchArc(Centre, 0, TwoPi, 0, 1, Radius);
  DrawToolArc(*ScratchArc);
  return nullptr;
}

TMvkArc* TMvkCanvasTools::EllipseTool(TFPoint Centre, int Mode, float Tilt, float Flatness,
                                      float Radius) {
  SetToolPen(Mode);
  if (Mode == dmCommit) {
    TMvkArc* Made = CommitArc(Centre, Tilt, TwoPi, 0, Flatness, Radius, false);
    if (Made == nullptr) return nullptr;
    Made->EndAngle = static_cast<float>(TwoPi);
    DrawToolArc(*Made);
    return Made;
  }
  SetScratchArc(Centre, Tilt, TwoPi, 0, Flatness, Radius);
  DrawToolArc(*ScratchArc);
  return nullptr;
}

TMvkArc* TMvkCanvasTools::ArcPointsTool(TFPoint Centre, TFPoint P1, int Mode, TFPoint P2,
                                        float Flatness, float Radius) {
  Extended Tilt = 0;
  Extended Start = 0;
  Extended End = PiExt;
  if (Flatness == 1.0f) {
    Start = FPointAngle(Centre, P1, 2);
    End = FPointAngle(Centre, P2, 2);
    if (End <= Start) End += TwoPi;
  } else {
    Tilt = FPointAngle(P2, P1, 2);
  }
  SetToolPen(Mode);
  TMvkArc* Made = nullptr;
  if (Mode == dmCommit) {
    Made = CommitArc(Centre, Tilt, End, Start, Flatness, Radius, true);
    // What was refused is not shown either.
    if (Made == nullptr) return nullptr;
  }
  // The preview shows the values as given; a turned commit has the same outline.
  SetScratchArc(Centre, Tilt, End, Start, Flatness, Radius);
  DrawToolArc(*ScratchArc);
  return Made;
}

TMvkArc* TMvkCanvasTools::ArcAnglesTool(TFPoint Centre, int Mode, Extended End, Extended Start,
                                        float Flatness, float Radius) {
  if (!std::isfinite(static_cast<double>(Start)) || !std::isfinite(static_cast<double>(End))) {
    return nullptr;
  }
  if (End <= Start) End += TwoPi;
  SetToolPen(Mode);
  if (Mode == dmCommit) {
    TMvkArc* Made = CommitArc(Centre, 0, End, Start, Flatness, Radius, true);
    if (Made != nullptr) DrawToolArc(*Made);
    return Made;
  }
  if (Flatness == 1.0f && FitsPlatformArc(Centre, Radius)) {
    TFPoint From;
    EllipsePoint(Centre, From, Start, Radius, 0, 1);
    float Box[8];
    MakeArcBox(From, Centre, Box, Radius, 0, 1, End);
    DrawArcBox(Box, Canvas.Pen.Mode);
    return nullptr;
  }
  // Short chords keep huge or flattened arcs away from the platform's arc;
  // their length in pixels shrinks slowly as the view zooms in.
  const Extended Zoom = View.Zoom > 0 ? View.Zoom : 1;
  const Extended Step = PiExt / (180 * std::sqrt(Zoom));
  End = std::min(End, Start + TwoPi);  // no more than one turn is ever shown
  TFPoint A;
  EllipsePoint(Centre, A, Start, Radius, 0, Flatness);
  for (Extended T = Start; T < End;) {
    T = std::min(T + Step, End);
    TFPoint B;
    EllipsePoint(Centre, B, T, Radius, 0, Flatness);
    DrawSegment(A, B, Mode);
    A = B;
  }
  return nullptr;
}
