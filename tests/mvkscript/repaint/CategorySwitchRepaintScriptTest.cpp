// Every category switch leaves the screen as a full repaint draws it: from
// each category of the program's category table to each other one (and to
// itself, which toggles a mode in some), on a drawing of every entity kind.
// A switch that loads a command write layer makes that layer current, and
// what the layer panel draws for it must not take entities of other groups
// off the screen.

#include <QString>
#include <gtest/gtest.h>
#include <vector>

#include "commands/CommandCategories.h"
#include "tests/mvkscript/repaint/RepaintSession.h"

namespace {

using namespace repaint_tables;

// The axis-angle interrupt is left again at once: its field takes the keys.
QString SwitchTo(int Category) {
  return Category == kAxisAngleCategory ? StartOf(Category) + QStringLiteral("key Escape\n") : StartOf(Category);
}

// The categories in an order that goes from each to each other one and to
// itself at least once.
std::vector<int> EveryPairOrder() {
  std::vector<int> Order{0};
  for (int From = 0; From < kCategoryCount; ++From) {
    if (Order.back() != From) Order.push_back(From);
    Order.push_back(From);
    for (int To = From + 1; To < kCategoryCount; ++To) {
      Order.push_back(To);
      Order.push_back(From);
    }
  }
  return Order;
}

TEST(CategorySwitchRepaint, EverySwitchLeavesTheScreenAsARepaint) {
  TScriptTestEnv Env;
  Env.Apply();
  const auto Session = StartOn(EveryKindDrawing(Env));
  ASSERT_NE(Session, nullptr);
  const std::vector<int> Order = EveryPairOrder();
  int From = -1;
  for (const int To : Order) {
    const QString Failure = RepaintFailureOf(*Session, SwitchTo(To), QStringLiteral("switch"));
    EXPECT_TRUE(Failure.isEmpty()) << "from category " << From << " to " << To << ": " << Failure.toStdString();
    ASSERT_FALSE(Session->ProgramEnded());
    From = To;
  }
}

}  // namespace
