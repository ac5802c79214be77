#pragma once
// The names of what a reader put together or cut, as its notes to the user
// list them: "A, B, C" of the first ten, then how many more there are, so
// that a hostile file of thousands of names still gives a short line.
//
//   Notes << QStringLiteral("... %1 をレイヤ 0 にまとめました").arg(MergeList(Names));

#include <QString>
#include <QStringList>

QString MergeList(const QStringList& Items);
