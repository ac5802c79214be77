/*
 * Turns group and layer states into a table of what each bucket shows, then paints a drawing from
 * that table in fixed passes. Each pass sweeps every bucket before the next begins, so a later
 * kind of entity lies over an earlier one whatever its group or layer. The canvas does the drawing
 * itself; the code here decides only order and selection. Survey settings are put on the canvas
 * separately, before painting.
 */
#include "core/MvkDocumentPaint.h"

#include "core/MvkImage.h"
#include "core/MvkObj.h"
#include "core/MvkServey.h"

namespace {

template <class TDraw>
void EachBucket(TDraw&& Draw) {
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) Draw(g, l);
  }
}

// Pictures first and OLE objects over them, each by its own bucket.
bool PaintFramed(TMvkCanvasModel& C, const TDocumentPaintView& View) {
  bool AllShown = true;
  // Masked because both fields are public and can be written past the constructor's clamp; the
  // index must stay within the 16 by 16 table.
  const auto ModeOf = [&View](const TMvkData& D) { return int{View.Framed[D.LayerGroup & 15][D.Layer & 15]}; };
  if (TMvkList* Images = C.DocLists[lkImages]) {
    for (int i = 0; i < Images->Count(); ++i) {
      auto* Image = dynamic_cast<TMvkImage*>(Images->Item(i));
      const int Mode = Image ? ModeOf(*Image) : TDocumentPaintView::kHidden;
      if (Mode == TDocumentPaintView::kHidden) continue;
      // The draw call stands first in the condition so that it runs in every mode; a failure
      // counts only where the full picture was wanted, not its frame.
      if (!C.DrawImage(*Image, Mode) && Mode == dmNormal) AllShown = false;
    }
  }
  if (TMvkList* Objects = C.DocLists[lkObjects]) {
    for (int i = 0; i < Objects->Count(); ++i) {
      auto* Obj = dynamic_cast<TMvkObj*>(Objects->Item(i));
      const int Mode = Obj ? ModeOf(*Obj) : TDocumentPaintView::kHidden;
      if (Mode == TDocumentPaintView::kHidden) continue;
      if (!C.DrawOleObject(*Obj, Mode, View.LiveOle) && Mode == dmNormal) AllShown = false;
    }
  }
  return AllShown;
}

}  // namespace

TDocumentPaintView ViewByStates(const std::array<uint8_t, 16>& GroupStates, const T16x16<uint8_t>& LayerStates,
                                uint8_t SurveyGroup) {
  TDocumentPaintView V;
  EachBucket([&](int g, int l) {
    const bool GroupPickable = GroupStates[g] >= 2, GroupShown = GroupStates[g] >= 1;
    const bool LayerShown = LayerStates[g][l] >= 1, LayerPickable = LayerStates[g][l] >= 2;
    V.Full[g][l] = GroupPickable && LayerPickable;
    // Group 2 with layer 1 is grey, and so is group 1 with layer 3; group 0 hides its layers
    // whatever their state. A full bucket has a pickable group and layer, which makes this false,
    // so no bucket is drawn twice.
    V.Grey[g][l] = LayerShown && (GroupPickable ? !LayerPickable : GroupShown);
    V.FullDims[g][l] = V.Full[g][l];
    V.GreyDims[g][l] = V.Grey[g][l];
    V.PaintsShown[g][l] = GroupShown && LayerShown;
    V.Framed[g][l] = V.Full[g][l]   ? int8_t{dmNormal}
                     : V.Grey[g][l] ? int8_t{dmPlaceholder}
                                    : TDocumentPaintView::kHidden;
  });
  // Survey groups count from 1, so 3 looks at GroupStates[2]; 0 ties the points to no group and
  // they are shown.
  V.SurveyShown = SurveyGroup == 0 || GroupStates[(SurveyGroup - 1) & 15] >= 1;
  return V;
}

TDocumentPaintView OpenedDrawingView(const TMvkWorkData& Doc) {
  return ViewByStates(Doc.GroupStates, Doc.LayerStates, Doc.SurveyGroup);
}

// PaintDocument passes none of these settings on, so call this before it.
void TakeSurveyDisplay(TMvkCanvasModel& C, const TMvkWorkData& Doc) {
  C.SurveyKindShown = Doc.SurveyKindShown;
  C.SurveyLabelShown = Doc.SurveyLabelShown;
  C.SurveyLabelKind = Doc.SurveyLabelKind;
  C.SurveyMarkColor = Doc.SurveyMarkColor;
  C.ParcelLabelShown = Doc.ParcelLabelShown;
  C.ParcelLabelKind = Doc.ParcelLabelKind;
  C.SurveyLabelFill = Doc.SurveyLabelFill;
}

void PrepareTexts(TMvkCanvasModel& C, const std::function<bool(int Group, int Layer)>& Shown) {
  // When the canvas declines to begin, nothing is prepared and the matching end call is skipped
  // too.
  if (!C.BeginPreparingTexts()) return;
  EachBucket([&](int g, int l) {
    if (Shown(g, l)) C.PrepareTextLayer(g, l);
  });
  C.EndPreparingTexts();
}

bool PaintDocument(TMvkCanvasModel& C, const TDocumentPaintView& View) {
  // Grey and full buckets both draw texts later on, so both are laid out ahead.
  PrepareTexts(C, [&View](int g, int l) { return View.Grey[g][l] || View.Full[g][l]; });
  const bool AllShown = PaintFramed(C, View);
  if (View.Paints) {
    EachBucket([&](int g, int l) {
      if (View.PaintsShown[g][l]) C.DrawPaintLayer(g, l, dmNormal);
    });
    // A sweep of its own, so that no bucket's background fill is drawn before another bucket's
    // paints.
    EachBucket([&](int g, int l) {
      if (View.PaintsShown[g][l]) C.DrawBackPaintLayer(g, l, dmNormal);
    });
  }
  // Calling an empty std::function would throw, and a view need not set one.
  if (View.UnderEntities) View.UnderEntities();
  EachBucket([&](int g, int l) {
    if (View.Grey[g][l]) C.DrawLayerLinework(g, l, true);
  });
  EachBucket([&](int g, int l) {
    if (View.Grey[g][l]) C.DrawLayerGrey(g, l, dmNormal, lkTexts);
  });
  EachBucket([&](int g, int l) {
    if (View.GreyDims[g][l]) C.DrawLayerGrey(g, l, dmNormal, lkSizes);
  });
  EachBucket([&](int g, int l) {
    if (View.Full[g][l]) C.DrawLayerLinework(g, l, false);
  });
  EachBucket([&](int g, int l) {
    if (View.Full[g][l]) C.DrawLayer(g, l, false, dmNormal, lkTexts);
  });
  EachBucket([&](int g, int l) {
    if (View.FullDims[g][l]) C.DrawLayer(g, l, false, dmNormal, lkSizes);
  });
  if (View.SurveyShown) C.DrawSurveyPoints();
  if (C.Parcels != nullptr) {
    for (auto& Parcel : *C.Parcels) {
      // Null entries in the parcel list are passed over before Active is read.
      if (Parcel && (!View.ActiveParcelsOnly || Parcel->Active != 0)) C.DrawParcel(*Parcel, View.ParcelOutlines, dmNormal);
    }
  }
  // Only pictures and OLE objects decide the result; the later passes report nothing.
  return AllShown;
}
