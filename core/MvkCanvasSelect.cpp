// Bucket passes, emptying lists, input flags and the direction lock.

#include "core/MvkCanvasSelect.h"

#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkImage.h"
#include "core/MvkObj.h"

TMvkCanvasSelect::TMvkCanvasSelect() = default;

TMvkCanvasSelect::~TMvkCanvasSelect() = default;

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

void TMvkCanvasSelect::DrawBucket(bool FromCopy, int Group, int Layer, int Mode, int ListKind,
                                  int ForcedState) {
  TMvkList* List = PassList(FromCopy, ListKind);
  if (List == nullptr) return;
  const int Start = List->LayerStart(Group, Layer);
  const int End = Start + List->LayerCount(Group, Layer);
  for (int i = Start; i < End; ++i) {
    TMvkData* Data = List->Item(i);
    if (Data == nullptr || Data->State == stDeleted) continue;
    const uint8_t Kept = Data->State;
    if (ForcedState >= 0) Data->SetState(static_cast<uint8_t>(ForcedState));
    DrawPassEntity(*Data, Mode, ListKind);
    Data->SetState(Kept);
  }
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
  const int Start = List->LayerStart(Group, Layer);
  for (int i = Start + List->LayerCount(Group, Layer) - 1; i >= Start; --i) {
    auto* Paint = dynamic_cast<TMvkPaint*>(List->Item(i));
    if (Paint == nullptr || Paint->State == stDeleted) continue;
    if ((Paint->BrushStyle == bsClear) != Background) continue;
    DrawPaint(*Paint, Mode);
  }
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
