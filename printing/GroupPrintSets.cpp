/*
 * Keeps two linked views of the group printing choice: sixteen group rows, each counting the sets
 * that contain it, and the ordered list of sets. Load builds both from the stored bit masks; Go,
 * Team and Back then change rows and counts together, so that the counts keep matching the sets;
 * Store turns the list back into masks. Members are label characters while being edited and bits
 * in the stored form.
 */
#include "printing/GroupPrintSets.h"

#include <algorithm>

#include "platform/Cp932.h"

char TGroupPrintSetList::Label(int Group) { return "0123456789ABCDEF"[Group & 15]; }

// Inverse of Label that also takes lower case. Any other character gives -1, which callers test
// before using the result as an index.
int TGroupPrintSetList::GroupOfLabel(char L) {
  if (L >= '0' && L <= '9') return L - '0';
  if (L >= 'A' && L <= 'F') return L - 'A' + 10;
  if (L >= 'a' && L <= 'f') return L - 'a' + 10;
  return -1;
}

void TGroupPrintSetList::Load(const std::array<std::string, 16>& GroupNames, const TGroupPrintSetData& Data) {
  for (int g = 0; g < 16; ++g) {
    const QString Name = mvk::Cp932ToQString(GroupNames[static_cast<std::size_t>(g)]);
    Groups[g] = TGroupRow{Name.isEmpty() ? QStringLiteral("グループ") + QChar::fromLatin1(Label(g)) : Name, 0};
  }
  Sets.clear();
  for (int j = 0; j < 16; ++j) {
    // The stored mask is signed, and the cast keeps group 15 an ordinary bit: -32768 becomes
    // 0x8000, a set with the one label F.
    const auto Mask = static_cast<uint16_t>(Data.Masks[static_cast<std::size_t>(j)]);
    TSetRow Row;
    for (int g = 0; g < 16; ++g) {
      if ((Mask & (1u << g)) == 0) continue;
      Row.Groups += Label(g);
      ++Groups[g].Uses;
    }
    // Sets without a member are dropped, so later rows can stand at a lower index than their
    // stored slot.
    if (Row.Groups.empty()) continue;
    Row.Caption = mvk::Cp932ToQString(Data.Names[static_cast<std::size_t>(j)]);
    Row.Team = Row.Groups.size() >= 2;
    Sets.push_back(Row);
  }
}

void TGroupPrintSetList::Go(const std::vector<int>& SelectedGroups) {
  for (int g : SelectedGroups) {
    // The count also catches a group repeated in the selection, since its first insertion raised
    // Uses to 1.
    if (g < 0 || g > 15 || Groups[g].Uses > 0) continue;
    // Inserting at the front reverses the order: selecting 2 and then 5 lists 5 above 2.
    Sets.insert(Sets.begin(), TSetRow{Groups[g].Caption, std::string(1, Label(g)), false});
    ++Groups[g].Uses;
  }
}

int TGroupPrintSetList::Team(const std::vector<int>& SelectedGroups) {
  std::vector<int> Members;
  for (int g : SelectedGroups) {
    // A repeated group is taken once, so that the team raises its count by one.
    if (g >= 0 && g <= 15 && std::find(Members.begin(), Members.end(), g) == Members.end()) Members.push_back(g);
  }
  if (Members.size() <= 1) {
    Go(Members);
    return -1;
  }
  TSetRow Row;
  Row.Team = true;
  for (int g : Members) {
    if (!Row.Caption.isEmpty()) Row.Caption += QLatin1Char('+');
    Row.Caption += QChar::fromLatin1(Label(g));
    Row.Groups += Label(g);
    ++Groups[g].Uses;
  }
  Sets.insert(Sets.begin(), Row);
  return 0;
}

void TGroupPrintSetList::Back(std::vector<int> SelectedSets) {
  // Descending order keeps the smaller indexes valid while rows are erased, and puts duplicates
  // side by side for unique.
  std::sort(SelectedSets.rbegin(), SelectedSets.rend());
  SelectedSets.erase(std::unique(SelectedSets.begin(), SelectedSets.end()), SelectedSets.end());
  for (int s : SelectedSets) {
    if (s < 0 || s >= static_cast<int>(Sets.size())) continue;
    for (char L : Sets[static_cast<std::size_t>(s)].Groups) {
      const int g = GroupOfLabel(L);
      if (g >= 0 && Groups[g].Uses > 0) --Groups[g].Uses;
    }
    Sets.erase(Sets.begin() + s);
  }
}

bool TGroupPrintSetList::CanRename(int Set) const {
  return Set >= 0 && Set < static_cast<int>(Sets.size()) && Sets[static_cast<std::size_t>(Set)].Team;
}

void TGroupPrintSetList::Rename(int Set, const QString& Caption) {
  if (CanRename(Set)) Sets[static_cast<std::size_t>(Set)].Caption = Caption;
}

void TGroupPrintSetList::Store(TGroupPrintSetData& Data) const {
  const int N = std::min<int>(static_cast<int>(Sets.size()), 16);
  Data.Count = N;
  // Slots 16 and 17 stay untouched, because TPrintCommand::SaveGroups keeps the group states
  // there.
  for (int j = 0; j < 16; ++j) Data.Masks[static_cast<std::size_t>(j)] = 0;
  for (int v = 0; v < N; ++v) {
    const TSetRow& Row = Sets[static_cast<std::size_t>(v)];
    Data.Names[static_cast<std::size_t>(v)] = mvk::Cp932Truncate(mvk::QStringToCp932(Row.Caption), 255);
    uint16_t Mask = 0;
    for (char L : Row.Groups) {
      const int g = GroupOfLabel(L);
      if (g >= 0) Mask = static_cast<uint16_t>(Mask | (1u << g));
    }
    Data.Masks[static_cast<std::size_t>(v)] = static_cast<int16_t>(Mask);
  }
}
