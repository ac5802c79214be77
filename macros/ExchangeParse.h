#pragma once
// The result an outside program leaves in the exchange file of an external
// transform, read into a list of operations: new entities, context
// switches, a deletion of the selection, messages and layer names.
//
// The result is outside input: it is read whole first, every number
// checked and every record checked for the count it needs. A file that
// does not parse (a record cut short, a number that cannot be read) is
// refused whole, so the drawing never holds half a result; an entity
// record whose numbers read but make no entity (one not finite, a circle
// of a count of numbers no circle has) is left out and counted. Finite
// numbers are real millimetres: whether they make a shape is judged on the
// paper, after the drawing scale, when the result is applied. This part
// needs nothing of the drawing or the window, so that the fuzz targets
// link it alone.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

// The largest result read back, and the longest record. A million records
// and more: far beyond what a program hands back for one transform. Read
// and checked, the largest takes a few times its size in memory whatever
// its records: an operation is a small record, its numbers and texts are
// kept apart in pools, and records that change nothing (a "#" with no
// polyline open, a polyline without a segment, a second "hd", which finds
// nothing selected) make none.
inline constexpr qint64 kMaxExchangeBytes = 16LL << 20;
inline constexpr int kMaxExchangeLineBytes = 4096;

// The write context of the result: where new entities go and how they look.
struct TExchangeContext {
  int Group = 0;
  int Layer = 0;
  int Color = 1;
  int LineType = 1;
  int DotColor = 1;
  int TextKind = 1;
};

struct TExchangeOp {
  enum TKind : uint8_t {
    eoLine, eoPolylineStart, eoPolylineEnd, eoDot, eoArc, eoText, eoDeleteSelected, eoInfo, eoLayerName
  };
  TKind Kind = eoLine;
  bool Vertical = false;
  uint8_t Count = 0;  // numbers: real coordinates and lengths, degrees
  // The write context, each value checked to its range.
  uint8_t Group : 4 = 0, Layer : 4 = 0;
  uint8_t Color = 1, LineType = 1, DotColor = 1, TextKind = 1;
  uint32_t At = 0;                    // the first number in TExchangeResult::Numbers
  uint32_t TextAt = 0, TextSize = 0;  // the text in TExchangeResult::Texts
  TExchangeContext Context() const { return {Group, Layer, Color, LineType, DotColor, TextKind}; }
};

struct TExchangeResult {
  // Blocks rather than one array: a result of millions of records grows
  // without copying itself into an array twice its size.
  std::deque<TExchangeOp> Ops;
  std::deque<double> Numbers;
  QString Texts;
  // Records that make no entity, left out: a circle of a count of numbers
  // no circle has, an entity with a number that is none to draw with.
  int Skipped = 0;
  // An "he" or "hq" record ended the reading; StopMessage says which.
  bool Stopped = false;
  QString StopMessage;
  QString StopCaption;

  double Number(const TExchangeOp& Op, int Index) const { return Numbers[Op.At + static_cast<uint32_t>(Index)]; }
  QString Text(const TExchangeOp& Op) const { return Texts.mid(Op.TextAt, Op.TextSize); }
};

// Reads a result. False with Error (naming the line) when a record is
// malformed; Result is then empty.
bool ParseExchangeResult(const QByteArray& Bytes, const TExchangeContext& Start, TExchangeResult& Result,
                         QString& Error);
