#include "WideExchangeDrawing.h"

#include <string>

#include "ExchangeTrips.h"
#include "SxfTestSupport.h"
#include "TripDice.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "tools/mvkdump/MvkDump.h"

// Named: the test sources are built in unity batches.
namespace wide_exchange {

constexpr float FullTurn = 6.2831855f;

// Names: digits first, kana, kanji, symbols, a leading blank, blanks only
// and names that fill the whole field.
const char* const NamePieces[] = {"1", "2F", "0-1", "階", "かな", "ｶﾅ", "平面", "#", "(", "@", "&", "_", "A", "b", "※",
                                  "'", "\\", "ソ", "表", "^", "\t"};
const char* const WholeNames[] = {" A", "  1F", "   ", " ", "LongLaye", "ABCDEFGH", "平面図面", "1234567", "ｶﾅｶﾅｶﾅｶﾅ"};
const char* const TextPieces[] = {"ABCD", "文字", "123", "W=3.5", "φ100", "\\", "^", "%%", "%%c", "\\U+0041",
                                  "\\M+1815A", "^I", "a\\b", "寸法", "ｶﾅ", "\t", "'", "ソ", "\r\n"};
// Bytes of another program's fields: a lead byte whose second byte was
// cut off, bytes of no character, a control byte.
const char* const StrayBytes[] = {"\x82", "\x83", "\xE0", "\x80", "\xFD", "\x01"};

// A name of another program's field, cut after MaxBytes bytes inside a
// double-byte character or not, now and then with a stray byte anywhere.
std::string CutName(TTripDice& R, std::size_t MaxBytes) {
  std::string S;
  while (S.size() < MaxBytes + 2) S += mvk::Utf8ToCp932(R.Pick(NamePieces));
  S.resize(MaxBytes - static_cast<std::size_t>(R.Below(3)));
  if (R.Chance(50)) S.insert(static_cast<std::size_t>(R.Below(static_cast<int>(S.size()) + 1)), R.Pick(StrayBytes));
  return S;
}

std::string Name(TTripDice& R, std::size_t MaxBytes) {
  if (R.Chance(15)) return CutName(R, MaxBytes);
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
    switch (R.Below(12)) {
      case 0: Put(lkDots, Dot(G, L)); break;
      case 1: Put(lkDots, Arrow(G, L)); break;
      case 2: Put(lkLines, Line(G, L)); break;
      case 3: Put(lkCurves, Curve(G, L)); break;
      case 4:
      case 5: Put(lkArcs, Arc(G, L)); break;
      case 6: Put(lkPaints, Paint(G, L)); break;
      case 7: Put(lkLines, SunLine(G, L)); break;
      case 8:
        if (R.Chance(50)) Put(lkImages, Picture(G, L));
        else Put(lkObjects, Object(G, L));
        break;
      default: Put(lkTexts, Text(G, L)); break;
    }
  }

  // Survey points in numbered slots (some left empty) with their labels,
  // and parcels over them, in the survey group.
  void Survey() {
    const int Points = R.Below(6);
    if (Points == 0) return;
    D.SurveyGroup = static_cast<uint8_t>(1 + R.Below(16));
    const auto G = static_cast<uint8_t>(D.SurveyGroup - 1);
    D.SurveyPoints.resize(static_cast<std::size_t>(Points + 2));
    std::vector<int32_t> Numbers;
    for (int n = 1; n <= Points + 1; ++n) {
      if (R.Chance(20)) continue;
      D.SurveyPoints[static_cast<std::size_t>(n)] = SurveyPoint(n, G);
      Numbers.push_back(n);
    }
    for (int k = R.Below(3); k > 0 && Numbers.size() >= TMvkKakuti::MinPoints; --k) D.Parcels.push_back(Parcel(Numbers, G));
  }

  // The entity fields the dump prints that no kind sets: a state the
  // window gives entities (shown, selected, remembered) and a tag.
  // Entities in a drawing keep the scale factor 1: other factors occur
  // only in shape previews before they are copied.
  void Marks(TMvkData& E) {
    static const uint8_t States[] = {stNormal, stSelected, stRemembered};
    E.SetState(R.Pick(States));
    E.DataTag = static_cast<int16_t>(R.Chance(70) ? 0 : 1 + R.Below(30));
  }

 private:
  TTripDice& R;
  TMvkWorkData& D;

  TFPoint Point() { return {R.Coord(10, 380), R.Coord(10, 270)}; }
  uint8_t Pen() { return static_cast<uint8_t>(R.Below(11)); }
  uint8_t LineType() { return static_cast<uint8_t>(1 + R.Below(9)); }
  void Put(int List, std::unique_ptr<TMvkData> E) {
    E->SetSubKind(static_cast<uint8_t>(R.Chance(60) ? 0 : R.Below(4)));
    Marks(*E);
    D.Lists[List]->InsertData(std::move(E));
  }
  float Turn() { return R.Chance(40) ? 0.0f : R.Coord(0.1f, 6.2f); }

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
    for (int i = 1 + R.Below(5); i > 0; --i) {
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
    // Flatter than the other axis too, beyond what 16 bits of 1/10000 hold.
    const float Flatness = R.Chance(50) ? 1.0f : R.Chance(70) ? R.Coord(0.2f, 0.9f) : R.Coord(1.2f, 6.0f);
    const float Tilt = R.Chance(40) ? 0.0f : R.Coord(0.1f, 3.0f);
    return std::make_unique<TMvkArc>(Point(), 0, Tilt, End == Start && !Whole ? Start + 1 : End, Start, Flatness,
                                     R.Coord(2, 40), LineType(), Pen(), 0, L, G);
  }
  // Now and then empty, of blanks, or with a stray byte.
  std::string TextOfPieces() {
    if (R.Chance(5)) return R.Chance(50) ? std::string() : std::string("  ");
    std::string S;
    for (int i = 1 + R.Below(3); i > 0; --i) S += mvk::Utf8ToCp932(R.Pick(TextPieces));
    if (R.Chance(15)) S.insert(static_cast<std::size_t>(R.Below(static_cast<int>(S.size()) + 1)), R.Pick(StrayBytes));
    return S;
  }
  std::unique_ptr<TMvkData> Text(uint8_t G, uint8_t L) { return RandomTripText(R, D, TextOfPieces(), L, G); }

  // A solid or hatched fill in any colour, or a hollow one (the window's
  // background), bounded by a closed outline of lines, a whole circle or
  // ellipse, or lines and an arc; at (0,0) as the paint command makes it,
  // or at its outline's ends as the sun-shadow commands do.
  std::unique_ptr<TMvkData> Paint(uint8_t G, uint8_t L) {
    const TFPoint At = Point();
    const auto Brush = static_cast<uint8_t>(R.Below(8));
    const auto Fill = static_cast<TColor>(R.Next() & 0xFFFFFFu);
    auto P = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{0, 0}, Brush, Fill, 0, L, G);
    const float Size = R.Coord(3, 40);
    if (R.Chance(30)) {
      P->AppendBoundary(std::make_unique<TMvkArc>(At, 0, Turn(), FullTurn, 0.0f, R.Chance(50) ? 1.0f : 0.5f, Size,
                                                  1, Pen(), 0, L, G));
    } else {
      const TFPoint Corners[] = {At, {At.X + Size, At.Y}, {At.X + Size, At.Y + Size}, {At.X, At.Y + Size}};
      const int N = R.Chance(50) ? 3 : 4;
      for (int i = 0; i < N; ++i) {
        P->AppendBoundary(std::make_unique<TMvkLine>(Corners[i], 0, Corners[(i + 1) % N], 1, Pen(), 0, L, G));
      }
    }
    if (R.Chance(30)) {
      P->SetPos(At);
      P->SetEndPos({At.X + Size, At.Y});
    }
    return P;
  }
  // A line of the sun-shadow commands with the heights of its ends.
  std::unique_ptr<TMvkData> SunLine(uint8_t G, uint8_t L) {
    auto H = std::make_unique<TMvkHLine>(Point(), Point(), LineType(), Pen(), 0, L, G);
    H->StartHeight = R.Coord(0, 30);
    H->EndHeight = R.Chance(50) ? H->StartHeight : R.Coord(0, 30);
    return H;
  }
  // A linked picture that exists nowhere (the trips never load pixels),
  // framed and turned.
  std::unique_ptr<TMvkData> Picture(uint8_t G, uint8_t L) {
    const TFPoint At = Point();
    auto I = std::make_unique<TMvkImage>(At, R.Chance(50) ? 0.0f : R.Coord(-179, 180),
                                         mvk::Utf8ToCp932(R.Chance(50) ? "/nonexistent/site.png" : "/なし/配置図.jpg"),
                                         0, L, G);
    I->SetEndPos({At.X + R.Coord(4, 80), At.Y - R.Coord(4, 60)});
    return I;
  }
  std::unique_ptr<TMvkData> Object(uint8_t G, uint8_t L) {
    const TFPoint At = Point();
    auto O = std::make_unique<TMvkObj>(At, 0, L, G);
    O->SetEndPos({At.X + R.Coord(4, 80), At.Y - R.Coord(4, 60)});
    std::vector<uint8_t> Bytes(static_cast<std::size_t>(1 + R.Below(64)));
    for (auto& B : Bytes) B = static_cast<uint8_t>(R.Next());
    O->SetObject(R.Chance(70) ? 1u : 4u, std::move(Bytes));
    return O;
  }
  std::unique_ptr<TMvkText> Label(const std::string& S, uint8_t G) {
    return RandomTripText(R, D, S, static_cast<uint8_t>(R.Below(16)), G);
  }
  std::unique_ptr<TMvkServey> SurveyPoint(int Number, uint8_t G) {
    const TFPoint At = Point();
    const std::string Name = R.Chance(30) ? std::string() : Name8();
    auto S = std::make_unique<TMvkServey>(At, Name, static_cast<uint8_t>(R.Below(10)),
                                          static_cast<uint8_t>(10 + R.Below(50)), static_cast<uint8_t>(R.Below(8)),
                                          R.Chance(50) ? 0.0f : R.Coord(-5, 40), R.Coord(-5000, 5000),
                                          R.Coord(-5000, 5000), 0, static_cast<uint8_t>(R.Below(16)), G);
    S->Labels[0] = Label(std::to_string(Number), G);
    if (R.Chance(70)) S->Labels[1] = Label(Name.empty() ? " " : Name, G);
    if (R.Chance(50)) S->Labels[2] = Label(TextOfPieces(), G);
    if (R.Chance(50)) S->Labels[3] = Label(TextOfPieces(), G);
    Marks(*S);
    return S;
  }
  std::unique_ptr<TMvkKakuti> Parcel(const std::vector<int32_t>& Numbers, uint8_t G) {
    auto K = std::make_unique<TMvkKakuti>();
    const std::size_t N = TMvkKakuti::MinPoints + static_cast<std::size_t>(R.Below(static_cast<int>(Numbers.size() - 2)));
    K->Points.assign(Numbers.begin(), Numbers.begin() + static_cast<std::ptrdiff_t>(N));
    K->Area = R.Coord(10, 900);
    K->NameLabel = Label(TextOfPieces(), G);
    if (R.Chance(70)) K->CategoryLabel = Label(mvk::Utf8ToCp932("宅地"), G);
    if (R.Chance(50)) K->OwnerLabel = Label(TextOfPieces(), G);
    K->AreaLabel = Label(std::to_string(K->Area), G);
    return K;
  }
  std::string Name8() { return Name(R, 8); }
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
  // Every kind its own look: its pen, sizes (the spacing below 0 too:
  // the stored formats hold it signed) and font.
  static const char* const Fonts[] = {"ＭＳ ゴシック", "ＭＳ 明朝", "", "Arial"};
  for (std::size_t k = 1; k < Doc->CharSets.size(); ++k) {
    Doc->CharSets[k].Height = static_cast<int16_t>(20 + 5 * k);
    Doc->CharSets[k].Width = static_cast<int16_t>(R.Chance(50) ? 20 + 5 * k : 15 + 4 * k);
    Doc->CharSets[k].Spacing = static_cast<int16_t>(R.Chance(50) ? 0 : R.Below(17) - 8);
    // The dimension texts' kind is always of colour 7: their pen is the
    // dimensions' own.
    const auto Pen = static_cast<uint8_t>(1 + R.Below(9));
    Doc->CharSets[k].Color = k == 11 ? 7 : Pen;
    Doc->CharSets[k].FontName = mvk::Utf8ToCp932(Fonts[k % 4]);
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
  M.Survey();
  if (R.Chance(50)) Doc->DrawingMemo = Name(R, 64);
  // Registered layer-state patterns, their captions of any name.
  for (int i = R.Below(3); i > 0; --i) {
    TLayerPattern& P = Doc->LayerPatterns[static_cast<std::size_t>(R.Below(10))];
    P.Caption = Name(R, 16) + "P";
    for (auto& S : P.GroupStates) S = static_cast<uint8_t>(R.Below(3));
    for (auto& Row : P.LayerStates) Row[static_cast<std::size_t>(R.Below(16))] = static_cast<uint8_t>(1 + R.Below(2));
  }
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
