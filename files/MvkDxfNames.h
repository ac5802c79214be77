#pragma once
// The names of a DXF file's tables (layers, blocks, text styles, line
// types, applications) are one name however their letters are cased:
// "WALLS", "walls" and the table's "Walls" are one layer. A name index
// gives each name, under every spelling met, one number; each spelling is
// folded once, however often entities repeat it.

#include <string>
#include <string_view>
#include <unordered_map>

class TDxfTextDecoder;

// Whether A and B are one name: equal but for the case of ASCII letters
// (for names the program itself knows: "BYLAYER", "Defpoints", "0").
bool DxfSameName(std::string_view A, std::string_view B);

class TDxfNameIndex {
 public:
  // Names of other bytes than ASCII are folded as the file's texts decode
  // (a CP932 trail byte may be a letter's byte), through Decoder.
  explicit TDxfNameIndex(TDxfTextDecoder& Decoder) : Decoder(Decoder) {}

  // The number of Raw's name, -1 when it has none yet.
  int Find(std::string_view Raw);
  // The number of Raw's name; a name met for the first time gets the next
  // number (Size() before the call) and Added is set.
  int Add(std::string_view Raw, bool& Added);
  int Size() const { return Count; }

 private:
  TDxfTextDecoder& Decoder;
  // Every spelling met (views into the file's bytes, which outlive the
  // read), with its name's number or -1; each name by its folded form.
  std::unordered_map<std::string_view, int> BySpelling;
  std::unordered_map<std::string, int> ByName;
  int Count = 0;

  std::string Folded(std::string_view Raw);
};
