/*
 * Adapts the program's strings and references to the plain C exports of the dialog library,
 * packing text into length-prefixed slots and unpacking it afterwards.
 */
#include "dialoglib/Mvk32DialogLibrary.h"

#include "dialoglib/Mvk32.h"
#include "platform/Cp932.h"

namespace {

// Cuts to 255 bytes, so the length fits its single byte and the text fits behind it.
void ToSlot(const std::string& Text, TMvkShortString& Slot) {
  const std::string Cut = mvk::Cp932Truncate(Text, 255);
  Slot[0] = static_cast<unsigned char>(Cut.size());
  std::copy(Cut.begin(), Cut.end(), Slot + 1);
}

}  // namespace

bool TMvk32DialogLibrary::GNameDlgExec(int Left, int Top, bool IsGroup, std::array<std::string, 16>& Names,
                                       int Count) {
  TMvkShortString Slots[16] = {};
  for (std::size_t i = 0; i < 16; ++i) ToSlot(Names[i], Slots[i]);
  // Without an edit, Names keeps its full strings instead of the cut copies.
  if (::GNameDlgExec(Left, Top, IsGroup ? 1 : 0, Slots, Count) == 0) return false;
  for (std::size_t i = 0; i < 16; ++i) Names[i].assign(reinterpret_cast<const char*>(Slots[i] + 1), Slots[i][0]);
  return true;
}

void TMvk32DialogLibrary::AboutBoxExec(const std::string& Version) {
  TMvkShortString Slot = {};
  ToSlot(Version, Slot);
  ::AboutBoxExec(&Slot);
}

bool TMvk32DialogLibrary::BrushStyleDlgExec(TColor Color, uint8_t& Style) {
  return ::BrushStyleDlgExec(static_cast<int32_t>(Color), &Style) != 0;
}
