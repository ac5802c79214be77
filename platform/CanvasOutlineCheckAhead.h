#pragma once
// The characters a canvas drew from Qt's glyph cache, checked ahead of the
// zoom that fills them as outlines.
//
// A character is filled from the outline kept for it
// (platform/CanvasKeptOutlines.h) once its path has been compared with
// Qt's, the first time its face is asked for it. That first meeting (the
// face opened, the outline loaded, both paths made and compared) costs
// about a fifth of the first paint that zooms in on a view full of
// characters. The characters of a view drawn small are the ones that paint
// needs: once a paint ends, the canvas hands the characters it met for the
// first time to a thread of its own, which makes the same check then, at a
// size that is filled as an outline. A character's check holds for every
// size, so the paint in finds it made. The thread ends once it has waited
// a while for more (a file browser's thumbnails are canvases too), and a
// later hand-over starts another.
//
// On a single processor the thread would take half of it from the paint
// that follows (the next zoom step, while the checks of a screen of
// distinct characters run): there the checks wait while any canvas of the
// process paints, each between two characters. It keeps the window's
// priority: on a lower one, a check preempted while it holds the lock of
// the kept outlines or of Qt's fonts, which the paint takes too, would wait
// for the other programs on that processor, and the paint with it.

#include <QFont>
#include <QHash>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

namespace mvk {

class TOutlineCheckAhead {
 public:
  // IDLE: how long the thread waits for more before it ends. YIELD: whether
  // the checks wait while a canvas paints (unset: on a single processor).
  explicit TOutlineCheckAhead(std::chrono::milliseconds idle = std::chrono::seconds(5),
                              std::optional<bool> yield = std::nullopt)
      : idle_(idle), yield_(yield) {}
  // Stops the thread after the character it is checking.
  ~TOutlineCheckAhead();
  TOutlineCheckAhead(const TOutlineCheckAhead&) = delete;
  TOutlineCheckAhead& operator=(const TOutlineCheckAhead&) = delete;

  // Notes the characters of TEXT in FONT not noted before (in the font at
  // any size). Called by one thread, the paint's, with HandOver.
  void Note(const QFont& font, const QString& text);
  // Hands what was noted since the last hand-over to the thread, started
  // where none is waiting.
  void HandOver();
  // Waits until the thread has checked everything handed over (a paint
  // under way holds it back no longer).
  void Wait();
  // The owner's paint starts and ends: while any paint of the process is
  // under way, the checks of every canvas that yields wait.
  void PaintStarts();
  void PaintEnds();

  // The size the characters are checked at: an outline's, whatever the
  // glyph cache's limit, and where Qt embolden no face synthetically.
  static constexpr int kCheckPixels = 100;

 private:
  struct TItem {
    QFont Font;  // at kCheckPixels
    char32_t Code;
  };
  // Beyond this many characters noted, no more are: they are checked where
  // a paint needs them, as without this. It bounds the outlines kept and
  // the thread's work (about 20 microseconds a character) for characters
  // that may never be zoomed in on.
  static constexpr std::size_t kMaxNoted = 1 << 13;

  // Whether the process paints on one processor only (no band workers).
  static bool OneProcessor();
  void Serve();
  void Check(const std::vector<TItem>& items);
  // Returns once no paint is under way, the owner waits for the checks, or
  // the thread is to stop.
  void AwaitNoPaint();

  // The paint's thread's: the fonts of the notes by their key at
  // kCheckPixels, and the characters noted of each font.
  QFont lastFont_;
  QFont lastProbe_;
  uint64_t lastId_ = 0;
  QHash<QString, uint64_t> fontIds_;
  std::unordered_set<uint64_t> noted_;
  std::vector<TItem> notes_;

  bool painting_ = false;  // the owner's paint is counted as under way

  const std::chrono::milliseconds idle_;
  const std::optional<bool> yield_;
  std::atomic<bool> hurry_{false};  // the owner waits: no paint holds the checks back
  std::mutex lock_;  // guards what follows
  std::condition_variable wake_, done_;
  std::vector<TItem> queue_;
  bool busy_ = false;     // checking a batch taken from the queue
  bool serving_ = false;  // the thread has not ended
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Whether the canvases check the characters their paints drew small ahead
// of a zoom in (on by default), so that a paint can be measured with and
// without the checks beside it; returns the setting before.
bool UseOutlineCheckAhead(bool on);

}  // namespace mvk
