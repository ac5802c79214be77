// The duplicate-line dialog: a run deletes, counts and reports, and waits
// for a changed condition before it can run again. The layer clean-up
// dialog: its pen panels, clicked as a user clicks them, choose what moves.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "mainwindow/panels/BtnsPanel.h"

#include "operations/CleanUpDlg.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class CleanUpDlgTest : public OperationsTest {};

TEST_F(CleanUpDlgTest, ARunReportsItsCountAndWaitsForAChangedCondition) {
  PutLine({1, 1}, {5, 1});
  PutLine({1, 1}, {5, 1});
  PutLine({1, 1}, {5, 1});
  TDoubleLineDelDlg Dialog(Host.Model, {});
  int Reported = 0;
  Dialog.OnChanged = [&](int Deleted) { Reported += Deleted; };
  Ui.AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk);
  Dialog.StartBtn->click();
  EXPECT_EQ(Reported, 2);
  EXPECT_EQ(Dialog.DelCountLabel->text(), QStringLiteral("2"));
  EXPECT_EQ(Dialog.DeletedCount(), 2);
  EXPECT_FALSE(Dialog.StartBtn->isEnabled());
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("チェック完了")});
  Dialog.LTypeStateRG->button(1)->click();
  EXPECT_TRUE(Dialog.StartBtn->isEnabled());
  // Nothing left to delete: no change reported, the count stays.
  Dialog.StartBtn->click();
  EXPECT_EQ(Reported, 2);
  EXPECT_EQ(Dialog.DeletedCount(), 2);
  EXPECT_TRUE(Dialog.Conditions().OtherLineTypes);
}

// What the dialog says on its face: the deletion cannot be taken back.
TEST_F(CleanUpDlgTest, TheFaceWarnsThatDeletionCannotBeUndone) {
  TDoubleLineDelDlg Dialog(Host.Model, {});
  QStringList Shown;
  for (const QLabel* Label : Dialog.findChildren<QLabel*>()) Shown << Label->text();
  for (const char* Text : {"指定した条件にマッチする重複線を消去します。", "重複線は先に書かれた線を消去します。",
                           "チェックの対象となる線数によっては時間がかかる場合もあります。", "消去数:",
                           "消去は取り消せません"}) {
    EXPECT_TRUE(Shown.contains(QString::fromUtf8(Text))) << Text;
  }
}

class LayerArrangeDlgTest : public OperationsTest {
 protected:
  TMvkDot* PutDot(uint8_t Colour) {
    auto Dot = std::make_unique<TMvkDot>(TFPoint{1, 1}, 0, Colour, stNormal, 1, 0);
    TMvkDot* Raw = Dot.get();
    Doc(lkDots).InsertInLayer(0, 1, std::move(Dot));
    return Raw;
  }
  TMvkArc* PutArcOf(uint8_t Colour, uint8_t LineType) {
    auto Arc = std::make_unique<TMvkArc>(TFPoint{5, 5}, 0, 0.0f, 3.0f, 0.0f, 1.0f, 2.0f, LineType, Colour, 0, 1, 0);
    TMvkArc* Raw = Arc.get();
    Doc(lkArcs).InsertInLayer(0, 1, std::move(Arc));
    return Raw;
  }
  // A user's click: it lands on the button only where the dialog shows it
  // (a panel laid out with no room hides its buttons, shown or not).
  static void Click(QDialog& Dialog, QToolButton* Button) {
    ASSERT_NE(Button, nullptr);
    const QPoint At = Button->rect().center();
    ASSERT_EQ(Dialog.childAt(Button->mapTo(&Dialog, At)), Button) << Button->accessibleName().toStdString();
    QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, At);
  }
};

TEST_F(LayerArrangeDlgTest, ThePenPanelsChooseThePointColourAndTheLinesColourAndType) {
  TMvkDot* Colour2 = PutDot(2);
  TMvkDot* Colour3 = PutDot(3);
  PutArcOf(2, 3);
  PutArcOf(2, 1);
  TLayerArrangeSetup Setup;  // every layer searchable, layer 0 written to
  TLayerArrangeDlg Dialog(Host.Model, Setup);
  Dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
  EXPECT_FALSE(Dialog.DBtnsP->LineTypeButton(1)->isVisible()) << "the point panel chooses a colour only";
  EXPECT_FALSE(Dialog.DBtnsP->ColorButton(TBtnsPanel::kTempPointIndex)->isVisible());

  Click(Dialog, Dialog.DBtnsP->ColorButton(2));
  Dialog.KindChecks[lkDots]->setChecked(true);
  Dialog.OKBtn->click();
  EXPECT_EQ(Doc(lkDots).LayerCount(0, 0), 1);
  EXPECT_EQ(IndexOf(lkDots, Colour2), -1);
  EXPECT_NE(IndexOf(lkDots, Colour3), -1);

  Click(Dialog, Dialog.PenBtnsP->ColorButton(2));
  Click(Dialog, Dialog.PenBtnsP->LineTypeButton(3));
  Dialog.KindChecks[lkArcs]->setChecked(true);
  Dialog.OKBtn->click();
  ASSERT_EQ(Doc(lkArcs).LayerCount(0, 0), 1);
  const TMvkData& Moved = *Doc(lkArcs).Item(Doc(lkArcs).LayerStart(0, 0));
  EXPECT_EQ(Moved.Color, 2);
  EXPECT_EQ(Moved.LineType, 3);
  EXPECT_EQ(Doc(lkArcs).LayerCount(0, 1), 1) << "the type 1 arc stays";
}

// The text-kind boxes read as the dialog prints them: full-width digits up
// to nine, then "f・10".
TEST_F(LayerArrangeDlgTest, TheTextKindBoxesReadTheirKinds) {
  TLayerArrangeSetup Setup;
  TLayerArrangeDlg Dialog(Host.Model, Setup);
  const char* const Expected[] = {"f・１", "f・２", "f・３", "f・４", "f・５",
                                  "f・６", "f・７", "f・８", "f・９", "f・10"};
  for (int Kind = 1; Kind <= 10; ++Kind) {
    ASSERT_NE(Dialog.TextKindChecks[static_cast<std::size_t>(Kind)], nullptr);
    EXPECT_EQ(Dialog.TextKindChecks[static_cast<std::size_t>(Kind)]->text(), QString::fromUtf8(Expected[Kind - 1]))
        << Kind;
  }
  EXPECT_EQ(Dialog.AllCB->text(), QStringLiteral("全ての文字"));
}

TEST_F(LayerArrangeDlgTest, TheGridShowsWhatEachLayerHoldsAfterEveryRun) {
  PutDot(2);
  TLayerArrangeSetup Setup;
  TLayerArrangeDlg Dialog(Host.Model, Setup);
  const auto Shapes = [&Dialog](int Layer) { return Dialog.LayerGrid->HasLayerFlag(Layer, lfShape); };
  EXPECT_TRUE(Shapes(1));
  EXPECT_FALSE(Shapes(0));
  Dialog.DBtnsP->SetColorNo(2);
  Dialog.KindChecks[lkDots]->setChecked(true);
  Dialog.OKBtn->click();
  ASSERT_EQ(Doc(lkDots).LayerCount(0, 0), 1);
  EXPECT_TRUE(Shapes(0)) << "the layer the point moved to";
  EXPECT_FALSE(Shapes(1)) << "the layer it left, empty now";
}

}  // namespace
