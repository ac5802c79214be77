#pragma once
// The SXF drawing reader: turns an SXF drawing (sxf::TDrawing, read from a
// .sfc or .p21 file) into entities of a document. The sheet's features are
// drawn in group 0; each placement of a composite figure replays the
// figure's features at the placement's origin, angle and scale into a layer
// group chosen by the scale; the sheet's own features are never scaled by
// a placement. The file's layers become the layers of the groups used;
// predefined colours take the pens of their colour, the other colours the
// pens left free. A file this program wrote gives back its groups, layers,
// layer names and pens.

#include <QString>
#include <vector>
#include <cstdint>
#include <functional>
#include <string_view>

#include "files/sxf/SxfFeatureSource.h"
#include "files/sxf/SxfModel.h"

class TMvkWorkData;

struct TSxfReadContext {
  std::function<void(int32_t)> OnGaugeMaxValKnow;
  std::function<void(int32_t)> OnGaugeProgress;
  std::function<void(const QString&)> OnStatus;
  // No message boxes (previews).
  bool Quiet = false;
  // Entities (and replayed features) one read may make at most; a file
  // whose figures place each other over and over, or whose hatching is
  // finer than any drawing, is cut off there. The bound grows with the
  // file: SxfReadBudget.
  int64_t MaxEntities = 5'000'000;
  // Set by the read: what it passed over, and the layers and colours it put
  // together and the layer names it cut, as shown to the user; empty when
  // it kept all apart.
  QString Message;
  // Set by the read: the tests of pattern lines against boundary segments
  // its hatching and tile patterns made (charged to the budget above).
  int64_t BoundaryTests = 0;
};

// What a read does not keep as drawn is named in its message, one line per
// kind, each with the count or names that fill its "%1" (and "%2"):
extern const char* const SxfBudgetText;         // the read stopped at its bound: the entities made
extern const char* const SxfDeepPlacementsText;  // placements nested too deep, left out
extern const char* const SxfSizelessPlacementsText;  // placements at a ratio of no size, left out
extern const char* const SxfBadFiguresText;      // damaged features of figures and curves, left out
extern const char* const SxfBadEscapeText;       // the line of a damaged \X2\ or \X4\ escape
extern const char* const SxfMergedLayersText;    // the group, its layers beyond sixteen put on layer 0
extern const char* const SxfMergedColoursText;   // colours beyond six, read as pen 1
extern const char* const SxfCutLayerNamesText;   // layer names over 8 bytes, cut
// The damaged features of the sheets have a box of their own, shown before
// the message.
extern const char* const SxfBadSheetFeaturesText;
// Every kind, in the order the message names them (with the lines every
// reader shares: kinds passed over, long texts, missing characters).
std::vector<const char*> SxfReadLossTexts();

// Adds the drawing to Doc (paper size, group scales, layer names and
// states of the layers used, entities first in their buckets). Returns the
// lists it put entities into, one bit per list.
uint16_t ReadSxfDrawing(const sxf::TDrawing& Drawing, TMvkWorkData& Doc, TSxfReadContext& Ctx);
// The same with the features of the figures and sheets taken from Features
// (a file form that left them in the file's bytes).
uint16_t ReadSxfDrawing(const sxf::TDrawing& Drawing, const sxf::TFeatureSource& Features,
                        TMvkWorkData& Doc, TSxfReadContext& Ctx);

// Reads the bytes of a file of either form (.sfc when FeatureComments, else
// .p21) into Doc as ReadSxfDrawing does; Lists receives the lists used.
// False, with Error for the user, when the file cannot be read. The
// features of figures and sheets of a .sfc are parsed from Data as they are
// placed, so that the drawing is never held whole beside the document.
bool ReadSxfBytes(std::string_view Data, bool FeatureComments, TMvkWorkData& Doc,
                  TSxfReadContext& Ctx, QString& Error, uint16_t& Lists);

// What one read of Drawing may make: 200 000 plus 200 per feature of the
// file, never above Ctx.MaxEntities.
int64_t SxfReadBudget(const sxf::TDrawing& Drawing, const TSxfReadContext& Ctx);
int64_t SxfReadBudget(const sxf::TDrawing& Drawing, const sxf::TFeatureSource& Features,
                      const TSxfReadContext& Ctx);

// The paper (TPaperSize) of a sheet: a standard size (0..4) as it is, in
// either orientation; a free size by its long and short sides.
uint8_t SxfSheetPaper(const sxf::TSheet& Sheet);
