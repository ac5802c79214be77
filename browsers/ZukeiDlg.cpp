/*
 * Shows pages of shape previews and hands the clicked one back to the caller, in one of three
 * modes: 0 for symbol files in numbered groups, 1 for the program's own shape files, 2 for the
 * blocks of a line-symbol file. The mode is set before the first show, when showEvent runs the
 * matching Prepare method. That method settles the folder from the settings or by asking, fills
 * Names and shows the first page. Names, PageStart and the slot number together identify an entry:
 * slot i shows Names[PageStart + i]. A click fills the Chosen members and closes with mrOk; in
 * mode 1 a right click starts a move that the next left click completes. Folder and group choices
 * are written to the settings as they are made.
 */
#include "browsers/ZukeiDlg.h"

#include <QTimer>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "browsers/DirTreeDlg.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MvkSettingsKeys.h"
#include "platform/Cp932.h"
#include "platform/StoredLines.h"
#include "platform/RegistryStore.h"
#include "platform/SafeSaveFile.h"
#include "platform/UiServices.h"
#include "platform/RegularFile.h"

namespace {

// Doubles as the mark of an unused slot: painting, clicking and moving compare a canvas's caption
// with it.
const QString kBlankCaption = QStringLiteral(" ");
const QString kRegistryMissing = QStringLiteral(
    "レジストリに必要な値が見つかりません！正しくセットアップされていない可能性があります。"
    "再セットアップしてください。");
constexpr TColor kMovingBar = 0x0000FF;  // red
constexpr TColor kMovedBar = 0x808080;

const QString kShapeGroupNameFile = QStringLiteral("Zu_name.dat");
const QString kShapeOrderFile = QStringLiteral("DispOder.dat");

// The folder members are joined to file names by plain concatenation, so they must end with a
// slash.
QString FolderOf(const QString& Path) {
  return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

}  // namespace

// One-digit numbers get an underscore at the end: 1 gives "Zukei_1_" and 12 gives "Zukei_12".
QString ShapeGroupFolderName(int N) {
  return QStringLiteral("Zukei_") + QString::number(N) + (N < 10 ? QStringLiteral("_") : QString());
}

// A name file that is read but holds no line gives an empty name; the numbered default is for a
// file that was not read. The cut to ten characters matters to GroupClick, which compares against
// it before saving.
QString ShapeGroupName(const QString& GroupFolder, int N) {
  mvk::TStoredLines Read;
  QString Unused;
  if (mvk::ReadStoredLines(QDir(GroupFolder).filePath(kShapeGroupNameFile), mvk::kMaxStoredLinesBytes, Read, Unused) ==
      mvk::TStoredRead::Read) {
    return Read.Lines.isEmpty() ? QString() : Read.Lines.first().left(10);
  }
  return QStringLiteral("図形_") + QString::number(N);
}

// Merges the stored order with what is on disk. With the stored lines c, a, x and the files a, b,
// c the result is c, a, b: x is gone from disk, and b, not yet in the order, follows at the end.
// Repeated lines count once, and with no lines read the files stay in name order.
QStringList OrderedShapeFiles(const QString& Folder) {
  const QDir Dir(Folder);
  const QStringList Present = Dir.entryList({QStringLiteral("*.mvz")}, QDir::Files, QDir::Name);
  QStringList Ordered;
  mvk::TStoredLines Read;
  QString Unused;
  mvk::ReadStoredLines(Dir.filePath(kShapeOrderFile), mvk::kMaxStoredLinesBytes, Read, Unused);
  for (const QString& Name : Read.Lines) {
    if (Present.contains(Name) && !Ordered.contains(Name)) Ordered << Name;
  }
  for (const QString& Name : Present) {
    if (!Ordered.contains(Name)) Ordered << Name;
  }
  return Ordered;
}

TZukeiDlg::TZukeiDlg(const QString& DataDir, QWidget* Parent) : QDialog(Parent), DataDir(DataDir) {
  setWindowTitle(QStringLiteral("図形呼び出し"));
  auto* RightP = new QWidget;
  auto* Grid = new QGridLayout(RightP);
  Grid->setSpacing(2);
  for (int i = 0; i < PageSize; ++i) {
    auto* C = new TMvkCanvas;
    C->setFixedSize(125, 143);
    C->SetPaperSize(Zukei);
    C->Color = clBlack;
    C->SetCaption(kBlankCaption);
    // The handlers capture the slot, not the entry, because a canvas is reused for each page; the
    // methods add PageStart themselves.
    C->OnMvkPaint = [this, i](bool) { PaintCanvas(i); };
    C->OnMouseUp = [this, i](TMouseButton Button, TShiftState, int, int) {
      // A right click means something in mode 1 alone, since that is the mode whose order can be
      // changed and stored. In the other modes it does nothing.
      if (Button == mbRight && ModeValue == 1) {
        CanvasRightUp(i);
      } else if (Button == mbLeft) {
        CanvasClick(i);
      }
    };
    Canvases[static_cast<std::size_t>(i)] = C;
    // Five canvases to a row: slot 7 goes to row 1, column 2.
    Grid->addWidget(C, i / 5, i % 5);
  }
  PrevBtn = new QPushButton(QStringLiteral("前ページ"));
  NextBtn = new QPushButton(QStringLiteral("次ページ"));
  FolderBtn = new QPushButton(QStringLiteral("フォルダー変更"));
  CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
  JunBtn = new QPushButton(QStringLiteral("表示順記憶"));
  IdoP = new QWidget;
  auto* IdoLayout = new QHBoxLayout(IdoP);
  IdoLayout->addWidget(new QLabel(QStringLiteral("選択図形の移動位置をマウス指示")));
  auto* EscBtn = new QPushButton(QStringLiteral("[ESC]"));
  IdoLayout->addWidget(EscBtn);
  IdoP->hide();
  Label1 = new QLabel(QStringLiteral("図形グループ"));
  GroupCBox = new QListWidget;
  GroupCBox->setFixedWidth(120);

  connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevPage(); });
  connect(NextBtn, &QPushButton::clicked, this, [this] { NextPage(); });
  connect(FolderBtn, &QPushButton::clicked, this, [this] { FolderBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(JunBtn, &QPushButton::clicked, this, [this] { SaveOrder(); });
  connect(EscBtn, &QPushButton::clicked, this, [this] { CancelMove(); });
  // Connected to itemClicked, so the setCurrentRow calls elsewhere in this class do not trigger
  // GroupClick.
  connect(GroupCBox, &QListWidget::itemClicked, this, [this] { GroupClick(GroupCBox->currentRow()); });

  auto* LeftP = new QVBoxLayout;
  LeftP->addWidget(Label1);
  LeftP->addWidget(GroupCBox, 1);
  auto* Buttons = new QHBoxLayout;
  for (QPushButton* B : {PrevBtn, NextBtn, FolderBtn, JunBtn, CancelBtn}) Buttons->addWidget(B);
  auto* Right = new QVBoxLayout;
  Right->addWidget(RightP);
  Right->addWidget(IdoP);
  Right->addLayout(Buttons);
  auto* Layout = new QHBoxLayout(this);
  Layout->addLayout(LeftP);
  Layout->addLayout(Right, 1);
}

TZukeiDlg::~TZukeiDlg() = default;

// Call before the dialog is first shown: showEvent prepares the mode once, and a later change
// would not be prepared.
void TZukeiDlg::SetTransformMode() {
  ModeValue = 2;
  setWindowTitle(QStringLiteral("線記号変形"));
  Label1->setText(QStringLiteral("変形ファイル"));
}

// Dir may be empty; PrepareMode1 then takes the folder from the settings. As with the transform
// mode, this must run before the first show.
void TZukeiDlg::SetShapeReadMode(const QString& Dir) {
  ModeValue = 1;
  setWindowTitle(QStringLiteral("MVK図形読込み"));
  GroupCBox->setEnabled(false);
  ShapeReadDir = Dir;
  // Only the previews show: the browser is as wide as they are.
  Label1->hide();
  GroupCBox->hide();
  adjustSize();
  const QScreen* Screen = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (Screen == nullptr) return;
  const QRect Area = Screen->geometry();
  // On a wide screen the dialog sits 90 pixels right of the centre, half the width of the
  // 180-pixel tree that PlaceFolderTree puts on its left, so the two together look centred. A
  // dialog 700 wide on a 1920 screen starts at 610 + 90 = 700.
  const int Left = Area.width() > 800 ? Area.left() + (Area.width() - width()) / 2 + 90
                                      : Area.left() + Area.width() - width();
  move(Left, Area.top() + (Area.height() - height()) / 2);
}

// Value is the output for Mode "R" and the input for any other Mode, which writes. When a read
// returns false, Value keeps what the caller put in it, and the callers fall back on that.
bool TZukeiDlg::AccessRegistryValue(QString& Value, const QString& Name, const QString& Mode) {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (!Reg.OpenKey(mvksettings::kSettingsKey, true)) {
    // Without the key the browser still works from its defaults; the user
    // hears of it once.
    if (!RegistryReported) mvk::ShowError(kRegistryMissing);
    RegistryReported = true;
    return false;
  }
  if (Mode == QLatin1String("R")) {
    const std::optional<QString> Stored = Reg.ReadString(Name);
    if (!Stored) return false;
    Value = *Stored;
    return true;
  }
  return Reg.WriteString(Name, Value);
}

void TZukeiDlg::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // A show event also comes when the dialog is shown again; the guard keeps that from reloading
  // the folder and losing the page.
  if (Shown) return;
  Shown = true;
  JunBtn->setEnabled(ModeValue == 1);
  if (ModeValue == 0) PrepareMode0();
  if (ModeValue == 1) PrepareMode1();
  if (ModeValue == 2) PrepareMode2();
}

void TZukeiDlg::hideEvent(QHideEvent* Event) {
  if (SideTree && SideTree->Searching()) {
    // A shape chosen while the tree still searches: the search, further
    // down this call stack, is stopped and the tree freed with the browser.
    SideTree->CancelSearch();
    SideTree->hide();
  } else {
    SideTree.reset();
  }
  QDialog::hideEvent(Event);
}

// Returns true when a folder is settled, even if it is the one already in use, and false on
// cancel. The start folder is the one in use, else Named, else the current directory. The mode
// decides which member and which settings value receive the choice.
bool TZukeiDlg::ChooseFolder(const QString& Named) {
  QString Folder = ModeValue == 1 ? ShapeReadDir : SymbolDir;
  // The folder the settings name, usable or not, is where the user keeps
  // the shapes: the tree starts there.
  if (Folder.isEmpty()) Folder = Named;
  if (Folder.isEmpty()) Folder = QDir::currentPath();
  if (!ChooseShapeFolder(ModeValue, DataDir, Folder, this)) return false;
  // The slash is added before the comparison below, since the stored members carry one and the
  // same folder would otherwise look new.
  Folder = FolderOf(Folder);
  // OK on the folder in use changes nothing, the settings' spelling of it
  // included.
  if (Folder == (ModeValue == 1 ? ShapeReadDir : SymbolDir)) return true;
  if (ModeValue == 1) {
    ShapeReadDir = Folder;
    AccessRegistryValue(Folder, QStringLiteral("MvkZukeiDir"), QStringLiteral("W"));
  } else {
    SymbolDir = Folder;
    AccessRegistryValue(Folder, ModeValue == 0 ? QStringLiteral("ZukeiDir") : QStringLiteral("HenkeiDir"),
                        QStringLiteral("W"));
  }
  return true;
}

void TZukeiDlg::PrepareMode0() {
  QString Dir;
  if (AccessRegistryValue(Dir, QStringLiteral("ZukeiDir"), QStringLiteral("R")) && QFileInfo(Dir).isDir()) {
    // SymbolDir has to be set before the groups are loaded, because LoadGroupNames and GroupPath
    // build their paths from it. If the stored folder is no longer there, Dir still holds its name
    // and becomes the starting point of the choice.
    SymbolDir = FolderOf(Dir);
  } else if (!ChooseFolder(Dir)) {
    // With no folder chosen Names is still empty, so this shows blank slots and disables both page
    // buttons.
    ShowPage();
    return;
  }
  QString Group;
  // Set before LoadGroupNames, which keeps the stored group if it exists and otherwise replaces
  // it.
  if (AccessRegistryValue(Group, QStringLiteral("ZukeiGroup"), QStringLiteral("R"))) CurrentGroup = Group;
  LoadGroupNames();
  ListShapes();
}

void TZukeiDlg::PrepareMode1() {
  QString Dir = ShapeReadDir;
  if (Dir.isEmpty()) AccessRegistryValue(Dir, QStringLiteral("MvkZukeiDir"), QStringLiteral("R"));
  // Existing is not enough here: a folder without shape files counts as unusable and the user is
  // asked.
  const bool Usable = !Dir.isEmpty() && !OrderedShapeFiles(Dir).isEmpty();
  if (Usable) {
    ShapeReadDir = FolderOf(Dir);
  } else if (!ChooseFolder(Dir)) {
    // An empty ShapeReadDir is the state without a folder: ListShapes lists nothing, SaveOrder
    // returns at once and the tree gets kNoStartFolder.
    ShapeReadDir.clear();
  }
  ListShapes();
  // The folder tree beside the browser changes the folder at a click.
  SideTree = std::make_unique<TDirTreeDlg>(1, DataDir, this);
  SideTree->SetModeless();
  SideTree->StartPath = ShapeReadDir.isEmpty() ? kNoStartFolder : ShapeReadDir;
  SideTree->OnFolderClick = [this](const QString& Folder) { SetFolderFromTree(Folder); };
  // Shown from the browser's own event loop: the tree's first search lets
  // events through, and a shape chosen meanwhile must end that loop.
  QTimer::singleShot(0, this, [this] {
    // Tested again because the timer fires later: the browser may have been closed by then, and
    // hideEvent has dropped the tree.
    if (!SideTree || !isVisible()) return;
    PlaceFolderTree();
    SideTree->show();
  });
}

// Left of the browser on wide screens, overlapping its edge by two pixels;
// on narrow ones at the screen's left edge. As high as the browser.
void TZukeiDlg::PlaceFolderTree() {
  const QScreen* Screen = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  // Without a screen the area is empty, its width 0 takes the narrow branch, and the tree goes to
  // the left edge at 0.
  const QRect Area = Screen != nullptr ? Screen->geometry() : QRect(0, 0, 0, 0);
  if (Area.width() > 800) {
    SideTree->setGeometry(geometry().left() - 178, geometry().top(), 180, height());
  } else {
    SideTree->resize(180, height());
    SideTree->move(Area.left(), y());
  }
}

bool TZukeiDlg::SetFolderFromTree(const QString& Folder) {
  QString Dir = FolderOf(Folder);
  ShapeReadDir = Dir;
  AccessRegistryValue(Dir, QStringLiteral("MvkZukeiDir"), QStringLiteral("W"));
  return ListShapes() > 0;
}

void TZukeiDlg::PrepareMode2() {
  QString Dir;
  if (AccessRegistryValue(Dir, QStringLiteral("HenkeiDir"), QStringLiteral("R")) && QFileInfo(Dir).isDir()) {
    SymbolDir = FolderOf(Dir);
  } else if (!ChooseFolder(Dir)) {
    ShowPage();
    return;
  }
  QString File;
  // In this mode CurrentGroup holds the name of a *.mvh file, extension included, and not a group
  // folder.
  if (AccessRegistryValue(File, QStringLiteral("HenkeiFile"), QStringLiteral("R"))) CurrentGroup = File;
  // Must come before the load: it replaces a stored file name that is not in the folder by the
  // first one that is.
  ListTransformFiles();
  LoadTransformFile();
}

// Relies on the trailing slash of SymbolDir and is meaningful in mode 0, where CurrentGroup is a
// folder.
QString TZukeiDlg::GroupPath() const { return SymbolDir + CurrentGroup + QLatin1Char('/'); }

// Numbers may have gaps, since a missing folder is passed over. GroupFolders and the rows of
// GroupCBox are filled in step, so a row indexes both; with folders 1 and 3 present, row 1 is
// group 3.
int TZukeiDlg::LoadGroupNames() {
  GroupCBox->clear();
  GroupFolders.clear();
  for (int N = 1; N <= 50; ++N) {
    const QString Folder = ShapeGroupFolderName(N);
    if (!QFileInfo(SymbolDir + Folder).isDir()) continue;
    GroupFolders << Folder;
    GroupCBox->addItem(ShapeGroupName(SymbolDir + Folder, N));
  }
  if (!GroupFolders.isEmpty() && !GroupFolders.contains(CurrentGroup)) {
    CurrentGroup = GroupFolders.first();
    AccessRegistryValue(CurrentGroup, QStringLiteral("ZukeiGroup"), QStringLiteral("W"));
  }
  // indexOf gives -1 when there are no groups, and row -1 selects nothing.
  GroupCBox->setCurrentRow(static_cast<int>(GroupFolders.indexOf(CurrentGroup)));
  return static_cast<int>(GroupFolders.size());
}

// Works like LoadGroupNames with files in place of folders. The list shows the names without
// extension, while GroupFolders keeps the full file names for loading.
int TZukeiDlg::ListTransformFiles() {
  GroupCBox->clear();
  GroupFolders = QDir(SymbolDir).entryList({QStringLiteral("*.mvh")}, QDir::Files, QDir::Name);
  for (const QString& F : GroupFolders) GroupCBox->addItem(QFileInfo(F).completeBaseName());
  if (!GroupFolders.isEmpty() && !GroupFolders.contains(CurrentGroup)) {
    CurrentGroup = GroupFolders.first();
    AccessRegistryValue(CurrentGroup, QStringLiteral("HenkeiFile"), QStringLiteral("W"));
  }
  GroupCBox->setCurrentRow(static_cast<int>(GroupFolders.indexOf(CurrentGroup)));
  return static_cast<int>(GroupFolders.size());
}

int TZukeiDlg::ListShapes() {
  QStringList Files;
  if (ModeValue == 1) {
    if (!ShapeReadDir.isEmpty()) Files = OrderedShapeFiles(ShapeReadDir);
  } else if (!CurrentGroup.isEmpty()) {
    Files = QDir(GroupPath()).entryList({QStringLiteral("*.jwk")}, QDir::Files, QDir::Name);
  }
  // Names and the page change only when something was found. GroupClick depends on this: after an
  // empty group it puts the old name back and the old previews are still on show.
  if (!Files.isEmpty()) {
    Names = Files;
    PageStart = 0;
    ShowPage();
  }
  return static_cast<int>(Files.size());
}

int TZukeiDlg::LoadTransformFile() {
  Transform = LoadLineSymbolFile(SymbolDir + CurrentGroup);
  if (!Transform.Error.isEmpty()) {
    mvk::Beep();
    mvk::ShowMessage(Transform.Error);
  }
  // An error text alone does not end the load: if the header was read, the blocks that were
  // obtained are still shown.
  if (!Transform.HasHeader) return 0;
  Names.clear();
  // One name per block in block order, so an entry number indexes both Names and Transform.Blocks.
  for (const TSymbolBlock& B : Transform.Blocks) Names << B.Name;
  PageStart = 0;
  ShowPage();
  return static_cast<int>(Transform.Blocks.size());
}

// Reloads each slot from its source and then sets the page buttons. Anything that changes Names,
// PageStart or MovingIndex must end here for the screen to follow.
void TZukeiDlg::ShowPage() {
  for (int i = 0; i < PageSize; ++i) LoadCanvas(i);
  PrevBtn->setEnabled(PageStart > 0);
  NextBtn->setEnabled(PageStart + PageSize < Names.size());
}

void TZukeiDlg::NextPage() {
  // The same condition as for the enabled state of the button, so a call from elsewhere cannot
  // page past the end either.
  if (PageStart + PageSize >= Names.size()) return;
  PageStart += PageSize;
  ShowPage();
}

void TZukeiDlg::PrevPage() {
  if (PageStart == 0) return;
  PageStart = std::max(0, PageStart - PageSize);
  ShowPage();
}

// Reads the entry of slot Slot into its canvas; a file that cannot be read
// leaves the canvas empty.
void TZukeiDlg::LoadCanvas(int Slot) {
  TMvkCanvas& C = *Canvases[static_cast<std::size_t>(Slot)];
  const int Entry = PageStart + Slot;
  // Emptied first, so that a slot past the last entry or with an unreadable file does not keep the
  // shape of the previous page.
  C.ClearDocLists(0);
  Read[static_cast<std::size_t>(Slot)] = false;
  if (Entry >= Names.size()) {
    C.SetCaptionBar(kBlankCaption, clWhite, clGray);
    C.setAccessibleName(QString());
    return;
  }
  // MovingIndex counts entries and not slots, so the red bar returns with its shape when the user
  // pages away and back during a move.
  const bool Moving = ModeValue == 1 && Entry == MovingIndex;
  QString Path;
  if (ModeValue == 2) {
    const TSymbolBlock& Block = Transform.Blocks[static_cast<std::size_t>(Entry)];
    C.SetCaptionBar(SymbolPreviewCaption(Block), clWhite, clGray);
    PreviewSymbolBlock(Block, C);
    Read[static_cast<std::size_t>(Slot)] = true;
  } else {
    // Both ".jwk" and ".mvz" have four characters, so chopped(4) leaves the bare name. The caption
    // is set before the readers run: they are passed the canvas and the folder but no entry name
    // of their own.
    C.SetCaptionBar(Names[Entry].chopped(4), clWhite, Moving ? kMovingBar : clGray);
    if (ModeValue == 0) {
      DrawJwkSymbol(C, GroupPath(), Path, MainCharSets);
    } else {
      DrawShapeFile(C, ShapeReadDir, Path, MainCharSets);
    }
    // The readers name the file only when they read it whole.
    Read[static_cast<std::size_t>(Slot)] = !Path.isEmpty();
  }
  // A preview is named by its caption for screen readers and scripts.
  C.setAccessibleName(C.Caption);
  C.Invalidate();
}

// Draws from the lists that LoadCanvas filled and does not touch the file, so a repaint is
// independent of the disk.
void TZukeiDlg::PaintCanvas(int Slot) {
  TMvkCanvas& C = *Canvases[static_cast<std::size_t>(Slot)];
  // A file that could not be read shows an empty preview, without the
  // size mark of a shape it does not hold.
  if (C.Caption == kBlankCaption || !Read[static_cast<std::size_t>(Slot)]) return;
  if (ModeValue == 2) {
    C.DrawLayerLinework(0, 0, false);
    C.DrawLayerLinework(0, 1, false);
    C.DrawLayer(0, 1, false, dmNormal, lkTexts);
    return;
  }
  if (ModeValue == 1) C.DrawPaintLayer(0, 0, dmNormal);
  C.DrawLayerLinework(0, 0, false);
  // Runs over the kinds as consecutive numbers from lkDots to lkTexts; CanvasClick uses the same
  // order, so the constants must stay contiguous.
  for (int Kind = lkDots; Kind <= lkTexts; ++Kind) C.DrawLayerSelected(1, 1, false, dmNormal, Kind);
  C.DrawLayer(0, 0, false, dmNormal, lkTexts);
  if (ModeValue == 1) {
    C.DrawLayer(0, 0, false, dmNormal, lkSizes);
    C.Canvas.Font.Color = 0xC0C0C0;
    C.Canvas.Font.Height = -12;  // 9 point on a 96 dpi screen
    // A clear brush lets the shape show through behind the text; it is set back to solid
    // afterwards for later drawing on this canvas.
    C.Canvas.Brush.Style = bsClear;
    C.Canvas.TextOut(2, 31, C.DrawScale != 0 ? QStringLiteral("【実寸法】") : QStringLiteral("【図面寸法】"));
    C.Canvas.Brush.Style = bsSolid;
  }
}

// A left click has three meanings, tested in this order: drop the entry being moved, choose a
// transform block, or choose a shape. The last two fill the Chosen members and close the dialog.
void TZukeiDlg::CanvasClick(int Index) {
  TMvkCanvas& C = *Canvases[static_cast<std::size_t>(Index)];
  if (C.Caption == kBlankCaption) return;
  const int Entry = PageStart + Index;
  if (ModeValue == 1 && MovingIndex >= 0) {
    const QString Moved = Names.takeAt(MovingIndex);
    // The moved entry ends at the clicked index. With A, B, C, D, moving A onto C takes A out and
    // inserts it at 2, giving B, C, A, D. Dropping on the last entry inserts at the new size,
    // which appends.
    Names.insert(std::min<int>(Entry, static_cast<int>(Names.size())), Moved);
    // Also ends a completed move: it resets the state and redraws the page from the new order.
    CancelMove();
    return;
  }
  if (ModeValue == 2) {
    const TSymbolBlock& Block = Transform.Blocks[static_cast<std::size_t>(Entry)];
    ChosenLines = ConvertSymbolBlock(Block);
    ChosenName = Block.Name;
    ChosenSelectCount = Block.SelectCount;
    done(mvk::mrOk);
    return;
  }
  const int LastKind = ModeValue == 0 ? lkTexts : lkSizes;
  // Guards the divisions below against a scale of zero or less.
  const Extended Main = MainDrawScale > 0 ? MainDrawScale : 1.0L;
  // Converts the shape to the main drawing's scale. With a main scale of 100 a symbol of mode 0
  // gets 1/100 = 0.01, a shape drawn at 50 gets 50/100 = 0.5, and a shape with DrawScale 0 keeps
  // its size at 1.
  const Extended Factor = ModeValue == 0 ? 1.0L / Main : (C.DrawScale != 0 ? C.DrawScale / Main : 1.0L);
  for (int Kind = lkDots; Kind <= LastKind; ++Kind) {
    TMvkList& List = *C.DocLists[static_cast<std::size_t>(Kind)];
    List.SetGroupScale(0, 1.0f);
    // Mode 0 scales group 0 alone, mode 1 the groups 0 to 15.
    for (int G = 0; G < (ModeValue == 0 ? 1 : 16); ++G) List.ScaleGroup(G, Factor, Factor, 0.0L);
    ChosenLists[static_cast<std::size_t>(Kind)] = List.Reset();
  }
  done(mvk::mrOk);
}

void TZukeiDlg::CanvasRightUp(int Index) {
  if (Canvases[static_cast<std::size_t>(Index)]->Caption == kBlankCaption) return;
  MovingIndex = PageStart + Index;
  Canvases[static_cast<std::size_t>(Index)]->SetCaptionBkColor(kMovingBar);
  IdoP->show();
  // The tree is locked during a move because a new folder would replace Names while MovingIndex
  // still pointed into the old list.
  if (SideTree) SideTree->setEnabled(false);
}

// Ends a move, whether given up or carried out. MovingIndex is reset before ShowPage so that
// LoadCanvas no longer draws the red bar, and the bars are coloured after it because LoadCanvas
// sets them itself.
void TZukeiDlg::CancelMove() {
  MovingIndex = -1;
  IdoP->hide();
  if (SideTree) SideTree->setEnabled(true);
  ShowPage();
  for (TMvkCanvas* C : Canvases) {
    if (C->Caption != kBlankCaption) C->SetCaptionBkColor(kMovedBar);
  }
}

// A click loads another transform file in mode 2, stores the group's name when the row is the
// current group, and otherwise switches groups.
void TZukeiDlg::GroupClick(int Row) {
  if (Row < 0 || Row >= GroupFolders.size()) return;
  if (ModeValue == 2) {
    CurrentGroup = GroupFolders[Row];
    AccessRegistryValue(CurrentGroup, QStringLiteral("HenkeiFile"), QStringLiteral("W"));
    LoadTransformFile();
    return;
  }
  if (GroupFolders[Row] == CurrentGroup) {
    // A click on the current group stores its listed name as the file's
    // first line, in the form the file has; a new file holds the name
    // without a line end.
    const QString Path = GroupPath() + kShapeGroupNameFile;
    mvk::TStoredLines Read;
    QString Error;
    // A failed read must stop here: going on with no lines would save the name alone over whatever
    // the file holds.
    if (mvk::ReadStoredLines(Path, mvk::kMaxStoredLinesBytes, Read, Error) == mvk::TStoredRead::Failed) {
      mvk::ShowMessage(Error);
      return;
    }
    QStringList Lines = Read.Lines;
    const QString Name = GroupCBox->item(Row)->text();
    // The list shows a name cut to ten characters: the line it was cut
    // from stays as it is.
    if (Lines.isEmpty()) {
      Lines << Name;
    } else if (Lines.first().left(10) != Name) {
      Lines.first() = Name;
    }
    if (!mvk::SaveStoredLines(Path, Lines, mvk::kMaxStoredLinesBytes, Error, mvk::NewStoredLines(false))) {
      mvk::ShowMessage(Error);
    }
    return;
  }
  const QString Previous = CurrentGroup;
  // Set before ListShapes, which builds its folder from it; Previous allows the way back if the
  // new group turns out empty.
  CurrentGroup = GroupFolders[Row];
  if (ListShapes() == 0) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("このグループには図形データがありません"));
    CurrentGroup = Previous;
    GroupCBox->setCurrentRow(static_cast<int>(GroupFolders.indexOf(Previous)));
  }
  // Runs in both cases and stores the group now in effect, which after an empty group is the
  // previous one.
  AccessRegistryValue(CurrentGroup, QStringLiteral("ZukeiGroup"), QStringLiteral("W"));
}

void TZukeiDlg::FolderBtnClick() {
  if (ModeValue == 1) {
    // In mode 1 the folder is changed in the tree beside the browser, so the button just brings
    // that tree back if the user closed it.
    if (SideTree) SideTree->show();
    return;
  }
  const QString Before = SymbolDir;
  // ChooseFolder also returns true for the folder already in use; comparing with Before avoids a
  // reload that would lose the current group and page.
  if (!ChooseFolder() || SymbolDir == Before) return;
  // An empty name is not among the new folder's entries, so the loaders below pick its first one
  // and store that.
  CurrentGroup.clear();
  if (ModeValue == 0) {
    LoadGroupNames();
    ListShapes();
  } else {
    ListTransformFiles();
    LoadTransformFile();
  }
}

void TZukeiDlg::SaveOrder() {
  if (ShapeReadDir.isEmpty()) return;
  QString Error;
  // Writes the names of the whole list, not just of the page shown, in their present order;
  // OrderedShapeFiles reads them back the next time the folder is listed.
  if (!mvk::SaveStoredLines(ShapeReadDir + kShapeOrderFile, Names, mvk::kMaxStoredLinesBytes, Error)) {
    mvk::ShowError(QStringLiteral("表示順を保存できませんでした") + QStringLiteral("\n") + Error);
  }
}
