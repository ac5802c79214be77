// The numbers of a line symbol's instruction row, as both its placement and
// its preview read them.

#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "browsers/SymbolRow.h"

namespace {

// Every row is read over the values 1..11 a previous row left.
TEST(SymbolRow, UnreadableFieldsKeepThePreviousRowAndOutOfRangeRowsChangeNothing) {
  const struct {
    const char* Row;
    int Count;
    bool OutOfRange;
    int Code;
    std::vector<double> First;  // the values after the row, from value 0
  } Cases[] = {
      {"2,0,5,6", 4, false, 2, {2, 0, 5, 6, 5}},
      {" 3 , 10 ,-2.5e1 , +4", 4, false, 3, {3, 10, -25, 4, 5}},   // blanks around numbers, signs
      {"2,0,abc,7", 2, false, 2, {2, 0, 3, 4, 5}},                 // reading ends at a field that is no number
      {"2,0,,7", 2, false, 2, {2, 0, 3, 4}},                       // and at an empty one
      {"", 0, false, -1, {1, 2, 3}},
      {"x,0,1", 0, false, -1, {1, 2, 3}},
      {"1,2,3,4,5,6,7,8,9,10,11,12,nan", 11, false, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // past the eleventh
      {"2,0,5,nan,5", 5, true, 2, {1, 2, 3, 4, 5}},
      {"2,0,5,-NaN,5", 5, true, 2, {1, 2, 3, 4, 5}},
      {"2,0,inf,0", 4, true, 2, {1, 2, 3}},
      {"2,0,-infinity,0", 4, true, 2, {1, 2, 3}},
      {"5,0,0,0,0,1,0,1,1e10,0,1", 11, true, 5, {1, 2, 3}},       // beyond the largest number
      {"5,0,0,0,0,1,0,1,-1000000001,0,1", 11, true, 5, {1, 2, 3}},
      {"5,0,0,0,0,1,0,1,1000000000,0,1", 11, false, 5, {5, 0, 0, 0, 0, 1, 0, 1, 1e9, 0, 1}},
      {"3,0,1e400,0", 4, true, 3, {1, 2, 3}},                      // beyond a double
      {"3,0,+1e400,0", 4, true, 3, {1, 2, 3}},
      {"3,0,1e-400,0", 4, true, 3, {1, 2, 3}},                     // below a double
      {"nan,0,1", 3, true, -1, {1, 2, 3}},                         // the code itself
      {"2.6,10.4", 2, false, 3, {2.6, 10.4, 3}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Row);
    double Values[kSymbolRowValues] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const TSymbolRow Row = ReadSymbolRow(QString::fromLatin1(C.Row), Values);
    EXPECT_EQ(Row.Count, C.Count);
    EXPECT_EQ(Row.OutOfRange, C.OutOfRange);
    EXPECT_EQ(Row.Code, C.Code);
    for (std::size_t I = 0; I < C.First.size(); ++I) EXPECT_EQ(Values[I], C.First[I]) << I;
  }
}

}  // namespace
