/*
 * Gives, as two constant tables, the script steps that bring up the program's dialogs and the
 * dialogs that have no such steps, with the reason. A row of the first table names the dialog's
 * class, the script lines that lead to it, the field expected to have the focus and what Enter
 * does there. Where script lines don't reach far enough, the row also carries one of the functions
 * below, which sends a mouse click to the live widgets of the running session. These functions
 * rely on the state the row's script leaves behind, so the script has to run first.
 */
#include "tests/mvkscript/dialogs/DialogDoors.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

#include "mainwindow/CommandPad.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/MvkGrid.h"
#include "tests/mvkscript/dialogs/DialogProbe.h"
#include "tools/mvkscript/ScriptSession.h"

namespace {

// A right click on the current group's cell of the group dialog: the
// overview of the sixteen groups.
void RightClickCurrentGroup(TScriptSession& Session) {
  // The form and its group dialog are followed without a test, so the session must have been
  // started. The row that uses this function first runs "widget-click GroupButton".
  TGroupDlg& Groups = *Session.Form().GroupDialog;
  // The grid is taken from the dialog at the time of the click, so nothing is kept between two
  // sessions.
  TMvkGrid& Grid = *Groups.GroupGrid;
  // The cell is asked for at the time of the click, so the click follows whichever group is
  // current instead of a fixed place. The point is the middle of that cell in the grid's own
  // coordinates, which is why the grid is the widget clicked, while the input object is built on
  // the dialog that holds it.
  TScriptInput(Groups).Click(Grid, Grid.CellRect(Grid.CurrentCell()).center(), Qt::RightButton, Qt::NoModifier);
}

// A click on the group dialog's name: the list of the group names.
void ClickGroupName(TScriptSession& Session) {
  // As with the right click above, the group dialog has to be there already. The two functions
  // start from the same script line and differ in the widget and the button, and so reach two
  // different dialogs: the names here, the overview there.
  TGroupDlg& Groups = *Session.Form().GroupDialog;
  // rect() is in the edit's own coordinates and starts at 0, 0, so its centre fits the edit as the
  // widget clicked. geometry() would be relative to the parent and would miss it wherever the edit
  // is not at the parent's corner.
  TScriptInput(Groups).Click(*Groups.GroupNameEdit, Groups.GroupNameEdit->rect().center(), Qt::LeftButton,
                             Qt::NoModifier);
}

// A click with Ctrl on the command pad: its shortcut keys.
void CtrlClickCommandPad(TScriptSession& Session) {
  // The pad is reached from the main form, with no dialog in between, so the input object is built
  // on the form itself. The row's script is empty: this click alone is the way to the dialog.
  TMvkMenuBtn& Pad = *Session.Form().MenuBtns;
  // The point is fixed, 20 to the right and 8 down from the pad's upper left corner, and not
  // worked out from a button's rectangle. It has to stay inside the pad if the pad's layout
  // changes. The Ctrl modifier is what asks for the shortcut keys, so it must go with the click.
  TScriptInput(Session.Form()).Click(Pad, QPoint(20, 8), Qt::LeftButton, Qt::ControlModifier);
}

// The tab's menu by the right button, its "まとめて印刷".
void BatchPrintFromTab(TScriptSession& Session) {
  // At least one tab is needed: with none, currentIndex() is -1 and tabRect() gives an empty
  // rectangle, so the click below would aim at no tab.
  QTabBar& Tabs = *Session.Form().FilesTC;
  // Turned on before the right click, because the menu comes up during it, and turned off again on
  // both ways out: just before the item is clicked, or at the end when there was no menu or no
  // such item. A new way out of this function has to turn it off too.
  Session.ScriptUi().SetToolPopup(true);
  // The menu must still be open when this call returns, since the next statement looks for it as
  // the active popup.
  TScriptInput(Session.Form()).Click(Tabs, Tabs.tabRect(Tabs.currentIndex()).center(), Qt::RightButton,
                                     Qt::NoModifier);
  // activePopupWidget() gives null when no popup is open, and qobject_cast passes null on and also
  // gives null for a popup that is not a menu. In these cases the function clicks nothing and only
  // resets the setting; it reports no failure itself.
  if (auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    for (QAction* Item : Menu->actions()) {
      // The whole text is compared, and QAction::text() keeps a "&" that marks an access key. A
      // reworded item, or one given such a key, is no longer found here.
      if (Item->text() == QStringLiteral("まとめて印刷")) {
        // Reset before the click and not after it, so that whatever the item opens comes up with
        // the setting already off.
        Session.ScriptUi().SetToolPopup(false);
        // actionGeometry() is in the menu's coordinates, and the menu is a window of its own, so
        // both the input object and the widget clicked are the menu and not the form or the tab
        // bar.
        TScriptInput(*Menu).Click(*Menu, Menu->actionGeometry(Item).center(), Qt::LeftButton, Qt::NoModifier);
        // Leaving at once matters: the click may close the menu, so neither the menu nor its list
        // of items is used after it.
        return;
      }
    }
    // Reached when no item has the text. A popup left open would go on taking the mouse and the
    // keys meant for the windows below it.
    Menu->close();
  }
  Session.ScriptUi().SetToolPopup(false);
}

// The restriction panel's "線色・線種限定", where the panel shows.
void LineTypeColourLimit(TScriptSession&) {
  // The panel is looked for among the application's top-level windows, not through the form, so
  // the session is not needed. If no such panel is showing, nothing is clicked; the row's script
  // has to choose the two lines first, which brings the panel up.
  for (QWidget* Top : QApplication::topLevelWidgets()) {
    // Visibility is tested first, so a panel that exists but is hidden is passed over. The class
    // is compared by its name as text, so renaming the class means changing it here as well as in
    // the table.
    if (!Top->isVisible() || dialogprobe::ClassName(*Top) != QLatin1String("TDataLimterDlg")) continue;
    // findChildren() searches the whole tree below the panel, so the button is found even when it
    // sits inside a group box or another container.
    for (QPushButton* Button : Top->findChildren<QPushButton*>()) {
      if (Button->text() == QStringLiteral("線色・線種限定")) {
        // The search goes on after the click, so every button with this caption on a visible panel
        // is pressed. One click therefore depends on the caption being there once.
        TScriptInput(*Top).Click(*Button, Button->rect().center(), Qt::LeftButton, Qt::NoModifier);
      }
    }
  }
}

// Why a table or text the user types into stays open on Esc: Esc leaves
// the cell or takes back the keys typed there, and closing the window by
// its menu asks before typed rows go.
constexpr char kKeepsTyped[] = "holds typed rows or text; closed by its menu, which asks before they go";

// Why OK is no step to try unchanged on a save's options: it writes the
// file named, which becomes the drawing's.
constexpr char kSavesFile[] = "OK writes the file the save named, which becomes the drawing's";

// Survey points registered by clicks, their attributes kept as offered.
#define SURVEY_POINT "category 6\nitem 2\nitem 1\ndialog-button 保存\nclick 50 50\n"
// The points are the corners of a rectangle, x from 50 to 80 and y from 50 to 90. PARCEL clicks
// the same four places to pick them, and the area table's row clicks 65 70, the middle: (50 + 80)
// / 2 and (50 + 90) / 2. Moving a corner means changing all three. Each 保存 stands before the click
// it belongs to. Like the other macros, this one ends in a line break, because the literal that
// follows is joined straight on and its first command would otherwise run into the last line.
#define FOUR_SURVEY_POINTS                                                                                      \
  "category 6\nitem 2\nitem 1\ndialog-button 保存\nclick 50 50\ndialog-button 保存\nclick 80 50\n"               \
  "dialog-button 保存\nclick 80 90\ndialog-button 保存\nclick 50 90\nkey Escape\nkey Escape\n"
// A parcel of the four points, named 590.
#define PARCEL FOUR_SURVEY_POINTS "item 6\nitem 1\nclick 50 50\nclick 80 50\nclick 80 90\nclick 50 90\n" \
  "dialog-field KNameEd 590\ndialog-button OK\nitem 3\nkey Escape\n"
// The line-symbol files of the fixtures, for the shape browser's third mode.
constexpr char kSymbols[] = "HenkeiDir=@SRC@/tests/fixtures/macros/symbols\nHenkeiFile=doors.mvh";

// The current group's scale set by the forced-scale dialog.
#define AT_SCALE(Scale) "dialog-keys " Scale "{Return}\nwidget-dclick ScaleBox\n"

// Two lines to work on.
#define TWO_LINES "category 5\nclick 10 10\nclick 50 10\nclick 10 30\nclick 50 30\n"
// The radial traverse sheet of station (120, 100) with back sight (80, 40).
#define TRAVERSE_POINTS                                                                                         \
  "category 6\nitem 2\nitem 1\ndialog-button 保存\nclick 120 100\ndialog-button 保存\nclick 80 40\nkey Escape\n" \
  "key Escape\ncategory 6\nitem 4\nclick 120 100\n"

}  // namespace

// The rows are told apart by Name, not by Class: TUtyDlg, for one, stands in several rows, each
// reaching another question. Exceptions such as EscStays, OkActs and CancelKeeps are written as
// the reason in words, not as a flag, so a new exception needs its sentence.
const std::vector<TDialogDoor>& DialogDoors() {
  // In a script, the lines that answer a dialog stand before the step that opens it:
  // AT_SCALE("1.15") gives "dialog-keys 1.15{Return}" and only then the double click on ScaleBox.
  // A row's last step has no answer before it, so the dialog under test stays open. For the scale
  // at a bound, 21474836.47 is 2147483647 hundredths, the largest signed 32-bit number. Named
  // fields must keep the order in which TDialogDoor declares them; those left out take their
  // defaults.
  static const std::vector<TDialogDoor> Doors = {
      // --- the utility dialog, one door a question it asks
      {.Name = "ForcedScale", .Class = "TUtyDlg", .Script = "widget-dclick ScaleBox", .Focus = "Edit1",
       .Enter = TEnter::Ok, .Typed = "300"},
      {.Name = "SurveyOrigin", .Class = "TUtyDlg", .Script = "category 6\nitem 1\nclick 100 50", .Focus = "Edit1",
       .Enter = TEnter::Next, .OkActs = "OK makes the point clicked the survey origin, at the coordinates shown"},
      {.Name = "DxfSave", .Class = "TUtyDlg",
       .Script = "save @DIR@/d.mvk\ncategory 28\nanswer cancel\nitem 1\nitem 7\n"
                 "dialog-field fileNameEdit {ctrl+a}x.dxf\ndialog-keys {Return}\nitem 1",
       .Focus = "QRadioButton", .Enter = TEnter::Ok, .OkActs = kSavesFile},
      {.Name = "SxfSave", .Class = "TUtyDlg",
       .Script = "save @DIR@/d.mvk\ncategory 28\nanswer cancel\nitem 1\nitem 8\n"
                 "dialog-field fileNameEdit {ctrl+a}x.sfc\ndialog-keys {Return}\nitem 1",
       .Focus = "QRadioButton", .Enter = TEnter::Ok, .OkActs = kSavesFile},
      {.Name = "FileMerge", .Class = "TUtyDlg", .Script = "category 28\nitem 1\nitem 4", .Focus = "QRadioButton",
       .Enter = TEnter::Ok},
      {.Name = "TableSize", .Class = "TUtyDlg", .Script = "category 25\nitem 9", .Focus = "Edit1",
       .Enter = TEnter::Next,
       .Via = "TSurveyGridDlg", .ViaMenu = "書式/行・列数"},
      {.Name = "ShapeRegister", .Class = "TUtyDlg",
       .Script = TWO_LINES "category 22\nitem 1\nrclick 5 5\nmove 60 40\nrclick 60 40\n"
                           "dialog-field fileNameEdit L.mvz\nanswer ok\nrclick 10 10",
       .Focus = "QRadioButton", .Enter = TEnter::Ok, .OkActs = "OK writes the lines chosen as the shape file named",
       .Settings = "MvkZukeiDir=@DIR@"},
      {.Name = "ClipboardCopy", .Class = "TUtyDlg", .Script = "category 1\nitem 8\nclick 5 5\nmove 30 20\nclick 30 20",
       .Focus = "QRadioButton", .Enter = TEnter::Ok},
      // --- settings and options
      // Each at a scale whose hundredths its cells show in fewer digits, or
      // at a bound: OK on them keeps the scale.
      {.Name = "SettingsGridPage", .Class = "TInitSetDlg", .Script = AT_SCALE("0.01") "category 26\nitem 2",
       .Focus = "PitchX", .Enter = TEnter::Next},
      {.Name = "SettingsStartup", .Class = "TInitSetDlg", .Script = AT_SCALE("1.15") "category 26\nitem 5",
       .Focus = "GroupName", .Enter = TEnter::Own},
      {.Name = "SettingsBasePoint", .Class = "TInitSetDlg", .Script = AT_SCALE("21474836.47") "category 25\nitem 7",
       .Focus = "QRadioButton", .Enter = TEnter::Next},
      {.Name = "Options", .Class = "TFormDlg", .Script = "category 26\nitem 4", .Focus = "ColorPanel0",
       .Enter = TEnter::Own,
       .OkActs = "OK stores every option it shows, the load history's too where the store had none: the values are "
                 "those the program used"},
      // 実行 and 開始 run the clean-up and leave the dialog open for the next.
      {.Name = "LayerArrange", .Class = "TLayerArrangeDlg", .Script = TWO_LINES "category 26\nitem 1\nclick 100 100",
       .Focus = "QCheckBox", .Enter = TEnter::Own},
      {.Name = "DoubleLines", .Class = "TDoubleLineDelDlg", .Script = TWO_LINES "category 26\nitem 1\nrclick 100 100",
       .Focus = "QRadioButton", .Enter = TEnter::Own},
      {.Name = "ShadowCities", .Class = "THikageIdoDlg",
       .Script = "dialog-keys 200{Return}\nwidget-dclick ScaleBox\ncategory 5\nitem 7\nclick 10 10\nclick 40 10\n"
                 "click 40 40\nclick 10 40\nclick 10 10\ncategory 26\nitem 6\nitem 1\nclick 5 5\nrclick 45 45\n"
                 "click 10 10\ntype 10\nrclick 40 10\nrclick 40 40\nrclick 10 40\nitem 3\nitem 3\nitem 3\n"
                 "panel-button 登録都市",
       .Focus = "QComboBox", .Enter = TEnter::Next},
      // --- the names and the windows of the main window
      {.Name = "GroupNames", .Class = "TGNameDlg", .Script = "widget-click GroupButton", .Focus = "NameGrid",
       .Enter = TEnter::Next, .OkActs = "shows no OK: a name is taken as its cell is left", .GridRow = "#{Return}",
       .FixedRows = true, .Act = ClickGroupName},
      {.Name = "LayerNames", .Class = "TGNameDlg", .Script = "widget-click LayerNameEdit", .Focus = "NameGrid",
       .Enter = TEnter::Next, .OkActs = "shows no OK: a name is taken as its cell is left", .GridRow = "#{Return}",
       .FixedRows = true},
      {.Name = "Version", .Class = "TAboutBox", .Script = "category 28\nitem 5", .Focus = "QPushButton",
       .Enter = TEnter::Ok},
      // Any key ends the overview, the group chosen taken.
      {.Name = "GroupOverview", .Class = "TZ16Dlg", .Script = "widget-click GroupButton", .Focus = "",
       .Enter = TEnter::Ends, .OkActs = "shows no OK: any key or click ends it, the group chosen taken",
       .PlacedOnScreen = "the thumbnails fill the screen's height at its right edge",
       .Act = RightClickCurrentGroup},
      {.Name = "ShortcutKeys", .Class = "TShotCutDlg", .Script = "", .Focus = "QTableWidget", .Enter = TEnter::Next,
       .Typed = "a", .OkActs = "OK stores the keys shown, those in use, where the store may have had none",
       .Act = CtrlClickCommandPad},
      {.Name = "Calculator", .Class = "TCalcDlg", .Script = "widget-click CalcBtn1", .Focus = "", .Enter = TEnter::Own,
       .EscStays = "a tool window of the number field: its keys are the calculator's",
       .OkActs = "shows no OK: a tool window of the number field"},
      {.Name = "PointOffset", .Class = "TOffsetDlg", .Script = "category 5\nwidget-click OffsetSwitch\nclick 10 10",
       .Focus = "XEdit", .Enter = TEnter::Next, .Typed = "2"},
      {.Name = "RestrictionPanel", .Class = "TDataLimterDlg", .Script = TWO_LINES "category 1\nclick 5 5\nclick 60 40",
       .Focus = "", .Enter = TEnter::Own,
       .EscStays = "a panel of the running command: the window keeps the keyboard, Esc is the command's",
       .OkActs = "shows no OK: a panel of the running command"},
      {.Name = "LineTypeColourLimit", .Class = "TLTypeColorDlg",
       .Script = TWO_LINES "category 1\nclick 5 5\nclick 60 40", .Focus = "QCheckBox", .Enter = TEnter::Ok,
       .Act = LineTypeColourLimit},
      // --- survey
      {.Name = "SurveyPointTable", .Class = "TServeyListDlg", .Script = "category 6\nitem 2\nitem 2",
       .Focus = "survey::TSurveyGridView", .Enter = TEnter::Next, .EscStays = kKeepsTyped,
       .OkActs = "shows no OK: its menu's 保存終了 stores the rows",
       .GridRow = "P#{Return}#{Return}#{Return}{Return}{Return}{Return}{Return}{Return}{Return}{Return}"},
      {.Name = "SurveyPointAttributes", .Class = "TServeyPtDlg", .Script = "category 6\nitem 2\nitem 1\nclick 50 50",
       .Focus = "SvyGrid", .Enter = TEnter::Next, .OkActs = "shows no OK: its 保存 makes the point clicked"},
      {.Name = "NameQuery", .Class = "TServeyQueryDlg", .Script = SURVEY_POINT "category 6\nitem 3\nitem 2\nitem 5",
       .Focus = "Edit1", .Enter = TEnter::Ok, .Typed = "P"},
      {.Name = "AttributeQuery", .Class = "TServeyQuery1Dlg",
       .Script = SURVEY_POINT "category 6\nitem 3\nitem 2\nitem 6", .Focus = "QItem1LB", .Enter = TEnter::Ok},
      {.Name = "BulkEdit", .Class = "TServeyEditDlg",
       .Script = SURVEY_POINT "category 6\nitem 3\nitem 2\nitem 3\nitem 2",
       .Focus = "PMarkCB", .Enter = TEnter::Ok},
      // OK is the dialog's default button: Enter in any field is OK.
      {.Name = "Parcel", .Class = "TKakutiDlg",
       .Script = FOUR_SURVEY_POINTS "item 6\nitem 1\nclick 50 50\nclick 80 50\nclick 80 90\nclick 50 90\nitem 3",
       .Focus = "KNameEd", .Enter = TEnter::Ok, .OkActs = "OK makes the parcel of the points clicked"},
      {.Name = "AreaTablePattern", .Class = "TKyuSekiHyoDlg", .Script = PARCEL "item 4\nclick 65 70",
       .Focus = "QCheckBox", .Enter = TEnter::Ok},
      {.Name = "Traverse", .Class = "TServeyListDlg", .Script = TRAVERSE_POINTS "click 80 40",
       .Focus = "survey::TSurveyGridView", .Enter = TEnter::Next, .EscStays = kKeepsTyped,
       .OkActs = "OK takes the sheet and ends the command, its marks on the points cleared",
       .GridRow = "P#{Return}0{Return}1#{Return}90{Return}{Return}{Return}{Return}{Return}{Return}"},
      {.Name = "TraverseStation", .Class = "THoushaTrvDlg",
       .Script = TRAVERSE_POINTS "dialog-field fileNameEdit {ctrl+a}@SRC@/tests/fixtures/survey/two-stations.nst\n"
                                 "dialog-keys {Return}\nclick 80 40",
       .Focus = "QTreeWidget", .Enter = TEnter::Ok, .Typed = " ",
       .OkActs = "OK takes the station chosen, the sheet's marks on the points cleared", .Via = "TServeyListDlg",
       .ViaMenu = "野帳データ/ファイル読込"},
      // --- text
      {.Name = "SimpleTable", .Class = "TSurveyGridDlg", .Script = "category 25\nitem 9", .Focus = "SurveyGrid",
       .Enter = TEnter::Next, .EscStays = kKeepsTyped, .OkActs = "shows no OK: its menu places the table",
       .GridRow = "#{Return}x{Return}x{Return}x{Return}x{Return}"},
      {.Name = "OnePointFont", .Class = "TSpecialFontDlg", .Script = "category 25\nitem 8", .Focus = "ListBox1",
       .Enter = TEnter::Next},
      {.Name = "MemoPad", .Class = "TEditForm", .Script = "category 25\nitem 5", .Focus = "Editor",
       .Enter = TEnter::Own, .EscStays = kKeepsTyped,
       .OkActs = "shows no OK: its menu's 図面に書き込んで終了 puts the text into the drawing"},
      {.Name = "Phrases", .Class = "TTextListDlg", .Script = "category 25\nclick 50 50\nitem 2", .Focus = "QListWidget",
       .Enter = TEnter::Own, .OkActs = "shows no OK: a click on a phrase takes it"},
      // --- drawing
      // Worked by the mouse: samples to click, nothing to type.
      {.Name = "PaintColours", .Class = "TPaintColorDlg", .Script = "category 4\nitem 1\nitem 2", .Focus = "",
       .Enter = TEnter::Own, .OkActs = "shows no OK: a click on a sample takes it"},
      {.Name = "PaintPattern", .Class = "TBrushStyleDlg", .Script = "category 4\nitem 1\nitem 3",
       .Focus = "QPushButton", .Enter = TEnter::Ok},
      {.Name = "ClothoidParameters", .Class = "TClothParaDlg", .Script = "category 14\nitem 4\nclick 100 40",
       .Focus = "IAEdit", .Enter = TEnter::Next, .Typed = "45_30_00"},
      {.Name = "ClothoidStations", .Class = "TClothDlg",
       .Script = "category 14\nitem 4\ndialog-keys {Tab}50.5{Return}80.25{Return}45_30_00{Return}\n"
                 "dialog-keys {Return}\nclick 100 40",
       .Focus = "L1Edit", .Enter = TEnter::Next, .Typed = "12",
       .CancelKeeps = "cancelled, the first dialog's main points and arc stay",
       .OkActs = "OK draws the clothoid's stations"},
      {.Name = "CoordinatePolygon", .Class = "TXYFileDlg", .Script = "category 7\nitem 7", .Focus = "QTableWidget",
       .Enter = TEnter::Next, .EscStays = kKeepsTyped, .OkActs = "shows no OK: its menu's 作図 draws the rows",
       .GridRow = "#{Return}0{Return}"},
      {.Name = "DimensionPens", .Class = "TPenNoSetDlg",
       .Script = "category 27\nitem 8\nclick 10 10\nclick 60 60\nclick 60 60", .Focus = "QToolButton",
       .Enter = TEnter::Ok, .OkActs = "OK breaks the dimension into lines of the pens shown"},
      // --- files and shapes
      {.Name = "FileBrowser", .Class = "TBrows", .Script = "category 28\nitem 1\nitem 2", .Focus = "FNameED",
       .Enter = TEnter::Ok, .Typed = "@SRC@/tests/fixtures/mvk/every-kind-v260.mvk",
       .OkActs = "shows no OK: its 読込 opens the drawing named"},
      // Worked by a click on the shape chosen.
      {.Name = "ShapeBrowser", .Class = "TZukeiDlg", .Script = "category 2\nitem 3", .Focus = "QListWidget",
       .Enter = TEnter::Own, .OkActs = "shows no OK: a click on a shape takes it", .Settings = kSymbols},
      {.Name = "ShapeFolder", .Class = "TDirTreeDlg", .Script = "category 2\ndialog-button フォルダー変更\nitem 3",
       .Focus = "QTreeWidget", .Enter = TEnter::Ok, .Settings = kSymbols},
      {.Name = "RegisterFolder", .Class = "TUsesdFldAddDlg", .Script = "category 28\nitem 1\ndialog-button 登録\nitem 2",
       .Focus = "QLineEdit", .Enter = TEnter::Ok, .OkActs = "OK registers the folder shown"},
      // OK is the dialog's Enter button, and takes nothing until a device is
      // installed (none in a fresh settings store): Enter stays.
      {.Name = "Digitizer", .Class = "TDegitizerDlg", .Script = "category 28\nitem 4\nclick 50 50",
       .Focus = "SurveyRB", .Enter = TEnter::Own},
      // --- printing
      {.Name = "GroupPrint", .Class = "TGrpPrintDlg", .Script = "category 28\nitem 2\nitem 2", .Focus = "QTreeWidget",
       .Enter = TEnter::Ok},
      {.Name = "GroupPrintEach", .Class = "TGroupPrintConfirmDlg",
       .Script = "save @DIR@/d.mvk\ncategory 28\nitem 2\ndialog-keys {space}\ndialog-button >>\nanswer ok\n"
                 "answer ok\nitem 2\nclick 100 100",
       .Focus = "QPushButton", .Enter = TEnter::Ok,
       .CancelKeeps = "the run shows the groups it was started with again", .OkActs = "OK prints the group shown"},
      {.Name = "PrintCopies", .Class = "TPrintCountDlg",
       .Script = "save @DIR@/d.mvk\ncategory 28\nitem 2\nanswer ok\nitem 1\nitem 4", .Focus = "Edit1",
       .Enter = TEnter::Ok},
      // 選択終了 is an item of its menu bar.
      {.Name = "BatchPrint", .Class = "TManyFilePrnDlg", .Script = "", .Focus = "QTreeWidget", .Enter = TEnter::Own,
       .OkActs = "shows no OK: its menu's 選択終了 prints the files chosen", .Act = BatchPrintFromTab},
  };

  // The table is static, built at the first call and kept to the end of the program, so the
  // reference and the rows stay valid for the caller.
  return Doors;
}

// Pairs a dialog's class with the reason it has no door. No class stands in both tables, so a
// dialog that gets a door above should lose its row here.
const std::vector<TLeftOut>& LeftOutDialogs() {
  // The reasons are of three kinds: the program itself never opens the dialog, another host opens
  // it, or it comes up in a situation the doors' scripts don't bring about. Where a reason names a
  // test or script in brackets, keep that path true when it moves.
  static const std::vector<TLeftOut> Out = {
      {"TDirDlg", "exported by the dialog library for other callers; the program never opens it"},
      {"TPrtColorDlg", "exported by the dialog library for other callers; the program never opens it"},
      {"TGrpDlg", "the viewer control's, opened by its host (tests/viewercontrol)"},
      {"TPropertyPage1", "the viewer control's property page, opened by its host (tests/viewercontrol)"},
      {"TMORVEKcontrolAbout", "the viewer control's, opened by its host (tests/viewercontrol)"},
      {"TUsesdFldCDlg", "opened from the arrow of the file browser's 登録 button, a menu no script line opens "
                        "(tests/browsers/RegisteredFoldersTest)"},
      {"TScaleQuestionDlg", "asked when the group changes while a copy of another scale is placed, from the group "
                            "dialog.s cells, with no script line that clicks them"},
      {"TBmpNotFndDlg", "asked while a drawing whose picture file is gone is read (tests/mainwindow)"},
      {"TProgramWaitDlg", "the wait for an outside program, its only key 中止 "
                          "(tests/scripts/macros/external/stop.mvks)"},
  };
  return Out;
}
