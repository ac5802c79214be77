// The table's grid: checks when the cursor leaves a cell, Enter moves,
// the mark button's choice lists and the row marks by clicks; values typed
// into the real grid with keys and clicks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "survey/ServeyListDlg.h"
#include "survey/SurveyGridView.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

struct TGridFixture {
  TSurveyTable Table;
  TSurveyGridModel Model{&Table, true};
  TSurveyGridView View;
  TGridFixture() {
    View.SetSurveyModel(&Model);
    View.resize(700, 300);
    View.show();
  }
  QModelIndex Cell(int Col, int Row) const { return Model.index(Row - 1, Col); }
};

}  // namespace

TEST(SurveyGridView, LeavingACellChecksItAndABadValueKeepsTheCursor) {
  mvk::TScopedScriptedUi Ui;
  TGridFixture F;
  F.Table.SetCell(ColName, 1, "A");
  F.Table.SetCell(ColX, 1, "12.5");
  F.View.GoTo({ColX, 1});
  F.View.setCurrentIndex(F.Cell(ColY, 1));
  EXPECT_EQ(F.Table.Cell(ColX, 1), "     12.500");
  F.Table.SetCell(ColY, 1, "abc");
  Ui.AnswerMessage(mvk::mrOk);
  F.View.setCurrentIndex(F.Cell(ColHeight, 1));
  QApplication::processEvents();
  EXPECT_EQ(F.View.CurrentCell().Col, ColY);
  EXPECT_EQ(Ui.Messages(), QStringList({"入力値が不正です"}));
}

TEST(SurveyGridView, EnterMovesRightAndTheNameIsProposed) {
  TGridFixture F;
  F.Table.SetCell(ColName, 1, "P9");
  F.View.GoTo({ColName, 1});
  QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&F.View, &Enter);
  EXPECT_EQ(F.View.CurrentCell().Col, ColX);
  F.View.setCurrentIndex(F.Cell(ColName, 2));
  EXPECT_EQ(F.Table.Cell(ColName, 2), "P10");
  EXPECT_EQ(F.Table.Cell(ColNumber, 2), "   2");
}

TEST(SurveyGridView, TheMarkButtonWritesTheChoiceIntoTheSelectedBlock) {
  TGridFixture F;
  F.View.GoTo({ColName, 1});
  EXPECT_FALSE(F.View.MarkButton()->isVisible());
  F.View.setCurrentIndex(F.Cell(ColMark, 2));
  EXPECT_TRUE(F.View.MarkButton()->isVisible());
  F.View.selectionModel()->select(QItemSelection(F.Cell(ColMark, 2), F.Cell(ColMark, 4)), QItemSelectionModel::Select);
  F.View.ApplyChoice(12);
  for (int Row = 2; Row <= 4; ++Row) EXPECT_EQ(F.Table.Cell(ColMark, Row), "12");
  EXPECT_EQ(F.Table.Cell(ColMark, 5), "");
  F.View.setCurrentIndex(F.Cell(ColSign, 3));
  F.View.ApplyChoice(1);
  EXPECT_EQ(F.Table.Cell(ColSign, 3), U("木杭"));
  EXPECT_EQ(F.View.ChoiceItems(ColDigits).size(), 4);
}

// ---- typing into the real grid ------------------------------------------

namespace {

// Catches Qt's warnings while a test types, so that a commit from an editor
// the view no longer has is a failure rather than a line in the log.
class TQtWarnings {
 public:
  TQtWarnings() {
    Caught().clear();
    Previous = qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Text) {
      if (Type != QtDebugMsg && Type != QtInfoMsg) Caught() << Text;
    });
  }
  ~TQtWarnings() { qInstallMessageHandler(Previous); }
  static QStringList& Caught() {
    static QStringList List;
    return List;
  }

 private:
  QtMessageHandler Previous;
};

enum class TLeave { Enter, Tab, ClickBelow };

// A grid with a named first row whose keyboard input goes where a user's
// would: to the grid, and to a cell's editor once typing has opened it.
struct TTypingFixture : TGridFixture {
  TTypingFixture() {
    PutPoint(Table, 1, "A", 10.5, 20.25);
    Table.SetCell(ColX, 1, "     12.103");
    View.Reload();
    View.activateWindow();
    View.setFocus();
  }
  // The open editor of the current cell, else the grid.
  QWidget* Focused() {
    QWidget* Editor = View.indexWidget(View.currentIndex());
    return Editor ? Editor : &View;
  }
  void Type(const QString& Text) {
    for (const QChar C : Text) QTest::keyClick(Focused(), C.toLatin1());
  }
  void Press(Qt::Key Key) { QTest::keyClick(Focused(), Key); }
  void ClickCell(int Col, int Row) {
    QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::NoModifier, View.visualRect(Cell(Col, Row)).center());
  }
  void Leave(TLeave How) {
    if (How == TLeave::Enter) Press(Qt::Key_Return);
    if (How == TLeave::Tab) Press(Qt::Key_Tab);
    if (How == TLeave::ClickBelow) ClickCell(ColName, 2);
    QApplication::processEvents();
  }
  // An editor is open on the current cell.
  bool Editing() const { return View.indexWidget(View.currentIndex()) != nullptr; }
};

}  // namespace

// Each way of leaving a typed cell keeps the typed value (in the column's
// format), whether the cell was empty or held another value, and the cursor
// goes where that way leads.
TEST(SurveyGridTyping, EveryConfirmedCellKeepsWhatWasTyped) {
  struct TCase {
    int Col;
    const char* Typed;
    TLeave How;
    const char* Kept;
    TCellPos Then;
  } Cases[] = {
      {ColHeight, "5.5", TLeave::Enter, "   5.500", {ColMark, 1}},
      {ColHeight, "5.5", TLeave::Tab, "   5.500", {ColMark, 1}},
      {ColHeight, "5.5", TLeave::ClickBelow, "   5.500", {ColName, 2}},
      {ColX, "12.345", TLeave::Enter, "     12.345", {ColY, 1}},
      {ColX, "12.345", TLeave::Tab, "     12.345", {ColY, 1}},
      {ColX, "12.345", TLeave::ClickBelow, "     12.345", {ColName, 2}},
      {ColY, "-7", TLeave::Enter, "     -7.000", {ColHeight, 1}},
      {ColMemo, "abc", TLeave::Enter, "abc", {ColDigits, 1}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "column " << C.Col << " typed " << C.Typed << " left by "
                                    << static_cast<int>(C.How));
    mvk::TScopedScriptedUi Ui;
    TQtWarnings Warnings;
    TTypingFixture F;
    F.View.GoTo({C.Col, 1});
    F.Type(QString::fromLatin1(C.Typed));
    ASSERT_TRUE(F.Editing()) << "typing opens the cell's editor";
    F.Leave(C.How);
    EXPECT_EQ(F.Table.Cell(C.Col, 1), C.Kept);
    EXPECT_EQ(F.View.CurrentCell().Col, C.Then.Col);
    EXPECT_EQ(F.View.CurrentCell().Row, C.Then.Row);
    EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(TQtWarnings::Caught().isEmpty()) << TQtWarnings::Caught().join(QLatin1Char('|')).toStdString();
  }
}

// Enter after a value the column refuses says why, keeps the cursor in the
// cell and opens its editor again on the refused text.
TEST(SurveyGridTyping, ARefusedValueKeepsTheCursorWithItsEditorOpen) {
  mvk::TScopedScriptedUi Ui;
  TQtWarnings Warnings;
  TTypingFixture F;
  F.View.GoTo({ColX, 1});
  F.Type(QStringLiteral("1x"));
  Ui.AnswerMessage(mvk::mrOk);
  F.Leave(TLeave::Enter);
  EXPECT_EQ(Ui.Messages(), QStringList({"入力値が不正です"}));
  EXPECT_EQ(F.View.CurrentCell().Col, ColX);
  ASSERT_TRUE(F.Editing());
  auto* Editor = qobject_cast<QLineEdit*>(F.Focused());
  ASSERT_NE(Editor, nullptr);
  EXPECT_EQ(Editor->text(), QStringLiteral("1x"));
  // Putting the refused text right in its editor.
  F.Press(Qt::Key_End);
  F.Press(Qt::Key_Backspace);
  F.Leave(TLeave::Enter);
  EXPECT_EQ(F.Table.Cell(ColX, 1), "      1.000");
  EXPECT_EQ(F.View.CurrentCell().Col, ColY);
  EXPECT_TRUE(TQtWarnings::Caught().isEmpty()) << TQtWarnings::Caught().join(QLatin1Char('|')).toStdString();
}

// A value typed into a row without a name is refused once, and the cursor
// goes to the name (no second message about a missing value).
TEST(SurveyGridTyping, AValueWithoutANameSendsTheCursorToTheName) {
  mvk::TScopedScriptedUi Ui;
  TTypingFixture F;
  F.View.GoTo({ColX, 3});
  F.Type(QStringLiteral("4"));
  Ui.AnswerMessage(mvk::mrOk);
  F.Leave(TLeave::Enter);
  EXPECT_EQ(Ui.Messages(), QStringList({"先に測点名を入れておいてください。"}));
  EXPECT_EQ(F.Table.Cell(ColX, 3), "");
  EXPECT_EQ(F.View.CurrentCell().Col, ColName);
  EXPECT_EQ(F.View.CurrentCell().Row, 3);
}

// "保存終了" chosen while a value is still in its editor keeps the value:
// the menu takes no focus from the grid, so nothing else would commit it.
TEST(SurveyGridTyping, SavingWithAnOpenEditorKeepsItsValue) {
  mvk::TScopedScriptedUi Ui;
  TServeyListDlg Dialog(TTableMode::List);
  PutPoint(Dialog.Table(), 1, "A", 1, 2);
  Dialog.Grid()->Reload();
  Dialog.show();
  Dialog.activateWindow();
  Dialog.Grid()->setFocus();
  Dialog.Grid()->GoTo({ColHeight, 1});
  QTest::keyClicks(Dialog.Grid(), QStringLiteral("8"));
  QWidget* Editor = Dialog.Grid()->indexWidget(Dialog.Grid()->currentIndex());
  ASSERT_NE(Editor, nullptr);
  QTest::keyClicks(Editor, QStringLiteral(".25"));
  Dialog.SaveAndClose();
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Dialog.Table().Cell(ColHeight, 1), "   8.250");
}

namespace {

// The columns of IMAGE that hold a dark pixel.
std::vector<int> DarkColumns(const QImage& Image) {
  std::vector<int> Columns;
  for (int X = 0; X < Image.width(); ++X) {
    for (int Y = 0; Y < Image.height(); ++Y) {
      if (qGray(Image.pixel(X, Y)) < 128) {
        Columns.push_back(X);
        break;
      }
    }
  }
  return Columns;
}

}  // namespace

// A two-digit mark number stays whole: the mark begins right of it and ends
// inside its cell. A digits cell shows its name alone.
TEST(SurveyGridView, AMarkBeginsAfterItsNumberAndDigitsShowTheirName) {
  TGridFixture F;
  for (const char* Number : {"1", "9", "12", "13"}) {
    SCOPED_TRACE(Number);
    F.Table.SetCell(ColName, 1, "A");
    F.Table.SetCell(ColMark, 1, Number);
    F.Table.SetCell(ColMemo, 1, Number);
    F.Table.SetCell(ColDigits, 1, "2");
    F.View.Reload();
    F.View.setCurrentIndex(F.Cell(ColName, 1));
    QApplication::processEvents();
    EXPECT_EQ(F.Cell(ColDigits, 1).data().toString(), QStringLiteral("2桁"));
    const auto Grab = [&F](int Col) {
      return F.View.viewport()->grab(F.View.visualRect(F.Cell(Col, 1)).adjusted(0, 0, -1, -1)).toImage();
    };
    const QImage Plain = Grab(ColMemo);
    const QImage Marked = Grab(ColMark);
    const std::vector<int> Text = DarkColumns(Plain);
    ASSERT_FALSE(Text.empty());
    const std::vector<int> All = DarkColumns(Marked);
    ASSERT_GT(All.size(), Text.size());
    // Left of the mark the cell shows the number exactly as a plain cell.
    for (int X = 0; X <= Text.back() + 1; ++X) {
      for (int Y = 0; Y < Plain.height(); ++Y) ASSERT_EQ(Plain.pixel(X, Y), Marked.pixel(X, Y)) << X << "," << Y;
    }
    EXPECT_LT(All.back(), Marked.width() - 1);
  }
}
