// The coordinate and profile table dialog as a user drives it: loading
// files (a shorter one leaves nothing of the last), a file that is no
// table, Enter in the grid, the profile's rows and their check.
#include <QAction>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "operations/CoordTableDlg.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Drives the table dialog through its grid, actions and key events, and compares cell texts and
// row lines with what a user would see. Write puts a file into the temporary directory, LoadFile
// takes its path, and CellText reads the grid back. Messages go through the scripted Ui, so a test
// that provokes one queues the answer before the call. GoogleTest builds a new fixture for each
// test, so no table or message carries over.
class CoordTableDlgTest : public ::testing::Test {
 protected:
  QString Write(const QString& Name, const QByteArray& Bytes) {
    const QString Path = Dir.filePath(Name);
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // File closes when it goes out of scope, so the bytes are written out before the caller can
    // load the path.
    File.write(Bytes);
    return Path;
  }
  // A cell without an item and a cell with empty text both give an empty string, so the checks
  // accept either way of clearing a cell.
  QString CellText(int Row, int Col) const {
    const QTableWidgetItem* Item = Dlg.XYGrid->item(Row, Col);
    return Item != nullptr ? Item->text() : QString();
  }

  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  TXYFileDlg Dlg;
};

TEST_F(CoordTableDlgTest, AShorterFileLeavesNothingOfTheLastOne) {
  ASSERT_TRUE(Dlg.LoadFile(Write("long.csv", "0,0\n1000,0\n1000,1000\n0,1000\n")));
  EXPECT_EQ(CellText(3, 2), QStringLiteral("1000"));
  ASSERT_TRUE(Dlg.LoadFile(Write("short.csv", "5 6\n")));
  EXPECT_EQ(CellText(0, 1), QStringLiteral("5"));
  for (int Row = 1; Row < 4; ++Row) EXPECT_EQ(CellText(Row, 1), QString()) << Row;
  QStringList Lines;
  // Leftovers in the columns not read above would show here as further lines.
  Dlg.GetPolygonRows(Lines);
  EXPECT_EQ(Lines, QStringList{QStringLiteral("1,5,6,,")});
}

TEST_F(CoordTableDlgTest, ASurveyCsvLoadsItsFirstFourFieldsAndAnOversizedFileChangesNothing) {
  ASSERT_TRUE(Dlg.LoadFile(Write("points.csv", "No,X,Y,Z,name\n1,100.5,200.25,3.5,BM1\n")));
  EXPECT_EQ(CellText(0, 1), QStringLiteral("No"));
  EXPECT_EQ(CellText(1, 1), QStringLiteral("1"));
  EXPECT_EQ(CellText(1, 4), QStringLiteral("3.5"));
  Ui.AnswerMessage(mvk::mrOk);
  // One row past the limit; the heading checked at the end shows that the refused file left the
  // earlier table in place.
  EXPECT_FALSE(Dlg.LoadFile(Write("long.csv", QByteArray("1\n").repeated(kMaxCoordinateRows + 1))));
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("行が多すぎます"))) << Ui.Messages()[0].toStdString();
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(CellText(0, 1), QStringLiteral("No"));
}

TEST_F(CoordTableDlgTest, EnterMovesAlongTheRowThenDown) {
  Dlg.show();
  // Row 19 is the last of 20, and column 1 is the first of the two value columns.
  Dlg.XYGrid->setCurrentCell(19, 1);
  Dlg.XYGrid->setFocus();
  QTest::keyClick(Dlg.XYGrid, Qt::Key_Return);
  EXPECT_EQ(Dlg.XYGrid->currentColumn(), 2);
  // The last value column of the last row adds a numbered row.
  QTest::keyClick(Dlg.XYGrid, Qt::Key_Return);
  EXPECT_EQ(Dlg.XYGrid->rowCount(), 21);
  EXPECT_EQ(Dlg.XYGrid->currentRow(), 20);
  EXPECT_EQ(Dlg.XYGrid->currentColumn(), 1);
  EXPECT_EQ(CellText(20, 0), QStringLiteral("21"));
  // In the four-number form Enter goes on to the second point.
  Dlg.X1Y1->trigger();
  Dlg.XYGrid->setCurrentCell(0, 2);
  QTest::keyClick(Dlg.XYGrid, Qt::Key_Return);
  EXPECT_EQ(Dlg.XYGrid->currentColumn(), 3);
}

TEST_F(CoordTableDlgTest, DrawMenuItemIsTheOnlyOk) {
  Dlg.N5->trigger();
  EXPECT_EQ(Dlg.result(), QDialog::Accepted);
}

TEST_F(CoordTableDlgTest, ProfileRowsComeFromTheClickedDistancesAndTypedHeights) {
  Dlg.SetupProfile(nullptr);
  EXPECT_EQ(Dlg.XYGrid->columnCount(), 3);
  EXPECT_EQ(Dlg.XYGrid->horizontalHeaderItem(2)->text(), QStringLiteral("絶対標高"));
  // Distances arrive in millimetres and are shown in metres, so 1500 reads 1.500; the cursor then
  // waits in the new row's height column.
  Dlg.AppendDistance(0);
  Dlg.AppendDistance(1500);
  EXPECT_EQ(CellText(0, 1), QStringLiteral("0.000"));
  EXPECT_EQ(CellText(1, 1), QStringLiteral("1.500"));
  EXPECT_EQ(Dlg.XYGrid->currentRow(), 1);
  EXPECT_EQ(Dlg.XYGrid->currentColumn(), 2);
  QStringList Lines;
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(Dlg.GetProfileRows(Lines, 0));
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("高さが抜けているか、不正な値が検出されました。")});
  Dlg.XYGrid->item(0, 2)->setText(QStringLiteral("10"));
  Dlg.XYGrid->item(1, 2)->setText(QStringLiteral("10.5"));
  ASSERT_TRUE(Dlg.GetProfileRows(Lines, 0));
  // Heights count from the first row and come out in millimetres: 10.5 - 10 = 0.5 m gives 500.
  EXPECT_EQ(Lines, (QStringList{"1,0,0", "2,1500,500"}));
  Dlg.SetProfileMode(1);
  EXPECT_EQ(Dlg.XYGrid->horizontalHeaderItem(2)->text(), QStringLiteral("高低差"));
  Dlg.RemoveLastRow();
  EXPECT_EQ(CellText(1, 1), QString());
  EXPECT_EQ(CellText(1, 2), QString());
  EXPECT_EQ(Dlg.ProfileRowCount(), 1);
}

}  // namespace
