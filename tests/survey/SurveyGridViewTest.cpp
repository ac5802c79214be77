// The table's grid: checks when the cursor leaves a cell, Enter moves,
// the mark button's choice lists and the row marks by clicks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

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
