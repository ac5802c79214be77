// The picks and the snap ask the lists' grids for what lies near the
// pointer: on random drawings, views and points, every answer (the entity,
// its part, the point read, the marks a pick leaves, the index it names) is
// the one the walk of every entity gives, before and after edits the grids
// follow.
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "operations/LabelPicks.h"
#include "operations/PaintPick.h"
#include "operations/PickTests.h"
#include "operations/Picking.h"
#include "operations/Snapping.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// Enough entities in each list that the picks ask its grid.
constexpr int kPerList = TMvkList::MinIndexedCount + 16;

class PickNearTest : public OperationsTest {
 protected:
  std::mt19937 Random{20240611u};
  // One polyline in this many has its first point anywhere.
  int StrayFirstPoints = 20;

  float Unit() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Random); }
  float Between(float A, float B) { return A + (B - A) * Unit(); }
  int Below(int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); }
  bool OneIn(int N) { return Below(N) == 0; }
  // Points over a 60 x 40 mm area, a few far off it.
  TFPoint Point() { return OneIn(40) ? TFPoint{Between(-500, 500), Between(-500, 500)} : TFPoint{Between(0, 60), Between(0, 40)}; }
  TFPoint Near(TFPoint P, float Reach) { return TFPoint{P.X + Between(-Reach, Reach), P.Y + Between(-Reach, Reach)}; }
  // A few buckets, so that buckets hold several entities and the order
  // within and between them matters.
  uint8_t Group() { return static_cast<uint8_t>(OneIn(4) ? Below(16) : Below(3)); }
  uint8_t Layer() { return static_cast<uint8_t>(OneIn(4) ? Below(16) : Below(3)); }
  uint8_t State() { return static_cast<uint8_t>(OneIn(8) ? 4 : OneIn(8) ? 1 : 0); }
  uint8_t LineType() { return static_cast<uint8_t>(OneIn(6) ? 9 : 1); }
  float Angle() { return OneIn(6) ? Between(-20, 20) : Between(0, 2 * std::numbers::pi_v<float>); }

  std::unique_ptr<TMvkLine> Line(TFPoint A) {
    // Some of no length, some across everything (kept aside by the grid).
    const TFPoint B = OneIn(12) ? A : OneIn(30) ? Point() : Near(A, OneIn(3) ? 15.0f : 3.0f);
    return std::make_unique<TMvkLine>(A, 0, B, LineType(), 1, State(), Layer(), Group());
  }
  std::unique_ptr<TMvkArc> Arc(TFPoint C) {
    const float Flatness = OneIn(3) ? Between(0.2f, 3.0f) : 1.0f;
    const float Start = Angle();
    const float End = OneIn(4) ? Start : Angle();
    return std::make_unique<TMvkArc>(C, 0, OneIn(2) ? Angle() : 0.0f, End, Start, Flatness, Between(0.3f, 12.0f),
                                     LineType(), 1, State(), Layer(), Group());
  }
  std::unique_ptr<TMvkDot> Mark(TFPoint P) {
    if (OneIn(2)) return std::make_unique<TMvkDot>(P, 0, 1, State(), Layer(), Group());
    return std::make_unique<TMvkArrow>(P, Angle(), Between(0.1f, 1.0f), Between(0.5f, 6.0f), 1, State(), Layer(),
                                       Group());
  }
  // Baselines along the text's angle or anywhere; heights of their own
  // small, large or negative; kinds of the table, 0 and beyond, upright
  // ones among them.
  std::unique_ptr<TMvkText> Text(TFPoint P) {
    const float A = Angle();
    const float Length = Between(0.5f, 12.0f);
    const TFPoint End = OneIn(3) ? Near(P, 8) : TFPoint{P.X + Length * std::cos(A), P.Y + Length * std::sin(A)};
    auto Kind = static_cast<uint8_t>(OneIn(3) ? 0 : OneIn(8) ? 13 + Below(20) : Below(13));
    if (OneIn(5)) Kind = static_cast<uint8_t>(Kind + TMvkText::VerticalFlag);
    auto T = std::make_unique<TMvkText>(P, 0, Kind, "ab", A, End, State(), Layer(), Group());
    // Mostly lower than the kinds, so that an answer short of the kinds'
    // heights shows.
    T->CharHeight = OneIn(6) ? Below(1200) - 200 : Below(20);
    return T;
  }
  std::unique_ptr<TMvkSize> Dimension(TFPoint P) {
    const TFPoint Q = Near(P, 10);
    auto D = std::make_unique<TMvkSize>(P, 0, 0, 0, Q, 1, State(), Layer(), Group());
    if (!OneIn(5)) D->ExtLine1 = std::make_unique<TMvkLine>(P, 0, Near(P, 4), 1, 1, 0, 0, 0);
    if (!OneIn(5)) D->ExtLine2 = std::make_unique<TMvkLine>(Q, 0, Near(Q, 4), 1, 1, 0, 0, 0);
    if (!OneIn(4)) D->Mark1 = Mark(Near(P, 2));
    if (!OneIn(4)) D->Mark2 = Mark(Near(Q, 2));
    if (OneIn(3)) {
      D->DimLine1 = Arc(Near(P, 3));
    } else if (!OneIn(4)) {
      D->DimLine1 = Line(Near(P, 2));
    }
    if (!OneIn(5)) D->DimLine2 = Line(Near(Q, 2));
    if (!OneIn(4)) D->Label = Text(Near(P, 3));
    return D;
  }
  // Small paints: each is tested as a region of the pixels it covers.
  std::unique_ptr<TMvkPaint> Paint(TFPoint P) {
    auto Paint = std::make_unique<TMvkPaint>(P, 0, P, 1, 0x00ff00, State(), Layer(), Group());
    TFPoint From = P;
    const int Sides = 3 + Below(4);
    for (int i = 0; i < Sides; ++i) {
      const TFPoint To = i + 1 == Sides ? P : Near(From, 2);
      if (OneIn(4)) {
        Paint->AddBoundary(std::make_unique<TMvkArc>(Near(From, 1), 0, 0.0f, Angle(), Angle(), 1.0f,
                                                     Between(0.3f, 2.0f), 1, 1, 0, 0, 0));
      } else {
        Paint->AddBoundary(std::make_unique<TMvkLine>(From, 0, To, 1, 1, 0, 0, 0));
      }
      From = To;
    }
    return Paint;
  }
  std::unique_ptr<TMvkData> Entity(int Kind, TFPoint P) {
    switch (Kind) {
      case lkAuxPoints:
      case lkDots: return Mark(P);
      case lkLines: return Line(P);
      case lkCurves: {
        auto C = std::make_unique<TMvkCurve>(P, 0, LineType(), 1, State(), Layer(), Group());
        // A first point off its segments, near them or anywhere.
        TFPoint From = OneIn(6) ? Near(P, 5) : P;
        if (OneIn(StrayFirstPoints)) C->SetPos(Point());
        for (int i = 1 + Below(4); i > 0; --i) {
          const TFPoint To = Near(From, 6);
          C->Add(std::make_unique<TMvkLine>(From, 0, To, LineType(), 1, 0, 0, 0));
          From = To;
        }
        return C;
      }
      case lkArcs: return Arc(P);
      case lkPaints: return Paint(TFPoint{Between(0, 60), Between(0, 40)});
      case lkImages: {
        auto I = std::make_unique<TMvkImage>(P, 0.0f, "x.bmp", State(), Layer(), Group());
        I->SetEndPos(Near(P, 10));
        return I;
      }
      case lkTexts: return Text(TFPoint{Between(0, 60), Between(0, 40)});
      case lkSizes: return Dimension(P);
      default: return nullptr;
    }
  }

  // The lists of Kinds filled, the others left empty.
  void Fill(std::initializer_list<int> Kinds) {
    for (TCharSet& C : Host.Model.CharSets) C.Height = static_cast<int16_t>(OneIn(6) ? -Below(80) : 20 + Below(60));
    for (const int Kind : Kinds) {
      for (int i = 0; i < kPerList; ++i) Add(Kind);
    }
  }
  void Add(int Kind) {
    std::unique_ptr<TMvkData> D = Entity(Kind, Point());
    const uint8_t G = D->LayerGroup, L = D->Layer;
    if (OneIn(2)) {
      Doc(Kind).InsertInLayer(G, L, std::move(D));
    } else {
      Doc(Kind).AppendInLayer(G, L, std::move(D));
    }
  }
  // Edits as the commands make them, each told to the list as the undo
  // log tells it: entities put in and taken out, moved between buckets,
  // and changed in place.
  void Edit() {
    for (int n = 0; n < 40; ++n) {
      const int Kind = Below(lkSizes + 1);
      TMvkList& List = Doc(Kind);
      if (List.Count() < TMvkList::MinIndexedCount) continue;
      const int i = Below(List.Count());
      switch (Below(4)) {
        case 0: Add(Kind); break;
        case 1: List.DeleteAt(i); break;
        case 2: List.MoveToLayer(i, Group(), Layer()); break;
        default: {
          TMvkData* D = List.Item(i);
          List.TouchItem(D);
          D->Move(TFPoint{Between(-4, 4), Between(-4, 4)});
          if (auto* T = dynamic_cast<TMvkText*>(D)) T->CharHeight = Below(400);
          break;
        }
      }
    }
  }
  void View() {
    Host.Model.View.Zoom = OneIn(4) ? Between(0.2f, 2.0f) : Between(2.0f, 40.0f);
    Host.Model.View.Origin = TFPoint{Between(-10, 50), Between(-10, 30)};
    Host.Model.UpdateViewCorners();
    Host.Unpickable.clear();
    Host.Hidden.clear();
    for (int k = Below(40); k > 0; --k) Host.Unpickable.insert({Group(), Layer()});
    for (int k = Below(40); k > 0; --k) Host.Hidden.insert({Group(), Layer()});
    Host.AuxHidden = OneIn(2);
    Host.ReadShown = OneIn(2);
  }
  // The pointer on something's point or beside it, beside the segment of
  // its two points, over a text within about its height of its baseline,
  // or anywhere; on an entity of Kinds when given.
  QPoint Pointer(bool OverTexts, const std::vector<int>& Kinds) {
    const int Kind = OverTexts         ? (OneIn(2) ? lkTexts : lkSizes)
                     : !Kinds.empty() ? Kinds[static_cast<std::size_t>(Below(static_cast<int>(Kinds.size())))]
                                      : Below(lkSizes + 1);
    TFPoint P = Point();
    if ((OverTexts || !OneIn(4)) && Doc(Kind).Count() > 0) {
      TMvkData* D = Doc(Kind).Item(Below(Doc(Kind).Count()));
      const TMvkText* Text = dynamic_cast<const TMvkText*>(D);
      if (const auto* Size = dynamic_cast<const TMvkSize*>(D)) Text = Size->Label.get();
      TFPoint End = D->GetPos();
      D->GetEndPos(End);
      const auto Beside = static_cast<float>(12 / Host.Model.View.Zoom);
      if (Text != nullptr && (OverTexts || OneIn(2))) {
        P = OverText(*Text);
      } else if (OneIn(3)) {
        // Beside the segment from its first point to its second, which the
        // nearest-line pick measures.
        const float Along = Unit();
        const TFPoint A = D->GetPos();
        P = Near(TFPoint{A.X + Along * (End.X - A.X), A.Y + Along * (End.Y - A.Y)}, Beside / 2);
      } else {
        P = Near(OneIn(2) ? D->GetPos() : End, Beside);
      }
    }
    return Host.Model.WorldToScreen(P);
  }
  TFPoint OverText(const TMvkText& Text) {
    const TFPoint A = Text.GetPos();
    TFPoint B;
    Text.GetEndPos(B);
    const float Along = Unit();
    const TFPoint On{A.X + Along * (B.X - A.X), A.Y + Along * (B.Y - A.Y)};
    const float Length = std::hypot(B.X - A.X, B.Y - A.Y);
    if (!(Length > 0)) return On;
    const float Up = static_cast<float>(TextHeightMm(Host.Model, Text)) * Between(-0.2f, 1.2f) / Length;
    return TFPoint{On.X - Up * (B.Y - A.Y), On.Y + Up * (B.X - A.X)};
  }

  // Everything a pick answers, and the states it leaves.
  struct TAnswers {
    std::vector<int> Indices;
    std::vector<TFPoint> Points;
    std::vector<uint8_t> States;
    friend bool operator==(const TAnswers&, const TAnswers&) = default;
  };
  std::vector<uint8_t> DimensionStates() {
    std::vector<uint8_t> States;
    for (int i = 0; i < Doc(lkSizes).Count(); ++i) States.push_back(Doc(lkSizes).Item(i)->State);
    return States;
  }
  void PutDimensionStates(const std::vector<uint8_t>& States) {
    for (int i = 0; i < Doc(lkSizes).Count(); ++i) Doc(lkSizes).Item(i)->State = States[static_cast<std::size_t>(i)];
  }
  TAnswers AskAll(QPoint Pixel) {
    TAnswers A;
    for (int Kind = lkAuxPoints; Kind <= lkObjects; ++Kind) {
      int Part = -7;
      A.Indices.push_back(PickInLayers(Host, Pixel, Kind, false, Part));
      A.Indices.push_back(Part);
    }
    for (int Kind = lkAuxPoints; Kind <= lkObjects; ++Kind) A.Indices.push_back(PickNearestLine(Host, Pixel, Kind, false));
    for (int Kind : {lkAuxPoints, lkDots}) A.Indices.push_back(PickPointInShownLayers(Host, Pixel, Kind, false));
    A.Indices.push_back(PickPaint(Host.Model, Pixel, [&](int G, int L) { return Host.LayerPickable(G, L); }, false));
    TFPoint P{-1, -1};
    A.Indices.push_back(SnapPoint(Host, P, Pixel, false));
    A.Points.push_back(P);
    // The dimension picks mark what they find: each starts from the same
    // states.
    const std::vector<uint8_t> Before = DimensionStates();
    for (const int Mode : {0, 1, 3, 5}) {
      for (const int PartIn : {-1, 0}) {
        int Index = -3, Part = PartIn;
        const TMvkSize* Found = PickDimensionPart(Host, Pixel, false, Mode, Index, Part);
        A.Indices.insert(A.Indices.end(), {IndexOf(lkSizes, Found), Index, Part});
        const std::vector<uint8_t> After = DimensionStates();
        A.States.insert(A.States.end(), After.begin(), After.end());
        PutDimensionStates(Before);
      }
    }
    return A;
  }
  // The answers walking every entity and asking the grids; how many of the
  // lists' grids answered.
  int Compare(int Pointers, bool OverTexts = false, const std::vector<int>& Kinds = {}) {
    int Asked = 0;
    for (int n = 0; n < Pointers; ++n) {
      const QPoint Pixel = Pointer(OverTexts, Kinds);
      Host.Model.CullByIndex = false;
      const TAnswers Walked = AskAll(Pixel);
      Host.Model.CullByIndex = true;
      const TAnswers Near = AskAll(Pixel);
      EXPECT_EQ(Walked, Near) << "pixel " << Pixel.x() << "," << Pixel.y() << " zoom " << Host.Model.View.Zoom;
      std::vector<int32_t> Found;
      const TFPoint P = Host.Model.ScreenToWorld(Pixel);
      for (int Kind = lkAuxPoints; Kind <= lkSizes; ++Kind) {
        const bool Indexed = Doc(Kind).Count() >= TMvkList::MinIndexedCount;
        Asked += Indexed && Doc(Kind).IndicesAround(P, 1, Found) ? 1 : 0;
      }
      if (HasFailure()) break;
    }
    return Asked;
  }
};

TEST_F(PickNearTest, TheGridsAnswerAsTheWalkOfEveryEntity) {
  Fill({lkAuxPoints, lkDots, lkLines, lkCurves, lkArcs, lkPaints, lkImages, lkTexts, lkSizes});
  int Asked = 0;
  for (int Round = 0; Round < 10 && !HasFailure(); ++Round) {
    View();
    Asked += Compare(6);
    Edit();
    if (Round == 6) Doc(lkLines).Touch();  // a change of the whole list: walked, then remade
  }
  // The grids did answer, not only the walks.
  EXPECT_GT(Asked, 200);
}

// Drawings of polylines and arcs, a few with their first point off their
// segments: the pointer beside their points, on the segment the
// nearest-line pick measures, or where nothing lies.
TEST_F(PickNearTest, PolylinesAndArcsAreFoundAsTheWalkFindsThem) {
  StrayFirstPoints = 3;
  for (int i = 0; i < 3; ++i) Fill({lkCurves, lkArcs});
  int Asked = 0;
  for (int Round = 0; Round < 8 && !HasFailure(); ++Round) {
    View();
    Asked += Compare(12, false, {lkCurves, lkArcs});
    Edit();
  }
  EXPECT_GT(Asked, 100);
}

// Texts stand as high as their kind or their own height says, their
// baselines along their angle or not: the pointer over them, at about that
// height from the baseline.
TEST_F(PickNearTest, TextsAndDimensionLabelsAreFoundAsHighAsTheyStand) {
  Fill({lkTexts, lkSizes});
  for (int Round = 0; Round < 10 && !HasFailure(); ++Round) {
    View();
    EXPECT_GT(Compare(20, true), 0);
    Edit();
  }
}

}  // namespace
