/*
 * Spreads numbered jobs over helper threads and the calling thread. Start publishes a batch under
 * Lock and wakes the helpers in Serve; Finish takes jobs as well, waits until Busy is 0 and frees
 * the pool for the next batch. Each successful Start needs a Finish, since Start refuses while
 * Running is set.
 */
#include "platform/BandWorkers.h"

#include <sched.h>

#include <algorithm>

namespace mvk {

namespace {

int ProcessorsAllowed() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (sched_getaffinity(0, sizeof(Set), &Set) != 0) return 1;
  return std::max(CPU_COUNT(&Set), 1);
}

}  // namespace

TBandWorkers& TBandWorkers::Shared() {
  // Never destroyed: a helper may still be waiting when the program ends.
  static auto* Workers =
      new TBandWorkers(std::min(ProcessorsAllowed() - 1, MaxHelpers));
  return *Workers;
}

TBandWorkers::TBandWorkers(int HelperCount) {
  for (int i = 0; i < HelperCount; ++i) Threads.emplace_back([this] { Serve(); });
}

TBandWorkers::~TBandWorkers() {
  {
    const std::lock_guard<std::mutex> Held(Lock);
    Stopping = true;
  }
  Wake.notify_all();
  for (std::thread& T : Threads) T.join();
}

// Held must be locked on entry and is locked again on return; it is released only around Work, so
// each index is handed out once.
void TBandWorkers::TakeJobs(std::unique_lock<std::mutex>& Held,
                            const std::function<void(int)>& Work) {
  while (Next < Count) {
    const int i = Next++;
    Held.unlock();
    Work(i);
    Held.lock();
  }
}

namespace {
thread_local bool onHelper = false;
}  // namespace

bool TBandWorkers::OnHelper() { return onHelper; }

void TBandWorkers::Serve() {
  onHelper = true;
  unsigned Seen = 0;
  std::unique_lock<std::mutex> Held(Lock);
  for (;;) {
    Wake.wait(Held, [&] { return Stopping || Generation != Seen; });
    if (Stopping) return;
    Seen = Generation;
    TakeJobs(Held, Job);
    if (--Busy == 0) Done.notify_all();
  }
}

bool TBandWorkers::Start(int JobCount, std::function<void(int)> Work) {
  const std::lock_guard<std::mutex> Held(Lock);
  if (Threads.empty() || Running) return false;
  Running = true;
  Job = std::move(Work);
  Count = JobCount;
  Next = 0;
  // Every helper counts as busy, even with fewer jobs than helpers, so Finish cannot clear Job
  // before each one has seen this generation.
  Busy = static_cast<int>(Threads.size());
  ++Generation;
  Wake.notify_all();
  return true;
}

void TBandWorkers::Finish() {
  std::unique_lock<std::mutex> Held(Lock);
  // The helpers call the same Job: a const call, and Job stays as it is
  // until the last of them is done.
  TakeJobs(Held, Job);
  Done.wait(Held, [&] { return Busy == 0; });
  Job = nullptr;
  Running = false;
}

bool TBandWorkers::Finished() {
  const std::lock_guard<std::mutex> Held(Lock);
  return Next >= Count && Busy == 0;
}

void TBandWorkers::Run(int JobCount, const std::function<void(int)>& Work) {
  // A Run called from inside a job finds Running set and does its jobs on the spot instead of
  // waiting for the batch it belongs to.
  if (JobCount < 2 || !Start(JobCount, Work)) {
    for (int i = 0; i < JobCount; ++i) Work(i);
    return;
  }
  Finish();
}

}  // namespace mvk
