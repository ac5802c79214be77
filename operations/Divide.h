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

// The points dividing the span: Step apart from its start, Count of them
// (none for a single part or a spacing longer than the span). False when
// the rule cannot divide: a count outside 1..kMaxDivideParts, a spacing
// that is not positive or gives more than kMaxDivideParts points, or a
// span of no length.
struct TDivision {
  int Count = 0;
  Extended Step = 0;
};
bool PlanDivision(Extended Span, const TDivideRule& Rule, TDivision& Division);

// Points from A toward B.
bool DivideSegment(TFPoint A, TFPoint B, const TDivideRule& Rule, std::vector<TFPoint>& Points);
// Points on Arc's outline from the direction of From counter-clockwise to
// the direction of To (as seen from the centre). On a full circle or
// ellipse equal directions mean the whole turn, and a whole turn divided
// into a count of parts ends with the start itself as its last point; on
// an open arc equal directions leave nothing to divide.
bool DivideArc(const TMvkArc& Arc, TFPoint From, TFPoint To, const TDivideRule& Rule,
               std::vector<TFPoint>& Points);

// Lines dividing the space between line A1-B1 and line A2-B2 into Count
// equal parts (Count - 1 lines). The second line's ends are paired with the
// first line's ends so that the lines do not cross each other.
std::vector<std::pair<TFPoint, TFPoint>> LinesBetween(TFPoint A1, TFPoint B1, TFPoint A2, TFPoint B2, int Count);
