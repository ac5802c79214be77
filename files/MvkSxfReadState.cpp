#include "files/MvkSxfReadState.h"

#include <cmath>

#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/MvkWorkData.h"
#include "files/MvkSxfLineTypes.h"
#include "files/sxf/SxfFeatureComment.h"
#include "platform/Cp932.h"

namespace {

// The predefined colours 1..16 (black, red, green, blue, yellow, magenta,
// cyan, white, deep pink, brown, orange, light green, light blue,
// lavender, light grey, dark grey) as 0x00BBGGRR.
constexpr std::array<TColor, 16> Predefined{
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    0xC00080, 0xC08040, 0xFF8000, 0x80C080, 0x0080FF, 0x8040FF, 0xC0C0C0, 0x808080};

}  // namespace

TSxfReadState::TSxfReadState(const sxf::TDrawing& D, TMvkWorkData& W) : Drawing(D), Doc(W) {
  std::copy(Predefined.begin(), Predefined.end(), Colours.begin());
  for (const sxf::TUserColour& U : D.Tables.UserColours) {
    if (16 + UserColourCount >= static_cast<int32_t>(Colours.size())) break;
    auto Byte = [](int32_t V) { return static_cast<TColor>(std::clamp(V, 0, 255)); };
    Colours[16 + UserColourCount++] = Byte(U.R) | Byte(U.G) << 8 | Byte(U.B) << 16;
  }
  ColourSlots.fill(-1);
  // A file this program wrote carries its pens as user colours 17..22: they
  // come back as the same pens whatever order they are met in.
  if (D.OriginatingSystem == sxf::OwnSystemName) {
    for (int32_t i = 0; i < 6; ++i) ColourSlots[i] = 17 + i;
  }
  AuxLineType = AuxiliaryLineTypeNumber(D.Tables);
  ClearLayerSlots();
}

void TSxfReadState::ClearLayerSlots() {
  for (auto& Group : LayerSlots) Group.fill(-1);
}

uint8_t TSxfReadState::MapLayer(int32_t Number) {
  auto& Slots = LayerSlots[G & 15];
  for (int l = 0; l < 16; ++l) {
    if (Slots[l] == Number) return static_cast<uint8_t>(l);
  }
  for (int l = 0; l < 16; ++l) {
    if (Slots[l] != -1) continue;
    Slots[l] = Number;
    const auto& Layers = Drawing.Tables.Layers;
    const bool Known = Number >= 1 && static_cast<std::size_t>(Number) <= Layers.size();
    const int g = G & 15;
    Doc.LayerNames[g][l] = Known ? mvk::Cp932Truncate(Layers[Number - 1].Name, 8) : std::string();
    Doc.LayerStates[g][l] = !Known || Layers[Number - 1].Shown == 1 ? 2 : 0;
    return static_cast<uint8_t>(l);
  }
  return 0;
}

uint8_t TSxfReadState::MapColour(int32_t Number) {
  for (int i = 0; i < 6; ++i) {
    if (ColourSlots[i] == Number) return static_cast<uint8_t>(i + 1);
  }
  for (int i = 0; i < 6; ++i) {
    if (ColourSlots[i] != -1) continue;
    ColourSlots[i] = Number;
    return static_cast<uint8_t>(i + 1);
  }
  return 1;
}

uint8_t TSxfReadState::MapLineType(int32_t Number) const {
  if (AuxLineType != 0 && Number == AuxLineType) return 9;
  return LineTypeFromSxf(Number);
}

bool TSxfReadState::ColourValue(int32_t Number, TColor& Colour) const {
  if (Number < 1 || Number > 16 + UserColourCount) return false;
  Colour = Colours[Number - 1];
  return true;
}

TFPoint TSxfReadState::FigurePoint(double X, double Y) const {
  return {static_cast<float>(X * S1 * S2 + NX), static_cast<float>(Y * S1 * S2 + NY)};
}

TFPoint TSxfReadState::DimensionPoint(double X, double Y) const {
  const TFPoint P = TMvkData::RotatePoint(FigurePoint(X, Y), Theta);
  return {static_cast<float>(P.X + OX), static_cast<float>(P.Y + OY)};
}

void TSxfReadState::Place(TMvkData& E) const {
  if (Theta != 0) E.Rotate(Theta);
  E.Move({static_cast<float>(OX), static_cast<float>(OY)});
}

void TSxfReadState::Insert(int List, std::unique_ptr<TMvkData> E) {
  if (Full()) return;
  --Room;
  const int Group = E->LayerGroup, Layer = E->Layer;
  Doc.Lists[List]->InsertInLayer(Group, Layer, std::move(E));
  ListsUsed |= static_cast<uint16_t>(1u << List);
}
