// What an edit draws outside a paint (a pick, a let-go, an erase, a new
// entity drawn on top by its tool, a change, an undo or redo) is repaired
// by painting the boxes of the entities it touched again, in the order a
// paint draws them: the screen is then pixel for pixel what a paint of the
// whole control shows, while the repair paints a small part of it.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "platform/BandWorkers.h"
#include "platform/CanvasCounters.h"

namespace {

constexpr int kBoxW = 360, kBoxH = 260;

class BoxRepair : public ::testing::TestWithParam<Extended> {
 protected:
  TMvkWorkData Doc{"boxes.mvk", "/tmp/boxes.mvk"};
  TMvkCanvas W;
  std::mt19937 Random{98};
  int Repairs = 0, BoxRepairs = 0;

  void SetUp() override {
    W.SetSize(kBoxW, kBoxH);
    W.SetPixelView(GetParam(), {0, 0});
    W.AttachDocument(Doc);
    Fill();
    // The main window's order: paints (background fills over the others),
    // the line-work of every bucket (some grey), then the texts.
    W.OnMvkPaint = [this](bool) {
      for (const bool Back : {false, true}) {
        for (int g = 0; g < 4; ++g) {
          for (int l = 0; l < 4; ++l) {
            if (Back) {
              W.DrawBackPaintLayer(g, l, dmNormal);
            } else {
              W.DrawPaintLayer(g, l, dmNormal);
            }
          }
        }
      }
      for (int g = 0; g < 4; ++g) {
        for (int l = 0; l < 4; ++l) W.DrawLayerLinework(g, l, g == 3 && l == 3);
      }
      for (int g = 0; g < 4; ++g) {
        for (int l = 0; l < 4; ++l) W.DrawLayer(g, l, false, dmNormal, lkTexts);
      }
    };
    W.SetToolCursor(CrosshairCursorMode);
    W.Invalidate();
    W.PaintNow();
  }

  float Unit() { return static_cast<float>(Random() % 100000) / 100000.0f; }
  int Pick(int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); }
  uint8_t Bucket() { return static_cast<uint8_t>(Pick(4)); }
  // Points of the sheet part the fitted control shows.
  TFPoint Point() {
    const Extended Z = W.View.Zoom;
    return {static_cast<float>(kBoxW / Z * Unit()), static_cast<float>(kBoxH / Z * Unit())};
  }
  TFPoint Near(TFPoint P, float Reach) { return {P.X + Reach * (Unit() - 0.5f), P.Y + Reach * (Unit() - 0.5f)}; }

  std::unique_ptr<TMvkText> NewText(TFPoint P) {
    const auto Kind = static_cast<uint8_t>(Pick(11) + (Pick(5) == 0 ? TMvkText::VerticalFlag : 0));
    const float Angle = Pick(3) == 0 ? 1.5707964f : Pick(4) == 0 ? 0.6f : 0.0f;
    auto T = std::make_unique<TMvkText>(P, 0, Kind, "Box" + std::to_string(Pick(1000)), Angle, P,
                                        stNormal, Bucket(), Bucket());
    T->Color = static_cast<uint8_t>(Pick(7));
    T->FillBack = static_cast<uint8_t>(Pick(4) == 0);
    if (T->GetTextKind() == 0) {
      T->CharHeight = 20 + Pick(60);
      T->CharWidth = T->CharHeight;
    }
    const TCharSet& K = W.CharSets[T->GetTextKind() == 0 ? 0 : T->GetTextKind()];
    T->FitToString(T->GetTextKind() == 0 ? T->CharWidth : K.Width, 0);
    return T;
  }

  // Every kind of line-work, points, arrows, texts and paints in sixteen
  // buckets, many of them crossing: enough lines for the lists' grids.
  void Fill() {
    const Extended Z = W.View.Zoom;
    const float Reach = static_cast<float>(60 / Z);
    TMvkItems Lines, Arcs, Curves, Dots, Aux, Texts, Paints;
    for (int i = 0; i < 420; ++i) {
      const TFPoint P = Point();
      // Some cross the control, repaired in pieces along them.
      const TFPoint Q = i % 8 == 0 ? Point() : Near(P, Reach);
      Lines.push_back(std::make_unique<TMvkLine>(P, 0, Q, static_cast<uint8_t>(1 + Pick(9)),
                                                 static_cast<uint8_t>(1 + Pick(6)), Pick(9) == 0 ? stGrey : stNormal,
                                                 Bucket(), Bucket()));
    }
    for (int i = 0; i < 60; ++i) {
      Arcs.push_back(std::make_unique<TMvkArc>(Point(), 0, 0.0f, 1.0f + 5 * Unit(), Unit(), 0.5f + Unit() / 2,
                                               Reach / 4 * Unit() + 0.5f, static_cast<uint8_t>(1 + Pick(9)),
                                               static_cast<uint8_t>(1 + Pick(6)), stNormal, Bucket(), Bucket()));
      TFPoint P = Point();
      auto Curve = std::make_unique<TMvkCurve>(P, 0, static_cast<uint8_t>(1 + Pick(9)),
                                               static_cast<uint8_t>(1 + Pick(6)), stNormal, Bucket(), Bucket());
      for (int s = 0; s < 3; ++s) {
        const TFPoint Q = s == 1 && i % 4 == 0 ? Point() : Near(P, Reach);
        Curve->Add(std::make_unique<TMvkLine>(P, 0, Q, 1, 3, stNormal, 0, 0));
        P = Q;
      }
      Curves.push_back(std::move(Curve));
      if (i % 2 == 0) {
        Dots.push_back(std::make_unique<TMvkDot>(Point(), 0, static_cast<uint8_t>(1 + Pick(6)), stNormal,
                                                 Bucket(), Bucket()));
      } else {
        Dots.push_back(std::make_unique<TMvkArrow>(Point(), 6 * Unit(), 0.4f, Reach / 5, 4, stNormal,
                                                   Bucket(), Bucket()));
      }
      Aux.push_back(std::make_unique<TMvkDot>(Point(), 0, 9, stNormal, Bucket(), Bucket()));
      Texts.push_back(NewText(Point()));
    }
    for (int i = 0; i < 8; ++i) {
      const TFPoint A = Point(), B = Near(A, Reach), C = Near(B, Reach);
      auto Paint = std::make_unique<TMvkPaint>(A, 0, A, static_cast<uint8_t>(i % 3 == 0 ? bsClear : bsSolid),
                                               0x205080 + 0x101010 * static_cast<TColor>(i), stNormal, Bucket(),
                                               Bucket());
      Paint->AddBoundary(std::make_unique<TMvkLine>(A, 0, B, 1, 1, stNormal, 0, 0));
      Paint->AddBoundary(std::make_unique<TMvkLine>(B, 0, C, 1, 1, stNormal, 0, 0));
      Paint->AddBoundary(std::make_unique<TMvkLine>(C, 0, A, 1, 1, stNormal, 0, 0));
      Paints.push_back(std::move(Paint));
    }
    Doc.Lists[lkLines]->AppendAll(std::move(Lines));
    Doc.Lists[lkArcs]->AppendAll(std::move(Arcs));
    Doc.Lists[lkCurves]->AppendAll(std::move(Curves));
    Doc.Lists[lkDots]->AppendAll(std::move(Dots));
    Doc.Lists[lkAuxPoints]->AppendAll(std::move(Aux));
    Doc.Lists[lkTexts]->AppendAll(std::move(Texts));
    Doc.Lists[lkPaints]->AppendAll(std::move(Paints));
  }

  // An entity of the drawing and its list kind; null when the list is empty.
  TMvkData* AnyEntity(uint8_t& Kind) {
    static constexpr uint8_t Kinds[] = {lkAuxPoints, lkDots, lkLines, lkLines, lkLines, lkCurves,
                                        lkArcs,      lkTexts, lkTexts, lkPaints};
    Kind = Kinds[Pick(static_cast<int>(std::size(Kinds)))];
    TMvkList& List = *Doc.Lists[Kind];
    return List.Count() == 0 ? nullptr : List.Item(Pick(List.Count()));
  }

  void MoveMouse(QPoint At) {
    QMouseEvent Event(QEvent::MouseMove, QPointF(At), QPointF(W.mapToGlobal(At)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&W, &Event);
  }

  // A tool makes an entity in the current pen, group and layer and draws
  // it on top, where a paint draws it first in its bucket.
  void MakeWithATool() {
    W.CurGroup = Bucket();
    W.CurLayer = Bucket();
    W.CurColor = static_cast<uint8_t>(1 + Pick(6));
    W.CurLineType = static_cast<uint8_t>(1 + Pick(9));
    const TFPoint P = Point(), Q = Near(P, static_cast<float>(80 / W.View.Zoom));
    switch (Pick(6)) {
      case 0: W.LineTool(P, Q, 0, dmCommit); break;
      case 5: W.LineTool(P, Point(), 0, dmCommit); break;
      case 1: W.CircleTool(P, dmCommit, static_cast<float>(20 / W.View.Zoom) * (0.2f + Unit())); break;
      case 2: W.PointTool(P, static_cast<uint8_t>(Pick(2) == 0 ? 9 : 1 + Pick(6)), 0, dmCommit); break;
      case 3: W.ArrowTool(P, dmCommit, 6 * Unit(), 0.4f, static_cast<float>(15 / W.View.Zoom)); break;
      default: {
        std::array<TFPoint, 2> Box{};
        W.TextTool(P, "New" + std::to_string(Pick(100)), 1 + Pick(10), 0, 1, {0, 0}, -1, 0.0f, 0, 1, false, Box);
        break;
      }
    }
  }

  // One edit of the kinds a user makes; false for one that draws nothing
  // outside a paint.
  bool Edit(int What) {
    uint8_t Kind = 0;
    TMvkData* Some = AnyEntity(Kind);
    switch (What) {
      case 0:  // picked or let go
        if (Some == nullptr) return false;
        Some->State = Some->State == stSelected ? stNormal : stSelected;
        W.DrawData(*Some, dmNormal);
        return true;
      case 1:  // erased and taken out
        if (Some == nullptr) return false;
        W.DrawData(*Some, dmErase);
        W.LogChange(Some, ckDeleted, Kind);
        W.CloseUndoStep("erase");
        return true;
      case 2:
        MakeWithATool();
        W.CloseUndoStep("make");
        return true;
      case 3: {  // moved
        if (Some == nullptr) return false;
        W.DrawData(*Some, dmErase);
        W.LogChange(Some, ckModified, Kind);
        const float Step = static_cast<float>(40 / W.View.Zoom);
        Some->Move({Step * (Unit() - 0.5f), Step * (Unit() - 0.5f)});
        W.DrawData(*Some, dmNormal);
        W.CloseUndoStep("move");
        return true;
      }
      case 4:
      case 5: {
        int Counts[10]{};
        std::string Caption;
        return What == 4 ? W.Undo(Counts, Caption, Pick(2) == 0) : (W.Redo(Counts, Caption), true);
      }
      case 6:
        W.RemoveLast(Pick(2) == 0 ? lkLines : lkAuxPoints);
        return true;
      default:
        MoveMouse(QPoint(Pick(kBoxW), Pick(kBoxH)));
        return false;
    }
  }
};

TEST_P(BoxRepair, EveryEditShowsWhatAWholePaintShows) {
  for (int Step = 0; Step < 160; ++Step) {
    const int What = Pick(8);
    SCOPED_TRACE("step " + std::to_string(Step) + ", edit " + std::to_string(What));
    Edit(What);
    if (W.PaintPending()) {
      ++Repairs;
      if (!W.RepairBoxes().empty()) ++BoxRepairs;
    }
    W.PaintNow();
    const QImage Shown = W.Screen.copy();
    W.Invalidate();
    W.PaintNow();
    ASSERT_EQ(Shown, W.Screen);
  }
  // Most repairs painted their boxes alone.
  EXPECT_GT(Repairs, 60);
  EXPECT_GT(BoxRepairs * 4, Repairs * 3) << BoxRepairs << " of " << Repairs;

  // Texts new in boxes apart (the clipping is of more than one rectangle)
  // are set from runs of their characters there, as in a whole paint,
  // where band workers set them.
  const std::atomic<uint64_t>& Runs = mvk::CanvasCounters().Runs;
  int Tallest = 1;
  for (int k = 2; k <= 10; ++k) {
    if (W.CharSets[k].Height > W.CharSets[Tallest].Height) Tallest = k;
  }
  const Extended Z = W.View.Zoom;
  for (const float Share : {0.1f, 0.6f}) {
    const TFPoint At{static_cast<float>(kBoxW / Z * Share), static_cast<float>(kBoxH / Z * (Share + 0.1f))};
    auto T = std::make_unique<TMvkText>(At, 0, static_cast<uint8_t>(Tallest), "Runs", 0.0f, At, stNormal, 0, 0);
    T->FitToString(W.CharSets[Tallest].Width, 0);
    const TMvkText& Made = *T;
    Doc.Lists[lkTexts]->InsertData(std::move(T));
    W.ShownChanged(Made);
  }
  ASSERT_EQ(W.RepairBoxes().size(), 2u);
  const uint64_t RunsBefore = Runs.load();
  W.PaintNow();
  if (mvk::TBandWorkers::Shared().Helpers() > 0) {
    EXPECT_GT(Runs.load(), RunsBefore);
  }
  const QImage Shown = W.Screen.copy();
  W.Invalidate();
  W.PaintNow();
  EXPECT_EQ(Shown, W.Screen);
}

// Fitted, the lists are walked (each box's cull reads the extents); zoomed
// in, the lists' grids answer for each box.
INSTANTIATE_TEST_SUITE_P(Views, BoxRepair, ::testing::Values(Extended{1.2L}, Extended{6.0L}));

}  // namespace
