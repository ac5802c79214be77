// The input kinds of typed lengths and angles are one choice of the whole
// engine: a kind chosen in one category reads what is typed in another.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/CmdAxisAngle.h"
#include "commands/CmdOrthoLine.h"
#include "tests/commands/ShapeCommandFixture.h"

namespace {

// One event: an item or click (no number) or Enter with Typed (Count 2
// when Second is given).
struct TKindStep {
  TKindStep(int32_t I) : Index(I) {}
  TKindStep(int32_t I, Extended T) : Index(I), Typed(T) {}
  TKindStep(int32_t I, Extended T, Extended S) : Index(I), Typed(T), Second(S) {}
  int32_t Index;
  std::optional<Extended> Typed;
  std::optional<Extended> Second;
};

struct TKindCase {
  const char* Name;
  int ChoosingCategory;  // TCmdAxisAngle::Category: the setting as an interrupt
  std::vector<TKindStep> Choosing;
  int TypingCategory;
  std::vector<TKindStep> Opening;  // up to the field, whose item 3 then reads KindItem
  const char* KindItem;
  TKindStep Typing;
  std::function<Extended(const TShapeHost&)> Result;
  Extended Expected;
};

void PrintTo(const TKindCase& Case, std::ostream* Os) { *Os << Case.Name; }

class InputKindsTest : public ShapeCommandTest {
 protected:
  InputKindsTest() : ShapeCommandTest(TCmdLine::Category) {
    Dispatcher.AddHandler(std::make_unique<TCmdOrthoLine>(), {TCmdOrthoLine::Category});
    Dispatcher.AddHandler(std::make_unique<TCmdAxisAngle>(), {TCmdAxisAngle::Category});
  }
  // A category chosen on the command pad, or the axis-angle display clicked
  // over the running command.
  void Open(int Category) {
    if (Category == TCmdAxisAngle::Category) {
      StartInterrupt(MenuP, State, Category);
      Send(1);
    } else {
      Choose(Category);
    }
  }
  void Run(const TKindStep& Step) {
    if (!Step.Typed) {
      Send(Step.Index);
      return;
    }
    TItemClick Click;
    Click.Index = Step.Index;
    Click.Value1 = *Step.Typed;
    Click.Value2 = Step.Second.value_or(*Step.Typed);
    Click.Count = Step.Second ? 2 : 1;
    Dispatcher.MenuPItemClick(Context, Click);
  }
  void Run(const std::vector<TKindStep>& Steps) {
    for (const TKindStep& Step : Steps) Run(Step);
  }
};

class InputKindsCrossingTest : public InputKindsTest, public testing::WithParamInterface<TKindCase> {};

Extended FixedLength(const TShapeHost&) { return LineToolState().SpecifiedLength; }
Extended FixedAngle(const TShapeHost&) { return LineToolState().SpecifiedAngle; }
Extended AxisAngleOf(const TShapeHost& H) { return H.Axis; }
Extended RectangleHeight(const TShapeHost&) { return ShapeToolState().RectangleSize.Y; }

TEST_P(InputKindsCrossingTest, AKindChosenInOneCategoryReadsWhatIsTypedInAnother) {
  const TKindCase& Case = GetParam();
  Open(Case.ChoosingCategory);
  Run(Case.Choosing);
  // Leaving the field by its Esc, as a user would.
  Send(-MenuP.MenuLevel);
  Open(Case.TypingCategory);
  Run(Case.Opening);
  EXPECT_EQ(Caption(3), QString::fromUtf8(Case.KindItem));
  Run(Case.Typing);
  EXPECT_NEAR(static_cast<double>(Case.Result(H)), static_cast<double>(Case.Expected), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, InputKindsCrossingTest,
    testing::Values(
        // ｍ in "／", 2 typed as the fixed length of "┼": 2 m.
        TKindCase{"MetresFromLineToOrthogonalLine", TCmdLine::Category, {{3}, {33}}, TCmdOrthoLine::Category, {{3}},
                  "入力種別【ｍ】", {30, 2}, FixedLength, 2000},
        // A slope in "／", 100 typed as the axis angle: 45 degrees.
        TKindCase{"SlopeFromLineToAxisAngle", TCmdLine::Category, {{4}, {43}}, TCmdAxisAngle::Category, {},
                  "入力種別【勾配(%)】", {10, 100}, AxisAngleOf, 45},
        // Degrees.minutes-seconds chosen in the axis-angle setting, a line
        // angle typed afterwards.
        TKindCase{"MinutesFromAxisAngleToLine", TCmdAxisAngle::Category, {{13}, {13}}, TCmdLine::Category, {{4}},
                  "入力種別【度．分秒】", {40, 30.3030L}, FixedAngle, 30.5083333L},
        // Ken of 910 mm set in "┼", a rectangle of 1 x 2 ken.
        TKindCase{"KenModuleFromOrthogonalLineToRectangle", TCmdOrthoLine::Category,
                  {{3}, {33}, {33}, {33}, {34}, {340, 910}}, TCmdRectangle::Category, {{3}}, "入力種別【間】",
                  {30, 1, 2}, RectangleHeight, 1820}),
    [](const testing::TestParamInfo<TKindCase>& Info) { return std::string(Info.param.Name); });

TEST_F(InputKindsTest, ANewDrawingStartsAgainInMillimetresAndDegrees) {
  Run({{3}, {33}, {-3}, {4}, {43}, {-4}});
  Dispatcher.ResetRememberedValues();
  Open(TCmdOrthoLine::Category);
  Send(3);
  EXPECT_EQ(Caption(3), QStringLiteral("入力種別【mm】"));
  Send(-3);
  Open(TCmdAxisAngle::Category);
  EXPECT_EQ(Caption(3), QStringLiteral("入力種別【度十進数】"));
}

}  // namespace
