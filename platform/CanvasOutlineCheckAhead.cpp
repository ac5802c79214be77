#include "platform/CanvasOutlineCheckAhead.h"

#include <QPointF>
#include <ctime>

#include "platform/BandWorkers.h"
#include "platform/CanvasCounters.h"
#include "platform/CanvasKeptOutlines.h"

namespace mvk {

namespace {

std::atomic<bool> checkAhead{true};

// The paints under way in the process, which the checks that yield wait
// for.
struct TPaintGate {
  std::mutex Lock;
  std::condition_variable Clear;
  std::atomic<int> Paints{0};  // changed under Lock

  static TPaintGate& Instance() {
    static TPaintGate* gate = new TPaintGate;  // outlives the threads that wait on it
    return *gate;
  }
  // Wakes the checks waiting on the gate, for a change made outside its
  // lock (taken here, so that no waiter misses it between its test and its
  // wait).
  void Wake() {
    { std::lock_guard lock(Lock); }
    Clear.notify_all();
  }
};

// The processor time the calling thread has spent, in nanoseconds.
uint64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

bool UseOutlineCheckAhead(bool on) { return checkAhead.exchange(on); }

bool TOutlineCheckAhead::OneProcessor() { return TBandWorkers::Shared().Helpers() == 0; }

TOutlineCheckAhead::~TOutlineCheckAhead() {
  PaintEnds();
  {
    std::lock_guard lock(lock_);
    stop_.store(true, std::memory_order_relaxed);
  }
  wake_.notify_all();
  TPaintGate::Instance().Wake();
  if (thread_.joinable()) thread_.join();
}

void TOutlineCheckAhead::PaintStarts() {
  if (painting_) return;
  painting_ = true;
  TPaintGate& gate = TPaintGate::Instance();
  std::lock_guard lock(gate.Lock);
  gate.Paints.fetch_add(1, std::memory_order_relaxed);
}

void TOutlineCheckAhead::PaintEnds() {
  if (!painting_) return;
  painting_ = false;
  TPaintGate& gate = TPaintGate::Instance();
  {
    std::lock_guard lock(gate.Lock);
    if (gate.Paints.fetch_sub(1, std::memory_order_relaxed) != 1) return;
  }
  gate.Clear.notify_all();
}

void TOutlineCheckAhead::AwaitNoPaint() {
  TPaintGate& gate = TPaintGate::Instance();
  if (gate.Paints.load(std::memory_order_relaxed) == 0) return;
  std::unique_lock lock(gate.Lock);
  gate.Clear.wait(lock, [&] {
    return gate.Paints.load(std::memory_order_relaxed) == 0 ||
           hurry_.load(std::memory_order_relaxed) || stop_.load(std::memory_order_relaxed);
  });
}

void TOutlineCheckAhead::Note(const QFont& font, const QString& text) {
  if (noted_.size() >= kMaxNoted || !checkAhead.load(std::memory_order_relaxed)) return;
  if (lastId_ == 0 || !(font == lastFont_)) {
    QFont probe = font;
    probe.setPixelSize(kCheckPixels);
    const QString key = probe.key();
    auto id = fontIds_.constFind(key);
    if (id == fontIds_.constEnd()) id = fontIds_.insert(key, uint64_t(fontIds_.size()) + 1);
    lastFont_ = font;
    lastProbe_ = probe;
    lastId_ = *id;
  }
  for (const char32_t code : text.toUcs4()) {
    if (QChar::isSpace(code) || !noted_.insert(lastId_ << 32 | code).second) continue;
    notes_.push_back(TItem{lastProbe_, code});
  }
}

void TOutlineCheckAhead::HandOver() {
  if (notes_.empty()) return;
  {
    std::lock_guard lock(lock_);
    queue_.insert(queue_.end(), std::make_move_iterator(notes_.begin()),
                  std::make_move_iterator(notes_.end()));
    if (!serving_) {
      // An ended thread has left the lock for good: it only returns.
      if (thread_.joinable()) thread_.join();
      serving_ = true;
      thread_ = std::thread([this] { Serve(); });
    }
  }
  notes_.clear();
  wake_.notify_one();
}

void TOutlineCheckAhead::Wait() {
  hurry_.store(true, std::memory_order_relaxed);
  TPaintGate::Instance().Wake();
  {
    std::unique_lock lock(lock_);
    done_.wait(lock, [this] { return (queue_.empty() && !busy_) || stop_; });
  }
  hurry_.store(false, std::memory_order_relaxed);
}

void TOutlineCheckAhead::Serve() {
  std::unique_lock lock(lock_);
  for (;;) {
    if (!wake_.wait_for(lock, idle_, [this] { return !queue_.empty() || stop_; }) || stop_) {
      break;
    }
    std::vector<TItem> items;
    items.swap(queue_);
    busy_ = true;
    lock.unlock();
    Check(items);
    lock.lock();
    busy_ = false;
    done_.notify_all();
  }
  serving_ = false;
  done_.notify_all();
}

void TOutlineCheckAhead::Check(const std::vector<TItem>& items) {
  // A sharing of the font of this thread's own: Qt lets go of a font's
  // engines when another thread asks for the same shared font.
  QFont last, own;
  const QPointF at(0, kCheckPixels);
  uint64_t start = ThreadCpuNs();
  uint64_t checked = 0;
  const auto count = [&] {
    const uint64_t now = ThreadCpuNs();
    CanvasCounters().OutlineChecks.fetch_add(checked, std::memory_order_relaxed);
    CanvasCounters().OutlineCheckNs.fetch_add(now - start, std::memory_order_relaxed);
    checked = 0;
    start = now;
  };
  const bool yield = yield_.value_or(OneProcessor());
  for (const TItem& item : items) {
    if (yield && TPaintGate::Instance().Paints.load(std::memory_order_relaxed) != 0) {
      count();
      AwaitNoPaint();
      start = ThreadCpuNs();
    }
    if (stop_.load(std::memory_order_relaxed)) break;
    if (!(item.Font == last)) {
      last = item.Font;
      own = item.Font;
      own.setPixelSize(kCheckPixels - 1);
      own.setPixelSize(kCheckPixels);
    }
    FindKeptOutline(at, own, QString::fromUcs4(&item.Code, 1));
    ++checked;
  }
  count();
}

}  // namespace mvk
