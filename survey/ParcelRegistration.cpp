/*
 * Makes parcels from point numbers, writes their four labels, and keeps existing parcels in step
 * when survey points are renumbered or disappear. The label numbers 0 to 3 tie the code together:
 * they index the style's kinds, the text arrays and LabelSlot alike, with 3 for the area. The two
 * functions that drop parcels share RemoveParcel, which either hands the parcel to the undo log or
 * erases it directly.
 */
#include "survey/ParcelRegistration.h"

#include <algorithm>
#include <limits>

#include "core/MvkConstructions.h"
#include "core/MvkNumbers.h"
#include "core/MvkServey.h"
#include "core/MvkUndoLog.h"
#include "platform/Cp932.h"
#include "survey/ParcelAreaTable.h"

namespace survey {

namespace {

// A kind without a character set gets a default one instead of reading past the span.
TCharSet SetOf(const TParcelLabelStyle& Style, int Label) {
  const uint8_t Kind = Style.Kinds[static_cast<std::size_t>(Label)];
  return Kind < Style.CharSets.size() ? Style.CharSets[Kind] : TCharSet{};
}

// A horizontal label whose text box is centred on Centre.
std::unique_ptr<TMvkText> CentredLabel(const TParcelLabelStyle& Style, int Label, const std::string& Text, TFPoint Centre) {
  // An empty text is measured as one blank so that the label still has a length, while the label
  // itself keeps the empty text. Set.Height counts tenths: 30 is a height of 3, which puts the
  // start 1.5 below the centre.
  const TCharSet Set = SetOf(Style, Label);
  const Extended Length = TextLength(Text.empty() ? " " : Text, Set.Width, Set.Spacing);
  const Extended Height = Set.Height / 10.0L;
  const TFPoint Start{static_cast<float>(Centre.X - Length / 2), static_cast<float>(Centre.Y - Height / 2)};
  const TFPoint End{static_cast<float>(Start.X + Length), Start.Y};
  auto T = std::make_unique<TMvkText>(Start, 0, Style.Kinds[static_cast<std::size_t>(Label)], Text, 0.0f, End, 0, 0, 0);
  T->Color = Set.Color;
  T->Anchor = 9;
  return T;
}

std::string AreaLabelText(Extended Area) { return mvk::QStringToCp932(ParcelAreaText(Area)); }

// Hands out the address of the owning pointer, so that MakeParcel can put a label in and
// RelabelParcel can see that one is missing. A number other than 0, 1 or 2 means the area label.
std::unique_ptr<TMvkText>* LabelSlot(TMvkKakuti& Parcel, int Label) {
  switch (Label) {
    case 0: return &Parcel.NameLabel;
    case 1: return &Parcel.CategoryLabel;
    case 2: return &Parcel.OwnerLabel;
    default: return &Parcel.AreaLabel;
  }
}

}  // namespace

const std::array<const char*, 35>& LandCategories() {
  // The count is part of the type here and in the header. An item taken out without lowering it
  // would leave a null pointer at the end.
  static const std::array<const char*, 35> Items{
      "宅地", "雑種地", "田", "畑", "山林", "保安林", "原野", "用悪水路", "公衆用道路", "墓地", "塩田", "鉱泉地",
      "池沼", "牧場", "境内地", "運河用地", "水道用地", "ため池", "堤", "井溝", "公園", "鉄道用地", "学校用地", "道路",
      "運河", "用悪水路", "堤防", "みぞ", "導水管", "送水管", "配水管", "鉄道線路", "軌道", "河川", "その他"};
  return Items;
}

// Repeated numbers are not filtered here; MakeParcel passes the list its parcel has accepted.
Extended CollectedArea(std::span<const int32_t> Numbers, std::span<const std::unique_ptr<TMvkServey>> Points) {
  std::vector<const TMvkServey*> Found;
  for (const int32_t N : Numbers) {
    if (N >= 0 && static_cast<std::size_t>(N) < Points.size() && Points[static_cast<std::size_t>(N)]) {
      Found.push_back(Points[static_cast<std::size_t>(N)].get());
    }
  }
  return SurveyPolygonArea(Found);
}

std::unique_ptr<TMvkKakuti> MakeParcel(std::span<const int32_t> Numbers,
                                       std::span<const std::unique_ptr<TMvkServey>> Points,
                                       const TParcelLabels& Labels, const TParcelLabelStyle& Style) {
  auto Parcel = std::make_unique<TMvkKakuti>();
  // The limits start reversed, so the first point sets all four. The upper ones need lowest(), as
  // min() is the smallest positive float and would spoil negative positions.
  float MinX = std::numeric_limits<float>::max(), MinY = MinX;
  float MaxX = std::numeric_limits<float>::lowest(), MaxY = MaxX;
  for (const int32_t N : Numbers) {
    if (N < 0 || static_cast<std::size_t>(N) >= Points.size() || !Points[static_cast<std::size_t>(N)]) continue;
    // A number the parcel does not take must not widen the box either.
    if (!Parcel->AddPoint(N)) continue;
    // The labels are placed by drawing positions, whereas the area comes from survey coordinates.
    const TFPoint P = Points[static_cast<std::size_t>(N)]->GetPos();
    MinX = std::min(MinX, P.X);
    MaxX = std::max(MaxX, P.X);
    MinY = std::min(MinY, P.Y);
    MaxY = std::max(MaxY, P.Y);
  }
  Parcel->Area = static_cast<double>(CollectedArea(Parcel->Points, Points));
  // Without points the limits still hold their extremes, so the origin is used.
  TFPoint At = Parcel->Points.empty() ? TFPoint{0, 0} : TFPoint{(MinX + MaxX) / 2, (MinY + MaxY) / 2};
  const std::string Texts[3] = {Labels.Name, Labels.Category, Labels.Owner};
  for (int Label = 0; Label < 3; ++Label) {
    *LabelSlot(*Parcel, Label) = CentredLabel(Style, Label, Texts[Label], At);
    // The name sits on the centre and the others hang below it. With heights of 30 and a centre at
    // Y 100 the labels are centred at 100, 97, 94 and 91.
    At.Y -= static_cast<float>(SetOf(Style, Label).Height / 10.0);
  }
  Parcel->AreaLabel = CentredLabel(Style, 3, AreaLabelText(Parcel->Area), At);
  return Parcel;
}

// The area text is written anew from the stored Area, without recomputing it from the points. A
// missing label stays missing.
void RelabelParcel(TMvkKakuti& Parcel, const TParcelLabels& Labels, const TParcelLabelStyle& Style) {
  const std::string Texts[4] = {Labels.Name, Labels.Category, Labels.Owner, AreaLabelText(Parcel.Area)};
  for (int Label = 0; Label < 4; ++Label) {
    std::unique_ptr<TMvkText>& Slot = *LabelSlot(Parcel, Label);
    if (!Slot) continue;
    const TCharSet Set = SetOf(Style, Label);
    Slot->Text = Texts[Label];
    // Must follow the new text, since the label is fitted to it.
    Slot->FitToString(Set.Width, Set.Spacing);
  }
}

namespace {

void RemoveParcel(std::vector<std::unique_ptr<TMvkKakuti>>& Parcels, std::size_t I, TMvkUndoLog* Log) {
  if (Log != nullptr) {
    Log->LogParcelChange(Parcels, Parcels[I].get(), ckDeleted);
  } else {
    Parcels.erase(Parcels.begin() + static_cast<std::ptrdiff_t>(I));
  }
}

}  // namespace

int RenumberParcels(std::vector<std::unique_ptr<TMvkKakuti>>& Parcels, std::span<const int32_t> Renumbering,
                    TMvkUndoLog* Log) {
  int Changed = 0;
  // Runs backwards so that a removal does not shift the parcels still to be visited.
  for (std::size_t i = Parcels.size(); i-- > 0;) {
    if (!Parcels[i]) continue;
    // The new numbers are worked out on a copy, which leaves the parcel intact for the comparison
    // and the log. With Renumbering {0, 1, 0, 2} a parcel {1, 3} becomes {1, 2}, while {1, 2, 3}
    // becomes {1, 0, 2} and is removed.
    std::vector<int32_t> Numbers = Parcels[i]->Points;
    for (int32_t& N : Numbers) {
      if (N > 0 && static_cast<std::size_t>(N) < Renumbering.size()) N = Renumbering[static_cast<std::size_t>(N)];
    }
    if (Numbers == Parcels[i]->Points) continue;
    ++Changed;
    if (std::find(Numbers.begin(), Numbers.end(), 0) != Numbers.end()) {
      RemoveParcel(Parcels, i, Log);
      continue;
    }
    // Logged before the numbers are replaced, while the parcel still names its old points.
    if (Log != nullptr) Log->LogParcelChange(Parcels, Parcels[i].get(), ckModified);
    Parcels[i]->Points = std::move(Numbers);
  }
  return Changed;
}

int RemoveParcelsWithoutPoints(std::vector<std::unique_ptr<TMvkKakuti>>& Parcels,
                               std::span<const std::unique_ptr<TMvkServey>> Points, TMvkUndoLog* Log) {
  // One missing point is enough to condemn a parcel. Empty slots and parcels without any points do
  // not count as missing.
  const auto Missing = [Points](const std::unique_ptr<TMvkKakuti>& Parcel) {
    return Parcel && std::any_of(Parcel->Points.begin(), Parcel->Points.end(), [Points](int32_t N) {
             return N < 0 || static_cast<std::size_t>(N) >= Points.size() || !Points[static_cast<std::size_t>(N)];
           });
  };
  int Removed = 0;
  for (std::size_t i = Parcels.size(); i-- > 0;) {
    if (!Missing(Parcels[i])) continue;
    ++Removed;
    RemoveParcel(Parcels, i, Log);
  }
  return Removed;
}

}  // namespace survey
