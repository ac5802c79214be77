#pragma once
// The exchange file "Jwc_TEMP.txt" of an external transform: what the
// drawing sends (settings, reference points, the target entities) and what
// the outside program sends back (new entities, context switches, a
// deletion of the selection, messages).
//
// The result is outside input: it is read whole into a list of operations
// first, every number checked (finite, within range) and every record
// checked for the count it needs; a file that does not parse is refused
// whole, so the drawing never holds half a result.

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"

inline const QString kExchangeFileName = QStringLiteral("Jwc_TEMP.txt");
// The largest result read back, and the longest record.
inline constexpr qint64 kMaxExchangeBytes = 64LL << 20;
inline constexpr int kMaxExchangeLineBytes = 4096;
// The largest real coordinate or length a result may carry.
inline constexpr double kMaxExchangeValue = 1.0e9;

// What the drawing tells the outside program besides the entities.
struct TExchangeSettings {
  Extended InvScale = 1;  // paper length of one real unit
  Extended AxisAngle = 0;
  std::array<int32_t, 16> GroupScales{};  // scale denominators x 100
  int TextKind = 1;                       // the current text kind, 1..10
  // Mode 4's targets: every entity on a pickable layer of the current group
  // (or of every pickable group with AllGroups).
  bool EveryEntity = false;
  bool AllGroups = false;
  std::function<bool(int Group, int Layer)> Pickable;
  std::function<bool(int Group)> GroupPickable;
};

// One reference point as it is sent: Number is that of its "hp" record,
// Kind 0 free, 1 line, 2 circle, 3 text.
struct TExchangePoint {
  TFPoint P;
  int Kind = 0;
};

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
  enum TKind { eoLine, eoPolylineStart, eoPolylineEnd, eoDot, eoArc, eoText, eoDeleteSelected, eoInfo, eoLayerName };
  TKind Kind = eoLine;
  TExchangeContext Context;
  std::array<double, 7> V{};  // real coordinates and lengths, degrees
  int Count = 0;
  bool Vertical = false;
  QString Text;
};

struct TExchangeResult {
  std::vector<TExchangeOp> Ops;
  // An "he" or "hq" record ended the reading; Message says which.
  bool Stopped = false;
  QString StopMessage;
  QString StopCaption;
};

// Writes the exchange file. Origin is the origin reference point (0, 0 when
// none). False with Error when the file was not written whole.
bool WriteExchangeFile(const QString& Path, TMvkCanvasModel& Canvas, const TExchangeSettings& Settings,
                       TFPoint Origin, const std::vector<TExchangePoint>& Points, bool LayerNames,
                       QString& Error);
// The file's text as written (CP932 bytes with CR LF).
QByteArray ExchangeFileText(TMvkCanvasModel& Canvas, const TExchangeSettings& Settings, TFPoint Origin,
                            const std::vector<TExchangePoint>& Points);
// "%.7e" in the exponent form of the exchange file (1.0000000E+001).
QString ExchangeNumber(double V);

// Reads a result. False with Error (naming the line) when a record is
// malformed; Result is then empty.
bool ParseExchangeResult(const QByteArray& Bytes, const TExchangeContext& Start, TExchangeResult& Result,
                         QString& Error);

// Adds the result's entities to the drawing, each logged as added, and
// carries out its deletions; Counts receives the change per list kind.
void ApplyExchangeResult(TMvkCanvasModel& Canvas, const TExchangeResult& Result, const TExchangeSettings& Settings,
                         TFPoint Origin, int (&Counts)[10]);
