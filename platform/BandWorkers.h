#pragma once
// Threads that share the setting of pixel bands with the thread painting.
// Bands are rows of an image no other band touches, and each band is set by
// one thread from first to last, so the pixels come out as if one thread
// had set every band in turn.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mvk {

class TBandWorkers {
 public:
  // The process's workers: as many as the processors this process may run
  // on, less the caller's, at most MaxHelpers; none on a single processor.
  static TBandWorkers& Shared();

  explicit TBandWorkers(int HelperCount);
  ~TBandWorkers();
  TBandWorkers(const TBandWorkers&) = delete;
  TBandWorkers& operator=(const TBandWorkers&) = delete;

  // Calls Job (i) once for every i in [0, Count), on the calling thread and
  // the helpers, and returns when every call has returned. A call made
  // while another is running (another thread's) runs on its caller alone.
  void Run(int Count, const std::function<void(int)>& Job);
  // Run in two halves: Start hands the calls to the helpers and returns at
  // once, Finish takes what is left on its caller and returns when every
  // call has returned. False (nothing started) when there are no helpers
  // or another run holds them: the caller then runs the calls itself. Each
  // Start that returned true is followed by one Finish on the same thread.
  bool Start(int Count, std::function<void(int)> Job);
  void Finish();
  // Whether the helpers are done with the calls Start handed them (Finish
  // would then return at once).
  bool Finished();
  int Helpers() const { return static_cast<int>(Threads.size()); }
  // Whether the calling thread is one of the helpers of some workers.
  static bool OnHelper();

  static constexpr int MaxHelpers = 3;

 private:
  std::vector<std::thread> Threads;
  std::mutex Lock;  // guards what follows
  std::condition_variable Wake, Done;
  bool Running = false;  // from Start to the end of Finish
  std::function<void(int)> Job;
  int Count = 0;
  int Next = 0;
  int Busy = 0;             // helpers still in the current run
  unsigned Generation = 0;  // counts runs, so a helper takes each once
  bool Stopping = false;

  void Serve();
  // Takes indices until none is left; the lock is held on entry and exit.
  void TakeJobs(std::unique_lock<std::mutex>& Held, const std::function<void(int)>& Work);
};

}  // namespace mvk
