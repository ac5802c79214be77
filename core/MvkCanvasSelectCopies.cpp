// Placing the copies held in the copy lists: the XOR preview that follows
// the mouse (optionally locked to a direction) and the commit into the
// document.
//
// While a preview is drawn at an offset, DragOffset shifts every world
// point and ViewPolygon is moved back by it, so the renderers' culling and
// clipping keep working without touching the copies themselves.

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/MvkCanvasSelect.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"
#include "core/MvkShapeCheck.h"

namespace {

constexpr uint8_t LockBits = (1u << ifHorizontalLock) | (1u << ifVerticalLock);

TFPoint Minus(TFPoint P, TFPoint D) { return TFPoint{P.X - D.X, P.Y - D.Y}; }

Extended Degrees(Extended Radians) { return Radians * 180 / PiExt; }

// How many of the held copies Judge (the document list the copy goes to,
// the copy) holds true for.
template <class TJudge>
int CountCopies(const std::array<std::unique_ptr<TMvkList>, 9>& Copies, const TDocLists& Targets, TJudge&& Judge) {
  int N = 0;
  for (uint8_t Kind = lkDots; Kind <= lkSizes; ++Kind) {
    const TMvkList& Held = *Copies[Kind];
    for (int i = 0; i < Held.Count(); ++i) N += Judge(*Targets[Kind], *Held.Item(i)) ? 1 : 0;
  }
  return N;
}

// How a transform leaves one copy placed at a point: where it lay, moved,
// or not to be told (a copy that cannot be cloned or placed).
enum class TPlacedChange { Unknown, Stays, Moves };

template <class TTransform>
TPlacedChange PlacedChange(const TMvkList& Target, const TMvkData& Copy, TFPoint At, TTransform&& Transform) {
  const std::unique_ptr<TMvkData> Trial = Copy.Clone();
  if (!Trial) return TPlacedChange::Unknown;
  Transform(*Trial);
  // Judged where they go: a turn's rounding near the origin may vanish
  // there.
  const std::unique_ptr<TMvkData> Changed = Target.CopyOf(At, *Trial);
  const std::unique_ptr<TMvkData> Unchanged = Target.CopyOf(At, Copy);
  if (!Changed || !Unchanged) return TPlacedChange::Unknown;
  return LiesAt(*Changed, *Unchanged) ? TPlacedChange::Stays : TPlacedChange::Moves;
}

// Turns and factors that move whatever a turn or a scale about the origin
// can move, however near or far: what they leave where it lies has no
// direction or size there (a point on the origin, a circle about it, a
// line along an axis a factor of 1 keeps).
constexpr Extended kTellingTurn = 1;
constexpr Extended kTellingFactor = 2;

}  // namespace

void TMvkCanvasSelect::DrawCopiesAt(TFPoint O, int From, int Mode) {
  const std::array<TFPoint, 5> Kept = ViewPolygon;
  DragOffset = O;
  for (TFPoint& Corner : ViewPolygon) Corner = Minus(Corner, O);
  for (int Kind = From; Kind < static_cast<int>(CopyLists.size()); ++Kind) {
    for (int Group = 0; Group < TMvkList::BucketCount; ++Group) {
      for (int Layer = 0; Layer < TMvkList::BucketCount; ++Layer) {
        DrawLayer(Group, Layer, true, Mode, Kind);
      }
    }
  }
  DragOffset = TFPoint{};
  ViewPolygon = Kept;
}

// ---- commit ----

void TMvkCanvasSelect::MirrorCopySelection(TFPoint A, TFPoint B) {
  for (uint8_t Kind = lkDots; Kind <= lkSizes; ++Kind) {
    TMvkList* List = DocLists[Kind];
    std::vector<const TMvkData*> Selected;
    for (int i = 0; i < List->Count(); ++i) {
      if (List->Item(i)->State == stSelected) Selected.push_back(List->Item(i));
    }
    for (const TMvkData* Source : Selected) {
      const int Index = List->CopyOffset(CurGroup, CurLayer, false, stNormal, TFPoint{}, *Source);
      if (Index < 0) continue;
      TMvkData& Copy = *List->Item(Index);
      Copy.Mirror(A, B);
      if (!KeepPlacedCopy(Kind, Index)) continue;
      LogChange(&Copy, ckAdded, Kind);
      DrawData(Copy, dmNormal);
    }
  }
}

TFPoint TMvkCanvasSelect::PlacementBase(TFPoint P, int Mode) const {
  const bool AxisLock = (InputFlags & LockBits) != 0;
  const bool AngleLock = (InputFlags & (1u << ifAngleLock)) != 0;
  switch (Mode) {
    case 1:
    case 8: return AngleLock ? LockBase : P;
    // Under a horizontal or vertical lock the copies go where the preview
    // showed them: at the lock's base point, turned.
    case 4: return AxisLock ? LockBase : P;
    case 5: {
      const double C = std::cos(CrossAngle);
      const double S = std::sin(CrossAngle);
      return TFPoint{static_cast<float>(C * P.X - S * P.Y), static_cast<float>(S * P.X + C * P.Y)};
    }
    default: return LockBase;
  }
}

void TMvkCanvasSelect::PlaceCopies(TFPoint P, int Mode, bool KeepLayer, bool KeepGroup) {
  if (Mode == 4 && (InputFlags & LockBits) != 0) DragOffset = TFPoint{};
  LockBase = PlacementBase(P, Mode);
  const TFPoint O = LockBase;
  if (Mode == 1) DrawCopiesAt(O, lkAuxPoints, dmNormal);
  DragOffset = TFPoint{};
  bool Paints = false;
  for (uint8_t Kind = lkDots; Kind <= lkSizes; ++Kind) {
    const TMvkList& Copies = *CopyLists[Kind];
    TMvkList& Target = *DocLists[Kind];
    for (int i = 0; i < Copies.Count(); ++i) {
      const TMvkData& Source = *Copies.Item(i);
      const int Group = KeepGroup ? Source.LayerGroup : CurGroup;
      const int Layer = KeepLayer ? Source.Layer : CurLayer;
      const uint8_t State = Mode == 1 ? uint8_t(Source.State) : uint8_t{stNormal};
      const int Index = Target.CopyOffset(Group, Layer, false, State, O, Source);
      if (Index < 0 || !KeepPlacedCopy(Kind, Index)) continue;
      TMvkData& Placed = *Target.Item(Index);
      if (Mode != 1) DrawData(Placed, dmNormal);
      LogChange(&Placed, ckAdded, Kind);
      Paints = Paints || Kind == lkPaints;
    }
  }
  if (Paints) Invalidate();
  InputFlags = static_cast<uint8_t>(InputFlags & ~LockBits);
}

// Every copy passes here once, after its move, turn, scale or mirror and
// before it is logged or drawn: a sound shape carried past the paper's
// reach, or scaled to nothing, must not enter the drawing.
bool TMvkCanvasSelect::KeepPlacedCopy(uint8_t Kind, int Index) {
  TMvkList& Target = *DocLists[Kind];
  if (MakesShape(*Target.Item(Index))) return true;
  Target.DeleteAt(Index);
  ++LeftOut;
  ++LeftOutByKind[Kind];
  return false;
}

int TMvkCanvasSelect::CopiesLeavingShape(TFPoint P, int Mode) const {
  const TFPoint O = PlacementBase(P, Mode);
  return CountCopies(CopyLists, DocLists,
                     [&](const TMvkList& Target, const TMvkData& Copy) { return !Target.CopyMakesShape(O, Copy); });
}

int TMvkCanvasSelect::CopiesStayingPut(TFPoint P, int Mode, TFPoint Origin) const {
  const TFPoint O = PlacementBase(P, Mode);
  return CountCopies(CopyLists, DocLists, [&](const TMvkList& Target, const TMvkData& Copy) {
    const std::unique_ptr<TMvkData> Placed = Target.CopyOf(O, Copy);
    const std::unique_ptr<TMvkData> Original = Target.CopyOf(Origin, Copy);
    return Placed && Original && LiesAt(*Placed, *Original);
  });
}

bool TMvkCanvasSelect::TurnMovesCopies(Extended Radians, TFPoint At) const {
  return CountCopies(CopyLists, DocLists, [&](const TMvkList& Target, const TMvkData& Copy) {
    return PlacedChange(Target, Copy, At, [&](TMvkData& T) { T.Rotate(Radians); }) == TPlacedChange::Moves;
  }) > 0;
}

int TMvkCanvasSelect::CopiesStayingTurned(Extended Radians, TFPoint At) const {
  return CountCopies(CopyLists, DocLists, [&](const TMvkList& Target, const TMvkData& Copy) {
    const auto Turn = [](Extended By) { return [By](TMvkData& T) { T.Rotate(By); }; };
    return PlacedChange(Target, Copy, At, Turn(Radians)) == TPlacedChange::Stays &&
           PlacedChange(Target, Copy, At, Turn(kTellingTurn)) == TPlacedChange::Moves;
  });
}

int TMvkCanvasSelect::CopiesStayingScaled(Extended SX, Extended SY, TFPoint At) const {
  // As TMvkList::ScaleGroup scales a copy, along the axis angle.
  const auto Scale = [this](Extended X, Extended Y) {
    return [this, X, Y](TMvkData& T) {
      if (CrossAngle != 0) T.Rotate(-CrossAngle);
      T.Scale(X, Y);
      if (CrossAngle != 0) T.Rotate(CrossAngle);
    };
  };
  // The telling factor changes only the axes the typed one changes.
  const Extended TX = SX == 1 ? 1 : kTellingFactor, TY = SY == 1 ? 1 : kTellingFactor;
  return CountCopies(CopyLists, DocLists, [&](const TMvkList& Target, const TMvkData& Copy) {
    return PlacedChange(Target, Copy, At, Scale(SX, SY)) == TPlacedChange::Stays &&
           PlacedChange(Target, Copy, At, Scale(TX, TY)) == TPlacedChange::Moves;
  });
}

int TMvkCanvasSelect::CopiesLeavingShapeScaled(Extended SX, Extended SY, TFPoint P) const {
  return CountCopies(CopyLists, DocLists, [&](const TMvkList& Target, const TMvkData& Copy) {
    const std::unique_ptr<TMvkData> Trial = Copy.Clone();
    if (!Trial) return false;
    // As TMvkList::ScaleGroup scales a copy.
    if (CrossAngle != 0) Trial->Rotate(-CrossAngle);
    Trial->Scale(SX, SY);
    if (CrossAngle != 0) Trial->Rotate(CrossAngle);
    return !Target.CopyMakesShape(P, *Trial);
  });
}

int TMvkCanvasSelect::MirroredCopiesLeavingShape(TFPoint A, TFPoint B) const {
  int N = 0;
  for (uint8_t Kind = lkDots; Kind <= lkSizes; ++Kind) {
    const TMvkList& List = *DocLists[Kind];
    for (int i = 0; i < List.Count(); ++i) {
      const TMvkData& Source = *List.Item(i);
      if (Source.State != stSelected) continue;
      const std::unique_ptr<TMvkData> Trial = List.CopyOf(TFPoint{}, Source);
      if (!Trial) continue;
      Trial->Mirror(A, B);
      N += !MakesShape(*Trial);
    }
  }
  return N;
}

bool TMvkCanvasSelect::CommitCopies(TFPoint P, int Mode, int (&Counts)[10], bool KeepLayer,
                                    bool KeepGroup, const TMvkLine* Axis) {
  ClearKindCounts(Counts);
  LeftOut = 0;
  LeftOutByKind.fill(0);
  TFPoint A;
  TFPoint B;
  if (Mode == opMirror && !MirrorAxis(P, Axis, A, B)) return false;
  // Every copy is judged where it would go before the first goes in: a
  // placement is made whole or not at all.
  LeftOut = Mode == opMirror ? MirroredCopiesLeavingShape(A, B) : CopiesLeavingShape(P, Mode);
  if (LeftOut > 0) return false;
  for (uint8_t Kind = lkDots; Kind <= lkSizes; ++Kind) DocLists[Kind]->ClearCopyCounts();
  if (Mode == opMirror) {
    MirrorCopySelection(A, B);
  } else {
    PlaceCopies(P, Mode, KeepLayer, KeepGroup);
  }
  for (uint8_t Kind = lkDots; Kind <= lkSizes; ++Kind) {
    Counts[Kind] = DocLists[Kind]->CopyAddedCount() - LeftOutByKind[Kind];
  }
  return true;
}

// ---- preview ----

Extended TMvkCanvasSelect::LockTurn(TFPoint P) const {
  Extended T = TwoPi - FPointAngle(LockBase, P, 1);
  if (T > TwoPi) T -= TwoPi;
  return T - LockAngle;
}

Extended TMvkCanvasSelect::DragSelection(TFPoint P, bool Erase) {
  const bool Horizontal = (InputFlags & (1u << ifHorizontalLock)) != 0;
  const bool Vertical = (InputFlags & (1u << ifVerticalLock)) != 0;
  const bool AngleLock = (InputFlags & (1u << ifAngleLock)) != 0;
  Canvas.Pen.Color = ToolTeal;
  DetailText = 0;  // texts show their boxes
  Extended Result = 0;
  if (Erase) {
    // Drawn exactly as last shown, before anything turns, so that it comes
    // off whatever point the caller passes.
    DrawCopiesAt(CopyBase, lkDots, dmXorPreview);
    if (AngleLock) {
      const Extended T = LockTurn(P);
      TurnCopies(T);
      Result = Degrees(T);
    }
  } else {
    TFPoint Offset = P;
    if (Horizontal || Vertical) {
      Offset = LockBase;
      Extended T = TwoPi - FPointAngle(LockBase, P, 1) + HalfPi;
      if (T > TwoPi) T -= TwoPi;
      if (Vertical) T -= HalfPi;
      TurnCopies(T);
    } else if (AngleLock) {
      Offset = LockBase;
      const Extended T = LockTurn(P);
      TurnCopies(T);
      Result = Degrees(T);
    }
    DrawCopiesAt(Offset, lkDots, dmXorPreview);
    CopyBase = Offset;
  }
  DetailText = 1;
  return Result;
}

void TMvkCanvasSelect::ShiftLayers(Extended SX, Extended SY) {
  for (uint8_t Kind = lkDots; Kind <= lkSizes; ++Kind) {
    for (int Group = 0; Group < TMvkList::BucketCount; ++Group) {
      CopyLists[Kind]->ScaleGroup(Group, SX, SY, CrossAngle);
    }
  }
}
