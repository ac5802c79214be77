/*
 * Translates between SXF numbers or feature kinds and their names through constant tables, where a
 * name's position is its meaning. Going from number to name is an index into a table; going back
 * is a linear search with SameName. A feature-comment name found this way yields a row number,
 * which MakeAt turns into a default-valued TFeature of that alternative. Reordering a table
 * therefore changes both directions at once.
 */
#include "files/sxf/SxfNames.h"

#include <array>
#include <cctype>
#include <utility>

#include "files/sxf/SxfArgs.h"

namespace sxf {

namespace {

// Feature.index() picks the row, so a new alternative in TFeature needs its row at the same
// position. Too many rows fail to compile, but a forgotten one leaves null names at the end.
constexpr std::array<TFeatureName, std::variant_size_v<TFeature>> Names{{
    {"POINT_MARKER", "point_marker_feature"},
    {"LINE", "line_feature"},
    {"POLYLINE", "polyline_feature"},
    {"CIRCLE", "circle_feature"},
    {"ARC", "arc_feature"},
    {"ELLIPSE", "ellipse_feature"},
    {"ELLIPSE_ARC", "ellipse_arc_feature"},
    {"TEXT", "text_string_feature"},
    {"SPLINE", "spline_feature"},
    {"LINEAR_DIMENSION", "linear_dim_feature"},
    {"ANGULAR_DIMENSION", "angular_dim_feature"},
    {"RADIUS_DIMENSION", "radius_dim_feature"},
    {"DIAMETER_DIMENSION", "diameter_dim_feature"},
    {"LABEL", "label_feature"},
    {"BALLOON", "balloon_feature"},
    {"FILL_AREA_STYLE_COLOUR", "fill_area_style_colour_feature"},
    {"FILL_AREA_STYLE_HATCHING", "fill_area_style_hatching_feature"},
    {"FILL_AREA_STYLE_TILES", "fill_area_style_tiles_feature"},
    {"SFIG_LOCATE", "sfig_locate_feature"},
}};

template <std::size_t... I>
std::optional<TFeature> MakeAt(std::size_t Index, std::index_sequence<I...>) {
  std::optional<TFeature> Out;
  ((Index == I ? (void)Out.emplace(std::in_place_index<I>) : (void)0), ...);
  return Out;
}

// Only A is folded to lower case, so B must be a lower-case table entry.
bool SameName(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    if (AsciiLower(A[i]) != B[i]) return false;
  }
  return true;
}

constexpr std::array<const char*, PredefinedColourCount> Colours{
    "black",  "red",     "green",     "blue",       "yellow",   "magenta",
    "cyan",   "white",   "deeppink",  "brown",      "orange",   "lightgreen",
    "lightblue", "lavender", "lightgray", "darkgray"};

constexpr std::array<const char*, PredefinedLineTypeCount> LineTypes{
    "continuous",
    "dashed",
    "dashed spaced",
    "long dashed dotted",
    "long dashed double-dotted",
    "long dashed triplicate-dotted",
    "dotted",
    "chain",
    "chain double dash",
    "dashed dotted",
    "double-dashed dotted",
    "dashed double-dotted",
    "double-dashed double-dotted",
    "dashed triplicate-dotted",
    "double-dashed triplicate-dotted"};

constexpr std::array<const char*, 11> Terminators{
    "blanked arrow", "blanked box",  "blanked dot",     "dimension origin",
    "filled box",    "filled arrow", "filled dot",      "integral symbol",
    "open arrow",    "slash",        "unfilled arrow"};

}  // namespace

const char* FeatureTypeName(const TFeature& Feature) { return Names[Feature.index()].TypeName; }

// An Index past the last row throws std::out_of_range.
const TFeatureName& FeatureNameAt(std::size_t Index) { return Names.at(Index); }

std::optional<TFeature> NewFeatureByCommentName(std::string_view Name) {
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (SameName(Name, Names[i].CommentName)) {
      return MakeAt(i, std::make_index_sequence<std::variant_size_v<TFeature>>());
    }
  }
  return std::nullopt;
}

// 16 gives "darkgray"; 0, negatives and user colours from 17 give an empty string, not null.
const char* PredefinedColourName(int32_t N) {
  return N >= 1 && N <= PredefinedColourCount ? Colours[N - 1] : "";
}

const char* PredefinedLineTypeName(int32_t N) {
  return N >= 1 && N <= PredefinedLineTypeCount ? LineTypes[N - 1] : "";
}

int32_t PredefinedLineTypeNumber(std::string_view Name) {
  for (std::size_t i = 0; i < LineTypes.size(); ++i) {
    // Numbers start at 1, which leaves 0 free for no match: "Dashed" is found at i = 1 and gives
    // 2.
    if (SameName(Name, LineTypes[i])) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

const char* TerminatorName(int32_t Code) {
  return Code >= 1 && Code <= static_cast<int32_t>(Terminators.size()) ? Terminators[Code - 1] : "";
}

int32_t TerminatorCode(std::string_view Name) {
  for (std::size_t i = 0; i < Terminators.size(); ++i) {
    if (SameName(Name, Terminators[i])) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

}  // namespace sxf
