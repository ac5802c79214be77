#pragma once
// OLE compound files built in code, for the tests of OLE objects: streams
// by name (small ones in the mini stream), cached presentations with an
// extent, and one that caches a device-independent bitmap of a picture,
// as a server leaves its content for programs without it.

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace oletest {

using TBytes = std::vector<uint8_t>;

constexpr uint32_t FreeSect = 0xFFFFFFFF;
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FatSect = 0xFFFFFFFD;
constexpr std::size_t DirAt = 1024;  // the directory is sector 1

inline void Put32(TBytes& B, std::size_t At, uint32_t V) {
  for (int I = 0; I < 4; ++I) B[At + I] = static_cast<uint8_t>(V >> (8 * I));
}
inline void Put16(TBytes& B, std::size_t At, uint16_t V) {
  B[At] = static_cast<uint8_t>(V);
  B[At + 1] = static_cast<uint8_t>(V >> 8);
}
inline void Append32(TBytes& B, uint32_t V) {
  for (int I = 0; I < 4; ++I) B.push_back(static_cast<uint8_t>(V >> (8 * I)));
}

struct TStream {
  std::u16string Name;
  TBytes Bytes;
};

// A version 3 compound file (512-byte sectors): sector 0 the FAT, 1 the
// directory (root and up to three streams, linked through right siblings),
// 2 the mini FAT, then the mini stream, then the large streams.
inline TBytes BuildCompoundFile(const std::vector<TStream>& Streams) {
  std::vector<uint32_t> Fat(128, FreeSect);
  Fat[0] = FatSect;
  Fat[1] = Fat[2] = EndOfChain;
  std::vector<uint32_t> MiniFat(128, FreeSect);
  TBytes Mini;
  std::vector<TBytes> Sectors(3, TBytes(512, 0));
  std::vector<uint32_t> Starts;
  auto AddChain = [&](const TBytes& Data) {
    const uint32_t First = static_cast<uint32_t>(Sectors.size());
    for (std::size_t At = 0; At < Data.size(); At += 512) {
      TBytes S(512, 0);
      std::copy(Data.begin() + At, Data.begin() + std::min(At + 512, Data.size()), S.begin());
      const uint32_t Index = static_cast<uint32_t>(Sectors.size());
      Sectors.push_back(S);
      Fat[Index] = At + 512 < Data.size() ? Index + 1 : EndOfChain;
    }
    return First;
  };
  for (const TStream& S : Streams) {
    if (S.Bytes.size() >= 4096) {
      Starts.push_back(0);  // placed below, after the mini stream
      continue;
    }
    const uint32_t First = static_cast<uint32_t>(Mini.size() / 64);
    for (std::size_t At = 0; At < S.Bytes.size(); At += 64) {
      const uint32_t Index = static_cast<uint32_t>(Mini.size() / 64);
      TBytes Piece(64, 0);
      std::copy(S.Bytes.begin() + At, S.Bytes.begin() + std::min(At + 64, S.Bytes.size()), Piece.begin());
      Mini.insert(Mini.end(), Piece.begin(), Piece.end());
      MiniFat[Index] = At + 64 < S.Bytes.size() ? Index + 1 : EndOfChain;
    }
    Starts.push_back(First);
  }
  const uint32_t MiniStart = Mini.empty() ? EndOfChain : AddChain(Mini);
  for (std::size_t I = 0; I < Streams.size(); ++I)
    if (Streams[I].Bytes.size() >= 4096) Starts[I] = AddChain(Streams[I].Bytes);

  for (int I = 0; I < 128; ++I) Put32(Sectors[0], 4 * I, Fat[I]);
  for (int I = 0; I < 128; ++I) Put32(Sectors[2], 4 * I, MiniFat[I]);
  auto Entry = [&](int Index, const std::u16string& Name, uint8_t Type, uint32_t Right, uint32_t Child,
                   uint32_t Start, uint32_t Size) {
    TBytes& D = Sectors[1];
    const std::size_t At = 128 * Index;
    for (std::size_t K = 0; K < Name.size(); ++K) Put16(D, At + 2 * K, Name[K]);
    Put16(D, At + 0x40, static_cast<uint16_t>(2 * (Name.size() + 1)));
    D[At + 0x42] = Type;
    D[At + 0x43] = 1;
    Put32(D, At + 0x44, FreeSect);
    Put32(D, At + 0x48, Right);
    Put32(D, At + 0x4C, Child);
    Put32(D, At + 0x74, Start);
    Put32(D, At + 0x78, Size);
  };
  Entry(0, u"Root Entry", 5, FreeSect, Streams.empty() ? FreeSect : 1, MiniStart,
        static_cast<uint32_t>(Mini.size()));
  for (std::size_t I = 0; I < Streams.size(); ++I)
    Entry(static_cast<int>(I + 1), Streams[I].Name, 2, I + 1 < Streams.size() ? I + 2 : FreeSect,
          FreeSect, Starts[I], static_cast<uint32_t>(Streams[I].Bytes.size()));
  for (int I = static_cast<int>(Streams.size()) + 1; I < 4; ++I) {
    Put32(Sectors[1], 128 * I + 0x44, FreeSect);
    Put32(Sectors[1], 128 * I + 0x48, FreeSect);
    Put32(Sectors[1], 128 * I + 0x4C, FreeSect);
  }

  TBytes File(512, 0);
  const uint8_t Signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(Signature, Signature + 8, File.begin());
  Put16(File, 0x18, 0x3E);
  Put16(File, 0x1A, 3);
  Put16(File, 0x1C, 0xFFFE);
  Put16(File, 0x1E, 9);
  Put16(File, 0x20, 6);
  Put32(File, 0x2C, 1);           // FAT sectors
  Put32(File, 0x30, 1);           // first directory sector
  Put32(File, 0x38, 4096);        // mini stream cutoff
  Put32(File, 0x3C, 2);           // first mini FAT sector
  Put32(File, 0x40, 1);           // mini FAT sectors
  Put32(File, 0x44, EndOfChain);  // no DIFAT sectors
  for (int I = 0; I < 109; ++I) Put32(File, 0x4C + 4 * I, I == 0 ? 0 : FreeSect);
  for (const TBytes& S : Sectors) File.insert(File.end(), S.begin(), S.end());
  return File;
}

// A presentation stream that caches Picture as a 24-bit device-independent
// bitmap (clipboard format 8), with the picture's extent at 0.1 mm a pixel.
inline TBytes DibPresentation(const QImage& Picture) {
  const uint32_t W = static_cast<uint32_t>(Picture.width()), H = static_cast<uint32_t>(Picture.height());
  const uint32_t Row = (3 * W + 3) / 4 * 4;
  TBytes Dib;
  for (uint32_t V : {40u, W, H}) Append32(Dib, V);
  Dib.push_back(1), Dib.push_back(0), Dib.push_back(24), Dib.push_back(0);
  Append32(Dib, 0);
  Append32(Dib, Row * H);
  for (int i = 0; i < 4; ++i) Append32(Dib, 0);
  for (int y = static_cast<int>(H) - 1; y >= 0; --y) {  // bottom row first
    for (uint32_t x = 0; x < W; ++x) {
      const QRgb C = Picture.pixel(static_cast<int>(x), y);
      Dib.push_back(static_cast<uint8_t>(qBlue(C)));
      Dib.push_back(static_cast<uint8_t>(qGreen(C)));
      Dib.push_back(static_cast<uint8_t>(qRed(C)));
    }
    Dib.insert(Dib.end(), Row - 3 * W, 0);
  }
  TBytes S;
  Append32(S, 0xFFFFFFFF);
  Append32(S, 8);
  Append32(S, 4);  // no target device
  for (uint32_t V : {1u, 0xFFFFFFFFu, 2u, 0u, 10 * W, 10 * H}) Append32(S, V);
  Append32(S, static_cast<uint32_t>(Dib.size()));
  S.insert(S.end(), Dib.begin(), Dib.end());
  return S;
}

// An object's compound file that caches Picture as its content.
inline TBytes ObjectShowing(const QImage& Picture) {
  return BuildCompoundFile({{u"\x01" u"CompObj", TBytes(80, 1)}, {u"\x02" u"OlePres000", DibPresentation(Picture)}});
}

}  // namespace oletest
