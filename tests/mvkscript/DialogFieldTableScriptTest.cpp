// The program's dialogs with number and text fields as a user fills them:
// opened the way the window opens them, each field typed by keys into what
// the dialog focuses (Enter to move on, Enter on a focused OK; a click
// where the dialog gives Enter to its fields or a table wants its cell),
// and the value the program took read from the drawing. Every value is
// typed over what the field showed; a key dropped, a text not replaced or
// an OK that Enter does not press shows as another drawing. The table runs
// in the C number form and again with a decimal comma for numbers (the C
// library's and Qt's), which must change nothing: typed numbers are read
// with a point.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <clocale>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "tests/mvkscript/ScriptTestEnv.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

struct TDialogFields {
  const char* Name;
  // The steps that open the dialog with its `dialog-keys` lines queued
  // ahead of it, and the steps after it that use what it took.
  const char* Script;
  // Lines of the drawing's report that show what the dialog took.
  std::initializer_list<const char*> Shows;
};

const TDialogFields kDialogs[] = {
    // The utility dialog's forced scale: a double click on the scale box;
    // the scale, its one question, and Enter is OK.
    {"縮尺の強制変更", "dialog-keys 12.5{Return}\nwidget-dclick ScaleBox\n",
     {"group 0 state 3 scale 1250 "}},
    // Hundredths whose binary value lies a hair below them are kept as
    // typed, not one hundredth less.
    {"縮尺の強制変更 百分の一", "dialog-keys 1.15{Return}\nwidget-dclick ScaleBox\n",
     {"group 0 state 3 scale 115 "}},
    // The utility dialog's survey base point: opened on the click with
    // both fields full; X (longer than the field's text), Enter, Y, Enter
    // to OK, Enter.
    {"測量 基点座標入力",
     "category 6\nitem 1\ndialog-keys 123456789.125{Return}-78.9{Return}{Return}\nclick 100 50\n",
     {"survey group 0 origin (100,50) x 123456789.125 y -78.9 "}},
    // The offset dialog after a point of the line command, the offset
    // switch on for that point: X, Enter, Y, Enter to OK, Enter. 1:100
    // makes 2 mm a fiftieth of a paper millimetre.
    {"指示点からのオフセット値",
     "category 5\nwidget-click OffsetSwitch\ndialog-keys 2{Return}-2{Return}{Return}\nclick 10 10\nclick 50 10\n",
     {"(10.02,9.98)-(50,10)"}},
    // The one-point font: it opens on the face list; Enter on through the
    // style list and the pen to the height, the width and the spacing,
    // each typed over, Enter to OK, Enter.
    {"ワンポイント フォントの設定",
     "category 25\ndialog-keys {Return}{Return}{Return}5{Return}4.5{Return}0.5{Return}{Return}\nitem 8\n"
     "move 20 20\nclick 20 20\ntype ABC\n",
     {"kind=0 text=\"ABC\" h=50 w=45 sp=5 "}},
    // The settings dialog at its grid page: it opens on the X pitch, its
    // text selected; Enter on the X pitch moves to Y, Enter on Y back to X,
    // two Tabs to the origin's X, Enter to its Y. Enter belongs to the
    // fields here, so OK is clicked.
    {"グリッド設定",
     "category 26\ndialog-keys 7.5{Return}2.25{Return}{Tab}{Tab}-12.5{Return}3.75\nanswer ok\nitem 2\n",
     {"grid display 0 reading 0 pitch 7.5,2.25 origin -12.5,3.75 "}},
    // The settings dialog's text-kind page: a click on the first kind's
    // pen, then the height, the width and the spacing the cell's Enter
    // moves on to.
    {"文字種の設定",
     "category 26\ndialog-tab 文字種\ndialog-cell 1 1 3\ndialog-keys 7.5{Return}6{Return}1.5{Return}\nanswer ok\nitem 2\n",
     {"textkind 1 colour 3 height 75 width 60 spacing 15 "}},
    // The clothoid's two dialogs: the first opens in IA, Tab to A, Enter
    // on through R and IA (degrees_minutes_seconds) to OK, Enter; the
    // second opens on the first station (A and R are shown only), Enter on
    // through the pitch and the left and right offsets to OK, Enter. At 1:100 the
    // arc's radius is ten times R in paper millimetres, and the edge
    // points of a station stand 3.25 + 2 m apart.
    {"クロソイド",
     "category 14\nitem 4\ndialog-keys {Tab}50.5{Return}80.25{Return}45_30_00{Return}\ndialog-keys {Return}\n"
     "dialog-keys 10.5{Return}20{Return}3.25{Return}2{Return}{Return}\nclick 100 40\n",
     {"r=802.5 flat=1 start=4.910388 end=5.308515 ", "dots[0] dot g=0 l=0 c=4 lt=0 st=0 sk=0 (427.67188,345.0244)",
      "dots[1] dot g=0 l=0 c=4 lt=0 st=0 sk=0 (390.40756,382.00577)"}},
    // The layer names, opened by a click on the window's layer name: a
    // click on the second layer's name, Enter down to the third, its name
    // typed over; Esc ends the dialog with what was typed.
    {"レイヤー名一覧", "dialog-cell 1 1 設計\ndialog-keys B-2.5{Return}\nanswer cancel\nwidget-click LayerNameEdit\n",
     {"layer 0 1 name \"設計\"", "layer 0 2 name \"B-2.5\""}},
    // A survey point's attributes, opened on the click that registers it:
    // the name typed at once, Enter down to X, to Y and to the elevation,
    // each typed over; 保存 is a menu item. At 1:100
    // Y = -3.25 m stands at -32.5 mm.
    {"測点の属性",
     "category 6\nitem 2\nitem 1\ndialog-keys P-1{Return}12.5{Return}-3.25{Return}1.75{Return}\n"
     "dialog-button 保存\nclick 50 50\n",
     {"(-32.5,125) name=\"\" kind=5 symbol=3 size=10 elevation=1.75 x=12.5 y=-3.25 ", "text=\"P-1\" "}},
    // A parcel's labels, asked on 指示終了 after three survey points
    // registered and clicked round it: the name typed at once, Tab to the
    // land category's edit, Tab to the owner, Enter on the dialog's OK.
    {"画地登録",
     "category 6\nitem 2\nitem 1\ndialog-button 保存\nclick 50 50\ndialog-button 保存\nclick 80 50\n"
     "dialog-button 保存\nclick 80 90\nkey Escape\nkey Escape\nitem 6\nitem 1\nclick 50 50\nclick 80 50\n"
     "click 80 90\ndialog-keys 591-2{Tab}S1{Tab}B7{Return}\nitem 3\n",
     {"parcel area=6 points=1,2,3 ", "text=\"591-2\" ", "text=\"S1\" ", "text=\"B7\" "}},
    // The memo pad: two lines typed at once, Enter between them, written
    // into the drawing as lines placed by a click.
    {"メモ帳",
     "category 25\ndialog-keys x=-1.5{Return}AB\ndialog-button 図面に書き込んで終了\nitem 5\nmove 30 30\nclick 30 30\n",
     {"(30,33.5)-(37.5,33.5) angle=0 kind=2 text=\"x=-1.5\" ", "(30,30)-(32.5,30) angle=0 kind=2 text=\"AB\" "}},
    // The simple table: it opens on A1, typed at once, then Enter on
    // along the row, each cell typed into; written and pasted by a click.
    {"表作成",
     "category 25\ndialog-keys A1{Return}2.5{Return}-3{Return}\ndialog-button 図面に書込み\nitem 9\n"
     "move 30 120\nclick 30 120\n",
     {"(59,131.875)-(61.5,131.875) angle=0 kind=2 text=\"-3\" ", "(44.5,131.875)-(48.25,131.875) angle=0 kind=2 text=\"2.5\" ",
      "(30,131.875)-(32.5,131.875) angle=0 kind=2 text=\"A1\" "}},
    // The coordinate polygon's table, opened on its first X: three rows of
    // X and Y, Enter from each cell to the next; 作図 is a menu item and the
    // click places the table's origin. At 1:100 1500.5 mm is 15.005 mm.
    {"座標値による多角形",
     "category 7\ndialog-keys 0{Return}0{Return}1500.5{Return}0{Return}1500.5{Return}-250.25{Return}\n"
     "dialog-button 作図\nitem 7\nclick 20 20\n",
     {"lines[0] line g=0 l=0 c=1 lt=1 st=0 sk=0 (35.005,20)-(35.005,17.4975)",
      "lines[1] line g=0 l=0 c=1 lt=1 st=0 sk=0 (20,20)-(35.005,20)"}},
};

class DialogFieldTable : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Env.Apply();
    if (GetParam()) {
      Numeric = std::setlocale(LC_NUMERIC, nullptr);
      ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
      QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
  }
  void TearDown() override {
    if (!GetParam()) return;
    std::setlocale(LC_NUMERIC, Numeric.c_str());
    QLocale::setDefault(QLocale::c());
  }

  TScriptTestEnv Env;
  std::string Numeric;
};

TEST_P(DialogFieldTable, EveryFieldTakesTheKeysTypedIntoIt) {
  for (const TDialogFields& Dialog : kDialogs) {
    SCOPED_TRACE(Dialog.Name);
    TScriptSession Session(4, QStringLiteral(MORVEK_PROGRAM_FOLDER));
    QString Error;
    ASSERT_TRUE(Session.Start(QString(), Error)) << Error.toStdString();
    Session.Run(QString::fromUtf8(Dialog.Script), QString::fromUtf8(Dialog.Name));
    EXPECT_TRUE(Session.Failures().isEmpty()) << Session.Failures().join(QLatin1Char('\n')).toStdString();
    const QString Report = Session.Report();
    for (const char* Shown : Dialog.Shows) {
      EXPECT_TRUE(Report.contains(QString::fromUtf8(Shown))) << "not in the drawing: " << Shown << "\n"
                                                             << Report.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(NumberForms, DialogFieldTable, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                           return Info.param ? std::string("DecimalComma") : std::string("C");
                         });

}  // namespace
