#include "files/MvkDxfLosses.h"

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkFieldLosses.h"
#include "files/MvkJwcLosses.h"

namespace {

// TMvkText::FontStyle: bold, italic and the framed box (the underline is
// written).
constexpr uint8_t UnwrittenStyles = 1 | 2 | 8;

using TKept = std::function<bool(const TMvkData&)>;

// Whether the file holds entities of Group.
bool GroupHasData(const TMvkWorkData& Doc, int Group, const TDxfWriteOptions& Options) {
  for (int l = 0; l < 16; ++l) {
    if ((Doc.LayerHasData(Group, l) || Doc.Lists[lkSizes]->LayerCount(Group, l) > 0) &&
        DxfWritesBucket(Doc, Group, l, Options))
      return true;
  }
  return false;
}

// The groups with data drawn at another scale than the active group's, at
// whose scale the file is written: other programs see them at another size.
QString GroupScaleLine(const TMvkWorkData& Doc, const TDxfWriteOptions& Options) {
  const int Active = Doc.ActiveGroup();
  QStringList Groups;
  for (int g = 0; g < 16; ++g) {
    if (Doc.GroupScales[g] != Doc.GroupScales[Active] && GroupHasData(Doc, g, Options))
      Groups << LossGroupName(g) + QStringLiteral("（") + LossScaleText(Doc.GroupScales[g]) + QStringLiteral("）");
  }
  if (Groups.isEmpty()) return {};
  return QStringLiteral("縮尺の違うグループ（現グループの縮尺 ") + LossScaleText(Doc.GroupScales[Active]) +
         QStringLiteral(" で書き出され、他のCADでは大きさが変わります）：") + Groups.join(QStringLiteral("、"));
}

int SpacingOf(const TMvkWorkData& Doc, const TMvkText& T) {
  const uint8_t Kind = T.GetTextKind();
  if (Kind == 0) return T.CharSpacing;
  return Kind < Doc.CharSets.size() ? Doc.CharSets[Kind].Spacing : 0;
}

// The looks of texts that a DXF text cannot show.
void TextLines(const TMvkWorkData& Doc, const TKept& Kept, QStringList& Lines) {
  int Spaced = 0, Filled = 0, Styled = 0, Labels = 0;
  const TMvkList& Texts = *Doc.Lists[lkTexts];
  for (int i = 0; i < Texts.Count(); ++i) {
    const auto* T = dynamic_cast<const TMvkText*>(Texts.Item(i));
    if (!T || !Kept(*T)) continue;
    Spaced += SpacingOf(Doc, *T) != 0 ? 1 : 0;
    Filled += T->FillBack != 0 ? 1 : 0;
    Styled += (T->FontStyle & UnwrittenStyles) != 0 ? 1 : 0;
    Labels += dynamic_cast<const TMvkHeight*>(T) ? 1 : 0;
  }
  if (Spaced > 0) Lines << LossLine("文字間隔（他のCADでは間隔なしで表示されます）", Spaced);
  if (Filled > 0) Lines << LossLine("文字の背景の塗りつぶし（他のCADでは塗られません）", Filled);
  if (Styled > 0) Lines << LossLine("文字の太字・斜体・枠（他のCADでは表示されません）", Styled);
  if (Labels > 0) Lines << LossLine("標高ラベルの標高点（他のCADでは文字だけになります）", Labels);
}

// Pen 0 is no DXF colour (0 means BYBLOCK): points, lines and arcs of it
// are written in colour 7. Texts keep their pen in this program's data.
int PenZeroFigures(const TMvkWorkData& Doc, const TKept& Kept) {
  int N = 0;
  for (int List : {lkDots, lkLines, lkCurves, lkArcs}) {
    const TMvkList& L = *Doc.Lists[List];
    for (int i = 0; i < L.Count(); ++i) N += L.Item(i)->Color == 0 && Kept(*L.Item(i)) ? 1 : 0;
  }
  return N;
}

// A whole circle is written as a CIRCLE, which has no angles: it reads back
// from 0 to a full turn. Its tilt turns its angles.
int TurnedCircles(const TMvkWorkData& Doc, const TKept& Kept) {
  const auto Near = [](Extended A, Extended B) { return std::fabs(A - B) < AngleTolerance; };
  int N = 0;
  const TMvkList& Arcs = *Doc.Lists[lkArcs];
  for (int i = 0; i < Arcs.Count(); ++i) {
    const auto* A = dynamic_cast<const TMvkArc*>(Arcs.Item(i));
    if (!A || A->Flatness != 1.0f || A->IsOpenArc() || !Kept(*A)) continue;
    const Extended Start = std::remainder(Extended{A->StartAngle} + A->Tilt, TwoPi);
    N += Near(Start, 0) && Near(Extended{A->EndAngle} - A->StartAngle, TwoPi) ? 0 : 1;
  }
  return N;
}

// The texts (their strings and fonts), names, memo and captions that the
// door changes. A dimension's value is named with its dimension.
TFieldChanges DxfFieldChanges(const TMvkWorkData& Doc, const TKept& Kept) {
  TFieldChanges N = NameChanges(Doc, TTextField::DxfValue);
  const TMvkList& Texts = *Doc.Lists[lkTexts];
  for (int i = 0; i < Texts.Count(); ++i) {
    const auto* T = dynamic_cast<const TMvkText*>(Texts.Item(i));
    if (!T || !Kept(*T)) continue;
    N.Entities += FieldChanges(TTextField::DxfText, T->Text) ||
                  FieldChanges(TTextField::DxfValue, T->FontName, DxfFontNameBytes);
  }
  N.Memo = FieldChanges(TTextField::DxfValue, Doc.DrawingMemo, MemoFieldBytes);
  for (const TLayerPattern& P : Doc.LayerPatterns) {
    N.Captions += !P.Caption.empty() && FieldChanges(TTextField::DxfValue, P.Caption, DxfCaptionBytes);
  }
  return N;
}

}  // namespace

QStringList ExchangeKindLossLines(const TMvkWorkData& Doc, bool PaintsAndDimensions, int SurveyPointsWritten,
                                  const TKept& Kept) {
  QStringList Lines;
  // Among the kinds the Jw_cad save names.
  for (TJwcLoss Loss : ListJwcLosses(Doc, Kept)) {
    switch (Loss.Kind) {
      case TJwcLossKind::Paints:
      case TJwcLossKind::Dimensions:
        if (PaintsAndDimensions) Lines << JwcLossText(Loss);
        break;
      case TJwcLossKind::SurveyPoints:
        Loss.Count -= SurveyPointsWritten;
        if (Loss.Count > 0) Lines << JwcLossText(Loss);
        break;
      case TJwcLossKind::Pictures:
      case TJwcLossKind::OleObjects:
      case TJwcLossKind::Parcels:
        Lines << JwcLossText(Loss);
        break;
      case TJwcLossKind::AuxPointsOver:
      case TJwcLossKind::TextFonts:
      case TJwcLossKind::TextLooks:
      case TJwcLossKind::TextColours:
      case TJwcLossKind::TextAnchors:
      case TJwcLossKind::Arrows:
      case TJwcLossKind::PenZeroPoints:
      case TJwcLossKind::SubKinds:
      case TJwcLossKind::ZeroTurns:
      case TJwcLossKind::SunLines:
      case TJwcLossKind::FlatEllipses:
      case TJwcLossKind::OneSegmentCurves:
      case TJwcLossKind::GroupScales:
      case TJwcLossKind::LayerPatterns:
      case TJwcLossKind::TextStrings:
      case TJwcLossKind::LayerNames:
      case TJwcLossKind::GroupNames:
      case TJwcLossKind::Memo:
        break;
    }
  }
  int Aux = 0;
  const TMvkList& AuxPoints = *Doc.Lists[lkAuxPoints];
  for (int i = 0; i < AuxPoints.Count(); ++i) Aux += !Kept || Kept(*AuxPoints.Item(i)) ? 1 : 0;
  if (Aux > 0) Lines << LossLine("補助点（保存されません）", Aux);
  return Lines;
}

QStringList DxfLossLines(const TMvkWorkData& Doc, const TDxfWriteOptions& Options) {
  const TKept Kept = [&](const TMvkData& D) { return DxfWritesEntity(Doc, D, Options); };
  QStringList Lines = ExchangeKindLossLines(Doc, true, 0, Kept);
  if (const int Pen0 = PenZeroFigures(Doc, Kept); Pen0 > 0) Lines << LossLine("色0の点・線・円弧（色7になります）", Pen0);
  if (const QString Scales = GroupScaleLine(Doc, Options); !Scales.isEmpty()) Lines << Scales;
  if (const int Turned = TurnedCircles(Doc, Kept); Turned > 0)
    Lines << LossLine("0°～360°でない円（0°～360°になります）", Turned);
  TextLines(Doc, Kept, Lines);
  Lines << FieldChangeLines(DxfFieldChanges(Doc, Kept));
  return Lines;
}
