#pragma once
// The exchange file "Jwc_TEMP.txt" of an external transform: what the
// drawing sends (settings, reference points, the target entities) and what
// the outside program sends back (new entities, context switches, a
// deletion of the selection, messages), and the layer names both ways.
//
// The result is outside input: it is read whole into a list of operations
// first, every number checked and every record checked for the count it
// needs; a file that does not parse is refused whole, so the drawing never
// holds half a result. A record whose numbers make no entity is left out
// and counted, and so is an entity that would be no shape in the drawing.

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "macros/ExchangeParse.h"

inline const QString kExchangeFileName = QStringLiteral("Jwc_TEMP.txt");

// The layer-name section a batch file asks for: its "gn" line the list
// form, its "gf" line the table form (the last such line counts).
enum class TLayerSection { None, List, Table };

// The groups and layers as the group dialog and the layer panel show them.
struct TExchangeLayers {
  TExchangeLayers();
  std::array<std::string, 16> GroupNames;  // CP932
  // 0 hidden, 1 shown, 2 pickable, 3 the write group.
  std::array<uint8_t, 16> GroupStates{};
  std::array<uint8_t, 16> WriteLayers{};
  // [group][layer]: CP932 names; 0 hidden, 1 shown, 2 pickable.
  std::array<std::array<std::string, 16>, 16> LayerNames;
  std::array<std::array<uint8_t, 16>, 16> LayerStates{};
};

// A layer a result renamed, with its name before (so that it can be given
// back) and after.
struct TLayerRename {
  int Group = 0;
  int Layer = 0;
  std::string Before;
  std::string After;
};

// The longest layer name, in bytes.
inline constexpr std::size_t kExchangeLayerNameBytes = 8;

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
  // Sent in the layer-name section; a result's "lyn" records rename
  // through SetLayerName (none: they are read and left).
  TExchangeLayers Layers;
  std::function<void(int Group, int Layer, const std::string& Name)> SetLayerName;
};

// One reference point as it is sent: Number is that of its "hp" record,
// Kind 0 free, 1 line, 2 circle, 3 text.
struct TExchangePoint {
  TFPoint P;
  int Kind = 0;
};

// What was sent, to tell a result from a file the program left as it was.
struct TSentExchange {
  qsizetype Size = -1;
  std::size_t Hash = 0;
  bool Same(const QByteArray& Bytes) const;
};

// Writes the exchange file. Origin is the origin reference point (0, 0 when
// none). False with Error when the file was not written whole; Sent (when
// given) receives what was written.
bool WriteExchangeFile(const QString& Path, TMvkCanvasModel& Canvas, const TExchangeSettings& Settings,
                       TFPoint Origin, const std::vector<TExchangePoint>& Points, TLayerSection Section,
                       QString& Error, TSentExchange* Sent = nullptr);
// Takes away whatever is left under the exchange file's name: a file, a
// link (never what it names), a named pipe, or a folder the outside program
// left there, as long as the folder is empty. False with Error naming the
// folder when a folder with something in it stays: it is not the program's
// to remove, and every run in that folder needs the name.
bool RemoveExchangeLeftover(const QString& Path, QString& Error);
// Reads the result the program left in the exchange file: a regular file of
// at most kMaxExchangeBytes. False with Error (naming the file) otherwise.
bool ReadExchangeResult(const QString& Path, QByteArray& Bytes, QString& Error);
// The file's text as written (CP932 bytes with CR LF).
QByteArray ExchangeFileText(TMvkCanvasModel& Canvas, const TExchangeSettings& Settings, TFPoint Origin,
                            const std::vector<TExchangePoint>& Points,
                            TLayerSection Section = TLayerSection::None);
// "%.7e" in the exponent form of the exchange file (1.0000000E+001).
QString ExchangeNumber(double V);

// Adds the result's entities to the drawing, each logged as added, and
// carries out its deletions; Counts receives the change per list kind.
// Layers it renames are appended to Renames when given. An entity whose
// numbers make no shape (core/MvkShapeCheck.h) is left out; the count of
// those is returned.
int ApplyExchangeResult(TMvkCanvasModel& Canvas, const TExchangeResult& Result, const TExchangeSettings& Settings,
                        TFPoint Origin, int (&Counts)[10], std::vector<TLayerRename>* Renames = nullptr);
// What a result says of the records it left out.
QString ExchangeSkippedMessage(int Skipped);
