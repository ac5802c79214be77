// The text tool: the placed text's box follows the mouse as a teal XOR
// frame (an empty text shows only its anchor mark), and a commit creates the
// text at the box's baseline.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/MvkCanvasTools.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"

namespace {

TFPoint At(TFPoint P, Extended Along, TFPoint D, Extended Across, TFPoint U) {
  return TFPoint{static_cast<float>(P.X + Along * D.X + Across * U.X),
                 static_cast<float>(P.Y + Along * D.Y + Across * U.Y)};
}

TFPoint Direction(Extended Angle) {
  return TFPoint{static_cast<float>(std::cos(Angle)), static_cast<float>(std::sin(Angle))};
}

// Where the anchor point lies on the box, as fractions of the baseline
// length (along) and of the height (across), for anchors 0 to 9.
struct TAnchorSpot {
  Extended Along;
  Extended Across;
};
constexpr std::array<TAnchorSpot, 10> AnchorSpots{{{0, 0},
                                                   {0, 0},
                                                   {0.5L, 0},
                                                   {1, 0},
                                                   {1, 0.5L},
                                                   {1, 1},
                                                   {0.5L, 1},
                                                   {0, 1},
                                                   {0, 0.5L},
                                                   {0.5L, 0.5L}}};

TAnchorSpot AnchorSpot(int Anchor) {
  return Anchor >= 0 && Anchor <= 9 ? AnchorSpots[static_cast<std::size_t>(Anchor)]
                                    : AnchorSpots[0];
}

// The anchor mark's two strokes: the stroke across the baseline runs from
// U0 to U1 times the height, the stroke along it from D0 to D1 times one
// blank's length.
struct TMarkStrokes {
  Extended U0, U1, D0, D1;
};
constexpr std::array<TMarkStrokes, 9> MarkStrokes{{{0.5L, -0.5L, 0.5L, -0.5L},
                                                   {0, 1, 0, 1},
                                                   {0, 1, 0.5L, -0.5L},
                                                   {0, 1, 0, -1},
                                                   {0.5L, -0.5L, 0, -0.5L},
                                                   {0, -1, 0, -1},
                                                   {0, -1, 0.5L, -0.5L},
                                                   {0, -1, 0, 1},
                                                   {0.5L, -0.5L, 0, 0.5L}}};

}  // namespace

void TMvkCanvasTools::SetTextOptions(uint8_t Flag, uint8_t FillBack) {
  TextStyleFlag = Flag;
  TextFillBack = FillBack;
}

void TMvkCanvasTools::DrawFramePixels(const std::array<QPoint, 5>& Frame) {
  Canvas.Polyline(Frame);
}

void TMvkCanvasTools::EraseTextFrame() {
  if (TextFrameOnScreen) DrawFramePixels(TextFramePixels);
  TextFrameOnScreen = false;
}

void TMvkCanvasTools::DrawAnchorMark(TFPoint X, int Anchor, float H, float Blank, TFPoint D,
                                     TFPoint U) {
  const TMarkStrokes& S =
      MarkStrokes[Anchor >= 1 && Anchor <= 8 ? static_cast<std::size_t>(Anchor) : 0];
  auto Stroke = [this](TFPoint A, TFPoint B) {
    const QPoint PA = WorldToScreen(A);
    const QPoint PB = WorldToScreen(B);
    Canvas.MoveTo(PA.x(), PA.y());
    Canvas.LineTo(PB.x(), PB.y());
  };
  Stroke(At(X, 0, D, S.U0 * H, U), At(X, 0, D, S.U1 * H, U));
  Stroke(At(X, S.D0 * Blank, D, 0, U), At(X, S.D1 * Blank, D, 0, U));
}

TMvkText* TMvkCanvasTools::TextTool(TFPoint P, const std::string& Text, int Kind, int VerticalAdd,
                                    int Anchor, const std::array<int, 2>& Offset, float Length,
                                    float Angle, int FrameMode, int Commit, bool KeepOld,
                                    std::array<TFPoint, 2>& Box) {
  if (Kind < 0 || Kind > 11) return nullptr;
  const TCharSet& Style = CharSets[static_cast<std::size_t>(Kind)];
  Canvas.Pen.Style = psSolid;
  Canvas.Pen.Color = ToolTeal;
  Canvas.Pen.Mode = pmNotXor;
  Canvas.Pen.Width = 1;
  Canvas.Brush.Style = bsClear;
  const Extended L =
      Length == -1.0f ? TextLength(Text.empty() ? " " : Text, Style.Width, Style.Spacing) : Length;
  const float H = static_cast<float>(Style.Height / 10.0L);
  const TFPoint D = Direction(Angle);
  const TFPoint U = Direction(Angle + HalfPi);
  const TAnchorSpot Spot = AnchorSpot(Anchor);
  const TFPoint X = At(P, Offset[0] / 10.0L, D, Offset[1] / 10.0L, U);
  const TFPoint Q = At(X, -Spot.Along * L, D, -Spot.Across * H, U);
  const TFPoint QEnd = At(Q, L, D, 0, U);
  Box = {Q, QEnd};
  const std::array<QPoint, 5> Frame{WorldToScreen(QEnd), WorldToScreen(Q),
                                    WorldToScreen(At(Q, 0, D, H, U)),
                                    WorldToScreen(At(Q, L, D, H, U)), WorldToScreen(QEnd)};
  const float Blank = TextLength(" ", Style.Width, Style.Spacing);
  bool FrameDrawn = false;
  if (FrameMode != 1) {
    if (TextFrameShown != 0) {
      DrawAnchorMark(X, Anchor, H, Blank, D, U);
      TextFrameShown = 0;
    } else if (Text.empty()) {
      if (!KeepOld && FrameMode != 2) EraseTextFrame();
      DrawAnchorMark(X, Anchor, H, Blank, D, U);
      TextFrameShown = 1;
      std::copy_n(Frame.begin(), 3, TextFramePixels.begin());
      TextFrameOnScreen = false;
      return nullptr;
    } else if (FrameMode != 2) {
      EraseTextFrame();
    }
    if (FrameMode != 14) {
      DrawFramePixels(Frame);
      TextFramePixels = Frame;
      TextFrameOnScreen = true;
      FrameDrawn = true;
    }
  }
  if (Commit == 0 || Text.empty()) return nullptr;

  auto Made = std::make_unique<TMvkText>(Q, 0, static_cast<uint8_t>(Kind + VerticalAdd), Text,
                                         Angle, QEnd, stNormal, CurLayer, CurGroup);
  Made->Color = Style.Color;
  Made->Anchor = static_cast<uint8_t>(Anchor);
  // The style flags and the background fill are the one-point font's
  // (kind 0): a text of another kind, made after that font has ended by
  // whatever route, takes neither.
  if (Kind == 0) {
    Made->FillBack = TextFillBack;
    Made->CharHeight = Style.Height;
    Made->CharWidth = Style.Width;
    Made->CharSpacing = Style.Spacing;
    Made->FontName = Style.FontName;
    Made->FontStyle = TextStyleFlag;
  }
  TMvkText* Result = Made.get();
  if (Commit == 1) {
    // The document list owns it; ToolText holds only texts left to the caller.
    ToolText.reset();
    Result = InsertNew(std::move(Made), lkTexts);
  } else {
    ToolText = std::move(Made);
  }
  if (FrameDrawn) DrawFramePixels(TextFramePixels);
  if (Result != nullptr) DrawData(*Result, dmNormal);
  return Result;
}

void TMvkCanvasTools::DrawTextFrame(const TMvkText& Text, int Height, TFPoint& P) {
  const int Kind = Text.GetTextKind();
  int Tenths = Height;
  if (Tenths == 0) {
    Tenths =
        Kind == 0 ? Text.CharHeight : CharSets[static_cast<std::size_t>(std::min(Kind, 12))].Height;
  }
  const Extended H = Tenths / 10.0L;
  const TFPoint P1 = Text.GetPos();
  TFPoint P2;
  Text.GetEndPos(P2);
  const Extended L = FPointDistance(P1, P2);
  const TFPoint D = Direction(Text.Angle);
  const TFPoint U = Direction(Text.Angle + HalfPi);
  const TAnchorSpot Spot = AnchorSpot(Text.Anchor);
  // Anchors on the right side count from the baseline's own end.
  if (Spot.Along == 1) {
    P = At(P2, 0, D, Spot.Across * H, U);
  } else {
    P = At(P1, Spot.Along * L, D, Spot.Across * H, U);
  }
}
