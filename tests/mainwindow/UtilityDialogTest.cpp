// The utility dialog: its layout for each of the nine questions, the keys of
// its number edits, and what the main window does on OK: the DXF export,
// the screen copy to the clipboard, the picture properties, the forced
// scale and the survey base point.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>

#include "core/GroupScale.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkDxfReader.h"
#include "mainwindow/MorvekMainState.h"
#include "mainwindow/UtyDlg.h"
#include "platform/ui/DialogEnterKey.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

using mvk::mrCancel;
using mvk::mrOk;

// ---- the layout ----

struct TLayoutCase {
  int Mode;
  const char* Caption;
  // The design size is a lower bound, since ExpectLayout accepts a dialog grown for a larger font.
  // The x of both buttons is compared exactly; their y may grow too.
  QSize Size;
  QPoint Ok;
  QPoint Cancel;
  std::set<QString> Shown;  // object names of the visible controls besides the buttons
  const char* Title;        // DataRG's title ("" when hidden)
  // Compared in order, and only while DataRG is visible, so the empty lists of modes 4, 5, 6 and 8
  // are not looked at.
  QStringList Items;
  // Keyed by object name. Controls left out are not checked: mode 4 omits Label2 and Label3,
  // because their texts depend on the picture.
  std::map<QString, QString> Texts;  // label and check box texts
};

// QLabel and QCheckBox share no base class with a text(), hence the two casts. Another kind of
// widget gives an empty string, so a Texts entry naming one would not match its expected text.
QString ShownText(const QWidget& W) {
  if (const auto* L = qobject_cast<const QLabel*>(&W)) return L->text();
  if (const auto* C = qobject_cast<const QCheckBox*>(&W)) return C->text();
  return QString();
}

// Returns a reference to one static vector. The backward loop calls this separately for rbegin()
// and rend(), and those iterators can be compared only because both calls yield the same vector.
const std::vector<TLayoutCase>& LayoutCases() {
  static const std::vector<TLayoutCase> Cases = {
      {0, "DXFファイル保存", {194, 169}, {12, 112}, {100, 112}, {"DataRG", "CheckBox1"},
       "ＤＸＦ出力するデータ", {"全てのデータ", "現グループのみ", "表示されているデータのみ"},
       {{"CheckBox1", "補助線出力"}}},
      {1, "SXFファイル保存", {194, 169}, {12, 112}, {100, 112}, {"DataRG", "CheckBox1"},
       "出力色の設定", {"表示色で出力", "印刷色で出力"}, {{"CheckBox1", "補助線出力"}}},
      {2, "図形登録", {248, 144}, {42, 89}, {130, 89}, {"DataRG"}, "登録図形の寸法種別",
       {"実寸法（図形読込み時の縮尺に依存）", "図面寸法（登録時のサイズを保存）"}, {}},
      {3, "クリップボードにコピー", {194, 150}, {12, 90}, {100, 90}, {"DataRG"}, "コピーモード",
       {"コピー", "反転コピー"}, {}},
      {4, "画像のプロパティ", {380, 140}, {100, 88}, {200, 88},
       {"Label1", "Label2", "Label3", "CheckBox1", "LabelG", "GrpCB", "LayCB"}, "", {},
       {{"Label1", "ファイル名"}, {"CheckBox1", "印刷する"}, {"LabelG", "グループ　　レイヤ"}}},
      {5, "縮尺の強制変更", {244, 112}, {50, 58}, {150, 58}, {"Label1", "Label2", "Edit1"}, "", {},
       {{"Label1", "データを再計算せずに縮尺のみ変更します。"}, {"Label2", "縮尺　　１／"}}},
      {6, "測量　基点座標入力", {188, 118}, {12, 64}, {100, 64}, {"Label1", "Label2", "Edit1", "Edit2"},
       "", {}, {{"Label1", "基点Ｘ座標"}, {"Label2", "基点Ｙ座標"}}},
      {7, "合成モード指示", {194, 147}, {12, 90}, {100, 90}, {"DataRG"}, "追加ﾃﾞｰﾀの書込ｸﾞﾙｰﾌﾟ",
       {"元のレイヤ・グループ", "現在の書込グループ", "空グループを自動検索"}, {}},
      {8, "簡易表作成設定", {182, 80}, {100, 6}, {100, 30}, {"Label1", "Label2", "Edit1", "Edit2"}, "",
       {}, {{"Label1", "表の列数"}, {"Label2", "表の行数"}}},
  };
  return Cases;
}

// Checks the mode the dialog is in now. The clipping checks run in each mode, while the overlap
// checks run only in modes that show DataRG.
void ExpectNothingClippedOrOverlapping(TUtyDlg& Dlg) {
  QList<QWidget*> Shown;
  // Direct children only: geometry() is relative to the parent, so a widget nested in the group
  // box could not be compared with the dialog's rect or with its siblings.
  for (QWidget* W : Dlg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // isHidden() rather than isVisible(): the layout test does not show the dialog, and
    // isVisible() is false for children of a window that is not on screen.
    if (!W->isHidden()) Shown << W;
  }
  for (QWidget* W : Shown) {
    SCOPED_TRACE(W->objectName().toStdString());
    EXPECT_TRUE(Dlg.rect().contains(W->geometry()));
    if (qobject_cast<QLabel*>(W) || qobject_cast<QCheckBox*>(W)) {
      // A label or check box narrower than its size hint would cut off its text.
      EXPECT_GE(W->width(), W->sizeHint().width());
    }
  }
  if (!Dlg.DataRG->isHidden()) {
    // The modes with a group of options: the group, the check box and the
    // buttons lie apart.
    for (QWidget* W : Shown) {
      for (QWidget* Other : Shown) {
        if (Other != W) {
          EXPECT_FALSE(W->geometry().intersects(Other->geometry()))
              << W->objectName().toStdString() << " over " << Other->objectName().toStdString();
        }
      }
    }
    EXPECT_GE(Dlg.DataRG->height(), Dlg.DataRG->sizeHint().height());
    EXPECT_GE(Dlg.DataRG->width(), Dlg.DataRG->sizeHint().width());
  }
}

// Compares the dialog as SetMode left it with one table row. The caller sets the mode first; the
// trace names the mode in each failure.
void ExpectLayout(TUtyDlg& Dlg, const TLayoutCase& C) {
  SCOPED_TRACE(testing::Message() << "mode " << C.Mode);
  EXPECT_EQ(Dlg.Mode(), C.Mode);
  EXPECT_EQ(Dlg.windowTitle(), QString::fromUtf8(C.Caption));
  // The design's sizes and places, grown where this desktop's font needs
  // more room; nothing shown is clipped or lies over another control.
  EXPECT_GE(Dlg.width(), C.Size.width());
  EXPECT_GE(Dlg.height(), C.Size.height());
  EXPECT_EQ(Dlg.OkBtn->x(), C.Ok.x());
  EXPECT_GE(Dlg.OkBtn->y(), C.Ok.y());
  EXPECT_EQ(Dlg.CancelBtn->x(), C.Cancel.x());
  // Compares how far the buttons moved down, not where they stand, so one rule serves both
  // arrangements. In mode 0 both are designed at y 112, so OK at 120 requires Cancel at 120; in
  // mode 8 they are stacked at 6 and 30, so OK at 10 requires Cancel at 34.
  EXPECT_EQ(Dlg.CancelBtn->y() - C.Cancel.y(), Dlg.OkBtn->y() - C.Ok.y());
  ExpectNothingClippedOrOverlapping(Dlg);
  EXPECT_EQ(Dlg.OkBtn->text(), QStringLiteral("OK"));
  EXPECT_EQ(Dlg.CancelBtn->text(), QStringLiteral("キャンセル"));
  // The controls whose visibility depends on the mode. A control added to the dialog has to be
  // listed here, or a mode showing it wrongly goes unnoticed.
  const QList<QWidget*> Controls = {Dlg.DataRG, Dlg.CheckBox1, Dlg.Edit1, Dlg.Edit2, Dlg.Label1,
                                    Dlg.Label2, Dlg.Label3,    Dlg.LabelG, Dlg.GrpCB, Dlg.LayCB};
  std::set<QString> Shown;
  for (QWidget* W : Controls) {
    if (!W->isHidden()) Shown.insert(W->objectName());
  }
  EXPECT_EQ(Shown, C.Shown);
  if (!Dlg.DataRG->isHidden()) {
    EXPECT_EQ(Dlg.DataRG->title(), QString::fromUtf8(C.Title));
    EXPECT_EQ(Dlg.Items(), C.Items);
    // The forward pass selects item 1 before SetMode, so 0 here means that SetMode itself put the
    // choice back to the first item.
    EXPECT_EQ(Dlg.ItemIndex(), 0);
  }
  for (const auto& [Name, Text] : C.Texts) {
    const auto* W = Dlg.findChild<QWidget*>(Name);
    // A fatal assertion leaves this helper but not the calling test; it is needed before the
    // pointer is dereferenced on the next line.
    ASSERT_NE(W, nullptr) << Name.toStdString();
    EXPECT_EQ(ShownText(*W), Text) << Name.toStdString();
  }
}

TEST(UtilityDialogLayout, EachModeShowsItsCaptionControlsSizeAndItems) {
  TUtyDlg Dlg;
  // Forwards and backwards on one dialog, so that no mode inherits what the
  // one before it showed.
  for (const TLayoutCase& C : LayoutCases()) {
    // Leaves a choice behind from the mode before, which SetMode has to reset.
    Dlg.SetItemIndex(1);
    Dlg.SetMode(C.Mode);
    ExpectLayout(Dlg, C);
  }
  // The first step sets mode 8 while the dialog is already in mode 8, so setting the same mode
  // twice is covered as well.
  for (auto It = LayoutCases().rbegin(); It != LayoutCases().rend(); ++It) {
    Dlg.SetMode(It->Mode);
    ExpectLayout(Dlg, *It);
  }
  Dlg.SetMode(8);
  // The modes run from 0 to 8. A number beyond them is ignored, and both the mode and the caption
  // stay those of mode 8.
  Dlg.SetMode(9);
  EXPECT_EQ(Dlg.Mode(), 8);
  EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("簡易表作成設定"));

  EXPECT_EQ(Dlg.Edit2->text(), QStringLiteral("0"));
  QStringList Hex;
  for (int i = 0; i < Dlg.GrpCB->count(); ++i) Hex << Dlg.GrpCB->itemText(i);
  // The combo index equals the group number, shown as one hexadecimal digit: index 12 reads C.
  // Code that sets the index directly depends on this order.
  EXPECT_EQ(Hex, QStringLiteral("0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F").split(u','));
  EXPECT_EQ(Dlg.LayCB->count(), 16);
}

// ---- the number edits ----

class UtilityDialogKeys : public ::testing::Test {
 protected:
  // The program's rule of Enter in dialogs, as the main window installs it.
  void SetUp() override {
    mvk::KeepEnterInDialogEdits();
    // The tests read isVisible() to tell whether Enter closed the dialog, so it has to be on
    // screen first.
    Dlg.show();
  }
  // Sends the key straight to the edit and returns once it has been handled, so the edit does not
  // need the focus and no event loop has to run.
  void Press(QLineEdit* Edit, int Key, const QString& Text = QString()) {
    QKeyEvent Event(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Edit, &Event);
  }
  // Declared before Dlg and therefore destroyed after it, so the scripted answers outlast the
  // dialog.
  mvk::TScopedScriptedUi Ui;
  TUtyDlg Dlg;
};

// Every key typed stays: one dropped would make the text another number
// than the one typed ("1e-5" read as 15); Enter and OK read it as it
// stands or refuse it.
TEST_F(UtilityDialogKeys, EveryKeyTypedStays) {
  Dlg.SetMode(5);
  for (const char* Typed : {"7", ".", "-", "a", "+", "５", "e"}) {
    // Starts from an empty edit, so each character is judged alone, even those like \"-\" or \"e\"
    // that make no number by themselves.
    Dlg.Edit1->clear();
    Ui.ClearCalls();
    // The key code is 0, so the edit has just the event's text to go by, as with the full-width
    // digit.
    Press(Dlg.Edit1, 0, QString::fromUtf8(Typed));
    EXPECT_EQ(Dlg.Edit1->text(), QString::fromUtf8(Typed)) << Typed;
    EXPECT_EQ(Ui.BeepCount(), 0) << Typed;
  }
  Dlg.Edit1->setText(QStringLiteral("12"));
  Dlg.Edit1->end(false);
  Ui.ClearCalls();
  // Backspace arrives with a control character as its text. It has to delete the 2 of \"12\" and
  // neither be inserted nor refused as a character that is no digit.
  Press(Dlg.Edit1, Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(Dlg.Edit1->text(), QStringLiteral("1"));
  EXPECT_EQ(Ui.BeepCount(), 0);
}

// Zero is a readable number, so it is refused silently: the focus and the selection invite
// retyping, with no beep or message. Text that cannot be read takes the other path, tested next.
TEST_F(UtilityDialogKeys, EnterOnAValueNotAboveZeroKeepsTheEditWithItsTextSelected) {
  Dlg.SetMode(5);
  // Puts the focus elsewhere first, so that finding it on Edit1 afterwards is the work of Enter.
  Dlg.OkBtn->setFocus();
  Dlg.Edit1->setText(QStringLiteral("0"));
  Press(Dlg.Edit1, Qt::Key_Return);
  EXPECT_EQ(Dlg.focusWidget(), Dlg.Edit1);
  EXPECT_EQ(Dlg.Edit1->selectedText(), QStringLiteral("0"));
  EXPECT_TRUE(Dlg.isVisible());
  EXPECT_EQ(Dlg.result(), QDialog::Rejected);  // not closed by Enter
  EXPECT_TRUE(Ui.Calls().empty());

  // A scale above zero is the dialog's one question answered: Enter is OK.
  Dlg.Edit1->setText(QStringLiteral("250"));
  Dlg.Edit1->deselect();
  // Key_Enter is the keypad's key and Key_Return the main one; the refusal above used the other,
  // so both codes are covered.
  Press(Dlg.Edit1, Qt::Key_Enter);
  EXPECT_EQ(Dlg.Edit1->text(), QStringLiteral("250"));
  EXPECT_FALSE(Dlg.isVisible());
  EXPECT_EQ(Dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(UtilityDialogKeys, EnterOnTextThatIsNoNumberBeepsAndSaysSo) {
  for (int Mode : {5, 6}) {
    Dlg.SetMode(Mode);
    Ui.ClearCalls();
    // Made up of characters a number may contain, yet not a number as a whole, so it is the
    // complete text that has to be judged.
    Dlg.Edit1->setText(QStringLiteral("1-2"));
    // The message box needs its answer queued before the key is pressed, because it opens while
    // the key is being handled.
    Ui.AnswerMessage(mrOk);
    Press(Dlg.Edit1, Qt::Key_Return);
    EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: 不正な数値です"})) << Mode;
    EXPECT_EQ(Dlg.Edit1->text(), QStringLiteral("1-2"));
  }
}

TEST_F(UtilityDialogKeys, BasePointEditsAreRewrittenAndEnterMovesOnToOk) {
  Dlg.SetMode(6);
  Dlg.Edit1->setText(QStringLiteral("-12.5"));
  Press(Dlg.Edit1, Qt::Key_Return);
  // The value is rewritten with three decimals, right-aligned to 11 characters: four spaces and
  // the seven of \"-12.500\".
  EXPECT_EQ(Dlg.Edit1->text(), QStringLiteral("    -12.500"));
  EXPECT_EQ(Dlg.focusWidget(), Dlg.Edit2);
  Dlg.Edit2->setText(QStringLiteral("0"));
  // Zero is a valid coordinate, unlike a zero scale, so Enter moves on to OK.
  Press(Dlg.Edit2, Qt::Key_Return);
  EXPECT_EQ(Dlg.Edit2->text(), QStringLiteral("      0.000"));
  EXPECT_EQ(Dlg.focusWidget(), Dlg.OkBtn);
  EXPECT_TRUE(Ui.Calls().empty());
  // Enter on the focused OK closes the dialog with the two values.
  QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(Dlg.OkBtn, &Enter);
  EXPECT_EQ(Dlg.result(), QDialog::Accepted);
  Dlg.show();
  // A value wider than the typing limit is shown whole.
  Dlg.Edit1->setText(QStringLiteral("12345678.9"));
  Press(Dlg.Edit1, Qt::Key_Return);
  // Twelve characters, one more than the padded width: the width is a minimum and does not cut
  // digits.
  EXPECT_EQ(Dlg.Edit1->text(), QStringLiteral("12345678.900"));
}

TEST_F(UtilityDialogKeys, OkRefusesAScaleOrBasePointThatIsNoNumber) {
  // The limits follow from storing a scale as hundredths in an int32_t: 1 is 0.01 and 2147483647
  // is 21474836.47. An empty text is no number and gets the other message, while \"0\", \"-5\" and
  // \"0.001\" are numbers outside the range.
  const QString Range = QStringLiteral("縮尺は0.01から21474836.47までの数値です");
  const QString NoNumber = QStringLiteral("不正な数値です");
  const struct {
    int Mode;
    const char* Edit1;
    const char* Edit2;
    QString Message;  // empty: closes
  } Cases[] = {{5, "0", "0", Range},        {5, "-5", "0", Range},         {5, "", "0", NoNumber},
               {5, "123456789012", "0", Range}, {5, "0.001", "0", Range},   {5, "1e3x", "0", NoNumber},
               {5, "250", "0", {}},         {5, "21474836.47", "0", {}},    {6, "1.5", "x", NoNumber},
               {6, "1.5", "-2", {}}};
  for (const auto& C : Cases) {
    Dlg.show();
    // An accepted case would otherwise leave its result standing for the next one, which may have
    // to be refused.
    Dlg.setResult(QDialog::Rejected);
    Dlg.SetMode(C.Mode);
    Dlg.Edit1->setText(QString::fromUtf8(C.Edit1));
    Dlg.Edit2->setText(QString::fromUtf8(C.Edit2));
    Ui.ClearCalls();
    // An answer is queued just for the cases that bring up a message; the accepted ones must
    // finish without needing one.
    if (!C.Message.isEmpty()) Ui.AnswerMessage(mrOk);
    Dlg.OkBtn->click();
    EXPECT_EQ(Dlg.result() == QDialog::Accepted, C.Message.isEmpty()) << C.Mode << " " << C.Edit1 << " " << C.Edit2;
    EXPECT_EQ(Ui.Messages(), C.Message.isEmpty() ? QStringList() : QStringList({C.Message}));
  }
}

// ---- placing the base-point dialog ----

TEST(UtilityDialogPlace, TheDialogOpensBesideThePointerWithinTheMainWindow) {
  // The dialog goes 10 pixels right of and below the pointer, and flips per axis when it would not
  // fit. Horizontally 702 + 10 + 188 = 900 still fits; 703 gives 901, so x becomes 703 - 10 - 188
  // = 505. Vertically 523 + 10 + 118 = 651 is too far, so y becomes 523 - 10 - 118 = 395.
  const QRect Window(100, 50, 800, 600);  // right edge 900, bottom 650
  const QSize Size(188, 118);
  const struct {
    QPoint Pointer;
    QPoint Expected;
  } Cases[] = {
      {{300, 200}, {310, 210}},  // room right of and below the pointer
      {{702, 200}, {712, 210}},  // the right edge just fits
      {{703, 200}, {505, 210}},  // it would pass the right edge: left of the pointer
      {{300, 523}, {310, 395}},  // it would pass the bottom: above the pointer
      {{850, 600}, {652, 472}},  // both
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(PlaceNearPointer(C.Pointer, Size, Window), C.Expected) << C.Pointer.x() << "," << C.Pointer.y();
  }
}

// ---- the main window's answers ----

class SurveyCounter : public TSurveyService {
 public:
  explicit SurveyCounter(int& Calls) : Count(Calls) {}
  void RepositionSurveyPoints() override { ++Count; }

 private:
  // Refers to a variable of the test, because the service itself is handed over to the window and
  // the test keeps no pointer to it.
  int& Count;
};

class UtilityDialogRun : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
  }
  TCurrentDocValues& C() { return Form->Current(); }
  TMvkList& List(int Kind) { return *C().CurLists[static_cast<std::size_t>(Kind)]; }
  // Adds a vertical line of length 10 at X, the shape LinesIn relies on. The list owns the line;
  // the returned pointer is for looking at it. InsertInLayer takes the group first, the line's
  // constructor the layer first.
  TMvkLine* AddLine(int Group, int Layer, float X, uint8_t LineType = 1) {
    List(lkLines).InsertInLayer(Group, Layer,
                                std::make_unique<TMvkLine>(TFPoint{X, 10}, 0, TFPoint{X, 20}, LineType, 1,
                                                           stNormal, Layer, Group));
    // Relies on InsertInLayer leaving the new line as the list's current item.
    return static_cast<TMvkLine*>(List(lkLines).CurrentItem());
  }
};

// Lines are told apart by where they stand: line k stands at X = 10 k and is
// 10 long, whatever scale the reader picks.
std::set<int> LinesIn(const TMvkWorkData& Doc) {
  std::set<int> Found;
  const TMvkList& Lines = *Doc.Lists[lkLines];
  for (int i = 0; i < Lines.Count(); ++i) {
    const auto* L = static_cast<const TMvkLine*>(Lines.Item(i));
    TFPoint E;
    L->GetEndPos(E);
    Found.insert(static_cast<int>(std::lround(L->GetPos().X / std::fabs(E.Y - L->GetPos().Y))));
  }
  return Found;
}

TEST_F(UtilityDialogRun, DxfExportWritesTheChosenDataAndKeepsJapaneseText) {
  // Group 0 is the write group; group 1 is shown with its layer 5 hidden;
  // group 2 is hidden. Line 4 is an auxiliary line.
  C().GroupStates = {3, 1, 0};
  C().GroupWriteLayers = {};
  for (auto& Row : C().LayerVisible) Row.fill(1);
  for (auto& Row : C().LayerSearchable) Row.fill(1);
  C().LayerVisible[1][5] = C().LayerSearchable[1][5] = 0;
  AddLine(0, 0, 10);
  AddLine(1, 0, 20);
  AddLine(2, 0, 30);
  // Line type 9 is what makes this line an auxiliary one.
  AddLine(0, 0, 40, 9);
  AddLine(1, 5, 50);
  // 髙, ① and ㎡ belong to the CP932 extensions that plain Shift_JIS lacks, so a conversion through
  // the narrower set would lose them.
  const std::string Japanese = mvk::Utf8ToCp932("髙橋邸①　㎡");
  List(lkTexts).InsertInLayer(0, 0, std::make_unique<TMvkText>(TFPoint{60, 60}, 0, 1, Japanese, 0.0f,
                                                               TFPoint{90, 60}, stNormal, 0, 0));

  const struct {
    int Range;
    bool Aux;
    std::set<int> Lines;
  } Cases[] = {{0, true, {1, 2, 3, 4, 5}}, {0, false, {1, 2, 3, 5}}, {1, true, {1, 4}},
               {1, false, {1}},            {2, true, {1, 2, 4}},       {2, false, {1, 2}}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "range " << Case.Range << " aux " << Case.Aux);
    // Each case writes a file of its own, so an export that wrote nothing could not pass by
    // reading the file of the case before. The name also puts Japanese characters into the path.
    Form->SaveDialogFileName = Dir.filePath(QStringLiteral("出力%1%2.dxf").arg(Case.Range).arg(Case.Aux));
    // Queued before the call, since RunUtilityDialog returns only after the dialog has closed. The
    // function acts as the user while the dialog is open, and then mrOk is the answer.
    Ui.AnswerModalAs<TUtyDlg>(mrOk, [&](TUtyDlg& Dlg) {
      EXPECT_EQ(Dlg.Mode(), 0);
      Dlg.SetItemIndex(Case.Range);
      Dlg.CheckBox1->setChecked(Case.Aux);
    });
    ASSERT_TRUE(Form->RunUtilityDialog(0));

    TMvkWorkData Back("back", "back");
    TDxfReadContext Ctx;
    Ctx.Quiet = true;
    ASSERT_EQ(ReadDxfFile(Form->SaveDialogFileName, Back, Ctx), drOk) << Ctx.Message.toStdString();
    EXPECT_EQ(LinesIn(Back), Case.Lines);
    ASSERT_EQ(Back.Lists[lkTexts]->Count(), 1);
    // Compares the CP932 bytes, the form in which the drawing holds its texts.
    EXPECT_EQ(static_cast<const TMvkText*>(Back.Lists[lkTexts]->Item(0))->Text, Japanese);
  }
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

TEST_F(UtilityDialogRun, AFailedDxfWriteIsReportedAndGivesFalse) {
  AddLine(0, 0, 10);
  Form->SaveDialogFileName = Dir.filePath(QStringLiteral("no such folder/out.dxf"));
  // Two answers in order: OK for the dialog, then OK for the error message that follows it.
  Ui.AnswerModalAs<TUtyDlg>(mrOk, [](TUtyDlg&) {}).AnswerMessage(mrOk);
  EXPECT_FALSE(Form->RunUtilityDialog(0));
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QStringLiteral("DXFファイルを保存できませんでした。")));
  EXPECT_FALSE(QFile::exists(Form->SaveDialogFileName));

  // Cancel writes nothing.
  Form->SaveDialogFileName = Dir.filePath(QStringLiteral("cancelled.dxf"));
  Ui.AnswerModal(mrCancel);
  // A failed write and a cancel both give false, so a caller cannot tell them apart by the result;
  // the failure has already been reported to the user.
  EXPECT_FALSE(Form->RunUtilityDialog(0));
  EXPECT_FALSE(QFile::exists(Form->SaveDialogFileName));
}

TEST_F(UtilityDialogRun, ForcedScaleChangesOnlyTheScaleOfTheCurrentGroup) {
  TMvkLine* Line = AddLine(0, 0, 10);
  const TFPoint Start = Line->GetPos();
  TFPoint End;
  Line->GetEndPos(End);
  // A group other than 0, so a scale written to the first group by mistake would show in the
  // comparison below.
  Form->CanvasP->CurGroup = 3;
  // A copy of the whole table. Changing entry 3 alone and comparing everything proves that the
  // other groups kept their scales.
  auto Scales = C().GroupScales;
  Form->ScaleBox->setEditText(QStringLiteral("50"));

  Ui.AnswerModalAs<TUtyDlg>(mrOk, [](TUtyDlg& Dlg) {
    EXPECT_EQ(Dlg.Edit1->text(), QStringLiteral("50"));
    Dlg.Edit1->setText(QStringLiteral("250"));
  });
  EXPECT_FALSE(C().Modified);
  ASSERT_TRUE(Form->RunUtilityDialog(5));
  EXPECT_TRUE(C().Modified);  // the group's scale is saved with the drawing
  // Scales are stored in hundredths: 250 becomes 25000.
  Scales[3] = 25000;
  EXPECT_EQ(C().GroupScales, Scales);
  EXPECT_EQ(Form->CanvasP->DrawScale, 250.0L);
  EXPECT_EQ(C().InvScale, 1.0L / 250.0L);
  EXPECT_EQ(Form->ScaleBox->currentText(), QStringLiteral("250"));
  TFPoint EndAfter;
  Line->GetEndPos(EndAfter);
  // Going from 1:50 to 1:250 without recalculating means that the coordinates stay exactly as they
  // were, with no factor of 5 applied.
  EXPECT_EQ(Line->GetPos().X, Start.X);
  EXPECT_EQ(Line->GetPos().Y, Start.Y);
  EXPECT_EQ(EndAfter.X, End.X);
  EXPECT_EQ(EndAfter.Y, End.Y);

  // A text that is no usable scale, or Cancel, changes nothing.
  for (const char* Typed : {"abc", "0", "-5"}) {
    Ui.ClearCalls();
    // The scripted mrOk ends the dialog with this text in place, and the window then checks it
    // itself. Its refusal is the same for all three texts, whereas the dialog's own OK button
    // names the permitted range for 0 and -5.
    Ui.AnswerModalAs<TUtyDlg>(mrOk, [Typed](TUtyDlg& Dlg) { Dlg.Edit1->setText(QString::fromUtf8(Typed)); })
        .AnswerMessage(mrOk);
    EXPECT_FALSE(Form->RunUtilityDialog(5)) << Typed;
    EXPECT_EQ(Ui.Transcript(), QStringList({"modal: TUtyDlg", "beep", "message: 不正な数値です"}));
  }
  // 10 would be a valid scale, so it is the cancel alone that keeps it out.
  Ui.AnswerModalAs<TUtyDlg>(mrCancel, [](TUtyDlg& Dlg) { Dlg.Edit1->setText(QStringLiteral("10")); });
  EXPECT_FALSE(Form->RunUtilityDialog(5));
  EXPECT_EQ(C().GroupScales, Scales);
  EXPECT_EQ(Form->CanvasP->DrawScale, 250.0L);
  EXPECT_EQ(Form->ScaleBox->currentText(), QStringLiteral("250"));
}

// The forced scale and the survey base point show the values kept whole:
// OK on them untouched changes nothing (the scale box wrote 1:21474836.47
// as "2.14748e+07", three decimals dropped an origin's fourth).
TEST_F(UtilityDialogRun, OkUntouchedKeepsTheScaleAndTheOriginWhole) {
  // In hundredths: 0.01, 1.15, 12345.67 and the largest scale that can be stored, 21474836.47.
  for (const int32_t Kept : {1, 115, 1234567, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(Kept);
    Form->ScaleBox->setEditText(GroupScaleText(Kept));
    ASSERT_TRUE(Form->ScaleBoxClick());
    Ui.AnswerModalAs<TUtyDlg>(mrOk, [](TUtyDlg&) {});
    ASSERT_TRUE(Form->RunUtilityDialog(5));
    EXPECT_EQ(C().GroupScales[Form->CanvasP->CurGroup], Kept);
    EXPECT_EQ(Form->ScaleBox->currentText(), GroupScaleText(Kept));
  }
  // More decimals than the three the edit displays. Reading the displayed text back would give
  // 123.457, and 0 for the other coordinate.
  C().SurveyOriginX = 123.4567;
  C().SurveyOriginY = -0.00012345;
  // OK also takes the command's current point as the origin point, so it is set to the existing
  // one to leave that unchanged too.
  Form->Command().CurrentPoint = C().SurveyOriginPoint;
  Ui.AnswerModalAs<TUtyDlg>(mrOk, [](TUtyDlg&) {});
  ASSERT_TRUE(Form->RunUtilityDialog(6));
  EXPECT_EQ(C().SurveyOriginX, 123.4567);
  EXPECT_EQ(C().SurveyOriginY, -0.00012345);
}

// A scale is kept in hundredths, cut after the second decimal of the
// number as typed: a hundredth whose binary value lies a hair below it
// (1.15, 2.01, 0.29) is no hundredth less, through the scale box and the
// forced scale alike.
TEST_F(UtilityDialogRun, EveryDoorKeepsTheHundredthsTyped) {
  for (int Hundredths = 1; Hundredths <= 2000000; ++Hundredths) {
    // In binary, 1.15 * 100 comes out just below 115, and a plain cut would store 114. The loop
    // covers 0.01 to 20000.00, and the fatal assertion stops it at the first miss instead of
    // reporting up to two million.
    ASSERT_EQ(StoredGroupScale(Hundredths / 100.0), Hundredths) << Hundredths;
  }
  ASSERT_EQ(StoredGroupScale(std::numeric_limits<int32_t>::max() / 100.0), std::numeric_limits<int32_t>::max());
  const struct {
    const char* Typed;
    int32_t Kept;
    const char* Shown;
  } Cases[] = {{"1.15", 115, "1.15"}, {"2.01", 201, "2.01"}, {"0.29", 29, "0.29"},
               {"1.155", 115, "1.15"}, {"12.5", 1250, "12.5"}, {"0.01", 1, "0.01"}};
  for (const bool Box : {true, false}) {
    for (const auto& Case : Cases) {
      SCOPED_TRACE(testing::Message() << (Box ? "scale box " : "forced scale ") << Case.Typed);
      const QString Typed = QString::fromUtf8(Case.Typed);
      if (Box) {
        Form->ScaleBox->setEditText(Typed);
        ASSERT_TRUE(Form->ScaleBoxClick());
      } else {
        Ui.AnswerModalAs<TUtyDlg>(mrOk, [&Typed](TUtyDlg& Dlg) { Dlg.Edit1->setText(Typed); });
        ASSERT_TRUE(Form->RunUtilityDialog(5));
      }
      EXPECT_EQ(C().GroupScales[0], Case.Kept);
      EXPECT_EQ(Form->CanvasP->DrawScale, Case.Kept / 100.0L);
      EXPECT_EQ(Form->ScaleBox->currentText(), QString::fromUtf8(Case.Shown));
    }
  }
}

TEST_F(UtilityDialogRun, SurveyBasePointTakesTheCommandPointAndTheTypedCoordinates) {
  int Repositioned = 0;
  Form->Services().Survey = std::make_unique<SurveyCounter>(Repositioned);
  C().SurveyOriginX = 1234.5;
  C().SurveyOriginY = -7.25;
  Form->Command().CurrentPoint = {12.5f, 34.25f};
  // The pointer near the main window's right edge: the dialog opens left of it.
  const QRect Frame = Form->frameGeometry();
  // Just 20 pixels are left to the right of the pointer, while the dialog needs 10 + 188.
  const QPoint Pointer(Frame.x() + Frame.width() - 20, Frame.y() + 40);
  QCursor::setPos(Pointer);
  // A platform may refuse to move the pointer, and the expected dialog position below would then
  // mean nothing.
  ASSERT_EQ(QCursor::pos(), Pointer);
  Ui.AnswerModalAs<TUtyDlg>(mrOk, [&](TUtyDlg& Dlg) {
    EXPECT_EQ(Dlg.Edit1->text(), QStringLiteral("   1234.500"));
    EXPECT_EQ(Dlg.Edit2->text(), QStringLiteral("     -7.250"));
    // Left of the pointer by the gap and the dialog's width, 10 + 188 = 198, and 10 below it,
    // where there is room.
    EXPECT_EQ(Dlg.pos(), Pointer + QPoint(-198, 10));
    Dlg.Edit1->setText(QStringLiteral("-45000.125"));
    Dlg.Edit2->setText(QStringLiteral("12000"));
  });
  ASSERT_TRUE(Form->RunUtilityDialog(6));
  EXPECT_EQ(C().SurveyOriginX, -45000.125);
  EXPECT_EQ(C().SurveyOriginY, 12000.0);
  EXPECT_EQ(C().SurveyOriginPoint.X, 12.5f);
  EXPECT_EQ(C().SurveyOriginPoint.Y, 34.25f);
  EXPECT_EQ(Repositioned, 1);

  // No number: nothing taken, nothing repositioned.
  Form->Command().CurrentPoint = {1, 1};
  // Edit1 still holds a valid number. One unreadable coordinate has to reject both, along with the
  // point.
  Ui.AnswerModalAs<TUtyDlg>(mrOk, [](TUtyDlg& Dlg) { Dlg.Edit2->setText(QStringLiteral("-")); })
      .AnswerMessage(mrOk);
  // Clears the record of past calls, not the answers queued just above, which the next run still
  // uses.
  Ui.ClearCalls();
  EXPECT_FALSE(Form->RunUtilityDialog(6));
  EXPECT_EQ(Ui.Messages(), QStringList({"不正な数値です"}));
  EXPECT_EQ(C().SurveyOriginX, -45000.125);
  // Still the earlier point, although the command's current point has meanwhile become 1, 1.
  EXPECT_EQ(C().SurveyOriginPoint.X, 12.5f);
  EXPECT_EQ(Repositioned, 1);
}

TEST_F(UtilityDialogRun, ScreenCopyTakesTheDraggedRectangleInEitherDirection) {
  TMvkCanvas& Canvas = *Form->CanvasP;
  // Painted before the pattern is drawn, so that Screen is up to date and a paint still due does
  // not replace the pattern.
  Canvas.PaintNow();
  ASSERT_GE(Canvas.Screen.width(), 80);
  ASSERT_GE(Canvas.Screen.height(), 60);
  // A pattern in which every pixel differs, so any shift shows.
  for (int y = 0; y < 60; ++y) {
    // The products stay within a byte, 79 * 3 = 237 and 59 * 4 = 236, so red alone tells the
    // column and green the row.
    for (int x = 0; x < 80; ++x) Canvas.Screen.setPixel(x, y, qRgb(x * 3, y * 4, (x + y) & 0xFF));
  }
  // The far corner is exclusive: dragging from 20, 30 to 60, 50 copies 40 x 20 pixels.
  const QImage Expected = Canvas.Screen.copy(QRect(20, 30, 40, 20));
  QImage Inverted = Expected;
  Inverted.invertPixels();

  const struct {
    QPoint Corner;
    QPoint Mouse;
    int Item;
    const QImage* Image;
  } Cases[] = {
      {{20, 30}, {60, 50}, 0, &Expected},  // down and right
      {{60, 50}, {20, 30}, 0, &Expected},  // up and left
      {{60, 30}, {20, 50}, 0, &Expected},  // down and left
      {{20, 30}, {60, 50}, 1, &Inverted},  // 反転コピー
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Corner.x() << "," << Case.Corner.y() << " item " << Case.Item);
    // Without this, a case that copied nothing would find the picture of the case before and pass.
    QGuiApplication::clipboard()->clear();
    Form->Command().BitmapCopyCorner = Case.Corner;
    Form->Command().MousePixel = Case.Mouse;
    Ui.AnswerModalAs<TUtyDlg>(mrOk, [&](TUtyDlg& Dlg) {
      EXPECT_EQ(Dlg.Mode(), 3);
      Dlg.SetItemIndex(Case.Item);
    });
    ASSERT_TRUE(Form->RunUtilityDialog(3));
    // The clipboard may hand the image back in another pixel format; converting both sides leaves
    // just the colours to compare.
    const QImage Copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Copied, Case.Image->convertToFormat(QImage::Format_RGB32));
  }
}

TEST_F(UtilityDialogRun, PicturePropertiesMoveThePictureAndSetItsPrintFlag) {
  QImage Pixels(30, 20, QImage::Format_RGB32);
  Pixels.fill(Qt::red);
  const QString File = Dir.filePath(QStringLiteral("写真.png"));
  ASSERT_TRUE(Pixels.save(File));
  // The constructor takes layer 2 before group 1, while InsertInLayer below takes group 1 before
  // layer 2.
  auto Owned = std::make_unique<TMvkImage>(TFPoint{10, 50}, 0.0f, mvk::QStringToCp932(File), stNormal, 2, 1);
  Owned->SetCorners({10, 50}, {40, 30});
  ASSERT_TRUE(Owned->LoadPicture());
  // Taken before the move. The list owns the picture afterwards, and the pointer stays valid as
  // long as the list keeps that object.
  TMvkImage* Picture = Owned.get();
  List(lkImages).InsertInLayer(1, 2, std::move(Owned));

  // Not a picture of the current drawing: no dialog.
  TMvkLine Stray({0, 0}, 0, {1, 1}, 1, 1, stNormal, 0, 0);
  Form->PickedEntity2 = &Stray;
  // The line is not in the drawing's picture list, so the call gives false before a dialog or
  // message appears.
  EXPECT_FALSE(Form->RunUtilityDialog(4));
  EXPECT_TRUE(Ui.Calls().empty());

  Form->PickedEntity2 = Picture;
  Ui.AnswerModalAs<TUtyDlg>(mrOk, [&](TUtyDlg& Dlg) {
    EXPECT_EQ(Dlg.Label3->text(), File);
    EXPECT_EQ(Dlg.Label2->text(), QStringLiteral("元サイズ ： 30 × 20"));
    EXPECT_TRUE(Dlg.CheckBox1->isChecked());
    EXPECT_EQ(Dlg.GrpCB->currentText(), QStringLiteral("1"));
    EXPECT_EQ(Dlg.LayCB->currentText(), QStringLiteral("2"));
    Dlg.CheckBox1->setChecked(false);
    Dlg.GrpCB->setCurrentIndex(12);
    Dlg.LayCB->setCurrentIndex(10);
  });
  ASSERT_TRUE(Form->RunUtilityDialog(4));
  EXPECT_TRUE(C().Modified);
  EXPECT_EQ(Picture->PictureFlag, 0);
  EXPECT_EQ(Picture->LayerGroup, 12);
  EXPECT_EQ(Picture->Layer, 10);
  // The list keeps its items by group and layer, so changing the picture's two fields is not
  // enough: it has to move to 12, 10 and leave 1, 2, with the total still 1.
  EXPECT_EQ(List(lkImages).LayerCount(12, 10), 1);
  EXPECT_EQ(List(lkImages).LayerCount(1, 2), 0);
  EXPECT_EQ(List(lkImages).Count(), 1);
}

// The shape writer of the drawing operations, recording what it is asked.
class TShapeWriterRecorder : public TOperationService {
 public:
  // Reports success without touching the disk, so the path the test uses need not exist.
  bool WriteShapeFile(const QString& FileName, bool RealSize) override {
    Calls.push_back({FileName, RealSize});
    return true;
  }
  std::vector<std::pair<QString, bool>> Calls;
};

TEST_F(UtilityDialogRun, ShapeRegistrationWritesUnderTheSaveNameWithTheChosenSize) {
  auto Recorder = std::make_unique<TShapeWriterRecorder>();
  // The reference stays valid after the move below, which passes on ownership and leaves the
  // recorder where it is.
  TShapeWriterRecorder& Writer = *Recorder;
  Form->Services().Operations = std::move(Recorder);
  Form->SaveDialogFileName = QStringLiteral("/shapes/door.mvz");
  // Item 0, the real size, is preselected, so plain OK hands RealSize as true; item 1 in the next
  // run hands false.
  Ui.AnswerModalAs<TUtyDlg>(mrOk, [](TUtyDlg& Dlg) { EXPECT_EQ(Dlg.ItemIndex(), 0); });
  EXPECT_TRUE(Form->RunUtilityDialog(2));
  Ui.AnswerModalAs<TUtyDlg>(mrOk, [](TUtyDlg& Dlg) { Dlg.SetItemIndex(1); });
  EXPECT_TRUE(Form->RunUtilityDialog(2));
  Ui.AnswerModalAs<TUtyDlg>(mrCancel, [](TUtyDlg&) {});
  EXPECT_FALSE(Form->RunUtilityDialog(2));
  const std::vector<std::pair<QString, bool>> Expected{{QStringLiteral("/shapes/door.mvz"), true},
                                                       {QStringLiteral("/shapes/door.mvz"), false}};
  EXPECT_EQ(Writer.Calls, Expected) << "real size first, then the size on the sheet; a cancel writes nothing";
}

}  // namespace
