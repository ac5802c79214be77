#include "WideExchangeDrawing.h"

#include <string>

#include "ExchangeTrips.h"
#include "SxfTestSupport.h"
#include "TripDice.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "tools/mvkdump/MvkDump.h"

// Named: the test sources are built in unity batches.
namespace wide_exchange {

constexpr float FullTurn = 6.2831855f;

// Names: digits first, kana, kanji, symbols, a leading blank, blanks only
// and names that fill the whole field.
const char* const NamePieces[] = {"1", "2F", "0-1", "階", "かな", "ｶﾅ", "平面", "#", "(", "@", "&", "_", "A", "b", "※"};
const char* const WholeNames[] = {" A", "  1F", "   ", " ", "LongLaye", "ABCDEFGH", "平面図面", "1234567", "ｶﾅｶﾅｶﾅｶﾅ"};
const char* const TextPieces[] = {"ABCD", "文字", "123", "W=3.5", "φ100", "\\", "^", "%%", "%%c", "\\U+0041",
                                  "\\M+1815A", "^I", "a\\b", "寸法", "ｶﾅ"};

std::string Name(TTripDice& R, std::size_t MaxBytes) {
  if (R.Chance(35)) {
    std::string S = mvk::Utf8ToCp932(R.Pick(WholeNames));
    // A group name may be twice as long as a layer name.
    if (MaxBytes > 8 && R.Chance(50)) S += S;
    return mvk::Cp932Truncate(S, MaxBytes);
  }
  std::string S;
  for (int i = 1 + R.Below(3); i > 0; --i) S += mvk::Utf8ToCp932(R.Pick(NamePieces));
  return mvk::Cp932Truncate(S, MaxBytes);
}

class TWideMaker {
 public:
  TWideMaker(TTripDice& Dice, TMvkWorkData& Doc) : R(Dice), D(Doc) {}

  void Entity(uint8_t G, uint8_t L) {
    switch (R.Below(7)) {
      case 0: Put(lkDots, Dot(G, L)); break;
      case 1: Put(lkDots, Arrow(G, L)); break;
      case 2: Put(lkLines, Line(G, L)); break;
      case 3: Put(lkCurves, Curve(G, L)); break;
      case 4: Put(lkArcs, Arc(G, L)); break;
      default: Put(lkTexts, Text(G, L)); break;
    }
  }

 private:
  TTripDice& R;
  TMvkWorkData& D;

  TFPoint Point() { return {R.Coord(10, 380), R.Coord(10, 270)}; }
  uint8_t Pen() { return static_cast<uint8_t>(R.Below(10)); }
  uint8_t LineType() { return static_cast<uint8_t>(1 + R.Below(9)); }
  void Put(int List, std::unique_ptr<TMvkData> E) {
    E->SetSubKind(static_cast<uint8_t>(R.Chance(60) ? 0 : R.Below(4)));
    D.Lists[List]->InsertData(std::move(E));
  }

  std::unique_ptr<TMvkData> Dot(uint8_t G, uint8_t L) { return std::make_unique<TMvkDot>(Point(), 0, Pen(), 0, L, G); }
  std::unique_ptr<TMvkData> Arrow(uint8_t G, uint8_t L) {
    return std::make_unique<TMvkArrow>(Point(), R.Coord(0, FullTurn), R.Chance(50) ? 0.2617994f : R.Coord(0.1f, 0.6f),
                                       R.Coord(1, 6), Pen(), 0, L, G);
  }
  std::unique_ptr<TMvkData> Line(uint8_t G, uint8_t L) {
    return std::make_unique<TMvkLine>(Point(), 0, Point(), LineType(), Pen(), 0, L, G);
  }
  std::unique_ptr<TMvkData> Curve(uint8_t G, uint8_t L) {
    const uint8_t Type = LineType(), Colour = Pen();
    TFPoint From = Point();
    // At its first point, as the polyline command makes it.
    auto C = std::make_unique<TMvkCurve>(From, 0, Type, Colour, 0, L, G);
    for (int i = 2 + R.Below(4); i > 0; --i) {
      const TFPoint To = Point();
      C->Add(std::make_unique<TMvkLine>(From, 0, To, Type, Colour, 0, L, G));
      From = To;
    }
    return C;
  }
  // Whole and open, circular and flattened, with and without a tilt, from
  // 0 and from any other start.
  std::unique_ptr<TMvkData> Arc(uint8_t G, uint8_t L) {
    const float Start = R.Chance(40) ? 0.0f : R.Coord(0.1f, 6.0f);
    const bool Whole = R.Chance(40);
    const float End = Whole ? Start + (R.Chance(50) ? FullTurn : 0.0f) : R.Coord(0.1f, 6.2f);
    const float Flatness = R.Chance(50) ? 1.0f : R.Coord(0.2f, 0.9f);
    const float Tilt = R.Chance(40) ? 0.0f : R.Coord(0.1f, 3.0f);
    return std::make_unique<TMvkArc>(Point(), 0, Tilt, End == Start && !Whole ? Start + 1 : End, Start, Flatness,
                                     R.Coord(2, 40), LineType(), Pen(), 0, L, G);
  }
  std::unique_ptr<TMvkData> Text(uint8_t G, uint8_t L) {
    std::string S;
    for (int i = 1 + R.Below(3); i > 0; --i) S += mvk::Utf8ToCp932(R.Pick(TextPieces));
    return RandomTripText(R, D, S, L, G);
  }
};

// Every group and layer in a state of 0..2, one current group, and one
// write layer in each group.
void States(TTripDice& R, TMvkWorkData& D, uint8_t Current) {
  for (int g = 0; g < 16; ++g) {
    D.GroupStates[g] = static_cast<uint8_t>(R.Below(3));
    for (auto& S : D.LayerStates[g]) S = static_cast<uint8_t>(R.Below(3));
    D.LayerStates[g][R.Below(16)] = 3;
  }
  D.GroupStates[Current] = 3;
}

}  // namespace wide_exchange

std::unique_ptr<TMvkWorkData> WideExchangeDrawing(uint32_t Seed) {
  using namespace wide_exchange;
  TTripDice R(Seed);
  auto Doc = SxfTestDoc();
  for (std::size_t k = 1; k < Doc->CharSets.size(); ++k) {
    Doc->CharSets[k].Height = static_cast<int16_t>(20 + 5 * k);
    Doc->CharSets[k].Width = static_cast<int16_t>(R.Chance(50) ? 20 + 5 * k : 15 + 4 * k);
    Doc->CharSets[k].Spacing = static_cast<int16_t>(R.Chance(50) ? 0 : R.Below(8));
    Doc->CharSets[k].Color = static_cast<uint8_t>(1 + R.Below(9));
  }
  static const int32_t Scales[] = {100, 200, 500, 5000, 10000, 25000, 50000, 100000};
  const auto Current = static_cast<uint8_t>(R.Below(16));
  States(R, *Doc, Current);
  for (int g = 0; g < 16; ++g) {
    Doc->GroupScales[g] = R.Chance(30) ? 100 : R.Pick(Scales);
    if (R.Chance(50)) Doc->GroupNames[g] = Name(R, 16);
    for (auto& L : Doc->LayerNames[g]) {
      if (R.Chance(15)) L = Name(R, 8);
    }
  }
  // Some groups hold nothing, whatever their scale; the current group now
  // and then among them.
  std::vector<uint8_t> Drawn;
  for (uint8_t g = 0; g < 16; ++g) {
    if (R.Chance(g == Current ? 50 : 40)) Drawn.push_back(g);
  }
  if (Drawn.empty()) Drawn.push_back(static_cast<uint8_t>((Current + 1) % 16));
  TWideMaker M(R, *Doc);
  const uint8_t Full = Drawn[R.Below(static_cast<int>(Drawn.size()))];
  for (uint8_t l = 0; l < 16; ++l) M.Entity(Full, l);
  for (int i = 20 + R.Below(30); i > 0; --i) {
    M.Entity(Drawn[R.Below(static_cast<int>(Drawn.size()))], static_cast<uint8_t>(R.Below(16)));
  }
  if (Seed % 2 == 0) {
    uint8_t G = 15;
    while (G > 0 && std::find(Drawn.begin(), Drawn.end(), G) != Drawn.end()) --G;
    AddTripDimensions(*Doc, G);
  }
  if (R.Chance(50)) Doc->DrawingMemo = Name(R, 64);
  return Doc;
}

std::unique_ptr<TMvkWorkData> TripTarget(const TMvkWorkData& Original) {
  auto Doc = std::make_unique<TMvkWorkData>("read.mvk", "/tmp/read.mvk");
  Doc->PaperSizeIndex = Original.PaperSizeIndex;
  Doc->GroupScales.fill(100);
  Doc->CharSets = Original.CharSets;
  ShowGroupsAndLayersOfStatelessDrawing(*Doc);
  return Doc;
}
