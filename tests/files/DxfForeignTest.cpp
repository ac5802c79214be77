// Other programs' DXF files (tests/fixtures/dxf: the foreign-*.dxf files
// ezdxf wrote through make-foreign.py, and the examples of other programs)
// are read as drawn or named: every entity kind and flag a file holds is
// counted here from its pairs, without the reader, and each is either
// found in the drawing as the file draws it or named in the read's
// message by a line whose count is what the census counted. Table names
// are one name in any case, as DXF has them; the file's units give the
// real size.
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
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/CNumbers.h"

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
    return V.empty() ? Default : test_numbers::Parse(V);
  }
  long long Integer(int Code, long long Default) const {
    const std::string V = Text(Code);
    return V.empty() ? Default : static_cast<long long>(test_numbers::Parse(V));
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

// A table name as DXF matches it: the case of its letters aside.
std::string Folded(std::string S) {
  for (char& C : S) C = C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
  return S;
}

struct TForeignFile {
  bool HasEntities = false;
  std::vector<TForeignRecord> Entities;
  std::map<std::string, std::vector<TForeignRecord>> Blocks;  // the first of each (folded) name
  std::map<std::string, TForeignLayer> Layers;                // by folded name
  std::map<std::string, std::string> Spelling;                // the first spelling of each folded name
  std::vector<std::string> TableOrder;  // LAYER table names (folded) in file order
  std::map<std::string, std::string> Header;  // the first value of each variable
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
  std::string Section, Table, Block, Variable;
  bool InBlock = false;
  for (std::size_t i = 0; i < Pairs.size(); ++i) {
    const TForeignPair& P = Pairs[i];
    if (Section == "HEADER" && P.Code == 9) Variable = P.Value;
    if (Section == "HEADER" && P.Code != 9 && P.Code != 0 && !F.Header.count(Variable)) F.Header[Variable] = P.Value;
    if (P.Code != 0) continue;
    TForeignRecord R{P.Value, {}};
    for (std::size_t j = i + 1; j < Pairs.size() && Pairs[j].Code != 0; ++j) R.Pairs.push_back(Pairs[j]);
    const std::string Name = Folded(R.Text(2));
    if (R.Type == "SECTION") {
      Section = R.Text(2);
      F.HasEntities |= Section == "ENTITIES";
    } else if (R.Type == "ENDSEC") {
      Section.clear();
    } else if (Section == "TABLES" && R.Type == "TABLE") {
      Table = R.Text(2);
    } else if (Section == "TABLES" && R.Type == "LAYER" && Table == "LAYER" && !F.Layers.count(Name)) {
      TForeignLayer L;
      L.Colour = std::llabs(R.Integer(62, 7));
      L.HasTrueColour = R.Has(420);
      L.TrueColour = R.Integer(420, 0) & 0xFFFFFF;
      L.Weight = R.Integer(370, -3);
      F.Layers[Name] = L;
      F.Spelling[Name] = R.Text(2);
      F.TableOrder.push_back(Name);
    } else if (Section == "BLOCKS" && R.Type == "BLOCK") {
      Block = Name;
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

// Millimetres of a drawing unit by $INSUNITS code (0, unitless, as
// millimetres; the units beyond any sheet are not taken).
double UnitMillimetres(long long Code) {
  static const std::map<long long, double> Units = {
      {1, 25.4},      {2, 304.8},  {3, 1609344},  {5, 10},         {6, 1000},          {7, 1e6},
      {8, 25.4e-6},   {9, 0.0254}, {10, 914.4},   {11, 1e-7},      {12, 1e-6},         {13, 1e-3},
      {14, 100},      {15, 1e4},   {16, 1e5},     {21, 304.8006096}, {22, 25.4000508}, {23, 914.4018288},
      {24, 1609347.2187}};
  const auto It = Units.find(Code);
  return It == Units.end() ? 1 : It->second;
}

// ---- The census ----------------------------------------------------------------

// The kinds the drawing holds: the reader makes them (or, for inserts and
// dimensions, their blocks' entities).
const std::set<std::string> DrawnKinds = {"LINE",       "POINT",    "CIRCLE", "ARC",       "ELLIPSE", "TEXT",  "ATTRIB",
                                          "ATTDEF",     "MTEXT",    "LWPOLYLINE", "POLYLINE", "INSERT", "DIMENSION"};
// Records that continue another, and records that draw nothing.
const std::set<std::string> SilentKinds = {"VERTEX", "SEQEND", "VIEWPORT"};

// The true colours of the fixtures that are an indexed colour themselves
// (red, 1); their other true colours are none of the 255.
bool IndexedTrueColour(long long Rgb) { return Rgb == 0xFF0000; }

bool PaperSpaceBlockName(const std::string& Name) {
  std::string Upper = Name;
  std::transform(Upper.begin(), Upper.end(), Upper.begin(), [](unsigned char C) { return std::toupper(C); });
  return Upper.rfind("*PAPER_SPACE", 0) == 0 || Upper.rfind("$PAPER_SPACE", 0) == 0;
}

// Whether code Code of "%%nnn" is a character of the file's code page
// (the fixtures' are 932 and 1252).
bool CodeIsCharacter(long long Code, const std::string& CodePage) {
  if (Code < 32 || Code == 127 || Code > 255) return false;
  if (Code < 127) return true;
  if (Folded(CodePage) == "ansi_1252") return Code != 0x81 && Code != 0x8D && Code != 0x8F && Code != 0x90 && Code != 0x9D;
  return Code >= 0xA1 && Code <= 0xDF;  // CP932: the half-width katakana alone
}

// What a TEXT's "%%" codes give: a look the drawing cannot show
// (overline, strike-through, part of it underlined), a code of no
// character.
struct TForeignCodes {
  bool LookLost = false;
  bool Unknown = false;
};

TForeignCodes CodesOf(const std::string& S, const std::string& CodePage) {
  TForeignCodes Out;
  bool Under = false, Over = false, Strike = false;
  int Characters = 0, Underlined = 0;
  const auto Character = [&] {
    ++Characters;
    Underlined += Under;
    Out.LookLost |= Over || Strike;
  };
  for (std::size_t i = 0; i < S.size();) {
    if (S.compare(i, 2, "%%") != 0 || i + 2 >= S.size()) {
      Character();
      i += static_cast<unsigned char>(S[i]) >= 0x80 ? 2 : 1;  // the fixtures' wide characters are CP932
      continue;
    }
    const char C = static_cast<char>(std::tolower(static_cast<unsigned char>(S[i + 2])));
    if (C == 'u' || C == 'o' || C == 'k') {
      (C == 'u' ? Under : C == 'o' ? Over : Strike) ^= true;
      i += 3;
      continue;
    }
    std::size_t End = i + 2;
    while (End < S.size() && End < i + 5 && std::isdigit(static_cast<unsigned char>(S[End]))) ++End;
    if (End > i + 2 && !CodeIsCharacter(std::stoll(S.substr(i + 2, End - i - 2)), CodePage)) Out.Unknown = true;
    Character();
    i = End > i + 2 ? End : i + 3;
  }
  Out.LookLost |= Underlined > 0 && Underlined < Characters;
  return Out;
}

// The value of an MTEXT code, for every code of the letter.
std::vector<std::string> MTextValues(const std::string& S, const std::string& Code) {
  std::vector<std::string> Out;
  for (std::size_t At = S.find("\\" + Code); At != std::string::npos; At = S.find("\\" + Code, At + 1)) {
    const std::size_t End = S.find(';', At);
    if (End != std::string::npos) Out.push_back(S.substr(At + 1 + Code.size(), End - At - 1 - Code.size()));
  }
  return Out;
}

// What an MTEXT's inline codes hold that the drawing keeps only so far:
// overline or strike-through, a layout of tracking, alignment in a line
// or paragraph indents; an oblique angle (read as italic) and a true colour
// (the fixtures' are no indexed colour).
struct TForeignMText {
  bool LookLost = false;
  bool LayoutLost = false;
  bool Oblique = false;
  bool TrueColour = false;
};

TForeignMText MTextOf(const TForeignRecord& R) {
  std::string S;
  for (const TForeignPair& P : R.Pairs)
    if (P.Code == 3) S += P.Value;
  S += R.Text(1);
  TForeignMText Out;
  Out.LookLost = S.find("\\O") != std::string::npos || S.find("\\K") != std::string::npos;
  for (const std::string& V : MTextValues(S, "T")) Out.LayoutLost |= test_numbers::Parse(V) != 1;
  for (const std::string& V : MTextValues(S, "A")) Out.LayoutLost |= test_numbers::Parse(V) != 0;
  for (const std::string& V : MTextValues(S, "p")) Out.LayoutLost |= V.find('q') != std::string::npos && V.find("ql") == std::string::npos;
  for (const std::string& V : MTextValues(S, "Q")) Out.Oblique |= std::fmod(test_numbers::Parse(V), 360) != 0;
  Out.TrueColour = !MTextValues(S, "c").empty();
  return Out;
}

// A string the census finds among the drawing's texts as it stands: no
// code, escape or wide character.
bool PlainString(const std::string& S) {
  return !S.empty() && std::all_of(S.begin(), S.end(), [](unsigned char C) {
    return C >= 0x20 && C < 0x7F && C != '%' && C != '\\' && C != '^';
  });
}

struct TCensus {
  std::map<std::string, int> Skipped;  // kinds the drawing cannot hold, model space with its blocks
  int PaperSpace = 0;
  int TrueColours = 0;
  int Weights = 0;
  int Oblique = 0;
  int Mirrored = 0;
  int WidePolylines = 0;
  int LostLooks = 0;
  int UnknownCodes = 0;
  int LostLayouts = 0;
  int Dots = 0;                            // points drawn, with every insert's copies
  std::vector<std::string> Texts;          // plain strings drawn
  std::vector<std::string> LayerOrder;     // the table's layers (Defpoints apart), then those entities name (folded)
  std::map<std::string, std::string> Spelling;  // the first spelling of each
  std::map<std::string, int> TopLevel;     // model-space records by (folded) layer
  std::map<std::string, int> TopLevelKinds;
};

class TForeignCensus {
 public:
  explicit TForeignCensus(const TForeignFile& F) : File(F) {
    const auto Page = F.Header.find("$DWGCODEPAGE");
    CodePage = Page == F.Header.end() ? std::string() : Page->second;
    // "Defpoints" holds only what the read leaves out (a dimension's
    // definition points): it takes a layer once an entity names it.
    for (const std::string& Name : F.TableOrder) {
      if (Name != "defpoints") Result.LayerOrder.push_back(Name);
    }
    Result.Spelling = F.Spelling;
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
        const std::string Layer = Folded(R.Text(8, "0"));
        if (std::find(Result.LayerOrder.begin(), Result.LayerOrder.end(), Layer) == Result.LayerOrder.end())
          Result.LayerOrder.push_back(Layer);
        Result.Spelling.emplace(Layer, R.Text(8, "0"));
        ++Result.TopLevel[Layer];
        ++Result.TopLevelKinds[R.Type];
      }
    }
    Walk(F.Entities, {}, 0);
  }
  const TCensus& Get() const { return Result; }

 private:
  struct TInherited {
    std::string Layer;  // for layer "0" in a block (folded)
    bool TrueColour = false;
    long long Weight = -3;
    bool Dimension = false;  // the block of a dimension
  };
  const TForeignFile& File;
  std::string CodePage;
  TCensus Result;

  static bool Figure(const std::string& Type) { return !SilentKinds.count(Type) && Type != "ATTRIB"; }

  const TForeignLayer* LayerOf(const TForeignRecord& R, const TInherited& I, int Depth) const {
    std::string Name = Folded(R.Text(8, "0"));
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

  // The string a TEXT, ATTRIB or ATTDEF shows; false when it shows none:
  // an invisible attribute, an attribute definition inside a block unless
  // constant (outside any block its tag).
  static bool Shown(const TForeignRecord& R, int Depth, std::string& S) {
    const long long Flags = R.Integer(70, 0);
    if (R.Type == "ATTDEF" && Depth == 0) {
      S = R.Text(2);
      return true;
    }
    if (R.Type == "ATTDEF" && !(Flags & 2)) return false;
    if (R.Type != "TEXT" && (Flags & 1)) return false;
    S = R.Text(1);
    return true;
  }

  // Copies an insert places: its rows and columns, one of each that is
  // spaced 0.
  static long long Copies(const TForeignRecord& R) {
    const long long Columns = R.Number(44, 0) == 0 ? 1 : std::max(R.Integer(70, 1), 1LL);
    const long long Rows = R.Number(45, 0) == 0 ? 1 : std::max(R.Integer(71, 1), 1LL);
    return R.Type == "INSERT" ? Columns * Rows : 1;
  }

  void Walk(const std::vector<TForeignRecord>& Records, const TInherited& I, int Parity, int Depth = 0) {
    bool Paper = false, InPolyline = false, WidePolyline = false;
    int DimensionPoints = 0;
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
      std::string String;
      const bool TextLike = R.Type == "TEXT" || R.Type == "ATTRIB" || R.Type == "ATTDEF";
      if (TextLike && !Shown(R, Depth, String)) continue;
      if (R.Type == "INSERT" || R.Type == "DIMENSION") {
        const auto Block = File.Blocks.find(Folded(R.Text(2)));
        if (Block == File.Blocks.end()) continue;
        TInherited Next;
        const std::string Own = Folded(R.Text(8, "0"));
        Next.Layer = Depth > 0 && Own == "0" && !I.Layer.empty() ? I.Layer : Own;
        Next.TrueColour = Approximated(R, I, Depth);
        Next.Weight = Weight(R, I, Depth);
        Next.Dimension = R.Type == "DIMENSION";
        const bool Mirrors = R.Type == "INSERT" && ((R.Number(41, 1) * R.Number(42, 1) < 0) != FromBelow(R));
        for (long long k = Copies(R); k > 0; --k) Walk(Block->second, Next, Parity ^ (Mirrors ? 1 : 0), Depth + 1);
        continue;
      }
      if (R.Type == "POINT") {
        // A dimension's definition points: the first two of its block and
        // those on layer "Defpoints".
        const bool Definition = I.Dimension && (DimensionPoints++ < 2 || Folded(R.Text(8)) == "defpoints");
        if (Definition) continue;
        ++Result.Dots;
      }
      Result.TrueColours += Approximated(R, I, Depth) ? 1 : 0;
      Result.Weights += Weight(R, I, Depth) >= 0 ? 1 : 0;
      if (TextLike) {
        Result.Oblique += std::fmod(R.Number(51), 360) != 0 ? 1 : 0;
        const long long Flags = R.Integer(71, 0);
        const int Mirror = Parity ^ (FromBelow(R) ? 1 : 0) ^ ((Flags & 2) ? 1 : 0) ^ ((Flags & 4) ? 1 : 0);
        Result.Mirrored += Mirror;
        const TForeignCodes Codes = CodesOf(String, CodePage);
        Result.LostLooks += Codes.LookLost ? 1 : 0;
        Result.UnknownCodes += Codes.Unknown ? 1 : 0;
        if (PlainString(String)) Result.Texts.push_back(String);
      } else if (R.Type == "MTEXT") {
        const std::string S = R.Text(1);
        int Lines = 1;
        for (std::size_t At = S.find("\\P"); At != std::string::npos; At = S.find("\\P", At + 2)) ++Lines;
        Result.Mirrored += (Parity ^ (FromBelow(R) ? 1 : 0)) ? Lines : 0;
        const TForeignMText M = MTextOf(R);
        Result.LostLooks += M.LookLost ? 1 : 0;
        Result.LostLayouts += M.LayoutLost ? 1 : 0;
        Result.Oblique += M.Oblique ? 1 : 0;
        Result.TrueColours += M.TrueColour && !Approximated(R, I, Depth) ? 1 : 0;
      } else if (R.Type == "LWPOLYLINE") {
        bool Wide = false;
        for (const TForeignPair& P : R.Pairs)
          Wide |= (P.Code == 40 || P.Code == 41 || P.Code == 43) && test_numbers::Parse(P.Value) != 0;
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

TForeignRead ReadForeign(const QByteArray& Bytes, const TForeignFile& File) {
  TForeignRead R;
  R.Doc = DxfTestDoc(100);
  TDxfReadContext Ctx;
  Ctx.Quiet = true;
  R.Result = ReadDxfDrawing(Bytes, *R.Doc, Ctx);
  if (!Ctx.Message.isEmpty()) R.Lines = Ctx.Message.split(QLatin1Char('\n'));
  R.OriginX = R.Doc->DxfOriginX;
  R.OriginY = R.Doc->DxfOriginY;
  const auto Units = File.Header.find("$INSUNITS");
  R.Factor = (Units == File.Header.end() ? 1 : UnitMillimetres(std::stoll(Units->second))) * 100.0 / R.Doc->GroupScales[0];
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
  const TForeignRead Read = ReadForeign(Bytes, File);
  ASSERT_GE(Read.Result, 0) << Read.Lines.join('\n').toStdString();

  // Every line of the message is accounted for, with the census's count.
  std::map<std::string, int> Skipped;
  int PaperSpace = 0, TrueColours = 0, Weights = 0, Oblique = 0, Mirrored = 0, Wide = 0, LostLooks = 0,
      UnknownCodes = 0, LostLayouts = 0;
  QStringList Merged;
  for (const QString& Line : Read.Lines) {
    SCOPED_TRACE(Line.toStdString());
    int N = 0;
    const QString Kinds = QString::fromUtf8(SkippedKindsReadText).section(QStringLiteral("%1"), 0, 0);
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
    } else if (CountOf(Line, DxfLostTextLooksText, N)) {
      LostLooks = N;
    } else if (CountOf(Line, DxfUnknownCodesText, N)) {
      UnknownCodes = N;
    } else if (CountOf(Line, DxfLostTextLayoutsText, N)) {
      LostLayouts = N;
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
                         Line.startsWith(QString::fromUtf8(MissingCharactersReadText).section(QStringLiteral("%1"), 0, 0));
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
  EXPECT_EQ(LostLooks, Census.LostLooks);
  EXPECT_EQ(UnknownCodes, Census.UnknownCodes);
  EXPECT_EQ(LostLayouts, Census.LostLayouts);

  // Layers: the first fifteen of the table's and those entities name each
  // keep their own layer, the rest share layer 15 and are named.
  const std::vector<std::string>& Order = Census.LayerOrder;
  QStringList WantMerged;
  const auto Spelt = [&Census](const std::string& Layer) { return Census.Spelling.at(Layer); };
  for (std::size_t i = 15; i < Order.size(); ++i) WantMerged << QString::fromStdString(Spelt(Order[i]));
  EXPECT_EQ(Merged, WantMerged);
  std::set<int> Holding;
  for (const auto& [Layer, Count] : Census.TopLevel) {
    const auto At = std::find(Order.begin(), Order.end(), Layer) - Order.begin();
    const int Slot = At < 15 ? static_cast<int>(At) : 15;
    Holding.insert(Slot);
    const bool Ascii = std::all_of(Layer.begin(), Layer.end(), [](unsigned char C) { return C < 0x80; });
    if (Slot < 15 && Ascii) {
      EXPECT_EQ(Read.Doc->LayerNames[0][Slot], mvk::Cp932Truncate(Spelt(Layer), 8)) << Layer;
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
  EXPECT_EQ(Read.Doc->Lists[lkDots]->Count(), Census.Dots) << "points, with every copy, but a dimension's definition points";

  // Every text shows its string, and takes the colour its record gives it,
  // as a line of that colour does.
  const auto Texts = EntitiesOf<TMvkText>(*Read.Doc, lkTexts);
  for (const std::string& S : Census.Texts) {
    EXPECT_TRUE(std::any_of(Texts.begin(), Texts.end(), [&S](const TMvkText* T) { return T->Text == S; })) << S;
  }
  std::map<long long, std::set<int>> PensOf;  // by the records' own colour number
  const auto Lines = EntitiesOf<TMvkLine>(*Read.Doc, lkLines);
  for (const TForeignRecord& R : File.Entities) {
    const long long Colour = R.Integer(62, 256);
    if (R.Has(420) || Colour < 1 || Colour > 255 || R.Integer(67, 0) != 0) continue;
    if (R.Type == "LINE") {
      const TFPoint P1 = Read.Map(R.Number(10), R.Number(20)), P2 = Read.Map(R.Number(11), R.Number(21));
      for (const TMvkLine* L : Lines) {
        if (NearPoint(L->GetPos(), P1, 1e-3) && NearPoint(L->GetEndPos(), P2, 1e-3)) PensOf[Colour].insert(L->Color);
      }
    } else if (R.Type == "TEXT" && PlainString(R.Text(1))) {
      for (const TMvkText* T : Texts)
        if (T->Text == R.Text(1)) PensOf[Colour].insert(T->Color);
    }
  }
  for (const auto& [Colour, Pens] : PensOf) EXPECT_EQ(Pens.size(), 1u) << "colour " << Colour;

  // Ellipses lie on their outline from their start to their end.
  const auto Arcs = EntitiesOf<TMvkArc>(*Read.Doc, lkArcs);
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
  ASSERT_GE(Files.size(), 30);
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
  ASSERT_EQ(Files.size(), 20);
  for (const QString& Path : Files) ExpectReadAsDrawnOrNamed("fresh " + QFileInfo(Path).fileName().toStdString(), ForeignFixture(Path));
}

}  // namespace
