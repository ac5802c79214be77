// The renderers take shortcuts for what a paint draws most: a plain line
// decided by its ends, a text's font remembered from the texts before it.
// Each must leave the pixels the general way leaves.

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "core/MvkTextLayout.h"
#include "platform/Cp932.h"

namespace {

// Drawn through the general cull: the renderers ask classes derived from
// the line for their own answer.
class TDerivedLine : public TMvkLine {
 public:
  using TMvkLine::TMvkLine;
};

// A 200 x 150 canvas showing world 0..100 x 0..75, or less zoomed further.
std::unique_ptr<TMvkCanvasModel> SmallCanvas(Extended Zoom = 2) {
  auto C = std::make_unique<TMvkCanvasModel>();
  C->SetSize(200, 150);
  C->SetPixelView(Zoom, TFPoint{0.0f, 0.0f});
  return C;
}

QImage Painted(TMvkCanvasModel& C, TMvkData& Data, TFPoint Drag) {
  C.Screen.fill(Qt::white);
  C.DragOffset = Drag;
  C.DrawData(Data, dmNormal);
  C.DragOffset = TFPoint{};
  return C.Screen.copy();
}

struct TLineCase {
  const char* What;
  TFPoint P, Q;
};

TEST(CanvasRenderShortcutTest, PlainLinesDrawAsTheGeneralCullDraws) {
  const TLineCase Cases[] = {
      {"inside", {10, 10}, {50, 40}},
      {"one end far out", {10, 10}, {500, -300}},
      {"crossing, ends outside", {-20, 30}, {150, 31}},
      {"wholly outside", {-20, -20}, {-5, 90}},
      {"on the left edge", {0, 10}, {0, 60}},
      {"from the right edge outward", {100, 10}, {120, 12}},
      {"on the top edge", {20, 75}, {60, 75}},
      {"half pixels", {10.25f, 10.25f}, {60.75f, 30.25f}},
      {"beyond any pixel", {10, 10}, {1e30f, 10}},
  };
  const uint8_t Types[] = {1, 3, 5, 9};
  const uint8_t States[] = {stNormal, stSelected, stDragStart, stDragEnd, stPartlyInside};
  const TFPoint Drags[] = {{0, 0}, {3.5f, -2.25f}, {-15, 0}};
  auto Plain = SmallCanvas();
  auto General = SmallCanvas();
  int Drawn = 0;
  for (const TLineCase& Case : Cases) {
    for (const uint8_t Type : Types) {
      for (const uint8_t State : States) {
        for (const TFPoint Drag : Drags) {
          TMvkLine A(Case.P, 0, Case.Q, Type, 3, State, 0, 0);
          TDerivedLine B(Case.P, 0, Case.Q, Type, 3, State, 0, 0);
          const QImage Got = Painted(*Plain, A, Drag);
          ASSERT_EQ(Got, Painted(*General, B, Drag))
              << Case.What << ", type " << int(Type) << ", state " << int(State) << ", drag "
              << Drag.X << "," << Drag.Y;
          QImage Blank(Got.size(), Got.format());
          Blank.fill(Qt::white);
          Drawn += Got != Blank;
        }
      }
    }
  }
  // Most cases reach the screen: the comparison is not of empty pictures.
  EXPECT_GT(Drawn, 200);
}

// Texts that differ only in what their font is made of.
struct TTextCase {
  const char* What;
  uint8_t Kind;
  float Angle;
  uint8_t Style;
  int32_t OwnHeight;  // kind 0
  const char* OwnFace;
};

std::unique_ptr<TMvkText> MakeText(const TTextCase& Case, const TMvkCanvasModel& C) {
  const TFPoint P{8, 15};
  auto T = std::make_unique<TMvkText>(P, 0, Case.Kind, "Ab12", Case.Angle, P, stNormal, 0, 0);
  T->Color = 1;
  T->SetFontStyle(Case.Style);
  const TCharSet& Kind = C.CharSets[Case.Kind == 0 ? 1 : Case.Kind % TMvkText::VerticalFlag];
  if (Case.Kind == 0) {
    T->CharHeight = Case.OwnHeight;
    T->CharWidth = Case.OwnHeight / 2;
    T->CharSpacing = 0;
    T->SetFontName(mvk::Utf8ToCp932(Case.OwnFace));
    T->FitToString(T->CharWidth, 0);
  } else {
    T->FitToString(Kind.Width, Kind.Spacing);
  }
  return T;
}

TEST(CanvasRenderShortcutTest, EachTextIsDrawnInItsOwnFont) {
  const float Up = static_cast<float>(std::acos(-1.0) / 2);
  const TTextCase Cases[] = {
      {"kind 5", 5, 0, 0, 0, ""},
      {"kind 5 upright", 5, Up, 0, 0, ""},
      {"kind 5 bold", 5, 0, tfBold, 0, ""},
      {"kind 5 italic", 5, 0, tfItalic, 0, ""},
      {"kind 5 underlined", 5, 0, tfUnderline, 0, ""},
      {"kind 5 vertical", static_cast<uint8_t>(5 + TMvkText::VerticalFlag), 0, 0, 0, ""},
      {"kind 7", 7, 0, 0, 0, ""},
      {"own style, tall", 0, 0, 0, 40, "IPAGothic"},
      {"own style, other face", 0, 0, 0, 40, "IPAMincho"},
      {"own style, short", 0, 0, 0, 25, "IPAGothic"},
  };
  // Each text alone on a canvas of its own, then all of them in turn, twice
  // round, on one canvas that keeps what it learnt from the texts before.
  constexpr Extended Zoom = 5;
  auto Shared = SmallCanvas(Zoom);
  std::vector<QImage> Alone;
  for (const TTextCase& Case : Cases) {
    auto C = SmallCanvas(Zoom);
    auto T = MakeText(Case, *C);
    Alone.push_back(Painted(*C, *T, {}));
  }
  for (int Round = 0; Round < 2; ++Round) {
    for (std::size_t i = 0; i < std::size(Cases); ++i) {
      auto T = MakeText(Cases[i], *Shared);
      EXPECT_EQ(Painted(*Shared, *T, {}), Alone[i]) << Cases[i].What << ", round " << Round;
    }
  }
  // The cases are told apart by their pictures, so a font mixed up shows.
  for (std::size_t i = 1; i < Alone.size(); ++i) {
    EXPECT_NE(Alone[i], Alone[i - 1]) << Cases[i].What;
  }
}

}  // namespace
