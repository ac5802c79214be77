#include "platform/CanvasOutlineCheckAhead.h"

#include <QPointF>

#include "platform/CanvasKeptOutlines.h"

namespace mvk {

TOutlineCheckAhead::~TOutlineCheckAhead() {
  {
    std::lock_guard lock(lock_);
    stop_.store(true, std::memory_order_relaxed);
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TOutlineCheckAhead::Note(const QFont& font, const QString& text) {
  if (noted_.size() >= kMaxNoted) return;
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
  std::unique_lock lock(lock_);
  done_.wait(lock, [this] { return (queue_.empty() && !busy_) || stop_; });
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
  for (const TItem& item : items) {
    if (stop_.load(std::memory_order_relaxed)) return;
    if (!(item.Font == last)) {
      last = item.Font;
      own = item.Font;
      own.setPixelSize(kCheckPixels - 1);
      own.setPixelSize(kCheckPixels);
    }
    FindKeptOutline(at, own, QString::fromUcs4(&item.Code, 1));
  }
}

}  // namespace mvk
