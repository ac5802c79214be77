// The viewer's paint: the shown drawing, group by group and layer by layer,
// as the display-settings dialog says. A layer is drawn in full when its
// group is pickable and the layer is pickable in the dialog, grey when it is
// only shown there (or its group is only shown); dimensions follow the
// drawing's own layer states. Painting only draws: a parcel that names a
// missing survey point is simply not drawn.

#include <QApplication>

#include "core/MvkImage.h"
#include "core/MvkObj.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/panels/MvkGrid.h"
#include "viewercontrol/GrpDlgUnit.h"
#include "viewercontrol/MORVEKcontrolImpl1.h"

bool TMORVEKcontrol::GroupSearchable(int G) const { return GrpDlg->GroupGrid->HasLayerFlag(G, lfPickable); }

bool TMORVEKcontrol::GroupShown(int G) const { return GrpDlg->GroupGrid->HasLayerFlag(G, lfShown); }

bool TMORVEKcontrol::LayerFull(int G, int L) const {
  return GroupSearchable(G) && GrpDlg->LayerSearchable[G][L] != 0;
}

bool TMORVEKcontrol::LayerGrey(int G, int L) const {
  const bool V = GrpDlg->LayerVisible[G][L] != 0;
  if (GroupSearchable(G)) return V && GrpDlg->LayerSearchable[G][L] == 0;
  return GroupShown(G) && V;
}

// Pictures and OLE objects: normal on a pickable layer of a pickable group,
// grey frames on a shown layer, otherwise not drawn (-1).
int TMORVEKcontrol::FramedModeOf(int G, int L) const {
  if (GroupSearchable(G)) {
    if (GrpDlg->LayerSearchable[G][L] != 0) return dmNormal;
    return GrpDlg->LayerVisible[G][L] != 0 ? dmPlaceholder : -1;
  }
  if (GroupShown(G) && GrpDlg->LayerVisible[G][L] != 0) return dmPlaceholder;
  return -1;
}

void TMORVEKcontrol::CanvasPMvkPaint() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CanvasP->Canvas.Pen.Width = 1;
  PaintFramed();
  PaintLayers();
  PaintSurvey();
  QApplication::restoreOverrideCursor();
}

void TMORVEKcontrol::PaintFramed() {
  if (TMvkList* Images = CanvasP->DocLists[lkImages]) {
    for (int i = 0; i < Images->Count(); ++i) {
      auto* Image = dynamic_cast<TMvkImage*>(Images->Item(i));
      if (Image == nullptr) continue;
      const int Mode = FramedModeOf(Image->LayerGroup & 15, Image->Layer & 15);
      if (Mode >= 0) CanvasP->DrawImage(*Image, Mode);
    }
  }
  if (TMvkList* Objects = CanvasP->DocLists[lkObjects]) {
    for (int i = 0; i < Objects->Count(); ++i) {
      auto* Obj = dynamic_cast<TMvkObj*>(Objects->Item(i));
      if (Obj == nullptr) continue;
      const int Mode = FramedModeOf(Obj->LayerGroup & 15, Obj->Layer & 15);
      if (Mode >= 0) CanvasP->DrawOleObject(*Obj, Mode, false);
    }
  }
}

void TMORVEKcontrol::PaintLayers() {
  const auto EachLayer = [](auto&& Draw) {
    for (int g = 0; g < 16; ++g) {
      for (int l = 0; l < 16; ++l) Draw(g, l);
    }
  };
  TMvkCanvas& C = *CanvasP;
  if (C.GetZoom() < MaxPaintZoom) {
    EachLayer([&](int g, int l) {
      if (GroupShown(g) && GrpDlg->LayerVisible[g][l] != 0) C.DrawPaintLayer(g, l, dmNormal);
    });
    EachLayer([&](int g, int l) {
      if (GroupShown(g) && GrpDlg->LayerVisible[g][l] != 0) C.DrawBackPaintLayer(g, l, dmNormal);
    });
  }
  EachLayer([&](int g, int l) {
    if (LayerGrey(g, l)) C.DrawLayerLinework(g, l, true);
  });
  EachLayer([&](int g, int l) {
    if (LayerGrey(g, l)) C.DrawLayerGrey(g, l, dmNormal, lkTexts);
  });
  const TMvkWorkData* Doc = ViewerDocument.get();
  const auto DocState = [Doc](int g, int l) { return Doc != nullptr ? Doc->LayerStates[g][l] : 0; };
  EachLayer([&](int g, int l) {
    const bool Grey = GroupSearchable(g) ? DocState(g, l) == 1 : GroupShown(g) && DocState(g, l) != 0;
    if (Grey) C.DrawLayerGrey(g, l, dmNormal, lkSizes);
  });
  EachLayer([&](int g, int l) {
    if (LayerFull(g, l)) C.DrawLayerLinework(g, l, false);
  });
  EachLayer([&](int g, int l) {
    if (LayerFull(g, l)) C.DrawLayer(g, l, false, dmNormal, lkTexts);
  });
  EachLayer([&](int g, int l) {
    if (GroupSearchable(g) && DocState(g, l) > 1) C.DrawLayer(g, l, false, dmNormal, lkSizes);
  });
}

void TMORVEKcontrol::PaintSurvey() {
  if (SurveyGroup == 0 || GroupShown(SurveyGroup - 1)) CanvasP->DrawSurveyPoints();
  if (CanvasP->Parcels == nullptr) return;
  for (auto& Parcel : *CanvasP->Parcels) {
    if (Parcel && Parcel->Active != 0) CanvasP->DrawParcel(*Parcel, false, dmNormal);
  }
}
