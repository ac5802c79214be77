#pragma once
// Copy lists of random entities whose numbers are often ones a drawing
// cannot keep, as a copy file or shape file from elsewhere may hold them:
// the file is valid, its numbers are hostile. Shared by the paste and the
// shape placement tests.

#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkText.h"
#include "files/MvkCopyFile.h"

namespace hostile {

// Singles as a file stores them: sound ones, and those that become inf,
// NaN, 0 or a size nothing can be drawn with (1e41 and 3.5e40 are beyond a
// single and stored as inf; 1e-50 and 1e-400 below it and stored as 0).
inline float RandomNumber(std::mt19937& Random) {
  static const float kNumbers[] = {
      0.0f,     -0.0f,    1.0f,      -1.0f,     5.0f,     12.5f,    -7.25f,   90.0f,     360.0f, 0.5f,
      100.0f,   -250.0f,  1e9f,      -1e9f,     1.5e9f,   -2e9f,    1e20f,    -1e20f,    1e-39f, 1e-45f,
      FLT_MIN,  FLT_MAX,  -FLT_MAX,  NAN,       -NAN,     INFINITY, -INFINITY, 1e-30f,   3.0f,   -40.0f,
  };
  return kNumbers[Random() % std::size(kNumbers)];
}

// A sound number half the time, so that many entities are whole.
inline float MaybeHostile(std::mt19937& Random, float Sound) {
  return Random() % 2 == 0 ? Sound : RandomNumber(Random);
}

inline TFPoint RandomPoint(std::mt19937& Random) {
  return TFPoint{MaybeHostile(Random, static_cast<float>(Random() % 200) - 100.0f),
                 MaybeHostile(Random, static_cast<float>(Random() % 200) - 100.0f)};
}

inline int32_t RandomTenths(std::mt19937& Random) {
  static const int32_t kTenths[] = {25, 40, 1, 0, -5, 300, 100};
  return kTenths[Random() % std::size(kTenths)];
}

inline std::unique_ptr<TMvkData> RandomEntity(std::mt19937& Random, int Kind) {
  switch (Kind) {
    case lkDots: return std::make_unique<TMvkDot>(RandomPoint(Random), 0, 1, stSelected, 0, 0);
    case lkLines:
      return std::make_unique<TMvkLine>(RandomPoint(Random), 0, RandomPoint(Random), 1, 2, stSelected, 0, 0);
    case lkArcs:
      return std::make_unique<TMvkArc>(RandomPoint(Random), 0, MaybeHostile(Random, 0.0f),
                                       MaybeHostile(Random, 1.5f), MaybeHostile(Random, 0.0f),
                                       MaybeHostile(Random, 1.0f), MaybeHostile(Random, 10.0f), 1, 3, stSelected, 0,
                                       0);
    default: {
      const uint8_t TextKind = Random() % 3 == 0 ? 3 : 0;
      auto Text = std::make_unique<TMvkText>(RandomPoint(Random), 0, TextKind, Random() % 5 == 0 ? "" : "W",
                                             MaybeHostile(Random, 0.0f), RandomPoint(Random), stSelected, 0, 0);
      if (TextKind == 0) {
        Text->CharHeight = RandomTenths(Random);
        Text->CharWidth = RandomTenths(Random);
      }
      return Text;
    }
  }
}

// Copy lists of up to a dozen random entities; Sound gets, by list kind,
// the entities the shape check takes, in list order. Count again with
// Judge once the lists are read back: the file may store a number
// differently (a size clamped to what it can hold).
struct TRandomCopy {
  TCopyLists Lists = NewCopyLists();
  std::vector<std::vector<const TMvkData*>> Sound = std::vector<std::vector<const TMvkData*>>(9);
  int Refused = 0;
};

inline void Judge(TRandomCopy& Copy);

inline void FillRandomCopy(std::mt19937& Random, TRandomCopy& Copy, bool WithTexts = true) {
  static const int kKinds[] = {lkDots, lkLines, lkArcs, lkTexts};
  const int Count = 1 + static_cast<int>(Random() % 12);
  for (int I = 0; I < Count; ++I) {
    const int Kind = kKinds[Random() % (WithTexts ? 4 : 3)];
    Copy.Lists[static_cast<std::size_t>(Kind)]->InsertData(RandomEntity(Random, Kind));
  }
  Judge(Copy);
}

inline void Judge(TRandomCopy& Copy) {
  Copy.Refused = 0;
  for (int Kind = lkDots; Kind <= lkSizes; ++Kind) {
    Copy.Sound[static_cast<std::size_t>(Kind)].clear();
    TMvkList& List = *Copy.Lists[static_cast<std::size_t>(Kind)];
    for (int I = 0; I < List.Count(); ++I) {
      if (MakesShape(*List.Item(I))) {
        Copy.Sound[static_cast<std::size_t>(Kind)].push_back(List.Item(I));
      } else {
        ++Copy.Refused;
      }
    }
  }
}

inline std::string Describe(const TMvkData& Data) {
  TFPoint End;
  Data.GetEndPos(End);
  return std::to_string(Data.Pos.X) + "," + std::to_string(Data.Pos.Y) + " - " + std::to_string(End.X) + "," +
         std::to_string(End.Y);
}

}  // namespace hostile
