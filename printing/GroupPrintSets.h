#pragma once
// The group print sets as the group print dialog edits them: sixteen group
// rows and the list of sets, a set being one group or a named team of
// groups. A group row counts the sets that use it; a group used by no set
// may be added once as a single set, while a team may take groups that are
// used already.

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TGroupPrintSetData {
  std::array<int16_t, 18> Masks{};  // 0..15 the sets (bit g = group g)
  std::array<std::string, 16> Names;  // CP932
  int32_t Count = 0;
};

class TGroupPrintSetList {
 public:
  struct TGroupRow {
    QString Caption;
    int Uses = 0;  // sets using the group (the "used" mark when above 0)
  };
  struct TSetRow {
    QString Caption;
    std::string Groups;  // the members' labels "0".."F", in order
    bool Team = false;
  };

  // The group rows from the group names (an empty one reads "グループ" and
  // the group's label) and one set row per stored set that has a member.
  void Load(const std::array<std::string, 16>& GroupNames, const TGroupPrintSetData& Data);
  // Each selected group not used yet becomes a single set at the top.
  void Go(const std::vector<int>& SelectedGroups);
  // Two or more selected groups: one team at the top, captioned with the
  // labels joined by "+"; returns its row (0) for the caption to be edited,
  // or -1 when it acted as Go.
  int Team(const std::vector<int>& SelectedGroups);
  // Removes the selected set rows; their groups lose one use each.
  void Back(std::vector<int> SelectedSets);
  // Only teams are renamed.
  bool CanRename(int Set) const;
  void Rename(int Set, const QString& Caption);
  // The sets in list order into Data: masks cleared and refilled, names of
  // the sets written, names beyond the count left as they were.
  void Store(TGroupPrintSetData& Data) const;

  std::array<TGroupRow, 16> Groups;
  std::vector<TSetRow> Sets;

  static char Label(int Group);
  static int GroupOfLabel(char Label);
};
