/*
 * Builds the pages of the settings dialog, fills them from a TSettingsValues and reads them back
 * after checking. Load copies the values into Edited, the working copy, and Store checks the
 * fields, merges them with Edited and hands the result over. The layer tables and print settings
 * are shown one group or one setting at a time, so a change of tab first saves what is on screen
 * to Edited and then shows the next part. Layer, switch and command cells go into Edited as soon
 * as CheckCell accepts them. While Loading is set, cell changes made by the program are not
 * treated as entries.
 */
#include "mainwindow/dialogs/SettingsDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "mainwindow/dialogs/SettingsCellRules.h"
#include "mainwindow/dialogs/SettingsFontCell.h"
#include "mainwindow/dialogs/SettingsNumberEdit.h"
#include "mainwindow/dialogs/SettingsOfferCell.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

using namespace settingscells;

// The position in this table is the number kept in LayerCommands. ShowGroup looks names up by it
// and CommandList is filled in the same order, so moving an entry would change the meaning of
// stored settings.
const char* const kCommandNames[28] = {"移　動", "複　写", "変　形", "　┼　", "ハッチ", "　／　", "測　量",
                                       "　□　", "中心線", "複　線", "分　割", "├──", "点操作", "　＜　",
                                       "曲　線", "面　取", "線変更", "２　線", "消　去", "線　消", "円接線",
                                       "　○　", "図　形", "　（　", "文編集", "文　字", "ｵﾌﾟｼｮﾝ", "寸　法"};

// The switching table holds per pen its nine line types, as the pen and
// line-type panels look it up; the grid shows pens across and line types
// (rows 0..8) down.
std::size_t SwitchIndex(int Pen, int LineTypeRow) { return static_cast<std::size_t>((Pen - 1) * 9 + LineTypeRow); }

// The six base-point offsets are stored left, centre, right, then lower,
// middle, upper; the grid heads its second row 上, 中, 下.
int OffsetColumn(int Index) { return Index < 3 ? Index : 5 - Index; }

// Gives every cell an item at once, because the rest of the dialog uses item(row, column) without
// testing for null.
QTableWidget* NewGrid(int Rows, const QStringList& Headings, const QString& Name) {
  auto* Grid = new QTableWidget(Rows, static_cast<int>(Headings.size()));
  Grid->setObjectName(Name);
  Grid->setHorizontalHeaderLabels(Headings);
  Grid->verticalHeader()->setVisible(false);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Grid->columnCount(); ++c) Grid->setItem(r, c, new QTableWidgetItem);
  }
  return Grid;
}

// CheckAll passes over cells without the editable flag, so a fixed cell needs no rule of its own.
void Fixed(QTableWidgetItem* Item, const QString& Text) {
  Item->setText(Text);
  Item->setFlags(Item->flags() & ~Qt::ItemIsEditable);
}

// The text a cell shows and, as its data, the text to put back after a
// refused entry.
void Show(QTableWidget* Grid, int Row, int Col, const QString& Text) {
  QTableWidgetItem* Item = Grid->item(Row, Col);
  Item->setText(Text);
  Item->setData(Qt::UserRole, Text);
}

// A value outside 1 to Max, such as the 99 of "not set", is shown as an empty cell, which
// LayerDigit reads back as not set.
QString Digit(uint8_t V, int Max) { return V >= 1 && V <= Max ? QStringLiteral("  %1").arg(V) : QString(); }
// Layers 0 to 15 are shown as 0 to F; a larger value, NotSet included, leaves the cell empty.
QString Hex(uint8_t V) { return V <= 15 ? QString::number(V, 16).toUpper() : QString(); }
// Cuts to tenths as TextKindCell does, so "2.5" gives 25. Text that is no number would give 0,
// which is why Store runs CheckAll before it uses this.
int Tenths(const QString& Text) { return static_cast<int>(std::trunc(Number(Text).value_or(0) * 10)); }

// One of the dialog's number edits.
QLineEdit* NewEdit(const QString& Name) {
  auto* Edit = new TNumberEdit;
  Edit->setObjectName(Name);
  return Edit;
}

// The number of pitch values for each row of PitchGrid, in the same row order as kPitchNames and
// PitchOf. Rows with two have no short stroke.
const int kPitchCounts[7] = {2, 2, 2, 3, 3, 3, 3};
const char* const kPitchNames[7] = {"点線", "破線１", "破線２", "一点鎖線１", "一点鎖線２", "二点鎖線１", "二点鎖線２"};

// Returns a pointer into S itself, so ShowPrintSetting can read and StorePrintSetting can write
// through it. The row order has to match kPitchCounts, which says how many values may be used from
// the pointer.
int16_t* PitchOf(PrintSetting& S, int Row) {
  switch (Row) {
    case 0: return S.DotPich.data();
    case 1: return S.DashPich.data();
    case 2: return S.DashPich2.data();
    case 3: return S.DashDotPich.data();
    case 4: return S.DashDotPich2.data();
    case 5: return S.DashDotDotPich.data();
    default: return S.DashDotDotPich2.data();
  }
}

}  // namespace

bool TTextKindChanges::Any() const {
  // Entries 1 to 10 are the text kinds and 11 is the dimension text; entry 0 is not looked at.
  for (int k = 1; k <= 11; ++k) {
    if (Size[k] || Color[k]) return true;
  }
  return false;
}

TInitSetDlg::TInitSetDlg(bool Startup, QWidget* Parent) : QDialog(Parent), StartupMode(Startup) {
  Pages = new QTabWidget(this);
  // The position in PageWidgets is the page number used by ShowPage, ShownPage and the names
  // below. The pages are created even when one gets no tab, because Load and Store use their
  // widgets in either mode.
  PageWidgets = {GroupPage(), GridPage(), TextKindPage(), BasePointPage(), DimensionPage(), PrintPage(), SurveyPage()};
  const QStringList Names{QStringLiteral("ｸﾞﾙｰﾌﾟ"), QStringLiteral("グリッド"), QStringLiteral("文字種"),
                          QStringLiteral("文字基点"), QStringLiteral("寸法"), QStringLiteral("印刷"), QStringLiteral("測量")};
  for (int i = 0; i < 7; ++i) {
    if (i == pgGroups && !StartupMode) {
      // Owned but never shown outside the start-up environment.
      PageWidgets[pgGroups]->setParent(this);
      PageWidgets[pgGroups]->hide();
      continue;
    }
    Pages->addTab(PageWidgets[static_cast<std::size_t>(i)], Names[i]);
  }
  // The dialog ends with 1 for OK, 2 for Cancel and MousePickResult from the grid page. Cancel
  // does not use QDialog::Rejected, whose value is 0.
  auto* Buttons = new QDialogButtonBox(this);
  QPushButton* Ok = Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  OkButton = Ok;
  CancelButton = Buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  // Return belongs to the edits and cells, which check and move on with it.
  for (QPushButton* B : {Ok, CancelButton}) {
    B->setAutoDefault(false);
    B->setDefault(false);
  }
  AddFileButtons(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] { Accepting(); });
  connect(Buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Pages);
  Layout->addWidget(Buttons);
  // One handler serves all the grids. It is connected only now, when the pages hang under the
  // dialog and findChildren can reach them, and after the cells got their first items, so building
  // the grids raises no entry checks.
  for (QTableWidget* Grid : findChildren<QTableWidget*>()) {
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) { CellChanged(Item); });
  }
  WirePreviews();
  WireEdits();
  ShowSizeGridColors();
  // Return belongs to the fields: no button of a page becomes the default
  // button Qt would press on a Return the fields leave over (on the tabs).
  for (QPushButton* B : findChildren<QPushButton*>()) B->setAutoDefault(false);
}

void TInitSetDlg::ShowPage(int Page) {
  // Page is a page number, not a tab index, and is clamped to 0 to 6. A page without a tab has
  // index -1 and leaves the shown tab as it is; EnteringPage runs in either case.
  QWidget* W = PageWidgets[static_cast<std::size_t>(std::clamp(Page, 0, 6))];
  const int Index = Pages->indexOf(W);
  if (Index >= 0) Pages->setCurrentIndex(Index);
  EnteringPage();
}

int TInitSetDlg::ShownPage() const {
  // Looks the widget up instead of using the tab index: without the group page, tab 0 is page 1.
  // The result is -1 when the current widget is not one of the pages.
  const auto It = std::find(PageWidgets.begin(), PageWidgets.end(), Pages->currentWidget());
  return It == PageWidgets.end() ? -1 : static_cast<int>(It - PageWidgets.begin());
}

// ---- pages ----

QWidget* TInitSetDlg::GroupPage() {
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  GroupTabs = new QTabBar;
  for (int g = 0; g < 16; ++g) GroupTabs->addTab(QString::number(g, 16).toUpper());
  Grid->addWidget(GroupTabs, 0, 0, 1, 4);
  Grid->addWidget(new QLabel(QStringLiteral("名前：")), 1, 0);
  GroupName = new QLineEdit;
  GroupName->setObjectName(QStringLiteral("GroupName"));
  Grid->addWidget(GroupName, 1, 1);
  Grid->addWidget(new QLabel(QStringLiteral("縮尺：")), 1, 2);
  GroupScale = new QComboBox;
  GroupScale->setObjectName(QStringLiteral("GroupScale"));
  GroupScale->setEditable(true);
  for (int S : {1, 10, 20, 30, 50, 100, 200, 250, 300, 500, 600, 1000}) GroupScale->addItem(QString::number(S));
  Grid->addWidget(GroupScale, 1, 3);
  LayerGrid = NewGrid(16, {QStringLiteral("ﾚｲﾔ"), QStringLiteral("ﾚｲﾔ名"), QStringLiteral("線色"), QStringLiteral("線種"),
                           QStringLiteral("切替ｺﾏﾝﾄﾞ")},
                      QStringLiteral("LayerGrid"));
  for (int l = 0; l < 16; ++l) Fixed(LayerGrid->item(l, 0), QString::number(l, 16).toUpper());
  // The list is a child of the viewport, so it lies over the cells and is positioned in the
  // viewport's coordinates.
  CommandList = new QComboBox(LayerGrid->viewport());
  CommandList->setObjectName(QStringLiteral("CommandList"));
  for (const char* Name : kCommandNames) CommandList->addItem(QString::fromUtf8(Name));
  CommandList->hide();
  connect(LayerGrid, &QTableWidget::currentCellChanged, this, [this] { ShowCommandList(); });
  // activated is sent only for a choice by the user, so setting the list's index from code does
  // not count as taking a command.
  connect(CommandList, &QComboBox::activated, this, [this](int Index) { TakeCommand(Index); });
  Grid->addWidget(LayerGrid, 2, 0, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("線色・線種切替時のﾚｲﾔ")), 3, 2);
  SwitchGrid = NewGrid(9, {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6")},
                       QStringLiteral("SwitchGrid"));
  const char* const Types[9] = {"実線", "点線", "破１", "破２", "1点1", "1点2", "2点1", "2点2", "補助"};
  // Column 0 holds the line type's name, which makes the column number equal to the pen number
  // that SwitchIndex expects.
  for (int t = 0; t < 9; ++t) Fixed(SwitchGrid->item(t, 0), QString::fromUtf8(Types[t]));
  Grid->addWidget(SwitchGrid, 2, 2, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("ｺﾏﾝﾄﾞ切替時の書込ﾚｲﾔ")), 3, 0);
  CommandGrid = NewGrid(1, {QStringLiteral("ﾊｯﾁ"), QStringLiteral("図形"), QStringLiteral("文字"), QStringLiteral("寸法")},
                        QStringLiteral("CommandGrid"));
  Grid->addWidget(CommandGrid, 4, 0, 1, 2);
  // The scale has to be stored first: StoreGroupScale writes to ShownGroup, which is still the old
  // group until ShowGroup changes it. The other way round, the typed scale would be lost.
  connect(GroupTabs, &QTabBar::currentChanged, this, [this](int G) {
    StoreGroupScale();
    ShowGroup(G);
  });
  // textEdited is not sent for setText, so showing another group does not write its name back. The
  // limit is 16 bytes after conversion to CP932, which holds eight full-width characters.
  connect(GroupName, &QLineEdit::textEdited, this, [this](const QString& T) {
    Edited.GroupNames[static_cast<std::size_t>(ShownGroup)] = mvk::QStringToCp932(T).substr(0, 16);
  });
  return Page;
}

QWidget* TInitSetDlg::GridPage() {
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  // Makes a box of radio buttons and puts them into Out in order, so that a button's index is the
  // value Load and Store use for the setting. The buttons of one box share a parent, and Qt
  // therefore keeps just one of them checked. Out needs room for at least as many buttons as there
  // are names.
  auto Radios = [](const QString& Title, const QStringList& Names, auto& Out) {
    auto* Box = new QGroupBox(Title);
    auto* L = new QVBoxLayout(Box);
    for (int i = 0; i < Names.size(); ++i) {
      Out[static_cast<std::size_t>(i)] = new QRadioButton(Names[i]);
      L->addWidget(Out[static_cast<std::size_t>(i)]);
    }
    return Box;
  };
  Grid->addWidget(Radios(QStringLiteral("グリッド表示"),
                         {QStringLiteral("ＯＦＦ"), QStringLiteral("１／１"), QStringLiteral("１／２"), QStringLiteral("１／３")},
                         GridDisplay), 0, 0);
  Grid->addWidget(Radios(QStringLiteral("グリッド読取"),
                         {QStringLiteral("表示のみ"), QStringLiteral("交点のみ"), QStringLiteral("複線・２線対象")}, GridReading),
                  0, 1);
  Grid->addWidget(Radios(QStringLiteral("グリッドの線種"),
                         {QStringLiteral("補助線型"), QStringLiteral("実線"), QStringLiteral("点線")}, GridLineType), 0, 2);
  auto* Pitch = new QGroupBox(QStringLiteral("グリッドの間隔"));
  auto* PL = new QGridLayout(Pitch);
  PitchX = NewEdit(QStringLiteral("PitchX"));
  PitchY = NewEdit(QStringLiteral("PitchY"));
  PL->addWidget(new QLabel(QStringLiteral("横：")), 0, 0);
  PL->addWidget(PitchX, 0, 1);
  PL->addWidget(new QLabel(QStringLiteral("縦：")), 1, 0);
  PL->addWidget(PitchY, 1, 1);
  Grid->addWidget(Pitch, 1, 0);
  auto* Origin = new QGroupBox(QStringLiteral("グリッドの原点"));
  auto* OL = new QGridLayout(Origin);
  OriginX = NewEdit(QStringLiteral("OriginX"));
  OriginY = NewEdit(QStringLiteral("OriginY"));
  OL->addWidget(new QLabel(QStringLiteral("Ｘ：")), 0, 0);
  OL->addWidget(OriginX, 0, 1);
  OL->addWidget(new QLabel(QStringLiteral("Ｙ：")), 1, 0);
  OL->addWidget(OriginY, 1, 1);
  auto* Pick = new QPushButton(QStringLiteral("マウス指示"));
  OL->addWidget(Pick, 2, 1);
  // Leaves the dialog with a result of its own for picking the origin with the mouse. This path
  // does not go through Accepting, so no field is checked here.
  connect(Pick, &QPushButton::clicked, this, [this] { done(MousePickResult); });
  Grid->addWidget(Origin, 1, 1);
  GridColorButton = new QPushButton(QStringLiteral("色指定"));
  GridColorButton->setObjectName(QStringLiteral("GridColor"));
  GridSample = new TPreviewBox(QStringLiteral("GridSample"), QSize(120, 40));
  auto* ColorL = new QVBoxLayout;
  ColorL->addWidget(GridColorButton);
  ColorL->addWidget(GridSample);
  Grid->addLayout(ColorL, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("※補助線型で描画に時間がかかる場合は実線か点線で使用してください。")), 2, 0, 1, 3);
  return Page;
}

QWidget* TInitSetDlg::TextKindPage() {
  auto* Page = new QWidget;
  auto* L = new QVBoxLayout(Page);
  TextKindGrid = NewGrid(10, {QStringLiteral(" #"), QStringLiteral("ﾍﾟﾝ"), QStringLiteral(" 高さ"), QStringLiteral("  幅"),
                              QStringLiteral(" 間隔"), QStringLiteral(" フォント名"), QStringLiteral(" 使用")},
                         QStringLiteral("TextKindGrid"));
  // Row r stands for text kind r + 1. The number and the use count in column 6 are fixed and serve
  // only for display.
  for (int r = 0; r < 10; ++r) {
    Fixed(TextKindGrid->item(r, 0), QStringLiteral("f%1").arg(r + 1));
    Fixed(TextKindGrid->item(r, 6), QString());
  }
  TFontCellDelegate::Install(*TextKindGrid, 5);
  L->addWidget(TextKindGrid);
  L->addWidget(new QLabel(QStringLiteral("高さ・幅・間隔は㎜単位　　ペン番号０は仮文字になります")));
  KindImportButton = new QPushButton(QStringLiteral("環境ファイルから読込"));
  connect(KindImportButton, &QPushButton::clicked, this, [this] { KindImportClicked(); });
  L->addWidget(KindImportButton, 0, Qt::AlignLeft);
  ChangeExisting = new QCheckBox(QStringLiteral("既存文字を変更する"));
  ChangeExisting->setChecked(true);
  L->addWidget(ChangeExisting);
  return Page;
}

QWidget* TInitSetDlg::BasePointPage() {
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  OffsetGrid = NewGrid(2, {QStringLiteral("　左/ 上"), QStringLiteral("　中/ 中"), QStringLiteral("　右/ 下")},
                       QStringLiteral("OffsetGrid"));
  Grid->addWidget(new QLabel(QStringLiteral("基点からのオフセット値　単位：mm")), 0, 0, 1, 3);
  Grid->addWidget(OffsetGrid, 1, 0, 1, 3);
  auto* Anchors = new QGroupBox(QStringLiteral("文字列の　 基点位置"));
  auto* AL = new QGridLayout(Anchors);
  // Positions laid out as they lie on a text: 7 8 6 / 4 9 5 ... upper to lower.
  const int Layout[3][3] = {{7, 6, 5}, {8, 9, 4}, {1, 2, 3}};
  // Button P is kept at index P - 1, so the centre button 9 is at index 8. Load and Store convert
  // between the button index and the stored 1 to 9 in the same way.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const int P = Layout[r][c];
      QRadioButton* Button = new QRadioButton(QString::number(P));
      AnchorButtons[static_cast<std::size_t>(P - 1)] = Button;
      AL->addWidget(Button, r, c);
      // clicked is not sent when code checks a button, which is why Load calls SelectAnchorCells
      // itself.
      connect(Button, &QRadioButton::clicked, this, [this] { SelectAnchorCells(); });
    }
  }
  Grid->addWidget(Anchors, 2, 0);
  Grid->addWidget(LeaderBox(), 3, 0, 1, 3);
  return Page;
}

QWidget* TInitSetDlg::DimensionPage() {
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  DimensionGrid = NewGrid(2, {QStringLiteral("フォント名"), QStringLiteral("高さ"), QStringLiteral("文字幅"), QStringLiteral("間隔"),
                              QStringLiteral("長さ（ｍ）"), QStringLiteral("内角（度）")},
                          QStringLiteral("DimensionGrid"));
  // The second row is fixed and hidden. CheckAll skips hidden rows and CheckCell has rules for row
  // 0 only, so its empty cells are never judged as numbers.
  for (int c = 0; c < 6; ++c) Fixed(DimensionGrid->item(1, c), QString());
  DimensionGrid->setRowHidden(1, true);
  TFontCellDelegate::Install(*DimensionGrid, 0, 0);
  const QStringList Sizes{QStringLiteral("1.5"), QStringLiteral("2.0"), QStringLiteral("2.5"),
                          QStringLiteral("3.0"), QStringLiteral("3.5"), QStringLiteral("4.0")};
  // The offered sizes do not replace the check: whatever ends up in the cell goes through
  // CheckCell like typed text.
  for (int c = 1; c <= 4; ++c) TOfferCellDelegate::Install(*DimensionGrid, 0, c, Sizes);
  TOfferCellDelegate::Install(*DimensionGrid, 0, 5,
                              {QStringLiteral("10.0"), QStringLiteral("15.0"), QStringLiteral("20.0"), QStringLiteral("25.0")});
  Grid->addWidget(DimensionGrid, 0, 0, 1, 4);
  Protrusion = NewEdit(QStringLiteral("Protrusion"));
  Protrusion->setToolTip(QStringLiteral("引出線の突出寸法　単位：mm"));
  Gap = NewEdit(QStringLiteral("Gap"));
  Gap->setToolTip(QStringLiteral("文字と線の離れ　単位：mm"));
  EndMark = new QComboBox;
  EndMark->setObjectName(QStringLiteral("EndMark"));
  EndMark->addItems({QStringLiteral("点"), QStringLiteral("矢印")});
  EndMark->setToolTip(QStringLiteral("寸法線の端処理"));
  // 100 and 40 are the 10 mm and 4 mm that CheckAll allows for these two edits, counted in tenths.
  ProtrusionUpDown = NewUpDown(QStringLiteral("ProtrusionUpDown"), 100);
  GapUpDown = NewUpDown(QStringLiteral("GapUpDown"), 40);
  Grid->addWidget(DimensionOptionBox(), 1, 0, 1, 4);
  Grid->addWidget(new QLabel(QStringLiteral("突出：")), 2, 0);
  Grid->addWidget(Protrusion, 2, 1);
  Grid->addWidget(ProtrusionUpDown, 2, 2);
  Grid->addWidget(new QLabel(QStringLiteral("離れ：")), 3, 0);
  Grid->addWidget(Gap, 3, 1);
  Grid->addWidget(GapUpDown, 3, 2);
  Grid->addWidget(new QLabel(QStringLiteral("端処理：")), 4, 0);
  Grid->addWidget(EndMark, 4, 1);
  DimensionPreview = new TPreviewBox(QStringLiteral("DimensionPreview"), QSize(260, 120));
  Grid->addWidget(DimensionPreview, 2, 3, 3, 1);
  return Page;
}

QWidget* TInitSetDlg::SurveyPage() {
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  PointTypeGrid = NewGrid(10, {QStringLiteral("表示"), QStringLiteral("測点種別")}, QStringLiteral("PointTypeGrid"));
  Grid->addWidget(PointTypeGrid, 0, 0);
  SurveyItemGrid = NewGrid(8, {QStringLiteral("項目名"), QStringLiteral("図"), QStringLiteral("文字種")},
                           QStringLiteral("SurveyItemGrid"));
  const char* const Items[8] = {"点番号", "測点名", "標高", "標識名", "画地名", "地目", "所有者", "面積"};
  for (int r = 0; r < 8; ++r) Fixed(SurveyItemGrid->item(r, 0), QString::fromUtf8(Items[r]));
  for (int r = 0; r < 10; ++r) Fixed(PointTypeGrid->item(r, 0), QString());
  for (int r = 0; r < 8; ++r) Fixed(SurveyItemGrid->item(r, 1), QString());
  // Makes a click on column Col switch the mark on and off. The text is the only record of the
  // state, and Store asks just whether it is empty, so the two grids can use different marks. The
  // cells are fixed, so a mark cannot be typed over.
  auto Toggle = [](QTableWidget* G, int Col, const QString& Mark) {
    QObject::connect(G, &QTableWidget::cellClicked, G, [G, Col, Mark](int R, int C) {
      if (C != Col) return;
      QTableWidgetItem* I = G->item(R, C);
      I->setText(I->text().isEmpty() ? Mark : QString());
    });
  };
  Toggle(PointTypeGrid, 0, QStringLiteral(" ○"));
  Toggle(SurveyItemGrid, 1, QStringLiteral("○"));
  Grid->addWidget(SurveyItemGrid, 0, 1);
  SurveyGroupBox = new QComboBox;
  SurveyGroupBox->setObjectName(QStringLiteral("SurveyGroup"));
  // "None" takes index 0, which shifts the groups by one: group 0 is index 1 and group F is index
  // 16. The index is stored as it is in SurveyGroup.
  SurveyGroupBox->addItem(QStringLiteral("なし"));
  const QString Wide = QStringLiteral("０１２３４５６７８９ＡＢＣＤＥＦ");
  for (int g = 0; g < 16; ++g) SurveyGroupBox->addItem(Wide.mid(g, 1));
  Grid->addWidget(new QLabel(QStringLiteral("測量データが帰属するグループ： ")), 1, 0);
  Grid->addWidget(SurveyGroupBox, 1, 1);
  SurveyFill = new QCheckBox(QStringLiteral("背景抜文字にする"));
  MarkSizeLimit = new QCheckBox(QStringLiteral("描画ﾏｰｸｻｲｽﾞ限定"));
  Grid->addWidget(SurveyFill, 2, 0);
  Grid->addWidget(MarkSizeLimit, 2, 1);
  Grid->addWidget(PlotMarkColorBox(), 3, 0, 1, 2);
  return Page;
}

// ---- loading ----

void TInitSetDlg::ShowTextKinds(const std::array<TCharSet, 12>& Kinds) {
  // The old state is restored instead of cleared, because Load calls this with Loading already set
  // and still has fields to fill afterwards.
  const bool Was = Loading;
  Loading = true;
  // Kind k goes to row k - 1. Entry 11 is the dimension text, which Load shows on its own page.
  for (int k = 1; k <= 10; ++k) {
    const TCharSet& C = Kinds[static_cast<std::size_t>(k)];
    Show(TextKindGrid, k - 1, 1, QString::asprintf("%1d", C.Color));
    Show(TextKindGrid, k - 1, 2, TenthsText(C.Height));
    Show(TextKindGrid, k - 1, 3, TenthsText(C.Width));
    Show(TextKindGrid, k - 1, 4, TenthsText(C.Spacing));
    Show(TextKindGrid, k - 1, 5, mvk::Cp932ToQString(C.FontName));
  }
  Loading = Was;
}

// Fills all the pages with V and the use counts. Edited is set before anything is shown, since
// ShowGroup and ShowPrintSetting read from it and not from V. Loading stays on to the end so that
// CellChanged does not take the filled cells for entries.
void TInitSetDlg::Load(const TSettingsValues& V, const std::array<int32_t, 12>& Use) {
  Loading = true;
  Edited = V;
  ShowGroup(GroupTabs->currentIndex());
  // A value beyond the last choice selects the last one, so the index cannot run past the buttons.
  GridDisplay[std::min<std::size_t>(V.Grid.Display, 3)]->setChecked(true);
  GridReading[std::min<std::size_t>(V.Grid.Reading, 2)]->setChecked(true);
  GridLineType[std::min<std::size_t>(V.Grid.LineType, 2)]->setChecked(true);
  // The texts remembered from an earlier Load would make Changed compare with old values. The
  // fields shown with ShowLoaded below are the ones whose exact stored number Store keeps unless
  // the text was edited.
  LoadedTexts.clear();
  ShowLoaded(PitchX, TwoDecimals(V.Grid.PitchX));
  ShowLoaded(PitchY, TwoDecimals(V.Grid.PitchY));
  ShowLoaded(OriginX, TwoDecimals(V.Grid.OriginX));
  ShowLoaded(OriginY, TwoDecimals(V.Grid.OriginY));
  ShowTextKinds(V.CharSets);
  KindUse = Use;
  for (int k = 1; k <= 10; ++k) TextKindGrid->item(k - 1, 6)->setText(QString::number(Use[static_cast<std::size_t>(k)]));
  // Offsets 0 to 2 fill the first row and 3 to 5 the second, in reverse: offset 5 goes to row 1,
  // column 0. The stored tenths are shown in millimetres, -15 as -1.5.
  for (int i = 0; i < 6; ++i) {
    Show(OffsetGrid, i / 3, OffsetColumn(i), QString::asprintf("%5.1f", V.TextAnchorOffsets[static_cast<std::size_t>(i)] / 10.0));
  }
  // The stored position runs from 1 to 9; anything else is drawn to the nearer end before it
  // becomes an index.
  AnchorButtons[static_cast<std::size_t>(std::clamp<int>(V.TextAnchor, 1, 9) - 1)]->setChecked(true);
  SelectAnchorCells();
  LeaderEnd->setCurrentIndex(V.LeaderType == 1 ? 1 : 0);
  const TCharSet& D = V.CharSets[11];
  Show(DimensionGrid, 0, 0, mvk::Cp932ToQString(D.FontName));
  Show(DimensionGrid, 0, 1, TenthsText(D.Height));
  Show(DimensionGrid, 0, 2, TenthsText(D.Width));
  Show(DimensionGrid, 0, 3, TenthsText(D.Spacing));
  ShowLoaded(DimensionGrid, 0, 4, OneDecimal(V.Dimension.ArrowLength));
  ShowLoaded(DimensionGrid, 0, 5, OneDecimal(V.Dimension.ArrowAngle));
  ShowLoaded(Protrusion, TenthsEditText(V.Dimension.ExtensionOver));
  ShowLoaded(Gap, TenthsEditText(V.Dimension.TextGap));
  EndMark->setCurrentIndex(V.Dimension.EndMark == 0 ? 0 : 1);
  // ShownPrint is set before the tab moves, and the tab's handler does nothing while Loading is
  // on. That is why the setting is shown here with a call of its own.
  ShownPrint = std::clamp(V.PrintIndex, 0, 2);
  PrintTabs->setCurrentIndex(ShownPrint);
  ShowPrintSetting(ShownPrint);
  for (int r = 0; r < 10; ++r) {
    PointTypeGrid->item(r, 0)->setText(V.SurveyKindShown[static_cast<std::size_t>(r)] ? QStringLiteral(" ○") : QString());
    Show(PointTypeGrid, r, 1, mvk::Cp932ToQString(V.SurveyKindNames[static_cast<std::size_t>(r)]));
  }
  // Rows 0 to 3 are the survey labels and rows 4 to 7 the parcel labels, each with its own arrays;
  // row 5, for example, is parcel label 1. A kind outside 1 to 10 is shown as an empty cell.
  for (int r = 0; r < 8; ++r) {
    const bool Survey = r < 4;
    const std::size_t i = static_cast<std::size_t>(r % 4);
    const bool Shown = Survey ? V.SurveyLabelShown[i] != 0 : V.ParcelLabelShown[i] != 0;
    const int Kind = Survey ? V.SurveyLabelKind[i] : V.ParcelLabelKind[i];
    SurveyItemGrid->item(r, 1)->setText(Shown ? QStringLiteral("○") : QString());
    Show(SurveyItemGrid, r, 2, Kind >= 1 && Kind <= 10 ? QStringLiteral("f・%1").arg(Kind) : QString());
  }
  SurveyGroupBox->setCurrentIndex(std::min<int>(V.SurveyGroup, 16));
  SurveyFill->setChecked(V.SurveyLabelFill != 0);
  MarkSizeLimit->setChecked(V.MarkSizeLimited);
  PointTypesOn = false;
  LoadPreviewPages(V);
  Loading = false;
}

void TInitSetDlg::ShowGroup(int Group) {
  const bool Was = Loading;
  Loading = true;
  // From here on, entries in the layer, switch and command cells go to the new group. Clamping
  // also turns the -1 of a tab bar without a current tab into group 0.
  ShownGroup = std::clamp(Group, 0, 15);
  const auto g = static_cast<std::size_t>(ShownGroup);
  GroupName->setText(mvk::Cp932ToQString(Edited.GroupNames[g]));
  const int32_t S = Edited.GroupScales[g];
  GroupScale->setEditText(ScaleText(S));
  for (int l = 0; l < 16; ++l) {
    const auto i = static_cast<std::size_t>(l);
    Show(LayerGrid, l, 1, mvk::Cp932ToQString(Edited.LayerNames[g][i]));
    Show(LayerGrid, l, 2, Digit(Edited.LayerColors[g][i], 6));
    Show(LayerGrid, l, 3, Digit(Edited.LayerLineTypes[g][i], 9));
    const uint8_t C = Edited.LayerCommands[g][i];
    // Numbers above 27 have no name in the table and show an empty cell. The cell is not edited as
    // text; a command is taken from CommandList.
    Fixed(LayerGrid->item(l, 4), C <= 27 ? QString::fromUtf8(kCommandNames[C]) : QString());
  }
  for (int t = 0; t < 9; ++t) {
    // Rows are line types and columns pens, while the table runs pen by pen: row 3, column 2 shows
    // entry (2 - 1) * 9 + 3 = 12.
    for (int p = 0; p < 6; ++p) Show(SwitchGrid, t, p + 1, Hex(Edited.SwitchTables[g][SwitchIndex(p + 1, t)]));
  }
  for (int c = 0; c < 4; ++c) Show(CommandGrid, 0, c, Hex(Edited.CommandWriteLayers[g][static_cast<std::size_t>(c)]));
  Loading = Was;
  ShowCommandList();
}

// Shows the text and remembers it under the field's address, so that Changed can later tell an
// edited field from an untouched one.
void TInitSetDlg::ShowLoaded(QLineEdit* Edit, const QString& Text) {
  Edit->setText(Text);
  LoadedTexts.insert(Edit, Text);
}

void TInitSetDlg::ShowLoaded(QTableWidget* Grid, int Row, int Col, const QString& Text) {
  Show(Grid, Row, Col, Text);
  // The key is the item itself, so the cell must keep this item; a new item put in its place would
  // count as changed.
  LoadedTexts.insert(Grid->item(Row, Col), Text);
}

// Compares texts, not numbers: a field typed back to its loaded text is unchanged, and one that
// was never loaded counts as changed.
bool TInitSetDlg::Changed(const QLineEdit* Edit) const {
  const auto It = LoadedTexts.constFind(Edit);
  return It == LoadedTexts.constEnd() || *It != Edit->text();
}

bool TInitSetDlg::Changed(const QTableWidget* Grid, int Row, int Col) const {
  const QTableWidgetItem* Item = Grid->item(Row, Col);
  const auto It = LoadedTexts.constFind(Item);
  return It == LoadedTexts.constEnd() || *It != Item->text();
}

// The scale box of the group shown: a scale typed over the one kept.
void TInitSetDlg::StoreGroupScale() {
  // Untouched text returns early, so the stored scale is not passed through the text and back.
  if (GroupScale->currentText() == ScaleText(Edited.GroupScales[static_cast<std::size_t>(ShownGroup)])) return;
  // The qualifier is needed because the combo box member GroupScale hides the rule of the same
  // name.
  const TCellEntry E = settingscells::GroupScale(GroupScale->currentText());
  // A scale that is refused leaves the stored one alone without a message; on a change of group
  // the box is refilled anyway. On OK in start-up mode CheckAll has already reported it.
  if (E.Ok) Edited.GroupScales[static_cast<std::size_t>(ShownGroup)] = static_cast<int32_t>(E.Value);
}

// ---- entries ----

bool TInitSetDlg::Refuse(QWidget* Field, const QString& Message) {
  // Always returns false, so that a check can report and fail in one statement. Without a Field
  // only the message appears, and focus and page stay as they are.
  mvk::Beep();
  mvk::ShowMessage(Message);
  if (Field != nullptr) {
    // The page that holds the field is brought up first, because a field on a hidden page could
    // not take the focus visibly.
    for (int i = 0; i < 7; ++i) {
      if (PageWidgets[static_cast<std::size_t>(i)]->isAncestorOf(Field)) ShowPage(i);
    }
    Field->setFocus();
    // The text is selected so that typing replaces it. A combo box such as GroupScale is no
    // QLineEdit and just gets the focus.
    if (auto* Edit = qobject_cast<QLineEdit*>(Field)) Edit->selectAll();
  }
  return false;
}

void TInitSetDlg::CellChanged(QTableWidgetItem* Item) {
  // Loading is also set while CheckCell rewrites a cell, so its own setText does not come back
  // here as a new entry.
  if (Loading || Item == nullptr) return;
  QTableWidget* Grid = Item->tableWidget();
  EntryRefused = !CheckCell(Grid, Item->row(), Item->column(), Item->text(), true);
}

// Checks one cell's text by its grid's rule; with Report a refused entry is
// said and put back, and an accepted one is stored in the tables the grid
// shows a part of.
bool TInitSetDlg::CheckCell(QTableWidget* Grid, int Row, int Col, const QString& Text, bool Report) {
  // Starts as accepted with the text as typed, so cells without a rule, such as names, fonts and
  // marks, pass unchanged.
  TCellEntry E{true, QString(), 0, Text};
  bool EmptyOnRefusal = false;
  const auto g = static_cast<std::size_t>(ShownGroup);
  if (Grid == LayerGrid && (Col == 2 || Col == 3)) {
    E = LayerDigit(Text, Col == 2 ? 6 : 9);
  } else if (Grid == SwitchGrid || Grid == CommandGrid) {
    E = HexLayer(Text);
    EmptyOnRefusal = true;
  } else if (Grid == TextKindGrid && Col >= 1 && Col <= 4) {
    E = TextKindCell(Col, Text);
  } else if (Grid == PitchGrid && Col >= 1) {
    E = PrintPitch(Text);
  } else if (Grid == SizeGrid && Col >= 1) {
    E = Col == 1 ? PrintWidth(Text) : PrintPointSize(Text);
  } else if (Grid == DimensionGrid && Row == 0 && Col >= 1) {
    // Height, width and spacing as a text kind's; arrow length and angle.
    E = Col <= 3 ? TextKindCell(Col + 1, Text) : DimensionNumber(Text);
    // Col + 1 above maps height, width and spacing to the text-kind columns 2 to 4. The shown text
    // is then formed without the leading blank, "2.5" and not " 2.5", as in the sizes offered for
    // these cells.
    if (E.Ok && Col <= 3) E.Shown = QString::asprintf("%3.1f", E.Value);
  } else if (Grid == OffsetGrid) {
    E = AnchorOffset(Text);
  }
  // This is the check before OK: it changes neither the cell nor Edited, and a refusal brings up
  // the grid's page.
  if (!Report) {
    if (!E.Ok) Refuse(Grid, E.Message);
    return E.Ok;
  }
  QTableWidgetItem* Item = Grid->item(Row, Col);
  // Keeps the setText and setData calls below from raising CellChanged again. It can simply be
  // cleared at the end, because CellChanged gets here only when it was off.
  Loading = true;
  if (!E.Ok) {
    Refuse(nullptr, E.Message);
    // A refused layer digit is turned into an accepted "not set": the block below empties the cell
    // and stores 99, and the method returns true although the message was shown. Other cells get
    // back the last good text kept under Qt::UserRole.
    if (EmptyOnRefusal) E = {true, QString(), NotSet, QString()};
    else Item->setText(Item->data(Qt::UserRole).toString());
  }
  if (E.Ok) {
    Item->setText(E.Shown);
    // The accepted text becomes the one to return to after the next refusal.
    Item->setData(Qt::UserRole, E.Shown);
    // Only the layer, switch and command cells hold a byte; the others' values
    // (an offset of -1.5, say) are not converted.
    const auto V = [&E] { return static_cast<uint8_t>(E.Value); };
    // The name is limited to eight bytes after conversion to CP932, which is four full-width
    // characters.
    if (Grid == LayerGrid && Col == 1) Edited.LayerNames[g][static_cast<std::size_t>(Row)] = mvk::QStringToCp932(Text).substr(0, 8);
    if (Grid == LayerGrid && Col == 2) Edited.LayerColors[g][static_cast<std::size_t>(Row)] = V();
    if (Grid == LayerGrid && Col == 3) Edited.LayerLineTypes[g][static_cast<std::size_t>(Row)] = V();
    // The column is the pen number and the row the line type, so pen 6 with the last line type
    // lands at 5 * 9 + 8 = 53, the end of the table.
    if (Grid == SwitchGrid && Col >= 1) Edited.SwitchTables[g][SwitchIndex(Col, Row)] = V();
    if (Grid == CommandGrid) Edited.CommandWriteLayers[g][static_cast<std::size_t>(Col)] = V();
  }
  Loading = false;
  return E.Ok;
}

void TInitSetDlg::Accepting() {
  // The flag blocks a single press: exchange clears it while reading it, so the next press of OK
  // is judged normally.
  if (std::exchange(OkPressRefused, false)) return;
  // Ends the dialog without storing anything; the values are handed over by Store, which checks
  // again.
  if (CheckAll()) done(1);
}

// Every entry that OK reads, checked before anything is read.
bool TInitSetDlg::CheckAll() {
  // The layer, switch and command grids are not listed because Store does not read their cells;
  // CheckCell has already put accepted entries into Edited. PitchGrid and SizeGrid hold only the
  // print setting on screen.
  for (QTableWidget* Grid : {TextKindGrid, PitchGrid, SizeGrid, DimensionGrid, OffsetGrid}) {
    for (int r = 0; r < Grid->rowCount(); ++r) {
      if (Grid->isRowHidden(r)) continue;
      for (int c = 0; c < Grid->columnCount(); ++c) {
        QTableWidgetItem* Item = Grid->item(r, c);
        // Passes over row headings and the greyed short-stroke cells, whose empty text would be
        // refused as a number.
        if (Item == nullptr || !(Item->flags() & Qt::ItemIsEditable)) continue;
        // Font names are free text without a rule.
        if (Grid == TextKindGrid && c == 5) continue;
        if (Grid == DimensionGrid && c == 0) continue;
        if (!CheckCell(Grid, r, c, Item->text(), false)) {
          // CheckCell has already shown the message and given the grid the focus; this marks the
          // cell to correct. Checking stops at the first refusal so that the user sees one message
          // at a time.
          Grid->setCurrentCell(r, c);
          return false;
        }
      }
    }
  }
  for (QLineEdit* Edit : {PitchX, PitchY}) {
    if (const TCellEntry E = GridPitch(Edit->text()); !E.Ok) return Refuse(Edit, E.Message);
  }
  for (QLineEdit* Edit : {OriginX, OriginY}) {
    if (const TCellEntry E = GridOrigin(Edit->text()); !E.Ok) return Refuse(Edit, E.Message);
  }
  for (QLineEdit* Edit : LeaderEdits) {
    if (const TCellEntry E = TenthsEdit(Edit->text(), 4); !E.Ok) return Refuse(Edit, E.Message);
  }
  if (const TCellEntry E = TenthsEdit(Protrusion->text(), 10); !E.Ok) return Refuse(Protrusion, E.Message);
  if (const TCellEntry E = TenthsEdit(Gap->text(), 4); !E.Ok) return Refuse(Gap, E.Message);
  // Outside start-up mode the group page cannot be reached and Store does not read the scale box,
  // so its text must not hold up OK.
  if (StartupMode) {
    if (const TCellEntry E = settingscells::GroupScale(GroupScale->currentText()); !E.Ok) return Refuse(GroupScale, E.Message);
  }
  return true;
}

// Reads the pages into a copy and moves it to V at the very end. When a check fails, V and Changes
// are both left untouched. Number can be dereferenced without a test below because CheckAll has
// just accepted the same texts.
bool TInitSetDlg::Store(TSettingsValues& V, TTextKindChanges& Changes) {
  if (!CheckAll()) return false;
  if (StartupMode) StoreGroupScale();
  // This and the scale before it write into Edited, so both have to come before the copy is taken.
  // Otherwise the last entries on screen would be missing from the result.
  StorePrintSetting(ShownPrint);
  TSettingsValues Out = Edited;
  Out.PrintIndex = ShownPrint;
  for (int i = 0; i < 4; ++i) {
    // The loaded value stays when no button of the set is checked.
    if (GridDisplay[static_cast<std::size_t>(i)]->isChecked()) Out.Grid.Display = static_cast<uint8_t>(i);
  }
  for (int i = 0; i < 3; ++i) {
    if (GridReading[static_cast<std::size_t>(i)]->isChecked()) Out.Grid.Reading = static_cast<uint8_t>(i);
    if (GridLineType[static_cast<std::size_t>(i)]->isChecked()) Out.Grid.LineType = static_cast<uint8_t>(i);
  }
  // Each value as it was loaded unless its field was typed into.
  const auto Read = [this](const QLineEdit* Edit, float& Value) {
    if (Changed(Edit)) Value = static_cast<float>(*Number(Edit->text()));
  };
  Read(PitchX, Out.Grid.PitchX);
  Read(PitchY, Out.Grid.PitchY);
  Read(OriginX, Out.Grid.OriginX);
  Read(OriginY, Out.Grid.OriginY);
  // Clears flags left from an earlier call. Color[11] is not set below, so the dimension text can
  // only report a change of size.
  Changes = {};
  for (int k = 1; k <= 10; ++k) {
    TCharSet& C = Out.CharSets[static_cast<std::size_t>(k)];
    // Kept for the comparison below, since C is overwritten field by field.
    const TCharSet Old = C;
    const int r = k - 1;
    C.Color = static_cast<uint8_t>(*Number(TextKindGrid->item(r, 1)->text()));
    C.Height = static_cast<int16_t>(Tenths(TextKindGrid->item(r, 2)->text()));
    C.Width = static_cast<int16_t>(Tenths(TextKindGrid->item(r, 3)->text()));
    C.Spacing = static_cast<int16_t>(Tenths(TextKindGrid->item(r, 4)->text()));
    C.FontName = mvk::QStringToCp932(TextKindGrid->item(r, 5)->text().trimmed());
    // A change of font counts as a change of size, because it alters how the text is laid out; the
    // pen is reported separately in Color.
    Changes.Size[static_cast<std::size_t>(k)] =
        C.Height != Old.Height || C.Width != Old.Width || C.Spacing != Old.Spacing || C.FontName != Old.FontName;
    Changes.Color[static_cast<std::size_t>(k)] = C.Color != Old.Color;
  }
  // Reads each offset from the cell Load showed it in. Rounding after the multiplication absorbs
  // the floating-point error of the decimal text, so "-1.5" gives exactly -15.
  for (int i = 0; i < 6; ++i) {
    Out.TextAnchorOffsets[static_cast<std::size_t>(i)] =
        static_cast<int16_t>(std::lround(*Number(OffsetGrid->item(i / 3, OffsetColumn(i))->text()) * 10));
  }
  for (int i = 0; i < 9; ++i) {
    if (AnchorButtons[static_cast<std::size_t>(i)]->isChecked()) Out.TextAnchor = static_cast<uint8_t>(i + 1);
  }
  Out.LeaderType = static_cast<uint8_t>(LeaderEnd->currentIndex());
  for (int i = 0; i < 3; ++i) {
    // TenthsEdit already returns tenths, the unit kept here: "2.5" is stored as 25.
    Out.LeaderOffsets[static_cast<std::size_t>(i)] = static_cast<int16_t>(TenthsEdit(LeaderEdits[static_cast<std::size_t>(i)]->text(), 4).Value);
  }
  // The dimension text is character set 11 and is compared like the text kinds, so a change
  // appears in Changes.Size[11].
  TCharSet& D = Out.CharSets[11];
  const TCharSet OldD = D;
  D.FontName = mvk::QStringToCp932(DimensionGrid->item(0, 0)->text().trimmed());
  D.Height = static_cast<int16_t>(Tenths(DimensionGrid->item(0, 1)->text()));
  D.Width = static_cast<int16_t>(Tenths(DimensionGrid->item(0, 2)->text()));
  D.Spacing = static_cast<int16_t>(Tenths(DimensionGrid->item(0, 3)->text()));
  Changes.Size[11] = D.FontName != OldD.FontName || D.Height != OldD.Height || D.Width != OldD.Width || D.Spacing != OldD.Spacing;
  for (int Col : {4, 5}) {
    // An untouched cell is passed over so that the loaded number is kept as it was, without a trip
    // through its text.
    if (!Changed(DimensionGrid, 0, Col)) continue;
    (Col == 4 ? Out.Dimension.ArrowLength : Out.Dimension.ArrowAngle) =
        static_cast<float>(*Number(DimensionGrid->item(0, Col)->text()));
  }
  // These two are kept in millimetres as floats, so the tenths from TenthsEdit are divided again:
  // "2.5" gives 25 and then 2.5.
  if (Changed(Protrusion)) Out.Dimension.ExtensionOver = static_cast<float>(TenthsEdit(Protrusion->text(), 10).Value / 10.0);
  if (Changed(Gap)) Out.Dimension.TextGap = static_cast<float>(TenthsEdit(Gap->text(), 4).Value / 10.0);
  Out.Dimension.EndMark = static_cast<uint8_t>(EndMark->currentIndex());
  StorePreviewPages(Out);
  for (int r = 0; r < 10; ++r) {
    Out.SurveyKindShown[static_cast<std::size_t>(r)] = PointTypeGrid->item(r, 0)->text().isEmpty() ? 0 : 1;
    Out.SurveyKindNames[static_cast<std::size_t>(r)] = mvk::QStringToCp932(PointTypeGrid->item(r, 1)->text());
  }
  for (int r = 0; r < 8; ++r) {
    const auto i = static_cast<std::size_t>(r % 4);
    const uint8_t Shown = SurveyItemGrid->item(r, 1)->text().isEmpty() ? 0 : 1;
    const QString KindText = SurveyItemGrid->item(r, 2)->text();
    // The kind follows the two characters "f・", so "f・3" gives 3. Any other text, and a number
    // outside 1 to 10, is stored as 0, which Load shows as an empty cell.
    const int Kind = KindText.startsWith(QStringLiteral("f・")) ? KindText.mid(2).toInt() : 0;
    const auto K = static_cast<uint8_t>(Kind >= 1 && Kind <= 10 ? Kind : 0);
    // The same split as in Load: the first four rows are survey labels and the last four parcel
    // labels.
    if (r < 4) {
      Out.SurveyLabelShown[i] = Shown;
      Out.SurveyLabelKind[i] = K;
    } else {
      Out.ParcelLabelShown[i] = Shown;
      Out.ParcelLabelKind[i] = K;
    }
  }
  Out.SurveyGroup = static_cast<uint8_t>(SurveyGroupBox->currentIndex());
  Out.SurveyLabelFill = SurveyFill->isChecked() ? 1 : 0;
  Out.MarkSizeLimited = MarkSizeLimit->isChecked();
  // Nothing after the check can fail, so the caller receives the complete set of values at once.
  V = std::move(Out);
  return true;
}

// ---- print page ----

QWidget* TInitSetDlg::PrintPage() {
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  // The tab index is the index into Edited.Print, with the setting kept in the file first and the
  // two of this computer after it.
  PrintTabs = new QTabBar;
  PrintTabs->addTab(QStringLiteral("ファイル設定"));
  PrintTabs->addTab(QStringLiteral("ＰＣ設定１"));
  PrintTabs->addTab(QStringLiteral("ＰＣ設定２"));
  Grid->addWidget(PrintTabs, 0, 0, 1, 2);
  // The rows are pens 1 to 6 and, as the seventh, the dimension points, in the order of LineW and
  // DotS.
  SizeGrid = NewGrid(7, {QStringLiteral("ペン"), QStringLiteral("線太さ"), QStringLiteral("点ｻｲｽﾞ")}, QStringLiteral("SizeGrid"));
  for (int p = 0; p < 7; ++p) Fixed(SizeGrid->item(p, 0), p < 6 ? QString::number(p + 1) : QStringLiteral("寸"));
  SizeGrid->horizontalHeaderItem(1)->setToolTip(QStringLiteral("mm"));
  // Every column in sight: the grids are narrow beside the colour box.
  SizeGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Grid->addWidget(SizeGrid, 1, 0);
  ColorGroupTabs = new QTabBar;
  for (int g = 0; g < 16; ++g) ColorGroupTabs->addTab(QString::number(g, 16).toUpper());
  auto* ColorBox = new QGroupBox(QStringLiteral("グループ別のペン番号ごとの印刷色"));
  auto* CL = new QVBoxLayout(ColorBox);
  CL->addWidget(ColorGroupTabs);
  PrintColorGrid = NewGrid(1, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                               QStringLiteral("5"), QStringLiteral("6")},
                           QStringLiteral("PrintColorGrid"));
  // These cells carry no text; the colour is their background, and a click opens the colour
  // dialog.
  for (int p = 0; p < 6; ++p) Fixed(PrintColorGrid->item(0, p), QString());
  PrintColorGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  CL->addWidget(PrintColorGrid);
  auto* CopyAll = new QPushButton(QStringLiteral("全グループにコピー"));
  CL->addWidget(CopyAll);
  Grid->addWidget(ColorBox, 1, 1);
  PitchGrid = NewGrid(7, {QStringLiteral("　線　　種"), QStringLiteral("線長"), QStringLiteral("間隔"), QStringLiteral("短線")},
                      QStringLiteral("PitchGrid"));
  for (int r = 0; r < 7; ++r) {
    Fixed(PitchGrid->item(r, 0), QString::fromUtf8(kPitchNames[r]));
    // A line type with two pitches has no short stroke. Its last cell loses all flags, so it can
    // be neither selected nor edited, and CheckAll passes over it.
    if (kPitchCounts[r] == 2) {
      Fixed(PitchGrid->item(r, 3), QString());
      PitchGrid->item(r, 3)->setFlags(Qt::NoItemFlags);
      PitchGrid->item(r, 3)->setBackground(Qt::lightGray);
    }
  }
  PitchGrid->setItemDelegateForColumn(0, new TLineTypeSampleDelegate(PitchGrid));
  PitchGrid->setColumnWidth(0, 150);
  // The samples follow the pitches as they are typed.
  connect(PitchGrid, &QTableWidget::itemChanged, PitchGrid->viewport(), qOverload<>(&QWidget::update));
  PrintColorGrid->setSelectionMode(QAbstractItemView::NoSelection);
  Grid->addWidget(new QLabel(QStringLiteral("線ピッチ　単位：mm")), 2, 0);
  Grid->addWidget(PitchGrid, 3, 0, 1, 2);
  connect(PrintTabs, &QTabBar::currentChanged, this, [this](int Index) {
    // Load moves the tab itself after setting ShownPrint. Without this return, the texts of the
    // old setting still in the grids would be written into the new one.
    if (Loading) return;
    // The order matters: the grids still show the old setting, so they are stored under the old
    // index before ShownPrint moves on.
    StorePrintSetting(ShownPrint);
    ShownPrint = Index;
    ShowPrintSetting(Index);
  });
  connect(ColorGroupTabs, &QTabBar::currentChanged, this, [this] { ShowPrintColors(); });
  connect(CopyAll, &QPushButton::clicked, this, [this] { CopyColorsToAllGroups(); });
  connect(PrintColorGrid, &QTableWidget::cellClicked, this, [this](int, int Pen) {
    // LColor holds six pens for each of 16 groups, one group after another: group 2 with the
    // fourth pen (column 3) is entry 15. C refers into Edited, so assigning to it below is all the
    // storing needed.
    TColor& C = Edited.Print[static_cast<std::size_t>(ShownPrint)]
                    .LColor[static_cast<std::size_t>(std::max(0, ColorGroupTabs->currentIndex()) * 6 + Pen)];
    // A TColor has red in its lowest byte, then green, then blue: 0x0000FF is pure red. The colour
    // chosen is packed in the same order below.
    QColorDialog Box(QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF), this);
    // Closing the colour dialog without accepting leaves the stored colour as it was.
    if (mvk::Ui().ShowModal(&Box) != QDialog::Accepted) return;
    const QColor Q = Box.currentColor();
    C = static_cast<TColor>(Q.red() | (Q.green() << 8) | (Q.blue() << 16));
    ShowPrintColors();
  });
  return Page;
}

void TInitSetDlg::ShowPrintSetting(int Index) {
  const bool Was = Loading;
  Loading = true;
  PrintSetting& S = Edited.Print[static_cast<std::size_t>(std::clamp(Index, 0, 2))];
  for (int p = 0; p < 7; ++p) {
    // LineW counts dots, while the cell shows millimetres; PrintWidth turns the text back into
    // dots when it is stored.
    Show(SizeGrid, p, 1, QString::asprintf("%4.2f", PrintWidthMm(S.LineW[static_cast<std::size_t>(p)])));
    Show(SizeGrid, p, 2, QString::number(S.DotS[static_cast<std::size_t>(p)]));
  }
  for (int r = 0; r < 7; ++r) {
    const int16_t* P = PitchOf(S, r);
    // Pitches are kept in tenths of a millimetre, so 25 is shown as 2.5. Only as many cells are
    // filled as the line type has values.
    for (int k = 0; k < kPitchCounts[r]; ++k) Show(PitchGrid, r, k + 1, QString::asprintf("%4.1f", P[k] / 10.0));
  }
  // The colours come from ShownPrint and not from Index, so a caller has to set ShownPrint before
  // calling this method.
  ShowPrintColors();
  Loading = Was;
  FollowSizeCell();
}

// Writes the grids into one print setting of Edited. Each text goes through its rule again, and
// one that is refused leaves the earlier value in place, since a change of tab comes here without
// CheckAll.
void TInitSetDlg::StorePrintSetting(int Index) {
  PrintSetting& S = Edited.Print[static_cast<std::size_t>(std::clamp(Index, 0, 2))];
  for (int p = 0; p < 7; ++p) {
    if (const TCellEntry W = PrintWidth(SizeGrid->item(p, 1)->text()); W.Ok) S.LineW[static_cast<std::size_t>(p)] = static_cast<uint8_t>(W.Value);
    if (const TCellEntry D = PrintPointSize(SizeGrid->item(p, 2)->text()); D.Ok) S.DotS[static_cast<std::size_t>(p)] = static_cast<uint8_t>(D.Value);
  }
  for (int r = 0; r < 7; ++r) {
    int16_t* P = PitchOf(S, r);
    for (int k = 0; k < kPitchCounts[r]; ++k) {
      // PrintPitch returns millimetres, so the value is scaled back to tenths: 2.6 becomes 26.
      if (const TCellEntry E = PrintPitch(PitchGrid->item(r, k + 1)->text()); E.Ok) P[k] = static_cast<int16_t>(std::lround(E.Value * 10));
    }
  }
}

void TInitSetDlg::ShowPrintColors() {
  const PrintSetting& S = Edited.Print[static_cast<std::size_t>(ShownPrint)];
  // A tab bar without a current tab reports -1, which would point before the start of LColor;
  // group 0 is used then.
  const int g = std::max(0, ColorGroupTabs->currentIndex());
  for (int p = 0; p < 6; ++p) {
    const TColor C = S.LColor[static_cast<std::size_t>(g * 6 + p)];
    // A new background also raises itemChanged. CheckCell has no rule for this grid and stores
    // nothing from it, so the repainting has no effect on Edited.
    PrintColorGrid->item(0, p)->setBackground(QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF));
  }
}

void TInitSetDlg::CopyColorsToAllGroups() {
  PrintSetting& S = Edited.Print[static_cast<std::size_t>(ShownPrint)];
  const int g = std::max(0, ColorGroupTabs->currentIndex());
  // Only the print setting on screen is changed. The source group is among the targets and is
  // copied onto itself, so the colours shown stay right without a repaint.
  for (int Other = 0; Other < 16; ++Other) {
    for (int p = 0; p < 6; ++p) S.LColor[static_cast<std::size_t>(Other * 6 + p)] = S.LColor[static_cast<std::size_t>(g * 6 + p)];
  }
}

void TInitSetDlg::CopyPenColor(int FromPen, int ToPen) {
  // Pens count from 1 here, while LColor starts at 0, hence the - 1 below: group 2, pen 3 is entry
  // 14. A pen outside 1 to 6 would reach into another group's colours, so the call is ignored.
  if (FromPen < 1 || FromPen > 6 || ToPen < 1 || ToPen > 6) return;
  PrintSetting& S = Edited.Print[static_cast<std::size_t>(ShownPrint)];
  const int g = std::max(0, ColorGroupTabs->currentIndex());
  S.LColor[static_cast<std::size_t>(g * 6 + ToPen - 1)] = S.LColor[static_cast<std::size_t>(g * 6 + FromPen - 1)];
  ShowPrintColors();
}
