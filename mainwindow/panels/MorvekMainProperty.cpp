// The property panel of Ctrl+click: picking the entity it shows, the changes
// made in it, and letting the entity go again.
//
// The panel keeps its own pick (entity and list kind) rather than the
// running command's picked entity, which a Ctrl+click in the middle of a
// command must not overwrite. The entity's index is looked up again
// whenever a change is applied: while the panel stays open the user may
// draw, erase or undo, so an index kept from the pick can name another
// entity, and an entity no longer in its list is left alone.

#include <QCheckBox>
#include <QPushButton>
#include <functional>
#include <vector>

#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/dialogs/SpecialFontDlg.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/PropertyPanel.h"
#include "platform/UiServices.h"

namespace {

constexpr int kTopMargin = 23;  // the panel stays below the main window's top edge by this much
constexpr int kBelowPointer = 10;

// The dialog's entry for a text: its kind, or its own style (0) for a kind
// the dialog has no entry for (the dimension kind 11 and anything beyond).
int DialogKindOf(const TMvkText& Text) {
  const int Kind = Text.GetTextKind();
  return Kind < TSpecialFontDlg::KindCount ? Kind : 0;
}

// What a text looks like now: its own sizes and face for kind 0, its kind's
// for a kind of the table, its own fields for a kind not in the table.
TCharSet OwnLookOf(const TMvkText& Text, const std::array<TCharSet, 13>& Table) {
  const int Kind = Text.GetTextKind();
  if (Kind > 0 && Kind < static_cast<int>(Table.size())) return Table[static_cast<std::size_t>(Kind)];
  TCharSet Look;
  Look.Height = static_cast<int16_t>(Text.CharHeight);
  Look.Width = static_cast<int16_t>(Text.CharWidth);
  Look.Spacing = static_cast<int16_t>(Text.CharSpacing);
  Look.FontName = Text.FontName;
  return Look;
}

// The sizes and face only: the pixel fields belong to the canvas's zoom.
void SetLook(TCharSet& Target, const TCharSet& Source) {
  Target.Height = Source.Height;
  Target.Width = Source.Width;
  Target.Spacing = Source.Spacing;
  Target.FontName = Source.FontName;
}

// Above the text's first point, lifted further by the kind's height in
// tenths taken as pixels; below it when that would reach over the main
// window's top, and to its left when it would pass the right edge.
void PlaceFontDialog(QWidget& Dlg, const TMvkCanvas& Canvas, const QWidget& Main, TFPoint At, int Height) {
  const QPoint S = Canvas.GlobalPointOf(Canvas.WorldToScreen(At));
  const QRect M = Main.frameGeometry();
  const QSize Size = Dlg.frameGeometry().size();
  int Top = S.y() - Size.height() - Height;
  int Left = S.x();
  if (Top < M.top() + kTopMargin) Top = S.y() + kBelowPointer;
  if (Left + Size.width() > M.left() + M.width()) Left = S.x() - Size.width();
  Dlg.move(Left, Top);
}

// The baseline measured anew for the text's new look, as the text tool
// places a text at its first point and its own angle.
void FitTextBaseline(TMvkCanvasModel& Canvas, TMvkText& Text) {
  constexpr int kMeasureOnly = 1;  // the text tool's frame mode that draws nothing
  if (Text.GetTextKind() >= static_cast<int>(TSpecialFontDlg::KindCount)) return;
  std::array<TFPoint, 2> Box{};
  Canvas.TextTool(Text.GetPos(), Text.Text, Text.GetTextKind(), 0, 1, {0, 0}, -1.0f, Text.Angle, kMeasureOnly, 0,
                  false, Box);
  Text.SetEndPos(Box[1]);
}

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
  const QPoint S = CanvasP->GlobalPointOf(CommandValue.MousePixel);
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

// "フォント変更": the dialog is set up from a copy of the text kinds, so that
// a cancelled dialog leaves the one-point font (kind 0) as it was; only OK
// with a change writes it and restyles the text, as one undo step.
void TMainForm::PPFontBtnClick() {
  auto* Text = dynamic_cast<TMvkText*>(PropertyEntity());
  if (Text == nullptr) return;
  if (SpecialFontDlg == nullptr) SpecialFontDlg = new TSpecialFontDlg(this);
  TSpecialFontDlg& Dlg = *SpecialFontDlg;
  std::array<TCharSet, 13> Kinds = CanvasP->CharSets;
  const int Shown = DialogKindOf(*Text);
  if (Shown == 0) SetLook(Kinds[0], OwnLookOf(*Text, CanvasP->CharSets));
  Kinds[0].Color = Text->Color;
  Dlg.Setup(Shown, false, Kinds);
  Dlg.SetStyle(Text->FontStyle, Text->IsVertical(), Text->FillBack);
  PlaceFontDialog(Dlg, *CanvasP, *this, Text->GetPos(), Kinds[static_cast<std::size_t>(Shown)].Height);
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk || !Dlg.IsChanged()) return;

  CanvasP->DrawData(*Text, dmErase);
  CanvasP->LogChange(Text, ckModified, static_cast<uint8_t>(PropertyPick.ListKind));
  TCharSet& Own = CanvasP->CharSets[0];
  SetLook(Own, Kinds[0]);
  const int NewKind = Dlg.GetSettings(Own);
  Text->SetTextKind(static_cast<uint8_t>(NewKind));
  Text->SetVertical(Dlg.IsVertical());
  Text->Color = Own.Color;
  Text->SetFontStyle(Dlg.Style);
  Text->FillBack = Dlg.CheckBox3->isChecked() ? 1 : 0;
  if (NewKind == 0) {
    Text->SetAttr(2, Own.Height);
    Text->SetAttr(3, Own.Width);
    Text->SetAttr(4, Own.Spacing);
    Text->SetFontName(Own.FontName);
  }
  FitTextBaseline(*CanvasP, *Text);
  CanvasP->DrawData(*Text, dmNormal);
  CommitUndo(QStringLiteral("フォント変更"));
  CanvasP->Invalidate();
}
