#pragma once
// The names of the SXF features: the SXF type name that the drawing reader
// and writer speak of ("LINE") and the entity name of the feature-comment
// form ("line_feature"), one row per alternative of TFeature in its order.

#include <cstddef>
#include <optional>
#include <string_view>

#include "files/sxf/SxfModel.h"

namespace sxf {

struct TFeatureName {
  const char* TypeName;
  const char* CommentName;
};

const TFeatureName& FeatureNameAt(std::size_t Index);
// The feature of the given feature-comment name (compared without regard
// to case), default-valued; empty when the name is no feature of the model.
std::optional<TFeature> NewFeatureByCommentName(std::string_view Name);

// The predefined colours 1..16 and line types 1..15 by number, and back
// (0 when the name is none of them).
const char* PredefinedColourName(int32_t Number);
const char* PredefinedLineTypeName(int32_t Number);
int32_t PredefinedLineTypeNumber(std::string_view Name);
// The predefined terminator symbols of AP202 for SXF terminator codes 1..11
// (blanked arrow ... unfilled arrow), and back (0 when the name is none).
const char* TerminatorName(int32_t Code);
int32_t TerminatorCode(std::string_view Name);
inline constexpr int32_t PredefinedColourCount = 16;
inline constexpr int32_t PredefinedLineTypeCount = 15;

}  // namespace sxf
