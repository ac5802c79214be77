#include "files/MvkDxfNames.h"

#include <algorithm>

#include "files/MvkDxfText.h"

namespace {

char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

// Bytes that read as themselves: no byte of a wider character, no escape
// ("\U+", "\M+") and no caret notation.
bool Plain(std::string_view S) {
  return std::all_of(S.begin(), S.end(), [](char C) {
    return static_cast<unsigned char>(C) < 0x80 && C != '\\' && C != '^';
  });
}

}  // namespace

bool DxfSameName(std::string_view A, std::string_view B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) { return AsciiLower(X) == AsciiLower(Y); });
}

std::string TDxfNameIndex::Folded(std::string_view Raw) {
  if (Plain(Raw)) {
    std::string Out(Raw);
    for (char& C : Out) C = AsciiLower(C);
    return Out;
  }
  // Case folding is what a character is under every case: "Ａ" and "ａ",
  // "Ä" and "ä" fold alike, as they do for ASCII letters above.
  return Decoder.ToUnicode(Raw).toCaseFolded().toStdString();
}

int TDxfNameIndex::Find(std::string_view Raw) {
  if (const auto It = BySpelling.find(Raw); It != BySpelling.end()) return It->second;
  const auto Named = ByName.find(Folded(Raw));
  const int Number = Named == ByName.end() ? -1 : Named->second;
  BySpelling.emplace(Raw, Number);
  return Number;
}

int TDxfNameIndex::Add(std::string_view Raw, bool& Added) {
  Added = false;
  const auto Spelt = BySpelling.find(Raw);
  if (Spelt != BySpelling.end() && Spelt->second >= 0) return Spelt->second;
  const auto [It, New] = ByName.emplace(Folded(Raw), Count);
  if (New) {
    ++Count;
    Added = true;
  }
  if (Spelt != BySpelling.end()) {
    Spelt->second = It->second;
  } else {
    BySpelling.emplace(Raw, It->second);
  }
  return It->second;
}
