// The property panel of Ctrl+click: picking the entity it shows, the changes
// made in it, and letting the entity go again.
//
// The panel keeps its own pick (entity and list kind) rather than the
// running command's picked entity, which a Ctrl+click in the middle of a
// command must not overwrite. The entity's index is looked up again
// whenever a change is applied: while the panel stays open the user may
// draw, erase or undo, so an index kept from the pick can name another
// entity, and an entity no longer in its list is left alone.

#include <QPushButton>
#include <functional>
#include <vector>

#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/PropertyPanel.h"
#include "platform/UiServices.h"

namespace {

constexpr int kTopMargin = 23;  // the panel stays below the main window's top edge by this much
constexpr int kBelowPointer = 10;

}  // namespace

TPropertyP& TMainForm::PropertyPanel() {
  if (PropertyP == nullptr) {
    PropertyP = new TPropertyP(this);
    PropertyP->BtnsPanel1->SetButtonColors(1, CanvasP->Colors.data(), static_cast<int>(CanvasP->Colors.size()));
    connect(PropertyP->Button1, &QPushButton::clicked, this, [this] { ClosePropertyPanel(); });
    connect(PropertyP->Button2, &QPushButton::clicked, this, [this] { PPLayerChangeBtnClick(); });
    connect(PropertyP->Button3, &QPushButton::clicked, this, [this] { PPFontBtnClick(); });
    PropertyP->OnGroupChange = [this](int Group) { MovePropertyEntity(Group, -1); };
    PropertyP->OnColorChange = [this](int Color) {
      ChangePropertyEntity([Color](TMvkData& E) { E.Color = static_cast<uint8_t>(Color); });
    };
    PropertyP->OnLineTypeChange = [this](int Type) {
      ChangePropertyEntity([Type](TMvkData& E) { E.LineType = static_cast<uint8_t>(Type); });
    };
    PropertyPick = {};
  }
  return *PropertyP;
}

bool TMainForm::PropertyPanelOpen() const { return PropertyP != nullptr && !PropertyP->isHidden(); }

TMvkData* TMainForm::PropertyEntity() const {
  const int Index = PropertyEntityIndex();
  return Index < 0 ? nullptr : CurrentValue.CurLists[static_cast<std::size_t>(PropertyPick.ListKind)]->Item(Index);
}

int TMainForm::PropertyEntityIndex() const {
  if (PropertyPick.Entity == nullptr) return -1;
  if (PropertyPick.ListKind < 0 || PropertyPick.ListKind >= static_cast<int>(CurrentValue.CurLists.size())) return -1;
  const TMvkList* List = CurrentValue.CurLists[static_cast<std::size_t>(PropertyPick.ListKind)];
  if (List == nullptr) return -1;
  for (int i = 0; i < List->Count(); ++i) {
    if (List->Item(i) == PropertyPick.Entity) return i;
  }
  return -1;
}

void TMainForm::ShowEntityProperties(bool Shapes) {
  TPropertyP& P = PropertyPanel();
  const std::vector<int> Kinds = Shapes ? std::vector<int>{lkDots, lkLines, lkCurves, lkArcs, lkPaints}
                                        : std::vector<int>{lkTexts};
  int Kind = -1;
  int Index = -1;
  for (int K : Kinds) {
    int Part = 0;
    Index = ServicesValue.Operations->PickInLayers(CommandValue.MousePixel, K, false, Part);
    if (Index >= 0) {
      Kind = K;
      break;
    }
  }
  TMvkList* List = Kind < 0 ? nullptr : CurrentValue.CurLists[static_cast<std::size_t>(Kind)];
  TMvkData* Hit = List == nullptr ? nullptr : List->Item(Index);
  if (Hit == nullptr) {
    mvk::Beep();
    SetStatusPanel(1, QStringLiteral("読取可能データ無し"));
    return;
  }
  ReleasePropertyEntity();
  PropertyPick = {Hit, Kind};
  Hit->State = 1;
  CanvasP->DrawData(*Hit, 0);
  for (std::size_t g = 0; g < P.GroupScale.size(); ++g) P.GroupScale[g] = static_cast<float>(CurrentValue.GroupScales[g] / 100.0);
  P.Data = Hit;
  P.ShowEntity();
  PlacePropertyPanel();
  P.show();
  P.raise();
  // Ctrl is down: the lines it replaced are the ones to come back.
  const std::array<QString, 3>& Lines = CounterTag == 1 ? KeptCounterMessages : CounterMessages;
  PropertyCounterMessages = {Lines[0], Lines[1]};
}

void TMainForm::PlacePropertyPanel() {
  const QPoint S = CanvasP->mapToGlobal(CommandValue.MousePixel);
  const QRect Main = frameGeometry();
  const QSize Size = PropertyP->frameGeometry().size();
  int Top = S.y() - Size.height();
  int Left = S.x();
  if (Top < Main.top() + kTopMargin) Top = S.y() + kBelowPointer;
  if (Left + Size.width() > Main.left() + Main.width()) Left = S.x() - Size.width();
  PropertyP->move(Left, Top);
}

// The entity shown until now goes back to normal; a layer chosen in the
// panel is applied first.
void TMainForm::ReleasePropertyEntity() {
  TMvkData* E = PropertyEntity();
  if (E == nullptr || E->State != 1) return;
  if (PropertyP->Changed != 0) MovePropertyEntity(E->LayerGroup, PropertyP->ChosenLayer());
  E->State = 0;
  CanvasP->DrawData(*E, 0);
  SetModified(true);
}

// Into Group (and Layer, or the entity's own layer for -1), through the
// list so that its buckets stay in order, as one undo step.
void TMainForm::MovePropertyEntity(int Group, int Layer) {
  const int Index = PropertyEntityIndex();
  if (Index < 0) return;
  TMvkData* E = PropertyPick.Entity;
  MoveEntityToLayer(PropertyPick.ListKind, Index, Group, Layer < 0 ? E->Layer : Layer);
}

void TMainForm::ChangePropertyEntity(const std::function<void(TMvkData&)>& Change) {
  TMvkData* E = PropertyEntity();
  if (E == nullptr) return;
  CanvasP->LogChange(E, ckModified, static_cast<uint8_t>(PropertyPick.ListKind));
  Change(*E);
  CommitUndo(QStringLiteral("属性変更"));
  CanvasP->Invalidate();
}

void TMainForm::RestorePropertyCounterLines() {
  CounterMessages[0] = PropertyCounterMessages[0];
  CounterMessages[1] = PropertyCounterMessages[1];
  CounterTag = 0;
  ShowCounterMessages();
}

void TMainForm::ClosePropertyPanel() {
  if (PropertyP == nullptr) return;
  TMvkData* E = PropertyEntity();
  if (E != nullptr && PropertyP->Changed != 0) MovePropertyEntity(E->LayerGroup, PropertyP->ChosenLayer());
  HidePropertyPanel(E);
}

void TMainForm::HidePropertyPanel(TMvkData* Shown) {
  if (Shown != nullptr) {
    Shown->State = 0;
    CanvasP->DrawData(*Shown, 0);
    CanvasP->Invalidate();
  }
  PropertyPick = {};
  PropertyP->Data = nullptr;
  RestorePropertyCounterLines();
  PropertyP->hide();
}

// "ﾚｲﾔ切替": the entity's group and layer become the ones written to.
// A layer chosen in the panel is not applied by this button.
void TMainForm::PPLayerChangeBtnClick() {
  if (PropertyP == nullptr) return;
  TMvkData* E = PropertyEntity();
  if (E != nullptr) {
    GroupDialog->GroupGrid->SetWriteingIndex(E->LayerGroup);
    CurrentValue.InvScale = 1.0L / CanvasP->DrawScale;
    CanvasP->CurGroup = E->LayerGroup;
    LayerPanel->LayerGrid->SetWriteingIndex(E->Layer);
  }
  HidePropertyPanel(E);
}

// The one-point font dialog is not there yet; the text keeps its style.
void TMainForm::PPFontBtnClick() {
  mvk::Beep();
  SetStatusPanel(1, QStringLiteral("フォント変更はまだ使用できません"));
}
