// Placing the fixed panels when the window changes size, the splitter's
// three side panel modes, and the dock site at the bottom of the side panel
// where the tool-button dialog and the group dialog can sit.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MorvekMainSplitter.h"

namespace {

constexpr int kScrollBarSize = 16;
constexpr int kTabHeight = 22;
constexpr int kOffsetSwitchWidth = 36;
constexpr int kNarrowSideWidth = 59;
constexpr int kDockStrip = 5;
constexpr int kTwoClientsHeight = 272;
constexpr int kGroupDialogRoom = 140;
constexpr QSize kFloatingBtnsDlg{139, 126};

}  // namespace

void TMainForm::resizeEvent(QResizeEvent* Event) {
  QMainWindow::resizeEvent(Event);
  FormResize();
}

void TMainForm::FormResize() {
  QWidget* Client = centralWidget();
  if (Client == nullptr || SidePanel == nullptr) return;
  // The client area is the whole window (there is no menu bar); setting it
  // here lays a window out before it is first shown.
  Client->setGeometry(rect());
  const int W = Client->width();
  const int H = Client->height();
  const int MenuH = MenuP->height();
  const int UnderH = UnderPanel->height();
  const int TabH = kTabHeight;
  MenuP->setGeometry(0, 0, W, MenuH);
  UnderPanel->setGeometry(0, H - UnderH, W, UnderH);
  // The status bar takes what the scale box leaves of the under panel.
  const int StatusLeft = ScaleBox->x() + ScaleBox->width() + 2;
  StatusBar->setGeometry(StatusLeft, 1, std::max(0, W - StatusLeft - 4), UnderH - 2);

  const std::array<QWidget*, 7> SideControls{CounterP, MenuBtns, ZoomUpBtn, ZoomDownBtn,
                                             CalcBtn1, UndoBtn, RedoBtn};
  for (QWidget* C : SideControls) C->hide();
  const int SideH = std::max(0, H - MenuH - UnderH);
  if (SidePanelMode == 0 || SidePanelMode == 3) {
    SidePanel->setGeometry(0, MenuH, TestLabelWidth, SideH);
    MenuBtns->SetGridType(gt2x15);
    if (SidePanelMode == 3) {
      SidePanelMode = 0;
    } else if (DockClientCount() == 2) {
      DockPanelTag = 1;
    } else if (DockPanelTag == 9) {
      DockPanelTag = 0;
      DockIntoSidePanel(BtnsDlg, true);
    } else if (!IsDocked(BtnsDlg)) {
      DockPanelTag = 0;
      DockIntoSidePanel(GroupDlg, true);
    } else {
      DockIntoSidePanel(BtnsDlg, true);
    }
    for (QWidget* C : SideControls) C->show();
  } else {
    const int SideW = SidePanelMode == 1 ? kNarrowSideWidth : 1;
    SidePanel->setGeometry(0, MenuH, SideW, SideH);
    DockPanel->setGeometry(0, std::max(0, SideH - kDockStrip), SideW, kDockStrip);
    MenuBtns->SetGridType(gt1x30);
    MenuBtns->setGeometry(0, 0, SideW, std::max(0, SideH - kDockStrip));
    MenuBtns->show();
    DockPanelTag = 0;
    if (IsDocked(BtnsDlg)) {
      FloatClient(BtnsDlg, mapToGlobal(QPoint(SideW + 1, MenuH)), kFloatingBtnsDlg);
    }
  }
  if (SidePanelMode == 0) RelayoutSidePanel(DockClientCount() == 2 ? kTwoClientsHeight : DockReserve);

  const int SideW = SidePanel->width();
  const int TabsTop = H - UnderH - TabH;
  const int BackW = std::max(1, W - SideW - 17);
  const int BackH = std::max(1, H - MenuH - UnderH - TabH - 16);
  Splitter1->setGeometry(SideW, MenuH, 1, SideH);
  CanvasBackP->setGeometry(SideW + 1, MenuH, BackW, BackH);
  const bool Resized = CanvasP->size() != QSize(BackW, BackH);
  CanvasP->SetSize(BackW, BackH);
  if (Resized) {
    CanvasP->Invalidate();
    ShowZoomText();  // the same view on another size of canvas
  }
  const int BarX = CanvasBackP->x() + BackW;
  VSBar->setGeometry(BarX, MenuH, kScrollBarSize, BackH - 1);
  MDMenuP->setGeometry(BarX, MenuH, kScrollBarSize, BackH - 1);
  ReDstLabel->setGeometry(0, 0, kScrollBarSize, MDMenuP->height() / 3);
  DstLabel->setGeometry(0, ReDstLabel->height(), kScrollBarSize, MDMenuP->height() / 3);
  GTLabel->setGeometry(0, DstLabel->y() + DstLabel->height(), kScrollBarSize,
                       MDMenuP->height() - DstLabel->y() - DstLabel->height());
  HSBar->setGeometry(CanvasBackP->x(), MenuH + BackH, std::max(1, BackW - 20), kScrollBarSize);
  OffsetSwitch->setGeometry(HSBar->x() + HSBar->width(), HSBar->y(), kOffsetSwitchWidth,
                            kScrollBarSize);
  FilesTC->setGeometry(HSBar->x(), TabsTop, HSBar->width() + kOffsetSwitchWidth, TabH);
  ResetScrollStepSizes();
  if (IsDocked(BtnsDlg) || BtnsDlg->isWindow()) BtnsDlg->show();
  CloseBtn->setGeometry(BarX - 18, 1, 18, std::max(1, MenuH - 2));
  RaiseMenuBar();
  MenuP->SetRightReserve(MenuP->width() - CloseBtn->x());
  CanvasP->ResetView(CommandValue.MousePixel.x(), CommandValue.MousePixel.y());
}

bool TMainForm::Splitter1CanResize(int NewSize) const { return NewSize <= TestLabelWidth; }

void TMainForm::Splitter1Moved() {
  const int W = SidePanel->width();
  if (W > 96) {
    SidePanelMode = 0;
    DockPanelTag = 9;
  } else if (W > 30) {
    SidePanelMode = 1;
  } else {
    SidePanelMode = 2;
  }
  FormResize();
}

void TMainForm::MoveSplitter(int Width) {
  if (!Splitter1CanResize(Width)) return;
  SidePanel->resize(Width, SidePanel->height());
  Splitter1Moved();
}

bool TMainForm::IsDocked(const QWidget* Client) const {
  return std::find(DockClients.begin(), DockClients.end(), Client) != DockClients.end();
}

void TMainForm::PlaceCounterPanel() {
  if (SidePanel == nullptr || CounterPanel == nullptr) return;
  const int Width = std::max(SidePanel->width(), CounterPanel->TextWidth());
  CounterP->setGeometry(SidePanel->x(), SidePanel->y(), Width, CounterP->height());
  CounterP->raise();
  RaiseMenuBar();
}

// The panels below the menu bar keep their places when a menu takes the
// bar's second row (the canvas would take another view at every such
// menu): the bar lies over their top while it is two rows high, with the
// close button on it, so that its prompt, items and help show whole.
void TMainForm::RaiseMenuBar() {
  MenuP->raise();
  CloseBtn->raise();
}

void TMainForm::RelayoutSidePanel(int ReservedHeight) {
  DockReserve = ReservedHeight;
  const int SideW = SidePanel->width();
  const int SideH = SidePanel->height();
  const int PadLeft = ZoomUpBtn->width();
  const int PadH = std::max(0, SideH - CounterP->height() - ReservedHeight);
  PlaceCounterPanel();
  MenuBtns->setGeometry(PadLeft, CounterP->height(), std::max(0, SideW - PadLeft), PadH);
  UndoBtn->move(0, MenuBtns->y());
  RedoBtn->move(0, UndoBtn->y() + UndoBtn->height());
  const int ZoomH = std::max(0, (PadH - CalcBtn1->height() - UndoBtn->height() - RedoBtn->height()) / 2);
  ZoomUpBtn->setGeometry(0, RedoBtn->y() + RedoBtn->height(), PadLeft, ZoomH);
  ZoomDownBtn->setGeometry(0, ZoomUpBtn->y() + ZoomUpBtn->height(), ZoomUpBtn->width(), ZoomH);
  CalcBtn1->move(0, ZoomDownBtn->y() + ZoomDownBtn->height());
  const int DockTop = MenuBtns->y() + MenuBtns->height();
  DockPanel->setGeometry(0, DockTop, SideW, std::max(0, SideH - DockTop));
  // The clients are stacked from the top of the dock site; the group
  // dialog keeps a small gap below the tool-button dialog.
  int Y = 0;
  for (QWidget* C : DockClients) {
    if (C == GroupDlg && Y > 0) Y += 11;
    C->setGeometry(0, Y, SideW, std::min(C->maximumHeight(), std::max(0, DockPanel->height() - Y)));
    Y += C->height();
  }
}

void TMainForm::DockIntoSidePanel(QWidget* Client, bool AtTop) {
  if (IsDocked(Client)) {
    DockClients.erase(std::find(DockClients.begin(), DockClients.end(), Client));
  }
  if (Client->parentWidget() != DockPanel || Client->isWindow()) {
    // Changing the parent hides a widget; a docked client keeps showing.
    const bool WasVisible = !Client->isHidden();
    Client->setParent(DockPanel, Qt::Widget);
    Client->setVisible(WasVisible);
  }
  if (AtTop) {
    DockClients.insert(DockClients.begin(), Client);
  } else {
    DockClients.push_back(Client);
  }
  DockPanelDockDrop(Client);
}

void TMainForm::FloatClient(QWidget* Client, QPoint ScreenPos, QSize Size) {
  if (IsDocked(Client)) {
    DockClients.erase(std::find(DockClients.begin(), DockClients.end(), Client));
    DockPanelUnDock(Client);
  }
  Client->setParent(this, Qt::Tool);
  Client->setGeometry(QRect(ScreenPos, Size));
  Client->show();
}

void TMainForm::DockPanelDockDrop(QWidget* Source) {
  if (DockClientCount() == 2) {
    if (DockPanelTag != 0) {
      DockPanelTag = 0;
      // The tool-button dialog goes above the group dialog.
      DockClients = {BtnsDlg, GroupDlg};
    }
    RelayoutSidePanel(kTwoClientsHeight);
    return;
  }
  if (SidePanelMode == 1 || SidePanelMode == 2) {
    SidePanelMode = 3;
    FormResize();
  }
  if (Source != BtnsDlg) {
    RelayoutSidePanel(kGroupDialogRoom);
  } else {
    RelayoutSidePanel(BtnsDlg->maximumHeight());
  }
}

void TMainForm::DockPanelUnDock(QWidget* Client) {
  if (DockPanelTag == 0) return;
  if (DockClientCount() == 1) {
    SidePanelMode = 1;
    FormResize();
  } else if (Client == BtnsDlg) {
    RelayoutSidePanel(kGroupDialogRoom);
  } else {
    RelayoutSidePanel(BtnsDlg->maximumHeight());
  }
  SidePanel->update();
}
