// The survey point table and the simple table driven as a user drives them:
// the dialog shown for real (exec), keys typed into whatever has the focus,
// Enter to move on, Esc to leave a cell, the menu items and the close box.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "dialoglib/MvkStringGrid.h"
#include "survey/ServeyListDlg.h"
#include "survey/SurveyGridDlg.h"
#include "tests/survey/NumberLocale.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

// What has the keyboard focus, as a key typed now would reach it.
QWidget* Focused(QWidget& Window) {
  QWidget* W = QApplication::focusWidget();
  return W ? W : Window.focusWidget();
}

void Press(QWidget& Window, Qt::Key Key) {
  QWidget* Target = Focused(Window);
  ASSERT_NE(Target, nullptr);
  QTest::keyClick(Target, Key);
  QApplication::processEvents();
}

void Type(QWidget& Window, const QString& Text) {
  for (const QChar C : Text) {
    QWidget* Target = Focused(Window);
    ASSERT_NE(Target, nullptr);
    QTest::keyClick(Target, C.toLatin1());
  }
}

// The values typed one after the other, each ended by Enter.
void TypeWithEnter(QWidget& Window, std::initializer_list<const char*> Values) {
  for (const char* V : Values) {
    Type(Window, QString::fromLatin1(V));
    Press(Window, Qt::Key_Return);
  }
}

QAction* MenuBarItem(QWidget& Window, const QString& Text) {
  for (QAction* A : Window.findChild<QMenuBar*>()->actions()) {
    if (A->text() == Text) return A;
  }
  return nullptr;
}

// Runs STEPS on the dialog once it shows, then returns what exec gave; a
// dialog still open after the steps is closed, as a failure.
int RunShown(QDialog& Dialog, const std::function<void()>& Steps) {
  QTimer::singleShot(0, &Dialog, [&Dialog, Steps] {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    Dialog.activateWindow();
    Steps();
    if (Dialog.isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      Dialog.QDialog::done(-1);
    }
  });
  return Dialog.exec();
}

// The point table as the survey command opens it over a drawing without
// survey points.
struct TOpenedTable {
  TSurveyPointList None;
  TServeyListDlg Dialog{TTableMode::List};
  TOpenedTable() {
    Dialog.SetKindNames({U("なし"), U("非表示"), U("現況点"), U("筆界点"), U("引照点"), U("図上点"), U("三角点"),
                         U("図根点"), U("中心杭"), U("幅杭")});
    Dialog.LoadPoints(None);
  }
};

// Two rows typed as a user types them into a new table: the name, X, Y and
// Enter through the rest of row 1 (its defaults fill in), then row 2.
void TypeTwoRows(QDialog& Dialog) {
  TypeWithEnter(Dialog, {"P1", "10", "20", "", "", "", "", "", "", ""});
  // The name of row 2 is proposed from row 1's; typing replaces it.
  TypeWithEnter(Dialog, {"P2", "30", "40"});
}

void ExpectTwoRows(const TSurveyTable& T) {
  EXPECT_EQ(T.NamedRows(false), (std::vector<int>{1, 2}));
  EXPECT_EQ(T.Cell(ColName, 1), "P1");
  EXPECT_EQ(T.Cell(ColX, 1), "     10.000");
  EXPECT_EQ(T.Cell(ColY, 2), "     40.000");
}

}  // namespace

// Esc leaves the cell (an open editor drops what was typed in it) and never
// closes the table: "Esc, Esc" out of a cell keeps every row typed, and
// "保存終了" takes them.
TEST(SurveyTableKeys, EscLeavesTheCellAndTheRowsStay) {
  mvk::TScopedScriptedUi Ui;
  TOpenedTable Opened;
  TServeyListDlg& Dialog = Opened.Dialog;
  const int Result = RunShown(Dialog, [&Dialog] {
    TypeTwoRows(Dialog);
    Press(Dialog, Qt::Key_Escape);
    Press(Dialog, Qt::Key_Escape);
    EXPECT_TRUE(Dialog.isVisible());
    // In an open editor Esc takes back what was typed there.
    Type(Dialog, QStringLiteral("5"));
    EXPECT_TRUE(Dialog.Grid()->Typing());
    Press(Dialog, Qt::Key_Escape);
    EXPECT_FALSE(Dialog.Grid()->Typing());
    Press(Dialog, Qt::Key_Escape);
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_EQ(Dialog.Table().Cell(ColHeight, 2), "");
    MenuBarItem(Dialog, QStringLiteral("保存終了"))->trigger();
  });
  EXPECT_EQ(Result, QDialog::Accepted);
  ExpectTwoRows(Dialog.ShownTable());
  EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join('|').toStdString();
}

// "取消終了" and the close box throw typed rows away only when the user
// says so; a table left as it opened closes without a question.
TEST(SurveyTableKeys, ClosingWithTypedRowsAsksFirst) {
  const QString Question = QStringLiteral("データは破棄されます　よろしいですか");
  for (const bool CloseBox : {false, true}) {
    SCOPED_TRACE(CloseBox ? "the close box" : "取消終了");
    mvk::TScopedScriptedUi Ui;
    TOpenedTable Opened;
    TServeyListDlg& Dialog = Opened.Dialog;
    const int Result = RunShown(Dialog, [&] {
      const auto Close = [&] {
        if (CloseBox) {
          Dialog.close();
        } else {
          MenuBarItem(Dialog, QStringLiteral("取消終了"))->trigger();
        }
        QApplication::processEvents();
      };
      TypeTwoRows(Dialog);
      Ui.AnswerMessage(mvk::mrNo);
      Close();
      EXPECT_TRUE(Dialog.isVisible());
      Ui.AnswerMessage(mvk::mrIgnore);
      Close();
    });
    EXPECT_EQ(Result, QDialog::Rejected);
    EXPECT_EQ(Ui.Messages(), QStringList({Question, Question}));
  }
  mvk::TScopedScriptedUi Ui;
  TOpenedTable Opened;
  TServeyListDlg& Unchanged = Opened.Dialog;
  EXPECT_EQ(RunShown(Unchanged, [&Unchanged] { Unchanged.close(); }), QDialog::Rejected);
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

// The ▼ button stands at the current cell of the mark, kind, sign and
// digits columns only, wherever Enter takes the cursor, and opens the list
// of the column it stands in.
TEST(SurveyTableKeys, TheMarkButtonFollowsTheCursor) {
  mvk::TScopedScriptedUi Ui;
  TOpenedTable Opened;
  TServeyListDlg& Dialog = Opened.Dialog;
  RunShown(Dialog, [&Dialog] {
    TSurveyGridView& Grid = *Dialog.Grid();
    TypeWithEnter(Dialog, {"P1", "10", "20", ""});
    for (int Col = ColMark; Col <= ColDigits; ++Col) {
      SCOPED_TRACE(Col);
      ASSERT_EQ(Grid.CurrentCell().Col, Col);
      const bool Listed = Col == ColMark || Col == ColKind || Col == ColSign || Col == ColDigits;
      EXPECT_EQ(Grid.MarkButton()->isVisible(), Listed);
      if (Listed) {
        const QRect Cell = Grid.visualRect(Grid.currentIndex());
        EXPECT_TRUE(Cell.contains(Grid.MarkButton()->geometry().center())) << "at the current cell";
        // A click on it opens the list of this column.
        QStringList Shown;
        QTimer::singleShot(0, &Grid, [&Shown] {
          auto* List = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          if (List == nullptr) return;
          for (QAction* A : List->actions()) Shown << A->text();
          List->close();
        });
        QTest::mouseClick(Grid.MarkButton(), Qt::LeftButton);
        EXPECT_EQ(Shown, Grid.ChoiceItems(Col));
      }
      Press(Dialog, Qt::Key_Return);
    }
    Dialog.SaveAndClose();
  });
}

// Under a decimal-comma locale the table reads typed numbers as every
// field of the program reads them: the point is taken, and the cell holds
// the number with a point, as every survey file writes it; a comma is no
// decimal point, and is refused once, with the table's message.
TEST(SurveyTableKeys, UnderADecimalCommaLocaleThePointIsTakenAndACommaRefused) {
  const TNumberLocale Comma = TNumberLocale::Comma();
  if (!Comma.Active()) GTEST_SKIP() << "no decimal-comma locale is installed (scripts/setup.sh installs de_DE.UTF-8)";
  mvk::TScopedScriptedUi Ui;
  TOpenedTable Opened;
  TServeyListDlg& Dialog = Opened.Dialog;
  RunShown(Dialog, [&Dialog, &Ui] {
    TypeWithEnter(Dialog, {"P1", "100.5", "100.5", "1.25"});
    EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join('|').toStdString();
    Ui.AnswerMessage(mvk::mrOk);
    TypeWithEnter(Dialog, {"", "", "", "", "", "", "P2", "100,5"});
    EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("入力値が不正です")});
    // Row 2 completed, as saving asks.
    TypeWithEnter(Dialog, {"7", "8"});
    Dialog.SaveAndClose();
  });
  EXPECT_EQ(Dialog.ShownTable().Cell(ColX, 1), "    100.500");
  EXPECT_EQ(Dialog.ShownTable().Cell(ColY, 1), "    100.500");
  EXPECT_EQ(Dialog.ShownTable().Cell(ColHeight, 1), "   1.250");
  EXPECT_EQ(Dialog.ShownTable().Cell(ColX, 2), "      7.000");
}

// The simple table holds what the user typed: Esc leaves a cell but not
// the window, and the close box asks before the cells are gone.
TEST(SurveyTableKeys, TheSimpleTableKeepsItsCellsOnEsc) {
  mvk::TScopedScriptedUi Ui;
  TSurveyGridDlg Dialog;
  Dialog.SetupSimpleTable(QPoint(5, 4));
  const int Result = RunShown(Dialog, [&] {
    Dialog.SurveyGrid->setFocus();
    Dialog.SurveyGrid->setCurrentCell(1, 1);
    TypeWithEnter(Dialog, {"abc", "12"});
    Press(Dialog, Qt::Key_Escape);
    Press(Dialog, Qt::Key_Escape);
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_EQ(Dialog.SurveyGrid->Cell(1, 1), QStringLiteral("abc"));
    Ui.AnswerMessage(mvk::mrNo);
    Dialog.close();
    EXPECT_TRUE(Dialog.isVisible());
    Ui.AnswerMessage(mvk::mrIgnore);
    Dialog.close();
  });
  EXPECT_EQ(Result, QDialog::Rejected);
  EXPECT_EQ(Ui.Messages().size(), 2);
  // An empty simple table and the result tables close at once.
  TSurveyGridDlg Empty;
  Empty.SetupSimpleTable(QPoint(2, 2));
  EXPECT_EQ(RunShown(Empty, [&Empty] { Empty.close(); }), QDialog::Rejected);
  TSurveyGridDlg Result0;
  EXPECT_EQ(RunShown(Result0, [&Result0] { Press(Result0, Qt::Key_Escape); }), QDialog::Rejected);
  EXPECT_EQ(Ui.Messages().size(), 2);
}
