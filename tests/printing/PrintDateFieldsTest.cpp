/*
 * Runs a table of marker, letter and time through DateFieldText and compares each result,
 * converted from CP932 to UTF-8, with the expected text. A null expectation means that the pair
 * must give no field.
 */
#include <gtest/gtest.h>

#include "platform/Cp932.h"
#include "printing/PrintDateFields.h"

TEST(PrintDateFields, FieldsTakeTwoPositions) {
  const QDateTime Morning(QDate(2026, 12, 5), QTime(9, 7, 3));
  // The first day of Reiwa, so 'Y' gives era year 01, while 2026 gives 08.
  const QDateTime Afternoon(QDate(2019, 5, 1), QTime(14, 37, 0));
  struct TCase {
    char Marker, Letter;
    QDateTime When;
    const char* Expected;  // UTF-8; null: no field
  } Cases[] = {
    {'%', 'd', Morning, "05"}, {'$', 'd', Morning, " 5"}, {'&', 'd', Morning, " 5"},
    {'%', 'y', Morning, "26"}, {'%', 'm', Morning, "12"}, {'%', 'H', Morning, "09"},
    {'$', 'H', Afternoon, "14"}, {'%', 'h', Afternoon, "02"}, {'$', 'n', Afternoon, "pm"},
    {'$', 'N', Morning, "前"}, {'$', 'N', Afternoon, "後"}, {'$', 'M', Afternoon, "37"},
    {'%', 'S', Morning, "03"}, {'%', 'Y', Morning, "08"}, {'%', 'Y', Afternoon, "01"},
    {'$', 'x', Morning, nullptr}, {'#', 'd', Morning, nullptr},
  };
  for (const TCase& C : Cases) {
    const auto Got = DateFieldText(C.Marker, C.Letter, C.When);
    if (!C.Expected) {
      EXPECT_FALSE(Got) << C.Marker << C.Letter;
      continue;
    }
    // Stops the test here on an empty result, since the next line dereferences it.
    ASSERT_TRUE(Got) << C.Marker << C.Letter;
    EXPECT_EQ(mvk::Cp932ToUtf8(*Got), C.Expected) << C.Marker << C.Letter;
  }
}
