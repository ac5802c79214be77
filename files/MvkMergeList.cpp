/*
 * Joins at most ten names; twelve items end with the count 2.
 */
#include "files/MvkMergeList.h"

QString MergeList(const QStringList& Items) {
  constexpr qsizetype Shown = 10;
  QString Out = Items.mid(0, Shown).join(QStringLiteral(", "));
  if (Items.size() > Shown) Out += QStringLiteral(" ほか %1 件").arg(Items.size() - Shown);
  return Out;
}
