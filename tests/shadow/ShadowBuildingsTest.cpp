// The outline check, the height check and the gathering of the buildings on
// a canvas without a window, and the height labels read from the drawing.

#include <gtest/gtest.h>

#include <memory>

#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "shadow/ShadowBuildings.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Builds small drawings in a canvas model and runs the shadow checks on them, the outline check
// coming before the heights or the gathering. The fixture's helpers fill the model's line and text
// lists. The outline check marks accepted lines in place, and the later steps work on that same
// canvas. Refusals come back as messages through the scripted UI, so a test queues one answer for
// each refusal it expects.
class ShadowBuildingsTest : public ::testing::Test {
 protected:
  void Line(TFPoint A, TFPoint B, uint8_t State = stSelected, uint8_t Layer = 0) {
    auto L = std::make_unique<TMvkLine>(A, 0, B, 1, 1, State, Layer, 0);
    Canvas.DocLists[lkLines]->InsertInLayer(0, Layer, std::move(L));
  }
  // Each side starts at exactly the point where the one before ends, and the last returns to the
  // first, so the chain is closed: (0,0), (100,0), (100,50), (0,50) for a 100 by 50 rectangle.
  void Rectangle(float X, float Y, float W, float H, uint8_t Layer = 0) {
    Line({X, Y}, {X + W, Y}, stSelected, Layer);
    Line({X + W, Y}, {X + W, Y + H}, stSelected, Layer);
    Line({X + W, Y + H}, {X, Y + H}, stSelected, Layer);
    Line({X, Y + H}, {X, Y}, stSelected, Layer);
  }
  void Label(TFPoint At, const std::string& Text, uint8_t Layer = 0) {
    auto H = std::make_unique<TMvkHeight>(At, 1, Text, 0.0f, At, 0, Layer, 0);
    H->SubKind = kShadowSubKind;
    Canvas.DocLists[lkTexts]->InsertInLayer(0, Layer, std::move(H));
  }
  // Subkind 4 is the mark an accepted outline leaves on its lines, so one rectangle counts 4.
  int OutlineLines() const {
    int N = 0;
    for (int i = 0; i < Canvas.DocLists[lkLines]->Count(); ++i) N += Canvas.DocLists[lkLines]->Item(i)->SubKind == 4;
    return N;
  }

  TMvkCanvasModel Canvas;
  mvk::TScopedScriptedUi Ui;
};

TEST(ShadowHeightLabel, ReadFromTheThirdCharacter) {
  struct TCase {
    const char* Text;
    std::optional<double> Height;
  };
  // A leading space and a minus sign are accepted. A wrong prefix, an empty number, trailing
  // characters and a value beyond the range of double all give no height rather than 0.
  const TCase Cases[] = {{"H=12.5", 12.5}, {"H=10.000", 10.0}, {"H= 3", 3.0}, {"H=-1.5", -1.5},
                         {"H=abc", std::nullopt}, {"H=", std::nullopt}, {"X=12", std::nullopt},
                         {"H=1e999", std::nullopt}, {"H=12m", std::nullopt}};
  for (const TCase& C : Cases) EXPECT_EQ(HeightOfLabel(C.Text), C.Height) << C.Text;
  EXPECT_EQ(HeightLabelText(12.5), "H=12.500");
}

TEST_F(ShadowBuildingsTest, ClosedOutlineBecomesOutlineLines) {
  Rectangle(0, 0, 100, 50);
  EXPECT_TRUE(CheckShadowOutline(Canvas));
  EXPECT_EQ(OutlineLines(), 4);
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

TEST_F(ShadowBuildingsTest, IslandsAndOpenChainsAreRefused) {
  const QString Island = QStringLiteral("閉じていない線か島状の図形が含まれています。別フロア－は別レイヤに書込んでください。");
  Ui.AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk);
  Rectangle(0, 0, 100, 50);
  Rectangle(200, 0, 100, 50);
  EXPECT_FALSE(CheckShadowOutline(Canvas));
  // Emptying the list keeps the refused rectangles out of the open-chain case.
  Canvas.DocLists[lkLines]->FreeAll();
  Line({0, 0}, {100, 0});
  Line({100, 0}, {100, 100});
  EXPECT_FALSE(CheckShadowOutline(Canvas));
  Canvas.DocLists[lkLines]->FreeAll();
  EXPECT_FALSE(CheckShadowOutline(Canvas));
  EXPECT_EQ(Ui.Messages(), QStringList({Island, Island, QStringLiteral("線データが選択されていません")}));
  EXPECT_EQ(OutlineLines(), 0);
}

TEST_F(ShadowBuildingsTest, HeightsGatheredPerCorner) {
  Rectangle(0, 0, 100, 50);
  ASSERT_TRUE(CheckShadowOutline(Canvas));
  Ui.AnswerMessage(mvk::mrOk);
  Label({0, 0}, "H=10.000");
  Label({100, 0}, "H=10.000");
  Label({100, 50}, "H=12.500");
  EXPECT_FALSE(CheckShadowHeights(Canvas));
  Label({0, 50}, "H=12.500");
  EXPECT_TRUE(CheckShadowHeights(Canvas));
  TShadowData Data;
  ASSERT_TRUE(CollectShadowData(Canvas, Data));
  ASSERT_EQ(Data.Lines.size(), 4u);
  EXPECT_EQ(Data.Labels.size(), 4u);
  // The height belongs to the end, not the wall: the side walls run between 10 at Y 0 and 12.5 at
  // Y 50.
  for (const TShadowLine& L : Data.Lines) {
    EXPECT_FLOAT_EQ(L.H1, L.P1.Y == 0 ? 10.0f : 12.5f);
    EXPECT_FLOAT_EQ(L.H2, L.P2.Y == 0 ? 10.0f : 12.5f);
  }
  // At 11 the 12.5 corners still rise above the plane; at 12.5 none does, since a corner level
  // with it does not count.
  EXPECT_TRUE(MarkLowBuildings(Data, 11));
  EXPECT_FALSE(MarkLowBuildings(Data, 12.5));
}

TEST_F(ShadowBuildingsTest, LabelThatIsNoNumberIsNamed) {
  Rectangle(0, 0, 100, 50);
  ASSERT_TRUE(CheckShadowOutline(Canvas));
  Label({0, 0}, "H=10.000");
  Label({100, 0}, "H=ten");
  Label({100, 50}, "H=10.000");
  Label({0, 50}, "H=10.000");
  Ui.AnswerMessage(mvk::mrOk);
  TShadowData Data;
  EXPECT_FALSE(CollectShadowData(Canvas, Data));
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("H=ten")));
  // One unreadable label leaves no labels gathered, not even the three good ones.
  EXPECT_TRUE(Data.Labels.empty());
}

}  // namespace
