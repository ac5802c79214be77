#pragma once
// The generator of the drawings made at random for the trips through the
// exchange formats: a small one of its own, so that a seed gives the same
// drawing with every standard library.

#include <cstddef>
#include <cstdint>

class TTripDice {
 public:
  explicit TTripDice(uint32_t Seed) : State(Seed * 2654435761u + 1) {}
  uint32_t Next() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
  }
  int Below(int N) { return static_cast<int>(Next() % static_cast<uint32_t>(N)); }
  bool Chance(int Percent) { return Below(100) < Percent; }
  float Coord(float Low, float High) { return Low + (High - Low) * static_cast<float>(Below(10000)) / 10000.0f; }
  template <class T, std::size_t N>
  const T& Pick(const T (&Items)[N]) { return Items[Below(static_cast<int>(N))]; }

 private:
  uint32_t State;
};
