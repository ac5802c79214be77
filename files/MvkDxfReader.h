#pragma once
// Reading ASCII DXF drawings into a document.
//
// The reader keeps what the drawing's entities can hold: points, lines,
// polylines, circles, arcs and ellipses, texts (TEXT, ATTRIB, MTEXT) and
// the contents of inserted blocks and dimension blocks of model space, all
// in group 0. What it leaves out (paper space, kinds it cannot hold) or
// reads only approximately is named in its message with how often. DXF units become
// paper millimetres through a scale chosen from the header's extents; the
// texts become CP932 (see MvkDxfText.h).
//
// Nothing reaches the document until the whole file has been read: a file
// that fails (not an ASCII DXF file, a syntax fault) leaves the document as
// it was, with one message shown through the user-interface services.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "files/MvkReadLosses.h"

class TMvkWorkData;

// The comment this program's writer puts first: a file that opens with it
// keeps its colour numbers and line types as they were written.
inline constexpr const char* DxfOwnComment = "MORVEK";
// The application name of this program's extended data (codes 1001 and
// on): what an entity or layer of its own files holds beyond the DXF
// entity's fields, first a 1000 tag naming what follows. Other readers
// pass it over.
inline constexpr const char* DxfOwnApp = "MORVEK";
// A layer's group: name, scale x 100; on the first layer then the display
// states of every group and layer (DxfStateStrings) and the drawing's memo.
inline constexpr const char* DxfOwnGroupTag = "GROUP";
inline constexpr const char* DxfOwnLineTag = "LINE";     // line type, sub-kind (of a point too)
inline constexpr const char* DxfOwnArrowTag = "ARROW";   // the arrow of the first of its lines, its sub-kind
inline constexpr const char* DxfOwnArrowTwinTag = "ARROW2";  // its second line
inline constexpr const char* DxfOwnEllipseTag = "ELLIPSE";   // the ellipse of a polyline
inline constexpr const char* DxfOwnTextTag = "TEXT";     // the text's look, exact baseline, sub-kind, line type
inline constexpr const char* DxfOwnSunLineTag = "SUNLINE";  // a sun-shadow line's line type, sub-kind, end heights
// A text kind's style: the kind, its pen, height, width, spacing and font.
inline constexpr const char* DxfOwnKindTag = "KIND";

// Results of a read; below 0 the read failed and the document is untouched.
enum TDxfReadResult : int {
  drOk = 0,
  drNoEntities = 1,    // read, but the file has no ENTITIES section (message shown)
  drCannotOpen = -1,   // the file could not be read
  drNotAsciiDxf = -2,  // binary DXF or not a DXF file at all (message shown)
  drSyntaxError = -3,  // a broken group pair or number (message shown)
  drChanged = -4,      // the file changed while it was read (message shown)
};

// The largest DXF file read: far beyond a drawing kept by hand, while what
// its entities take still fits an ordinary machine.
inline constexpr long long DxfMaxFileBytes = 1LL << 30;

// What the caller hands to a read and what it learns from it.
struct TDxfReadContext {
  // The gauge: its maximum (the number of lines) once, then the index of the
  // next line to read as the read moves on, and the maximum at the end.
  std::function<void(int32_t)> OnGaugeMaxValKnow;
  std::function<void(int32_t)> OnGaugeProgress;
  // No message boxes (a preview): the message is only put into Message.
  bool Quiet = false;
  // A file whose header gives no usable extents gets its scale and origin
  // from its entities' extents, so that it lands on the sheet; false keeps
  // the active group's scale and the origin (0, 0).
  bool FitToSheet = true;

  // Block expansion makes at most this many entities and visits at most
  // this many inserts, and never more than its own bound
  // (DxfExpansionBudget), so that a few bytes of blocks inserting each other
  // can neither exhaust memory nor run for long.
  int64_t MaxExpandedEntities = 4'000'000;

  // Filled by the read.
  QString Message;                // the message shown, if any
  int32_t SyntaxLine = 0;         // line of the syntax fault, if any
  int32_t EntityCount = 0;        // entities added to the document
  int32_t SkippedInserts = 0;     // inserts not expanded (a block that inserts itself, too deep)
  bool ScaleFromExtents = false;  // group 0's scale was set from the file's extents
                                  // (the header's, or its entities')
  bool ExpansionLimited = false;  // block expansion stopped at its bound
  int32_t SkippedEntities = 0;    // entities of kinds the drawing cannot hold
  int32_t PaperSpaceEntities = 0; // entities of paper space (layouts) left out
  // Entities whose numbers a single cannot hold (a point beyond its range,
  // an infinity once on the paper; an arc's sweep below its spacing): left
  // out unmade, and named with the ones that make no shape, as the entities
  // just within a single's range are.
  int32_t UnheldBySingles = 0;
};

// The most entities block expansion may make, and the most inserts it may
// visit, whatever the file (never above Ctx's MaxExpandedEntities).
int64_t DxfExpansionBudget(const TDxfReadContext& Ctx);

// The messages of the reader.
extern const char* const DxfFormatErrorText;  // a blank group-code line
extern const char* const DxfNoEntitiesText;   // no ENTITIES section
extern const char* const DxfBinaryText;       // binary DXF
extern const char* const DxfNotDxfText;       // any other file that is not ASCII DXF
extern const char* const DxfBadNumberText;    // a value that is not a number ("%1" the line)
extern const char* const DxfCannotOpenText;   // the file cannot be read
extern const char* const DxfExpansionLimitText;  // block expansion stopped at its bound
extern const char* const DxfMissingBlocksText;    // "%1" inserts of a block the file does not define
extern const char* const DxfSelfInsertsText;      // "%1" inserts of a block within itself, not expanded
extern const char* const DxfDeepInsertsText;      // "%1" inserts nested too deep, not expanded
extern const char* const DxfWidePolylinesText;   // "%1" polylines read without their width
extern const char* const DxfPaperSpaceText;         // "%1" entities of paper space left out
extern const char* const DxfTrueColoursText;        // "%1" entities of a true colour read as an indexed one
extern const char* const DxfLineWeightsText;        // "%1" entities read without their line weight
extern const char* const DxfObliqueTextsText;       // "%1" texts of an oblique angle read as italic
extern const char* const DxfMirroredTextsText;      // "%1" mirrored texts read the right way round
extern const char* const DxfLostTextLooksText;      // "%1" texts read without overline, strike-through, part underline
extern const char* const DxfUnknownCodesText;       // "%1" texts with a "%%nnn" of no character, kept as written
extern const char* const DxfLostTextLayoutsText;    // "%1" MTEXTs read without their tracking, alignment, indents
extern const char* const DxfSalvagedLineText;      // "%1" the first line taken as a value for want of a group code
extern const char* const DxfUnitsText;              // "%1" the file's unit, read as millimetres

// The read's merges (MergeNotes), each "%1" the names merged.
extern const char* const DxfMergedLayersText;   // layers from the sixteenth on, put on layer F
extern const char* const DxfCutLayerNamesText;  // layer names over 8 bytes, cut
extern const char* const DxfMergedColoursText;  // colours from the sixth on, read as colour 6
extern const char* const DxfMergedHeightsText;  // text heights from the tenth on, read as text kind 10

// Texts over 255 bytes and characters CP932 lacks are named by the lines
// every reader shares (files/MvkReadLosses.h).
//
// The lines of every kind of thing a read does not keep as drawn (each
// with its "%1"), in the order a read's message names them, the read's
// merges last; what no shape makes is named by the file component
// (CommitRead).
std::vector<const char*> DxfReadLossTexts();

// Reads a whole DXF file held in memory into Doc (appending to its lists).
int ReadDxfDrawing(const QByteArray& Data, TMvkWorkData& Doc, TDxfReadContext& Ctx);
// Reads everything Device still holds: a file mapped, never copied whole;
// one above DxfMaxFileBytes, or one that cannot be mapped and is too large
// to copy, is refused (drCannotOpen) with the reason.
int ReadDxfDrawing(QIODevice& Device, TMvkWorkData& Doc, TDxfReadContext& Ctx);

// Reads the file FileName (opened here; a file that cannot be read gives
// drCannotOpen and its message). Naming the document and the folder result
// of the file operation are the file component's part.
int ReadDxfFile(const QString& FileName, TMvkWorkData& Doc, TDxfReadContext& Ctx);

// The scale denominator chosen for a drawing whose extents are Width
// drawing units wide on paper of long side PaperLong mm: the ratio's
// leading digit plus one, in its decade (ratio 100 -> 200, 99 -> 100,
// 0.5 -> 1). 0 when the width gives no usable scale (not finite, not
// positive, or too large for a group scale).
long double DxfScaleForWidth(long double Width, long double PaperLong);

// The long side in mm of paper size 0..8 (A0 .. 5A); A3 for other values.
int DxfPaperLongSide(int PaperSizeIndex);
