// Other programs' DXF files (tests/fixtures/dxf: the foreign-*.dxf files
// ezdxf wrote through make-foreign.py, and the examples of other programs)
// are read as drawn or named: every entity kind and flag a file holds is
// counted here from its pairs, without the reader, and each is either
// found in the drawing as the file draws it or named in the read's
// message by a line whose count is what the census counted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedUi.h"
#include "platform/NumberText.h"

namespace {

// ---- The file as pairs and records -------------------------------------------

struct TForeignPair {
  int Code = 0;
  std::string Value;
};

struct TForeignRecord {
  std::string Type;
  std::vector<TForeignPair> Pairs;

  bool Has(int Code) const {
    return std::any_of(Pairs.begin(), Pairs.end(), [Code](const TForeignPair& P) { return P.Code == Code; });
  }
  std::string Text(int Code, const std::string& Default = {}) const {
    for (const TForeignPair& P : Pairs)
      if (P.Code == Code) return P.Value;
    return Default;
  }
  double Number(int Code, double Default = 0) const {
    const std::string V = Text(Code);
    return V.empty() ? Default : mvk::ParseNumber(V).value_or(NAN);
  }
  long long Integer(int Code, long long Default) const {
    const std::string V = Text(Code);
    return V.empty() ? Default : static_cast<long long>(mvk::ParseNumber(V).value_or(0));
  }
};

std::string ForeignTrim(const std::string& S) {
  const auto B = S.find_first_not_of(" \t\r");
  if (B == std::string::npos) return {};
  return S.substr(B, S.find_last_not_of(" \t\r") - B + 1);
}

struct TForeignLayer {
  long long Colour = 7;
  bool HasTrueColour = false;
  long long TrueColour = 0;
  long long Weight = -3;
};

struct TForeignFile {
  bool HasEntities = false;
  std::vector<TForeignRecord> Entities;
  std::map<std::string, std::vector<TForeignRecord>> Blocks;  // the first of each name
  std::map<std::string, TForeignLayer> Layers;
  std::vector<std::string> TableOrder;  // LAYER table names in file order
};

TForeignFile ForeignFileOf(const QByteArray& Bytes) {
  std::vector<std::string> Lines;
  for (const QByteArray& L : Bytes.split('\n')) Lines.push_back(L.toStdString());
  std::vector<TForeignPair> Pairs;
  for (std::size_t i = 0; i + 1 < Lines.size(); i += 2) {
    const std::string Code = ForeignTrim(Lines[i]);
    if (Code.empty()) break;
    Pairs.push_back({std::stoi(Code), ForeignTrim(Lines[i + 1])});
    if (Pairs.back().Code == 0 && Pairs.back().Value == "EOF") break;
  }
  TForeignFile F;
  std::string Section, Table, Block;
  bool InBlock = false;
  for (std::size_t i = 0; i < Pairs.size(); ++i) {
    const TForeignPair& P = Pairs[i];
    if (P.Code != 0) continue;
    TForeignRecord R{P.Value, {}};
    for (std::size_t j = i + 1; j < Pairs.size() && Pairs[j].Code != 0; ++j) R.Pairs.push_back(Pairs[j]);
    if (R.Type == "SECTION") {
      Section = R.Text(2);
      F.HasEntities |= Section == "ENTITIES";
    } else if (R.Type == "ENDSEC") {
      Section.clear();
    } else if (Section == "TABLES" && R.Type == "TABLE") {
      Table = R.Text(2);
    } else if (Section == "TABLES" && R.Type == "LAYER" && Table == "LAYER" && !F.Layers.count(R.Text(2))) {
      TForeignLayer L;
      L.Colour = std::llabs(R.Integer(62, 7));
      L.HasTrueColour = R.Has(420);
      L.TrueColour = R.Integer(420, 0) & 0xFFFFFF;
      L.Weight = R.Integer(370, -3);
      F.Layers[R.Text(2)] = L;
      F.TableOrder.push_back(R.Text(2));
    } else if (Section == "BLOCKS" && R.Type == "BLOCK") {
      Block = R.Text(2);
      InBlock = !F.Blocks.count(Block);
      if (InBlock) F.Blocks[Block];
    } else if (Section == "BLOCKS" && R.Type == "ENDBLK") {
      InBlock = false;
    } else if (Section == "BLOCKS" && InBlock) {
      F.Blocks[Block].push_back(R);
    } else if (Section == "ENTITIES") {
      F.Entities.push_back(R);
    }
  }
  return F;
}

// ---- The census ----------------------------------------------------------------

// The kinds the drawing holds: the reader makes them (or, for inserts and
// dimensions, their blocks' entities).
const std::set<std::string> DrawnKinds = {"LINE", "POINT",  "CIRCLE",     "ARC",      "ELLIPSE",   "TEXT",
                                          "ATTRIB", "MTEXT", "LWPOLYLINE", "POLYLINE", "INSERT", "DIMENSION"};
// Records that continue another, and records that draw nothing.
const std::set<std::string> SilentKinds = {"VERTEX", "SEQEND", "ATTDEF", "VIEWPORT"};

// The true colours of the fixtures that are an indexed colour themselves
// (red, 1); their other true colours are none of the 255.
bool IndexedTrueColour(long long Rgb) { return Rgb == 0xFF0000; }

bool PaperSpaceBlockName(const std::string& Name) {
  std::string Upper = Name;
  std::transform(Upper.begin(), Upper.end(), Upper.begin(), [](unsigned char C) { return std::toupper(C); });
  return Upper.rfind("*PAPER_SPACE", 0) == 0 || Upper.rfind("$PAPER_SPACE", 0) == 0;
}

struct TCensus {
  std::map<std::string, int> Skipped;  // kinds the drawing cannot hold, model space with its blocks
  int PaperSpace = 0;
  int TrueColours = 0;
  int Weights = 0;
  int Oblique = 0;
  int Mirrored = 0;
  int WidePolylines = 0;
  std::vector<std::string> LayerOrder;     // the table's layers, then those entities name
  std::map<std::string, int> TopLevel;     // model-space records by layer
  std::map<std::string, int> TopLevelKinds;
};

class TForeignCensus {
 public:
  explicit TForeignCensus(const TForeignFile& F) : File(F) {
    Result.LayerOrder = F.TableOrder;
    for (const auto& [Name, Records] : F.Blocks) {
      if (!PaperSpaceBlockName(Name)) continue;
      for (const TForeignRecord& R : Records) Result.PaperSpace += Figure(R.Type) ? 1 : 0;
    }
    bool Paper = false;
    for (const TForeignRecord& R : F.Entities) {
      const bool Continues = R.Type == "VERTEX" || R.Type == "SEQEND" || R.Type == "ATTRIB";
      if (!Continues) Paper = R.Integer(67, 0) != 0;
      if (Paper) {
        Result.PaperSpace += Figure(R.Type) ? 1 : 0;
        continue;
      }
      if (!Continues) {
        const std::string Layer = R.Text(8, "0");
        if (std::find(Result.LayerOrder.begin(), Result.LayerOrder.end(), Layer) == Result.LayerOrder.end())
          Result.LayerOrder.push_back(Layer);
        ++Result.TopLevel[Layer];
        ++Result.TopLevelKinds[R.Type];
      }
    }
    Walk(F.Entities, {}, 0);
  }
  const TCensus& Get() const { return Result; }

 private:
  struct TInherited {
    std::string Layer;  // for layer "0" in a block
    bool TrueColour = false;
    long long Weight = -3;
  };
  const TForeignFile& File;
  TCensus Result;

  static bool Figure(const std::string& Type) { return !SilentKinds.count(Type) && Type != "ATTRIB"; }

  const TForeignLayer* LayerOf(const TForeignRecord& R, const TInherited& I, int Depth) const {
    std::string Name = R.Text(8, "0");
    if (Depth > 0 && Name == "0" && !I.Layer.empty()) Name = I.Layer;
    const auto It = File.Layers.find(Name);
    return It == File.Layers.end() ? nullptr : &It->second;
  }
  bool Approximated(const TForeignRecord& R, const TInherited& I, int Depth) const {
    if (R.Has(420)) return !IndexedTrueColour(R.Integer(420, 0) & 0xFFFFFF);
    const long long C = R.Integer(62, 256);
    if (C == 0) return I.TrueColour;
    if (C != 256) return false;
    const TForeignLayer* L = LayerOf(R, I, Depth);
    return L && L->HasTrueColour && !IndexedTrueColour(L->TrueColour);
  }
  long long Weight(const TForeignRecord& R, const TInherited& I, int Depth) const {
    const long long W = R.Integer(370, -1);
    if (W == -2) return I.Weight;
    if (W != -1) return W;
    const TForeignLayer* L = LayerOf(R, I, Depth);
    return L ? L->Weight : -3;
  }
  static bool FromBelow(const TForeignRecord& R) { return R.Number(230, 1) < 0; }

  void Walk(const std::vector<TForeignRecord>& Records, const TInherited& I, int Parity, int Depth = 0) {
    bool Paper = false, InPolyline = false, WidePolyline = false;
    for (const TForeignRecord& R : Records) {
      const bool Continues = R.Type == "VERTEX" || R.Type == "SEQEND" || R.Type == "ATTRIB";
      if (Depth == 0 && !Continues) Paper = R.Integer(67, 0) != 0;
      if (Paper) continue;
      if (R.Type == "VERTEX" && InPolyline) {
        WidePolyline |= R.Number(40) != 0 || R.Number(41) != 0;
        continue;
      }
      if (InPolyline && R.Type != "VERTEX") {
        Result.WidePolylines += WidePolyline ? 1 : 0;
        InPolyline = false;
      }
      if (SilentKinds.count(R.Type)) continue;
      if (!DrawnKinds.count(R.Type)) {
        ++Result.Skipped[R.Type];
        continue;
      }
      if (R.Type == "ATTRIB" && (R.Integer(70, 0) & 1)) continue;  // invisible
      if (R.Type == "INSERT" || R.Type == "DIMENSION") {
        const auto Block = File.Blocks.find(R.Text(2));
        if (Block == File.Blocks.end()) continue;
        TInherited Next;
        const std::string Own = R.Text(8, "0");
        Next.Layer = Depth > 0 && Own == "0" && !I.Layer.empty() ? I.Layer : Own;
        Next.TrueColour = Approximated(R, I, Depth);
        Next.Weight = Weight(R, I, Depth);
        const bool Mirrors = R.Type == "INSERT" && ((R.Number(41, 1) * R.Number(42, 1) < 0) != FromBelow(R));
        Walk(Block->second, Next, Parity ^ (Mirrors ? 1 : 0), Depth + 1);
        continue;
      }
      Result.TrueColours += Approximated(R, I, Depth) ? 1 : 0;
      Result.Weights += Weight(R, I, Depth) >= 0 ? 1 : 0;
      if (R.Type == "TEXT" || R.Type == "ATTRIB") {
        Result.Oblique += std::fmod(R.Number(51), 360) != 0 ? 1 : 0;
        const long long Flags = R.Integer(71, 0);
        const int Mirror = Parity ^ (FromBelow(R) ? 1 : 0) ^ ((Flags & 2) ? 1 : 0) ^ ((Flags & 4) ? 1 : 0);
        Result.Mirrored += Mirror;
      } else if (R.Type == "MTEXT") {
        const std::string S = R.Text(1);
        int Lines = 1;
        for (std::size_t At = S.find("\\P"); At != std::string::npos; At = S.find("\\P", At + 2)) ++Lines;
        Result.Mirrored += (Parity ^ (FromBelow(R) ? 1 : 0)) ? Lines : 0;
      } else if (R.Type == "LWPOLYLINE") {
        bool Wide = false;
        for (const TForeignPair& P : R.Pairs)
          Wide |= (P.Code == 40 || P.Code == 41 || P.Code == 43) && mvk::ParseNumber(P.Value).value_or(0) != 0;
        Result.WidePolylines += Wide ? 1 : 0;
      } else if (R.Type == "POLYLINE") {
        InPolyline = true;
        WidePolyline = R.Number(40) != 0 || R.Number(41) != 0;
      }
    }
    if (InPolyline) Result.WidePolylines += WidePolyline ? 1 : 0;
  }
};

// ---- The read ------------------------------------------------------------------

struct TForeignRead {
  std::unique_ptr<TMvkWorkData> Doc;
  int Result = 0;
  QStringList Lines;  // of the one message
  // Drawing units to the sheet's millimetres.
  double OriginX = 0, OriginY = 0, Factor = 1;
  TFPoint Map(double X, double Y) const {
    return {static_cast<float>((X - OriginX) * Factor), static_cast<float>((Y - OriginY) * Factor)};
  }
};

TForeignRead ReadForeign(const QByteArray& Bytes) {
  TForeignRead R;
  R.Doc = DxfTestDoc(100);
  TDxfReadContext Ctx;
  Ctx.Quiet = true;
  R.Result = ReadDxfDrawing(Bytes, *R.Doc, Ctx);
  if (!Ctx.Message.isEmpty()) R.Lines = Ctx.Message.split(QLatin1Char('\n'));
  R.OriginX = R.Doc->DxfOriginX;
  R.OriginY = R.Doc->DxfOriginY;
  R.Factor = 100.0 / R.Doc->GroupScales[0];
  return R;
}

// The number a line of the message gives, from a template with "%1".
bool CountOf(const QString& Line, const char* Template, int& Count) {
  const QStringList Parts = QString::fromUtf8(Template).split(QStringLiteral("%1"));
  if (Parts.size() != 2 || !Line.startsWith(Parts[0]) || !Line.endsWith(Parts[1])) return false;
  bool Ok = false;
  Count = Line.mid(Parts[0].size(), Line.size() - Parts[0].size() - Parts[1].size()).toInt(&Ok);
  return Ok;
}

int EntitiesOnLayer(const TMvkWorkData& Doc, int Layer) {
  int N = 0;
  for (const auto& List : Doc.Lists) N += List->LayerCount(0, Layer);
  return N;
}

bool NearPoint(TFPoint A, TFPoint B, double Tolerance) {
  return std::hypot(A.X - B.X, A.Y - B.Y) <= Tolerance;
}

// The plan view of an ELLIPSE's point at parameter T (the world's X and Y).
void EllipseAt(const TForeignRecord& E, double T, double& X, double& Y) {
  double NX = E.Number(210, 0), NY = E.Number(220, 0), NZ = E.Number(230, 1);
  const double L = std::sqrt(NX * NX + NY * NY + NZ * NZ);
  NX /= L, NY /= L, NZ /= L;
  const double MX = E.Number(11), MY = E.Number(21), MZ = E.Number(31), Ratio = E.Number(40, 1);
  const double VX = (NY * MZ - NZ * MY) * Ratio, VY = (NZ * MX - NX * MZ) * Ratio;
  X = E.Number(10) + MX * std::cos(T) + VX * std::sin(T);
  Y = E.Number(20) + MY * std::cos(T) + VY * std::sin(T);
}

// Checks one file against its census; Name for the messages.
void ExpectReadAsDrawnOrNamed(const std::string& Name, const QByteArray& Bytes) {
  SCOPED_TRACE(Name);
  const TForeignFile File = ForeignFileOf(Bytes);
  const TCensus Census = TForeignCensus(File).Get();
  const TForeignRead Read = ReadForeign(Bytes);
  ASSERT_GE(Read.Result, 0) << Read.Lines.join('\n').toStdString();

  // Every line of the message is accounted for, with the census's count.
  std::map<std::string, int> Skipped;
  int PaperSpace = 0, TrueColours = 0, Weights = 0, Oblique = 0, Mirrored = 0, Wide = 0;
  QStringList Merged;
  for (const QString& Line : Read.Lines) {
    SCOPED_TRACE(Line.toStdString());
    int N = 0;
    const QString Kinds = QString::fromUtf8(DxfSkippedKindsText).section(QStringLiteral("%1"), 0, 0);
    static const QRegularExpression MergedLayers(QStringLiteral("^16番目以降のレイヤ (.*) をレイヤ F にまとめました$"));
    if (Line.startsWith(Kinds)) {
      for (const QString& Part : Line.mid(Kinds.size()).split(QStringLiteral(", "))) {
        Skipped[Part.section(QLatin1Char(' '), 0, 0).toStdString()] = Part.section(QLatin1Char(' '), 1).toInt();
      }
    } else if (CountOf(Line, DxfPaperSpaceText, N)) {
      PaperSpace = N;
    } else if (CountOf(Line, DxfTrueColoursText, N)) {
      TrueColours = N;
    } else if (CountOf(Line, DxfLineWeightsText, N)) {
      Weights = N;
    } else if (CountOf(Line, DxfObliqueTextsText, N)) {
      Oblique = N;
    } else if (CountOf(Line, DxfMirroredTextsText, N)) {
      Mirrored = N;
    } else if (CountOf(Line, DxfWidePolylinesText, N)) {
      Wide = N;
    } else if (const auto M = MergedLayers.match(Line); M.hasMatch()) {
      Merged = M.captured(1).split(QStringLiteral(", "));
    } else if (Line == QString::fromUtf8(DxfNoEntitiesText)) {
      EXPECT_FALSE(File.HasEntities);
    } else {
      // The lines of what a drawing holds fewer of than a file (names cut
      // to 8 bytes, colours and text heights beyond the first few,
      // characters Shift-JIS lacks) are checked by their own tests.
      const bool Known = Line.startsWith(QStringLiteral("8バイトを超えるレイヤ名 ")) ||
                         Line.startsWith(QStringLiteral("6番目以降の色 ")) ||
                         Line.startsWith(QStringLiteral("10番目以降の文字高さ ")) ||
                         Line.startsWith(QString::fromUtf8(DxfMissingCharactersText).section(QStringLiteral("%1"), 0, 0));
      EXPECT_TRUE(Known) << "a line the census cannot account for";
    }
  }
  EXPECT_EQ(Skipped, Census.Skipped);
  EXPECT_EQ(PaperSpace, Census.PaperSpace);
  EXPECT_EQ(TrueColours, Census.TrueColours);
  EXPECT_EQ(Weights, Census.Weights);
  EXPECT_EQ(Oblique, Census.Oblique);
  EXPECT_EQ(Mirrored, Census.Mirrored);
  EXPECT_EQ(Wide, Census.WidePolylines);

  // Layers: the first fifteen of the table's and those entities name each
  // keep their own layer, the rest share layer 15 and are named.
  const std::vector<std::string>& Order = Census.LayerOrder;
  QStringList WantMerged;
  for (std::size_t i = 15; i < Order.size(); ++i) WantMerged << QString::fromStdString(Order[i]);
  EXPECT_EQ(Merged, WantMerged);
  std::set<int> Holding;
  for (const auto& [Layer, Count] : Census.TopLevel) {
    const auto At = std::find(Order.begin(), Order.end(), Layer) - Order.begin();
    const int Slot = At < 15 ? static_cast<int>(At) : 15;
    Holding.insert(Slot);
    const bool Ascii = std::all_of(Layer.begin(), Layer.end(), [](unsigned char C) { return C < 0x80; });
    if (Slot < 15 && Ascii) {
      EXPECT_EQ(Read.Doc->LayerNames[0][Slot], mvk::Cp932Truncate(Layer, 8)) << Layer;
    }
  }
  for (int l = 0; l < 16; ++l) {
    // An insert of an empty block or an invisible attribute may make nothing.
    if (!Holding.count(l)) {
      EXPECT_EQ(EntitiesOnLayer(*Read.Doc, l), 0) << "layer " << l;
    }
  }
  for (const auto& [Layer, Count] : Census.TopLevel) {
    const auto At = std::find(Order.begin(), Order.end(), Layer) - Order.begin();
    EXPECT_GT(EntitiesOnLayer(*Read.Doc, At < 15 ? static_cast<int>(At) : 15), 0) << Layer;
  }

  // Kinds read one for one: at least as many entities as records.
  const auto Kinds = [&](std::initializer_list<const char*> Names) {
    int N = 0;
    for (const char* K : Names) N += Census.TopLevelKinds.count(K) ? Census.TopLevelKinds.at(K) : 0;
    return N;
  };
  EXPECT_GE(Read.Doc->Lists[lkLines]->Count(), Kinds({"LINE"}));
  EXPECT_GE(Read.Doc->Lists[lkArcs]->Count(), Kinds({"CIRCLE", "ARC", "ELLIPSE"}));
  EXPECT_GE(Read.Doc->Lists[lkDots]->Count(), Kinds({"POINT"}));

  // Ellipses lie on their outline from their start to their end.
  const auto Arcs = EntitiesOf<TMvkArc>(*Read.Doc, lkArcs);
  const auto Texts = EntitiesOf<TMvkText>(*Read.Doc, lkTexts);
  const double Tolerance = 1e-3;  // mm on the sheet
  bool Paper = false;
  for (const TForeignRecord& R : File.Entities) {
    if (R.Type != "VERTEX" && R.Type != "SEQEND" && R.Type != "ATTRIB") Paper = R.Integer(67, 0) != 0;
    if (Paper) continue;
    if (R.Type == "ELLIPSE") {
      const double S = R.Number(41, 0), E = R.Number(42, 2 * M_PI);
      double X, Y;
      std::vector<TFPoint> Want;
      for (double T : {S, (S + E) / 2, E}) {
        EllipseAt(R, T, X, Y);
        Want.push_back(Read.Map(X, Y));
      }
      const bool Found = std::any_of(Arcs.begin(), Arcs.end(), [&](const TMvkArc* A) {
        TFPoint P0, P2;
        A->GetStartPoint(P0);
        A->GetEndPoint(P2);
        const TFPoint P1 = A->PointAt(A->StartAngle + A->Sweep() / 2);
        // Seen from below, the outline runs the other way round.
        const bool Ends = (NearPoint(P0, Want[0], Tolerance) && NearPoint(P2, Want[2], Tolerance)) ||
                          (NearPoint(P0, Want[2], Tolerance) && NearPoint(P2, Want[0], Tolerance));
        return Ends && NearPoint(P1, Want[1], Tolerance);
      });
      EXPECT_TRUE(Found) << "ellipse at " << R.Text(10) << ", " << R.Text(20);
    }
    // Aligned and fitted texts run between their two points.
    if (R.Type == "TEXT" && (R.Integer(72, 0) == 3 || R.Integer(72, 0) == 5) && R.Number(230, 1) > 0) {
      const TFPoint P1 = Read.Map(R.Number(10), R.Number(20)), P2 = Read.Map(R.Number(11), R.Number(21));
      const bool Found = std::any_of(Texts.begin(), Texts.end(), [&](const TMvkText* T) {
        TFPoint End;
        T->GetEndPos(End);
        return (NearPoint(T->GetPos(), P1, Tolerance) && NearPoint(End, P2, Tolerance)) ||
               (NearPoint(T->GetPos(), P2, Tolerance) && NearPoint(End, P1, Tolerance));
      });
      EXPECT_TRUE(Found) << "text " << R.Text(1);
    }
  }
}

QByteArray ForeignFixture(const QString& Path) {
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Path.toStdString();
  return F.readAll();
}

QStringList DxfFixtureFiles(const QString& Dir) {
  QStringList Out;
  for (const QString& N : QDir(Dir).entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name)) {
    // The binary one is refused as a whole (its own test).
    if (N != QStringLiteral("bin_dxf_r12.dxf")) Out << QDir(Dir).filePath(N);
  }
  return Out;
}

TEST(DxfForeign, EveryKindAndFlagOfTheFixturesIsReadAsDrawnOrNamed) {
  const QStringList Files = DxfFixtureFiles(QString::fromStdString(FixturePath("dxf")));
  ASSERT_GE(Files.size(), 20);
  for (const QString& Path : Files) ExpectReadAsDrawnOrNamed(QFileInfo(Path).fileName().toStdString(), ForeignFixture(Path));
}

// The script that made the committed files makes them afresh with the
// ezdxf installed: they read as drawn or named as well.
TEST(DxfForeign, FreshlyWrittenFixturesAreReadAsDrawnOrNamed) {
  const QString Python = DxfPythonWithEzdxf();
  if (Python.isEmpty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  QTemporaryDir Dir;
  const TDxfToolRun Run = DxfRunTool(Python, {QString::fromStdString(FixturePath("dxf/make-foreign.py")), Dir.path()});
  ASSERT_EQ(Run.ExitCode, 0) << Run.Output.toStdString();
  const QStringList Files = DxfFixtureFiles(Dir.path());
  ASSERT_EQ(Files.size(), 10);
  for (const QString& Path : Files) ExpectReadAsDrawnOrNamed("fresh " + QFileInfo(Path).fileName().toStdString(), ForeignFixture(Path));
}

}  // namespace
