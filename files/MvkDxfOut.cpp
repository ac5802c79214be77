#include "files/MvkDxfOut.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <cmath>
#include <cstring>

namespace {

// "-0" says nothing that "0" does not, and some readers choke on it.
std::size_t WithoutNegativeZero(char* Buf, std::size_t N) {
  if (N == 2 && Buf[0] == '-' && Buf[1] == '0') {
    Buf[0] = '0';
    return 1;
  }
  return N;
}

}  // namespace

TDxfOut::TDxfOut(TSink S) : Sink(std::move(S)) {}

void TDxfOut::Put(std::string_view Bytes) {
  if (Bytes.size() > Buffer.size() - Used) {
    Flush();
    if (Bytes.size() > Buffer.size()) {
      if (Good) Good = Sink(Bytes.data(), Bytes.size());
      return;
    }
  }
  std::memcpy(Buffer.data() + Used, Bytes.data(), Bytes.size());
  Used += Bytes.size();
}

void TDxfOut::PutCode(int Code) {
  // "%3d": group codes run from -5 to 1071.
  char Buf[16];
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, Code);
  const auto N = static_cast<std::size_t>(R.ptr - Buf);
  if (N < 3) Put(std::string_view("   ", 3 - N));
  Put(std::string_view(Buf, N));
  Put("\r\n");
}

void TDxfOut::Group(int Code, std::string_view Value) {
  PutCode(Code);
  // A value is one line: a control byte in it (a line break ends the value
  // early, a NUL makes readers take the file for a binary one) goes out as
  // a blank. No byte of a CP932 character is below 0x20.
  const auto IsControl = [](char C) { return static_cast<unsigned char>(C) < 0x20; };
  if (std::any_of(Value.begin(), Value.end(), IsControl)) {
    std::string Plain(Value);
    std::replace_if(Plain.begin(), Plain.end(), IsControl, ' ');
    Put(Plain);
  } else {
    Put(Value);
  }
  Put("\r\n");
}

void TDxfOut::Integer(int Code, long long Value) {
  char Buf[24];
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, Value);
  Group(Code, std::string_view(Buf, static_cast<std::size_t>(R.ptr - Buf)));
}

bool TDxfOut::Flush() {
  if (Used > 0 && Good) Good = Sink(Buffer.data(), Used);
  Used = 0;
  return Good;
}

std::size_t TDxfOut::FloatForm(char* Buf, double Value) {
  // The float nearest the value has few digits; most values a drawing
  // holds (paper mm from singles, times a scale) come back from it.
  const auto F = static_cast<float>(Value);
  if (!std::isfinite(F)) return 0;
  const auto R = std::to_chars(Buf, Buf + MaxNumber, F, std::chars_format::fixed);
  if (R.ec != std::errc()) return 0;
  return WithoutNegativeZero(Buf, static_cast<std::size_t>(R.ptr - Buf));
}

std::size_t TDxfOut::DoubleForm(char* Buf, double Value) {
  if (!std::isfinite(Value)) {  // a DXF file has no words for it
    Buf[0] = '0';
    return 1;
  }
  auto R = std::to_chars(Buf, Buf + MaxNumber, Value, std::chars_format::fixed);
  if (R.ec != std::errc()) R = std::to_chars(Buf, Buf + MaxNumber, Value);
  return WithoutNegativeZero(Buf, static_cast<std::size_t>(R.ptr - Buf));
}

double TDxfOut::Parse(const char* Buf, std::size_t Size) {
  double V = 0;
  std::from_chars(Buf, Buf + Size, V);
  return V;
}
