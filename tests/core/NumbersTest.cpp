/*
 * Checks the number helpers of core/MvkNumbers.h: rounding, snapping, key filtering, list parsing,
 * angle and length conversion, text width, and small mapping tables. Most tests walk a table of
 * cases, call one helper per row and stream the row's input into the failure message. Several
 * helpers rewrite their argument in place, so the loops work on a copy and keep the row for
 * comparison. Angle and text results are CP932 bytes, converted to or from UTF-8 so that the
 * expected strings can be read. The tests share nothing but the tolerance constant and may run in
 * any order.
 */
#include "core/MvkNumbers.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

using mvk::Cp932ToUtf8;
using mvk::Utf8ToCp932;

namespace {

// Tight enough to catch a detour through single precision. Tests whose results pass through
// decimal scaling or unit factors use 1e-9 instead.
constexpr Extended kEps = 1e-12L;

}  // namespace

// ---- Rounding -------------------------------------------------------------

TEST(Numbers, RoundHalfAwayRoundsHalvesAwayFromZero) {
  struct Case { Extended x; int expect; };
  for (Case c : {Case{2.5L, 3}, {-2.5L, -3}, {2.4999L, 2}, {0.5L, 1}, {-0.5L, -1}, {1.49L, 1},
                 {-1.49L, -1}, {0.0L, 0}, {-0.0L, 0}, {7.0L, 7}, {-7.5L, -8},
                 // floor(x + 0.5) would give 1 here.
                 {0.49999999999999994L, 0}}) {
    EXPECT_EQ(RoundHalfAway(c.x), c.expect) << static_cast<double>(c.x);
  }
}

// Converting a floating value outside int's range is undefined in C++, so the limits have to be
// applied before the cast. NaN fails every ordered comparison and slips past a plain range check;
// it has to come out as 0, which a caller can't tell from a real zero.
TEST(Numbers, RoundHalfAwayClampsToTheIntRange) {
  EXPECT_EQ(RoundHalfAway(1e30L), INT_MAX);
  EXPECT_EQ(RoundHalfAway(-1e30L), INT_MIN);
  EXPECT_EQ(RoundHalfAway(NAN), 0);
}

TEST(Numbers, RoundToDigitsModes) {
  // Mode 0 rounds halves away from zero, 1 goes down towards minus infinity and 2 goes up towards
  // plus infinity, so -0.01 at one digit becomes -0.1 in mode 1 while -0.19 becomes -0.1 in mode
  // 2. Negative digits round to tens or hundreds: 1250 with -2 is 12.5 hundreds, hence 1300.
  struct Case { int digits; uint8_t mode; Extended x; Extended expect; };
  for (Case c : {Case{2, 0, 1.235L, 1.24L}, {2, 0, -1.235L, -1.24L}, {0, 0, 2.5L, 3.0L},
                 {1, 1, -0.01L, -0.1L}, {1, 2, 0.01L, 0.1L}, {1, 1, 0.19L, 0.1L},
                 {1, 2, -0.19L, -0.1L}, {1, 7, 0.19L, 0.1L},  // any other mode floors
                 {-2, 0, 1250.0L, 1300.0L}, {-1, 2, 11.0L, 20.0L},
                 // Beyond the int range, still rounded rather than clamped.
                 {4, 0, 123456789.12345L, 123456789.1235L},
                 // A double's noise around a whole step is not cut away...
                 {2, 1, 19.039999999999992, 19.04L}, {2, 2, 19.040000000000003, 19.04L},
                 {2, 1, -19.040000000000003, -19.04L}, {3, 1, 1234567.8899999999, 1234567.89L},
                 // ... a true remainder below the step is.
                 {2, 1, 19.0399995L, 19.03L}, {2, 2, 19.0400005L, 19.05L}}) {
    // The noise rows depend on a small tolerance around whole steps: 19.039999999999992 scales to
    // 1903.9999999999992 and counts as 1904, while 19.0399995 scales to 1903.99995 and is floored
    // to 1903.
    EXPECT_NEAR(RoundToDigits(c.digits, c.mode, c.x), c.expect, 1e-9L)
        << c.digits << " " << int(c.mode) << " " << static_cast<double>(c.x);
  }
}

TEST(Numbers, RoundLengthToDigitsTakesASinglePrecisionMissAsTheUnit) {
  // The tolerance here is wider than RoundToDigits has. 1999.9968 misses 2000 by 0.0032 and is
  // floored to 2000, but 1999.98 misses it by 0.02 and goes down to 1999. At three digits
  // 1234.5625 scales to 1234562.5, a real half, so modes 1 and 2 part ways there.
  struct Case { int digits; uint8_t mode; Extended x; Extended expect; };
  // A whole unit missed by single precision is that unit; a miss the digits
  // show is rounded as it is.
  for (Case c : {Case{0, 1, 1999.9968L, 2000.0L}, {0, 2, 2000.0032L, 2000.0L}, {2, 1, 0.1999999L, 0.2L},
                 {0, 1, 1999.98L, 1999.0L}, {0, 2, 2000.02L, 2001.0L}, {3, 1, 1234.5625L, 1234.562L},
                 {3, 2, 1234.5625L, 1234.563L}, {2, 0, 1.235L, 1.24L}}) {
    EXPECT_NEAR(RoundLengthToDigits(c.digits, c.mode, c.x), c.expect, 1e-9L)
        << c.digits << " " << int(c.mode) << " " << static_cast<double>(c.x);
  }
}

TEST(Numbers, RoundMeasuredToDigitsTakesWholesAndHalvesWithinTheAllowance) {
  // The allowance is in the units of x, not in scaled digits. 1.23499 at two digits lies 0.00001
  // below the half 1.235, inside the allowance of 0.0001, so it becomes 1.24; measured on the
  // scaled 123.499 the miss would be 0.001 and the value would fall to 1.23.
  struct Case { int digits; uint8_t mode; Extended x, allowance, expect; };
  for (Case c : {// Within the allowance of a whole unit: that unit, down and up.
                 Case{0, 1, 3769.97L, 0.05L, 3770}, {0, 2, 5860.03L, 0.05L, 5860}, {1, 1, 2279.9995L, 0.001L, 2280},
                 {3, 2, 12.3450004L, 1e-6L, 12.345L},
                 // Beyond it the rounding is the mode's own.
                 {0, 1, 3769.9L, 0.05L, 3769}, {0, 2, 5860.1L, 0.05L, 5861}, {1, 2, 2000.05L, 0.001L, 2000.1L},
                 // Mode 0: within it of a half, away from zero; else the nearest.
                 {0, 0, 1000.4999L, 0.001L, 1001}, {0, 0, 1000.5001L, 0.001L, 1001}, {0, 0, -1000.4999L, 0.001L, -1001},
                 {0, 0, 1000.49L, 0.001L, 1000}, {2, 0, 1.23499L, 1e-4L, 1.24L},
                 // An allowance of half a unit leaves only the nearest.
                 {0, 1, 1999.6L, 0.5L, 2000}, {0, 0, 1999.4L, 0.7L, 1999}}) {
    // In the last row 1999.4 is within 0.7 of the half 1999.5, yet 1999 is expected. Once the
    // allowance reaches half a unit, the half rule must be off, or values plainly nearer the lower
    // unit would be lifted.
    EXPECT_NEAR(RoundMeasuredToDigits(c.digits, c.mode, c.x, c.allowance), c.expect, 1e-9L)
        << c.digits << " " << int(c.mode) << " " << static_cast<double>(c.x);
  }
}

// The two calls differ just in the literal's suffix, so they need an Extended wider than double;
// with equal types both literals would be one value and one expectation would fail. They also show
// that the tolerance for noise applies to whole steps, not to halves.
TEST(Numbers, RoundToDigitsScalesInExtendedPrecision) {
  // 1.005 as a double lies just below 1.005; scaled in extended precision it
  // stays below 100.5 and rounds down.
  EXPECT_NEAR(RoundToDigits(2, 0, 1.005), 1.0L, kEps);
  // The extended literal lies just above: it rounds up.
  EXPECT_NEAR(RoundToDigits(2, 0, 1.005L), 1.01L, kEps);
}

// ---- Snapping -------------------------------------------------------------

TEST(Numbers, SnapToPitchGoesToTheNearestMultiple) {
  // Multiples are counted from base, not from zero: 18 with base 3 and pitch 10 is an offset of
  // 15, half-way between 10 and 20, and the tie goes to 10, giving 13. On the other side -12 has
  // offset -15 and gives -7. A zero pitch has to be caught before the division.
  struct Case { Extended x, base, pitch, expect; };
  for (Case c : {Case{14.9L, 0, 10, 10}, {15, 0, 10, 10}, {15.1L, 0, 10, 20}, {-15, 0, 10, -10},
                 {-15.1L, 0, 10, -20}, {4.9L, 0, 10, 0}, {-4.9L, 0, 10, 0}, {37, 0, 10, 40},
                 // Exactly half-way goes to the multiple nearer Base, on either side.
                 {8, 3, 10, 3}, {-2, 3, 10, 3}, {18, 3, 10, 13}, {-12, 3, 10, -7},
                 {7.4L, 2.5L, 0.5L, 7.5L},
                 // A negative pitch snaps as its magnitude.
                 {15.1L, 0, -10, 20}, {14.9L, 0, -10, 10},
                 // Pitch 0 leaves X alone.
                 {14.9L, 0, 0, 14.9L}, {-3.3L, 5, 0, -3.3L}}) {
    Extended x = c.x;
    SnapToPitch(x, c.base, c.pitch);
    EXPECT_NEAR(x, c.expect, kEps) << static_cast<double>(c.x) << " base " << static_cast<double>(c.base)
                                   << " pitch " << static_cast<double>(c.pitch);
  }
}

// With pitch 10 the value 3 is less than half a step from either base, so it lands on the base
// itself. That makes base the result to be tested: half the tolerance is cleared to an exact zero,
// twice the tolerance comes back unchanged. x is set to 3 again because the first call overwrote
// it.
TEST(Numbers, SnapToPitchClearsValuesBelowTheAngleTolerance) {
  Extended x = 3;
  SnapToPitch(x, AngleTolerance / 2, 10);
  EXPECT_EQ(x, 0.0L);
  x = 3;
  SnapToPitch(x, AngleTolerance * 2, 10);
  EXPECT_EQ(x, AngleTolerance * 2);
}

// ---- Numeric key filter ---------------------------------------------------

TEST(Numbers, NumericKeyFilterPerModeBeepsOnRejectedKeys) {
  // Mode 0 takes digits, mode 1 adds the point, mode 2 adds the minus as well, and 5 behaves like
  // 2 in these rows. Key 8 is backspace, which must pass or the user could not correct the entry.
  // The filter looks at single keys, not at where a minus or a second point would stand.
  struct Case { char key; uint8_t mode; bool accepted; };
  const QStringList beep{"beep"};
  for (Case c : {Case{'0', 0, true}, {'9', 0, true}, {8, 0, true}, {'.', 0, false}, {'-', 0, false},
                 {'a', 0, false}, {' ', 0, false}, {'.', 1, true}, {'-', 1, false}, {'5', 1, true},
                 {8, 1, true}, {'.', 2, true}, {'-', 2, true}, {'+', 2, false}, {',', 2, false},
                 {'.', 5, true}, {'-', 5, true}, {'e', 5, false}, {'\r', 2, false}}) {
    // A fresh scripted UI for each key, so the transcript holds the beep of this key alone.
    mvk::TScopedScriptedUi ui;
    char key = c.key;
    EXPECT_EQ(NumericKeyFilter(key, c.mode), c.accepted) << int(c.key) << " mode " << int(c.mode);
    // A rejected key is overwritten with a null character, so the answer is given twice: by the
    // return value and by the key itself.
    EXPECT_EQ(key, c.accepted ? c.key : '\0') << int(c.key) << " mode " << int(c.mode);
    EXPECT_EQ(ui.Transcript(), c.accepted ? QStringList() : beep) << int(c.key) << " mode " << int(c.mode);
  }
}

// ---- Comma lists ----------------------------------------------------------

TEST(Numbers, ParseFloatListStoresUntilTheArrayIsFull) {
  // size is the room in the array, expect the number of items stored. Reading stops when the room
  // runs out, so bad text after that point goes unnoticed.
  struct Case { const char* text; std::size_t size; int expect; std::vector<Extended> values; };
  const std::vector<Case> cases = {
      {"1.5, -2 ,3e2", 3, 3, {1.5L, -2, 300}},
      {" 10 ", 3, 1, {10}},
      {"+4,.5,6.", 3, 3, {4, 0.5L, 6}},
      {"1,2,3,4", 2, 2, {1, 2}},       // the rest is never read
      {"1,2,x", 2, 2, {1, 2}},         // ... so it need not be a number
      {"1,2", 2, 2, {1, 2}},           // the last item has no comma after it
      {"7,8", 1, 1, {7}},
  };
  for (const Case& c : cases) {
    // The span's length is what tells the parser its limit, so the vector is made exactly c.size
    // long. The filler -99 occurs in no row and shows up if a counted slot was not written.
    std::vector<Extended> values(c.size, -99);
    ASSERT_EQ(ParseFloatList(values, c.text), c.expect) << c.text;
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(values[i], c.values[i], kEps) << c.text;
  }
}

// A failed list returns 0, not the number of items read so far, but the slots before the bad item
// have already been overwritten. A caller that wants its old values back after a failure must
// parse into a separate array.
TEST(Numbers, ParseFloatListFailsOnAnyBadItemKeepingEarlierValues) {
  for (const char* text : {"", " ", "1,,2", "1,2,", "1,a", "1,2x", "1,2 3", "1,inf", "1,nan", "1,0x10",
                           "1,1e", "1,.", "1,-", "1,1,5e99999", "1,\xDF", "1,２"}) {
    // Four slots are more than any of these texts fills, so parsing does reach the bad item. With
    // a shorter array the full-array stop would come first, as with "1,2,x" and two slots in the
    // test above.
    std::array<Extended, 4> values{-1, -1, -1, -1};
    EXPECT_EQ(ParseFloatList(values, text), 0) << text;
    // The empty and the blank text have no first item to look at.
    if (text[0] == '1') {
      EXPECT_EQ(values[0], 1.0L) << text;
    }
  }
  std::array<Extended, 3> values{};
  EXPECT_EQ(ParseFloatList(values, "1,2,"), 0);  // a trailing comma leaves an empty item
  // No room also gives 0, even for good text, so 0 alone does not say that the text was wrong.
  EXPECT_EQ(ParseFloatList(std::span<Extended>(), "1"), 0);
}

// Outer blanks go first, so "  abc  " gives "abc" and the blanks behind c vanish; items before a
// comma are trimmed on both sides. Blanks between the last comma and its item stay. Blank text
// counts as no items, whereas a lone comma makes two empty ones.
TEST(Numbers, SplitCommaListTrimsAllButTheLastItem) {
  struct Case { const char* text; std::size_t size; std::vector<std::string> items; };
  const std::vector<Case> cases = {
      {" a , b ,  c  ", 5, {"a", "b", "  c"}},   // blanks after the last comma stay
      {"abc", 5, {"abc"}},
      {"  abc  ", 5, {"abc"}},
      {"a,b,c,d", 2, {"a", "b"}},                // text beyond the items is ignored
      {"a,b,", 5, {"a", "b", ""}},               // an empty last item still counts
      {",", 5, {"", ""}},
      {"a,,b", 5, {"a", "", "b"}},
      {"\xE6\x9D\xB1,\x82\xA0 ", 5, {"\xE6\x9D\xB1", "\x82\xA0"}},  // double-byte texts pass untouched
      {"", 5, {}},
      {"   ", 5, {}},
      {"a,b", 0, {}},
  };
  for (const Case& c : cases) {
    // Slots start as "old" so that an item expected to be empty must really be written; with empty
    // strings to begin with, a skipped slot would pass.
    std::vector<std::string> items(c.size, "old");
    ASSERT_EQ(SplitCommaList(c.text, items), static_cast<int>(c.items.size())) << c.text;
    for (std::size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(items[i], c.items[i]) << c.text << " #" << i;
  }
}

// ---- Angles ---------------------------------------------------------------

TEST(Numbers, AngleToDMSTextCarriesSixtySecondsAndKeepsTheSign) {
  // Rounding to whole seconds comes before splitting, or carrying, so that 60 never appears in the
  // minutes or seconds. The sign is kept apart from the degrees, since -0.5 has zero whole degrees
  // and would lose its minus; it is dropped when the rounded angle is zero.
  struct Case { Extended deg; const char* utf8; };
  for (Case c : {Case{12.5L, "12ﾟ30'00\""}, {0, "0ﾟ00'00\""}, {1.0L / 3600, "0ﾟ00'01\""},
                 {5.1L, "5ﾟ06'00\""}, {123.75L + 9.0L / 3600, "123ﾟ45'09\""},
                 {30.99999L, "31ﾟ00'00\""},               // 59.96" -> 60" -> 60' -> 31ﾟ
                 {10 + 59.0L / 60 + 59.6L / 3600, "11ﾟ00'00\""},
                 {10 + 14.0L / 60 + 59.6L / 3600, "10ﾟ15'00\""},  // 60" carries into the minutes only
                 {-0.5L, "-0ﾟ30'00\""}, {-12.5L, "-12ﾟ30'00\""}, {-30.99999L, "-31ﾟ00'00\""},
                 {-1e-9L, "0ﾟ00'00\""}}) {                // nothing left to be negative
    // The old content must be replaced, not appended to.
    std::string s = "junk";
    AngleToDMSText(s, c.deg);
    EXPECT_EQ(Cp932ToUtf8(s), c.utf8) << static_cast<double>(c.deg);
  }
}

TEST(Numbers, ToFullWidthAngleWritesCp932DoubleByteCharacters) {
  std::string s = "0123456789";
  ToFullWidthAngle(s);
  // Ends the test on a wrong length, because the loop below indexes up to byte 19.
  ASSERT_EQ(s.size(), 20u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(static_cast<uint8_t>(s[2 * i]), 0x82) << i;
    // The full-width digits are consecutive in CP932: '3' becomes 0x82 0x52, which is 0x4F + 3.
    EXPECT_EQ(static_cast<uint8_t>(s[2 * i + 1]), 0x4F + i) << i;
  }
  EXPECT_EQ(s, Utf8ToCp932("０１２３４５６７８９"));

  // The half-width degree mark 0xDF becomes the full-width one, and so do characters without a
  // counterpart here, such as x. The double-byte row must give one mark, not two, so the walk has
  // to step over lead and trail byte together.
  struct Case { std::string in; std::string bytes; const char* utf8; };
  const std::vector<Case> cases = {
      {"\"", "\x81\x68", "”"}, {"'", "\x81\x66", "’"},   {"\xDF", "\x81\x8B", "°"},
      {"+", "\x81\x7B", "＋"}, {",", "\x81\x43", "，"},  {"-", "\x81\x7C", "－"},
      {".", "\x81\x44", "．"}, {"/", "\x81\x5E", "／"},  {"x", "\x81\x8B", "°"},
      {"\x82\xA0", "\x81\x8B", "°"},  // a double-byte character is one character
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    ToFullWidthAngle(t);
    EXPECT_EQ(t, c.bytes) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(t), c.utf8);
  }

  // AngleToDMSText writes single-byte characters that ToFullWidthAngle can map one by one, so the
  // two can be chained; the ten bytes of this text become twenty.
  std::string dms;
  AngleToDMSText(dms, -12.5L);
  ToFullWidthAngle(dms);
  EXPECT_EQ(Cp932ToUtf8(dms), "－１２°３０’００”");
}

TEST(Numbers, AngleInputToDegreesReadsDMMSSWithItsSign) {
  // Mode 2 reads the decimals as two digits of minutes and two of seconds: 12.3060 is 12 degrees,
  // 30 minutes, 60 seconds, about 12.5167, and 12.5 means 50 minutes. Sixty is still accepted in
  // either place, 61 is not, and the magnitude may not exceed 360.
  struct Case { Extended x; bool ok; Extended expect; };
  for (Case c : {Case{12.3060L, true, 12 + 30.0L / 60 + 60.0L / 3600}, {12.5L, true, 12 + 50.0L / 60},
                 {12.6000L, true, 13}, {0.0001L, true, 1.0L / 3600}, {360, true, 360},
                 {12.6100L, false, 0}, {12.0061L, false, 0}, {361, false, 0}, {-360.5L, false, 0},
                 {-12.3060L, true, -(12 + 30.0L / 60 + 60.0L / 3600)}, {-0.3000L, true, -0.5L},
                 {-0.0030L, true, -0.5L / 60}, {-12.6100L, false, 0}}) {
    Extended x = c.x;
    ASSERT_EQ(AngleInputToDegrees(2, x), c.ok) << static_cast<double>(c.x);
    if (c.ok) {
      EXPECT_NEAR(x, c.expect, kEps) << static_cast<double>(c.x);
    } else {
      EXPECT_EQ(x, c.x);  // a rejected value stays as typed
    }
  }
  // NaN passes a check written as "greater than the limit", so it needs a refusal of its own.
  Extended nan = NAN;
  EXPECT_FALSE(AngleInputToDegrees(2, nan));
}

TEST(Numbers, AngleInputSlopeAndDegreeModes) {
  // Mode 1 is a slope in percent: 100 is a rise equal to the run, so 45 degrees. Modes 0 and 9
  // leave the value as it is.
  struct Case { uint8_t mode; Extended x; Extended expect; };
  for (Case c : {Case{1, 100, 45}, {1, -100, -45}, {1, 0, 0}, {0, 12.3060L, 12.3060L}, {9, -7, -7}}) {
    Extended x = c.x;
    EXPECT_TRUE(AngleInputToDegrees(c.mode, x));
    EXPECT_NEAR(x, c.expect, kEps) << int(c.mode) << " " << static_cast<double>(c.x);
  }
}

TEST(Numbers, DegreesToAngleInputIsTheInverse) {
  // Seconds are rounded and carried before the digits are put together: 29.99999 is 29 degrees 59
  // minutes 59.964 seconds and must show as 30.0, not 29.5960. A typed 12.3060 therefore comes
  // back as 12.3100.
  struct Case { uint8_t mode; Extended x; Extended expect; };
  for (Case c : {Case{2, 12.5L, 12.3L}, {2, 29.99999L, 30.0L}, {2, 0, 0},
                 {2, 12 + 30.0L / 60 + 60.0L / 3600, 12.3100L},  // 60" shown as a minute
                 {2, 1 + 59.0L / 60 + 59.7L / 3600, 2.0L},
                 {2, -0.5L, -0.3L}, {2, -12.5L, -12.3L}, {2, -29.99999L, -30.0L},
                 {1, 45, 100}, {1, -45, -100}, {0, 12.5L, 12.5L}, {7, -3, -3}}) {
    EXPECT_NEAR(DegreesToAngleInput(c.mode, c.x), c.expect, 1e-9L) << int(c.mode) << " " << static_cast<double>(c.x);
  }
  // Typed D.MMSS values survive the round trip, negative ones included.
  for (Extended typed : {12.3015L, -12.3015L, -0.3000L, 359.5959L, 0.0059L}) {
    Extended x = typed;
    ASSERT_TRUE(AngleInputToDegrees(2, x));
    EXPECT_NEAR(DegreesToAngleInput(2, x), typed, 1e-9L) << static_cast<double>(typed);
  }
}

// ---- Lengths --------------------------------------------------------------

TEST(Numbers, LengthUnitsBothWays) {
  // Mode 1 multiplies by 1000, mode 2 takes 3.3 units to 1000 mm, and mode 3 multiplies by the
  // factor: 2 times 910 is 1820. Other modes ignore the factor, which is why it can be 0 there.
  struct Case { uint8_t mode; double factor; Extended typed; Extended mm; };
  for (Case c : {Case{0, 0, 1234.5L, 1234.5L}, {1, 0, 1.5L, 1500}, {2, 0, 3.3L, 1000}, {2, 0, 1, 1000 / 3.3L},
                 {3, 910, 2, 1820}, {3, 0.5, 3, 1.5L}, {8, 0, -4, -4}}) {
    Extended x = c.typed;
    EXPECT_TRUE(LengthInputToMM(c.mode, x, c.factor));
    EXPECT_NEAR(x, c.mm, 1e-9L) << int(c.mode);
  }
  struct Back { uint8_t mode; double factor; Extended mm; Extended unit; };
  // The way back divides by the factor in mode 3, so a factor of 0 must be caught first.
  for (Back c : {Back{0, 0, 1234.5L, 1234.5L}, {1, 0, 1500, 1.5L}, {2, 0, 1000, 3.3L}, {3, 910, 1820, 2},
                 {3, 0, 1820, 1820},  // an unset module shows millimetres
                 {8, 0, -4, -4}}) {
    EXPECT_NEAR(ConvertLength(c.mode, c.mm, c.factor), c.unit, 1e-9L) << int(c.mode);
  }
}

// ---- Text -----------------------------------------------------------------

TEST(Numbers, TextLengthCountsCp932Bytes) {
  // Width and spacing are in tenths of the result's unit and describe a double-byte character; a
  // single byte gets half of each. The spacing follows each character but the last. "ab" at 20 and
  // 10 is 1 + 0.5 + 1 = 2.5, and three half-width kana at 30 and 4 are 3 x 1.5 + 2 x 0.2 = 4.9.
  struct Case { std::string text; int width, spacing; float expect; };
  const std::vector<Case> cases = {
      {"ab", 20, 10, 2.5f},
      {Utf8ToCp932("あ"), 20, 10, 2.0f},
      {Utf8ToCp932("あい"), 20, 10, 4.0f + 1.0f},   // a full spacing after a double-byte character
      {Utf8ToCp932("aあ"), 20, 10, 3.0f + 0.5f},
      {Utf8ToCp932("あa"), 20, 10, 3.0f + 1.0f},
      {Utf8ToCp932("ｱｲｳ"), 30, 4, 4.5f + 0.4f},     // half-width kana are single bytes
      {Utf8ToCp932("髙①"), 25, 0, 5.0f},            // extension characters are double bytes
      {"a", 20, 10, 1.0f},
      {"", 20, 10, 0.0f},
      {std::string("a\x82", 2), 20, 10, 2.5f},       // a lone lead byte at the end is one byte
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(TextLength(c.text, c.width, c.spacing), c.expect) << Cp932ToUtf8(c.text);
  }
}

// ---- Line types, list kinds, counters --------------------------------------

TEST(Numbers, LineTypeAndPenStyleMappings) {
  // The index is the line type. Two types can share a pen style, so the mapping loses information,
  // and numbers past the table fall back to solid.
  const TPenStyle styles[] = {psSolid, psSolid, psDot, psDash, psDash, psDashDot, psDashDot,
                              psDashDotDot, psDashDotDot, psSolid, psSolid};
  for (uint8_t t = 0; t < 11; ++t) EXPECT_EQ(LineTypeToPenStyle(t), styles[t]) << int(t);
  EXPECT_EQ(LineTypeToPenStyle(99), psSolid);
  EXPECT_EQ(LineTypeToPenStyle(255), psSolid);

  // Bit 0x80 of the ordinal is ignored, so 0x80 with psDash still gives 3. Styles without a line
  // type give 0.
  struct Case { uint8_t ordinal; uint8_t lineType; };
  for (Case c : {Case{psSolid, 1}, {psDash, 3}, {psDot, 2}, {psDashDot, 5}, {psDashDotDot, 7},
                 {psClear, 0}, {psInsideFrame, 0}, {0x80 | psDash, 3}, {0x80 | psSolid, 1}, {0x7F, 0}}) {
    EXPECT_EQ(PenStyleToLineType(static_cast<TPenStyle>(c.ordinal)), c.lineType) << int(c.ordinal);
  }
  // Every line type comes back from its pen style as the first type of that style.
  for (uint8_t t : {1, 2, 3, 5, 7}) EXPECT_EQ(PenStyleToLineType(LineTypeToPenStyle(t)), t);
}

TEST(Numbers, ListKindsAndKindCounters) {
  for (uint8_t i = 0; i < 10; ++i) EXPECT_EQ(ListKindOfIndex(i), i);

  int counts[10];
  // Non-zero filler, so that a counter missed by ClearKindCounts shows.
  for (int& c : counts) c = 77;
  ClearKindCounts(counts);
  for (int c : counts) EXPECT_EQ(c, 0);
  // Kinds -1 and 10 lie just outside the ten counters and must be ignored, or the increment would
  // write beside the array. What remains is three times 3 and once each 0 and 9.
  for (int kind : {3, 3, 9, 0, 3, -1, 10}) IncKindCount(kind, counts);
  const int expect[10] = {1, 0, 0, 3, 0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(counts[i], expect[i]) << i;
}
