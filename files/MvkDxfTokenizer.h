#pragma once
// The group-pair reader of ASCII DXF files. A DXF file is a sequence of
// pairs of lines: a group code (an integer) and its value. The tokenizer
// walks the file's bytes in place (values are views into them, so the bytes
// must outlive every pair read) and passes over comments (code 999). Lines
// end in LF, CR LF or, in files of old Macintosh programs, CR alone.
//
// A line where a group code belongs that is no integer does not stop the
// read, so that a slightly damaged file still opens. Followed by a group
// code (an extra line: a value broken over two lines, a blank line) it is
// taken as one more value of the code before it and the file is back in
// step; followed by another line of no code (a code mistyped, "2O", and its
// value) both are passed over, lest the value land on the code before. A
// value the code cannot take (no number where one belongs, an empty one, a
// code 0 that would start an entity of nothing) is passed over too. The
// first such line is kept for the reader to name. Only a file whose first
// line is no group code stops the tokenizer: that is no DXF file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One group pair. Value is trimmed of blanks, except for code 1 (a text's
// string) and code 1000 (a string of extended data), which keep them and
// lose only the line end.
struct TDxfPair {
  int Code = 0;
  std::string_view Value;
  int32_t Line = 0;  // 1-based line number of the code line
};

// Why reading stopped before the end.
enum class TDxfSyntaxFault : uint8_t {
  None,
  EmptyCode,  // a blank code line with more data after it
  BadCode,    // a code line that is not an integer
  BadNumber,  // a value that should be a finite number and is not
};

struct TDxfSyntaxError {
  TDxfSyntaxFault Fault = TDxfSyntaxFault::None;
  int32_t Line = 0;  // 1-based line of the faulty code or value
  std::string Text;  // the faulty line as it stands (at most 80 bytes)
};

class TDxfTokenizer {
 public:
  // Data: the whole file. A UTF-8 byte order mark at the start is skipped.
  explicit TDxfTokenizer(std::string_view Data);

  // The next pair; false at the end of the data or after a syntax error
  // (then Error() says which). A code line without its value line counts as
  // the end: a truncated file gives what came before it.
  bool Next(TDxfPair& Pair);

  const TDxfSyntaxError& Error() const { return Fault; }
  // The first line taken as a value for want of a group code, and whether
  // there was one.
  bool Salvaged() const { return SalvagedLine > 0; }
  const std::string& SalvagedText() const { return Salvage; }
  bool Failed() const { return Fault.Fault != TDxfSyntaxFault::None; }
  // Marks a value that the caller could not convert; reading stops.
  void FailNumber(const TDxfPair& Pair);

  // The bytes not read yet.
  std::string_view Rest() const { return Data.substr(Pos); }

  // Index (0-based) of the next line to read.
  int32_t NextLine() const { return LineNo; }
  // Bytes read so far (the gauge counts them; the lines are never counted
  // ahead, which would take a pass over the file of its own).
  std::size_t Position() const { return Start + Pos; }

 private:
  std::string_view Data;
  std::size_t Start = 0;  // a byte order mark passed over
  std::size_t Pos = 0;
  int32_t LineNo = 0;
  TDxfSyntaxError Fault;
  char LineEnd = '\n';    // '\r' in a file whose lines end in CR alone
  int PreviousCode = -1;  // of the last pair read; -1 before the first
  int32_t SalvagedLine = 0;
  std::string Salvage;

  // A line where a code belongs taken as a value of the code before it:
  // true with the pair when the code can take it.
  bool SalvagePair(std::string_view CodeLine, int32_t CodeLineNo, TDxfPair& Pair);
  // The SalvageLookAhead lines where group codes belong, every second line
  // from the Skip-th line ahead (0 the next): how many hold a code before
  // the first that holds none, and how many hold none; nothing is read.
  static constexpr int SalvageLookAhead = 16;
  struct TStep {
    int Run = 0;
    int Misses = 0;
  };
  TStep CodesInStep(int Skip);
  // Whether the next line is a group code (nothing is read).
  bool NextIsCode();

  // The next raw line without its line end; false at the end of the data.
  bool ReadLine(std::string_view& Line);
  bool RestIsBlank() const;
  void Fail(TDxfSyntaxFault Kind, int32_t Line, std::string_view Text);
};

// Blanks as the DXF writers of the world put them around values. Inline:
// every line of a file passes here, most of them twice.
inline std::string_view DxfTrim(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.remove_suffix(1);
  return S;
}

// Whether values of group Code are texts (names, handles, strings); the
// values of all other codes are numbers.
bool DxfTextCode(int Code);

// Strict conversions of a value: the whole trimmed value must be a finite
// decimal number (a leading "+" allowed); empty on anything else.
std::optional<double> DxfToDouble(std::string_view S);
// An integer value; a whole number written with a fraction ("1.0") is taken.
std::optional<int32_t> DxfToInt(std::string_view S);
