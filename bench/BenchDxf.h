#pragma once
// A large R12 DXF drawing as a surveyor's export looks: lines on 16 layers
// with 5% texts (Japanese, in code page 932). The DXF read benchmarks read
// the same text, in memory and from a file.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/NumberText.h"

namespace bench_dxf {

inline constexpr int Layers = 16;

inline void Pair(std::string& Out, int Code, const std::string& Value) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "%3d\r\n", Code);
  Out += Buf;
  Out += Value;
  Out += "\r\n";
}

inline std::string Number(double V) { return mvk::FormatNumber("%.3f", V); }

// An R12 file of N entities over a 84 m x 59 m site (1/200 on A3).
inline std::string MakeBenchDxf(int N) {
  std::string Out;
  Out.reserve(static_cast<std::size_t>(N) * 110);
  Pair(Out, 0, "SECTION");
  Pair(Out, 2, "HEADER");
  Pair(Out, 9, "$ACADVER");
  Pair(Out, 1, "AC1009");
  Pair(Out, 9, "$EXTMIN");
  Pair(Out, 10, "0");
  Pair(Out, 20, "0");
  Pair(Out, 9, "$EXTMAX");
  Pair(Out, 10, "84000");
  Pair(Out, 20, "59400");
  Pair(Out, 0, "ENDSEC");
  Pair(Out, 0, "SECTION");
  Pair(Out, 2, "TABLES");
  Pair(Out, 0, "TABLE");
  Pair(Out, 2, "LAYER");
  Pair(Out, 70, std::to_string(Layers));
  std::vector<std::string> Names;
  for (int l = 0; l < Layers; ++l) {
    Names.push_back(std::string("L").append(std::to_string(l)));
    Pair(Out, 0, "LAYER");
    Pair(Out, 2, Names.back());
    Pair(Out, 70, "0");
    Pair(Out, 62, std::to_string(l % 7 + 1));
    Pair(Out, 6, "CONTINUOUS");
  }
  Pair(Out, 0, "ENDTAB");
  Pair(Out, 0, "ENDSEC");
  Pair(Out, 0, "SECTION");
  Pair(Out, 2, "ENTITIES");
  const std::string Room = mvk::Utf8ToCp932("部屋");
  unsigned Seed = 12345;
  auto Next = [&Seed] { return (Seed = Seed * 1103515245u + 12345u) % 84000u; };
  for (int i = 0; i < N; ++i) {
    const std::string& Layer = Names[static_cast<std::size_t>(i % Layers)];
    const double X = Next(), Y = Next() % 59400u;
    if (i % 20 == 0) {
      Pair(Out, 0, "TEXT");
      Pair(Out, 8, Layer);
      Pair(Out, 10, Number(X));
      Pair(Out, 20, Number(Y));
      Pair(Out, 40, "500");
      Pair(Out, 1, std::string(Room).append(std::to_string(i)));
    } else {
      Pair(Out, 0, "LINE");
      Pair(Out, 8, Layer);
      Pair(Out, 62, std::to_string(i % 7 + 1));
      Pair(Out, 10, Number(X));
      Pair(Out, 20, Number(Y));
      Pair(Out, 11, Number(X + Next() % 5000));
      Pair(Out, 21, Number(Y + Next() % 5000));
    }
  }
  Pair(Out, 0, "ENDSEC");
  Pair(Out, 0, "EOF");
  return Out;
}

}  // namespace bench_dxf
