// The string grid's per-cell alignment and its cell rectangles measured from
// the table's origin, which the table paste lays out in the drawing.

#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "dialoglib/MvkStringGrid.h"
#include "operations/TextBlocksGrid.h"

namespace {

// A simple table as the text commands set it up: one fixed row and column,
// the fixed column 16 pixels wide, rows 20 pixels high.
class StringGridTest : public ::testing::Test {
 protected:
  // The expected rectangles follow from these sizes: the body columns are 50, 70 and 30 wide, 150
  // together, and the four body rows make 80.
  StringGridTest() : Grid(4, 5) {
    Grid.SetDefaultFixedText(true);
    Grid.setColumnWidth(0, 16);
    Grid.setColumnWidth(1, 50);
    Grid.setColumnWidth(2, 70);
    Grid.setColumnWidth(3, 30);
    for (int r = 0; r < 5; ++r) Grid.setRowHeight(r, 20);
  }
  // Returns the out parameter as a value, so that a rectangle can be compared in one expression.
  // Column comes before row, as in Cell.
  TGridCellRect Rect(int Col, int Row) const {
    TGridCellRect R;
    Grid.CellRectFromOrigin(Col, Row, R);
    return R;
  }
  TMvkStringGrid Grid;
};

// The letters count in 26s without a zero digit: 52 is 1 * 26 + 26 and gives AZ, 53 is 2 * 26 + 1
// and gives BA. The corner stays blank.
TEST(StringGridHeadings, RowsAreNumberedAndColumnsLetteredOnPastZ) {
  TMvkStringGrid Wide(54, 4);
  Wide.SetDefaultFixedText(true);
  const std::pair<int, const char*> Cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}};
  for (const auto& [Col, Letters] : Cases) EXPECT_EQ(Wide.Cell(Col, 0), QString::fromLatin1(Letters)) << Col;
  EXPECT_EQ(Wide.Cell(0, 3), QStringLiteral("3"));
  EXPECT_EQ(Wide.Cell(0, 0), QString());
}

TEST_F(StringGridTest, CellRectanglesCountFromTheFirstBodyCellUnlessFixedCellsAreIncluded) {
  Grid.resize(60, 50);  // small enough to scroll
  // Scrolled as far as it goes, so a rectangle measured from the visible area would come out
  // shifted.
  Grid.horizontalScrollBar()->setValue(Grid.horizontalScrollBar()->maximum());
  Grid.verticalScrollBar()->setValue(Grid.verticalScrollBar()->maximum());
  EXPECT_EQ(Rect(1, 1), (TGridCellRect{0, 0, 50, 20})) << "scrolling does not count";
  // Column 2 starts after the 50 pixels of column 1 and is 70 wide, so it runs from 50 to 120. Row
  // 3 has two body rows of 20 above it and runs from 40 to 60.
  EXPECT_EQ(Rect(2, 3), (TGridCellRect{50, 40, 120, 60}));
  EXPECT_EQ(Rect(3, 4), (TGridCellRect{120, 60, 150, 80})) << "the last cell's corner is the table's size";
  EXPECT_EQ(Rect(0, 0), (TGridCellRect{-16, -20, 0, 0})) << "the fixed cells lie before the origin";
  // The origin moves to the corner cell, so every rectangle shifts by the fixed column's 16 and
  // the fixed row's 20: the last cell goes from 120, 60 to 136, 80.
  Grid.IncludeFixed = true;
  EXPECT_EQ(Rect(0, 0), (TGridCellRect{0, 0, 16, 20}));
  EXPECT_EQ(Rect(1, 1), (TGridCellRect{16, 20, 66, 40}));
  EXPECT_EQ(Rect(3, 4), (TGridCellRect{136, 80, 166, 100}));
}

TEST_F(StringGridTest, WithoutASelectionOnlyTheCurrentCellIsAligned) {
  Grid.SetCell(2, 2, QStringLiteral("12.5"));
  EXPECT_EQ(Grid.CellProperty(2, 2), nullptr) << "a cell gets a property only when it needs one";
  // A cell without a property counts as left-aligned, and asking does not require one to exist.
  EXPECT_EQ(Grid.GetCellAlignment(2, 2), caLeft);
  Grid.setCurrentCell(2, 2);
  Grid.SetSelectedAlignment(caCenter);
  EXPECT_EQ(Grid.GetCellAlignment(2, 2), caCenter);
  EXPECT_EQ(Grid.item(2, 2)->textAlignment(), int(Qt::AlignCenter)) << "the cell is shown centred";
  EXPECT_EQ(Grid.Cell(2, 2), QStringLiteral("12.5"));
  // The other cells, headings included, must still answer left.
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (c != 2 || r != 2) {
        EXPECT_EQ(Grid.GetCellAlignment(c, r), caLeft) << c << "," << r;
      }
    }
  }
}

TEST_F(StringGridTest, ASelectedRowOrColumnIsAlignedAsAWholeUntilANormalCellIsChosen) {
  // Has to come before the lines are marked, since choosing a normal cell clears them.
  Grid.setCurrentCell(1, 1);
  Grid.ToggleLineSelection(0, 3);  // row 3
  Grid.ToggleLineSelection(2, 0);  // column 2
  EXPECT_TRUE(Grid.RowSelectionActive());
  EXPECT_TRUE(Grid.ColumnSelectionActive());
  // With lines marked, the alignment goes to the marked cells and not to the current cell, which
  // is in row 1, column 1 and stays left.
  Grid.SetSelectedAlignment(caRight);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The marked lines include their heading cells, so those store the new alignment as well,
      // though they go on being shown centred.
      const bool Marked = r == 3 || c == 2;
      EXPECT_EQ(Grid.GetCellAlignment(c, r), Marked ? caRight : caLeft) << c << "," << r;
    }
  }
  // The table's own calls take the row first, the grid's take the column first: this is the cell
  // in column 1 of row 3.
  EXPECT_EQ(Grid.item(3, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(Grid.item(3, 0)->textAlignment(), int(Qt::AlignCenter)) << "headings stay centred";
  // Choosing a normal cell drops the selection but not the alignments.
  Grid.setCurrentCell(2, 1);  // row, column
  EXPECT_FALSE(Grid.RowSelectionActive());
  EXPECT_FALSE(Grid.CellSelected(1, 3));
  EXPECT_EQ(Grid.GetCellAlignment(1, 3), caRight);
  // With the marks gone, only the current cell changes, which is column 1 of row 2.
  Grid.SetSelectedAlignment(caCenter);
  EXPECT_EQ(Grid.GetCellAlignment(1, 2), caCenter);
  EXPECT_EQ(Grid.GetCellAlignment(1, 3), caRight);
}

TEST_F(StringGridTest, TheCornerSelectsEveryCellAndAgainNone) {
  Grid.ToggleLineSelection(0, 0);
  // The corner marks the headings too, so the loop starts at row 0 and column 0.
  Grid.SetSelectedAlignment(caCenter);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Grid.GetCellAlignment(c, r), caCenter) << c << "," << r;
  }
  Grid.ToggleLineSelection(0, 0);
  EXPECT_FALSE(Grid.RowSelectionActive());
  EXPECT_FALSE(Grid.ColumnSelectionActive());
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(Grid.CellSelected(c, r));
  }
}

TEST_F(StringGridTest, CellsOutsideTheGridOrWithoutAnItemAreHandled) {
  // Four columns run from 0 to 3, so 4 is the first one outside. Outside the grid nothing is
  // created, and the queries below answer with the defaults, left and not selected.
  EXPECT_EQ(Grid.CreateCellProperty(4, 0), nullptr);
  EXPECT_EQ(Grid.CreateCellProperty(-1, 2), nullptr);
  EXPECT_EQ(Grid.GetCellAlignment(9, 9), caLeft);
  EXPECT_FALSE(Grid.CellSelected(-3, 1));
  // Rows added later have no items until something is put in them.
  Grid.setRowCount(7);
  // The premise of the next check: aligning a cell must work when it has no item yet.
  ASSERT_EQ(Grid.item(6, 1), nullptr);
  Grid.setCurrentCell(6, 1);  // row, column
  Grid.SetSelectedAlignment(caRight);
  EXPECT_EQ(Grid.GetCellAlignment(1, 6), caRight);
  // A plain item put in from outside keeps its text when it gets a property.
  Grid.setItem(5, 3, new QTableWidgetItem(QStringLiteral("外")));
  // Column 3, row 5 is the cell filled just above, where the row came first. Its new property
  // starts out left-aligned and unselected.
  TCellProperty* P = Grid.CreateCellProperty(3, 5);
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Alignment, caLeft);
  EXPECT_FALSE(P->Selected);
  EXPECT_EQ(Grid.Cell(3, 5), QStringLiteral("外"));
  Grid.SetCellSelected(3, 5, true);
  EXPECT_TRUE(Grid.CellSelected(3, 5));
}

TEST_F(StringGridTest, ABlankIsMeasuredInTheGridsFont) {
  const QSize Blank = Grid.BlankPixelSize();
  EXPECT_GT(Blank.width(), 0);
  EXPECT_GT(Blank.height(), Blank.width());
}

// The dark pixels of a cell's interior as the grid paints it (its border,
// where the grid lines run, left out), by column from the cell's left edge.
std::vector<int> InkColumns(TMvkStringGrid& Grid, int Col, int Row) {
  // The viewport is painted into an image without being shown on screen. visualRect gives viewport
  // coordinates too, so the cell can be looked up in the image directly.
  const QImage Image = Grid.viewport()->grab().toImage();
  const QRect R = Grid.visualRect(Grid.model()->index(Row, Col));
  std::vector<int> Columns;
  for (int x = R.left() + 1; x < R.right(); ++x) {
    for (int y = R.top() + 1; y < R.bottom(); ++y) {
      // Grey runs from 0 for black to 255 for white, so faint smoothed edges of letters do not
      // count as ink.
      if (qGray(Image.pixel(x, y)) < 100) {
        Columns.push_back(x - R.left());
        // One dark pixel settles a column, so each is listed once and in rising order; front and
        // back are the leftmost and rightmost ink.
        break;
      }
    }
  }
  return Columns;
}

TEST_F(StringGridTest, ALongTextRunsOnOverEmptyCellsUntilACellWithAText) {
  Grid.setColumnWidth(1, 40);
  Grid.setColumnWidth(2, 40);
  Grid.setColumnWidth(3, 40);
  // Wide enough for the fixed 16 and three columns of 40, so none of the cells looked at is
  // scrolled out of view.
  Grid.resize(200, 120);
  const QString Long(40, QLatin1Char('M'));
  Grid.SetCell(1, 1, Long);
  Grid.SetCell(1, 2, Long);
  // Any text stops the run, even a single dot: row 2 must show nothing in column 3, while row 1
  // runs on to it.
  Grid.SetCell(2, 2, QStringLiteral("."));
  EXPECT_FALSE(InkColumns(Grid, 2, 1).empty()) << "over the empty neighbour";
  EXPECT_FALSE(InkColumns(Grid, 3, 1).empty()) << "and the one after it";
  EXPECT_TRUE(InkColumns(Grid, 3, 2).empty()) << "cut off by the cell with a text";
  // Also shows that the grid itself paints nothing dark inside a cell, so ink found in the others
  // comes from a text.
  EXPECT_TRUE(InkColumns(Grid, 2, 3).empty()) << "an empty row shows nothing";
}

// A text that runs on is drawn once: the grid with empty cells after it
// shows the text's own cell as a grid whose next cells hold a text (where
// nothing runs on), not darkened by the text drawn again over itself from
// each cell it runs across.
TEST_F(StringGridTest, ATextThatRunsOnIsDrawnOnce) {
  // Paints a small grid with the long text in column 1 and Next in both cells after it, and
  // returns the inside of the text's own cell, cut one pixel in from each edge.
  const auto CellImage = [](const QString& Next) {
    TMvkStringGrid Table(4, 3);
    for (int c = 1; c < 4; ++c) Table.setColumnWidth(c, 40);
    Table.resize(200, 100);
    Table.SetCell(1, 1, QStringLiteral("MWMWMWMWMWMWMWMW"));
    Table.SetCell(2, 1, Next);
    Table.SetCell(3, 1, Next);
    const QImage Image = Table.viewport()->grab().toImage();
    const QRect R = Table.visualRect(Table.model()->index(1, 1));
    return Image.copy(R.adjusted(1, 1, -1, -1));
  };
  const QImage RunningOn = CellImage(QString());
  // A space counts as a text and stops the run, yet leaves no ink of its own.
  const QImage Alone = CellImage(QStringLiteral(" "));
  // Two null images would compare equal, so an image that could not be made must fail here.
  ASSERT_FALSE(RunningOn.isNull());
  EXPECT_TRUE(RunningOn == Alone);
}

TEST_F(StringGridTest, EachCellsTextLeansOnTheEdgeItsAlignmentNames) {
  Grid.resize(200, 120);
  Grid.SetCell(2, 1, QStringLiteral("MM"));
  Grid.SetCell(2, 2, QStringLiteral("MM"));
  Grid.SetCell(2, 3, QStringLiteral("MM"));
  Grid.setCurrentCell(2, 2);  // row, column
  Grid.SetSelectedAlignment(caRight);
  Grid.setCurrentCell(3, 2);
  Grid.SetSelectedAlignment(caCenter);
  // Moves the current cell out of the measured column, so that its highlighting cannot be taken
  // for ink.
  Grid.setCurrentCell(4, 3);
  const std::vector<int> Left = InkColumns(Grid, 2, 1);
  const std::vector<int> Right = InkColumns(Grid, 2, 2);
  const std::vector<int> Centre = InkColumns(Grid, 2, 3);
  ASSERT_FALSE(Left.empty());
  ASSERT_FALSE(Right.empty());
  ASSERT_FALSE(Centre.empty());
  EXPECT_LE(Left.front(), 5) << "2 pixels from the left edge";
  EXPECT_GE(Right.back(), 70 - 6) << "2 pixels from the right edge";
  // The ink must begin well inside the 70-pixel column, which a text starting at the left edge
  // would not do.
  EXPECT_GT(Right.front(), 30);
  // The middle of the ink lies at half the column's width, 70 / 2 = 35, give or take 3 pixels.
  EXPECT_NEAR((Centre.front() + Centre.back()) / 2.0, 35, 3);
}

TEST_F(StringGridTest, TheTablePasteReadsTheGridAsItIsLaidOut) {
  Grid.SetCell(1, 1, QStringLiteral("面積"));
  Grid.SetCell(2, 1, QStringLiteral("12.5"));
  Grid.setCurrentCell(1, 2);
  // Marks column 2, so the right alignment reaches that column alone and column 1 stays left.
  Grid.ToggleLineSelection(2, 0);
  Grid.SetSelectedAlignment(caRight);
  Grid.IncludeFixed = true;
  Grid.Tag = 7;
  Grid.BodyFirstRow = 2;
  Grid.BodyLastRow = 3;
  const TGridTable Table = GridTableOf(Grid);
  ASSERT_TRUE(Table.Valid());
  EXPECT_EQ(Table.Cols, 4);
  EXPECT_EQ(Table.Rows, 5);
  EXPECT_TRUE(Table.IncludeFixed);
  EXPECT_EQ(Table.Tag, 7);
  EXPECT_EQ(Table.BodyFirstRow, 2);
  EXPECT_EQ(Table.BodyLastRow, 3);
  EXPECT_EQ(Table.BlankWidth, Grid.BlankPixelSize().width());
  // Cells are stored row by row, so column c of row r is entry r * 4 + c; this one is entry 5.
  const TTableCell& Area = Table.Cells[1 * 4 + 1];
  EXPECT_EQ(Area.Text, "\x96\xca\x90\xcf") << "cell texts come as CP932";
  EXPECT_EQ(Area.Alignment, caLeft);
  EXPECT_EQ(Table.Cells[1 * 4 + 2].Alignment, caRight);
  EXPECT_EQ(Table.Cells[0 * 4 + 1].Text, "A") << "the headings are the fixed cells' texts";
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Rect asks the grid with IncludeFixed still set, so both sides measure from the corner
      // cell.
      const TGridCellRect R = Rect(c, r);
      const TTableCellRect& T = Table.Cells[static_cast<std::size_t>(r * 4 + c)].Rect;
      EXPECT_EQ((TGridCellRect{T.Left, T.Top, T.Right, T.Bottom}), R) << c << "," << r;
    }
  }
}

}  // namespace
