#pragma once
// Writing a document as an ASCII DXF file (AutoCAD R12 form, which old and
// new DXF readers alike accept): a HEADER with the extents, the line types,
// the text styles and one layer per used group and layer (and per group
// that has only a name or a scale of its own), and the points,
// lines, polylines, circles, arcs, texts and dimension parts. Coordinates
// are in drawing units (paper millimetres times the active group's scale);
// texts are CP932 and the header says so ($DWGCODEPAGE ANSI_932).

#include <QIODevice>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TMvkData;
class TMvkWorkData;

// The fields of this program's extended data that a reader keeps: a text's
// font name (as a text kind holds it) and a registered layer-state
// pattern's caption.
inline constexpr std::size_t DxfFontNameBytes = 32;
inline constexpr std::size_t DxfCaptionBytes = 255;

// The text kinds 1..11 go out as text styles of these names, with their
// looks in this program's extended data (DxfOwnKindTag).
inline constexpr int DxfTextKindStyles = 11;
inline std::string DxfTextKindStyleName(int Kind) { return "MORVEK_KIND" + std::to_string(Kind); }

// What to write.
enum : int {
  dwAllData = 0,      // "全てのデータ"
  dwActiveGroup = 1,  // "現グループのみ"
  dwShownData = 2,    // "表示されているデータのみ"
};

struct TDxfWriteOptions {
  int Range = dwAllData;
  bool AuxLines = true;  // write lines, polylines and arcs of line type 9
  // The gauge: its maximum (entities in the lists of points, lines,
  // polylines, arcs and texts), then the number handled so far.
  std::function<void(int32_t)> OnGaugeMaxValKnow;
  std::function<void(int32_t)> OnGaugeProgress;
};

// Whether a file written with Options holds the entities of bucket
// (Group, Layer), and whether it holds D (its bucket's, and not an
// auxiliary line left out).
bool DxfWritesBucket(const TMvkWorkData& Doc, int Group, int Layer, const TDxfWriteOptions& Options);
bool DxfWritesEntity(const TMvkWorkData& Doc, const TMvkData& D, const TDxfWriteOptions& Options);

// Writes Doc to Out; false when the device does not take all of it. The
// file operation (a temporary file replacing the old one, the error box) is
// WriteDxfFile of MvkDxfFile.h.
bool WriteDxfDrawing(QIODevice& Out, const TMvkWorkData& Doc, const TDxfWriteOptions& Options);

// The DXF text of Doc, as WriteDxfDrawing writes it.
std::string DxfDrawingText(const TMvkWorkData& Doc, const TDxfWriteOptions& Options);
