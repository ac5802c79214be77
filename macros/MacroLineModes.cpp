// Line and dot instructions by their assignment modes: points of the
// symbol's frame, or the ends of the reference lines and points measured
// from the base point toward them.

#include <cmath>
#include <memory>

#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "macros/MacroRunner.h"

TFPoint TMacroRunner::CornerEnd(const TMvkLine& L, TFPoint Pick) const {
  const TFPoint S = L.GetPos(), E = L.GetEndPos();
  if (Symbol.SelectCount < 2) return S;
  // A line that stops short of the corner: its end away from the corner.
  if (L.GetLength() < FPointDistance(S, B)) return FPointDistance(S, B) > FPointDistance(E, B) ? S : E;
  return FPointDistance(Pick, S) < FPointDistance(B, S) ? S : E;
}

bool TMacroRunner::LineEnds(int Tens, int Units, TFPoint& P1, TFPoint& P2) const {
  if (Tens == 0 || Units == 0) {
    if (Units != 0 || Tens < 0 || Tens > 2) return false;
    P1 = At(Tens, V[2], V[3]);
    P2 = At(Tens, V[4], V[5]);
    return true;
  }
  const TMvkLine* L = RefLine(Tens);
  if (L == nullptr) return false;
  // Line 1's ends change places when the symbol is turned to its right.
  const bool Turned = Tens == 1 && RightOfLine1();
  switch (Units) {
    case 1:
      P1 = Turned ? L->GetEndPos() : L->GetPos();
      P2 = Toward(P1, LengthOf(V[4], V[5]));
      return true;
    case 2:
      P2 = Turned ? L->GetPos() : L->GetEndPos();
      P1 = Toward(P2, LengthOf(V[2], V[3]));
      return true;
    case 3:
      P1 = L->GetPos();
      P2 = L->GetEndPos();
      return true;
    case 4:
      P1 = Tens == 1 ? CornerEnd(*L, Run.Pick1) : CornerEnd(*L, Cursor);
      P2 = Toward(P1, LengthOf(V[4], V[5]));
      return true;
    default: return false;
  }
}

void TMacroRunner::Line(int Tens, int Units) {
  TFPoint P1, P2;
  if (!LineEnds(Tens, Units, P1, P2)) return;
  Put(std::make_unique<TMvkLine>(P1, 0, P2, LineTypeOf(V[7], Tens), ColourOf(V[6], Tens), stNormal,
                                 LayerOf(V[8], Tens), Canvas.CurGroup),
      lkLines);
}

void TMacroRunner::Dot(int Tens, int Units) {
  TFPoint Points[2];
  int N = 1;
  if (Units == 0 && Tens >= 0 && Tens <= 2) {
    Points[0] = At(Tens, V[2], V[3]);
  } else if ((Tens == 1 || Tens == 2) && (Units == 1 || Units == 2) && RefLine(Tens) != nullptr) {
    const TFPoint S = RefLine(Tens)->GetPos(), E = RefLine(Tens)->GetEndPos();
    Points[0] = FPointDistance(S, B) <= FPointDistance(E, B) ? S : E;
    if (Units == 2) {
      Points[0] = S;
      Points[1] = E;
      N = 2;
    }
  } else {
    return;
  }
  // The preview shows every dot in colour 1.
  const int C = static_cast<int>(std::lround(V[4]));
  const uint8_t Colour = Mode != 2 ? 1 : static_cast<uint8_t>(C >= 1 && C <= 6 ? C : Canvas.CurDotColor);
  for (int I = 0; I < N; ++I) {
    Put(std::make_unique<TMvkDot>(Points[I], 0, Colour, stNormal, LayerOf(V[5], Tens), Canvas.CurGroup), lkDots);
  }
}
