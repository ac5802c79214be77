#pragma once
// Division points and lines: a span divided into a number of equal parts
// or at a fixed spacing, along a segment, around a circle or ellipse
// counter-clockwise from a start to an end direction, or between two lines.

#include <utility>
#include <vector>

#include "core/MvkTypes.h"

class TMvkArc;

// The most parts one division makes: a mistyped count or a tiny spacing
// would otherwise fill the drawing with points.
inline constexpr int kMaxDivideParts = 1000;

// How a span is divided: by a count of parts (the integer part of Value)
// or at a spacing of Value real millimetres (paper = Value x InvScale).
struct TDivideRule {
  bool ByDistance = false;
  Extended Value = 0;
  Extended InvScale = 1;
};

// The count of parts the rule gives; 0 when the count is below 1 or above
// kMaxDivideParts.
int DivideCountOf(Extended Value);

// What came of a division: made, refused because the rule cannot divide
// the span, or refused because it would give more than kMaxDivideParts.
enum class TDivideOutcome { Divided, CannotDivide, TooManyParts };

// The points dividing the span: Step apart from its start, Count of them
// (none for a single part or a spacing longer than the span; a span of no
// length puts a count's points all on its start). Refused: a count below 1
// or a spacing that is not positive (CannotDivide), a count above
// kMaxDivideParts or a spacing that gives more points (TooManyParts). The
// span is worked out from singles lying no farther than Reach (at least the
// span) from the origin: a spacing that fits it a whole number of times
// within what they miss by gives that many points.
struct TDivision {
  int Count = 0;
  Extended Step = 0;
};
TDivideOutcome PlanDivision(Extended Span, const TDivideRule& Rule, TDivision& Division, Extended Reach = 0);

// Points from A toward B; two equal points cannot be divided.
TDivideOutcome DivideSegment(TFPoint A, TFPoint B, const TDivideRule& Rule, std::vector<TFPoint>& Points);
// Points on Arc's outline from the direction of From counter-clockwise to
// the direction of To (as seen from the centre). Equal directions sweep
// nothing, on a full circle too: a count's points all fall on the start
// direction, and a spacing gives none.
TDivideOutcome DivideArc(const TMvkArc& Arc, TFPoint From, TFPoint To, const TDivideRule& Rule,
                         std::vector<TFPoint>& Points);

// Lines dividing the space between line A1-B1 and line A2-B2 into Count
// equal parts (Count - 1 lines). The second line's ends are paired with the
// first line's ends so that the lines do not cross each other.
std::vector<std::pair<TFPoint, TFPoint>> LinesBetween(TFPoint A1, TFPoint B1, TFPoint A2, TFPoint B2, int Count);
