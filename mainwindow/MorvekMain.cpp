// The main window's widgets as the form lays them out; their places are set
// by FormResize (MorvekMainLayout.cpp) whenever the window changes size.

#include "mainwindow/MorvekMain.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MorvekMainSplitter.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/CounterPanel.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/StatusText.h"
#include "platform/ui/DialogEnterKey.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/QtUiHandler.h"

namespace {

// The boxes inside derive their heights from this one: 26 - 4 = 22 for the edits at y 2, 26 - 2 =
// 24 for the layer panel at y 1, which leaves an even margin above and below.
constexpr int kUnderPanelHeight = 26;
constexpr int kCounterPanelHeight = 64;
constexpr int kSideButtonWidth = 22;
constexpr int kSideButtonHeight = 26;

// Gives the button its size but no position; Parent owns it. Auto-raise is off so that the
// button's frame shows without the mouse over it.
QToolButton* SideButton(QWidget* Parent, const QString& Text, const QString& Hint) {
  auto* B = new QToolButton(Parent);
  B->setText(Text);
  B->setToolTip(Hint);
  B->setAutoRaise(false);
  B->resize(kSideButtonWidth, kSideButtonHeight);
  return B;
}

// Name is read as Latin-1, so only plain ASCII names are sure to arrive unchanged. Parent owns the
// frame.
QFrame* Panel(QWidget* Parent, const char* Name) {
  auto* F = new QFrame(Parent);
  F->setObjectName(QString::fromLatin1(Name));
  F->setFrameShape(QFrame::Panel);
  F->setFrameShadow(QFrame::Sunken);
  return F;
}

}  // namespace

// The order matters. The central widget comes first because the Create methods use it as a parent,
// CreateDockClients needs the DockPanel made by CreateSidePanel, and BindEvents dereferences
// widgets of all of them. FormResize is called directly at the end because Qt holds back the
// resize event of a window not yet shown.
TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent) {
  setWindowTitle(QStringLiteral("MORVEK"));
  mvk::KeepEnterInDialogEdits();
  mvk::KeepWindowsOnScreen();
  setCentralWidget(new QWidget(this));
  CreateMenuPanel();
  CreateSidePanel();
  CreateCanvasArea();
  CreateUnderPanel();
  CreateDockClients();
  CreateSidePanels();
  SaveTimer = new QTimer(this);
  CollectedPoints = std::make_unique<TMvkList>(11);
  ServicesValue.Browsers = NewFileDialogBrowser();
  // The source gets a callback instead of a fixed folder, since the folder can change while the
  // window lives. The callback captures this window, which owns the source.
  DialogFolderSource = std::make_unique<TFileDialogFolderSource>([this] { return FileDialogFolder(); });
  CreateDocumentMenu();
  CreateFilesMenu();
  CreatePopupMenus();
  BindEvents();
  resize(1024, 768);
  FormResize();
}

// The members, DocumentList among them, are destroyed before the QWidget base deletes the child
// widgets. The canvas therefore outlives the documents and has to be detached here.
TMainForm::~TMainForm() {
  // The controls going with the window move the focus: nothing of the
  // window may be asked about it any more.
  QObject::disconnect(FocusWatch);
  // The canvas refers to the documents' lists; it lets go of them before
  // the documents go.
  if (CanvasP != nullptr) {
    // These two callbacks capture the window. They are cleared before the detach so that a paint
    // from here on cannot call into a window that is being taken apart.
    CanvasP->OnMvkPaint = nullptr;
    CanvasP->OnLiftBands = nullptr;
    CanvasP->DetachDocument();
  }
}

void TMainForm::CreateMenuPanel() {
  MenuP = new TMenuPanel(centralWidget());
  MenuP->setObjectName(QStringLiteral("MenuP"));
  Gauge = new QProgressBar(MenuP);
  Gauge->setObjectName(QStringLiteral("Gauge"));
  Gauge->setTextVisible(false);
  // Qt shows child widgets together with their parent unless they were hidden explicitly, so
  // without this the gauge would appear with the menu panel.
  Gauge->hide();
  CloseBtn = new QToolButton(centralWidget());
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  CloseBtn->setText(QStringLiteral(" ×"));
}

void TMainForm::CreateSidePanel() {
  SidePanel = new QWidget(centralWidget());
  SidePanel->setObjectName(QStringLiteral("SidePanel"));
  SidePanel->resize(TestLabelWidth, 600);
  // The counters stand over the side panel's top; a message line longer
  // than the side panel is wide lets the panel grow over the canvas.
  CounterPanel = new TCounterPanel(centralWidget());
  // Both pointers name one widget: CounterPanel gives the class's own methods, CounterP the plain
  // frame. The central widget owns it.
  CounterP = CounterPanel;
  CounterP->setGeometry(0, 0, TestLabelWidth, kCounterPanelHeight);
  CounterPanel->OnTextWidthChange = [this] { PlaceCounterPanel(); };
  UndoBtn = SideButton(SidePanel, QStringLiteral("↶"), QStringLiteral("データ無"));
  RedoBtn = SideButton(SidePanel, QStringLiteral("↷"), QString());
  // There is nothing to redo yet; UpdateRedoButton decides from then on.
  RedoBtn->setEnabled(false);
  ZoomUpBtn = SideButton(SidePanel, QStringLiteral("＋"), QString());
  ZoomDownBtn = SideButton(SidePanel, QStringLiteral("－"), QString());
  CalcBtn1 = SideButton(SidePanel, QStringLiteral("電"), QString());
  CalcBtn1->setObjectName(QStringLiteral("CalcBtn1"));
  MenuBtns = new TMvkMenuBtn(SidePanel);
  MenuBtns->setObjectName(QStringLiteral("MenuBtns"));
  // The form's design selects the file category; the pad itself starts at 0.
  MenuBtns->SetSelection(TMvkMenuBtn::FileCategory);
  // As a child of the side panel the dock site moves and hides with it, whereas the splitter is
  // its sibling and keeps its own place beside it.
  DockPanel = new QWidget(SidePanel);
  DockPanel->setObjectName(QStringLiteral("DockPanel"));
  Splitter1 = new TFormSplitter(centralWidget());
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
}

void TMainForm::CreateCanvasArea() {
  CanvasBackP = new QWidget(centralWidget());
  CanvasBackP->setObjectName(QStringLiteral("CanvasBackP"));
  CanvasBackP->setAutoFillBackground(true);
  CanvasP = new TMvkCanvas(CanvasBackP);
  CanvasP->setObjectName(QStringLiteral("CanvasP"));
  // The drawing as sharp as the screen; the previews keep widget pixels.
  CanvasP->FollowScreenDensity(true);
  CanvasP->SetPaperSize(A3);
  HSBar = new QScrollBar(Qt::Horizontal, centralWidget());
  HSBar->setObjectName(QStringLiteral("HSBar"));
  VSBar = new QScrollBar(Qt::Vertical, centralWidget());
  VSBar->setObjectName(QStringLiteral("VSBar"));
  MDMenuP = Panel(centralWidget(), "MDMenuP");
  ReDstLabel = new QLabel(MDMenuP);
  DstLabel = new QLabel(MDMenuP);
  GTLabel = new QLabel(MDMenuP);
  MDMenuP->hide();
  OffsetSwitch = new QToolButton(centralWidget());
  OffsetSwitch->setObjectName(QStringLiteral("OffsetSwitch"));
  // Checked or not is two states, but OffsetSwitchState has three (0 to 2), so ask OffsetSwitchTag
  // for the mode and not the button.
  OffsetSwitch->setCheckable(true);
  OffsetSwitch->setText(QStringLiteral("Off"));
  OffsetSwitch->setToolTip(QStringLiteral("オフセットモード"));
  OffsetSwitch->setStyleSheet(QStringLiteral("background-color: #808080"));
  FilesTC = new QTabBar(centralWidget());
  FilesTC->setObjectName(QStringLiteral("FilesTC"));
  FilesTC->setShape(QTabBar::RoundedSouth);
  FilesTC->setExpanding(false);
  // A child of the main window and not of the central widget: created later, it lies above all the
  // panels there, and its position counts from the window's corner.
  HintWindow = new QLabel(this);
  HintWindow->setObjectName(QStringLiteral("HintWindow"));
  HintWindow->setFrameShape(QFrame::Box);
  HintWindow->setWordWrap(true);
  HintWindow->setMargin(2);
  HintWindow->setAutoFillBackground(true);
  HintWindow->hide();
}

// The boxes stand in a row at fixed places, each 2 or 3 pixels after the one before: the name edit
// ends at 1 + 72 = 73 and the layer panel starts at 75, ends at 431, and the paper box starts at
// 434. Widening one box means moving those to its right.
void TMainForm::CreateUnderPanel() {
  UnderPanel = new QWidget(centralWidget());
  UnderPanel->setObjectName(QStringLiteral("UnderPanel"));
  UnderPanel->resize(800, kUnderPanelHeight);
  LayerNameEdit = new QLineEdit(UnderPanel);
  LayerNameEdit->setObjectName(QStringLiteral("LayerNameEdit"));
  LayerNameEdit->setGeometry(1, 2, 72, kUnderPanelHeight - 4);
  LayerPanel = new TLayerPanel(*this, UnderPanel);
  LyrPanel = LayerPanel;
  // "All", the 16 layer cells of 20 pixels and the pattern button.
  LyrPanel->setGeometry(75, 1, 356, kUnderPanelHeight - 2);
  PaperSizeBox = new QComboBox(UnderPanel);
  PaperSizeBox->setObjectName(QStringLiteral("PaperSizeBox"));
  PaperSizeBox->addItems({QStringLiteral("A-0"), QStringLiteral("A-1"), QStringLiteral("A-2"),
                          QStringLiteral("A-3"), QStringLiteral("A-4"), QStringLiteral("2A"),
                          QStringLiteral("3A"), QStringLiteral("4A"), QStringLiteral("5A")});
  // Index 3 is "A-3", the size CreateCanvasArea gives the canvas; the two start values must agree.
  PaperSizeBox->setCurrentIndex(3);
  PaperSizeBox->setGeometry(434, 2, 60, kUnderPanelHeight - 4);
  ScaleBox = new QComboBox(UnderPanel);
  ScaleBox->setObjectName(QStringLiteral("ScaleBox"));
  ScaleBox->setEditable(true);
  // Without this Qt would add each scale typed and confirmed with Enter to the list.
  ScaleBox->setInsertPolicy(QComboBox::NoInsert);
  ScaleBox->addItems({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("20"),
                      QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("100"),
                      QStringLiteral("200"), QStringLiteral("250"), QStringLiteral("300"),
                      QStringLiteral("500"), QStringLiteral("600"), QStringLiteral("1000")});
  ScaleBox->setToolTip(QStringLiteral("縮尺入力はリターンで確定"));
  ScaleBox->setGeometry(497, 2, 70, kUnderPanelHeight - 4);
  ScaleBox->installEventFilter(this);
  // In an editable combo box the inner line edit receives the typing and the clicks on the text,
  // so a filter on the box alone would miss them.
  ScaleBox->lineEdit()->installEventFilter(this);
  StatusBar = Panel(UnderPanel, "StatusBar");
  auto* Layout = new QHBoxLayout(StatusBar);
  Layout->setContentsMargins(2, 0, 2, 0);
  for (int Index = 0; Index < 2; ++Index) {
    auto* Text = new TStatusText(StatusBar);
    Text->setObjectName(QStringLiteral("StatusPanel%1").arg(Index));
    if (Index == 0) {
      // The zoom text at its widest, at the closest zoom.
      const QString Widest = ZoomText(TMvkCanvas::MaxRelativeScale);
      // A fixed width for the longest zoom text plus 8 pixels keeps the second text from shifting
      // as the zoom changes.
      Text->setFixedWidth(Text->fontMetrics().horizontalAdvance(Widest) + 8);
    } else {
      Text->setMinimumWidth(50);
    }
    // The index doubles as the stretch factor: 0 leaves the zoom text at its fixed width, 1 gives
    // the second text the rest of the bar.
    Layout->addWidget(Text, Index);
  }
}

// The tool-button dialog starts docked and is entered in DockClients; the group dialog starts as a
// hidden floating window and is not, so DockClientCount is 1 afterwards.
void TMainForm::CreateDockClients() {
  // The tool-button dialog and the group dialog: frames that can sit in the
  // dock panel or float as tool windows, as the side panel's width asks.
  ToolDialog = new TBtnsDlg(*this, DockPanel);
  BtnsDlg = ToolDialog;
  // The same 132 pixels as DockReserve's start value, so the dialog fits the height first reserved
  // for the dock site.
  BtnsDlg->setMaximumHeight(132);
  BtnsDlg->resize(TestLabelWidth, 132);
  DockClients.push_back(BtnsDlg);
  GroupDialog = new TGroupDlg(*this, this);
  // Qt::Tool makes it a window of its own although it has a parent, which still owns it.
  GroupDialog->setWindowFlags(Qt::Tool);
  GroupDlg = GroupDialog;
  GroupDlg->setMaximumHeight(140);
  GroupDlg->resize(TestLabelWidth, 140);
  GroupDlg->hide();
}

void TMainForm::BindEvents() {
  CanvasP->OnMvkPaint = [this](bool ReZoom) { CanvasPMvkPaint(ReZoom); };
  CanvasP->OnLiftBands = [this](bool Lift) { return LiftCanvasBand(Lift); };
  CanvasP->OnBeforeZoom = [this] { CanvasPBeforeZoom(); };
  CanvasP->OnNonZoom = [this](int X, int Y) { CanvasPNonZoom(X, Y); };
  CanvasP->OnZoomIn = [this](int X, int Y) { CanvasPZoomIn(X, Y); };
  CanvasP->OnZoomOut = [this](int X, int Y) { CanvasPZoomOut(X, Y); };
  BindCommandInput();
  connect(UndoBtn, &QToolButton::clicked, this, [this] { UndoBtnClick(); });
  connect(RedoBtn, &QToolButton::clicked, this, [this] { RedoBtnClick(); });
  InstallUndoHintFilter();
  connect(SaveTimer, &QTimer::timeout, this, [this] { SaveTimerTimer(); });
  // Bound to pressed, so the zoom step comes when the button goes down, not on release.
  connect(ZoomUpBtn, &QToolButton::pressed, this, [this] { ZoomBtnMouseDown(1); });
  connect(ZoomDownBtn, &QToolButton::pressed, this, [this] { ZoomBtnMouseDown(0); });
  // valueChanged also fires when the program sets a bar's value; SettingBars marks those moves.
  connect(HSBar, &QScrollBar::valueChanged, this, [this] { SBarScroll(); });
  connect(VSBar, &QScrollBar::valueChanged, this, [this] { SBarScroll(); });
  // activated fires for a user's choice only, even of the entry already shown, so setting the box
  // from a document does not run the handler.
  connect(PaperSizeBox, &QComboBox::activated, this, [this] { PaperSizeBoxChange(); });
  connect(ScaleBox, &QComboBox::activated, this, [this] { ScaleBoxClick(); });
  connect(FilesTC, &QTabBar::currentChanged, this, [this] {
    // currentChanged also fires when the program adds, removes or selects a tab; the flag keeps
    // such changes from switching documents.
    if (!SwitchingTabs) FilesTCChange();
  });
  Splitter1->CanResize = [this](int NewSize) { return Splitter1CanResize(NewSize); };
  // Only the width follows the splitter; FormResize then fits the other widgets to it.
  Splitter1->OnResizing = [this](int NewSize) {
    SidePanel->resize(NewSize, SidePanel->height());
    FormResize();
  };
  Splitter1->OnMoved = [this] { Splitter1Moved(); };
  BindFileCtrlEvents();
  WatchFocusReturn();
}

// The link lives only in the lambda given to Handler, and the form keeps no reference to it, so
// the window's end does not undo it.
void TMainForm::ConnectStatusSink(mvk::TQtUiHandler& Handler) {
  Handler.SetStatusSink([this](int Panel, const QString& Text) { SetStatusPanel(Panel, Text); });
}

