#pragma once
// What saving a document as a Jw_cad drawing would lose, so that the saving
// command can ask the user before it writes.
//
//   const auto Losses = ListJwcLosses(Doc);
//   if (!Losses.empty() &&
//       mvk::AskYesNo(JwcLossQuestion(Losses)) != mvk::mrYes) return;  // keep the document as it
//       is
//   Ctrl.WriteFile(Name, false, Doc);
//
// The list names each kind of content once, with how many of it there are;
// an empty list means the file holds the whole drawing (up to the precision
// of its singles and the text kinds' fonts, which the format keeps in the
// reading program's settings). The texts counted are the drawing's texts;
// the dimensions' values, which the file holds as texts, are named with
// their dimensions.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TMvkData;
class TMvkWorkData;

enum class TJwcLossKind {
  Paints,         // filled regions: left out
  Pictures,       // left out
  OleObjects,     // left out
  SurveyPoints,   // left out
  Parcels,        // left out
  AuxPointsOver,  // auxiliary points beyond the 100 newest: left out
  TextFonts,      // texts with their own size or font: take the nearest kind
  TextLooks,      // bold, italic, underlined, framed or filled texts: written plain
  TextColours,    // texts in a pen other than their kind's: take the kind's
  TextAnchors,    // texts placed by a base point other than the bottom left: kept in place
  Arrows,         // points with heads: written as two lines
  PenZeroPoints,  // points of pen 0: left out (a reader takes them for damaged records)
  Dimensions,     // written as their lines, arcs, points and text
  SubKinds,       // hatching, shape and symbol marks a record has no room for (a line's or arc's hatching excepted)
  ZeroTurns,      // whole circles and ellipses from 0 to 0: read back from 0 to a full turn
  SunLines,       // lines of the sun-shadow commands: their ends' heights are left out
  FlatEllipses,   // ellipses whose second axis is over 3.2767 times the first: described about it
  OneSegmentCurves,  // polylines of one segment: read back as lines
  GroupScales,       // group scales no single holds (from 1:131072 some hundredths): the nearest
  LayerPatterns,     // registered layer-state patterns: left out
  TextStrings,       // texts whose strings the format's fields change (FieldText)
  LayerNames,        // layer names the fields change
  GroupNames,        // group names the fields change
  Memo,              // the drawing's memo, when the fields change it
};

struct TJwcLoss {
  TJwcLossKind Kind;
  int Count = 0;
  friend bool operator==(const TJwcLoss&, const TJwcLoss&) = default;
};

// In the order of TJwcLossKind; kinds the document has none of are absent.
// Kept, when given, chooses the entities that are written (the others
// count for nothing).
std::vector<TJwcLoss> ListJwcLosses(const TMvkWorkData& Doc,
                                    const std::function<bool(const TMvkData&)>& Kept = {});

// One line for a loss: what it is, what becomes of it and how many, e.g.
// "塗りつぶし（保存されません）：3個". LossLine is the form every
// format's list of losses uses.
QString LossLine(const char* What, int Count);
// A group and a scale as the lines name them: "グループA", "1/500".
QString LossGroupName(int Group);
QString LossScaleText(int32_t Hundreds);
QString JwcLossText(const TJwcLoss& Loss);
// The question for the user: the lines of the losses and whether to save anyway.
QString JwcLossQuestion(const std::vector<TJwcLoss>& Losses);
