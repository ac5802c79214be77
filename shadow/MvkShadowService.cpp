/*
 * Runs the parameter panel, the shadow animation and the long shadow calculations of one window.
 * ShowPanel creates, lays out or frees the panel, while the Watch timer closes it once the command
 * has left its mode or another drawing is current. ReadParams moves the panel's values into the
 * drawing's and on into the engine's parameters. RunFrames fills the window's collected points
 * with outlines tagged by frame number, which DrawFrame paints in XOR for the animation and
 * DrawOverlay paints again after a repaint. The layer panels are held and given back in pairs
 * through PanelsHeld.
 */
#include "shadow/MvkShadowService.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QProgressBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/MvkGrid.h"
#include "shadow/ShadowEntities.h"

namespace {

// Both ends are frames: -60 + 2.5 * 48 = 60 degrees, so 48 steps need 49 frames, with noon at
// frame 24.
constexpr int kAnimationFrames = 49;
constexpr double kFrameStep = 2.5;  // degrees of hour angle: ten minutes
constexpr int kGaugeHeight = 12;

// A long run on the user-interface thread: the menu panel says so, the
// window's gauge over the panel counts the steps and the cursor is the
// hourglass until the run is over. Nothing else repaints meanwhile, so
// each step repaints the gauge itself.
class TShadowGauge {
 public:
  // The override cursor set here is a stack entry in Qt, taken off by the destructor. A gauge must
  // therefore be a local whose scope covers exactly the run, so that an early return restores the
  // cursor too.
  TShadowGauge(TMainForm& Form, int Maximum) : Gauge(Form.Gauge) {
    Form.MenuP->ShowPrompt(false, QStringLiteral("日影計算中"), false);
    if (Gauge != nullptr) {
      Gauge->setGeometry(0, std::max(0, Form.MenuP->height() - kGaugeHeight), Form.MenuP->width(), kGaugeHeight);
      Gauge->setRange(0, Maximum);
      Gauge->setValue(0);
      Gauge->show();
      Gauge->raise();
    }
    // The event loop does not turn during the run, so the prompt has to be painted at once; a
    // queued update would appear only when the work is over.
    Form.MenuP->repaint();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TShadowGauge() {
    if (Gauge != nullptr) Gauge->hide();
    QGuiApplication::restoreOverrideCursor();
  }
  // A copy would restore the cursor a second time and hide the gauge while the run goes on.
  TShadowGauge(const TShadowGauge&) = delete;
  TShadowGauge& operator=(const TShadowGauge&) = delete;
  // Done counts from 0. The runs have one step more than the gauge's maximum, since both end
  // positions are calculated, so the last step is clamped: step 48 of the animation gives 49 and
  // shows 48.
  void Step(int Done) {
    if (Gauge == nullptr) return;
    Gauge->setValue(std::min(Done + 1, Gauge->maximum()));
    Gauge->repaint();
  }

 private:
  QProgressBar* Gauge;
};

}  // namespace

// The timer is only prepared here; ShowPanel starts it when a panel opens.
TMvkShadowService::TMvkShadowService(TMainForm& Form) : Form(Form) {
  Watch.setInterval(300);
  QObject::connect(&Watch, &QTimer::timeout, [this] { WatchPanel(); });
}

// The panel is a child of the window, which may have freed it already; the QPointer is null then
// and the delete does nothing.
TMvkShadowService::~TMvkShadowService() { delete PanelP.data(); }

// An empty slot, or one holding another kind of service, gets a new service. Own stays valid after
// the move because only the owning pointer changes hands, so the callback may keep it as long as
// this service stays installed.
TMvkShadowService& TMvkShadowService::Of(TMainForm& Form) {
  auto* Own = dynamic_cast<TMvkShadowService*>(Form.Services().Shadow.get());
  if (Own != nullptr) return *Own;
  auto Service = std::make_unique<TMvkShadowService>(Form);
  Own = Service.get();
  Form.Services().Shadow = std::move(Service);
  Form.OnShadowPanel = [Own](int Kind) { Own->ShowPanel(Kind); };
  return *Own;
}

// The leading :: reaches the free function; without it the name would find this member and call
// itself.
bool TMvkShadowService::CheckShadowHeights() { return ::CheckShadowHeights(*Form.CanvasP); }

void TMvkShadowService::CheckShadowOutline() { ::CheckShadowOutline(*Form.CanvasP); }

void TMvkShadowService::CommandEnded() {
  constexpr int kDataMode = 50, kHeightsMode = 51, kHeightChangeMode = 52;
  const int Mode = Form.Command().CmdMode;
  if (Mode == kDataMode || Mode == kHeightsMode || Mode == kHeightChangeMode) {
    Form.CanvasP->ClearSelection();
    Form.CanvasP->Invalidate();
  }
  GiveLayerPanelsBack();
  ShowPanel(0);
}

void TMvkShadowService::HoldLayerPanels(int LayerGridMode) {
  if (Form.ToolDialog != nullptr) Form.ToolDialog->GroupButton->setEnabled(false);
  if (Form.GroupDialog != nullptr) Form.GroupDialog->GroupGrid->SetGridMode(2);
  SetLayerGridMode(LayerGridMode);
}

// The flag is set even when there is no layer panel, because HoldLayerPanels has changed the group
// button and grid by then and they must be given back.
void TMvkShadowService::SetLayerGridMode(int Mode) {
  PanelsHeld = true;
  if (Form.LayerPanel != nullptr) Form.LayerPanel->LayerGrid->SetGridMode(Mode);
}

void TMvkShadowService::GiveLayerPanelsBack(bool Always) {
  // The exchange clears the flag on every path, so a second call without Always changes nothing.
  if (!std::exchange(PanelsHeld, false) && !Always) return;
  if (Form.ToolDialog != nullptr) Form.ToolDialog->GroupButton->setEnabled(true);
  if (Form.GroupDialog != nullptr) Form.GroupDialog->GroupGrid->SetGridMode(0);
  if (Form.LayerPanel != nullptr) Form.LayerPanel->LayerGrid->SetGridMode(0);
}

void TMvkShadowService::MarkBuildingLayers(const TShadowData& Data) {
  if (Form.LayerPanel == nullptr) return;
  for (const TShadowLabel& L : Data.Labels) Form.LayerPanel->LayerGrid->SetLayerFlag(L.Layer, lfPickable);
  if (Form.GroupDialog != nullptr) Form.GroupDialog->StoreLayerStates();
}

void TMvkShadowService::ShowPanel(int Kind) {
  // Leaving the animation takes the frame it shows off the screen.
  if (Kind != 3 && !PanelP.isNull() && PanelP->Frame() >= 0) {
    PanelP->SetAnimation(0, {}, {});
    Form.CanvasP->Invalidate();
  }
  if (Kind == 0) {
    // Freeing the panel stops its timer with it.
    Watch.stop();
    // Deleting clears the QPointer, so the next call with another Kind builds a new panel.
    delete PanelP.data();
    return;
  }
  if (PanelP.isNull()) {
    PanelP = new THiKageDlg(&Form);
    // A TColor keeps red in its lowest byte, then green, then blue: 0xFF8000 is red 0, green 128,
    // blue 255. A cancelled dialog gives an invalid colour and leaves Colour as it was.
    PanelP->ChooseColour = [this](TColor& Colour) {
      const QColor Chosen = QColorDialog::getColor(QColor(Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF),
                                                   &Form);
      if (!Chosen.isValid()) return false;
      Colour = static_cast<TColor>(Chosen.red() | (Chosen.green() << 8) | (Chosen.blue() << 16));
      return true;
    };
  }
  const TDrawingValues& V = Form.DrawingValues;
  // The animation layout keeps what the panel already holds instead of loading the drawing's
  // values over it.
  if (Kind != 3) PanelP->SetShadowParams(V.ShadowColor, V.ShadowDeclination, V.ShadowLatitude, V.ShadowPlaneHeight);
  PanelP->SetLayoutKind(Kind);
  if (Kind == 3) {
    // The address serves only for comparison and is never followed, so the drawing may be closed
    // while the animation holds it.
    const void* Document = Form.Current().CurrentDoc;
    PanelP->SetAnimation(
        kAnimationFrames,
        [this](int Frame) {
          DrawFrame(Frame);
          Form.CanvasP->ScreenChanged();
        },
        // The frames belong to one drawing: once another is shown, or it
        // closed, or the command dropped them, the animation stops.
        [this, Document] { return Form.Current().CurrentDoc == Document && Form.CollectedPoints->Count() > 0; });
  }
  // The place depends on the panel's size, so this comes after the layout has been set.
  if (Form.CanvasBackP != nullptr) PanelP->move(Form.FloatingPanelPlace(PanelP->frameGeometry().size()));
  PanelP->show();
  // The panel only holds values: the keys (Esc among them) and the command
  // stay with the window.
  Form.activateWindow();
  // Recorded before the timer starts, as WatchPanel closes a panel whose document differs from the
  // current one.
  PanelDocument = Form.Current().CurrentDoc;
  Watch.start();
}

// A frame may have several outlines or none, so the whole list is searched for its tag.
void TMvkShadowService::DrawFrame(int Frame) {
  for (int i = 0; i < Form.CollectedPoints->Count(); ++i) {
    TMvkData* D = Form.CollectedPoints->Item(i);
    if (D != nullptr && D->DataTag == Frame) Form.CanvasP->DrawData(*D, dmXorPreview);
  }
}

// A paint wipes the frame the panel shows: it is drawn again, or the
// panel's next step would take off a frame no longer there and leave it.
void TMvkShadowService::DrawOverlay() {
  if (PanelP.isNull() || Form.Current().CurrentDoc != PanelDocument) return;
  if (PanelP->Frame() >= 0) DrawFrame(PanelP->Frame());
}

// Without a panel the range stays at -60 to 60 degrees in steps of 15, one hour each. The plane
// height goes through a local, so a refused reading leaves the drawing's height unchanged.
bool TMvkShadowService::ReadParams(TShadowParams& Params, double& Start, double& End, double& Step) {
  TDrawingValues& V = Form.DrawingValues;
  Start = -60;
  End = 60;
  Step = 15;
  if (!PanelP.isNull()) {
    double Height = V.ShadowPlaneHeight;
    const bool Ok = PanelP->GetShadowParams(V.ShadowDeclination, V.ShadowLatitude, Start, End, Step, Height,
                                            V.ShadowColor, HokkaidoRule);
    if (!Ok) return false;
    V.ShadowPlaneHeight = Height;
  }
  Params.Latitude = V.ShadowLatitude;
  Params.Declination = V.ShadowDeclination;
  Params.PlaneHeight = V.ShadowPlaneHeight;
  Params.Color = V.ShadowColor;
  Params.TrueNorth = TrueNorthAngle;
  Params.Hokkaido = HokkaidoRule;
  Params.InvScale = Form.Current().InvScale;
  return true;
}

bool TMvkShadowService::ReadBaseHeight(double& Height) {
  Height = Form.DrawingValues.ShadowPlaneHeight;
  if (PanelP.isNull()) return true;
  if (!PanelP->GetBaseHeight(Height)) return false;
  Form.DrawingValues.ShadowPlaneHeight = Height;
  return true;
}

void TMvkShadowService::RunFrames(const TShadowData& Data, const TShadowParams& Params) {
  // The old items go first: DrawFrame selects by tag alone, and leftovers would show together with
  // the new frames of the same number.
  const TMvkItems Old = Form.CollectedPoints->Reset();
  // A frame of the old run may be on the screen: the new run starts from
  // none shown.
  if (!Old.empty()) Form.CanvasP->Invalidate();
  TShadowGauge Gauge(Form, kAnimationFrames - 1);
  for (int Frame = 0; Frame < kAnimationFrames; ++Frame) {
    AddFramePaints(*Form.CollectedPoints, ShadowOutlines(Data, Params, -60 + kFrameStep * Frame), Frame);
    Gauge.Step(Frame);
  }
}

std::vector<std::vector<QPolygonF>> TMvkShadowService::RunMinutes(const TShadowData& Data,
                                                                  const TShadowParams& Params) {
  // One step a minute: 120 degrees at 0.25 a minute is 480, and the 90 degrees of the Hokkaido
  // rule are 360.
  constexpr int kMinutes = 480, kHokkaidoMinutes = 360;
  TShadowGauge Gauge(Form, Params.Hokkaido != 0 ? kHokkaidoMinutes : kMinutes);
  return MinuteOutlines(Data, Params, [&Gauge](int Step) { Gauge.Step(Step); });
}

void TMvkShadowService::WatchPanel() {
  constexpr int kCommandDataMode = 50;
  // The panel can also go with its parent window, without ShowPanel; the timer then stops itself.
  if (PanelP.isNull()) {
    Watch.stop();
    return;
  }
  if (Form.Command().CmdMode != kCommandDataMode || Form.Current().CurrentDoc != PanelDocument) ShowPanel(0);
}
