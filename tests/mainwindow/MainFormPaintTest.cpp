// The paint handler: which buckets are drawn normally, grey or not at all,
// the paint switch, and parcels whose survey points are missing (painting
// only draws; the drawing is checked when it is read).

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/canvas/MvkCanvas.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// TColor has red in its lowest byte and blue in its third, while QRgb has them the other way
// round: 0x0000FF is red as a TColor.
QRgb Rgb(TColor C) { return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

// The top byte is masked off on both sides, because the alpha value says nothing about the colour
// seen.
int PixelsOf(const QImage& Image, QRgb Colour) {
  int Count = 0;
  for (int y = 0; y < Image.height(); ++y) {
    for (int x = 0; x < Image.width(); ++x) {
      if ((Image.pixel(x, y) & 0xFFFFFF) == (Colour & 0xFFFFFF)) ++Count;
    }
  }
  return Count;
}

class MainFormPaint : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
  }
  TMvkWorkData& Doc() { return *Form->Current().CurrentDoc; }
  // The line runs across the sheet from x 40 to 380 in pen 1, long enough for the tests' threshold
  // of 100 pixels. The helper takes the group before the layer, the constructor the layer before
  // the group.
  void AddLine(int Group, int Layer, float Y) {
    Doc().Lists[lkLines]->InsertData(
        std::make_unique<TMvkLine>(TFPoint{40, Y}, 0, TFPoint{380, Y}, 1, 1, stNormal, Layer, Group));
  }
  // Invalidate asks for a whole new picture, so changes written straight into the tables are seen.
  // The result refers to the canvas's own image; the next paint changes it, so copy it to keep it.
  const QImage& Paint() {
    Form->CanvasP->Invalidate();
    Form->CanvasP->PaintNow();
    return Form->CanvasP->Screen;
  }
  // Taken from the canvas's colour table when called, at the pen number that AddLine uses.
  QRgb PenColour() const { return Rgb(Form->CanvasP->Colors[1]); }
  // Entry 8 is the colour of lines that are shown but not pickable.
  QRgb GreyColour() const { return Rgb(Form->CanvasP->Colors[8]); }
};

// Group and layer are combined to the weaker of the two: the normal colour needs a pickable group
// and a pickable layer, and hidden on either side means not drawn.
struct TLayerCase {
  const char* Name;
  uint8_t GroupState;  // 0 hidden, 1 shown, 2 pickable
  uint8_t Visible;
  uint8_t Searchable;
  enum { None, Grey, Normal } Drawn;
};

TEST_F(MainFormPaint, EachBucketIsDrawnAsItsGroupAndLayerStatesSay) {
  const TLayerCase Cases[] = {
      {"pickable layer of a pickable group", 2, 1, 1, TLayerCase::Normal},
      {"shown layer of a pickable group", 2, 1, 0, TLayerCase::Grey},
      {"pickable layer of a shown group", 1, 1, 1, TLayerCase::Grey},
      {"hidden layer of a pickable group", 2, 0, 0, TLayerCase::None},
      {"pickable layer of a hidden group", 0, 1, 1, TLayerCase::None},
  };
  // One line serves all cases, as only the tables change between the paints. Group 1 is not the
  // current group, which would have the state 3.
  AddLine(1, 4, 100.0f);
  for (const TLayerCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TCurrentDocValues& V = Form->Current();
    V.GroupStates[1] = C.GroupState;
    V.LayerVisible[1][4] = C.Visible;
    V.LayerSearchable[1][4] = C.Searchable;
    const QImage& Screen = Paint();
    // Both colours are counted in each case, so a line drawn in the wrong colour fails twice, and
    // a hidden line must stay below the threshold in both.
    EXPECT_EQ(PixelsOf(Screen, PenColour()) > 100, C.Drawn == TLayerCase::Normal);
    EXPECT_EQ(PixelsOf(Screen, GreyColour()) > 100, C.Drawn == TLayerCase::Grey);
    // Grey is only how it is drawn: the line keeps its state.
    EXPECT_EQ(Doc().Lists[lkLines]->Item(0)->State, stNormal);
  }
}

TEST_F(MainFormPaint, PaintsAreDrawnOnlyWhileThePaintSwitchIsOn) {
  auto Square = std::make_unique<TMvkPaint>(TFPoint{100, 60}, 0, TFPoint{}, 0, 0x00FF00, stNormal, 0, 0);
  const TFPoint Corners[] = {{100, 60}, {300, 60}, {300, 200}, {100, 200}};
  // The modulo closes the outline: the last line runs from corner 3 back to corner 0. The paint
  // owns its boundary lines.
  for (int i = 0; i < 4; ++i) {
    Square->AppendBoundary(std::make_unique<TMvkLine>(Corners[i], 0, Corners[(i + 1) % 4], 1, 1, stNormal, 0, 0));
  }
  Doc().Lists[lkPaints]->InsertData(std::move(Square));
  const QRgb Lime = Rgb(0x00FF00);

  Form->PaintSwitchOn = false;
  EXPECT_EQ(PixelsOf(Paint(), Lime), 0);
  Form->PaintSwitchOn = true;
  // More than 1000 pixels ask for a filled area and not for a few that happen to match.
  EXPECT_GT(PixelsOf(Paint(), Lime), 1000);
  // A paint on a layer that is only shown is still drawn in its colour.
  Form->Current().LayerSearchable[0][0] = 0;
  EXPECT_GT(PixelsOf(Paint(), Lime), 1000);
}

TEST_F(MainFormPaint, ARepairKeepsTheMessageAndTheMarkerThatAnAskedPaintClears) {
  AddLine(0, 0, 100.0f);
  Paint();
  TMvkData& Line = *Doc().Lists[lkLines]->Item(0);
  const QString Message = QStringLiteral("計算不能");
  // Message and marker are set anew in each round, because the asked paint of the second round
  // clears them.
  for (const bool Asked : {false, true}) {
    SCOPED_TRACE(Asked ? "asked paint" : "repair");
    Form->SetStatusPanel(1, Message);
    Form->Command().SnapMarkShown = true;
    // A pick drawn outside a paint asks for a repair.
    Line.State = Line.State == stSelected ? stNormal : stSelected;
    // The state was just switched, to selected in the first round and back in the second, so there
    // is a real change to draw. This leaves a repair pending, and the Invalidate of the second
    // round makes it an asked paint.
    Form->CanvasP->DrawData(Line, 0);
    if (Asked) Form->CanvasP->Invalidate();
    ASSERT_TRUE(Form->CanvasP->PaintPending());
    Form->CanvasP->PaintNow();
    EXPECT_EQ(Form->StatusPanelText(1), Asked ? QString() : Message);
    EXPECT_EQ(Form->Command().SnapMarkShown, !Asked);
  }
  // The asked paint has already turned the marker off; this also holds when the check above
  // failed.
  Form->Command().SnapMarkShown = false;
}

TEST_F(MainFormPaint, TheZoomTextAndThePaperFrameFollowTheView) {
  Paint();
  EXPECT_TRUE(Form->StatusPanelText(0).startsWith(QStringLiteral("表示倍率=")));
  // The label with its equals sign is five characters long. The digits after the point are then
  // counted: "1.000" gives 5 - 1 - 1 = 3.
  const QString Text = Form->StatusPanelText(0).mid(5);
  EXPECT_EQ(Text.size() - Text.indexOf('.') - 1, 3) << Text.toStdString();
  // The sheet's outline is drawn in XOR with the complement of the
  // background, which shows black on the background.
  const QImage& Screen = Paint();
  EXPECT_GT(PixelsOf(Screen, qRgb(0, 0, 0)), 400);
  // A square of 3 by 3 pixels is searched, because rounding to screen pixels can put the point
  // just beside a thin line.
  const auto BlackNear = [&Screen](QPoint P) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((Screen.pixel(P.x() + dx, P.y() + dy) & 0xFFFFFF) == 0) return true;
      }
    }
    return false;
  };
  const float L = static_cast<float>(Form->CanvasP->PaperLength);
  EXPECT_TRUE(BlackNear(Form->CanvasP->WorldToScreen(TFPoint{L / 2, 0})));
  // The short side is the long side divided by the root of 2, so a length of 2378 gives about
  // 1681. This is the middle of the opposite edge.
  EXPECT_TRUE(BlackNear(Form->CanvasP->WorldToScreen(TFPoint{L / 2, L / 1.4142135f})));
  // A point inside the sheet is the counter-check, without which an all-black picture would pass.
  EXPECT_FALSE(BlackNear(Form->CanvasP->WorldToScreen(TFPoint{L / 2, L / 4})));
}

// Parcels that name a survey point the drawing does not have.
class MainFormParcels : public MainFormPaint {
 protected:
  // Points holds survey point numbers, not positions, and nothing here checks that they exist.
  static std::unique_ptr<TMvkKakuti> Parcel(const char* Name, std::vector<int32_t> Points) {
    auto P = std::make_unique<TMvkKakuti>();
    P->Points = std::move(Points);
    P->NameLabel = std::make_unique<TMvkText>(TFPoint{}, 0, 1, mvk::QStringToCp932(QString::fromUtf8(Name)),
                                              0.0f, TFPoint{}, stNormal, 0, 0);
    return P;
  }
  // The number is also the index, so the vector grows to Number + 1 and skipped slots stay null.
  // Adding 1 to 3 leaves slot 0 empty.
  void AddSurveyPoint(int Number, TFPoint At) {
    auto& Points = Doc().SurveyPoints;
    if (static_cast<int>(Points.size()) <= Number) Points.resize(static_cast<std::size_t>(Number) + 1);
    Points[static_cast<std::size_t>(Number)] = std::make_unique<TMvkServey>(
        At, std::to_string(Number), 0, 10, 1, 0.0f, At.X, At.Y, stNormal, 0, 0);
  }
  // A-1 uses points that exist. B-2 names 7 in its last place and C-3 names 9 in its first, both
  // beyond the end of the vector.
  void FillDrawing() {
    AddSurveyPoint(1, {100, 100});
    AddSurveyPoint(2, {200, 100});
    AddSurveyPoint(3, {200, 200});
    Doc().Parcels.push_back(Parcel("A-1", {1, 2, 3}));
    Doc().Parcels.push_back(Parcel("B-2", {1, 2, 7}));
    Doc().Parcels.push_back(Parcel("C-3", {9, 2, 3}));
  }
};

TEST_F(MainFormParcels, PaintingLeavesEveryParcelAndSaysNothing) {
  FillDrawing();
  Paint();
  Paint();
  EXPECT_EQ(Doc().Parcels.size(), 3u);
  EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().join('\n').toStdString();
}

TEST_F(MainFormParcels, ReadingADrawingRemovesTheBrokenParcelsWithOneMessage) {
  FillDrawing();
  const QString Path = Dir.filePath("parcels.mvk");
  // Writing lets the broken parcels through, so the file holds all three and the removal can only
  // come from reading it.
  ASSERT_TRUE(Form->FileCtrl().WriteDrawing(Path, false, Doc()));
  Ui.AnswerMessage(mvk::mrOk);

  ASSERT_TRUE(Form->OpenDrawing(Path, -1));
  EXPECT_EQ(Ui.Messages(), QStringList({QStringLiteral("[B-2] [C-3]  は画地登録された測点が欠如しています。"
                                                       "　この画地を削除します。")}));
  ASSERT_EQ(Doc().Parcels.size(), 1u);
  EXPECT_EQ(mvk::Cp932ToQString(Doc().Parcels[0]->NameLabel->Text), QStringLiteral("A-1"));
}

}  // namespace
