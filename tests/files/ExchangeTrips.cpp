#include "ExchangeTrips.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "SxfTestSupport.h"
#include "TripDice.h"
#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkTextLayout.h"
#include "platform/Cp932.h"
#include "tools/mvkdump/MvkDump.h"
#include "tests/support/CNumbers.h"

// Named: the test sources are built in unity batches.
namespace exchange_trips {

constexpr float Spread15 = 0.2617994f;

struct TMaker {
  TMvkWorkData& D;
  uint8_t G = 0;

  std::unique_ptr<TMvkLine> Line(TFPoint A, TFPoint B, uint8_t L, uint8_t Type = 1, uint8_t Colour = 7) const {
    return std::make_unique<TMvkLine>(A, 0, B, Type, Colour, 0, L, G);
  }
  std::unique_ptr<TMvkDot> Arrow(TFPoint At, float Bearing, uint8_t L) const {
    return std::make_unique<TMvkArrow>(At, Bearing, Spread15, 2.5f, 7, 0, L, G);
  }
  std::unique_ptr<TMvkText> Label(TFPoint At, const char* Text, uint8_t L, uint8_t Anchor = 1) const {
    auto T = std::make_unique<TMvkText>(At, 0, 11, Text, 0.0f, TFPoint{At.X + 4, At.Y}, 0, L, G);
    T->Color = 7;
    T->Anchor = Anchor;
    return T;
  }
  TMvkSize& Dim(uint8_t L, uint8_t Kind, uint8_t Option, TFPoint P1, TFPoint P2) const {
    auto S = std::make_unique<TMvkSize>(P1, 0, Option, Kind, P2, 7, 0, L, G);
    TMvkSize& Ref = *S;
    D.Lists[lkSizes]->InsertData(std::move(S));
    return Ref;
  }
  std::unique_ptr<TMvkArc> Arc(TFPoint C, float R, float Start, float End, uint8_t L) const {
    return std::make_unique<TMvkArc>(C, 0, 0.0f, End, Start, 1.0f, R, 1, 7, 0, L, G);
  }

  // One dimension of each kind and placement, each on a layer of its own.
  void Dimensions() const {
    TMvkSize& Aligned = Dim(0, 0, 0, {10, 10}, {40, 30});
    Aligned.ExtLine1 = Line({10, 10}, {5, 17.5f}, 0);
    Aligned.ExtLine2 = Line({40, 30}, {35, 37.5f}, 0);
    Aligned.DimLine1 = Line({6, 16}, {36, 36}, 0);
    Aligned.Mark1 = Arrow({6, 16}, 0.98279f, 0);
    Aligned.Mark2 = Arrow({36, 36}, 4.12439f, 0);
    Aligned.Label = Label({19, 27}, "36", 0, 2);
    TMvkSize& Horizontal = Dim(1, 1, 0, {10, 40}, {40, 45});
    Horizontal.ExtLine1 = Line({10, 40}, {10, 57}, 1);
    Horizontal.ExtLine2 = Line({40, 45}, {40, 57}, 1);
    Horizontal.DimLine1 = Line({10, 55}, {40, 55}, 1);
    Horizontal.Mark1 = Arrow({10, 55}, 1.5707964f, 1);
    Horizontal.Mark2 = Arrow({40, 55}, 4.712389f, 1);
    Horizontal.Label = Label({23, 56}, "30", 1, 2);
    TMvkSize& Vertical = Dim(2, 2, 0, {60, 10}, {65, 40});
    Vertical.ExtLine1 = Line({60, 10}, {72, 10}, 2);
    Vertical.ExtLine2 = Line({65, 40}, {72, 40}, 2);
    Vertical.DimLine1 = Line({70, 10}, {70, 40}, 2);
    Vertical.Mark1 = Arrow({70, 10}, 0, 2);
    Vertical.Mark2 = Arrow({70, 40}, 3.1415927f, 2);
    Vertical.Label = Label({69, 23}, "30", 2);
    TMvkSize& Outside = Dim(3, 1, 3, {100, 10}, {104, 12});
    Outside.ExtLine1 = Line({100, 10}, {100, 21}, 3);
    Outside.ExtLine2 = Line({104, 12}, {104, 21}, 3);
    Outside.DimLine1 = Line({96.25f, 20}, {100, 20}, 3);
    Outside.DimLine2 = Line({104, 20}, {109, 20}, 3);
    Outside.Mark1 = Arrow({100, 20}, 4.712389f, 3);
    Outside.Mark2 = Arrow({104, 20}, 1.5707964f, 3);
    Outside.Label = Label({110, 21}, "4", 3);
    TMvkSize& Diameter = Dim(4, 3, 0, {120, 50}, {140, 50});
    Diameter.DimLine1 = Line({120, 50}, {140, 50}, 4);
    Diameter.Mark1 = Arrow({120, 50}, 1.5707964f, 4);
    Diameter.Mark2 = Arrow({140, 50}, 4.712389f, 4);
    Diameter.Label = Label({126, 51}, "20", 4, 2);
    TMvkSize& DiameterOut = Dim(5, 3, 2, {120, 80}, {140, 80});
    DiameterOut.DimLine1 = Line({115, 80}, {120, 80}, 5);
    DiameterOut.DimLine2 = Line({140, 80}, {150, 80}, 5);
    DiameterOut.Mark1 = Arrow({120, 80}, 4.712389f, 5);
    DiameterOut.Mark2 = Arrow({140, 80}, 1.5707964f, 5);
    DiameterOut.Label = Label({150, 81}, "20", 5);
    TMvkSize& Radius = Dim(6, 4, 0, {160, 50}, {170, 50});
    Radius.DimLine1 = Line({160, 50}, {170, 50}, 6);
    Radius.Mark1 = Arrow({160, 50}, 1.5707964f, 6);
    Radius.Mark2 = Arrow({170, 50}, 4.712389f, 6);
    Radius.Label = Label({163, 51}, "10", 6, 2);
    TMvkSize& RadiusOut = Dim(7, 4, 2, {160, 80}, {170, 80});
    RadiusOut.DimLine1 = Line({170, 80}, {185, 80}, 7);
    RadiusOut.Mark2 = Arrow({170, 80}, 1.5707964f, 7);
    RadiusOut.Label = Label({185, 81}, "10", 7);
    TMvkSize& Angle = Dim(8, 6, 0, {200, 10}, {230, 10});
    Angle.DimLine1 = Arc({200, 10}, 20, 0, 0.7853982f, 8);
    Angle.ExtLine1 = Line({210, 10}, {222, 10}, 8);
    Angle.ExtLine2 = Line({207.07107f, 17.07107f}, {215.55635f, 25.55635f}, 8);
    Angle.Mark1 = Arrow({220, 10}, 0, 8);
    Angle.Mark2 = Arrow({214.14214f, 24.14214f}, 2.3561945f, 8);
    Angle.Label = Label({218, 17}, "45", 8);
    TMvkSize& Bare = Dim(9, 6, 0, {200, 60}, {215, 66});
    Bare.DimLine1 = Arc({200, 60}, 20, 0, 0.7853982f, 9);
    Bare.Mark1 = Arrow({220, 60}, 0, 9);
    Bare.Mark2 = Arrow({214.14214f, 74.14214f}, 2.3561945f, 9);
    Bare.Label = Label({218, 67}, "45", 9);
    TMvkSize& ArcLength = Dim(10, 7, 0, {250, 10}, {0, 0});
    ArcLength.DimLine1 = Arc({250, 10}, 20, 0, 0.7853982f, 10);
    ArcLength.ExtLine1 = Line({260, 10}, {272, 10}, 10);
    ArcLength.Mark1 = Arrow({270, 10}, 0, 10);
    ArcLength.Mark2 = Arrow({264.14214f, 24.14214f}, 2.3561945f, 10);
    ArcLength.Label = Label({268, 17}, "15.7", 10);
  }

  std::unique_ptr<TMvkText> Text(TFPoint At, const char* S, uint8_t L) const {
    auto T = std::make_unique<TMvkText>(At, 0, 0, S, 0.0f, TFPoint{At.X + 7, At.Y}, 0, L, G);
    T->Color = 2;
    T->SetAttr(2, 35);
    T->SetAttr(3, 35);
    T->SetFontName(mvk::Utf8ToCp932("ＭＳ ゴシック"));
    T->FitToString(35, 0);
    return T;
  }

  // Base points 1..9 on layers 0..8, then an underline, a fill, spacing,
  // a text kind and italics.
  void Texts() const {
    for (uint8_t a = 1; a <= 9; ++a) {
      auto T = Text({10.0f * a, 150}, "ABCD", static_cast<uint8_t>(a - 1));
      T->SetAnchor(a, 35, 0, 35);
      D.Lists[lkTexts]->InsertData(std::move(T));
    }
    auto Under = Text({10, 170}, "UL", 9);
    Under->SetFontStyle(tfUnderline);
    auto Fill = Text({30, 170}, "FILL", 10);
    Fill->FillBack = 1;
    auto Spaced = Text({50, 170}, "SP", 11);
    Spaced->SetAttr(4, 10);
    Spaced->FitToString(35, 10);
    auto Kind = std::make_unique<TMvkText>(TFPoint{70, 170}, 0, 3, "K3", 0.0f, TFPoint{75, 170}, 0, 12, G);
    auto Italic = Text({90, 170}, "IT", 13);
    Italic->SetFontStyle(tfItalic);
    for (auto* T : {&Under, &Fill, &Spaced, &Kind, &Italic}) D.Lists[lkTexts]->InsertData(std::move(*T));
  }

  // Line types 1..10 on layers 0..9 (a line takes 10 as 9) and an ellipse.
  void Lines() const {
    for (uint8_t t = 1; t <= 10; ++t) {
      D.Lists[lkLines]->InsertData(Line({10, 200.0f + 5 * t}, {90, 200.0f + 5 * t}, static_cast<uint8_t>(t - 1), t, 1));
    }
    D.Lists[lkArcs]->InsertData(
        std::make_unique<TMvkArc>(TFPoint{150, 220}, 0, 0.5f, 6.2831855f, 0.0f, 0.5f, 20.0f, 4, 3, 0, 0, G));
  }
};

}  // namespace exchange_trips

std::unique_ptr<TMvkWorkData> ExchangeTripDrawing() {
  using namespace exchange_trips;
  auto Doc = SxfTestDoc();
  Doc->GroupScales[1] = 500000;
  Doc->CharSets[3].Height = 50;
  Doc->CharSets[3].Width = 50;
  Doc->CharSets[11].Height = 25;
  Doc->CharSets[11].Width = 25;
  for (uint8_t g : {0, 1}) {
    const TMaker M{*Doc, g};
    M.Dimensions();
    M.Texts();
    M.Lines();
  }
  return Doc;
}

namespace exchange_trips {

// ---- drawings made at random

using TDice = TTripDice;

// Pieces of names and texts: digits first ("1階", "2F"), kana, kanji,
// symbols and Latin letters.
const char* const NamePieces[] = {"1", "2F", "0-1", "10", "3", "階", "かな", "カナ", "ｶﾅ", "平面", "層", "図",
                                  "#", "-", "(", ")", "@", "!", "&", "'", "\"", "_", "%", "A", "b", "Z9", "・", "※", "表", "ソ"};
const char* const TextPieces[] = {"ABCD", "1階", "文字", "ｶﾅ", "123", "W=3.5", "φ100", "±0", "平面図", "(1)",
                                  "％", "a", "寸法", "ー", "※注"};

std::string RandomName(TDice& R, std::size_t MaxBytes) {
  std::string S;
  const int Pieces = 1 + R.Below(3);
  for (int i = 0; i < Pieces; ++i) S += mvk::Utf8ToCp932(R.Pick(NamePieces));
  return mvk::Cp932Truncate(S, MaxBytes);
}

std::unique_ptr<TMvkText> RandomText(TDice& R, const TMvkWorkData& D, uint8_t L, uint8_t G) {
  std::string S;
  const int Pieces = 1 + R.Below(3);
  for (int i = 0; i < Pieces; ++i) S += mvk::Utf8ToCp932(R.Pick(TextPieces));
  return RandomTripText(R, D, S, L, G);
}

}  // namespace exchange_trips

std::unique_ptr<TMvkText> RandomTripText(TTripDice& R, const TMvkWorkData& D, const std::string& S, uint8_t L,
                                         uint8_t G) {
  const TFPoint At{R.Coord(10, 380), R.Coord(10, 270)};
  const uint8_t Kind = static_cast<uint8_t>(R.Below(12));  // 0 one-point, 1..10, 11 the dimension kind
  const float Angle = R.Chance(70) ? 0.0f : static_cast<float>(R.Below(8)) * 0.7853982f;
  auto T = std::make_unique<TMvkText>(At, 0, Kind, S, Angle, At, 0, L, G);
  int Width = D.CharSets[Kind].Width, Spacing = D.CharSets[Kind].Spacing, Height = D.CharSets[Kind].Height;
  if (Kind == 0) {
    Height = 20 + R.Below(60);
    Width = R.Chance(50) ? Height : 10 + R.Below(60);
    Spacing = R.Chance(50) ? 0 : R.Below(29) - 14;  // signed, as the stored formats hold it
    T->SetAttr(2, Height);
    T->SetAttr(3, Width);
    T->SetAttr(4, Spacing);
    T->SetFontName(mvk::Utf8ToCp932(R.Chance(50) ? "ＭＳ ゴシック" : "ＭＳ 明朝"));
  }
  T->Color = static_cast<uint8_t>(R.Below(10));
  if (R.Chance(25)) T->SetVertical(true);
  if (R.Chance(40)) T->SetFontStyle(static_cast<uint8_t>(R.Below(16)));
  if (R.Chance(20)) T->FillBack = 1;
  T->FitToString(Width, Spacing);
  T->SetAnchor(static_cast<uint8_t>(1 + R.Below(9)), Width, Spacing, Height);
  return T;
}

namespace exchange_trips {

void RandomEntity(TDice& R, TMvkWorkData& D, uint8_t G, uint8_t L) {
  const TFPoint A{R.Coord(10, 380), R.Coord(10, 270)}, B{R.Coord(10, 380), R.Coord(10, 270)};
  const auto Pen = static_cast<uint8_t>(R.Below(10));
  switch (R.Below(5)) {
    case 0:
      D.Lists[lkDots]->InsertData(std::make_unique<TMvkDot>(A, 0, Pen, 0, L, G));
      break;
    case 1: {
      auto Line = std::make_unique<TMvkLine>(A, 0, B, static_cast<uint8_t>(1 + R.Below(9)),
                                             Pen, 0, L, G);
      if (R.Chance(20)) Line->SetSubKind(skHatching);
      D.Lists[lkLines]->InsertData(std::move(Line));
      break;
    }
    case 2: {
      const float Start = R.Chance(50) ? 0.0f : R.Coord(0.1f, 3.0f);
      const float End = R.Chance(50) ? 6.2831855f : R.Coord(3.2f, 6.2f);
      D.Lists[lkArcs]->InsertData(std::make_unique<TMvkArc>(A, 0, 0.0f, End, Start, R.Chance(70) ? 1.0f : 0.5f,
                                                            R.Coord(2, 40), static_cast<uint8_t>(1 + R.Below(9)),
                                                            Pen, 0, L, G));
      break;
    }
    default:
      D.Lists[lkTexts]->InsertData(RandomText(R, D, L, G));
      break;
  }
}

}  // namespace exchange_trips

void AddTripDimensions(TMvkWorkData& Doc, uint8_t Group) { exchange_trips::TMaker{Doc, Group}.Dimensions(); }

std::unique_ptr<TMvkWorkData> RandomExchangeDrawing(uint32_t Seed) {
  using namespace exchange_trips;
  TDice R(Seed);
  auto Doc = SxfTestDoc();
  static const int32_t Scales[] = {100, 200, 5000, 10000, 25000, 50000};
  for (std::size_t k = 1; k < Doc->CharSets.size(); ++k) {
    Doc->CharSets[k].Height = static_cast<int16_t>(20 + 5 * k);
    Doc->CharSets[k].Width = static_cast<int16_t>(R.Chance(50) ? 20 + 5 * k : 15 + 4 * k);
    Doc->CharSets[k].Spacing = static_cast<int16_t>(R.Chance(50) ? 0 : R.Below(8));
    Doc->CharSets[k].Color = static_cast<uint8_t>(1 + R.Below(9));
  }
  const int Groups = 1 + R.Below(5);
  std::vector<uint8_t> Used;
  for (int i = 0; i < Groups; ++i) {
    const auto G = static_cast<uint8_t>(i == 0 ? 0 : R.Below(16));
    Used.push_back(G);
    if (G != 0) Doc->GroupScales[G] = R.Pick(Scales);
    if (R.Chance(60)) Doc->GroupNames[G] = RandomName(R, 16);
  }
  for (int i = 0; i < 12; ++i) Doc->LayerNames[Used[R.Below(Groups)]][R.Below(16)] = RandomName(R, 8);
  // One group has all its layers in use.
  const uint8_t Full = Used[R.Below(Groups)];
  for (uint8_t l = 0; l < 16; ++l) RandomEntity(R, *Doc, Full, l);
  const int More = 10 + R.Below(30);
  for (int i = 0; i < More; ++i) {
    RandomEntity(R, *Doc, Used[R.Below(Groups)], static_cast<uint8_t>(R.Below(16)));
  }
  // The dimensions in a group of their own: those written as their parts
  // then stand beside nothing they could be taken for.
  if (Seed % 2 == 0) {
    uint8_t G = 15;
    while (std::find(Used.begin(), Used.end(), G) != Used.end()) --G;
    AddTripDimensions(*Doc, G);
  }
  if (R.Chance(50)) Doc->DrawingMemo = RandomName(R, 64);
  return Doc;
}

namespace exchange_trips {

// ---- comparing two dumps

// A dump line cut into its fields: "@" the first word, then "name=value"
// fields and the points as "pos1", "pos2", ...; a size's parts as "part".
using TFields = std::map<std::string, std::string>;

constexpr double FullTurn = 2 * 3.14159265358979323846;

std::string Decimal(double V) {
  return test_numbers::General(V, 9);
}

// An arc in one form of the many that draw it alike: a circle's angles are
// directions, which a tilt it carries turns; angles are the same a full
// turn apart. A whole figure keeps its sweep: 0 and a full turn differ.
void CanonicalArc(TFields& F) {
  if (F["@"] != "arc") return;
  double Start = test_numbers::Parse(F["start"]), End = test_numbers::Parse(F["end"]);
  if (test_numbers::Parse(F["flat"]) == 1 && test_numbers::Parse(F["tilt"]) != 0) {
    const double Tilt = test_numbers::Parse(F["tilt"]);
    Start += Tilt;
    End += Tilt;
    F["tilt"] = "0";
  }
  const auto Fold = [](double A) {
    const double R = std::fmod(A, FullTurn);
    return R < 0 ? R + FullTurn : R;
  };
  const double Sweep = End - Start;
  const bool Whole = std::fabs(Sweep) < 1e-5 || std::fabs(Sweep - FullTurn) < 1e-5;
  F["start"] = Decimal(Fold(Start));
  F["end"] = Decimal(Whole ? Fold(Start) + Sweep : Fold(End));
}

// The first Most words of S.
std::vector<std::string> Words(const std::string& S, std::size_t Most = SIZE_MAX) {
  std::vector<std::string> Out;
  bool Quoted = false;
  std::size_t From = 0;  // where the word being read starts
  const auto Take = [&](std::size_t End) {
    if (End > From) Out.push_back(S.substr(From, End - From));
  };
  for (std::size_t i = 0; i < S.size() && Out.size() < Most; ++i) {
    const char C = S[i];
    // Within quotes a backslash takes the next character as it is.
    if (Quoted && C == '\\' && i + 1 < S.size()) {
      ++i;
      continue;
    }
    if (C == '"') Quoted = !Quoted;
    if (C == ' ' && !Quoted) {
      Take(i);
      From = i + 1;
    }
  }
  if (Out.size() < Most) Take(S.size());
  return Out;
}

TFields FieldsOf(const std::string& Line) {
  TFields F;
  const std::vector<std::string> W = Words(Line);
  if (W.empty()) return F;
  F["@"] = W[0];
  int Pos = 0;
  for (std::size_t i = 1; i < W.size(); ++i) {
    const std::size_t Eq = W[i].find('=');
    if (Eq != std::string::npos && W[i][0] != '(') {
      F[W[i].substr(0, Eq)] = W[i].substr(Eq + 1);
    } else {
      F["pos" + std::to_string(++Pos)] = W[i];
    }
  }
  CanonicalArc(F);
  return F;
}

// The kind of a description: its first word, the "@" of its fields,
// without cutting the rest into fields.
std::string KindOf(const std::string& Description) { return Words(Description, 1).at(0); }

// Angles are the same modulo a full turn: -pi/2 and 3 pi/2 point alike.
bool SameAngle(const std::string& A, const std::string& B) {
  const double D = std::remainder(test_numbers::Parse(A) - test_numbers::Parse(B), 2 * 3.14159265358979323846);
  return std::fabs(D) <= 2e-3;
}

bool SameValue(const std::string& Name, const std::string& A, const std::string& B) {
  if (A == B) return true;
  if (Name == "angle" || Name == "tilt" || Name == "dir") return SameAngle(A, B);
  static const QRegularExpression Number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?"));
  const QString QA = QString::fromStdString(A), QB = QString::fromStdString(B);
  QString SA = QA, SB = QB;
  SA.replace(Number, QStringLiteral("#"));
  SB.replace(Number, QStringLiteral("#"));
  if (SA != SB) return false;
  auto NA = Number.globalMatch(QA), NB = Number.globalMatch(QB);
  while (NA.hasNext() && NB.hasNext()) {
    if (std::fabs(NA.next().captured().toDouble() - NB.next().captured().toDouble()) > 2e-3) return false;
  }
  return true;
}

// A text's style as the looks that differ ("text.style.bold"), which the
// formats name one by one.
void StyleBits(const std::string& Field, const std::string& A, const std::string& B, std::set<std::string>& Out) {
  static const char* const Bits[] = {"bold", "italic", "underline", "framed"};
  const int Apart = std::atoi(A.c_str()) ^ std::atoi(B.c_str());
  for (int b = 0; b < 4; ++b) {
    if (Apart & (1 << b)) Out.insert(Field + "." + Bits[b]);
  }
}

// The descriptions of the parts of an entity's description.
std::vector<std::string> PartsOf(const std::string& Description) {
  std::vector<std::string> Out;
  const std::size_t Open = Description.find(" [");
  if (Open == std::string::npos) return Out;
  const std::string Parts = Description.substr(Open + 2, Description.size() - Open - 3);
  for (std::size_t From = 0; From <= Parts.size();) {
    const std::size_t End = Parts.find("; ", From);
    Out.push_back(Parts.substr(From, End == std::string::npos ? std::string::npos : End - From));
    if (End == std::string::npos) break;
    From = End + 2;
  }
  return Out;
}

// The fields of an entity's description without its parts.
TFields OwnFields(const std::string& Description) {
  return FieldsOf(Description.substr(0, Description.find(" [")));
}

// An entity's description split into itself and its parts.
std::vector<TFields> EntityFields(const std::string& Description) {
  std::vector<TFields> Out{OwnFields(Description)};
  for (const std::string& Part : PartsOf(Description)) Out.push_back(FieldsOf(Part));
  return Out;
}

// The window's marks on an entity, its state (selected, remembered) and a
// command's tag, are no part of the drawing: no file keeps them, the
// program's own neither, and a read gives every entity state 0 and no tag.
// So they must come back so, and are then no difference.
void ReadMarks(std::vector<TFields>& First, std::vector<TFields>& Last) {
  for (std::size_t i = 0; i < First.size() && i < Last.size(); ++i) {
    const auto St = Last[i].find("st");
    if (St != Last[i].end() && St->second == "0" && Last[i].count("tag") == 0 && First[i].count("st") > 0) {
      First[i]["st"] = "0";
      First[i].erase("tag");
    }
  }
}

// "kind.field" of every difference between two descriptions of one entity.
void Differences(const std::string& A, const std::string& B, std::set<std::string>& Out) {
  std::vector<TFields> FA = EntityFields(A), FB = EntityFields(B);
  ReadMarks(FA, FB);
  const std::string Kind = FA[0].at("@");
  if (FA.size() != FB.size()) Out.insert(Kind + ".parts");
  for (std::size_t i = 0; i < FA.size() && i < FB.size(); ++i) {
    const TFields& X = FA[i];
    const TFields& Y = FB[i];
    if (X.at("@") != Y.at("@")) {
      Out.insert(Kind + ".parts");
      continue;
    }
    std::set<std::string> Names;
    for (const auto& [Name, Value] : X) Names.insert(Name);
    for (const auto& [Name, Value] : Y) Names.insert(Name);
    for (const std::string& Name : Names) {
      const auto IX = X.find(Name), IY = Y.find(Name);
      if (IX == X.end() || IY == Y.end() || !SameValue(Name, IX->second, IY->second)) {
        if (std::getenv("SXF_LOSSES_DEBUG")) std::fprintf(stderr, "%s\n%s\n", A.c_str(), B.c_str());
        const std::string Field = (i == 0 ? Kind : Kind + "." + X.at("@")) + "." + Name;
        Out.insert(Field);
        if (Name == "style" && IX != X.end() && IY != Y.end()) StyleBits(Field, IX->second, IY->second, Out);
      }
    }
  }
}

using TByBucket = std::map<std::string, std::vector<std::string>>;

TByBucket Entities(const TMvkWorkData& D) {
  static const char* const Lists[] = {"aux", "dots", "lines", "curves", "arcs", "paints", "images", "texts", "sizes", "objects"};
  TByBucket Out;
  for (int k = 0; k < TMvkWorkData::ListCount; ++k) {
    for (int i = 0; i < D.Lists[k]->Count(); ++i) {
      const TMvkData& E = *D.Lists[k]->Item(i);
      Out[std::string(Lists[k]) + " " + std::to_string(E.LayerGroup) + "," + std::to_string(E.Layer)].push_back(
          DescribeEntity(E));
    }
  }
  for (const auto& P : D.SurveyPoints) {
    if (P) Out["survey " + std::to_string(P->LayerGroup) + "," + std::to_string(P->Layer)].push_back(DescribeEntity(*P));
  }
  for (const auto& P : D.Parcels) Out["parcels"].push_back(DescribeParcel(*P));
  for (auto& [Key, Items] : Out) std::sort(Items.begin(), Items.end());
  return Out;
}

// The first point of a description, far away when it has none.
TFPoint FirstPlace(const std::string& D) {
  static const QRegularExpression Point(QStringLiteral("\\((-?[0-9.e+-]+),(-?[0-9.e+-]+)\\)"));
  const auto M = Point.match(QString::fromStdString(D));
  if (!M.hasMatch()) return {1e9f, 1e9f};
  return {M.captured(1).toFloat(), M.captured(2).toFloat()};
}

// How many of the fields of two descriptions (without their parts) differ.
int FieldsApart(const TFields& X, const TFields& Y) {
  int N = 0;
  for (const auto& [Name, Value] : X) {
    const auto It = Y.find(Name);
    N += It == Y.end() || !SameValue(Name, Value, It->second);
  }
  for (const auto& [Name, Value] : Y) N += X.count(Name) == 0;
  return N;
}

// The entities of one bucket in both drawings reordered so that the n-th
// of each are the same entity: pairs of one kind with the fewest fields
// apart and then nearest in place first (a trip keeps places, while pens
// and looks that it changes would reorder a sorted list), polylines only
// of as many segments, then those of either drawing left over.
// Returns the number of pairs.
std::size_t PairByPlace(std::vector<std::string>& First, std::vector<std::string>& Last) {
  struct TPair {
    double Cost;
    std::size_t A, B;
  };
  // Each description read once: every one is weighed against all of the
  // other drawing's.
  struct TRead {
    TFPoint Place;
    TFields Whole;
    TFields Own;  // without its parts
  };
  const auto Read = [](const std::vector<std::string>& Descriptions) {
    std::vector<TRead> Out;
    Out.reserve(Descriptions.size());
    for (const std::string& D : Descriptions) {
      TFields Whole = FieldsOf(D);
      // Without parts a description is its own fields.
      TFields Own = D.find(" [") == std::string::npos ? Whole : OwnFields(D);
      Out.push_back({FirstPlace(D), std::move(Whole), std::move(Own)});
    }
    return Out;
  };
  const std::vector<TRead> ReadA = Read(First), ReadB = Read(Last);
  std::vector<TPair> Pairs;
  for (std::size_t a = 0; a < First.size(); ++a) {
    const TFPoint P = ReadA[a].Place;
    const TFields& FA = ReadA[a].Whole;
    const std::string& Kind = FA.at("@");
    for (std::size_t b = 0; b < Last.size(); ++b) {
      const TFields& FB = ReadB[b].Whole;
      if (FB.at("@") != Kind) continue;
      // A polyline of other segments is another one (an arrow read back as
      // a polyline beside one gone for being of one segment).
      if (Kind == "curve" && FA.count("segments") && FB.count("segments") && FA.at("segments") != FB.at("segments")) {
        continue;
      }
      const TFPoint Q = ReadB[b].Place;
      Pairs.push_back({1e6 * FieldsApart(ReadA[a].Own, ReadB[b].Own) + std::hypot(double{P.X} - Q.X, double{P.Y} - Q.Y), a, b});
    }
  }
  std::stable_sort(Pairs.begin(), Pairs.end(), [](const TPair& X, const TPair& Y) { return X.Cost < Y.Cost; });
  std::vector<std::size_t> MateOfA(First.size(), SIZE_MAX);
  std::vector<bool> TakenB(Last.size(), false);
  for (const TPair& P : Pairs) {
    if (MateOfA[P.A] != SIZE_MAX || TakenB[P.B]) continue;
    MateOfA[P.A] = P.B;
    TakenB[P.B] = true;
  }
  std::vector<std::string> A, B, RestA;
  for (std::size_t a = 0; a < First.size(); ++a) {
    if (MateOfA[a] == SIZE_MAX) {
      RestA.push_back(First[a]);
      continue;
    }
    A.push_back(First[a]);
    B.push_back(Last[MateOfA[a]]);
  }
  for (std::size_t b = 0; b < Last.size(); ++b) {
    if (!TakenB[b]) B.push_back(Last[b]);
  }
  const std::size_t Paired = A.size();
  A.insert(A.end(), RestA.begin(), RestA.end());
  First = std::move(A);
  Last = std::move(B);
  return Paired;
}

// Whether the bucket K ("lines 3,5") lies on a layer of D named as the
// layer that a file's survey points are drawn on.
bool OnSurveyLayer(const TMvkWorkData& D, const std::string& K) {
  const std::size_t Space = K.find(' '), Comma = K.find(',');
  if (Space == std::string::npos || Comma == std::string::npos) return false;
  const int G = std::atoi(K.c_str() + Space + 1), L = std::atoi(K.c_str() + Comma + 1);
  return G >= 0 && G < 16 && L >= 0 && L < 16 && D.LayerNames[G][L] == mvk::Utf8ToCp932("測点");
}

// Whether the layer names differ, but for the layer of the survey points'
// figures, new where the first drawing has no layer name nor entity.
bool LayerNamesApart(const TMvkWorkData& First, const TMvkWorkData& Last) {
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (First.LayerNames[g][l] == Last.LayerNames[g][l]) continue;
      const bool SurveyLayer = Last.LayerNames[g][l] == mvk::Utf8ToCp932("測点") && First.LayerNames[g][l].empty() &&
                               !First.LayerHasData(g, l);
      if (!SurveyLayer) return true;
    }
  }
  return false;
}

// The differences as "kind.field", with "gone" and "new" for entities in one
// dump only (new ones marked as parts of a dimension gone from the same
// layer).
}  // namespace exchange_trips

std::vector<std::set<std::string>> EntityDifferences(const TMvkWorkData& First, const TMvkWorkData& Last) {
  using namespace exchange_trips;
  std::vector<std::set<std::string>> Out;
  TByBucket PairedA = Entities(First), PairedB = Entities(Last);
  // Beyond the pairs of a bucket, the entities of one drawing only.
  std::map<std::string, std::size_t> Pairs;
  for (auto& [K, Items] : PairedB) {
    if (const auto It = PairedA.find(K); It != PairedA.end()) Pairs[K] = PairByPlace(It->second, Items);
  }
  const TByBucket &A = PairedA, &B = PairedB;
  std::set<std::string> Keys, GoneSizes;
  for (const auto& [K, V] : A) Keys.insert(K);
  for (const auto& [K, V] : B) Keys.insert(K);
  for (const std::string& K : Keys) {
    const auto IA = A.find(K), IB = B.find(K);
    const std::size_t NA = IA == A.end() ? 0 : IA->second.size(), NB = IB == B.end() ? 0 : IB->second.size();
    for (std::size_t i = 0; i < std::min(NA, NB); ++i) {
      // Left over on both sides, of two kinds: one went, another came.
      const std::string KindA = KindOf(IA->second[i]), KindB = KindOf(IB->second[i]);
      if (KindA != KindB || i >= Pairs[K]) {
        Out.push_back({KindA + ".gone"});
        Out.push_back({KindB + ".new"});
        continue;
      }
      std::set<std::string> One;
      Differences(IA->second[i], IB->second[i], One);
      if (!One.empty()) Out.push_back(std::move(One));
    }
    if (NA > NB && K.rfind("sizes", 0) == 0) GoneSizes.insert(K.substr(6));
    for (std::size_t i = NB; i < NA; ++i) Out.push_back({KindOf(IA->second[i]) + ".gone"});
  }
  for (const std::string& K : Keys) {
    const auto IA = A.find(K), IB = B.find(K);
    const std::size_t NA = IA == A.end() ? 0 : IA->second.size(), NB = IB == B.end() ? 0 : IB->second.size();
    // The parts of a dimension gone from the same layer are that
    // dimension, its value with them (the line that names the dimension
    // says it goes as its parts); the figures of the survey layer the
    // survey points'.
    const std::string Place = K.substr(K.find(' ') + 1);
    if (NB > NA && GoneSizes.count(Place) > 0) continue;
    const bool Survey = OnSurveyLayer(Last, K);
    for (std::size_t i = NA; i < NB; ++i) Out.push_back({Survey ? "survey.figures" : KindOf(IB->second[i]) + ".new"});
  }
  return Out;
}

std::set<std::string> DumpDifferences(const TMvkWorkData& First, const TMvkWorkData& Last) {
  return DumpDifferences(First, Last, EntityDifferences(First, Last));
}

std::set<std::string> DumpDifferences(const TMvkWorkData& First, const TMvkWorkData& Last,
                                      const std::vector<std::set<std::string>>& Entities) {
  using namespace exchange_trips;
  std::set<std::string> Out;
  // The looks of a style ("text.style.bold") count the box's lines; the
  // style names them.
  for (const auto& One : Entities) {
    for (const std::string& D : One) {
      if (D.find(".style.") == std::string::npos) Out.insert(D);
    }
  }
  if (LayerNamesApart(First, Last)) Out.insert("layer.names");
  if (First.GroupNames != Last.GroupNames) Out.insert("group.names");
  if (First.DrawingMemo != Last.DrawingMemo) Out.insert("memo");
  for (const auto& One : NameChanges(First, Last)) Out.insert(One.begin(), One.end());
  for (int g = 0; g < 16; ++g) {
    if (First.GroupScales[g] != Last.GroupScales[g]) Out.insert("group.scale");
  }
  return Out;
}

namespace exchange_trips {

uint8_t Shown(uint8_t State) { return State == 3 ? 2 : State; }

// The write place among States: the one of state 3, else the first.
std::ptrdiff_t WriteIndex(const std::array<uint8_t, 16>& States) {
  const auto It = std::find(States.begin(), States.end(), 3);
  return It == States.end() ? 0 : It - States.begin();
}

}  // namespace exchange_trips

std::vector<std::set<std::string>> StateChanges(const TMvkWorkData& First, const TMvkWorkData& Last) {
  using namespace exchange_trips;
  std::vector<std::set<std::string>> Out;
  for (int g = 0; g < 16; ++g) {
    if (Shown(First.GroupStates[g]) != Shown(Last.GroupStates[g])) Out.push_back({"group.state"});
    for (int l = 0; l < 16; ++l) {
      if (Shown(First.LayerStates[g][l]) != Shown(Last.LayerStates[g][l])) Out.push_back({"layer.state"});
    }
    if (WriteIndex(First.LayerStates[g]) != WriteIndex(Last.LayerStates[g])) Out.push_back({"write.place"});
  }
  if (WriteIndex(First.GroupStates) != WriteIndex(Last.GroupStates)) Out.push_back({"write.place"});
  return Out;
}

std::vector<std::set<std::string>> NameChanges(const TMvkWorkData& First, const TMvkWorkData& Last) {
  std::vector<std::set<std::string>> Out;
  for (int g = 0; g < 16; ++g) {
    if (First.GroupNames[g] != Last.GroupNames[g]) Out.push_back({"group.name"});
    for (int l = 0; l < 16; ++l) {
      // The layer of the survey points' figures is new, not renamed.
      const bool SurveyLayer = Last.LayerNames[g][l] == mvk::Utf8ToCp932("測点") && First.LayerNames[g][l].empty() &&
                               !First.LayerHasData(g, l);
      if (First.LayerNames[g][l] != Last.LayerNames[g][l] && !SurveyLayer) Out.push_back({"layer.name"});
    }
  }
  // The registered layer-state patterns in their order (a file keeps those
  // with a caption, from the first entry on).
  std::vector<const TLayerPattern*> A, B;
  for (const TLayerPattern& P : First.LayerPatterns) {
    if (!P.Caption.empty()) A.push_back(&P);
  }
  for (const TLayerPattern& P : Last.LayerPatterns) {
    if (!P.Caption.empty()) B.push_back(&P);
  }
  for (std::size_t i = 0; i < A.size(); ++i) {
    if (i >= B.size()) {
      Out.push_back({"pattern.gone"});
    } else if (A[i]->GroupStates != B[i]->GroupStates || A[i]->LayerStates != B[i]->LayerStates) {
      Out.push_back({"pattern.states"});
    } else if (A[i]->Caption != B[i]->Caption) {
      Out.push_back({"pattern.caption"});
    }
  }
  for (std::size_t i = A.size(); i < B.size(); ++i) Out.push_back({"pattern.new"});
  return Out;
}

std::set<std::string> StateDifferences(const TMvkWorkData& First, const TMvkWorkData& Last) {
  std::set<std::string> Out;
  for (const auto& One : StateChanges(First, Last)) Out.insert(One.begin(), One.end());
  return Out;
}

namespace exchange_trips {

// What each difference may be named as: the beginning of a loss line of
// any format (each format words its own). A difference not in the table
// is a loss nobody is told of.
const std::map<std::string, std::vector<std::string>> NamedAs{
    {"size.gone", {"弧長寸法など", "寸法"}},
    {"size.kind", {"水平・垂直寸法の区別", "寸法線が水平・垂直な寸法の種類"}},
    {"size.option", {"寸法値の配置の設定"}},
    {"size.pos1", {"補助線の無い角度寸法の第2点", "補助線の無い寸法の測った点"}},
    {"size.pos2", {"補助線の無い寸法の測った点"}},
    {"size.parts", {"半径寸法の中心の記号"}},
    {"size.arrow.spread", {"寸法の矢印の開き角"}},
    {"size.text.kind", {"文字種"}},
    {"size.text.pos1", {"文字種"}},
    {"size.text.h", {"文字種"}},
    {"size.text.w", {"文字種"}},
    {"size.text.sp", {"文字種"}},
    {"size.text.font", {"文字種"}},
    {"memo", {"図面のメモ"}},
    {"layer.name", {"レイヤ名"}},
    {"group.name", {"グループ名"}},
    {"pattern.gone", {"登録されたレイヤ状態（"}},
    {"pattern.caption", {"登録されたレイヤ状態の名前"}},
    {"text.text", {"文字・寸法値・測量点の文字列"}},
    {"size.text.text", {"文字・寸法値・測量点の文字列"}},
    {"text.gone", {"空白だけの文字"}},
    {"curve.gone", {"1本の線分の折れ線"}},
    {"text.kind", {"文字種", "文字ごとの大きさ"}},
    {"text.pos1", {"文字ごとの大きさ", "文字の基点"}},
    {"text.h", {"文字種", "文字ごとの大きさ"}},
    {"text.w", {"文字種", "文字ごとの大きさ"}},
    {"text.sp", {"文字種", "文字ごとの大きさ"}},
    {"text.font", {"文字種", "文字のフォント", "文字ごとの大きさ"}},
    {"text.style", {"文字の太字", "文字の下線", "文字の枠"}},
    {"size.text.style", {"文字の太字", "文字の下線", "文字の枠"}},
    {"text.fill", {"文字の背景の塗りつぶし", "文字の太字"}},
    {"text.anchor", {"文字の基点"}},
    {"text.c", {"文字の色"}},
    {"arrow.gone", {"矢印"}},
    {"curve.new", {"矢印"}},
    {"line.new", {"矢印", "日影の線", "1本の線分の折れ線"}},
    {"dot.gone", {"色0の点"}},
    {"dot.c", {"色0の点"}},
    {"line.c", {"色0の点"}},
    {"arc.c", {"色0の点"}},
    {"arrow.c", {"色0の点"}},
    {"curve.c", {"色0の点"}},
    {"hline.c", {"色0の点"}},
    {"line.sk", {"図形の種別", "ハッチング・図形・シンボルの区分"}},
    {"arc.sk", {"図形の種別", "ハッチング・図形・シンボルの区分"}},
    {"curve.sk", {"図形の種別", "ハッチング・図形・シンボルの区分"}},
    {"dot.sk", {"図形の種別", "ハッチング・図形・シンボルの区分"}},
    {"arrow.sk", {"図形の種別", "ハッチング・図形・シンボルの区分"}},
    {"text.sk", {"図形の種別", "ハッチング・図形・シンボルの区分"}},
    {"arc.end", {"0°から始まらない円・楕円", "0°～360°でない円", "0°～0°の円・楕円", "楕円比率が"}},
    {"arc.start", {"0°から始まらない円・楕円", "0°～360°でない円", "楕円比率が"}},
    {"arc.tilt", {"0°から始まらない円・楕円", "0°～360°でない円", "楕円比率が"}},
    {"arc.r", {"楕円比率が"}},
    {"arc.flat", {"楕円比率が"}},
    {"paint.gone", {"塗りつぶし（"}},
    {"paint.*", {"塗りつぶしの模様・輪郭"}},
    {"image.gone", {"画像"}},
    {"object.gone", {"OLEオブジェクト"}},
    {"survey.gone", {"測量点"}},
    {"survey.figures", {"測量点"}},
    {"parcel.gone", {"画地"}},
    {"hline.gone", {"日影の線"}},
    {"group.state", {"グループ・レイヤの表示"}},
    {"layer.state", {"グループ・レイヤの表示"}},
    {"write.place", {"書込みグループ・レイヤ"}},
    {"layer.names", {"レイヤ名"}},
    {"group.names", {"グループ名"}},
};

}  // namespace exchange_trips

std::vector<std::string> UnnamedDifferences(const std::set<std::string>& Found, const QString& Box) {
  using exchange_trips::NamedAs;
  std::vector<std::string> Out;
  for (const std::string& D : Found) {
    // Exactly, else by an entry for every field of the kind ("paint.*").
    auto It = NamedAs.find(D);
    if (It == NamedAs.end()) It = NamedAs.find(D.substr(0, D.find('.')) + ".*");
    bool Named = false;
    if (It != NamedAs.end()) {
      for (const std::string& Start : It->second) Named |= Box.contains(QString::fromStdString(Start));
    }
    if (!Named) Out.push_back(D);
  }
  return Out;
}

namespace exchange_trips {

// What the count of a box's line is the number of: the entities (or
// groups, layers and write places) with any of these differences; "paint.*"
// stands for every field of the kind. A line begins as its key says.
const std::vector<std::string> SubKinds{"dot.sk", "arrow.sk", "line.sk", "curve.sk", "arc.sk", "text.sk", "size.sk"};
const std::vector<std::pair<std::string, std::vector<std::string>>> CountedAs{
    {"塗りつぶし（", {"paint.gone"}},
    {"塗りつぶしの模様・輪郭", {"paint.*"}},
    {"画像（", {"image.gone"}},
    {"OLEオブジェクト（", {"object.gone"}},
    {"測量点（", {"survey.gone"}},
    {"画地（", {"parcel.gone"}},
    {"日影の線", {"hline.gone"}},
    {"楕円比率が", {"arc.r", "arc.flat"}},
    {"矢印（", {"arrow.gone"}},
    {"寸法（", {"size.gone"}},
    {"弧長寸法など", {"size.gone"}},
    {"ハッチング・図形・シンボルの区分", SubKinds},
    {"図形の種別", SubKinds},
    {"文字の基点", {"text.anchor", "size.text.anchor"}},
    {"0°～0°の円・楕円", {"arc.end", "!arc.flat", "!arc.start", "!arc.tilt"}},
    {"0°から始まらない円・楕円", {"arc.start", "arc.tilt"}},
    {"0°～360°でない円", {"arc.start", "arc.end", "arc.tilt"}},
    {"色0の点（", {"dot.gone"}},
    {"色0の点・線・円弧", {"dot.c", "arrow.c", "line.c", "hline.c", "arc.c", "curve.c"}},
    {"グループ・レイヤの表示", {"group.state", "layer.state"}},
    {"書込みグループ・レイヤ", {"write.place"}},
    {"図面のメモ", {"memo"}},
    {"文字種（", {"text.kind", "size.text.kind"}},
    {"文字のフォント", {"text.font", "size.text.font", "!text.kind", "!size.text.kind"}},
    {"文字の太字（", {"text.style.bold", "size.text.style.bold"}},
    {"文字の下線", {"text.style.underline", "size.text.style.underline"}},
    {"文字の枠", {"text.style.framed", "size.text.style.framed"}},
    {"文字の背景の塗りつぶし（保存", {"text.fill", "size.text.fill"}},
    {"文字の太字・斜体・下線・枠・背景の塗りつぶし", {"text.style", "text.fill", "size.text.style", "size.text.fill"}},
    {"文字の色", {"text.c", "size.text.c"}},
    {"文字ごとの大きさ・フォント", {"text.kind", "size.text.kind"}},
    {"寸法の矢印の開き角", {"size.arrow.spread"}},
    {"半径寸法の中心の記号", {"size.parts"}},
    {"補助線の無い角度寸法の第2点", {"size.pos1", "size.pos2"}},
    {"補助線の無い寸法の測った点", {"size.pos1", "size.pos2"}},
    {"水平・垂直寸法の区別", {"size.kind"}},
    {"寸法線が水平・垂直な寸法の種類", {"size.kind"}},
    {"寸法値の配置の設定", {"size.option"}},
    {"レイヤ名に含まれる", {"layer.name"}},
    {"グループ名に含まれる", {"group.name"}},
    {"登録されたレイヤ状態（", {"pattern.gone"}},
    {"登録されたレイヤ状態の名前に含まれる", {"pattern.caption"}},
    {"文字・寸法値・測量点の文字列に含まれる", {"text.text", "size.text.text"}},
    {"空白だけの文字", {"text.gone"}},
    {"1本の線分の折れ線", {"curve.gone"}},
};

// Lines whose count is not of changes a read of the file makes: what
// other programs show otherwise, while this program's read keeps it.
const char* const ForOtherPrograms[] = {"文字間隔（他のCAD", "文字の背景の塗りつぶし（他のCAD", "文字の太字・斜体・枠（他のCAD"};

bool Matches(const std::string& Pattern, const std::string& Key) {
  if (Pattern.size() > 1 && Pattern.back() == '*') return Key.rfind(Pattern.substr(0, Pattern.size() - 1), 0) == 0;
  if (Pattern.rfind("*", 0) != 0) return Pattern == Key;
  return Key.size() >= Pattern.size() - 1 && Key.compare(Key.size() - (Pattern.size() - 1), std::string::npos, Pattern, 1) == 0;
}

// The entities with a difference of Keys, and none of those Keys name
// after "!" (which another line counts).
int ChangedAs(const std::vector<std::set<std::string>>& Changed, const std::vector<std::string>& Keys) {
  const auto Has = [](const std::set<std::string>& One, const std::string& P) {
    return std::any_of(One.begin(), One.end(), [&](const std::string& K) { return Matches(P, K); });
  };
  int N = 0;
  for (const auto& One : Changed) {
    bool In = false, Out = false;
    for (const std::string& P : Keys) (P[0] == '!' ? Out : In) |= Has(One, P[0] == '!' ? P.substr(1) : P);
    N += In && !Out;
  }
  return N;
}

}  // namespace exchange_trips

std::vector<std::string> MiscountedLines(const std::vector<std::set<std::string>>& Changed, const QString& Box) {
  using namespace exchange_trips;
  static const QRegularExpression Counted(QStringLiteral("：(\\d+)個$"));
  std::vector<std::string> Out;
  for (const QString& Line : Box.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const auto M = Counted.match(Line);
    if (!M.hasMatch()) continue;
    const std::string Text = Line.toStdString();
    if (std::any_of(std::begin(ForOtherPrograms), std::end(ForOtherPrograms),
                    [&](const char* P) { return Text.rfind(P, 0) == 0; })) {
      continue;
    }
    const auto It = std::find_if(CountedAs.begin(), CountedAs.end(),
                                 [&](const auto& Entry) { return Text.rfind(Entry.first, 0) == 0; });
    if (It == CountedAs.end()) {
      Out.push_back(Text + " (no count to compare)");
      continue;
    }
    const int Said = M.captured(1).toInt(), Seen = ChangedAs(Changed, It->second);
    if (Said != Seen) Out.push_back(Text + " (" + std::to_string(Seen) + " changed)");
  }
  return Out;
}
