/*
 * Maps a stretch of a file for reading and keeps the program running when the file is cut short
 * meanwhile. The constructor records the file's identity, maps it and enters the range in a fixed
 * table of slots; the SIGBUS handler looks a faulting address up there, lays zeros over the rest
 * of the range and marks the slot. Unchanged() reads that mark and compares the identity again, so
 * it has to be called after the last read and before the destructor frees the slot.
 */
#include "platform/MappedFile.h"

#include <QFile>
#include <QFileDevice>
#include <array>
#include <atomic>
#include <mutex>

#if defined(__unix__)
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mvk {

const char* const FileChangedWhileReadText =
    "ファイルが読み込みの途中で他のプログラムにより変更されたか削除されたため、読み込みを中止しました。";

namespace {

// The ranges being read, which the bus-error handler looks up. Written under
// the mutex, read by the handler without it: Begin is set last and cleared
// first, so the handler never sees a slot half made.
struct TGuardedRange {
  std::atomic<std::uintptr_t> Begin{0};
  std::atomic<std::uintptr_t> End{0};
  std::atomic<bool> Faulted{false};
};
constexpr std::size_t SlotCount = 16;
std::array<TGuardedRange, SlotCount> Ranges;
std::mutex RangesLock;

#if defined(__unix__)
struct sigaction Previous;
std::atomic<bool> HandlerReady{false};

void PassOn(int Signal, siginfo_t* Info, void* Context) {
  if (Previous.sa_flags & SA_SIGINFO) {
    if (Previous.sa_sigaction) Previous.sa_sigaction(Signal, Info, Context);
    return;
  }
  if (Previous.sa_handler == SIG_DFL || Previous.sa_handler == SIG_IGN) {
    // The faulting access runs again under the old disposition.
    sigaction(Signal, &Previous, nullptr);
    return;
  }
  Previous.sa_handler(Signal);
}

// A page of a guarded range that has no file behind it any more becomes,
// with every page after it in the range, a page of zeros: the access that
// faulted runs again and reads zeros.
void OnBusError(int Signal, siginfo_t* Info, void* Context) {
  const auto At = reinterpret_cast<std::uintptr_t>(Info->si_addr);
  const auto Page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  for (TGuardedRange& R : Ranges) {
    const std::uintptr_t Begin = R.Begin.load(std::memory_order_acquire);
    const std::uintptr_t End = R.End.load(std::memory_order_acquire);
    if (Begin == 0 || At < Begin || At >= End) continue;
    // Whole pages, as MAP_FIXED wants an aligned address: with pages of 4096 bytes, a fault at
    // 0x5123 in a range ending at 0x8010 is covered from 0x5000 to 0x9000.
    const std::uintptr_t From = At / Page * Page;
    const std::uintptr_t To = (End + Page - 1) / Page * Page;
    void* Zeros = mmap(reinterpret_cast<void*>(From), To - From, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    // Returning without new pages would only fault again, so the signal goes on to the previous
    // handler.
    if (Zeros == MAP_FAILED) break;
    R.Faulted.store(true, std::memory_order_release);
    return;
  }
  PassOn(Signal, Info, Context);
}

bool InstallHandler() {
  // Runs once even when threads race here: a second sigaction call would store OnBusError in
  // Previous, and PassOn would then call it back without end.
  static const bool Installed = [] {
    struct sigaction Action {};
    Action.sa_sigaction = OnBusError;
    Action.sa_flags = SA_SIGINFO;
    sigemptyset(&Action.sa_mask);
    return sigaction(SIGBUS, &Action, &Previous) == 0;
  }();
  return Installed;
}
#endif

int Guard(const void* Base, std::size_t Length) {
#if defined(__unix__)
  if (!InstallHandler()) return -1;
  const std::lock_guard Lock(RangesLock);
  for (std::size_t i = 0; i < SlotCount; ++i) {
    TGuardedRange& R = Ranges[i];
    if (R.Begin.load(std::memory_order_relaxed) != 0) continue;
    // A mark left by the slot's last mapping would make Unchanged() refuse this one.
    R.Faulted.store(false, std::memory_order_relaxed);
    R.End.store(reinterpret_cast<std::uintptr_t>(Base) + Length, std::memory_order_release);
    R.Begin.store(reinterpret_cast<std::uintptr_t>(Base), std::memory_order_release);
    return static_cast<int>(i);
  }
#else
  (void)Base;
  (void)Length;
#endif
  return -1;
}

void Unguard(int Slot) {
  const std::lock_guard Lock(RangesLock);
  TGuardedRange& R = Ranges[static_cast<std::size_t>(Slot)];
  R.Begin.store(0, std::memory_order_release);
  R.End.store(0, std::memory_order_release);
}

}  // namespace

TMappedFile::TMappedFile(QFileDevice& File, std::int64_t Start, std::int64_t Length)
    : File(File), Passed(nullptr, 0) {
  // Identified before the mapping is made, so that a change between the two steps still shows in
  // Unchanged().
  if (Length <= 0 || Start < 0 || !Identify(File.handle(), Before)) return;
  uchar* Mapped = File.map(Start, Length);
  if (!Mapped) return;
  Slot = Guard(Mapped, static_cast<std::size_t>(Length));
  if (Slot < 0) {
    File.unmap(Mapped);
    return;
  }
  Base = Mapped;
  this->Length = static_cast<std::size_t>(Length);
  // Unchanged() compares this with the file's size, so the mapping has to reach the end of the
  // file: Start 100 and Length 900 fit only a file of 1000 bytes.
  End = Start + Length;
  Passed = TMappedPages(Mapped, this->Length);
}

TMappedFile::~TMappedFile() {
  if (!Base) return;
  // Comes before the unmapping: the system may reuse these addresses at once, and a bus error in
  // their new use must not be answered with zeros.
  Unguard(Slot);
  File.unmap(const_cast<std::uint8_t*>(Base));
}

bool TMappedFile::Identify(int Handle, TIdentity& Out) {
#if defined(__unix__)
  struct stat S {};
  if (Handle < 0 || fstat(Handle, &S) != 0) return false;
  Out.Size = static_cast<std::int64_t>(S.st_size);
  Out.ModifiedNs = static_cast<std::int64_t>(S.st_mtim.tv_sec) * 1'000'000'000 + S.st_mtim.tv_nsec;
  Out.Device = static_cast<std::uint64_t>(S.st_dev);
  Out.Inode = static_cast<std::uint64_t>(S.st_ino);
  return true;
#else
  (void)Handle;
  (void)Out;
  return false;
#endif
}

bool TMappedFile::Unchanged() const {
  if (!Base) return true;
  if (Ranges[static_cast<std::size_t>(Slot)].Faulted.load(std::memory_order_acquire)) return false;
  TIdentity Now;
  if (!Identify(File.handle(), Now) || Now.Size != End || Now.Size != Before.Size ||
      Now.ModifiedNs != Before.ModifiedNs)
    return false;
#if defined(__unix__)
  // Removed or replaced under its name while it was read.
  const QString Name = File.fileName();
  // The open handle still reaches a file that was deleted or renamed, so only looking the name up
  // again shows it.
  if (!Name.isEmpty()) {
    struct stat S {};
    if (stat(QFile::encodeName(Name).constData(), &S) != 0 ||
        static_cast<std::uint64_t>(S.st_dev) != Before.Device ||
        static_cast<std::uint64_t>(S.st_ino) != Before.Inode)
      return false;
  }
#endif
  return true;
}

}  // namespace mvk
