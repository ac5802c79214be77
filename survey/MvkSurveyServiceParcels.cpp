// The survey service's parcels and labels: registration and relabelling of
// a parcel, its area table, and the survey labels copied into texts.

#include "core/MvkServey.h"
#include "core/MvkUndoLog.h"
#include "core/canvas/MvkCanvas.h"
#include "dialoglib/MvkStringGrid.h"
#include "mainwindow/MorvekMain.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/KakutiDlg.h"
#include "survey/KyuSekiHyoDlg.h"
#include "survey/MvkSurveyService.h"
#include "survey/ParcelAreaTable.h"
#include "survey/ParcelRegistration.h"
#include "survey/SurveyGridDlg.h"
#include "survey/SurveyLabelTexts.h"

namespace {

// Looks a parcel up by its list index. A missing canvas or list, an index outside the list (-1
// included) and an empty slot all give null, so callers need one test. The canvas keeps ownership.
TMvkKakuti* ParcelOf(TMvkCanvas* Canvas, int Index) {
  if (Canvas == nullptr || Canvas->Parcels == nullptr || Index < 0 ||
      Index >= static_cast<int>(Canvas->Parcels->size())) {
    return nullptr;
  }
  return (*Canvas->Parcels)[static_cast<std::size_t>(Index)].get();
}

// A parcel may lack a label; the dialog then gets an empty text for it.
std::string LabelText(const std::unique_ptr<TMvkText>& Label) { return Label ? Label->Text : std::string(); }

}  // namespace

int TMvkSurveyService::SurveyLabelsToTexts() {
  TMvkCanvas* Canvas = Form.CanvasP;
  if (Canvas == nullptr) return 0;
  const int Count = survey::SurveyLabelsToTexts(*Canvas);
  if (Count > 0) Form.UpdateCounters(Count, lkTexts);
  Commit(QStringLiteral("測点→文字"));
  return Count;
}

bool TMvkSurveyService::ShowParcelAreaTable(int Index) {
  TMvkCanvas* Canvas = Form.CanvasP;
  const TMvkKakuti* Parcel = ParcelOf(Canvas, Index);
  if (Parcel == nullptr || Canvas->SurveyPoints == nullptr) return false;
  // The options are asked for only while no pattern dialog exists. The dialog is kept for its
  // Options(), so later calls go straight to the table.
  if (!PatternDlg) {
    PatternDlg = std::make_unique<survey::TKyuSekiHyoDlg>(&Form);
    if (mvk::Ui().ShowModal(PatternDlg.get()) != mvk::mrOk) return false;
  }
  SurveyGridDlg = std::make_unique<survey::TSurveyGridDlg>(&Form);
  SurveyGridDlg->FillParcelAreaTable(survey::BuildParcelAreaTable(*Parcel, *Canvas->SurveyPoints, PatternDlg->Options()));
  return ShowResultTable();
}

// A negative Index registers a new parcel through Numbers. Otherwise the parcel at Index gets new
// label texts and Numbers goes unused: its points and its area stay as they are.
bool TMvkSurveyService::RegisterParcel(const std::vector<int>& Numbers, int Index) {
  TMvkCanvas* Canvas = Form.CanvasP;
  if (Canvas == nullptr || Canvas->Parcels == nullptr || Canvas->SurveyPoints == nullptr) return false;
  TMvkKakuti* Parcel = ParcelOf(Canvas, Index);
  // An index that names nothing must stop here, since a null Parcel is taken below as the request
  // for a new one.
  if (Index >= 0 && Parcel == nullptr) return false;
  const std::vector<int32_t> Collected(Numbers.begin(), Numbers.end());
  survey::TKakutiDlg Dlg(&Form);
  if (Parcel != nullptr) {
    Dlg.SetLabels({LabelText(Parcel->NameLabel), LabelText(Parcel->CategoryLabel), LabelText(Parcel->OwnerLabel)});
    Dlg.SetArea(Parcel->Area);
  } else {
    Dlg.SetArea(survey::CollectedArea(Collected, *Canvas->SurveyPoints));
  }
  // Nothing in the drawing has changed up to here, so a cancel has nothing to undo.
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return false;
  const survey::TParcelLabelStyle Style{Canvas->ParcelLabelKind, Canvas->CharSets};
  if (Parcel != nullptr) {
    // Logged while the parcel still holds its old texts. A new parcel is logged the other way
    // round, once it is in the list, because its pointer is taken from there.
    if (Canvas->UndoList) Canvas->UndoList->LogParcelChange(*Canvas->Parcels, Parcel, ckModified);
    survey::RelabelParcel(*Parcel, Dlg.Labels(), Style);
    Commit(QStringLiteral("画地変形"));
    return true;
  }
  Canvas->Parcels->push_back(survey::MakeParcel(Collected, *Canvas->SurveyPoints, Dlg.Labels(), Style));
  if (Canvas->UndoList) Canvas->UndoList->LogParcelChange(*Canvas->Parcels, Canvas->Parcels->back().get(), ckAdded);
  for (const int Number : Numbers) {
    // MakeParcel leaves out numbers without a point but does not alter Numbers, so they are
    // checked again before the redraw.
    if (Number > 0 && Number < static_cast<int>(Canvas->SurveyPoints->size())) {
      if (TMvkServey* Point = (*Canvas->SurveyPoints)[static_cast<std::size_t>(Number)].get()) Redraw(*Point, stNormal);
    }
  }
  Commit(QStringLiteral("画地登録"));
  return true;
}
