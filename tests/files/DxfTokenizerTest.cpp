/*
 * Checks the reading of DXF text as pairs of a group code line and a value line, and the
 * conversion of values to numbers. ReadAll drains a tokenizer, after which the tests look at its
 * state: a fault that stopped the read, or a salvage that let it go on over a line that is no
 * code. The tokenizer hands out values as text, so a bad number is found by its caller and
 * reported back through FailNumber. The number tests compare DxfToDouble with a plain reference
 * conversion, bit for bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/MvkDxfTokenizer.h"

namespace {

struct TPairsCase {
  const char* Name;
  std::string Data;
  std::vector<std::pair<int, std::string>> Pairs;  // what is read before the end
  TDxfSyntaxFault Fault;
  int32_t FaultLine;
  std::string FaultText;
};

// Next returns false both at the end of the data and at a fault, so a caller has to ask Error()
// which of the two it was. Each value is copied into a string of its own before the next call.
std::vector<std::pair<int, std::string>> ReadAll(TDxfTokenizer& In) {
  std::vector<std::pair<int, std::string>> Out;
  TDxfPair P;
  while (In.Next(P)) Out.emplace_back(P.Code, std::string(P.Value));
  return Out;
}

// The faults here are both on the first line, where no earlier code exists to which the line could
// belong; later bad lines are salvaged instead, as the next test shows.
TEST(DxfTokenizer, ReadsPairsAndStopsAtTheFirstFault) {
  const std::vector<TPairsCase> Cases = {
      {"blanks trimmed, CRLF",
       "  0 \r\n SECTION \r\n  2\r\nENTITIES\r\n",
       {{0, "SECTION"}, {2, "ENTITIES"}},
       TDxfSyntaxFault::None,
       0,
       ""},
      {"codes 1 and 3 keep their blanks",
       "3\n a long text cut \r\n1\n  two  words \r\n8\n  L1  \n",
       {{3, " a long text cut "}, {1, "  two  words "}, {8, "L1"}},
       TDxfSyntaxFault::None,
       0,
       ""},
      {"comments passed over",
       "999\nmade by hand\n0\nEOF\n",
       {{0, "EOF"}},
       TDxfSyntaxFault::None,
       0,
       ""},
      {"blank lines at the end are the end",
       "0\nEOF\n\n\n  \n",
       {{0, "EOF"}},
       TDxfSyntaxFault::None,
       0,
       ""},
      {"a code without its value ends the data",
       "0\nLINE\n10",
       {{0, "LINE"}},
       TDxfSyntaxFault::None,
       0,
       ""},
      {"last line without a line end", "0\nEOF", {{0, "EOF"}}, TDxfSyntaxFault::None, 0, ""},
      {"byte order mark",
       "\xEF\xBB\xBF"
       "0\nEOF\n",
       {{0, "EOF"}},
       TDxfSyntaxFault::None,
       0,
       ""},
      {"codes of any length, with leading zeros or a minus",
       "008\nL1\n-1\nname\n0000010\n2.5\n 1071 \n7\n",
       {{8, "L1"}, {-1, "name"}, {10, "2.5"}, {1071, "7"}},
       TDxfSyntaxFault::None,
       0,
       ""},
      {"a first line that is no code", "Dear reader,\n0\nEOF\n", {}, TDxfSyntaxFault::BadCode, 1, "Dear reader,"},
      {"a blank first line", "\n0\nEOF\n", {}, TDxfSyntaxFault::EmptyCode, 1, ""},
      {"lines ended by CR alone", "0\rSECTION\r  2\rENTITIES\r", {{0, "SECTION"}, {2, "ENTITIES"}},
       TDxfSyntaxFault::None, 0, ""},
  };
  for (const TPairsCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TDxfTokenizer In(C.Data);
    EXPECT_EQ(ReadAll(In), C.Pairs);
    EXPECT_EQ(In.Error().Fault, C.Fault);
    EXPECT_EQ(In.Error().Line, C.FaultLine);
    EXPECT_EQ(In.Error().Text, C.FaultText);
    // A second call after the read has stopped must not start again or go on past the faulty line.
    TDxfPair P;
    EXPECT_FALSE(In.Next(P)) << "nothing is read after the end or a fault";
  }
}

// Pairs holds what remains after the salvage, so an entry may repeat the code before it or be
// missing altogether.
struct TSalvageCase {
  const char* Name;
  std::string Data;
  std::vector<std::pair<int, std::string>> Pairs;
  std::string Salvaged;  // the first line of no code, as named
};

// A line of no group code never stops the read: an extra line is one more
// value of the code before it, a mistyped code is passed over with its
// value, and the pairs after are read in step.
TEST(DxfTokenizer, ReadsOnOverLinesThatAreNoCode) {
  // What follows decides how a stray line is taken. In "10, 1.5, 2.5, 20, 3" the line after "2.5"
  // is a code, so "2.5" is a second value of code 10; in "2O, 2.5, 30, 0" the line after "2O" is
  // not, so both are dropped. Where a dropped code's value itself looks like a code, as in "1O, 0,
  // 20, 10", the expected pairs go on at 20: taking 0 as a code would shift everything behind it.
  const std::vector<TSalvageCase> Cases = {
      {"an extra text line", "1\nHello\nWorld\n0\nLINE\n", {{1, "Hello"}, {1, "World"}, {0, "LINE"}}, "World"},
      {"an extra number line", "10\n1.5\n2.5\n20\n3\n", {{10, "1.5"}, {10, "2.5"}, {20, "3"}}, "2.5"},
      {"a mistyped code and its value", "0\nLINE\n10\n1.5\n2O\n2.5\n30\n0\n",
       {{0, "LINE"}, {10, "1.5"}, {30, "0"}}, "2O"},
      {"a mistyped code after a name keeps the name", "8\nWALL\n6O\nDASHED\n62\n1\n",
       {{8, "WALL"}, {62, "1"}}, "6O"},
      {"a mistyped code whose value looks like a code", "0\nLINE\n8\n0\n1O\n0\n20\n10\n11\n30\n21\n10\n0\nLINE\n8\n0\n",
       {{0, "LINE"}, {8, "0"}, {20, "10"}, {11, "30"}, {21, "10"}, {0, "LINE"}, {8, "0"}}, "1O"},
      {"a blank code line before a value that looks like a code",
       "0\nLINE\n\n0\n10\n0\n20\n0\n11\n30\n21\n0\n0\nLINE\n8\n0\n",
       {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "30"}, {21, "0"}, {0, "LINE"}, {8, "0"}}, ""},
      {"a blank line where a code belongs", "0\nLINE\n8\nL1\n\n10\n1\n", {{0, "LINE"}, {8, "L1"}, {10, "1"}}, ""},
      {"a blank code line with its value", "10\n1\n\n5.5\n20\n2\n", {{10, "1"}, {20, "2"}}, ""},
      {"a text value no number code takes", "62\n1\nred\n0\nEOF\n", {{62, "1"}, {0, "EOF"}}, "red"},
      {"no second entity from a line after code 0", "0\nLINE\nARC\n8\n0\n", {{0, "LINE"}, {8, "0"}}, "ARC"},
      {"only the first such line is named", "8\nA\nx\n8\nB\ny\n0\nEOF\n",
       {{8, "A"}, {8, "x"}, {8, "B"}, {8, "y"}, {0, "EOF"}}, "x"},
      {"a code 1 value keeps its blanks", "1\n a \n b \n0\nEOF\n", {{1, " a "}, {1, " b "}, {0, "EOF"}}, " b "},
      {"a code with a plus", "0\nLINE\n+8\nL1\n8\nL2\n", {{0, "LINE"}, {8, "L2"}}, "+8"},
      {"a code with a fraction", "0\nLINE\n10.5\nx\n8\nL2\n", {{0, "LINE"}, {8, "L2"}}, "10.5"},
      {"a code beyond any integer", "0\nLINE\n99999999999\nx\n8\nL2\n", {{0, "LINE"}, {8, "L2"}},
       "99999999999"},
      {"a code with a letter after digits", "0\nLINE\n62a\nred\n8\nL2\n", {{0, "LINE"}, {8, "L2"}}, "62a"},
      {"CR only", "0\rLINE\r8\rL\rjunk\r0\rEOF\r", {{0, "LINE"}, {8, "L"}, {8, "junk"}, {0, "EOF"}}, "junk"},
  };
  for (const TSalvageCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TDxfTokenizer In(C.Data);
    EXPECT_EQ(ReadAll(In), C.Pairs);
    EXPECT_FALSE(In.Failed());
    // The flag is needed beside the text, because a salvaged blank line leaves SalvagedText()
    // empty.
    EXPECT_TRUE(In.Salvaged());
    EXPECT_EQ(In.SalvagedText(), C.Salvaged);
  }
}

// A pair's Line is that of its code. After two pairs four lines are consumed, and NextLine() gives
// 4.
TEST(DxfTokenizer, FollowsTheLineAndBytePosition) {
  TDxfTokenizer In("\xEF\xBB\xBF" "0\nSECTION\n2\nHEADER\n0\nEOF");
  TDxfPair P;
  ASSERT_TRUE(In.Next(P));
  EXPECT_EQ(P.Line, 1);
  ASSERT_TRUE(In.Next(P));
  EXPECT_EQ(P.Line, 3);
  EXPECT_EQ(In.NextLine(), 4);
  // The 19 bytes are "0", "SECTION", "2" and "HEADER" with their line ends: 2 + 8 + 2 + 7. The
  // mark adds 3.
  EXPECT_EQ(In.Position(), 3u + 19u) << "the byte order mark counts";
}

TEST(DxfTokenizer, FailNumberStopsTheReadAtTheValueLine) {
  TDxfTokenizer In("0\nLINE\n10\nabc\n20\n1\n");
  TDxfPair P;
  ASSERT_TRUE(In.Next(P));
  ASSERT_TRUE(In.Next(P));
  In.FailNumber(P);
  EXPECT_EQ(In.Error().Fault, TDxfSyntaxFault::BadNumber);
  EXPECT_EQ(In.Error().Line, 4);
  EXPECT_EQ(In.Error().Text, "abc");
  EXPECT_FALSE(In.Next(P));
}

// Blanks around a number and a leading plus are accepted; a rest behind the number, a decimal
// comma, an overflow, "nan" and "inf" are not. An integer may be written "1.0" but not "1.5", and
// 3000000000 is beyond 32 signed bits.
TEST(DxfTokenizer, ConvertsOnlyWholeFiniteNumbers) {
  const std::vector<std::pair<const char*, std::optional<double>>> Doubles = {
      {"1.5", 1.5}, {" -2 ", -2.0}, {"+3", 3.0},   {"1e20", 1e20}, {".5", 0.5}, {"abc", {}},
      {"", {}},     {"1.5x", {}},   {"1e400", {}}, {"nan", {}},    {"inf", {}}, {"1,5", {}},
  };
  for (const auto& [Text, Want] : Doubles) EXPECT_EQ(DxfToDouble(Text), Want) << Text;
  const std::vector<std::pair<const char*, std::optional<int32_t>>> Ints = {
      {"62", 62}, {" -1 ", -1}, {"1.0", 1}, {"1.5", {}}, {"x", {}}, {"3000000000", {}},
  };
  for (const auto& [Text, Want] : Ints) EXPECT_EQ(DxfToInt(Text), Want) << Text;
}

// What the general conversion makes of a value, the reference for any
// shorter way to the same number: the whole trimmed value (a leading "+"
// passed over) finite.
std::optional<double> GeneralConversion(std::string S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.erase(0, 1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.pop_back();
  // std::from_chars takes no leading plus, so one is removed first. As a result "+-5" counts as -5
  // here, and DxfToDouble has to agree.
  if (!S.empty() && S.front() == '+') S.erase(0, 1);
  if (S.empty()) return std::nullopt;
  double V = 0;
  const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
  // The end check refuses "1.5x", of which from_chars would read the first part. The finite check
  // is needed because from_chars also reads "inf" and "nan".
  if (Ec != std::errc() || End != S.data() + S.size() || !std::isfinite(V)) return std::nullopt;
  return V;
}

// Numbers as writers put them, around the most digits a double holds
// exactly, and strings of number characters in any order: every value
// converts to the very double (sign of zero included) the general
// conversion gives, and what it refuses is refused.
TEST(DxfTokenizer, ConvertsEveryValueAsTheGeneralConversion) {
  // A fixed seed, so a value that fails turns up again in the next run.
  std::mt19937 Random(20261217);
  auto Digits = [&Random](int N) {
    std::string S;
    for (int i = 0; i < N; ++i) S += static_cast<char>('0' + Random() % 10);
    return S;
  };
  // Picked by hand: signs of zero, missing digits on either side of the point, and lengths around
  // 15 and 16 digits. 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold.
  std::vector<std::string> Values = {"0", "-0", "-0.000", "0.", ".0", "-.5", "5.", ".", "-", "-.", "+-5",
                                     "999999999999999", "9999999999999999", "0.000000000000001",
                                     "123456789012345.", ".123456789012345", "1234567.89012345",
                                     "00000000000000012.5", "9007199254740993", "1..5", "1.5.", "--1"};
  for (int i = 0; i < 20000; ++i) {
    // Up to 11 digits before the point and 9 after it, 20 together, which is more than a double
    // keeps. Zero digits on both sides can also give "", "-" or ".".
    const int Whole = static_cast<int>(Random() % 12), Fraction = static_cast<int>(Random() % 10);
    std::string S = (Random() % 3 == 0 ? "-" : "") + Digits(Whole);
    if (Fraction > 0 || Random() % 4 == 0) S += "." + Digits(Fraction);
    Values.push_back(S);
  }
  // Random mixtures of these characters are mostly no numbers, which tests the refusals; the blank
  // tests trimming at the ends and refusal in the middle.
  constexpr std::string_view Alphabet = "0123456789.-+e ";
  for (int i = 0; i < 20000; ++i) {
    std::string S;
    for (int n = static_cast<int>(Random() % 20); n > 0; --n) S += Alphabet[Random() % Alphabet.size()];
    Values.push_back(S);
  }
  for (const std::string& S : Values) {
    const auto Got = DxfToDouble(S), Want = GeneralConversion(S);
    ASSERT_EQ(Got.has_value(), Want.has_value()) << '"' << S << '"';
    if (Got) {
      // Compared as bits, since -0.0 == 0.0 would hide a lost sign.
      ASSERT_EQ(std::bit_cast<uint64_t>(*Got), std::bit_cast<uint64_t>(*Want)) << '"' << S << '"';
    }
  }
}

}  // namespace
