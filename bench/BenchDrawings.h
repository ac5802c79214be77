#pragma once
// The seeded drawings the screen benchmarks draw: random but the same at
// every run, spread over a sheet the way an architectural plan looks to the
// renderers.
//   dkMixed:        100,000 entities: 70 % lines, 10 % circles and arcs,
//                   10 % texts (kinds 1..10, Japanese and ASCII, some
//                   vertical), 10 % polylines of 3..6 segments;
//   dkLines:        1,000,000 lines;
//   dkMixedMillion: 1,000,000 entities mixed as dkMixed;
//   dkLinesTexts:   1,000,000 entities: the lines of dkLines, every
//                   twentieth of them a text instead (50,000 texts, each
//                   its own string: room and point numbers, owners' names
//                   with lot numbers), 2.5 mm high in the texts' own style.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasBase.h"
#include "core/MvkCurve.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "platform/Cp932.h"

namespace bench {

inline constexpr double Pi = 3.14159265358979323846;

enum TDrawingKind : int { dkMixed = 0, dkLines = 1, dkMixedMillion = 2, dkLinesTexts = 3 };

// Builds a drawing spread over a sheet of W x H mm, the way an
// architectural plan looks to the renderers: short lines, mostly square to
// the sheet, in all 256 buckets and six pens.
class TSheetMaker {
 public:
  TSheetMaker(float W, float H, unsigned Seed) : SheetW(W), SheetH(H), Random(Seed) {
    for (const char* S : {"洋室６畳", "ＬＤＫ", "浴室", "玄関", "W=1800", "A-12", "GL+450",
                          "押入", "北側斜線", "1,820", "㎡", "PS"}) {
      Labels.push_back(mvk::Utf8ToCp932(S));
    }
  }

  std::unique_ptr<TMvkLine> Line() {
    const TFPoint P = Point();
    const float Length = 1.0f + 59.0f * Unit() * Unit();
    const float Roll = Unit();
    const float Angle = Roll < 0.4f ? 0.0f : Roll < 0.7f ? static_cast<float>(Pi / 2) : Turn();
    const TFPoint Q{P.X + Length * std::cos(Angle), P.Y + Length * std::sin(Angle)};
    return std::make_unique<TMvkLine>(P, 0, Q, LineType(), Pen(), stNormal, Byte16(), Byte16());
  }

  std::unique_ptr<TMvkArc> Arc() {
    const float Radius = 0.5f + 29.5f * Unit() * Unit();
    const bool Circle = Unit() < 0.5f;
    const float Start = Circle ? 0.0f : Turn();
    const float End = Circle ? static_cast<float>(2 * Pi) : Start + 0.3f + Unit() * 2.8f;
    return std::make_unique<TMvkArc>(Point(), 0, 0.0f, End, Start, 1.0f, Radius, LineType(), Pen(),
                                     stNormal, Byte16(), Byte16());
  }

  // A text of kind 1..10 (the small kinds more often), its baseline as long
  // as the kind makes it; one in seven stands upright.
  std::unique_ptr<TMvkText> Text(const std::array<TCharSet, 13>& Kinds) {
    const auto Kind = static_cast<uint8_t>(1 + static_cast<int>(10.0f * Unit() * Unit()));
    const float Angle = Unit() < 0.15f ? static_cast<float>(Pi / 2) : 0.0f;
    const std::string& S = Labels[Random() % Labels.size()];
    const TFPoint P = Point();
    auto T = std::make_unique<TMvkText>(P, 0, Kind, S, Angle, P, stNormal, Byte16(), Byte16());
    T->Color = Pen();
    T->FitToString(Kinds[Kind].Width, Kinds[Kind].Spacing);
    return T;
  }

  // Text number N of a drawing's own strings, as a plan or a survey sheet
  // labels its rooms, points and parcels: no two alike. 2.5 mm high in
  // the text's own style (kind 0), one in seven upright.
  std::unique_ptr<TMvkText> DistinctText(int N) {
    static constexpr const char* Surnames[] = {
        "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
        "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林", "斎藤", "清水",
        "山崎", "森", "池田", "橋本", "阿部", "石川", "山下", "中島", "石井", "小川"};
    static constexpr const char* Given[] = {
        "太郎", "一郎", "花子", "健二", "洋子", "美穂", "翔太", "大輔", "直樹", "由美",
        "恵子", "和也", "誠", "裕子", "拓也", "明美", "浩", "真理", "修", "幸子"};
    std::string S;
    switch (N % 4) {
      case 0: S = "No." + std::to_string(10000 + N); break;      // point number
      case 1: S = std::to_string(N / 3600 + 1) + "棟" + std::to_string(101 + N / 4 % 900) + "号室"; break;
      case 2: S = "KT-" + std::to_string(N) + "A"; break;         // survey mark
      default: {  // an owner's name and lot number
        const int Who = N / 4;
        S = std::string(Surnames[Who % 30]) + Given[Who / 30 % 20] + " " +
            std::to_string(Who / 600 + 1) + "-" + std::to_string(Who % 600 + 1);
        break;
      }
    }
    S = mvk::Utf8ToCp932(S);
    const float Angle = Unit() < 0.15f ? static_cast<float>(Pi / 2) : 0.0f;
    const TFPoint P = Point();
    auto T = std::make_unique<TMvkText>(P, 0, 0, S, Angle, P, stNormal, Byte16(), Byte16());
    T->Color = Pen();
    T->CharHeight = 25;
    T->CharWidth = 25;
    T->FontName = mvk::Utf8ToCp932("ＭＳ ゴシック");
    T->FitToString(T->CharWidth, T->CharSpacing);
    return T;
  }

  // A chain of 3..6 segments turning mostly at right angles.
  std::unique_ptr<TMvkCurve> Polyline() {
    const uint8_t Type = LineType(), Colour = Pen(), G = Byte16(), L = Byte16();
    TFPoint P = Point();
    auto C = std::make_unique<TMvkCurve>(P, 0, Type, Colour, stNormal, L, G);
    const int Segments = 3 + static_cast<int>(Random() % 4);
    float Angle = Unit() < 0.7f ? 0.0f : Turn();
    for (int s = 0; s < Segments; ++s) {
      const float Length = 2.0f + 18.0f * Unit();
      const TFPoint Q{P.X + Length * std::cos(Angle), P.Y + Length * std::sin(Angle)};
      C->Add(std::make_unique<TMvkLine>(P, 0, Q, Type, Colour, stNormal, L, G));
      P = Q;
      Angle += Unit() < 0.8f ? static_cast<float>(Pi / 2) : Turn();
    }
    return C;
  }

 private:
  float SheetW, SheetH;
  std::mt19937 Random;
  std::vector<std::string> Labels;

  float Unit() { return static_cast<float>(Random() % 1000000) / 1000000.0f; }
  float Turn() { return static_cast<float>(2 * Pi) * Unit(); }
  TFPoint Point() { return TFPoint{SheetW * Unit(), SheetH * Unit()}; }
  uint8_t Byte16() { return static_cast<uint8_t>(Random() % 16); }
  uint8_t Pen() { return static_cast<uint8_t>(1 + Random() % 6); }
  // 80 % solid; 10 % the platform's dash styles (2, 3, 6, 8); 5 % the
  // canvas's own patterns (4, 5, 7); 5 % auxiliary lines (9, dotted).
  uint8_t LineType() {
    const unsigned Roll = Random() % 100;
    static constexpr uint8_t Platform[] = {2, 3, 6, 8};
    static constexpr uint8_t Pattern[] = {4, 5, 7};
    if (Roll < 80) return 1;
    if (Roll < 90) return Platform[Roll % 4];
    if (Roll < 95) return Pattern[Roll % 3];
    return 9;
  }
};

inline std::unique_ptr<TMvkWorkData> MakeDocument(TDrawingKind Kind, TPaperSize Paper,
                                           const std::array<TCharSet, 13>& Kinds) {
  auto Doc = std::make_unique<TMvkWorkData>("bench.mvk", "/tmp/bench.mvk");
  for (int g = 0; g < 16; ++g) {
    Doc->GroupStates[g] = 1;
    for (int l = 0; l < 16; ++l) Doc->LayerStates[g][l] = 1;
  }
  Doc->GroupStates[0] = 3;
  Doc->LayerStates[0][0] = 3;
  const auto W = static_cast<float>(PaperLongSide(Paper));
  TSheetMaker Maker(W, W / std::sqrt(2.0f), 20240601u);
  std::array<TMvkItems, TMvkWorkData::ListCount> Read;
  if (Kind == dkLines) {
    for (int i = 0; i < 1'000'000; ++i) Read[lkLines].push_back(Maker.Line());
  } else if (Kind == dkLinesTexts) {
    for (int i = 0; i < 1'000'000; ++i) {
      if (i % 20 == 19) {
        Read[lkTexts].push_back(Maker.DistinctText(i / 20));
      } else {
        Read[lkLines].push_back(Maker.Line());
      }
    }
  } else {
    // Interleaved in the proportions 7 : 1 : 1 : 1.
    const int Count = Kind == dkMixedMillion ? 1'000'000 : 100'000;
    for (int i = 0; i < Count; ++i) {
      switch (i % 10) {
        case 7: Read[lkArcs].push_back(Maker.Arc()); break;
        case 8: Read[lkTexts].push_back(Maker.Text(Kinds)); break;
        case 9: Read[lkCurves].push_back(Maker.Polyline()); break;
        default: Read[lkLines].push_back(Maker.Line()); break;
      }
    }
  }
  // As a reader hands over what it read.
  for (std::size_t k = 0; k < Read.size(); ++k) Doc->Lists[k]->AppendAll(std::move(Read[k]));
  return Doc;
}

}  // namespace bench
