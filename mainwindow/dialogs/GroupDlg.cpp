/*
 * Keeps three places in step: the group grid's flags, the window's tables for the current
 * document, and the main window's layer grid with its canvas. A new write cell arrives in
 * GroupGridWriteIndexChange, which first files edited layer names under the group shown so far,
 * then moves ShownGroup on and refills the layer grid and the scale. Mouse releases and other grid
 * changes go through GroupGridMouseUp, which stores the states before it trims the selection. The
 * rest lays the controls out, docked or floating, with a flag against re-entry.
 */
#include "mainwindow/dialogs/GroupDlg.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/Z16Dlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/GridContentMarks.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

// The side panel stacks its docked clients by their maximum heights.
constexpr int kDockedMaxHeight = 140;

// The move command's floating copy is being placed (34) or its moved
// entities wait for a further placement (55): the selection is what the
// placement takes out of the drawing, so it must stay whole.
bool PlacingAMove(int32_t CmdMode) { return CmdMode == 34 || CmdMode == 55; }

// Entities on groups the user can no longer pick leave the selection.
void DeselectUnpickableGroups(TMainForm& Form) {
  if (PlacingAMove(Form.Command().CmdMode)) return;
  const TCurrentDocValues& C = Form.Current();
  // The layer argument is ignored: a group's own state decides for everything on it.
  Form.Services().Operations->DeselectHiddenLayers([&C](int Group, int) { return !C.GroupPickable(Group); });
}

}  // namespace

TGroupDlg::TGroupDlg(TMainForm& Form, QWidget* Parent) : QFrame(Parent), Form(Form) {
  setObjectName(QStringLiteral("GroupDlg"));
  setWindowTitle(QStringLiteral("ｸﾞﾙｰﾌﾟ指示"));
  setFrameShape(QFrame::Panel);
  QFont F(QStringLiteral("ＭＳ Ｐゴシック"));
  F.setPixelSize(12);
  setFont(F);
  Label2 = new QLabel(QStringLiteral("All"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setStyleSheet(QStringLiteral("color: blue"));
  // A QLabel has no click signal, so its presses are caught in eventFilter, like those of the
  // read-only name box.
  Label2->installEventFilter(this);
  GroupGrid = new TMvkGrid(this);
  GroupGrid->setObjectName(QStringLiteral("GroupGrid"));
  GroupGrid->SetMarkColor(0xFFFF00);
  GroupGrid->SetMarkType(mtSquare);
  GroupNameEdit = new QLineEdit(this);
  GroupNameEdit->setObjectName(QStringLiteral("GroupNameEdit"));
  GroupNameEdit->setReadOnly(true);
  GroupNameEdit->setFocusPolicy(Qt::ClickFocus);
  GroupNameEdit->installEventFilter(this);
  GroupGrid->OnWriteIndexChange = [this](TMvkGrid* Sender, TEventMaker Maker) {
    GroupGridWriteIndexChange(Sender, Maker);
  };
  GroupGrid->OnMouseUp = [this](Qt::MouseButton) { GroupGridMouseUp(); };
  GroupGrid->OnChange = [this] { GroupGridMouseUp(); };
  GroupGrid->OnCurrentLMouseUp = [this] { GroupGridCurrentLMouseUp(); };
  GroupGrid->OnCurrentRMouseUp = [this] { ShowLayerThumbnails(1, 0); };
  // Needs all three controls, since both layouts place each of them.
  ApplyDockLayout(true);
}

bool TGroupDlg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonPress) {
    if (Watched == Label2) {
      Label2MouseDown();
      // Returning true consumes the press, so the label or edit does not handle it as well.
      return true;
    }
    if (Watched == GroupNameEdit) {
      GroupNameEditClick();
      return true;
    }
  }
  return QFrame::eventFilter(Watched, Event);
}

void TGroupDlg::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    // Escape only hides the window; its grid states and edited names stay for the next showing.
    hide();
    return;
  }
  QFrame::keyPressEvent(Event);
}

void TGroupDlg::ShowGroupName() {
  // The mask keeps the index within the 16 names. The grid holds them as CP932 bytes, so they are
  // converted just for display.
  GroupNameEdit->setText(mvk::Cp932ToQString(GroupGrid->LayerNames[static_cast<std::size_t>(ShownGroup & 15)]));
}

void TGroupDlg::RefreshGroupMarks() {
  for (int g = 0; g < 16; ++g) {
    MarkGridContent(*GroupGrid, g, Form.Current().CurLists, g, -1);
  }
  // The marks need no current group, but ShownGroup must be set before ShowGroupName reads it.
  ShownGroup = CurrentGroupIndex();
  Form.CanvasP->CurGroup = static_cast<uint8_t>(ShownGroup);
  ShowGroupName();
}

// Renews the mark of the current layer's cell alone; RefreshLayerGrid does all sixteen.
void TGroupDlg::RefreshLayerMarks() {
  TMvkGrid* Layers = Form.LayerPanel->LayerGrid;
  const int g = CurrentGroupIndex();
  const int l = Layers->CurrentCell();
  MarkGridContent(*Layers, l, Form.Current().CurLists, g, l);
}

// Fills the layer grid from the tables of the grid's current group. The button text and scale are
// taken from ShownGroup instead, so a caller must bring ShownGroup up to date first, as
// RefreshGroupMarks and GroupGridWriteIndexChange do.
void TGroupDlg::RefreshLayerGrid() {
  TMvkGrid* Layers = Form.LayerPanel->LayerGrid;
  TCurrentDocValues& C = Form.Current();
  const int g = CurrentGroupIndex();
  const auto G = static_cast<std::size_t>(g);
  const int WriteLayer = C.GroupWriteLayers[G] & 15;
  Layers->ResetLayerFlags(false);
  for (int i = 0; i < 16; ++i) {
    const auto I = static_cast<std::size_t>(i);
    if (C.LayerVisible[G][I] == 1) Layers->SetLayerFlag(i, lfShown);
    // In grid mode 1 only the write layer can stay searchable, and the table itself is changed,
    // not just the display. With write layer 3, layers 0 to 2 and 4 to 15 are set to 0, while
    // layer 3 keeps its own value.
    if (Layers->GridMode() == 1 && i != WriteLayer) {
      C.LayerSearchable[G][I] = 0;
    } else if (C.LayerSearchable[G][I] == 1) {
      Layers->SetLayerFlag(i, lfPickable);
    }
    MarkGridContent(*Layers, i, C.CurLists, g, i);
  }
  for (std::size_t i = 0; i < 16; ++i) Layers->LayerNames[i] = C.LayerNameTable[G][i];
  Layers->SetWriteingIndex(WriteLayer);
  Form.CanvasP->CurLayer = static_cast<uint8_t>(WriteLayer);
  Form.LayerNameEdit->setText(mvk::Cp932ToQString(C.LayerNameTable[G][static_cast<std::size_t>(WriteLayer)]));
  // The group is shown as one hexadecimal digit: group 10 reads "A".
  if (Form.ToolDialog != nullptr) Form.ToolDialog->GroupButton->setText(QString::number(ShownGroup & 15, 16).toUpper());
  // Scales are stored in percent: 50 gives DrawScale 0.5 and InvScale 2. Zero or a negative value
  // falls back to 1, which also keeps the division below defined.
  const Extended Scale = C.GroupScales[static_cast<std::size_t>(ShownGroup & 15)] / 100.0L;
  Form.CanvasP->DrawScale = Scale > 0 ? Scale : 1.0L;
  C.InvScale = 1.0L / Form.CanvasP->DrawScale;
  Form.ScaleBox->setEditText(DrawScaleText(Form.CanvasP->DrawScale));
}

void TGroupDlg::ResetGrids() {
  GroupGrid->ResetLayerFlags(true);
  Form.LayerPanel->LayerGrid->ResetLayerFlags(true);
  // Raises GroupGridWriteIndexChange unless cell 0 was already the write cell.
  GroupGrid->SetWriteingIndex(0);
}

// The reverse of RefreshLayerGrid for the two state tables: the grid's flags overwrite all 16
// entries of the current group.
void TGroupDlg::StoreLayerStates() {
  const TMvkGrid* Layers = Form.LayerPanel->LayerGrid;
  TCurrentDocValues& C = Form.Current();
  const auto G = static_cast<std::size_t>(CurrentGroupIndex());
  for (int i = 0; i < 16; ++i) {
    C.LayerVisible[G][static_cast<std::size_t>(i)] = Layers->HasLayerFlag(i, lfShown) ? 1 : 0;
    C.LayerSearchable[G][static_cast<std::size_t>(i)] = Layers->HasLayerFlag(i, lfPickable) ? 1 : 0;
  }
}

void TGroupDlg::StoreGroupStates() {
  TCurrentDocValues& C = Form.Current();
  for (int g = 0; g < 16; ++g) {
    uint8_t State = GroupGrid->HasLayerFlag(g, lfShown) ? 1 : 0;
    // Pickable outranks shown. The stored state is 0 for neither flag, 1 for shown only, 2 for
    // pickable and 3 for pickable and current, so at most one group holds 3.
    if (GroupGrid->HasLayerFlag(g, lfPickable)) State = g == CurrentGroupIndex() ? 3 : 2;
    C.GroupStates[static_cast<std::size_t>(g)] = State;
  }
}

void TGroupDlg::LoadGroupStates(int WriteGroup) {
  const TCurrentDocValues& C = Form.Current();
  if (WriteGroup < 0) WriteGroup = C.WriteGroup();
  // Pending name edits are dropped, because the tables now supply the names and a later group
  // switch must not write the old ones over them.
  LayerNamesEdited = false;
  GroupGrid->ResetLayerFlags(false);
  for (int g = 0; g < 16; ++g) {
    if (C.GroupShown(g)) GroupGrid->SetLayerFlag(g, lfShown);
    if (C.GroupPickable(g)) GroupGrid->SetLayerFlag(g, lfPickable);
    GroupGrid->LayerNames[static_cast<std::size_t>(g)] = C.GroupNames[static_cast<std::size_t>(g)];
  }
  // The grid raises no change for an unchanged index: the group is shown here.
  const auto Raise = GroupGrid->OnWriteIndexChange;
  // With the handler left in place, a changed index would refresh the layer grid here and again
  // below.
  GroupGrid->OnWriteIndexChange = nullptr;
  GroupGrid->SetWriteingIndex(WriteGroup);
  GroupGrid->OnWriteIndexChange = Raise;
  // The order matters: this call sets ShownGroup, which RefreshLayerGrid reads, and the states are
  // stored last so that 3 falls on the new current group.
  RefreshGroupMarks();
  RefreshLayerGrid();
  StoreGroupStates();
}

void TGroupDlg::GroupGridWriteIndexChange(TMvkGrid*, TEventMaker EventMaker) {
  // Taken before RefreshLayerGrid replaces the canvas scale with that of the new group.
  const Extended OldScale = Form.CanvasP->DrawScale;
  TCurrentDocValues& C = Form.Current();
  // ShownGroup still names the group being left, so the edited names go to its row, cut to the
  // byte length of the field. Once ShownGroup is updated below, they would land in the new group.
  if (LayerNamesEdited) {
    const auto& Names = Form.LayerPanel->LayerGrid->LayerNames;
    for (std::size_t i = 0; i < 16; ++i) {
      C.LayerNameTable[static_cast<std::size_t>(ShownGroup & 15)][i] = mvk::Cp932Truncate(Names[i], TLayerPanel::LayerNameBytes);
    }
  }
  ShownGroup = CurrentGroupIndex();
  ShowGroupName();
  Form.CanvasP->CurGroup = static_cast<uint8_t>(ShownGroup);
  RefreshLayerGrid();
  LayerNamesEdited = false;
  StoreGroupStates();
  Form.Command().RubberMode = 3;
  Form.CanvasP->Invalidate();
  // Only a click by the user raises the scale question; changes made by the program pass silently.
  if (EventMaker == emClick) Form.AskGroupScaleMismatch(OldScale);
}

void TGroupDlg::GroupGridMouseUp() {
  // Stored first, because the deselection asks the window's tables, not the grid, which groups are
  // pickable.
  StoreGroupStates();
  DeselectUnpickableGroups(Form);
  Form.Command().RubberMode = 3;
  Form.CanvasP->Invalidate();
}

void TGroupDlg::Label2MouseDown() {
  GroupGrid->CycleDisplayMode(9);
  GroupGridMouseUp();
}

// The group's shown layers flash as selected until the next repaint.
void TGroupDlg::GroupGridCurrentLMouseUp() {
  const TCurrentDocValues& C = Form.Current();
  const int g = CurrentGroupIndex();
  Form.CanvasP->UpdateCharSets();
  for (int l = 0; l < 16; ++l) {
    if (C.LayerVisible[static_cast<std::size_t>(g)][static_cast<std::size_t>(l)] == 0) continue;
    for (int Kind = 1; Kind <= 7; ++Kind) Form.CanvasP->DrawLayerSelected(g, l, false, 0, Kind);
  }
  Form.CanvasP->ScreenChanged();
}

void TGroupDlg::GroupNameEditClick() {
  // The dialog edits a copy, so cancelling leaves the grid and the drawing untouched.
  std::array<std::string, 16> Names = GroupGrid->LayerNames;
  const QPoint Origin = mapToGlobal(QPoint(0, 0));
  if (Form.Services().DialogLibrary->GNameDlgExec(Origin.x() - 4, Origin.y() + 40, true, Names, 15)) {
    for (std::size_t g = 0; g < 16; ++g) {
      // Cut to 16 bytes, which is eight double-byte characters, and the same cut text goes to grid
      // and drawing.
      GroupGrid->LayerNames[g] = mvk::Cp932Truncate(Names[g], GroupNameBytes);
      Form.Current().GroupNames[g] = GroupGrid->LayerNames[g];
    }
    ShowGroupName();
  }
  // Done after a cancel too, so the read-only box does not keep the keyboard.
  GroupNameEdit->clearFocus();
}

void TGroupDlg::ShowLayerThumbnails(int Mode, int How) {
  if (How == 2) {
    // Mode 2 of How stays open beside the main window, so it is allocated and deletes itself on
    // closing. The others are modal and can live on the stack until ShowModal returns.
    auto* Thumbnails = new TZ16Dlg(Form, Mode, How, &Form);
    Thumbnails->setAttribute(Qt::WA_DeleteOnClose);
    Thumbnails->show();
    return;
  }
  TZ16Dlg Thumbnails(Form, Mode, How, &Form);
  mvk::Ui().ShowModal(&Thumbnails);
}

TGridOrdering TGroupDlg::NextFloatOrdering(TGridOrdering From, int Width) {
  constexpr int kWideFrom = 313;
  constexpr int kMiddleFrom = 153;
  switch (From) {
    // A 16 x 1 window dragged to 100 gives 8 x 2, and only a further resize from there gives 4 x
    // 4. Widening a 4 x 4 one to 400 likewise stops at 8 x 2 first.
    case go16x1: return Width >= kWideFrom ? go16x1 : go8x2;
    case go8x2:
      if (Width >= kWideFrom) return go16x1;
      return Width >= kMiddleFrom ? go8x2 : go4x4;
    default: return Width >= kMiddleFrom ? go8x2 : go4x4;
  }
}

// Docked into the window's side panel or floating, the dialog takes the
// layout of its place; a floating one snaps one layout towards the width
// the user dragged it to.
void TGroupDlg::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  // LayFloating resizes the window itself; without this check that resize would count as a drag
  // and take another step.
  if (Laying) return;
  if (isWindow()) {
    FloatOrdering = NextFloatOrdering(GroupGrid->GridOrdering(), width());
    ApplyDockLayout(false);
  } else {
    ApplyDockLayout(true);
  }
}

void TGroupDlg::ApplyDockLayout(bool Docked) {
  Laying = true;
  if (Docked) {
    LayDocked();
  } else {
    LayFloating();
  }
  Laying = false;
}

void TGroupDlg::LayDocked() {
  setMaximumHeight(kDockedMaxHeight);
  GroupNameEdit->setGeometry(12, 2, 84, 20);
  Label2->setGeometry(98, 2, 30, 20);
  GroupGrid->SetGridOrdering(go4x4);
  GroupGrid->setGeometry(12, 25, 112, 100);
}

void TGroupDlg::LayFloating() {
  static constexpr struct {
    QSize Form;
    QRect Grid;
  } kLayouts[] = {{{431, 45}, {104, 1, 320, 25}}, {{193, 96}, {2, 26, 184, 50}}, {{112, 147}, {2, 24, 100, 100}}};
  // Any ordering other than 16 x 1 and 8 x 2 takes the last, 4 x 4 layout.
  const auto& L = kLayouts[FloatOrdering == go16x1 ? 0 : FloatOrdering == go8x2 ? 1 : 2];
  // Floating, the dialog takes its layout's size: the docked height limit
  // would cut the tall layout short.
  setMinimumSize(0, 0);
  // Must come before the resize below: the 4 x 4 layout is 147 high, above the docked limit of
  // 140.
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  GroupNameEdit->setGeometry(2, 2, 80, 20);
  Label2->setGeometry(86, 2, 24, 20);
  GroupGrid->SetGridOrdering(FloatOrdering);
  GroupGrid->setGeometry(L.Grid);
  resize(L.Form);
}
