// Shape files of random and hostile numbers placed with the shape command at
// random scales, angles and points: what the shape check refuses in the file
// is left out and counted at every placement; a placement where the scale,
// turn and move would carry any copy past the paper's reach or shrink it to
// nothing places none and says how many would have failed; a placement
// whose copies all stay well inside the reach places them all.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <random>

#include "commands/CmdShape.h"
#include "files/MvkMvzReader.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/CopyDataFile.h"
#include "operations/ShapeSource.h"
#include "tests/commands/EngineFixture.h"
#include "tests/operations/HostileCopyLists.h"

namespace {

// A window whose shape browser gives the shape file ShapeFile read as the
// browser reads it: the reader's lists at the shape's own size (the shapes
// here are all in group 0), without the base point it marks the shape's
// origin with.
class TShapeFileHost : public TFakeCommandHost {
 public:
  bool ChooseShape(bool, std::array<TMvkItems, 10>& Lists) override {
    QFile File(ShapeFile);
    if (!File.open(QIODevice::ReadOnly)) return false;
    const QByteArray Bytes = File.readAll();
    TShapePreview Preview;
    QString Error;
    const auto* Data = reinterpret_cast<const uint8_t*>(Bytes.constData());
    if (ReadMvzPreview({Data, static_cast<std::size_t>(Bytes.size())}, Model.CharSets, Preview, Error) != 0) {
      return false;
    }
    // The browser takes the shape at its own size, not the preview's.
    for (std::size_t Kind = 0; Kind < Lists.size(); ++Kind) {
      Preview.Lists[Kind]->SetGroupScale(0, 1.0f);
      Lists[Kind] = Preview.Lists[Kind]->Reset();
    }
    std::erase_if(Lists[lkDots], [](const std::unique_ptr<TMvkData>& D) { return !D || D->SubKind != skShape; });
    return true;
  }
  QString ShapeFile;
};

// Well inside the reach: no click on the test's screen moves a copy this
// far.
constexpr double kSafeReach = kPaperReach - 1e6;

bool SafelyInside(TFPoint P) { return std::fabs(P.X) <= kSafeReach && std::fabs(P.Y) <= kSafeReach; }

// A copy of the floating shape that any click of the test places: it makes
// a shape where it lies and moved farther from the origin than any click
// moves it (the singles' spacing grows with the distance), and the points
// the check judges stay inside after the move.
bool SurelyPlaced(const TMvkData& Copy) {
  TFPoint End;
  Copy.GetEndPos(End);
  if (!MakesShape(Copy) || !SafelyInside(Copy.Pos) || !SafelyInside(End)) return false;
  for (const TFPoint Far : {TFPoint{64, 64}, TFPoint{-64, -64}, TFPoint{64, -64}, TFPoint{-64, 64}}) {
    const std::unique_ptr<TMvkData> Moved = Copy.Clone();
    Moved->Move(Far);
    if (!MakesShape(*Moved)) return false;
  }
  return true;
}

class ShapeHostilePlacement : public EngineTest {
 protected:
  ShapeHostilePlacement() {
    Context.Host = &H;
    Dispatcher.AddHandler(std::make_unique<TCmdShape>(), {TCmdShape::Category});
    Choose(TCmdShape::Category);
  }
  void ClickAt(float X, float Y) {
    State.MousePixel = H.Model.WorldToScreen(TFPoint{X, Y});
    Send(MenuP.MenuLevel * 10 + 1);
  }
  void Type(int32_t Index, Extended V1, Extended V2 = 0) {
    TItemClick Click = PlainClick(Index);
    Click.Value1 = V1;
    Click.Value2 = V2;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  // The shape's scale and angle typed at the placing level.
  void SetScale(Extended X, Extended Y) {
    Send(23);
    Type(230, X, Y);
  }
  void SetAngle(Extended Degrees) {
    Send(24);
    Type(240, Degrees);
  }
  int DrawnCount() {
    int N = 0;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) N += H.Doc(Kind).Count();
    return N;
  }
  // Places the floating shape at a random point; checks what went in
  // against the floating copy and the message against what stayed out.
  // Returns whether the placement was refused.
  bool PlaceAndCheck(std::mt19937& Random, int SourceLeftOut) {
    int Floating = 0;
    int Sure = 0;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      const TMvkList& Copies = *H.Model.CopyLists[static_cast<std::size_t>(Kind)];
      Floating += Copies.Count();
      for (int I = 0; I < Copies.Count(); ++I) Sure += SurelyPlaced(*Copies.Item(I)) ? 1 : 0;
    }
    const int Before = DrawnCount();
    Ui.ClearCalls();
    Ui.AnswerMessage(mvk::mrOk);
    ClickAt(static_cast<float>(Random() % 41) - 20.0f, static_cast<float>(Random() % 31) - 15.0f);
    const int Placed = DrawnCount() - Before;
    const bool Refused = Placed == 0;
    if (Refused) {
      // Some copy would have made no shape: one box says how many.
      EXPECT_LT(Sure, Floating);
      EXPECT_EQ(Ui.Messages().size(), 1);
      bool Named = false;
      const QString Said = Ui.Messages().value(0);
      for (int N = 1; N <= Floating - Sure; ++N) Named = Named || Said == RefusedOutOfShapeMessage(QStringLiteral("配置"), N);
      EXPECT_TRUE(Named) << Said.toStdString();
    } else {
      EXPECT_EQ(Placed, Floating);
      if (SourceLeftOut == 0) {
        EXPECT_EQ(Ui.PendingAnswers(), 1u);
        Ui.ClearAnswers();
      }
      EXPECT_EQ(Ui.Messages(), SourceLeftOut > 0 ? QStringList{SkippedShapesMessage(SourceLeftOut)} : QStringList{});
    }
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      TMvkList& Drawn = H.Doc(Kind);
      for (int I = 0; I < Drawn.Count(); ++I) {
        EXPECT_TRUE(MakesShape(*Drawn.Item(I))) << hostile::Describe(*Drawn.Item(I));
      }
    }
    return Refused;
  }
  TShapeFileHost H;
};

int SoundCount(const hostile::TRandomCopy& Copy) {
  int N = 0;
  for (const auto& Kind : Copy.Sound) N += static_cast<int>(Kind.size());
  return N;
}

}  // namespace

TEST_F(ShapeHostilePlacement, APlacementThatWouldMakeNoShapeIsRefusedWholeAndTheFilesOwnAreCountedAtEveryPlacement) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  H.ShapeFile = Dir.filePath(QStringLiteral("shape.mvz"));
  std::mt19937 Random(8601);
  static const TFPoint kScales[] = {{1, 1},         {2, 3},     {0.5f, 0.5f},  {1000, 1000},
                                    {1e-3f, 1},     {1e6f, 1e6f}, {1e-5f, 1e-5f}};
  static const Extended kAngles[] = {0, 30, 90, 137.5, 180, 270};
  int PlacementsLeavingOut = 0;
  int WholePlacements = 0;
  for (int Round = 0; Round < 150; ++Round) {
    SCOPED_TRACE(Round);
    hostile::TRandomCopy Copy;
    // Texts are left out: drawing a text placed far out still overflows the
    // text renderer's pixel arithmetic.
    hostile::FillRandomCopy(Random, Copy, false);
    TMvkCanvasModel From;
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      std::swap(From.CopyLists[static_cast<std::size_t>(Kind)], Copy.Lists[static_cast<std::size_t>(Kind)]);
    }
    ASSERT_TRUE(CopyToClipFile(From, H.ShapeFile, false, false));
    // What the browser gives, before the check.
    hostile::TRandomCopy Read;
    std::array<TMvkItems, 10> Given;
    ASSERT_TRUE(H.ChooseShape(false, Given));
    for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
      for (auto& Data : Given[static_cast<std::size_t>(Kind)]) {
        Read.Lists[static_cast<std::size_t>(Kind)]->InsertData(std::move(Data));
      }
    }
    hostile::Judge(Read);
    Ui.ClearCalls();
    if (SoundCount(Read) == 0) Ui.AnswerMessage(mvk::mrOk);
    Send(2);
    if (SoundCount(Read) == 0) {
      EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("図形データが読み込めません")});
      continue;
    }
    // The choice itself says nothing: the placements do.
    EXPECT_EQ(Ui.Messages(), QStringList{});
    const TFPoint Scale = kScales[Random() % std::size(kScales)];
    SetScale(Scale.X, Scale.Y);
    SetAngle(kAngles[Random() % std::size(kAngles)]);
    // The same shape twice: the second placement is told as much as the
    // first.
    for (int Again = 0; Again < 2; ++Again) {
      (PlaceAndCheck(Random, Read.Refused) ? PlacementsLeavingOut : WholePlacements) += 1;
    }
    if (HasFailure()) return;
  }
  // The rounds reached both sides of the placement's check.
  EXPECT_GT(PlacementsLeavingOut, 10);
  EXPECT_GT(WholePlacements, 10);
}
