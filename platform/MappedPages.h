#pragma once
// The pages of a read-only file mapping that a reader has gone past. A large
// file read through a mapping would otherwise stay resident, page by page,
// until the whole read is over, on top of the drawing made from it. Pages
// handed back come in again from the file when they are touched, so views
// into them stay valid; only memory the caller owns must never be given.

#include <cstddef>

namespace mvk {

class TMappedPages {
 public:
  // Base: where the mapping of Length bytes of a file starts.
  TMappedPages(const void* Base, std::size_t Length) noexcept;

  // Gives back the whole pages well before Offset (bytes from Base), in
  // large steps so that the calls cost nothing a reader would notice.
  void ReleaseBefore(std::size_t Offset) noexcept {
    if (Offset >= Released + Step + KeptBehind) Release(Offset);
  }
  // The reader starts over from the first byte.
  void Restart() noexcept { Released = 0; }

  // Bytes before Offset that are kept: what a reader is working on may look
  // back a little.
  static constexpr std::size_t KeptBehind = 1 << 20;
  // The least that one call gives back.
  static constexpr std::size_t Step = 8 << 20;

 private:
  const char* Base;
  std::size_t Length;
  std::size_t Released = 0;  // bytes from Base already given back

  void Release(std::size_t Offset) noexcept;
};

}  // namespace mvk
