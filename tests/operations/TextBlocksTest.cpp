// Text blocks: memo lines placed as texts, the frame preview, the selected
// texts collected topmost first, and a grid pasted as a table.

#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/MvkText.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MemoBlock.h"
#include "operations/TextBlocks.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// Kind 3: 5 mm high, 2 mm per byte, no spacing.
constexpr int kKind = 3;

class TextBlocksTest : public OperationsTest {
 protected:
  TextBlocksTest() {
    Host.Model.CharSets[kKind].Height = 50;
    Host.Model.CharSets[kKind].Width = 40;
    Host.Model.CharSets[kKind].Spacing = 0;
    Style.Kind = kKind;
  }
  TMvkText* PutText(TFPoint P, const std::string& S, uint8_t State = stNormal) {
    auto Text = std::make_unique<TMvkText>(P, 0, kKind, S, 0.0f, TFPoint{P.X + 2.0f * S.size(), P.Y}, State, 0, 0);
    TMvkText* Raw = Text.get();
    Doc(lkTexts).InsertInLayer(0, 0, std::move(Text));
    return Raw;
  }
  std::vector<const TMvkText*> Texts() {
    std::vector<const TMvkText*> All;
    for (int i = 0; i < Doc(lkTexts).Count(); ++i) All.push_back(static_cast<const TMvkText*>(Doc(lkTexts).Item(i)));
    return All;
  }
  const TMvkText* TextOf(const std::string& S) {
    for (const TMvkText* T : Texts()) {
      if (T->Text == S) return T;
    }
    return nullptr;
  }
  int Place(TFPoint P, int Anchor, const std::vector<std::string>& Lines, float Pitch, int Alignment,
            bool KeepOld = true) {
    Block.MeasureLines(Host.Model, Lines, Style.Kind, Pitch);
    int Removed = -1;
    const int Made = Block.PlaceLines(Host.Model, P, Anchor, Lines, Pitch, Alignment, Style, KeepOld, Removed);
    LastRemoved = Removed;
    return Made;
  }
  TTextBlock Block;
  TTextBlockStyle Style;
  int LastRemoved = -1;
};

TEST_F(TextBlocksTest, ThreeMemoLinesHangFromATopLeftBasePointOnePitchApart) {
  const std::vector<std::string> Lines{"ABC", "DEFGH", "IJ"};
  ASSERT_EQ(Place({10, 50}, 7, Lines, 2.0f, 1), 3);
  EXPECT_FLOAT_EQ(Block.Width, 10.0f) << "the longest line";
  EXPECT_FLOAT_EQ(Block.Height, 19.0f) << "3 x (5 + 2) - 2";
  const auto All = Texts();
  ASSERT_EQ(All.size(), 3u);
  // The top line was placed last and so comes first in its bucket.
  EXPECT_EQ(All[0]->Text, "ABC");
  EXPECT_EQ(All[1]->Text, "DEFGH");
  EXPECT_EQ(All[2]->Text, "IJ");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(All[i]->GetPos().X, 10.0f);
    EXPECT_FLOAT_EQ(All[i]->GetPos().Y, 45.0f - 7.0f * i) << Lines[i];
    EXPECT_EQ(All[i]->Anchor, 1);
    EXPECT_EQ(All[i]->Kind, kKind);
    EXPECT_FLOAT_EQ(All[i]->Angle, 0.0f);
  }
  EXPECT_FLOAT_EQ(All[0]->GetPos().Y + 5.0f, 50.0f) << "the block's top lies on the click";
  EXPECT_EQ(Host.Model.UndoPending(), 3) << "each text logged as added";
}

TEST_F(TextBlocksTest, TheBlocksCornerFollowsItsBasePoint) {
  struct Case {
    int Anchor;
    TFPoint Corner;
  };
  // A block 10 wide and 19 high with its base point at (100, 100).
  const Case Cases[] = {{1, {100, 100}}, {2, {95, 100}}, {3, {90, 100}},   {4, {90, 90.5f}},
                        {5, {90, 81}},   {6, {95, 81}},  {7, {100, 81}},   {8, {100, 90.5f}},
                        {9, {95, 90.5f}}, {0, {95, 90.5f}}, {42, {95, 90.5f}}};
  for (const Case& C : Cases) {
    const TFPoint Got = TextBlockCorner({100, 100}, C.Anchor, 10, 19);
    EXPECT_FLOAT_EQ(Got.X, C.Corner.X) << C.Anchor;
    EXPECT_FLOAT_EQ(Got.Y, C.Corner.Y) << C.Anchor;
  }
  // Base point 5: the top-right corner of the three-line block on the click.
  Block.MeasureLines(Host.Model, {"ABC", "DEFGH", "IJ"}, kKind, 2.0f);
  const TFPoint Corner = Block.BasePoint(Host.Model, {30, 40}, 5, true);
  EXPECT_FLOAT_EQ(Corner.X + Block.Width, 30.0f);
  EXPECT_FLOAT_EQ(Corner.Y + Block.Height, 40.0f);
  EXPECT_EQ(Block.Frame.Pos, (TFPoint{20, 40}));
  EXPECT_EQ(Block.Frame.EndPos, (TFPoint{30, 21}));
  EXPECT_FALSE(Block.FrameShown);
}

TEST_F(TextBlocksTest, TheMemoPadsAlignmentSetsWhereEachLineStands) {
  Style.AnchorOffset = {10, -20};  // 1 mm along, 2 mm down
  ASSERT_EQ(Place({0, 0}, 1, {"AB", "CDEF"}, 1.0f, 3), 2);
  const TMvkText* Short = TextOf("AB");
  ASSERT_NE(Short, nullptr);
  EXPECT_EQ(Short->Anchor, 3);
  // Right-aligned: every line ends at the block's right edge (8 mm), moved
  // by the base-point offset.
  EXPECT_FLOAT_EQ(Short->EndPos.X, 9.0f);
  EXPECT_FLOAT_EQ(Short->GetPos().X, 5.0f);
  EXPECT_FLOAT_EQ(Short->GetPos().Y, 6.0f - 2.0f);
  EXPECT_FLOAT_EQ(TextOf("CDEF")->EndPos.X, 9.0f);
  ClearList(lkTexts);
  Style.AnchorOffset = {0, 0};
  ASSERT_EQ(Place({0, 0}, 1, {"AB", "CDEF"}, 1.0f, 2), 2);
  EXPECT_FLOAT_EQ(TextOf("AB")->GetPos().X, 2.0f) << "centred on the block's middle";
  EXPECT_EQ(TextOf("AB")->Anchor, 2);
  ClearList(lkTexts);
  ASSERT_EQ(Place({0, 0}, 1, {"AB"}, 1.0f, 0), 1);
  EXPECT_EQ(TextOf("AB")->Anchor, 1) << "an unknown alignment is left";
}

TEST_F(TextBlocksTest, VerticalWritingAndTheOnePointFontGoIntoTheTexts) {
  Style.VerticalAdd = TMvkText::VerticalFlag;
  ASSERT_EQ(Place({0, 0}, 1, {"AB"}, 1.0f, 1), 1);
  EXPECT_EQ(TextOf("AB")->Kind, kKind + TMvkText::VerticalFlag);
  ClearList(lkTexts);
  Host.Model.CharSets[0].Height = 30;
  Host.Model.CharSets[0].Width = 30;
  Style = TTextBlockStyle{};
  Style.Kind = 0;
  ASSERT_EQ(Place({0, 0}, 7, {"A", "B"}, 1.0f, 1), 2);
  EXPECT_EQ(TextOf("A")->CharHeight, 30) << "kind 0 carries its own size";
  EXPECT_FLOAT_EQ(TextOf("A")->GetPos().Y, -3.0f) << "a pitch of 3 + 1 mm";
  EXPECT_FLOAT_EQ(TextOf("B")->GetPos().Y, -7.0f);
}

TEST_F(TextBlocksTest, PlacingOverTheSelectedTextsReplacesThemInOneUndoStep) {
  PutText({0, 10}, "old1", stSelected);
  PutText({0, 20}, "old2", stSelected);
  PutText({0, 30}, "kept");
  ASSERT_EQ(Place({50, 50}, 1, {"new"}, 1.0f, 1, /*KeepOld=*/false), 1);
  EXPECT_EQ(LastRemoved, 2);
  EXPECT_EQ(TextOf("old1"), nullptr);
  EXPECT_EQ(TextOf("old2"), nullptr);
  ASSERT_NE(TextOf("kept"), nullptr);
  ASSERT_NE(TextOf("new"), nullptr);
  ASSERT_TRUE(Host.Model.CloseUndoStep("ﾒﾓ帳"));
  int Counts[10];
  std::string Caption;
  ASSERT_TRUE(Host.Model.Undo(Counts, Caption, /*Deselect=*/false));
  EXPECT_EQ(TextOf("new"), nullptr);
  ASSERT_NE(TextOf("old1"), nullptr);
  EXPECT_EQ(TextOf("old1")->State, stSelected) << "they come back selected, to be placed again";
  ASSERT_NE(TextOf("old2"), nullptr);
  // With KeepOld the selected texts stay.
  ASSERT_EQ(Place({50, 50}, 1, {"more"}, 1.0f, 1, /*KeepOld=*/true), 1);
  EXPECT_EQ(LastRemoved, 0);
  EXPECT_EQ(Doc(lkTexts).Count(), 4);
  EXPECT_EQ(TextOf("old2")->State, stSelected);
}

TEST_F(TextBlocksTest, EmptyLongAndManyLinesArePlacedWithoutHarm) {
  // Empty lines make no text but keep their place.
  ASSERT_EQ(Place({0, 0}, 1, {"A", "", "B"}, 2.0f, 1), 2);
  EXPECT_FLOAT_EQ(TextOf("A")->GetPos().Y, 14.0f);
  EXPECT_FLOAT_EQ(TextOf("B")->GetPos().Y, 0.0f);
  ClearList(lkTexts);
  // No lines: a block -pitch high that places nothing.
  EXPECT_EQ(Place({0, 0}, 9, {}, 2.0f, 1), 0);
  EXPECT_FLOAT_EQ(Block.Height, -2.0f);
  EXPECT_FLOAT_EQ(Block.Width, 0.0f);
  EXPECT_EQ(Place({0, 0}, 9, {"", ""}, 2.0f, 1), 0);
  EXPECT_EQ(Doc(lkTexts).Count(), 0);
  // A line longer than a text holds is cut, never inside a character, and
  // the block is measured at the cut length.
  std::string Long(1001, 'x');
  Long.replace(254, 2, "\x82\xa0");  // a double-byte character across the limit
  ASSERT_EQ(Place({0, 0}, 1, {Long}, 2.0f, 1), 1);
  const TMvkText* Cut = Texts().front();
  EXPECT_EQ(Cut->Text.size(), 254u);
  EXPECT_FLOAT_EQ(Block.Width, 254 * 2.0f);
  EXPECT_FLOAT_EQ(Cut->EndPos.X - Cut->GetPos().X, Block.Width);
  ClearList(lkTexts);
  // Far more lines than the sheet holds: every one becomes a text.
  std::vector<std::string> Many(1500, "line");
  EXPECT_EQ(Place({0, 0}, 7, Many, 0.0f, 1), 1500);
  EXPECT_FLOAT_EQ(Block.Height, 1500 * 5.0f);
  // A kind outside the table is taken as the nearest one.
  Style.Kind = 99;
  EXPECT_EQ(Place({0, 0}, 1, {"z"}, 0.0f, 1), 1);
}

TEST_F(TextBlocksTest, TheFrameFollowsTheMouseAndLeavesTheScreenAsItWas) {
  Host.Model.Colors[9] = 0x00FF00;  // lime: its XOR shows on the black screen
  Block.MeasureLines(Host.Model, {"ABCDEFGHIJ", "K"}, kKind, 2.0f);
  const QImage Before = Host.Model.Screen.copy();
  Block.BasePoint(Host.Model, {10, 10}, 1, false);
  EXPECT_TRUE(Block.FrameShown);
  EXPECT_NE(Host.Model.Screen, Before);
  Block.BasePoint(Host.Model, {12, 15}, 1, false);
  const QImage Moved = Host.Model.Screen.copy();
  // Only the new frame is on the screen: drawing it once more takes it off.
  Host.Model.DrawLineBox(Block.Frame, pmNotXor);
  EXPECT_EQ(Host.Model.Screen, Before);
  Host.Model.Screen = Moved;
  Block.EraseFrame(Host.Model);
  EXPECT_EQ(Host.Model.Screen, Before);
  EXPECT_FALSE(Block.FrameShown);
  Block.EraseFrame(Host.Model);
  EXPECT_EQ(Host.Model.Screen, Before) << "a frame not shown is not taken off again";
  // Placing takes the frame off and leaves no outline behind.
  Block.BasePoint(Host.Model, {10, 10}, 1, false);
  int Removed = 0;
  Block.PlaceLines(Host.Model, {10, 10}, 1, {}, 2.0f, 1, Style, true, Removed);
  EXPECT_EQ(Host.Model.Screen, Before);
}

TEST_F(TextBlocksTest, SelectedTextsAreCollectedTopmostFirst) {
  PutText({0, 10}, "bottom", stSelected);
  PutText({5, 30}, "top", stSelected);
  PutText({0, 40}, "unselected");
  PutText({9, 20}, "middle", stSelected);
  EXPECT_EQ(SelectedTextsInReadingOrder(Host.Model), (std::vector<std::string>{"top", "middle", "bottom"}));
  // Texts at one height come in some order, each once.
  PutText({20, 20}, "beside", stSelected);
  auto Lines = SelectedTextsInReadingOrder(Host.Model);
  ASSERT_EQ(Lines.size(), 4u);
  EXPECT_EQ(Lines.front(), "top");
  EXPECT_EQ(Lines.back(), "bottom");
  std::sort(Lines.begin() + 1, Lines.begin() + 3);
  EXPECT_EQ(Lines[1], "beside");
  EXPECT_EQ(Lines[2], "middle");
  // The scale of a text's group counts.
  Doc(lkTexts).Item(0)->ScaleFactor = 10.0f;  // "beside", now at 200
  EXPECT_EQ(SelectedTextsInReadingOrder(Host.Model).front(), "beside");
  ClearList(lkTexts);
  EXPECT_TRUE(SelectedTextsInReadingOrder(Host.Model).empty());
}

// A grid as the string grid reports it: the rectangles measured from the
// first body cell (or from the fixed cells with IncludeFixed).
TGridTable Grid(const std::vector<int>& Widths, const std::vector<int>& Heights,
                const std::vector<std::vector<std::pair<std::string, uint8_t>>>& Cells, bool IncludeFixed = false) {
  TGridTable G;
  G.Cols = static_cast<int>(Widths.size());
  G.Rows = static_cast<int>(Heights.size());
  G.IncludeFixed = IncludeFixed;
  G.BlankWidth = 5;
  G.BlankHeight = 20;
  const int First = IncludeFixed ? 0 : 1;
  auto Edge = [First](const std::vector<int>& Sizes, int Index) {
    int E = 0;
    for (int i = First; i <= Index; ++i) E += Sizes[i];
    for (int i = Index + 1; i < First; ++i) E -= Sizes[i];
    return E;
  };
  for (int r = 0; r < G.Rows; ++r) {
    for (int c = 0; c < G.Cols; ++c) {
      TTableCell Cell;
      if (r < static_cast<int>(Cells.size()) && c < static_cast<int>(Cells[r].size())) {
        Cell.Text = Cells[r][c].first;
        Cell.Alignment = Cells[r][c].second;
      }
      Cell.Rect.Right = Edge(Widths, c);
      Cell.Rect.Left = Cell.Rect.Right - Widths[c];
      Cell.Rect.Bottom = Edge(Heights, r);
      Cell.Rect.Top = Cell.Rect.Bottom - Heights[r];
      G.Cells.push_back(Cell);
    }
  }
  return G;
}

class TablePasteTest : public TextBlocksTest {
 protected:
  // A fixed column 16 wide, body columns of 40 and 60, rows 20 high.
  TGridTable Simple(bool IncludeFixed = false) {
    return Grid({16, 40, 60}, {20, 20, 20},
                {{{"", 0}, {"A", 0}, {"B", 0}}, {{"1", 0}, {"L", 0}, {"R", 1}}, {{"2", 0}, {"C", 2}, {"", 1}}},
                IncludeFixed);
  }
  std::vector<std::pair<TFPoint, TFPoint>> Lines() {
    std::vector<std::pair<TFPoint, TFPoint>> All;
    for (int i = 0; i < Doc(lkLines).Count(); ++i) {
      const auto* L = static_cast<TMvkLine*>(Doc(lkLines).Item(i));
      All.emplace_back(L->GetPos(), L->GetEndPos());
    }
    return All;
  }
  bool HasLine(TFPoint A, TFPoint B) {
    for (const auto& [P, Q] : Lines()) {
      auto Near = [](TFPoint X, TFPoint Y) { return std::abs(X.X - Y.X) < 1e-4f && std::abs(X.Y - Y.Y) < 1e-4f; };
      if ((Near(P, A) && Near(Q, B)) || (Near(P, B) && Near(Q, A))) return true;
    }
    return false;
  }
};

TEST_F(TablePasteTest, TheGridIsMeasuredInBlanksOfItsFont) {
  ASSERT_TRUE(Block.MeasureTable(Host.Model, Simple(), kKind));
  // 100 pixels are 20 blanks: 20 x 2 mm, plus 2 mm for each of 2 columns.
  EXPECT_FLOAT_EQ(Block.Width, 44.0f);
  // 40 pixels are 2 blank heights: 2 lines of 5 mm.
  EXPECT_FLOAT_EQ(Block.Height, 10.0f);
  EXPECT_FLOAT_EQ(Block.TableScaleX, 0.44f);
  EXPECT_FLOAT_EQ(Block.TableScaleY, 0.25f);
}

TEST_F(TablePasteTest, EachCellsTextStandsByItsAlignment) {
  Style.AnchorOffsets = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(Block.MeasureTable(Host.Model, Simple(), kKind));
  const TTablePasteCounts Counts = Block.PasteTable(Host.Model, {0, 0}, 1, Simple(), Style);
  EXPECT_EQ(Counts.Texts, 3) << "the fixed row and column and the empty cell make none";
  EXPECT_EQ(Doc(lkTexts).Count(), 3);
  EXPECT_EQ(TextOf("A"), nullptr);
  EXPECT_EQ(TextOf("1"), nullptr);
  struct Expect {
    const char* Text;
    int Anchor;
    TFPoint Pos;
  };
  // Left: its cell's left edge, middle-left; right: its right edge,
  // middle-right; centre: the middle; all on the middle of the row, moved
  // by the column's X offset and the middle row's Y offset.
  const Expect Cases[] = {{"L", 8, {0.0f + 0.1f, 7.5f - 2.5f + 0.5f}},
                          {"R", 4, {44.0f - 2.0f + 0.3f, 7.5f - 2.5f + 0.5f}},
                          {"C", 9, {8.8f - 1.0f + 0.2f, 2.5f - 2.5f + 0.5f}}};
  for (const Expect& E : Cases) {
    const TMvkText* T = TextOf(E.Text);
    ASSERT_NE(T, nullptr) << E.Text;
    EXPECT_EQ(T->Anchor, E.Anchor) << E.Text;
    EXPECT_NEAR(T->GetPos().X, E.Pos.X, 1e-4) << E.Text;
    EXPECT_NEAR(T->GetPos().Y, E.Pos.Y, 1e-4) << E.Text;
    EXPECT_EQ(T->Kind, kKind) << "horizontal writing";
  }
  // The frame, one row rule and one column rule.
  EXPECT_EQ(Counts.Lines, 6);
  EXPECT_EQ(Doc(lkLines).Count(), 6);
  EXPECT_TRUE(HasLine({0, 10}, {44, 10}));
  EXPECT_TRUE(HasLine({0, 0}, {44, 0}));
  EXPECT_TRUE(HasLine({0, 5}, {44, 5}));
  EXPECT_TRUE(HasLine({17.6f, 10}, {17.6f, 0}));
  EXPECT_EQ(Host.Model.UndoPending(), 9);
}

TEST_F(TablePasteTest, WithTheFixedCellsIncludedTheHeadingsArePastedToo) {
  const TGridTable G = Simple(true);
  ASSERT_TRUE(Block.MeasureTable(Host.Model, G, kKind));
  const TTablePasteCounts Counts = Block.PasteTable(Host.Model, {0, 0}, 7, G, Style);
  EXPECT_EQ(Counts.Texts, 7);
  ASSERT_NE(TextOf("A"), nullptr);
  ASSERT_NE(TextOf("2"), nullptr);
  EXPECT_EQ(Counts.Lines, 4 + 2 + 2);
  // Base point 7: the table hangs from the click.
  const float Top = 0;
  EXPECT_TRUE(HasLine({0, Top}, {Block.Width, Top}));
  EXPECT_NEAR(TextOf("1")->GetPos().X, 0.0f, 1e-4);
}

TEST_F(TablePasteTest, ALotAreaTableRulesItsInnerColumnsOnlyThroughTheBody) {
  // Heading row 0, body rows 1..2, total row 3; every row 20 pixels.
  TGridTable G =
      Grid({20, 20, 20, 20}, {20, 20, 20, 20}, {{{"No", 2}}, {{"1", 1}}, {{"2", 1}}, {{"\x8c\x76", 0}}}, true);
  G.Tag = TGridTable::LotAreaTableTag;
  G.BodyFirstRow = 1;
  G.BodyLastRow = 2;
  ASSERT_TRUE(Block.MeasureTable(Host.Model, G, kKind));
  const TTablePasteCounts Counts = Block.PasteTable(Host.Model, {0, 0}, 1, G, Style);
  EXPECT_EQ(Counts.Lines, 4 + 3 + 2 + 3);
  EXPECT_EQ(Doc(lkLines).Count(), Counts.Lines);
  const float H = Block.Height;
  const float Row = H / 4;
  const float Col = Block.Width / 4;
  // The first column's rule runs the whole height in three pieces, the
  // others only from the heading's bottom to the body's last row.
  EXPECT_TRUE(HasLine({Col, H}, {Col, H - Row}));
  EXPECT_TRUE(HasLine({Col, H - Row}, {Col, H - 3 * Row}));
  EXPECT_TRUE(HasLine({Col, Row}, {Col, 0}));
  EXPECT_TRUE(HasLine({2 * Col, H - Row}, {2 * Col, Row}));
  EXPECT_TRUE(HasLine({3 * Col, H - Row}, {3 * Col, Row}));
  EXPECT_EQ(Counts.Texts, 4);
}

TEST_F(TablePasteTest, StartingAPasteInterruptsTheRunningCommandAndOffersTheBasePoint) {
  TMenuPanel MenuP;
  MenuP.SetMenu({QStringLiteral("前"), QString()}, false, QStringLiteral("測定中"), {0, 0, 0}, 6);
  TCommandState& S = Host.CommandState;
  S.CmdMode = 31;
  S.CmdStep = 3;
  S.StartPoint = {1, 2};
  S.RubberMode = 0;
  EXPECT_TRUE(StartTablePaste(MenuP, S, Block, Host.Model, Simple(), kKind, 5, 25, 9));
  EXPECT_EQ(S.InterruptMode, 25);
  EXPECT_EQ(S.SavedCmdMode, 31);
  EXPECT_EQ(S.SavedCmdStep, 3);
  EXPECT_EQ(S.SavedStartPoint, (TFPoint{1, 2}));
  EXPECT_EQ(S.CmdMode, TablePasteMode);
  EXPECT_EQ(S.RubberMode, 1);
  EXPECT_FLOAT_EQ(Block.Width, 44.0f) << "measured";
  const TMenuPanel::TMenuState Menu = MenuP.ShownMenu();
  EXPECT_EQ(Menu.Level, 9);
  EXPECT_TRUE(Menu.ShowEsc);
  EXPECT_EQ(Menu.Items[0], QString());
  EXPECT_EQ(Menu.Items[2], QStringLiteral("基点変更"));
  EXPECT_EQ(Menu.Prompt, QStringLiteral("◆表張付位置ﾏｳｽ指示◆水平(L,R)"));
  EXPECT_EQ(MenuP.BasePointMark(), 5);
  RestoreCommandState(MenuP, S);
  EXPECT_EQ(MenuP.ShownMenu().Level, 6) << "the interrupted command's menu comes back";
  // Without an interrupt nothing is saved.
  S.CmdMode = 0;
  S.SavedCmdMode = -7;
  EXPECT_FALSE(StartTablePaste(MenuP, S, Block, Host.Model, TGridTable{}, kKind, 1, -1, 641));
  EXPECT_EQ(S.InterruptMode, -1);
  EXPECT_EQ(S.SavedCmdMode, -7);
  EXPECT_EQ(S.CmdMode, TablePasteMode);
  EXPECT_EQ(MenuP.ShownMenu().Level, 641);
}

TEST_F(TablePasteTest, GridsWithNothingToMeasureAreRefused) {
  TGridTable Empty;
  EXPECT_FALSE(Block.MeasureTable(Host.Model, Empty, kKind));
  EXPECT_EQ(Block.PasteTable(Host.Model, {0, 0}, 1, Empty, Style).Lines, 0);
  TGridTable NoFont = Simple();
  NoFont.BlankWidth = 0;
  EXPECT_FALSE(Block.MeasureTable(Host.Model, NoFont, kKind));
  EXPECT_EQ(Block.Width, 0.0f);
  EXPECT_EQ(Block.PasteTable(Host.Model, {0, 0}, 1, Simple(), Style).Lines, 0) << "not measured";
  TGridTable Short = Simple();
  Short.Cells.pop_back();
  EXPECT_FALSE(Block.MeasureTable(Host.Model, Short, kKind));
  TGridTable Flat = Grid({16, 0, 0}, {20, 20}, {});
  EXPECT_FALSE(Block.MeasureTable(Host.Model, Flat, kKind));
  // Body rows outside the grid are taken at its edge.
  TGridTable Lot = Simple(true);
  Lot.Tag = TGridTable::LotAreaTableTag;
  Lot.BodyFirstRow = -40;
  Lot.BodyLastRow = 99;
  ASSERT_TRUE(Block.MeasureTable(Host.Model, Lot, kKind));
  EXPECT_GT(Block.PasteTable(Host.Model, {0, 0}, 1, Lot, Style).Lines, 4);
  EXPECT_EQ(Doc(lkTexts).Count(), 7);
}

}  // namespace

namespace {

class JustifyTest : public TextBlocksTest {
 protected:
  JustifyTest() {
    Text = PutText({10, 10}, "ABCD");  // 8 mm long at angle 0
    J.Height = 5;
    J.Length = 8;
    J.Angle = 0;
    J.Normal = kPi / 2;
  }
  TFPoint Band(TFPoint P, bool NoMove = false) {
    return JustifyTextBand(Host.Model, Text, {10, 10}, {18, 10}, J, P, NoMove, pmNotXor);
  }
  static constexpr float kPi = 3.14159265f;
  TMvkText* Text;
  TJustifyFrame J;
};

TEST_F(JustifyTest, TheEndFollowsTheMouseAlongTheBaselineButNeverBelowTheTextsLength) {
  struct Case {
    TFPoint Mouse;
    TFPoint End;
    const char* Why;
  };
  const Case Cases[] = {{{30, 17}, {30, 10}, "projected onto the baseline"},
                        {{12, 3}, {18, 10}, "too short: the text's own length"},
                        {{5, 40}, {2, 10}, "behind the start: the shortest length that way"},
                        {{10, 30}, {18, 10}, "straight above the start: the remembered end"}};
  for (const Case& C : Cases) {
    const TFPoint E = Band(C.Mouse);
    EXPECT_NEAR(E.X, C.End.X, 1e-4) << C.Why;
    EXPECT_NEAR(E.Y, C.End.Y, 1e-4) << C.Why;
    EXPECT_NEAR(Text->EndPos.X, C.End.X, 1e-4) << C.Why;
    EXPECT_EQ(Text->GetPos(), (TFPoint{10, 10})) << C.Why;
  }
  // A text standing upright stretches upwards.
  J.Angle = kPi / 2;
  J.Normal = kPi;
  const TFPoint E = Band({25, 40});
  EXPECT_NEAR(E.X, 10, 1e-4);
  EXPECT_NEAR(E.Y, 40, 1e-4);
}

TEST_F(JustifyTest, ThePreviewLeavesTheTextAndTakesItsFrameOffAgain) {
  const QImage Before = Host.Model.Screen.copy();
  EXPECT_NEAR(Band({40, 12}, /*NoMove=*/true).X, 40, 1e-4);
  EXPECT_EQ(Text->EndPos, (TFPoint{18, 10})) << "the text is not moved";
  EXPECT_NE(Host.Model.Screen, Before);
  Band({40, 12}, true);
  EXPECT_EQ(Host.Model.Screen, Before);
}

// The window repaints only what it is told changed: every frame the block
// band draws or takes off must reach the screen.
class TCountingModel : public TMvkCanvasModel {
 public:
  void ScreenChanged() override { ++Changes; }
  int Changes = 0;
};

TEST(MemoBlockBandTest, EveryMoveAndTheTakeOffBeforeAZoomReachTheScreen) {
  TCountingModel Model;
  Model.SetSize(200, 100);
  Model.View.Zoom = 4;
  Model.UpdateViewCorners();
  TCommandState S;
  TTextBlock& Block = MemoBlock().Block;
  Block.Width = 20;
  Block.Height = 10;
  Block.FrameShown = false;
  MemoBlockBand(Model, S, {10, 10}, 15);
  EXPECT_TRUE(Block.FrameShown);
  EXPECT_EQ(Model.Changes, 1);
  MemoBlockBand(Model, S, {12, 10}, 15);
  EXPECT_EQ(Model.Changes, 2);
  MemoBlockBand(Model, S, {12, 10}, 14);
  EXPECT_FALSE(Block.FrameShown);
  EXPECT_EQ(Model.Changes, 3);
  EXPECT_EQ(S.RubberMode, 1);
}

}  // namespace
