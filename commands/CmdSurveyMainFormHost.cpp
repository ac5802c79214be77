/*
 * Carries out the survey command's requests on the main window. Point making, dialogs and parcel
 * registration are handed to the window's survey service, while the stored north direction, the
 * guide lines, the measurement records and the undo steps are handled through the form itself. The
 * records live in the form's Measure state: opening the stake-out panel resets them and later
 * stake-outs are appended, so the panel has to be opened first.
 */
#include "commands/CmdSurveyMainFormHost.h"

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "operations/ElementDecomposition.h"
#include "operations/TextBlocksGrid.h"
#include "operations/TextTools.h"
#include "platform/UiServices.h"

void TCmdSurveyMainFormHost::SurveyListDialog(int Mode, int Station, int BackSight) {
  Form.Services().Survey->SurveyListDialog(Mode, Station, BackSight);
}

int TCmdSurveyMainFormHost::MakeSurveyPoint(TFPoint P, const QString& Prefix) {
  return Form.Services().Survey->MakeSurveyPoint(P, Prefix);
}

bool TCmdSurveyMainFormHost::EditSurveyPoint(int Number, int Mode) {
  return Form.Services().Survey->EditSurveyPoint(Number, Mode);
}

void TCmdSurveyMainFormHost::SelectAllSurveyPoints(bool Select) {
  Form.Services().Survey->SelectAllSurveyPoints(Select);
}

bool TCmdSurveyMainFormHost::SelectSurveyPointsByName() { return Form.Services().Survey->SelectSurveyPointsByName(); }

bool TCmdSurveyMainFormHost::SelectSurveyPointsByAttribute() {
  return Form.Services().Survey->SelectSurveyPointsByAttribute();
}

bool TCmdSurveyMainFormHost::EditSurveyPointAttributes() {
  return Form.Services().Survey->EditSurveyPointAttributes();
}

float TCmdSurveyMainFormHost::SurveyAxisAngle() const { return Form.Current().SurveyAxisAngle; }

// The north direction is a setting of the drawing: changing it marks the
// drawing modified even when it has no points to move.
void TCmdSurveyMainFormHost::SetSurveyAxisAngle(float Degrees) {
  Form.Current().SurveyAxisAngle = Degrees;
  Form.SetModified(true);
  // The service is given no angle, so the new one has to be stored in the drawing's values before
  // this call.
  Form.Services().Survey->RepositionSurveyPoints();
}

void TCmdSurveyMainFormHost::ShowOriginGuide(TFPoint P, bool Shown) {
  const TGridSettings& G = Form.Current().Grid;
  const Extended Inv = Form.Current().InvScale;
  // The guide grid takes P divided by InvScale: with InvScale 0.5 a coordinate of 10 becomes 20.
  const TFPoint Full{static_cast<float>(P.X / Inv), static_cast<float>(P.Y / Inv)};
  // 2 puts the guide lines up, 1 takes them away.
  Form.CanvasP->BuildGuideGrid(Full, G.LineType, Shown ? 2 : 1, G.Color, G.PitchY, G.PitchX);
  Form.CanvasP->Invalidate();
}

// A traverse's table holds its own stake-outs only: the records start again
// after the lasting first entry.
void TCmdSurveyMainFormHost::ShowStakeOutPanel(int Station, int BackSight) {
  TMeasureState& M = Form.Measure;
  // Works from any earlier size: five old records shrink to one, an empty list grows to one, and
  // that entry is then blanked. The reset comes before the panel is shown, so it opens without the
  // previous traverse's records.
  M.MeasureValues.resize(1);
  M.MeasureValues.front() = TSurveyValue{};
  M.MeasureResult = TSurveyValue{};
  M.MeasureTotal = 0;
  M.StakeOutStation = Station;
  M.StakeOutBackSight = BackSight;
  Form.ShowInfoPanel(true);
  if (Form.InfoP) Form.InfoP->SetMode(3);
}

void TCmdSurveyMainFormHost::AddStakeOut(int Number, const QString& Name, Extended Distance, Extended Degrees) {
  TSurveyValue Record;
  // Point holds no position here: its X carries the survey point's number, which a float keeps
  // exact up to 16777216.
  Record.Point = TFPoint{static_cast<float>(Number), 0};
  Record.Name = Name;
  Record.Value1 = Distance;
  Record.Value2 = Degrees;
  // The newest record is kept twice, as the current result and at the end of the table. The panel
  // is told last, when both are in place.
  Form.Measure.MeasureResult = Record;
  Form.Measure.MeasureValues.push_back(Record);
  if (Form.InfoP) Form.InfoP->TaniChange();
}

void TCmdSurveyMainFormHost::CommitSurveyChange(const QString& Caption) {
  Form.CommitUndo(Caption);
  Form.CanvasP->Invalidate();
}

bool TCmdSurveyMainFormHost::SurveyMarksToEntities() {
  const TCurrentDocValues& C = Form.Current();
  // The masks keep both indexes within 0 to 15, so 17 reads entry 1. The lambda holds C by
  // reference and must not outlive this method.
  const TLayerFilter Pickable = [&C](int Group, int Layer) {
    return C.GroupPickable(Group) && C.LayerSearchable[Group & 15][Layer & 15] != 0;
  };
  std::array<int, 10> Made{};
  // On false the counters and the undo log stay untouched.
  if (!RunSurveyMarksToEntities(*Form.CanvasP, Pickable, Made)) return false;
  for (std::size_t Kind = 0; Kind < Made.size(); ++Kind) {
    // The position in Made is the element kind whose counter goes up.
    if (Made[Kind] != 0) Form.UpdateCounters(Made[Kind], static_cast<int>(Kind));
  }
  // Whatever one run makes goes into a single undo step.
  Form.CommitUndo(QStringLiteral("測点→マーク"));
  Form.CanvasP->Invalidate();
  return true;
}

// The service returns a count; zero is reported as nothing made.
bool TCmdSurveyMainFormHost::SurveyLabelsToTexts() { return Form.Services().Survey->SurveyLabelsToTexts() > 0; }

bool TCmdSurveyMainFormHost::RegisterParcel(const std::vector<int>& Numbers, int Index) {
  return Form.Services().Survey->RegisterParcel(Numbers, Index);
}

bool TCmdSurveyMainFormHost::ShowParcelAreaTable(int Index) { return Form.Services().Survey->ShowParcelAreaTable(Index); }

TGridTable TCmdSurveyMainFormHost::AreaTableToPaste() const {
  const TMvkStringGrid* Grid = Form.Services().Survey->ResultTableGrid();
  // Without a kept grid a default table goes back, which OfferAreaTable turns away by its Valid
  // test.
  return Grid != nullptr ? GridTableOf(*Grid) : TGridTable{};
}

TTextBlockStyle TCmdSurveyMainFormHost::AreaTableStyle(const TCommandState& S) const {
  TTextBlockStyle Style;
  Style.Kind = S.CurrentTextKind;
  Style.AnchorOffsets = Form.DrawingValues.TextAnchorOffsets;
  const int Anchor = Form.DrawingValues.TextAnchor;
  // The range is tested on the int before it is narrowed to a byte: 0 or 12 falls back to anchor
  // 1, and a value such as 258 cannot wrap round to a wrong anchor.
  Style.AnchorOffset = TextAnchorOffsetOf(static_cast<uint8_t>(Anchor >= 1 && Anchor <= 9 ? Anchor : 1),
                                          Style.AnchorOffsets);
  return Style;
}
