#pragma once
// SXF feature-comment files (.sfc): ISO 10303-21 clear text whose DATA
// section carries each SXF feature in a comment block
//
//   /*SXF
//   #10 = line_feature('1','1','1','1','0.0','0.0','10.0','0.0')
//   SXF*/
//
// in CP932 with CRLF line ends. A composite curve, composite figure or sheet
// follows the features that belong to it: the features since the previous
// assembly head are its own. Tables may stand anywhere.

#include <QString>
#include <string>
#include <string_view>

#include "files/sxf/SxfModel.h"

namespace sxf {

// Reads a whole file. False, with Error set to the reason (for the user),
// when the data is no ISO 10303-21 file or ends before its DATA section is
// closed. A feature that cannot be read is counted (Out.Bad*Features) and
// passed over; a feature of a kind the model does not hold is counted in
// Out.UnknownFeatures.
bool ReadFeatureCommentFile(std::string_view Data, TDrawing& Out, QString& Error);

// The file of Drawing. FileName (CP932) and TimeStamp go into the header.
std::string WriteFeatureCommentFile(const TDrawing& Drawing, std::string_view FileName,
                                    std::string_view TimeStamp);

// The originating system named in the header that this program writes.
inline constexpr const char* OwnSystemName = "MORVEK";

}  // namespace sxf
