#include "files/MvkDxfReadState.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "core/MvkNumbers.h"
#include "files/MvkDxfReader.h"
#include "files/MvkDxfWriter.h"
#include "platform/Cp932.h"

namespace {

constexpr std::size_t LayerNameBytes = 8;
constexpr std::size_t GroupNameBytes = 16;
constexpr std::size_t DrawingMemoBytes = 64;
constexpr int MaxKindHeight = 32767;  // the 16-bit field of a text kind

}  // namespace

TDxfReadState::TDxfReadState(TMvkWorkData& D, TDxfReadContext& C) : Doc(D), Ctx(C) {
  const Extended Scale = Doc.ActiveGroupScale();
  Factor = Scale > 0 ? static_cast<double>(1.0L / Scale) : 1.0;
}

double TDxfReadState::Number(const TDxfPair& Pair) {
  const auto V = DxfToDouble(Pair.Value);
  if (V) return *V;
  if (!Failed())
    Fault = {TDxfSyntaxFault::BadNumber, Pair.Line + 1, std::string(Pair.Value.substr(0, 80))};
  return 0;
}

int32_t TDxfReadState::Integer(const TDxfPair& Pair) {
  const auto V = DxfToInt(Pair.Value);
  if (V) return *V;
  if (!Failed())
    Fault = {TDxfSyntaxFault::BadNumber, Pair.Line + 1, std::string(Pair.Value.substr(0, 80))};
  return 0;
}

TDxfAffine TDxfReadState::TopLevelMap() const {
  return TDxfAffine::Scaling(Factor, Factor) * TDxfAffine::Translation(-OriginX, -OriginY);
}

namespace {

bool PlainLayerByte(unsigned char C) {
  return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '-' ||
         C == '_' || C >= 0x80;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// A decimal number 0..15 at the start of S, taken off it.
bool TakeBucket(std::string_view& S, int& Value) {
  std::size_t n = 0;
  Value = 0;
  while (n < S.size() && n < 2 && S[n] >= '0' && S[n] <= '9') Value = Value * 10 + (S[n++] - '0');
  S.remove_prefix(n);
  return n > 0 && Value <= 15;
}

}  // namespace

std::string OwnDxfLayerName(int Group, int Layer, const std::string& Name) {
  std::string Out = "LAY" + std::to_string(Group) + "_" + std::to_string(Layer);
  if (Name.empty()) return Out;
  Out += '_';
  static constexpr char Hex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < Name.size(); ++i) {
    const auto C = static_cast<unsigned char>(Name[i]);
    if (mvk::IsCp932LeadByte(C) && i + 1 < Name.size()) {
      Out.append(Name, i++, 2);  // a double-byte character stays whole
    } else if (PlainLayerByte(C)) {
      Out += static_cast<char>(C);
    } else {
      Out += '$';
      Out += Hex[C >> 4];
      Out += Hex[C & 15];
    }
  }
  return Out;
}

bool SplitOwnDxfLayerName(std::string_view S, int& Group, int& Layer, std::string& Name) {
  if (S.substr(0, 3) != "LAY") return false;
  S.remove_prefix(3);
  if (!TakeBucket(S, Group) || S.empty() || S.front() != '_') return false;
  S.remove_prefix(1);
  if (!TakeBucket(S, Layer)) return false;
  Name.clear();
  if (S.empty()) return true;
  if (S.front() != '_') return false;
  for (std::size_t i = 1; i < S.size(); ++i) {
    if (S[i] != '$') {
      Name += S[i];
      continue;
    }
    const int Hi = i + 2 < S.size() ? HexDigit(S[i + 1]) : -1;
    const int Lo = Hi >= 0 ? HexDigit(S[i + 2]) : -1;
    if (Lo < 0) return false;
    Name += static_cast<char>(Hi * 16 + Lo);
    i += 2;
  }
  return true;
}

std::vector<std::string> DxfStateStrings(const std::array<uint8_t, 16>& Groups, const T16x16<uint8_t>& Layers) {
  const auto Digits = [](const std::array<uint8_t, 16>& States) {
    std::string S;
    for (uint8_t V : States) S += static_cast<char>('0' + std::min<uint8_t>(V, 3));
    return S;
  };
  std::vector<std::string> Out{Digits(Groups)};
  for (const auto& Row : Layers) Out.push_back(Digits(Row));
  return Out;
}

std::vector<std::string> DxfStateStrings(const TMvkWorkData& Doc) {
  return DxfStateStrings(Doc.GroupStates, Doc.LayerStates);
}

bool ParseDxfStateStrings(const std::vector<std::string_view>& Strings, std::array<uint8_t, 16>& Groups,
                          T16x16<uint8_t>& Layers) {
  if (Strings.size() != DxfStateStringCount) return false;
  for (std::string_view S : Strings) {
    if (S.size() != 16 || !std::all_of(S.begin(), S.end(), [](char C) { return C >= '0' && C <= '3'; }))
      return false;
  }
  for (std::size_t i = 0; i < 16; ++i) {
    Groups[i] = static_cast<uint8_t>(Strings[0][i] - '0');
    for (std::size_t l = 0; l < 16; ++l) Layers[i][l] = static_cast<uint8_t>(Strings[i + 1][l] - '0');
  }
  return true;
}

void TDxfReadState::Place(TLayer& Layer) {
  if (Placed.size() < MaxLayerNames) {
    Layer.Slot = static_cast<int>(Placed.size());
    Placed.push_back(&Layer);
  } else {
    Layer.Slot = MaxLayerNames;
    Merged.push_back(&Layer);
  }
}

bool TDxfReadState::DeclareLayer(std::string_view Name, const TLayerDef& Def) {
  bool Added = false;
  const int Number = LayerIndex.Add(Name, Added);
  if (Added) Layers.emplace_back().Name = Name;
  TLayer& L = Layers[static_cast<std::size_t>(Number)];
  if (L.Declared) return false;
  L.Declared = true;
  L.Def = Def;
  int Group = 0, Layer = 0;
  // The name is decoded as every string of the file is, before its "$xx"
  // bytes are: those may stand for a backslash or a caret.
  if (Own && SplitOwnDxfLayerName(Decoder.ToCp932(Name), Group, Layer, L.OwnName)) {
    L.OwnNamed = true;
    L.Slot = Group * 16 + Layer;
    return true;
  }
  // A layer its entities placed before the table declared it keeps its slot.
  // "Defpoints" holds a dimension's definition points, which the read
  // leaves out: it takes a layer only once an entity the drawing keeps
  // names it.
  if (L.Slot < 0 && !DxfSameName(Name, "Defpoints")) Place(L);
  return false;
}

TDxfReadState::TSpelling& TDxfReadState::RecentSpelling(std::string_view Name) {
  // A cheap mix of the spelling's length and its first and last bytes:
  // most drawings' layer names differ there.
  std::size_t Key = Name.size() * 0x9E37u;
  if (!Name.empty()) Key += static_cast<unsigned char>(Name.front()) * 31u + static_cast<unsigned char>(Name.back());
  if (Name.size() > 2) Key += static_cast<unsigned char>(Name[Name.size() - 2]) * 7u;
  return RecentSpellings[(Key ^ (Key >> 7)) % RecentSpellings.size()];
}

TDxfReadState::TLayer& TDxfReadState::PlaceLayer(std::string_view Name) {
  TSpelling& Recent = RecentSpelling(Name);
  if (Recent.Layer && Recent.Name == Name && Recent.Layer->Slot >= 0) return *Recent.Layer;
  bool Added = false;
  const int Number = LayerIndex.Add(Name, Added);
  if (Added) Layers.emplace_back().Name = Name;
  TLayer& L = Layers[static_cast<std::size_t>(Number)];
  if (L.Slot < 0) {
    // A layer the table does not declare is kept apart under its name, as
    // the table's are; in a file of this program its name gives its place.
    int Group = 0, Layer = 0;
    std::string Unused;
    if (Own && SplitOwnDxfLayerName(Name, Group, Layer, Unused)) {
      L.Slot = Group * 16 + Layer;
    } else {
      Place(L);
    }
  }
  Recent = {Name, &L};
  return L;
}

TDxfReadState::TLayer& TDxfReadState::LookLayer(std::string_view Name) {
  TSpelling& Recent = RecentSpelling(Name);
  if (Recent.Layer && Recent.Name == Name) return *Recent.Layer;
  const int Number = LayerIndex.Find(Name);
  if (Number < 0) return Undeclared;
  Recent = {Name, &Layers[static_cast<std::size_t>(Number)]};
  return *Recent.Layer;
}

uint8_t TDxfReadState::LayerLineTypeOf(TLayer& L) {
  if (L.LineTypeNumber < 0) L.LineTypeNumber = L.Def.LineType.empty() ? 1 : LineTypeOf(L.Def.LineType);
  return static_cast<uint8_t>(L.LineTypeNumber);
}

void TDxfReadState::DeclareVerticalStyle(std::string_view Name) {
  bool Added = false;
  const auto Number = static_cast<std::size_t>(StyleIndex.Add(Name, Added));
  if (VerticalStyles.size() <= Number) VerticalStyles.resize(Number + 1, false);
  VerticalStyles[Number] = true;
}

bool TDxfReadState::IsVerticalStyle(std::string_view Name) {
  if (VerticalStyles.empty()) return false;
  const int Number = StyleIndex.Find(Name);
  return Number >= 0 && VerticalStyles[static_cast<std::size_t>(Number)];
}

uint8_t TDxfReadState::ColourOf(int32_t Number) {
  // This program's writer puts the pens 1..10 as they are.
  if (Own && Number >= 1 && Number <= 10) return static_cast<uint8_t>(Number);
  const auto It = std::find(ColourTable.begin(), ColourTable.end(), Number);
  if (It != ColourTable.end()) return static_cast<uint8_t>(It - ColourTable.begin() + 1);
  if (ColourTable.size() >= MaxColours) {
    if (std::find(MergedColours.begin(), MergedColours.end(), Number) == MergedColours.end())
      MergedColours.push_back(Number);
    return 6;
  }
  ColourTable.push_back(Number);
  return static_cast<uint8_t>(ColourTable.size());
}

uint8_t TDxfReadState::LineTypeOf(std::string_view Raw) {
  if (const auto It = LineTypes.find(Raw); It != LineTypes.end()) return It->second;
  std::string Name(Raw);
  std::transform(Name.begin(), Name.end(), Name.begin(),
                 [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
  auto Has = [&Name](const char* Part) { return Name.find(Part) != std::string::npos; };
  uint8_t Type = 1;
  if (Own && Name == "DASHED1") {
    // The names this program's writer gives its line types 2, 3 and 9.
    Type = 2;
  } else if (Own && Name == "DASHED2") {
    Type = 3;
  } else if (Own && Name == "DOT") {
    Type = 9;
  } else if (Has("PHANTOM") || Has("DIVIDE") || Has("DASHDOTDOT") || Has("DASHDOT2")) {
    Type = 7;
  } else if (Has("CENTER") || Has("DASHDOT") || Has("CHAIN")) {
    Type = 5;
  } else if (Has("DASH") || Has("HIDDEN")) {
    Type = 3;
  } else if (Has("DOT")) {
    Type = 2;
  }
  LineTypes.emplace(Raw, Type);
  return Type;
}

namespace {

// "A, B, C" of the first few, and how many more there are.
QString DxfMergeList(const QStringList& Items) {
  constexpr qsizetype Shown = 10;
  QString Out = Items.mid(0, Shown).join(QStringLiteral(", "));
  if (Items.size() > Shown) Out += QStringLiteral(" ほか %1 件").arg(Items.size() - Shown);
  return Out;
}

}  // namespace

void TDxfReadState::TakeStates() {
  if (HasStates) {
    Doc.GroupStates = GroupStates;
    Doc.LayerStates = LayerStates;
  } else if (const int Slot = KnownLayer(CurrentLayer); Slot >= 0) {
    // The file's current layer becomes its group's write layer.
    const int g = BucketGroup(static_cast<uint8_t>(Slot)), l = BucketLayer(static_cast<uint8_t>(Slot));
    for (uint8_t& S : Doc.LayerStates[g]) S = S == 3 ? 2 : S;
    Doc.LayerStates[g][l] = 3;
  }
  for (int g = 0; g < 16; ++g) Doc.GroupWriteLayers[g] = static_cast<uint8_t>(Doc.WriteLayer(g));
}

void TDxfReadState::TakeLayerPatterns() {
  if (!HasPatterns) return;
  constexpr std::size_t Each = 1 + DxfStateStringCount;
  std::size_t k = 0;
  for (std::size_t i = 0; i + Each <= PatternStrings.size() && k < Doc.LayerPatterns.size(); i += Each) {
    TLayerPattern P;
    const std::vector<std::string_view> States(PatternStrings.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                               PatternStrings.begin() + static_cast<std::ptrdiff_t>(i + Each));
    P.Caption = mvk::Cp932Truncate(Decoder.ToCp932(PatternStrings[i]), DxfCaptionBytes);
    if (P.Caption.empty() || !ParseDxfStateStrings(States, P.GroupStates, P.LayerStates)) continue;
    Doc.LayerPatterns[k++] = std::move(P);
  }
  for (; k < Doc.LayerPatterns.size(); ++k) Doc.LayerPatterns[k] = TLayerPattern{};
}

int TDxfReadState::KnownLayer(std::string_view Name) {
  if (Name.empty()) return -1;
  const TLayer& L = LookLayer(Name);
  return L.Slot >= 0 && (L.OwnNamed || L.Slot < MaxLayerNames) ? L.Slot : -1;
}

QStringList TDxfReadState::MergeNotes() {
  QStringList Notes;
  if (!Merged.empty()) {
    QStringList Names;
    for (const TLayer* L : Merged) Names << Decoder.ToUnicode(L->Name);
    Notes << QString::fromUtf8(DxfMergedLayersText).arg(DxfMergeList(Names));
  }
  QStringList Long;
  for (const TLayer* L : Placed) {
    if (Decoder.ToCp932(L->Name).size() > LayerNameBytes) Long << Decoder.ToUnicode(L->Name);
  }
  if (!Long.isEmpty()) {
    Notes << QString::fromUtf8(DxfCutLayerNamesText).arg(DxfMergeList(Long));
  }
  if (!MergedColours.empty()) {
    QStringList Numbers;
    for (int32_t N : MergedColours) Numbers << QString::number(N);
    Notes << QString::fromUtf8(DxfMergedColoursText).arg(DxfMergeList(Numbers));
  }
  if (!MergedHeights.empty()) {
    QStringList Heights;
    for (int H : MergedHeights) Heights << QString::number(H / 10.0) + QStringLiteral("mm");
    Notes << QString::fromUtf8(DxfMergedHeightsText).arg(DxfMergeList(Heights));
  }
  return Notes;
}

namespace {

// A size in 0.1 mm that the 16-bit fields of a text kind hold.
int KindTenths(double MM) {
  const double Tenths = std::fabs(MM) * 10;
  return std::isfinite(Tenths) && Tenths < MaxKindHeight ? RoundHalfAway(Tenths) : MaxKindHeight;
}

}  // namespace

uint8_t TDxfReadState::TextKindOf(double HeightMM, double WidthFactor) {
  const int H = KindTenths(HeightMM);
  const double Factor = std::isfinite(WidthFactor) && WidthFactor > 0 ? WidthFactor : 1;
  const int W = KindTenths(HeightMM * Factor);
  for (std::size_t i = 0; i < HeightTable.size(); ++i) {
    if (HeightTable[i] == H && WidthTable[i] == W) return static_cast<uint8_t>(i + 1);
  }
  if (HeightTable.size() >= MaxHeights) {
    if (std::find(MergedHeights.begin(), MergedHeights.end(), H) == MergedHeights.end())
      MergedHeights.push_back(H);
    return 10;
  }
  HeightTable.push_back(H);
  WidthTable.push_back(W);
  return static_cast<uint8_t>(HeightTable.size());
}

int TDxfReadState::KindHeight(uint8_t Kind) const {
  if (Kind >= 1 && Kind <= HeightTable.size()) return HeightTable[Kind - 1];
  return Kind < Doc.CharSets.size() ? Doc.CharSets[Kind].Height : 0;
}

int TDxfReadState::KindWidth(uint8_t Kind) const {
  if (Kind >= 1 && Kind <= WidthTable.size()) return WidthTable[Kind - 1];
  return Kind < Doc.CharSets.size() ? Doc.CharSets[Kind].Width : 0;
}

int TDxfReadState::KindSpacing(uint8_t Kind) const {
  if (Kind >= 1 && Kind <= HeightTable.size()) return 0;
  return Kind < Doc.CharSets.size() ? Doc.CharSets[Kind].Spacing : 0;
}

uint8_t TDxfReadState::KindColour(uint8_t Kind) const {
  return Kind < Doc.CharSets.size() ? Doc.CharSets[Kind].Color : 0;
}

bool TDxfReadState::MayExpand() {
  if (ExpandedEntities < ExpansionBudget && InsertsVisited < ExpansionBudget) return true;
  Ctx.ExpansionLimited = true;
  return false;
}

namespace {

// A size of a text kind, signed as its 16-bit fields hold it.
int16_t KindSize(int32_t V) { return static_cast<int16_t>(std::clamp<int32_t>(V, INT16_MIN, INT16_MAX)); }

}  // namespace

void TDxfReadState::TakeOwnKind(uint8_t Kind, int32_t Height, int32_t Width, int32_t Spacing) {
  if (Kind < 1 || Kind >= OwnKinds.size() || OwnKinds[Kind].Set) return;
  OwnKinds[Kind] = {true, KindSize(Height), KindSize(Width), KindSize(Spacing)};
}

void TDxfReadState::TakeKindTable(int32_t Kind, int32_t Pen, int32_t Height, int32_t Width, int32_t Spacing,
                                  std::string_view Font) {
  constexpr int32_t MaxPen = 10;
  const auto Fits = [](int32_t V) { return V >= INT16_MIN && V <= INT16_MAX; };
  if (Kind < 1 || Kind >= static_cast<int32_t>(TableKinds.size()) || Pen < 0 || Pen > MaxPen || !Fits(Height) ||
      !Fits(Width) || !Fits(Spacing)) {
    return;
  }
  TCharSet& Set = TableKinds[static_cast<std::size_t>(Kind)];
  Set.Color = static_cast<uint8_t>(Pen);
  Set.Height = static_cast<int16_t>(Height);
  Set.Width = static_cast<int16_t>(Width);
  Set.Spacing = static_cast<int16_t>(Spacing);
  Set.FontName = mvk::Cp932Truncate(Decoder.ToCp932(Font), DxfFontNameBytes);
  TableKindSet[static_cast<std::size_t>(Kind)] = true;
}

void TDxfReadState::Add(uint8_t ListKind, std::unique_ptr<TMvkData> Data) {
  if (!ActiveBlocks.empty()) ++ExpandedEntities;
  ++Made;
  // A list grows in few large steps: each step moves all it holds into
  // memory touched for the first time, which a large drawing pays for
  // page by page. The room beyond its end is never touched.
  TMvkItems& List = Items[ListKind];
  constexpr std::size_t FirstRoom = 1024, Growth = 4;
  if (List.size() == List.capacity()) List.reserve(std::max(FirstRoom, List.capacity() * Growth));
  List.push_back(std::move(Data));
}

void TDxfReadState::Commit() {
  int32_t Added = 0;
  for (std::size_t k = 0; k < Items.size(); ++k) {
    Added += static_cast<int32_t>(Items[k].size());
    if (!Items[k].empty()) Doc.Lists[k]->AppendAll(std::move(Items[k]));
    Items[k].clear();
  }
  Ctx.EntityCount = Added;
  for (int l = 0; l < 16; ++l) {
    const bool Named = l < static_cast<int>(Placed.size());
    Doc.LayerNames[0][l] =
        Named ? mvk::Cp932Truncate(Decoder.ToCp932(Placed[static_cast<std::size_t>(l)]->Name), LayerNameBytes)
              : std::string();
  }
  // Layers that are off or frozen in the file stay out of sight (the
  // write layer, which must show, excepted); locked ones are shown only,
  // out of reach of edits. The layers of this program's
  // own naming come back to their group and layer with their names.
  for (const TLayer& L : Layers) {
    if (L.Slot < 0 || (!L.OwnNamed && L.Slot >= MaxLayerNames)) continue;
    const int g = BucketGroup(static_cast<uint8_t>(L.Slot)), l = BucketLayer(static_cast<uint8_t>(L.Slot));
    if (L.OwnNamed) Doc.LayerNames[g][l] = mvk::Cp932Truncate(L.OwnName, LayerNameBytes);
    if (L.Def.Hidden && Doc.LayerStates[g][l] != 3) Doc.LayerStates[g][l] = 0;
    else if (L.Def.Locked && Doc.LayerStates[g][l] != 3 && Doc.LayerStates[g][l] != 0) Doc.LayerStates[g][l] = 1;
  }
  if (NewScale > 0) {
    Doc.GroupScales[0] = static_cast<int32_t>(std::llround(NewScale * 100));
    Ctx.ScaleFromExtents = true;
  }
  if (NewPaper >= 0) Doc.PaperSizeIndex = static_cast<uint8_t>(NewPaper);
  // A file of this program names each group and its scale: the drawing
  // was written at one scale, but its groups keep their own.
  for (std::size_t g = 0; g < OwnGroups.size(); ++g) {
    const TOwnGroup& G = OwnGroups[g];
    if (!G.Set) continue;
    Doc.GroupNames[g] = mvk::Cp932Truncate(Decoder.ToCp932(G.Name), GroupNameBytes);
    if (G.Scale > 0) Doc.GroupScales[g] = G.Scale;
  }
  // A group that has no layer in a file of this program is one the writer
  // found at the scale the file was written at.
  if (Own && NewScale > 0) {
    for (std::size_t g = 0; g < OwnGroups.size(); ++g) {
      if (!OwnGroups[g].Set) Doc.GroupScales[g] = static_cast<int32_t>(std::llround(NewScale * 100));
    }
  }
  if (HasMemo) Doc.DrawingMemo = mvk::Cp932Truncate(Decoder.ToCp932(Memo), DrawingMemoBytes);
  TakeStates();
  TakeLayerPatterns();
  // Written back by the DXF writer, so the file's coordinates survive.
  Doc.DxfOriginX = OriginX;
  Doc.DxfOriginY = OriginY;
  for (std::size_t i = 0; i < HeightTable.size(); ++i) {
    TCharSet& Set = Doc.CharSets[i + 1];
    Set.Height = static_cast<int16_t>(HeightTable[i]);
    Set.Width = static_cast<int16_t>(WidthTable[i]);
    Set.Spacing = 0;
  }
  for (std::size_t k = 0; k < OwnKinds.size(); ++k) {
    if (!OwnKinds[k].Set) continue;
    TCharSet& Set = Doc.CharSets[k];
    Set.Height = OwnKinds[k].Height;
    Set.Width = OwnKinds[k].Width;
    Set.Spacing = OwnKinds[k].Spacing;
  }
  // The kinds as this program's own file carries them, used or not.
  for (std::size_t k = 0; k < TableKinds.size(); ++k) {
    if (!TableKindSet[k]) continue;
    TCharSet& Set = Doc.CharSets[k];
    Set.Color = TableKinds[k].Color;
    Set.Height = TableKinds[k].Height;
    Set.Width = TableKinds[k].Width;
    Set.Spacing = TableKinds[k].Spacing;
    Set.FontName = TableKinds[k].FontName;
  }
  for (std::size_t k = 0; k < Doc.Lists.size(); ++k) Doc.KindCounts[k] = Doc.Lists[k]->Count();
}
