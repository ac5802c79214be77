/*
 * Chooses the kind a survey label is shown in, restyles a clone so the source label stays
 * unchanged, and checks that a parcel's point numbers all lead to finite positions.
 */
#include "core/SurveyLabels.h"

#include <cmath>

int SurveyLabelShownKind(int DisplayKind) { return DisplayKind >= 1 && DisplayKind <= 11 ? DisplayKind : 1; }

std::unique_ptr<TMvkText> RestyledLabel(const TMvkText& Label, int Kind, const TCharSet& KindStyle, uint8_t Fill) {
  if (Label.GetTextKind() == Kind && Label.FillBack == Fill) return nullptr;
  std::unique_ptr<TMvkData> Copy = Label.Clone();
  std::unique_ptr<TMvkText> Styled(static_cast<TMvkText*>(Copy.release()));
  Styled->LineType = Label.LineType;
  // A label already of this kind keeps its own colour and length; only the fill differs.
  if (Styled->GetTextKind() != Kind) {
    Styled->SetTextKind(static_cast<uint8_t>(Kind));
    Styled->Color = KindStyle.Color;
    Styled->FitToString(KindStyle.Width, KindStyle.Spacing);
  }
  Styled->FillBack = Fill;
  return Styled;
}

bool ParcelOutlineComplete(const TMvkKakuti& Parcel, const std::vector<std::unique_ptr<TMvkServey>>* SurveyPoints) {
  if (Parcel.Points.size() > MaxParcelOutlinePoints) return false;
  // A null list counts as empty, so any point number fails, while a parcel naming no points still
  // passes.
  const std::size_t Count = SurveyPoints == nullptr ? 0 : SurveyPoints->size();
  for (const int32_t Number : Parcel.Points) {
    if (Number < 0 || static_cast<std::size_t>(Number) >= Count || !(*SurveyPoints)[static_cast<std::size_t>(Number)]) {
      return false;
    }
    const TFPoint P = (*SurveyPoints)[static_cast<std::size_t>(Number)]->GetPos();
    if (!std::isfinite(P.X) || !std::isfinite(P.Y)) return false;
  }
  return true;
}
