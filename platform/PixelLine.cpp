#include "platform/PixelLine.h"

namespace mvk {

// The dash lengths of the classic cosmetic pens: dash 18/6, dot 3/3,
// dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3.
TLineStyle::TLineStyle(TPenStyle style) {
  switch (style) {
    case psDash:
      runs_ = {18, 6};
      count_ = 2;
      break;
    case psDot:
      runs_ = {3, 3};
      count_ = 2;
      break;
    case psDashDot:
      runs_ = {9, 6, 3, 6};
      count_ = 4;
      break;
    case psDashDotDot:
      runs_ = {9, 3, 3, 3, 3, 3};
      count_ = 6;
      break;
    default:
      break;
  }
  for (int i = 0; i < count_; ++i) period_ += runs_[i];
}

bool TLineStyle::On(int64_t position) const {
  if (count_ == 0) return true;
  int64_t p = position % period_;
  if (p < 0) p += period_;
  for (int i = 0; i < count_; ++i) {
    if (p < runs_[i]) return i % 2 == 0;
    p -= runs_[i];
  }
  return false;
}

}  // namespace mvk
