#pragma once
// Drawing texts are held as Windows code page 932 (Shift-JIS with the
// Microsoft extensions) bytes, exactly as stored in files. These functions
// are the one place where they become QString and back.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

namespace mvk {

// True when B starts a double-byte character in CP932.
constexpr bool IsCp932LeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// CP932 bytes to Unicode. Bytes that are not valid CP932 become U+FFFD.
QString Cp932ToQString(const std::string& bytes);

// Unicode to CP932 bytes. Characters CP932 cannot hold become "?".
std::string QStringToCp932(const QString& text);

// Shorthand for UTF-8 literals in code and tests.
std::string Utf8ToCp932(const std::string& utf8);
std::string Cp932ToUtf8(const std::string& bytes);

// The longest prefix of BYTES of at most MAXBYTES bytes and MAXCHARS
// characters that does not end in the middle of a double-byte character.
std::string Cp932Truncate(const std::string& bytes, std::size_t maxBytes,
                          std::size_t maxChars = std::string::npos);

// Length in bytes of the longest prefix of at most MAXBYTES bytes and MAXCHARS
// characters that ends on a character boundary.
std::size_t Cp932BoundaryAtOrBefore(const std::string& bytes, std::size_t maxBytes,
                                    std::size_t maxChars = std::string::npos);

}  // namespace mvk
