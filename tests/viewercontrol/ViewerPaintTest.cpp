// What the viewer paints: groups and layers in full, grey or not at all as
// the display settings say; the wheel's zoom; the freehand pen; the
// colours of the settings store; the control's size.

#include <QFile>
#include <QAction>
#include <QMenu>
#include <QTextStream>
#include <QWheelEvent>
#include <cmath>

#include "core/MvkSize.h"
#include "mainwindow/panels/MvkGrid.h"
#include "tests/viewercontrol/ViewerTestSupport.h"
#include "viewercontrol/GrpDlgUnit.h"

namespace {

// Writes small drawings with lines at known heights, loads them, changes the dialog's flags, the
// view or the pen, and compares pixels of the painted picture with entries of the canvas's colour
// table. Loading fills the dialog from the drawing, so the flags a test needs are set after
// SetFileName and before Shot(). Entry 8 of the table is the grey of what is shown but not
// pickable, and entry 10 is the colour of dimensions. Masking with 0xFFFFFF leaves the alpha byte
// out of the comparisons.
constexpr float kLineY = 100.0f;

// A group's state is made of two flags: gShown sets lfShown alone, gPickable sets lfPickable as
// well, and gHidden leaves both clear.
enum TGroupShow { gHidden, gShown, gPickable };

struct TLayerCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* Name;
  TGroupShow Group;
  bool Visible;     // LayerVisible
  bool Searchable;  // LayerSearchable
  int Expected;     // 0 nothing, 1 the pen's colour, 2 grey
};

class ViewerLayerTest : public ViewerTest, public ::testing::WithParamInterface<TLayerCase> {};

TEST_P(ViewerLayerTest, TheDialogDecidesHowALayerIsDrawn) {
  const TLayerCase& C = GetParam();
  Control->SetFileName(WriteLinesDrawing(WorkFile("one.mvk"), {{4, 6, 3, kLineY}}));
  TGrpDlg& Dlg = *Control->GrpDlg;
  // Both flags are cleared first because the load has already set them for group 4.
  Dlg.GroupGrid->ClearLayerFlag(4, lfPickable);
  Dlg.GroupGrid->ClearLayerFlag(4, lfShown);
  if (C.Group != gHidden) Dlg.GroupGrid->SetLayerFlag(4, lfShown);
  if (C.Group == gPickable) Dlg.GroupGrid->SetLayerFlag(4, lfPickable);
  Dlg.LayerVisible[4][6] = C.Visible ? 1 : 0;
  Dlg.LayerSearchable[4][6] = C.Searchable ? 1 : 0;
  const QImage Image = Shot();
  // The order has to match the numbers in TLayerCase::Expected, which index this array. The line
  // was written with pen 3, hence entry 3 as its full colour.
  const QRgb Expected[] = {Background(), QtRgbOf(Control->CanvasP->Colors[3]), QtRgbOf(Control->CanvasP->Colors[8])};
  EXPECT_EQ(ColourOnLine(Image, kLineY), Expected[C.Expected] & 0xFFFFFF);
  if (C.Expected == 0) {
    EXPECT_EQ(DrawnPixels(Image, Background()), 0);
  }
}

// Full colour needs both the group and the layer to be pickable. If either is merely shown the
// line turns grey, and if either is hidden nothing is drawn, even when the other is pickable.
INSTANTIATE_TEST_SUITE_P(
    States, ViewerLayerTest,
    ::testing::Values(TLayerCase{"PickableGroupPickableLayer", gPickable, true, true, 1},
                      TLayerCase{"PickableGroupShownLayer", gPickable, true, false, 2},
                      TLayerCase{"PickableGroupHiddenLayer", gPickable, false, false, 0},
                      TLayerCase{"ShownGroupPickableLayer", gShown, true, true, 2},
                      TLayerCase{"ShownGroupHiddenLayer", gShown, false, false, 0},
                      TLayerCase{"HiddenGroup", gHidden, true, true, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ViewerTest, TheDrawingsOwnStatesChooseTheLayersShown) {
  // Group 1 hidden, group 2 only shown, group 0 pickable.
  Control->SetFileName(WriteLinesDrawing(
      WorkFile("three.mvk"), {{0, 0, 1, 80.0f}, {1, 0, 1, 120.0f}, {2, 3, 1, 160.0f}}, {{1, 0}, {2, 1}}));
  // One line in each group, at heights far enough apart to be read separately: 80 in full colour,
  // 120 absent, 160 in grey.
  const QImage Image = Shot();
  EXPECT_EQ(ColourOnLine(Image, 80.0f), QtRgbOf(Control->CanvasP->Colors[1]) & 0xFFFFFF);
  EXPECT_EQ(ColourOnLine(Image, 120.0f), Background() & 0xFFFFFF);
  EXPECT_EQ(ColourOnLine(Image, 160.0f), QtRgbOf(Control->CanvasP->Colors[8]) & 0xFFFFFF);
}

// A dimension from (100, 50) to (300, 50) with its line at 58; dimensions
// show in colour 10.
void AddDimension(TMvkWorkData& Doc) {
  auto Dim = std::make_unique<TMvkSize>(TFPoint{100, 50}, 0, 1, 2, TFPoint{300, 50}, 5, stNormal, 0, 0);
  // The dimension line and the label are parts the dimension owns, added after it is built. The
  // label's 200 is the distance from 300 to 100, and height 58 keeps the line clear of the one at
  // kLineY.
  Dim->DimLine1 = std::make_unique<TMvkLine>(TFPoint{100, 58}, 0, TFPoint{300, 58}, 1, 5, stNormal, 0, 0);
  Dim->Label = std::make_unique<TMvkText>(TFPoint{190, 59}, 0, 2, "200", 0.0f, TFPoint{200, 59}, stNormal, 0, 0);
  Doc.Lists[lkSizes]->InsertInLayer(0, 0, std::move(Dim));
}

// Dimensions follow the drawing's own layer states, whatever the dialog
// says, while the line work follows the dialog.
TEST_F(ViewerTest, DimensionsFollowTheDrawingsStatesAndLinesTheDialogs) {
  struct TCase {
    uint8_t DocState;
    uint8_t DialogSearchable;
    bool LineGrey;
    bool DimensionGrey;
  };
  // In each case the drawing and the dialog disagree. State 2 in the drawing with a layer not
  // searchable in the dialog gives a grey line and a dimension in full colour; state 1 with a
  // searchable layer gives the reverse.
  for (const TCase& C : {TCase{2, 0, true, false}, TCase{1, 1, false, true}}) {
    const auto Add = [&C](TMvkWorkData& Doc) {
      AddDimension(Doc);
      Doc.LayerStates[0][0] = C.DocState;
    };
    Control->SetFileName(
        WriteLinesDrawing(WorkFile(C.DocState == 2 ? "dim2.mvk" : "dim1.mvk"), {{0, 0, 1, kLineY}}, {}, Add));
    // Set after the load, which would otherwise overwrite these flags with the drawing's own.
    Control->GrpDlg->LayerVisible[0][0] = 1;
    Control->GrpDlg->LayerSearchable[0][0] = C.DialogSearchable;
    const QImage Image = Shot();
    const TColor* Colors = Control->CanvasP->Colors.data();
    EXPECT_EQ(ColourOnLine(Image, kLineY), QtRgbOf(C.LineGrey ? Colors[8] : Colors[1]) & 0xFFFFFF);
    EXPECT_EQ(ColourOnLine(Image, 58.0f), QtRgbOf(C.DimensionGrey ? Colors[8] : Colors[10]) & 0xFFFFFF);
  }
}

// A layer cell clicked in the dialog beeps and changes the next paint, even
// when the dialog is then cancelled.
TEST_F(ViewerTest, ALayerClickedInTheDialogShowsAtTheNextPaintEvenWhenCancelled) {
  Control->SetFileName(WriteLinesDrawing(WorkFile("one.mvk"), {{0, 2, 1, kLineY}}));
  ASSERT_EQ(ColourOnLine(Shot(), kLineY), QtRgbOf(Control->CanvasP->Colors[1]) & 0xFFFFFF);
  Ui.AnswerModalAs<TGrpDlg>(mvk::mrCancel, [](TGrpDlg& Dlg) {
    // Pickable -> hidden is one left click on layer 2 of the current group.
    TMvkGrid& Grid = *Dlg.LayerGrid;
    const QPoint Cell = Grid.CellRect(2).center();
    QMouseEvent Press(QEvent::MouseButtonPress, Cell, Grid.mapToGlobal(Cell), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // On release the button is named as the one that changed but is no longer among those held
    // down. Press and release together make one click, so one beep is expected.
    QMouseEvent Release(QEvent::MouseButtonRelease, Cell, Grid.mapToGlobal(Cell), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&Grid, &Press);
    QApplication::sendEvent(&Grid, &Release);
  });
  Control->N1Click();
  EXPECT_EQ(Ui.BeepCount(), 1);
  // The click works on the dialog's live flags, so Cancel does not take it back, unlike the survey
  // page and the pen, which wait for OK.
  EXPECT_EQ(Control->GrpDlg->LayerVisible[0][2], 0);
  EXPECT_EQ(ColourOnLine(Shot(), kLineY), Background() & 0xFFFFFF);
}

TEST_F(ViewerTest, TheWheelZoomsInAboutTheMouseAndOutAboutTheCentre) {
  Control->SetFileName(Fixture("jwc/win.jwc"));
  TMvkCanvas& C = *Control->CanvasP;
  const long double Fit = C.GetZoom();
  const QPoint Mouse(200, 150);
  const TFPoint Under = C.ScreenToWorld(Mouse);
  // A delta of -120 zooms in by 1.25 and brings the point under the mouse to the middle of the
  // drawing area, which is DrawHeight high.
  Control->FormMouseWheel(-120, C.mapToGlobal(Mouse));
  EXPECT_NEAR(static_cast<double>(C.GetZoom() / Fit), 1.25, 1e-6);
  const TFPoint AtCentre = C.ScreenToWorld(QPoint(C.Width() / 2, C.DrawHeight / 2));
  // The size of one pixel in drawing units, so the tolerance stays at two pixels whatever the
  // zoom.
  const double Pixel = 1.0 / static_cast<double>(C.GetZoom());
  EXPECT_NEAR(AtCentre.X, Under.X, 2 * Pixel);
  EXPECT_NEAR(AtCentre.Y, Under.Y, 2 * Pixel);

  const TFPoint Centre = C.ScreenToWorld(QPoint(C.Width() / 2, C.DrawHeight / 2));
  Control->FormMouseWheel(120, C.mapToGlobal(Mouse));
  // Stepping out divides by 1.2, not by 1.25, so one step in and one out end at about 1.042 times
  // the first zoom.
  EXPECT_NEAR(static_cast<double>(C.GetZoom() / Fit), 1.25 / 1.2, 1e-6) << "the canvas's step out";
  const TFPoint After = C.ScreenToWorld(QPoint(C.Width() / 2, C.DrawHeight / 2));
  EXPECT_NEAR(After.X, Centre.X, 2 / static_cast<double>(C.GetZoom()));
}

// The canvas leaves the wheel to the control, which leaves it to the host.
TEST_F(ViewerTest, AWheelEventOnTheCanvasReachesTheControl) {
  Control->SetFileName(Fixture("jwc/win.jwc"));
  const long double Fit = Control->CanvasP->GetZoom();
  const QPointF At(100, 100);
  QWheelEvent Wheel(At, Control->CanvasP->mapToGlobal(At), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // Sent to the canvas, which ignores it; Qt then passes the wheel event up to the parent. It ends
  // unaccepted even though the control has zoomed, so the host can still act on it.
  QApplication::sendEvent(Control->CanvasP, &Wheel);
  EXPECT_GT(Control->CanvasP->GetZoom(), Fit);
  EXPECT_FALSE(Wheel.isAccepted());
}

TEST_F(ViewerTest, PaintsAreLeftOutAtTheHighestZooms) {
  Control->SetFileName(WriteLinesDrawing(WorkFile("paint.mvk"), {}, {}, AddSquarePaint));
  TMvkCanvas& C = *Control->CanvasP;
  ASSERT_EQ(C.DocLists[lkPaints]->Count(), 1);
  const QRgb Green = QtRgbOf(0x00FF00) & 0xFFFFFF;
  EXPECT_EQ(Shot().pixel(C.WorldToScreen(TFPoint{200, 200})) & 0xFFFFFF, Green);
  // The limit is tested from both sides: at 1199 the paint is still drawn, from 1200 on it is left
  // out.
  for (const long double Zoom : {1199.0L, 1200.0L}) {
    // Half the canvas in drawing units, used to place the view's corner so that (200, 200) falls
    // in the middle. At zoom 1200, a canvas 600 pixels wide spans half a unit, so Half would be
    // 0.25.
    const float Half = static_cast<float>(C.Width() / 2 / Zoom);
    const float HalfUp = static_cast<float>(C.DrawHeight / 2 / Zoom);
    C.SetPixelView(Zoom, TFPoint{200 - Half, 200 - HalfUp});
    const QRgb Centre = Shot().pixel(C.Width() / 2, C.DrawHeight / 2) & 0xFFFFFF;
    EXPECT_EQ(Centre, Zoom < 1200.0L ? Green : Background() & 0xFFFFFF) << static_cast<double>(Zoom);
  }
}

TEST_F(ViewerTest, TheFreehandPenDrawsOnTheScreenOnlyUntilTheNextPaint) {
  Control->SetFileName(WriteLinesDrawing(WorkFile("one.mvk"), {{0, 0, 1, kLineY}}));
  const QImage Before = Shot();
  Control->UsesPen = true;
  Control->PenColor = clRed;
  Control->PenWidth = 3;
  Control->CanvasPMouseDown(mbLeft, 10, 10, true);
  Control->CanvasPMouseMove(60, 10, true);
  // Read directly from Screen, because Shot() paints anew and would wipe out the stroke. The point
  // (30, 10) lies on the way from x 10 to x 60.
  EXPECT_EQ(Control->CanvasP->Screen.pixel(30, 10) & 0xFFFFFF, QtRgbOf(clRed) & 0xFFFFFF);
  Control->CanvasPMouseUp(mbLeft, 60, 10);
  // The canvas's pen goes back from the freehand width of 3 to 1, so later drawing does not
  // inherit it.
  EXPECT_EQ(Control->CanvasP->Canvas.Pen.Width, 1);
  EXPECT_EQ(Control->CurrentDocument()->Lists[lkLines]->Count(), 1) << "nothing is stored";
  EXPECT_EQ(Shot(), Before);
}

TEST_F(ViewerTest, TheRightButtonOpensTheMenuAlsoWhileThePenIsInUse) {
  Control->UsesPen = true;
  Control->show();
  Control->CanvasPMouseUp(mbRight, 20, 20);
  EXPECT_TRUE(Control->PopupMenu1->isVisible());
  const QStringList Items = {Control->MenuReadFile->text(), Control->MenuAboutBox->text(), Control->N1->text()};
  EXPECT_EQ(Items, QStringList({"ファイル読込", "バージョン情報", "表示設定"}));
  Control->PopupMenu1->hide();
}

TEST_F(ViewerTest, WithoutCanSizeingOnlyTheSizePropertiesResizeTheControl) {
  // Embedded in a shown host, so that every resize reaches the control.
  QWidget Host;
  Host.resize(800, 600);
  Control->setParent(&Host);
  Host.show();
  Control->show();
  Control->SetCanSizeing(false);
  const QSize Kept = Control->size();
  // A resize from outside is undone while CanSizeing is off; SetObjWidth and SetObjHeight still
  // take effect and set the size that later resizes fall back to.
  Control->resize(200, 100);
  EXPECT_EQ(Control->size(), Kept);
  Control->SetObjHeight(150);
  Control->SetObjWidth(222);
  EXPECT_EQ(Control->size(), QSize(222, 150));
  EXPECT_EQ(Control->GetObjHeight(), 150);
  EXPECT_EQ(Control->GetObjWidth(), 222);
  EXPECT_FALSE(Control->GetCanSizeing());
  Control->resize(300, 300);
  EXPECT_EQ(Control->size(), QSize(222, 150));
  Control->SetCanSizeing(true);
  Control->resize(300, 280);
  EXPECT_EQ(Control->GetObjWidth(), 300);
  EXPECT_EQ(Control->GetObjHeight(), 280);
  // Host would delete its child widgets when it goes out of scope, and Control belongs to the
  // fixture, so it has to be detached first.
  Control->setParent(nullptr);
}

TEST(ViewerPptTest, TwentiethsOfAPointFollowTheScreenWidth) {
  // The value is scaled by 720 / width: 100 * 720 / 1024 is 70.3125, shown with one decimal and
  // padded on the left to five characters.
  EXPECT_EQ(TMORVEKcontrol::PptText(100, 1024), QStringLiteral(" 70.3"));
  EXPECT_EQ(TMORVEKcontrol::PptText(1024, 1024), QStringLiteral("720.0"));
}

TEST_F(ViewerTest, WithoutTheSettingsKeyTheCanvasKeepsItsColours) {
  // A canvas built without a control, to supply the default colours for comparison.
  const TMvkCanvas Plain;
  EXPECT_EQ(Control->CanvasP->Colors[0], Plain.Colors[0]);
  EXPECT_EQ(Control->CanvasP->Colors[3], Plain.Colors[3]);
  EXPECT_EQ(Control->CanvasP->Colors[10], TColor{0x008080});
  EXPECT_FALSE(QFile::exists(WorkFile("registry.ini"))) << "reading the settings makes no store";
}

TEST_F(ViewerTest, TheSettingsKeyGivesTheColoursAndIsNeverWritten) {
  const QString Store = WorkFile("colours.ini");
  {
    QFile F(Store);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    QTextStream(&F) << "MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrevane\\MORVEK]\n"
                    << "\"BackColor\"=dword:00112233\n\"Pen2Color\"=dword:00000011\n"
                    << "\"Pen3Color\"=\"not a number\"\n\"DispOnlyColor\"=dword:00445566\n"
                    << "\"SunpouColor\"=dword:00000077\nEND\n";
  }
  // The bytes are kept from before the control reads the store, to be compared with the file
  // afterwards.
  const QByteArray Before = [&] {
    QFile F(Store);
    F.open(QIODevice::ReadOnly);
    return F.readAll();
  }();
  // Must be set before Coloured is built, since the control reads its colours while it is
  // constructed.
  qputenv("MORVEK_REGISTRY", Store.toUtf8());
  TMORVEKcontrol Coloured;
  const TMvkCanvas Plain;
  EXPECT_EQ(Coloured.CanvasP->Colors[0], TColor{0x112233});
  // Entry 9 is not in the store: it is derived as the bitwise complement of the background, so the
  // low bytes 112233 become EEDDCC.
  EXPECT_EQ(Coloured.CanvasP->Colors[9], ~TColor{0x112233});
  EXPECT_EQ(Coloured.CanvasP->Colors[2], TColor{0x11});
  EXPECT_EQ(Coloured.CanvasP->Colors[3], Plain.Colors[3]) << "a value of another type keeps the default";
  EXPECT_EQ(Coloured.CanvasP->Colors[8], TColor{0x445566});
  EXPECT_EQ(Coloured.CanvasP->Colors[10], TColor{0x77});
  EXPECT_EQ(Coloured.CanvasP->Color, TColor{0x112233});
  QFile After(Store);
  ASSERT_TRUE(After.open(QIODevice::ReadOnly));
  EXPECT_EQ(After.readAll(), Before);
}

}  // namespace
