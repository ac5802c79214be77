// The survey point table dialog through its entry points: clipboard, file
// dialogs of each format, the station chooser, the traverse panel and the
// closing questions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QItemSelection>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <QTreeWidget>
#include <map>

#include "core/MvkServey.h"
#include "survey/HoushaTrvDlg.h"
#include "survey/ServeyListDlg.h"
#include "survey/SurveyGridView.h"
#include "survey/SurveyMarks.h"
#include "survey/SurveyTableEntry.h"
#include "tests/support/Fixtures.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

QByteArray FileBytes(const QString& Path) {
  QFile F(Path);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Answers the next file dialog with PATH, checking the extension it offers.
void AnswerFile(mvk::TScriptedUi& Ui, const QString& Path, const QString& Suffix = QString()) {
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [Path, Suffix](QFileDialog& D) {
    if (!Suffix.isNull()) {
      EXPECT_EQ(D.defaultSuffix(), Suffix);
    }
    D.selectFile(Path);
  });
}

std::unique_ptr<TMvkServey> Point(const char* Name, double X, double Y, float H) {
  auto P = std::make_unique<TMvkServey>(TFPoint{}, "", 0, 12, 3, H, Y, X, 0, 0, 0);
  P->Labels[1] = std::make_unique<TMvkText>(TFPoint{}, 0, 1, U(Name), 0.0f, TFPoint{}, 0, 0, 0);
  return P;
}

QString ComputeCaption(const TServeyListDlg& Dialog) {
  for (const QPushButton* B : Dialog.findChildren<QPushButton*>()) {
    if (B->text().startsWith(QStringLiteral("計算")) || B->text() == QStringLiteral("入力画面")) return B->text();
  }
  return QString();
}

}  // namespace

TEST(ServeyListDlg, AnAbortedPasteLeavesTheClipboardAndTheRows) {
  mvk::TScopedScriptedUi Ui;
  TServeyListDlg Dialog(TTableMode::List);
  PutPoint(Dialog.Table(), 1, "keep", 1, 1);
  const QString Bad = QStringLiteral("2\tA\t1\t1\n0\tB\t1\t1\n");
  QApplication::clipboard()->setText(Bad);
  Ui.AnswerMessage(mvk::mrOk);
  Dialog.Paste();
  EXPECT_EQ(QApplication::clipboard()->text(), Bad);
  EXPECT_EQ(Dialog.Table().NamedRows(false), std::vector<int>{1});
  EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: 測点番号が異常です！貼り付けを中止します"}));

  const QString Good = QStringLiteral("No.\tname\n2\tA\t1\t1\n");
  QApplication::clipboard()->setText(Good);
  Dialog.Paste();
  EXPECT_EQ(QApplication::clipboard()->text(), Good);
  EXPECT_EQ(Dialog.Table().NamedRows(false), (std::vector<int>{1, 2}));
}

TEST(ServeyListDlg, CopyTakesTheMarkedRowsOrEveryNamedRow) {
  mvk::TScopedScriptedUi Ui;
  TServeyListDlg Dialog(TTableMode::List);
  PutPoint(Dialog.Table(), 1, "A", 1, 1);
  PutPoint(Dialog.Table(), 3, "C", 3, 3);
  Dialog.Copy();
  QStringList Lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(Lines.size(), 3);  // the title and the two named rows, no empty row 2
  EXPECT_TRUE(Lines[0].startsWith(QStringLiteral("No.\t")));
  EXPECT_TRUE(Lines[2].startsWith(QStringLiteral("   3\tC\t")));

  Dialog.Table().ToggleMark(3);
  Ui.AnswerMessage(mvk::mrYes);
  Dialog.Copy();
  Lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(Lines.size(), 1);
  EXPECT_TRUE(Lines[0].startsWith(QStringLiteral("   3\tC\t")));
  EXPECT_EQ(Ui.Messages(), QStringList({"選択されているデータのみをコピーしますか"}));
}

// A left click on a column's title sorts by that column, as the menu does;
// a click on the number's title puts the number order back.
TEST(ServeyListDlg, AClickOnATitleSortsByItsColumn) {
  mvk::TScopedScriptedUi Ui;
  TServeyListDlg Dialog(TTableMode::List);
  PutPoint(Dialog.Table(), 1, "C", 1, 1);
  PutPoint(Dialog.Table(), 2, "A", 2, 2);
  PutPoint(Dialog.Table(), 3, "B", 3, 3);
  Dialog.Grid()->Reload();
  Dialog.show();
  QHeaderView* Titles = Dialog.Grid()->horizontalHeader();
  const auto ClickTitle = [Titles](int Col) {
    const QPoint At(Titles->sectionViewportPosition(Col) + Titles->sectionSize(Col) / 2, Titles->height() / 2);
    QTest::mouseClick(Titles->viewport(), Qt::LeftButton, Qt::NoModifier, At);
  };
  const auto Names = [&Dialog] {
    std::string N;
    for (int Row = 1; Row <= 3; ++Row) N += Dialog.Table().Cell(ColName, Row);
    return N;
  };
  ClickTitle(ColName);
  EXPECT_EQ(Names(), "ABC");
  EXPECT_EQ(Dialog.Table().SortCol, ColName);
  ClickTitle(ColNumber);
  EXPECT_EQ(Names(), "CAB");
  EXPECT_EQ(Dialog.Table().SortCol, ColNumber);
}

// No title click changes a cell: each title of the table, clicked with the
// cursor in that column and a block of rows selected in it (the case in
// which leaving the cell writes the block), at most reorders whole rows;
// only "No.", "測点名" and "測点種別" sort. The cursor stays where it was.
// (It is put in row 2, which holds point 2 in number and name order alike:
// leaving an X cell numbers its row.)
TEST(ServeyListDlg, EveryTitleClickKeepsEveryCell) {
  mvk::TScopedScriptedUi Ui;
  TServeyListDlg Dialog(TTableMode::List);
  TSurveyTable& T = Dialog.Table();
  const char* Names[] = {"K", "B", "J", "A", "H", "C", "G", "D", "F", "E", "I"};
  for (int N = 1; N <= 11; ++N) {
    PutPoint(T, N, Names[N - 1], N * 10.5, N * 3.25);
    T.SetCell(ColHeight, N, Format("%8.3f", N * 1.5));
    T.SetCell(ColMark, N, std::to_string(N % 13));
    T.SetCell(ColSize, N, Format("%3.1f", 0.5 + N / 10.0));
    T.SetCell(ColKind, N, std::to_string((N * 7) % 10));
    T.SetCell(ColSign, N, N % 2 ? U("木杭") : U("石杭"));
    T.SetCell(ColMemo, N, "m" + std::to_string(N));
    T.SetCell(ColDigits, N, std::to_string(N % 4));
  }
  // Rows by their numbers, as the drawing would get them back.
  const auto ByNumber = [&T] {
    std::map<std::string, TRow> Rows;
    for (int Row = 1; Row < T.RowCount(); ++Row) Rows[T.Cell(ColNumber, Row)] = T.RowAt(Row);
    return Rows;
  };
  const auto Before = ByNumber();
  Dialog.Grid()->Reload();
  Dialog.show();
  QHeaderView* Titles = Dialog.Grid()->horizontalHeader();
  for (int Col = ColNumber; Col <= ColDigits; ++Col) {
    SCOPED_TRACE(Col);
    const int SortedBefore = T.SortCol;
    TSurveyGridModel* Model = Dialog.Grid()->SurveyModel();
    Dialog.Grid()->setCurrentIndex(Model->index(1, Col));
    Dialog.Grid()->selectionModel()->select(QItemSelection(Model->index(1, Col), Model->index(5, Col)),
                                            QItemSelectionModel::Select);
    const QPoint At(Titles->sectionViewportPosition(Col) + Titles->sectionSize(Col) / 2, Titles->height() / 2);
    QTest::mouseClick(Titles->viewport(), Qt::LeftButton, Qt::NoModifier, At);
    EXPECT_EQ(ByNumber(), Before);
    EXPECT_EQ(Dialog.Grid()->currentIndex(), Model->index(1, Col));
    const bool Sorts = Col == ColNumber || Col == ColName || Col == ColKind;
    EXPECT_EQ(T.SortCol, Sorts ? Col : SortedBefore);
    if (Col == ColName) {
      EXPECT_EQ(T.Cell(ColName, 1) + T.Cell(ColName, 11), "AK");
    }
  }
  EXPECT_TRUE(Ui.Transcript().isEmpty()) << Ui.Transcript().join(QStringLiteral("; ")).toStdString();
  // "保存終了" keeps what the titles left: every point as it was.
  Dialog.SaveAndClose();
  EXPECT_EQ(ByNumber(), Before);
  EXPECT_EQ(T.SortCol, ColNumber);
  for (int N = 1; N <= 11; ++N) EXPECT_EQ(T.Cell(ColKind, N), std::to_string((N * 7) % 10));
}

TEST(ServeyListDlg, EachFormatIsSavedThroughItsOwnDialog) {
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  TServeyListDlg Dialog(TTableMode::List);
  Dialog.DrawingFileName = QStringLiteral("/x/site.mvk");
  PutPoint(Dialog.Table(), 1, "A", 100, 200);
  const QString Sima = Dir.filePath(QStringLiteral("a.sim"));
  const QString Csv = Dir.filePath(QStringLiteral("a.csv"));
  AnswerFile(Ui, Sima, QStringLiteral("sim"));
  Dialog.WriteSima();
  EXPECT_EQ(FileBytes(Sima), QByteArray("G00, 01,site.mvk,\r\nA00,\r\nA01,   1,A,    100.000,    200.000,   0.000,\r\nA99,\r\n"));
  AnswerFile(Ui, Csv, QStringLiteral("csv"));
  Ui.AnswerMessage(mvk::mrOk);
  Dialog.WriteCsv();
  EXPECT_EQ(FileBytes(Csv), QByteArray("   1,A,    100.000,    200.000,   0.000,3,1.2,0,,,2,\r\n"));
  EXPECT_EQ(Ui.Messages().last(), Csv + QStringLiteral("として保存しました"));

  // A new read replaces every row, also point 1.
  TServeyListDlg Other(TTableMode::List);
  PutPoint(Other.Table(), 1, "stale", 0, 0);
  AnswerFile(Ui, QString::fromStdString(FixturePath("survey/blocks-lf.sim")));
  Ui.AnswerMessage(mvk::mrOk);
  Other.ReadSima(TSimaReadMode::New);
  EXPECT_EQ(Other.Table().Cell(ColName, 1), U("境界１"));
  // The file's parcel is no survey point: the read says it left it out.
  EXPECT_EQ(Ui.Messages().last(), QStringLiteral("座標（A01）以外の記録は読み込んでいません：D00 1行、B01 2行、D99 1行"));
  AnswerFile(Ui, Csv);
  Other.ReadCsv();
  EXPECT_EQ(Other.Table().NamedRows(false), std::vector<int>{1});
  EXPECT_EQ(Other.Table().Cell(ColName, 1), "A");
}

// A file that holds a point number twice, or an elevation that is no
// number, is read all the same, and the table says so after the read: the
// SIMA and CSV reads alike.
TEST(ServeyListDlg, ReadingTellsOfDoubledNumbersAndElevationsThatAreNoNumbers) {
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  const QString Sima = Dir.filePath(QStringLiteral("b.sim"));
  const QString Csv = Dir.filePath(QStringLiteral("b.csv"));
  for (const auto& [Path, Bytes] : {std::pair{Sima, QByteArray("A01,5,A,1,1,x,\r\nA01,5,B,2,2,1,\r\n")},
                                    std::pair{Csv, QByteArray("5,A,1,1,x,3,1.0,0,\r\n5,B,2,2,1,3,1.0,0,\r\n")}}) {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
  }
  const QStringList Told = {QStringLiteral("同じ測点番号の行が複数あります。番号ごとに一つの行だけを読み込み、ほかは読み込んでいません：\n"
                                           "測点番号 5：1行目・2行目 → 2行目を読み込みました"),
                            QStringLiteral("標高が数値でない行は標高を 0.000 として読み込みました：1行目")};
  TServeyListDlg Dialog(TTableMode::List);
  AnswerFile(Ui, Sima);
  Ui.AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk);
  Dialog.ReadSima(TSimaReadMode::New);
  EXPECT_EQ(Ui.Messages(), Told);
  EXPECT_EQ(Dialog.Table().Cell(ColName, 5), "B");
  AnswerFile(Ui, Csv);
  Ui.AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk);
  Dialog.ReadCsv();
  EXPECT_EQ(Ui.Messages(), Told + Told);
  EXPECT_EQ(Dialog.Table().Cell(ColName, 5), "B");
}

// The table's save dialog lists the folder as the program's other file
// dialogs do: sizes and dates written the Japanese way.
TEST(ServeyListDlg, TheSaveDialogShowsSizesAndDatesInJapanese) {
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  {
    QFile Old(Dir.filePath(QStringLiteral("old.sim")));
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    ASSERT_TRUE(Old.resize(100));
    ASSERT_TRUE(Old.setFileTime(QDateTime(QDate(2024, 5, 1), QTime(9, 5)), QFileDevice::FileModificationTime));
  }
  TServeyListDlg Dialog(TTableMode::List);
  Dialog.Folder = Dir.path();
  PutPoint(Dialog.Table(), 1, "A", 100, 200);
  QStringList Row;
  Ui.AnswerModalAs<QFileDialog>(mvk::mrCancel, [&Row](QFileDialog& D) {
    D.show();
    auto* View = D.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(View, nullptr);
    // The file system model lists the folder in a thread of its own.
    for (int Round = 0; Round < 500 && View->model()->rowCount(View->rootIndex()) < 1; ++Round) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    ASSERT_EQ(View->model()->rowCount(View->rootIndex()), 1);
    for (int Column = 0; Column < 4; ++Column) {
      if (Column != 2) Row << View->model()->index(0, Column, View->rootIndex()).data().toString();
    }
  });
  Dialog.WriteSima();
  EXPECT_EQ(Row.join(QStringLiteral(" | ")).toStdString(), "old.sim | 100 バイト | 2024/05/01 09:05");
}

TEST(ServeyListDlg, TwoStationsOfAFieldBookOfferTheChooser) {
  mvk::TScopedScriptedUi Ui;
  TServeyListDlg Dialog(TTableMode::Traverse);
  const auto Station = Point("T2", 0, 0, 0);
  const auto Back = Point("T1", 10, 0, 0);
  Dialog.SetupTraverse(*Station, Back.get(), 8);
  AnswerFile(Ui, QString::fromStdString(FixturePath("survey/two-stations.nst")));
  Ui.AnswerModalAs<THoushaTrvDlg>(mvk::mrOk, [](THoushaTrvDlg& D) {
    ASSERT_EQ(D.List()->topLevelItemCount(), 2);
    EXPECT_EQ(D.List()->topLevelItem(1)->text(0), QStringLiteral("8"));
    D.Choose(1);
  });
  Dialog.ReadFieldBook();
  EXPECT_EQ(Dialog.Table().NamedRows(false), std::vector<int>{1});
  EXPECT_EQ(Dialog.Table().Cell(ColName, 1), "Q1");
  EXPECT_TRUE(Ui.Messages().isEmpty());  // the file names the same station and back sight
}

TEST(ServeyListDlg, TheTraverseComputesAsksForTheFieldBookAndCloses) {
  mvk::TScopedScriptedUi Ui;
  QTemporaryDir Dir;
  const auto Station = Point("T1", 1000, 2000, 10);
  const auto Back = Point("T2", 1000, 2100, 0);  // due east
  TServeyListDlg Dialog(TTableMode::Traverse);
  Dialog.SetupTraverse(*Station, Back.get(), 20);
  Dialog.FieldBookDate = "2026/12/12";
  EXPECT_EQ(Dialog.FirstNumberText(), QStringLiteral(" 20"));
  TSurveyTable& In = Dialog.Table();
  In.SetCell(ColNumber, 1, "   1");
  In.SetCell(ColName, 1, "P1");
  In.SetCell(ColX, 1, "  90.0000");
  In.SetCell(ColY, 1, " 10.000");
  In.SetCell(ColHeight, 1, "  90.0000");
  In.SetCell(ColMemo, 1, "0.000");
  EXPECT_EQ(ComputeCaption(Dialog), QStringLiteral("計算開始"));
  Dialog.ToggleResults();
  ASSERT_TRUE(Dialog.ShowingResults());
  EXPECT_EQ(ComputeCaption(Dialog), QStringLiteral("入力画面"));
  Dialog.ToggleResults();
  EXPECT_EQ(ComputeCaption(Dialog), QStringLiteral("計算実行"));
  Dialog.ToggleResults();
  // 90 + 90 degrees from north: due south.
  EXPECT_EQ(Dialog.ShownTable().Cell(ColX, 1), "    990.000");
  EXPECT_EQ(Dialog.ShownTable().Cell(ColNumber, 1), "  20");

  const QString Book = Dir.filePath(QStringLiteral("t.nst"));
  Ui.AnswerMessage(mvk::mrYes);
  AnswerFile(Ui, Book, QStringLiteral("nst"));
  Dialog.SaveAndClose();
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(Dialog.NstSaved());
  EXPECT_TRUE(FileBytes(Book).contains("D,T1,,,0,9911002,,,\r\nE,0,\r\nF,T2,,1.000,r9001,0.0000,90.0000,100.000,"));
  EXPECT_EQ(Ui.Messages().first(), QStringLiteral("トラバース入力データが保存されていません\r保存しますか"));
}

TEST(ServeyListDlg, CancellingATraverseAsksFirst) {
  mvk::TScopedScriptedUi Ui;
  TServeyListDlg Dialog(TTableMode::Traverse);
  Ui.AnswerMessage(mvk::mrNo);
  Dialog.setResult(-1);
  Dialog.reject();
  EXPECT_EQ(Dialog.result(), -1);  // No keeps the dialog
  Ui.AnswerMessage(mvk::mrIgnore);
  Dialog.reject();
  EXPECT_EQ(Dialog.result(), QDialog::Rejected);
  EXPECT_EQ(Ui.Messages(), QStringList({"データは破棄されます　よろしいですか", "データは破棄されます　よろしいですか"}));
}

TEST(ServeyListDlg, TheTableEntryHandsBackTheConfirmedRows) {
  mvk::TScopedScriptedUi Ui;
  TSurveyPointList Points;
  Points.push_back(nullptr);
  Points.push_back(Point("A", 1, 2, 3));
  Ui.AnswerModalAs<TServeyListDlg>(mvk::mrOk, [](TServeyListDlg& D) {
    EXPECT_EQ(D.windowTitle(), QStringLiteral("測点一覧表"));
    PutPoint(D.Table(), 4, "D", 4, 4);
    D.SaveAndClose();
  });
  TSurveyTableRequest Request;
  const auto Table = RunSurveyPointTable(Points, Request);
  ASSERT_TRUE(Table);
  EXPECT_EQ(Table->NamedRows(false), (std::vector<int>{1, 4}));
  EXPECT_EQ(Table->RowCount(), 5);  // the empty tail is dropped
  Ui.AnswerModal(mvk::mrCancel);
  EXPECT_FALSE(RunSurveyPointTable(Points, Request));
}

// The sort orders sit under "編集"; the traverse input offers them
// disabled.
TEST(ServeyListDlg, TheSortOrdersAreASubmenuOfEdit) {
  for (const TTableMode Mode : {TTableMode::List, TTableMode::Traverse}) {
    SCOPED_TRACE(Mode == TTableMode::List ? "list" : "traverse");
    TServeyListDlg Dialog(Mode);
    const QMenuBar* Bar = Dialog.findChild<QMenuBar*>();
    ASSERT_NE(Bar, nullptr);
    QStringList Titles;
    const QMenu* Edit = nullptr;
    for (const QAction* Title : Bar->actions()) {
      Titles << Title->text();
      if (Title->text() == QStringLiteral("編集")) Edit = Title->menu();
    }
    EXPECT_FALSE(Titles.contains(QStringLiteral("並べ替え")));
    ASSERT_NE(Edit, nullptr);
    const QAction* Sort = Edit->actions().value(0);
    ASSERT_NE(Sort, nullptr);
    ASSERT_NE(Sort->menu(), nullptr);
    EXPECT_EQ(Sort->text(), QStringLiteral("並べ替え"));
    EXPECT_EQ(Sort->isEnabled(), Mode == TTableMode::List);
    QStringList Orders;
    for (const QAction* Item : Sort->menu()->actions()) Orders << Item->text();
    EXPECT_EQ(Orders, QStringList({"測点番号順", "測点名順", "測点種別順"}));
  }
}

TEST(SurveyMarks, MarksDrawTheirOutlinesAndUnknownOnesTheDotOnly) {
  auto Draw = [](int Mark) {
    QImage Image(40, 20, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.setPen(Qt::black);
    P.setBrush(Qt::black);
    DrawServeyMark(P, QRect(0, 0, 40, 20), Mark);
    return Image;
  };
  const auto Black = [](const QImage& I, int X, int Y) { return I.pixel(X, Y) == qRgb(0, 0, 0); };
  const QImage Square = Draw(12);
  EXPECT_TRUE(Black(Square, 22, 8));   // the dot
  EXPECT_TRUE(Black(Square, 16, 2));   // the square's corner
  EXPECT_TRUE(Black(Square, 28, 14));
  EXPECT_TRUE(Black(Square, 20, 6));   // a diagonal
  EXPECT_FALSE(Black(Square, 29, 15)); // the right and bottom edges are left out
  const QImage Unknown = Draw(13);
  EXPECT_TRUE(Black(Unknown, 22, 8));
  EXPECT_FALSE(Black(Unknown, 16, 2));
  EXPECT_FALSE(Black(Draw(0), 16, 8));
  EXPECT_TRUE(Black(Draw(1), 16, 8));  // the upright cross
}
