#include "mainwindow/MvkSaveLosses.h"

#include "core/MvkWorkData.h"
#include "files/MvkJwcLosses.h"
#include "files/MvkSxfLosses.h"
#include "files/MvkSxfWriter.h"

QStringList ExchangeLossLines(const TMvkWorkData& Doc, TExchangeFormat Format) {
  QStringList Lines;
  // The kinds the exchange writers leave out or turn into parts are among
  // those the Jw_cad save names; auxiliary points are never written. SXF
  // keeps paints as fill areas and dimensions as its own dimension features.
  const bool Dxf = Format == TExchangeFormat::Dxf;
  for (TJwcLoss Loss : ListJwcLosses(Doc)) {
    switch (Loss.Kind) {
      case TJwcLossKind::Paints:
      case TJwcLossKind::Dimensions:
        if (Dxf) Lines << JwcLossText(Loss);
        break;
      case TJwcLossKind::SurveyPoints:
        // SXF writes the shown survey points as figures (SxfLossLines).
        if (!Dxf) Loss.Count -= SxfWrittenSurveyPoints(Doc);
        if (Loss.Count > 0) Lines << JwcLossText(Loss);
        break;
      case TJwcLossKind::Pictures:
      case TJwcLossKind::OleObjects:
      case TJwcLossKind::Parcels:
        Lines << JwcLossText(Loss);
        break;
      case TJwcLossKind::AuxPointsOver:
      case TJwcLossKind::TextFonts:
      case TJwcLossKind::Arrows:
        break;
    }
  }
  if (const int Aux = Doc.Lists[lkAuxPoints]->Count(); Aux > 0) {
    Lines << QStringLiteral("補助点（保存されません）：") + QString::number(Aux) + QStringLiteral("個");
  }
  // What the SXF writer keeps in another form or drops.
  if (!Dxf) Lines << SxfLossLines(Doc);
  return Lines;
}

QString ExchangeLossQuestion(TExchangeFormat Format, const QStringList& Lines) {
  const QString Name = Format == TExchangeFormat::Dxf ? QStringLiteral("DXF") : QStringLiteral("SXF");
  return Name + QStringLiteral("形式では次のデータを保存できません。\n") + Lines.join(QLatin1Char('\n')) +
         QStringLiteral("\nこのまま保存しますか？");
}
