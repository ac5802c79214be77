/*
 * Turns counts of what a save would alter or drop into message lines. NameChanges compares each
 * name with what the field would keep, the caller fills in the other counts, and FieldChangeLines
 * sends the nonzero ones through FieldChangeLine to LossLine. Registered layer patterns take a
 * separate path because they are lost whole, not altered.
 */
#include "files/MvkFieldLosses.h"

#include <utility>

#include "core/MvkWorkData.h"
#include "files/MvkJwcLosses.h"

namespace {

constexpr const char* Changed = "に含まれる不正なバイト・書けない文字・長すぎる部分（除くか置き換えて保存されます）";
// In the order of TFieldHolder.
constexpr const char* Holders[] = {"文字・寸法値・測量点の文字列", "レイヤ名", "グループ名", "図面のメモ",
                                   "登録されたレイヤ状態の名前"};

}  // namespace

QString FieldChangeLine(TFieldHolder Holder, int Count) {
  // The enumerator is the index into Holders, so a new holder needs its text at the same position
  // there.
  return LossLine((std::string(Holders[static_cast<int>(Holder)]) + Changed).c_str(), Count);
}

TFieldChanges NameChanges(const TMvkWorkData& Doc, TTextField Field) {
  TFieldChanges N;
  for (int g = 0; g < 16; ++g) {
    N.Groups += FieldChanges(Field, Doc.GroupNames[g], GroupNameFieldBytes) ? 1 : 0;
    // A name counts once however many of its characters change, so Layers reaches at most 16 * 16
    // = 256.
    for (int l = 0; l < 16; ++l) N.Layers += FieldChanges(Field, Doc.LayerNames[g][l], LayerNameFieldBytes) ? 1 : 0;
  }
  return N;
}

QStringList FieldChangeLines(const TFieldChanges& N) {
  QStringList Lines;
  // The order here is the order of the lines.
  const std::pair<TFieldHolder, int> Counts[] = {{TFieldHolder::Entities, N.Entities},
                                                 {TFieldHolder::Layers, N.Layers},
                                                 {TFieldHolder::Groups, N.Groups},
                                                 {TFieldHolder::Memo, N.Memo},
                                                 {TFieldHolder::Captions, N.Captions}};
  for (const auto& [Holder, Count] : Counts) {
    if (Count > 0) Lines << FieldChangeLine(Holder, Count);
  }
  return Lines;
}

int RegisteredLayerPatterns(const TMvkWorkData& Doc) {
  int N = 0;
  for (const TLayerPattern& P : Doc.LayerPatterns) N += P.Caption.empty() ? 0 : 1;
  return N;
}

QString LostLayerPatternsLine(int Count) { return LossLine("登録されたレイヤ状態（保存されません）", Count); }

QStringList LostLayerPatternLines(const TMvkWorkData& Doc) {
  const int N = RegisteredLayerPatterns(Doc);
  if (N == 0) return {};
  return {LostLayerPatternsLine(N)};
}
