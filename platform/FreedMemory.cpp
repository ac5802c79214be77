/*
 * Adds up the bytes reported as freed and, from 32 MB on, has glibc trim its heaps through one
 * call queued to the application's event loop.
 */
#include "platform/FreedMemory.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mvk {

namespace {

std::atomic<std::size_t> Freed{0};
std::atomic<bool> Pending{false};

}  // namespace

void ReturnFreedMemory() {
  Freed.store(0, std::memory_order_relaxed);
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void NoteFreedMemory(std::size_t Bytes) {
  if (Freed.fetch_add(Bytes, std::memory_order_relaxed) + Bytes < ReturnedFreedBytes) return;
  QCoreApplication* App = QCoreApplication::instance();
  if (App == nullptr) {
    ReturnFreedMemory();
    return;
  }
  if (Pending.exchange(true)) return;
  QMetaObject::invokeMethod(
      App,
      [] {
        // Cleared before the trim, so that frees noted during it can queue another.
        Pending.store(false);
        ReturnFreedMemory();
      },
      Qt::QueuedConnection);
}

}  // namespace mvk
