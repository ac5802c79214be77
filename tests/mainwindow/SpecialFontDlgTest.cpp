// The one-point font dialog: what it shows of a text kind and a style, the
// size and pen checks, the result it hands back, and the property panel's
// font button, which restyles the picked text as one undo step and leaves
// text and one-point font alone when cancelled.

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/dialogs/SpecialFontDlg.h"
#include "mainwindow/panels/PropertyPanel.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

const QStringList kFaces{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝"),
                         QStringLiteral("ＭＳ Ｐ明朝")};

TCharSet Kind(uint8_t Color, int16_t Height, int16_t Width, int16_t Spacing, const QString& Face) {
  TCharSet K;
  K.Color = Color;
  K.Height = Height;
  K.Width = Width;
  K.Spacing = Spacing;
  K.FontName = mvk::QStringToCp932(Face);
  return K;
}

// Entry 0 the own style, entry k the kind f.k, with recognisable sizes.
std::array<TCharSet, 13> KindTable() {
  std::array<TCharSet, 13> T{};
  T[0] = Kind(2, 35, 30, 5, kFaces[1]);
  for (int k = 1; k < 13; ++k) {
    T[static_cast<std::size_t>(k)] = Kind(static_cast<uint8_t>(k % 11), static_cast<int16_t>(20 + k * 5),
                                          static_cast<int16_t>(20 + k * 4), static_cast<int16_t>(k), kFaces[2]);
  }
  return T;
}

class SpecialFontDlgTest : public ::testing::Test {
 protected:
  // Leaving a box the way the user does: typed, then the focus goes.
  static void Type(QLineEdit* Box, const QString& Text) {
    Box->setText(Text);
    Box->setModified(true);
  }
  mvk::TScopedScriptedUi Ui;
  TSpecialFontDlg Dlg{nullptr, kFaces};
  std::array<TCharSet, 13> Table = KindTable();
};

TEST_F(SpecialFontDlgTest, ShowsTheKindAndTheStyleItIsGiven) {
  Dlg.Setup(3, false, Table);
  EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("ワンポイント　フォントの設定"));
  EXPECT_EQ(Dlg.ComboBox1->currentText(), QStringLiteral("f.3"));
  EXPECT_EQ(Dlg.Edit1->text(), QStringLiteral("2"));  // the pen of entry 0
  EXPECT_EQ(Dlg.Edit2->text(), QStringLiteral(" 3.5"));
  EXPECT_EQ(Dlg.Edit3->text(), QStringLiteral(" 3.2"));
  EXPECT_EQ(Dlg.Edit4->text(), QStringLiteral(" 0.3"));
  EXPECT_EQ(Dlg.ListBox1->currentItem()->text(), kFaces[2]);
  EXPECT_FALSE(Dlg.ComboBox1->isHidden());
  EXPECT_EQ(Dlg.height() + 27, TSpecialFontDlg::FullHeight);

  struct Case {
    uint8_t Flags;
    int Row;
    bool Frame, Underline;
  };
  for (const Case& C : {Case{0, 0, false, false}, Case{1, 2, false, false}, Case{2, 1, false, false},
                        Case{3 | 4 | 8, 3, true, true}}) {
    SCOPED_TRACE(C.Flags);
    Dlg.SetStyle(C.Flags, C.Flags != 0, C.Flags & 1);
    EXPECT_EQ(Dlg.ListBox2->currentRow(), C.Row);
    EXPECT_EQ(Dlg.CheckBox1->isChecked(), C.Frame);
    EXPECT_EQ(Dlg.CheckBox2->isChecked(), C.Underline);
    EXPECT_EQ(Dlg.CheckBox3->isChecked(), (C.Flags & 1) == 1);
    EXPECT_EQ(Dlg.RadioButton1->isChecked(), C.Flags != 0);
    EXPECT_EQ(Dlg.Style, C.Flags);
  }
  // "斜体" clears bold and sets italic.
  Dlg.ListBox2->setCurrentRow(1);
  EXPECT_EQ(Dlg.Style, 2 | 4 | 8);

  // The one-point layout: own style, kind row hidden; a face not in the
  // list shows the first face.
  Table[0].FontName = "Nowhere";
  Dlg.Setup(5, true, Table);
  EXPECT_EQ(Dlg.ComboBox1->currentIndex(), 0);
  EXPECT_TRUE(Dlg.ComboBox1->isHidden());
  EXPECT_TRUE(Dlg.RadioButton1->isHidden());
  EXPECT_EQ(Dlg.height() + 27, TSpecialFontDlg::OnePointHeight);
}

TEST_F(SpecialFontDlgTest, ChangeTestAndTheSettingsHandedBack) {
  Dlg.Setup(0, false, Table);
  Dlg.SetStyle(0, false, 0);
  EXPECT_FALSE(Dlg.IsChanged());
  Dlg.RadioButton1->click();
  EXPECT_TRUE(Dlg.IsChanged());
  EXPECT_EQ(Dlg.SampleFace(), QLatin1Char('@') + kFaces[1]);

  // Own style: sizes rounded half to even, the face written.
  Dlg.Edit1->setText(QStringLiteral("6"));
  Dlg.Edit2->setText(QStringLiteral("2.25"));
  Dlg.Edit3->setText(QStringLiteral("4"));
  Dlg.Edit4->setText(QStringLiteral("0.0"));
  Dlg.ListBox1->setCurrentRow(0);
  TCharSet Target = Table[7];
  EXPECT_EQ(Dlg.GetSettings(Target), 0);
  EXPECT_EQ(Target.Color, 6);
  EXPECT_EQ(Target.Height, 22);
  EXPECT_EQ(Target.Width, 40);
  EXPECT_EQ(Target.Spacing, 0);
  EXPECT_EQ(mvk::Cp932ToQString(Target.FontName), kFaces[0]);
  // A size pasted as no number keeps the one before.
  Dlg.Edit2->setText(QStringLiteral("nan"));
  Dlg.Edit3->setText(QStringLiteral("inf"));
  EXPECT_EQ(Dlg.GetSettings(Target), 0);
  EXPECT_EQ(Target.Height, 22);
  EXPECT_EQ(Target.Width, 40);

  // A text kind: only the pen is written.
  Dlg.ComboBox1Change(3);
  Dlg.ComboBox1->setCurrentIndex(3);
  EXPECT_EQ(Dlg.Edit2->text(), QStringLiteral(" 3.5"));
  EXPECT_EQ(Dlg.Style, 0);
  Target = Table[7];
  EXPECT_EQ(Dlg.GetSettings(Target), 3);
  EXPECT_EQ(Target.Color, 3);
  EXPECT_EQ(Target.Height, Table[7].Height);
  EXPECT_EQ(Target.FontName, Table[7].FontName);
}

TEST_F(SpecialFontDlgTest, SizeBoxesAreCheckedOnLeaving) {
  struct Case {
    QLineEdit* Box;
    const char* Typed;
    const char* Shown;
    const char* Message;  // null: none
  };
  Dlg.Setup(4, false, Table);
  const Case Cases[] = {
      {Dlg.Edit2, "100", "99.9", "message: 上限値は９９．９です"},
      {Dlg.Edit3, "0.4", " 0.5", "message: 下限値は０．５です"},
      {Dlg.Edit4, "0.0", " 0.0", nullptr},
      {Dlg.Edit2, "1.2.3", " 3.5", "message: 無効な数値です:1.2.3"},  // entry 0's height
      {Dlg.Edit3, "7", " 7.0", nullptr},
      {Dlg.Edit2, "nan", " 3.5", "message: 無効な数値です:nan"},
      {Dlg.Edit4, "-inf", " 0.5", "message: 無効な数値です:-inf"},  // entry 0's spacing
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Typed);
    Dlg.ComboBox1->setCurrentIndex(4);
    Ui.ClearCalls();
    if (C.Message != nullptr) Ui.AnswerMessage(mvk::mrOk);
    Type(C.Box, QString::fromUtf8(C.Typed));
    Dlg.Edit2Exit(C.Box);
    EXPECT_EQ(C.Box->text(), QString::fromUtf8(C.Shown));
    EXPECT_EQ(Dlg.ComboBox1->currentIndex(), 0);  // the text's own style now
    EXPECT_EQ(Ui.Transcript(), C.Message ? QStringList{QString::fromUtf8(C.Message)} : QStringList{});
  }
}

// Pens past the colour table and kinds the dialog has no entry for never
// reach a table index (the sanitizers watch every case).
TEST_F(SpecialFontDlgTest, OutOfRangePensAndKindsAreRefused) {
  for (int Index : {11, 12, 100, 103, -1}) {
    SCOPED_TRACE(Index);
    Dlg.Setup(Index, false, Table);
    EXPECT_EQ(Dlg.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(Dlg.Edit2->text(), QStringLiteral(" 3.5"));
  }
  for (const char* Pen : {"16", "66", "."}) {
    SCOPED_TRACE(Pen);
    Ui.ClearCalls();
    Dlg.Edit1->setText(QString::fromUtf8(Pen));
    TCharSet Target;
    Dlg.GetSettings(Target);
    EXPECT_EQ(Target.Color, 2) << "entry 0's pen, not the number typed";
    Ui.AnswerMessage(mvk::mrOk);
    Dlg.Edit1Exit();
    EXPECT_EQ(Ui.Transcript(), QStringList{QStringLiteral("message: 無効な数値です:") + QString::fromUtf8(Pen)});
    EXPECT_EQ(Dlg.Edit1->text(), QStringLiteral("2"));
  }
  // A pen out of range in entry 0 itself falls back to the last pen.
  Table[0].Color = 66;
  Dlg.Setup(0, false, Table);
  TCharSet Target;
  Dlg.GetSettings(Target);
  EXPECT_EQ(Target.Color, TSpecialFontDlg::MaxPen);
}

TEST_F(SpecialFontDlgTest, KeyFilters) {
  Dlg.Setup(0, false, Table);
  struct Case {
    QLineEdit* Box;
    int Key;
    QString Text;
    bool Kept;
  };
  const Case Cases[] = {
      {Dlg.Edit1, Qt::Key_6, QStringLiteral("6"), true},
      {Dlg.Edit1, Qt::Key_7, QStringLiteral("7"), false},
      {Dlg.Edit1, Qt::Key_Period, QStringLiteral("."), true},
      {Dlg.Edit2, Qt::Key_9, QStringLiteral("9"), true},
      {Dlg.Edit2, Qt::Key_A, QStringLiteral("a"), false},
      {Dlg.Edit3, Qt::Key_Backspace, QStringLiteral("\b"), false},
      {Dlg.Edit1, Qt::Key_Backspace, QStringLiteral("\b"), false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text.toStdString());
    C.Box->setText(QStringLiteral("1"));
    C.Box->end(false);
    Ui.ClearCalls();
    QKeyEvent Press(QEvent::KeyPress, C.Key, Qt::NoModifier, C.Text);
    QCoreApplication::sendEvent(C.Box, &Press);
    EXPECT_EQ(C.Box->text(), C.Kept ? QStringLiteral("1") + C.Text : QStringLiteral("1"));
    EXPECT_EQ(Ui.BeepCount(), C.Kept ? 0 : 1);
  }
}

// Tab and Esc are the dialog's: Tab goes on from every box (a changed size
// is checked on the way), Esc cancels, and neither beeps.
TEST_F(SpecialFontDlgTest, TabAndEscapeLeaveTheBoxes) {
  Dlg.Setup(0, false, Table);
  Dlg.show();
  Dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg));
  Ui.ClearCalls();
  const std::pair<QLineEdit*, QLineEdit*> Steps[] = {{Dlg.Edit1, Dlg.Edit2}, {Dlg.Edit2, Dlg.Edit3}, {Dlg.Edit3, Dlg.Edit4}};
  for (const auto& [From, To] : Steps) {
    From->setFocus();
    ASSERT_TRUE(From->hasFocus());
    QTest::keyClick(From, Qt::Key_Tab);
    EXPECT_TRUE(To->hasFocus()) << From->objectName().toStdString();
    QTest::keyClick(To, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(From->hasFocus()) << To->objectName().toStdString();
  }
  Dlg.Edit3->setFocus();
  QTest::keyClicks(Dlg.Edit3, QStringLiteral("9"));
  QTest::keyClick(Dlg.Edit3, Qt::Key_Tab);
  EXPECT_TRUE(Dlg.Edit4->hasFocus());
  EXPECT_EQ(Ui.BeepCount(), 0);
  QTest::keyClick(Dlg.Edit4, Qt::Key_Escape);
  EXPECT_FALSE(Dlg.isVisible());
  EXPECT_EQ(Dlg.result(), QDialog::Rejected);
}

// ---- the property panel's font button ----

class TFontPickStub : public TOperationService {
 public:
  int PickInLayers(QPoint, int ListKind, bool, int& Part) override {
    Part = 0;
    return ListKind == lkTexts ? 0 : -1;
  }
};

auto LookOf(const TMvkText& T) {
  return std::make_tuple(T.Kind, T.Color, T.CharHeight, T.CharWidth, T.CharSpacing, T.FontName, T.FontStyle,
                         T.FillBack, T.EndPos.X, T.EndPos.Y, T.Text, T.Pos.X, T.Pos.Y);
}

auto OwnFontOf(const TCharSet& K) { return std::make_tuple(K.Color, K.Height, K.Width, K.Spacing, K.FontName); }

class SpecialFontPanelTest : public MainFormTest {
 protected:
  // The panel open on a single text of kind Kind and colour Color.
  TMvkText& OpenOnText(uint8_t TextKind, uint8_t Color = 1) {
    TMainForm& F = Started();
    F.Services().Operations = std::make_unique<TFontPickStub>();
    auto T = std::make_unique<TMvkText>(TFPoint{10, 10}, 0, TextKind, "ABC", 0.0f, TFPoint{20, 10}, 0, 0, 0);
    T->Color = Color;
    T->CharHeight = 40;
    T->CharWidth = 35;
    T->CharSpacing = 2;
    T->FontName = mvk::QStringToCp932(QStringLiteral("ＭＳ 明朝"));
    T->FontStyle = 1;
    Texts().InsertInLayer(0, 0, std::move(T));
    F.ShowEntityProperties(false);
    return static_cast<TMvkText&>(*Texts().Item(0));
  }
  TMvkList& Texts() { return *Form->Current().CurLists[lkTexts]; }
  TMvkText& Text() { return static_cast<TMvkText&>(*Texts().Item(0)); }
};

TEST_F(SpecialFontPanelTest, OkRestylesTheTextAsOneUndoStep) {
  TMvkText& T = OpenOnText(0, 3);
  TMainForm& F = *Form;
  const auto Before = LookOf(T);
  bool Shown = false;
  Ui.AnswerModalAs<TSpecialFontDlg>(mvk::mrOk, [&](TSpecialFontDlg& D) {
    Shown = true;
    EXPECT_EQ(D.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(D.Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(D.Edit2->text(), QStringLiteral(" 4.0"));
    EXPECT_EQ(D.Edit3->text(), QStringLiteral(" 3.5"));
    EXPECT_EQ(D.Edit4->text(), QStringLiteral(" 0.2"));
    EXPECT_EQ(D.ListBox1->currentItem()->text(), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(D.ListBox2->currentRow(), 2);  // 太字
    EXPECT_TRUE(D.RadioButton2->isChecked());
    D.ListBox1->setCurrentRow(0);  // ＭＳ ゴシック
    D.ListBox2->setCurrentRow(1);  // 斜体
    D.CheckBox1->click();
    D.CheckBox2->click();
    D.CheckBox3->click();
    D.Edit1->setText(QStringLiteral("5"));
    D.Edit2->setText(QStringLiteral("6.0"));
    D.Edit3->setText(QStringLiteral("5.5"));
    D.Edit4->setText(QStringLiteral("1.0"));
    D.RadioButton1->click();
  });
  F.PropertyP->Button3->click();
  ASSERT_TRUE(Shown);
  TMvkText& After = Text();
  EXPECT_EQ(After.GetTextKind(), 0);
  EXPECT_TRUE(After.IsVertical());
  EXPECT_EQ(After.Color, 5);
  EXPECT_EQ(After.FontStyle, 2 | 4 | 8);
  EXPECT_EQ(After.FillBack, 1);
  EXPECT_EQ(std::tie(After.CharHeight, After.CharWidth, After.CharSpacing), std::make_tuple(60, 55, 10));
  EXPECT_EQ(mvk::Cp932ToQString(After.FontName), QStringLiteral("ＭＳ ゴシック"));
  EXPECT_NE(After.EndPos.X, 20.0f) << "the baseline follows the new width";
  EXPECT_EQ(OwnFontOf(F.CanvasP->CharSets[0]),
            std::make_tuple(uint8_t{5}, int16_t{60}, int16_t{55}, int16_t{10},
                            mvk::QStringToCp932(QStringLiteral("ＭＳ ゴシック"))));
  EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【フォント変更】"));
  EXPECT_TRUE(F.Current().Modified);
  F.UndoBtnClick();
  EXPECT_EQ(LookOf(Text()), Before);
}

TEST_F(SpecialFontPanelTest, OkToATextKindKeepsTheOwnSizesOutOfIt) {
  TMvkText& T = OpenOnText(2 + TMvkText::VerticalFlag);
  Ui.AnswerModalAs<TSpecialFontDlg>(mvk::mrOk, [](TSpecialFontDlg& D) {
    EXPECT_EQ(D.ComboBox1->currentIndex(), 2);
    EXPECT_TRUE(D.RadioButton1->isChecked());
    D.ComboBox1->setCurrentIndex(7);
    D.ComboBox1Change(7);
  });
  Form->PropertyP->Button3->click();
  EXPECT_EQ(T.Kind, 7 + TMvkText::VerticalFlag);
  EXPECT_EQ(T.Color, Form->CanvasP->CharSets[7].Color);
  EXPECT_EQ(T.FontStyle, 0);
  EXPECT_EQ(T.CharHeight, 40) << "a kind text's own sizes are not its look";
}

// Cancel, or OK without a change, leaves the text and the one-point font
// exactly as they were; so do texts of kinds the dialog has no entry for
// and pens past the colour table.
TEST_F(SpecialFontPanelTest, CancelAndUnchangedLeaveTextAndOnePointFont) {
  struct Case {
    uint8_t Kind;
    uint8_t Color;
    int Result;
    const char* Pen;  // typed into the pen box; null: untouched
  };
  const Case Cases[] = {
      {0, 4, mvk::mrCancel, "9"}, {3, 4, mvk::mrCancel, nullptr}, {11, 4, mvk::mrOk, nullptr},
      {111, 4, mvk::mrCancel, "6"}, {0, 66, mvk::mrOk, nullptr}, {5, 4, mvk::mrOk, nullptr},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Kind));
    Form.reset();
    TMvkText& T = OpenOnText(C.Kind, C.Color);
    // A face of the list: an untouched dialog then reports no change.
    Form->CanvasP->CharSets[11].FontName = mvk::QStringToCp932(QStringLiteral("ＭＳ ゴシック"));
    const auto Before = LookOf(T);
    const auto OwnBefore = OwnFontOf(Form->CanvasP->CharSets[0]);
    const QString HintBefore = Form->UndoHint();
    Ui.AnswerModalAs<TSpecialFontDlg>(C.Result, [&](TSpecialFontDlg& D) {
      if (C.Pen != nullptr) D.Edit1->setText(QString::fromUtf8(C.Pen));
    });
    Form->PropertyP->Button3->click();
    EXPECT_EQ(LookOf(T), Before);
    EXPECT_EQ(OwnFontOf(Form->CanvasP->CharSets[0]), OwnBefore);
    EXPECT_EQ(Form->UndoHint(), HintBefore);
  }
}

// A pen typed past the colour table never reaches the text.
TEST_F(SpecialFontPanelTest, APenPastTheColourTableIsNotWritten) {
  TMvkText& T = OpenOnText(0, 4);
  Ui.AnswerModalAs<TSpecialFontDlg>(mvk::mrOk, [](TSpecialFontDlg& D) {
    D.Edit1->setText(QStringLiteral("66"));
    D.CheckBox3->click();
  });
  Form->PropertyP->Button3->click();
  EXPECT_EQ(T.FillBack, 1);
  EXPECT_EQ(T.Color, 4);
}

}  // namespace
