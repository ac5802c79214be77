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
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/sxf/SxfFeatureSource.h"
#include "files/sxf/SxfModel.h"

namespace sxf {

// Reads a whole file. False, with Error set to the reason (for the user),
// when the data is no ISO 10303-21 file or ends before its DATA section is
// closed. A feature that cannot be read is counted (Out.Bad*Features) and
// passed over; a feature of a kind the model does not hold is counted in
// Out.UnknownFeatures.
bool ReadFeatureCommentFile(std::string_view Data, TDrawing& Out, QString& Error);

// A feature-comment file read without holding the features of its figures
// and sheets: they stay in the file's bytes (which must outlive this) and
// are parsed again, one at a time, as the drawing reader walks them.
class TFeatureCommentFile final : public TFeatureSource {
 public:
  // Reads Data as ReadFeatureCommentFile does, but for the features of
  // figures and sheets, which only this source hands out. Files of 4 GB
  // and more are refused.
  bool Read(std::string_view Data, TDrawing& Out, QString& Error);
  bool Read(std::string&&, TDrawing&, QString&) = delete;  // the bytes would go first
  void Figure(std::size_t Index, const TVisit& Visit) const override;
  void Sheet(std::size_t Index, const TVisit& Visit) const override;

  // The reader's own: the features of a figure or a sheet are the blocks
  // that begin at At, using colours Used.
  void LeaveRun(bool Sheet, const std::vector<uint32_t>& At, const std::set<int32_t>& Used);

 private:
  // A figure's or sheet's blocks: Blocks[From] up to Blocks[To].
  struct TSpan {
    std::size_t From = 0, To = 0;
  };
  std::string_view Data;
  std::vector<uint32_t> Blocks;  // where each feature's block begins, in file order
  std::vector<TSpan> Figures, Sheets;

  void Walk(const TSpan& Span, const TVisit& Visit) const;
};

// The file of Drawing. FileName (CP932) and TimeStamp go into the header.
std::string WriteFeatureCommentFile(const TDrawing& Drawing, std::string_view FileName,
                                    std::string_view TimeStamp);

// The originating system named in the header that this program writes.
inline constexpr const char* OwnSystemName = "MORVEK";

}  // namespace sxf
