#include "files/MvkSxfReadState.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <variant>

#include "core/MvkData.h"
#include "core/MvkList.h"
#include "core/MvkWorkData.h"
#include "files/MvkSxfColours.h"
#include "files/MvkMergeList.h"
#include "files/MvkSxfReader.h"
#include "files/MvkSxfLineTypes.h"
#include "files/sxf/SxfFeatureComment.h"
#include "files/sxf/SxfNames.h"
#include "platform/Cp932.h"

namespace {

template <class T>
void AddOnce(std::vector<T>& List, const T& Item) {
  if (std::find(List.begin(), List.end(), Item) == List.end()) List.push_back(Item);
}

// Every colour number a feature of the file uses.
std::set<int32_t> UsedColours(const sxf::TDrawing& D, const sxf::TFeatureSource& Features) {
  std::set<int32_t> Used = Features.Colours;
  for (const auto& C : D.Curves) {
    Used.insert(C.Colour);
    for (const auto& F : C.Features) sxf::AddFeatureColours(F, Used);
  }
  return Used;
}

}  // namespace

TSxfReadState::TSxfReadState(const sxf::TDrawing& D, const sxf::TFeatureSource& F, TMvkWorkData& W)
    : Drawing(D), Features(F), Doc(W) {
  for (int32_t i = 0; i < 16; ++i) Colours[i] = SxfPredefinedColour(i + 1);
  for (const sxf::TUserColour& U : D.Tables.UserColours) {
    if (16 + UserColourCount >= static_cast<int32_t>(Colours.size())) break;
    auto Byte = [](int32_t V) { return static_cast<TColor>(std::clamp(V, 0, 255)); };
    Colours[16 + UserColourCount++] = Byte(U.R) | Byte(U.G) << 8 | Byte(U.B) << 16;
  }
  ColourSlots.fill(-1);
  // A file this program wrote carries its pens as user colours 17..22: they
  // come back as the same pens whatever order they are met in.
  Own = D.OriginatingSystem == sxf::OwnSystemName;
  if (Own) {
    for (int32_t i = 0; i < 6; ++i) ColourSlots[i] = 17 + i;
  } else {
    // A pen keeps its colour for the file's predefined colour of that
    // colour; other colours take the pens whose colours the file leaves
    // unused first.
    for (int32_t N : UsedColours(D, F)) {
      if (const uint8_t Pen = SxfPenOfPredefinedColour(N)) Reserved[Pen - 1] = true;
    }
  }
  AuxLineType = AuxiliaryLineTypeNumber(D.Tables);
  ClearLayerSlots();
  if (Own) NameOwnLayers();
}

void TSxfReadState::NameOwnLayers() {
  // Every layer this program wrote gets its name and state back, the empty
  // ones too (no feature maps them).
  for (const sxf::TLayer& L : Drawing.Tables.Layers) {
    int g = 0, l = 0;
    std::string Name;
    if (!SplitOwnSxfLayerName(L.Name, g, l, Name)) continue;
    Doc.LayerNames[g][l] = mvk::Cp932Truncate(Name, 8);
    Doc.LayerStates[g][l] = L.Shown == 1 ? 2 : 0;
    Claimed[g][l] = true;
  }
}

void TSxfReadState::ClearLayerSlots() {
  for (auto& Group : LayerSlots) Group.fill(-1);
}

bool SplitOwnSxfLayerName(const std::string& Full, int& Group, int& Layer, std::string& Name) {
  std::size_t i = 0;
  auto Number = [&](int& V) {
    const std::size_t From = i;
    V = 0;
    while (i < Full.size() && i - From < 2 && Full[i] >= '0' && Full[i] <= '9') {
      V = V * 10 + (Full[i++] - '0');
    }
    return i > From && V <= 15;
  };
  if (!Number(Group) || i >= Full.size() || Full[i++] != '-' || !Number(Layer)) return false;
  // A blank stands between the layer's number and a name that begins with
  // a digit or a blank itself.
  if (i < Full.size() && Full[i] == ' ') ++i;
  Name = Full.substr(i);
  return true;
}

std::string OwnSxfFigureName(int Group, const std::string& GroupName) {
  std::string Name = "ZU" + std::to_string(Group);
  return GroupName.empty() ? Name : Name + ":" + GroupName;
}

int SplitOwnSxfFigureName(const std::string& Full, std::string& GroupName) {
  GroupName.clear();
  if (Full.size() < 3 || Full.compare(0, 2, "ZU") != 0) return -1;
  std::size_t i = 2;
  int g = 0;
  while (i < Full.size() && i < 4 && Full[i] >= '0' && Full[i] <= '9') g = g * 10 + (Full[i++] - '0');
  if (i == 2 || g > 15) return -1;
  if (i == Full.size()) return g;
  if (Full[i] != ':') return -1;
  GroupName = Full.substr(i + 1);
  return g;
}

std::string OwnSxfLayerName(int Group, int Layer, const std::string& Name) {
  std::string Full = std::to_string(Group) + "-" + std::to_string(Layer);
  if (!Name.empty() && ((Name[0] >= '0' && Name[0] <= '9') || Name[0] == ' ')) Full += ' ';
  return Full + Name;
}

uint8_t TSxfReadState::OwnLayerGroup(const sxf::TFeature& F, uint8_t Fallback) const {
  const int32_t Number = sxf::VisitFeature(
      [](const auto& E) -> int32_t {
        if constexpr (requires { E.Style.Layer; }) return E.Style.Layer;
        else return E.Layer;
      },
      F);
  const auto& Layers = Drawing.Tables.Layers;
  int g = 0, l = 0;
  std::string Name;
  if (Number < 1 || static_cast<std::size_t>(Number) > Layers.size() ||
      !SplitOwnSxfLayerName(Layers[Number - 1].Name, g, l, Name)) {
    return Fallback;
  }
  return static_cast<uint8_t>(g);
}

int TSxfReadState::OwnSlot(int32_t Number) const {
  const auto& Layers = Drawing.Tables.Layers;
  int g = 0, l = 0;
  std::string Name;
  if (!Own || Number < 1 || static_cast<std::size_t>(Number) > Layers.size() ||
      !SplitOwnSxfLayerName(Layers[Number - 1].Name, g, l, Name)) {
    return -1;
  }
  return l;
}

uint8_t TSxfReadState::MapLayer(int32_t Number) {
  auto& Slots = LayerSlots[G & 15];
  for (int l = 0; l < 16; ++l) {
    if (Slots[l] == Number) return static_cast<uint8_t>(l);
  }
  const auto& Layers = Drawing.Tables.Layers;
  const bool Known = Number >= 1 && static_cast<std::size_t>(Number) <= Layers.size();
  const int g = G & 15;
  auto Take = [&](int l, const std::string& Name) {
    Slots[l] = Number;
    Doc.LayerNames[g][l] = Known ? mvk::Cp932Truncate(Name, 8) : std::string();
    if (Known && Doc.LayerNames[g][l].size() < Name.size()) AddOnce(CutNames, Number);
    Doc.LayerStates[g][l] = !Known || Layers[Number - 1].Shown == 1 ? 2 : 0;
    return static_cast<uint8_t>(l);
  };
  // A layer this program wrote goes back to its own place under its own
  // name, without the "<group>-<layer>" that made it unique in the file.
  if (const int Own = OwnSlot(Number); Own >= 0 && Slots[Own] == -1) {
    int Group = 0, Layer = 0;
    std::string Name;
    SplitOwnSxfLayerName(Layers[Number - 1].Name, Group, Layer, Name);
    return Take(Own, Name);
  }
  // Another layer takes a free layer that none of the file's own layers
  // names, so that it never renames one of them: with none left it shares
  // layer 0.
  for (int l = 0; l < 16; ++l) {
    if (Slots[l] != -1 || Claimed[g][l]) continue;
    return Take(l, Known ? Layers[Number - 1].Name : std::string());
  }
  AddOnce(MergedLayers, std::pair<int, int32_t>{g, Number});
  return 0;
}

uint8_t TSxfReadState::MapColour(int32_t Number) {
  const uint8_t Pen = SxfPenOfPredefinedColour(Number);
  // This program writes a pen of its standard colour as that colour, the
  // others as user colours 17..26 (pens 1..10) and colour 0 as light grey.
  if (Own && Pen != 0) return Pen;
  if (Own && Number >= 17 && Number <= 26) return static_cast<uint8_t>(Number - 16);
  if (Own && Number == 15) return 0;
  // Its survey figures, and print colours without an entry of their own.
  if (Own && Number == 1) return 1;
  for (int i = 0; i < 6; ++i) {
    if (ColourSlots[i] == Number) return static_cast<uint8_t>(i + 1);
  }
  auto Take = [&](int i) {
    ColourSlots[i] = Number;
    return static_cast<uint8_t>(i + 1);
  };
  if (Pen != 0 && ColourSlots[Pen - 1] == -1) return Take(Pen - 1);
  for (bool Any : {false, true}) {
    for (int i = 0; i < 6; ++i) {
      if (ColourSlots[i] == -1 && (Any || !Reserved[i])) return Take(i);
    }
  }
  AddOnce(MergedColours, Number);
  return 1;
}

QStringList TSxfReadState::MergeNotes() const {
  const auto& Layers = Drawing.Tables.Layers;
  auto LayerName = [&](int32_t Number) {
    if (Number < 1 || static_cast<std::size_t>(Number) > Layers.size()) return QString::number(Number);
    // Only the first bytes of a long name: enough to tell it.
    return mvk::Cp932ToQString(mvk::Cp932Truncate(Layers[Number - 1].Name, 64));
  };
  QStringList Notes;
  for (int g = 0; g < 16; ++g) {
    QStringList Names;
    for (const auto& [Group, Number] : MergedLayers) {
      if (Group == g) Names << LayerName(Number);
    }
    if (!Names.isEmpty()) {
      Notes << QString::fromUtf8(SxfMergedLayersText).arg(QString::number(g, 16).toUpper(), MergeList(Names));
    }
  }
  if (!MergedColours.empty()) {
    QStringList Names;
    for (const int32_t N : MergedColours) {
      const char* Predefined = N >= 1 && N <= 16 ? sxf::PredefinedColourName(N) : nullptr;
      Names << (Predefined ? QString::fromLatin1(Predefined) : QString::number(N));
    }
    Notes << QString::fromUtf8(SxfMergedColoursText).arg(MergeList(Names));
  }
  if (!CutNames.empty()) {
    QStringList Names;
    for (const int32_t N : CutNames) Names << LayerName(N);
    Notes << QString::fromUtf8(SxfCutLayerNamesText).arg(MergeList(Names));
  }
  return Notes;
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

const sxf::TCompositeCurve* TSxfReadState::CurveById(int32_t Id) {
  if (!CurvesIndexed) {
    CurvesIndexed = true;
    Curves.reserve(Drawing.Curves.size());
    for (const sxf::TCompositeCurve& C : Drawing.Curves) Curves.try_emplace(C.Id, &C);
  }
  const auto It = Curves.find(Id);
  return It == Curves.end() ? nullptr : It->second;
}

bool TSxfReadState::ChargeTests(int64_t N) {
  if (Full()) return false;
  Tested += N;
  UnchargedTests += N;
  Room -= UnchargedTests / TestsPerEntity;
  UnchargedTests %= TestsPerEntity;
  return true;
}

void TSxfReadState::Insert(int List, std::unique_ptr<TMvkData> E) {
  if (Full()) return;
  --Room;
  const int Group = E->LayerGroup, Layer = E->Layer;
  Doc.Lists[List]->InsertInLayer(Group, Layer, std::move(E));
  ListsUsed |= static_cast<uint16_t>(1u << List);
}
