#pragma once
// One paint of the drawing attached to a canvas, in one order for every
// place that shows a drawing: the main window, the viewer control and
// mvkrender. Each says what it shows of each (group, layer) and of the
// survey; the steps and the renderers are these, so that a picture drawn by
// one is the picture of all.
//
// The order: pictures and OLE objects; paints, the background fills last;
// what lies under the entities (the window's guide grid and paper frame);
// grey line work, grey texts, grey dimensions; full line work, full texts,
// full dimensions; survey points; parcels.

#include <cstdint>
#include <functional>

#include "core/MvkCanvasModel.h"
#include "core/MvkWorkData.h"

struct TDocumentPaintView {
  static constexpr int8_t kHidden = -1;
  // Pictures and OLE objects of each (group, layer): dmNormal, dmPlaceholder
  // (their grey frames) or kHidden.
  T16x16<int8_t> Framed;
  // Paints, when Paints is on.
  bool Paints = true;
  T16x16<bool> PaintsShown{};
  // Line work and texts drawn full or grey (a bucket is one or neither).
  T16x16<bool> Full{}, Grey{};
  // Dimensions, which the viewer judges by other states than the rest.
  T16x16<bool> FullDims{}, GreyDims{};
  bool SurveyShown = true;
  bool ParcelOutlines = false;
  bool ActiveParcelsOnly = false;
  bool LiveOle = false;  // OLE objects take their frames' places (in place editing)
  // Drawn after the paints, under the line work.
  std::function<void()> UnderEntities;

  TDocumentPaintView() {
    for (auto& Row : Framed) Row.fill(kHidden);
  }
};

// The view of a drawing as the window shows it: a layer of a pickable group
// full when it is pickable, grey when only shown; every layer of a group
// only shown grey; pictures and OLE objects full on full layers and as their
// frames on grey ones; paints on every shown layer; survey points unless
// their group is hidden. Groups and layers by their states (0 hidden, 1
// shown, 2 and 3 pickable).
TDocumentPaintView ViewByStates(const std::array<uint8_t, 16>& GroupStates, const T16x16<uint8_t>& LayerStates,
                                uint8_t SurveyGroup);
// That view of a drawing by its own states, as the window shows it opened.
TDocumentPaintView OpenedDrawingView(const TMvkWorkData& Doc);

// The canvas shows the drawing's survey points and parcels as the drawing
// says: which kinds, which labels in which text kinds, the mark colour and
// the label fill.
void TakeSurveyDisplay(TMvkCanvasModel& Canvas, const TMvkWorkData& Doc);

// Lays out ahead of the line work the texts of the buckets SHOWN picks, so
// that the band workers draw the records of large characters they ask for
// while the line work is drawn (TMvkCanvasSelect::BeginPreparingTexts).
// PaintDocument does it first.
void PrepareTexts(TMvkCanvasModel& Canvas, const std::function<bool(int Group, int Layer)>& Shown);

// Draws the canvas's attached lists as View says. False when a picture of a
// full layer was left as its frame, the zoom being too large for it.
bool PaintDocument(TMvkCanvasModel& Canvas, const TDocumentPaintView& View);
