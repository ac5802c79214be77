/*
 * Builds small DXF texts and sample drawings for the tests, and takes DXF text apart again. Files
 * are assembled from code and value pairs, turned into lines section by section and handed to the
 * reader as raw bytes; text from the writer goes back into pairs that can be searched by entity
 * and code. The sample drawing starts from a plain document with known scales and character sets,
 * and its coordinates are in paper millimetres, the same at every scale. External programs are run
 * with time limits, so a hanging tool cannot block a test.
 */
#include "DxfTestSupport.h"

#include <QByteArray>
#include <QProcess>
#include <cstdio>

#include "tests/support/CNumbers.h"

std::unique_ptr<TMvkWorkData> DxfTestDoc(int Denominator) {
  auto Doc = std::make_unique<TMvkWorkData>("test.mvk", "/tmp/test.mvk");
  Doc->PaperSizeIndex = 3;  // A3: long side 420 mm
  Doc->GroupStates.fill(1);
  Doc->GroupStates[0] = 3;
  // Stored as the denominator times 100, so 1/50 is 5000.
  Doc->GroupScales.fill(Denominator * 100);
  for (auto& Row : Doc->LayerStates) Row.fill(1);
  // Set 0 is left alone, because texts of kind 0 carry their own sizes. The others are 3.5 mm
  // high, in tenths of a millimetre, and their colours cycle through 1 to 6: set 5 gets 6, set 6
  // gets 1.
  for (std::size_t k = 1; k < Doc->CharSets.size(); ++k) {
    Doc->CharSets[k].Height = 35;
    Doc->CharSets[k].Width = 35;
    Doc->CharSets[k].Spacing = 0;
    Doc->CharSets[k].Color = static_cast<uint8_t>(k % 6 + 1);
  }
  return Doc;
}

std::string DxfNumber(double V) {
  return test_numbers::Fixed(V, 6);
}

std::string DxfLines(const TDxfPairs& Pairs) {
  std::string Out;
  char Code[16];
  for (const auto& [C, V] : Pairs) {
    // Codes are padded to three places, so 0 becomes two spaces and a 0. Lines end in a bare line
    // feed here, unlike the text PairsOf takes.
    std::snprintf(Code, sizeof Code, "%3d\n", C);
    Out += Code;
    Out += V;
    Out += '\n';
  }
  return Out;
}

namespace {

std::string Section(const char* Name, const TDxfPairs& Pairs) {
  return DxfLines({{0, "SECTION"}, {2, Name}}) + DxfLines(Pairs) + DxfLines({{0, "ENDSEC"}});
}

}  // namespace

// Empty sections are left out, except ENTITIES, which is always written, and the end marker
// follows.
std::string DxfFile(const TDxfPairs& Header, const TDxfPairs& Entities, const TDxfPairs& Tables,
                    const TDxfPairs& Blocks) {
  std::string Out;
  if (!Header.empty()) Out += Section("HEADER", Header);
  if (!Tables.empty()) Out += Section("TABLES", Tables);
  if (!Blocks.empty()) Out += Section("BLOCKS", Blocks);
  Out += Section("ENTITIES", Entities);
  return Out + DxfLines({{0, "EOF"}});
}

// Expects complete pairs with CR LF after every line, the last included. For "  0", "LINE" the
// breaks are found at 3 and 9, giving the pair 0 and LINE, and the next pair starts at 11. stoi
// skips the padding and throws if a code is not a number.
TDxfPairs PairsOf(const std::string& Text) {
  TDxfPairs Out;
  std::size_t At = 0;
  while (At < Text.size()) {
    const std::size_t E1 = Text.find("\r\n", At);
    const std::size_t E2 = Text.find("\r\n", E1 + 2);
    Out.emplace_back(std::stoi(Text.substr(At, E1 - At)), Text.substr(E1 + 2, E2 - E1 - 2));
    At = E2 + 2;
  }
  return Out;
}

// From is the index of the entity's own code 0 pair; the search ends at the next code 0, so values
// of a following entity are not picked up.
std::vector<std::string> ValuesIn(const TDxfPairs& Pairs, std::size_t From, int Code) {
  std::vector<std::string> Out;
  for (std::size_t i = From + 1; i < Pairs.size() && Pairs[i].first != 0; ++i) {
    if (Pairs[i].first == Code) Out.push_back(Pairs[i].second);
  }
  return Out;
}

// Returns Pairs.size() when nothing is found, which also serves as the end of a search loop.
std::size_t FindEntity(const TDxfPairs& Pairs, const std::string& Type, std::size_t From) {
  for (std::size_t i = From; i < Pairs.size(); ++i) {
    if (Pairs[i].first == 0 && Pairs[i].second == Type) return i;
  }
  return Pairs.size();
}

int ReadDxfText(const std::string& Text, TMvkWorkData& Doc, TDxfReadContext& Ctx) {
  return ReadDxfDrawing(QByteArray(Text.data(), static_cast<qsizetype>(Text.size())), Doc, Ctx);
}

int ReadDxfText(const std::string& Text, TMvkWorkData& Doc) {
  TDxfReadContext Ctx;
  Ctx.FitToSheet = false;
  return ReadDxfText(Text, Doc, Ctx);
}

// The options must be set before the read. An empty message is not split, because Qt would return
// a list with one empty line instead of no lines.
std::unique_ptr<TDxfFullSizeRead> ReadDxfAtFullSize(const std::string& Text) {
  auto R = std::make_unique<TDxfFullSizeRead>();
  R->Ctx.Quiet = true;
  R->Ctx.FitToSheet = false;
  R->Result = ReadDxfText(Text, *R->Doc, R->Ctx);
  if (!R->Ctx.Message.isEmpty()) R->Lines = R->Ctx.Message.split(QLatin1Char('\n'));
  return R;
}

TDxfPairs DxfBlock(const std::string& Name, const TDxfPairs& Body) {
  TDxfPairs P = {{0, "BLOCK"}, {8, "0"}, {2, Name}, {70, "0"}, {10, "0"}, {20, "0"}};
  P.insert(P.end(), Body.begin(), Body.end());
  P.push_back({0, "ENDBLK"});
  return P;
}

// If the program does not start within 10 seconds or overruns TimeoutMs, the result comes back
// without exit code or output being filled in. A crash gives -1. Error output is merged into
// Output.
TDxfToolRun DxfRunTool(const QString& Program, const QStringList& Args, int TimeoutMs) {
  QProcess P;
  P.setProcessChannelMode(QProcess::MergedChannels);
  P.start(Program, Args);
  TDxfToolRun R;
  R.Started = P.waitForStarted(10000);
  if (!R.Started) return R;
  if (!P.waitForFinished(TimeoutMs)) {
    P.kill();
    // Waits for the killed process to end, so that the QProcess is not destroyed while it is
    // running.
    P.waitForFinished();
    return R;
  }
  R.ExitCode = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
  R.Output = QString::fromUtf8(P.readAll());
  return R;
}

// The two names may lead to different installations with different packages, so each is tried by
// importing the module. An empty string means that neither works.
QString DxfPythonWithEzdxf() {
  for (const QString& Python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
    const TDxfToolRun R = DxfRunTool(Python, {"-c", "import ezdxf"}, 30000);
    if (R.Started && R.ExitCode == 0) return Python;
  }
  return {};
}

// Counts list entries, so a dimension is one, however many parts it has.
int DxfEntityTotal(const TMvkWorkData& Doc) {
  int N = 0;
  for (const auto& L : Doc.Lists) N += L->Count();
  return N;
}

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"

namespace {

constexpr float PiF = 3.14159265f;

void PutInOwnLayer(TMvkWorkData& Doc, int Kind, std::unique_ptr<TMvkData> E) {
  // Group and layer are read first: inside the call, the order of evaluation could let the move
  // empty E before they are fetched.
  const int G = E->LayerGroup, L = E->Layer;
  Doc.Lists[static_cast<std::size_t>(Kind)]->AppendInLayer(G, L, std::move(E));
}

std::unique_ptr<TMvkArc> DxfArc(TFPoint C, float R, float Start, float End, float Flat, float Tilt,
                                uint8_t Group = 0, uint8_t Layer = 0) {
  // The constructor takes the end angle before the start angle, the reverse of this helper's
  // parameters.
  return std::make_unique<TMvkArc>(C, 0, Tilt, End, Start, Flat, R, 1, 2, 0, Layer, Group);
}

std::unique_ptr<TMvkText> DxfText(TFPoint P, uint8_t Kind, const std::string& Utf8, float Angle,
                                  uint8_t Group = 0, uint8_t Layer = 0) {
  auto T =
      std::make_unique<TMvkText>(P, 0, Kind, mvk::Utf8ToCp932(Utf8), Angle, P, 0, Layer, Group);
  // Uses the width and spacing that DxfTestDoc gives its character sets; until this call both
  // points of the text are P.
  T->FitToString(35, 0);
  return T;
}

}  // namespace

std::unique_ptr<TMvkWorkData> DxfEveryKindDoc(int Denominator) {
  auto Doc = DxfTestDoc(Denominator);
  TMvkWorkData& D = *Doc;
  PutInOwnLayer(D, lkDots, std::make_unique<TMvkDot>(TFPoint{12.3f, 45.6f}, 0, 2, 0, 0, 0));
  PutInOwnLayer(D, lkDots, std::make_unique<TMvkArrow>(TFPoint{50, 50}, 0.5f, 0.3f, 3.0f, 4, 0, 1, 0));
  // One line for each type from 1 to 9, each on the layer of the same number in group 1.
  for (uint8_t T = 1; T <= 9; ++T) {
    PutInOwnLayer(D, lkLines,
        std::make_unique<TMvkLine>(TFPoint{10.0f * T, 100.1f}, 0, TFPoint{10.0f * T + 5, 133.3f}, T,
                                   static_cast<uint8_t>(T % 6 + 1), 0, T, 1));
  }
  // An open polyline of three segments, each starting where the one before it ended.
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{200, 20}, 0, 5, 3, 0, 2, 0);
  const TFPoint Corners[] = {{200, 20}, {250.5f, 20}, {250.5f, 70.25f}, {201, 69}};
  for (int i = 0; i < 3; ++i) {
    Curve->Add(std::make_unique<TMvkLine>(Corners[i], 0, Corners[i + 1], 5, 3, 0, 2, 0));
  }
  PutInOwnLayer(D, lkCurves, std::move(Curve));
  PutInOwnLayer(D, lkArcs, DxfArc({300, 150}, 20, 0, 2 * PiF, 1, 0));
  PutInOwnLayer(D, lkArcs, DxfArc({300, 150}, 10, 0.5f, 2.0f, 1, 0));
  // Starts at 5.5 and ends at 0.7, so it passes through angle 0 and sweeps about 1.48 radians.
  PutInOwnLayer(D, lkArcs, DxfArc({300, 150}, 15, 5.5f, 0.7f, 1, 0, 2, 5));
  // Round but tilted: the tilt can show only in where the arc starts and ends.
  PutInOwnLayer(D, lkArcs, DxfArc({320, 100}, 7.5f, 0.2f, 1.0f, 1, 0.3f));
  // A closed ellipse with half axes 30 and 15, followed by an open one.
  PutInOwnLayer(D, lkArcs, DxfArc({350, 200}, 30, 0, 2 * PiF, 0.5f, 0.4f));
  PutInOwnLayer(D, lkArcs, DxfArc({350, 250}, 25, 1, 3, 0.6f, 0));
  PutInOwnLayer(D, lkTexts, DxfText({20, 250}, 3, "AB", 0.25f));
  auto Own = DxfText({20, 270}, 0, "図面①㎡髙ソ表", 0);
  Own->CharHeight = 50;
  Own->CharWidth = 40;
  PutInOwnLayer(D, lkTexts, std::move(Own));
  // The negative angle also checks that angles a full turn apart are taken as equal.
  auto Vertical = DxfText({100, 280}, 2, "縦書き", -PiF / 2, 1, 1);
  Vertical->SetVertical(true);
  PutInOwnLayer(D, lkTexts, std::move(Vertical));
  // One mark is a dot and the other an arrow, so both forms are tested inside a dimension. The
  // label is fixed text and stays 5000 at every scale.
  auto Dim = std::make_unique<TMvkSize>(TFPoint{100, 200}, 0, 0, 0, TFPoint{150, 200}, 1, 0, 4, 0);
  Dim->ExtLine1 =
      std::make_unique<TMvkLine>(TFPoint{100, 200}, 0, TFPoint{100, 212}, 1, 1, 0, 4, 0);
  Dim->ExtLine2 =
      std::make_unique<TMvkLine>(TFPoint{150, 200}, 0, TFPoint{150, 212}, 1, 1, 0, 4, 0);
  Dim->DimLine1 =
      std::make_unique<TMvkLine>(TFPoint{100, 210}, 0, TFPoint{150, 210}, 1, 1, 0, 4, 0);
  Dim->Mark1 = std::make_unique<TMvkDot>(TFPoint{100, 210}, 0, 1, 0, 4, 0);
  Dim->Mark2 = std::make_unique<TMvkArrow>(TFPoint{150, 210}, PiF / 2, 0.3f, 2.5f, 1, 0, 4, 0);
  Dim->Label = std::make_unique<TMvkText>(TFPoint{120, 211}, 0, 11, "5000", 0.0f, TFPoint{130, 211},
                                          0, 4, 0);
  PutInOwnLayer(D, lkSizes, std::move(Dim));
  return Doc;
}
