/*
 * Lets the user set which of the sixteen layers of the current group are shown, pickable and
 * written to, and keeps named patterns of these states for all groups. Changes in LayerGrid arrive
 * through its callbacks, are stored through the group dialog into the drawing's tables, and then
 * the canvas is redrawn. Choosing a write layer also updates the canvas and the name box, and a
 * click brings in the layer's default pen and command. Patterns travel the other way: ApplyPattern
 * writes the tables, and the group dialog, if there is one, loads them.
 */
#include "mainwindow/panels/LayerPanel.h"

#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr int kAllAreaWidth = 17;
constexpr int kPatternButtonWidth = 14;
constexpr int kHeightsCommandMode = 51;
constexpr int kOutlineCommandMode = 52;
// A command holds a selection and waits for its next step.
constexpr int kSelectionCommandMode = 36;
// Marks an entry of the environment tables that holds no preset.
constexpr uint8_t kNotSet = 99;

// A pattern's code of a cell: 0 hidden, 1 shown, 2 pickable, 3 also the write cell.
uint8_t PatternCode(bool Shown, bool Pickable, bool Write) {
  // Pickable outranks Shown, and the write mark is kept only for a pickable cell: a write layer
  // that is merely shown gets 1, so ApplyPattern will not make it the write layer again.
  if (Pickable) return Write ? 3 : 2;
  return Shown ? 1 : 0;
}

// While a command waits with a selection, entities on the layers of Group
// that the user can no longer pick leave it.
void DeselectUnpickableLayers(TMainForm& Form, int Group) {
  // The test below reads the drawing's table and not the grid, so the callers store the grid's
  // states first; otherwise the selection would be judged by the old ones.
  if (Form.Command().CmdMode != kSelectionCommandMode) return;
  const auto& Searchable = Form.Current().LayerSearchable;
  Form.Services().Operations->DeselectHiddenLayers(
      [&Searchable, Group](int G, int L) { return G == Group && Searchable[G & 15][L & 15] == 0; });
}

}  // namespace

TLayerPanel::TLayerPanel(TMainForm& Form, QWidget* Parent) : QFrame(Parent), Form(Form) {
  setObjectName(QStringLiteral("LyrPanel"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  setToolTip(QStringLiteral("All"));
  LayerGrid = new TMvkGrid(this);
  LayerGrid->setObjectName(QStringLiteral("LayerGrid"));
  LayerGrid->SetGridOrdering(go16x1);
  LayerGrid->SetMarkColor(0xFFFFFF);
  LayerGrid->UsesPass = true;
  LayerPatanSB = new QToolButton(this);
  LayerPatanSB->setObjectName(QStringLiteral("LayerPatanSB"));
  LayerPatanSB->setToolTip(QStringLiteral("レイヤ表示設定"));
  LayerPatanSB->setText(QStringLiteral("▼"));
  // The menu is filled at once from Form.DrawingValues, so the form must have that ready before it
  // creates this panel.
  CreatePopupMenu();

  LayerGrid->OnMouseUp = [this](Qt::MouseButton) { LayerGridMouseUp(); };
  LayerGrid->OnChange = [this] { LayerGridChange(); };
  LayerGrid->OnBeforWIChange = [this](int Square, bool& Changeing) { LayerGridBeforWIChange(Square, Changeing); };
  LayerGrid->OnWriteIndexChange = [this](TMvkGrid* Sender, TEventMaker Maker) {
    LayerGridWriteIndexChange(Sender, Maker);
  };
  LayerGrid->OnCurrentLMouseUp = [this] { LayerGridCurrentLMouseUp(); };
  LayerGrid->OnCurrentRMouseUp = [this] { LayerGridCurrentRMouseUp(); };
  connect(LayerPatanSB, &QToolButton::clicked, this, [this] {
    // Refilled at each opening, because another drawing with other patterns may be current by now.
    LayerPopupMenuPopup();
    LayerPopupMenu->popup(mapToGlobal(QPoint(LayerPatanSB->x(), 0)));
  });
  // The name box belongs to the form and may be absent. It is read-only because names are edited
  // in a dialog, which a press on the box opens through eventFilter.
  NameEdit = Form.LayerNameEdit;
  if (NameEdit != nullptr) {
    NameEdit->setReadOnly(true);
    NameEdit->installEventFilter(this);
  }
}

// The entries for all MaxPatterns slots are made once, with numbers as passing captions;
// LayerPopupMenuPopup later only renames, shows or hides them, so each entry's connection stays
// bound to its slot.
void TLayerPanel::CreatePopupMenu() {
  LayerPopupMenu = new QMenu(this);
  LayerPopupMenu->setObjectName(QStringLiteral("LayerPopupMenu"));
  auto* Modes = new QActionGroup(LayerPopupMenu);
  NormalModeItem = LayerPopupMenu->addAction(QStringLiteral("通常モード"));
  ExclusiveModeItem = LayerPopupMenu->addAction(QStringLiteral("排他モード"));
  for (QAction* Item : {NormalModeItem, ExclusiveModeItem}) {
    Item->setCheckable(true);
    Modes->addAction(Item);
  }
  NormalModeItem->setChecked(true);
  // triggered fires on the user's choice and not on setChecked, so SetExclusiveMode can set the
  // check mark without being called again.
  connect(NormalModeItem, &QAction::triggered, this, [this] { SetExclusiveMode(false); });
  connect(ExclusiveModeItem, &QAction::triggered, this, [this] { SetExclusiveMode(true); });
  LayerPopupMenu->addSeparator();
  RegisterItem = LayerPopupMenu->addAction(QStringLiteral("現在の状態を登録"));
  connect(RegisterItem, &QAction::triggered, this, [this] { RegisterPattern(); });
  DeleteMenu = LayerPopupMenu->addMenu(QStringLiteral("登録を削除"));
  LayerPopupMenu->addSeparator();
  for (int i = 0; i < MaxPatterns; ++i) {
    DeleteItems[i] = DeleteMenu->addAction(QString::number(i + 1));
    connect(DeleteItems[i], &QAction::triggered, this, [this, i] { DeletePattern(i); });
  }
  for (int i = 0; i < MaxPatterns; ++i) {
    PatternItems[i] = LayerPopupMenu->addAction(QString::number(i + 1));
    connect(PatternItems[i], &QAction::triggered, this, [this, i] { ApplyPattern(i); });
  }
  LayerPopupMenuPopup();
}

// The dialog's group counts where there is a dialog; otherwise the canvas's group is masked to
// 0..15, so that the result can index the tables of sixteen.
int TLayerPanel::CurrentGroup() const {
  return Form.GroupDialog != nullptr ? Form.GroupDialog->CurrentGroupIndex() : (Form.CanvasP->CurGroup & 15);
}

// Without a group dialog nothing is stored, and the drawing's tables keep their former states.
void TLayerPanel::StoreStates() {
  if (Form.GroupDialog != nullptr) Form.GroupDialog->StoreLayerStates();
}

void TLayerPanel::mousePressEvent(QMouseEvent* Event) {
  // Only presses in the strip left of the grid, where paintEvent draws "All", count for all
  // layers.
  if (Event->position().x() < kAllAreaWidth) LyrPanelMouseDown(Event->button());
  QFrame::mousePressEvent(Event);
}

void TLayerPanel::paintEvent(QPaintEvent* Event) {
  QFrame::paintEvent(Event);
  QPainter P(this);
  P.drawText(QRect(0, 0, kAllAreaWidth, height()), Qt::AlignCenter, QStringLiteral("All"));
}

void TLayerPanel::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  // The grid's width is cut to a multiple of 16 so that the cells are equally wide. A panel of 200
  // leaves 167, which becomes 160 or 10 per cell, and the pattern button then starts at 17 + 160 +
  // 1 = 178.
  const int GridWidth = std::max(16, width() - kAllAreaWidth - kPatternButtonWidth - 2);
  LayerGrid->setGeometry(kAllAreaWidth, 1, GridWidth / 16 * 16, std::max(1, height() - 2));
  LayerPatanSB->setGeometry(LayerGrid->x() + LayerGrid->width() + 1, 1, kPatternButtonWidth,
                            std::max(1, height() - 2));
}

bool TLayerPanel::eventFilter(QObject* Watched, QEvent* Event) {
  // Compared with the kept pointer: the window may be going already.
  if (Watched == NameEdit && Event->type() == QEvent::MouseButtonPress) {
    LayerNameEditClick();
    // The press is consumed, so the box does not handle it as a click into its text.
    return true;
  }
  return QFrame::eventFilter(Watched, Event);
}

// The "All" area: the left button steps the display of all layers, the
// others show them all.
void TLayerPanel::LyrPanelMouseDown(Qt::MouseButton Button) {
  LayerGrid->CycleDisplayMode(Button == Qt::LeftButton ? 9 : 2);
  LayerStatesChanged();
}

void TLayerPanel::LayerGridMouseUp() { LayerStatesChanged(); }

// The canvas shows the new states at once rather than when the pointer
// next crosses it: a user who hides a layer looks for it to go.
void TLayerPanel::LayerStatesChanged() {
  // Storing comes first: the deselection that follows reads the stored tables.
  StoreStates();
  Form.Command().RubberMode = 2;
  DeselectUnpickableLayers(Form, CurrentGroup());
  Form.CanvasP->Invalidate();
}

void TLayerPanel::LayerGridChange() {
  StoreStates();
  DeselectUnpickableLayers(Form, CurrentGroup());
  Form.CanvasP->Invalidate();
}

// While heights are entered for the sun-shadow diagram, the write layer
// may change only once every point has its height.
void TLayerPanel::LayerGridBeforWIChange(int, bool& Changeing) {
  // Changeing is the grid's question whether the write cell may move. It is left as it came unless
  // heights are still missing; once they are complete, the menu goes on to the next step of the
  // diagram.
  if (Form.Command().CmdMode != kHeightsCommandMode) return;
  if (Form.Services().Shadow->CheckShadowHeights()) {
    Form.MenuP->SetMenu({QString(), QString(), QStringLiteral("高さ入力完了")}, true,
                        QStringLiteral("◆日影図◆　対象線範囲始点指示"), {0, 0, 0}, 61);
  } else {
    Changeing = false;
  }
}

// Carries the new write layer to the name box, the group's entry in the drawing and the canvas. It
// serves clicks and changes made by code alike.
void TLayerPanel::LayerGridWriteIndexChange(TMvkGrid*, TEventMaker EventMaker) {
  const int Layer = LayerGrid->CurrentCell();
  TCurrentDocValues& C = Form.Current();
  const int Group = CurrentGroup();
  if (Form.LayerNameEdit != nullptr) {
    Form.LayerNameEdit->setText(mvk::Cp932ToQString(LayerGrid->LayerNames[static_cast<std::size_t>(Layer)]));
  }
  C.GroupWriteLayers[static_cast<std::size_t>(Group)] = static_cast<uint8_t>(Layer);
  Form.CanvasP->CurLayer = static_cast<uint8_t>(Layer);
  StoreStates();
  // Changes made by code stop here, so that they do not start the layer's preset command;
  // ApplyWriteLayer relies on this and hands the command back instead.
  if (EventMaker != emClick) return;
  ApplyLayerPresets(Layer, true);
  if (Form.Command().CmdMode == kOutlineCommandMode) Form.Services().Shadow->CheckShadowOutline();
}

// The layer's default colour, line type and (WithCommand) command from the
// environment tables. The pen goes through the pen panel, so that its
// buttons show the pen the canvas draws with; the panel's setters refuse a
// value that is not set (99) or out of range.
void TLayerPanel::ApplyLayerPresets(int Layer, bool WithCommand) {
  const auto G = static_cast<std::size_t>(CurrentGroup());
  const auto L = static_cast<std::size_t>(Layer & 15);
  Form.PenPanel->SetColorNo(Form.EnvTables.LayerColors[G][L]);
  Form.PenPanel->SelectLType(Form.EnvTables.LayerLineTypes[G][L]);
  const uint8_t Command = Form.EnvTables.LayerCommands[G][L];
  // The command number must be that of an existing button; 99 is ruled out by name as well, so the
  // test does not hang on how many buttons there are.
  if (WithCommand && Command < TMvkMenuBtn::ButtonCount && Command != kNotSet) {
    Form.MenuBtns->SetSelection(Command);
  }
}

// Makes Layer the write layer from code and applies its pen, but does not start its command: the
// number is returned for the caller to act on. The result is -1 when there is no such command, and
// also for a layer outside 0..15, which changes nothing.
int TLayerPanel::ApplyWriteLayer(int Layer) {
  if (Layer < 0 || Layer > 15) return -1;
  LayerGrid->SetWriteingIndex(Layer);
  // Unchanged index: the grid raised nothing, the layer is still made current.
  LayerGridWriteIndexChange(LayerGrid, emProgram);
  ApplyLayerPresets(Layer, false);
  const auto G = static_cast<std::size_t>(CurrentGroup());
  const uint8_t Command = Form.EnvTables.LayerCommands[G][static_cast<std::size_t>(Layer)];
  return Command < TMvkMenuBtn::ButtonCount ? Command : -1;
}

void TLayerPanel::LayerGridCurrentLMouseUp() {
  const int Group = CurrentGroup();
  // The eight kinds are drawn one after the other, and the canvas is told of the change once,
  // after the last.
  for (int Kind = 1; Kind <= 8; ++Kind) {
    Form.CanvasP->DrawLayerSelected(Group, LayerGrid->CurrentCell(), false, 0, Kind);
  }
  Form.CanvasP->ScreenChanged();
}

void TLayerPanel::LayerGridCurrentRMouseUp() {
  if (Form.GroupDialog != nullptr) Form.GroupDialog->ShowLayerThumbnails(0, 0);
}

void TLayerPanel::LayerNameEditClick() {
  // The dialog works on a copy, so when it is not confirmed the names in the grid stay as they
  // were.
  std::array<std::string, 16> Names = LayerGrid->LayerNames;
  const QRect Frame = Form.frameGeometry();
  if (Form.Services().DialogLibrary->GNameDlgExec(Frame.left(), Frame.top() + Frame.height(), false, Names, 15)) {
    if (Form.GroupDialog != nullptr) Form.GroupDialog->LayerNamesEdited = true;
    const auto G = static_cast<std::size_t>(CurrentGroup());
    for (std::size_t j = 0; j < 16; ++j) {
      // The limit counts bytes and not characters. The grid and the drawing get the same shortened
      // name, so the two cannot differ.
      LayerGrid->LayerNames[j] = mvk::Cp932Truncate(Names[j], LayerNameBytes);
      Form.Current().LayerNameTable[G][j] = LayerGrid->LayerNames[j];
    }
    // The box shows the write layer's name, which may be among those just edited.
    Form.LayerNameEdit->setText(
        mvk::Cp932ToQString(LayerGrid->LayerNames[static_cast<std::size_t>(LayerGrid->CurrentCell())]));
  }
  Form.LayerNameEdit->clearFocus();
}

void TLayerPanel::SetExclusiveMode(bool Exclusive) {
  (Exclusive ? ExclusiveModeItem : NormalModeItem)->setChecked(true);
  // The groups and the layers share one mode, so both grids are switched together.
  if (Form.GroupDialog != nullptr) Form.GroupDialog->GroupGrid->SetGridMode(Exclusive ? 1 : 0);
  LayerGrid->SetGridMode(Exclusive ? 1 : 0);
}

// Counts up to the first empty caption, which marks the end: "A", "B", "", "C" counts as 2. This
// holds only while the patterns have no gaps, so registering fills the first free slot and
// deleting closes the hole.
int TLayerPanel::PatternCount() const {
  int Count = 0;
  for (const TLayerPattern& P : Form.DrawingValues.LayerPatterns) {
    if (P.Caption.empty()) break;
    ++Count;
  }
  return Count;
}

// The menu shows the current drawing's patterns.
void TLayerPanel::LayerPopupMenuPopup() {
  const int Count = PatternCount();
  for (int i = 0; i < MaxPatterns; ++i) {
    const QString Caption = mvk::Cp932ToQString(Form.DrawingValues.LayerPatterns[static_cast<std::size_t>(i)].Caption);
    PatternItems[i]->setText(Caption);
    DeleteItems[i]->setText(Caption);
    PatternItems[i]->setVisible(i < Count);
    DeleteItems[i]->setVisible(i < Count);
  }
  // With all slots taken there is nowhere to register, and with none taken there is nothing to
  // delete.
  RegisterItem->setEnabled(Count < MaxPatterns);
  DeleteMenu->setEnabled(Count > 0);
}

// Saves the present states under a typed name in the first free slot. False means that no slot was
// free or that the input was cancelled, and then nothing has been written.
bool TLayerPanel::RegisterPattern() {
  const int Slot = PatternCount();
  if (Slot >= MaxPatterns) return false;
  QString Name;
  // Asks again while the name is empty, since an empty caption would mark the slot as free and end
  // the count before it.
  do {
    if (!mvk::Ui().InputBox(QStringLiteral("グループ・レイヤの状態登録"), QStringLiteral("登録名を入力してください"), Name)) {
      return false;
    }
  } while (Name.isEmpty());
  TLayerPattern& P = Form.DrawingValues.LayerPatterns[static_cast<std::size_t>(Slot)];
  const TCurrentDocValues& C = Form.Current();
  const int WriteGroup = CurrentGroup();
  const TMvkGrid* Groups = Form.GroupDialog != nullptr ? Form.GroupDialog->GroupGrid : nullptr;
  P.Caption = mvk::QStringToCp932(Name);
  for (int g = 0; g < 16; ++g) {
    const auto G = static_cast<std::size_t>(g);
    // The dialog's grid is the first source for the group states; the drawing's own are read when
    // there is no dialog. The layer states come from the drawing's tables in both cases.
    P.GroupStates[G] = Groups != nullptr ? PatternCode(Groups->HasLayerFlag(g, lfShown), Groups->HasLayerFlag(g, lfPickable), g == WriteGroup)
                                         : PatternCode(C.GroupShown(g), C.GroupPickable(g), g == WriteGroup);
    for (std::size_t l = 0; l < 16; ++l) {
      P.LayerStates[G][l] = PatternCode(C.LayerVisible[G][l] != 0, C.LayerSearchable[G][l] != 0, C.GroupWriteLayers[G] == l);
    }
  }
  LayerPopupMenuPopup();
  return true;
}

// Undoes the coding of PatternCode: 0 hides a layer, 1 shows it, 2 makes it pickable too and 3
// also makes it the write layer. A slot without a pattern is ignored.
void TLayerPanel::ApplyPattern(int Slot) {
  if (Slot < 0 || Slot >= PatternCount()) return;
  const TLayerPattern& P = Form.DrawingValues.LayerPatterns[static_cast<std::size_t>(Slot)];
  TCurrentDocValues& C = Form.Current();
  // Stays -1 when no group has code 3, and goes to the dialog like that; if several have it, the
  // last one counts.
  int WriteGroup = -1;
  for (std::size_t g = 0; g < 16; ++g) {
    // A stored code above 3 is treated as 3, here and for the layers below.
    const uint8_t Code = std::min<uint8_t>(P.GroupStates[g], 3);
    C.GroupStates[g] = Code;
    if (Code == 3) WriteGroup = static_cast<int>(g);
    for (std::size_t l = 0; l < 16; ++l) {
      const uint8_t LayerCode = std::min<uint8_t>(P.LayerStates[g][l], 3);
      C.LayerVisible[g][l] = LayerCode != 0 ? 1 : 0;
      C.LayerSearchable[g][l] = LayerCode >= 2 ? 1 : 0;
      // A group without a layer of code 3 keeps the write layer it had.
      if (LayerCode == 3) C.GroupWriteLayers[g] = static_cast<uint8_t>(l);
    }
  }
  if (Form.GroupDialog != nullptr) Form.GroupDialog->LoadGroupStates(WriteGroup);
  Form.CanvasP->Invalidate();
}

// The later patterns move up, so the registered ones stay contiguous.
void TLayerPanel::DeletePattern(int Slot) {
  const int Count = PatternCount();
  if (Slot < 0 || Slot >= Count) return;
  auto& Patterns = Form.DrawingValues.LayerPatterns;
  // With four patterns and Slot 1, pattern 2 moves to 1 and 3 to 2; slot 3 is then a leftover
  // copy, which the next line empties so that the count ends there.
  for (int i = Slot; i + 1 < Count; ++i) Patterns[static_cast<std::size_t>(i)] = Patterns[static_cast<std::size_t>(i) + 1];
  Patterns[static_cast<std::size_t>(Count) - 1] = TLayerPattern{};
  // The entries are bound to slots and not to patterns, so their captions must be read anew after
  // the move.
  LayerPopupMenuPopup();
}
