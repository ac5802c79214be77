/*
 * Lists what a DXF or SXF export would leave out of a drawing, and turns such lines into the
 * Japanese question whether to save anyway.
 */
#include "mainwindow/MvkSaveLosses.h"

#include "core/MvkWorkData.h"
#include "files/MvkDxfLosses.h"
#include "files/MvkSxfLosses.h"

QStringList ExchangeLossLines(const TMvkWorkData& Doc, TExchangeFormat Format, const QString& Path) {
  if (Format == TExchangeFormat::Dxf) return DxfLossLines(Doc);
  // Path matters only here, since its form decides which losses count; DXF has one form.
  return SxfSaveLossLines(Doc, SxfFormOf(Path));
}

QString ExchangeLossQuestion(TExchangeFormat Format, const QStringList& Lines) {
  const QString Name = Format == TExchangeFormat::Dxf ? QStringLiteral("DXF") : QStringLiteral("SXF");
  return Name + QStringLiteral("形式では次のデータを保存できません。\n") + Lines.join(QLatin1Char('\n')) +
         QStringLiteral("\nこのまま保存しますか？");
}

QString NativeLossQuestion(const QStringList& Lines) {
  return QStringLiteral("MORVEK形式では次のデータをそのまま保存できません。\n") + Lines.join(QLatin1Char('\n')) +
         QStringLiteral("\nこのまま保存しますか？");
}
