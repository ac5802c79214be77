/*
 * Reads and writes the text in Jw_cad's fixed-size fields: comma-separated parameters, numbers,
 * segment:offset pairs and CP932 names. TJwcFields splits a record once, and its Number and
 * Integer hand the trimmed field to strict parsers, which accept it only when every character is
 * used up. For writing, numbers are formatted with std::to_chars and a finished line is packed by
 * JwcParamRecord.
 */
#include "files/MvkJwcText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "files/MvkFieldText.h"
#include "files/MvkJwcFormat.h"
#include "platform/Cp932.h"

namespace {

std::string_view Trimmed(std::string_view S) {
  const auto Blank = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
  while (!S.empty() && Blank(S.front())) S.remove_prefix(1);
  while (!S.empty() && Blank(S.back())) S.remove_suffix(1);
  return S;
}

// Four digits at most keep the value within 16 bits. A sign or a 0x prefix is refused, as
// from_chars does not take them here.
bool ParseHex4(std::string_view Text, uint32_t& Value) {
  Text = Trimmed(Text);
  if (Text.empty() || Text.size() > 4) return false;
  const char* End = Text.data() + Text.size();
  const auto [Ptr, Ec] = std::from_chars(Text.data(), End, Value, 16);
  return Ec == std::errc() && Ptr == End;
}

std::string Chars(const char* First, const char* Last) { return std::string(First, Last); }

}  // namespace

TJwcFields::TJwcFields(std::span<const uint8_t> Record) {
  std::string Text;
  for (uint8_t B : Record) {
    if (B == 0) break;
    Text.push_back(static_cast<char>(B));
  }
  std::size_t Start = 0;
  // Start may equal the size: after the last comma of "1,2," this adds an empty third field, and
  // an empty record gives one empty field.
  while (Start <= Text.size()) {
    const std::size_t Comma = Text.find(',', Start);
    if (Comma == std::string::npos) {
      Fields.push_back(Text.substr(Start));
      break;
    }
    Fields.push_back(Text.substr(Start, Comma - Start));
    Start = Comma + 1;
  }
}

// The view points into Fields, so it must not outlive this object.
std::string_view TJwcFields::Text(int N) const {
  if (N < 1 || N > Count()) return {};
  return Trimmed(Fields[static_cast<std::size_t>(N - 1)]);
}

// Value changes only on Ok, so a default put there beforehand survives a missing or bad field.
TJwcField TJwcFields::Number(int N, double& Value) const {
  const std::string_view T = Text(N);
  if (T.empty()) return TJwcField::Missing;
  return ParseJwcNumber(T, Value) ? TJwcField::Ok : TJwcField::Bad;
}

TJwcField TJwcFields::Integer(int N, int64_t& Value) const {
  const std::string_view T = Text(N);
  if (T.empty()) return TJwcField::Missing;
  return ParseJwcInteger(T, Value) ? TJwcField::Ok : TJwcField::Bad;
}

bool ParseJwcNumber(std::string_view Text, double& Value) {
  Text = Trimmed(Text);
  // from_chars does not accept a leading plus sign.
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  if (Text.empty()) return false;
  const char* End = Text.data() + Text.size();
  double V = 0.0;
  const auto [Ptr, Ec] = std::from_chars(Text.data(), End, V);
  // "12mm" fails because Ptr stops at the m. from_chars does read "inf" and "nan", which isfinite
  // then refuses.
  if (Ec != std::errc() || Ptr != End || !std::isfinite(V)) return false;
  Value = V;
  return true;
}

bool ParseJwcInteger(std::string_view Text, int64_t& Value) {
  double V = 0.0;
  // Beyond 2^53 a double no longer holds every whole number.
  if (!ParseJwcNumber(Text, V) || V != std::trunc(V) || std::fabs(V) > 9.0e15) return false;
  Value = static_cast<int64_t>(V);
  return true;
}

bool ParseJwcSegmentPair(std::string_view Text, uint32_t& Segment, uint32_t& Offset) {
  const std::size_t Colon = Text.find(':');
  if (Colon == std::string_view::npos) return false;
  return ParseHex4(Text.substr(0, Colon), Segment) && ParseHex4(Text.substr(Colon + 1), Offset);
}

uint32_t JwcPointerOf(uint32_t Address) {
  if (Address < 0x10000u) return Address;
  // 0x12345 becomes segment 0x1234 and offset 5, and 0x12340 + 5 gives it back. Address must not
  // exceed 0xFFFFF, or the segment no longer fits its 16 bits.
  return ((Address >> 4) << 16) | (Address & 0xFu);
}

std::string JwcFixed(double Value, int Decimals) {
  char Buf[64];
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::fixed, Decimals);
  // A value too long for Buf, such as 1e70 in fixed form, comes out as "0".
  return R.ec == std::errc() ? Chars(Buf, R.ptr) : std::string("0");
}

std::string JwcGeneral(double Value) {
  char Buf[64];
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::general, 6);
  return R.ec == std::errc() ? Chars(Buf, R.ptr) : std::string("0");
}

std::string JwcShortest(double Value) {
  char Buf[64];
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, Value);
  return R.ec == std::errc() ? Chars(Buf, R.ptr) : std::string("0");
}

std::vector<uint8_t> JwcParamRecord(std::string_view Text) {
  std::vector<uint8_t> Record(JwcParamSize, ' ');
  // With a text of 198 bytes or more, the zero byte falls on index 198 and the line feed on 199.
  const std::size_t N = std::min(Text.size(), JwcParamSize - 2);
  for (std::size_t i = 0; i < N; ++i) Record[i] = static_cast<uint8_t>(Text[i]);
  Record[N] = 0;
  Record[JwcParamSize - 1] = '\n';
  return Record;
}

std::string DropDanglingLeadByte(std::string Text) {
  // Scanned from the front, because a second byte can have a value that also counts as a lead
  // byte; the last byte alone does not tell whether a character is complete.
  std::size_t i = 0;
  while (i < Text.size()) {
    if (!mvk::IsCp932LeadByte(static_cast<uint8_t>(Text[i]))) {
      ++i;
    } else if (i + 1 < Text.size()) {
      i += 2;
    } else {
      Text.pop_back();
      break;
    }
  }
  return Text;
}

std::string JwcNameOf(std::span<const uint8_t> Field) {
  std::string Name;
  for (uint8_t B : Field) {
    if (B == 0) break;
    Name.push_back(static_cast<char>(B));
  }
  return DropDanglingLeadByte(std::move(Name));
}

std::string JwcFieldOf(const std::string& Text, std::size_t MaxBytes) {
  return FieldValue(TTextField::JwcField, Text, MaxBytes);
}

std::string JwcMemoOf(const std::string& Memo) {
  const std::string Whole = JwcFieldOf(Memo, 2 * JwcMemoPartSize);
  const std::string First = mvk::Cp932Truncate(Whole, JwcMemoPartSize);
  // When a double-byte character straddles the end of the first part, that part has 31 bytes and
  // up to 33 remain, so the rest is cut again.
  return First + mvk::Cp932Truncate(Whole.substr(First.size()), JwcMemoPartSize);
}
