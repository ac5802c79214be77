// Bucket passes and their cull, emptying lists, input flags and the
// direction lock.

#include "core/MvkCanvasSelect.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "core/MvkBucketWalk.h"
#include "core/MvkGeometry.h"
#include "core/MvkImage.h"
#include "core/MvkListIndex.h"
#include "core/MvkObj.h"
#include "core/MvkPixelClip.h"

TMvkCanvasSelect::TMvkCanvasSelect() = default;

TMvkCanvasSelect::~TMvkCanvasSelect() = default;

// ---- what the passes hand to the renderers ----
//
// A bucket pass over a document list hands the renderers only the entities
// whose extent comes near the screen, found through the list's grid of
// extents, so that a zoomed-in paint of a large drawing does no work for
// what lies off the screen. The box asked for is a superset of every
// renderer's own cull: the whole control (the caption bar too), widened by
// what may be drawn past an extent (pens, marks, the characters standing on
// a text's baseline) and by the drag offset, which moves what is drawn. So
// whatever the index leaves out the renderer would have left out as well,
// and the picture is the one the walk of every entity gives.

namespace {

// Pixels around the screen that pens, point marks and arrow heads may
// reach from an entity whose extent lies just outside.
constexpr int ScreenMarginPixels = 64;
// The same about a repair's box for all but characters: no more than a
// repair grants an entity's own box past its extent (a mark's rounding, an
// auxiliary point's circle), so that the pieces of a slanted line ask for
// little more than lies along it.
constexpr int BoxMarginPixels = 8;
// Below this many items a walk costs less than asking.
constexpr int MinCulledCount = 256;

// What a bucket walk reads of an entity of a list: a text reads its look
// from all of its three lines.
std::size_t EntityBytes(int ListKind) { return ListKind == lkTexts ? sizeof(TMvkText) : SmallEntityBytes; }

// Whether the segment from A to B meets the box from Low to High; true when
// it cannot be told.
bool SegmentMayMeet(TFPoint A, TFPoint B, TFPoint Low, TFPoint High) {
  pixelclip::TXPoint P{A.X, A.Y}, Q{B.X, B.Y};
  if (!pixelclip::Finite(P) || !pixelclip::Finite(Q)) return true;
  return pixelclip::ClipToBox(P, Q, pixelclip::TXBox{Low.X, Low.Y, High.X, High.Y});
}

float OwnRiseOf(const TMvkText* Text) {
  if (Text == nullptr || Text->GetTextKind() != 0) return 0.0f;
  return static_cast<float>(std::abs(static_cast<double>(Text->CharHeight)) / 10.0);
}

// The larger of a text's character height and width in mm, for a text in
// its own style (kind 0, or no kind the canvas has); 0 otherwise.
float OwnCellOf(const TMvkText* Text, int KindCount) {
  if (Text == nullptr) return 0.0f;
  const int Kind = Text->GetTextKind();
  if (Kind != 0 && Kind < KindCount) return 0.0f;
  return static_cast<float>(std::max(std::abs(static_cast<double>(Text->CharHeight)),
                                     std::abs(static_cast<double>(Text->CharWidth))) / 10.0);
}

}  // namespace

float TMvkCanvasSelect::ReachPastExtent(const TMvkList& List, int ListKind) {
  if (ListKind != lkTexts && ListKind != lkSizes) return 0.0f;
  // The characters stand on the baseline up to their kind's height (and
  // may hang below it by less); the renderer tests the baseline against
  // the view widened by that height.
  float Rise = 0.0f;
  for (int Kind = 1; Kind < static_cast<int>(CharSets.size()); ++Kind) {
    if (Kind == OwnStyleKind) continue;
    Rise = std::max(Rise, std::abs(CharSets[static_cast<std::size_t>(Kind)].Height) / 10.0f);
  }
  const TNearAnswer& A = MeasureTexts(List, ListKind);
  return std::max(Rise, A.OwnRise);
}

TMvkCanvasSelect::TNearAnswer& TMvkCanvasSelect::MeasureTexts(const TMvkList& List, int ListKind) {
  TNearAnswer& A = NearAnswers[static_cast<std::size_t>(ListKind)];
  if (A.List == &List && A.RiseStamp == List.ChangeStamp()) return A;
  const int KindCount = static_cast<int>(CharSets.size());
  float Own = 0.0f, Cell = 0.0f;
  uint32_t Kinds = 0;
  for (int i = 0; i < List.Count(); ++i) {
    TMvkData* D = List.Item(i);
    const TMvkText* Text = dynamic_cast<TMvkText*>(D);
    if (Text == nullptr) {
      if (auto* Dim = dynamic_cast<TMvkSize*>(D)) Text = Dim->Label.get();
    }
    Own = std::max(Own, OwnRiseOf(Text));
    Cell = std::max(Cell, OwnCellOf(Text, KindCount));
    if (Text != nullptr && Text->GetTextKind() > 0 && Text->GetTextKind() < KindCount) {
      Kinds |= 1u << Text->GetTextKind();
    }
  }
  A.List = &List;
  A.RiseStamp = List.ChangeStamp();
  A.OwnRise = Own;
  A.OwnCell = Cell;
  A.Kinds = Kinds;
  A.Stamp = 0;  // the answer was for another list
  return A;
}

float TMvkCanvasSelect::TextCell(const TMvkList& List) {
  const TNearAnswer& A = MeasureTexts(List, lkTexts);
  float Cell = A.OwnCell;
  for (std::size_t Kind = 1; Kind < CharSets.size(); ++Kind) {
    if ((A.Kinds & (1u << Kind)) == 0) continue;
    Cell = std::max(Cell, std::max(std::abs(CharSets[Kind].Height), std::abs(CharSets[Kind].Width)) / 10.0f);
  }
  return Cell;
}

const std::vector<int32_t>* TMvkCanvasSelect::NearScreen(const TMvkList& List, int ListKind) {
  if (!CullByIndex || ListKind < 0 || ListKind >= static_cast<int>(NearAnswers.size())) {
    return nullptr;
  }
  // Pictures and objects draw grips and frames in pixels of their own.
  if (ListKind == lkImages || ListKind == lkObjects) return nullptr;
  if (List.Count() < MinCulledCount) return nullptr;
  if (!PaintingBoxes().empty()) return NearBoxes(List, ListKind);
  TFPoint Low, High;
  Extended Area = 0;
  if (!NearBox(List, ListKind, nullptr, Low, High, &Area)) return nullptr;
  // With a quarter of the sheet or more in view most of the drawing is
  // drawn anyway: walking costs less than making and asking the grid.
  if (Area * 4 >= SheetArea()) return nullptr;
  TNearAnswer& A = NearAnswers[static_cast<std::size_t>(ListKind)];
  const bool Same = !A.ForBoxes && A.List == &List && A.Stamp == List.ChangeStamp() && A.Low.X == Low.X &&
                    A.Low.Y == Low.Y && A.High.X == High.X && A.High.Y == High.Y;
  if (Same && (!A.Walk || A.Paint == PaintCount)) return A.Walk ? nullptr : &A.Indices;
  A.List = &List;
  A.Stamp = List.ChangeStamp();
  A.Paint = PaintCount;
  A.ForBoxes = false;
  A.Low = Low;
  A.High = High;
  A.Walk = !List.IndicesNear(Low, High, A.Indices);
  return A.Walk ? nullptr : &A.Indices;
}

Extended TMvkCanvasSelect::SheetArea() const {
  return static_cast<Extended>(PaperLength) * PaperLength / std::sqrt(2.0L);
}

// A box paint asks the grid about each box and hands the renderers what
// comes near any of them: the answers of one paint, merged in list order.
const std::vector<int32_t>* TMvkCanvasSelect::NearBoxes(const TMvkList& List, int ListKind) {
  TNearAnswer& A = NearAnswers[static_cast<std::size_t>(ListKind)];
  if (A.ForBoxes && A.List == &List && A.Stamp == List.ChangeStamp() && A.Paint == PaintCount) {
    return A.Walk ? nullptr : &A.Indices;
  }
  A.List = &List;
  A.Stamp = List.ChangeStamp();
  A.Paint = PaintCount;
  A.ForBoxes = true;
  A.Indices.clear();
  A.Walk = false;
  // One question for all the boxes: the cells they share are read once.
  const TBoxCull& Boxes = RepairBoxes(List, ListKind);
  if (!Boxes.Valid || Boxes.Area * 4 >= SheetArea() || !List.IndicesNear(Boxes.Near, A.Indices)) {
    A.Walk = true;
    A.Indices.clear();
    return nullptr;
  }
  const auto BucketAt = [&List](int k) {
    const int Group = k / TMvkList::BucketCount, Layer = k % TMvkList::BucketCount;
    return std::pair(List.LayerItems(Group, Layer), List.LayerStart(Group, Layer));
  };
  WarmNear(TMvkList::BucketCount * TMvkList::BucketCount, BucketAt, A.Indices, EntityBytes(ListKind));
  return &A.Indices;
}

bool TMvkCanvasSelect::NearBox(const TMvkList& List, int ListKind, const QRect* Box, TFPoint& Low,
                               TFPoint& High, Extended* Area) {
  const Extended Zoom = View.Zoom;
  if (!(Zoom > 0) || !std::isfinite(static_cast<double>(Zoom))) return false;
  int PenPixels = 1;
  for (const uint8_t W : PenWidths) PenPixels = std::max<int>(PenPixels, W);
  const bool Characters = ListKind == lkTexts || ListKind == lkSizes;
  // Lines, polylines and arcs draw no marks: within their pen's reach, as
  // the repair of one of them is told.
  const bool Strokes = ListKind == lkLines || ListKind == lkCurves || ListKind == lkArcs;
  const int Around = ScaledPixels(Box != nullptr && !Characters ? BoxMarginPixels : ScreenMarginPixels);
  const Extended Pixels = Box != nullptr && Strokes ? PenReach() : Around + PenPixels + 2 * std::max(DotRadius, 0);
  Extended Margin = ReachPastExtent(List, ListKind) + Pixels / Zoom;
  // Texts of a box paint no further than the repair of one of them is told
  // either: two character cells past the extent, the rounding and the pen
  // (and a pixel more for the rounding of the box to pixels).
  if (Box != nullptr && ListKind == lkTexts) {
    Margin = std::min(Margin, (CellReach(TextCell(List)) + PenReach() + 1) / Zoom);
  }
  const Extended DX = std::abs(static_cast<Extended>(DragOffset.X));
  const Extended DY = std::abs(static_cast<Extended>(DragOffset.Y));
  Extended Left = View.Origin.X, Bottom = View.Origin.Y;
  Extended Right = std::max<Extended>(ViewTopRight.X, Left + Width() / Zoom);
  Extended Top = std::max<Extended>(ViewTopRight.Y, Bottom + Height() / Zoom);
  // A box paint asks only for what comes near its box.
  if (Box != nullptr) {
    const Extended X0 = View.Origin.X, Y0 = View.Origin.Y;
    Left = X0 + Box->left() / Zoom;
    Right = X0 + (Box->right() + 1) / Zoom;
    Bottom = Y0 + (Height() - (Box->bottom() + 1)) / Zoom;
    Top = Y0 + (Height() - Box->top()) / Zoom;
  }
  if (Area != nullptr) *Area = (Right - Left) * (Top - Bottom);
  Low = TFPoint{static_cast<float>(Left - Margin - DX), static_cast<float>(Bottom - Margin - DY)};
  High = TFPoint{static_cast<float>(Right + Margin + DX), static_cast<float>(Top + Margin + DY)};
  return std::isfinite(Low.X) && std::isfinite(Low.Y) && std::isfinite(High.X) && std::isfinite(High.Y);
}

// A box paint that walks a list (its grid is being remade, or it is small)
// hands the renderers only what may reach the box: its extent against the
// box widened as the grid is asked.
std::function<bool(const TMvkData&)> TMvkCanvasSelect::BoxCull(const TMvkList& List, int ListKind) {
  if (!CullByIndex || PaintingBoxes().empty() || ListKind < 0 ||
      ListKind >= static_cast<int>(BoxCulls.size()) || ListKind == lkImages || ListKind == lkObjects) {
    return nullptr;
  }
  const TBoxCull& Cull = RepairBoxes(List, ListKind);
  if (!Cull.Valid) return nullptr;
  // Its extent, and a line itself (a slanted line's extent holds far more
  // than the line), against the boxes that may meet it from left to right:
  // those starting from the widest box's width left of it up to its right.
  return [&Cull](const TMvkData& Data) {
    const TFRect Extent = ItemExtent(Data);
    if (!std::isfinite(Extent.x1) || !std::isfinite(Extent.x2) || !std::isfinite(Extent.y1) ||
        !std::isfinite(Extent.y2)) {
      return true;
    }
    constexpr double Rounding = 1e-3;  // mm, past any rounding of the sums
    const double From = double(Extent.x1) - Cull.Widest - Rounding;
    const auto ByLeft = [](const TMvkBox& B, double X) { return double(B.Low.X) < X; };
    const auto First = std::lower_bound(Cull.Near.begin(), Cull.Near.end(), From, ByLeft);
    const auto* Line = typeid(Data) == typeid(TMvkLine) ? static_cast<const TMvkLine*>(&Data) : nullptr;
    for (auto It = First; It != Cull.Near.end() && It->Low.X <= Extent.x2; ++It) {
      if (!ExtentMayMeet(Extent, It->Low, It->High)) continue;
      if (Line == nullptr || SegmentMayMeet(Line->GetPos(), Line->GetEndPos(), It->Low, It->High)) return true;
    }
    return false;
  };
}

// Worked out once a paint for each list: the grid is asked about them and
// the buckets cull by them, 256 times.
const TMvkCanvasSelect::TBoxCull& TMvkCanvasSelect::RepairBoxes(const TMvkList& List, int ListKind) {
  TBoxCull& Cull = BoxCulls[static_cast<std::size_t>(ListKind)];
  if (Cull.List == &List && Cull.Paint == PaintCount) return Cull;
  Cull.List = &List;
  Cull.Paint = PaintCount;
  Cull.Near.clear();
  Cull.Widest = 0;
  Cull.Area = 0;
  Cull.Valid = true;
  for (const QRect& Box : PaintingBoxes()) {
    TMvkBox B;
    Extended Area = 0;
    if (!NearBox(List, ListKind, &Box, B.Low, B.High, &Area)) {
      Cull.Valid = false;
      break;
    }
    Cull.Near.push_back(B);
    Cull.Widest = std::max(Cull.Widest, double(B.High.X) - double(B.Low.X));
    Cull.Area += Area;
  }
  std::sort(Cull.Near.begin(), Cull.Near.end(),
            [](const TMvkBox& P, const TMvkBox& Q) { return P.Low.X < Q.Low.X; });
  return Cull;
}

// ---- bucket passes ----

TMvkList* TMvkCanvasSelect::PassList(bool FromCopy, int ListKind) const {
  if (FromCopy) {
    return ListKind >= 0 && ListKind < static_cast<int>(CopyLists.size())
               ? CopyLists[static_cast<std::size_t>(ListKind)].get()
               : nullptr;
  }
  return ListKind >= 0 && ListKind < static_cast<int>(DocLists.size())
             ? DocLists[static_cast<std::size_t>(ListKind)]
             : nullptr;
}

void TMvkCanvasSelect::DrawPassEntity(TMvkData& Data, int Mode, int ListKind) {
  if (ListKind == lkAuxPoints) {
    if (ShowAuxiliary == 0) return;
    if (auto* Dot = dynamic_cast<TMvkDot*>(&Data)) {
      DrawDot(*Dot, Mode);
      return;
    }
  } else if (ShowAuxiliary == 0 && Data.LineType == 9 && ListKind != lkPaints) {
    return;
  }
  if (ListKind == lkPaints) {
    if (auto* Paint = dynamic_cast<TMvkPaint*>(&Data)) DrawPaint(*Paint, Mode);
    return;
  }
  DrawData(Data, Mode);
}

namespace {

// The bucket (GROUP, LAYER) of LIST, of ITEMS: the entities at the indices
// NEAR lists, or all of them where it is null.
template <class TVisit>
void WalkNearOrAll(TMvkSlots Items, const TMvkList& List, int Group, int Layer,
                   const std::vector<int32_t>* Near, TVisit&& Visit, std::size_t Bytes) {
  if (Near == nullptr) {
    WalkBucket(Items, Visit, Bytes);
  } else {
    WalkBucketAt(Items, List.LayerStart(Group, Layer), *Near, Visit, Bytes);
  }
}

}  // namespace

void TMvkCanvasSelect::DrawBucket(bool FromCopy, int Group, int Layer, int Mode, int ListKind,
                                  int ForcedState) {
  TMvkList* List = PassList(FromCopy, ListKind);
  if (List == nullptr) return;
  const auto Items = List->LayerItems(Group, Layer);
  if (Items.empty()) return;
  // The copy lists change under every move of a preview: always walked.
  const std::vector<int32_t>* Near = FromCopy ? nullptr : NearScreen(*List, ListKind);
  // The grid's answer for a box paint holds little that misses the boxes
  // (each entry is asked whether it reaches them): drawing those few under
  // the clipping costs less than reading every extent against the boxes
  // again. A walk of the whole bucket is culled.
  const auto Meets = FromCopy || Near != nullptr ? nullptr : BoxCull(*List, ListKind);
  const auto DrawAt = [&](std::size_t i) {
    TMvkData* Data = Items[i].get();
    if (Data == nullptr || Data->State == stDeleted) return;
    if (Meets && !Meets(*Data)) return;
    const uint8_t Kept = Data->State;
    if (ForcedState >= 0) Data->SetState(static_cast<uint8_t>(ForcedState));
    DrawPassEntity(*Data, Mode, ListKind);
    Data->SetState(Kept);
  };
  WalkNearOrAll(Items, *List, Group, Layer, Near, DrawAt, EntityBytes(ListKind));
}

namespace {

// Texts in a row that hand out no record: the paint's records are all made,
// or its characters are small (drawn from Qt's glyph cache).
constexpr int kTextsNeedingNone = 64;

}  // namespace

bool TMvkCanvasSelect::BeginPreparingTexts() {
  PreparingTexts = PaintingBoxes().empty() && Canvas.PendingRecords();
  TextsNeedingNone = 0;
  return PreparingTexts;
}

void TMvkCanvasSelect::PrepareTextLayer(int Group, int Layer) {
  if (!PreparingTexts) return;
  TMvkList* List = PassList(false, lkTexts);
  if (List == nullptr) return;
  const auto Items = List->LayerItems(Group, Layer);
  if (Items.empty()) return;
  const auto Prepare = [&](std::size_t i) {
    TMvkData* Data = Items[i].get();
    if (!PreparingTexts || Data == nullptr || Data->State == stDeleted) return;
    if (ShowAuxiliary == 0 && Data->LineType == 9) return;
    auto* Text = dynamic_cast<TMvkText*>(Data);
    if (Text == nullptr) return;
    const uint64_t Before = Canvas.RecordsHandedOut();
    PrepareTextItem(*Text);
    TextsNeedingNone = Canvas.RecordsHandedOut() != Before ? 0 : TextsNeedingNone + 1;
    PreparingTexts = TextsNeedingNone < kTextsNeedingNone;
  };
  WalkNearOrAll(Items, *List, Group, Layer, NearScreen(*List, lkTexts), Prepare, EntityBytes(lkTexts));
}

void TMvkCanvasSelect::EndPreparingTexts() {
  PreparingTexts = false;
  Canvas.HandOverRecords();
}

void TMvkCanvasSelect::DrawLayer(int Group, int Layer, bool FromCopy, int Mode, int ListKind) {
  DrawBucket(FromCopy, Group, Layer, Mode, ListKind, -1);
}

void TMvkCanvasSelect::DrawLayerSelected(int Group, int Layer, bool FromCopies, int Mode,
                                         int ListKind) {
  DrawBucket(FromCopies, Group, Layer, Mode, ListKind, stSelected);
}

void TMvkCanvasSelect::DrawLayerGrey(int Group, int Layer, int Mode, int ListKind) {
  DrawBucket(false, Group, Layer, Mode, ListKind, stGrey);
}

void TMvkCanvasSelect::DrawLayerLinework(int Group, int Layer, bool Grey) {
  for (int Kind = lkAuxPoints; Kind <= lkArcs; ++Kind) {
    DrawBucket(false, Group, Layer, dmNormal, Kind, Grey ? stGrey : -1);
  }
}

void TMvkCanvasSelect::DrawPaintsBackwards(int Group, int Layer, int Mode, bool Background) {
  TMvkList* List = DocLists[lkPaints];
  if (List == nullptr) return;
  const int Count = List->LayerCount(Group, Layer);
  if (Count == 0) return;
  const int Start = List->LayerStart(Group, Layer);
  const auto DrawAt = [&](int i) {
    auto* Paint = dynamic_cast<TMvkPaint*>(List->Item(i));
    if (Paint == nullptr || Paint->State == stDeleted) return;
    if ((Paint->BrushStyle == bsClear) != Background) return;
    DrawPaint(*Paint, Mode);
  };
  const std::vector<int32_t>* Near = NearScreen(*List, lkPaints);
  const auto Meets = BoxCull(*List, lkPaints);
  const auto DrawNear = [&](int i) {
    if (!Meets || Meets(*List->Item(i))) DrawAt(i);
  };
  if (Near == nullptr) {
    for (int i = Start + Count - 1; i >= Start; --i) DrawNear(i);
    return;
  }
  const auto First = std::lower_bound(Near->begin(), Near->end(), Start);
  const auto Last = std::lower_bound(First, Near->end(), Start + Count);
  for (auto It = Last; It != First;) DrawNear(*--It);
}

void TMvkCanvasSelect::DrawPaintLayer(int Group, int Layer, int Mode) {
  DrawPaintsBackwards(Group, Layer, Mode, false);
}

void TMvkCanvasSelect::DrawBackPaintLayer(int Group, int Layer, int Mode) {
  DrawPaintsBackwards(Group, Layer, Mode, true);
}

// ---- lists ----

void TMvkCanvasSelect::ClearDocLists(int FromKind) {
  bool Freed = false;
  for (int Kind = std::max(FromKind, 0); Kind < static_cast<int>(DocLists.size()); ++Kind) {
    TMvkList* List = DocLists[static_cast<std::size_t>(Kind)];
    if (List == nullptr) continue;
    Freed = Freed || !List->Empty();
    List->FreeAll();
    List->Rotation = 0.0f;
  }
  // The log only compares addresses of entities out of its hands, but a new
  // entity may come to live at a freed one's address: its steps go too.
  if (Freed) UndoList->Clear();
}

void TMvkCanvasSelect::ClearCopyLists(int FromKind) {
  for (int Kind = std::max(FromKind, 0); Kind < static_cast<int>(CopyLists.size()); ++Kind) {
    TMvkList& List = *CopyLists[static_cast<std::size_t>(Kind)];
    List.FreeAll();
    List.Rotation = 0.0f;
  }
  SetInputFlag(ifCopyPending, false);
}

void TMvkCanvasSelect::ClearSurveyPoints() {
  if (SurveyPoints != nullptr) SurveyPoints->clear();
}

TMvkData* TMvkCanvasSelect::GetLastInserted(int ListKind) const {
  const TMvkList* List = PassList(false, ListKind);
  return List != nullptr ? List->CurrentItem() : nullptr;
}

uint8_t TMvkCanvasSelect::ListKindOf(const TMvkData& Data) {
  if (dynamic_cast<const TMvkDot*>(&Data) != nullptr) return lkDots;
  if (dynamic_cast<const TMvkLine*>(&Data) != nullptr) return lkLines;
  if (dynamic_cast<const TMvkCurve*>(&Data) != nullptr) return lkCurves;
  if (dynamic_cast<const TMvkArc*>(&Data) != nullptr) return lkArcs;
  if (dynamic_cast<const TMvkPaint*>(&Data) != nullptr) return lkPaints;
  if (dynamic_cast<const TMvkImage*>(&Data) != nullptr) return lkImages;
  if (dynamic_cast<const TMvkText*>(&Data) != nullptr) return lkTexts;
  if (dynamic_cast<const TMvkSize*>(&Data) != nullptr) return lkSizes;
  if (dynamic_cast<const TMvkObj*>(&Data) != nullptr) return lkObjects;
  return lkAuxPoints;
}

// ---- input flags and the direction lock ----

void TMvkCanvasSelect::SetInputFlag(int Bit, bool Value) {
  if (Bit < 0 || Bit > 7) return;
  const auto Mask = static_cast<uint8_t>(1u << Bit);
  InputFlags =
      Value ? static_cast<uint8_t>(InputFlags | Mask) : static_cast<uint8_t>(InputFlags & ~Mask);
}

void TMvkCanvasSelect::SetDirectionLock(TFPoint Base, TFPoint Through, int Mode) {
  SetInputFlag(ifHorizontalLock, false);
  SetInputFlag(ifVerticalLock, false);
  SetInputFlag(ifAngleLock, false);
  switch (Mode) {
    case 4:
      SetInputFlag(ifHorizontalLock, true);
      LockAngle = 0;
      break;
    case 5:
      SetInputFlag(ifVerticalLock, true);
      LockAngle = HalfPi;
      break;
    case 6:
      SetInputFlag(ifAngleLock, true);
      LockAngle = TwoPi - FPointAngle(Base, Through, 1);
      break;
    default:
      TurnCopies(0);
      break;
  }
  LockBase = Base;
}

void TMvkCanvasSelect::TurnCopies(Extended Angle) {
  for (std::size_t Kind = lkDots; Kind < CopyLists.size(); ++Kind) {
    CopyLists[Kind]->SetRotation(Angle);
  }
}
