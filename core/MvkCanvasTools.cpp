// The canvas's undo methods, the tools for points, arrows and lines, and
// RemoveLast.

#include "core/MvkCanvasTools.h"

#include <QtGlobal>
#include <algorithm>

#include "core/MvkNumbers.h"
#include "core/MvkShapeCheck.h"

TMvkCanvasTools::TMvkCanvasTools() = default;

TMvkCanvasTools::~TMvkCanvasTools() = default;

// ---- undo ----

bool TMvkCanvasTools::CloseUndoStep(const std::string& Label, bool EvenEmpty) {
  return UndoList->CloseUndoStep(Label, EvenEmpty);
}

bool TMvkCanvasTools::Undo(int (&Counts)[10], std::string& Caption, bool Deselect) {
  return UndoList->Undo(Counts, Caption, Deselect);
}

bool TMvkCanvasTools::Redo(int (&Counts)[10], std::string& Caption) {
  return UndoList->Redo(Counts, Caption);
}

void TMvkCanvasTools::RememberSelection(bool LastStep) { UndoList->RememberSelection(LastStep); }

void TMvkCanvasTools::SelectLastStep() { UndoList->SelectLastStep(); }

// ---- shared ----

void TMvkCanvasTools::SetToolPen(int Mode) {
  Canvas.Pen.Mode = Mode == dmXorPreview ? pmNotXor : pmCopy;
  Canvas.Pen.Style = LineTypeToPenStyle(CurLineType);
  Canvas.Pen.Width = 1;
  Canvas.Brush.Style = bsClear;
  if (Mode == dmCommit) {
    Canvas.Pen.Color = ScreenColor(CurColor);
  } else if (Mode == dmErase) {
    Canvas.Pen.Color = Colors[0];
  }
}

bool TMvkCanvasTools::AdmitNew(const TMvkData& Data, uint8_t ListKind) {
  if (MakesShape(Data)) return true;
  ++RefusedNew;
#ifndef NDEBUG
  // Every door checks its numbers before it makes an entity; one that
  // reaches here is a door that forgot.
  TFPoint End;
  Data.GetEndPos(End);
  qWarning("InsertNew: refused an entity of list %d that makes no shape (%g, %g - %g, %g)", ListKind,
           static_cast<double>(Data.Pos.X), static_cast<double>(Data.Pos.Y), static_cast<double>(End.X),
           static_cast<double>(End.Y));
#else
  (void)ListKind;
#endif
  return false;
}

int TMvkCanvasTools::IndexOf(const TMvkList& List, const TMvkData* Data) {
  if (Data == nullptr) return -1;
  const int Start = List.LayerStart(Data->LayerGroup, Data->Layer);
  const int End = Start + List.LayerCount(Data->LayerGroup, Data->Layer);
  for (int i = Start; i < End; ++i) {
    if (List.Item(i) == Data) return i;
  }
  for (int i = 0; i < List.Count(); ++i) {
    if (List.Item(i) == Data) return i;
  }
  return -1;
}

// ---- RemoveLast ----

void TMvkCanvasTools::RemoveLastSurveyPoint() {
  if (SurveyPoints == nullptr || SurveyPoints->empty()) return;
  if (TMvkServey* Last = SurveyPoints->back().get()) DrawData(*Last, dmErase);
  SurveyPoints->pop_back();
}

void TMvkCanvasTools::EraseForRemoval(TMvkData& Data, int ListKind) {
  Canvas.Pen.Mode = pmCopy;
  if (ListKind == lkAuxPoints) {
    // A disc in the background covers the mark of an auxiliary point.
    QPoint Pixel;
    if (WorldToScreenChecked(Data.GetPos(), Pixel)) DrawDotMark(Pixel, 2, Colors[0]);
    if (auto* Dot = dynamic_cast<TMvkDot*>(&Data)) DrawDot(*Dot, dmErase);
  } else {
    DrawData(Data, dmErase);
  }
}

void TMvkCanvasTools::RemoveLast(int ListKind) {
  if (ListKind == SurveyPointListKind) {
    RemoveLastSurveyPoint();
    return;
  }
  if (ListKind < 0 || ListKind >= static_cast<int>(DocLists.size())) return;
  TMvkList* List = DocLists[ListKind];
  if (List == nullptr) return;
  // The entity is held by its address from here on: indices move whenever
  // something else comes or goes.
  TMvkData* Target = List->CurrentItem();
  if (Target == nullptr) return;
  if (ErasedList != nullptr) {
    // An entity has one owner: should the erased list name it too, it lets
    // go of it without freeing it.
    auto It = std::find_if(ErasedList->begin(), ErasedList->end(),
                           [Target](const auto& E) { return E.get() == Target; });
    if (It != ErasedList->end()) {
      (void)It->release();
      ErasedList->erase(It);
    }
  }
  const bool Repaint = ListKind == lkPaints || ListKind == lkImages || ListKind == lkObjects;
  if (!Repaint) {
    EraseForRemoval(*Target, ListKind);
    // The erase took its neighbours' pixels too.
    ShownChanged(*Target);
  }
  std::unique_ptr<TMvkData> Taken = List->Extract(IndexOf(*List, Target));
  if (!Taken) return;
  // Withdrawn pending changes free nothing of the log; otherwise a closed
  // step still names the entity, so the log takes it over as a deletion.
  if (!UndoList->WithdrawPendingAddition(Target)) {
    UndoList->LogChange(std::move(Taken), ckDeleted, static_cast<uint8_t>(ListKind));
  }
  Taken.reset();
  if (Repaint) Invalidate();
}

// ---- points, arrows, lines ----

void TMvkCanvasTools::PointTool(TFPoint P, uint8_t Colour, uint8_t SubKind, int Mode) {
  SetToolPen(Mode);
  QPoint Pixel;
  if (WorldToScreenChecked(P, Pixel)) {
    if (Colour == 9) {
      DrawAuxMark(Pixel, Mode);
    } else {
      DrawDotMark(Pixel, DotRadius, Mode == dmErase ? Colors[0] : ScreenColor(Colour));
    }
  }
  if (Mode != dmCommit) return;
  auto Dot = std::make_unique<TMvkDot>(P, 0, Colour, stNormal, CurLayer, CurGroup);
  Dot->SetSubKind(SubKind);
  InsertNew(std::move(Dot), Colour == 9 ? lkAuxPoints : lkDots);
}

TMvkArrow* TMvkCanvasTools::ArrowTool(TFPoint P, int Mode, float Direction, float Spread,
                                      float Length) {
  if (Mode != dmCommit) return nullptr;
  TMvkArrow* Arrow = InsertNew(std::make_unique<TMvkArrow>(P, Direction, Spread, Length, CurColor,
                                                           stNormal, CurLayer, CurGroup),
                               lkDots);
  if (Arrow == nullptr) return nullptr;
  SetToolPen(dmCommit);
  Canvas.Pen.Style = psSolid;
  DrawArrow(*Arrow, dmNormal);
  return Arrow;
}

TMvkLine* TMvkCanvasTools::LineTool(TFPoint P1, TFPoint P2, uint8_t SubKind, int Mode) {
  SetToolPen(Mode);
  TMvkLine* Made = nullptr;
  if (Mode == dmCommit) {
    auto Line =
        std::make_unique<TMvkLine>(P1, 0, P2, CurLineType, CurColor, stNormal, CurLayer, CurGroup);
    Line->SetSubKind(SubKind);
    Made = InsertNew(std::move(Line), lkLines);
    // What was refused is not shown either.
    if (Made == nullptr) return nullptr;
  }
  DrawSegment(P1, P2, Mode);
  return Made;
}
