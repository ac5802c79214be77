// Loading drawings into the viewer control through FileName: every readable
// format shows, a file that cannot be read raises the error event and
// leaves the view as it was.

#include <QFile>
#include <QKeyEvent>

#include "core/MvkImage.h"
#include "mainwindow/panels/MvkGrid.h"
#include "tests/viewercontrol/ViewerTestSupport.h"
#include "viewercontrol/GrpDlgUnit.h"

namespace {

// Puts paths into the control through SetFileName and judges each load by what the host's Sink was
// told, by the entities in the current document and by the pixels that differ from the background.
// A good load replaces the document, the lists the canvas draws from and the flags in GrpDlg
// together. A failed one reports to Sink and leaves all three as they were. Sink collects over
// several loads, so a test either clears it between paths or counts the total.
int EntityCount(const TMvkWorkData& Doc) {
  int Count = 0;
  for (const auto& List : Doc.Lists) Count += List->Count();
  return Count;
}

struct TFormatCase {
  const char* Fixture;
};

// googletest builds a new fixture object for each parameter, so no case sees the drawing of the
// one before.
class ViewerFormatTest : public ViewerTest, public ::testing::WithParamInterface<TFormatCase> {};

TEST_P(ViewerFormatTest, FileNameShowsTheDrawing) {
  const QString Path = Fixture(GetParam().Fixture);
  Control->SetFileName(Path);
  EXPECT_TRUE(Ui.Messages().isEmpty()) << "a path the host puts shows no box";
  EXPECT_TRUE(Sink.ReadErrors.isEmpty()) << Sink.ReadErrors.join(' ').toStdString();
  EXPECT_EQ(Control->GetFileName(), Path);
  // Stops the test here on a null document, because the next check dereferences it.
  ASSERT_NE(Control->CurrentDocument(), nullptr);
  EXPECT_GT(EntityCount(*Control->CurrentDocument()), 0);
  EXPECT_GT(DrawnPixels(Shot(), Background()), 0);
}

// SXF appears in both its .sfc and .p21 forms, and one of the names has its extension in capitals.
INSTANTIATE_TEST_SUITE_P(Formats, ViewerFormatTest,
                         ::testing::Values(TFormatCase{"mvk/every-kind-v260.mvk"}, TFormatCase{"jwc/win.jwc"},
                                           TFormatCase{"dxf/ASCII_R12.dxf"}, TFormatCase{"sxf/every-kind.sfc"},
                                           TFormatCase{"sxf/D0LS004Z.SFC"}, TFormatCase{"sxf/morvek-written.p21"}));

TEST_F(ViewerTest, AnUnreadableFileLeavesTheViewEmptyAndRaisesItsError) {
  const QString Missing = WorkFile("missing.mvk");
  const QString Damaged = WorkFile("damaged.mvk");
  QFile Source(Fixture("mvk/every-kind-v260.mvk"));
  ASSERT_TRUE(Source.open(QIODevice::ReadOnly));
  QFile Cut(Damaged);
  ASSERT_TRUE(Cut.open(QIODevice::WriteOnly));
  // Keeps the first 200 bytes: the name still promises a drawing, but the content breaks off.
  // Closing the file flushes them before the control reads it.
  Cut.write(Source.read(200));
  Cut.close();
  const QString Empty = WorkFile("empty.jwc");
  QFile EmptyFile(Empty);
  ASSERT_TRUE(EmptyFile.open(QIODevice::WriteOnly));
  EmptyFile.close();
  // What the reader would say in a box is the host's reason; no box waits
  // for a user the host may not show. An empty Jw_cad file is no drawing.
  for (const QString& Path : {Missing, Damaged, WorkFile("notes.txt"), Empty}) {
    // Without clearing, the errors of the earlier paths would remain and the comparison with the
    // one current path would fail from the second round on.
    Sink.ReadErrors.clear();
    Sink.ReadReasons.clear();
    Control->SetFileName(Path);
    EXPECT_EQ(Sink.ReadErrors, QStringList{Path});
    // Exactly one reason for each failed load; the assertion also guards the indexing that
    // follows.
    ASSERT_EQ(Sink.ReadReasons.size(), 1);
    EXPECT_FALSE(Sink.ReadReasons[0].trimmed().isEmpty()) << Path.toStdString();
    EXPECT_FALSE(Sink.ReadReasons[0].contains(Path)) << "the host names the file itself: "
                                                      << Sink.ReadReasons[0].toStdString();
    EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join('|').toStdString();
    EXPECT_EQ(Control->GetFileName(), QString()) << "nothing is shown, so no name";
    EXPECT_EQ(EntityCount(*Control->CurrentDocument()), 0);
    EXPECT_EQ(DrawnPixels(Shot(), Background()), 0) << Path.toStdString();
  }
}

TEST_F(ViewerTest, AFailedLoadKeepsTheDrawingShownWithItsLayerSettings) {
  // The second line lies in group 2, layer 5, and the group's state 1 means shown but not
  // pickable. That gives LayerVisible 1 and LayerSearchable 0, a pair that a reset to full display
  // would change.
  const QString First = WriteLinesDrawing(WorkFile("first.mvk"), {{0, 0, 1, 100.0f}, {2, 5, 2, 150.0f}},
                                          {{2, 1}});
  Control->SetFileName(First);
  // The address is kept to show that a failed load leaves the same document object in place, not
  // an equal copy.
  const TMvkWorkData* Shown = Control->CurrentDocument();
  const QImage Before = Shot();
  ASSERT_GT(DrawnPixels(Before, Background()), 0);
  EXPECT_EQ(Control->GrpDlg->LayerVisible[2][5], 1);
  EXPECT_EQ(Control->GrpDlg->LayerSearchable[2][5], 0);

  for (const QString& Failed : {WorkFile("plan.txt"), WorkFile("missing.mvk")}) {
    Control->SetFileName(Failed);
    EXPECT_EQ(Control->GetFileName(), First) << "the name of the drawing still shown";
  }
  // Sink is not cleared between the two paths, so both failures are counted here.
  EXPECT_EQ(Sink.ReadErrors.size(), 2);
  EXPECT_EQ(Control->CurrentDocument(), Shown);
  EXPECT_EQ(Control->GrpDlg->LayerVisible[2][5], 1);
  EXPECT_EQ(Control->GrpDlg->LayerSearchable[2][5], 0);
  EXPECT_EQ(Shot(), Before);
}

TEST_F(ViewerTest, ALinkedPictureShowsAtItsStoredCorners) {
  QImage Red(20, 20, QImage::Format_RGB32);
  Red.fill(Qt::red);
  const QString Picture = WorkFile("red.png");
  ASSERT_TRUE(Red.save(Picture));
  Control->SetFileName(WriteLinesDrawing(WorkFile("picture.mvk"), {}, {}, [&](TMvkWorkData& Doc) {
    // The two corners make the picture cover 100 to 200 in both directions. The points tested are
    // its middle, one 5 units inside the first corner, and two that lie 10 units beyond an edge
    // and must show background.
    auto Image = std::make_unique<TMvkImage>(TFPoint{100, 200}, 0.0f, Picture.toStdString(), stNormal, 0, 0);
    Image->SetEndPos({200, 100});
    Doc.Lists[lkImages]->InsertInLayer(0, 0, std::move(Image));
  }));
  ASSERT_TRUE(Sink.ReadErrors.isEmpty());
  const QImage Image = Shot();
  const TMvkCanvas& C = *Control->CanvasP;
  EXPECT_EQ(Image.pixel(C.WorldToScreen(TFPoint{150, 150})) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Image.pixel(C.WorldToScreen(TFPoint{105, 195})) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Image.pixel(C.WorldToScreen(TFPoint{210, 150})) & 0xFFFFFF, Background() & 0xFFFFFF);
  EXPECT_EQ(Image.pixel(C.WorldToScreen(TFPoint{150, 90})) & 0xFFFFFF, Background() & 0xFFFFFF);
}

TEST_F(ViewerTest, TheExtensionIsComparedWithoutCase) {
  const QString Upper = WorkFile("PLAN.MVK");
  ASSERT_TRUE(QFile::copy(Fixture("mvk/every-kind-v260.mvk"), Upper));
  Control->SetFileName(Upper);
  EXPECT_TRUE(Sink.ReadErrors.isEmpty());
  EXPECT_GT(EntityCount(*Control->CurrentDocument()), 0);
}

TEST_F(ViewerTest, ASecondDrawingReplacesTheFirstAndItsSettings) {
  // State 0 hides group 3 in the first drawing. The second gives no states, so the group has to
  // become pickable again instead of inheriting the hidden one.
  Control->SetFileName(WriteLinesDrawing(WorkFile("a.mvk"), {{0, 0, 1, 100.0f}}, {{3, 0}}));
  EXPECT_FALSE(Control->GrpDlg->GroupGrid->HasLayerFlag(3, lfShown));
  Control->SetFileName(WriteLinesDrawing(WorkFile("b.mvk"), {{3, 4, 1, 120.0f}, {3, 4, 1, 130.0f}}));
  EXPECT_TRUE(Sink.ReadErrors.isEmpty());
  EXPECT_EQ(Control->CurrentDocument()->Lists[lkLines]->Count(), 2);
  EXPECT_TRUE(Control->GrpDlg->GroupGrid->HasLayerFlag(3, lfPickable));
  EXPECT_TRUE(Control->GrpDlg->GroupGrid->HasLayerFlag(3, lfShape)) << "the content flags follow the new drawing";
  // The canvas holds plain pointers to the document's lists, so each load has to point them at the
  // new document; otherwise the old lines would go on being drawn.
  EXPECT_EQ(Control->CanvasP->DocLists[lkLines], Control->CurrentDocument()->Lists[lkLines].get());
}

TEST_F(ViewerTest, ADrawingWithoutStatesShowsEveryGroupAndLayer) {
  Control->SetFileName(Fixture("dxf/ASCII_R12.dxf"));
  const TMvkWorkData& Doc = *Control->CurrentDocument();
  EXPECT_EQ(Doc.GroupStates[0], 3);
  EXPECT_TRUE(Control->GrpDlg->GroupGrid->HasLayerFlag(5, lfPickable));
  EXPECT_EQ(Control->GrpDlg->LayerSearchable[5][7], 1);
}

// Each control has its own document and dialog: a load in one never
// touches what another shows.
TEST_F(ViewerTest, TwoControlsKeepTheirOwnDrawings) {
  TMORVEKcontrol Other;
  Other.CanvasP->SetSize(320, 240);
  Control->SetFileName(Fixture("jwc/win.jwc"));
  Other.SetFileName(Fixture("dxf/ASCII_R12.dxf"));
  EXPECT_NE(Control->CurrentDocument(), Other.CurrentDocument());
  EXPECT_NE(Control->GrpDlg, Other.GrpDlg);
  EXPECT_EQ(Control->CanvasP->DocLists[lkLines], Control->CurrentDocument()->Lists[lkLines].get());
  // Loads into the first control once more after the other has its drawing, then checks that the
  // other's canvas still points at its own lines.
  Control->SetFileName(Fixture("sxf/every-kind.sfc"));
  EXPECT_EQ(Other.CanvasP->DocLists[lkLines], Other.CurrentDocument()->Lists[lkLines].get());
  EXPECT_GT(DrawnPixels(Other.Snapshot(), QtRgbOf(Other.CanvasP->Color)), 0);
}

// Events reach the host only while its sink is connected.
TEST_F(ViewerTest, TheHostSeesTypedKeysWhileConnected) {
  // The key arrives by reference, and setting it to 0 tells the control that the host has used it
  // up. What is recorded is the typed character, 97 for a, not the Qt key code 65.
  struct TKeySink : IMORVEKcontrolEvents {
    QList<int16_t> Keys;
    void OnKeyPress(int16_t& Key) override {
      Keys << Key;
      Key = 0;
    }
  } Keys;
  Control->EventSinkChanged(&Keys);
  QKeyEvent A(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(Control.get(), &A);
  EXPECT_TRUE(A.isAccepted()) << "a key the host clears goes no further";
  Control->EventSinkChanged(nullptr);
  QKeyEvent B(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  QApplication::sendEvent(Control.get(), &B);
  EXPECT_EQ(Keys.Keys, QList<int16_t>{int16_t{'a'}});
  // Gives the fixture its own sink back before the local one goes out of scope.
  Control->EventSinkChanged(&Sink);
}

TEST_F(ViewerTest, DestroyingTheControlTellsTheHost) {
  // Destroys the control inside the test, while Sink still exists to be asked.
  Control.reset();
  EXPECT_EQ(Sink.Destroyed, 1);
}

}  // namespace
