#include "platform/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace mvk {
namespace {

// A converter of each direction for each thread (one is not to be used by
// two threads at once). Opening one looks its tables up again, which costs
// far more than converting a short text: an undo step's caption, a text of a
// drawing being read.
class TConverter {
 public:
  TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~TConverter() {
    if (Open()) iconv_close(cd_);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Cd() const { return cd_; }

 private:
  iconv_t cd_;
};

const TConverter& FromCp932ToUtf8() {
  thread_local const TConverter converter("UTF-8", "CP932");
  return converter;
}

const TConverter& FromUtf32ToCp932() {
  thread_local const TConverter converter("CP932", "UTF-32LE");
  return converter;
}

// Converts with iconv; an input sequence the target cannot take is replaced by
// REPLACEMENT (in the target encoding) and the scan resumes after SKIP bytes.
std::string Convert(const TConverter& converter, const std::string& in,
                    const std::string& replacement, std::size_t skipUnit) {
  if (!converter.Open()) return {};
  const iconv_t cd = converter.Cd();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // from the initial state
  std::string out;
  std::vector<char> buf(in.size() * 4 + 16);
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

}  // namespace

QString Cp932ToQString(const std::string& bytes) {
  if (bytes.empty()) return {};
  const std::string utf8 = Convert(FromCp932ToUtf8(), bytes, "\xEF\xBF\xBD", 1);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string QStringToCp932(const QString& text) {
  if (text.isEmpty()) return {};
  // Work in UTF-32 so that an unconvertible character is skipped whole,
  // surrogate pairs included.
  const std::u32string u32 = text.toStdU32String();
  const std::string in(reinterpret_cast<const char*>(u32.data()), u32.size() * 4);
  return Convert(FromUtf32ToCp932(), in, "?", 4);
}

std::string Utf8ToCp932(const std::string& utf8) {
  return QStringToCp932(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Cp932ToUtf8(const std::string& bytes) {
  return Cp932ToQString(bytes).toStdString();
}

std::size_t Cp932BoundaryAtOrBefore(const std::string& bytes, std::size_t maxBytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const std::size_t width =
        (IsCp932LeadByte(static_cast<uint8_t>(bytes[i])) && i + 1 < n) ? 2 : 1;
    if (i + width > maxBytes) break;
    i += width;
  }
  return i;
}

std::string Cp932Truncate(const std::string& bytes, std::size_t maxBytes) {
  if (bytes.size() <= maxBytes) return bytes;
  return bytes.substr(0, Cp932BoundaryAtOrBefore(bytes, maxBytes));
}

}  // namespace mvk
