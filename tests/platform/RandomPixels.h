#pragma once
// An image of random colours for the canvas tests: a pixel set wrong on
// any bit shows up, and the same seed gives the same image.

#include <QImage>
#include <cstdint>
#include <random>

inline QImage RandomPixels(int w, int h, unsigned seed,
                           QImage::Format format = QImage::Format_RGB32) {
  QImage img(w, h, format);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
  }
  return img;
}
