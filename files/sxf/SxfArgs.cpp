/*
 * Turns the quoted argument text of a feature into values, and numbers and strings back into text.
 * SplitArgs passes the work to SplitInto, which chooses ReadString or ReadPlain by the opening
 * quote and moves one index through the text with them. An argument that holds a list can then be
 * cut by SplitList into views of the text it was given, which must outlive them. ParseInt and
 * ParseReal convert single values and leave their output untouched on failure.
 */
#include "files/sxf/SxfArgs.h"

#include <charconv>
#include <cmath>

#include "files/MvkFieldText.h"
#include "platform/Cp932.h"

namespace sxf {


namespace {

// The result can be T.size(), so callers check it before they index.
std::size_t SkipBlanks(std::string_view T, std::size_t i) {
  while (i < T.size() && IsBlank(T[i])) ++i;
  return i;
}

// After a closing "\'" at i (pointing at the backslash): does the argument
// end there (a comma or the closing parenthesis follows)?
bool EndsString(std::string_view T, std::size_t i) {
  const std::size_t j = SkipBlanks(T, i + 2);
  return j >= T.size() || T[j] == ',' || T[j] == ')';
}

// Reads a string argument whose opening "\'" ends just before i.
bool ReadString(std::string_view T, std::size_t& i, std::string& Out) {
  while (i < T.size()) {
    const auto C = static_cast<uint8_t>(T[i]);
    // This must come before the backslash tests, or the second byte of a character could be taken
    // for an escape. A lead byte at the very end of the text is copied alone.
    if (mvk::IsCp932LeadByte(C) && i + 1 < T.size()) {
      Out.append(T.substr(i, 2));
      i += 2;
      continue;
    }
    if (C == '\\' && i + 1 < T.size() && T[i + 1] == '\'') {
      // An escaped apostrophe closes the string only where the argument can end; elsewhere it is
      // text. After the opening quote, a\'b\' followed by a comma reads as a'b.
      if (EndsString(T, i)) {
        i += 2;
        return true;
      }
      Out.push_back('\'');
      i += 2;
      continue;
    }
    if (C == '\\' && i + 1 < T.size() && T[i + 1] == '\\') {
      Out.push_back('\\');
      i += 2;
      continue;
    }
    if (C == '\'' && i + 1 < T.size() && T[i + 1] == '\'') {
      Out.push_back('\'');
      i += 2;
      continue;
    }
    Out.push_back(static_cast<char>(C));
    ++i;
  }
  return false;
}

// Reads a plain argument whose opening apostrophe ends just before i.
bool ReadPlain(std::string_view T, std::size_t& i, std::string& Out) {
  // No escapes apply here: the next apostrophe ends the argument. When there is none, i and Out
  // stay as they were.
  const std::size_t End = T.find('\'', i);
  if (End == std::string_view::npos) return false;
  Out.assign(T.substr(i, End - i));
  i = End + 1;
  return true;
}

}  // namespace

namespace {

// Count is the number of arguments in use, which may be less than Args holds from an earlier call.
// Used is set only on success.
bool SplitInto(std::string_view T, std::vector<TArg>& Args, std::size_t& Count, std::size_t& Used) {
  std::size_t i = SkipBlanks(T, 0);
  if (i < T.size() && T[i] == ')') {
    Used = i + 1;
    return true;
  }
  while (i < T.size()) {
    // The arguments of the last call are written over: their strings keep
    // their room, so a file of many features allocates little.
    if (Count == Args.size()) Args.emplace_back();
    TArg& A = Args[Count++];
    A.Value.clear();
    A.IsString = false;
    bool Read = false;
    if (T.compare(i, 2, "\\'") == 0) {
      A.IsString = true;
      i += 2;
      Read = ReadString(T, i, A.Value);
    } else if (T[i] == '\'') {
      ++i;
      Read = ReadPlain(T, i, A.Value);
    }
    if (!Read) {
      --Count;  // an argument only once it is whole
      return false;
    }
    i = SkipBlanks(T, i);
    if (i >= T.size()) return false;
    if (T[i] == ')') {
      Used = i + 1;
      return true;
    }
    if (T[i] != ',') return false;
    // A comma must be followed by another argument: in '1',) the parenthesis is then no opening
    // quote, so the split fails.
    i = SkipBlanks(T, i + 1);
  }
  return false;
}

}  // namespace

bool SplitArgs(std::string_view T, std::vector<TArg>& Args, std::size_t& Used) {
  std::size_t Count = 0;
  const bool Ok = SplitInto(T, Args, Count, Used);
  // Cuts off what an earlier call left behind. After a failure, the arguments read whole before
  // the fault remain.
  Args.resize(Count);
  return Ok;
}

bool SplitList(std::string_view V, std::vector<std::string_view>& Items) {
  Items.clear();
  std::size_t b = SkipBlanks(V, 0);
  std::size_t e = V.size();
  while (e > b && IsBlank(V[e - 1])) --e;
  // The length test comes first, so empty text is never indexed and e - b - 2 cannot wrap.
  if (e - b < 2 || V[b] != '(' || V[e - 1] != ')') return false;
  const std::string_view Inner = V.substr(b + 1, e - b - 2);
  if (Inner.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  std::size_t Start = 0;
  while (true) {
    const std::size_t Comma = Inner.find(',', Start);
    // Items keep their blanks and may be empty: (1,,2) gives three, the middle one empty.
    Items.push_back(Inner.substr(Start, Comma == std::string_view::npos ? Inner.npos : Comma - Start));
    if (Comma == std::string_view::npos) return true;
    Start = Comma + 1;
  }
}

namespace {

std::string_view Trimmed(std::string_view T) {
  std::size_t b = SkipBlanks(T, 0);
  std::size_t e = T.size();
  while (e > b && IsBlank(T[e - 1])) --e;
  return T.substr(b, e - b);
}

}  // namespace

bool ParseReal(std::string_view Text, double& Value) {
  std::string_view T = Trimmed(Text);
  // from_chars takes no leading plus sign, so it is removed first.
  if (!T.empty() && T.front() == '+') T.remove_prefix(1);
  if (T.empty()) return false;
  double V = 0;
  const auto R = std::from_chars(T.data(), T.data() + T.size(), V);
  // The whole text must be used up, so 1.5x fails. from_chars also reads inf and nan, which the
  // last test turns away.
  if (R.ec != std::errc() || R.ptr != T.data() + T.size() || !std::isfinite(V)) return false;
  Value = V;
  return true;
}

bool ParseInt(std::string_view Text, int32_t& Value) {
  std::string_view T = Trimmed(Text);
  if (!T.empty() && T.front() == '+') T.remove_prefix(1);
  int32_t V = 0;
  const auto R = std::from_chars(T.data(), T.data() + T.size(), V);
  if (R.ec == std::errc() && R.ptr == T.data() + T.size() && !T.empty()) {
    Value = V;
    return true;
  }
  // Some programs write whole numbers as reals ("3.0").
  double D = 0;
  // 3.0 passes as 3 and 3.5 fails. The range is tested before the cast, because converting a
  // double that does not fit an int32_t is undefined.
  if (!ParseReal(T, D) || D != std::trunc(D) || std::fabs(D) > 2147483647.0) return false;
  Value = static_cast<int32_t>(D);
  return true;
}

std::string FormatReal(double Value) {
  // An infinity or NaN is written as 0.0.
  if (!std::isfinite(Value)) Value = 0;
  if (Value == 0) Value = 0;  // no "-0"
  // Fixed notation needs 309 digits for the largest doubles and somewhat over 320 places for the
  // smallest, so 400 bytes are enough and the error code is not tested.
  char Buf[400];
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::fixed);
  std::string S(Buf, R.ptr);
  // to_chars writes a whole number without a point, so 3 becomes 3.0 here.
  if (S.find('.') == std::string::npos) S += ".0";
  return S;
}

std::string QuoteString(std::string_view T) { return FieldText(TTextField::SfcString, T).Written; }

}  // namespace sxf
