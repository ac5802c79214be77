// The viewer's paint: the shown drawing, group by group and layer by layer,
// as the display-settings dialog says. A layer is drawn in full when its
// group is pickable and the layer is pickable in the dialog, grey when it is
// only shown there (or its group is only shown); dimensions follow the
// drawing's own layer states. Painting only draws: a parcel that names a
// missing survey point is simply not drawn.

#include <QApplication>

#include "core/MvkDocumentPaint.h"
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

// The view the display-settings dialog gives, painted as every drawing is
// (core/MvkDocumentPaint.h): paints only below the zoom at which they would
// take too long, dimensions by the drawing's own layer states, and only the
// parcels that take part.
void TMORVEKcontrol::CanvasPMvkPaint() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CanvasP->Canvas.Pen.Width = 1;
  const TMvkWorkData* Doc = ViewerDocument.get();
  const auto DocState = [Doc](int g, int l) { return Doc != nullptr ? Doc->LayerStates[g][l] : 0; };
  TDocumentPaintView V;
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      V.Framed[g][l] = static_cast<int8_t>(FramedModeOf(g, l));
      V.PaintsShown[g][l] = GroupShown(g) && GrpDlg->LayerVisible[g][l] != 0;
      V.Full[g][l] = LayerFull(g, l);
      V.Grey[g][l] = LayerGrey(g, l);
      V.GreyDims[g][l] = GroupSearchable(g) ? DocState(g, l) == 1 : GroupShown(g) && DocState(g, l) != 0;
      V.FullDims[g][l] = GroupSearchable(g) && DocState(g, l) > 1;
    }
  }
  V.Paints = CanvasP->GetZoom() < MaxPaintZoom;
  V.SurveyShown = SurveyGroup == 0 || GroupShown(SurveyGroup - 1);
  V.ActiveParcelsOnly = true;
  PaintDocument(*CanvasP, V);
  QApplication::restoreOverrideCursor();
}
