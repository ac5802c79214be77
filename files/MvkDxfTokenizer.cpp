#include "files/MvkDxfTokenizer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr int CommentCode = 999;
constexpr std::size_t ShownLineBytes = 80;

bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

std::string_view WithoutLineEnd(std::string_view S) {
  if (!S.empty() && S.back() == '\r') S.remove_suffix(1);
  return S;
}

// A text's string (and the pieces of a long one before it) and an
// extended-data string are taken as written: a name or memo may begin or
// end with blanks of its own, and a long text is cut anywhere.
bool KeepsBlanks(int Code) { return Code == 1 || Code == 3 || Code == 1000; }

// A group code: the whole line an integer. Codes are short runs of digits,
// read here without the general conversion, which every other line of a
// file would pay for; anything else (a sign, a long code) takes that one.
bool ReadCode(std::string_view S, int& Code) {
  if (!S.empty() && S.size() <= 6) {
    int V = 0;
    bool Digits = true;
    for (const char C : S) {
      if (C < '0' || C > '9') {
        Digits = false;
        break;
      }
      V = V * 10 + (C - '0');
    }
    if (Digits) {
      Code = V;
      return true;
    }
  }
  const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), Code);
  return Ec == std::errc() && End == S.data() + S.size();
}

// Any run of up to 15 digits is an exact double (10^15 < 2^53), and so is
// every power of ten up to 10^15.
constexpr int MostExactDigits = 15;
constexpr double ExactPowersOfTen[MostExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A value as writers put numbers, an optional minus, digits and a point,
// of at most fifteen digits: its digits and its power of ten are exact
// doubles, so one division gives the correctly rounded value, which the
// general conversion gives as well. Anything else (an exponent, more
// digits, no digit at all) is left to that conversion: false.
bool ReadPlainDecimal(std::string_view S, double& Value) {
  const char* P = S.data();
  const char* const End = P + S.size();
  const bool Negative = P != End && *P == '-';
  P += Negative ? 1 : 0;
  // Digits beyond the fifteenth wrap around here; such a value is refused
  // below, whatever they made.
  uint64_t Digits = 0;
  auto TakeDigits = [&P, End, &Digits] {
    const char* const From = P;
    for (; P != End && static_cast<unsigned char>(*P - '0') < 10; ++P)
      Digits = Digits * 10 + static_cast<uint64_t>(*P - '0');
    return P - From;
  };
  const std::ptrdiff_t Whole = TakeDigits();
  std::ptrdiff_t Fraction = 0;
  if (P != End && *P == '.') {
    ++P;
    Fraction = TakeDigits();
  }
  if (P != End || Whole + Fraction == 0 || Whole + Fraction > MostExactDigits) return false;
  const double Magnitude = static_cast<double>(Digits) / ExactPowersOfTen[Fraction];
  Value = Negative ? -Magnitude : Magnitude;
  return true;
}

}  // namespace

bool DxfTextCode(int Code) {
  return (Code >= 0 && Code <= 9) || (Code >= 100 && Code <= 105) || (Code >= 300 && Code <= 369) ||
         (Code >= 390 && Code <= 399) || (Code >= 410 && Code <= 419) || (Code >= 430 && Code <= 439) ||
         (Code >= 470 && Code <= 481) || Code == 999 || (Code >= 1000 && Code <= 1009);
}

std::optional<double> DxfToDouble(std::string_view S) {
  S = DxfTrim(S);
  if (!S.empty() && S.front() == '+') S.remove_prefix(1);
  if (S.empty()) return std::nullopt;
  double V = 0;
  if (ReadPlainDecimal(S, V)) return V;
  const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
  if (Ec != std::errc() || End != S.data() + S.size() || !std::isfinite(V)) return std::nullopt;
  return V;
}

std::optional<int32_t> DxfToInt(std::string_view S) {
  S = DxfTrim(S);
  if (!S.empty() && S.front() == '+') S.remove_prefix(1);
  int32_t V = 0;
  const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
  if (!S.empty() && Ec == std::errc() && End == S.data() + S.size()) return V;
  // Some writers put integers as reals; accept those that are whole.
  const auto D = DxfToDouble(S);
  if (!D || *D != std::trunc(*D) || *D < std::numeric_limits<int32_t>::min() ||
      *D > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*D);
}

TDxfTokenizer::TDxfTokenizer(std::string_view Bytes) : Data(Bytes) {
  if (Data.substr(0, Utf8Bom.size()) == Utf8Bom) {
    Data.remove_prefix(Utf8Bom.size());
    Start = Utf8Bom.size();
  }
  // Lines end in CR alone only where no LF comes at all.
  if (std::memchr(Data.data(), '\n', Data.size()) == nullptr &&
      std::memchr(Data.data(), '\r', Data.size()) != nullptr) {
    LineEnd = '\r';
  }
}

bool TDxfTokenizer::ReadLine(std::string_view& Line) {
  if (Pos >= Data.size()) return false;
  const char* Start = Data.data() + Pos;
  const std::size_t Left = Data.size() - Pos;
  const void* Hit = std::memchr(Start, LineEnd, Left);
  const std::size_t Len =
      Hit ? static_cast<std::size_t>(static_cast<const char*>(Hit) - Start) : Left;
  Line = std::string_view(Start, Len);
  Pos += Hit ? Len + 1 : Len;
  ++LineNo;
  return true;
}

bool TDxfTokenizer::RestIsBlank() const {
  for (std::size_t i = Pos; i < Data.size(); ++i) {
    if (!IsBlank(Data[i])) return false;
  }
  return true;
}

void TDxfTokenizer::Fail(TDxfSyntaxFault Kind, int32_t Line, std::string_view Text) {
  Fault.Fault = Kind;
  Fault.Line = Line;
  Fault.Text = std::string(Text.substr(0, ShownLineBytes));
  Pos = Data.size();
}

void TDxfTokenizer::FailNumber(const TDxfPair& Pair) {
  if (!Failed()) Fail(TDxfSyntaxFault::BadNumber, Pair.Line + 1, Pair.Value);
}

bool TDxfTokenizer::NextIsCode() {
  const std::size_t SavedPos = Pos;
  const int32_t SavedLine = LineNo;
  std::string_view Line;
  int Code = 0;
  const bool IsCode = ReadLine(Line) && ReadCode(DxfTrim(Line), Code);
  Pos = SavedPos;
  LineNo = SavedLine;
  return IsCode;
}

TDxfTokenizer::TStep TDxfTokenizer::CodesInStep(int Skip) {
  const std::size_t SavedPos = Pos;
  const int32_t SavedLine = LineNo;
  std::string_view Line;
  int Code = 0;
  TStep Step;
  for (int i = 0; i < Skip && ReadLine(Line); ++i) {
  }
  for (int Pair = 0; Pair < SalvageLookAhead && ReadLine(Line); ++Pair) {
    if (!ReadCode(DxfTrim(Line), Code)) {
      ++Step.Misses;
    } else if (Step.Misses == 0) {
      ++Step.Run;
    }
    if (!ReadLine(Line)) break;
  }
  Pos = SavedPos;
  LineNo = SavedLine;
  return Step;
}

bool TDxfTokenizer::SalvagePair(std::string_view CodeLine, int32_t CodeLineNo, TDxfPair& Pair) {
  const std::string_view Shown = WithoutLineEnd(CodeLine);
  if (SalvagedLine == 0) {
    SalvagedLine = CodeLineNo;
    Salvage = std::string(Shown.substr(0, ShownLineBytes));
  }
  // The line is one line too many (the pairs go on in step from the next
  // line) or a code mistyped with its value (they go on from the line after
  // next, both lines passed over lest the value land on the code before
  // them). Most values look like codes ("0", "10"), so the lines ahead
  // decide: the reading with the longer run of codes where codes belong,
  // else the one with fewer lines of no code there (a second damaged line
  // close by ends either run), else the extra line.
  const TStep Extra = CodesInStep(0);
  const TStep Mistyped = CodesInStep(1);
  if (!NextIsCode() || Mistyped.Run > Extra.Run ||
      (Mistyped.Run == Extra.Run && Mistyped.Misses < Extra.Misses)) {
    std::string_view Skipped;
    ReadLine(Skipped);
    return false;
  }
  const std::string_view Value = KeepsBlanks(PreviousCode) ? Shown : DxfTrim(CodeLine);
  if (Value.empty() || PreviousCode == 0 || PreviousCode == CommentCode) return false;
  if (!DxfTextCode(PreviousCode) && !DxfToDouble(Value)) return false;
  Pair.Code = PreviousCode;
  Pair.Line = CodeLineNo;
  Pair.Value = Value;
  return true;
}

bool TDxfTokenizer::Next(TDxfPair& Pair) {
  for (;;) {
    if (Failed()) return false;
    std::string_view CodeLine, ValueLine;
    if (!ReadLine(CodeLine)) return false;
    const int32_t CodeLineNo = LineNo;
    const std::string_view Code = DxfTrim(CodeLine);
    int CodeValue = 0;
    if (Code.empty() || !ReadCode(Code, CodeValue)) {
      // Blank lines at the very end are only the end of the file.
      if (Code.empty() && RestIsBlank()) return false;
      if (PreviousCode < 0) {
        Fail(Code.empty() ? TDxfSyntaxFault::EmptyCode : TDxfSyntaxFault::BadCode, CodeLineNo,
             WithoutLineEnd(CodeLine));
        return false;
      }
      if (SalvagePair(CodeLine, CodeLineNo, Pair)) return true;
      continue;
    }
    if (!ReadLine(ValueLine)) return false;
    PreviousCode = CodeValue;
    if (CodeValue == CommentCode) continue;
    Pair.Code = CodeValue;
    Pair.Line = CodeLineNo;
    Pair.Value = KeepsBlanks(CodeValue) ? WithoutLineEnd(ValueLine) : DxfTrim(ValueLine);
    return true;
  }
}
