#pragma once
// Which of the two SXF encodings a file's bytes are in. Both are ISO 10303-21
// text, and the header's FILE_DESCRIPTION says which ("SCADEC level2
// feature_mode" or "... AP202_mode"); a file named with the other form's
// extension is still read as what it is.

#include <string_view>

namespace sxf {

// True for the feature-comment form (.sfc), false for STEP AP202 (.p21), by
// the header's description; ByName where the header names neither.
bool IsFeatureCommentForm(std::string_view Data, bool ByName);

}  // namespace sxf
