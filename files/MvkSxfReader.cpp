#include "files/MvkSxfReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <QStringList>
#include <span>

#include "core/MvkWorkData.h"
#include "files/MvkSxfHandlers.h"
#include "files/MvkReadLosses.h"
#include "files/MvkSxfReadState.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

const char* const SxfBudgetText = "図形が多すぎるため、読み込みを途中で打ち切りました（読み込んだ図形 %1 個）。";
const char* const SxfDeepPlacementsText = "8段より深く入れ子になった複合図形の配置 %1 個は読み込みませんでした";
const char* const SxfSizelessPlacementsText = "倍率が0または数値でない複合図形の配置 %1 個は読み込みませんでした";
const char* const SxfBadFiguresText = "複合図形・複合曲線の壊れた図形 %1 個は読み込みませんでした";
const char* const SxfBadEscapeText = "%1 行目の文字列の \\X2\\・\\X4\\ が正しくないため、その部分を読み飛ばしました";
const char* const SxfMergedLayersText = "グループ%1の17番目以降のレイヤ %2 をレイヤ 0 にまとめました";
const char* const SxfMergedColoursText = "7番目以降の色 %1 を色 1 にまとめました";
const char* const SxfCutLayerNamesText = "8バイトを超えるレイヤ名 %1 を8バイトまでにしました";
const char* const SxfBadSheetFeaturesText = "Error_Feature";

namespace {

// Figures placed inside figures: deeper nesting is taken as a loop.
constexpr int MaxNesting = 8;
static_assert(MaxNesting == 8, "the line of deep placements names it");
// A group name's bytes at most, as the group dialog keeps it.
constexpr std::size_t OwnGroupNameBytes = 16;

class TSheetReader {
 public:
  TSheetReader(TSxfReadState& S, TSxfReadContext& C) : State(S), Ctx(C) {}

  // Our writer places every group that holds something or is not at 1:1:
  // a group of our own file it left out is at 1:1, whatever scale the
  // drawing read into starts its groups at.
  void OwnUnplacedGroupsAtOneToOne() {
    for (int g = 0; g < 16; ++g) {
      if (!OwnPlaced[g]) State.Doc.GroupScales[g] = 100;
    }
  }

  void Sheet(std::size_t Index) {
    const sxf::TSheet& Sheet = State.Drawing.Sheets[Index];
    State.Doc.PaperSizeIndex = SxfSheetPaper(Sheet);
    State.NX = State.NY = 0;
    State.S1 = State.S2 = 1;
    State.G = 0;
    State.Doc.GroupScales[0] = 100;
    PlacementCount = 0;
    GroupCounter = 1;
    State.Features.Sheet(Index, [this](const sxf::TFeature& F) {
      if (State.Full()) return false;
      if (const auto* L = std::get_if<sxf::TLocate>(&F)) {
        Place(*L);
        return true;
      }
      ReadSxfFeature(State, F);
      if (Ctx.OnStatus) Ctx.OnStatus(QStringLiteral("用紙：ﾌｨｰﾁｬ=%1").arg(++Counter));
      return true;
    });
  }

 private:
  TSxfReadState& State;
  TSxfReadContext& Ctx;
  int32_t PlacementCount = 0;
  int32_t GroupCounter = 1;
  int32_t LastScale = 0;
  int32_t Counter = 0;
  std::array<bool, 16> OwnPlaced{};

  static bool UsableRatio(double R) { return R > 0 && std::isfinite(R) && std::isfinite(1 / R); }

  void ChooseGroup(int32_t Scale) {
    auto& Scales = State.Doc.GroupScales;
    if (PlacementCount == 1) {
      GroupCounter = 1;
    } else if (PlacementCount <= 15) {
      if (Scale != LastScale) ++GroupCounter;
    } else {
      const auto* Found = std::find(Scales.begin() + 1, Scales.end(), Scale);
      State.G = Found == Scales.end() ? 0 : static_cast<uint8_t>(Found - Scales.begin());
      return;
    }
    State.G = static_cast<uint8_t>(GroupCounter);
    Scales[GroupCounter] = Scale;
    LastScale = Scale;
  }

  void Place(const sxf::TLocate& L) {
    // A ratio of 0 would place the figure at infinite scale.
    if (!UsableRatio(L.RatioX)) {
      ++State.SizelessPlacements;
      return;
    }
    ++PlacementCount;
    State.PlacementLayer = static_cast<uint8_t>(L.Layer & 0xFF);
    State.OX = L.X;
    State.OY = L.Y;
    State.S1 = L.RatioX;
    State.Theta = L.Angle * SxfDegToRad;
    const double Scale = std::clamp(1 / L.RatioX * 100, 1.0, 2147483647.0);
    const auto Rounded = static_cast<int32_t>(std::nearbyint(Scale));
    const int OwnGroup = State.OwnFile() ? OwnFigureGroup(L.Name) : -1;
    if (OwnGroup == OwnSharedFigure) {
      State.G = 0;
    } else if (OwnGroup >= 0) {
      State.G = static_cast<uint8_t>(OwnGroup);
      State.Doc.GroupScales[OwnGroup] = Rounded;
      OwnPlaced[OwnGroup] = true;
    } else {
      ChooseGroup(Rounded);
    }
    const uint8_t Group = State.G;
    EachFigureNamed(L.Name, [&](const sxf::TFeature& F) {
      State.NX = State.NY = 0;
      State.S2 = 1;
      State.G = OwnGroup == OwnSharedFigure ? State.OwnLayerGroup(F, Group) : Group;
      Replay(F, 1);
      return !State.Full();
    });
    // A placement places its figure only: the sheet's own features that
    // follow stay where and as large as the sheet says.
    State.G = 0;
    State.Theta = 0;
    State.OX = State.OY = 0;
    State.S1 = State.S2 = 1;
    State.NX = State.NY = 0;
    State.PlacementLayer = 0;
  }

  // In a file this program wrote, figure "ZU<g>" holds group g; the paint
  // and survey figures hold features of any group (OwnSharedFigure).
  static constexpr int OwnSharedFigure = 16;
  // The figure of a group carries the group's name too.
  int OwnFigureGroup(const std::string& Name) {
    if (Name == "solid" || Name == "servey") return OwnSharedFigure;
    std::string GroupName;
    const int g = SplitOwnSxfFigureName(Name, GroupName);
    if (g >= 0) State.Doc.GroupNames[g] = mvk::Cp932Truncate(GroupName, OwnGroupNameBytes);
    return g;
  }

  void Replay(const sxf::TFeature& F, int Depth) {
    // A visit costs as much as an entity, so that figures of nothing but
    // placements of each other end as well.
    if (State.Full()) return;
    --State.Room;
    if (const auto* L = std::get_if<sxf::TLocate>(&F)) {
      Nested(*L, Depth);
    } else {
      ReadSxfFeature(State, F);
    }
  }

  void Nested(const sxf::TLocate& L, int Depth) {
    if (Depth >= MaxNesting || !UsableRatio(L.RatioX)) {
      ++(Depth >= MaxNesting ? State.DeepPlacements : State.SizelessPlacements);
      return;
    }
    State.S2 *= L.RatioX;
    State.NX += L.X * State.S1;
    State.NY += L.Y * State.S1;
    EachFigureNamed(L.Name, [&](const sxf::TFeature& F) {
      Replay(F, Depth + 1);
      return !State.Full();
    });
  }

  // Walks the features of every figure of that name.
  void EachFigureNamed(const std::string& Name, const sxf::TFeatureSource::TVisit& Visit) {
    const auto& Figures = State.Drawing.Figures;
    for (std::size_t i = 0; i < Figures.size(); ++i) {
      if (Figures[i].Name == Name) State.Features.Figure(i, Visit);
    }
  }
};

void Progress(TSxfReadContext& Ctx, int32_t V) {
  if (Ctx.OnGaugeProgress) Ctx.OnGaugeProgress(V);
}
void Status(TSxfReadContext& Ctx, const QString& Text) {
  if (Ctx.OnStatus) Ctx.OnStatus(Text);
}

// The table stages, as the user sees them go by.
void ReportTables(TSxfReadContext& Ctx) {
  static const std::array<std::pair<const char16_t*, int32_t>, 7> Stages{{
      {u"レイヤ読み込み中", 10},
      {u"既定義色読み込み中", 12},
      {u"ユーザ定義色読み込み中", 14},
      {u"既定義線種読み込み中", 16},
      {u"ユーザ定義線種読み込み中", 18},
      {u"線幅読み込み中", 20},
      {u"文字フォント読み込み中", 22},
  }};
  for (const auto& [Text, Value] : Stages) {
    Status(Ctx, QString::fromUtf16(Text));
    Progress(Ctx, Value);
  }
}

// "externally_defined_hatch 1, drawing_attribute 1": the features passed
// over, most frequent first; empty when there were none.
QString PassedOverList(const sxf::TDrawing& Drawing) {
  std::vector<std::pair<std::string, int32_t>> Kinds(Drawing.UnknownFeatureNames.begin(),
                                                     Drawing.UnknownFeatureNames.end());
  if (Kinds.empty()) return {};
  std::stable_sort(Kinds.begin(), Kinds.end(),
                   [](const auto& A, const auto& B) { return A.second > B.second; });
  // A hostile file may name thousands of kinds: the first few say enough.
  constexpr std::size_t Shown = 10;
  QStringList Parts;
  for (std::size_t i = 0; i < Kinds.size() && i < Shown; ++i) {
    const auto& [Name, Count] = Kinds[i];
    Parts << QString::fromLatin1(Name.data(), static_cast<qsizetype>(std::min<std::size_t>(Name.size(), 64))) +
                 QLatin1Char(' ') + QString::number(Count);
  }
  if (Kinds.size() > Shown) Parts << QStringLiteral("ほか %1 種").arg(Kinds.size() - Shown);
  return Parts.join(QStringLiteral(", "));
}

QString SxfCount(int64_t N) { return N > 0 ? QString::number(N) : QString(); }

QString SxfMissingCharacters(const sxf::TDrawing& Drawing) {
  QStringList Chars;
  for (const char32_t C : Drawing.MissingCharacters) Chars << QString::fromUcs4(&C, 1);
  return Chars.join(QLatin1Char(' '));
}

// What one read left behind, for its message.
struct TSxfReadOutcome {
  const sxf::TDrawing& Drawing;
  const TSxfReadState& State;
  int64_t Made = 0;  // entities the read made
};

// Every kind of thing a read does not keep as drawn, in the order the
// message names them: its line, and what fills it in (empty when the read
// kept all of that kind). The merges (TSxfReadState::MergeNotes) follow
// the kinds passed over.
struct TSxfReadLoss {
  const char* const& Template;
  QString (*Argument)(const TSxfReadOutcome&);
};
const TSxfReadLoss SxfReadLosses[] = {
    {SkippedKindsReadText, [](const TSxfReadOutcome& O) { return PassedOverList(O.Drawing); }},
    {SxfBudgetText, [](const TSxfReadOutcome& O) { return O.State.Full() ? QString::number(O.Made) : QString(); }},
    {SxfDeepPlacementsText, [](const TSxfReadOutcome& O) { return SxfCount(O.State.DeepPlacements); }},
    {SxfSizelessPlacementsText, [](const TSxfReadOutcome& O) { return SxfCount(O.State.SizelessPlacements); }},
    {SxfBadFiguresText, [](const TSxfReadOutcome& O) { return SxfCount(O.Drawing.BadOtherFeatures); }},
};
// After the merges.
const TSxfReadLoss SxfTextLosses[] = {
    {LongTextsReadText, [](const TSxfReadOutcome& O) { return SxfCount(O.State.LongTexts); }},
    {SxfBadEscapeText, [](const TSxfReadOutcome& O) { return SxfCount(O.Drawing.BadStringEscapeLine); }},
    {MissingCharactersReadText, [](const TSxfReadOutcome& O) { return SxfMissingCharacters(O.Drawing); }},
};

void AddSxfNotes(const TSxfReadOutcome& Outcome, std::span<const TSxfReadLoss> Losses, QStringList& Notes) {
  for (const TSxfReadLoss& Loss : Losses) {
    if (const QString Argument = Loss.Argument(Outcome); !Argument.isEmpty()) {
      Notes << QString::fromUtf8(Loss.Template).arg(Argument);
    }
  }
}

QStringList SxfReadNotes(const TSxfReadOutcome& Outcome) {
  QStringList Notes;
  AddSxfNotes(Outcome, SxfReadLosses, Notes);
  Notes << Outcome.State.MergeNotes();
  AddSxfNotes(Outcome, SxfTextLosses, Notes);
  return Notes;
}

int64_t SxfEntityTotal(const TMvkWorkData& Doc) {
  int64_t N = 0;
  for (const auto& List : Doc.Lists) N += List->Count();
  return N;
}

}  // namespace

namespace {

int64_t CurveFeatures(const sxf::TDrawing& Drawing) {
  int64_t Features = 0;
  for (const auto& C : Drawing.Curves) Features += static_cast<int64_t>(C.Features.size());
  return Features;
}

}  // namespace

std::vector<const char*> SxfReadLossTexts() {
  std::vector<const char*> Out;
  for (const TSxfReadLoss& Loss : SxfReadLosses) Out.push_back(Loss.Template);
  for (const char* Merge : {SxfMergedLayersText, SxfMergedColoursText, SxfCutLayerNamesText}) Out.push_back(Merge);
  for (const TSxfReadLoss& Loss : SxfTextLosses) Out.push_back(Loss.Template);
  Out.push_back(SxfBadSheetFeaturesText);
  return Out;
}

int64_t SxfReadBudget(const sxf::TDrawing& Drawing, const sxf::TFeatureSource& Features,
                      const TSxfReadContext& Ctx) {
  const int64_t All = CurveFeatures(Drawing) + Features.FigureFeatures + Features.SheetFeatures;
  return std::min(Ctx.MaxEntities, 200'000 + 200 * All);
}

int64_t SxfReadBudget(const sxf::TDrawing& Drawing, const TSxfReadContext& Ctx) {
  return SxfReadBudget(Drawing, sxf::THeldFeatures(Drawing), Ctx);
}

uint8_t SxfSheetPaper(const sxf::TSheet& Sheet) {
  if (Sheet.SizeType >= 0 && Sheet.SizeType <= 4) return static_cast<uint8_t>(Sheet.SizeType);
  static constexpr std::array<int32_t, 9> Long{297, 420, 594, 841, 1189, 1682, 2378, 3364, 4756};
  static constexpr std::array<int32_t, 9> Short{210, 297, 420, 594, 841, 1189, 1682, 2378, 3364};
  static constexpr std::array<uint8_t, 9> Paper{4, 3, 2, 1, 0, 5, 6, 7, 8};
  const int32_t L = std::max(Sheet.Width, Sheet.Height), S = std::min(Sheet.Width, Sheet.Height);
  auto Index = [](const auto& Limits, int32_t V) {
    const auto* It = std::find_if(Limits.begin(), Limits.end(), [V](int32_t Lim) { return Lim >= V; });
    return It == Limits.end() ? 8 : static_cast<int>(It - Limits.begin());
  };
  return Paper[std::max(Index(Long, L), Index(Short, S))];
}

bool ReadSxfBytes(std::string_view Data, bool FeatureComments, TMvkWorkData& Doc,
                  TSxfReadContext& Ctx, QString& Error, uint16_t& Lists) {
  sxf::TDrawing Drawing;
  if (FeatureComments) {
    sxf::TFeatureCommentFile File;
    if (!File.Read(Data, Drawing, Error)) return false;
    Lists = ReadSxfDrawing(Drawing, File, Doc, Ctx);
    return true;
  }
  // The STEP form's drawing is small beside its file: it is held whole.
  if (!sxf::ReadAp202File(Data, Drawing, Error)) return false;
  Lists = ReadSxfDrawing(Drawing, Doc, Ctx);
  return true;
}

uint16_t ReadSxfDrawing(const sxf::TDrawing& Drawing, TMvkWorkData& Doc, TSxfReadContext& Ctx) {
  return ReadSxfDrawing(Drawing, sxf::THeldFeatures(Drawing), Doc, Ctx);
}

uint16_t ReadSxfDrawing(const sxf::TDrawing& Drawing, const sxf::TFeatureSource& Features,
                        TMvkWorkData& Doc, TSxfReadContext& Ctx) {
  if (Ctx.OnGaugeMaxValKnow) Ctx.OnGaugeMaxValKnow(100);
  Progress(Ctx, 5);
  Status(Ctx, QStringLiteral("SXFファイルオープン中"));
  const int64_t Before = SxfEntityTotal(Doc);
  TSxfReadState State(Drawing, Features, Doc);
  State.Room = SxfReadBudget(Drawing, Features, Ctx);
  ReportTables(Ctx);
  int64_t Count = CurveFeatures(Drawing);
  Status(Ctx, QStringLiteral("複合曲線：ﾌｨｰﾁｬ=%1").arg(Count));
  Progress(Ctx, 24);
  Count += Features.FigureFeatures;
  Status(Ctx, QStringLiteral("複合図形：ﾌｨｰﾁｬ=%1").arg(Count));
  Progress(Ctx, 80);

  TSheetReader Sheets(State, Ctx);
  for (std::size_t i = 0; i < Drawing.Sheets.size(); ++i) Sheets.Sheet(i);
  if (State.OwnFile()) Sheets.OwnUnplacedGroupsAtOneToOne();
  // Every length of a group is divided by its scale: a group the file
  // leaves without one is at 1:1.
  for (int32_t& Scale : Doc.GroupScales) {
    if (Scale <= 0) Scale = 100;
  }
  // One box for the whole file rather than one per feature.
  if (Drawing.BadSheetFeatures > 0 && !Ctx.Quiet) mvk::ShowError(QString::fromUtf8(SxfBadSheetFeaturesText));
  Ctx.BoundaryTests = State.Tested;
  Ctx.Message = SxfReadNotes({Drawing, State, SxfEntityTotal(Doc) - Before}).join(QLatin1Char('\n'));
  if (!Ctx.Message.isEmpty() && !Ctx.Quiet) mvk::ShowMessage(Ctx.Message);
  Progress(Ctx, 100);
  Status(Ctx, QString());
  for (int i = 0; i < TMvkWorkData::ListCount; ++i) Doc.KindCounts[i] = Doc.Lists[i]->Count();
  return State.ListsUsed;
}
