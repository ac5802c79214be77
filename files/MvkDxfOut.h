#pragma once
// The group-pair writer of ASCII DXF files: every pair is the code
// right-aligned in three characters and the value, each line ended by CR
// LF. Pairs are formatted straight into a fixed buffer that goes to the sink
// whenever it fills, so a drawing of millions of entities never exists as
// one string; numbers are formatted with std::to_chars.

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

class TDxfOut {
 public:
  // Takes the bytes; false when they could not all be taken (the writer
  // then stops sending).
  using TSink = std::function<bool(const char* Data, std::size_t Size)>;

  explicit TDxfOut(TSink Sink);

  void Group(int Code, std::string_view Value);
  void Integer(int Code, long long Value);
  // Value in its shortest plain decimal form that a reader's Back
  // (value -> float) maps to Original; a value it cannot find one for is
  // written as the shortest round-trip form of the double.
  template <class TBack>
  void Number(int Code, double Value, float Original, TBack Back) {
    char Buf[MaxNumber];
    Group(Code, std::string_view(Buf, FormatNumber(Buf, Value, Original, Back)));
  }

  // Value in its shortest form that reads back as the same double.
  void Exact(int Code, double Value) {
    char Buf[MaxNumber];
    Group(Code, std::string_view(Buf, DoubleForm(Buf, Value)));
  }

  // Sends what the buffer holds; false when the sink ever refused bytes.
  bool Flush();
  bool Ok() const { return Good; }

 private:
  static constexpr std::size_t MaxNumber = 400;  // a double's longest fixed form fits
  TSink Sink;
  std::array<char, 64 * 1024> Buffer;
  std::size_t Used = 0;
  bool Good = true;

  void Put(std::string_view Bytes);
  void PutCode(int Code);

  // Shortest decimal candidates of Value; the length written into Buf.
  static std::size_t FloatForm(char* Buf, double Value);
  static std::size_t DoubleForm(char* Buf, double Value);
  static double Parse(const char* Buf, std::size_t Size);

  template <class TBack>
  static std::size_t FormatNumber(char* Buf, double Value, float Original, TBack Back) {
    std::size_t N = FloatForm(Buf, Value);
    if (N == 0 || static_cast<float>(Back(Parse(Buf, N))) != Original) N = DoubleForm(Buf, Value);
    return N;
  }
};
