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
  TGroupDlg& Groups = *Session.Form().GroupDialog;
  TMvkGrid& Grid = *Groups.GroupGrid;
  TScriptInput(Groups).Click(Grid, Grid.CellRect(Grid.CurrentCell()).center(), Qt::RightButton, Qt::NoModifier);
}

// A click on the group dialog's name: the list of the group names.
void ClickGroupName(TScriptSession& Session) {
  TGroupDlg& Groups = *Session.Form().GroupDialog;
  TScriptInput(Groups).Click(*Groups.GroupNameEdit, Groups.GroupNameEdit->rect().center(), Qt::LeftButton,
                             Qt::NoModifier);
}

// A click with Ctrl on the command pad: its shortcut keys.
void CtrlClickCommandPad(TScriptSession& Session) {
  TMvkMenuBtn& Pad = *Session.Form().MenuBtns;
  TScriptInput(Session.Form()).Click(Pad, QPoint(20, 8), Qt::LeftButton, Qt::ControlModifier);
}

// The tab's menu by the right button, its "まとめて印刷".
void BatchPrintFromTab(TScriptSession& Session) {
  QTabBar& Tabs = *Session.Form().FilesTC;
  Session.ScriptUi().SetToolPopup(true);
  TScriptInput(Session.Form()).Click(Tabs, Tabs.tabRect(Tabs.currentIndex()).center(), Qt::RightButton,
                                     Qt::NoModifier);
  if (auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    for (QAction* Item : Menu->actions()) {
      if (Item->text() == QStringLiteral("まとめて印刷")) {
        Session.ScriptUi().SetToolPopup(false);
        TScriptInput(*Menu).Click(*Menu, Menu->actionGeometry(Item).center(), Qt::LeftButton, Qt::NoModifier);
        return;
      }
    }
    Menu->close();
  }
  Session.ScriptUi().SetToolPopup(false);
}

// The restriction panel's "線色・線種限定", where the panel shows.
void LineTypeColourLimit(TScriptSession&) {
  for (QWidget* Top : QApplication::topLevelWidgets()) {
    if (!Top->isVisible() || dialogprobe::ClassName(*Top) != QLatin1String("TDataLimterDlg")) continue;
    for (QPushButton* Button : Top->findChildren<QPushButton*>()) {
      if (Button->text() == QStringLiteral("線色・線種限定")) {
        TScriptInput(*Top).Click(*Button, Button->rect().center(), Qt::LeftButton, Qt::NoModifier);
      }
    }
  }
}

// Why a table or text the user types into stays open on Esc: Esc leaves
// the cell or takes back the keys typed there, and closing the window by
// its menu asks before typed rows go.
constexpr char kKeepsTyped[] = "holds typed rows or text; closed by its menu, which asks before they go";

// Survey points registered by clicks, their attributes kept as offered.
#define SURVEY_POINT "category 6\nitem 2\nitem 1\ndialog-button 保存\nclick 50 50\n"
#define FOUR_SURVEY_POINTS                                                                                      \
  "category 6\nitem 2\nitem 1\ndialog-button 保存\nclick 50 50\ndialog-button 保存\nclick 80 50\n"               \
  "dialog-button 保存\nclick 80 90\ndialog-button 保存\nclick 50 90\nkey Escape\nkey Escape\n"
// A parcel of the four points, named 590.
#define PARCEL FOUR_SURVEY_POINTS "item 6\nitem 1\nclick 50 50\nclick 80 50\nclick 80 90\nclick 50 90\n" \
  "dialog-field KNameEd 590\ndialog-button OK\nitem 3\nkey Escape\n"
// The line-symbol files of the fixtures, for the shape browser's third mode.
constexpr char kSymbols[] = "HenkeiDir=@SRC@/tests/fixtures/macros/symbols\nHenkeiFile=doors.mvh";

// Two lines to work on.
#define TWO_LINES "category 5\nclick 10 10\nclick 50 10\nclick 10 30\nclick 50 30\n"
// The radial traverse sheet of station (120, 100) with back sight (80, 40).
#define TRAVERSE_POINTS                                                                                         \
  "category 6\nitem 2\nitem 1\ndialog-button 保存\nclick 120 100\ndialog-button 保存\nclick 80 40\nkey Escape\n" \
  "key Escape\ncategory 6\nitem 4\nclick 120 100\n"

}  // namespace

const std::vector<TDialogDoor>& DialogDoors() {
  static const std::vector<TDialogDoor> Doors = {
      // --- the utility dialog, one door a question it asks
      {"ForcedScale", "TUtyDlg", "widget-dclick ScaleBox", "Edit1", TEnter::Ok, "300"},
      {"SurveyOrigin", "TUtyDlg", "category 6\nitem 1\nclick 100 50", "Edit1", TEnter::Next},
      {"DxfSave", "TUtyDlg",
       "save @DIR@/d.mvk\ncategory 28\nanswer cancel\nitem 1\nitem 7\ndialog-field fileNameEdit {ctrl+a}x.dxf\ndialog-keys {Return}\n"
       "item 1",
       "QRadioButton", TEnter::Ok},
      {"SxfSave", "TUtyDlg",
       "save @DIR@/d.mvk\ncategory 28\nanswer cancel\nitem 1\nitem 8\ndialog-field fileNameEdit {ctrl+a}x.sfc\ndialog-keys {Return}\n"
       "item 1",
       "QRadioButton", TEnter::Ok},
      {"FileMerge", "TUtyDlg", "category 28\nitem 1\nitem 4", "QRadioButton", TEnter::Ok},
      {"TableSize", "TUtyDlg", "category 25\nitem 9", "Edit1", TEnter::Next, nullptr, nullptr, nullptr, nullptr,
       nullptr, false, "TSurveyGridDlg", "書式/行・列数"},
      {"ShapeRegister", "TUtyDlg",
       TWO_LINES "category 22\nitem 1\nrclick 5 5\nmove 60 40\nrclick 60 40\ndialog-field fileNameEdit L.mvz\n"
                 "answer ok\nrclick 10 10",
       "QRadioButton", TEnter::Ok, nullptr, nullptr, nullptr, "MvkZukeiDir=@DIR@"},
      {"ClipboardCopy", "TUtyDlg", "category 1\nitem 8\nclick 5 5\nmove 30 20\nclick 30 20", "QRadioButton", TEnter::Ok},
      // --- settings and options
      {"SettingsGridPage", "TInitSetDlg", "category 26\nitem 2", "PitchX", TEnter::Next},
      {"SettingsStartup", "TInitSetDlg", "category 26\nitem 5", "GroupName", TEnter::Own},
      {"SettingsBasePoint", "TInitSetDlg", "category 25\nitem 7", "QRadioButton", TEnter::Next},
      {"Options", "TFormDlg", "category 26\nitem 4", "ColorPanel0", TEnter::Own},
      // 実行 and 開始 run the clean-up and leave the dialog open for the next.
      {"LayerArrange", "TLayerArrangeDlg", TWO_LINES "category 26\nitem 1\nclick 100 100", "QCheckBox", TEnter::Own},
      {"DoubleLines", "TDoubleLineDelDlg", TWO_LINES "category 26\nitem 1\nrclick 100 100", "QRadioButton",
       TEnter::Own},
      {"ShadowCities", "THikageIdoDlg",
       "dialog-keys 200{Return}\nwidget-dclick ScaleBox\ncategory 5\nitem 7\nclick 10 10\nclick 40 10\nclick 40 40\n"
       "click 10 40\nclick 10 10\ncategory 26\nitem 6\nitem 1\nclick 5 5\nrclick 45 45\nclick 10 10\ntype 10\n"
       "rclick 40 10\nrclick 40 40\nrclick 10 40\nitem 3\nitem 3\nitem 3\npanel-button 登録都市",
       "QComboBox", TEnter::Next},
      // --- the names and the windows of the main window
      {"GroupNames", "TGNameDlg", "widget-click GroupButton", "NameGrid", TEnter::Next, nullptr, nullptr, nullptr,
       nullptr, "#{Return}", true, nullptr, nullptr, ClickGroupName},
      {"LayerNames", "TGNameDlg", "widget-click LayerNameEdit", "NameGrid", TEnter::Next, nullptr, nullptr, nullptr,
       nullptr, "#{Return}", true},
      {"Version", "TAboutBox", "category 28\nitem 5", "QPushButton", TEnter::Ok},
      // Any key ends the overview, the group chosen taken.
      {"GroupOverview", "TZ16Dlg", "widget-click GroupButton", "", TEnter::Ends, nullptr, nullptr, nullptr, nullptr,
       nullptr, false, nullptr, nullptr, RightClickCurrentGroup},
      {"ShortcutKeys", "TShotCutDlg", "", "QTableWidget", TEnter::Next, "a", nullptr, nullptr, nullptr, nullptr, false,
       nullptr, nullptr, CtrlClickCommandPad},
      {"Calculator", "TCalcDlg", "widget-click CalcBtn1", "", TEnter::Own, nullptr,
       "a tool window of the number field: its keys are the calculator's"},
      {"PointOffset", "TOffsetDlg", "category 5\nwidget-click OffsetSwitch\nclick 10 10", "XEdit", TEnter::Next,
       "2"},
      {"RestrictionPanel", "TDataLimterDlg", TWO_LINES "category 1\nclick 5 5\nclick 60 40", "", TEnter::Own, nullptr,
       "a panel of the running command: the window keeps the keyboard, Esc is the command's"},
      {"LineTypeColourLimit", "TLTypeColorDlg", TWO_LINES "category 1\nclick 5 5\nclick 60 40", "QCheckBox",
       TEnter::Ok, nullptr, nullptr, nullptr, nullptr, nullptr, false, nullptr, nullptr, LineTypeColourLimit},
      // --- survey
      {"SurveyPointTable", "TServeyListDlg", "category 6\nitem 2\nitem 2", "survey::TSurveyGridView", TEnter::Next,
       nullptr, kKeepsTyped, nullptr, nullptr,
       "P#{Return}#{Return}#{Return}{Return}{Return}{Return}{Return}{Return}{Return}{Return}"},
      {"SurveyPointAttributes", "TServeyPtDlg", "category 6\nitem 2\nitem 1\nclick 50 50", "SvyGrid", TEnter::Next},
      {"NameQuery", "TServeyQueryDlg", SURVEY_POINT "category 6\nitem 3\nitem 2\nitem 5", "Edit1", TEnter::Ok, "P"},
      {"AttributeQuery", "TServeyQuery1Dlg", SURVEY_POINT "category 6\nitem 3\nitem 2\nitem 6", "QItem1LB",
       TEnter::Ok},
      {"BulkEdit", "TServeyEditDlg", SURVEY_POINT "category 6\nitem 3\nitem 2\nitem 3\nitem 2", "PMarkCB", TEnter::Ok},
      // OK is the dialog's default button: Enter in any field is OK.
      {"Parcel", "TKakutiDlg",
       FOUR_SURVEY_POINTS "item 6\nitem 1\nclick 50 50\nclick 80 50\nclick 80 90\nclick 50 90\nitem 3", "KNameEd",
       TEnter::Ok},
      {"AreaTablePattern", "TKyuSekiHyoDlg", PARCEL "item 4\nclick 65 70", "QCheckBox", TEnter::Ok},
      {"Traverse", "TServeyListDlg", TRAVERSE_POINTS "click 80 40", "survey::TSurveyGridView", TEnter::Next, nullptr,
       kKeepsTyped, nullptr, nullptr, "P#{Return}0{Return}1#{Return}90{Return}{Return}{Return}{Return}{Return}{Return}"},
      {"TraverseStation", "THoushaTrvDlg",
       TRAVERSE_POINTS "dialog-field fileNameEdit {ctrl+a}@SRC@/tests/fixtures/survey/two-stations.nst\n"
                       "dialog-keys {Return}\nclick 80 40",
       "QTreeWidget", TEnter::Ok, " ", nullptr, nullptr, nullptr, nullptr, false, "TServeyListDlg",
       "野帳データ/ファイル読込"},
      // --- text
      {"SimpleTable", "TSurveyGridDlg", "category 25\nitem 9", "SurveyGrid", TEnter::Next, nullptr, kKeepsTyped,
       nullptr, nullptr, "#{Return}x{Return}x{Return}x{Return}x{Return}"},
      {"OnePointFont", "TSpecialFontDlg", "category 25\nitem 8", "ListBox1", TEnter::Next},
      {"MemoPad", "TEditForm", "category 25\nitem 5", "Editor", TEnter::Own, nullptr, kKeepsTyped},
      {"Phrases", "TTextListDlg", "category 25\nclick 50 50\nitem 2", "QListWidget", TEnter::Own},
      // --- drawing
      // Worked by the mouse: samples to click, nothing to type.
      {"PaintColours", "TPaintColorDlg", "category 4\nitem 1\nitem 2", "", TEnter::Own},
      {"PaintPattern", "TBrushStyleDlg", "category 4\nitem 1\nitem 3", "QPushButton", TEnter::Ok},
      {"ClothoidParameters", "TClothParaDlg", "category 14\nitem 4\nclick 100 40", "IAEdit", TEnter::Next,
       "45_30_00"},
      {"ClothoidStations", "TClothDlg",
       "category 14\nitem 4\ndialog-keys {Tab}50.5{Return}80.25{Return}45_30_00{Return}\ndialog-keys {Return}\n"
       "click 100 40",
       "L1Edit", TEnter::Next, "12", nullptr, "cancelled, the first dialog's main points and arc stay"},
      {"CoordinatePolygon", "TXYFileDlg", "category 7\nitem 7", "QTableWidget", TEnter::Next, nullptr, kKeepsTyped,
       nullptr, nullptr, "#{Return}0{Return}"},
      {"DimensionPens", "TPenNoSetDlg", "category 27\nitem 8\nclick 10 10\nclick 60 60\nclick 60 60", "QToolButton",
       TEnter::Ok},
      // --- files and shapes
      {"FileBrowser", "TBrows", "category 28\nitem 1\nitem 2", "FNameED", TEnter::Ok,
       "@SRC@/tests/fixtures/mvk/every-kind-v260.mvk"},
      // Worked by a click on the shape chosen.
      {"ShapeBrowser", "TZukeiDlg", "category 2\nitem 3", "QListWidget", TEnter::Own, nullptr, nullptr, nullptr, kSymbols},
      {"ShapeFolder", "TDirTreeDlg", "category 2\ndialog-button フォルダー変更\nitem 3", "QTreeWidget", TEnter::Ok,
       nullptr, nullptr, nullptr, kSymbols},
      {"RegisterFolder", "TUsesdFldAddDlg", "category 28\nitem 1\ndialog-button 登録\nitem 2", "QLineEdit",
       TEnter::Ok},
      // OK is the dialog's Enter button, and takes nothing until a device is
      // installed (none in a fresh settings store): Enter stays.
      {"Digitizer", "TDegitizerDlg", "category 28\nitem 4\nclick 50 50", "SurveyRB", TEnter::Own},
      // --- printing
      {"GroupPrint", "TGrpPrintDlg", "category 28\nitem 2\nitem 2", "QTreeWidget", TEnter::Ok},
      {"GroupPrintEach", "TGroupPrintConfirmDlg",
       "save @DIR@/d.mvk\ncategory 28\nitem 2\ndialog-keys {space}\ndialog-button >>\nanswer ok\nanswer ok\nitem 2\n"
       "click 100 100",
       "QPushButton", TEnter::Ok, nullptr, nullptr, "the run shows the groups it was started with again"},
      {"PrintCopies", "TPrintCountDlg",
       "save @DIR@/d.mvk\ncategory 28\nitem 2\nanswer ok\nitem 1\nitem 4", "QSpinBox",
       TEnter::Ok},
      // 選択終了 is an item of its menu bar.
      {"BatchPrint", "TManyFilePrnDlg", "", "QTreeWidget", TEnter::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false,
       nullptr, nullptr, BatchPrintFromTab},
  };
  return Doors;
}

const std::vector<TLeftOut>& LeftOutDialogs() {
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
