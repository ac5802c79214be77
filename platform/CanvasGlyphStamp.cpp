#include "platform/CanvasGlyphStamp.h"

#include <algorithm>

#include "platform/PixelSurface.h"

namespace mvk {

void TGlyphStamp::Apply(const TPixelSurface& surface, int X, int Y, uint32_t pixel) const {
  const QRect& bounds = surface.Bounds;
  for (const TSpan& span : Spans) {
    const int y = Y + span.Y;
    if (y < bounds.top() || y > bounds.bottom()) continue;
    const int left = std::max(X + span.X, bounds.left());
    const int right = std::min(X + span.X + span.Length - 1, bounds.right());
    if (left <= right) std::fill_n(&surface.At(left, y), right - left + 1, pixel);
  }
}

namespace {

// The code of a text of one character (a surrogate pair included), or -1.
int64_t SingleCode(const QString& text) {
  if (text.size() == 1) return text[0].unicode();
  if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) {
    return QChar::surrogateToUcs4(text[0], text[1]);
  }
  return -1;
}

QString TextKey(const QString& text, uint8_t placing) {
  return QChar(static_cast<char16_t>(placing + 1)) + text;
}

}  // namespace

const TGlyphStamps::TStampPtr* TGlyphStamps::Find(const QString& text, uint8_t placing) const {
  if (const int64_t code = SingleCode(text); code >= 0) {
    const auto found = chars_.find((static_cast<uint64_t>(code) << 8) | placing);
    return found != chars_.end() ? &found->second : nullptr;
  }
  const auto found = texts_.find(TextKey(text, placing));
  return found != texts_.end() ? &found->second : nullptr;
}

void TGlyphStamps::Add(const QString& text, uint8_t placing, TStampPtr stamp) {
  if (const int64_t code = SingleCode(text); code >= 0) {
    chars_.emplace((static_cast<uint64_t>(code) << 8) | placing, std::move(stamp));
  } else {
    texts_.emplace(TextKey(text, placing), std::move(stamp));
  }
}

}  // namespace mvk
