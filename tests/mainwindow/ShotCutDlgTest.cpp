// The shortcut-key dialog as a Ctrl+click on the command pad opens it: every
// row of both grids whole within the grid, each 16 pixels high, and every
// caption readable whole, so that no two categories look alike.

#include <QApplication>
#include <QImage>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "mainwindow/CommandPad.h"
#include "mainwindow/ShotCutDlg.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

using ShotCutDialogShown = MainFormTest;

TEST_F(ShotCutDialogShown, ShowsEveryRowWholeAndEveryCaptionApart) {
  Started();
  Form->show();
  bool Looked = false;
  Ui.AnswerModalAs<TShotCutDlg>(mvk::mrCancel, [&Looked](TShotCutDlg& Dialog) {
    Dialog.show();
    QApplication::processEvents();
    std::vector<QImage> Captions;
    for (QTableWidget* Grid : {Dialog.Grid1, Dialog.Grid2}) {
      const QImage Shown = Grid->viewport()->grab().toImage();
      for (int Row = 0; Row < Grid->rowCount(); ++Row) {
        EXPECT_EQ(Grid->rowHeight(Row), 16) << "row " << Row;
        EXPECT_LE(Grid->rowViewportPosition(Row) + Grid->rowHeight(Row), Grid->viewport()->height())
            << "row " << Row << " shows whole";
        Captions.push_back(Shown.copy(Grid->visualRect(Grid->model()->index(Row, 0))));
      }
    }
    ASSERT_EQ(Captions.size(), 30u);
    for (std::size_t i = 0; i < Captions.size(); ++i) {
      for (std::size_t j = i + 1; j < Captions.size(); ++j) {
        // Grid1 holds the even buttons, Grid2 the odd ones.
        const auto Button = [](std::size_t k) { return k < 15 ? 2 * k : 2 * (k - 15) + 1; };
        EXPECT_FALSE(Captions[i] == Captions[j])
            << TMvkMenuBtn::CategoryCaption(static_cast<int>(Button(i))).toStdString() << " looks like "
            << TMvkMenuBtn::CategoryCaption(static_cast<int>(Button(j))).toStdString();
      }
    }
    Looked = true;
  });
  QTest::mouseClick(Form->MenuBtns, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
  EXPECT_TRUE(Looked) << "the dialog opened";
}

}  // namespace
