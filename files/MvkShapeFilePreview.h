#pragma once
// Symbol and shape previews: what the readers of Jw_cad symbol files (.jwk,
// MvkJwkReader.h) and of the program's own shape files (.mvz,
// MvkMvzReader.h) make of a file, and how it reaches a preview canvas.
//
// A reader fills a TShapePreview; only a file read whole reaches the canvas,
// which DrawJwkSymbol and DrawShapeFile empty first, so a refused file
// leaves an empty canvas. Every entity lies in the bucket of its own group
// and layer, so the lists' counts hold; the symbol's base point is a dot at
// (0, 0) in bucket (1, 1).

#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "core/MvkCharSet.h"
#include "core/MvkList.h"
#include "core/MvkTypes.h"

class TMvkCanvasBase;

// The text kinds the callers pass: the main canvas's CharSets, entries 0..12.
using TPreviewCharSets = std::array<TCharSet, 13>;

struct TShapePreview {
  TShapePreview();

  // Lists 0..9 as a document's: 1 points, 2 lines, 3 polylines, 4 arcs,
  // 5 paints, 7 texts, 8 dimensions.
  std::array<std::unique_ptr<TMvkList>, 10> Lists;
  // The world point at the canvas's lower left: the symbol's origin, negated
  // and rounded.
  TFPoint ViewOrigin;
  // The drawing scale a shape file was made at (symbols have none).
  std::optional<float> DrawScale;

  // Puts Data first in the bucket of its own group and layer of list Kind,
  // after giving it the file's scale factor and sub-kind 2 (shape).
  void Insert(uint8_t Kind, std::unique_ptr<TMvkData> Data, float ScaleFactor);
  // The symbol's base point: a dot of colour 1 at (0, 0), group 1, layer 1.
  void AddBasePoint();
};

// The symbol file of a preview canvas: Folder + Caption + Extension
// (".jwk", ".mvz"), a separator put between them when Folder has none at
// its end. False, Name empty, when Caption holds a path separator ('/' or
// '\') or "..", which would reach outside the folder.
bool SymbolFileName(const QString& Folder, const QString& Caption, const QString& Extension,
                    QString& Name);

// Empties the canvas's document lists, then moves the preview's entities
// into them (each into its own bucket), sets the view origin and, for a
// shape file, the drawing scale.
void ClearPreviewCanvas(TMvkCanvasBase& Canvas);
void ShowPreview(TShapePreview& Preview, TMvkCanvasBase& Canvas);

// The file-level readers the shape browser calls for each preview canvas:
// the file is Folder + the canvas's Caption + ".jwk" or ".mvz". Path becomes
// the full file name on success and is cleared on any failure; the canvas is
// emptied first and filled only from a file read whole. CharSets gives the
// colours of texts by kind. Returns a TJwcReadResult; Error receives the
// reason of a failure (empty for a wrong magic).
int DrawJwkSymbol(TMvkCanvasBase& Canvas, const QString& Folder, QString& Path,
                  const TPreviewCharSets& CharSets, QString* Error = nullptr);
int DrawShapeFile(TMvkCanvasBase& Canvas, const QString& Folder, QString& Path,
                  const TPreviewCharSets& CharSets, QString* Error = nullptr);
