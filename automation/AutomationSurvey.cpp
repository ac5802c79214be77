/*
 * Reads and changes the survey points and parcels held by the canvas. Either list may be missing,
 * which is answered with 0, null, false or no action. A point's number is its slot in the list,
 * with slot 0 never handed out, whereas parcel numbers start at 1 and are shifted down by one.
 * Writing a point turns its survey coordinates into a paper position and keeps its four labels in
 * step with it. Redrawing after a deletion and marking the drawing as modified are left to the
 * caller.
 */
#include "automation/AutomationSurvey.h"

#include "core/MvkServey.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "survey/ParcelRegistration.h"
#include "survey/SurveyWindowPlacement.h"

namespace automation {

namespace {

TSurveyPointList* Points(const TMainForm& Form) {
  return Form.CanvasP != nullptr ? Form.CanvasP->SurveyPoints : nullptr;
}

TParcelList* Parcels(const TMainForm& Form) { return Form.CanvasP != nullptr ? Form.CanvasP->Parcels : nullptr; }

// Survey points are placed at the survey group's scale, as the survey
// commands place them; nothing is logged for undo.
survey::TSurveyPlacement Placement(TMainForm& Form, TSurveyPointList& List) {
  return survey::WindowSurveyPlacement(Form, List, nullptr);
}

// LineType carries the number of decimals of an elevation label; a missing label reads as 0.
int Decimals(const TMvkText* Label) { return Label != nullptr ? Label->LineType : 0; }

// Label Index gets Text: a new box when the text changed, else it moves by
// (DX, DY) with its point.
void Relabel(const survey::TSurveyPlacement& Place, TMvkServey& Point, TFPoint P, int Index,
             const std::string& Text, float DX, float DY) {
  auto& Label = Point.Labels[static_cast<std::size_t>(Index)];
  if (!Label || Label->Text != Text) {
    // The decimals are no part of the text, so they are carried over to the label that replaces
    // the old one.
    const uint8_t Digits = Label ? Label->LineType : 0;
    Label = survey::MakeSurveyLabel(Place.Labels, P, Index, Text);
    Label->LineType = Digits;
  } else if (DX != 0 || DY != 0) {
    survey::OffsetText(*Label, DX, DY);
  }
}

}  // namespace

int SurveyPointCount(const TMainForm& Form) {
  const TSurveyPointList* List = Points(Form);
  // Empty slots count too: a list grown to hold point 5 alone gives 6.
  return List != nullptr ? static_cast<int>(List->size()) : 0;
}

const TMvkServey* SurveyPoint(const TMainForm& Form, int Num) {
  const TSurveyPointList* List = Points(Form);
  // The last valid number is the size less one: 6 slots take the numbers 1 to 5.
  if (List == nullptr || Num < 1 || Num >= static_cast<int>(List->size())) return nullptr;
  return (*List)[static_cast<std::size_t>(Num)].get();
}

bool ReadSurveyPoint(const TMainForm& Form, int Num, TSurveyPointValues& V) {
  const TMvkServey* Point = SurveyPoint(Form, Num);
  // V keeps what it held when there is no such point.
  if (Point == nullptr) return false;
  V.Name = LabelText(Point->Labels[1].get());
  V.X = Point->SurveyX;
  V.Y = Point->SurveyY;
  V.H = Point->Elevation;
  V.ProtMark = Point->Symbol;
  V.ServeyType = Point->PointKind;
  // SymbolSize is kept in tenths: 25 reads as 2.5.
  V.MarkSize = Point->SymbolSize / 10.0;
  V.ServeySign = LabelText(Point->Labels[3].get());
  V.Memo = mvk::Cp932ToQString(Point->Name);
  V.HKeta = Decimals(Point->Labels[2].get());
  return true;
}

bool WriteSurveyPoint(TMainForm& Form, int Num, const TSurveyPointValues& V) {
  TSurveyPointList* List = Points(Form);
  if (List == nullptr || Num < 1) return false;
  const survey::TSurveyPlacement Place = Placement(Form, *List);
  if (!survey::SurveyPointOnPaper(Place.Frame, V.X, V.Y)) return false;
  // Grown only after the paper check, so a refused point leaves no slots behind. Numbers skipped
  // on the way become empty slots: writing point 5 to a list of 2 makes 6 slots, with 2 to 4
  // empty.
  if (static_cast<int>(List->size()) <= Num) List->resize(static_cast<std::size_t>(Num) + 1);
  const TFPoint P = survey::SurveyToPaper(Place.Frame, V.X, V.Y);
  const auto Size = static_cast<uint8_t>(std::lrint(V.MarkSize * 10.0));
  const std::string Memo = mvk::Cp932Truncate(mvk::QStringToCp932(V.Memo), 255);
  // The place in this array is the label's index: 0 number, 1 name, 2 elevation, 3 sign.
  const std::array<std::string, 4> Texts{
      std::to_string(Num), mvk::Cp932Truncate(mvk::QStringToCp932(V.Name), 255),
      survey::ElevationText(static_cast<float>(V.H), V.HKeta), mvk::Cp932Truncate(mvk::QStringToCp932(V.ServeySign), 255)};
  auto& Slot = (*List)[static_cast<std::size_t>(Num)];
  if (!Slot) {
    Slot = std::make_unique<TMvkServey>(P, Memo, static_cast<uint8_t>(V.ServeyType), Size,
                                        static_cast<uint8_t>(V.ProtMark), static_cast<float>(V.H), V.Y, V.X, 0, 0, 0);
    for (int i = 0; i < 4; ++i) Slot->Labels[static_cast<std::size_t>(i)] = survey::MakeSurveyLabel(Place.Labels, P, i, Texts[static_cast<std::size_t>(i)]);
    Slot->Labels[2]->LineType = static_cast<uint8_t>(V.HKeta);
  } else {
    TMvkServey& Point = *Slot;
    // Read before SetPos overwrites it, as the labels move by the difference between the two
    // positions.
    const TFPoint Old = Point.GetPos();
    // Labels shift only when the survey coordinates themselves change; writing the same X and Y
    // again leaves their offset at 0.
    const bool Moved = Point.SurveyX != V.X || Point.SurveyY != V.Y;
    Point.SurveyX = V.X;
    Point.SurveyY = V.Y;
    Point.Elevation = static_cast<float>(V.H);
    Point.Name = Memo;
    Point.Symbol = static_cast<uint8_t>(V.ProtMark);
    Point.SymbolSize = Size;
    Point.PointKind = static_cast<uint8_t>(V.ServeyType);
    Point.SetPos(P);
    const float DX = Moved ? P.X - Old.X : 0.0f;
    const float DY = Moved ? P.Y - Old.Y : 0.0f;
    // The number label keeps its text.
    if (Point.Labels[0] && (DX != 0 || DY != 0)) survey::OffsetText(*Point.Labels[0], DX, DY);
    for (int i = 1; i < 4; ++i) Relabel(Place, Point, P, i, Texts[static_cast<std::size_t>(i)], DX, DY);
    // Set after Relabel, which gives a rebuilt label the old number of decimals.
    Point.Labels[2]->LineType = static_cast<uint8_t>(V.HKeta);
  }
  Form.CanvasP->DrawSurveyPoint(*Slot, dmNormal);
  return true;
}

bool DeleteSurveyPoint(TMainForm& Form, int Num) {
  TSurveyPointList* List = Points(Form);
  // A slot inside the list that is already empty passes this test and still gives true.
  if (List == nullptr || Num < 1 || Num >= static_cast<int>(List->size())) return false;
  (*List)[static_cast<std::size_t>(Num)].reset();
  // The slot is emptied first, so that the parcels are judged by a list in which the point is
  // already missing.
  if (TParcelList* Lots = Parcels(Form)) survey::RemoveParcelsWithoutPoints(*Lots, *List, nullptr);
  return true;
}

bool ClearSurveyPoints(TMainForm& Form) {
  TSurveyPointList* List = Points(Form);
  TParcelList* Lots = Parcels(Form);
  // Must be asked before the clearing, which empties what it looks at.
  const bool Held = (List != nullptr && !List->empty()) || (Lots != nullptr && !Lots->empty());
  if (List != nullptr) List->clear();
  if (Lots != nullptr && List != nullptr) survey::RemoveParcelsWithoutPoints(*Lots, *List, nullptr);
  return Held;
}

void RepositionSurveyPoints(TMainForm& Form) {
  TSurveyPointList* List = Points(Form);
  if (List == nullptr) return;
  survey::TSurveyPlacement Place = Placement(Form, *List);
  survey::RepositionSurveyPoints(Place);
  Form.CanvasP->Invalidate();
}

int ParcelCount(const TMainForm& Form) {
  const TParcelList* List = Parcels(Form);
  return List != nullptr ? static_cast<int>(List->size()) : 0;
}

TMvkKakuti* Parcel(TMainForm& Form, int Num) {
  TParcelList* List = Parcels(Form);
  // The size itself is a valid number here, unlike for points: 3 parcels take 1 to 3, at the
  // indexes 0 to 2.
  if (List == nullptr || Num < 1 || Num > static_cast<int>(List->size())) return nullptr;
  return (*List)[static_cast<std::size_t>(Num - 1)].get();
}

void DeleteParcel(TMainForm& Form, int Num) {
  TParcelList* List = Parcels(Form);
  if (List == nullptr || Num < 1 || Num > static_cast<int>(List->size())) return;
  // Erasing closes the gap, so later parcels move down by one number, and a pointer obtained from
  // Parcel for this one is dead. Deleting parcels 2 and 3 in turn means asking for number 2 twice.
  List->erase(List->begin() + (Num - 1));
}

QString LabelText(const TMvkText* Label) { return Label != nullptr ? mvk::Cp932ToQString(Label->Text) : QString(); }

}  // namespace automation
