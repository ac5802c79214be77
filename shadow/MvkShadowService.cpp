#include "shadow/MvkShadowService.h"

#include <QColorDialog>
#include <QGuiApplication>

#include "core/MvkList.h"
#include "mainwindow/MorvekMain.h"
#include "core/canvas/MvkCanvas.h"
#include "shadow/ShadowEntities.h"

namespace {

constexpr int kAnimationFrames = 49;
constexpr double kFrameStep = 2.5;  // degrees of hour angle: ten minutes

}  // namespace

TMvkShadowService::TMvkShadowService(TMainForm& Form) : Form(Form) {
  Watch.setInterval(300);
  QObject::connect(&Watch, &QTimer::timeout, [this] { WatchPanel(); });
}

TMvkShadowService::~TMvkShadowService() { delete PanelP.data(); }

TMvkShadowService& TMvkShadowService::Of(TMainForm& Form) {
  auto* Own = dynamic_cast<TMvkShadowService*>(Form.Services().Shadow.get());
  if (Own != nullptr) return *Own;
  auto Service = std::make_unique<TMvkShadowService>(Form);
  Own = Service.get();
  Form.Services().Shadow = std::move(Service);
  Form.OnShadowPanel = [Own](int Kind) { Own->ShowPanel(Kind); };
  return *Own;
}

bool TMvkShadowService::CheckShadowHeights() { return ::CheckShadowHeights(*Form.CanvasP); }

void TMvkShadowService::CheckShadowOutline() { ::CheckShadowOutline(*Form.CanvasP); }

void TMvkShadowService::ShowPanel(int Kind) {
  if (Kind == 0) {
    // Freeing the panel stops its timer with it.
    Watch.stop();
    delete PanelP.data();
    return;
  }
  if (PanelP.isNull()) {
    PanelP = new THiKageDlg(&Form);
    PanelP->ChooseColour = [this](TColor& Colour) {
      const QColor Chosen = QColorDialog::getColor(QColor(Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF),
                                                   &Form);
      if (!Chosen.isValid()) return false;
      Colour = static_cast<TColor>(Chosen.red() | (Chosen.green() << 8) | (Chosen.blue() << 16));
      return true;
    };
  }
  const TDrawingValues& V = Form.DrawingValues;
  if (Kind != 3) PanelP->SetShadowParams(V.ShadowColor, V.ShadowDeclination, V.ShadowLatitude, V.ShadowPlaneHeight);
  PanelP->SetLayoutKind(Kind);
  if (Kind == 3) {
    const void* Document = Form.Current().CurrentDoc;
    PanelP->SetAnimation(
        kAnimationFrames,
        [this](int Frame) {
          for (int i = 0; i < Form.CollectedPoints->Count(); ++i) {
            TMvkData* D = Form.CollectedPoints->Item(i);
            if (D != nullptr && D->DataTag == Frame) Form.CanvasP->DrawData(*D, dmXorPreview);
          }
          Form.CanvasP->ScreenChanged();
        },
        // The frames belong to one drawing: once another is shown, or it
        // closed, or the command dropped them, the animation stops.
        [this, Document] { return Form.Current().CurrentDoc == Document && Form.CollectedPoints->Count() > 0; });
  }
  if (Form.CanvasBackP != nullptr) {
    PanelP->move(Form.CanvasBackP->mapToGlobal(QPoint(0, 0)));
  }
  PanelP->show();
  PanelDocument = Form.Current().CurrentDoc;
  Watch.start();
}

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
  const TMvkItems Old = Form.CollectedPoints->Reset();
  for (int Frame = 0; Frame < kAnimationFrames; ++Frame) {
    AddFramePaints(*Form.CollectedPoints, ShadowOutlines(Data, Params, -60 + kFrameStep * Frame), Frame);
  }
}

void TMvkShadowService::WatchPanel() {
  constexpr int kCommandDataMode = 50;
  if (PanelP.isNull()) {
    Watch.stop();
    return;
  }
  if (Form.Command().CmdMode != kCommandDataMode || Form.Current().CurrentDoc != PanelDocument) ShowPanel(0);
}
