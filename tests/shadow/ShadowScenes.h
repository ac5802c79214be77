#pragma once
// Buildings and places the shadow tests draw: a rectangular block with its
// height labels, and Tokyo at the winter solstice.

#include "core/MvkTypes.h"
#include "shadow/ShadowEngine.h"
#include "shadow/ShadowEntities.h"

// A rectangular block from LOW to HIGH on the paper (mm), HEIGHT m high, its
// walls and height labels in LAYER.
inline TShadowData RectBuilding(TFPoint Low, TFPoint High, float Height, uint8_t Layer = 0) {
  TShadowData D;
  const TFPoint C[4] = {Low, {High.X, Low.Y}, High, {Low.X, High.Y}};
  for (int i = 0; i < 4; ++i) {
    D.Lines.push_back({C[i], C[(i + 1) % 4], Height, Height, 0, Layer, 0});
    D.Labels.push_back({C[i], Height, 0, Layer, 0});
  }
  return D;
}

// Tokyo (35 degrees 41 minutes) at the winter solstice, the measuring plane
// 4 m up, on a drawing of scale 1 : 1 / INVSCALE.
inline TShadowParams TokyoWinter(Extended InvScale) {
  TShadowParams P;
  P.Latitude = 35 + 41 / 60.0;
  P.Declination = -23.45;
  P.PlaneHeight = 4;
  P.InvScale = InvScale;
  return P;
}
