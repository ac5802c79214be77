#pragma once
// What the string door (FieldText) changes when a document is saved: the
// lines of the save's box that name it, each counting what holds a changed
// string, and the counts of the names every format writes.
//
//   TFieldChanges N = NameChanges(Doc, TTextField::JwcField);
//   N.Entities = ...;  // the texts, dimensions and survey points the format writes
//   N.Memo = ...;
//   Lines << FieldChangeLines(N);

#include <QStringList>
#include <cstddef>
#include <string>

#include "files/MvkFieldText.h"

class TMvkWorkData;

struct TFieldChanges {
  int Entities = 0;  // texts, dimensions (their values), survey points and parcels (names, labels)
  int Layers = 0;    // layer names
  int Groups = 0;    // group names
  int Memo = 0;      // the drawing's memo
  int Captions = 0;  // captions of registered layer-state patterns
};

// The layer names and group names that Field changes (each format keeps
// them in fields of LayerNameFieldBytes and GroupNameFieldBytes).
TFieldChanges NameChanges(const TMvkWorkData& Doc, TTextField Field);

// One line for each count that is not 0, e.g.
// "レイヤ名に含まれる不正なバイト・書けない文字・長すぎる部分（除くか置き換えて保存されます）：2個".
QStringList FieldChangeLines(const TFieldChanges& N);
enum class TFieldHolder { Entities, Layers, Groups, Memo, Captions };
QString FieldChangeLine(TFieldHolder Holder, int Count);

// The registered layer-state patterns (those with a caption), for a
// format that has no place for them: "登録されたレイヤ状態（保存されません）：N個".
int RegisteredLayerPatterns(const TMvkWorkData& Doc);
QString LostLayerPatternsLine(int Count);
QStringList LostLayerPatternLines(const TMvkWorkData& Doc);
