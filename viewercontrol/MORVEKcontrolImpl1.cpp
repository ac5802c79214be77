// The viewer control: its components, creation, the settings it reads, its
// properties and the events it raises to the host.

#include "viewercontrol/MORVEKcontrolImpl1.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/MvkNewDrawing.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "platform/RegistryStore.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogEnterKey.h"
#include "platform/ui/WindowPlacement.h"
#include "viewercontrol/About1.h"
#include "viewercontrol/GrpDlgUnit.h"
#include "viewercontrol/ViewerFormats.h"

// Builds the embedded viewer widget and links it to its host. Creation runs in two steps: first
// the canvas, gauge and menu, then the settings dialog, the registry colours and a new document,
// because the colours are written into the canvas. Canvas callbacks lead to the control's mouse
// and paint handlers, while Qt events that reach the control itself are passed to the host's sink
// if one is connected. CanSizeing locks or frees the widget's size, and ObjHeight and ObjWidth
// hold the recorded size from which the point texts are worked out.
const QString TMORVEKcontrol::SettingsKey = QStringLiteral("SOFTWARE\\Ostrevane\\MORVEK");

// Defining the destructor outside the class gives the interface's virtual table one home, in this
// library.
IMORVEKcontrolEvents::~IMORVEKcontrolEvents() = default;

namespace {

QColor QtColorOf(TColor C) { return QColor(ColorRed(C), ColorGreen(C), ColorBlue(C)); }

void FillWith(QWidget& W, TColor C) {
  QPalette P = W.palette();
  P.setColor(QPalette::Window, QtColorOf(C));
  W.setPalette(P);
  // Qt paints a child widget's background from the palette only with this switched on.
  W.setAutoFillBackground(true);
}

}  // namespace

TMORVEKcontrol::TMORVEKcontrol(QWidget* Parent) : QWidget(Parent) {
  RegisterViewerFormats();
  mvk::KeepEnterInDialogEdits();
  mvk::KeepWindowsOnScreen();
  resize(DesignWidth, DesignHeight);
  BuildComponents();
  ActiveFormCreate();
}

// Defined where TMvkFileCtrl and TMvkWorkData are complete types, as the unique_ptr members need
// for deleting them.
TMORVEKcontrol::~TMORVEKcontrol() {
  // Raised first, while the components still exist for the host to look at.
  if (EventSink != nullptr) EventSink->OnDestroy();
  // The canvas lets go of the document before the document is freed.
  if (CanvasP != nullptr) {
    // The canvas is a child widget, deleted by the QWidget destructor only after this class's
    // members are gone. Until then it must not call back into the control or hold on to its
    // document.
    CanvasP->removeEventFilter(this);
    CanvasP->OnMvkPaint = nullptr;
    CanvasP->DetachDocument();
  }
}

void TMORVEKcontrol::BuildComponents() {
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  CanvasBackP = new QWidget(this);
  CanvasBackP->setBackgroundRole(QPalette::Base);
  CanvasBackP->setAutoFillBackground(true);
  Layout->addWidget(CanvasBackP);
  auto* Back = new QVBoxLayout(CanvasBackP);
  Back->setContentsMargins(0, 0, 0, 0);
  Back->setSpacing(0);
  Gauge = new QProgressBar(CanvasBackP);
  Gauge->setFixedHeight(GaugeHeight);
  Gauge->setValue(0);
  Gauge->setTextVisible(false);
  // A hidden widget takes no room in the layout, so the canvas has the full height until the gauge
  // is shown.
  Gauge->hide();
  Back->addWidget(Gauge);
  CanvasP = new TMvkCanvas(CanvasBackP);
  CanvasP->SetPaperSize(A3);
  CanvasP->DispK = 3.27L;
  CanvasP->SetCaptionColor(clWhite);
  CanvasP->SetCaptionBkColor(clGray);
  CanvasP->SetFrameRect(false);
  CanvasP->SetFrameColor(clBlack);
  CanvasP->SetVTextAlign(taBottom);
  CanvasP->SetHTextAlign(taLeft);
  Back->addWidget(CanvasP, 1);
  CanvasP->installEventFilter(this);
  CanvasP->OnMvkPaint = [this](bool) { CanvasPMvkPaint(); };
  CanvasP->OnZoomIn = [this](int, int) { CanvasP->Invalidate(); };
  CanvasP->OnZoomOut = [this](int, int) { CanvasP->Invalidate(); };
  CanvasP->OnNonZoom = [this](int, int) { CanvasP->Invalidate(); };
  // The handlers take plain int and bool parameters, so the shift state is reduced here to whether
  // the left button is held.
  CanvasP->OnMouseDown = [this](TMouseButton B, TShiftState S, int X, int Y) {
    CanvasPMouseDown(B, X, Y, (S & ssLeft) != 0);
  };
  CanvasP->OnMouseMove = [this](TShiftState S, int X, int Y) { CanvasPMouseMove(X, Y, (S & ssLeft) != 0); };
  CanvasP->OnMouseUp = [this](TMouseButton B, TShiftState, int X, int Y) { CanvasPMouseUp(B, X, Y); };

  PopupMenu1 = new QMenu(this);
  MenuReadFile = PopupMenu1->addAction(QStringLiteral("ファイル読込"));
  MenuAboutBox = PopupMenu1->addAction(QStringLiteral("バージョン情報"));
  N1 = PopupMenu1->addAction(QStringLiteral("表示設定"));
  connect(MenuReadFile, &QAction::triggered, this, [this] { MenuReadFileClick(); });
  connect(MenuAboutBox, &QAction::triggered, this, [this] { MenuAboutBoxClick(); });
  connect(N1, &QAction::triggered, this, [this] { N1Click(); });
  MvkFileCtrl1 = std::make_unique<TMvkFileCtrl>();
  // The viewer asks nothing about a linked picture that is not there: it
  // keeps it as the drawing stores it, shown as its frame, as the window
  // and the tools show it.
  MvkFileCtrl1->OnPictureMissing = [](TMvkFileCtrl*, const QString&, const QString&) { return int{pcKeepAsStored}; };
}

void TMORVEKcontrol::ActiveFormCreate() {
  CanSizeing = true;
  UsesPen = false;
  PenColor = 0;
  PenWidth = 1;
  GrpDlg = new TGrpDlg(this);
  ReadRegistryColors();
  // Taken once at creation, so a later change of the process's current folder does not alter it.
  ViewerStartFolder = QDir::currentPath();
  DataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/MORVEK");
  // CurrentDocument returns this new drawing until another takes its place.
  ViewerDocument = NewDrawing(std::string(), std::string());
  // Qt delays the resize event of a hidden widget until it is shown, so the constructor's resize
  // has not been recorded yet.
  ObjHeight = height();
  ObjWidth = width();
  // Without a screen PixelsPerInch keeps its initial 96.
  if (const QScreen* S = QGuiApplication::primaryScreen()) {
    PixelsPerInch = static_cast<int32_t>(S->logicalDotsPerInch());
  }
}

// The colours of the program's settings. Without "BackColor" the canvas
// keeps its own colours; a colour value missing or of another type keeps
// the canvas's colour of that number.
void TMORVEKcontrol::ReadRegistryColors() {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  const bool Open = Reg.OpenKeyReadOnly(SettingsKey);
  // A key that did not open reads as if every value were missing, so the lookups below need no
  // check of their own.
  const auto Value = [&](const QString& Name) {
    return Open ? Reg.ReadInteger(Name) : std::optional<int32_t>();
  };
  if (const auto Back = Value(QStringLiteral("BackColor"))) {
    const TColor C = static_cast<TColor>(*Back);
    CanvasP->Colors[0] = C;
    // The inverse of the background: white, 0x00FFFFFF, gives black in the three colour bytes.
    CanvasP->Colors[9] = ~C;
    CanvasP->Color = C;
    FillWith(*CanvasBackP, C);
    // Pen1Color goes to Colors[1] and so on up to Pen6Color in Colors[6].
    for (int i = 1; i <= 6; ++i) {
      if (const auto Pen = Value(QStringLiteral("Pen%1Color").arg(i))) CanvasP->Colors[i] = static_cast<TColor>(*Pen);
    }
    if (const auto V = Value(QStringLiteral("VPointColor"))) CanvasP->Colors[7] = static_cast<TColor>(*V);
    if (const auto D = Value(QStringLiteral("DispOnlyColor"))) CanvasP->Colors[8] = static_cast<TColor>(*D);
  }
  // Set even when "BackColor" or the whole key is missing; the fallback 0x008080 is olive.
  CanvasP->Colors[10] = static_cast<TColor>(Value(QStringLiteral("SunpouColor")).value_or(0x008080));
  Reg.CloseKey();
}

// Neither the old nor the new sink is told of the change. A host has to pass null before it frees
// its sink, since the destructor still calls OnDestroy on the one connected.
void TMORVEKcontrol::EventSinkChanged(IMORVEKcontrolEvents* Sink) { EventSink = Sink; }

// ---- properties ----

uint32_t TMORVEKcontrol::GetColor() const {
  const QColor C = palette().color(QPalette::Window);
  return RGBColor(static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()), static_cast<uint8_t>(C.blue()));
}

// The colour lives only in the palette's Window entry, which GetColor reads back.
void TMORVEKcontrol::SetColor(uint32_t Value) { FillWith(*this, Value); }

// A path that cannot be shown leaves FileName naming the drawing still
// shown, so that the host never reads a name the control does not show.
void TMORVEKcontrol::SetFileName(const QString& Value) {
  const QString Shown = FileName;
  FileName = Value;
  // LoadDrawing takes its path by reference and here gets the member itself, so assigning FileName
  // inside it would change its Path too.
  if (!LoadDrawing(FileName, true)) FileName = Shown;
  CanvasP->PaintNow();
  // On a visible control repaint works at once, so the host's OnPaint comes before this setter
  // returns.
  repaint();
}

void TMORVEKcontrol::SetCanSizeing(bool Value) {
  CanSizeing = Value;
  ApplyCanResize();
}

// Qt asks no one before a resize, so a control that may not be resized has
// a fixed size, which no host layout or resize call can change.
void TMORVEKcontrol::ApplyCanResize() {
  if (CanSizeing) {
    // setFixedSize sets both the minimum and the maximum, so both have to be released.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    setFixedSize(size());
  }
}

void TMORVEKcontrol::SyncCanvasSize() {
  // A visible canvas is left to the layout, which also makes room for the gauge.
  if (CanvasP->isVisible() || CanvasP->size() == size()) return;
  CanvasP->SetSize(width(), height());
}

// Records the size unless resizing is locked. Called from resizeEvent it can refuse nothing, as
// the widget already has its new size.
bool TMORVEKcontrol::FormCanResize(int NewWidth, int NewHeight) {
  if (!CanSizeing) return false;
  ObjHeight = NewHeight;
  ObjWidth = NewWidth;
  return true;
}

void TMORVEKcontrol::SetObjHeight(int Value) {
  const bool Kept = CanSizeing;
  // Qt holds resize within the size limits, so the lock has to be lifted first. A control locked
  // at 363 x 312 and given height 400 becomes 363 x 400 and is locked there again.
  SetCanSizeing(true);
  ObjHeight = Value;
  resize(width(), Value);
  FormCanResize(width(), height());
  SetCanSizeing(Kept);
}

void TMORVEKcontrol::SetObjWidth(int Value) {
  const bool Kept = CanSizeing;
  SetCanSizeing(true);
  ObjWidth = Value;
  resize(Value, height());
  // Records the size the widget really took, which Qt may have limited, and does so even while a
  // hidden control gets no resize event.
  FormCanResize(width(), height());
  SetCanSizeing(Kept);
}

QString TMORVEKcontrol::PptText(int Size, int ScreenWidth) {
  if (ScreenWidth <= 0) return QString();
  // On a screen 1920 wide a size of 363 gives 0.375 * 363 = 136.125, shown as "136.1"; shorter
  // numbers are padded with blanks to five characters.
  return QString::asprintf("%5.1f", 720.0 / ScreenWidth * Size);
}

namespace {

int ScreenWidth() {
  const QScreen* S = QGuiApplication::primaryScreen();
  return S != nullptr ? S->size().width() : 0;
}

}  // namespace

// The height is scaled by the screen's width as well, so both texts use the same factor.
QString TMORVEKcontrol::GetPptHeight() const { return PptText(ObjHeight, ScreenWidth()); }

QString TMORVEKcontrol::GetPptWidth() const { return PptText(ObjWidth, ScreenWidth()); }

void TMORVEKcontrol::AboutBox() {
  TMORVEKcontrolAbout About;
  mvk::Ui().ShowModal(&About);
}

// ---- events raised to the host ----

void TMORVEKcontrol::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::ActivationChange && EventSink != nullptr) {
    if (isActiveWindow()) {
      EventSink->OnActivate();
    } else {
      EventSink->OnDeactivate();
    }
  }
  QWidget::changeEvent(Event);
}

void TMORVEKcontrol::mouseReleaseEvent(QMouseEvent* Event) {
  // Raised for any button, but a release over the canvas gets here only if the canvas and its
  // panel leave it unhandled.
  if (EventSink != nullptr) EventSink->OnClick();
  QWidget::mouseReleaseEvent(Event);
}

void TMORVEKcontrol::mouseDoubleClickEvent(QMouseEvent* Event) {
  // Qt sends a release before and after the double click, so the host also gets OnClick on both
  // sides of this event.
  if (EventSink != nullptr) EventSink->OnDblClick();
  QWidget::mouseDoubleClickEvent(Event);
}

// The host sees the typed character first; a key it sets to 0 goes no
// further.
void TMORVEKcontrol::keyPressEvent(QKeyEvent* Event) {
  const QString Text = Event->text();
  // Keys without text, such as the arrows, go straight to the base class and the host does not
  // hear of them.
  if (EventSink != nullptr && !Text.isEmpty()) {
    int16_t Key = static_cast<int16_t>(Text.at(0).unicode() & 0xFF);
    EventSink->OnKeyPress(Key);
    // Only the low byte counts, so 0x0100 is a zero too. Accepting the event keeps Qt from
    // offering the key to the parent widget.
    if ((Key & 0xFF) == 0) {
      Event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(Event);
}

void TMORVEKcontrol::paintEvent(QPaintEvent* Event) {
  QWidget::paintEvent(Event);
  if (EventSink != nullptr) EventSink->OnPaint();
}

void TMORVEKcontrol::resizeEvent(QResizeEvent* Event) {
  FormCanResize(width(), height());
  QWidget::resizeEvent(Event);
}

void TMORVEKcontrol::RaiseReadError(const QString& Path, const QString& Reason) {
  // With no sink connected the reason is dropped here, not kept for later.
  if (EventSink != nullptr) EventSink->OnReadError(Path, Reason);
}
