#pragma once
// The text parts of Jw_cad files: the comma fields of the parameter records,
// the numbers written into them, the segment:offset pointers that locate the
// strings of texts, and the name fields.
//
// Numbers are read and written without the C library's locale (the program
// runs under the user's locale, where "0.5" may print as "0,5").

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TJwcField { Missing, Ok, Bad };

// The fields of one parameter record: its text up to the first zero byte,
// split at the commas; field N counts from 1. A field that is empty (or all
// blanks) counts as missing: old files leave trailing fields out.
class TJwcFields {
 public:
  explicit TJwcFields(std::span<const uint8_t> Record);

  int Count() const { return static_cast<int>(Fields.size()); }
  // The field without surrounding blanks; empty when missing.
  std::string_view Text(int N) const;
  TJwcField Number(int N, double& Value) const;
  // A whole number (an integral decimal such as "5.0" counts).
  TJwcField Integer(int N, int64_t& Value) const;

 private:
  std::vector<std::string> Fields;
};

// A number of a whole field; false when Text is not one (or not finite).
bool ParseJwcNumber(std::string_view Text, double& Value);
bool ParseJwcInteger(std::string_view Text, int64_t& Value);
// "SSSS:OOOO" as a segment and an offset, each up to four hex digits.
bool ParseJwcSegmentPair(std::string_view Text, uint32_t& Segment, uint32_t& Offset);

// The byte address of a segment:offset pair (segment x 16 + offset).
inline int64_t JwcLinear(uint32_t Segment, uint32_t Offset) {
  return static_cast<int64_t>(Segment) * 16 + Offset;
}
// The byte address of a far pointer: segment in the high word.
inline int64_t JwcLinearPointer(uint32_t Pointer) {
  return JwcLinear(Pointer >> 16, Pointer & 0xFFFFu);
}
// The far pointer of a byte address: plain offsets below 64 KiB, else a
// normalised segment (so that JwcLinearPointer gives the address back).
uint32_t JwcPointerOf(uint32_t Address);

// Number texts as the writer puts them in the parameter records.
std::string JwcFixed(double Value, int Decimals);  // printf "%.Nf"
std::string JwcGeneral(double Value);              // printf "%g"
std::string JwcShortest(double Value);             // the shortest text that reads back exactly

// A 200-byte parameter record: Text, a zero byte, blanks, a line feed as its
// last byte. Text is cut to leave room for them.
std::vector<uint8_t> JwcParamRecord(std::string_view Text);

// A name as Jw_cad leaves it in a fixed field: the bytes before the first
// zero (junk may follow it), without a lead byte whose second byte was cut
// off by the field's end.
std::string JwcNameOf(std::span<const uint8_t> Field);
// Drops a last lead byte that has no second byte.
std::string DropDanglingLeadByte(std::string Text);

// The drawing's memo as a file holds it and a reader gives it back: made
// safe for the format's fields (FieldText), in two fields of 32 bytes
// whose first is cut between characters, so that the second holds what
// follows.
std::string JwcMemoOf(const std::string& Memo);
// A name or text as the format holds it (FieldText, at most MaxBytes).
std::string JwcFieldOf(const std::string& Text, std::size_t MaxBytes = std::string::npos);
