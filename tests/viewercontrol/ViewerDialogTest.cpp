// The viewer's windows: the survey page of the display settings, the
// display settings as the menu runs them, the property page, the version
// box and the menu's file loading through the file browser.

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include "browsers/BrowsDlg.h"
#include "mainwindow/panels/MvkGrid.h"
#include "platform/Cp932.h"
#include "tests/viewercontrol/ViewerTestSupport.h"
#include "viewercontrol/About1.h"
#include "viewercontrol/GrpDlgUnit.h"
#include "viewercontrol/MORVEKcontrolPageUnit.h"

namespace {

// Drives the viewer's dialogs in two ways. The survey page tests build their own TGrpDlg, load the
// settings filled here into its grids, call its handlers or send it mouse and key events, and then
// read cell texts or what StoreSettings hands out. The tests on the ViewerTest fixture work
// through Control or a property page: the answer to a modal window is queued in Ui, then the call
// that opens the window runs, and Control or Sink shows the result. The answer has to be queued
// first, since the opening call returns only once the window is closed.
TViewerSurveySettings SampleSurvey() {
  TViewerSurveySettings S;
  // Entry k of the survey labels is row k + 1 of SokutenSG and entry k of the parcel labels is row
  // k + 6, past the heading and the separator. SurveyLabelKind[2] = 10 therefore reads f・10 in row
  // 3.
  S.SurveyLabelShown = {1, 0, 1, 0};
  S.SurveyLabelKind = {1, 4, 10, 2};
  S.ParcelLabelShown = {0, 1, 1, 1};
  S.ParcelLabelKind = {3, 3, 5, 7};
  S.KindShown = {1, 0, 0, 1, 1, 0, 1, 0, 1, 1};
  for (int k = 0; k < 10; ++k) S.KindNames[k] = "kind" + std::to_string(k);
  S.LabelFill = 1;
  return S;
}

TEST(ViewerSurveyPageTest, SettingsComeBackAsTheyWereLoaded) {
  TGrpDlg Dlg;
  const TViewerSurveySettings In = SampleSurvey();
  Dlg.LoadSurveySettings(In);
  // Out starts from its defaults, so whatever equals In below has come back through the dialog.
  TViewerSurveySettings Out;
  Dlg.StoreSettings(Out);
  EXPECT_EQ(Out.SurveyLabelShown, In.SurveyLabelShown);
  EXPECT_EQ(Out.SurveyLabelKind, In.SurveyLabelKind);
  EXPECT_EQ(Out.ParcelLabelShown, In.ParcelLabelShown);
  EXPECT_EQ(Out.ParcelLabelKind, In.ParcelLabelKind);
  EXPECT_EQ(Out.KindShown, In.KindShown);
  EXPECT_EQ(Out.KindNames, In.KindNames);
  EXPECT_EQ(Out.LabelFill, 1);
  EXPECT_EQ(Dlg.SokutenSG->item(3, 2)->text(), QStringLiteral("f・10"));
  EXPECT_EQ(Dlg.SvrTypesSG->item(1, 0)->text(), QStringLiteral(" ○"));
}

TEST(ViewerSurveyPageTest, ALabelSwitchedOffByTheNextLoadLeavesItsCellEmpty) {
  TGrpDlg Dlg;
  TViewerSurveySettings S = SampleSurvey();
  // One dialog is loaded twice: the second load has to write the cell for a flag of 0 too, or the
  // ○ of the first load would stay in row 3.
  S.SurveyLabelShown[2] = 1;
  Dlg.LoadSurveySettings(S);
  ASSERT_EQ(Dlg.SokutenSG->item(3, 1)->text(), QStringLiteral("○"));
  S.SurveyLabelShown[2] = 0;
  Dlg.LoadSurveySettings(S);
  EXPECT_TRUE(Dlg.SokutenSG->item(3, 1)->text().isEmpty());
}

TEST(ViewerSurveyPageTest, AKindOutsideTheListShowsAnEmptyCellAndStoresZero) {
  TGrpDlg Dlg;
  TViewerSurveySettings S = SampleSurvey();
  // One kind lies below the list and one above it. Both come back as 0; the 200 is neither kept
  // nor pulled down to the last kind.
  S.SurveyLabelKind[0] = 0;
  S.ParcelLabelKind[3] = 200;
  Dlg.LoadSurveySettings(S);
  EXPECT_TRUE(Dlg.SokutenSG->item(1, 2)->text().isEmpty());
  TViewerSurveySettings Out;
  Dlg.StoreSettings(Out);
  EXPECT_EQ(Out.SurveyLabelKind[0], 0);
  EXPECT_EQ(Out.ParcelLabelKind[3], 0);
}

// Every press flips the switch behind the header, so a press on a kind's
// row between two header presses makes the second mark all again.
TEST(ViewerSurveyPageTest, TheHeaderMarksAndClearsEveryKind) {
  TGrpDlg Dlg;
  Dlg.LoadSurveySettings(SampleSurvey());
  // Counts the marked kinds in rows 1 to 10, as row 0 is the heading. The mark in this grid has a
  // leading space, unlike the bare ○ of SokutenSG, so the comparison must include it.
  const auto Marks = [&Dlg] {
    int N = 0;
    for (int r = 1; r <= 10; ++r) N += Dlg.SvrTypesSG->item(r, 0)->text() == QStringLiteral(" ○") ? 1 : 0;
    return N;
  };
  // The sample marks six of the ten kinds, so reaching 10 shows that the header sets every row
  // instead of inverting each one.
  Dlg.SvrTypesSGMouseDown(0);
  EXPECT_EQ(Marks(), 10);
  Dlg.SvrTypesSGMouseDown(0);
  EXPECT_EQ(Marks(), 0);
  // A press and the cell selection it leads to are separate calls: the first flips the header's
  // switch, the second marks row 4. The switch goes on, off, on and off over the four presses
  // here, so the last one clears the single mark.
  Dlg.SvrTypesSGMouseDown(4);
  Dlg.SvrTypesSGSelectCell(0, 4);
  EXPECT_EQ(Marks(), 1);
  Dlg.SvrTypesSGMouseDown(0);
  EXPECT_EQ(Marks(), 0) << "the kind's press flipped the switch back on, so this header press clears";
}

// The separator is a thin line that neither a click nor the arrow keys
// reach: Down from the last survey label goes to the first parcel label.
TEST(ViewerSurveyPageTest, TheSeparatorIsAThinLineTheCursorPassesOver) {
  TGrpDlg Dlg;
  Dlg.LoadSurveySettings(SampleSurvey());
  // The grid sits on the second page, which has to be the current one before the window is shown,
  // or its cells could not be clicked.
  Dlg.PageControl1->setCurrentIndex(1);
  Dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dlg));
  QTableWidget& Grid = *Dlg.SokutenSG;
  EXPECT_EQ(Grid.rowHeight(TGrpDlg::SeparatorRow), 2);
  // visualItemRect answers in viewport coordinates, which is why the clicks below go to
  // Grid.viewport() while the keys go to the grid itself.
  const auto Centre = [&Grid](int Row, int Col) { return Grid.visualItemRect(Grid.item(Row, Col)).center(); };
  Grid.setFocus();
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(4, 2));
  ASSERT_EQ(Grid.currentRow(), 4);
  QTest::keyClick(&Grid, Qt::Key_Down);
  EXPECT_EQ(Grid.currentRow(), TGrpDlg::SeparatorRow + 1);
  QTest::keyClick(&Grid, Qt::Key_Up);
  EXPECT_EQ(Grid.currentRow(), 4);
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(TGrpDlg::SeparatorRow, 1));
  EXPECT_EQ(Grid.currentRow(), 4) << "a click on the line selects nothing";
  for (const QTableWidgetItem* Item : Grid.selectedItems()) EXPECT_NE(Item->row(), TGrpDlg::SeparatorRow);
}

// The page as the user opens it: both grids show every row, the wheel
// moves neither, and every heading and name is whole in its column.
TEST(ViewerSurveyPageTest, BothGridsShowAllTheirRowsAndWholeHeadings) {
  TGrpDlg Dlg;
  Dlg.LoadSurveySettings(SampleSurvey());
  Dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dlg));
  // Clicks the tab instead of setting the index, so the page is laid out the way a user's click
  // brings it up; the events processed afterwards let that layout finish before anything is
  // measured.
  QTest::mouseClick(Dlg.PageControl1->tabBar(), Qt::LeftButton, Qt::NoModifier,
                    Dlg.PageControl1->tabBar()->tabRect(1).center());
  ASSERT_EQ(Dlg.PageControl1->currentIndex(), 1);
  QCoreApplication::processEvents();
  const struct {
    QTableWidget* Grid;
    int TextLeft;  // where a cell's text begins
  } Grids[] = {{Dlg.SvrTypesSG, 2}, {Dlg.SokutenSG, 4}};
  for (const auto& G : Grids) {
    QTableWidget& Grid = *G.Grid;
    SCOPED_TRACE(Grid.item(0, 1)->text().toStdString());
    ASSERT_TRUE(Grid.isVisible());
    const QRect Shown = Grid.viewport()->rect();
    for (int r = 0; r < Grid.rowCount(); ++r) {
      for (int c = 0; c < Grid.columnCount(); ++c) {
        const QRect Cell = Grid.visualItemRect(Grid.item(r, c));
        EXPECT_TRUE(Shown.contains(Cell)) << "row " << r << " column " << c;
        const QString Text = Grid.item(r, c)->text();
        // The text has to fit to the right of its starting offset: in the 27 pixel column of
        // SvrTypesSG, with text starting at 2, at most 25 pixels are left for it.
        EXPECT_LE(G.TextLeft + Grid.fontMetrics().horizontalAdvance(Text), Grid.columnWidth(c))
            << Text.toStdString();
      }
    }
    EXPECT_EQ(Grid.verticalScrollBar()->maximum(), 0);
    // One wheel notch downwards, sent straight to the viewport. If the grid had any room to
    // scroll, row 0 would no longer be found at height 0.
    QWheelEvent Wheel(QPointF(10, 30), Grid.viewport()->mapToGlobal(QPointF(10, 30)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Grid.viewport(), &Wheel);
    EXPECT_EQ(Grid.rowAt(0), 0) << "the heading row stays at the top";
  }
  EXPECT_EQ(Dlg.SvrTypesSG->columnWidth(0), 27);
  EXPECT_EQ(Dlg.SvrTypesSG->columnWidth(1), 52);
  EXPECT_EQ(Dlg.SvrTypesSG->rowHeight(5), 16);
}

TEST(ViewerSurveyPageTest, CellsToggleAndTheSeparatorCannotBeSelected) {
  TGrpDlg Dlg;
  Dlg.LoadSurveySettings(SampleSurvey());
  // These handlers take the column first and the row second, the reverse of item(row, column):
  // SokutenSGSelectCell(1, 2) changes item(2, 1).
  EXPECT_FALSE(Dlg.SokutenSGSelectCell(1, TGrpDlg::SeparatorRow));
  EXPECT_FALSE(Dlg.SokutenSGSelectCell(2, TGrpDlg::SeparatorRow));
  EXPECT_FALSE(Dlg.SokutenSGSelectCell(0, 2)) << "the fixed column";
  ASSERT_TRUE(Dlg.SokutenSGSelectCell(1, 2));
  EXPECT_EQ(Dlg.SokutenSG->item(2, 1)->text(), QStringLiteral("○"));
  // Selecting a kind cell brings its kind into the combo box and makes it the cell that the next
  // choice changes. SokutenCtCBChange takes an index counted from 0, so 8 writes f・9 into row 7.
  ASSERT_TRUE(Dlg.SokutenSGSelectCell(2, 7));
  EXPECT_EQ(Dlg.SokutenCtCB->currentText(), QStringLiteral("f・3"));
  Dlg.SokutenCtCBChange(8);
  EXPECT_EQ(Dlg.SokutenSG->item(7, 2)->text(), QStringLiteral("f・9"));
  Dlg.SvrTypesSGSelectCell(0, 2);
  EXPECT_EQ(Dlg.SvrTypesSG->item(2, 0)->text(), QStringLiteral(" ○"));
  // Whether SvrTypesSG can be edited depends on the column last selected: the mark column turns
  // editing off, the name column turns it on.
  EXPECT_EQ(Dlg.SvrTypesSG->editTriggers(), QAbstractItemView::NoEditTriggers);
  Dlg.SvrTypesSGSelectCell(1, 2);
  EXPECT_NE(Dlg.SvrTypesSG->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(ViewerSurveyPageTest, ThePenControlsFollowTheCheckBox) {
  TGrpDlg Dlg;
  Dlg.UsesPenCB->setChecked(false);
  // setChecked does not emit clicked, so the click handler is called by hand after each change of
  // the box.
  Dlg.UsesPenCBClick();
  EXPECT_FALSE(Dlg.PenSizeTB->isEnabled());
  Dlg.UsesPenCB->setChecked(true);
  Dlg.UsesPenCBClick();
  EXPECT_TRUE(Dlg.PenSizeTB->isEnabled());
  EXPECT_TRUE(Dlg.PenColor->isEnabled());
}

// OK hands the survey page and the pen back; Cancel keeps them.
TEST_F(ViewerTest, TheDisplaySettingsApplyTheirPagesOnlyWithOk) {
  Control->SetFileName(Fixture("mvk/every-kind-v260.mvk"));
  // The same edits serve both runs. The check that UsesPenCB is still clear also proves, on the
  // second run, that the cancelled edits did not stay in the dialog.
  const auto Edit = [](TGrpDlg& Dlg) {
    EXPECT_FALSE(Dlg.UsesPenCB->isChecked());
    Dlg.UsesPenCB->setChecked(true);
    Dlg.ChoosePenColor(clBlue);
    Dlg.PenSizeTB->setValue(4);
    Dlg.TextBkModeCB->setChecked(true);
    Dlg.DispMarkSizeCB->setChecked(true);
    // Row 3 holds the kind with index 2, which is why the new name is looked for in
    // SurveyKindNames[2] after OK.
    Dlg.SvrTypesSG->item(3, 1)->setText(QStringLiteral("新種別"));
  };
  Ui.AnswerModalAs<TGrpDlg>(mvk::mrCancel, Edit);
  Control->N1Click();
  EXPECT_FALSE(Control->UsesPen);
  EXPECT_EQ(Control->CanvasP->SurveyLabelFill, Control->CurrentDocument()->SurveyLabelFill);

  Ui.AnswerModalAs<TGrpDlg>(mvk::mrOk, Edit);
  Control->N1Click();
  EXPECT_TRUE(Control->UsesPen);
  EXPECT_EQ(Control->PenColor, clBlue);
  EXPECT_EQ(Control->PenWidth, 4);
  EXPECT_EQ(Control->CanvasP->SurveyLabelFill, 1);
  EXPECT_EQ(Control->CanvasP->SurveyPlainLabels, 1);
  // The control keeps the names as CP932 bytes, so the expected text is converted before
  // comparing.
  EXPECT_EQ(Control->SurveyKindNames[2], mvk::QStringToCp932(QStringLiteral("新種別")));
}

// The user's choice of a group in the group grid shows that group's layers;
// the program's choice after a load does not count as one.
TEST_F(ViewerTest, ChoosingAGroupShowsItsLayers) {
  // One line in group 2, layer 9, with the group stored as shown but not pickable. After the load
  // the dialog still has group 0 current, so the later change to 2 can come only from the press.
  Control->SetFileName(WriteLinesDrawing(WorkFile("groups.mvk"), {{2, 9, 1, 100.0f}}, {{2, 1}}));
  TGrpDlg& Dlg = *Control->GrpDlg;
  ASSERT_EQ(Dlg.CurrentGroup, 0);
  // Makes layer 4 differ from its neighbours in group 2. Once the group is chosen, layer 4 is
  // pickable, layer 9 carries the shape flag for its line, and layer 5 is merely shown.
  Dlg.LayerSearchable[2][4] = 1;
  TMvkGrid& Groups = *Dlg.GroupGrid;
  const QPoint Cell = Groups.CellRect(2).center();
  QMouseEvent Press(QEvent::MouseButtonPress, Cell, Groups.mapToGlobal(Cell), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&Groups, &Press);
  EXPECT_EQ(Dlg.CurrentGroup, 2);
  EXPECT_TRUE(Dlg.LayerGrid->HasLayerFlag(4, lfPickable));
  EXPECT_TRUE(Dlg.LayerGrid->HasLayerFlag(9, lfShape));
  EXPECT_FALSE(Dlg.LayerGrid->HasLayerFlag(5, lfPickable));
  EXPECT_TRUE(Dlg.LayerGrid->HasLayerFlag(5, lfShown));
}

TEST_F(ViewerTest, ThePropertyPageShowsAndAppliesTheFileName) {
  const QString First = Fixture("jwc/win.jwc");
  const QString Second = Fixture("dxf/ASCII_R12.dxf");
  Control->SetFileName(First);
  TPropertyPage1 Page;
  Page.SetObject(Control.get());
  Page.UpdatePropertyPage();
  EXPECT_EQ(Page.FileNameValue(), First);
  // The new name stays in the page until UpdateObject hands it to the control, which then loads
  // the file.
  Page.SetFileNameValue(Second);
  EXPECT_EQ(Control->GetFileName(), First) << "nothing changes before the page is applied";
  EXPECT_TRUE(Page.UpdateObject());
  EXPECT_EQ(Control->GetFileName(), Second);
  // The document keeps the bare file name, while the control answers with the whole path.
  EXPECT_EQ(Control->CurrentDocument()->FileName, "ASCII_R12.dxf");
  EXPECT_TRUE(Sink.ReadErrors.isEmpty());
  // A path that does not exist: the host hears why, and no box waits.
  const QString Missing = WorkFile("nowhere/plan.mvk");
  Page.SetFileNameValue(Missing);
  Page.UpdateObject();
  EXPECT_EQ(Sink.ReadErrors, QStringList{Missing});
  EXPECT_TRUE(Ui.Messages().isEmpty());
  EXPECT_EQ(Control->GetFileName(), Second);
  // Reading the control again replaces the missing path in the page with the name of the drawing
  // still loaded.
  Page.UpdatePropertyPage();
  EXPECT_EQ(Page.FileNameValue(), Second);
}

TEST_F(ViewerTest, ThePropertyPageBrowsesForAFile) {
  TPropertyPage1 Page;
  // No SetObject is called in this test: browsing fills the page's own name field and needs no
  // control.
  Page.DataFolder = WorkFile("pagedata");
  const QString Chosen = Fixture("jwc/win.jwc");
  Ui.AnswerModalAs<TBrows>(mvk::mrOk, [&](TBrows& Dlg) {
    EXPECT_FALSE(Dlg.MemoED->isEnabled());
    Dlg.FileNames = QStringList{Chosen};
  });
  Page.Button1Click();
  EXPECT_EQ(Page.FileNameValue(), Chosen);
}

TEST_F(ViewerTest, TheAboutBoxShowsTheViewersNameAndVersion) {
  Ui.AnswerModalAs<TMORVEKcontrolAbout>(mvk::mrOk, [](TMORVEKcontrolAbout& About) {
    EXPECT_EQ(About.NameLbl->text(), QStringLiteral("MORVEK ActiveXcontrol"));
    EXPECT_EQ(About.Label1->text(), QStringLiteral("バージョン 2.61"));
    EXPECT_EQ(About.DescLbl->text(), QStringLiteral("説明：MORVEKビューア"));
  });
  Control->MenuAboutBoxClick();
}

// The browser's registered folders are read from and written to the
// per-user data folder, never the host's folder the browsing starts in.
TEST_F(ViewerTest, TheMenuLoadsAFileChosenInTheBrowser) {
  // The start folder is made empty, so any file the browser wrote there would show up in the
  // listing at the end.
  const QString Start = WorkFile("host");
  QDir().mkpath(Start);
  Control->ViewerStartFolder = Start;
  const QString Chosen = Fixture("sxf/every-kind.sfc");
  Ui.AnswerModalAs<TBrows>(mvk::mrOk, [&](TBrows& Dlg) {
    // Compared as QDir, so a different spelling of the same folder, such as a trailing slash, does
    // not count as a difference.
    EXPECT_EQ(QDir(Dlg.DataDir), QDir(Control->DataFolder));
    Dlg.FileNames = QStringList{Chosen};
  });
  // Loading from the menu puts the reader's notice in a box, so a second answer has to be queued
  // behind the one for the browser. The same fixture loaded through SetFileName shows no box.
  Ui.AnswerMessage(mvk::mrOk);  // the SXF reader names the feature it passes over
  Control->MenuReadFileClick();
  EXPECT_EQ(Control->GetFileName(), Chosen);
  EXPECT_GT(Control->CurrentDocument()->Lists[lkLines]->Count(), 0);
  EXPECT_TRUE(QDir(Start).entryList(QDir::Files).isEmpty());

  Ui.AnswerModalAs<TBrows>(mvk::mrCancel, [](TBrows&) {});
  Control->MenuReadFileClick();
  EXPECT_EQ(Control->GetFileName(), Chosen);
}

}  // namespace
