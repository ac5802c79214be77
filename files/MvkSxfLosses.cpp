#include "files/MvkSxfLosses.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkTextLayout.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfLosses.h"
#include "files/MvkFieldLosses.h"
#include "files/MvkJwcLosses.h"
#include "files/MvkSxfDimensionForms.h"
#include "files/MvkSxfWriter.h"
#include "platform/Cp932.h"

namespace {

// The kinds in the order they are named.
enum TSxfLoss {
  slDimensionParts,
  slArrowSpread,
  slRadiusCentre,
  slLinearKind,
  slLinearKindByLine,
  slDefinitionPoints,
  slDimensionOption,
  slAngleSecondPoint,
  slTextKind,
  slTextFont,
  slBold,
  slUnderline,
  slFrame,
  slFill,
  slArrows,
  slLineTypes,
  slSubKinds,
  slWholeArcs,
  slZeroTurns,
  slOneSegmentCurves,
  slBlankTexts,
  slStates,
  slWritePlaces,
  slSurveyPoints,
  slPaints,
  slCount
};

const char* const LossTexts[slCount] = {
    "弧長寸法など（線・円弧・矢印・文字として保存されます）",
    "寸法の矢印の開き角（9.5°になります）",
    "半径寸法の中心の記号（点になります）",
    "水平・垂直寸法の区別（平行寸法になります）",
    "寸法線が水平・垂直な寸法の種類（寸法線の向きで水平・垂直寸法になります）",
    "補助線の無い寸法の測った点（.p21では寸法線の端になります）",
    "寸法値の配置の設定（保存されません）",
    "補助線の無い角度寸法の第2点（.p21では保存されません）",
    "文字種（文字ごとの大きさになります）",
    "文字のフォント（ＭＳ ゴシックになります）",
    "文字の太字（保存されません）",
    "文字の下線（保存されません）",
    "文字の枠（保存されません）",
    "文字の背景の塗りつぶし（保存されません）",
    "矢印（折れ線として保存されます）",
    "線種1～9以外の線（実線になります）",
    "図形の種別（ハッチング・図形・記号などの区別、普通の図形になります）",
    "0°から始まらない円・楕円（0°～360°になります）",
    "0°～0°の円・楕円（0°～360°になります）",
    "1本の線分の折れ線（線になります）",
    "空白だけの文字（保存されません）",
    "グループ・レイヤの表示（表示のみは表示に、非表示のグループは表示のグループの非表示レイヤになります）",
    "書込みグループ・レイヤ（グループ0・各グループのレイヤ0になります）",
    "測量点（点・線・円・文字として「測点」レイヤに保存されます）",
    "塗りつぶしの模様・輪郭の線の色・線種・レイヤ・基準点（輪郭の形と塗りの色だけが保存されます）",
};

using TCounts = std::array<int, slCount>;

// A text the file holds: its string as a reader gives it back is not
// blank (FieldText under the form's rule).
bool WrittenText(const TMvkText& T, TSxfForm Form) { return !SxfTextString(Form, T.Text).empty(); }

void CountText(const TMvkText& T, TCounts& N) {
  if (T.GetTextKind() != 0) ++N[slTextKind];
  else if (T.FontName != mvk::Utf8ToCp932("ＭＳ ゴシック")) ++N[slTextFont];
  if ((T.FontStyle & tfBold) != 0) ++N[slBold];
  if ((T.FontStyle & tfUnderline) != 0) ++N[slUnderline];
  if ((T.FontStyle & tfFramed) != 0) ++N[slFrame];
  if (T.FillBack != 0) ++N[slFill];
}

bool WideArrow(const TMvkDot* Mark) {
  const auto* A = dynamic_cast<const TMvkArrow*>(Mark);
  return A && std::fabs(A->HeadSpread - SxfArrowSpread) > 1e-5f;
}

// A dimension written as its parts is named as such, its value with it.
void CountDimension(const TMvkSize& D, TSxfForm Form, TCounts& N, int& ChangedStrings) {
  if (!SxfWritesDimensionFeature(D)) {
    ++N[slDimensionParts];
    return;
  }
  if (WideArrow(D.Mark2.get()) || (D.DimKind != sdkRadius && WideArrow(D.Mark1.get()))) ++N[slArrowSpread];
  if (D.DimKind == sdkRadius && !SxfRadiusOutside(D) &&
      (!D.Mark1 || dynamic_cast<const TMvkArrow*>(D.Mark1.get()))) {
    ++N[slRadiusCentre];
  }
  if (const uint8_t Kind = SxfKindReadBack(D); Kind != D.DimKind) ++N[Kind == sdkAligned ? slLinearKind : slLinearKindByLine];
  if (SxfLosesDefinitionPoints(D)) ++N[slDefinitionPoints];
  if (SxfOptionReadBack(D) != D.DimOption) ++N[slDimensionOption];
  if (D.DimKind == sdkAngle && !D.ExtLine2 && !(D.GetEndPos() == D.GetPos())) ++N[slAngleSecondPoint];
  ChangedStrings += SxfTextString(Form, D.Label->Text) != D.Label->Text ? 1 : 0;
  if (WrittenText(*D.Label, Form)) CountText(*D.Label, N);
}

template <class F>
void EachItem(const TMvkList& List, F Visit) {
  for (int i = 0; i < List.Count(); ++i) {
    if (List.Item(i)->State != stDeleted) Visit(*List.Item(i));
  }
}

// How a whole circle or ellipse reads back otherwise: SXF keeps it a full
// turn from 0, a circle without a tilt. One drawn from another angle (a
// circle's tilt turns its angles) moves its start; one from 0 to 0 its end.
enum class TWholeTurn { Kept, Started, ZeroTurn };
TWholeTurn WholeFigureChange(const TMvkArc& A) {
  if (A.IsOpenArc()) return TWholeTurn::Kept;
  const Extended Turn = A.Flatness == 1.0f ? Extended{A.Tilt} : 0;
  if (std::fabs(std::remainder(Extended{A.StartAngle} + Turn, TwoPi)) >= AngleTolerance) return TWholeTurn::Started;
  return std::fabs(Extended{A.EndAngle} - A.StartAngle - TwoPi) < AngleTolerance ? TWholeTurn::Kept
                                                                                : TWholeTurn::ZeroTurn;
}

// Whether a paint reads back as it is from its colour fill, which holds
// only the outline's shape and the fill colour: a read makes a solid paint
// placed at its first part, whose parts are lines and arcs in pen 1 and
// line type 2 on layer 0 of group 0; a circle's tilt turns its angles,
// and a whole circle or ellipse keeps its angles only from 0 round to a
// full turn or from one angle to the same.
bool PaintPartReadsBack(const TMvkData& Part) {
  if (Part.LineType != 2 || Part.Color != 1 || Part.Layer != 0 || Part.LayerGroup != 0 || Part.SubKind != 0)
    return false;
  if (const auto* A = dynamic_cast<const TMvkArc*>(&Part)) {
    if (A->Reversed != 0 || (A->Flatness == 1.0f && A->Tilt != 0)) return false;
    const bool FromZero = A->StartAngle == 0 && A->EndAngle == static_cast<float>(2 * 3.14159265358979323846);
    return A->IsOpenArc() || FromZero || std::fabs(A->EndAngle - A->StartAngle) < AngleTolerance;
  }
  return dynamic_cast<const TMvkLine*>(&Part) && !dynamic_cast<const TMvkHLine*>(&Part);
}

bool PaintReadsBack(const TMvkPaint& P) {
  if (P.BrushStyle != 0 || P.SubKind != 0 || P.Boundary.empty()) return false;
  const TFPoint At = P.Boundary.front()->GetPos();
  if (!(P.GetPos() == At) || !(P.GetEndPos() == At)) return false;
  return std::all_of(P.Boundary.begin(), P.Boundary.end(), [](const auto& Part) { return PaintPartReadsBack(*Part); });
}

// A state as shown: the write group or layer is shown and pickable.
uint8_t Shown(uint8_t State) { return State == 3 ? 2 : State; }

// A drawing whose groups and layers are neither shown nor hidden by the
// user (all 0 but the write places) has no states to lose.
bool Stateless(const TMvkWorkData& Doc) {
  auto Set = [](uint8_t S) { return S == 1 || S == 2; };
  if (std::any_of(Doc.GroupStates.begin(), Doc.GroupStates.end(), Set)) return false;
  for (const auto& Row : Doc.LayerStates) {
    if (std::any_of(Row.begin(), Row.end(), Set)) return false;
  }
  return true;
}

// The groups and layers whose display a read does not give back. A layer
// of the file is shown or hidden as its flag says; the other layers, and
// every group, come back shown.
int DisplayChanges(const TMvkWorkData& Doc) {
  int N = 0;
  for (int g = 0; g < 16; ++g) {
    const uint8_t Group = Shown(Doc.GroupStates[g]);
    N += Group != 2;
    for (int l = 0; l < 16; ++l) {
      const uint8_t Layer = Shown(Doc.LayerStates[g][l]);
      const uint8_t Back = !SxfWritesLayer(Doc, g, l) || (Group >= 1 && Layer > 0) ? 2 : 0;
      N += Layer != Back;
    }
  }
  return N;
}

// The write group and the groups' write layers a read does not give back:
// it makes group 0 and each group's layer 0 the write places.
int WritePlaceChanges(const TMvkWorkData& Doc) {
  auto WriteIndex = [](const auto& States) {
    const auto It = std::find(States.begin(), States.end(), 3);
    return It == States.end() ? 0 : It - States.begin();
  };
  int N = WriteIndex(Doc.GroupStates) != 0;
  for (const auto& Row : Doc.LayerStates) N += WriteIndex(Row) != 0;
  return N;
}

// Where the layer "測点" goes when the survey group has no free layer:
// another group, whose scale the points then take when it differs.
QString SurveyLayerLine(const TMvkWorkData& Doc) {
  const int Home = Doc.SurveyGroup >= 1 && Doc.SurveyGroup <= 16 ? Doc.SurveyGroup - 1 : 0;
  const TSxfSurveyLayer At = SxfSurveyLayer(Doc);
  if (At.Group == Home) return {};
  // With every layer of the drawing taken, the reader keeps them all and
  // puts the survey points' figures on layer 0 of group 0, unnamed.
  if (At.Group < 0) {
    return QStringLiteral("測量点の「測点」レイヤ（256レイヤがすべて使われているため、読み込むと") +
           LossGroupName(0) + QStringLiteral("のレイヤ0に入ります）");
  }
  const QString Why = LossGroupName(Home) + QStringLiteral("の16レイヤがすべて使われているため");
  QString Where = LossGroupName(At.Group);
  if (Doc.GroupScales[At.Group] != Doc.GroupScales[Home]) {
    Where += QStringLiteral("（縮尺 ") + LossScaleText(Doc.GroupScales[At.Group]) + QStringLiteral("）");
  }
  return QStringLiteral("測量点の「測点」レイヤ（") + Why + QStringLiteral("、") + Where + QStringLiteral("に入ります）");
}

}  // namespace

QStringList SxfLossLines(const TMvkWorkData& Doc, TSxfForm Form) {
  TCounts N{};
  const TTextField Field = SxfStringField(Form);
  // No memo: it is named as not saved.
  TFieldChanges Strings = NameChanges(Doc, Field);
  EachItem(*Doc.Lists[lkSizes], [&](const TMvkData& E) {
    CountDimension(static_cast<const TMvkSize&>(E), Form, N, Strings.Entities);
  });
  EachItem(*Doc.Lists[lkTexts], [&](const TMvkData& E) {
    const auto& T = static_cast<const TMvkText&>(E);
    const std::string Written = SxfTextString(Form, T.Text);
    if (Written.empty()) {
      ++N[slBlankTexts];
      return;
    }
    Strings.Entities += Written != T.Text ? 1 : 0;
    CountText(T, N);
  });
  EachItem(*Doc.Lists[lkCurves], [&](const TMvkData& E) {
    N[slOneSegmentCurves] += static_cast<const TMvkCurve&>(E).Count() == 1 ? 1 : 0;
  });
  EachItem(*Doc.Lists[lkDots], [&](const TMvkData& E) {
    N[slArrows] += dynamic_cast<const TMvkArrow*>(&E) ? 1 : 0;
  });
  EachItem(*Doc.Lists[lkArcs], [&](const TMvkData& E) {
    const TWholeTurn Change = WholeFigureChange(static_cast<const TMvkArc&>(E));
    N[slWholeArcs] += Change == TWholeTurn::Started ? 1 : 0;
    N[slZeroTurns] += Change == TWholeTurn::ZeroTurn ? 1 : 0;
  });
  for (int List : {lkLines, lkCurves, lkArcs}) {
    EachItem(*Doc.Lists[List], [&](const TMvkData& E) { N[slLineTypes] += E.LineType < 1 || E.LineType > 9; });
  }
  // Arrows, sun-shadow lines, polylines of one segment, blank texts and
  // the dimensions written as their parts are named as such.
  for (int List : {lkDots, lkLines, lkCurves, lkArcs, lkTexts, lkSizes}) {
    EachItem(*Doc.Lists[List], [&](const TMvkData& E) {
      const auto* Size = dynamic_cast<const TMvkSize*>(&E);
      const auto* Curve = dynamic_cast<const TMvkCurve*>(&E);
      const auto* Text = dynamic_cast<const TMvkText*>(&E);
      N[slSubKinds] += E.SubKind != skOrdinary && !dynamic_cast<const TMvkArrow*>(&E) &&
                       !dynamic_cast<const TMvkHLine*>(&E) && (!Size || SxfWritesDimensionFeature(*Size)) &&
                       !(Curve && Curve->Count() == 1) && !(Text && !WrittenText(*Text, Form));
    });
  }
  EachItem(*Doc.Lists[lkPaints], [&](const TMvkData& E) { N[slPaints] += !PaintReadsBack(static_cast<const TMvkPaint&>(E)); });
  if (!Stateless(Doc)) {
    N[slStates] = DisplayChanges(Doc);
    N[slWritePlaces] = WritePlaceChanges(Doc);
  }
  N[slSurveyPoints] = SxfWrittenSurveyPoints(Doc);
  // The feature-comment form keeps what the STEP form cannot.
  if (Form == TSxfForm::FeatureComment) N[slDefinitionPoints] = N[slAngleSecondPoint] = 0;
  QStringList Lines;
  for (int k = 0; k < slCount; ++k) {
    if (N[k] == 0) continue;
    Lines << LossLine(LossTexts[k], N[k]);
  }
  if (N[slSurveyPoints] > 0) {
    if (const QString Moved = SurveyLayerLine(Doc); !Moved.isEmpty()) Lines << Moved;
  }
  // An SXF file has no place for them.
  if (!Doc.DrawingMemo.empty()) Lines << LossLine("図面のメモ（保存されません）", 1);
  Lines << LostLayerPatternLines(Doc);
  Lines << FieldChangeLines(Strings);
  return Lines;
}

QStringList SxfSaveLossLines(const TMvkWorkData& Doc, TSxfForm Form) {
  QStringList Lines = ExchangeKindLossLines(Doc, false, SxfWrittenSurveyPoints(Doc));
  // A sun-shadow line is written as a line: its heights have no place.
  int SunLines = 0;
  EachItem(*Doc.Lists[lkLines], [&](const TMvkData& E) { SunLines += dynamic_cast<const TMvkHLine*>(&E) != nullptr; });
  if (SunLines > 0) Lines << JwcLossText({TJwcLossKind::SunLines, SunLines});
  Lines << SxfLossLines(Doc, Form);
  return Lines;
}
