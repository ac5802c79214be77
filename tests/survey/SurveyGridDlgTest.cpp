// The result-table window as the simple table of the text commands: its set
// up, the size dialog, cell alignment, copying, and how it closes, driven
// through its menus as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "dialoglib/MvkStringGrid.h"
#include "mainwindow/UtyDlg.h"
#include "survey/ParcelAreaTable.h"
#include "survey/SurveyGridDlg.h"
#include "tests/support/ScriptedUi.h"

using survey::TSurveyGridDlg;

namespace {

QAction* ActionIn(const QList<QAction*>& Actions, const QString& Text) {
  for (QAction* A : Actions) {
    if (A->text() == Text) return A;
  }
  return nullptr;
}

// The main menu's top-level item of that text (a menu or a plain item).
QAction* TopItem(const TSurveyGridDlg& Dlg, const QString& Text) { return ActionIn(Dlg.MainMenu()->actions(), Text); }

// Triggers ITEM of the main menu's menu MENU.
void Choose(const TSurveyGridDlg& Dlg, const QString& Menu, const QString& Item) {
  QAction* Top = TopItem(Dlg, Menu);
  ASSERT_NE(Top, nullptr) << Menu.toStdString();
  ASSERT_NE(Top->menu(), nullptr) << Menu.toStdString();
  QAction* A = ActionIn(Top->menu()->actions(), Item);
  ASSERT_NE(A, nullptr) << Item.toStdString();
  ASSERT_TRUE(A->isEnabled()) << Item.toStdString();
  A->trigger();
}

void ChooseInPopup(const TSurveyGridDlg& Dlg, const QString& Item) {
  QAction* A = ActionIn(Dlg.PopupMenu()->actions(), Item);
  ASSERT_NE(A, nullptr) << Item.toStdString();
  A->trigger();
}

// A right click on the grid: true when it opens the grid's popup.
bool RightClickOpensPopup(TSurveyGridDlg& Dlg) {
  QWidget* Viewport = Dlg.SurveyGrid->viewport();
  const QPoint At(40, 30);
  QContextMenuEvent Event(QContextMenuEvent::Mouse, At, Viewport->mapToGlobal(At));
  QApplication::sendEvent(Viewport, &Event);
  const bool Open = Dlg.PopupMenu()->isVisible();
  Dlg.PopupMenu()->hide();
  return Open;
}

QStringList HeadingRow(const TMvkStringGrid& Grid) {
  QStringList Texts;
  for (int Col = 0; Col < Grid.columnCount(); ++Col) Texts << Grid.Cell(Col, 0);
  return Texts;
}

QStringList HeadingColumn(const TMvkStringGrid& Grid) {
  QStringList Texts;
  for (int Row = 0; Row < Grid.rowCount(); ++Row) Texts << Grid.Cell(0, Row);
  return Texts;
}

bool Editable(const TMvkStringGrid& Grid, int Col, int Row) {
  const QTableWidgetItem* I = Grid.item(Row, Col);
  return I != nullptr && (I->flags() & Qt::ItemIsEditable) != 0;
}

// A simple table of 5 columns and 4 rows, as the text commands open it.
class SimpleTableTest : public ::testing::Test {
 protected:
  SimpleTableTest() { Dlg.SetupSimpleTable(QPoint(5, 4)); }
  TMvkStringGrid& Grid() { return *Dlg.SurveyGrid; }
  void ClickCell(int Col, int Row) {
    const QRect R = Grid().visualRect(Grid().model()->index(Row, Col));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, R.center());
  }
  TSurveyGridDlg Dlg;
};

}  // namespace

TEST_F(SimpleTableTest, IsAnEmptyEditableTableWithLetteredColumnsAndNumberedRows) {
  EXPECT_EQ(Dlg.Tag, -1);
  EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("簡易表作成"));
  ASSERT_EQ(Grid().columnCount(), 6);
  ASSERT_EQ(Grid().rowCount(), 5);
  EXPECT_EQ(HeadingRow(Grid()), QStringList({"", "A", "B", "C", "D", "E"}));
  EXPECT_EQ(HeadingColumn(Grid()), QStringList({"", "1", "2", "3", "4"}));
  EXPECT_EQ(Grid().columnWidth(0), 16);
  for (int Row = 0; Row < 5; ++Row) EXPECT_EQ(Grid().rowHeight(Row), 20) << Row;
  EXPECT_EQ(Dlg.size(), QSize(380, 200));
  EXPECT_LT(Dlg.minimumWidth(), Dlg.maximumWidth()) << "the simple table's window is sizeable";
  EXPECT_FALSE(Editable(Grid(), 1, 0));
  EXPECT_FALSE(Editable(Grid(), 0, 1));
  EXPECT_TRUE(Editable(Grid(), 5, 4));

  // A typed cell survives the window being shown again.
  Dlg.show();
  Dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg));
  Grid().setFocus();
  Grid().setCurrentCell(1, 2);
  QTest::keyClick(&Grid(), 'a');
  QWidget* Editor = Grid().indexWidget(Grid().currentIndex());
  ASSERT_NE(Editor, nullptr) << "typing opens the cell's editor";
  QTest::keyClick(Editor, 'b');
  QTest::keyClick(Editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor commits after the key
  EXPECT_EQ(Grid().Cell(2, 1), QStringLiteral("ab"));
  EXPECT_EQ(Dlg.Edited, 1);
  Dlg.hide();
  Dlg.show();
  EXPECT_EQ(Grid().Cell(2, 1), QStringLiteral("ab"));
}

// Typing a table as a user does, cell after cell with Enter between: each
// Enter takes what was typed and goes on to the next cell, to the right,
// from a row's last cell to the first of the next row, from the last row
// to a row added below it, never back over what was typed; Enter on a cell
// not being typed into goes on as well.
TEST_F(SimpleTableTest, EnterGoesOnToTheNextCell) {
  Dlg.show();
  Dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg));
  Grid().setFocus();
  ClickCell(1, 1);
  // Each key goes where the focus is: the first opens the cell's editor.
  const auto TypeAndEnter = [](const QString& Text) {
    for (const QChar C : Text) QTest::keyClick(QApplication::focusWidget(), C.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();  // the editor commits after the key
  };
  for (int i = 1; i <= 21; ++i) TypeAndEnter(QString::number(i * 11));
  // The 20 cells of the four rows, then a fifth row with the 21st.
  ASSERT_EQ(Grid().rowCount(), 6);
  for (int Row = 1; Row <= 5; ++Row) {
    for (int Col = 1; Col <= 5; ++Col) {
      const int Typed = (Row - 1) * 5 + Col;
      EXPECT_EQ(Grid().Cell(Col, Row), Typed <= 21 ? QString::number(Typed * 11) : QString()) << Col << "," << Row;
    }
  }
  EXPECT_EQ(Grid().Cell(0, 5), QStringLiteral("5"));
  EXPECT_EQ(Grid().currentColumn(), 2);
  EXPECT_EQ(Grid().currentRow(), 5);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Grid().currentColumn(), 3);
  EXPECT_EQ(Grid().Cell(1, 1), QStringLiteral("11"));
}

TEST(SurveyGridDlg, SettingUpASimpleTableClearsTheTableTheWindowHeld) {
  TSurveyGridDlg Dlg;
  TMvkStringGrid& Grid = *Dlg.SurveyGrid;
  Grid.setColumnCount(3);
  Grid.setRowCount(9);
  Grid.setColumnWidth(1, 78);
  Grid.SetCell(1, 0, QStringLiteral("　距　離"));
  Grid.SetCell(1, 2, QStringLiteral("12.500"));
  Grid.CreateCellProperty(1, 2)->Alignment = caRight;
  Grid.IncludeFixed = true;
  Grid.MouseSelect = 0;

  Dlg.SetupSimpleTable(QPoint(2, 3));
  ASSERT_EQ(Grid.columnCount(), 3);
  ASSERT_EQ(Grid.rowCount(), 4);
  EXPECT_EQ(HeadingRow(Grid), QStringList({"", "A", "B"}));
  for (int Row = 1; Row < 4; ++Row) {
    for (int Col = 1; Col < 3; ++Col) {
      EXPECT_EQ(Grid.Cell(Col, Row), QString()) << Col << "," << Row;
      EXPECT_EQ(Grid.GetCellAlignment(Col, Row), caLeft) << Col << "," << Row;
    }
  }
  EXPECT_EQ(Grid.columnWidth(1), Grid.columnWidth(2)) << "the old table's column widths are gone";
  EXPECT_FALSE(Grid.IncludeFixed) << "the headings are not pasted";
  EXPECT_EQ(Grid.MouseSelect, 1) << "clicks on the headings mark lines again";
}

// "行・列数" offers the current counts and takes the typed ones, keeping
// what was typed into cells that remain; counts it cannot use change nothing.
TEST_F(SimpleTableTest, TheSizeDialogResizesTheTableOrRefusesBadCounts) {
  struct TCase {
    const char* Cols;
    const char* Rows;
    int GridCols;  // afterwards, headings included
    int GridRows;
    QStringList Transcript;
  };
  const QStringList Modal{"modal: TUtyDlg"};
  const TCase Cases[] = {
      {"3", "2", 4, 3, Modal},
      {"7", "6", 8, 7, Modal},
      {" 100", "1000 ", 101, 1001, Modal},
      {"0", "2", 6, 5, Modal + QStringList{"beep"}},
      {"3", "-1", 6, 5, Modal + QStringList{"beep"}},
      {"101", "2", 6, 5, Modal + QStringList{"beep"}},
      {"3", "9999", 6, 5, Modal + QStringList{"beep"}},
      {"x", "2", 6, 5, Modal + QStringList{"beep", "message: 不正な数値です"}},
      {"3", "2.5", 6, 5, Modal + QStringList{"beep", "message: 不正な数値です"}},
      {"", "2", 6, 5, Modal + QStringList{"beep", "message: 不正な数値です"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Cols) + " x " + C.Rows);
    Dlg.SetupSimpleTable(QPoint(5, 4));
    Grid().SetCell(2, 1, QStringLiteral("keep"));
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [&C](TUtyDlg& Size) {
      EXPECT_EQ(Size.Mode(), 8);
      EXPECT_EQ(Size.windowTitle(), QStringLiteral("簡易表作成設定"));
      EXPECT_EQ(Size.Edit1->text(), QStringLiteral(" 5"));
      EXPECT_EQ(Size.Edit2->text(), QStringLiteral(" 4"));
      Size.Edit1->setText(QString::fromUtf8(C.Cols));
      Size.Edit2->setText(QString::fromUtf8(C.Rows));
    });
    if (C.Transcript.size() > 2) Ui.AnswerMessage(mvk::mrOk);
    Choose(Dlg, QStringLiteral("書式"), QStringLiteral("行・列数"));
    EXPECT_EQ(Ui.Transcript(), C.Transcript);
    ASSERT_EQ(Grid().columnCount(), C.GridCols);
    ASSERT_EQ(Grid().rowCount(), C.GridRows);
    EXPECT_EQ(Grid().Cell(2, 1), QStringLiteral("keep"));
    const int LastCol = C.GridCols - 1;
    const int LastRow = C.GridRows - 1;
    if (LastCol <= 26) {
      EXPECT_EQ(Grid().Cell(LastCol, 0), QString(QChar('A' + LastCol - 1)));
    }
    EXPECT_EQ(Grid().Cell(0, LastRow), QString::number(LastRow));
    EXPECT_TRUE(Editable(Grid(), LastCol, LastRow)) << "a new cell takes typing as the old ones";
    EXPECT_FALSE(Editable(Grid(), LastCol, 0));
    EXPECT_EQ(Grid().rowHeight(LastRow), 20);
  }
}

TEST_F(SimpleTableTest, CancellingTheSizeDialogKeepsTheSize) {
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerModalAs<TUtyDlg>(mvk::mrCancel, [](TUtyDlg& Size) { Size.Edit1->setText(QStringLiteral("2")); });
  ChooseInPopup(Dlg, QStringLiteral("行・列数"));
  EXPECT_EQ(Ui.Transcript(), QStringList({"modal: TUtyDlg"}));
  EXPECT_EQ(Grid().columnCount(), 6);
}

// The alignment items set the marked cells when lines are marked, else the
// current cell; both menus hold them.
TEST_F(SimpleTableTest, AlignmentItemsSetTheMarkedCellsOrElseTheCurrentCell) {
  struct TStep {
    bool Popup;
    const char* Item;
    uint8_t Code;
  };
  const TStep Steps[] = {
      {false, "右詰め", 1}, {true, "中央揃え", 2}, {false, "左詰め", 0},
      {true, "右詰め", 1},  {false, "中央揃え", 2}, {true, "左詰め", 0},
  };
  Dlg.show();
  auto Apply = [this](const TStep& S) {
    if (S.Popup) {
      ChooseInPopup(Dlg, QString::fromUtf8(S.Item));
    } else {
      Choose(Dlg, QStringLiteral("書式"), QString::fromUtf8(S.Item));
    }
  };

  ClickCell(2, 0);  // marks column B
  ASSERT_TRUE(Grid().CellSelected(2, 3));
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.Item);
    Apply(S);
    for (int Row = 1; Row < 5; ++Row) EXPECT_EQ(Grid().GetCellAlignment(2, Row), S.Code) << Row;
    EXPECT_EQ(Grid().GetCellAlignment(3, 2), caLeft) << "an unmarked cell";
  }

  ClickCell(4, 3);  // a body cell: the marks go, the cell becomes current
  ASSERT_FALSE(Grid().CellSelected(2, 3));
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.Item);
    Apply(S);
    EXPECT_EQ(Grid().GetCellAlignment(4, 3), S.Code);
    EXPECT_EQ(Grid().GetCellAlignment(4, 2), caLeft) << "a neighbour of the current cell";
    EXPECT_EQ(Grid().GetCellAlignment(2, 3), caLeft) << "a cell marked before";
  }
}

TEST_F(SimpleTableTest, CopyPutsTheFirstTwoColumnsOfEveryRowOnTheClipboard) {
  Grid().SetCell(1, 1, QStringLiteral("甲"));
  Grid().SetCell(2, 1, QStringLiteral("1.5"));
  Grid().SetCell(3, 1, QStringLiteral("not copied"));
  Grid().SetCell(2, 3, QStringLiteral("z"));
  QApplication::clipboard()->setText(QStringLiteral("old"));
  Choose(Dlg, QStringLiteral("編集"), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A\tB\r\n甲\t1.5\r\n\t\r\n\tz\r\n\t\r\n"));
}

TEST(SurveyGridDlg, TheAreaTableCopiesFourColumns) {
  TSurveyGridDlg Dlg;
  Dlg.Tag = 1;
  TMvkStringGrid& Grid = *Dlg.SurveyGrid;
  Grid.setRowCount(2);
  const QStringList Header{"No.", "X", "Y", "X(n+1)-X(n-1)", "Y(X(n+1)-X(n-1))"};
  for (int Col = 0; Col < 5; ++Col) Grid.SetCell(Col, 0, Header[Col]);
  for (int Col = 0; Col < 5; ++Col) Grid.SetCell(Col, 1, QString::number(Col));
  Choose(Dlg, QStringLiteral("編集"), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"));
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("X\tY\tX(n+1)-X(n-1)\tY(X(n+1)-X(n-1))\r\n1\t2\t3\t4\r\n"));
}

TEST(SurveyGridDlg, TheParcelAreaTableKeepsTheResultTablesCaption) {
  TSurveyGridDlg Dlg;
  TParcelAreaTable Table;
  Table.Rows = {{QStringLiteral("地　番"), QStringLiteral("　1"), QString()}};
  Dlg.FillParcelAreaTable(Table);
  EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("測定結果一覧表"));
}

// "図面に書込み" is the only way to close with OK.
TEST(SurveyGridDlg, WritingIntoTheDrawingAcceptsAndClosingRejects) {
  for (const bool Write : {true, false}) {
    SCOPED_TRACE(Write ? "write" : "close");
    TSurveyGridDlg Dlg;
    Dlg.SetupSimpleTable(QPoint(5, 4));
    QAction* WriteItem = TopItem(Dlg, QStringLiteral("図面に書込み"));
    ASSERT_NE(WriteItem, nullptr);
    EXPECT_EQ(WriteItem->menu(), nullptr) << "a top-level item, not a menu";
    QTimer::singleShot(0, &Dlg, [&Dlg, WriteItem, Write] {
      if (Write) {
        WriteItem->trigger();
      } else {
        Dlg.close();
      }
    });
    EXPECT_EQ(Dlg.exec(), Write ? QDialog::Accepted : QDialog::Rejected);
  }
}

// Which menus and popup a table has depends on its Tag.
TEST(SurveyGridDlg, MenusAndPopupFollowTheTag) {
  struct TCase {
    int Tag;
    bool Print;
    bool Format;
  };
  for (const TCase C : {TCase{0, false, false}, TCase{3, true, false}, TCase{-1, false, true}}) {
    SCOPED_TRACE(C.Tag);
    TSurveyGridDlg Dlg;
    if (C.Tag == -1) {
      Dlg.SetupSimpleTable(QPoint(5, 4));
    } else {
      Dlg.Tag = C.Tag;
    }
    Dlg.show();
    EXPECT_EQ(TopItem(Dlg, QStringLiteral("印刷"))->isVisible(), C.Print);
    EXPECT_EQ(TopItem(Dlg, QStringLiteral("書式"))->isVisible(), C.Format);
    EXPECT_TRUE(TopItem(Dlg, QStringLiteral("編集"))->isVisible());
    EXPECT_EQ(RightClickOpensPopup(Dlg), C.Tag == -1);
  }
}

TEST(SurveyGridDlg, AResultTableIsAFixedWindowThatTakesNoTyping) {
  TSurveyGridDlg Dlg;
  EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("測定結果一覧表"));
  EXPECT_EQ(Dlg.minimumSize(), Dlg.maximumSize());
  EXPECT_EQ(Dlg.OffsetX, 0);
  EXPECT_EQ(Dlg.OffsetY, 0);
  EXPECT_EQ(Dlg.CellsSelectable, 1);
  Dlg.show();
  EXPECT_EQ(Dlg.SurveyGrid->size(), QSize(330, 197)) << "the grid fills the client area";
  EXPECT_EQ(Dlg.SurveyGrid->rowCount(), 11);
  EXPECT_EQ(Dlg.SurveyGrid->rowHeight(10), 15);
  EXPECT_EQ(Dlg.SurveyGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(Editable(*Dlg.SurveyGrid, 1, 0)) << "the heading row is fixed";
}
