#pragma once
// The screen the canvas benchmarks draw on: a 1920 x 1080 control fitted to
// a sheet, the view zoomed in on the sheet's middle, and the main window's
// paint of every bucket.

#include <chrono>
#include <cmath>
#include <memory>

#include "core/MvkCanvasModel.h"
#include "core/MvkDocumentPaint.h"

namespace bench {

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;

// A canvas of the screen's size with the sheet of PAPER fitted to it.
inline std::unique_ptr<TMvkCanvasModel> FittedCanvas(TPaperSize Paper) {
  auto C = std::make_unique<TMvkCanvasModel>();
  C->SetSize(ScreenWidth, ScreenHeight);
  C->SetPaperSize(Paper);
  C->ResetView(0, 0);
  return C;
}

// Zooms the view TIMES further in, centred on the middle of the sheet.
inline void ZoomOnMiddle(TMvkCanvasModel& C, int Times = 10) {
  const Extended Zoom = C.View.Zoom * Times;
  const auto W = static_cast<float>(C.PaperLength);
  const auto ViewW = static_cast<float>(C.Width() / Zoom);
  const auto ViewH = static_cast<float>(C.DrawHeight / Zoom);
  C.SetPixelView(Zoom, TFPoint{W / 2 - ViewW / 2, W / std::sqrt(2.0f) / 2 - ViewH / 2});
}

// The drawing as the main window's paint handler draws it, through the
// canvas's own bucket passes: the texts laid out ahead, the line-work lists
// of each (group, layer), then its texts, then its dimensions. TEXTS_MS, when given, gains the
// milliseconds the texts took.
inline void PaintBuckets(TMvkCanvasModel& C, double* TextsMs = nullptr) {
  PrepareTexts(C, [](int, int) { return true; });
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) C.DrawLayerLinework(g, l, false);
  }
  const auto Start = std::chrono::steady_clock::now();
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) C.DrawLayer(g, l, false, dmNormal, lkTexts);
  }
  if (TextsMs != nullptr) {
    *TextsMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
  }
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) C.DrawLayer(g, l, false, dmNormal, lkSizes);
  }
}

}  // namespace bench
