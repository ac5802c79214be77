#pragma once
// The result an outside program leaves in the exchange file of an external
// transform, read into a list of operations: new entities, context
// switches, a deletion of the selection, messages and layer names.
//
// The result is outside input: it is read whole first, every number
// checked (finite, within range) and every record checked for the count it
// needs; a file that does not parse is refused whole, so the drawing never
// holds half a result. This part needs nothing of the drawing or the
// window, so that the fuzz targets link it alone.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

// The largest result read back, and the longest record. A million records
// and more: far beyond what a program hands back for one transform, while
// reading and checking the largest takes a second or two and some ten
// times its size in memory.
inline constexpr qint64 kMaxExchangeBytes = 16LL << 20;
inline constexpr int kMaxExchangeLineBytes = 4096;
// The largest real coordinate or length a result may carry.
inline constexpr double kMaxExchangeValue = 1.0e9;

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
  int Count = 0;
  TExchangeContext Context;
  std::array<double, 7> V{};  // real coordinates and lengths, degrees
  QString Text;
};

struct TExchangeResult {
  // Blocks rather than one array: a result of millions of records grows
  // without copying itself into an array twice its size.
  std::deque<TExchangeOp> Ops;
  // An "he" or "hq" record ended the reading; StopMessage says which.
  bool Stopped = false;
  QString StopMessage;
  QString StopCaption;
};

// Reads a result. False with Error (naming the line) when a record is
// malformed; Result is then empty.
bool ParseExchangeResult(const QByteArray& Bytes, const TExchangeContext& Start, TExchangeResult& Result,
                         QString& Error);
