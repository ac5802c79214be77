#include "platform/CanvasRecordMemory.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <mutex>
#include <new>

#include "platform/LargePages.h"

namespace mvk {

namespace {

// A block is one huge page of the processor where the system gives them
// (a page touched for the first time costs a virtual machine far more than
// the memory set in it, and a huge page costs it about what one small page
// does); a list larger than a share of it is left to malloc.
constexpr std::size_t kBlockBytes = LargePage;
constexpr std::size_t kLargestCut = std::size_t{64} << 10;

// Each block starts with the count of the lists cut from it still held;
// each list with the block it was cut from.
struct TBlock {
  std::size_t Held = 0;
  TBlock* Next = nullptr;  // the next spare
};
constexpr std::size_t kAlign = 16;
constexpr std::size_t kBlockHead = (sizeof(TBlock) + kAlign - 1) / kAlign * kAlign;
constexpr std::size_t kCutHead = sizeof(TBlock*);

// Under the address sanitizer what is not handed out of a block (the heads
// of the cuts, the room not yet cut, the lists given back) is poisoned, so
// that a write past the end of a list is reported where it is made, as for
// malloc's memory; elsewhere these are nothing.
void Poison(void* at, std::size_t bytes) noexcept { ASAN_POISON_MEMORY_REGION(at, bytes); }
void Unpoison(void* at, std::size_t bytes) noexcept { ASAN_UNPOISON_MEMORY_REGION(at, bytes); }

TBlock*& CutBlock(char* cut) noexcept { return *reinterpret_cast<TBlock**>(cut); }

// The block a cut at CUT was made from, read through its poisoned head.
TBlock* BlockOfCut(char* cut) noexcept {
  Unpoison(cut, kCutHead);
  TBlock* const block = CutBlock(cut);
  Poison(cut, kCutHead);
  return block;
}

class TRecordMemory {
 public:
  void* Take(std::size_t bytes) {
    const std::size_t size = kCutHead + (bytes + 7) / 8 * 8;
    std::unique_lock lock(mutex_);
    while (current_ == nullptr || used_ + size > kBlockBytes) NextBlock(lock, size);
    char* const at = reinterpret_cast<char*>(current_) + used_;
    used_ += size;
    ++current_->Held;
    ++cuts_;
    Unpoison(at, kCutHead);
    CutBlock(at) = current_;
    Poison(at, kCutHead);
    Unpoison(at + kCutHead, bytes);
    return at + kCutHead;
  }

  void Give(void* p, std::size_t bytes) noexcept {
    char* const cut = static_cast<char*>(p) - kCutHead;
    TBlock* const block = BlockOfCut(cut);
    Poison(p, (bytes + 7) / 8 * 8);
    const std::lock_guard lock(mutex_);
    --cuts_;
    if (--block->Held != 0) return;
    if (cuts_ == 0) {
      // The records are gone, and so is their memory.
      if (block != current_) Unmap(block);
      GiveAllBack();
    } else if (block == current_) {
      used_ = kBlockHead;  // cut again from its start
    } else {
      Drop(block);
    }
  }

  std::size_t Blocks() {
    const std::lock_guard lock(mutex_);
    return mapped_;
  }

 private:
  // Puts a block with room for SIZE to be cut from: a spare, or one mapped
  // with LOCK let go of (its first touch takes a while).
  void NextBlock(std::unique_lock<std::mutex>& lock, std::size_t size) {
    TBlock* fresh = nullptr;
    if (spare_ != nullptr) {
      fresh = spare_;
      spare_ = spare_->Next;
      --spares_;
    } else {
      lock.unlock();
      fresh = Map();
      lock.lock();
      if (fresh == nullptr) throw std::bad_alloc();
      ++mapped_;
      if (current_ != nullptr && used_ + size <= kBlockBytes) {
        // Another thread put one in meanwhile.
        Spare(fresh);
        return;
      }
    }
    TBlock* const last = current_;
    current_ = fresh;
    fresh->Held = 0;
    used_ = kBlockHead;
    if (last != nullptr && last->Held == 0) Spare(last);
  }

  void Spare(TBlock* block) noexcept {
    block->Next = spare_;
    spare_ = block;
    ++spares_;
  }

  // BLOCK holds nothing and is not the one cut from. The records are
  // dropped a font at a time and made again at the next zoom: emptied
  // blocks are kept for them, as many as are held.
  void Drop(TBlock* block) noexcept {
    Spare(block);
    while (spares_ > mapped_ - spares_) {
      TBlock* const next = spare_->Next;
      Unmap(spare_);
      spare_ = next;
      --spares_;
    }
  }

  void GiveAllBack() noexcept {
    if (current_ != nullptr) Unmap(current_);
    current_ = nullptr;
    while (spare_ != nullptr) {
      TBlock* const next = spare_->Next;
      Unmap(spare_);
      spare_ = next;
    }
    spares_ = 0;
  }

  // A block at a multiple of its size, so that it can be one huge page, with
  // its head in (the page put in now, outside the lock).
  static TBlock* Map() noexcept {
    void* const at = MapLargePages(kBlockBytes, kBlockBytes);
    if (at == nullptr) return nullptr;
    Poison(static_cast<char*>(at) + kBlockHead, kBlockBytes - kBlockHead);
    return new (at) TBlock;
  }

  void Unmap(TBlock* block) noexcept {
    // The next mapping at these addresses starts clean.
    Unpoison(block, kBlockBytes);
    UnmapLargePages(block, kBlockBytes);
    --mapped_;
  }

  std::mutex mutex_;
  TBlock* current_ = nullptr;  // the block cut from now
  std::size_t used_ = 0;       // of current_
  TBlock* spare_ = nullptr;    // emptied blocks kept for the next
  std::size_t spares_ = 0;
  std::size_t mapped_ = 0;     // the blocks mapped, the spares included
  std::size_t cuts_ = 0;       // the lists held
};

TRecordMemory& Memory() {
  // Never destroyed: records may be let go of after the statics are.
  static TRecordMemory* const memory = new TRecordMemory;
  return *memory;
}

}  // namespace

void* TakeRecordMemory(std::size_t bytes) {
  if (bytes > kLargestCut) return ::operator new(bytes);
  return Memory().Take(bytes);
}

void GiveRecordMemory(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (bytes > kLargestCut) {
    ::operator delete(p);
    return;
  }
  Memory().Give(p, bytes);
}

std::size_t RecordMemoryBlocks() { return Memory().Blocks(); }

}  // namespace mvk
