// The TABLES section: the layer names, and the text styles that write
// vertically.
#include <string_view>

#include "files/MvkDxfSections.h"

namespace {

constexpr int32_t StyleVertical = 4;  // text style flag: vertical writing

enum class TTable { None, Layer, Style, Other };

// The STYLE entry being read.
struct TStyleEntry {
  bool Open = false;
  std::string_view Name;
  int32_t Flags = 0;

  void Close(TDxfReadState& State) {
    if (Open && (Flags & StyleVertical)) State.VerticalStyles.insert(Name);
    *this = TStyleEntry{};
  }
};

}  // namespace

TDxfSectionEnd ReadDxfTables(TDxfTokenizer& In, TDxfReadState& State) {
  TTable Table = TTable::None;
  bool NameNext = false;  // the pair after TABLE names the table
  TStyleEntry Style;
  TDxfPair P;
  bool AtEof = false;
  while (DxfNextPair(In, State, P)) {
    if (P.Code == 0) Style.Close(State);
    if (DxfEndsSection(P, AtEof)) return AtEof ? TDxfSectionEnd::EndOfFile : TDxfSectionEnd::EndSec;
    if (P.Code == 0) {
      if (P.Value == "TABLE") {
        NameNext = true;
        Table = TTable::Other;
      } else if (P.Value == "ENDTAB") {
        Table = TTable::None;
      } else if (Table == TTable::Style && P.Value == "STYLE") {
        Style.Open = true;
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
    if (Table == TTable::Layer && P.Code == 2) {
      if (State.LayerNames.size() < TDxfReadState::MaxLayerNames)
        State.LayerNames.push_back(P.Value);
    } else if (Style.Open && P.Code == 2) {
      Style.Name = P.Value;
    } else if (Style.Open && P.Code == 70) {
      Style.Flags = State.Integer(P);
      if (State.Failed()) return TDxfSectionEnd::EndOfFile;
    }
  }
  return TDxfSectionEnd::EndOfFile;
}
