/*
 * Counts what a document holds that a Jw_cad file cannot keep, and words the counts for the user.
 * ListJwcLosses goes through the document's lists with CountIf and small tests, and Add keeps the
 * kinds that occur. Some tests leave out entities that have a kind of loss of their own, but a
 * text can count under several kinds. JwcLossText turns one entry into a line, and JwcLossQuestion
 * joins the lines into the question.
 */
#include "files/MvkJwcLosses.h"

#include <QStringList>
#include <algorithm>

#include "core/GroupScale.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkFieldLosses.h"
#include "files/MvkJwcDecode.h"
#include "files/MvkJwcDocRecords.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkJwcRecords.h"
#include "files/MvkJwcText.h"

namespace {

using TKept = std::function<bool(const TMvkData&)>;

// dynamic_cast lets derived classes through: T = TMvkLine also finds TMvkHLine objects, and T =
// TMvkDot also finds TMvkArrow objects. A test that wants the plain class must rule the derived
// one out itself. An empty Kept lets every entity pass.
template <class T, class F>
int CountIf(const TMvkList& List, const TKept& Kept, F Test) {
  int N = 0;
  for (int i = 0; i < List.Count(); ++i) {
    const auto* D = dynamic_cast<const T*>(List.Item(i));
    if (D && (!Kept || Kept(*D)) && Test(*D)) ++N;
  }
  return N;
}

// A text whose size or font the file cannot keep: only the ten kinds are
// stored.
bool HasOwnSize(const TMvkText& T) {
  // Kinds 1 to 10 have a place in the file; 0 and 11 upwards count as a loss.
  const uint8_t Kind = T.GetTextKind();
  return Kind == 0 || Kind > JwcTextKinds;
}

// Bold, italic, underline, frame and filled box: a text record has none.
bool HasOwnLook(const TMvkText& T) { return T.FontStyle != 0 || T.FillBack != 0; }

// A reader gives a text the pen of the kind it is written with.
bool HasOwnPen(const TMvkWorkData& Doc, const TMvkText& T) {
  // JwcTextKindOf gives 1..10, which indexes CharSets directly. A text with its own size is
  // compared with the nearest kind, so it can count here and under TextFonts.
  return T.Color != Doc.CharSets[JwcTextKindOf(Doc, T)].Color;
}

// Anchors 0 and 1 count as no loss, 2 to 9 do, and a value above 9 is passed over.
bool HasOwnAnchor(const TMvkText& T) { return T.Anchor > 1 && T.Anchor <= 9; }

// The texts for which Test holds. A dimension's value is named with its
// dimension, written as its parts.
template <class F>
int CountTexts(const TMvkWorkData& Doc, const TKept& Kept, F Test) {
  return CountIf<TMvkText>(*Doc.Lists[lkTexts], Kept, Test);
}

// The entities whose sub-kind a record cannot hold: only a line or arc
// record has a flag for hatching; arrows, dimensions, sun-shadow lines,
// polylines of one segment and the points of pen 0 (left out) are named as
// such.
int LostSubKinds(const TMvkWorkData& Doc, const TKept& Kept) {
  // Marked takes each sub-kind but the ordinary one, BeyondHatching only those ordered after
  // skHatching, so the order of that enumeration matters here.
  const auto Marked = [](const TMvkData& D) { return D.SubKind != skOrdinary; };
  const auto BeyondHatching = [](const TMvkData& D) { return D.SubKind > skHatching; };
  const auto PlainBeyondHatching = [&](const TMvkLine& L) { return BeyondHatching(L) && !dynamic_cast<const TMvkHLine*>(&L); };
  return CountIf<TMvkLine>(*Doc.Lists[lkLines], Kept, PlainBeyondHatching) +
         CountIf<TMvkArc>(*Doc.Lists[lkArcs], Kept, BeyondHatching) +
         CountIf<TMvkCurve>(*Doc.Lists[lkCurves], Kept,
                            [&](const TMvkCurve& C) { return Marked(C) && C.Count() != 1; }) +
         CountIf<TMvkText>(*Doc.Lists[lkTexts], Kept, Marked) +
         CountIf<TMvkDot>(*Doc.Lists[lkDots], Kept,
                          [&](const TMvkDot& D) { return Marked(D) && !dynamic_cast<const TMvkArrow*>(&D) && D.Color != 0; });
}

void Add(std::vector<TJwcLoss>& Losses, TJwcLossKind Kind, int Count) {
  // A count below zero is dropped too, which the auxiliary points rely on: 40 of them give 40 -
  // 100 = -60 and no entry, 130 give 30.
  if (Count > 0) Losses.push_back({Kind, Count});
}

}  // namespace

// The Add calls stand in the order of TJwcLossKind, which the result promises; a new kind needs
// its call at the matching place as well as a case in JwcLossText.
std::vector<TJwcLoss> ListJwcLosses(const TMvkWorkData& Doc, const TKept& Kept) {
  std::vector<TJwcLoss> Losses;
  const auto Any = [](const auto&) { return true; };
  const auto Count = [&](int List) { return CountIf<TMvkData>(*Doc.Lists[List], Kept, Any); };
  Add(Losses, TJwcLossKind::Paints, Count(lkPaints));
  Add(Losses, TJwcLossKind::Pictures, Count(lkImages));
  Add(Losses, TJwcLossKind::OleObjects, Count(lkObjects));
  int Survey = 0;
  for (const auto& P : Doc.SurveyPoints) Survey += P && (!Kept || Kept(*P)) ? 1 : 0;
  Add(Losses, TJwcLossKind::SurveyPoints, Survey);
  // Kept has no say over parcels, nor over the group scales, layer patterns, names and memo below:
  // they count in full.
  Add(Losses, TJwcLossKind::Parcels, static_cast<int>(Doc.Parcels.size()));
  Add(Losses, TJwcLossKind::AuxPointsOver, Count(lkAuxPoints) - JwcMaxAuxPoints);
  Add(Losses, TJwcLossKind::TextFonts, CountTexts(Doc, Kept, HasOwnSize));
  Add(Losses, TJwcLossKind::TextLooks, CountTexts(Doc, Kept, HasOwnLook));
  Add(Losses, TJwcLossKind::TextColours,
      CountTexts(Doc, Kept, [&](const TMvkText& T) { return HasOwnPen(Doc, T); }));
  Add(Losses, TJwcLossKind::TextAnchors, CountTexts(Doc, Kept, HasOwnAnchor));
  Add(Losses, TJwcLossKind::Arrows, CountIf<TMvkArrow>(*Doc.Lists[lkDots], Kept, Any));
  Add(Losses, TJwcLossKind::PenZeroPoints, CountIf<TMvkDot>(*Doc.Lists[lkDots], Kept, [](const TMvkDot& D) {
        return D.Color == 0 && !dynamic_cast<const TMvkArrow*>(&D);
      }));
  Add(Losses, TJwcLossKind::Dimensions, Count(lkSizes));
  Add(Losses, TJwcLossKind::SubKinds, LostSubKinds(Doc, Kept));
  Add(Losses, TJwcLossKind::ZeroTurns, CountIf<TMvkArc>(*Doc.Lists[lkArcs], Kept, JwcArcReadsAsFullTurn));
  Add(Losses, TJwcLossKind::SunLines, CountIf<TMvkHLine>(*Doc.Lists[lkLines], Kept, Any));
  Add(Losses, TJwcLossKind::FlatEllipses, CountIf<TMvkArc>(*Doc.Lists[lkArcs], Kept, JwcArcTakesOtherAxis));
  Add(Losses, TJwcLossKind::OneSegmentCurves,
      CountIf<TMvkCurve>(*Doc.Lists[lkCurves], Kept, [](const TMvkCurve& C) { return C.Count() == 1; }));
  // Counts groups, not different scales: two groups with the same unkept scale give 2. A single
  // has 24 significant bits, so from 131072 (2 to the 17th) its steps are 1/64, wider than a
  // hundredth.
  Add(Losses, TJwcLossKind::GroupScales,
      static_cast<int>(std::count_if(Doc.GroupScales.begin(), Doc.GroupScales.end(),
                                     // A scale of 0 or below is none: 1:1 as read and as written.
                                     [](int32_t S) { return S >= 1 && !JwcKeepsScale(S); })));
  Add(Losses, TJwcLossKind::LayerPatterns, RegisteredLayerPatterns(Doc));
  const TFieldChanges Names = NameChanges(Doc, TTextField::JwcField);
  // A text counts once however many of its characters change, because the whole string is compared
  // with what the field gives back.
  Add(Losses, TJwcLossKind::TextStrings,
      CountTexts(Doc, Kept, [](const TMvkText& T) { return JwcFieldOf(T.Text) != T.Text; }));
  Add(Losses, TJwcLossKind::LayerNames, Names.Layers);
  Add(Losses, TJwcLossKind::GroupNames, Names.Groups);
  Add(Losses, TJwcLossKind::Memo, JwcMemoOf(Doc.DrawingMemo) != Doc.DrawingMemo ? 1 : 0);
  return Losses;
}

QString LossLine(const char* What, int Count) {
  return QString::fromUtf8(What) + QStringLiteral("：") + QString::number(Count) + QStringLiteral("個");
}

// Groups are numbered in hexadecimal, so 9 gives "グループ9" and 10 gives "グループA".
QString LossGroupName(int Group) { return QStringLiteral("グループ") + QString::number(Group, 16).toUpper(); }

QString LossScaleText(int32_t Hundreds) { return QStringLiteral("1/") + GroupScaleText(Hundreds); }

// The cases that set What go on to LossLine, which adds the count. The last five return a finished
// line instead, so the count is not added twice.
QString JwcLossText(const TJwcLoss& Loss) {
  const char* What = "";
  switch (Loss.Kind) {
    case TJwcLossKind::Paints: What = "塗りつぶし（保存されません）"; break;
    case TJwcLossKind::Pictures: What = "画像（保存されません）"; break;
    case TJwcLossKind::OleObjects: What = "OLEオブジェクト（保存されません）"; break;
    case TJwcLossKind::SurveyPoints: What = "測量点（保存されません）"; break;
    case TJwcLossKind::Parcels: What = "画地（保存されません）"; break;
    case TJwcLossKind::AuxPointsOver: What = "100個を超える補助点（保存されません）"; break;
    case TJwcLossKind::TextFonts:
      What = "文字ごとの大きさ・フォント（近い文字種になります）";
      break;
    case TJwcLossKind::TextLooks: What = "文字の太字・斜体・下線・枠・背景の塗りつぶし（保存されません）"; break;
    case TJwcLossKind::TextColours: What = "文字の色（文字種の色になります）"; break;
    case TJwcLossKind::TextAnchors: What = "文字の基点（位置はそのままで、基点は左下になります）"; break;
    case TJwcLossKind::Arrows: What = "矢印（線として保存されます）"; break;
    case TJwcLossKind::PenZeroPoints: What = "色0の点（保存されません）"; break;
    case TJwcLossKind::Dimensions: What = "寸法（線・円弧・点・文字として保存されます）"; break;
    case TJwcLossKind::SubKinds: What = "ハッチング・図形・シンボルの区分（保存されません）"; break;
    case TJwcLossKind::ZeroTurns: What = "0°～0°の円・楕円（0°～360°になります）"; break;
    case TJwcLossKind::SunLines: What = "日影の線の端の高さ（普通の線になります）"; break;
    case TJwcLossKind::FlatEllipses:
      What = "楕円比率が3.2767を超える楕円（同じ形で、もう一方の軸を基準にした楕円になります）";
      break;
    case TJwcLossKind::OneSegmentCurves: What = "1本の線分の折れ線（線になります）"; break;
    case TJwcLossKind::GroupScales: What = "グループの縮尺（百分の一まで保存できない縮尺は近い縮尺になります）"; break;
    case TJwcLossKind::LayerPatterns: return LostLayerPatternsLine(Loss.Count);
    case TJwcLossKind::TextStrings: return FieldChangeLine(TFieldHolder::Entities, Loss.Count);
    case TJwcLossKind::LayerNames: return FieldChangeLine(TFieldHolder::Layers, Loss.Count);
    case TJwcLossKind::GroupNames: return FieldChangeLine(TFieldHolder::Groups, Loss.Count);
    case TJwcLossKind::Memo: return FieldChangeLine(TFieldHolder::Memo, Loss.Count);
  }
  return LossLine(What, Loss.Count);
}

// An empty list would still give the opening and the closing line, so the caller tests for an
// empty list first.
QString JwcLossQuestion(const std::vector<TJwcLoss>& Losses) {
  QStringList Lines;
  Lines << QStringLiteral("Jw_cad形式では次のデータを保存できません。");
  for (const TJwcLoss& L : Losses) Lines << JwcLossText(L);
  Lines << QStringLiteral("このまま保存しますか？");
  return Lines.join(QLatin1Char('\n'));
}
