/*
 * Carries changed text kinds over to the texts and dimension labels that exist already.
 * ApplyTextKindChanges and ReplaceDimensionTexts walk a list, report each item they are about to
 * change through Log and return how many there were. Both use ReplaceText to give a text its new
 * size while its base point stays where it was.
 */
#include "mainwindow/dialogs/SettingsTextKinds.h"

#include <cmath>

#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "mainwindow/dialogs/SettingsDlg.h"

void ReplaceText(TMvkText& Text, int OldHeight, const TCharSet& Kind) {
  // Fractions of the length and the height at which base point 0..9 lies
  // from the bottom-left corner of the text's box.
  static constexpr double Along[10] = {0, 0, 0.5, 1, 1, 1, 0.5, 0, 0, 0.5};
  static constexpr double Across[10] = {0, 0, 0, 0, 0.5, 1, 1, 1, 0.5, 0.5};
  // An anchor above 9 would run past the tables and is taken as 1, the bottom-left corner.
  const int A = Text.Anchor <= 9 ? Text.Anchor : 1;
  TFPoint P = Text.GetPos();
  TFPoint E = P;
  Text.GetEndPos(E);
  const double Length = std::hypot(E.X - P.X, E.Y - P.Y);
  const double H = OldHeight / 10.0;
  const double C = std::cos(Text.Angle);
  const double S = std::sin(Text.Angle);
  // The offset is turned by the text's angle. For anchor 5, length 40 and OldHeight 50 (5.0) the
  // base lies at +40, +5 from the corner at angle 0, and at -5, +40 at a quarter turn. It is
  // measured before the calls below alter the text.
  const TFPoint Base{static_cast<float>(P.X + Along[A] * Length * C - Across[A] * H * S),
                     static_cast<float>(P.Y + Along[A] * Length * S + Across[A] * H * C)};
  Text.SetPos(Base);
  Text.SetAnchor(static_cast<uint8_t>(A), Kind.Width, Kind.Spacing, Kind.Height);
}

int ApplyTextKindChanges(TMvkList& Texts, const std::array<TCharSet, 13>& Old, const std::array<TCharSet, 13>& New,
                         const TTextKindChanges& Changes, bool ChangeExisting, const TLogTextChange& Log) {
  int Changed = 0;
  for (int i = 0; i < Texts.Count(); ++i) {
    auto* Text = dynamic_cast<TMvkText*>(Texts.Item(i));
    if (Text == nullptr) continue;
    const int K = Text->GetTextKind();
    if (K < 1 || K > 10) continue;
    const auto k = static_cast<std::size_t>(K);
    if (!Changes.Size[k] && !Changes.Color[k]) continue;
    // Called before the text is touched, so a callback that records it still sees the old state.
    Log(*Text);
    ++Changed;
    // The colour follows the kind even when the text is about to be cut loose from it below.
    if (Changes.Color[k]) Text->Color = New[k].Color;
    if (!Changes.Size[k]) continue;
    if (ChangeExisting) {
      ReplaceText(*Text, Old[k].Height, New[k]);
    } else {
      // The text keeps its look as a text of its own.
      Text->SetTextKind(0);
      Text->SetAttr(2, Old[k].Height);
      Text->SetAttr(3, Old[k].Width);
      Text->SetAttr(4, Old[k].Spacing);
      Text->SetFontName(Old[k].FontName);
    }
  }
  return Changed;
}

int ReplaceDimensionTexts(TMvkList& Dims, int OldHeight, const TCharSet& Kind,
                          const std::function<void(TMvkData& Dim)>& Log) {
  constexpr uint8_t kDimensionKind = 11;
  int Changed = 0;
  for (int i = 0; i < Dims.Count(); ++i) {
    auto* Dim = dynamic_cast<TMvkSize*>(Dims.Item(i));
    if (Dim == nullptr || !Dim->Label) continue;
    TMvkText& Label = *Dim->Label;
    Log(*Dim);
    ++Changed;
    // Read before the kind is set: a label already of kind 11 stands at the kind's old height,
    // another at its own CharHeight.
    const int Height = Label.GetTextKind() == kDimensionKind ? OldHeight : Label.CharHeight;
    Label.SetTextKind(kDimensionKind);
    ReplaceText(Label, Height, Kind);
  }
  return Changed;
}
