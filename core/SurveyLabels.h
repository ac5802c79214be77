#pragma once
// The labels of survey points and parcels as the drawing's survey display
// shows them, on the screen and on paper alike: each label in the text kind
// the display gives it (with that kind's colour, its length fitted to the
// kind's width and spacing) and with the display's background fill. The
// labels themselves keep what the survey commands gave them; a restyled
// copy is what is drawn.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/MvkCharSet.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"

// The text kind a label is shown in: a display kind outside 1..11 counts as 1.
int SurveyLabelShownKind(int DisplayKind);

// Label in text kind Kind (a shown kind) styled by KindStyle, with the
// background fill Fill; null when the label already looks so.
std::unique_ptr<TMvkText> RestyledLabel(const TMvkText& Label, int Kind, const TCharSet& KindStyle, uint8_t Fill);

// The most points of a parcel's outline that is drawn.
inline constexpr std::size_t MaxParcelOutlinePoints = 9999;

// True when every survey point the parcel names is there with a usable
// position and the outline has at most MaxParcelOutlinePoints: only such a
// parcel is drawn, with its labels, on the screen and on paper.
bool ParcelOutlineComplete(const TMvkKakuti& Parcel, const std::vector<std::unique_ptr<TMvkServey>>* SurveyPoints);

// The parcel's four labels in the order of the display's switches (name,
// land category, owner, area); absent ones are null.
template <class TParcel>
auto ParcelLabels(TParcel& Parcel) {
  return std::array{Parcel.NameLabel.get(), Parcel.CategoryLabel.get(), Parcel.OwnerLabel.get(),
                    Parcel.AreaLabel.get()};
}
