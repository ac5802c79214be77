#pragma once
// Helpers of the DXF tests: a document with known settings, DXF text built
// from group pairs, and the entities of a list by class.

#include <QString>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/MvkWorkData.h"
#include "files/MvkDxfReader.h"

// A document on A3 paper whose active group 0 has scale 1/Denominator; text
// kind k (1..11) is 3.5 mm high and wide with colour k % 6 + 1.
std::unique_ptr<TMvkWorkData> DxfTestDoc(int Denominator = 100);

using TDxfPairs = std::vector<std::pair<int, std::string>>;

// The parts one after another.
inline TDxfPairs Join(std::initializer_list<TDxfPairs> Parts) {
  TDxfPairs Out;
  for (const auto& P : Parts) Out.insert(Out.end(), P.begin(), P.end());
  return Out;
}

// A value as std::to_string writes it in the C locale (six decimals), in
// any locale: a file's numbers have a point whatever the user's locale says.
std::string DxfNumber(double V);

// Pairs as DXF lines ("%3d" code, value, LF).
std::string DxfLines(const TDxfPairs& Pairs);
// A file of a HEADER with the given variables' pairs (omitted when empty),
// optional TABLES and BLOCKS pairs, and the ENTITIES pairs; ends with EOF.
std::string DxfFile(const TDxfPairs& Header, const TDxfPairs& Entities,
                    const TDxfPairs& Tables = {}, const TDxfPairs& Blocks = {});

// The pairs of a file as the writer writes it (CR LF lines), as (code, value).
TDxfPairs PairsOf(const std::string& Text);
// The values of code Code in the entity starting at pair index From.
std::vector<std::string> ValuesIn(const TDxfPairs& Pairs, std::size_t From, int Code);
// The index of the next entity of Type from From on; Pairs.size() when none.
std::size_t FindEntity(const TDxfPairs& Pairs, const std::string& Type, std::size_t From = 0);

// Reads Text into Doc.
int ReadDxfText(const std::string& Text, TMvkWorkData& Doc, TDxfReadContext& Ctx);
// The same at the document's own scale and origin (0, 0) when the header
// gives no extents, as the tests of single entities want it.
int ReadDxfText(const std::string& Text, TMvkWorkData& Doc);

// A read of other programs' DXF text at 1:1 with the origin (0, 0) (drawing
// units are millimetres), without boxes: the drawing, the result and the
// lines of the read's message.
struct TDxfFullSizeRead {
  std::unique_ptr<TMvkWorkData> Doc = DxfTestDoc(1);
  TDxfReadContext Ctx;
  int Result = 0;
  QStringList Lines;
};
std::unique_ptr<TDxfFullSizeRead> ReadDxfAtFullSize(const std::string& Text);
// The line of a message template with its count.
inline QString DxfMessageLine(const char* Template, int Count) { return QString::fromUtf8(Template).arg(Count); }
// A BLOCK of that name, its base point (0, 0), holding Body.
TDxfPairs DxfBlock(const std::string& Name, const TDxfPairs& Body);

// The entities of list Kind that are of class T, in list order.
template <class T>
std::vector<const T*> EntitiesOf(const TMvkWorkData& Doc, int Kind) {
  std::vector<const T*> Out;
  const TMvkList& List = *Doc.Lists[static_cast<std::size_t>(Kind)];
  for (int i = 0; i < List.Count(); ++i) {
    if (const auto* E = dynamic_cast<const T*>(List.Item(i))) Out.push_back(E);
  }
  return Out;
}

// Entities in all of the document's lists.
int DxfEntityTotal(const TMvkWorkData& Doc);

// A document (active group 0 at 1/Denominator, A3) holding every kind the
// DXF writer writes: points, an arrow, lines of line types 1..9, a polyline,
// circles and arcs (one tilted), a whole ellipse and an elliptic arc, texts
// (a kind's, kind 0 with its own height, vertical, Japanese) and a
// dimension with line, point, arrow and label parts; on several groups and
// layers.
std::unique_ptr<TMvkWorkData> DxfEveryKindDoc(int Denominator = 100);

// An outside program run to its end (or for at most TimeoutMs): whether it
// started, its exit code (-1 when it crashed or timed out) and its output.
struct TDxfToolRun {
  bool Started = false;
  int ExitCode = -1;
  QString Output;
};
TDxfToolRun DxfRunTool(const QString& Program, const QStringList& Args, int TimeoutMs = 120000);
// A Python that has ezdxf: the one on the path, else the system's; empty
// where none has it (the tests that need one are skipped).
QString DxfPythonWithEzdxf();
