#pragma once
// A group's scale as a drawing keeps it: the denominator times 100 in 32
// bits, from 1:0.01 to 1:21474836.47. Every door that sets a scale (the
// scale box, the forced scale, the settings dialog, automation, the tools)
// takes it through TypedGroupScale or StoredGroupScale, and every place
// that shows one writes GroupScaleText, so one scale typed is one scale kept
// everywhere and what is shown is what is kept.

#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/MvkTypes.h"

inline constexpr double kSmallestScale = 0.01;
inline constexpr double kLargestScale = std::numeric_limits<int32_t>::max() / 100.0;
// Whether S is a scale a drawing can keep: one whose hundredths, cut, lie
// from 1 to the largest a group holds.
bool IsStorableScale(double S);

// The kept hundredths of S (a storable scale): S x 100 cut to the
// hundredth, as the number was typed. The double nearest a typed hundredth
// often lies a hair below it (1.15 x 100 is 114.999...): the product is
// first taken to a millionth of a hundredth, far below any digit typed and
// far above the double's error at the largest scale.
int32_t StoredGroupScale(double S);
// The scale of kept hundredths, the one a group works at (115 gives 1.15).
Extended GroupScaleValue(int32_t Stored);
// The kept hundredths exactly, in the program's form: "1.15", "100",
// "12.5", "21474836.47".
QString GroupScaleText(int32_t Stored);
// The scale a group works at (its kept hundredths / 100), shown as
// GroupScaleText shows them.
QString DrawScaleText(Extended Scale);
// A typed scale: the kept hundredths, or nothing when the text is no number
// or no storable scale.
std::optional<int32_t> TypedGroupScale(const QString& Text);

// What a number outside the scales is told.
QString ScaleRangeText();
