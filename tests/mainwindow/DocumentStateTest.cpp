// The per-document state: every value that the window keeps for the
// current drawing goes into its document when another tab is chosen and
// comes back when its tab is chosen again, without leaking into the other
// drawing.

#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

using THolds = std::function<bool(TMainForm&)>;
using TChecks = std::vector<THolds>;

// One row of the state table: Set gives the window distinctive values
// while a drawing is current and returns one check per value that the
// window shows exactly that value. A value left out of the exchange would
// simply stay in the window, so each value is checked on its own in the
// other drawing.
struct TStateRow {
  const char* Name;
  // The checks run later, after tab changes, against whatever the form shows then. They must hold
  // their expected values by copy, not refer to the form's fields.
  std::function<TChecks(TMainForm&)> Set;
};

// The std::string fields hold CP932 bytes, so names are converted before they are stored and
// compared. QString fields such as UndoHint take their text directly.
std::string Sjis(const char* Utf8) { return mvk::QStringToCp932(QString::fromUtf8(Utf8)); }

// Reads all four scroll values through the window's own save routine, so a single comparison
// covers them.
std::array<int32_t, 4> Bars(const TMainForm& F) {
  std::array<int32_t, 4> S{};
  F.SaveScrollState(S);
  return S;
}

// Sets the value at Get (a reference to its home on the window side) and
// returns its check.
template <class TGet, class TValue>
THolds Put(TMainForm& F, TGet Get, TValue V) {
  // The value is stored at once, and the check looks its home up again through Get on each call.
  // The comparison is exact, so the floating-point values in the table are ones that binary holds
  // exactly, such as 27.5 or -2.75.
  Get(F) = V;
  return [Get, V](TMainForm& G) { return Get(G) == V; };
}

template <class TGet, class TValue>
TStateRow Value(const char* Name, TGet Get, TValue V) {
  // Building the table changes nothing in the window: the value is stored only when the row's Set
  // runs.
  return {Name, [Get, V](TMainForm& F) { return TChecks{Put(F, Get, V)}; }};
}

// Expr names the form as F, which is the lambda's own parameter and not the F of the row around
// it, so a check reads the form it is given. The reference return lets Put assign through it; a
// plain auto would only change a copy.
#define HOME(Expr) [](TMainForm& F) -> auto& { return Expr; }

// The rows run one after another on the same form, so their changes add up. Each value must differ
// from what the other drawing holds, or the check there would wrongly report a leak. The homes are
// spread over the current state, the drawing values, the canvas, the settings record and the
// window itself.
std::vector<TStateRow> StateTable() {
  return {
      {"undo position and step count",
       [](TMainForm& F) {
         auto Line = std::make_unique<TMvkLine>(TFPoint{1, 1}, 0, TFPoint{9, 9}, 1, 1, 0, 0, 0);
         // The bare pointer is taken before the list becomes the owner; LogChange needs it after
         // the move.
         TMvkData* Added = Line.get();
         F.Current().CurLists[lkLines]->InsertInLayer(0, 0, std::move(Line));
         F.CanvasP->LogChange(Added, 0, lkLines);
         // The step is closed before the top and the count are read, so both numbers describe a
         // finished step.
         F.CanvasP->UndoList->CloseUndoStep("線引き");
         const int32_t Top = F.CanvasP->UndoTop();
         const int32_t Steps = F.CanvasP->UndoSteps();
         return TChecks{[Top](TMainForm& G) { return G.CanvasP->UndoTop() == Top; },
                        [Steps](TMainForm& G) { return G.CanvasP->UndoSteps() == Steps; }};
       }},
      Value("undo hint", HOME(F.Current().UndoHint), QStringLiteral("取消【複写】")),
      {"the four view states",
       [](TMainForm& F) {
         // Two zooms, so that both the view and the back view get values that the other drawing
         // does not share.
         F.ZoomBtnMouseDown(1);
         F.ZoomBtnMouseDown(1);
         const TViewState V = F.CanvasP->View;
         const TViewState Back = F.CanvasP->BackView;
         return TChecks{[V](TMainForm& G) { return G.CanvasP->View == V; },
                        [Back](TMainForm& G) { return G.CanvasP->BackView == Back; }};
       }},
      {"scroll positions and ranges",
       [](TMainForm& F) {
         F.ZoomBtnMouseDown(1);
         F.HSBar->setValue(F.HSBar->value() + 7);
         // The bars are read back instead of expecting the old value plus 7, because a scroll bar
         // clamps what it is set to into its range.
         const auto S = Bars(F);
         return TChecks{[S](TMainForm& G) { return Bars(G) == S; }};
       }},
      Value("drawing memo", HOME(F.Current().DrawingMemo), Sjis("メモＡ")),
      {"paper size index",
       [](TMainForm& F) {
         F.PaperSizeBox->setCurrentIndex(7);
         return TChecks{[](TMainForm& G) { return G.PaperSizeBox->currentIndex() == 7; }};
       }},
      {"colour number and line type",
       [](TMainForm& F) {
         F.CanvasP->CurColor = 6;
         F.CanvasP->SetCurLineType(8);
         return TChecks{[](TMainForm& G) { return G.CanvasP->CurColor == 6; },
                        [](TMainForm& G) { return G.CanvasP->CurLineType == 8; }};
       }},
      Value("text kind selection", HOME(F.Current().CharTypeIndex), uint8_t{9}),
      Value("entity counts", HOME(F.KindCounts[lkTexts]), 777),
      Value("group names", HOME(F.Current().GroupNames[3]), Sjis("ＧＲ３")),
      {"group states and the write group",
       [](TMainForm& F) {
         auto& C = F.Current();
         // State 3 marks the write group. The old one is lowered to 2 before group 9 gets 3, so
         // there are never two groups marked at the same time.
         C.GroupStates[static_cast<std::size_t>(C.WriteGroup())] = 2;
         C.GroupStates[9] = 3;
         C.GroupStates[5] = 1;
         C.GroupStates[8] = 0;
         return TChecks{[](TMainForm& G) { return G.Current().WriteGroup() == 9; },
                        [](TMainForm& G) { return G.Current().GroupStates[5] == 1; },
                        [](TMainForm& G) { return G.Current().GroupStates[8] == 0; }};
       }},
      Value("group scales", HOME(F.Current().GroupScales[2]), 12300),
      Value("group write layers", HOME(F.Current().GroupWriteLayers[4]), uint8_t{11}),
      {"layer states",
       [](TMainForm& F) {
         auto& C = F.Current();
         // Makes layer 0 the write layer of group 6, so the flags below belong to two ordinary
         // layers. Layer 2 is set on and layer 4 off, which catches a lost flag in either
         // direction.
         C.GroupWriteLayers[6] = 0;
         return TChecks{Put(F, HOME(F.Current().LayerVisible[6][2]), uint8_t{1}),
                        Put(F, HOME(F.Current().LayerSearchable[6][2]), uint8_t{1}),
                        Put(F, HOME(F.Current().LayerVisible[6][4]), uint8_t{0}),
                        Put(F, HOME(F.Current().LayerSearchable[6][4]), uint8_t{0})};
       }},
      Value("layer names", HOME(F.Current().LayerNameTable[1][2]), Sjis("壁芯")),
      {"group print sets",
       [](TMainForm& F) {
         // Braces evaluate their entries from left to right, so all the values of a row are stored
         // before the first check is called.
         return TChecks{Put(F, HOME(F.DrawingValues.PrintSetNames[3]), std::string("set3")),
                        Put(F, HOME(F.DrawingValues.PrintSetMasks[5]), int16_t{0x0F0F}),
                        Put(F, HOME(F.DrawingValues.PrintSetValue), 4242)};
       }},
      {"grid",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.Current().Grid.PitchX), 455.0f),
                        Put(F, HOME(F.Current().Grid.Color), TColor{0x0000FF})};
       }},
      {"text kinds",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.CanvasP->CharSets[4].Height), int16_t{77}),
                        Put(F, HOME(F.CanvasP->CharSets[4].FontName), Sjis("ＭＳ 明朝")),
                        Put(F, HOME(F.CanvasP->CharSets[11].Spacing), int16_t{13})};
       }},
      {"text base point and offsets",
       [](TMainForm& F) {
         // The negative offset shows that the sign survives the way into the document and back.
         return TChecks{Put(F, HOME(F.DrawingValues.TextAnchor), uint8_t{6}),
                        Put(F, HOME(F.DrawingValues.TextAnchorOffsets[5]), int16_t{-33})};
       }},
      {"leader settings",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.DrawingValues.LeaderType), uint8_t{7}),
                        Put(F, HOME(F.DrawingValues.LeaderOffsets[2]), int16_t{17}),
                        Put(F, HOME(F.DrawingValues.LeaderColors[1]), uint8_t{5}),
                        Put(F, HOME(F.DrawingValues.LeaderAngleStep), uint8_t{7})};
       }},
      {"dimension settings",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.DrawingValues.DimensionSettings.ArrowAngle), 27.5f),
                        Put(F, HOME(F.DrawingValues.DimensionSettings.Decimals), uint8_t{7})};
       }},
      {"dimension line settings",
       [](TMainForm& F) {
         // These four live in the settings record, not in the drawing values, yet they still
         // belong to the drawing. Four different numbers reveal two fields that were swapped in
         // the exchange.
         return TChecks{Put(F, HOME(F.SettingsRecord().SunpouLineDS0), 39),
                        Put(F, HOME(F.SettingsRecord().SunpouLineLS0), 40),
                        Put(F, HOME(F.SettingsRecord().SunpouLineDS1), 41),
                        Put(F, HOME(F.SettingsRecord().SunpouLineLS1), 42)};
       }},
      {"the drawing's own print setting",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.DrawingValues.PrintSetting.LColor[95]), TColor{0x123456}),
                        Put(F, HOME(F.DrawingValues.PrintSetting.DashDotDotPich2[2]), int16_t{77})};
       }},
      {"print frame",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.DrawingValues.PrintFrameOrigin), TFPoint{31.5f, -2.75f}),
                        Put(F, HOME(F.DrawingValues.PrintFrameSize), uint8_t{7}),
                        Put(F, HOME(F.DrawingValues.PrintPlacement), TPrintPlacement{5, 250, 90})};
       }},
      {"survey display",
       [](TMainForm& F) {
         // A 7 in fields that read like switches must come back as 7: an exchange that reduced
         // them to 0 or 1 would fail here.
         return TChecks{Put(F, HOME(F.CanvasP->SurveyKindShown[9]), uint8_t{7}),
                        Put(F, HOME(F.CanvasP->SurveyLabelShown[3]), uint8_t{7}),
                        Put(F, HOME(F.CanvasP->SurveyLabelKind[0]), uint8_t{7}),
                        Put(F, HOME(F.CanvasP->SurveyMarkColor), uint8_t{7}),
                        Put(F, HOME(F.CanvasP->ParcelLabelShown[1]), uint8_t{7}),
                        Put(F, HOME(F.CanvasP->ParcelLabelKind[2]), uint8_t{7}),
                        Put(F, HOME(F.CanvasP->SurveyLabelFill), uint8_t{7})};
       }},
      Value("survey point kind names", HOME(F.DrawingValues.SurveyKindNames[9]), Sjis("引照点")),
      {"survey origin",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.Current().SurveyOriginPoint), TFPoint{3, 4}),
                        Put(F, HOME(F.Current().SurveyOriginX), 1234.5),
                        Put(F, HOME(F.Current().SurveyOriginY), -77.25),
                        Put(F, HOME(F.Current().SurveyAxisAngle), 0.5f),
                        Put(F, HOME(F.Current().SurveyGroup), uint8_t{4})};
       }},
      {"hatching values",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.DrawingValues.HatchValues.Values[5]), 2.5f),
                        Put(F, HOME(F.DrawingValues.HatchValues.Count), 321)};
       }},
      {"sun-shadow settings",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.DrawingValues.ShadowLatitude), 43.125),
                        Put(F, HOME(F.DrawingValues.ShadowDeclination), 11.5),
                        Put(F, HOME(F.DrawingValues.ShadowPlaneHeight), 4.0),
                        Put(F, HOME(F.DrawingValues.ShadowColor), TColor{0x00FF00}),
                        Put(F, HOME(F.DrawingValues.ShadowValues.Values[1]), 9876)};
       }},
      Value("axis-angle switch", HOME(F.DrawingValues.AxisAngleOn), true),
      {"axis angle and command options",
       [](TMainForm& F) {
         return TChecks{Put(F, HOME(F.DrawingValues.CommandValues.AxisAngle), 12.5L),
                        Put(F, HOME(F.DrawingValues.CommandValues.Options[1]), uint8_t{7}),
                        Put(F, HOME(F.DrawingValues.CommandValues.Value), 910.5)};
       }},
      {"area-memorize switch",
       [](TMainForm& F) {
         // Goes through the setter, while the check reads the field. The other drawing must have
         // the switch off.
         F.CanvasP->SetFixView(true);
         return TChecks{[](TMainForm& G) { return G.CanvasP->FixView; }};
       }},
      {"registered layer patterns",
       [](TMainForm& F) {
         TLayerPattern& P = F.DrawingValues.LayerPatterns[2];
         P.Caption = Sjis("平面");
         P.GroupStates[3] = 2;
         P.LayerStates[1][1] = 3;
         // Copied after the last edit, since P refers to the window's own pattern and would change
         // with the tab. The whole pattern is then compared at once.
         const TLayerPattern Kept = P;
         return TChecks{[Kept](TMainForm& G) { return G.DrawingValues.LayerPatterns[2] == Kept; }};
       }},
      Value("modified flag", HOME(F.Current().Modified), true),
  };
}

#undef HOME

class DocumentState : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    // The opened drawing becomes the second tab. The tests start on tab 0, the drawing that was
    // there from the start, and use the opened one as the other.
    ASSERT_TRUE(Form->OpenDrawing(Fixture("mvk/every-kind-v260.mvk"), -1));
    ChooseTab(0);
  }
  // Choosing the tab is what sets off the exchange, as it is for the user. The assertion confirms
  // that the current document really changed, but a fatal failure here only leaves this helper and
  // does not end the calling test.
  void ChooseTab(int Tab) {
    Form->FilesTC->setCurrentIndex(Tab);
    ASSERT_EQ(Form->Current().CurrentDoc, Form->Documents()[static_cast<std::size_t>(Tab)].get());
  }
};

// Each row is set in tab 0, looked for in tab 1 and looked for again in tab 0. The modified flag,
// for example, is set to true, must read false in the opened drawing and true again after the
// return.
TEST_F(DocumentState, EveryRowComesBackWithItsDrawingAndStaysOutOfTheOther) {
  for (const TStateRow& Row : StateTable()) {
    SCOPED_TRACE(Row.Name);
    const TChecks Checks = Row.Set(*Form);
    // Proves that Set took effect before the tab is left, so that a later failure points to the
    // exchange. A failure here ends the test, and the remaining rows are not run.
    for (const THolds& Holds : Checks) ASSERT_TRUE(Holds(*Form));
    ChooseTab(1);
    // The index in the message tells which value of the row leaked, counted from 0 in the order
    // the row lists its checks.
    for (std::size_t i = 0; i < Checks.size(); ++i) EXPECT_FALSE(Checks[i](*Form)) << "value " << i;
    ChooseTab(0);
    for (std::size_t i = 0; i < Checks.size(); ++i) EXPECT_TRUE(Checks[i](*Form)) << "value " << i;
  }
}

TEST_F(DocumentState, TheViewRowsAreLoadedOnlyWithTheView) {
  Form->ZoomBtnMouseDown(1);
  Form->DrawingValues.CommandValues.AxisAngle = 30.0L;
  // Writes the window's state into the document first. The edits to Doc below are then the only
  // differences, and each one shows whether a load took it.
  Form->SaveDocumentState();
  TMvkWorkData& Doc = *Form->Current().CurrentDoc;
  const TViewState Shown = Form->CanvasP->View;
  const auto ShownBars = Bars(*Form);
  Doc.Views[0].Zoom *= 2;
  Doc.ScrollState[0] += 5;
  // Only the document's switch is turned on; the window's stays off, although its axis angle is
  // already 30.
  Doc.AxisAngleOn = 1;

  // Without the view the doubled zoom, the moved scroll value and the switch must all be left in
  // the document. The cross stays at 0 because the angle of 30 does not count while the switch is
  // off.
  Form->LoadDocumentState(false);
  EXPECT_EQ(Form->CanvasP->View, Shown);
  EXPECT_EQ(Bars(*Form), ShownBars);
  EXPECT_FALSE(Form->DrawingValues.AxisAngleOn);
  EXPECT_EQ(Form->CanvasP->CrossAngle, 0.0);

  Form->LoadDocumentState(true);
  EXPECT_EQ(Form->CanvasP->View.Zoom, Doc.Views[0].Zoom);
  EXPECT_TRUE(Form->DrawingValues.AxisAngleOn);
  // The angle is kept in degrees and the cross in radians: 30 * pi / 180 is about 0.5236. It
  // follows from the load alone, with no other call in between.
  EXPECT_NEAR(Form->CanvasP->CrossAngle, 30.0 * M_PI / 180.0, 1e-12);
}

}  // namespace
