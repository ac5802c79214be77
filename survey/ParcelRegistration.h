#pragma once
// Parcel registration ("画地登録"): a parcel made from the survey points the
// user collected, with its four labels (name, land category, owner, area)
// stacked at the centre of the points, and the relabelling of a parcel.

#include <QString>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/MvkCharSet.h"
#include "core/MvkTypes.h"

class TMvkKakuti;
class TMvkServey;
class TMvkUndoLog;

namespace survey {

// The three labels the user types (CP932).
struct TParcelLabels {
  std::string Name, Category, Owner;
};

// How parcel labels look: the text kind of each label and the kinds' sizes.
struct TParcelLabelStyle {
  std::array<uint8_t, 4> Kinds{1, 1, 1, 1};
  std::span<const TCharSet> CharSets;
};

// The land categories the dialog offers, in its order.
const std::array<const char*, 35>& LandCategories();

// The shoelace area of the points numbered Numbers (0 for fewer than three,
// numbers naming no point skipped).
Extended CollectedArea(std::span<const int32_t> Numbers, std::span<const std::unique_ptr<TMvkServey>> Points);

// A parcel through Numbers in order (a repeated number once; numbers naming
// no point left out), its area from the survey coordinates and its labels
// centred on the points' drawing positions, one under the other.
std::unique_ptr<TMvkKakuti> MakeParcel(std::span<const int32_t> Numbers,
                                       std::span<const std::unique_ptr<TMvkServey>> Points,
                                       const TParcelLabels& Labels, const TParcelLabelStyle& Style);

// New texts for the first three labels and the area label from the kept
// area; each label keeps its start, its end fits the new text.
void RelabelParcel(TMvkKakuti& Parcel, const TParcelLabels& Labels, const TParcelLabelStyle& Style);

// Parcels follow their points to new numbers: Renumbering[n] is the new
// number of point n, 0 when the point went (numbers beyond it stay). A
// parcel that names a point that went is removed; the others name their
// points anew. Each change is logged when Log is given; returns how many
// parcels changed or went.
int RenumberParcels(std::vector<std::unique_ptr<TMvkKakuti>>& Parcels, std::span<const int32_t> Renumbering,
                    TMvkUndoLog* Log);

// Removes the parcels that name a point the list no longer holds, each as
// a logged deletion when Log is given; returns how many went.
int RemoveParcelsWithoutPoints(std::vector<std::unique_ptr<TMvkKakuti>>& Parcels,
                               std::span<const std::unique_ptr<TMvkServey>> Points, TMvkUndoLog* Log);

}  // namespace survey
