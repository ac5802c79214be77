#pragma once
// Picture files decoded once and shared. A drawing may link one file from
// many pictures (a logo on every sheet, or a hostile file naming one huge
// picture twenty times): every picture of the same unchanged file gets the
// same pixels, which Qt shares until one of them changes its copy. An entry
// lives while some picture holds its pixels.

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

// The most pixels one picture file is decoded into: 64 million, 256 MB in
// 32-bit pixels. A larger picture is refused from its header, undecoded.
inline constexpr int64_t MaxPicturePixels = 64LL * 1024 * 1024;

struct TPictureFile {
  QImage Pixels;      // the file's pixels, 32-bit, unturned; null when not shown
  QSize NaturalSize;  // empty when unknown
  bool Metafile = false;
  bool TooLarge = false;  // refused for having more than MaxPicturePixels
  QString Error;      // why there are no pixels
};

// The decoded file at Path (absolute), from the cache when the file has
// not changed since it was decoded.
TPictureFile LoadPictureFile(const QString& Path);

// The pixels all pictures of one drawing may hold together, counted once
// for pixels they share: 64 million, 256 MB in 32-bit pixels.
inline constexpr int64_t MaxDrawingPicturePixels = 64LL * 1024 * 1024;
