// The bucket passes hand the renderers only what lies near the screen: a
// zoomed-in view must show exactly the pixels it shows when every entity is
// handed over, also where texts, marks, the caption bar and a drag offset
// reach past an extent, and after the drawing changed under the index.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"

namespace {

constexpr float CullSheetW = 400.0f, CullSheetH = 280.0f;

// Counts what the passes hand to the renderers.
class TCountingCanvas : public TMvkCanvasModel {
 public:
  int Drawn = 0;
  void DrawData(TMvkData& Data, int Mode) override {
    ++Drawn;
    TMvkCanvasModel::DrawData(Data, Mode);
  }
};

class CanvasCullTest : public ::testing::Test {
 protected:
  TMvkWorkData Doc{"cull.mvk", "/tmp/cull.mvk"};
  TCountingCanvas C;
  std::mt19937 Random{11};

  void SetUp() override {
    Fill();
    C.SetSize(320, 240);
    C.AttachDocument(Doc);
    C.OnMvkPaint = [this](bool) {
      for (int g = 0; g < 16; ++g) {
        for (int l = 0; l < 16; ++l) C.DrawLayerLinework(g, l, l % 5 == 4);
      }
      for (int g = 0; g < 16; ++g) {
        for (int l = 0; l < 16; ++l) C.DrawLayer(g, l, false, dmNormal, lkTexts);
      }
    };
  }

  float Unit() { return static_cast<float>(Random() % 100000) / 100000.0f; }
  TFPoint Point() { return {CullSheetW * Unit(), CullSheetH * Unit()}; }
  uint8_t Bucket() { return static_cast<uint8_t>(Random() % 16); }

  // Lines, arcs, polylines, points and arrows, texts of every kind, some
  // of kind 0 standing much taller than the kinds, in every bucket.
  void Fill() {
    TMvkItems Lines, Arcs, Curves, Dots, Texts;
    for (int i = 0; i < 3000; ++i) {
      const TFPoint P = Point();
      const TFPoint Q{P.X + 30 * (Unit() - 0.5f), P.Y + 30 * (Unit() - 0.5f)};
      Lines.push_back(std::make_unique<TMvkLine>(P, 0, Q, static_cast<uint8_t>(1 + i % 9),
                                                 static_cast<uint8_t>(1 + i % 6), stNormal,
                                                 Bucket(), Bucket()));
    }
    for (int i = 0; i < 600; ++i) {
      Arcs.push_back(std::make_unique<TMvkArc>(Point(), 0, 0.0f, 1.0f + 5 * Unit(), Unit(), 1.0f,
                                               0.5f + 20 * Unit(), 1, 2, stNormal, Bucket(),
                                               Bucket()));
      TFPoint P = Point();
      auto Curve = std::make_unique<TMvkCurve>(P, 0, 1, 3, stNormal, Bucket(), Bucket());
      for (int s = 0; s < 3; ++s) {
        const TFPoint Q{P.X + 10 * Unit(), P.Y + 10 * (Unit() - 0.5f)};
        Curve->Add(std::make_unique<TMvkLine>(P, 0, Q, 1, 3, stNormal, 0, 0));
        P = Q;
      }
      Curves.push_back(std::move(Curve));
      if (i % 2 == 0) {
        Dots.push_back(std::make_unique<TMvkDot>(Point(), 0, static_cast<uint8_t>(1 + i % 9),
                                                 stNormal, Bucket(), Bucket()));
      } else {
        Dots.push_back(std::make_unique<TMvkArrow>(Point(), 6 * Unit(), 0.4f, 3.0f, 4, stNormal,
                                                   Bucket(), Bucket()));
      }
      const TFPoint T = Point();
      const auto Kind = static_cast<uint8_t>(i % 11);
      const float Angle = i % 4 == 0 ? 1.5707964f : i % 4 == 1 ? 3.1415927f : 0.0f;
      auto Text = std::make_unique<TMvkText>(T, 0, Kind, "Cull" + std::to_string(i), Angle,
                                             TFPoint{T.X + 12, T.Y}, stNormal, Bucket(), Bucket());
      if (Kind == 0) {
        Text->CharHeight = 150 + static_cast<int32_t>(Random() % 400);  // up to 55 mm
        Text->CharWidth = Text->CharHeight;
      }
      Text->FitToString(Text->CharWidth, 0);
      Texts.push_back(std::move(Text));
    }
    Doc.Lists[lkLines]->AppendAll(std::move(Lines));
    Doc.Lists[lkArcs]->AppendAll(std::move(Arcs));
    Doc.Lists[lkCurves]->AppendAll(std::move(Curves));
    Doc.Lists[lkDots]->AppendAll(std::move(Dots));
    Doc.Lists[lkTexts]->AppendAll(std::move(Texts));
  }

  // The picture with the passes culling, painted twice so that the lists'
  // grids are made, and the picture of the walk.
  void ExpectSameAsWalk(const std::string& What) {
    C.CullByIndex = false;
    C.Drawn = 0;
    C.Paint();
    const QImage Walked = C.Screen.copy();
    const int WalkDrawn = C.Drawn;
    C.CullByIndex = true;
    C.Paint();
    EXPECT_EQ(C.Screen, Walked) << What << " (first paint)" << FirstDifference(Walked);
    C.Drawn = 0;
    C.Paint();
    EXPECT_EQ(C.Screen, Walked) << What << " (through the grids)" << FirstDifference(Walked);
    CulledShare = static_cast<double>(C.Drawn) / WalkDrawn;
  }
  double CulledShare = 1;

  std::string FirstDifference(const QImage& Walked) const {
    for (int y = 0; y < Walked.height(); ++y) {
      for (int x = 0; x < Walked.width(); ++x) {
        if (Walked.pixel(x, y) != C.Screen.pixel(x, y)) {
          return ": first at " + std::to_string(x) + ", " + std::to_string(y);
        }
      }
    }
    return {};
  }
};

// The views the culls are tried at: zoomed in at the middle, at a corner
// of the sheet and beyond it, under a caption bar and a drag offset, fitted.
struct TCullView {
  const char* What;
  Extended Zoom;
  TFPoint Origin;
  QString Caption;
  TFPoint Drag;
};
const TCullView CullViews[] = {
    {"middle", 20, {190, 130}, {}, {}},
    {"sheet corner", 12, {-5, -5}, {}, {}},
    {"beyond the sheet", 30, {395, 270}, {}, {}},
    {"caption bar", 20, {100, 60}, QStringLiteral("Cull"), {}},
    {"drag offset", 16, {150, 100}, {}, {-7.5f, 4.0f}},
    {"fitted", 0.8L, {0, 0}, {}, {}},
};

void SetCullView(TMvkCanvasModel& C, const TCullView& V) {
  C.SetCaption(V.Caption);
  C.DragOffset = V.Drag;
  C.SetPixelView(V.Zoom, V.Origin);
}

TEST_F(CanvasCullTest, ZoomedViewsShowWhatTheWalkShows) {
  for (const TCullView& V : CullViews) {
    SetCullView(C, V);
    ExpectSameAsWalk(V.What);
    // Zoomed in on the sheet, most of it is left out before the renderers.
    if (V.Zoom >= 20) {
      EXPECT_LT(CulledShare, 0.5) << V.What;
    }
  }
}

// A paint of boxes asks the grids (or, walking, the extents) for what comes
// near each box only: every box then shows what a paint of the whole
// control shows there, whatever the box held before, and the screen around
// the boxes stays as it was. Boxes of every size and place, on the caption
// bar, at the edges, under a drag offset, fitted and zoomed in.
TEST_F(CanvasCullTest, BoxesShowWhatTheWholePaintShows) {
  std::uniform_int_distribution<int> X(-20, 330), Y(-20, 250), Side(1, 90);
  for (const TCullView& V : CullViews) {
    SetCullView(C, V);
    C.Paint();
    C.Drawn = 0;
    C.Paint();  // through the grids made
    const int WholeDrawn = C.Drawn;
    const QImage Whole = C.Screen.copy();
    QImage Before = Whole.copy();
    Before.invertPixels();
    for (int Round = 0; Round < 12; ++Round) {
      std::vector<QRect> Boxes;
      for (int n = 1 + Round % 3; n > 0; --n) Boxes.emplace_back(X(Random), Y(Random), Side(Random), Side(Random));
      QImage Expected = Before.copy();
      for (const QRect& B : Boxes) {
        const QRect In = B & QRect(0, 0, C.Width(), C.Height());
        for (int y = In.top(); y <= In.bottom(); ++y) {
          for (int x = In.left(); x <= In.right(); ++x) Expected.setPixel(x, y, Whole.pixel(x, y));
        }
      }
      C.Screen = Before.copy();
      C.Drawn = 0;
      ASSERT_TRUE(C.PaintBoxes(Boxes));
      EXPECT_EQ(C.Screen, Expected) << V.What << ", round " << Round << FirstDifference(Expected);
      // A small box of a zoomed-in view hands over less than the whole
      // control needs (the texts of their own style standing up to 55 mm
      // tall come from far around it).
      if (V.Zoom >= 20 && Boxes.size() == 1 && Boxes[0].width() * Boxes[0].height() < 900) {
        EXPECT_LT(C.Drawn, WholeDrawn) << V.What << ", round " << Round;
      }
    }
  }
}

// An entity moved into the view through the undo log, its move taken back
// and done again: each time the picture is the walk's.
TEST_F(CanvasCullTest, ChangesThroughTheUndoLogShow) {
  C.SetPixelView(20, {190, 130});
  ExpectSameAsWalk("before");
  TMvkList& Lines = *Doc.Lists[lkLines];
  TMvkData& Moved = *Lines.Item(0);
  const TFPoint P = Moved.GetPos();
  Doc.UndoList.LogChange(&Moved, ckModified, lkLines);
  Moved.Move({195.0f - P.X, 135.0f - P.Y});
  ASSERT_TRUE(Doc.UndoList.CloseUndoStep("move"));
  ExpectSameAsWalk("moved in");
  int Counts[10]{};
  std::string Caption;
  ASSERT_TRUE(Doc.UndoList.Undo(Counts, Caption, false));
  ExpectSameAsWalk("undone");
  Doc.UndoList.Redo(Counts, Caption);
  ExpectSameAsWalk("redone");
  Lines.DeleteAt(0);
  ExpectSameAsWalk("deleted");
}

// An arrow's head is drawn solid whatever line was drawn before it: its look
// never depends on its neighbours in the list (nor on which of them a
// zoomed-in paint leaves out).
TEST(CanvasArrowTest, HeadIsSolidWhateverWasDrawnBefore) {
  TMvkCanvasModel C;
  C.SetSize(200, 200);
  C.SetPixelView(4, {0, 0});
  TMvkArrow Arrow({25, 25}, 0.5f, 0.4f, 20.0f, 4, stNormal, 0, 0);
  QImage Drawn[2];
  for (const uint8_t Before : {uint8_t{1}, uint8_t{2}}) {
    TMvkLine Line({0, 45}, 0, {40, 45}, Before, 1, stNormal, 0, 0);
    C.DrawData(Line, dmNormal);
    C.Screen.fill(Qt::black);
    C.DrawData(Arrow, dmNormal);
    Drawn[Before - 1] = C.Screen.copy();
  }
  EXPECT_EQ(Drawn[0], Drawn[1]);
}

}  // namespace
