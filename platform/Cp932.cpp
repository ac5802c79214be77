#include "platform/Cp932.h"

#include <algorithm>
#include <iconv.h>

#include <cerrno>
#include <vector>

namespace mvk {
namespace {

// The converters of each thread, kept from text to text (one is not to be
// used by two threads at once): opening one looks its tables up again,
// which costs far more than converting a short text (an undo step's
// caption, a text of a drawing being read). Plain handles, so that they
// outlive the closer, which lets them go when the thread ends; a
// conversion after that (a destructor running at exit) opens a converter
// of its own.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

struct TKeptConverters {
  iconv_t ToUtf8 = kNoConverter;
  iconv_t ToCp932 = kNoConverter;
  bool Closed = false;
};
thread_local TKeptConverters kept;

struct TConverterCloser {
  ~TConverterCloser() {
    for (iconv_t* cd : {&kept.ToUtf8, &kept.ToCp932}) {
      if (*cd != kNoConverter) iconv_close(*cd);
      *cd = kNoConverter;
    }
    kept.Closed = true;
  }
};
thread_local TConverterCloser closer;

// A converter from FROM to TO: the thread's kept one in SLOT, or one of its
// own the caller closes (OWN true).
iconv_t ConverterFor(iconv_t& slot, const char* to, const char* from, bool& own) {
  own = kept.Closed;
  if (own) return iconv_open(to, from);
  if (slot == kNoConverter) {
    static_cast<void>(&closer);  // made now, so that it closes what is kept
    slot = iconv_open(to, from);
  }
  return slot;
}

// Converts with iconv; an input sequence the target cannot take is replaced by
// REPLACEMENT (in the target encoding) and the scan resumes after SKIP bytes.
std::string Convert(iconv_t cd, const std::string& in, const std::string& replacement,
                    std::size_t skipUnit) {
  if (cd == kNoConverter) return {};
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // from the initial state
  std::string out;
  // A piece at a time: a buffer sized from the whole input is filled with
  // zeros first, which for a long text costs more than the conversion.
  std::vector<char> buf(std::min<std::size_t>(in.size() * 4 + 16, std::size_t{1} << 16));
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  while (inLeft > 0) {
    char* outPtr = buf.data();
    std::size_t outLeft = buf.size();
    std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buf.data(), buf.size() - outLeft);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (truncated sequence): replace one unit and go on.
    out += replacement;
    std::size_t skip = std::min(skipUnit, inLeft);
    inPtr += skip;
    inLeft -= skip;
  }
  return out;
}

std::string Convert(iconv_t& slot, const char* to, const char* from, const std::string& in,
                    const std::string& replacement, std::size_t skipUnit) {
  bool own = false;
  const iconv_t cd = ConverterFor(slot, to, from, own);
  std::string out = Convert(cd, in, replacement, skipUnit);
  if (own && cd != kNoConverter) iconv_close(cd);
  return out;
}

}  // namespace

QString Cp932ToQString(const std::string& bytes) {
  if (bytes.empty()) return {};
  const std::string utf8 = Convert(kept.ToUtf8, "UTF-8", "CP932", bytes, "\xEF\xBF\xBD", 1);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string QStringToCp932(const QString& text) {
  if (text.isEmpty()) return {};
  // Work in UTF-32 so that an unconvertible character is skipped whole,
  // surrogate pairs included.
  const std::u32string u32 = text.toStdU32String();
  const std::string in(reinterpret_cast<const char*>(u32.data()), u32.size() * 4);
  return Convert(kept.ToCp932, "CP932", "UTF-32LE", in, "?", 4);
}

std::string Utf8ToCp932(const std::string& utf8) {
  return QStringToCp932(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Cp932ToUtf8(const std::string& bytes) {
  return Cp932ToQString(bytes).toStdString();
}

std::size_t Cp932BoundaryAtOrBefore(const std::string& bytes, std::size_t maxBytes, std::size_t maxChars) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  for (std::size_t chars = 0; i < n && chars < maxChars; ++chars) {
    const std::size_t width =
        (IsCp932LeadByte(static_cast<uint8_t>(bytes[i])) && i + 1 < n) ? 2 : 1;
    if (i + width > maxBytes) break;
    i += width;
  }
  return i;
}

std::string Cp932Truncate(const std::string& bytes, std::size_t maxBytes, std::size_t maxChars) {
  if (bytes.size() <= maxBytes && bytes.size() <= maxChars) return bytes;
  return bytes.substr(0, Cp932BoundaryAtOrBefore(bytes, maxBytes, maxChars));
}

}  // namespace mvk
