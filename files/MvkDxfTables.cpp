// The TABLES section: the layers (names, colours, off or frozen, line
// types), and the text styles that write vertically.
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/MvkDxfColours.h"
#include "files/MvkDxfReader.h"
#include "files/MvkDxfSections.h"

namespace {

constexpr int32_t StyleVertical = 4;  // text style flag: vertical writing

enum class TTable { None, Layer, Style, Other };

// The STYLE entry being read, and in a file of this program the text
// kind it carries.
struct TStyleEntry {
  bool Open = false;
  std::string_view Name;
  int32_t Flags = 0;
  bool InOwn = false;
  bool KindTag = false;
  std::vector<TDxfPair> Values;  // after the tag

  void Close(TDxfReadState& State) {
    if (Open && (Flags & StyleVertical)) State.DeclareVerticalStyle(Name);
    if (Open && KindTag) TakeKind(State);
    *this = TStyleEntry{};
  }
  // True when Pair belonged to the entry.
  bool Take(const TDxfPair& P, TDxfReadState& State) {
    if (!Open) return false;
    if (P.Code == 2) {
      Name = P.Value;
    } else if (P.Code == 70) {
      Flags = State.Integer(P);
    } else if (P.Code == 1001) {
      InOwn = State.Own && DxfSameName(P.Value, DxfOwnApp);
    } else if (InOwn && P.Code >= 1000) {
      if (!KindTag && Values.empty() && P.Code == 1000) {
        KindTag = P.Value == DxfOwnKindTag;
      } else if (KindTag && Values.size() < 6) {
        Values.push_back(P);
      }
    }
    return true;
  }

 private:
  // The kind, its pen, height, width, spacing (integers) and font name;
  // values the drawing cannot hold leave the kind as the read finds it.
  void TakeKind(TDxfReadState& State) {
    if (Values.size() != 6 || Values[5].Code != 1000) return;
    int32_t V[5];
    for (std::size_t i = 0; i < 5; ++i) {
      const auto N = DxfToInt(Values[i].Value);
      if (!N || Values[i].Code < 1070 || Values[i].Code > 1071) return;
      V[i] = *N;
    }
    State.TakeKindTable(V[0], V[1], V[2], V[3], V[4], Values[5].Value);
  }
};

constexpr int32_t LayerFrozen = 1;  // layer flag: frozen
constexpr int32_t LayerLocked = 4;  // layer flag: locked, shown but not to be edited
// Ten patterns of a caption and their state strings.
constexpr std::size_t MaxPatternStrings = 10 * (1 + DxfStateStringCount);

// The LAYER entry being read.
struct TLayerEntry {
  bool Open = false;
  bool Named = false;
  std::string_view Name;
  TDxfReadState::TLayerDef Def;
  int32_t TrueColour = -1;
  // This program's extended data: its group's name and scale (and on the
  // first layer the states, the memo and the registered layer-state
  // patterns).
  bool InOwn = false;
  int OwnField = 0;
  bool GroupTag = false;
  TDxfReadState::TOwnGroup Group;
  std::vector<std::string_view> Strings;  // after the group's name
  // Between braces: the registered layer-state patterns.
  bool InPatterns = false;
  std::vector<std::string_view> Patterns;

  // The strings after the group's name: the states, then the memo; a file
  // of an earlier writer has only the memo.
  void TakeStrings(TDxfReadState& State) {
    if (!Patterns.empty() && !State.HasPatterns) {
      State.HasPatterns = true;
      State.PatternStrings = std::move(Patterns);
    }
    if (State.HasMemo || State.HasStates || Strings.empty()) return;
    std::size_t Memo = 0;
    if (Strings.size() >= DxfStateStringCount) {
      const std::vector<std::string_view> States(Strings.begin(), Strings.begin() + DxfStateStringCount);
      State.HasStates = ParseDxfStateStrings(States, State.GroupStates, State.LayerStates);
      Memo = DxfStateStringCount;
    }
    if (Memo < Strings.size()) {
      State.Memo = Strings[Memo];
      State.HasMemo = true;
    }
  }

  void Close(TDxfReadState& State) {
    if (Open && Named && GroupTag) TakeStrings(State);
    if (TrueColour >= 0) {
      bool Exact = false;
      Def.Colour = DxfNearestIndexedColour(static_cast<uint32_t>(TrueColour), Exact);
      Def.ColourApproximate = !Exact;
    }
    // A layer of this program's own naming keeps its group and layer, and
    // its group its name and scale.
    if (Open && Named && State.DeclareLayer(Name, Def) && Group.Set)
      State.OwnGroups[BucketGroup(static_cast<uint8_t>(State.KnownLayer(Name)))] = Group;
    *this = TLayerEntry{};
  }
  // True when Pair belonged to the entry.
  bool Take(const TDxfPair& P, TDxfReadState& State) {
    if (!Open) return false;
    switch (P.Code) {
      case 2:
        Name = P.Value;
        Named = true;
        return true;
      case 62: {
        // A negative colour is a layer switched off.
        const int32_t C = State.Integer(P);
        Def.Hidden |= C < 0;
        Def.Colour = C == INT32_MIN ? 7 : (C < 0 ? -C : C);
        return true;
      }
      case 70: {
        const int32_t Flags = State.Integer(P);
        Def.Hidden |= (Flags & LayerFrozen) != 0;
        Def.Locked |= (Flags & LayerLocked) != 0;
        return true;
      }
      case 420: {  // a true colour, which wins over the indexed one
        uint32_t Rgb = 0;
        if (DxfTrueColourValue(P.Value, Rgb)) TrueColour = static_cast<int32_t>(Rgb);
        return true;
      }
      case 370:
        Def.Weight = State.Integer(P);
        return true;
      case 6:
        Def.LineType = P.Value;
        return true;
      case 1001:
        InOwn = State.Own && DxfSameName(P.Value, DxfOwnApp);
        OwnField = 0;
        return true;
      case 1000: {
        if (!InOwn) return true;
        // The tag, the group's name, then (first layer only) the states
        // and the drawing's memo.
        const int Field = OwnField++;
        if (InPatterns) {
          if (Patterns.size() < MaxPatternStrings) Patterns.push_back(P.Value);
        } else if (Field == 0) {
          GroupTag = P.Value == DxfOwnGroupTag;
        } else if (GroupTag && Field == 1) {
          Group.Name = P.Value;
        } else if (GroupTag && Strings.size() <= DxfStateStringCount) {
          Strings.push_back(P.Value);
        }
        return true;
      }
      case 1002:
        InPatterns = InOwn && GroupTag && P.Value == "{";
        return true;
      case 1071:
        if (InOwn && GroupTag) {
          Group.Scale = State.Integer(P);
          Group.Set = true;
        }
        return true;
      default:
        return true;
    }
  }
};

}  // namespace

TDxfSectionEnd ReadDxfTables(TDxfTokenizer& In, TDxfReadState& State) {
  TTable Table = TTable::None;
  bool NameNext = false;  // the pair after TABLE names the table
  TStyleEntry Style;
  TLayerEntry Layer;
  TDxfPair P;
  bool AtEof = false;
  while (DxfNextPair(In, State, P)) {
    if (P.Code == 0) {
      Style.Close(State);
      Layer.Close(State);
    }
    if (DxfEndsSection(P, AtEof)) return AtEof ? TDxfSectionEnd::EndOfFile : TDxfSectionEnd::EndSec;
    if (P.Code == 0) {
      if (P.Value == "TABLE") {
        NameNext = true;
        Table = TTable::Other;
      } else if (P.Value == "ENDTAB") {
        Table = TTable::None;
      } else if (Table == TTable::Style && P.Value == "STYLE") {
        Style.Open = true;
      } else if (Table == TTable::Layer && P.Value == "LAYER") {
        Layer.Open = true;
      }
      continue;
    }
    if (NameNext && P.Code == 2) {
      NameNext = false;
      Table = P.Value == "LAYER"   ? TTable::Layer
              : P.Value == "STYLE" ? TTable::Style
                                   : TTable::Other;
      continue;
    }
    if (Layer.Take(P, State) || Style.Take(P, State)) {
      if (State.Failed()) return TDxfSectionEnd::EndOfFile;
    }
  }
  return TDxfSectionEnd::EndOfFile;
}
