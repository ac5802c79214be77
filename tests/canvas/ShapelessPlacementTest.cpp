// Sound entities near the paper's reach copied, moved and mirrored at
// random offsets: a placement or move is made for every entity or for none.
// When any would leave the reach nothing changes, nothing is logged, and
// the refusal says how many would have; otherwise all go, and the undo step
// holds exactly them. And the drawing tools, the last guard, refuse an
// entity that makes no shape without a trace in the drawing or the log.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ToolFixture.h"
#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkShapeCheck.h"

namespace {

// Coordinates a drawing may hold, many of them near the reach.
float Coordinate(std::mt19937& Random) {
  static const float kValues[] = {0.0f, 10.0f, -35.5f, 5e8f, -5e8f, 9.9999e8f, -9.9999e8f, 1e9f, -1e9f};
  return kValues[Random() % std::size(kValues)];
}

TFPoint RandomPoint(std::mt19937& Random) { return {Coordinate(Random), Coordinate(Random)}; }

// A sound entity of list Kind, selected, at random places.
std::unique_ptr<TMvkData> SoundEntity(std::mt19937& Random, int Kind) {
  const TFPoint P = RandomPoint(Random);
  switch (Kind) {
    case lkDots: return std::make_unique<TMvkDot>(P, 0, 1, stSelected, 0, 0);
    case lkLines: {
      TFPoint Q = RandomPoint(Random);
      if (Q == P) Q.X = P.X == 0 ? 1.0f : 0.0f;
      return std::make_unique<TMvkLine>(P, 0, Q, 1, 1, stSelected, 0, 0);
    }
    default:
      return std::make_unique<TMvkArc>(P, 0, 0.0f, 1.0f, 0.0f, 1.0f, Random() % 2 == 0 ? 500.0f : 4e8f, 1, 1,
                                       stSelected, 0, 0);
  }
}

TFPoint Offset(std::mt19937& Random) {
  static const float kValues[] = {0.0f, 50.0f, -50.0f, 3e8f, -3e8f, 1e9f, -1e9f};
  return {kValues[Random() % std::size(kValues)], kValues[Random() % std::size(kValues)]};
}

class ShapelessPlacement : public ToolCanvas {
 protected:
  int Counts[10];
  std::string Caption;

  int Sum() const {
    int N = 0;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) N += Counts[Kind];
    return N;
  }
  int DocCount() {
    int N = 0;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) N += Doc(Kind).Count();
    return N;
  }
  void ExpectEveryEntityMakesAShape() {
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      for (int I = 0; I < Doc(Kind).Count(); ++I) {
        const TMvkData& D = *Doc(Kind).Item(I);
        EXPECT_TRUE(MakesShape(D)) << "kind " << Kind << " at " << D.Pos.X << "," << D.Pos.Y;
      }
    }
  }
  // A handful of selected sound entities; returns how many.
  int PutSelection(std::mt19937& Random) {
    const int N = 1 + static_cast<int>(Random() % 6);
    static const int kKinds[] = {lkDots, lkLines, lkArcs};
    for (int I = 0; I < N; ++I) {
      const int Kind = kKinds[Random() % 3];
      std::unique_ptr<TMvkData> E = SoundEntity(Random, Kind);
      Doc(Kind).InsertInLayer(0, 0, std::move(E));
    }
    return N;
  }
  // Where every entity of the drawing is, in a fixed order.
  using TPlace = std::array<float, 5>;
  std::vector<TPlace> Places() {
    std::vector<TPlace> All;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      for (int I = 0; I < Doc(Kind).Count(); ++I) {
        const TMvkData& D = *Doc(Kind).Item(I);
        const TFPoint End = EndOf(D);
        All.push_back({static_cast<float>(Kind), D.Pos.X, D.Pos.Y, End.X, End.Y});
      }
    }
    std::sort(All.begin(), All.end());
    return All;
  }
  void ClearDrawing() {
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) TMvkItems Gone = Doc(Kind).Reset();
    C.ClearCopyLists(lkDots);
  }
};

}  // namespace

TEST_F(ShapelessPlacement, CopiesGoInAllTogetherOrNotAtAll) {
  std::mt19937 Random(8621);
  static const int kModes[] = {8, 4, 5, 1, TMvkCanvasModel::opMirror};
  const TMvkLine Axis({0, 1e9f}, 0, {1, 1e9f}, 1, 1, stNormal, 0, 0);
  int LeftOutRounds = 0;
  for (int Round = 0; Round < 300; ++Round) {
    SCOPED_TRACE(Round);
    const int Mode = kModes[Random() % std::size(kModes)];
    const int Selected = PutSelection(Random);
    ASSERT_TRUE(C.ApplyToSelected({0, 0}, TMvkCanvasModel::opCopy, Counts, 0));
    const TFPoint P = Offset(Random);
    // What each copy becomes, judged here on its own.
    int Expected = 0;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      const TMvkList& From = Mode == TMvkCanvasModel::opMirror ? Doc(Kind) : *C.CopyLists[Kind];
      for (int I = 0; I < From.Count(); ++I) {
        std::unique_ptr<TMvkData> Copy = From.Item(I)->Clone();
        if (Mode == TMvkCanvasModel::opMirror) {
          Copy->Mirror(Axis.Pos, Axis.EndPos);
        } else {
          Copy->Move(P);
        }
        Expected += MakesShape(*Copy) ? 1 : 0;
      }
    }
    // A move asks first what the placement would leave out, and is refused
    // while the originals are still there.
    if (Mode == 1 || Mode == 8) {
      EXPECT_EQ(C.CopiesLeavingShape(P, Mode), Selected - Expected);
    }
    const int Before = DocCount();
    const bool All = Expected == Selected;
    EXPECT_EQ(C.CommitCopies(P, Mode, Counts, false, false, &Axis), All);
    EXPECT_EQ(Sum(), All ? Selected : 0);
    EXPECT_EQ(C.LeftOutShapes(), Selected - Expected);
    EXPECT_EQ(DocCount(), Before + (All ? Selected : 0));
    EXPECT_EQ(C.UndoPending(), All ? Selected : 0);
    ExpectEveryEntityMakesAShape();
    LeftOutRounds += All ? 0 : 1;
    // The step takes back exactly what went in.
    if (C.CloseUndoStep("copy")) {
      ASSERT_TRUE(C.Undo(Counts, Caption, true));
    }
    EXPECT_EQ(DocCount(), Before);
    ClearDrawing();
    if (HasFailure()) return;
  }
  EXPECT_GT(LeftOutRounds, 30);
}

TEST_F(ShapelessPlacement, AMoveOrMirrorMovesEveryEntityOrNone) {
  std::mt19937 Random(8622);
  const TMvkLine Axis({1e9f, 0}, 0, {1e9f, 1}, 1, 1, stNormal, 0, 0);
  for (int Round = 0; Round < 300; ++Round) {
    SCOPED_TRACE(Round);
    const bool Mirror = Random() % 4 == 0;
    const int Selected = PutSelection(Random);
    const TFPoint D = Offset(Random);
    const std::vector<TPlace> Was = Places();
    int Expected = 0;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      for (int I = 0; I < Doc(Kind).Count(); ++I) {
        std::unique_ptr<TMvkData> Moved = Doc(Kind).Item(I)->Clone();
        if (Mirror) {
          Moved->Mirror(Axis.Pos, Axis.EndPos);
        } else {
          Moved->Move(D);
        }
        Expected += MakesShape(*Moved) ? 1 : 0;
      }
    }
    const bool All = Expected == Selected;
    EXPECT_EQ(C.ApplyToSelected(D, Mirror ? TMvkCanvasModel::opMirror : TMvkCanvasModel::opMove, Counts, 0, &Axis),
              All);
    EXPECT_EQ(Sum(), All ? Selected : 0);
    EXPECT_EQ(C.LeftOutShapes(), Selected - Expected);
    EXPECT_EQ(C.UndoPending(), All ? Selected : 0);
    ExpectEveryEntityMakesAShape();
    if (!All) {
      EXPECT_EQ(Places(), Was);
    }
    // Undone, every entity is where it was.
    if (C.CloseUndoStep("move")) {
      ASSERT_TRUE(C.Undo(Counts, Caption, true));
    }
    EXPECT_EQ(Places(), Was);
    ClearDrawing();
    if (HasFailure()) return;
  }
}

TEST_F(ShapelessPlacement, TheToolsRefuseWhatMakesNoShapeWithoutATrace) {
  const float Far = 2e9f;
  const float Nan = std::nanf("");
  struct TCase {
    const char* Name;
    std::function<bool(TMvkCanvasModel&)> Made;  // whether the tool returned an entity
    int Kind;
    bool Sound;
  };
  const std::vector<TCase> Cases = {
      {"line", [](TMvkCanvasModel& M) { return M.LineTool({0, 0}, {10, 0}, 0, dmCommit) != nullptr; }, lkLines,
       true},
      {"line of no length", [](TMvkCanvasModel& M) { return M.LineTool({5, 5}, {5, 5}, 0, dmCommit) != nullptr; },
       lkLines, false},
      {"line past the reach",
       [Far](TMvkCanvasModel& M) { return M.LineTool({0, 0}, {Far, 0}, 0, dmCommit) != nullptr; }, lkLines, false},
      {"line to NaN", [Nan](TMvkCanvasModel& M) { return M.LineTool({0, 0}, {Nan, 0}, 0, dmCommit) != nullptr; },
       lkLines, false},
      {"circle", [](TMvkCanvasModel& M) { return M.CircleTool({0, 0}, dmCommit, 5) != nullptr; }, lkArcs, true},
      {"circle of radius 0", [](TMvkCanvasModel& M) { return M.CircleTool({0, 0}, dmCommit, 0) != nullptr; },
       lkArcs, false},
      {"circle past the reach", [Far](TMvkCanvasModel& M) { return M.CircleTool({Far, 0}, dmCommit, 5) != nullptr; },
       lkArcs, false},
      {"flat ellipse",
       [](TMvkCanvasModel& M) { return M.EllipseTool({0, 0}, dmCommit, 0, 0, 5) != nullptr; }, lkArcs, false},
      {"arc of NaN radius",
       [Nan](TMvkCanvasModel& M) { return M.ArcAnglesTool({0, 0}, dmCommit, 1, 0, 1, Nan) != nullptr; }, lkArcs,
       false},
      {"arrow past the reach",
       [Far](TMvkCanvasModel& M) { return M.ArrowTool({Far, Far}, dmCommit, 0, 15, 3) != nullptr; }, lkDots, false},
      {"point at NaN",
       [Nan](TMvkCanvasModel& M) {
         M.PointTool({Nan, 0}, 1, 0, dmCommit);
         return M.DocLists[lkDots]->Count() > 0;
       },
       lkDots, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const int Before = Doc(Case.Kind).Count();
    EXPECT_EQ(Case.Made(C), Case.Sound);
    EXPECT_EQ(Doc(Case.Kind).Count(), Before + (Case.Sound ? 1 : 0));
    EXPECT_EQ(C.UndoPending(), Case.Sound ? 1 : 0);
    ExpectEveryEntityMakesAShape();
    // A refusal leaves no step behind to close.
    EXPECT_EQ(C.CloseUndoStep("tool"), Case.Sound);
  }
}

// A figure of several lines goes in whole or not at all: a side that
// vanishes on the paper's singles (a width of 1e-32 mm beside a corner at
// 15 mm) refuses the rectangle or polygon whole, and the refusal is counted
// for the command engine to say.
TEST_F(ShapelessPlacement, FiguresOfSeveralLinesGoInWholeOrNotAtAll) {
  struct TCase {
    const char* Name;
    std::function<void(TMvkCanvasModel&)> Draw;
    int Lines;  // made when sound, else 0
  };
  const std::vector<TCase> Cases = {
      {"rectangle", [](TMvkCanvasModel& M) {
         TFPoint Size;
         M.RectangleTool({15, 7}, {65, 37}, Size, dmCommit, true, 30, 50, 0);
       }, 4},
      {"rectangle of a vanishing width", [](TMvkCanvasModel& M) {
         TFPoint Size;
         M.RectangleTool({15, 7}, {65, 37}, Size, dmCommit, true, 1e-32f, 50, 0);
       }, 0},
      {"rectangle of no size", [](TMvkCanvasModel& M) {
         TFPoint Size;
         M.RectangleTool({15, 7}, {15, 7}, Size, dmCommit, false, 0, 0, 0);
       }, 0},
      {"hexagon", [](TMvkCanvasModel& M) { M.PolygonTool({0, 0}, {40, 40}, dmCommit, 10, 0, false, 1, 0, 6); }, 6},
      {"hexagon of a vanishing size",
       [](TMvkCanvasModel& M) { M.PolygonTool({0, 0}, {40, 40}, dmCommit, 1e-32f, 0, false, 1, 0, 6); }, 0},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const int Before = Doc(lkLines).Count();
    const uint64_t Refused = C.RefusedNewCount();
    Case.Draw(C);
    EXPECT_EQ(Doc(lkLines).Count(), Before + Case.Lines);
    EXPECT_EQ(C.UndoPending(), Case.Lines);
    EXPECT_EQ(C.RefusedNewCount() > Refused, Case.Lines == 0);
    ExpectEveryEntityMakesAShape();
    EXPECT_EQ(C.CloseUndoStep("figure"), Case.Lines > 0);
  }
}
